// tEditView: the window, message routing, token table and fonts, text and caret operations, the
// context menu, Find and Replace, and the print job.

#include "editor/edit_view.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "editor/source_op.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/menu.h"
#include "gui/painter.h"
#include "gui/printer.h"
#include "gui/text/res_str.h"
#include "platform/text/utf8.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "resources/res_ids.h"

namespace {

// Key codes of the GUI library (virtual key + 0x100 Shift + 0x200 Ctrl + 0x400 Alt).
constexpr uint16_t kCtrl = 0x200;
// A key's code is a sum of these bits and the virtual key, and OnKeyDown compares whole sums:
// Ctrl+A is 0x200 + 0x41 = 0x241, while Ctrl+Shift+A is 0x341 and so does not match the Ctrl+A
// case.
constexpr uint16_t kAlt = 0x400;

// Token colours of the editor view: entry, colour.
constexpr COLORREF kEntryColours[tEditView::kTokenEntries] = {0, 0xFF0000, 0x00A000, 0x808040, 0x800000};

// The cast matters: isalnum is undefined for negative values, which a plain char gives for bytes
// above 0x7F. SelectionMatches uses this for the bytes on both sides of a match.
bool is_word_byte(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}

// A text of at most 120 bytes, cut on a character boundary, into a dialog buffer of 121.
void fill_buffer(char (&buffer)[121], const tStr& text) {
  const std::string_view value(text.Str());
  // The size is at most 120, so the terminator lands at index 120 at the latest, the last byte of
  // the buffer.
  const size_t size = utf8_cut(value, 120);
  std::memcpy(buffer, value.data(), size);
  buffer[size] = '\0';
}

}  // namespace

// Builds the view on the caller's document, or on a new one when none is given. The document is
// emptied here, so text has to be loaded after the view is made. The counted reference taken below
// is given back in Cleanup.
tEditView::tEditView(const tRect& area, tWindow* parent, tSourceDoc* document)
    : tView(kClientEdge | kHorizontalScroll | kVerticalScroll, area, parent) {
  // Entry 0 is plain text and is skipped by the colour loop: its colour comes from SetFont and
  // SetPrintFont. Entries 1 to 4 belong to the token classes as GetTokenTable maps them.
  tokens_ = new tSourceTokenInfo[kTokenEntries];
  for (int entry = 1; entry < kTokenEntries; ++entry)
    for (bool print : {false, true}) tokens_[entry].SetTextColor(kEntryColours[entry], print);
  // The source view half of this class draws in the window that tView has just created, so it
  // needs the handle before it is given a document.
  SetWindow(GetHandle());
  document_ = document != nullptr ? document : new tSourceDoc;
  document_->AddRef();
  SetDocument(document_);
  document_->Clear();
  document_->AddView(this);
  // A colour of -1 means "leave entry 0 as it is"; here just the fonts are set, the same fixed
  // font for screen and paper.
  tRef<tFont> fixed(tFont::MakeStock(SYSTEM_FIXED_FONT));
  SetFont(fixed.Get(), static_cast<COLORREF>(-1));
  SetPrintFont(fixed.Get(), static_cast<COLORREF>(-1));
  SetOption(SV_PRINT_WRAP_MARK, true);
  // The document's own styles replace the built-in colours if there are at least four: list item 0
  // goes to entry 1, item 3 to entry 4. A shorter list is ignored as a whole, so a half-styled
  // table cannot arise.
  const tTokenStyleList* styles = document_->GetTokenStyles();
  if (styles != nullptr && styles->size() >= 4) {
    for (int entry = 1; entry <= 4; ++entry) {
      const tTokenStyle& style = (*styles)[static_cast<size_t>(entry - 1)];
      for (bool print : {false, true}) {
        tokens_[entry].SetTextColor(style.colour, print);
        tokens_[entry].SetFontStyle(style.style, print, true);
      }
    }
    // The new font styles select other font slots in GetTokenFont, so the layout measured by
    // SetFont above no longer holds.
    RecalcLayout();
  }
}

// Cleanup may have deleted the fonts already; DeleteFonts sets the slots to null, so a second pass
// finds nothing to delete. The token table is freed here and not in Cleanup.
tEditView::~tEditView() {
  DeleteFonts(false);
  DeleteFonts(true);
  delete[] tokens_;
}

