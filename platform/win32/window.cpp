// Window classes, window records and their life cycle, window words, geometry, visibility,
// focus, capture and texts.

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "platform/win32/menu.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

// Keeps the tables of window classes and window records, and maps each record to a Qt widget that
// carries it. Creation enters the record in the table, makes the widget, sends the creation
// messages, then reports size and position; destruction sends its messages in two passes and then
// drops the record. Geometry changes go to Qt first and are then compared with what was last
// reported, so WM_SIZE and WM_MOVE follow real changes. Sending a message can run code that
// destroys the window, so a caller must hold the record shared and look the handle up again before
// relying on it.
int application_argc = 1;
char application_name[] = "dalvo";
// QApplication takes argc by reference and uses argv for as long as it lives, so these have static
// storage rather than being locals of the function that creates it. The list ends with a null
// pointer, as argv must.
char* application_argv[] = {application_name, nullptr};

// Accepts both forms of a class name: an atom stored in the pointer value, or a text. Texts are
// compared without regard to ASCII case, so "Edit" and "EDIT" reach the same record. The result is
// shared, so the caller can keep using the class after it leaves the table.
std::shared_ptr<tWindowClass> find_class(LPCSTR name) {
  if (name == nullptr) return nullptr;
  auto& state = win32_state();
  if (IS_INTRESOURCE(name)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    // The table is keyed by name, so an atom needs a walk over the classes.
    for (auto& [key, windowClass] : state.classes)
      if (windowClass->atom == atom) return windowClass;
    return nullptr;
  }
  auto found = state.classes.find(lower_ascii(name));
  return found == state.classes.end() ? nullptr : found->second;
}

// Gives the non-client thickness that the layer itself draws and takes off the client area. The
// frame styles exclude one another, with the thick ones tested first: WS_CAPTION contains the bits
// of both WS_DLGFRAME and WS_BORDER, so a captioned child gets 3, not 1. The edge styles add to
// that: WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2 = 3.
int border_of(DWORD style, DWORD exStyle) {
  // The desktop draws top-level frames, the MDI area those of MDI children.
  if ((style & WS_CHILD) == 0 || (exStyle & WS_EX_MDICHILD)) return 0;
  int border = 0;
  if (style & WS_THICKFRAME)
    border = 3;
  else if (style & WS_DLGFRAME)
    border = 3;
  else if (style & WS_BORDER)
    border = 1;
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  if (exStyle & WS_EX_STATICEDGE) border += 1;
  return border;
}

// Returns 0 when the window accepts its creation and -1 when it refuses. The two refusals differ:
// WM_NCCREATE refuses with 0, WM_CREATE with -1. After a refusal the record is still in the table
// unless a handler destroyed it; the caller has to clean up.
LRESULT send_create_messages(tWindow& window, CREATESTRUCTA& create) {
  const LPARAM lParam = reinterpret_cast<LPARAM>(&create);
  if (SendMessageA(window.handle, WM_NCCREATE, 0, lParam) == 0) return -1;
  RECT clientRect{0, 0, create.cx, create.cy};
  SendMessageA(window.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&clientRect));
  if (SendMessageA(window.handle, WM_CREATE, 0, lParam) == -1) return -1;
  return 0;
}

// First pass of destruction, parent before children. The records stay in the table throughout, so
// a WM_DESTROY handler can still read the window and its children.
void destroy_messages(const std::shared_ptr<tWindow>& window) {
  // WM_DESTROY goes to the window before its children.
  window->destroying = true;
  SendMessageA(window->handle, WM_DESTROY, 0, 0);
  // A copy, because handlers may create, move or destroy children while the loop runs; a child
  // that has gone meanwhile fails the lookup and is skipped.
  const auto children = window->children;
  for (HWND child : children)
    if (auto record = find_window(child)) destroy_messages(record);
}

// Second pass of destruction, children before parent. Each child removes itself from the parent's
// list, so the loop runs over a copy. WM_NCDESTROY is sent while the record can still be found;
// the cleanup after it removes what still refers to the handle: timers, queued messages, focus,
// capture, activation and hover.
void free_window(const std::shared_ptr<tWindow>& window) {
  // WM_NCDESTROY goes to the children before their parent.
  const auto children = window->children;
  for (HWND child : children)
    if (auto record = find_window(child)) free_window(record);
  SendMessageA(window->handle, WM_NCDESTROY, 0, 0);
  auto& state = win32_state();
  kill_window_timers(window->handle);
  remove_window_messages(window->handle);
  if (state.focus == window->handle) state.focus = nullptr;
  if (state.capture == window->handle) state.capture = nullptr;
  if (state.active == window->handle) state.active = nullptr;
  if (state.hoverWindow == window->handle) state.hoverWindow = nullptr;
  if (window->parent != nullptr) {
    if (auto parent = find_window(window->parent)) std::erase(parent->children, window->handle);
  } else {
    std::erase(state.topLevels, window->handle);
  }
  // From here find_window no longer returns this record, although it is still in the table. Code
  // called during the rest of the cleanup therefore sees the window as gone.
  window->destroyed = true;
  if (window->hoverTimer != nullptr) {
    delete window->hoverTimer;
    window->hoverTimer = nullptr;
  }
  if (window->ownDc != nullptr) DeleteDC(window->ownDc);
  window->ownDc = nullptr;
  if (!(window->style & WS_CHILD) && window->id != 0) {
    // A menu on the window goes with it.
    const auto menu = reinterpret_cast<HMENU>(window->id);
    // The menu is unhooked from the record before it is destroyed, so the record does not name a
    // menu that is going away. For a child the same field is a plain id, which is why WS_CHILD is
    // checked first.
    window->id = 0;
    window->menuHeight = 0;
    DestroyMenu(menu);
  }
  if (window->frame != nullptr) detach_mdi_child(*window);
  if (window->widget != nullptr) {
    // The widget may be in the middle of handling the event that led here, so it decides itself
    // when to delete; the record gives up its pointer at once.
    window->widget->Detach();
    window->widget = nullptr;
  }
  // Drops the table's share. The record itself lives until the last caller holding a shared
  // pointer lets go, which is what lets a running procedure's caller still read destroyed.
  state.windows.erase(reinterpret_cast<uintptr_t>(window->handle));
}

}  // namespace

