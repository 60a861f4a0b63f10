// The widget of an own-class window (Qt events to messages, the buffer to the screen), the
// default window procedure, cursors, system metrics and system colours.

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

#include "platform/win32/resource_private.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

// Two places depend on this value: WM_NCHITTEST answers it, and WM_SETCURSOR carries it in the low
// word of lParam. The class cursor is set only when that word equals it.
constexpr LPARAM kHitClient = 1;

// Translates by ranges first and then by a table: Key_C gives 'A' + 2, which is 67. The result
// names the physical key of a US keyboard, not the character typed. 0 means there is no
// counterpart, and the key handlers then hand the event to QWidget instead of posting a message.
int virtual_key(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    // Qt uses the same key values for both rows of digits, so only the modifier separates them:
    // keypad 5 becomes VK_NUMPAD0 + 5, the upper 5 becomes '5'.
    if (modifiers & Qt::KeypadModifier) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    return '0' + (qtKey - Qt::Key_0);
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, while Win32 knows one Tab key with Shift held.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Help:
      return VK_HELP;
    case Qt::Key_Meta:
      return VK_LWIN;
    case Qt::Key_Menu:
      return VK_APPS;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    case Qt::Key_Asterisk:
      return (modifiers & Qt::KeypadModifier) ? VK_MULTIPLY : '8';
    // The other shifted digits: Qt names the character, a window's WM_KEYDOWN the digit key.
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Plus:
      return (modifiers & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
      return (modifiers & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period:
      return (modifiers & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
      return (modifiers & Qt::KeypadModifier) ? VK_DIVIDE : VK_OEM_2;
    // From here on, the plain and the shifted character of one key share a code, so Ctrl or Shift
    // combinations still arrive as the same key.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return VK_OEM_1;
    case Qt::Key_Equal:
      return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return VK_OEM_COMMA;
    case Qt::Key_Underscore:
      return VK_OEM_MINUS;
    case Qt::Key_Greater:
      return VK_OEM_PERIOD;
    case Qt::Key_Question:
      return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return VK_OEM_7;
    default:
      return 0;
  }
}

// The buttons are those held after the event. On a release, Qt has already taken the released
// button out, as Win32 expects in the wParam of a button-up message.
WPARAM flags_of(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// Going through SHORT keeps negative coordinates, which occur when a captured mouse is left of or
// above the window: x = -5 becomes 0xFFFB in the low word. Readers must sign-extend each half to
// get -5 back.
LPARAM point_param(const QPoint& point) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(point.x())),
                    static_cast<WORD>(static_cast<SHORT>(point.y())));
}

// The window a mouse event goes to (the capture, else the widget's own) and the position in
// that window's client coordinates.
HWND mouse_target(HWND own, const QPointF& globalPosition, QPoint& clientPoint) {
  // The conversion starts from screen coordinates because the capture may belong to another window
  // than the widget Qt delivered the event to, so widget-relative positions would be wrong there.
  HWND target = win32_state().capture != nullptr ? win32_state().capture : own;
  POINT point{static_cast<LONG>(globalPosition.x()), static_cast<LONG>(globalPosition.y())};
  ScreenToClient(target, &point);
  clientPoint = QPoint(point.x, point.y);
  return target;
}