// Lets go of everything the view holds: menu, document, handler owner, fonts and search dialog.
// Each field is tested and then set to null, so a second call does no harm to these members.
void tEditView::Cleanup() {
  if (menu_ != nullptr) {
    menu_->Release();
    menu_ = nullptr;
  }
  if (document_ != nullptr) {
    // The field is cleared first, so a call that comes back into this view during the steps below
    // meets the null test of the text methods. The view leaves the document before the document is
    // emptied, and the reference goes last because the local pointer is used until then.
    tSourceDoc* document = document_;
    document_ = nullptr;
    document->RemoveView(this);
    document->Clear();
    SetDocument(nullptr);
    document->Release();
  }
  if (owner_ != nullptr) {
    owner_->Release();
    owner_ = nullptr;
  }
  DeleteFonts(false);
  DeleteFonts(true);
  if (findDialog_ != nullptr) {
    // The field is null before the window is destroyed, so nothing run by the destruction finds a
    // dying handle in it. The GUI's modeless dialog is reset if it is this one; a dialog of
    // another window stays registered.
    HWND dialog = findDialog_;
    findDialog_ = nullptr;
    if (tGUI::Get().GetModelessDialog() == dialog) tGUI::Get().SetModelessDialog(nullptr);
    DestroyWindow(dialog);
  }
  tView::Cleanup();
}

// ---------------------------------------------------------------------------------------------
// Tokens and fonts

CSourceTokenInfo* tEditView::GetTokenTable(int tokenClass) {
  // Whole and real numbers share entry 4. A token class without a case of its own gets entry 0,
  // the plain text entry, so the result is never null.
  switch (tokenClass) {
    case CSourceLex::kKeyword:
      return &tokens_[1];
    case CSourceLex::kComment:
      return &tokens_[2];
    case CSourceLex::kString:
      return &tokens_[3];
    case CSourceLex::kInteger:
    case CSourceLex::kReal:
      return &tokens_[4];
    default:
      return &tokens_[0];
  }
}

// Picks one of six slots: style 2 is bold (2), style 3 bold italic (4), any other style regular
// (0), plus 1 for print. Bold italic on paper is thus 4 + 1 = slot 5. An empty slot gives a stock
// font, so the caller gets a usable handle before MakeFonts has run or after it found no font.
bool tEditView::GetTokenFont(int, CSourceTokenInfo* entry, bool printing, HFONT* font) {
  int style = 0;
  if (entry != nullptr) entry->GetFontStyle(&style, printing);
  const int slot = (style == 2 ? 2 : style == 3 ? 4 : 0) + (printing ? 1 : 0);
  *font = fonts_[slot] != nullptr ? fonts_[slot] : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  return true;
}

// Screen fonts stand in the even slots 0, 2, 4 and print fonts in the odd slots 1, 3, 5, hence the
// step of 2. Setting a slot to null makes GetTokenFont fall back to the stock font instead of
// returning a deleted handle.
void tEditView::DeleteFonts(bool printing) {
  for (int slot = printing ? 1 : 0; slot < 6; slot += 2) {
    if (fonts_[slot] != nullptr) DeleteObject(fonts_[slot]);
    fonts_[slot] = nullptr;
  }
}

// Replaces the three fonts of one target, screen or print, and leaves the other target's alone.
// Without a font or its description the slots stay empty. The view owns the handles made here, and
// DeleteFonts frees them.
void tEditView::MakeFonts(tFont* font, bool printing) {
  DeleteFonts(printing);
  LOGFONTA* description = font != nullptr ? font->GetLogFont() : nullptr;
  if (description == nullptr) return;
  LOGFONTA bold = *description;
  if (bold.lfWeight != 700) bold.lfWeight = 700;
  // Copied from the bold description, so it differs from that one by the italic flag alone.
  LOGFONTA boldItalic = bold;
  boldItalic.lfItalic = 1;
  const int offset = printing ? 1 : 0;
  fonts_[0 + offset] = CreateFontIndirectA(description);
  fonts_[2 + offset] = CreateFontIndirectA(&bold);
  fonts_[4 + offset] = CreateFontIndirectA(&boldItalic);
}

// Line heights and widths follow from the font, so the layout is computed again. SetPrintFont has
// no such step: Print measures the print fonts itself at the start of a job.
void tEditView::SetFont(tFont* font, COLORREF colour) {
  MakeFonts(font, false);
  if (colour != static_cast<COLORREF>(-1)) tokens_[0].SetTextColor(colour, false);
  RecalcLayout();
}

void tEditView::SetPrintFont(tFont* font, COLORREF colour) {
  MakeFonts(font, true);
  if (colour != static_cast<COLORREF>(-1)) tokens_[0].SetTextColor(colour, true);
}

// ---------------------------------------------------------------------------------------------
// Messages

