#include "gui/text_window.h"

#include <algorithm>

#include "gui/bitmap.h"
#include "gui/dialog.h"
#include "gui/edit_text.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/modal_owner.h"
#include "gui/pen.h"
#include "gui/printer.h"
#include "gui/rebar.h"
#include "gui/rich_edit.h"
#include "gui/status_bar.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "platform/win32/message.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"

namespace {

constexpr COLORREF kStripTop = 0xFFFFFF;
constexpr COLORREF kStripBottom = 0xB69A9A;
constexpr COLORREF kImageMask = 0xFF00FF;
constexpr int32_t kToolImage = 24;
constexpr int32_t kButtonWidth = 28;
constexpr int32_t kButtonHeight = 32;

tTextWindowScripts* installed_text_scripts = nullptr;

// The main view's printer, else the application frame's.
tPrinter* main_printer() {
  if (tMainView* view = main_view(); view && view->GetPrinter()) return view->GetPrinter();
  tAppView* frame = app_view();
  return frame ? frame->GetPrinter() : nullptr;
}

}  // namespace

tTextWindow::tTextWindow(tWindow* parent, const tStr& title, const tRect& area, bool minimizeBox,
                         bool readOnly, bool wordWrap, bool plain, void* textSource)
    : tPopUpView(kSizable | kCaption | kSystemMenu | kMaximizeBox | (minimizeBox ? kMinimizeBox : 0), area,
                 parent),
      readOnly_(readOnly),
      plain_(plain) {
  text_ = new tEditText(plain, tRect{0, 0, 10, 10}, this, wordWrap, textSource);
  text_->AddRef();
  if (tRichEdit* edit = text_->GetRichEdit()) {
    edit->SetReadOnly(readOnly);
    edit->SetChangeHandler(this, make_handler(&tTextWindow::UpdateUndoRedo), 0);
  } else if (tEditorViewOps* editor = text_->GetEditor()) {
    editor->SetReadOnly(readOnly);
    editor->SetHandlers(this, make_handler(&tTextWindow::UpdateUndoRedo),
                        make_handler(&tTextWindow::UpdatePosition));
  }
  SetText(title);
  if (!plain_) {
    status_ = new tStatusBar(tRect{0, 0, 10, 10}, this);
    status_->AddRef();
    status_->SetSimple(false);
    tFont* font = default_gui_font();
    tFont stock(false);
    tFont* measure = font ? font : &stock;
    tString line;
    tString column;
    format_res_string(line, IDS_STATUS_LINE, 99999);
    format_res_string(column, IDS_STATUS_COLUMN, 9999);
    const int32_t border = status_->GetVerticalBorder();
    const int32_t first = border + measure->GetTextExtent(line).width + 3;
    const int32_t second =
        border + first + measure->GetTextExtent(column).width + status_->GetPartSpacing() + 6;
    status_->SetTwoParts(first, second);
  }
  BuildToolStrip();
  Layout();
  Place(area);
  TakeMainViewFonts();
  result_ = true;
}

tTextWindow::~tTextWindow() {
  closeHandler_.Clear();
  release_counted(icon_);
}

void tTextWindow::Cleanup() {
  release_counted(reBar_);
  toolBar_ = nullptr;
  release_counted(status_);
  if (text_) {
    text_->Cleanup();
    release_counted(text_);
  }
  closeHandler_.Clear();
  tPopUpView::Cleanup();
}

