#include "gui/edit.h"

#include "gui/event.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/text/message_box.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/controls.h"

namespace {

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

}  // namespace

tEdit::tEdit(tWindow* parent) : tWindow(parent) {}

void tEdit::Cleanup() {
  if (IsCleanedUp()) return;
  handler_.Clear();
  tWindow::Cleanup();
}

void tEdit::Changed() {
  handler_.Call(this);
}

bool tEdit::HandleEvent(tEvent* event) {
  if (event->message == WM_COMMAND && event->lParam != 0 &&
      reinterpret_cast<HWND>(event->lParam) == GetHandle()) {
    const WORD code = HIWORD(static_cast<DWORD>(event->wParam));
    if (code == EN_UPDATE) Changed();
    if (code == EN_MAXTEXT && !limitNotice_.IsEmpty()) show_warning_box(limitNotice_);
    return true;
  }
  return tWindow::HandleEvent(event);
}

bool tEdit::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  const uint32_t character = key.GetChar();
  const bool arrow = character == 0 && (event->message == WM_KEYDOWN || event->message == WM_SYSKEYDOWN) &&
                     (key.GetKey() == 37 || key.GetKey() == 39);
  const bool typed = character != 0 && character != 9 && character != 27 && character != 13;
  if (arrow || typed) {
    DefaultHandler(event);
    return true;
  }
  return tWindow::OnKeyDown(key, event);
}

int32_t tEdit::GetSelection(int32_t& start, int32_t& end) {
  // Both full positions through the two pointers: the packed answer holds only 16 bits each.
  DWORD first = 0;
  DWORD last = 0;
  SendMessageA(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = static_cast<int32_t>(first);
  end = static_cast<int32_t>(last);
  return end;
}

bool tEdit::HasSelection() {
  int32_t start = 0;
  int32_t end = 0;
  GetSelection(start, end);
  return start != end;
}

void tEdit::SetSelection(int32_t start, int32_t end) {
  SendMessageA(GetHandle(), EM_SETSEL, static_cast<WPARAM>(static_cast<intptr_t>(start)),
               static_cast<LPARAM>(end));
}

void tEdit::SelectAll() {
  SetSelection(0, -1);
}

void tEdit::ClearSelection() {
  SetSelection(-1, 0);
}

void tEdit::SetCaret(int32_t position) {
  SetSelection(position, position);
  SendMessageA(GetHandle(), EM_SCROLLCARET, 0, 0);
}

int32_t tEdit::GetCaret() {
  int32_t start = 0;
  int32_t end = 0;
  GetSelection(start, end);
  return start == end ? start : -1;
}

void tEdit::ReplaceSelection(const tStr& text) {
  SendMessageA(GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.Str()));
}

void tEdit::Clear() {
  SendMessageA(GetHandle(), WM_CLEAR, 0, 0);
}
void tEdit::Cut() {
  SendMessageA(GetHandle(), WM_CUT, 0, 0);
}
void tEdit::Copy() {
  SendMessageA(GetHandle(), WM_COPY, 0, 0);
}
void tEdit::Paste() {
  SendMessageA(GetHandle(), WM_PASTE, 0, 0);
}
bool tEdit::CanPaste() {
  return IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}
bool tEdit::CanUndo() {
  return SendMessageA(GetHandle(), EM_CANUNDO, 0, 0) != 0;
}
void tEdit::Undo() {
  SendMessageA(GetHandle(), EM_UNDO, 0, 0);
}

void tEdit::SetReadOnly(bool readOnly) {
  SendMessageA(GetHandle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool tEdit::IsReadOnly() {
  return (GetWindowLongPtrA(GetHandle(), GWL_STYLE) & ES_READONLY) != 0;
}

void tEdit::SetLimit(int32_t characters) {
  SendMessageA(GetHandle(), EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

bool tEdit::IsModified() {
  return SendMessageA(GetHandle(), EM_GETMODIFY, 0, 0) != 0;
}

void tEdit::SetMargins(int32_t left, int32_t right) {
  SendMessageA(GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELONG(static_cast<WORD>(left), static_cast<WORD>(right)));
}

tEditBox::tEditBox(const tRect& area, tWindow* parent, bool wrap, bool unlimited) : tEdit(parent) {
  DWORD style = kEditStyle | ES_MULTILINE | ES_AUTOVSCROLL;
  if (!wrap) style |= ES_AUTOHSCROLL;
  tGUI::Get().CreateWindow(this, WC_EDIT, style, area, WS_EX_CLIENTEDGE);
  if (unlimited) SetLimit(0);
}

int32_t tEditBox::GetFirstVisibleLine() {
  return static_cast<int32_t>(SendMessageA(GetHandle(), EM_GETFIRSTVISIBLELINE, 0, 0)) + 1;
}

void tEditBox::ScrollLines(int32_t columns, int32_t lines) {
  SendMessageA(GetHandle(), EM_LINESCROLL, static_cast<WPARAM>(columns), static_cast<LPARAM>(lines));
}

tEditLine::tEditLine(const tRect& area, tWindow* parent, bool password) : tEdit(parent) {
  DWORD style = kEditStyle | ES_AUTOHSCROLL;
  if (password) style |= ES_PASSWORD;
  tGUI::Get().CreateWindow(this, WC_EDIT, style, area, WS_EX_CLIENTEDGE);
}

void tEditLine::SetFocus() {
  if (tGUI::Get().GetFocusWindow() == this) return;
  SetSelection(0, -1);
  tWindow::SetFocus();
}