bool tEditView::HandleEvent(tEvent* event) {
  // The identifier of the find message is known at run time only, so it cannot be a case label and
  // is tested before the switch. The test for 0 keeps message number 0 from being taken for it
  // when there is no identifier.
  const UINT findMessage = tGUI::Get().GetFindReplaceMessage();
  if (findMessage != 0 && event->message == findMessage) {
    OnFindMessage(reinterpret_cast<FINDREPLACEA*>(event->lParam));
    event->result = 0;
    return true;
  }
  switch (event->message) {
    case WM_LBUTTONDOWN:
      // The focus is taken before the click is handled, then the case falls through so that the
      // same click also reaches WindowProc.
      if (!tView::HasFocus()) SetFocus();
      [[fallthrough]];
    case WM_CREATE:
    case WM_SIZE:
    case WM_PAINT:
    case WM_TIMER:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      event->result = WindowProc(event->message, event->wParam, event->lParam);
      return true;
    default:
      return tView::HandleEvent(event);
  }
}

// Handles editor shortcuts first, then passes some function keys to the window, and gives the
// remaining keys to the text. The result true means the key was used up here.
bool tEditView::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Esc as the character it types (its key message gave way to it) is the window's, as the key is.
  if (event->message == WM_CHAR && key.GetCode() == 0 && key.GetChar() == 27)
    return tWindow::OnKeyDown(key, event);
  switch (key.GetCode()) {
    case kCtrl + 'A':
      SelectAll();
      return true;
    case kCtrl + 'C':
      Copy();
      return true;
    case kCtrl + 'F':
      ShowFindDialog();
      return true;
    case kCtrl + 'H':
      ShowReplaceDialog();
      return true;
    case kCtrl + 'V':
      Paste();
      return true;
    case kCtrl + 'X':
      Cut();
      return true;
    case kCtrl + 'Y':
      Redo();
      return true;
    case kCtrl + 'Z':
      Undo();
      return true;
    // These keys belong to the window: Esc, F1 to F3, F5 to F9, and Ctrl+F4. Plain F4 (VK_F1 + 3)
    // is left out of the list and goes on to the text like other keys.
    case VK_ESCAPE:
    case VK_F1:
    case VK_F1 + 1:
    case VK_F1 + 2:
    case VK_F1 + 4:
    case VK_F1 + 5:
    case VK_F1 + 6:
    case VK_F1 + 7:
    case VK_F1 + 8:
    case kCtrl + VK_F1 + 3:
      if (event->message == WM_KEYDOWN || event->message == WM_SYSKEYDOWN)
        return tWindow::OnKeyDown(key, event);
      break;
    default:
      break;
  }
  if (event->message == WM_KEYDOWN || event->message == WM_CHAR)
    WindowProc(event->message, event->wParam, event->lParam);
  // A key with Ctrl or Alt that is no editor shortcut goes to the window too, after WindowProc has
  // seen it, so combinations unknown to the editor can still work there. Plain keys end here.
  if (key.GetCode() & (kCtrl | kAlt)) return tWindow::OnKeyDown(key, event);
  return true;
}

bool tEditView::OnMouseDown(tEvent* event) {
  // The menu is placed at the cursor in screen coordinates, which is what ShowContextMenu takes,
  // so the position in the event is not used.
  if (event->GetMouseButton() == 2) {
    POINT point{};
    GetCursorPos(&point);
    ShowContextMenu({point.x, point.y});
    return true;
  }
  return tWindow::OnMouseDown(event);
}

bool tEditView::OnMouseWheel(tEvent* event) {
  // The upper word is a signed distance, 120 to a notch. A turn of -240 arrives as 0xFF10, which
  // without the 16-bit cast would read as 65296; with it the result is -2, and the second loop
  // moves the caret two lines down. At most one of the two loops runs.
  const int steps = static_cast<int16_t>(HIWORD(event->wParam)) / 120;
  for (int step = 0; step < steps; ++step) MoveCaretBy(0, -1, true);
  for (int step = 0; step > steps; --step) MoveCaretBy(0, 1, true);
  return true;
}

// The window and the source view each keep a focus state of their own. Setting the window focus
// may already have run OnSetFocus below, so the source view is told only if it does not have the
// focus yet.
void tEditView::SetFocus() {
  tView::SetFocus();
  if (!CSourceView::HasFocus()) CSourceView::OnSetFocus();
}

bool tEditView::OnSetFocus(tEvent*) {
  if (!CSourceView::HasFocus()) CSourceView::OnSetFocus();
  return false;
}

bool tEditView::OnKillFocus(tEvent*) {
  CSourceView::OnKillFocus();
  return false;
}