// Reads the standard cursor number back out of the handle, where LoadCursorA put it. IDC_ARROW and
// any number without a case of its own give the arrow.
Qt::CursorShape cursor_shape(HCURSOR cursor) {
  switch (static_cast<WORD>(reinterpret_cast<uintptr_t>(cursor))) {
    case IDC_IBEAM_ID:
      return Qt::IBeamCursor;
    case IDC_WAIT_ID:
      return Qt::WaitCursor;
    case IDC_CROSS_ID:
      return Qt::CrossCursor;
    case IDC_UPARROW_ID:
      return Qt::UpArrowCursor;
    case IDC_SIZENWSE_ID:
      return Qt::SizeFDiagCursor;
    case IDC_SIZENESW_ID:
      return Qt::SizeBDiagCursor;
    case IDC_SIZEWE_ID:
      return Qt::SizeHorCursor;
    case IDC_SIZENS_ID:
      return Qt::SizeVerCursor;
    case IDC_SIZEALL_ID:
      return Qt::SizeAllCursor;
    case IDC_NO_ID:
      return Qt::ForbiddenCursor;
    case IDC_HAND_ID:
      return Qt::PointingHandCursor;
    case IDC_APPSTARTING_ID:
      return Qt::BusyCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

// Qt does not clear the widget before paintEvent, which avoids flicker but leaves all filling to
// paintEvent. Mouse tracking is needed to get moves while no button is held; without it
// WM_MOUSEMOVE and WM_SETCURSOR would come only during drags.
tWindowWidget::tWindowWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);  // focus moves only through SetFocus, as on Windows
}

// Parts the widget from its window and gets rid of it. The handle is cleared first, so events
// raised by hide() find no window. The caller must not use the pointer afterwards, as the widget
// may already be deleted.
void tWindowWidget::Detach() {
  window_ = nullptr;
  hide();
  // A window procedure can destroy its window while one of this widget's events is still running.
  // Deleting now would pull the object from under that call, so event() does it later. Dropping
  // the parent keeps the parent's own destruction from deleting this widget in the meantime.
  if (eventDepth_ > 0) {
    setParent(nullptr);
    deleteWhenDone_ = true;
  } else {
    delete this;
  }
}

// Counts nested events so that Detach knows whether the widget is in use further up the stack. A
// DeferredDelete returns before the counting, because the object is gone when that call comes back
// and no member may be touched.
bool tWindowWidget::event(QEvent* event) {
  if (event->type() == QEvent::DeferredDelete) return QWidget::event(event);  // deletes this
  ++eventDepth_;
  bool handled = false;
  // Only a top-level widget turns activation into SetActiveWindow, and QWidget does not see that
  // event.
  if (window_ != nullptr && event->type() == QEvent::WindowActivate && parentWidget() == nullptr) {
    SetActiveWindow(window_);
    handled = true;
  }
  if (!handled) handled = QWidget::event(event);
  --eventDepth_;
  // Only the outermost event ends the widget's life. It uses deleteLater because Qt's delivery
  // code may still touch the receiver after this function returns.
  if (eventDepth_ == 0 && deleteWhenDone_) {
    deleteWhenDone_ = false;
    deleteLater();
  }
  return handled;
}

// Sends no WM_PAINT; it copies what has already been drawn into the window's buffer. The order
// matters: border, menu bar, client area, then the caret, which the buffer copy would otherwise
// cover. Once the window is gone the widget just turns white.
void tWindowWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  auto window = find_window(window_);
  if (window == nullptr) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  if (window->border > 0) {
    painter.fillRect(rect(), to_qcolor(sys_color(COLOR_BTNFACE)));
    painter.setPen(to_qcolor(sys_color(COLOR_BTNSHADOW)));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so a 100 x 50
    // widget needs 99 x 49 to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  paint_menu_bar(*window, painter);
  // The exposed part is in widget coordinates, the buffer starts at the client origin. With an
  // origin of (2, 22), a part starting at (10, 30) is read from (8, 8) of the buffer.
  const QRect exposed = event->rect() & QRect(window->ClientOrigin(), window->buffer.size());
  if (!exposed.isEmpty())
    painter.drawImage(exposed.topLeft(), window->buffer, exposed.translated(-window->ClientOrigin()));
  paint_caret(*window, painter);
}

void tWindowWidget::resizeEvent(QResizeEvent*) {
  if (auto window = find_window(window_)) client_size_changed(*window);
}

void tWindowWidget::moveEvent(QMoveEvent*) {
  if (auto window = find_window(window_)) window_moved(*window);
}

