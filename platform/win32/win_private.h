#pragma once
// Internals of the Win32-shaped layer shared by its own sources: the window records, the widget
// that carries an own-class window, the GDI object and device context records, and the one
// table of the layer's state. Holds the Qt headers, so only the layer's .cpp files include it.

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/window.h"

class QTimer;
class QApplication;

namespace win32 {

// A registered window class. Owned by the class table; windows hold it shared, so an
// unregistered class lives on in its windows.
struct tWindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  ULONG_PTR menuName = 0;  // the caller's pointer or number, kept as given
  std::vector<BYTE> extra;
  ATOM atom = 0;
};

class tWindowWidget;

// One window. Owned by the window table (shared, so a procedure running for a window keeps its
// record alive while the window is destroyed under it). Geometry is the widget's; the client
// area starts border pixels inside it. buffer always has the client size.
struct tWindow {
  HWND handle = nullptr;
  std::shared_ptr<tWindowClass> windowClass;
  WNDPROC procedure = nullptr;
  std::vector<BYTE> extra;
  LONG_PTR userData = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // child windows only
  HWND owner = nullptr;   // top-level windows only
  LONG_PTR id = 0;        // child id, or the menu of a top-level window
  HINSTANCE instance = nullptr;
  std::string text;
  tWindowWidget* widget = nullptr;
  QWidget* frame = nullptr;    // the QMdiSubWindow around an MDI child's widget
  HDC ownDc = nullptr;         // CS_OWNDC and CS_CLASSDC: the window's one context
  std::vector<HWND> children;  // z-order, top first (creation order)
  int border = 0;              // non-client thickness on each side
  int menuHeight = 0;          // the menu bar's height below the top border (top-level windows)
  int openBarItem = -1;        // the bar item whose pop-up is open, -1: none
  QImage buffer;
  QRegion update;  // client coordinates
  bool erase = false;
  bool destroying = false;
  bool destroyed = false;
  bool visible = false;  // WS_VISIBLE as the window sees it
  QSize reportedSize{-1, -1};
  QPoint reportedPos{INT32_MIN, INT32_MIN};
  DWORD trackFlags = 0;
  QTimer* hoverTimer = nullptr;
  DWORD hoverTime = 400;
  int showState = SW_SHOWNORMAL;
  QRect normalRect;  // window rectangle before maximising or minimising
  // The icons WM_SETICON gave; null: the class icon, else the MDI frame's or the owner's.
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;

  QPoint ClientOrigin() const { return {border, border + menuHeight}; }
  // The client size inside an outer size: the borders and the menu bar off.
  QSize ClientSize(QSize outer) const {
    return (outer - QSize(2 * border, 2 * border + menuHeight)).expandedTo(QSize(0, 0));
  }
  // The widget that carries the window rectangle: the MDI frame, else the window's widget.
  QWidget* Outer() const;
};

// The Qt widget of one window: turns its events into messages and shows the raster buffer.
// Deleted by DestroyWindow, or by itself once the event it is handling returns.
class tWindowWidget : public QWidget {
 public:
  tWindowWidget(HWND window, QWidget* parent);
  HWND Window() const { return window_; }
  void Detach();  // the window is gone: deletes now or once the current event returns

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  HWND window_;
  int eventDepth_ = 0;
  bool deleteWhenDone_ = false;
};

inline QWidget* tWindow::Outer() const {
  return frame != nullptr ? frame : static_cast<QWidget*>(widget);
}

// One GDI object. Stock objects are never deleted; a deleted object still selected into a
// device context lives until it is deselected (the context holds it shared).
struct tGdiObject {
  enum class tKind { Pen, Brush, Font, Bitmap, Region };
  tKind kind = tKind::Pen;
  HGDIOBJ handle = nullptr;
  bool stock = false;
  // pen
  UINT penStyle = PS_SOLID;
  int penWidth = 0;
  COLORREF color = 0;  // pen or brush colour
  // brush
  UINT brushStyle = BS_SOLID;
  int hatch = 0;
  int sysColor = -1;  // a system colour brush
  QImage pattern;     // pattern brushes
  // font
  LOGFONTA logFont{};
  QFont qtFont;  // cached for fontPixels
  double fontPixels = -1;
  double metricsKey = -1;           // fontPixels of the cached metrics below
  std::array<double, 5> metrics{};  // ascent, descent, height, external leading, average width
  // bitmap
  QImage image;  // Format_RGB32
  // region, in device units
  QRegion region;
};
using tGdiRef = std::shared_ptr<tGdiObject>;