// ---------------------------------------------------------------------------------------------
// Handlers and text

void tEditView::TextChanged() {
  // Without an owner or a handler the change passes silently. The value given to SetHandlers
  // travels along, so one owner can tell several editors apart.
  if (owner_ != nullptr && textChanged_ != nullptr) call_handler(owner_, textChanged_, this, userValue_);
}

// The base class stores the new position first, so a handler that asks for the caret gets the new
// place. SetCaretPosition comes through here as well: moves made by the program are reported like
// those of the user.
void tEditView::OnCaretMoved(int column, int line) {
  CSourceView::SetCaret(column, line);
  if (owner_ != nullptr && caretMoved_ != nullptr) call_handler(owner_, caretMoved_, this, 0);
}

// The new owner is referenced before the old one is released, in case the old one holds the last
// reference to the new. The same owner given again keeps its count. A null owner switches both
// handlers off.
void tEditView::SetHandlers(tClassX* owner, tHandler textChanged, int32_t value, tHandler caretMoved) {
  if (owner != owner_) {
    if (owner != nullptr) owner->AddRef();
    if (owner_ != nullptr) owner_->Release();
    owner_ = owner;
  }
  textChanged_ = textChanged;
  userValue_ = value;
  caretMoved_ = caretMoved;
}

bool tEditView::LoadFile(const tStr& path) {
  if (document_ == nullptr) return false;
  const bool loaded = document_->LoadFile(path.Str());
  // Done whether or not the load succeeded, since a failed load may have changed the text too.
  UpdateScrollBars();
  Invalidate(false);
  return loaded;
}

bool tEditView::SaveFile(const tStr& path) {
  return document_ != nullptr && document_->SaveFile(path.Str());
}
bool tEditView::IsModified() const {
  return document_ != nullptr && document_->IsModified();
}
void tEditView::SetReadOnly(bool readOnly) {
  if (document_ != nullptr) document_->SetReadOnly(readOnly);
}
bool tEditView::IsReadOnly() const {
  return document_ != nullptr && document_->IsReadOnly();
}

tString tEditView::GetText() {
  if (document_ == nullptr) return tString();
  const std::string text = document_->JoinLines();
  return tString(text.c_str());
}

void tEditView::SetText(const tStr& text) {
  if (document_ == nullptr) return;
  // The text goes straight to the document here and in AppendText, not as an operation through
  // Execute as in InsertText.
  document_->Clear();
  AppendText(text);
}

void tEditView::AppendText(const tStr& text) {
  if (document_ != nullptr) document_->AppendText(text.Str());
}

// Puts the text at the caret, or in place of the selection. The start of the selection is used
// because the caret may stand at either end of it. Removal and insertion are one operation, so one
// Execute covers both. The operation is handed over to the document and not deleted here.
bool tEditView::InsertText(const tStr& text) {
  if (document_ == nullptr) return false;
  CSourcePos at = GetCaret();
  CSourcePos start;
  CSourcePos end;
  const bool selected = GetSelection(&start, &end);
  if (selected) at = start;
  auto* op = new CInsertOp(at.column, at.line, text.Str());
  if (selected) op->SetReplaceEnd(end.column, end.line);
  return document_->Execute(op);
}

tString tEditView::GetRangeText(CSourcePos start, CSourcePos end) {
  if (document_ == nullptr) return tString();
  return tString(document_->GetText(start, end).c_str());
}

void tEditView::SetCaretPosition(CSourcePos position) {
  // The caret has to be moved first: the two calls after it work from the stored position.
  OnCaretMoved(position.column, position.line);
  FollowCaret();
  EnsureCaretVisible();
}

int tEditView::GetCaretOffset() const {
  if (document_ == nullptr) return 0;
  const CSourcePos caret = GetCaret();
  int offset = 0;
  for (int line = 0; line < caret.line && line < document_->GetLineCount(); ++line)
    offset += document_->GetLineLength(line);
  return offset + std::min(caret.column, document_->GetLineLength(caret.line));
}

CSourcePos tEditView::OffsetToPosition(int offset) const {
  if (document_ == nullptr) return {};
  int left = offset;
  for (int line = 0; line < document_->GetLineCount(); ++line) {
    const int length = document_->GetLineLength(line);
    if (length >= left) return {left, line};
    left -= length;
  }
  // An offset beyond the last line ends up at the start of the text.
  return {0, 0};
}

void tEditView::SetCaretOffset(int offset) {
  SetCaretPosition(OffsetToPosition(offset));
}