// Keys go to the window that has the Win32 focus, whichever widget Qt gave them to, and are posted
// rather than sent. The text Qt computed does not fit in a message, so it is stored in the shared
// state under a serial number that travels in lParam.
void tWindowWidget::keyPressEvent(QKeyEvent* event) {
  if (window_ == nullptr) return;
  auto& state = win32_state();
  if (state.forwardedKeys > 0) return;  // a control's own key that its view left: already handled
  const int key = virtual_key(event->key(), event->modifiers());
  if (key == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // The focus window may have been destroyed since it was recorded; this widget's own window then
  // takes the key.
  const HWND target = state.focus != nullptr && IsWindow(state.focus) ? state.focus : window_;
  // VK_F1 + 9 is F10, a system key even without Alt. Bit 29 below follows the real Alt state, so
  // F10 alone arrives as WM_SYSKEYDOWN with that bit clear.
  const bool alt = (event->modifiers() & Qt::AltModifier) != 0 || key == VK_F1 + 9;
  const BYTE serial = state.nextKeySerial;
  // After 255 the serial restarts at 1, not 0. Slots are therefore reused after 255 key presses;
  // the window and key stored beside the text tell which press a slot belongs to.
  state.nextKeySerial = static_cast<BYTE>(serial == 255 ? 1 : serial + 1);
  auto& recorded = state.keyTexts[serial];
  recorded.window = target;
  recorded.key = static_cast<WPARAM>(key);
  recorded.text.clear();
  // In UTF-32 a character outside the basic plane stays one entry instead of two surrogates.
  for (char32_t character : event->text().toStdU32String())
    if (character != 0) recorded.text.push_back(character);
  // The low word is the repeat count 1. The serial occupies bits 16 to 23, where Win32 has the
  // scan code: serial 0x2A gives 0x002A0001. Code reading these bits must not take them for a real
  // scan code.
  LPARAM lParam = 1 | (static_cast<LPARAM>(serial) << 16);
  if (event->modifiers() & Qt::AltModifier) lParam |= static_cast<LPARAM>(1) << 29;
  // Bit 30 says that the key was already down.
  if (event->isAutoRepeat()) lParam |= static_cast<LPARAM>(1) << 30;
  post_input_message(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(key), lParam);
}

void tWindowWidget::keyReleaseEvent(QKeyEvent* event) {
  // For a held key Qt reports release and press pairs, while Win32 repeats only the key-down, so
  // the releases in between are dropped.
  if (window_ == nullptr || event->isAutoRepeat()) return;
  auto& state = win32_state();
  const int key = virtual_key(event->key(), event->modifiers());
  if (key == 0) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  const HWND target = state.focus != nullptr && IsWindow(state.focus) ? state.focus : window_;
  const bool alt = (event->modifiers() & Qt::AltModifier) != 0 || key == VK_F1 + 9;
  // The 3 sets bits 30 and 31: the key was down and is now going up. No serial is included, since
  // a release has no text to look up.
  LPARAM lParam = 1 | (static_cast<LPARAM>(3) << 30);
  if (event->modifiers() & Qt::AltModifier) lParam |= static_cast<LPARAM>(1) << 29;
  post_input_message(target, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(key), lParam);
}

// Relies on down, up and double click being consecutive message numbers: WM_LBUTTONDOWN is 0x0201,
// so kind 2 gives 0x0203. Other buttons give 0, and the callers then post nothing.
static UINT button_message(Qt::MouseButton button, int kind) {
  // kind: 0 down, 1 up, 2 double click
  switch (button) {
    case Qt::LeftButton:
      return WM_LBUTTONDOWN + static_cast<UINT>(kind);
    case Qt::RightButton:
      return WM_RBUTTONDOWN + static_cast<UINT>(kind);
    case Qt::MiddleButton:
      return WM_MBUTTONDOWN + static_cast<UINT>(kind);
    default:
      return 0;
  }
}

void tWindowWidget::mousePressEvent(QMouseEvent* event) {
  if (window_ == nullptr) return;
  // The menu bar lies in the widget outside the client area, so it is asked first, in widget
  // coordinates. A click it takes never reaches the window as a button message.
  if (event->button() == Qt::LeftButton && menu_bar_click(window_, event->position().toPoint())) return;
  const UINT message = button_message(event->button(), 0);
  if (message == 0) return;
  QPoint point;
  const HWND target = mouse_target(window_, event->globalPosition(), point);
  post_input_message(target, message, flags_of(event->buttons(), event->modifiers()), point_param(point));
}

void tWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (window_ == nullptr) return;
  const UINT message = button_message(event->button(), 1);
  if (message == 0) return;
  QPoint point;
  const HWND target = mouse_target(window_, event->globalPosition(), point);
  post_input_message(target, message, flags_of(event->buttons(), event->modifiers()), point_param(point));
}

