// The control table, class registration, key routing from a control's Qt widget through its
// window procedure, and the handling every control shares.

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/win32/controls_private.h"
#include "platform/win32/gdi_private.h"
#include "platform/win32/rich_edit.h"

using namespace win32;

namespace {

// Never destroyed: at exit its records would hide their views while the table is half torn
// down, and the views' event filters look controls up in it. Like the Qt application, it lives
// for the process.
std::unordered_map<HWND, std::unique_ptr<tControl>>& control_table() {
  // The map holds pointers, so a record keeps its address when the table grows; a tControl* from
  // find_control stays valid until its entry is replaced or erased.
  static auto* table = new std::unordered_map<HWND, std::unique_ptr<tControl>>;
  return *table;
}

struct tKeyPair {
  int qtKey;
  WPARAM virtualKey;
};
// Keys the views act on themselves; keys that make characters go as WM_CHAR.
constexpr tKeyPair kKeys[] = {
    {Qt::Key_Left, VK_LEFT},     {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Up, VK_UP},
    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Home, VK_HOME},      {Qt::Key_End, VK_END},
    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},   {Qt::Key_Shift, VK_SHIFT},    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
};

// Letters, digits and function keys are computed by offset, since both key sets number them in
// sequence: Qt::Key_F5 gives VK_F1 + 4. Other keys go through kKeys, and 0 means that no virtual
// key is known, in which case the callers send no WM_KEYDOWN or WM_KEYUP.
WPARAM virtual_key_of(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<WPARAM>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WPARAM>('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<WPARAM>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const tKeyPair& pair : kKeys)
    if (pair.qtKey == qtKey) return pair.virtualKey;
  return 0;
}

// The reverse lookup, over kKeys alone: letters, digits and function keys give 0, so forward_key
// refuses them. The first match wins, so VK_RETURN comes back as Qt::Key_Return and not as
// Key_Enter.
int qt_key_of(WPARAM virtualKey) {
  for (const tKeyPair& pair : kKeys)
    if (pair.virtualKey == virtualKey) return pair.qtKey;
  return 0;
}

// The key state (GetKeyState) follows keys that reach a control straight from its view, as it
// follows the keys taken from the queue: the modifiers as Qt reports them, and the key itself.
void note_routed_key(HWND handle, UINT message, WPARAM virtualKey, Qt::KeyboardModifiers modifiers) {
  auto note = [handle](UINT kind, WPARAM key) {
    MSG record{};
    record.hwnd = handle;
    record.message = kind;
    record.wParam = key;
    note_key_message(record);
  };
  // Modifiers go first and the key itself last, so the key's own state wins. When Shift is
  // pressed, Qt may not list it among the modifiers yet; the first note then says up and the last
  // one corrects it to down.
  note((modifiers & Qt::ShiftModifier) ? WM_KEYDOWN : WM_KEYUP, VK_SHIFT);
  note((modifiers & Qt::ControlModifier) ? WM_KEYDOWN : WM_KEYUP, VK_CONTROL);
  note((modifiers & Qt::AltModifier) ? WM_KEYDOWN : WM_KEYUP, VK_MENU);
  if (virtualKey != 0) note(message, virtualKey);
}

// A key press as the keyboard's queue delivers it: the characters the key makes wait in the
// queue while its WM_KEYDOWN is handled, so a window that acts on the key by its character
// leaves the WM_KEYDOWN alone (Enter then presses a button once, not twice), and they follow
// right after it.
void send_key_down(HWND handle, WPARAM virtualKey, const std::u32string& text) {
  // Counts the characters that were really queued, so that the loop below takes back no more than
  // this key put in. NUL and 0x7F, the text Qt can give for Delete, make no WM_CHAR.
  size_t posted = 0;
  for (char32_t character : text)
    if (character != 0 && character != 0x7F &&
        PostMessageA(handle, WM_CHAR, static_cast<WPARAM>(character), 1))
      ++posted;
  if (virtualKey != 0) SendMessageA(handle, WM_KEYDOWN, virtualKey, 1);
  // The WM_KEYDOWN handler may have taken the characters out of the queue already, so the loop
  // ends as soon as none is waiting. It may also have destroyed the window, as may each WM_CHAR,
  // hence the check before every send.
  for (MSG waiting{}; posted > 0 && PeekMessageA(&waiting, handle, WM_CHAR, WM_CHAR, PM_REMOVE); --posted)
    if (IsWindow(handle)) SendMessageA(handle, WM_CHAR, waiting.wParam, waiting.lParam);
}

// Turns the view's key presses into WM_KEYDOWN / WM_CHAR / WM_KEYUP sent to the control's
// current procedure, and keeps the layer's focus in step with Qt's.
class tKeyRouter : public QObject {
 public:
  tKeyRouter(HWND control, QObject* parent) : QObject(parent), control_(control) {}

 protected:
  // Key events are swallowed here even when the procedure ignores them; the view gets a key only
  // if the procedure hands it on through forward_key. That press comes through this filter too,
  // and the forwarding flag lets it pass instead of going round again.
  bool eventFilter(QObject* watched, QEvent* event) override {
    tControl* control = find_control(control_);
    if (control == nullptr || watched != control->view) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (control->forwarding) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // A local copy, because the messages sent below may destroy the control, and this router
        // goes with its view.
        const HWND handle = control_;
        // Kept only while the key is being handled, so that forward_key can rebuild the press with
        // the same modifiers. They are cleared afterwards through a fresh lookup, as the record
        // may be gone by then.
        control->modifiers = key->modifiers();
        const WPARAM virtualKey = virtual_key_of(key->key());
        note_routed_key(handle, event->type() == QEvent::KeyRelease ? WM_KEYUP : WM_KEYDOWN, virtualKey,
                        key->modifiers());
        if (event->type() == QEvent::KeyRelease) {
          // Auto-repeat makes Qt report a release before each repeated press; those are not sent,
          // so a held key ends with a single WM_KEYUP.
          if (virtualKey != 0 && !key->isAutoRepeat()) SendMessageA(handle, WM_KEYUP, virtualKey, 0);
        } else {
          send_key_down(handle, virtualKey, key->text().toStdU32String());
        }
        if (tControl* still = find_control(handle)) still->modifiers = Qt::NoModifier;
        return true;
      }
      case QEvent::FocusIn:
        // WM_SETFOCUS makes control_default focus the view, which brings Qt's FocusIn back here.
        // The comparison ends that circle.
        if (GetFocus() != control_) SetFocus(control_);
        return false;
      default:
        return false;
    }
  }

 private:
  HWND control_;
};

