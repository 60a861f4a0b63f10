#include "gui/rich_edit.h"

#include <string>
#include <string_view>
#include <vector>

#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/message.h"
#include "platform/win32/rich_edit.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kTwipsPerInch = 1440;
constexpr int32_t kTwipsPerPoint = 20;
constexpr size_t kMaxFaceName = 31;

// Positions of the context menu's items (1-based), separators included.
enum tMenuPosition : uint16_t {
  kUndoItem = 1,
  kRedoItem = 2,
  kCutItem = 4,
  kCopyItem = 5,
  kPasteItem = 6,
  kSelectAllItem = 8,
  kFindItem = 10,
  kReplaceItem = 11,
};

// The characters of a UTF-8 text from start up to end (code points); the whole rest for end -1.
std::string character_range(std::string_view text, int32_t start, int32_t end) {
  size_t at = 0;
  int32_t index = 0;
  size_t from = std::string_view::npos;
  while (at < text.size()) {
    if (index == start) from = at;
    if (index == end) break;
    char32_t code = 0;
    const size_t length = utf8_decode(text, at, code);
    at += length > 0 ? length : 1;
    ++index;
  }
  if (from == std::string_view::npos) return {};
  return std::string(text.substr(from, at - from));
}

}  // namespace

tRichEdit::tRichEdit(const tRect& area, tWindow* parent, bool wordWrap, bool scrollBars)
    : tRichEdit(area, parent, wordWrap, scrollBars, tGUI::Get().GetRichEditVersion()) {}