// Qt sends this event in place of the second press. A window whose class lacks CS_DBLCLKS must
// therefore get an ordinary button-down here, or it would miss every second quick click. The class
// that counts is the target's, which under a capture may not be this widget's.
void tWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (window_ == nullptr) return;
  QPoint point;
  const HWND target = mouse_target(window_, event->globalPosition(), point);
  auto record = find_window(target);
  const bool doubleClicks = record && (record->windowClass->style & CS_DBLCLKS);
  const UINT message = button_message(event->button(), doubleClicks ? 2 : 0);
  if (message == 0) return;
  post_input_message(target, message, flags_of(event->buttons(), event->modifiers()), point_param(point));
}

void tWindowWidget::mouseMoveEvent(QMouseEvent* event) {
  if (window_ == nullptr) return;
  auto& state = win32_state();
  // While a window holds the capture, the cursor is left alone and the hover window stays as it
  // was. Otherwise WM_SETCURSOR is sent, not posted, so the shape is settled before the move is
  // queued.
  if (state.capture == nullptr) {
    state.hoverWindow = window_;
    SendMessageA(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_),
                 MAKELPARAM(static_cast<WORD>(kHitClient), static_cast<WORD>(WM_MOUSEMOVE)));
    // The procedure may have destroyed the window during WM_SETCURSOR, and Detach then cleared the
    // handle. The widget itself still exists, because event() puts off its deletion.
    if (window_ == nullptr) return;
  }
  if (auto window = find_window(window_)) tracking_mouse_moved(*window);
  QPoint point;
  const HWND target = mouse_target(window_, event->globalPosition(), point);
  post_input_message(target, WM_MOUSEMOVE, flags_of(event->buttons(), event->modifiers()),
                     point_param(point));
}

// The wheel goes to the focus window, not to the one under the mouse or the capture. Unlike the
// other mouse messages it carries screen coordinates. The delta is a signed high word, so one
// notch down, -120, is stored as 0xFF88. Purely horizontal scrolling has a delta of 0 and is
// dropped.
void tWindowWidget::wheelEvent(QWheelEvent* event) {
  if (window_ == nullptr) return;
  auto& state = win32_state();
  const HWND target = state.focus != nullptr && IsWindow(state.focus) ? state.focus : window_;
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  const WPARAM flags = flags_of(event->buttons(), event->modifiers());
  const QPoint global = event->globalPosition().toPoint();
  post_input_message(target, WM_MOUSEWHEEL,
                     MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(static_cast<SHORT>(delta))),
                     point_param(global));
}

void tWindowWidget::enterEvent(QEnterEvent*) {
  if (window_ != nullptr) win32_state().hoverWindow = window_;
}

void tWindowWidget::leaveEvent(QEvent*) {
  auto& state = win32_state();
  // Another widget may already have entered itself as the hover window, and that entry must stay.
  if (state.hoverWindow == window_) state.hoverWindow = nullptr;
  if (auto window = find_window(window_)) tracking_mouse_left(*window);
}

void tWindowWidget::focusInEvent(QFocusEvent*) {
  // Qt moved the focus to us (a window activated): follow it unless a child of ours has it.
  auto& state = win32_state();
  if (window_ != nullptr && state.focus != window_ && !IsChild(window_, state.focus)) SetFocus(window_);
}