void tTextWindow::BuildToolStrip() {
  reBar_ = new tReBar(tRect{0, 0, 100, kButtonHeight}, this);
  reBar_->AddRef();
  reBar_->SetBackgroundGradient(kStripTop, kStripBottom, 0);
  toolBar_ = new tToolBar(tRect{0, 0, 10, kButtonHeight}, reBar_, kToolImage, kToolImage, true, false, false,
                          false, false);
  toolBar_->SetMaskColor(kImageMask);
  toolBar_->SetPadding(4, 8);
  toolBar_->SetFitWidth(true);
  {
    tRef<tBitMap> normal(new tBitMap(tResID("CODE_EDITOR_N")));
    tRef<tBitMap> disabled(new tBitMap(tResID("CODE_EDITOR_D")));
    tRef<tBitMap> hot(new tBitMap(tResID("CODE_EDITOR_H")));
    toolBar_->AddImage(normal.Get());
    toolBar_->AddDisabledImage(disabled.Get());
    toolBar_->AddHotImage(hot.Get());
  }
  SendMessageA(toolBar_->GetHandle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(kButtonWidth, kButtonHeight));
  auto add = [&](int32_t image, bool (tTextWindow::*handler)(tClassX*, int32_t), uint32_t tip,
                 bool separator) {
    if (separator) toolBar_->AddSeparator();
    toolBar_->AddButton(image, make_handler(handler), this, 0, tResStr(tip), 0, "");
  };
  // A window that only shows its text (a log, a report) offers what reads it: copy, print, find;
  // none of the editing tools.
  const bool edits = !readOnly_;
  if (edits) add(kCutImage, &tTextWindow::OnCut, IDS_EDIT_CUT, false);
  add(kCopyImage, &tTextWindow::OnCopy, IDS_EDIT_COPY, false);
  if (edits) add(kPasteImage, &tTextWindow::OnPaste, IDS_EDIT_PASTE, false);
  if (main_printer() != nullptr) add(kPrintImage, &tTextWindow::OnPrint, IDS_EDIT_PRINT, true);
  const bool full = !plain_ || (text_->GetRichEdit() && text_->GetRichEdit()->IsRich());
  if (full) {
    if (edits) add(kUndoImage, &tTextWindow::OnUndo, IDS_EDIT_UNDO, false);
    if (edits) add(kRedoImage, &tTextWindow::OnRedo, IDS_EDIT_REDO, false);
    add(kFindImage, &tTextWindow::OnFind, IDS_EDIT_FIND, true);
    if (edits) add(kReplaceImage, &tTextWindow::OnReplace, IDS_EDIT_REPLACE, false);
  }
  reBar_->AddBand(toolBar_, "", -1, false);
}

tIconButton* tTextWindow::AddToolButton(int32_t imageIndex, tHandler handler, tClassX* target, int32_t value,
                                        const tStr& toolTip, int32_t style, bool separatorBefore) {
  if (!toolBar_) return nullptr;
  if (separatorBefore) toolBar_->AddSeparator();
  tIconButton* button = toolBar_->AddButton(imageIndex, handler, target, value, toolTip, style, "");
  if (reBar_) reBar_->Layout();
  return button;
}

void tTextWindow::Layout() {
  if (!reBar_ || !text_) return;
  const tRect client = GetLocalArea();
  reBar_->Layout();
  const int32_t top = reBar_->GetHeight();
  reBar_->SetArea(tRect{0, 0, client.width, top});
  int32_t bottom = client.height;
  if (status_) {
    const int32_t height = status_->GetWindowSize().height;
    bottom -= height;
    status_->SetArea(tRect{0, bottom, client.width, height});
  }
  if (tWindow* control = GetTextControl())
    control->SetArea(tRect{0, top, client.width, std::max(bottom - top, 0)});
}

bool tTextWindow::OnSize(tEvent* event) {
  Layout();
  return tPopUpView::OnSize(event);
}

HWND tTextWindow::Owner() const {
  return GetHandle() != nullptr ? GetWindow(GetHandle(), GW_OWNER) : nullptr;
}

void tTextWindow::Place(const tRect& place) {
  centred_ = place.x == kCentred || place.y == kCentred;
  HoldOnScreen(centred_ ? centred_on_owner(Owner(), place.width, place.height)
                        : place_on_screen(Owner(), place));
}