// Either pointer may be null when the caller needs one end or just the answer. Without a selection
// the result is false and the variables keep their values, so callers test the result before using
// them.
bool tEditView::GetSelection(CSourcePos* start, CSourcePos* end) const {
  if (!HasSelection()) return false;
  if (start != nullptr) *start = GetSelStart();
  if (end != nullptr) *end = GetSelEnd();
  return true;
}

void tEditView::Select(CSourcePos start, CSourcePos end) {
  // An old selection is cleared and painted away first; then the anchor fixes one end and the
  // extension draws the new one.
  if (HasSelection()) Redraw();
  SetAnchor(start);
  ExtendSelection(end.column, end.line);
}

void tEditView::SelectRange(int startOffset, int endOffset) {
  if (document_ == nullptr) return;
  const CSourcePos start = OffsetToPosition(startOffset);
  // A document without lines gives 0 here instead of -1. A negative end offset stands for the end
  // of the last line, which is how SelectAll covers the whole text without computing its length.
  const int last = std::max(0, document_->GetLineCount() - 1);
  const CSourcePos end =
      endOffset < 0 ? CSourcePos{document_->GetLineLength(last), last} : OffsetToPosition(endOffset);
  Select(start, end);
}

void tEditView::SelectAll() {
  SelectRange(0, -1);
}

void tEditView::Redraw() {
  // Drops the selection besides painting, so a caller that wants to keep the selection must not
  // use this to refresh the window.
  ClearSelection();
  if (GetHandle() != nullptr) UpdateWindow(GetHandle());
}

bool tEditView::CanUndo() const {
  return document_ != nullptr && document_->CanUndo();
}
bool tEditView::CanRedo() const {
  return document_ != nullptr && document_->CanRedo();
}
void tEditView::Undo() {
  if (document_ != nullptr) document_->Undo();
}
void tEditView::Redo() {
  if (document_ != nullptr) document_->Redo();
}

bool tEditView::CanPaste() const {
  return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT) ||
         IsClipboardFormatAvailable(CF_UNICODETEXT);
}

// ---------------------------------------------------------------------------------------------
// Context menu

bool tEditView::MenuUndo(tClassX*, int32_t) {
  Undo();
  return true;
}
bool tEditView::MenuRedo(tClassX*, int32_t) {
  Redo();
  return true;
}
bool tEditView::MenuCut(tClassX*, int32_t) {
  Cut();
  return true;
}
bool tEditView::MenuCopy(tClassX*, int32_t) {
  Copy();
  return true;
}
bool tEditView::MenuPaste(tClassX*, int32_t) {
  Paste();
  return true;
}
bool tEditView::MenuSelectAll(tClassX*, int32_t) {
  SelectAll();
  return true;
}
bool tEditView::MenuFind(tClassX*, int32_t) {
  return ShowFindDialog();
}
bool tEditView::MenuReplace(tClassX*, int32_t) {
  return ShowReplaceDialog();
}

void tEditView::ShowContextMenu(tLocation screenPoint) {
  // The menu is built at the first use and kept until Cleanup. The handler, the value 0 and this
  // object identify an item again in EnableCommand below, so a changed AppendItem needs the same
  // change there.
  if (menu_ == nullptr) {
    menu_ = new tPopUpMenu;
    menu_->AddRef();
    menu_->AppendItem(tResStr(IDS_EDIT_UNDO), this, make_handler(&tEditView::MenuUndo), 0);
    menu_->AppendItem(tResStr(IDS_EDIT_REDO), this, make_handler(&tEditView::MenuRedo), 0);
    menu_->AppendSeparator();
    menu_->AppendItem(tResStr(IDS_EDIT_CUT), this, make_handler(&tEditView::MenuCut), 0);
    menu_->AppendItem(tResStr(IDS_EDIT_COPY), this, make_handler(&tEditView::MenuCopy), 0);
    menu_->AppendItem(tResStr(IDS_EDIT_PASTE), this, make_handler(&tEditView::MenuPaste), 0);
    menu_->AppendSeparator();
    menu_->AppendItem(tResStr(IDS_EDIT_SELECT_ALL), this, make_handler(&tEditView::MenuSelectAll), 0);
    menu_->AppendSeparator();
    menu_->AppendItem(tResStr(IDS_EDIT_FIND), this, make_handler(&tEditView::MenuFind), 0);
    menu_->AppendItem(tResStr(IDS_EDIT_REPLACE), this, make_handler(&tEditView::MenuReplace), 0);
  }
  // The states are worked out anew at each opening, because selection, clipboard and undo history
  // change in between. A read-only text still allows Copy, Select All and Find; the commands that
  // alter it are grey.
  const bool writable = !IsReadOnly();
  menu_->EnableCommand(CanUndo() && writable, make_handler(&tEditView::MenuUndo), 0, this);
  menu_->EnableCommand(CanRedo() && writable, make_handler(&tEditView::MenuRedo), 0, this);
  menu_->EnableCommand(HasSelection() && writable, make_handler(&tEditView::MenuCut), 0, this);
  menu_->EnableCommand(HasSelection(), make_handler(&tEditView::MenuCopy), 0, this);
  menu_->EnableCommand(CanPaste() && writable, make_handler(&tEditView::MenuPaste), 0, this);
  menu_->EnableCommand(true, make_handler(&tEditView::MenuSelectAll), 0, this);
  menu_->EnableCommand(true, make_handler(&tEditView::MenuFind), 0, this);
  menu_->EnableCommand(writable, make_handler(&tEditView::MenuReplace), 0, this);
  menu_->Track(screenPoint, true);
}