// The state of a device context that SaveDC keeps.
struct tDcState {
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};
  POINT position{0, 0};
  POINT brushOrg{0, 0};
  int bkMode = OPAQUE;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  int rop2 = R2_COPYPEN;
  UINT textAlign = TA_LEFT | TA_TOP;
  int charExtra = 0;  // SetTextCharacterExtra: logical units after each character
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  bool hasClip = false;
  QRegion clip;  // device units; meaningful when hasClip
  tGdiRef pen, brush, font;
};

// The surface of a printer or metafile context (printer.cpp, metafile.cpp). Surface() is the
// raster page the GDI calls draw on; Recorder(), when not null, receives the same painting
// (clipped to where the raster takes it when RecordsClip()).
struct tDcDevice {
  virtual ~tDcDevice() = default;
  virtual QImage* Surface() = 0;
  virtual QPaintDevice* Recorder() { return nullptr; }
  virtual bool RecordsClip() const { return false; }  // a recording that keeps the visible region
  virtual int DeviceCaps(int index) const = 0;        // -1: as for a memory context
};

// One device context: a window's buffer (through GetDC or BeginPaint), a memory bitmap, or the
// screen (the screen overlay, made on the first drawing).
struct tDeviceContext {
  enum class tKind { Window, Paint, Memory, Screen, Device };
  tKind kind = tKind::Window;
  HDC handle = nullptr;
  std::shared_ptr<tWindow> window;
  tGdiRef bitmap;                     // memory contexts
  std::unique_ptr<tDcDevice> device;  // printer and metafile contexts
  tDcState state;
  std::vector<tDcState> saved;
  bool hasSystemClip = false;  // BeginPaint: the update region
  QRegion systemClip;
  bool pathOpen = false;
  bool pathReady = false;
  QPainterPath path;

  QImage* Target();
  void Changed(const QRect& deviceRect);  // shows what was drawn on a window
};

// A timer of SetTimer.
struct tTimer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  TIMERPROC procedure = nullptr;
  QTimer* timer = nullptr;
  bool pending = false;
};

// The layer's state (one thread).
struct tWin32State {
  std::unordered_map<uintptr_t, std::shared_ptr<tWindow>> windows;
  std::map<std::string, std::shared_ptr<tWindowClass>> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  uintptr_t nextWindow = 0x10010;
  std::vector<HWND> topLevels;  // creation order
  std::deque<MSG> queue;        // posted messages
  std::deque<MSG> input;        // keyboard and mouse messages, taken after the posted ones
  bool quitPosted = false;
  int quitCode = 0;
  std::vector<std::unique_ptr<tTimer>> timers;
  UINT_PTR nextTimerId = 0x7FF0;
  std::map<std::string, UINT> registeredMessages;
  std::array<BYTE, 256> keyState{};
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  HWND hoverWindow = nullptr;  // the window under the mouse
  DWORD messageTime = 0;
  POINT messagePos{0, 0};
  std::vector<int> waitingLoopLevels;  // Qt loop levels of our loops now waiting in Qt
  bool pumpScheduled = false;
  struct tKeyText {
    HWND window = nullptr;
    WPARAM key = 0;
    std::u32string text;
  };
  std::array<tKeyText, 256> keyTexts;  // texts of queued key presses, by the serial in lParam
  BYTE nextKeySerial = 1;
  // Depth of the key events a control's procedure forwards to its view: one its view ignores
  // travels up to the window widgets, which must not queue it again as a new key.
  int forwardedKeys = 0;
  // GDI
  std::unordered_map<uintptr_t, tGdiRef> objects;
  uintptr_t nextObject = 0x20010;
  std::unordered_map<uintptr_t, std::unique_ptr<tDeviceContext>> contexts;
  uintptr_t nextContext = 0x30010;
  std::array<tGdiRef, 20> stock;
  std::array<tGdiRef, 31> sysBrushes;
  HCURSOR cursor = nullptr;
};

