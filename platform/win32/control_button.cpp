// The "button" class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons. The check state lives in the record; the Qt widget only shows it.

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>

#include "platform/win32/controls_private.h"

using namespace win32;

namespace {

// One button. check is BST_UNCHECKED, BST_CHECKED or (three-state kinds) BST_INDETERMINATE.
struct tButton : tControl {
  // The BS_TYPEMASK bits of the window style, copied at WM_NCCREATE and again at BM_SETSTYLE;
  // clicks and checks go by this copy, not by the style.
  DWORD kind = BS_PUSHBUTTON;
  WPARAM check = BST_UNCHECKED;
  // Set by the space bar, the mouse or BM_SETSTATE. A key-up or mouse-up counts as a click only
  // while it is set, so clearing it cancels the press.
  bool pushed = false;
  bool focused = false;
};

DWORD kind_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE)) & BS_TYPEMASK;
}

bool is_check_kind(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool is_radio_kind(DWORD kind) {
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool is_three_state(DWORD kind) {
  return kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// The cast is unchecked, so the handle must be a window of this class. Code that walks over
// siblings of any class uses dynamic_cast instead. Null means there is no record, and callers test
// for it.
tButton* find_button(HWND handle) {
  return static_cast<tButton*>(find_control(handle));
}

// Copies the record into the widget; call it after each change of check or pushed. Signals are
// blocked so that a change made by the program does not come back as a user's action.
void show_state(tButton& button) {
  if (auto* check = qobject_cast<QCheckBox*>(button.view)) {
    const QSignalBlocker block(check);
    check->setCheckState(button.check == BST_INDETERMINATE ? Qt::PartiallyChecked
                         : button.check == BST_CHECKED     ? Qt::Checked
                                                           : Qt::Unchecked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(button.view)) {
    const QSignalBlocker block(radio);
    radio->setChecked(button.check == BST_CHECKED);
  }
  // Not an else branch: check boxes and radio buttons are QAbstractButtons too and need their
  // pressed look set as well.
  if (auto* pressable = qobject_cast<QAbstractButton*>(button.view)) {
    const QSignalBlocker block(pressable);
    pressable->setDown(button.pushed);
  }
  // Without a widget the state becomes visible only through WM_PAINT, where the parent draws the
  // button.
  if (button.view == nullptr) InvalidateRect(button.handle, nullptr, FALSE);
}

// Auto radio buttons are exclusive among the auto radio siblings of one group: from the
// nearest sibling above with WS_GROUP (or the first) to the next one with WS_GROUP.
void uncheck_group_siblings(HWND handle) {
  const HWND parent = control_parent(handle);
  auto parentRecord = find_window(parent);
  if (parentRecord == nullptr) return;
  const auto& children = parentRecord->children;
  auto self = std::find(children.begin(), children.end(), handle);
  if (self == children.end()) return;
  // Example: siblings A (WS_GROUP), B, C, D (WS_GROUP) with C clicked. The walk back stops at A;
  // the loop then clears A and B, skips C and ends at D.
  auto first = self;
  while (first != children.begin() && !(GetWindowLongPtrA(*first, GWL_STYLE) & WS_GROUP)) --first;
  for (auto it = first; it != children.end(); ++it) {
    // The first sibling usually carries WS_GROUP itself, so the flag ends the group only on a
    // later one.
    if (it != first && (GetWindowLongPtrA(*it, GWL_STYLE) & WS_GROUP)) break;
    if (*it == handle) continue;
    // A group may also hold controls of other classes, for which this cast gives null.
    tButton* other = dynamic_cast<tButton*>(find_control(*it));
    if (other != nullptr && other->kind == BS_AUTORADIOBUTTON && other->check != BST_UNCHECKED) {
      other->check = BST_UNCHECKED;
      show_state(*other);
    }
  }
}

// A click by mouse, space bar or BM_CLICK: auto kinds change their state, then BN_CLICKED.
void click(HWND handle) {
  tButton* button = find_button(handle);
  // A disabled button ignores BM_CLICK too, with no state change and no BN_CLICKED.
  if (button == nullptr || !IsWindowEnabled(handle)) return;
  switch (button->kind) {
    case BS_AUTOCHECKBOX:
      button->check = button->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      break;
    case BS_AUTO3STATE:
      // Runs unchecked (0), checked (1), indeterminate (2) and back to 0.
      button->check = (button->check + 1) % 3;
      break;
    case BS_AUTORADIOBUTTON:
      button->check = BST_CHECKED;
      uncheck_group_siblings(handle);
      break;
    default:
      break;
  }
  button->pushed = false;
  // After a mouse click Qt has already moved the widget on by its own rules; this puts the
  // record's state back in view. A three-state box leaving unchecked is partially checked in Qt's
  // order but checked here, and a plain BS_CHECKBOX returns to its old state until the parent sets
  // a new one.
  show_state(*button);
  notify_parent(*button, BN_CLICKED);
  // The handle is looked up again because the parent may destroy the button while handling
  // BN_CLICKED; the old pointer must not be used after that call.
  if (tButton* still = find_button(handle)) show_state(*still);  // the parent may have changed it
}

// A group box as the system draws one: an etched frame around an inside of the dialog's own
// colour. The style's frame fills its inside with a lighter panel, which the check boxes and
// radio buttons placed in the group (each on the dialog's colour) would cut into bands.
class tGroupFrame : public QGroupBox {
 public:
  explicit tGroupFrame(const QString& title) : QGroupBox(title) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    // Below the title, as the style places its own frame.
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    // A label whose bottom is at 14 moves a frame top of 8 down to 16; a frame that already starts
    // lower stays put.
    if (!title().isEmpty() && label.isValid()) frame.setTop(std::max(frame.top(), label.bottom() + 2));
    // The style now draws only the title; the frame's rectangle had to be asked for before this.
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    if (frame.width() < 3 || frame.height() < 3) return;
    painter.setPen(palette().color(QPalette::Mid));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size. In a frame
    // 100 wide the dark line spans 0 to 98 and the light one 1 to 99, so the pair fills the frame
    // exactly.
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
  }
};

// Null is a valid result: an owner-drawn button has no widget, and the rest of the code recognises
// it by its null view. A kind not listed becomes a push button.
QWidget* make_view(tButton& button, const QString& text) {
  const HWND handle = button.handle;
  QAbstractButton* pressable = nullptr;
  switch (button.kind) {
    case BS_GROUPBOX:
      return new tGroupFrame(strip_prefix(text));
    case BS_OWNERDRAW:
      return nullptr;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* check = new QCheckBox(text);
      check->setTristate(is_three_state(button.kind));
      pressable = check;
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* radio = new QRadioButton(text);
      radio->setAutoExclusive(false);  // exclusion is ours, by group
      pressable = radio;
      break;
    }
    default: {
      auto* push = new QPushButton(text);
      push->setDefault(button.kind == BS_DEFPUSHBUTTON);
      pressable = push;
      break;
    }
  }
  // The lambda keeps the handle, not the record, so a click that arrives after the record is gone
  // finds nothing and does nothing.
  QObject::connect(pressable, &QAbstractButton::clicked, pressable, [handle] { click(handle); });
  return pressable;
}

void draw_owner_button(tButton& button) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(button.handle, &paint);
  const HWND parent = control_parent(button.handle);
  if (dc != nullptr && parent != nullptr) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = control_id(button.handle);
    item.itemAction = ODA_DRAWENTIRE;
    if (button.pushed) item.itemState |= ODS_SELECTED;
    if (button.focused) item.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(button.handle)) item.itemState |= ODS_DISABLED;
    item.hwndItem = button.handle;
    item.hDC = dc;
    GetClientRect(button.handle, &item.rcItem);
    // Sent, not posted: item lives on this stack frame and the device context is valid only until
    // EndPaint.
    SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  }
  // Runs even when nothing was drawn, since each BeginPaint needs its EndPaint.
  EndPaint(button.handle, &paint);
}

}  // namespace

