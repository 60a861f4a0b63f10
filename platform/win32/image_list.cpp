// Image lists (see image_list.h).

#include "platform/win32/image_list.h"

#include <QPainter>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

// One image list. Owned by the list table; images are ARGB with fully transparent masked
// pixels, all of the list's size.
struct tImageList {
  int width = 0;
  int height = 0;
  UINT flags = 0;
  // CLR_NONE means no backdrop: ImageList_Draw then fills nothing behind the image.
  COLORREF background = CLR_NONE;
  std::vector<QImage> images;
};

std::map<uintptr_t, std::unique_ptr<tImageList>>& lists() {
  static std::map<uintptr_t, std::unique_ptr<tImageList>> table;
  return table;
}

// The handle is only a key into the table and is not dereferenced, so a destroyed or foreign value
// gives null.
tImageList* find_list(HIMAGELIST handle) {
  auto found = lists().find(reinterpret_cast<uintptr_t>(handle));
  return found == lists().end() ? nullptr : found->second.get();
}

// The result points into the bitmap object's own image and is not a copy, so use it only while
// that object lives. Null for a handle of another kind.
const QImage* bitmap_image(HBITMAP bitmap) {
  auto object = find_object(bitmap);
  if (object == nullptr || object->kind != tGdiObject::tKind::Bitmap) return nullptr;
  return &object->image;
}

// Splits the source into images; transparent(x, y) tells which source pixels are masked.
template <typename tMasked>
int add_images(tImageList& list, const QImage& source, tMasked transparent) {
  // A 70 pixel wide source in a 16 pixel list gives 4 images and its last 6 columns are dropped. A
  // source narrower than one image still gives one. The divisor is at least 1 because
  // ImageList_Create refuses smaller sizes.
  const int count = std::max(1, source.width() / list.width);
  const int first = static_cast<int>(list.images.size());
  for (int index = 0; index < count; ++index) {
    QImage image(list.width, list.height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; masked pixels and those beyond a small source are skipped
    // below and must stay transparent.
    image.fill(Qt::transparent);
    for (int y = 0; y < std::min(list.height, source.height()); ++y)
      for (int x = 0; x < list.width; ++x) {
        const int sx = index * list.width + x;
        if (sx >= source.width()) break;
        if ((list.flags & ILC_MASK) && transparent(sx, y)) continue;
        // Alpha is forced to opaque, so the source's own alpha has no effect and only the mask
        // decides transparency.
        image.setPixel(x, y, source.pixel(sx, y) | 0xFF000000u);
      }
    list.images.push_back(image);
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
  if (width < 1 || height < 1) return nullptr;
  // Handles count up by 0x10 and are not handed out again after a destroy, so an old handle does
  // not reach a newer list.
  static uintptr_t next = 0x40010;
  auto list = std::make_unique<tImageList>();
  list->width = width;
  list->height = height;
  list->flags = flags;
  const auto handle = reinterpret_cast<HIMAGELIST>(next);
  next += 0x10;
  lists()[reinterpret_cast<uintptr_t>(handle)] = std::move(list);
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  return lists().erase(reinterpret_cast<uintptr_t>(handle)) != 0 ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  tImageList* list = find_list(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
  tImageList* list = find_list(handle);
  if (list == nullptr || width == nullptr || height == nullptr) return FALSE;
  *width = list->width;
  *height = list->height;
  return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  tImageList* list = find_list(handle);
  const QImage* source = bitmap_image(image);
  if (list == nullptr || source == nullptr) return -1;
  // A mask handle that is not a bitmap counts as no mask; the add does not fail.
  const QImage* maskImage = mask != nullptr ? bitmap_image(mask) : nullptr;
  return add_images(*list, *source, [maskImage](int x, int y) {
    // White mask pixels become transparent. Source pixels outside a smaller mask stay opaque.
    return maskImage != nullptr && x < maskImage->width() && y < maskImage->height() &&
           (maskImage->pixel(x, y) & 0x00FFFFFFu) == 0x00FFFFFFu;
  });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColour) {
  tImageList* list = find_list(handle);
  const QImage* source = bitmap_image(image);
  if (list == nullptr || source == nullptr) return -1;
  // COLORREF keeps red in its low byte, QRgb keeps blue there: red 0x000000FF becomes 0x00FF0000.
  // The alpha qRgb sets is cleared to match the comparison below.
  const QRgb key = qRgb(GetRValue(maskColour), GetGValue(maskColour), GetBValue(maskColour)) & 0x00FFFFFFu;
  return add_images(*list, *source,
                    [source, key](int x, int y) { return (source->pixel(x, y) & 0x00FFFFFFu) == key; });
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  tImageList* list = find_list(handle);
  if (list == nullptr) return FALSE;
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // Later images move down one place, so after removing index 1 the former index 2 is drawn as 1.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour) {
  tImageList* list = find_list(handle);
  if (list == nullptr) return CLR_NONE;
  const COLORREF previous = list->background;
  list->background = colour;
  return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  tImageList* list = find_list(handle);
  return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, UINT style) {
  tImageList* list = find_list(handle);
  tDeviceContext* dc = find_dc(dcHandle);
  if (list == nullptr || dc == nullptr || index < 0 || index >= static_cast<int>(list->images.size()))
    return FALSE;
  const QImage& image = list->images[static_cast<size_t>(index)];
  const QPoint origin = to_device(*dc, x, y);
  // A masked list with a red background shows red through its masked pixels, unless the style has
  // ILD_TRANSPARENT. The backdrop is painted before the image, which would otherwise be covered.
  const bool transparent =
      (list->flags & ILC_MASK) && ((style & ILD_TRANSPARENT) || list->background == CLR_NONE);
  const QRect bounds(origin, image.size());
  dc_draw(*dc, bounds, [&](QPainter& painter) {
    if (!transparent && list->background != CLR_NONE && list->background != CLR_DEFAULT)
      painter.fillRect(bounds, to_qcolor(list->background));
    painter.drawImage(origin, image);
  });
  return TRUE;
}