// ---------------------------------------------------------------------------------------------
// Find and Replace

bool tEditView::OpenDialog(bool replace) {
  // A dialog still open is closed first, so one search dialog exists at a time and switching
  // between Find and Replace works. The old one must go before the record and buffers it uses are
  // filled again.
  if (findDialog_ != nullptr) {
    HWND old = findDialog_;
    findDialog_ = nullptr;
    DestroyWindow(old);
  }
  fill_buffer(findBuffer_, findText_);
  fill_buffer(replaceBuffer_, replaceText_);
  // The dialog is modeless and keeps using this record and the two buffers after the function has
  // returned. They are members for that reason; local variables would be gone while the dialog
  // still reads them. The reset also removes the flags of the last dialog.
  findRecord_ = FINDREPLACEA{};
  findRecord_.lStructSize = sizeof(FINDREPLACEA);
  findRecord_.hwndOwner = GetHandle();
  findRecord_.lpstrFindWhat = findBuffer_;
  findRecord_.wFindWhatLen = sizeof findBuffer_;
  if (matchCase_) findRecord_.Flags |= FR_MATCHCASE;
  if (wholeWord_) findRecord_.Flags |= FR_WHOLEWORD;
  if (replace) {
    findRecord_.lpstrReplaceWith = replaceBuffer_;
    findRecord_.wReplaceWithLen = sizeof replaceBuffer_;
    findDialog_ = ReplaceTextA(&findRecord_);
  } else {
    // The direction is set for Find alone: the Replace command searches downwards in OnFindMessage
    // whatever the flag says.
    if (searchDown_) findRecord_.Flags |= FR_DOWN;
    if (tGUI::Get().GetRichEditVersion() <= 1) findRecord_.Flags |= FR_HIDEUPDOWN;
    findDialog_ = FindTextA(&findRecord_);
  }
  // If the dialog could not be made, this registers null, so no handle of the closed dialog stays
  // behind.
  tGUI::Get().SetModelessDialog(findDialog_);
  return findDialog_ != nullptr;
}

bool tEditView::ShowFindDialog() {
  return OpenDialog(false);
}
bool tEditView::ShowReplaceDialog() {
  return OpenDialog(true);
}

// Tells whether the selection is itself a hit, so that Replace changes nothing the user merely
// happened to select. A selection over several lines is no hit. Without matchCase both texts are
// compared in upper case.
bool tEditView::SelectionMatches(const tStr& text, bool matchCase, bool wholeWord) {
  CSourcePos start;
  CSourcePos end;
  if (!GetSelection(&start, &end) || start.line != end.line) return false;
  const tString selected = GetRangeText(start, end);
  const bool same =
      matchCase ? selected == text : tString(selected.Upper()) == tString(tString(text).Upper());
  if (!same || !wholeWord || document_ == nullptr) return same;
  // A whole-word match stands between bytes that are no word characters, as the search has it.
  const char* line = document_->GetLine(start.line);
  const int length = document_->GetLineLength(start.line);
  // With "cat" selected in "cat1", the byte at the end column is '1', a word character, so this is
  // no whole word. The tests for column 0 and for the line's length keep the reads inside the
  // line.
  if (start.column > 0 && is_word_byte(line[start.column - 1])) return false;
  return !(end.column < length && is_word_byte(line[end.column]));
}