void tTextWindow::HoldOnScreen(tRect area) {
  const int32_t maxWidth = GetSystemMetrics(SM_CXMAXIMIZED);
  const int32_t maxHeight = GetSystemMetrics(SM_CYMAXIMIZED);
  area.x = area.x < 1 ? 0 : std::min(area.x, maxWidth - 10);
  area.y = area.y < 1 ? 0 : std::min(area.y, maxHeight - GetSystemMetrics(SM_CYCAPTION) - 10);
  area.width = std::min(area.width, maxWidth);
  area.height = std::min(area.height, maxHeight);
  // The maximized size overhangs the work area by the frame: a window that tall has its lower
  // edge, and a long report's last lines, below the screen.
  const tRect fitted = fit_to_work_area(area);
  area.width = fitted.width;
  area.height = fitted.height;
  SetArea(area);
}

// The window grows so that its text shows whole, its longest line across and every line down,
// never beyond the screen's work area; a window larger than its text keeps its size.
void tTextWindow::FitToText() {
  tWindow* control = GetTextControl();
  if (!control || !control->GetHandle()) return;
  const std::string text = GetText().Str();
  if (text.empty()) return;
  HWND handle = control->GetHandle();
  HDC dc = ::GetDC(handle);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(handle, WM_GETFONT, 0, 0));
  if (!font) font = default_gui_font()->GetHandle();
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // Lines past the screen's height, and characters past its width, change nothing.
  constexpr int32_t kMostLines = 500;
  constexpr size_t kMostCharacters = 400;
  int32_t widest = 0;
  int32_t lines = 0;
  for (size_t start = 0; start <= text.size() && lines < kMostLines; ++lines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t length = end - start;
    if (length > 0 && text[start + length - 1] == '\r') --length;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data() + start, static_cast<int>(std::min(length, kMostCharacters)),
                          &size);
    widest = std::max<int32_t>(widest, size.cx);
    start = end + 1;
  }
  SelectObject(dc, previous);
  ::ReleaseDC(handle, dc);
  const tRect outer = GetWindowArea();
  const tRect inner = control->GetAreaInParent();
  // The window's frame, strip and status bar around the text, the scroll bars and a margin.
  const int32_t width =
      widest + 2 * metrics.tmAveCharWidth + GetSystemMetrics(SM_CXVSCROLL) + outer.width - inner.width;
  const int32_t height =
      (lines + 1) * metrics.tmHeight + GetSystemMetrics(SM_CYHSCROLL) + outer.height - inner.height;
  tRect area = outer;
  area.width = std::max(area.width, width);
  area.height = std::max(area.height, height);
  if (area.width != outer.width || area.height != outer.height) SetArea(fit_to_work_area(area));
}

void tTextWindow::TakeMainViewFonts() {
  tAppView* frame = app_view();
  if (!frame) return;
  if (tRichEdit* edit = text_->GetRichEdit()) {
    if (tFont* font = frame->GetTextFont())
      edit->SetCharFormat(font, static_cast<COLORREF>(frame->GetTextFontValue()), false);
  } else if (tEditorViewOps* editor = text_->GetEditor()) {
    if (tFont* font = frame->GetEditorFont())
      editor->SetTextFont(font, static_cast<COLORREF>(frame->GetEditorFontValue()));
  }
}

tWindow* tTextWindow::GetTextControl() const {
  return text_ ? text_->GetWindow() : nullptr;
}

void tTextWindow::SetCloseHandler(tClassX* target, tHandler handler, int32_t value) {
  closeHandler_.Set(target, handler, value);
}

void tTextWindow::AppendText(const tStr& text, COLORREF colour) {
  if (!text_) return;
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->AppendText(text, colour);
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->AppendText(text);
}

void tTextWindow::AppendLine(const tStr& text, COLORREF colour) {
  tString line(text);
  line += "\r\n";
  AppendText(line, colour);
}

void tTextWindow::ClearText() {
  if (!text_) return;
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->SetText("");
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->SetText("");
}

tString tTextWindow::GetText() {
  if (!text_) return tString();
  if (tRichEdit* edit = text_->GetRichEdit()) return edit->tWindow::GetText();
  if (tEditorViewOps* editor = text_->GetEditor()) return editor->GetText();
  return tString();
}

void tTextWindow::SetIcon(tIcon* icon) {
  if (icon) icon->AddRef();
  release_counted(icon_);
  icon_ = icon;
  tView::SetIcon(icon);
}

