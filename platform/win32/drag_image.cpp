// Dragging an image list's image over the screen (see common_controls_tree.h): the image is shown
// in a frameless window of its own that lets the mouse through, so the windows under it keep
// getting the mouse messages of the drag.

#include <QLabel>
#include <QPixmap>
#include <memory>

#include "platform/win32/common_controls_tree.h"
#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

constexpr QRgb kKeyColour = 0xFFFF00FFu;  // background that becomes transparent

// The one drag. window exists from BeginDrag to EndDrag; shown while entered and not hidden.
struct tDrag {
  std::unique_ptr<QLabel> window;
  QPoint hotSpot;
  QPoint lockOrigin;  // screen position of the lock window's rectangle
  QPoint position;    // of the hot spot, relative to lockOrigin
  bool entered = false;
  bool hidden = false;
};

tDrag& drag() {
  static tDrag state;
  return state;
}

void place() {
  tDrag& state = drag();
  if (state.window == nullptr) return;
  state.window->move(state.lockOrigin + state.position - state.hotSpot);
  state.window->setVisible(state.entered && !state.hidden);
}

QPoint origin_of(HWND lock) {
  RECT rect{};
  if (lock == nullptr || !GetWindowRect(lock, &rect)) return {0, 0};
  return {rect.left, rect.top};
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotSpotX, int hotSpotY) {
  int width = 0;
  int height = 0;
  if (!ImageList_GetIconSize(list, &width, &height) || index < 0 || index >= ImageList_GetImageCount(list))
    return FALSE;
  ImageList_EndDrag();
  win32_ensure_application();
  // Drawn over a key colour, which then becomes transparent (the image's masked pixels).
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
  RECT area{0, 0, width, height};
  FillRect(dc, &area, key);
  DeleteObject(key);
  ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  SelectObject(dc, previous);
  DeleteDC(dc);
  QImage image;
  if (tGdiRef object = find_object(bitmap)) image = object->image.convertToFormat(QImage::Format_ARGB32);
  DeleteObject(bitmap);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == kKeyColour) image.setPixel(x, y, 0);
  tDrag& state = drag();
  state.window = std::make_unique<QLabel>();
  state.window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
  state.window->setAttribute(Qt::WA_TranslucentBackground);
  state.window->setAttribute(Qt::WA_TransparentForMouseEvents);
  state.window->setAttribute(Qt::WA_ShowWithoutActivating);
  state.window->setPixmap(QPixmap::fromImage(image));
  state.window->resize(width, height);
  state.hotSpot = QPoint(hotSpotX, hotSpotY);
  state.entered = false;
  state.hidden = false;
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  tDrag& state = drag();
  if (state.window == nullptr) return FALSE;
  state.lockOrigin = origin_of(lock);
  state.position = QPoint(x, y);
  state.entered = true;
  place();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  tDrag& state = drag();
  if (state.window == nullptr) return FALSE;
  state.position = QPoint(x, y);
  place();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
  tDrag& state = drag();
  if (state.window == nullptr) return FALSE;
  state.entered = false;
  place();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  tDrag& state = drag();
  if (state.window == nullptr) return FALSE;
  state.hidden = !show;
  place();
  return TRUE;
}

void ImageList_EndDrag() {
  tDrag& state = drag();
  state.window.reset();
  state.entered = false;
  state.hidden = false;
}

BOOL win32_drag_image_shown(RECT* screenRect) {
  tDrag& state = drag();
  if (state.window == nullptr || !state.window->isVisible()) return FALSE;
  if (screenRect != nullptr) {
    const QRect shown = state.window->geometry();
    *screenRect = {shown.left(), shown.top(), shown.left() + shown.width(), shown.top() + shown.height()};
  }
  return TRUE;
}
