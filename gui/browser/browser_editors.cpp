// The in-cell editors: key routing between the field kind, the control and the grid, and the
// owner-drawn check box.

#include "gui/browser/browser_editors.h"

#include "gui/bitmap.h"
#include "gui/browser/browser_field.h"
#include "gui/brush.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/text/res_str.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"

namespace {

constexpr uint16_t kHome = 0x24;
constexpr uint16_t kEnd = 0x23;
constexpr uint16_t kF9 = 0x78;

// Home and End without modifiers stay in the control.
bool is_plain_home_or_end(const tKeyStroke& key) {
  return key.GetChar() == 0 && (key.GetCode() == kHome || key.GetCode() == kEnd);
}

tBrowserField* hold(tBrowserField* field) {
  if (field) field->AddRef();
  return field;
}

// The field forgets the editor and the editor lets go of the field.
void let_go(tBrowserField*& field, tWindow* editor) {
  if (!field) return;
  tBrowserField* held = field;
  field = nullptr;
  held->ForgetEditor(editor);
  held->Release();
}

}  // namespace

bool is_browser_combo_key(const tKeyStroke& key) {
  if (key.GetChar() != 0) return false;
  switch (key.GetCode()) {
    case 0x21:  // PgUp
    case 0x22:  // PgDn
    case 0x25:  // Left
    case 0x26:  // Up
    case 0x27:  // Right
    case 0x28:  // Down
    case 0x70:  // F1
    case 0x76:  // F7
    case 0x77:  // F8
    case kF9:
    case 0x221:  // Ctrl+PgUp
    case 0x222:  // Ctrl+PgDn
    case 0x223:  // Ctrl+End
    case 0x224:  // Ctrl+Home
    // The window's close and the switch to the next window: the grid offers them to the frame,
    // as it does from an edit line (a combo box kept them, and the window stayed open).
    case 0x273:  // Ctrl+F4
    case 0x275:  // Ctrl+F6
    case 0x375:  // Ctrl+Shift+F6
      return true;
    default:
      return false;
  }
}

// ---- tBrowserEditLine

tBrowserEditLine::tBrowserEditLine(const tRect& area, tWindow* parent, tBrowserField* field)
    : tEditLine(area, parent, false), field_(hold(field)) {}

void tBrowserEditLine::Cleanup() {
  let_go(field_, this);
  tEditLine::Cleanup();
}

bool tBrowserEditLine::HandleEvent(tEvent* event) {
  if (event->message == WM_NCDESTROY) let_go(field_, this);  // gone with the grid's window
  return tEditLine::HandleEvent(event);
}

bool tBrowserEditLine::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (field_ && field_->OnEditorKey(this, key, event)) return true;
  if (is_plain_home_or_end(key)) {
    DefaultHandler(event);
    return true;
  }
  return tEdit::OnKeyDown(key, event);
}

// ---- tBrowserComboBox

tBrowserComboBox::tBrowserComboBox(const tRect& area, tWindow* parent, tBrowserField* field)
    : tComboBox(area, parent, false), field_(hold(field)) {
  SetTypeAhead(true);
}

void tBrowserComboBox::Cleanup() {
  let_go(field_, this);
  tComboBox::Cleanup();
}

bool tBrowserComboBox::HandleEvent(tEvent* event) {
  if (event->message == WM_NCDESTROY) let_go(field_, this);  // gone with the grid's window
  return tComboBox::HandleEvent(event);
}

bool tBrowserComboBox::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (is_browser_combo_key(key)) {
    const bool f9 = key.GetCode() == kF9;
    if (IsDroppedDown() && !f9) {
      DefaultHandler(event);
      return true;
    }
    if (f9) ShowDropDown(false);
    return tWindow::OnKeyDown(key, event);
  }
  return tComboBox::OnKeyDown(key, event);
}

// ---- tBrowserMemo

tBrowserMemo::tBrowserMemo(const tRect& area, tWindow* parent, tBrowserField* field)
    : tRichEdit(area, parent, true, false), field_(hold(field)) {}

void tBrowserMemo::Cleanup() {
  let_go(field_, this);
  tRichEdit::Cleanup();
}

bool tBrowserMemo::HandleEvent(tEvent* event) {
  if (event->message == WM_NCDESTROY) let_go(field_, this);  // gone with the grid's window
  return tRichEdit::HandleEvent(event);
}

bool tBrowserMemo::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (field_ && field_->OnEditorKey(this, key, event)) return true;
  if (is_plain_home_or_end(key)) {
    DefaultHandler(event);
    return true;
  }
  return tEdit::OnKeyDown(key, event);
}