void tTextWindow::SetTabWidth(int32_t width) {
  if (!text_) return;
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->SetTabWidth(width);
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->SetTabWidth(width);
}

tRect tTextWindow::GetOuterArea() {
  return place_of_screen_area(Owner(), GetWindowArea());
}

int32_t tTextWindow::GetCaretOffset() {
  if (!text_) return -1;
  if (tRichEdit* edit = text_->GetRichEdit()) {
    int32_t start = 0;
    int32_t end = 0;
    edit->GetSelection(start, end);
    return start == end ? start : -1;
  }
  if (tEditorViewOps* editor = text_->GetEditor()) return editor->GetCaretOffset();
  return -1;
}

void tTextWindow::InsertAtCaret(const tStr& text, int32_t caret) {
  if (!text_ || caret < 0) return;
  if (tRichEdit* edit = text_->GetRichEdit()) {
    edit->SetSelection(caret, caret);
    edit->ReplaceSelection(text);
    const int32_t after = caret + text.Length();
    edit->SetCaret(after);
  } else if (tEditorViewOps* editor = text_->GetEditor()) {
    editor->Redraw();
    editor->SetCaretOffset(caret);
    editor->InsertText(text);
    editor->SetCaretOffset(caret + text.Length());
  }
}

bool tTextWindow::UpdateUndoRedo(tClassX*, int32_t) {
  if (!toolBar_ || !text_) return true;
  bool canUndo = false;
  bool canRedo = false;
  if (tRichEdit* edit = text_->GetRichEdit()) {
    canUndo = edit->CanUndo();
    canRedo = edit->CanRedo();
  } else if (tEditorViewOps* editor = text_->GetEditor()) {
    canUndo = editor->CanUndo();
    canRedo = editor->CanRedo();
  }
  toolBar_->EnableButtonFor(canUndo, make_handler(&tTextWindow::OnUndo), 0);
  toolBar_->EnableButtonFor(canRedo, make_handler(&tTextWindow::OnRedo), 0);
  return true;
}

bool tTextWindow::UpdatePosition(tClassX*, int32_t) {
  if (!status_ || !text_ || !text_->GetEditor()) return true;
  int32_t line = 0;
  int32_t column = 0;
  text_->GetEditor()->GetLineAndColumn(line, column);
  format_res_string(statusLine_, IDS_STATUS_LINE, line + 1);
  format_res_string(statusColumn_, IDS_STATUS_COLUMN, column + 1);
  status_->SetText(statusLine_, 0, true);
  status_->SetText(statusColumn_, 1, true);
  status_->Update();
  return true;
}

bool tTextWindow::OnCut(tClassX*, int32_t) {
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->Cut();
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->Cut();
  return true;
}
bool tTextWindow::OnCopy(tClassX*, int32_t) {
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->Copy();
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->Copy();
  return true;
}
bool tTextWindow::OnPaste(tClassX*, int32_t) {
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->Paste();
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->Paste();
  return true;
}
bool tTextWindow::OnUndo(tClassX*, int32_t) {
  if (tRichEdit* edit = text_->GetRichEdit()) {
    if (edit->CanUndo()) edit->Undo();
  } else if (tEditorViewOps* editor = text_->GetEditor()) {
    if (editor->CanUndo()) editor->Undo();
  }
  return UpdateUndoRedo();
}
bool tTextWindow::OnRedo(tClassX*, int32_t) {
  if (tRichEdit* edit = text_->GetRichEdit()) {
    if (edit->CanRedo()) edit->Redo();
  } else if (tEditorViewOps* editor = text_->GetEditor()) {
    if (editor->CanRedo()) editor->Redo();
  }
  return UpdateUndoRedo();
}
bool tTextWindow::OnFind(tClassX*, int32_t) {
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->ShowFind();
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->ShowFind();
  return true;
}
bool tTextWindow::OnReplace(tClassX*, int32_t) {
  if (tRichEdit* edit = text_->GetRichEdit())
    edit->ShowReplace();
  else if (tEditorViewOps* editor = text_->GetEditor())
    editor->ShowReplace();
  return true;
}
bool tTextWindow::OnPrint(tClassX*, int32_t) {
  Print();
  return true;
}