tRichEdit::tRichEdit(const tRect& area, tWindow* parent, bool wordWrap, bool scrollBars, int32_t version)
    : tEditBox(parent) {
  DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_TABSTOP | ES_AUTOVSCROLL;
  DWORD exStyle = 0;
  if (!wordWrap) style |= ES_AUTOHSCROLL;
  if (scrollBars) {
    style |= WS_VSCROLL;
    if (!wordWrap) style |= WS_HSCROLL;
    exStyle = WS_EX_CLIENTEDGE;
  } else {
    style |= WS_BORDER;
  }
  version_ = version >= 2 ? 2 : version;
  const char* className = version_ >= 2 ? RICHEDIT_CLASSA : version_ == 1 ? RICHEDIT_CLASS10A : "edit";
  tGUI::Get().CreateWindow(this, className, style, area, exStyle);
  if (IsRich())
    SendMessageA(GetHandle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  else
    SendMessageA(GetHandle(), EM_LIMITTEXT, 0x7FFFFFFF, 0);
}

tRichEdit::~tRichEdit() {
  if (contextMenu_) contextMenu_->Release();
}

void tRichEdit::Cleanup() {
  if (IsCleanedUp()) return;
  if (contextMenu_) {
    contextMenu_->Release();
    contextMenu_ = nullptr;
  }
  if (findDialog_) {
    HWND dialog = findDialog_;
    ForgetFindDialog();
    DestroyWindow(dialog);
  }
  tEditBox::Cleanup();
}

void tRichEdit::ForgetFindDialog() {
  if (findDialog_ && tGUI::Get().GetModelessDialog() == findDialog_) tGUI::Get().SetModelessDialog(nullptr);
  findDialog_ = nullptr;
}

bool tRichEdit::HasSelection() {
  int32_t start = 0;
  int32_t end = 0;
  GetSelection(start, end);
  return start != end;
}

int32_t tRichEdit::GetSelection(int32_t& start, int32_t& end) {
  if (IsRich()) {
    CHARRANGE range{};
    SendMessageA(GetHandle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    start = range.cpMin;
    end = range.cpMax;
  } else {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageA(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = static_cast<int32_t>(from);
    end = static_cast<int32_t>(to);
  }
  return end;
}

void tRichEdit::SetSelection(int32_t start, int32_t end) {
  if (IsRich()) {
    CHARRANGE range{start, end};
    SendMessageA(GetHandle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  } else {
    SendMessageA(GetHandle(), EM_SETSEL, static_cast<WPARAM>(start), end);
  }
}

bool tRichEdit::CanRedo() {
  return SendMessageA(GetHandle(), EM_CANREDO, 0, 0) != 0;
}
void tRichEdit::Redo() {
  SendMessageA(GetHandle(), EM_REDO, 0, 0);
}

tString tRichEdit::GetTextRange(int32_t start, int32_t end) {
  if (end < start) return tString();
  if (!IsRich()) {
    const tString whole = GetText();
    return tString(character_range(whole.Str(), start, end).c_str());
  }
  // Through the selection: its text comes whole in UTF-8 (a range's buffer counts characters).
  int32_t oldStart = 0;
  int32_t oldEnd = 0;
  GetSelection(oldStart, oldEnd);
  SendMessageA(GetHandle(), WM_SETREDRAW, FALSE, 0);
  SetSelection(start, end);
  int32_t selStart = 0;
  int32_t selEnd = 0;
  GetSelection(selStart, selEnd);
  std::string buffer(static_cast<size_t>(selEnd - selStart) * 4 + 1, '\0');
  GETTEXTEX request{};
  request.cb = static_cast<DWORD>(buffer.size());
  request.flags = GT_SELECTION;
  request.codepage = CP_UTF8;
  SendMessageA(GetHandle(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
               reinterpret_cast<LPARAM>(buffer.data()));
  SetSelection(oldStart, oldEnd);
  SendMessageA(GetHandle(), WM_SETREDRAW, TRUE, 0);
  return tString(buffer.c_str());
}

// Mended: the search runs from the selection's end (the caret without a selection), so a match
// right after the selection is found; from the end + 1 it was skipped, and Replace All of "a"
// by "b" in "aa" changed one only.
bool tRichEdit::FindNext(const tStr& text, bool down, bool matchCase, bool wholeWord) {
  int32_t start = 0;
  int32_t end = 0;
  GetSelection(start, end);
  if (down) return FindTextRange(end, -1, text, true, matchCase, wholeWord);
  if (start < 1) return false;
  return FindTextRange(start - 1, 0, text, false, matchCase, wholeWord);
}

bool tRichEdit::FindTextRange(int32_t from, int32_t to, const tStr& text, bool down, bool matchCase,
                              bool wholeWord) {
  if (!IsRich() || text.IsEmpty()) return false;
  WPARAM flags = (matchCase ? FR_MATCHCASE : 0) | (wholeWord ? FR_WHOLEWORD : 0);
  // Version 1 searches forwards only.
  if (down || version_ < 2) flags |= FR_DOWN;
  FINDTEXTEXA find{};
  find.chrg = {from, to};
  find.lpstrText = text.Str();
  if (SendMessageA(GetHandle(), EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&find)) < 0) return false;
  SetSelection(find.chrgText.cpMin, find.chrgText.cpMax);
  SendMessageA(GetHandle(), EM_SCROLLCARET, 0, 0);
  return true;
}

bool tRichEdit::SetCharFormat(tFont* font, COLORREF colour, bool selectionOnly) {
  if (!IsRich() || !font) return false;
  const LOGFONTA* description = font->GetLogFont();
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  if (description->lfWeight >= FW_BOLD) format.dwEffects |= CFE_BOLD;
  if (description->lfItalic) format.dwEffects |= CFE_ITALIC;
  if (description->lfUnderline) format.dwEffects |= CFE_UNDERLINE;
  if (description->lfStrikeOut) format.dwEffects |= CFE_STRIKEOUT;
  format.yHeight = font->GetPointSize() * kTwipsPerPoint;
  format.crTextColor = colour;
  const std::string_view face(description->lfFaceName);
  const size_t faceLength = utf8_cut(face, kMaxFaceName);
  face.copy(format.szFaceName, faceLength);
  format.szFaceName[faceLength] = '\0';
  return SendMessageA(GetHandle(), EM_SETCHARFORMAT, selectionOnly ? SCF_SELECTION : SCF_DEFAULT,
                      reinterpret_cast<LPARAM>(&format)) != 0;
}

tFont* tRichEdit::GetCharFormat(COLORREF& colour, bool selectionOnly) {
  if (!IsRich()) return nullptr;
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SendMessageA(GetHandle(), EM_GETCHARFORMAT, selectionOnly ? SCF_SELECTION : SCF_DEFAULT,
               reinterpret_cast<LPARAM>(&format));
  auto* font = new tFont(0, format.szFaceName, 0, font_height_from_points(format.yHeight / kTwipsPerPoint),
                         (format.dwEffects & CFE_BOLD) != 0, (format.dwEffects & CFE_ITALIC) != 0,
                         (format.dwEffects & CFE_UNDERLINE) != 0, (format.dwEffects & CFE_STRIKEOUT) != 0);
  font->GetLogFont()->lfCharSet = format.bCharSet;
  colour = format.crTextColor;
  return font;
}

// Mended: pixels × 1440 ÷ pixels per inch; divided first, every tab under an inch came out 0.
bool tRichEdit::SetTabWidth(int32_t pixels) {
  bool done = false;
  if (IsRich()) {
    HDC screen = GetDC(nullptr);
    const int32_t perInch = GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    PARAFORMAT paragraph{};
    paragraph.cbSize = sizeof paragraph;
    paragraph.dwMask = PFM_TABSTOPS;
    paragraph.cTabCount = 1;
    paragraph.rgxTabs[0] = perInch > 0 ? pixels * kTwipsPerInch / perInch : 0;
    int32_t start = 0;
    int32_t end = 0;
    GetSelection(start, end);
    SelectAll();
    done = SendMessageA(GetHandle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph)) != 0;
    SetSelection(end, end);
  } else {
    // The horizontal dialog base unit: the average character width of the control's font.
    HDC dc = GetDC(GetHandle());
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(GetHandle(), WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ::ReleaseDC(GetHandle(), dc);
    const int32_t baseUnit = metrics.tmAveCharWidth;
    const INT stop = baseUnit > 0 ? pixels * 4 / baseUnit : 0;
    done = SendMessageA(GetHandle(), EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)) != 0;
  }
  Invalidate(true);
  return done;
}

void tRichEdit::AppendText(const tStr& text, COLORREF colour) {
  int32_t start = 0;
  int32_t end = 0;
  GetSelection(start, end);
  if (start != end) SetSelection(end, end);
  CHARFORMATA previous{};
  const bool coloured = colour != static_cast<COLORREF>(-1) && IsRich();
  if (coloured) {
    previous.cbSize = sizeof previous;
    SendMessageA(GetHandle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&previous));
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = colour;
    SendMessageA(GetHandle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }
  SendMessageA(GetHandle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.Str()));
  if (coloured) {
    CHARFORMATA back{};
    back.cbSize = sizeof back;
    back.dwMask = CFM_COLOR;
    back.dwEffects = previous.dwEffects & CFE_AUTOCOLOR;
    back.crTextColor = previous.crTextColor;
    SendMessageA(GetHandle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&back));
  }
  SetSelection(-1, -1);
  SendMessageA(GetHandle(), EM_SCROLLCARET, 0, 0);
}

void tRichEdit::ShowFind() {
  if (findDialog_) {
    HWND open = findDialog_;
    ForgetFindDialog();
    DestroyWindow(open);
  }
  findDialog_ = ShowFindDialog(this, searchText_, version_ >= 2, down_, matchCase_, wholeWord_);
  tGUI::Get().SetModelessDialog(findDialog_);
}

void tRichEdit::ShowReplace() {
  if (findDialog_) {
    HWND open = findDialog_;
    ForgetFindDialog();
    DestroyWindow(open);
  }
  findDialog_ = ShowReplaceDialog(this, searchText_, replaceText_, matchCase_, wholeWord_);
  tGUI::Get().SetModelessDialog(findDialog_);
}

// The selection equals the search text (with whole word: the selection and the character after
// it equal the search text and a blank).
bool tRichEdit::SelectionMatches(bool matchCase, bool wholeWord) {
  int32_t start = 0;
  int32_t end = 0;
  GetSelection(start, end);
  std::string selected = GetTextRange(start, end).Str();
  std::string wanted = searchText_.Str();
  if (wholeWord) {
    selected += GetTextRange(end, end + 1).Str();
    wanted += ' ';
  }
  if (!matchCase) {
    selected = text_upper(selected);
    wanted = text_upper(wanted);
  }
  return selected == wanted;
}

void tRichEdit::OnFindMessage(const void* findReplace) {
  const auto* record = static_cast<const FINDREPLACEA*>(findReplace);
  const DWORD flags = record->Flags;
  if (flags & FR_DIALOGTERM) {
    ForgetFindDialog();
    return;
  }
  const tString text(record->lpstrFindWhat ? record->lpstrFindWhat : "");
  const tString replacement(record->lpstrReplaceWith ? record->lpstrReplaceWith : "");
  const bool matchCase = (flags & FR_MATCHCASE) != 0;
  const bool wholeWord = (flags & FR_WHOLEWORD) != 0;
  const bool down = (flags & FR_DOWN) != 0 || (flags & (FR_REPLACE | FR_REPLACEALL)) != 0;
  searchText_ = text;
  if (flags & FR_FINDNEXT) {
    FindNext(text, down, matchCase, wholeWord);
  } else if (flags & FR_REPLACE) {
    if (HasSelection() && SelectionMatches(matchCase, wholeWord))
      SendMessageA(GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replacement.Str()));
    FindNext(text, down, matchCase, wholeWord);
  } else if (flags & FR_REPLACEALL) {
    if (!HasSelection()) FindNext(text, down, matchCase, wholeWord);
    while (HasSelection()) {
      SendMessageA(GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replacement.Str()));
      if (!FindNext(text, down, matchCase, wholeWord)) break;
    }
  }
  matchCase_ = matchCase;
  wholeWord_ = wholeWord;
  if (flags & (FR_REPLACE | FR_REPLACEALL))
    replaceText_ = replacement;
  else
    down_ = down;
}