UINT mouse_message(const QMouseEvent& mouse) {
  if (mouse.type() == QEvent::MouseMove) return WM_MOUSEMOVE;
  // For each button the down, up and double-click messages are consecutive, so kind is the offset
  // from the down message: a left release is WM_LBUTTONDOWN + 1, which is WM_LBUTTONUP.
  const UINT kind = mouse.type() == QEvent::MouseButtonPress     ? 0
                    : mouse.type() == QEvent::MouseButtonRelease ? 1
                                                                 : 2;
  switch (mouse.button()) {
    case Qt::LeftButton:
      return WM_LBUTTONDOWN + kind;
    case Qt::RightButton:
      return WM_RBUTTONDOWN + kind;
    case Qt::MiddleButton:
      return WM_MBUTTONDOWN + kind;
    // Other buttons have no message here; on 0 the filter lets Qt deliver the event directly.
    default:
      return 0;
  }
}

// Mouse events of a view's widget go through the window procedure, and back to the widget from
// control_default.
class tMouseRouter : public QObject {
 public:
  tMouseRouter(HWND control, QWidget* widget) : QObject(widget), control_(control), widget_(widget) {}

 protected:
  // The event is first sent as a message. If the procedure passes it down to control_default, that
  // sets mouseToView and the widget then receives the original event; if the procedure keeps the
  // message, the widget never sees it. This lets a subclass block or alter what a click does.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched != widget_ || (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
                               type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
      return false;
    tControl* control = find_control(control_);
    auto window = find_window(control_);
    if (control == nullptr || control->routingMouse || window == nullptr || window->widget == nullptr)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const UINT message = mouse_message(*mouse);
    if (message == 0) return false;
    const WPARAM keys = mouse_key_flags(*mouse);
    // The widget may lie deeper than the view, such as a scroll area's viewport, so its position
    // is mapped to the window and then to the client area. With the client origin at (2,2) and the
    // widget at (3,3) in the window, a click at (5,5) becomes (8,8) and then (6,6).
    const QPoint client =
        widget_->mapTo(window->widget, mouse->position().toPoint()) - window->ClientOrigin();
    const HWND handle = control_;
    control->routingMouse = true;
    control->mouseToView = false;
    // Going through WORD keeps the low 16 bits of a negative coordinate, as in a drag past the
    // left edge: -1 travels as 0xFFFF and reads back as -1 when taken as a signed 16-bit value.
    SendMessageA(handle, message, keys,
                 MAKELPARAM(static_cast<WORD>(client.x()), static_cast<WORD>(client.y())));
    // The procedure may have destroyed the control, so the old pointer must not be used. Without a
    // record there is no widget left to serve, and the event ends here.
    control = find_control(handle);
    if (control == nullptr) return true;
    control->routingMouse = false;
    if (!control->mouseToView) return true;
    // The widget acts on it now; routingMouse keeps this filter out of the way meanwhile.
    control->routingMouse = true;
    QCoreApplication::sendEvent(widget_, event);
    if (tControl* still = find_control(handle)) still->routingMouse = false;
    // The widget may have ignored the event, and Qt would then offer it to the parent widget as
    // well. Accepting it ends its journey here.
    event->accept();
    return true;
  }

 private:
  HWND control_;
  QWidget* widget_;
};