void tTextWindow::Show() {
  UpdateUndoRedo();
  if (!fitted_) {
    fitted_ = true;
    FitToText();
  }
  if (centred_) {
    centred_ = false;
    const tRect now = GetWindowArea();
    SetArea(centred_on_owner(Owner(), now.width, now.height));
  }
  tPopUpView::Show();
  if (tWindow* control = GetTextControl()) {
    control->Show();
    control->SetFocus();
  }
  if (tRichEdit* edit = text_ ? text_->GetRichEdit() : nullptr)
    edit->SetCaret(0);
  else if (tEditorViewOps* editor = text_ ? text_->GetEditor() : nullptr)
    editor->SetCaretOffset(0);
  UpdatePosition();
  Layout();
}

bool tTextWindow::HandleEvent(tEvent* event) {
  return tView::HandleEvent(event);
}

bool tTextWindow::OnClose(tEvent*) {
  if (modal_) {
    quit_ = true;
  } else if (closeHandler_.IsBound()) {
    closeHandler_.Call(this);
  } else {
    Hide();
  }
  return true;  // the object stays: its owner destroys it
}

bool tTextWindow::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Esc as a key, or as the character it types (the key message gives way to the character).
  const bool escape = key.GetCode() == kEscapeKey || (key.GetCode() == 0 && key.GetChar() == 27);
  if (escape) {
    if (!readOnly_ || modal_) {
      result_ = false;
      OnClose(event);
      return true;
    }
  } else if (key.GetCode() == kCtrlF4Key) {
    return true;
  }
  return tPopUpView::OnKeyDown(key, event);
}

bool tTextWindow::ExecuteModal(bool release) {
  tGUI& gui = tGUI::Get();
  AddRef();  // the run keeps the window, whoever lets it go meanwhile
  // The owner is disabled first: shown then, the window runs modal for it.
  tWindow* owner = current_dialog();
  if (!owner) owner = GetParent();
  tModalFocus focus;
  focus.Take();
  if (owner) owner->Enable(false);
  own_modal_window(*this, owner);
  Show();
  BringToTop();
  modal_ = true;
  quit_ = false;
  gui.PushModal(this);

  bool appQuit = false;
  WPARAM quitCode = 0;
  auto take = [&](MSG& message) {
    if (message.message == WM_QUIT) {
      appQuit = true;
      quitCode = message.wParam;
      return;
    }
    gui.DispatchMessage(message);
  };
  if (tTextWindowScripts* scripts = tTextWindowScripts::Installed()) {
    tTextWindowRun run;
    run.caption = tWindow::GetText().Str();
    tTextWindowScripts::tScript script;
    run.scripted = scripts->TakeScript(script);
    if (run.scripted) script(*this);
    MSG message{};
    while (!quit_ && !appQuit) {
      if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        take(message);
      else
        SendMessageA(GetHandle(), WM_CLOSE, 0, 0);  // nothing more will come: the close box
    }
    run.result = result_;
    scripts->Record(run);
  } else {
    MSG message{};
    while (!quit_ && !appQuit) {
      if (GetMessageA(&message, nullptr, 0, 0) <= 0) message.message = WM_QUIT;
      take(message);
    }
  }
  // Mended: the application's end taken by this loop is posted again, so the outer loops end too.
  if (appQuit) PostQuitMessage(static_cast<int>(quitCode));
  gui.PopModal();
  modal_ = false;
  if (owner) {
    owner->Enable(true);
    owner->BringToTop();
    focus.GiveBack(*this, owner);
  }
  const bool answer = result_;
  if (release) Kill();
  Release();
  return answer;
}