LRESULT win32::button_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_NCCREATE has added the record, hence the null tests in the cases below.
  tButton* button = find_button(handle);
  switch (message) {
    case WM_NCCREATE: {
      auto record = std::make_unique<tButton>();
      record->kind = kind_of(handle);
      add_control(handle, std::move(record));
      return DefWindowProcA(handle, message, wParam, lParam);
    }
    case WM_CREATE: {
      // Returning -1 from WM_CREATE makes the window's creation fail.
      if (button == nullptr) return -1;
      auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (QWidget* view = make_view(*button, from_utf8(create ? create->lpszName : nullptr)))
        attach_view(*button, view);
      button->creating = false;
      apply_control_colors(*button, WM_CTLCOLORBTN);
      return 0;
    }
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(handle, message, wParam, lParam);
      const QString text = from_utf8(reinterpret_cast<LPCSTR>(lParam));
      if (button == nullptr) return result;
      if (auto* group = qobject_cast<QGroupBox*>(button->view))
        group->setTitle(strip_prefix(text));
      else if (auto* pressable = qobject_cast<QAbstractButton*>(button->view))
        pressable->setText(text);
      else
        InvalidateRect(handle, nullptr, FALSE);
      return result;
    }
    case BM_GETCHECK:
      return button != nullptr ? static_cast<LRESULT>(button->check) : 0;
    case BM_SETCHECK:
      if (button != nullptr && (is_check_kind(button->kind) || is_radio_kind(button->kind))) {
        WPARAM check = wParam;
        // Indeterminate on a two-state kind becomes checked, and so does any value above 2. Unlike
        // a click, this sends no BN_CLICKED and leaves the other radio buttons of the group alone.
        if (check == BST_INDETERMINATE && !is_three_state(button->kind)) check = BST_CHECKED;
        if (check > BST_INDETERMINATE) check = BST_CHECKED;
        button->check = check;
        show_state(*button);
      }
      return 0;
    case BM_GETSTATE:
      if (button == nullptr) return 0;
      // The bits combine: checked (1), pushed (4) and focused (8) give 13.
      return static_cast<LRESULT>(button->check | (button->pushed ? BST_PUSHED : 0) |
                                  (button->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
      if (button != nullptr) {
        button->pushed = wParam != 0;
        show_state(*button);
      }
      return 0;
    case BM_CLICK:
      click(handle);
      return 0;
    case BM_SETSTYLE: {
      // The kind in the low four bits; a push button shows the default mark by it.
      const auto style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
      // Only the type bits are replaced; WS_GROUP and the other style bits survive.
      SetWindowLongPtrA(handle, GWL_STYLE,
                        static_cast<LONG_PTR>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      if (button == nullptr) return 0;
      button->kind = static_cast<DWORD>(wParam) & BS_TYPEMASK;
      if (auto* push = qobject_cast<QPushButton*>(button->view))
        push->setDefault(button->kind == BS_DEFPUSHBUTTON);
      if (lParam) InvalidateRect(handle, nullptr, TRUE);
      return 0;
    }
    case WM_KEYDOWN:
      if (button != nullptr && wParam == VK_SPACE) {
        button->pushed = true;
        show_state(*button);
      }
      return 0;
    case WM_KEYUP:
      // Without the pushed test, a space pressed in another window and released here would click.
      if (button != nullptr && wParam == VK_SPACE && button->pushed) click(handle);
      return 0;
    case WM_CHAR:
      return 0;
    case WM_LBUTTONDOWN:  // only an owner-drawn button has no view to take the mouse
      if (button != nullptr) {
        button->pushed = true;
        show_state(*button);
        // Capture brings the mouse-up here even when the pointer has left the button; otherwise it
        // would stay pushed.
        SetCapture(handle);
      }
      return 0;
    case WM_LBUTTONUP:
      if (button != nullptr && button->pushed) {
        // Released before the click, because the parent's handler may open a dialog that needs the
        // mouse.
        ReleaseCapture();
        RECT client{};
        GetClientRect(handle, &client);
        // Under capture the point may lie left of or above the client area. The cast to SHORT
        // keeps the sign: 0xFFFB is -5, not 65531.
        const POINT point{static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))),
                          static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)))};
        if (PtInRect(&client, point)) {
          click(handle);
        } else {
          button->pushed = false;
          show_state(*button);
        }
      }
      return 0;
    case WM_SETFOCUS:
      if (button != nullptr) button->focused = true;
      if (button != nullptr && button->view == nullptr) InvalidateRect(handle, nullptr, FALSE);
      return control_default(handle, message, wParam, lParam);
    case WM_KILLFOCUS:
      if (button != nullptr) {
        button->focused = false;
        // Losing the focus cancels a press, so a later key-up or mouse-up does not click.
        if (button->pushed) {
          button->pushed = false;
          show_state(*button);
        }
        if (button->view == nullptr) InvalidateRect(handle, nullptr, FALSE);
      }
      return 0;
    case WM_ENABLE:
      // The parent must draw the button again with the new ODS_DISABLED state.
      if (button != nullptr && button->view == nullptr) InvalidateRect(handle, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      if (button != nullptr && button->view == nullptr) {
        draw_owner_button(*button);
        return 0;
      }
      if (button != nullptr) apply_control_colors(*button, WM_CTLCOLORBTN);
      return control_default(handle, message, wParam, lParam);
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