// One row of the registration table; background is a COLOR_ index, not yet raised by the one that
// hbrBackground needs.
struct tClassEntry {
  const char* name;
  WNDPROC procedure;
  int background;
};

}  // namespace

tControl::~tControl() {
  // The view may be inside one of its own signals (a parent destroying a button in BN_CLICKED).
  if (view != nullptr) {
    // Hiding takes effect at once, while deletion waits for the event loop. In between, the view
    // is detached so that destroying the window's widget cannot delete it as a child in the middle
    // of its signal.
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
  }
}

// Gives null for a handle that is not a control or whose record is already erased. Any message
// sent may lead to WM_NCDESTROY, so look the record up again after sending instead of keeping the
// pointer.
tControl* win32::find_control(HWND control) {
  auto& table = control_table();
  auto found = table.find(control);
  return found == table.end() ? nullptr : found->second.get();
}

// The table owns the record from here on. A record already stored under this handle is destroyed,
// its view with it. The handle is set here, and attach_view relies on it, so add the record first.
tControl& win32::add_control(HWND control, std::unique_ptr<tControl> record) {
  record->handle = control;
  auto& slot = control_table()[control];
  slot = std::move(record);
  return *slot;
}

QWidget* win32::control_view(HWND control) {
  tControl* record = find_control(control);
  return record != nullptr ? record->view : nullptr;
}

// Takes ownership of the view in every case: without a window to hold it, the view is deleted and
// control.view stays as it was.
void win32::attach_view(tControl& control, QWidget* view) {
  auto window = find_window(control.handle);
  if (window == nullptr || window->widget == nullptr) {
    delete view;
    return;
  }
  control.view = view;
  view->setParent(window->widget);
  // The view covers the client area; expandedTo turns a negative width or height into 0.
  view->setGeometry(QRect(window->ClientOrigin(), window->reportedSize.expandedTo(QSize(0, 0))));
  view->setContextMenuPolicy(Qt::NoContextMenu);  // its own menu would edit behind our back
  view->setAcceptDrops(false);
  // The router is a child of the view, so both go together.
  view->installEventFilter(new tKeyRouter(control.handle, view));
  // Changing a widget's parent hides it, so it has to be shown explicitly.
  view->show();
}

HWND win32::control_parent(HWND control) {
  auto window = find_window(control);
  return window != nullptr ? window->parent : nullptr;
}

UINT win32::control_id(HWND control) {
  auto window = find_window(control);
  return window != nullptr ? static_cast<UINT>(window->id) : 0;
}

// Sends nothing while the control is being created, so setting up its first contents does not
// reach the parent as a change. The identifier goes in the low word and the code in the high word:
// EN_CHANGE (0x0300) from control 1001 (0x03E9) gives 0x030003E9. The parent may destroy the
// control while handling this.
void win32::notify_parent(const tControl& control, WORD code) {
  if (control.creating) return;
  const HWND parent = control_parent(control.handle);
  if (parent == nullptr) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control_id(control.handle)), code),
               reinterpret_cast<LPARAM>(control.handle));
}

