// Bitmaps, icons and cursors from the resources of a module: device-independent bitmaps read
// with bounds checks, icon and cursor files with their directories, the masks that make parts of
// an icon transparent, and the table of loaded icons and cursors behind their handles.

#include <QBuffer>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/win32/gdi_private.h"
#include "platform/win32/image_list.h"
#include "platform/win32/resource_private.h"

using namespace win32;

namespace {

// Bounds the width and height that a header claims before an image is allocated from them.
constexpr int kMaxSide = 16384;
constexpr int kSystemIconSize = 32;  // SM_CXICON, SM_CXCURSOR

// Built byte by byte, so the data may be unaligned and the host's byte order does not matter.
// There is no bounds check: the caller makes sure that four bytes are there.
uint32_t le32(const unsigned char* data) {
  return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
         (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}
uint16_t le16(const unsigned char* data) {
  return static_cast<uint16_t>(data[0] | (data[1] << 8));
}

// The bytes of a module's resource; empty when it has none.
struct tBytes {
  // Points into memory owned elsewhere; copies of a tBytes share it and nothing here frees it.
  const unsigned char* data = nullptr;
  size_t size = 0;
};
tBytes resource_bytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
  // Checked here so that a null name ends as an empty resource, which decode_dib and icon_entries
  // both reject by its size.
  if (name == nullptr) return {};
  HRSRC found = FindResourceA(module, name, type);
  if (found == nullptr) return {};
  return {static_cast<const unsigned char*>(LockResource(LoadResource(module, found))),
          static_cast<size_t>(SizeofResource(module, found))};
}

// A device-independent bitmap: BITMAPINFOHEADER (40 bytes or more), its colour table, the
// pixels. An icon image has twice its height in the header and its AND mask after the pixels.
bool decode_dib(tBytes dib, bool iconImage, QImage& image) {
  if (dib.size < 40) return false;
  const unsigned char* data = dib.data;
  const uint32_t headerSize = le32(data);
  const auto width = static_cast<int32_t>(le32(data + 4));
  auto height = static_cast<int32_t>(le32(data + 8));
  const uint16_t bits = le16(data + 14);
  const uint32_t compression = le32(data + 16);
  const uint32_t used = le32(data + 32);
  // Height may reach twice the limit because an icon's header counts the mask rows too. The lower
  // bound also keeps std::abs below away from the one value it cannot negate.
  if (headerSize < 40 || headerSize > dib.size || width <= 0 || width > kMaxSide || height == 0 ||
      height < -kMaxSide || height > 2 * kMaxSide)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const bool topDown = height < 0;
  // The halved height and the mask are read as bottom-up below, which a negative height would
  // contradict.
  if (topDown && iconImage) return false;
  if (iconImage) height /= 2;
  const int rows = std::abs(height);
  if (rows == 0) return false;
  // Four bytes per colour: 8 bits with a count of 0 gives 256 * 4 = 1024 bytes, with a count of 16
  // only 64. A 40-byte header with BI_BITFIELDS is followed by three 4-byte channel masks; longer
  // headers hold them inside.
  const size_t palette =
      bits <= 8 ? static_cast<size_t>(used != 0 ? std::min<uint32_t>(used, 1u << bits) : 1u << bits) * 4
                : (compression == 3 && headerSize == 40 ? 12 : 0);
  // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, so 8 words or 32
  // bytes.
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t pixels = headerSize + palette;
  if (pixels > dib.size) return false;
  const bool plain = compression == 0 || compression == 3;  // BI_RGB, BI_BITFIELDS
  // Subtracting is sound because pixels was just checked against the size. Compressed data has no
  // length that follows from the stride, so it is left to the decoder.
  if (plain && stride * static_cast<size_t>(rows) > dib.size - pixels) return false;
  // The mask's position is computed from the stride, which holds only for uncompressed pixels.
  if (iconImage && !plain) return false;

  if (bits == 32 && compression == 0) {
    // Read directly: the fourth byte is alpha where any pixel has one.
    image = QImage(width, rows, QImage::Format_ARGB32);
    // Many writers leave the fourth byte zero. If it is zero in the whole image it carries no
    // alpha, and the pixels are made opaque afterwards; otherwise the image would be invisible.
    bool anyAlpha = false;
    for (int row = 0; row < rows; ++row) {
      const unsigned char* line =
          data + pixels + stride * static_cast<size_t>(topDown ? row : rows - 1 - row);
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
      for (int x = 0; x < width; ++x) {
        const unsigned char* pixel = line + 4 * static_cast<size_t>(x);
        out[x] = qRgba(pixel[2], pixel[1], pixel[0], pixel[3]);
        anyAlpha = anyAlpha || pixel[3] != 0;
      }
    }
    if (!anyAlpha)
      for (int row = 0; row < rows; ++row) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < width; ++x) out[x] |= 0xFF000000u;
      }
    else if (iconImage)
      return true;  // the alpha channel rules; the mask is for older systems
  } else {
    // Qt reads the other layouts from a BMP file: a file header before a copy whose height is
    // the image's own.
    const size_t body = plain ? pixels + stride * static_cast<size_t>(rows) : dib.size;
    // The 14-byte file header: the signature, the file size at byte 2 and the offset of the pixels
    // at byte 10, both little-endian. The four bytes between them stay zero.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    const uint32_t fileSize = static_cast<uint32_t>(14 + body);
    const uint32_t offset = static_cast<uint32_t>(14 + pixels);
    for (int index = 0; index < 4; ++index) {
      file[2 + index] = static_cast<char>((fileSize >> (8 * index)) & 0xFF);
      file[10 + index] = static_cast<char>((offset >> (8 * index)) & 0xFF);
    }
    file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(body));
    // Overwrites the height field, 8 bytes into the info header. An icon of 32 rows has 64 there,
    // and the decoder would look for 64 rows of pixels.
    const auto header = static_cast<uint32_t>(topDown ? -rows : rows);
    for (int index = 0; index < 4; ++index)
      file[14 + 8 + index] = static_cast<char>((header >> (8 * index)) & 0xFF);
    if (!image.loadFromData(file, "BMP")) return false;
    // The mask loop writes QRgb values straight into the scan lines, so the format must be 32 bits
    // per pixel.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The mask loop below relies on these sizes; a different one would put its writes outside the
    // image.
    if (image.width() != width || image.height() != rows) return false;
  }
  if (!iconImage) return true;
  // The AND mask: a set bit leaves the screen as it is.
  const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const size_t maskStart = pixels + stride * static_cast<size_t>(rows);
  // A missing or cut-off mask is not an error: the image is kept as decoded, without the mask.
  if (maskStart > dib.size || maskStride * static_cast<size_t>(rows) > dib.size - maskStart) return true;
  // The mask is stored bottom-up with the leftmost pixel in the highest bit: x = 10 is bit 5 of
  // byte 1. A masked pixel becomes 0, which is fully transparent.
  for (int row = 0; row < rows; ++row) {
    const unsigned char* line = data + maskStart + maskStride * static_cast<size_t>(rows - 1 - row);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int x = 0; x < width; ++x)
      if ((line[x / 8] >> (7 - x % 8)) & 1) out[x] = 0;
  }
  return true;
}