// Qt's focus loss does not touch the recorded focus, so keys arriving later still find the same
// target.
void tWindowWidget::focusOutEvent(QFocusEvent*) {}

// The event is refused so that Qt neither hides nor closes the widget by itself. The window's
// procedure decides: by default SC_CLOSE leads to WM_CLOSE, and that to DestroyWindow, which a
// procedure can prevent by handling either message.
void tWindowWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (window_ != nullptr) SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The fallback for messages a procedure does not handle. The local pointer shares ownership of the
// window record, so the record outlives nested calls that destroy the window. The menu code sees
// each message first and can end the handling with its own result.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = find_window(handle);
  if (window == nullptr) return 0;
  if (LRESULT menuResult = 0; menu_system_key(handle, message, wParam, lParam, menuResult)) return menuResult;
  switch (message) {
    case WM_NCCREATE: {
      auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // A name may be a small number instead of a pointer; reading that as text would access an
      // invalid address. TRUE lets the creation go on.
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        set_window_text_record(*window, create->lpszName);
      return TRUE;
    }
    case WM_SETTEXT:
      set_window_text_record(*window, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_GETTEXT: {
      auto buffer = reinterpret_cast<LPSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam counts the closing NUL too; the zero test above keeps the subtraction from
      // wrapping. For the bytes 61 C3 A9 and wParam 3 the length starts at 2, but the first byte
      // left out, A9, continues a character, so it drops to 1 and only "a" is copied.
      size_t length = std::min(window->text.size(), static_cast<size_t>(wParam) - 1);
      // Never cut a UTF-8 character in two.
      while (length > 0 && length < window->text.size() &&
             (static_cast<unsigned char>(window->text[length]) & 0xC0) == 0x80)
        --length;
      std::memcpy(buffer, window->text.data(), length);
      buffer[length] = '\0';
      return static_cast<LRESULT>(length);
    }
    // Counts bytes, not characters, and leaves out the NUL, so a buffer for the whole text needs
    // one byte more.
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_SETICON:
      return set_window_icon(*window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
      return get_window_icon(*window, wParam);
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_SYSCOMMAND:
      // Win32 reserves the low four bits of the command for its own use, so they are masked off
      // before comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(handle, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the top-level window to close.
      if (wParam == VK_F1 + 3 && (static_cast<uintptr_t>(lParam) & (1u << 29)) != 0) {
        HWND top = GetAncestor(handle, GA_ROOT);
        // The root is asked, so the key works while a child has the focus. Posting lets the key
        // message finish before the window can be destroyed.
        PostMessageA(top ? top : handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush = window->windowClass->background;
      // Returning 0 tells the sender that the background was not erased, which leaves it to the
      // painting code.
      if (brush == nullptr) return 0;
      RECT client{};
      GetClientRect(handle, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    // Nothing is drawn, but the pair is needed: BeginPaint validates the update region, and
    // without that WM_PAINT would keep coming.
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_SETCURSOR:
      // The parent is asked before the window's own class cursor is considered, and a nonzero
      // answer ends the search. Through this default the question climbs the whole chain of
      // parents.
      if (window->parent != nullptr && SendMessageA(window->parent, WM_SETCURSOR, wParam, lParam) != 0)
        return TRUE;
      if (LOWORD(static_cast<uintptr_t>(lParam)) == kHitClient && window->windowClass->cursor) {
        SetCursor(window->windowClass->cursor);
        return TRUE;
      }
      return FALSE;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      // Passing the message up lets a scrollable parent react when the child has no use for it.
      if (window->parent != nullptr) return SendMessageA(window->parent, message, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      // A window being activated takes the focus only if none of its children has it already, so a
      // focused control keeps it. A minimized window takes none.
      if (LOWORD(wParam) != WA_INACTIVE && window->showState != SW_SHOWMINIMIZED) {
        auto& state = win32_state();
        if (state.focus == nullptr || !IsChild(handle, state.focus)) SetFocus(handle);
      }
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      auto dc = reinterpret_cast<HDC>(wParam);
      // Edit fields and list boxes get the window colour, the other controls the button face. The
      // text background is set to the same colour as the returned brush, so no differently
      // coloured boxes appear behind the letters.
      const bool windowColours = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      const int background = windowColours ? COLOR_WINDOW : COLOR_BTNFACE;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(background));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    case WM_NCHITTEST:
      return kHitClient;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}

// A standard cursor loads nothing: its number itself becomes the handle, which cursor_shape later
// decodes. The whole range from 32512 to 32650 is accepted, including numbers without a constant;
// outside it the result is null.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
  if (module != nullptr || !IS_INTRESOURCE(name)) return load_module_icon(module, name, true);
  const auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  if (id < IDC_ARROW_ID || id > IDC_APPSTARTING_ID) return nullptr;
  return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(id));
}

HICON LoadIconA(HINSTANCE module, LPCSTR name) {
  if (module != nullptr || !IS_INTRESOURCE(name)) return load_module_icon(module, name, false);
  const auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  if (id < 32512 || id > 32517) return nullptr;
  return reinterpret_cast<HICON>(static_cast<uintptr_t>(id));
}

// The cursor is recorded even when no window is there to show it. The shape goes to the widget of
// the capture window, or else of the window under the mouse. A null cursor hides the pointer.
// Loaded images are tried before the standard shapes, because cursor_shape would turn an unknown
// handle into an arrow.
HCURSOR SetCursor(HCURSOR cursor) {
  auto& state = win32_state();
  const HCURSOR previous = state.cursor;
  state.cursor = cursor;
  HWND over = state.capture != nullptr ? state.capture : state.hoverWindow;
  if (auto window = find_window(over); window && window->widget) {
    QCursor loaded;
    if (cursor == nullptr)
      window->widget->setCursor(Qt::BlankCursor);
    else if (loaded_cursor(cursor, loaded))
      window->widget->setCursor(loaded);
    else
      window->widget->setCursor(cursor_shape(cursor));
  }
  return previous;
}

int ShowCursor(BOOL show) {
  static int counter = 0;
  counter += show ? 1 : -1;
  return counter;
}

int GetSystemMetrics(int index) {
  QRect screen(0, 0, 1024, 768);
  QRect available = screen;
  // Before the Qt application exists there is no screen to ask, so 1024 x 768 stands in for it.
  if (QCoreApplication::instance() != nullptr && QGuiApplication::primaryScreen() != nullptr) {
    screen = QGuiApplication::primaryScreen()->geometry();
    available = QGuiApplication::primaryScreen()->availableGeometry();
  }
  switch (index) {
    case SM_CXSCREEN:
      return screen.width();
    case SM_CYSCREEN:
      return screen.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 17;
    case SM_CYCAPTION:
      return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 20;
    case SM_CXFULLSCREEN:
      return available.width();
    case SM_CYFULLSCREEN:
      // 23 is the caption height returned for SM_CYCAPTION, and the two must change together: an
      // available height of 768 leaves 745.
      return available.height() - 23;
    case SM_CXMIN:
      return 136;
    case SM_CYMIN:
      return 39;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXMAXIMIZED:
      // A maximized window reaches beyond the work area by its frame of 4 on each side, hence 8: a
      // width of 1024 gives 1032.
      return available.width() + 8;
    case SM_CYMAXIMIZED:
      return available.height() + 8;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_SWAPBUTTON:
      return 0;
    case SM_MOUSEWHEELPRESENT:
      return 1;
    default:
      return 0;
  }
}

COLORREF win32::sys_color(int index) {
  // The position in the table is the COLOR_ number. Entry 25 has no constant but must stay, or
  // COLOR_HOTLIGHT at 26 and all after it would shift.
  static const COLORREF colours[31] = {
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(180, 180, 180), RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
      RGB(240, 240, 240)};
  // 0 is also black, so a caller cannot tell an unknown index from a black entry.
  if (index < 0 || index > 30) return 0;
  return colours[index];
}

DWORD GetSysColor(int index) {
  return sys_color(index);
}