// The header must be the first member of the caller's record, because the parent casts its address
// to the full type. It is filled in even when nothing is sent; the answer is then 0, otherwise it
// is the parent's own.
LRESULT win32::notify_parent_nm(const tControl& control, UINT code, NMHDR& header) {
  header.hwndFrom = control.handle;
  header.idFrom = control_id(control.handle);
  header.code = code;
  if (control.creating) return 0;
  const HWND parent = control_parent(control.handle);
  if (parent == nullptr) return 0;
  return SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Qt's buttons() holds the state after the event, so a press includes its own button and a release
// does not.
WPARAM win32::mouse_key_flags(const QMouseEvent& mouse) {
  WPARAM keys = 0;
  if (mouse.buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (mouse.buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (mouse.buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (mouse.modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (mouse.modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

void win32::route_mouse(tControl& control, QWidget* widget) {
  if (widget == nullptr) return;
  // Without tracking, Qt reports moves only while a button is held, and the procedure would miss
  // plain WM_MOUSEMOVE.
  widget->setMouseTracking(true);
  widget->installEventFilter(new tMouseRouter(control.handle, widget));
}

// Called by a control's procedure to let the view act on a key. The press is built anew with the
// modifiers tKeyRouter stored and carries no text, since characters travel separately as WM_CHAR.
// False means there is no view or the key is not in kKeys.
bool win32::forward_key(tControl& control, WPARAM virtualKey) {
  const int qtKey = qt_key_of(virtualKey);
  if (control.view == nullptr || qtKey == 0) return false;
  QKeyEvent press(QEvent::KeyPress, qtKey, control.modifiers);
  control.forwarding = true;
  // A count rather than a flag, so that a forward made inside another one leaves it above zero
  // until the outer one ends.
  ++win32_state().forwardedKeys;
  QCoreApplication::sendEvent(control.view, &press);
  --win32_state().forwardedKeys;
  if (tControl* still = find_control(control.handle)) still->forwarding = false;
  return true;
}

// These keys produce a WM_CHAR besides their WM_KEYDOWN, so a procedure can tell which ones will
// come a second time. Delete is not among them, as send_key_down drops its character.
bool win32::types_character(WPARAM virtualKey) {
  return virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN ||
         virtualKey == VK_ESCAPE || virtualKey == VK_SPACE;
}

// Asks the parent for colours with the given message, lending it a device context to set them on,
// and turns the answer into the view's palette.
void win32::apply_control_colors(tControl& control, UINT message) {
  const HWND parent = control_parent(control.handle);
  if (control.view == nullptr || parent == nullptr) return;
  HDC dc = GetDC(control.handle);
  if (dc == nullptr) return;
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control.handle)));
  const COLORREF text = GetTextColor(dc);
  COLORREF back = GetBkColor(dc);
  ReleaseDC(control.handle, dc);
  // The view is filled with one colour, so a system-colour or solid brush from the parent
  // overrides the context's background colour. With no brush, or a patterned one, the background
  // colour set on the context stands.
  if (tGdiRef object = find_object(brush); object && object->kind == tGdiObject::tKind::Brush) {
    if (object->sysColor >= 0)
      back = sys_color(object->sysColor);
    else if (object->brushStyle == BS_SOLID)
      back = object->color;
  }
  // The parent's handler may have destroyed the control or its view.
  tControl* record = find_control(control.handle);
  if (record == nullptr || record->view == nullptr) return;
  const QRgb textRgb = to_qcolor(text).rgb();
  const QRgb backRgb = to_qcolor(back).rgb();
  // Setting a palette makes the widget update, so unchanged colours are skipped. colorsApplied
  // makes the first answer count even if it equals the record's initial values.
  if (record->colorsApplied && record->textColor == textRgb && record->backColor == backRgb) return;
  record->colorsApplied = true;
  record->textColor = textRgb;
  record->backColor = backRgb;
  QPalette palette = record->view->palette();
  // Text colour is set for the active and inactive groups only, so a disabled control keeps its
  // greyed text. The background below is set for all groups.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Active, role, QColor(textRgb)),
        palette.setColor(QPalette::Inactive, role, QColor(textRgb));
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
    palette.setColor(role, QColor(backRgb));
  record->view->setPalette(palette);
  record->view->setAutoFillBackground(true);
}

// Where control procedures send the messages they do not handle. Besides the shared handling, it
// is the end of the mouse route: reaching the mouse cases tells tMouseRouter that no procedure
// kept the event.
LRESULT win32::control_default(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (tControl* control = find_control(handle); control && control->view) {
        if (auto window = find_window(handle))
          control->view->setGeometry(
              QRect(window->ClientOrigin(),
                    QSize(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)))));
      }
      return 0;
    case WM_SETFOCUS:
      // A procedure that handed the focus on while the control took it (a list to its open cell
      // editor) keeps it where it went: Qt's focus follows only a focus that stayed here.
      if (tControl* control = find_control(handle); control && control->view && GetFocus() == handle)
        control->view->setFocus(Qt::OtherFocusReason);
      return 0;
    case WM_SETFONT:
      if (tControl* control = find_control(handle)) {
        control->font = reinterpret_cast<HFONT>(wParam);
        HDC dc = control->view != nullptr ? GetDC(handle) : nullptr;
        if (dc != nullptr) {
          // The font is selected into a context only so that dc_font can convert it for Qt. A null
          // handle means the system font. The previous object goes back in before the context is
          // released.
          HGDIOBJ previous = SelectObject(dc, control->font != nullptr ? static_cast<HGDIOBJ>(control->font)
                                                                       : GetStockObject(SYSTEM_FONT));
          if (tDeviceContext* context = find_dc(dc)) control->view->setFont(dc_font(*context));
          SelectObject(dc, previous);
          ReleaseDC(handle, dc);
        }
        if (LOWORD(static_cast<uintptr_t>(lParam)) != 0) InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    case WM_GETFONT:
      if (tControl* control = find_control(handle)) return reinterpret_cast<LRESULT>(control->font);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      // While a Qt event is being routed, the message is only marked for the widget. A mouse
      // message sent by other code has no Qt event behind it and gets the default handling.
      if (tControl* control = find_control(handle); control && control->routingMouse) {
        control->mouseToView = true;
        return 0;
      }
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_NCDESTROY:
      // This destroys the tControl and retires its view, so no pointer to the record may be used
      // after this message.
      control_table().erase(handle);
      return DefWindowProcA(handle, message, wParam, lParam);
    default:
      return DefWindowProcA(handle, message, wParam, lParam);
  }
}

QString win32::from_utf8(LPCSTR text) {
  return text != nullptr ? QString::fromUtf8(text) : QString();
}

// Copies at most bufferMax - 1 bytes plus a terminator and returns the length without it. A cut
// never splits a UTF-8 character: "aé" is three bytes, and with room for two the next byte would
// be the second half of "é", so the length steps back to 1 and "a" is copied.
int win32::copy_text(const std::string& text, LPSTR buffer, size_t bufferMax) {
  if (buffer == nullptr || bufferMax == 0) return 0;
  size_t length = std::min(text.size(), bufferMax - 1);
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

// Turns a position in the view's text, where a line break is one "\n", into the outside count,
// where it is two. In "a\nb", position 2 (before "b") becomes 3. Positions out of range are
// clamped.
int win32::crlf_position(const QString& text, int inner) {
  inner = std::clamp(inner, 0, static_cast<int>(text.size()));
  return inner + static_cast<int>(text.left(inner).count(u'\n'));
}

// The inverse of crlf_position. In "a\nb", 3 gives 2, while 2, between the two halves of the
// break, stays before it and gives 1. A negative position means the end of the text, and so does
// one past it.
int win32::lf_position(const QString& text, int outer) {
  if (outer < 0) return static_cast<int>(text.size());
  int inner = 0;
  int position = 0;
  while (inner < text.size() && position < outer) {
    position += text[inner] == u'\n' ? 2 : 1;
    if (position > outer) break;  // between "\r" and "\n"
    ++inner;
  }
  return inner;
}

// Expects breaks as a lone "\n"; a "\r\n" already in the text would gain a second "\r".
QString win32::crlf_text(const QString& text) {
  QString out = text;
  out.replace(u'\n', QStringLiteral("\r\n"));
  return out;
}

// The caller puts the buffer's size in its first WORD, which has to be read before the text
// overwrites it. No terminator is written, so the caller must rely on the returned byte count. As
// in copy_text, a cut falls between characters.
LRESULT win32::copy_edit_line(const QString& line, LPARAM buffer) {
  auto* bytesOut = reinterpret_cast<char*>(buffer);
  if (bytesOut == nullptr) return 0;
  WORD size = 0;
  std::memcpy(&size, bytesOut, sizeof size);
  const std::string bytes = line.toStdString();
  size_t count = std::min(bytes.size(), static_cast<size_t>(size));
  while (count > 0 && count < bytes.size() && (static_cast<unsigned char>(bytes[count]) & 0xC0) == 0x80)
    --count;
  std::memcpy(bytesOut, bytes.data(), count);
  return static_cast<LRESULT>(count);
}

// Ctrl with a letter arrives as that letter's number in the alphabet, so 0x03 is Ctrl+C, 0x16
// Ctrl+V, 0x18 Ctrl+X and 0x1A Ctrl+Z. Commands are sent as messages, so a subclass sees them too.
// True means the character is used up and must not be typed, even when a read-only edit ignored
// the command.
bool win32::edit_shortcut(HWND edit, char32_t character, bool withRedo) {
  const bool readOnly = (GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY) != 0;
  UINT message = 0;
  switch (character) {
    case 0x01:  // Ctrl+A
      SendMessageA(edit, EM_SETSEL, 0, -1);
      return true;
    case 0x03:
      SendMessageA(edit, WM_COPY, 0, 0);
      return true;
    case 0x16:
      message = WM_PASTE;
      break;
    case 0x18:
      message = WM_CUT;
      break;
    case 0x19:  // Ctrl+Y
      if (!withRedo) return false;
      message = EM_REDO;
      break;
    case 0x1A:
      message = EM_UNDO;
      break;
    default:
      return false;
  }
  if (!readOnly) SendMessageA(edit, message, 0, 0);
  return true;
}

// The caller passes its selected text and a function that replaces the selection; cut and clear
// replace it with nothing. An empty selection returns early, which leaves the clipboard's contents
// alone. Cutting in a read-only edit still copies.
void win32::edit_clipboard(HWND edit, UINT message, const QString& selected,
                           const std::function<void(const QString&)>& replace) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(edit, GWL_STYLE));
  const bool readOnly = (style & ES_READONLY) != 0;
  switch (message) {
    case WM_COPY:
    case WM_CUT:
      if ((style & ES_PASSWORD) || selected.isEmpty()) return;  // a password never leaves the control
      QGuiApplication::clipboard()->setText(crlf_text(selected));
      if (message == WM_CUT && !readOnly) replace(QString());
      return;
    case WM_PASTE:
      if (!readOnly) replace(QGuiApplication::clipboard()->text());
      return;
    case WM_CLEAR:
      if (!readOnly) replace(QString());
      return;
    default:
      return;
  }
}

// Removes the mnemonic marks from a caption: "&File" becomes "File" and "A && B" becomes "A & B".
// A single "&" at the end is dropped.
QString win32::strip_prefix(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype index = 0; index < text.size(); ++index) {
    if (text[index] == u'&') {
      if (index + 1 < text.size() && text[index + 1] == u'&') {
        shown += u'&';
        ++index;
      }
      continue;
    }
    shown += text[index];
  }
  return shown;
}

void win32::register_control_classes() {
  static const tClassEntry kClasses[] = {
      {WC_BUTTON, button_procedure, COLOR_BTNFACE},    {WC_STATIC, static_procedure, COLOR_BTNFACE},
      {WC_EDIT, edit_procedure, COLOR_WINDOW},         {WC_LISTBOX, listbox_procedure, COLOR_WINDOW},
      {WC_COMBOBOX, combobox_procedure, COLOR_WINDOW}, {"SysTreeView32", treeview_procedure, COLOR_WINDOW},
      {"ComboLBox", DefWindowProcA, COLOR_WINDOW},
  };
  for (const tClassEntry& entry : kClasses) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = entry.procedure;
    // A class background given as a colour is its index plus one, so that index 0 is not mistaken
    // for a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(entry.background + 1));
    windowClass.lpszClassName = entry.name;
    RegisterClassA(&windowClass);
  }
  register_common_control_classes();
  register_dialog_class();
}