bool tRichEdit::HandleEvent(tEvent* event) {
  const UINT findMessage = tGUI::Get().GetFindReplaceMessage();
  if (findMessage != 0 && event->message == findMessage && event->lParam != 0)
    OnFindMessage(reinterpret_cast<const void*>(event->lParam));
  return tEditBox::HandleEvent(event);
}

bool tRichEdit::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // As a key, or as the control character it types (Ctrl+H types a backspace, which must not
  // reach the control).
  const uint16_t code = key.GetCode();
  const bool control = (code & tKeyStroke::kControl) != 0;
  if (code == (tKeyStroke::kControl | 'F') || (control && key.GetChar() == 6)) {
    ShowFind();
    return true;
  }
  if (code == (tKeyStroke::kControl | 'H') || (control && key.GetChar() == 8)) {
    ShowReplace();
    return true;
  }
  return tEditBox::OnKeyDown(key, event);
}

void tRichEdit::BuildContextMenu() {
  contextMenu_ = new tPopUpMenu();
  contextMenu_->AddRef();
  auto add = [&](uint32_t textId, bool (tRichEdit::*command)(tClassX*, int32_t)) {
    contextMenu_->AppendItem(tResStr(textId), this, make_handler(command), 0, tKeyStroke());
  };
  add(IDS_EDIT_UNDO, &tRichEdit::OnUndo);
  add(IDS_EDIT_REDO, &tRichEdit::OnRedo);
  contextMenu_->AppendSeparator();
  add(IDS_EDIT_CUT, &tRichEdit::OnCut);
  add(IDS_EDIT_COPY, &tRichEdit::OnCopy);
  add(IDS_EDIT_PASTE, &tRichEdit::OnPaste);
  contextMenu_->AppendSeparator();
  add(IDS_EDIT_SELECT_ALL, &tRichEdit::OnSelectAll);
  if (findCommands_) {
    contextMenu_->AppendSeparator();
    add(IDS_EDIT_FIND, &tRichEdit::OnFind);
    add(IDS_EDIT_REPLACE, &tRichEdit::OnReplace);
  }
}