namespace {

// A captioned top-level window without a sizing frame keeps the size it is given: the window
// manager lets the user neither resize nor maximise it. The program's own moves and sizes still
// reach it; a window whose styles gain a sizing frame takes any size again.
void hold_size(tWindow& window, const QSize& size) {
  // Children and windows inside an MDI frame are left alone; their size is not in the hands of the
  // window manager.
  if (window.parent != nullptr || window.widget == nullptr || window.frame != nullptr) return;
  QWidget* widget = window.widget;
  const bool held = (window.style & WS_CAPTION) == WS_CAPTION && !(window.style & WS_THICKFRAME);
  if (held) {
    // A fixed size is equal minimum and maximum sizes, and Qt clamps later geometry to them. Code
    // that resizes such a window must therefore call hold_size with the new size before
    // setGeometry, or the old size would stick.
    widget->setFixedSize(size.expandedTo(QSize(0, 0)));
  } else if (widget->minimumSize() == widget->maximumSize()) {
    // Equal limits are the mark of a window held earlier, whose style has since gained a sizing
    // frame or lost its caption. Lifting them lets it be resized again.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

}  // namespace

QRect win32::window_rect_in_parent(const tWindow& window) {
  // The widget's geometry relative to the parent's client origin (top-level: the screen).
  if (window.widget == nullptr) return {};
  // For a top-level window geometry() leaves out the frame that the desktop draws. For a child, Qt
  // counts from the corner of the parent's widget, so the parent's border and menu bar are taken
  // off: with no border and a menu 20 high, a widget at (10, 30) is reported at (10, 10).
  QRect rect = window.Outer()->geometry();
  if (window.parent != nullptr)
    if (auto parent = find_window(window.parent)) rect.translate(-parent->ClientOrigin());
  return rect;
}

// The inverse of window_rect_in_parent, and the common path for moving and sizing. Negative sizes
// become 0. The caller must hold the record shared: the WM_MOVE sent by window_moved may destroy
// the window, in which case client_size_changed finds it destroyed and returns.
void win32::place_window(tWindow& window, const QRect& rectInParent) {
  QRect rect = rectInParent;
  if (window.parent != nullptr)
    if (auto parent = find_window(window.parent)) rect.translate(parent->ClientOrigin());
  rect.setWidth(std::max(0, rect.width()));
  rect.setHeight(std::max(0, rect.height()));
  // Before setGeometry, because a window of fixed size would otherwise be clamped to its old size.
  hold_size(window, rect.size());
  window.Outer()->setGeometry(rect);
  window_moved(window);
  client_size_changed(window);
}

namespace {

// How the window manager frames a top-level window, from its styles: a caption with the boxes
// the styles ask for; a pop-up without caption has no frame (a sizing one keeps its border). An
// owned window without minimise and maximise boxes is a dialog to the window manager.
Qt::WindowFlags top_level_flags(const tWindow& window) {
  const DWORD style = window.style;
  const bool boxes = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  Qt::WindowFlags flags = window.owner != nullptr && !boxes ? Qt::Dialog : Qt::Window;
  // A window that is not a pop-up gets a caption whatever its style says. A pop-up needs both bits
  // of WS_CAPTION: WS_POPUP with WS_BORDER alone has one of them and becomes frameless.
  const bool caption = !(style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION;
  if (!caption) return flags | ((style & WS_THICKFRAME) ? Qt::CustomizeWindowHint : Qt::FramelessWindowHint);
  // CustomizeWindowHint switches off Qt's default decorations, so the title bar shows just the
  // boxes added below.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// An owned window stays above its owner: the window manager learns the owner as the window's
// transient parent. No Qt parent: disabling the owner, as a modal run does, would disable it too.
void link_owner(tWindow& window) {
  if (window.widget == nullptr || window.parent != nullptr) return;
  QWindow* ownerHandle = nullptr;
  if (auto owner = find_window(window.owner); owner && owner->widget != nullptr && owner.get() != &window) {
    // winId() forces the native window into being; before that windowHandle() may be null and
    // there would be nothing to link to.
    owner->widget->winId();
    ownerHandle = owner->widget->windowHandle();
  }
  // With no owner and no native window there is no link to remove, so the native window is not
  // created early for nothing. With no owner but an existing native window the code goes on and
  // clears an old link.
  if (ownerHandle == nullptr && window.widget->windowHandle() == nullptr) return;
  window.widget->winId();
  if (QWindow* handle = window.widget->windowHandle(); handle && handle->transientParent() != ownerHandle)
    handle->setTransientParent(ownerHandle);
}

// An owned window shown while its owner is disabled runs modal for it: it blocks the owner's
// input, and the window manager keeps it in front as a modal dialog. It is a dialog to the window
// manager whatever boxes its styles ask for (a text window runs modal with its minimise and
// maximise boxes): a window manager keeps only a dialog above the window it is transient for, so
// a normal window would go behind its owner at the first click on the owner.
void set_modality(tWindow& window) {
  if (window.widget == nullptr || window.parent != nullptr) return;
  auto owner = find_window(window.owner);
  // The owner's WS_DISABLED bit is the sign of a modal run, so the owner must be disabled before
  // the window is shown. The modality is worked out again when the window next goes from hidden to
  // shown.
  const Qt::WindowModality modality =
      owner != nullptr && (owner->style & WS_DISABLED) ? Qt::WindowModal : Qt::NonModal;
  Qt::WindowFlags flags = top_level_flags(window);
  if (modality == Qt::WindowModal && (flags & Qt::WindowType_Mask) == Qt::Window)
    flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
  // Set only on a difference: changing the flags of a widget hides it and can make its native
  // window anew, which would lose the transient parent. This is why link_owner has to run
  // afterwards.
  if (window.widget->windowFlags() != flags) window.widget->setWindowFlags(flags);
  if (window.widget->windowModality() != modality) window.widget->setWindowModality(modality);
}

// Does the work of showing and hiding for ShowWindow and SetWindowPos, and returns the earlier
// state. It acts only on a change, so showing a visible window sends no second WM_SHOWWINDOW. The
// visible flag and the WS_VISIBLE bit are changed together here and must stay in step.
bool set_visible(tWindow& window, bool show) {
  const bool wasVisible = window.visible;
  if (wasVisible != show) {
    SendMessageA(window.handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The handler of WM_SHOWWINDOW may have destroyed the window; its widget is gone then.
    if (window.destroyed) return wasVisible;
    window.visible = show;
    if (show)
      window.style |= WS_VISIBLE;
    else
      window.style &= ~WS_VISIBLE;
    if (show && window.parent == nullptr) {
      // The window's kind first: a change of it makes the native window anew, which the owner
      // link must follow.
      set_modality(window);
      link_owner(window);
    }
    if (window.widget != nullptr) window.widget->setVisible(show);
    if (window.frame != nullptr) window.frame->setVisible(show);
    // A window with nothing waiting to be painted is invalidated whole, so that showing it leads
    // to a paint. One with a pending region keeps that region as it is.
    if (show && window.update.isEmpty()) InvalidateRect(window.handle, nullptr, TRUE);
  }
  return wasVisible;
}

}  // namespace

tWin32State& win32::win32_state() {
  static tWin32State state;
  return state;
}

void win32::win32_ensure_application() {
  if (QCoreApplication::instance() == nullptr)
    new QApplication(application_argc, application_argv);  // lives for the process
}

std::string win32::lower_ascii(std::string_view text) {
  // Works on ASCII letters alone, whatever the locale; bytes above 0x7F, as in UTF-8 names, pass
  // unchanged. Class keys are stored in this form, so lookups must use the same function.
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The one way from a handle to its record, and the test for whether a handle is still good: null,
// unknown and destroyed handles give a null pointer. Handles are counted numbers, not addresses,
// so an old one misses the table instead of pointing at freed memory. Holding the result keeps the
// record alive, but not its widget.
std::shared_ptr<tWindow> win32::find_window(HWND window) {
  auto& windows = win32_state().windows;
  auto found = windows.find(reinterpret_cast<uintptr_t>(window));
  if (found == windows.end() || found->second->destroyed) return nullptr;
  return found->second;
}

HWND win32::window_of_widget(const QWidget* widget) {
  auto ours = dynamic_cast<const tWindowWidget*>(widget);
  return ours == nullptr ? nullptr : ours->Window();
}

// Compares the client size with the one last reported, and on a difference resizes the buffer,
// marks what must be repainted and sends WM_SIZE. Calling it again without a change does nothing,
// so several paths can call it after one resize.
void win32::client_size_changed(tWindow& window) {
  if (window.widget == nullptr || window.destroyed) return;
  const QSize size = window.ClientSize(window.widget->size());
  if (size == window.reportedSize) return;
  const QSize oldSize = window.reportedSize;
  // Stored before WM_SIZE is sent, so a handler that leads back here with the same size ends at
  // the comparison above rather than recursing.
  window.reportedSize = size;
  if (window.buffer.size() != size) {
    // At least 1 x 1, because a QImage with a zero side is null and could not be drawn on. New
    // pixels start white.
    QImage buffer(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    if (!window.buffer.isNull()) {
      // Keeps the old picture where both sizes overlap, so a window without the redraw styles need
      // not paint it again. RGB32 takes 4 bytes a pixel: growing from 100 x 50 to 120 x 50 copies
      // 50 rows of 400 bytes and leaves the right 20 columns white.
      for (int row = 0; row < std::min(buffer.height(), window.buffer.height()); ++row)
        std::memcpy(buffer.scanLine(row), window.buffer.constScanLine(row),
                    4 * static_cast<size_t>(std::min(buffer.width(), window.buffer.width())));
    }
    window.buffer = buffer;
  }
  const UINT classStyle = window.windowClass->style;
  // A negative old width means that no size counts as reported: the record starts with -1, and
  // ShowWindow sets -2 when it restores. Otherwise CS_HREDRAW and CS_VREDRAW ask for a full
  // repaint when their own dimension changes.
  const bool redrawAll = oldSize.width() < 0 ||
                         ((classStyle & CS_HREDRAW) && oldSize.width() != size.width()) ||
                         ((classStyle & CS_VREDRAW) && oldSize.height() != size.height());
  if (redrawAll) {
    window.update = QRegion(0, 0, size.width(), size.height());
    window.erase = true;
  } else {
    // Just the newly uncovered part: from 100 x 50 to 120 x 50 this is the strip 20 wide that
    // starts at x = 100. Shrinking gives an empty region and no repaint.
    QRegion grown =
        QRegion(0, 0, size.width(), size.height()) - QRegion(0, 0, oldSize.width(), oldSize.height());
    if (!grown.isEmpty()) {
      window.update += grown;
      window.erase = true;
    }
  }
  // After shrinking, parts of the pending region may lie outside the client area and are cut off.
  window.update &= QRegion(0, 0, size.width(), size.height());
  WPARAM kind = SIZE_RESTORED;
  if (window.showState == SW_SHOWMAXIMIZED) kind = SIZE_MAXIMIZED;
  if (window.showState == SW_SHOWMINIMIZED) kind = SIZE_MINIMIZED;
  SendMessageA(window.handle, WM_SIZE, kind,
               MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
  // Looked at after WM_SIZE, since its handler may have painted or invalidated more.
  if (!window.update.isEmpty()) schedule_pump();
}

void win32::window_moved(tWindow& window) {
  if (window.widget == nullptr || window.destroyed) return;
  // WM_MOVE reports the corner of the client area, not of the window, so the window's own border
  // and menu bar are added.
  QPoint origin = window_rect_in_parent(window).topLeft() + window.ClientOrigin();
  if (origin == window.reportedPos) return;
  // Stored before the message, so a nested call with the same position sends nothing. Negative
  // coordinates survive the WORD cast as 16-bit two's complement: -5 becomes 0xFFFB, which a
  // receiver has to read as signed.
  window.reportedPos = origin;
  SendMessageA(window.handle, WM_MOVE, 0,
               MAKELPARAM(static_cast<WORD>(origin.x()), static_cast<WORD>(origin.y())));
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr) return 0;
  // Copied into the extended form so that both ways to register share one set of checks. The
  // fields the short form lacks stay zero.
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.style = windowClass->style;
  ex.lpfnWndProc = windowClass->lpfnWndProc;
  ex.cbClsExtra = windowClass->cbClsExtra;
  ex.cbWndExtra = windowClass->cbWndExtra;
  ex.hInstance = windowClass->hInstance;
  ex.hIcon = windowClass->hIcon;
  ex.hCursor = windowClass->hCursor;
  ex.hbrBackground = windowClass->hbrBackground;
  ex.lpszMenuName = windowClass->lpszMenuName;
  ex.lpszClassName = windowClass->lpszClassName;
  return RegisterClassExA(&ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  constexpr int maxExtra = 40 * 1024;
  // A class must be registered under a text: an atom or an empty name is refused, as are a missing
  // procedure and extra sizes below 0 or above 40960 bytes. The sizes are turned into size_t
  // later, where a negative one would become huge.
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpszClassName[0] == '\0' ||
      windowClass->lpfnWndProc == nullptr || windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0 ||
      windowClass->cbClsExtra > maxExtra || windowClass->cbWndExtra > maxExtra)
    return 0;
  auto& state = win32_state();
  const std::string key = lower_ascii(windowClass->lpszClassName);
  // Names that differ in ASCII case alone count as duplicates. The existing class stays untouched.
  if (state.classes.count(key) != 0) return 0;
  auto record = std::make_shared<tWindowClass>();
  record->name = windowClass->lpszClassName;
  record->style = windowClass->style;
  record->procedure = windowClass->lpfnWndProc;
  record->classExtra = windowClass->cbClsExtra;
  record->windowExtra = windowClass->cbWndExtra;
  record->instance = windowClass->hInstance;
  record->icon = windowClass->hIcon;
  record->cursor = windowClass->hCursor;
  record->background = windowClass->hbrBackground;
  record->menuName = reinterpret_cast<ULONG_PTR>(windowClass->lpszMenuName);
  record->extra.assign(static_cast<size_t>(windowClass->cbClsExtra), 0);
  record->atom = state.nextAtom++;
  state.classes[key] = record;
  return record->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  auto record = find_class(className);
  if (record == nullptr) return FALSE;
  auto& state = win32_state();
  // A class with a living window stays registered. Windows already marked destroyed do not count,
  // though their records may still be held.
  for (auto& [handle, window] : state.windows)
    if (window->windowClass == record && !window->destroyed) return FALSE;  // still in use
  state.classes.erase(lower_ascii(record->name));
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* windowClass) {
  auto record = find_class(className);
  if (record == nullptr || windowClass == nullptr) return FALSE;
  windowClass->style = record->style;
  windowClass->lpfnWndProc = record->procedure;
  windowClass->cbClsExtra = record->classExtra;
  windowClass->cbWndExtra = record->windowExtra;
  windowClass->hInstance = record->instance;
  windowClass->hIcon = record->icon;
  windowClass->hCursor = record->cursor;
  windowClass->hbrBackground = record->background;
  windowClass->lpszMenuName = reinterpret_cast<LPCSTR>(record->menuName);
  // Points into the class record's own string rather than at a copy, so the caller must not use it
  // once the class is gone.
  windowClass->lpszClassName = record->name.c_str();
  return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int bufferMax) {
  auto record = find_window(window);
  if (record == nullptr || buffer == nullptr || bufferMax < 1) return 0;
  const std::string& name = record->windowClass->name;
  // One byte is kept for the terminator and a longer name is cut: "button" with a buffer of 4
  // gives "but" and returns 3.
  const int length = std::min(static_cast<int>(name.size()), bufferMax - 1);
  std::memcpy(buffer, name.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

ULONG_PTR GetClassLongPtrA(HWND window, int index) {
  auto record = find_window(window);
  if (record == nullptr) return 0;
  tWindowClass& windowClass = *record->windowClass;
  // Zero and up are byte offsets into the class's extra bytes, negative values name fields. The
  // whole value must fit: with 8-byte pointers, 16 extra bytes allow offsets 0 to 8. memcpy is
  // used because the offset need not be aligned.
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(ULONG_PTR) > windowClass.extra.size()) return 0;
    ULONG_PTR value = 0;
    std::memcpy(&value, windowClass.extra.data() + index, sizeof value);
    return value;
  }
  switch (index) {
    case GCLP_MENUNAME:
      return windowClass.menuName;
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(windowClass.background);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(windowClass.cursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR>(windowClass.icon);
    case GCLP_HMODULE:
      return reinterpret_cast<ULONG_PTR>(windowClass.instance);
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(windowClass.windowExtra);
    case GCL_CBCLSEXTRA:
      return static_cast<ULONG_PTR>(windowClass.classExtra);
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(windowClass.procedure);
    case GCL_STYLE:
      return windowClass.style;
    default:
      return 0;
  }
}

ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
  auto record = find_window(window);
  if (record == nullptr) return 0;
  tWindowClass& windowClass = *record->windowClass;
  // Read before anything is written, since it is the return value. A result of 0 can mean failure
  // as well as an old value of 0.
  const ULONG_PTR previous = GetClassLongPtrA(window, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(ULONG_PTR) > windowClass.extra.size()) return 0;
    std::memcpy(windowClass.extra.data() + index, &value, sizeof value);
    return previous;
  }
  switch (index) {
    case GCLP_HBRBACKGROUND:
      windowClass.background = reinterpret_cast<HBRUSH>(value);
      win32::mdi_background_changed(window, windowClass.background);
      break;
    case GCLP_HCURSOR:
      windowClass.cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCLP_HICON:
      windowClass.icon = reinterpret_cast<HICON>(value);
      win32::window_icons_changed();
      break;
    case GCLP_WNDPROC:
      // Reaches windows created from now on. Existing ones took their own copy of the procedure at
      // creation, whereas brush, cursor and icon are read from the class record that the windows
      // share.
      windowClass.procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GCL_STYLE:
      windowClass.style = static_cast<UINT>(value);
      break;
    default:
      return 0;
  }
  return previous;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  // Before the lookup, so that the layer's own classes can be found even by the first window of
  // the program.
  register_system_classes();
  auto windowClass = find_class(className);
  if (windowClass == nullptr) return nullptr;
  std::shared_ptr<tWindow> parentRecord;
  // HWND_MESSAGE is not a real window, so it skips the lookup and the window becomes an ownerless
  // top-level one. Any other parent must exist, and a child cannot do without one.
  if (parent != nullptr && parent != HWND_MESSAGE) {
    parentRecord = find_window(parent);
    if (parentRecord == nullptr) return nullptr;
  }
  if ((style & WS_CHILD) && parentRecord == nullptr) return nullptr;
  win32_ensure_application();
  auto& state = win32_state();

  auto window = std::make_shared<tWindow>();
  window->handle = reinterpret_cast<HWND>(state.nextWindow);
  state.nextWindow += 0x10;
  window->windowClass = windowClass;
  window->procedure = windowClass->procedure;
  window->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  // WS_VISIBLE is held back although the caller asked for it: ShowWindow at the end must see a
  // hidden window, or it would find no change and neither show the widget nor send WM_SHOWWINDOW.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->instance = instance;
  window->border = border_of(style, exStyle);
  QWidget* parentWidget = nullptr;
  if (style & WS_CHILD) {
    window->parent = parent;
    window->id = reinterpret_cast<LONG_PTR>(menuOrId);
    parentWidget = parentRecord->widget;
  } else {
    // A top-level window's "parent" is its owner; an owned window's owner is a top-level one.
    HWND owner = parentRecord ? GetAncestor(parent, GA_ROOT) : nullptr;
    window->owner = owner;
    window->id = reinterpret_cast<LONG_PTR>(menuOrId);
  }
  // Entered in the table before the widget exists and before the first message, because
  // find_window must already know the handle when those use it.
  state.windows[reinterpret_cast<uintptr_t>(window->handle)] = window;
  if (window->parent != nullptr)
    parentRecord->children.push_back(window->handle);
  else
    state.topLevels.push_back(window->handle);

  window->widget = new tWindowWidget(window->handle, parentWidget);
  if (window->parent == nullptr) {
    window->widget->setWindowFlags(top_level_flags(*window));
    link_owner(*window);
  }
  if (style & WS_DISABLED) window->widget->setEnabled(false);
  if (window->parent == nullptr && windowName != nullptr) {
    window->widget->setWindowTitle(QString::fromUtf8(windowName));
  }

  if (window->parent == nullptr) {
    MINMAXINFO limits{};
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    limits.ptMaxSize = {screen.width(), screen.height()};
    limits.ptMaxPosition = {screen.x(), screen.y()};
    limits.ptMinTrackSize = {GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    limits.ptMaxTrackSize = {screen.width(), screen.height()};
    SendMessageA(window->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // x alone decides for both coordinates, and width below for both sizes; y and height are
    // ignored then. On a 1920 x 1080 work area at the origin the default is 1440 x 810 at (40,
    // 40).
    if (x == CW_USEDEFAULT) {
      x = screen.x() + 40;
      y = screen.y() + 40;
    }
    if (width == CW_USEDEFAULT) {
      width = screen.width() * 3 / 4;
      height = screen.height() * 3 / 4;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  QRect rect(x, y, std::max(0, width), std::max(0, height));
  if (window->parent != nullptr) rect.translate(parentRecord->ClientOrigin());
  // Before the geometry is set: attaching gives the window its MDI frame, and Outer() then names
  // that frame instead of the widget.
  if ((exStyle & WS_EX_MDICHILD) && window->parent != nullptr) attach_mdi_child(*window, parent);
  hold_size(*window, rect.size());
  window->Outer()->setGeometry(rect);
  window->normalRect = rect;
  show_window_icon(*window);

  CREATESTRUCTA create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menuOrId;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  const HWND handle = window->handle;
  if (send_create_messages(*window, create) != 0) {
    // The handler that refused may have destroyed the window itself, so the handle is looked up
    // before it is destroyed here.
    if (find_window(handle) != nullptr) DestroyWindow(handle);
    return nullptr;
  }
  if (find_window(handle) == nullptr) return nullptr;  // destroyed during creation
  // Size and position are reported after WM_CREATE, so a procedure can make its children there and
  // lay them out on the first WM_SIZE.
  client_size_changed(*window);
  window_moved(*window);
  if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY) && parentRecord)
    SendMessageA(parent, WM_PARENTNOTIFY,
                 MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(window->id)),
                 reinterpret_cast<LPARAM>(handle));
  if ((style & WS_VISIBLE) && find_window(handle) != nullptr) {
    if (style & WS_MAXIMIZE)
      ShowWindow(handle, SW_SHOWMAXIMIZED);
    else if (style & WS_MINIMIZE)
      ShowWindow(handle, SW_SHOWMINIMIZED);
    else
      ShowWindow(handle, SW_SHOW);
  }
  // WM_SIZE, WM_PARENTNOTIFY or showing may have led to the window's destruction; the caller then
  // gets null instead of a dead handle.
  return find_window(handle) != nullptr ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
  auto window = find_window(handle);
  // A window already being destroyed counts as success, a handle without a record as failure.
  if (window == nullptr || window->destroying) return window != nullptr;
  auto& state = win32_state();
  // Owned windows go first.
  const auto topLevels = state.topLevels;
  for (HWND other : topLevels)
    if (auto record = find_window(other); record && record->owner == handle) DestroyWindow(other);
  if (window->visible && window->widget != nullptr) {
    // Hidden directly rather than through set_visible, so no WM_SHOWWINDOW is sent on the way out.
    window->widget->hide();
    window->visible = false;
  }
  // Has to come before the records go: IsChild climbs the parent links, and the window losing the
  // capture is told while it still exists.
  if (state.capture != nullptr && (state.capture == handle || IsChild(handle, state.capture)))
    ReleaseCapture();
  destroy_messages(window);
  free_window(window);
  return TRUE;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) return 0;
  return procedure(window, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
  auto window = find_window(handle);
  if (window == nullptr) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) return 0;
    LONG_PTR value = 0;
    std::memcpy(&value, window->extra.data() + index, sizeof value);
    return value;
  }
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWLP_ID:
      return window->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA:
      return window->userData;
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  auto window = find_window(handle);
  if (window == nullptr) return 0;
  const LONG_PTR previous = GetWindowLongPtrA(handle, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) return 0;
    std::memcpy(window->extra.data() + index, &value, sizeof value);
    return previous;
  }
  switch (index) {
    case GWLP_WNDPROC:
      if (value == 0) return 0;
      window->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      window->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT:
      // Changes the owner of a top-level window and relinks it for the window manager. For a child
      // the value is ignored, and the current parent is still returned; SetParent moves children.
      if (window->parent == nullptr) {
        window->owner = reinterpret_cast<HWND>(value);
        link_owner(*window);
      }
      break;
    case GWLP_ID:
      window->id = value;
      break;
    case GWL_STYLE: {
      const auto style = static_cast<DWORD>(value);
      if ((style & WS_DISABLED) != (window->style & WS_DISABLED) && window->widget)
        window->widget->setEnabled((style & WS_DISABLED) == 0);
      // The WS_VISIBLE bit keeps its current value here, and a requested change goes through
      // ShowWindow below, which also shows the widget and sends the message. The border is not
      // worked out again; SetWindowPos with SWP_FRAMECHANGED does that.
      window->style = (style & ~WS_VISIBLE) | (window->style & WS_VISIBLE);
      if (window->widget != nullptr) hold_size(*window, window->widget->size());
      if ((style & WS_VISIBLE) != (window->style & WS_VISIBLE))
        ShowWindow(handle, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
      break;
    }
    case GWL_EXSTYLE:
      window->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_USERDATA:
      window->userData = value;
      break;
    default:
      return 0;
  }
  return previous;
}

LONG GetWindowLongA(HWND window, int index) {
  // Extra bytes are read 4 at a time here, not at pointer size, so with 8 extra bytes the offsets
  // 0 and 4 are separate values. Negative indexes go to the pointer-sized call and are cut to 32
  // bits, which does not hold a 64-bit pointer.
  if (index >= 0) {
    auto record = find_window(window);
    if (record == nullptr || static_cast<size_t>(index) + 4 > record->extra.size()) return 0;
    LONG value = 0;
    std::memcpy(&value, record->extra.data() + index, 4);
    return value;
  }
  return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  // Writes exactly 4 bytes, leaving the neighbouring value alone, as the pointer-sized call would
  // not on a 64-bit build.
  if (index >= 0) {
    auto record = find_window(window);
    if (record == nullptr || static_cast<size_t>(index) + 4 > record->extra.size()) return 0;
    LONG previous = 0;
    std::memcpy(&previous, record->extra.data() + index, 4);
    std::memcpy(record->extra.data() + index, &value, 4);
    return previous;
  }
  return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

WORD GetWindowWord(HWND window, int index) {
  auto record = find_window(window);
  if (record == nullptr || index < 0 || static_cast<size_t>(index) + 2 > record->extra.size()) return 0;
  WORD value = 0;
  std::memcpy(&value, record->extra.data() + index, 2);
  return value;
}

WORD SetWindowWord(HWND window, int index, WORD value) {
  auto record = find_window(window);
  if (record == nullptr || index < 0 || static_cast<size_t>(index) + 2 > record->extra.size()) return 0;
  WORD previous = 0;
  std::memcpy(&previous, record->extra.data() + index, 2);
  std::memcpy(record->extra.data() + index, &value, 2);
  return previous;
}

BOOL IsWindow(HWND window) {
  return find_window(window) != nullptr ? TRUE : FALSE;
}

HWND GetParent(HWND handle) {
  auto window = find_window(handle);
  if (window == nullptr) return nullptr;
  // Falls back to the owner for a top-level window; GetAncestor with GA_PARENT returns the true
  // parent alone.
  return window->parent != nullptr ? window->parent : window->owner;
}

HWND SetParent(HWND handle, HWND newParent) {
  auto window = find_window(handle);
  if (window == nullptr) return nullptr;
  auto parent = newParent != nullptr ? find_window(newParent) : nullptr;
  if (newParent != nullptr && parent == nullptr) return nullptr;
  // Refuses to put a window into itself or into one of its own descendants. That would close the
  // parent chain into a ring, and the loops that climb it would not end.
  if (parent && (parent->handle == handle || IsChild(handle, newParent))) return nullptr;
  auto& state = win32_state();
  const HWND previous = window->parent;
  if (previous != nullptr) {
    if (auto old = find_window(previous)) std::erase(old->children, handle);
  } else {
    std::erase(state.topLevels, handle);
  }
  // Taken while the record still names the old parent, whose client origin it needs. The same
  // numbers are then applied relative to the new parent, so the window may move on the screen.
  const QRect rect = window_rect_in_parent(*window);
  if (parent != nullptr) {
    window->parent = newParent;
    window->style |= WS_CHILD;
    parent->children.push_back(handle);
    window->widget->setParent(parent->widget);
    window->widget->setGeometry(rect.translated(parent->ClientOrigin()));
  } else {
    window->parent = nullptr;
    window->style &= ~WS_CHILD;
    state.topLevels.push_back(handle);
    window->widget->setParent(nullptr);
    window->widget->setGeometry(rect);
  }
  // Qt hides a widget when its parent changes; this brings it back to the state the record holds.
  window->widget->setVisible(window->visible);
  return previous;
}

HWND GetAncestor(HWND handle, UINT kind) {
  auto window = find_window(handle);
  if (window == nullptr) return nullptr;
  switch (kind) {
    case GA_PARENT:
      return window->parent;
    case GA_ROOT:
      while (window->parent != nullptr) window = find_window(window->parent);
      return window->handle;
    case GA_ROOTOWNER: {
      // Climbs the parents to the top-level window first, then goes from owner to owner until one
      // has none.
      HWND current = GetAncestor(handle, GA_ROOT);
      while (auto record = find_window(current)) {
        if (record->owner == nullptr) break;
        current = record->owner;
      }
      return current;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND handle, UINT relation) {
  auto window = find_window(handle);
  if (window == nullptr) return nullptr;
  auto& state = win32_state();
  // Siblings are the parent's children, or the top-level list when there is no parent. The shared
  // pointer declared next to it keeps the parent's record, and with it the list, alive while the
  // pointer is in use.
  const std::vector<HWND>* siblings = &state.topLevels;
  std::shared_ptr<tWindow> parent;
  if (window->parent != nullptr) {
    parent = find_window(window->parent);
    if (parent == nullptr) return nullptr;
    siblings = &parent->children;
  }
  auto position = std::find(siblings->begin(), siblings->end(), handle);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings->empty() ? nullptr : siblings->front();
    case GW_HWNDLAST:
      return siblings->empty() ? nullptr : siblings->back();
    case GW_HWNDNEXT:
      return position == siblings->end() || position + 1 == siblings->end() ? nullptr : *(position + 1);
    case GW_HWNDPREV:
      return position == siblings->end() || position == siblings->begin() ? nullptr : *(position - 1);
    case GW_OWNER:
      return window->owner;
    case GW_CHILD:
      return window->children.empty() ? nullptr : window->children.front();
    default:
      return nullptr;
  }
}

HWND GetDlgItem(HWND parent, int id) {
  auto window = find_window(parent);
  if (window == nullptr) return nullptr;
  // Looks at direct children and not deeper. With duplicate ids the first in the list wins, so a
  // change of z-order can change the answer.
  for (HWND child : window->children)
    if (auto record = find_window(child); record && record->id == id) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  auto record = find_window(window);
  // The id field of a top-level window holds its menu, so 0 is returned there rather than a menu
  // handle cut to an int.
  return record != nullptr && record->parent != nullptr ? static_cast<int>(record->id) : 0;
}

BOOL IsChild(HWND parent, HWND window) {
  auto record = find_window(window);
  // Climbs from the window towards the top. A window is not its own child, so equal handles give
  // FALSE.
  while (record != nullptr && record->parent != nullptr) {
    if (record->parent == parent) return TRUE;
    record = find_window(record->parent);
  }
  return FALSE;
}

HWND GetDesktopWindow() {
  // A fixed number just below the first window handle, 0x10010. It has no record, so find_window
  // returns null for it and callers that accept the desktop must compare against it.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000));
}

BOOL ShowWindow(HWND handle, int command) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  const bool wasVisible = window->visible;
  QWidget* widget = window->Outer();
  // An MDI child counts as top-level here, because its frame can be maximised and minimised like a
  // window of its own.
  const bool topLevel = window->parent == nullptr || window->frame != nullptr;
  switch (command) {
    case SW_HIDE:
      set_visible(*window, false);
      break;
    case SW_SHOWMAXIMIZED:
      if (topLevel && window->showState != SW_SHOWMAXIMIZED) {
        // Saved before the state changes, as SW_RESTORE goes back to this rectangle.
        window->normalRect = widget->geometry();
        window->showState = SW_SHOWMAXIMIZED;
        window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        set_visible(*window, true);
        widget->showMaximized();
        if (window->frame == nullptr) {
          const QRect screen = QGuiApplication::primaryScreen()
                                   ? QGuiApplication::primaryScreen()->availableGeometry()
                                   : widget->geometry();
          // The maximised size is set at once, after lifting a fixed size to the same value, so
          // the reports below already carry it.
          hold_size(*window, screen.size());
          widget->setGeometry(screen);
        }
        window_moved(*window);
        client_size_changed(*window);
      } else {
        set_visible(*window, true);
      }
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (window->showState != SW_SHOWMINIMIZED) {
        // Saved from the normal state alone: a maximised window that is then minimised keeps the
        // rectangle it had before maximising.
        if (window->showState == SW_SHOWNORMAL) window->normalRect = widget->geometry();
        window->showState = SW_SHOWMINIMIZED;
        window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        set_visible(*window, true);
        if (topLevel) widget->showMinimized();
        // Sent directly, with a size of 0 and without touching reportedSize; client_size_changed
        // would report the widget's real size instead.
        SendMessageA(handle, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (window->showState != SW_SHOWNORMAL) {
        window->showState = SW_SHOWNORMAL;
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        set_visible(*window, true);
        if (topLevel) widget->showNormal();
        hold_size(*window, window->normalRect.size());
        widget->setGeometry(window->normalRect);
        // The negative width also counts as a first report in client_size_changed, so the whole
        // client area is marked for repainting.
        window->reportedSize = QSize(-2, -2);  // report the restored size again
        window_moved(*window);
        client_size_changed(*window);
      } else {
        set_visible(*window, true);
      }
      break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
      set_visible(*window, true);
      break;
  }
  // Looked up again, because the messages above may have destroyed or hidden the window.
  // Activation comes last and is left out for the commands that ask to show without it, and for
  // children outside an MDI frame.
  if (auto record = find_window(handle); record && record->visible && topLevel && command != SW_SHOWNA &&
                                         command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
                                         command != SW_HIDE)
    SetActiveWindow(handle);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
  auto window = find_window(handle);
  // Visible means that the window and its whole chain of parents are shown. A child with its own
  // flag set inside a hidden parent gives FALSE, which is where this differs from the visible
  // field.
  while (window != nullptr) {
    if (!window->visible) return FALSE;
    if (window->parent == nullptr) return TRUE;
    window = find_window(window->parent);
  }
  return FALSE;
}

BOOL IsIconic(HWND window) {
  auto record = find_window(window);
  return record && record->showState == SW_SHOWMINIMIZED ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  auto record = find_window(window);
  return record && record->showState == SW_SHOWMAXIMIZED ? TRUE : FALSE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  place_window(*window, QRect(x, y, width, height));
  if (repaint) InvalidateRect(handle, nullptr, TRUE);
  return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    auto& state = win32_state();
    std::vector<HWND>* siblings = &state.topLevels;
    std::shared_ptr<tWindow> parent;
    if (window->parent != nullptr) {
      parent = find_window(window->parent);
      if (parent == nullptr) return FALSE;
      siblings = &parent->children;
    }
    // Top and topmost are treated alike, and HWND_NOTOPMOST leaves the order as it is. The handle
    // is erased before it is put back, so it stands in the list once.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
      std::erase(*siblings, handle);
      std::vector<HWND> reordered{handle};
      reordered.insert(reordered.end(), siblings->begin(), siblings->end());
      *siblings = std::move(reordered);
      window->widget->raise();
    } else if (insertAfter == HWND_BOTTOM) {
      std::erase(*siblings, handle);
      siblings->push_back(handle);
      window->widget->lower();
    } else if (insertAfter != HWND_NOTOPMOST) {
      auto after = find_window(insertAfter);
      auto position = std::find(siblings->begin(), siblings->end(), insertAfter);
      if (after != nullptr && position != siblings->end() && insertAfter != handle) {
        std::erase(*siblings, handle);
        // Searched again, since the erase shifted the elements and made the earlier iterator
        // unusable. Moving A behind C in A, B, C first leaves B, C and then gives B, C, A.
        position = std::find(siblings->begin(), siblings->end(), insertAfter);
        siblings->insert(position + 1, handle);
        window->widget->stackUnder(after->widget);
      }
    }
  }
  // Starts from the present rectangle, so a part masked by SWP_NOMOVE or SWP_NOSIZE keeps its
  // value. With both flags set no geometry is touched.
  QRect rect = window_rect_in_parent(*window);
  if (!(flags & SWP_NOMOVE)) rect.moveTo(x, y);
  if (!(flags & SWP_NOSIZE)) rect.setSize(QSize(std::max(0, width), std::max(0, height)));
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) place_window(*window, rect);
  // After the geometry, so the window appears in its new place. It calls set_visible rather than
  // ShowWindow and so does not activate the window or change its show state.
  if (flags & SWP_SHOWWINDOW) set_visible(*window, true);
  if (flags & SWP_HIDEWINDOW) set_visible(*window, false);
  if (flags & SWP_FRAMECHANGED) {
    // The border is stored, not computed on use, so a style change affects the client area from
    // here on. A different client size is then reported.
    window->border = border_of(window->style, window->exStyle);
    client_size_changed(*window);
  }
  return TRUE;
}

BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
  auto window = find_window(handle);
  if (window == nullptr || placement == nullptr) return FALSE;
  placement->length = sizeof *placement;
  placement->flags = 0;
  placement->showCmd = static_cast<UINT>(window->visible ? window->showState : SW_HIDE);
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  // While the window is maximised or minimised its present geometry is not the normal one, so the
  // saved rectangle is returned.
  QRect normal = window->showState == SW_SHOWNORMAL ? window_rect_in_parent(*window) : window->normalRect;
  placement->rcNormalPosition = {normal.left(), normal.top(), normal.left() + normal.width(),
                                 normal.top() + normal.height()};
  return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
  auto window = find_window(handle);
  if (window == nullptr || placement == nullptr) return FALSE;
  const RECT& normal = placement->rcNormalPosition;
  const QRect rect(normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top);
  // A window that is maximised or minimised now is not moved; the rectangle is just stored, and
  // showing it as normal below then applies it. Hence the order: the rectangle first, ShowWindow
  // last. The corners {10, 20, 110, 70} mean a size of 100 x 50.
  if (window->showState == SW_SHOWNORMAL) place_window(*window, rect);
  window->normalRect = rect;
  ShowWindow(handle, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  auto window = find_window(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  const QSize size = window->ClientSize(window->widget->size());
  *rect = {0, 0, size.width(), size.height()};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  auto window = find_window(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  QWidget* widget = window->Outer();
  // Measured on the outer widget, so an MDI child includes its frame. The title bar and borders
  // that the desktop puts around a top-level window are not included.
  const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
  *rect = {topLeft.x(), topLeft.y(), topLeft.x() + widget->width(), topLeft.y() + widget->height()};
  return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
  auto window = find_window(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  // Client coordinates start inside the border and below the menu bar, while Qt counts from the
  // widget's corner; ScreenToClient takes the same offset off again.
  const QPoint global = window->widget->mapToGlobal(QPoint(point->x, point->y) + window->ClientOrigin());
  *point = {global.x(), global.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
  auto window = find_window(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  const QPoint local = window->widget->mapFromGlobal(QPoint(point->x, point->y)) - window->ClientOrigin();
  *point = {local.x(), local.y()};
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null window or the desktop stands for the screen, with origin (0, 0); so does a handle
  // without a record, since ClientToScreen then leaves the point alone. From a client origin of
  // (100, 50) to one of (30, 20) the shift is (70, 30), and the point (5, 5) becomes (75, 35).
  POINT origin{0, 0};
  if (from != nullptr && from != GetDesktopWindow()) ClientToScreen(from, &origin);
  POINT target{0, 0};
  if (to != nullptr && to != GetDesktopWindow()) ClientToScreen(to, &target);
  const int dx = origin.x - target.x;
  const int dy = origin.y - target.y;
  for (UINT index = 0; points != nullptr && index < count; ++index) {
    points[index].x += dx;
    points[index].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT screenPoint) {
  QWidget* widget = QApplication::widgetAt(screenPoint.x, screenPoint.y);
  // The widget under the point may be an inner Qt widget or an MDI frame that carries no window of
  // ours; climbing the Qt parents finds the window around it, if there is one.
  while (widget != nullptr) {
    if (HWND window = window_of_widget(widget)) return window;
    widget = widget->parentWidget();
  }
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  auto window = find_window(parent);
  if (window == nullptr) return nullptr;
  RECT client{};
  GetClientRect(parent, &client);
  if (!PtInRect(&client, clientPoint)) return nullptr;
  // The first child in the list that contains the point wins, hidden and disabled ones included. A
  // point in the client area outside the children gives the parent itself, one outside the client
  // area gives null.
  for (HWND child : window->children) {
    auto record = find_window(child);
    if (record == nullptr) continue;
    const QRect rect = window_rect_in_parent(*record);
    if (rect.contains(clientPoint.x, clientPoint.y)) return child;
  }
  return parent;
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  const QPoint position = QCursor::pos();
  *point = {position.x(), position.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  QCursor::setPos(x, y);
  return TRUE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  const bool wasDisabled = (window->style & WS_DISABLED) != 0;
  // Nothing changes, so no WM_ENABLE is sent. The result is whether the window was disabled
  // before, not whether the call worked.
  if (wasDisabled == (enable == FALSE)) return wasDisabled ? TRUE : FALSE;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
    auto& state = win32_state();
    // A disabled window must not keep the keyboard, neither itself nor through a descendant that
    // has the focus.
    if (state.focus == handle || IsChild(handle, state.focus)) SetFocus(nullptr);
    if (state.capture == handle) ReleaseCapture();
  }
  window->widget->setEnabled(enable != FALSE);
  SendMessageA(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  auto record = find_window(window);
  return record && !(record->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND handle) {
  auto& state = win32_state();
  auto window = handle != nullptr ? find_window(handle) : nullptr;
  if (handle != nullptr && (window == nullptr || (window->style & WS_DISABLED))) return nullptr;
  const HWND previous = state.focus;
  if (previous == handle) return previous;
  // Recorded before the messages, so GetFocus already names the new window inside the WM_KILLFOCUS
  // handler.
  state.focus = handle;
  if (previous != nullptr && IsWindow(previous))
    SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed the new window; in
  // either case WM_SETFOCUS would be wrong and is not sent.
  if (handle != nullptr && state.focus == handle && IsWindow(handle)) {
    window->widget->setFocus(Qt::OtherFocusReason);
    SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND GetFocus() {
  return win32_state().focus;
}

HWND SetActiveWindow(HWND handle) {
  auto& state = win32_state();
  // Activation belongs to top-level windows, so a child stands for its root. Null takes the
  // activation away from the present window and gives it to none.
  const HWND root = handle != nullptr ? GetAncestor(handle, GA_ROOT) : nullptr;
  const HWND previous = state.active;
  if (root == previous) return previous;
  // Recorded before WM_ACTIVATE goes out, so a nested call for the same window, from a handler or
  // from Qt's activation, ends at the comparison above.
  state.active = root;
  if (previous != nullptr && IsWindow(previous))
    SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(root));
  if (root != nullptr) {
    if (auto window = find_window(root)) {
      // Asking Qt again for the window it is activating now makes two top-level windows hand
      // the activation back and forth for ever.
      if (!window->widget->isActiveWindow()) window->widget->activateWindow();
    }
    SendMessageA(root, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
  }
  return previous;
}

HWND GetActiveWindow() {
  return win32_state().active;
}

HWND GetForegroundWindow() {
  // The layer knows no windows but its own, so the foreground window is its active one, even while
  // another program is in front.
  return win32_state().active;
}

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  SetActiveWindow(window);
  return TRUE;
}

HWND SetCapture(HWND handle) {
  auto& state = win32_state();
  auto window = find_window(handle);
  if (window == nullptr) return nullptr;
  const HWND previous = state.capture;
  if (previous == handle) return previous;
  state.capture = handle;
  // The window that loses the capture is told after the change, and gets the handle of its
  // successor in lParam.
  if (previous != nullptr && IsWindow(previous))
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
  return previous;
}

HWND GetCapture() {
  return win32_state().capture;
}

BOOL ReleaseCapture() {
  auto& state = win32_state();
  const HWND previous = state.capture;
  // Cleared before the message: a WM_CAPTURECHANGED handler that releases the capture again finds
  // none, so the message is not sent twice.
  state.capture = nullptr;
  if (previous != nullptr && IsWindow(previous)) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsWindow(window)) return FALSE;
  // Goes through a message rather than to the record, so that a control's procedure can keep its
  // text in its own way. The result is that procedure's answer.
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax < 1 || !IsWindow(window)) return 0;
  // A procedure that does not answer WM_GETTEXT thus leaves an empty string instead of whatever
  // the buffer held.
  buffer[0] = '\0';
  return static_cast<int>(
      SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

// The window's own text record, as DefWindowProcA keeps it.
void win32::set_window_text_record(tWindow& window, LPCSTR text) {
  // Null counts as an empty text. A child keeps its text in the record alone; a top-level window
  // also shows it, read as UTF-8, as its title.
  window.text = text != nullptr ? text : "";
  if (window.parent == nullptr && window.widget != nullptr)
    window.widget->setWindowTitle(QString::fromUtf8(window.text.c_str()));
}