bool tTextWindow::Print() {
  tAppView* frame = app_view();
  if (frame) frame->BeginWaitCursor(1);
  const tString title = tWindow::GetText();
  const tString text = GetText();
  bool failed = false;
  bool asked = false;
  tPrinter* printer = main_printer();
  if (!text.IsEmpty() && printer) {
    int32_t copies = 1;
    asked = printer->PrintDialog(copies, false);
    if (asked) {
      copies = std::max(copies, 1);
      if (plain_)
        failed = !PrintPlain(printer, title, text, copies);
      else if (tEditorViewOps* editor = text_->GetEditor())
        failed = !editor->Print(printer, title, copies);
    }
  }
  if (failed && !tPrinter::WasAborted()) {
    // The file a document could not be written to is named on a line of its own.
    std::string message = tResStr(IDS_PRINT_ERROR).Str();
    if (printer != nullptr && !printer->GetFailedFile().IsEmpty())
      message += std::string("\n") + printer->GetFailedFile().Str();
    show_message_box(GetHandle(), MB_OK, 1, MB_ICONERROR, tResStr(IDS_APPLICATION_ERROR), "%s",
                     message.c_str());
  }
  if (frame) frame->EndWaitCursor(false);
  return asked && !failed;
}

bool tTextWindow::PrintPlain(tPrinter* printer, const tStr& title, const tStr& text, int32_t copies) {
  tAppView* frame = app_view();
  COLORREF colour = 0;
  tRef<tFont> body;
  if (frame && frame->GetTextPrintFont()) {
    body = tRef<tFont>(frame->GetTextPrintFont());
    colour = static_cast<COLORREF>(frame->GetTextPrintFontValue());
  } else if (frame && frame->GetPrintFont()) {
    body = tRef<tFont>(frame->GetPrintFont());
    colour = static_cast<COLORREF>(frame->GetPrintFontValue());
  } else if (frame && frame->GetTextFont()) {
    body = tRef<tFont>(frame->GetTextFont());
    colour = static_cast<COLORREF>(frame->GetTextFontValue());
  } else {
    body = tRef<tFont>(new tFont(0, "Arial", 0, 11, false, false, false, false));
    colour = frame ? static_cast<COLORREF>(frame->GetTextFontValue()) : 0;
  }
  if (colour == static_cast<COLORREF>(-1)) colour = 0;
  tRef<tFont> heading(new tFont(0, "Arial", 0, 13, true, false, true, false));
  tRef<tPen> pen(new tPen(colour, 0, 1));
  tRef<tTextPrinter> out(new tTextPrinter(printer));
  out->SetPen(pen.Get());
  if (!out->Begin(title)) return false;
  // Lines end at a carriage return; a line feed right after it is skipped.
  std::vector<tString> lines;
  {
    const std::string whole(text.Str());
    size_t start = 0;
    while (start <= whole.size()) {
      size_t end = whole.find_first_of("\r", start);
      if (end == std::string::npos) {
        if (start < whole.size()) lines.emplace_back(whole.substr(start).c_str());
        break;
      }
      lines.emplace_back(whole.substr(start, end - start).c_str());
      start = end + 1;
      if (start < whole.size() && whole[start] == '\n') ++start;
    }
  }
  bool ok = true;
  for (int32_t copy = 1; copy <= copies && ok; ++copy) {
    if (copy > 1) ok = out->EndTextPage();
    out->SetBodyFont(heading.Get());
    for (const char* line : {"", title.Str(), "", ""})
      if (ok) ok = out->PrintLine(line);
    out->SetBodyFont(body.Get());
    for (const tString& line : lines) {
      if (!ok) break;
      ok = out->PrintLine(line);
    }
  }
  const bool ended = out->End();
  return ok && ended;
}

tTextWindowScripts::tTextWindowScripts(std::vector<tScript> scripts)
    : scripts_(std::move(scripts)), previous_(installed_text_scripts) {
  installed_text_scripts = this;
}

tTextWindowScripts::~tTextWindowScripts() {
  installed_text_scripts = previous_;
}

tTextWindowScripts* tTextWindowScripts::Installed() {
  return installed_text_scripts;
}

bool tTextWindowScripts::TakeScript(tScript& script) {
  if (next_ >= scripts_.size()) return false;
  script = scripts_[next_++];
  return true;
}