// One image of an icon or cursor file.
struct tIconEntry {
  int width = 0;
  int height = 0;
  int bits = 0;
  QPoint hotSpot;
  tBytes bytes;
};

std::vector<tIconEntry> icon_entries(tBytes file, bool cursor) {
  std::vector<tIconEntry> entries;
  // The directory starts with a zero word, the kind (1 for icons, 2 for cursors) and the count. A
  // file of the other kind yields no entries.
  if (file.size < 6 || le16(file.data) != 0 || le16(file.data + 2) != (cursor ? 2 : 1)) return entries;
  const size_t count = le16(file.data + 4);
  if (file.size < 6 + 16 * count) return entries;
  for (size_t index = 0; index < count; ++index) {
    const unsigned char* entry = file.data + 6 + 16 * index;
    const size_t size = le32(entry + 8);
    const size_t offset = le32(entry + 12);
    // Comparing against the remaining length avoids adding offset and size. A bad entry is
    // skipped, and the others stay usable.
    if (size == 0 || offset > file.size || size > file.size - offset) continue;
    tIconEntry parsed;
    // The size is stored in one byte, where 0 stands for 256.
    parsed.width = entry[0] == 0 ? 256 : entry[0];
    parsed.height = entry[1] == 0 ? 256 : entry[1];
    // The same two words hold the hot spot in a cursor file and planes and bit depth in an icon
    // file. Cursor entries therefore keep bits at 0 and are not ranked by depth.
    if (cursor)
      parsed.hotSpot = QPoint(le16(entry + 4), le16(entry + 6));
    else
      parsed.bits = le16(entry + 6);
    parsed.bytes = {file.data + offset, size};
    entries.push_back(parsed);
  }
  return entries;
}