void tRichEdit::EnableContextMenu() {
  const bool writable = !IsReadOnly();
  const bool selected = HasSelection();
  const bool pasteable = CanPaste() && writable;
  contextMenu_->EnableItemAt(CanUndo() && writable, kUndoItem);
  contextMenu_->EnableItemAt(CanRedo() && writable, kRedoItem);
  contextMenu_->EnableItemAt(selected && writable, kCutItem);
  contextMenu_->EnableItemAt(selected, kCopyItem);
  contextMenu_->EnableItemAt(pasteable, kPasteItem);
  contextMenu_->EnableItemAt(true, kSelectAllItem);
  if (contextMenu_->GetItemCount() >= kReplaceItem) {
    contextMenu_->EnableItemAt(true, kFindItem);
    contextMenu_->EnableItemAt(pasteable, kReplaceItem);
  }
}

bool tRichEdit::OnMouseDown(tEvent* event) {
  if (event->message != WM_RBUTTONDOWN) return tEditBox::OnMouseDown(event);
  if (!contextMenu_) BuildContextMenu();
  EnableContextMenu();
  POINT at{event->GetPoint().x, event->GetPoint().y};
  ClientToScreen(GetHandle(), &at);
  AddRef();                                 // a command may close the window
  contextMenu_->Track({at.x, at.y}, true);  // the application view routes the choice
  Release();
  return true;
}

bool tRichEdit::OnUndo(tClassX*, int32_t) {
  Undo();
  return true;
}
bool tRichEdit::OnRedo(tClassX*, int32_t) {
  Redo();
  return true;
}
bool tRichEdit::OnCut(tClassX*, int32_t) {
  Cut();
  return true;
}
bool tRichEdit::OnCopy(tClassX*, int32_t) {
  Copy();
  return true;
}
bool tRichEdit::OnPaste(tClassX*, int32_t) {
  Paste();
  return true;
}
bool tRichEdit::OnSelectAll(tClassX*, int32_t) {
  SelectAll();
  return true;
}
bool tRichEdit::OnFind(tClassX*, int32_t) {
  ShowFind();
  return true;
}
bool tRichEdit::OnReplace(tClassX*, int32_t) {
  ShowReplace();
  return true;
}