tWin32State& win32_state();

// Makes sure a QApplication exists (one is created with the program's name when missing).
void win32_ensure_application();

std::shared_ptr<tWindow> find_window(HWND window);
// Draws the caret over the shown buffer when it belongs to the window, is shown and in its on
// phase (caret.cpp).
void paint_caret(const tWindow& window, class QPainter& painter);
// Window that a widget carries, null when the widget is none of ours.
HWND window_of_widget(const QWidget* widget);
// Queues an input message (mouse moves fold into a queued one of the same window).
void post_input_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Tells our own loops, or a Qt loop running instead of them, that a message waits.
void schedule_pump();
// The client size changed: resizes the buffer, invalidates, sends WM_SIZE once per change.
void client_size_changed(tWindow& window);
// The screen overlay (screen_overlay.cpp): the surface the screen's device context draws on,
// made on first use; what was drawn on it, in screen coordinates; a check at the release of a
// screen context that drops it when no mark is left; and a window's repainted client rectangle,
// which shows through it.
QImage* screen_overlay_surface();
void screen_overlay_changed(const QRect& screenRect);
void screen_overlay_settle();
void screen_overlay_window_changed(const tWindow& window, const QRect& clientRect);
void window_moved(tWindow& window);
// Key state kept as messages are retrieved.
void note_key_message(const MSG& message);
WPARAM mouse_key_flags();
void kill_window_timers(HWND window);
void set_window_text_record(tWindow& window, LPCSTR text);
// MDI: registers the MDICLIENT class when missing; puts a new MDI child into its client's area.
void register_system_classes();
// Registers the predefined control classes ("button", "static", "edit", "listbox", "combobox").
void register_control_classes();
bool attach_mdi_child(tWindow& child, HWND client);
void detach_mdi_child(tWindow& child);
void remove_window_messages(HWND window);
void tracking_mouse_left(tWindow& window);
void tracking_mouse_moved(tWindow& window);
// A window's rectangle relative to its parent's client origin (top-level: the screen), and
// placing it there.
QRect window_rect_in_parent(const tWindow& window);
void place_window(tWindow& window, const QRect& rectInParent);

// Menus (menu.cpp): the bar in the non-client area, a click on it (true when the point is on
// the bar), and the keys that open it (true when handled, with the result).
void paint_menu_bar(const tWindow& window, class QPainter& painter);
bool menu_bar_click(HWND window, QPoint widgetPoint);
bool menu_system_key(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Window icons (window_icon.cpp): WM_SETICON and WM_GETICON of the default procedure, and the
// icon the window shows (its own, else its class's, else that of its MDI frame or owner), made
// the Qt window icon of the window and of every window that shows it through it.
LRESULT set_window_icon(tWindow& window, WPARAM kind, HICON icon);
LRESULT get_window_icon(const tWindow& window, WPARAM kind);
void show_window_icon(tWindow& window);
void window_icons_changed();
// MDI (mdi.cpp): brings the list of child windows up to date when menu is an MDI client's
// window menu.
void mdi_refresh_window_menu(HMENU menu);
// The client of an MDI frame takes a new class background brush (GCLP_HBRBACKGROUND).
void mdi_background_changed(HWND client, HBRUSH brush);
// Test seam (message_box.cpp): sets the result and text of the exchange recorded last.
void win32_amend_last_exchange(int result, const std::string& text);
// Test seam: sets the items of the exchange recorded last (a menu that lists what it offers).
void win32_amend_last_exchange_items(std::vector<std::string> items);

// GDI helpers for the window code.
tGdiRef find_object(HGDIOBJ handle);
HDC make_window_dc(const std::shared_ptr<tWindow>& window, tDeviceContext::tKind kind);
HDC make_device_dc(std::unique_ptr<tDcDevice> device);
tDeviceContext* find_dc(HDC handle);
QColor to_qcolor(COLORREF color);
COLORREF sys_color(int index);
void fill_with_brush(tDeviceContext& dc, const QRect& deviceRect, HBRUSH brush);
std::string lower_ascii(std::string_view text);

}  // namespace win32