bool tEditView::FindFrom(CSourcePos start, const tStr& text, bool down, bool matchCase, bool wholeWord) {
  if (document_ == nullptr || (!down && start == CSourcePos{0, 0})) return false;
  CSourceFind request;
  request.text = text.Str();
  request.length = text.Length();
  request.column = start.column;
  request.line = start.line;
  request.backward = down ? 0 : 1;
  request.matchCase = matchCase ? 1 : 0;
  request.wholeWord = wholeWord ? 1 : 0;
  CSourcePos found;
  if (!document_->FindText(request, &found)) return false;
  // A hit lies within one line, so its end is the start column plus the length of the search text:
  // 5 bytes found at column 8 end at column 13. The caret goes to that end.
  const CSourcePos end{found.column + request.length, found.line};
  Select(found, end);
  SetCaretPosition(end);
  return true;
}

bool tEditView::Find(const tStr& text, bool down, bool matchCase, bool wholeWord) {
  if (document_ == nullptr) return false;
  // The search starts beyond the current selection, so repeating it moves on instead of finding
  // the same hit. Without a selection it starts at the caret, capped at the line's length.
  CSourcePos start = GetCaret();
  CSourcePos selStart;
  CSourcePos selEnd;
  if (GetSelection(&selStart, &selEnd))
    start = down ? selEnd : selStart;
  else
    start.column = std::min(start.column, document_->GetLineLength(start.line));
  if (!down) {
    // Upwards the start is one place before the selection or caret: from column 10 it is column 9,
    // from column 0 the end of the line above. At the very start of the text nothing is left to
    // search.
    if (start.column > 0) {
      --start.column;
    } else if (start.line > 0) {
      --start.line;
      start.column = document_->GetLineLength(start.line);
    } else {
      return false;
    }
  }
  return FindFrom(start, text, down, matchCase, wholeWord);
}

int tEditView::ReplaceAll(const tStr& text, const tStr& replacement, bool matchCase, bool wholeWord) {
  // One forward scan over the text as it is: inserted text is never searched again, so a
  // replacement that holds the search text cannot loop, and all replacements are one undo step.
  if (document_ == nullptr || text.Length() == 0) return 0;
  CSourcePos start;
  CSourcePos end;
  // Work starts at the selection or the caret, not at the top: matches above that point stay as
  // they are. The caret is clamped because it may stand outside the text.
  CSourcePos from = GetSelection(&start, &end) ? start : document_->ClampPos(GetCaret());
  std::vector<CSourcePos> matches;
  CSourceFind request;
  request.text = text.Str();
  request.length = text.Length();
  request.matchCase = matchCase ? 1 : 0;
  request.wholeWord = wholeWord ? 1 : 0;
  for (;;) {
    request.column = from.column;
    request.line = from.line;
    CSourcePos found;
    // A result before the starting point would mean the search had come round to the top; stopping
    // there keeps the loop finite and the list in ascending order.
    if (!document_->FindText(request, &found) || found < from) break;
    matches.push_back(found);
    // Going on behind the match keeps matches from overlapping: "aa" in "aaaa" is found at columns
    // 0 and 2, not at 1.
    from = {found.column + request.length, found.line};
  }
  if (matches.empty()) return 0;
  // Applied last match first, so the positions of the earlier ones stay where they were found.
  auto* list = new CSourceOpList;
  for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
    auto* op = new CInsertOp(match->column, match->line, replacement.Str());
    // The end comes from the length of the search text, not of the replacement, since it marks the
    // old text to be taken out.
    op->SetReplaceEnd(match->column + request.length, match->line);
    list->Add(op);
  }
  if (!document_->Execute(list)) return 0;
  return static_cast<int>(matches.size());
}

