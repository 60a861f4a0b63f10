#pragma once
// Internals shared by the control sources: the record of one control, the routing of keys from
// its Qt widget through the window procedure, and notification helpers. Holds Qt headers, so
// only the layer's .cpp files include it.

#include <QMouseEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/win32/controls.h"
#include "platform/win32/win_private.h"

namespace win32 {

// One control window. Owned by the control table from WM_NCCREATE to WM_NCDESTROY; its view
// (the Qt widget showing it, null for controls painted through WM_PAINT) is a child of the
// window's widget; it is let go with the record and deleted once the current event is done.
struct tControl {
  HWND handle = nullptr;
  QWidget* view = nullptr;
  bool creating = true;                              // no notifications before WM_CREATE ends
  bool forwarding = false;                           // our own key event is on its way to the view
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // of the key being routed
  QRgb textColor = 0;                                // last WM_CTLCOLOR* answer applied
  QRgb backColor = 0;
  bool colorsApplied = false;
  HFONT font = nullptr;       // WM_SETFONT; null: the system font
  bool routingMouse = false;  // a mouse message from the view is on its way through the procedure
  bool mouseToView = false;   // it reached the class's default handling: the view acts on it
  virtual ~tControl();
};

tControl* find_control(HWND control);
tControl& add_control(HWND control, std::unique_ptr<tControl> record);
// Puts the view into the window's widget, filling its client area, and routes its keys.
void attach_view(tControl& control, QWidget* view);
// WM_COMMAND with the code to the parent; nothing while the control is being created.
void notify_parent(const tControl& control, WORD code);
// WM_NOTIFY to the parent: fills the header (sender, id, code) and returns the parent's answer;
// 0 while the control is being created or has no parent.
LRESULT notify_parent_nm(const tControl& control, UINT code, NMHDR& header);
HWND control_parent(HWND control);
UINT control_id(HWND control);
// Sends the mouse events of a widget of the view (the view, or its viewport) through the window
// procedure as WM_MOUSEMOVE / WM_*BUTTON*; the widget acts on one only when it reaches
// control_default, so a subclass sees them first and may swallow them.
void route_mouse(tControl& control, QWidget* widget);
// The MK_* flags of a mouse event's buttons and modifiers.
WPARAM mouse_key_flags(const QMouseEvent& mouse);
// Sends a key without a character (arrows, Home, Delete...) to the view as if typed.
bool forward_key(tControl& control, WPARAM virtualKey);
// Keys that also make a character (Backspace, Tab, Enter, Escape, Space): a text control acts on
// them through WM_CHAR alone, so forwarding their WM_KEYDOWN too would act twice.
bool types_character(WPARAM virtualKey);
// Asks the parent for the control's colours and applies them to the view.
void apply_control_colors(tControl& control, UINT message);
// Handling shared by every control (size, focus, destruction), then DefWindowProcA.
LRESULT control_default(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
QString from_utf8(LPCSTR text);
// Copies UTF-8 text into a caller's buffer of bufferMax bytes with its NUL; returns the length.
int copy_text(const std::string& text, LPSTR buffer, size_t bufferMax);
// Positions in a text whose line breaks are "\n" (Qt's) and the same positions when each break
// counts as "\r\n" (the caller's); a caller's position between "\r" and "\n" maps to the break,
// a negative one to the end.
int crlf_position(const QString& text, int inner);
int lf_position(const QString& text, int outer);
// The text with each "\n" as "\r\n".
QString crlf_text(const QString& text);
// EM_GETLINE: the line as UTF-8 into the buffer whose first WORD gives its size, cut at a
// character boundary, without a NUL; the number of bytes copied.
LRESULT copy_edit_line(const QString& line, LPARAM buffer);
// The editing shortcuts typed into an edit as control characters: Ctrl+A selects everything,
// Ctrl+C copies, Ctrl+V, Ctrl+X and Ctrl+Z (with redo also Ctrl+Y) paste, cut and undo unless the
// edit is read-only; each as the message a subclass sees. False for other characters.
bool edit_shortcut(HWND edit, char32_t character, bool withRedo);
// WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR of an edit: a selection (Qt's line breaks) is copied
// with "\r\n" breaks, never from a password edit; cut, paste and clear hand the new text for the
// selection to replace unless the edit is read-only.
void edit_clipboard(HWND edit, UINT message, const QString& selected,
                    const std::function<void(const QString&)>& replace);
// "&&" becomes "&", a single "&" goes (the mnemonic marker).
QString strip_prefix(const QString& text);

// The Qt scroll bar (SB_HORZ, SB_VERT) of a window, null while it has none.
QWidget* scroll_bar_widget(HWND window, int bar);
// The view of a control, null when it has none (for tests and painting).
QWidget* control_view(HWND control);

LRESULT button_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT static_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT edit_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listbox_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT combobox_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// The toolbar, tooltip, status bar, header, progress bar and tab control classes.
void register_common_control_classes();
// The dialog class "#32770".
void register_dialog_class();
LRESULT treeview_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32