// The entry of the wanted size, else the smallest larger one, else the largest; more colours
// first among equals.
const tIconEntry* best_entry(const std::vector<tIconEntry>& entries, int width, int height) {
  // Points into entries, so the vector must outlive the result; null when it is empty.
  const tIconEntry* best = nullptr;
  // The lowest tuple wins. For 32 x 32, sizes 16, 48 and 64 give 48, the smaller area among the
  // larger ones; sizes 16 and 24 give 24, as the negated area favours the bigger. On a full tie
  // the earlier entry stays.
  auto rank = [width, height](const tIconEntry& entry) {
    const bool exact = entry.width == width && entry.height == height;
    const bool larger = entry.width >= width && entry.height >= height;
    return std::make_tuple(exact    ? 0
                           : larger ? 1
                                    : 2,
                           larger ? entry.width * entry.height : -entry.width * entry.height, -entry.bits);
  };
  for (const tIconEntry& entry : entries)
    if (best == nullptr || rank(entry) < rank(*best)) best = &entry;
  return best;
}

// A loaded icon or cursor.
struct tIconImage {
  QImage image;  // ARGB32
  QPoint hotSpot;
  bool cursor = false;
};

// Owns the loaded images, keyed by handle value; icons and cursors share it.
std::unordered_map<uintptr_t, tIconImage>& icon_table() {
  static std::unordered_map<uintptr_t, tIconImage> table;
  return table;
}

// Standard icons and cursors are small numbers, not entries of the table. Null is excluded, so
// destroying it reports FALSE.
bool is_standard(HICON icon) {
  return reinterpret_cast<uintptr_t>(icon) <= 0xFFFF && icon != nullptr;
}

HICON load_icon(HINSTANCE module, LPCSTR name, bool cursor, int width, int height) {
  const tBytes file = resource_bytes(module, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  const std::vector<tIconEntry> entries = icon_entries(file, cursor);
  // Without a full size the first entry sets it. best_entry may then still choose another entry of
  // that size with more colours.
  if (width <= 0 || height <= 0) {
    if (entries.empty()) return nullptr;
    width = entries.front().width;
    height = entries.front().height;
  }
  const tIconEntry* entry = best_entry(entries, width, height);
  if (entry == nullptr) return nullptr;
  QImage image;
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
  // An entry holds either a whole PNG file or a bitmap without file header; the first four bytes
  // tell them apart.
  if (entry->bytes.size >= 4 && std::memcmp(entry->bytes.data, kPng, 4) == 0) {
    if (!image.loadFromData(entry->bytes.data, static_cast<int>(entry->bytes.size), "PNG")) return nullptr;
    image = image.convertToFormat(QImage::Format_ARGB32);
  } else if (!decode_dib(entry->bytes, true, image)) {
    return nullptr;
  }
  QPoint hotSpot = entry->hotSpot;
  // Compares the decoded size, as the directory's may differ from it. The hot spot is scaled
  // along: 8 in a 32-pixel image becomes 12 at 48 pixels.
  if (image.width() != width || image.height() != height) {
    hotSpot = QPoint(hotSpot.x() * width / std::max(1, image.width()),
                     hotSpot.y() * height / std::max(1, image.height()));
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  // Starts above 0xFFFF so that is_standard cannot take a loaded icon for a standard one. The
  // counter only rises, so a destroyed icon's handle is not given to a later one.
  static uintptr_t next = 0x60010;
  const uintptr_t handle = next;
  next += 4;
  icon_table()[handle] = {image, hotSpot, cursor};
  return reinterpret_cast<HICON>(handle);
}

HBITMAP bitmap_of(const QImage& image) {
  HBITMAP handle = CreateCompatibleBitmap(nullptr, image.width(), image.height());
  if (handle == nullptr) return nullptr;
  // The new bitmap's pixels are replaced as a whole; RGB32 drops any alpha the resource had. The
  // caller owns the handle.
  if (tGdiRef bitmap = find_object(handle)) bitmap->image = image.convertToFormat(QImage::Format_RGB32);
  return handle;
}

QImage bitmap_image(HINSTANCE module, LPCSTR name) {
  QImage image;
  // A null image stands for both a missing and an unreadable resource.
  if (!decode_dib(resource_bytes(module, name, RT_BITMAP), false, image)) return {};
  return image;
}

}  // namespace

HICON win32::load_module_icon(HINSTANCE module, LPCSTR name, bool cursor) {
  return load_icon(module, name, cursor, kSystemIconSize, kSystemIconSize);
}

bool win32::loaded_icon_image(HICON icon, QImage& image, QPoint& hotSpot) {
  auto found = icon_table().find(reinterpret_cast<uintptr_t>(icon));
  if (found == icon_table().end()) return false;
  // QImage shares its data by reference count, so the caller's image stays valid after the icon is
  // destroyed.
  image = found->second.image;
  hotSpot = found->second.hotSpot;
  return true;
}

bool win32::loaded_cursor(HCURSOR cursor, QCursor& shape) {
  QImage image;
  QPoint hotSpot;
  if (!loaded_icon_image(cursor, image, hotSpot)) return false;
  shape = QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
  return true;
}

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
  const QImage image = bitmap_image(module, name);
  return image.isNull() ? nullptr : bitmap_of(image);
}

HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (name == nullptr || (flags & LR_LOADFROMFILE)) return nullptr;
  switch (type) {
    case IMAGE_BITMAP: {
      QImage image = bitmap_image(module, name);
      if (image.isNull()) return nullptr;
      // Fast scaling picks existing pixels and blends none, so no new colours appear, which
      // matters where one colour serves as a mask.
      if (cx > 0 && cy > 0 && (cx != image.width() || cy != image.height()))
        image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      return bitmap_of(image);
    }
    case IMAGE_ICON:
    case IMAGE_CURSOR: {
      const bool cursor = type == IMAGE_CURSOR;
      // Only numbers go to the standard set; a text name with a null module is looked up in the
      // program's own resources.
      if (module == nullptr && IS_INTRESOURCE(name))
        return cursor ? LoadCursorA(nullptr, name) : LoadIconA(nullptr, name);
      if (flags & LR_DEFAULTSIZE) {
        if (cx == 0) cx = kSystemIconSize;
        if (cy == 0) cy = kSystemIconSize;
      }
      // One given side serves for both: 0 x 48 becomes 48 x 48. If both are still 0, load_icon
      // takes the file's own size.
      if (cx == 0 && cy != 0) cx = cy;
      if (cy == 0 && cx != 0) cy = cx;
      return load_icon(module, name, cursor, cx, cy);
    }
    default:
      return nullptr;
  }
}

BOOL DestroyIcon(HICON icon) {
  if (is_standard(icon)) return TRUE;
  return icon_table().erase(reinterpret_cast<uintptr_t>(icon)) != 0 ? TRUE : FALSE;
}

BOOL DestroyCursor(HCURSOR cursor) {
  return DestroyIcon(cursor);
}

BOOL DrawIcon(HDC handle, int x, int y, HICON icon) {
  tDeviceContext* dc = find_dc(handle);
  QImage image;
  QPoint hotSpot;
  if (dc == nullptr || !loaded_icon_image(icon, image, hotSpot)) return FALSE;
  const QPoint at = to_device(*dc, x, y);
  auto paint = [&](QPainter& painter) { painter.drawImage(at, image); };
  // The recorder gets the icon unclipped and before the visibility test, so it is recorded even
  // when no part of it shows on the target.
  if (QPaintDevice* recorder = dc->device ? dc->device->Recorder() : nullptr) {
    QPainter painter(recorder);
    paint(painter);
  }
  const QRegion area = dc_visible_region(*dc) & QRect(at, image.size());
  if (area.isEmpty()) return TRUE;
  {
    // The block ends the painter before Changed is told of the new pixels.
    QPainter painter(dc->Target());
    painter.setClipRegion(area);
    paint(painter);
  }
  dc->Changed(area.boundingRect());
  return TRUE;
}

HIMAGELIST ImageList_LoadImageA(HINSTANCE module, LPCSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT flags) {
  if (type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE)) return nullptr;
  const QImage image = bitmap_image(module, name);
  if (image.isNull()) return nullptr;
  // Without a width the images are taken as square: a 64 x 16 strip gives four of 16 x 16. A strip
  // narrower than cx still counts as one.
  const int width = cx > 0 ? cx : image.height();
  const int count = std::max(1, image.width() / std::max(1, width));
  HIMAGELIST list =
      ImageList_Create(width, image.height(), ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0), count, grow);
  if (list == nullptr) return nullptr;
  HBITMAP bitmap = bitmap_of(image);
  // CLR_DEFAULT means the colour of the top left pixel. It differs from CLR_NONE, so the list
  // above was already created with a mask.
  if (mask == CLR_DEFAULT) mask = from_qrgb(image.pixel(0, 0));
  const int added =
      mask != CLR_NONE ? ImageList_AddMasked(list, bitmap, mask) : ImageList_Add(list, bitmap, nullptr);
  // The bitmap was needed only for adding, so it is deleted on success and failure alike; the list
  // is destroyed only on failure.
  DeleteObject(bitmap);
  if (added < 0) {
    ImageList_Destroy(list);
    return nullptr;
  }
  return list;
}