// ---- tBrowserEditComboBox

tBrowserEditComboBox::tBrowserEditComboBox(const tRect& area, tWindow* parent, tBrowserField* field,
                                           bool simple, bool sorted)
    : tEditComboBox(area, parent, simple, sorted), field_(hold(field)) {}

void tBrowserEditComboBox::Cleanup() {
  let_go(field_, this);
  tEditComboBox::Cleanup();
}

void tBrowserEditComboBox::SetArea(const tRect& area) {
  Hide();
  tEditComboBox::SetArea(area);
  Show();
}

bool tBrowserEditComboBox::HandleEvent(tEvent* event) {
  if (event->message == WM_NCDESTROY) let_go(field_, this);  // gone with the grid's window
  return tEditComboBox::HandleEvent(event);
}

bool tBrowserEditComboBox::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (is_browser_combo_key(key)) {
    if (IsDroppedDown() && key.GetCode() != kF9) return tEditComboBox::OnKeyDown(key, event);
    ShowDropDown(false);
    if (event->window != this) event->window = this;
    return tWindow::OnKeyDown(key, event);
  }
  return tEditComboBox::OnKeyDown(key, event);
}

// ---- tBrowserCheckBox

tBrowserCheckBox::tBrowserCheckBox(const tRect& area, tWindow* parent, tBrowserField* field,
                                   COLORREF background, int32_t alignment)
    : tCheckBox(area, parent, true, true), field_(hold(field)), alignment_(alignment) {
  if (background != static_cast<COLORREF>(-1)) {
    brush_ = new tBrush(background, tBrush::kSolid);
    brush_->AddRef();
  }
}

void tBrowserCheckBox::Cleanup() {
  let_go(field_, this);
  if (brush_) {
    brush_->Release();
    brush_ = nullptr;
  }
  if (ownDC_) {
    ::ReleaseDC(GetHandle(), ownDC_);
    ownDC_ = nullptr;
  }
  tCheckBox::Cleanup();
}

bool tBrowserCheckBox::HandleEvent(tEvent* event) {
  if (event->message == WM_NCDESTROY) {
    let_go(field_, this);  // gone with the grid's window, and the kept context with it
    if (ownDC_) ::ReleaseDC(GetHandle(), ownDC_);
    ownDC_ = nullptr;
  }
  return tCheckBox::HandleEvent(event);
}

bool tBrowserCheckBox::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (field_ && field_->OnEditorKey(this, key, event)) return true;
  if (is_plain_home_or_end(key)) {
    DefaultHandler(event);
    return true;
  }
  return tWindow::OnKeyDown(key, event);
}

void tBrowserCheckBox::SetCheck(bool check) {
  checked_ = check;
  Invalidate(false);
  UpdateWindow(GetHandle());
}

bool tBrowserCheckBox::OnDrawItem(tEvent*) {
  if (!ownDC_) ownDC_ = ::GetDC(GetHandle());
  if (!ownDC_) return true;
  const tRect area = GetLocalArea();
  // Our layer reports version 5.1 and later: the flat frame only.
  const COLORREF fill = IsEnabled() ? 0xFFFFFF : tGUI::Get().GetSysColor(COLOR_BTNFACE);
  HPEN pen = CreatePen(PS_SOLID, 1, kFrameColour);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(ownDC_, pen);
  HGDIOBJ oldBrush = SelectObject(ownDC_, brush);
  Rectangle(ownDC_, area.x, area.y, area.x + area.width, area.y + area.height);
  SelectObject(ownDC_, oldBrush);
  SelectObject(ownDC_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  if (checked_) {
    tBitMap mark(tResID("BRW_CHECK"));
    const tRect size = mark.GetArea();
    if (size.width > 0) {
      const tRect inner{area.x + 1, area.y + 1, area.width - 2, area.height - 2};
      const int32_t top = inner.y + (inner.height - size.height) / 2;
      const int32_t left = alignment_ == 1 ? inner.x + (inner.width - size.width) / 2 : inner.x + 1;
      HDC source = CreateCompatibleDC(ownDC_);
      HGDIOBJ old = SelectObject(source, mark.GetHandle());
      TransparentBlt(ownDC_, left, top, size.width, size.height, source, 0, 0, size.width, size.height,
                     0xFFFFFF);
      SelectObject(source, old);
      DeleteDC(source);
    }
  }
  return true;
}
