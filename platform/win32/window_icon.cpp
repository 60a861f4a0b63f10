// Window icons: the big and small icon a window is given by WM_SETICON, its class icon, and the
// Qt window icon that shows them (the caption of a top-level window, the title bar of an MDI
// child's frame). A window without an icon of its own or of its class shows the icon of its MDI
// frame, or of its owner, as the program's other windows do.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>

#include "platform/win32/message.h"
#include "platform/win32/resource_private.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win_private.h"

namespace win32 {

namespace {

// The window whose icon a window without its own shows: the top-level window around an MDI
// child, else the owner of a top-level window.
std::shared_ptr<tWindow> icon_source(const tWindow& window) {
  if (window.frame != nullptr) return find_window(GetAncestor(window.handle, GA_ROOT));
  if (window.parent == nullptr && window.owner != nullptr) return find_window(window.owner);
  return nullptr;
}

void add_icon_image(QIcon& icon, HICON handle) {
  QImage image;
  QPoint hotSpot;
  if (handle != nullptr && loaded_icon_image(handle, image, hotSpot) && !image.isNull())
    icon.addPixmap(QPixmap::fromImage(image));
}

// The icon the window shows, looking through its frame or owner (a chain of a few windows).
QIcon shown_icon(const tWindow& window, int depth = 0) {
  QIcon icon;
  add_icon_image(icon, window.bigIcon);
  if (window.smallIcon != window.bigIcon) add_icon_image(icon, window.smallIcon);
  if (icon.isNull() && window.windowClass != nullptr) add_icon_image(icon, window.windowClass->icon);
  if (icon.isNull() && depth < 8)
    if (const auto source = icon_source(window)) return shown_icon(*source, depth + 1);
  return icon;
}

bool shows_an_icon(const tWindow& window) {
  return window.widget != nullptr && (window.parent == nullptr || window.frame != nullptr);
}

}  // namespace

void show_window_icon(tWindow& window) {
  if (!shows_an_icon(window)) return;
  if (QWidget* outer = window.Outer()) outer->setWindowIcon(shown_icon(window));
}

void window_icons_changed() {
  // Other windows may show the changed icon through their frame or owner.
  std::vector<std::shared_ptr<tWindow>> windows;
  for (const auto& [handle, window] : win32_state().windows)
    if (window != nullptr && !window->destroyed && shows_an_icon(*window)) windows.push_back(window);
  for (const auto& window : windows) show_window_icon(*window);
}

LRESULT set_window_icon(tWindow& window, WPARAM kind, HICON icon) {
  HICON& slot = kind == ICON_BIG ? window.bigIcon : window.smallIcon;
  const HICON previous = slot;
  slot = icon;
  if (previous != icon) window_icons_changed();
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT get_window_icon(const tWindow& window, WPARAM kind) {
  switch (kind) {
    case ICON_BIG:
      return reinterpret_cast<LRESULT>(window.bigIcon);
    case ICON_SMALL:
      return reinterpret_cast<LRESULT>(window.smallIcon);
    case ICON_SMALL2:
      // The small icon the window shows: its own, else one made from its big icon.
      return reinterpret_cast<LRESULT>(window.smallIcon != nullptr ? window.smallIcon : window.bigIcon);
    default:
      return 0;
  }
}

}  // namespace win32

BOOL win32_grab_window_icon(HWND handle, int size, const char* pngPath) {
  const auto window = win32::find_window(handle);
  if (window == nullptr || pngPath == nullptr || size <= 0 || window->Outer() == nullptr) return FALSE;
  const QIcon icon = window->Outer()->windowIcon();
  if (icon.isNull()) return FALSE;
  return icon.pixmap(QSize(size, size)).toImage().save(QString::fromUtf8(pngPath), "PNG") ? TRUE : FALSE;
}