void tEditView::OnFindMessage(FINDREPLACEA* record) {
  if (record == nullptr) return;
  const DWORD flags = record->Flags;
  // The dialog is closing by itself, so its handle is just forgotten; destroying it here would be
  // a second time.
  if (flags & FR_DIALOGTERM) {
    findDialog_ = nullptr;
    tGUI::Get().SetModelessDialog(nullptr);
    return;
  }
  const tString what(record->lpstrFindWhat != nullptr ? record->lpstrFindWhat : "");
  const tString with(record->lpstrReplaceWith != nullptr ? record->lpstrReplaceWith : "");
  const bool down = (flags & FR_DOWN) != 0;
  const bool matchCase = (flags & FR_MATCHCASE) != 0;
  const bool wholeWord = (flags & FR_WHOLEWORD) != 0;
  const bool replacing = (flags & (FR_REPLACE | FR_REPLACEALL)) != 0;
  if (flags & FR_FINDNEXT) {
    Find(what, down, matchCase, wholeWord);
  } else if (flags & FR_REPLACE) {
    // With no hit selected, Replace merely goes to the next one. With a hit selected, it is
    // exchanged and the next one is selected, so the user sees each place before it changes.
    if (SelectionMatches(what, matchCase, wholeWord)) InsertText(with);
    Find(what, true, matchCase, wholeWord);
  } else if (flags & FR_REPLACEALL) {
    ReplaceAll(what, with, matchCase, wholeWord);
  }
  // Kept for the next opening, when OpenDialog fills the buffers and flags from these fields. A
  // replacing command stores the replacement text and leaves the search direction alone; other
  // commands do the reverse.
  findText_ = what;
  matchCase_ = matchCase ? 1 : 0;
  wholeWord_ = wholeWord ? 1 : 0;
  if (replacing)
    replaceText_ = with;
  else
    searchDown_ = down ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Printing

int tEditView::PrintHeader(tPainter* painter, const tRect& box, const tStr& title) {
  LOGFONTA description{};
  // Slot 1 is the regular print font. Without it no title is drawn, and the text may begin at the
  // top of the box.
  if (fonts_[1] == nullptr || GetObjectA(fonts_[1], sizeof description, &description) == 0) return box.y;
  tRef<tFont> font(new tFont(description));
  font->SetBold(true);
  font->SetUnderline(true);
  painter->SetFont(font.Get());
  painter->DrawText(title, {box.x, box.y}, false);
  // The painter lets go of the font before the local reference ends. The result leaves two
  // character heights for the title, that is, one blank line below it.
  painter->SetFont(nullptr);
  return box.y + 2 * font->GetCharSize().height;
}

bool tEditView::Print(tPrinter* printer, const tStr& title, int copies) {
  if (printer == nullptr) return false;
  // A job that is already running keeps its name, so this text can be printed as part of a larger
  // document.
  if (!printer->IsPrinting()) printer->SetDocumentName(title);
  tPainter* painter = printer->GetPainter();
  if (painter == nullptr) return false;
  HDC dc = painter->GetDC();
  const tArea pixels = printer->GetSize();
  const tArea millimetres = printer->GetPhysicalSize();
  // Pixels per inch, from the size in pixels and in millimetres (0.03937 inch each). A width of
  // 4960 pixels and 210 mm is 8.27 inches, hence 599 after truncation. The lower limits of 1
  // prevent a division by zero here and in the width and height below.
  const int dpiX =
      std::max(1, static_cast<int>(pixels.width / (std::max(1, millimetres.width) * 0.0393700787)));
  const int dpiY =
      std::max(1, static_cast<int>(pixels.height / (std::max(1, millimetres.height) * 0.0393700787)));
  painter->SetScale(dpiX, 72, dpiY, 72);
  // From here on one unit is 1/72 inch: 4960 pixels at 599 per inch give a width of 596. The fonts
  // are measured after the scale is set and before the text box is worked out, which depends on
  // the print line height.
  MeasureFonts(dc, true);
  const int width = pixels.width * 72 / dpiX;
  const int height = pixels.height * 72 / dpiY;
  // The page number stands one line under the text box: the box leaves two lines for it, so the
  // number is printed on the page rather than below its edge.
  const int textBottom = height - 1 - 2 * std::max(1, GetPrintLineHeight());
  const RECT full{0, 0, width - 1, textBottom};
  bool stopped = false;
  for (int copy = 1; copy <= copies && !stopped; ++copy) {
    // Every copy runs through the text from its start, with the title on its first page and page
    // numbers from 1.
    pageStart_ = {0, 0};
    int page = 1;
    printer->StartPage();
    const int top = PrintHeader(painter, tRect{0, 0, width, height}, title);
    const RECT first{0, top, width - 1, textBottom};
    bool more = PrintPage(page, true, painter->GetDC(), first, false);
    // A page is ended when another one follows; the last is ended after the loop. If a new page
    // cannot be started, no page is open, so that final EndPage is left out and the remaining
    // copies are dropped.
    while (more) {
      printer->EndPage();
      if (!printer->StartPage()) {
        stopped = true;
        break;
      }
      ++page;
      more = PrintPage(page, true, painter->GetDC(), full, false);
    }
    if (!stopped) printer->EndPage();
  }
  // The painter's last user ends the document: a file that could not be written is no print.
  const bool documentRan = printer->IsPrinting();
  // DocumentFinished is asked only if this release ended the job, seen from IsPrinting going from
  // true to false. While another user holds the painter the job runs on, and the result then
  // depends on the pages alone.
  printer->ReleasePainter();
  if (!stopped && documentRan && !printer->IsPrinting()) stopped = !printer->DocumentFinished();
  return !stopped;
}
