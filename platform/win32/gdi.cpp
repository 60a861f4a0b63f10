// GDI objects and device contexts: stock objects, creation, selection and deletion, attributes,
// mapping modes, window painting (BeginPaint, GetDC, invalidation), regions and clipping, and
// the rectangle helpers.

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

// One figure serves the metric mapping modes in dc_mapping and the physical sizes in
// GetDeviceCaps, so a program that scales by LOGPIXELSX gets the same lengths as one that uses
// MM_LOENGLISH or MM_TWIPS.
constexpr double kPixelsPerInch = 96.0;

// Stock objects are made on first request and kept in the state's table, so later requests for an
// index return the same object and handle. An index outside the table, or one the switch has no
// case for, gives nullptr and stores nothing.
tGdiRef stock_object(int index) {
  auto& state = win32_state();
  if (index < 0 || index >= static_cast<int>(state.stock.size())) return nullptr;
  if (state.stock[static_cast<size_t>(index)]) return state.stock[static_cast<size_t>(index)];
  tGdiRef object;
  auto solid_brush = [](COLORREF color) {
    auto brush = make_object(tGdiObject::tKind::Brush);
    brush->color = color;
    return brush;
  };
  // A positive height asks for a cell height and a negative one for a character height, as in
  // LOGFONT. The fixed and system fonts therefore use 16 and the dialog font -11.
  auto font = [](LONG height, LONG weight, BYTE pitch, const char* face) {
    auto created = make_object(tGdiObject::tKind::Font);
    created->logFont.lfHeight = height;
    created->logFont.lfWeight = weight;
    created->logFont.lfPitchAndFamily = pitch;
    std::strncpy(created->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return created;
  };
  switch (index) {
    case WHITE_BRUSH:
      object = solid_brush(RGB(255, 255, 255));
      break;
    case LTGRAY_BRUSH:
      object = solid_brush(RGB(192, 192, 192));
      break;
    case GRAY_BRUSH:
      object = solid_brush(RGB(128, 128, 128));
      break;
    case DKGRAY_BRUSH:
      object = solid_brush(RGB(64, 64, 64));
      break;
    case BLACK_BRUSH:
      object = solid_brush(RGB(0, 0, 0));
      break;
    case NULL_BRUSH:
      object = make_object(tGdiObject::tKind::Brush);
      object->brushStyle = BS_NULL;
      break;
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
      object = make_object(tGdiObject::tKind::Pen);
      object->color = index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0);
      object->penStyle = index == NULL_PEN ? PS_NULL : PS_SOLID;
      break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      object = font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
      break;
    case SYSTEM_FONT:
      object = font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
      break;
    case ANSI_VAR_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
      object = font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
      break;
    default:
      return nullptr;
  }
  // The mark makes DeleteObject leave the object alone. Programs often delete whatever
  // SelectObject handed back, and that may be a stock object shared by other contexts.
  object->stock = true;
  state.stock[static_cast<size_t>(index)] = object;
  return object;
}

// The 1x1 bitmap that CreateCompatibleDC puts into a new memory context. Because of it a memory
// context holds a bitmap from the start, and Target() can dereference it without a check. It
// counts as stock, so DeleteObject on its handle does nothing.
tGdiRef default_bitmap() {
  static tGdiRef bitmap = [] {
    auto created = make_object(tGdiObject::tKind::Bitmap);
    created->image = QImage(1, 1, QImage::Format_RGB32);
    created->image.fill(Qt::black);
    created->stock = true;
    return created;
  }();
  return bitmap;
}

// Resets the attributes to their defaults and then selects the black pen, white brush and system
// font. GetCurrentObject dereferences these three without a null check, so a fresh state must have
// them filled.
void init_state(tDcState& state) {
  state = tDcState{};
  state.pen = stock_object(BLACK_PEN);
  state.brush = stock_object(WHITE_BRUSH);
  state.font = stock_object(SYSTEM_FONT);
}

// Takes ownership of a context whose kind and target are already set, gives it a handle and
// default attributes, and files it in the context table. The contexts made here all pass through
// this function, and the table is their owner: erasing the entry destroys the context.
HDC add_dc(std::unique_ptr<tDeviceContext> dc) {
  auto& state = win32_state();
  dc->handle = reinterpret_cast<HDC>(state.nextContext);
  state.nextContext += 0x10;
  init_state(dc->state);
  // The handle is copied out first because the move on the next line leaves dc empty.
  const HDC handle = dc->handle;
  state.contexts[reinterpret_cast<uintptr_t>(handle)] = std::move(dc);
  return handle;
}

// Destroys the context along with its references to selected objects, its window and its device.
// Pointers got from find_dc for this handle dangle afterwards; an unknown handle is ignored.
void delete_dc(HDC handle) {
  win32_state().contexts.erase(reinterpret_cast<uintptr_t>(handle));
}

// Turns a region into the result code the region and clipping functions return: nothing, exactly
// one rectangle, or several.
int region_kind(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Gives direct access to the region inside a handle, or nullptr for a null handle, an unknown one
// or another kind of object. The pointer does not keep the object alive: it stays good only while
// the object table or some other reference still holds the region, so don't keep it across a
// DeleteObject.
QRegion* region_of(HRGN region) {
  auto object = find_object(region);
  if (object == nullptr || object->kind != tGdiObject::tKind::Region) return nullptr;
  return &object->region;
}

// Wraps a region in a new object. The caller gets the handle and has to release it with
// DeleteObject, as FrameRgn does with its temporary frame.
HRGN add_region(const QRegion& region) {
  auto object = make_object(tGdiObject::tKind::Region);
  object->region = region;
  return static_cast<HRGN>(object->handle);
}

// Returns a new region and leaves both operands untouched, so a caller may assign the result to
// one of them. Modes without a case, RGN_COPY among them, give the second operand.
QRegion combine(const QRegion& a, const QRegion& b, int mode) {
  switch (mode) {
    case RGN_AND:
      return a & b;
    case RGN_OR:
      return a | b;
    case RGN_XOR:
      return a ^ b;
    case RGN_DIFF:
      return a - b;
    default:
      return b;
  }
}

// Keeps MM_ISOTROPIC's promise of equal scales on both axes by shrinking the viewport extent of
// the axis with the larger scale. A window extent of 100x100 with a viewport of 200x100 has scales
// 2 and 1, so the viewport width becomes 1 * 100 = 100. In other modes, or with a zero window
// extent, nothing changes.
void adjust_isotropic(tDcState& state) {
  if (state.mapMode != MM_ISOTROPIC || state.windowExt.cx == 0 || state.windowExt.cy == 0) return;
  const double sx = std::abs(static_cast<double>(state.viewportExt.cx) / state.windowExt.cx);
  const double sy = std::abs(static_cast<double>(state.viewportExt.cy) / state.windowExt.cy);
  if (sx < sy) {
    const LONG cy = static_cast<LONG>(std::lround(sx * std::abs(state.windowExt.cy)));
    // The scales were compared without their signs, so the sign is put back here; a negative
    // extent, which flips the axis, must survive the adjustment.
    state.viewportExt.cy = state.viewportExt.cy < 0 ? -cy : cy;
  } else if (sy < sx) {
    const LONG cx = static_cast<LONG>(std::lround(sy * std::abs(state.windowExt.cx)));
    state.viewportExt.cx = state.viewportExt.cx < 0 ? -cx : cx;
  }
}

}  // namespace

// Creates an object and registers it in the table at once, so the table holds one reference and
// the caller another. A creator that fails after this point has to call DeleteObject, or the entry
// stays behind; CreateCompatibleBitmap does so.
tGdiRef win32::make_object(tGdiObject::tKind kind) {
  auto& state = win32_state();
  auto object = std::make_shared<tGdiObject>();
  object->kind = kind;
  object->handle = reinterpret_cast<HGDIOBJ>(state.nextObject);
  // Handles are spaced 16 apart and the counter only moves forward here, so a deleted object's
  // handle isn't handed out again by this function.
  state.nextObject += 0x10;
  state.objects[reinterpret_cast<uintptr_t>(object->handle)] = object;
  return object;
}

// Resolves a handle to a shared reference, or nullptr when it is null or unknown. Whoever keeps
// the returned reference keeps the object alive even if DeleteObject removes it from the table
// meanwhile.
tGdiRef win32::find_object(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  auto& state = win32_state();
  const auto value = reinterpret_cast<uintptr_t>(handle);
  // Values up to 31 are never looked up in the table. For example COLOR_WINDOW is 5, so a class
  // background of 6 resolves to the brush for index 5. The recursion ends after one step, since
  // GetSysColorBrush returns a real handle or null.
  if (value <= 31) {
    // A class background given as a system colour index + 1.
    return find_object(GetSysColorBrush(static_cast<int>(value) - 1));
  }
  auto found = state.objects.find(value);
  return found == state.objects.end() ? nullptr : found->second;
}

// The pointer belongs to the context table and is valid until the context is deleted. Anything
// that may run window procedures can delete contexts, so look the handle up again after such a
// call.
tDeviceContext* win32::find_dc(HDC handle) {
  auto& contexts = win32_state().contexts;
  auto found = contexts.find(reinterpret_cast<uintptr_t>(handle));
  return found == contexts.end() ? nullptr : found->second.get();
}

// Picks the image that drawing goes to. Window contexts draw into the window's buffer, which
// reaches the screen later through a widget update. The shared 1x1 scratch image stands in when
// there is no real surface, for instance when the window has been destroyed while a program still
// holds its context, so drawing calls need no special case for it.
QImage* tDeviceContext::Target() {
  static QImage scratch(1, 1, QImage::Format_RGB32);
  switch (kind) {
    case tKind::Window:
    case tKind::Paint:
      return window && !window->destroyed ? &window->buffer : &scratch;
    case tKind::Memory:
      return &bitmap->image;
    case tKind::Device:
      return device ? device->Surface() : &scratch;
    case tKind::Screen:
      return screen_overlay_surface();
    default:
      return &scratch;
  }
}

// To be called after drawing into Target(), with the touched area in device coordinates. It asks
// for the repaint that makes the new pixels visible; memory and device contexts need none, so they
// fall through.
void tDeviceContext::Changed(const QRect& deviceRect) {
  if ((kind == tKind::Window || kind == tKind::Paint) && window && window->widget && !window->destroyed) {
    // EndPaint shows the whole client area: a painting context's every figure need not ask.
    if (kind == tKind::Window) window->widget->update(deviceRect.translated(window->ClientOrigin()));
    screen_overlay_window_changed(*window, deviceRect);
  } else if (kind == tKind::Screen) {
    screen_overlay_changed(deviceRect);
  }
}

// Goes channel by channel because the two layouts are mirrored: COLORREF keeps red in its lowest
// byte, QRgb keeps blue there. Pure red is 0x000000FF as a COLORREF and 0xFFFF0000 as a QRgb.
QColor win32::to_qcolor(COLORREF color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF win32::from_qrgb(QRgb rgb) {
  return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)), static_cast<BYTE>(qBlue(rgb)));
}

// Makes a context that draws on a caller-supplied device. The context owns the device from here
// on, so deleting the context destroys the device too.
HDC win32::make_device_dc(std::unique_ptr<tDcDevice> device) {
  auto dc = std::make_unique<tDeviceContext>();
  dc->kind = tDeviceContext::tKind::Device;
  dc->device = std::move(device);
  return add_dc(std::move(dc));
}

// Makes a context for a window, either for general use or for a BeginPaint and EndPaint pair. It
// shares ownership of the window record, so Target() can still test the destroyed flag after the
// window is gone.
HDC win32::make_window_dc(const std::shared_ptr<tWindow>& window, tDeviceContext::tKind kind) {
  auto dc = std::make_unique<tDeviceContext>();
  dc->kind = kind;
  dc->window = window;
  return add_dc(std::move(dc));
}

// Reduces the mapping mode, origins and extents to one scale and one offset per axis. It is
// computed afresh on each call, so attribute setters have nothing to invalidate. With MM_TWIPS,
// 1440 units make an inch of 96 pixels, so 15 units cover one pixel.
tDcMapping win32::dc_mapping(const tDcState& state) {
  tDcMapping mapping;
  double sx = 1;
  double sy = 1;
  switch (state.mapMode) {
    case MM_LOMETRIC:
      sx = kPixelsPerInch / 254.0;
      // In the metric and inch modes y grows upwards, whereas device rows grow downwards, so the
      // vertical scale is negative.
      sy = -sx;
      break;
    case MM_HIMETRIC:
      sx = kPixelsPerInch / 2540.0;
      sy = -sx;
      break;
    case MM_LOENGLISH:
      sx = kPixelsPerInch / 100.0;
      sy = -sx;
      break;
    case MM_HIENGLISH:
      sx = kPixelsPerInch / 1000.0;
      sy = -sx;
      break;
    case MM_TWIPS:
      sx = kPixelsPerInch / 1440.0;
      sy = -sx;
      break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // A zero window extent would divide by zero; such an axis falls back to a scale of 1.
      sx = state.windowExt.cx != 0 ? static_cast<double>(state.viewportExt.cx) / state.windowExt.cx : 1;
      sy = state.windowExt.cy != 0 ? static_cast<double>(state.viewportExt.cy) / state.windowExt.cy : 1;
      break;
    default:
      break;
  }
  mapping.scaleX = sx;
  mapping.scaleY = sy;
  // Chosen so that the window origin lands exactly on the viewport origin. With a window origin of
  // 10, a viewport origin of 50 and a scale of 2, the offset is 50 - 20 = 30, and logical 10 maps
  // to 10 * 2 + 30 = 50.
  mapping.offsetX = state.viewportOrg.x - state.windowOrg.x * sx;
  mapping.offsetY = state.viewportOrg.y - state.windowOrg.y * sy;
  return mapping;
}

// Rounds to the nearest pixel instead of truncating, so points left of or above the origin are
// treated the same way as the others.
QPoint win32::to_device(const tDeviceContext& dc, int x, int y) {
  const QPointF point = dc_mapping(dc.state).ToDevice(x, y);
  return {static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y()))};
}

// Converts a rectangle with exclusive right and bottom edges to a QRect, whose corners are both
// inclusive, hence the -1. In MM_TEXT, 10,10,20,20 becomes pixels 10 to 19 on both axes, 10 wide.
// The corners are sorted after mapping because a negative scale swaps them. Equal edges give an
// empty QRect.
QRect win32::to_device_rect(const tDeviceContext& dc, int left, int top, int right, int bottom) {
  const QPoint a = to_device(dc, left, top);
  const QPoint b = to_device(dc, right, bottom);
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

QRect win32::to_device_rect(const tDeviceContext& dc, const RECT& rect) {
  return to_device_rect(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// The inverse of to_device_rect, returning exclusive right and bottom edges. It sorts after
// mapping for the same reason: in a mode with y upwards the device top is the larger logical
// value.
RECT win32::to_logical_rect(const tDeviceContext& dc, const QRect& deviceRect) {
  const tDcMapping mapping = dc_mapping(dc.state);
  const QPointF a = mapping.ToLogical(deviceRect.left(), deviceRect.top());
  // Uses left + width, as QRect::right() is the last pixel inside and would make the result one
  // pixel too small.
  const QPointF b =
      mapping.ToLogical(deviceRect.left() + deviceRect.width(), deviceRect.top() + deviceRect.height());
  RECT rect{static_cast<LONG>(std::lround(std::min(a.x(), b.x()))),
            static_cast<LONG>(std::lround(std::min(a.y(), b.y()))),
            static_cast<LONG>(std::lround(std::max(a.x(), b.x()))),
            static_cast<LONG>(std::lround(std::max(a.y(), b.y())))};
  return rect;
}

// The area drawing may touch, in device coordinates: the whole surface, cut by the system clip
// that BeginPaint sets and then by the program's own clip. The flags matter because an empty clip
// region hides everything, whereas no clip at all hides nothing.
QRegion win32::dc_visible_region(tDeviceContext& dc) {
  QRegion region(QRect(QPoint(0, 0), dc.Target()->size()));
  if (dc.hasSystemClip) region &= dc.systemClip;
  if (dc.state.hasClip) region &= dc.state.clip;
  return region;
}

// Fills a rectangle given in device coordinates, so callers map it first. A handle that isn't a
// brush, or a null brush, draws nothing and reports no error.
void win32::fill_with_brush(tDeviceContext& dc, const QRect& deviceRect, HBRUSH brush) {
  auto object = find_object(brush);
  if (object == nullptr || object->kind != tGdiObject::tKind::Brush || brush_is_null(object.get())) return;
  const QBrush qtBrush = brush_of(dc, object.get());
  const QPoint origin = to_device(dc, dc.state.brushOrg.x, dc.state.brushOrg.y);
  // A device may also record figures. The copy is made before the visibility test below, so a fill
  // that misses the surface is still recorded, and the copy's painter ends before the one on the
  // target begins.
  if (QPaintDevice* recorder = dc.device ? dc.device->Recorder() : nullptr) {
    QPainter copy(recorder);
    if (dc.device->RecordsClip()) copy.setClipRegion(dc_visible_region(dc));
    copy.setBrushOrigin(origin);
    copy.fillRect(deviceRect, qtBrush);
  }
  const QRegion visible = dc_visible_region(dc) & deviceRect;
  if (visible.isEmpty()) return;
  QPainter painter(dc.Target());
  painter.setClipRegion(visible);
  // The origin anchors patterns and hatches to the context, not to the filled rectangle, so
  // neighbouring fills join without a seam.
  painter.setBrushOrigin(origin);
  painter.fillRect(deviceRect, qtBrush);
  dc.Changed(deviceRect);
}

// Objects.

HGDIOBJ GetStockObject(int index) {
  auto object = stock_object(index);
  return object ? object->handle : nullptr;
}

// System colour brushes are made on first use and kept, one per index, and marked as stock so a
// program can't delete them. find_object also comes here for small class background values.
HBRUSH GetSysColorBrush(int index) {
  auto& state = win32_state();
  if (index < 0 || index >= static_cast<int>(state.sysBrushes.size())) return nullptr;
  auto& brush = state.sysBrushes[static_cast<size_t>(index)];
  if (!brush) {
    brush = make_object(tGdiObject::tKind::Brush);
    brush->color = sys_color(index);
    // Keeping the index with the brush lets it be recognised as a system colour brush and not just
    // as a brush of that colour.
    brush->sysColor = index;
    brush->stock = true;
  }
  return static_cast<HBRUSH>(brush->handle);
}

// Removes the table's reference, after which the handle no longer resolves. Stock objects report
// success but stay, so the usual cleanup of deleting whatever was selected does no harm.
BOOL DeleteObject(HGDIOBJ handle) {
  auto object = find_object(handle);
  if (object == nullptr) return FALSE;
  if (object->stock) return TRUE;
  // A context that still holds the object keeps its own reference until it lets go.
  win32_state().objects.erase(reinterpret_cast<uintptr_t>(handle));
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  auto object = find_object(handle);
  if (object == nullptr) return 0;
  switch (object->kind) {
    case tGdiObject::tKind::Pen:
      return OBJ_PEN;
    case tGdiObject::tKind::Brush:
      return OBJ_BRUSH;
    case tGdiObject::tKind::Font:
      return OBJ_FONT;
    case tGdiObject::tKind::Bitmap:
      return OBJ_BITMAP;
    case tGdiObject::tKind::Region:
      return OBJ_REGION;
  }
  return 0;
}

// With a null buffer it returns the size needed. Pens, brushes and bitmaps are copied whole or not
// at all: a buffer that is too small gives 0. Regions have no description here and also give 0.
int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = find_object(handle);
  if (object == nullptr) return 0;
  switch (object->kind) {
    case tGdiObject::tKind::Pen: {
      if (buffer == nullptr) return sizeof(LOGPEN);
      if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
      LOGPEN pen{object->penStyle, {object->penWidth, 0}, object->color};
      std::memcpy(buffer, &pen, sizeof pen);
      return sizeof pen;
    }
    case tGdiObject::tKind::Brush: {
      if (buffer == nullptr) return sizeof(LOGBRUSH);
      if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
      LOGBRUSH brush{object->brushStyle, object->color, static_cast<ULONG_PTR>(object->hatch)};
      std::memcpy(buffer, &brush, sizeof brush);
      return sizeof brush;
    }
    case tGdiObject::tKind::Font: {
      if (buffer == nullptr) return sizeof(LOGFONTA);
      // Fonts, unlike the other kinds, may be copied in part: a smaller buffer receives the first
      // size bytes of the LOGFONTA and the count copied is returned.
      const int copied = std::min(size, static_cast<int>(sizeof(LOGFONTA)));
      if (copied <= 0) return 0;
      std::memcpy(buffer, &object->logFont, static_cast<size_t>(copied));
      return copied;
    }
    case tGdiObject::tKind::Bitmap: {
      if (buffer == nullptr) return sizeof(BITMAP);
      if (size < static_cast<int>(sizeof(BITMAP))) return 0;
      // Bitmaps are held as 32-bit images, so one created with 1 bit per pixel is also reported as
      // 32 bits with width * 4 bytes per row. The bits pointer is null since the pixels aren't
      // exposed.
      BITMAP bitmap{0,      object->image.width(), object->image.height(), object->image.width() * 4, 1, 32,
                    nullptr};
      std::memcpy(buffer, &bitmap, sizeof bitmap);
      return sizeof bitmap;
    }
    default:
      return 0;
  }
}

// Only the style bits of the argument count; anything above PS_INSIDEFRAME is refused. A negative
// width becomes 0.
HPEN CreatePen(int style, int width, COLORREF color) {
  const UINT penStyle = static_cast<UINT>(style) & PS_STYLE_MASK;
  if (penStyle > PS_INSIDEFRAME) return nullptr;
  auto pen = make_object(tGdiObject::tKind::Pen);
  pen->penStyle = penStyle;
  pen->penWidth = std::max(0, width);
  // The top byte of a COLORREF holds flags, not colour. Dropping it keeps stored colours
  // comparable; the other setters and creators mask it for the same reason.
  pen->color = color & 0x00FFFFFF;
  return static_cast<HPEN>(pen->handle);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (pen == nullptr) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = make_object(tGdiObject::tKind::Brush);
  brush->color = color & 0x00FFFFFF;
  return static_cast<HBRUSH>(brush->handle);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto brush = make_object(tGdiObject::tKind::Brush);
  brush->brushStyle = BS_HATCHED;
  brush->hatch = hatch;
  brush->color = color & 0x00FFFFFF;
  return static_cast<HBRUSH>(brush->handle);
}

// The pixels are copied, so the bitmap may be drawn on or deleted afterwards without changing the
// brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto source = find_object(bitmap);
  if (source == nullptr || source->kind != tGdiObject::tKind::Bitmap) return nullptr;
  auto brush = make_object(tGdiObject::tKind::Brush);
  brush->brushStyle = BS_PATTERN;
  brush->pattern = source->image.copy();  // the brush keeps its own copy
  return static_cast<HBRUSH>(brush->handle);
}

// Dispatches on the style to the matching creator. BS_NULL returns the shared stock brush instead
// of a new one, which is fine for callers who delete it later because DeleteObject leaves stock
// objects in place.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
      // For pattern brushes the lbHatch field carries the bitmap handle, not a hatch number.
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
      return nullptr;
  }
}

// The context argument is ignored because bitmaps here share one 32-bit format. Sizes of zero or
// less, or above 32768 on a side, give null; new pixels are black.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return nullptr;
  auto bitmap = make_object(tGdiObject::tKind::Bitmap);
  bitmap->image = QImage(width, height, QImage::Format_RGB32);
  if (bitmap->image.isNull()) {
    // The object was registered before its image could be checked, so a failed allocation has to
    // be taken out of the table again.
    DeleteObject(bitmap->handle);
    return nullptr;
  }
  bitmap->image.fill(Qt::black);
  return static_cast<HBITMAP>(bitmap->handle);
}

// Accepts one plane of 1 or 32 bits per pixel and converts the pixels to the common 32-bit format.
// Without source bits the bitmap stays black. The caller must supply height full rows, since the
// length of bits can't be checked.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  HBITMAP handle = CreateCompatibleBitmap(nullptr, width, height);
  if (handle == nullptr || bits == nullptr) return handle;
  auto bitmap = find_object(handle);
  const auto* bytes = static_cast<const BYTE*>(bits);
  if (bitsPerPixel == 1) {
    // Rows padded to 16 bits; a set bit is white.
    const int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit of its byte. With a width of 17 a row takes ((17 +
        // 15) / 16) * 2 = 4 bytes, and pixel 9 is bit 6 of the row's second byte.
        const bool set = (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
        bitmap->image.setPixel(x, y, set ? 0xFFFFFFFFu : 0xFF000000u);
      }
  } else {
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(bitmap->image.scanLine(y));
      std::memcpy(line, bytes + static_cast<size_t>(y) * 4 * static_cast<size_t>(width),
                  4 * static_cast<size_t>(width));
      // Source pixels often have 0 in the top byte, but a Format_RGB32 image expects it to be
      // 0xFF.
      for (int x = 0; x < width; ++x) line[x] |= 0xFF000000u;
    }
  }
  return handle;
}

// Device contexts.

HDC CreateCompatibleDC(HDC) {
  // Makes sure the application exists first, as a program may create a memory context before any
  // window.
  win32_ensure_application();
  auto dc = std::make_unique<tDeviceContext>();
  dc->kind = tDeviceContext::tKind::Memory;
  dc->bitmap = default_bitmap();
  return add_dc(std::move(dc));
}

HDC CreateICA(LPCSTR, LPCSTR, LPCSTR, const void*) {
  return CreateCompatibleDC(nullptr);
}

BOOL DeleteDC(HDC handle) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  delete_dc(handle);
  return TRUE;
}

// Puts an object into the slot for its kind and returns the handle it replaces, which callers keep
// to restore it later. An unknown handle changes nothing and returns null. The slot holds a shared
// reference, so the object outlives a DeleteObject while selected.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
  auto dc = find_dc(handle);
  auto object = find_object(objectHandle);
  if (dc == nullptr || object == nullptr) return nullptr;
  tGdiRef* slot = nullptr;
  switch (object->kind) {
    case tGdiObject::tKind::Pen:
      slot = &dc->state.pen;
      break;
    case tGdiObject::tKind::Brush:
      slot = &dc->state.brush;
      break;
    case tGdiObject::tKind::Font:
      slot = &dc->state.font;
      break;
    case tGdiObject::tKind::Bitmap:
      // Only a memory context draws into a selected bitmap; the other kinds have a surface of
      // their own.
      if (dc->kind != tDeviceContext::tKind::Memory) return nullptr;
      slot = &dc->bitmap;
      break;
    case tGdiObject::tKind::Region:
      // A region isn't held in a slot: it is copied into the clip, and the return value is the
      // region kind cast to a handle, not a previous object.
      return reinterpret_cast<HGDIOBJ>(
          static_cast<intptr_t>(SelectClipRgn(handle, static_cast<HRGN>(objectHandle))));
  }
  if (slot == nullptr) return nullptr;
  const HGDIOBJ previous = *slot ? (*slot)->handle : nullptr;
  *slot = object;
  return previous;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT kind) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return nullptr;
  switch (kind) {
    case OBJ_PEN:
      return dc->state.pen->handle;
    case OBJ_BRUSH:
      return dc->state.brush->handle;
    case OBJ_FONT:
      return dc->state.font->handle;
    case OBJ_BITMAP:
      return dc->bitmap ? dc->bitmap->handle : nullptr;
    default:
      return nullptr;
  }
}

// Pushes a copy of the attributes, including the clip and the selected pen, brush and font. The
// selected bitmap and the system clip lie outside the state, so saving and restoring leave them as
// they are. The result is the 1-based level, with 0 meaning failure.
int SaveDC(HDC handle) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  // A negative level counts back from the newest: with three saves, -1 gives 3 + -1 + 1 = 3 and -3
  // gives 1. Level 0 and anything beyond the stack are rejected below.
  const int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return FALSE;
  dc->state = dc->saved[static_cast<size_t>(target - 1)];
  // The restored level is dropped together with those above it, so each saved level can be used
  // once. Restoring level 1 of three leaves the stack empty.
  dc->saved.resize(static_cast<size_t>(target - 1));
  return TRUE;
}

// A device gets the first say and returns -1 for what it leaves to the defaults below, so a device
// can't report -1 itself except where the default is also -1. An unknown context or index gives 0.
int GetDeviceCaps(HDC handle, int index) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return 0;
  if (dc->device) {
    const int value = dc->device->DeviceCaps(index);
    if (value != -1) return value;
  }
  // A window or the screen measures as the screen (asking the screen's surface would lay the
  // screen overlay out).
  const bool screenSized = dc->kind == tDeviceContext::tKind::Screen ||
                           dc->kind == tDeviceContext::tKind::Window ||
                           dc->kind == tDeviceContext::tKind::Paint;
  int width = screenSized ? 0 : dc->Target()->width();
  int height = screenSized ? 0 : dc->Target()->height();
  if (screenSized) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
  }
  switch (index) {
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // Millimetres from pixels: 1920 pixels at 96 per inch are 20 inches, or 508 mm.
      return static_cast<int>(std::lround(width * 25.4 / kPixelsPerInch));
    case VERTSIZE:
      return static_cast<int>(std::lround(height * 25.4 / kPixelsPerInch));
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      // More colours than the value can express are reported as -1, as is usual above 8 bits per
      // pixel.
      return -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return static_cast<int>(kPixelsPerInch);
    case SIZEPALETTE:
      return 0;
    case PHYSICALWIDTH:
      return width;
    case PHYSICALHEIGHT:
      return height;
    default:
      return 0;
  }
}

// Attributes.

#define DALVO_DC_OR_RETURN(result)  \
  auto dc = find_dc(handle);        \
  if (dc == nullptr) return result; \
  tDcState& state = dc->state

// Returns the previous mode, or 0 for an unknown context or mode. The origins are kept; the
// extents return to 1:1, except when switching between the two scalable modes, where the program's
// extents carry over.
int SetMapMode(HDC handle, int mode) {
  // The macro resolves the parameter named handle, so functions using it must call it that. It
  // leaves with the given value if the context is unknown and otherwise declares dc and state.
  DALVO_DC_OR_RETURN(0);
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int previous = state.mapMode;
  state.mapMode = mode;
  if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
    state.windowExt = {1, 1};
    state.viewportExt = {1, 1};
  } else if (previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
    // Entering a scalable mode keeps the current scale as GDI does for MM_TEXT (1:1).
    state.windowExt = {1, 1};
    state.viewportExt = {1, 1};
  }
  // A switch from MM_ANISOTROPIC can bring in extents with unequal scales, which must be evened
  // out before the mode is used.
  adjust_isotropic(state);
  return previous;
}

int GetMapMode(HDC handle) {
  DALVO_DC_OR_RETURN(0);
  return state.mapMode;
}

BOOL SetWindowOrgEx(HDC handle, int x, int y, LPPOINT previous) {
  DALVO_DC_OR_RETURN(FALSE);
  if (previous) *previous = state.windowOrg;
  state.windowOrg = {x, y};
  return TRUE;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, LPPOINT previous) {
  DALVO_DC_OR_RETURN(FALSE);
  if (previous) *previous = state.viewportOrg;
  state.viewportOrg = {x, y};
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, LPPOINT previous) {
  DALVO_DC_OR_RETURN(FALSE);
  if (previous) *previous = state.viewportOrg;
  state.viewportOrg.x += dx;
  state.viewportOrg.y += dy;
  return TRUE;
}

BOOL OffsetWindowOrgEx(HDC handle, int dx, int dy, LPPOINT previous) {
  DALVO_DC_OR_RETURN(FALSE);
  if (previous) *previous = state.windowOrg;
  state.windowOrg.x += dx;
  state.windowOrg.y += dy;
  return TRUE;
}

// Extents matter only in the two scalable modes. In the others the call succeeds without storing
// anything, and a zero extent is refused in the scalable ones because it would make the scale
// useless. The previous value is reported in either case.
BOOL SetWindowExtEx(HDC handle, int x, int y, LPSIZE previous) {
  DALVO_DC_OR_RETURN(FALSE);
  if (previous) *previous = state.windowExt;
  if (state.mapMode != MM_ISOTROPIC && state.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  state.windowExt = {x, y};
  adjust_isotropic(state);
  return TRUE;
}

BOOL SetViewportExtEx(HDC handle, int x, int y, LPSIZE previous) {
  DALVO_DC_OR_RETURN(FALSE);
  if (previous) *previous = state.viewportExt;
  if (state.mapMode != MM_ISOTROPIC && state.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  state.viewportExt = {x, y};
  // The viewport actually stored may be smaller than the one asked for. With a window extent of
  // 100x100, asking for 300x200 in MM_ISOTROPIC stores 200x200, and GetViewportExtEx reports that.
  adjust_isotropic(state);
  return TRUE;
}

BOOL GetWindowOrgEx(HDC handle, LPPOINT point) {
  DALVO_DC_OR_RETURN(FALSE);
  if (point) *point = state.windowOrg;
  return TRUE;
}

BOOL GetWindowExtEx(HDC handle, LPSIZE size) {
  DALVO_DC_OR_RETURN(FALSE);
  if (size) *size = state.windowExt;
  return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, LPPOINT point) {
  DALVO_DC_OR_RETURN(FALSE);
  if (point) *point = state.viewportOrg;
  return TRUE;
}

BOOL GetViewportExtEx(HDC handle, LPSIZE size) {
  DALVO_DC_OR_RETURN(FALSE);
  if (size) *size = state.viewportExt;
  return TRUE;
}

// Converts the points in place, rounding to the nearest pixel. A null array or a count of zero or
// less converts nothing and still succeeds.
BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
  DALVO_DC_OR_RETURN(FALSE);
  const tDcMapping mapping = dc_mapping(state);
  for (int index = 0; points != nullptr && index < count; ++index) {
    const QPointF point = mapping.ToDevice(points[index].x, points[index].y);
    points[index] = {static_cast<LONG>(std::lround(point.x())), static_cast<LONG>(std::lround(point.y()))};
  }
  return TRUE;
}

// The mapping is worked out once for the whole array. Rounding means a trip through LPtoDP and
// back need not return the same logical point when a pixel covers several units.
BOOL DPtoLP(HDC handle, LPPOINT points, int count) {
  DALVO_DC_OR_RETURN(FALSE);
  const tDcMapping mapping = dc_mapping(state);
  for (int index = 0; points != nullptr && index < count; ++index) {
    const QPointF point = mapping.ToLogical(points[index].x, points[index].y);
    points[index] = {static_cast<LONG>(std::lround(point.x())), static_cast<LONG>(std::lround(point.y()))};
  }
  return TRUE;
}

int SetBkMode(HDC handle, int mode) {
  DALVO_DC_OR_RETURN(0);
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  const int previous = state.bkMode;
  state.bkMode = mode;
  return previous;
}

int GetBkMode(HDC handle) {
  DALVO_DC_OR_RETURN(0);
  return state.bkMode;
}

// Fails with CLR_INVALID and not 0, because 0 is black and a valid previous colour.
COLORREF SetBkColor(HDC handle, COLORREF color) {
  DALVO_DC_OR_RETURN(CLR_INVALID);
  const COLORREF previous = state.bkColor;
  state.bkColor = color & 0x00FFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC handle) {
  DALVO_DC_OR_RETURN(CLR_INVALID);
  return state.bkColor;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
  DALVO_DC_OR_RETURN(CLR_INVALID);
  const COLORREF previous = state.textColor;
  state.textColor = color & 0x00FFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC handle) {
  DALVO_DC_OR_RETURN(CLR_INVALID);
  return state.textColor;
}

// Modes outside R2_BLACK to R2_WHITE are refused with 0, which is no valid mode, so a caller can
// tell failure from a previous value.
int SetROP2(HDC handle, int mode) {
  DALVO_DC_OR_RETURN(0);
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  const int previous = state.rop2;
  state.rop2 = mode;
  return previous;
}

int GetROP2(HDC handle) {
  DALVO_DC_OR_RETURN(0);
  return state.rop2;
}

// Failure is GDI_ERROR because 0 is a real alignment, left and top. The flags are stored
// unchecked.
UINT SetTextAlign(HDC handle, UINT align) {
  DALVO_DC_OR_RETURN(static_cast<UINT>(GDI_ERROR));
  const UINT previous = state.textAlign;
  state.textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC handle) {
  DALVO_DC_OR_RETURN(static_cast<UINT>(GDI_ERROR));
  return state.textAlign;
}

int SetPolyFillMode(HDC handle, int mode) {
  DALVO_DC_OR_RETURN(0);
  if (mode != ALTERNATE && mode != WINDING) return 0;
  const int previous = state.polyFillMode;
  state.polyFillMode = mode;
  return previous;
}

int SetStretchBltMode(HDC handle, int mode) {
  DALVO_DC_OR_RETURN(0);
  const int previous = state.stretchMode;
  state.stretchMode = mode;
  return previous;
}

BOOL SetBrushOrgEx(HDC handle, int x, int y, LPPOINT previous) {
  DALVO_DC_OR_RETURN(FALSE);
  if (previous) *previous = state.brushOrg;
  state.brushOrg = {x, y};
  return TRUE;
}

// Window painting.

namespace {

// CS_CLASSDC is treated like CS_OWNDC: the window gets a context of its own, not one shared by its
// class.
bool has_own_dc(const tWindow& window) {
  return (window.windowClass->style & (CS_OWNDC | CS_CLASSDC)) != 0;
}

// The window's own context (made on first use), which keeps its state between uses.
HDC own_dc(const std::shared_ptr<tWindow>& window) {
  // The stored handle is looked up as well as tested, since DeleteDC may have removed the context;
  // a new one with default attributes is then made.
  if (window->ownDc == nullptr || find_dc(window->ownDc) == nullptr)
    window->ownDc = make_window_dc(window, tDeviceContext::tKind::Window);
  return window->ownDc;
}

}  // namespace

// Starts a paint: takes the window's pending update region as the system clip, marks it as handled
// and reports its bounds. Each successful call needs an EndPaint, which frees the context or lifts
// the clip from the window's own one.
HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  auto window = find_window(handle);
  if (window == nullptr || paint == nullptr) return nullptr;
  const HDC dc = has_own_dc(*window) ? own_dc(window) : make_window_dc(window, tDeviceContext::tKind::Paint);
  tDeviceContext* context = find_dc(dc);
  context->hasSystemClip = true;
  context->systemClip = window->update;
  const QRect bounds = window->update.boundingRect();
  const bool erase = window->erase;
  // The pending region and erase flag are cleared before WM_ERASEBKGND is sent, so whatever the
  // handler invalidates is kept for the next paint instead of being wiped.
  window->update = QRegion();
  window->erase = false;
  std::memset(paint, 0, sizeof *paint);
  paint->hdc = dc;
  paint->rcPaint = {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                    bounds.top() + bounds.height()};
  // The handler returns nonzero when it has erased the background. fErase is therefore TRUE only
  // if an erase was due and the handler left it to the program. The message comes last, when the
  // clip and the paint structure are ready.
  if (erase) paint->fErase = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  auto window = find_window(handle);
  // Shows the finished picture in one go. Changed() skips the widget update for painting contexts
  // and relies on this one.
  if (window && window->widget) window->widget->update();
  if (window && window->ownDc == paint->hdc) {
    // The window's own context lives on with its attributes, but the clip of this paint must go,
    // or later drawing through GetDC would stay confined to the old update region.
    if (tDeviceContext* dc = find_dc(paint->hdc)) dc->hasSystemClip = false;
    return TRUE;
  }
  delete_dc(paint->hdc);
  return TRUE;
}

// A null window gives a context for the screen, drawn through the overlay surface. Windows with an
// own context get that same one each time, attributes and all; others get a fresh one, which
// ReleaseDC destroys.
HDC GetDC(HWND handle) {
  if (handle == nullptr) {
    win32_ensure_application();
    auto dc = std::make_unique<tDeviceContext>();
    dc->kind = tDeviceContext::tKind::Screen;
    return add_dc(std::move(dc));
  }
  auto window = find_window(handle);
  if (window == nullptr) return nullptr;
  if (has_own_dc(*window)) return own_dc(window);
  return make_window_dc(window, tDeviceContext::tKind::Window);
}

HDC GetWindowDC(HWND handle) {
  return GetDC(handle);
}

int ReleaseDC(HWND, HDC handle) {
  auto dc = find_dc(handle);
  // Memory contexts are ended with DeleteDC, so releasing one is refused and leaves it intact.
  if (dc == nullptr || dc->kind == tDeviceContext::tKind::Memory) return 0;
  if (dc->window && dc->window->ownDc == handle) return 1;  // an own context stays
  // Read before the deletion, which leaves dc dangling. The overlay is settled only after the
  // context has gone.
  const bool screen = dc->kind == tDeviceContext::tKind::Screen;
  delete_dc(handle);
  if (screen) screen_overlay_settle();
  return 1;
}

// Adds an area to the window's pending update and schedules the pump; nothing is painted here. A
// null window means the top-level windows, each taking the rectangle in its own client
// coordinates, and a null rectangle means the whole client area.
BOOL InvalidateRect(HWND handle, LPCRECT rect, BOOL erase) {
  if (handle == nullptr) {
    for (HWND window : win32_state().topLevels) InvalidateRect(window, rect, erase);
    return TRUE;
  }
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  // The size is raised to at least 0x0, so a negative reported size gives an empty area instead of
  // an inverted rectangle.
  const QRect client(QPoint(0, 0), window->reportedSize.expandedTo(QSize(0, 0)));
  QRect area = client;
  if (rect != nullptr)
    area = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) & client;
  if (area.isEmpty()) return TRUE;
  window->update += area;
  // The flag is only ever set here. A later call without erase must not cancel an erase that an
  // earlier one asked for.
  if (erase) window->erase = true;
  schedule_pump();
  return TRUE;
}

// Works like InvalidateRect but for an arbitrary shape, which is copied, so the caller may delete
// the region right away. A null region means the whole client area.
BOOL InvalidateRgn(HWND handle, HRGN region, BOOL erase) {
  if (region == nullptr) return InvalidateRect(handle, nullptr, erase);
  auto window = find_window(handle);
  QRegion* area = region_of(region);
  if (window == nullptr || area == nullptr) return FALSE;
  window->update += *area & QRect(QPoint(0, 0), window->reportedSize.expandedTo(QSize(0, 0)));
  if (erase) window->erase = true;
  schedule_pump();
  return TRUE;
}

// Takes an area out of the pending update. Only validating the whole window also drops the erase
// request, as a partial call may leave areas that still need erasing.
BOOL ValidateRect(HWND handle, LPCRECT rect) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  if (rect == nullptr) {
    window->update = QRegion();
    window->erase = false;
  } else {
    window->update -= QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
  }
  return TRUE;
}

// Sends WM_PAINT directly, so the painting is done when the call returns. Nothing is sent if no
// update is pending or the window is hidden; a hidden window keeps its region for later.
BOOL UpdateWindow(HWND handle) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  if (!window->update.isEmpty() && window->visible) SendMessageA(handle, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  const QRect bounds = window->update.boundingRect();
  if (rect != nullptr) {
    if (bounds.isEmpty())
      *rect = {0, 0, 0, 0};
    else
      *rect = {bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
  }
  return bounds.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND handle, HRGN region, BOOL) {
  auto window = find_window(handle);
  QRegion* target = region_of(region);
  if (window == nullptr || target == nullptr) return ERROR;
  *target = window->update;
  return region_kind(*target);
}

// The flags are handled in a fixed order: mark areas, go through the children, then paint.
// Painting comes last so that it sees the invalidation made in this same call.
BOOL RedrawWindow(HWND handle, LPCRECT rect, HRGN region, UINT flags) {
  auto window = find_window(handle);
  if (window == nullptr) return FALSE;
  if (flags & RDW_INVALIDATE) {
    if (region != nullptr)
      InvalidateRgn(handle, region, (flags & RDW_ERASE) ? TRUE : FALSE);
    else
      InvalidateRect(handle, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  }
  if (flags & RDW_VALIDATE) ValidateRect(handle, rect);
  if (flags & RDW_ALLCHILDREN) {
    // A copy is walked because handling a child can run window procedures that create or destroy
    // children and change the list. Rectangle and region are in this window's coordinates, so they
    // aren't passed on.
    const auto children = window->children;
    for (HWND child : children) RedrawWindow(child, nullptr, nullptr, flags & ~RDW_UPDATENOW);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    UpdateWindow(handle);
    if (flags & RDW_ALLCHILDREN)
      if (auto record = find_window(handle)) {
        const auto children = record->children;
        for (HWND child : children) UpdateWindow(child);
      }
  }
  return TRUE;
}

// Moves the buffer's pixels within the scroll area, works out what the move uncovered, and shifts
// pending updates, and if asked the children, along with them. The uncovered part is returned
// through update and updateRect, and becomes pending itself only with SW_INVALIDATE.
int ScrollWindowEx(HWND handle, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
  auto window = find_window(handle);
  if (window == nullptr) return ERROR;
  const QRect client(QPoint(0, 0), window->buffer.size());
  QRect area = client;
  if (scroll != nullptr)
    area &= QRect(QPoint(scroll->left, scroll->top), QPoint(scroll->right - 1, scroll->bottom - 1));
  QRect clipArea = client;
  if (clip != nullptr)
    clipArea &= QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1));
  // The pixels are copied first because source and destination overlap in the same buffer; drawing
  // straight from it could read pixels already overwritten.
  const QImage moved = window->buffer.copy(area);
  {
    QPainter painter(&window->buffer);
    painter.setClipRect(area & clipArea);
    painter.drawImage(area.topLeft() + QPoint(dx, dy), moved);
  }
  // What was in the area but isn't covered by its shifted copy. For a 100x100 area scrolled by dy
  // = -10, the copy covers rows -10 to 89, leaving rows 90 to 99 uncovered.
  const QRegion uncovered = (QRegion(area) - QRegion(area.translated(dx, dy))) & clipArea;
  // Pending updates move with the pixels.
  const QRegion pendingInside = window->update & area;
  // Updates outside the scroll area stay put, those inside move with it, and what moves out of the
  // area is dropped, since those pixels are no longer shown.
  window->update = (window->update - area) | (pendingInside.translated(dx, dy) & area);
  if (QRegion* target = region_of(update)) *target = uncovered;
  if (updateRect != nullptr) {
    const QRect bounds = uncovered.boundingRect();
    *updateRect = {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                   bounds.top() + bounds.height()};
  }
  if (flags & SW_SCROLLCHILDREN) {
    const auto children = window->children;
    for (HWND child : children) {
      RECT rect{};
      GetWindowRect(child, &rect);
      POINT topLeft{rect.left, rect.top};
      // GetWindowRect gives screen coordinates, while a child's position is set relative to its
      // parent's client area, so the corner is converted before the shift is added.
      ScreenToClient(handle, &topLeft);
      SetWindowPos(child, nullptr, topLeft.x + dx, topLeft.y + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (flags & SW_INVALIDATE) {
    window->update += uncovered;
    if (flags & SW_ERASE) window->erase = true;
    schedule_pump();
  }
  if (window->widget) window->widget->update();
  return region_kind(uncovered);
}

BOOL ScrollWindow(HWND handle, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
  return ScrollWindowEx(handle, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE) != ERROR ? TRUE
                                                                                                : FALSE;
}

// Regions.

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // The corners may come in any order. The right and bottom edges are exclusive, so 0,0,10,10
  // gives 10x10 pixels, and equal edges give an empty region, often used as the target for a later
  // CombineRgn.
  return add_region(QRegion(QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                                  QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1))));
}

HRGN CreateRectRgnIndirect(LPCRECT rect) {
  if (rect == nullptr) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return add_region(QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), QRegion::Ellipse));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 2) return nullptr;
  QPolygon polygon;
  for (int index = 0; index < count; ++index) polygon << QPoint(points[index].x, points[index].y);
  // WINDING fills whatever the outline goes round, while the other mode leaves doubly enclosed
  // parts empty; the two differ only for outlines that cross themselves.
  return add_region(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  QPainterPath path;
  // The width and height describe the whole corner ellipse, and Qt wants radii, hence the halves.
  // The curve is then turned into a polygon with whole-pixel corners.
  path.addRoundedRect(QRectF(left, top, right - left, bottom - top), width / 2.0, height / 2.0);
  return add_region(QRegion(path.toFillPolygon().toPolygon()));
}

// Stores the combination in dest, which must already exist and may be one of the sources. For
// RGN_COPY the second source is ignored and may be null; otherwise a bad handle gives ERROR and
// leaves dest as it was.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  QRegion* target = region_of(dest);
  QRegion* a = region_of(source1);
  QRegion* b = mode == RGN_COPY ? a : region_of(source2);
  if (target == nullptr || a == nullptr || b == nullptr) return ERROR;
  *target = mode == RGN_COPY ? *a : combine(*a, *b, mode);
  return region_kind(*target);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  QRegion* target = region_of(region);
  if (target == nullptr) return FALSE;
  *target = QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
  return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  QRegion* target = region_of(region);
  if (target == nullptr) return ERROR;
  target->translate(dx, dy);
  return region_kind(*target);
}

int GetRgnBox(HRGN region, LPRECT rect) {
  QRegion* target = region_of(region);
  if (target == nullptr || rect == nullptr) return ERROR;
  // An empty region is reported as all zeros, and other bounds are turned from inclusive to
  // exclusive edges.
  const QRect bounds = target->boundingRect();
  *rect = bounds.isEmpty() ? RECT{0, 0, 0, 0}
                           : RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                                  bounds.top() + bounds.height()};
  return region_kind(*target);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  QRegion* target = region_of(region);
  return target && target->contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, LPCRECT rect) {
  QRegion* target = region_of(region);
  if (target == nullptr || rect == nullptr) return FALSE;
  return target->intersects(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)))
             ? TRUE
             : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  QRegion* first = region_of(a);
  QRegion* second = region_of(b);
  return first && second && *first == *second ? TRUE : FALSE;
}

// Fills a region by making it part of the clip and filling its bounding rectangle. The region is
// taken in device coordinates, with no mapping applied.
BOOL FillRgn(HDC handle, HRGN region, HBRUSH brush) {
  auto dc = find_dc(handle);
  QRegion* area = region_of(region);
  if (dc == nullptr || area == nullptr) return FALSE;
  const bool hadClip = dc->state.hasClip;
  const QRegion oldClip = dc->state.clip;
  dc->state.clip = hadClip ? (oldClip & *area) : *area;
  dc->state.hasClip = true;
  fill_with_brush(*dc, area->boundingRect(), brush);
  // The program's clip, both flag and region, must be put back, or the region would go on limiting
  // later drawing.
  dc->state.hasClip = hadClip;
  dc->state.clip = oldClip;
  return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN region, HBRUSH brush, int width, int height) {
  QRegion* area = region_of(region);
  if (area == nullptr) return FALSE;
  // A pixel is inside if shifting by the frame size left, right, up and down keeps it covered. For
  // a 10x10 square and a frame of 1, that leaves the 8x8 middle, and the difference is a ring one
  // pixel thick.
  QRegion inner = *area & area->translated(width, 0) & area->translated(-width, 0) &
                  area->translated(0, height) & area->translated(0, -height);
  const HRGN frame = add_region(*area - inner);
  const BOOL done = FillRgn(handle, frame, brush);
  DeleteObject(frame);
  return done;
}

BOOL InvertRgn(HDC handle, HRGN region) {
  auto dc = find_dc(handle);
  QRegion* area = region_of(region);
  if (dc == nullptr || area == nullptr) return FALSE;
  // The pixels are written directly, without a painter, so clipping has to be applied here: only
  // rectangles of the visible region are touched, which also keeps the loops inside the image.
  const QRegion visible = dc_visible_region(*dc) & *area;
  QImage* target = dc->Target();
  for (const QRect& rect : visible)
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
      // Flips the three colour channels and leaves the top byte alone, so the pixel stays opaque.
      // Inverting the same region twice restores the picture.
      for (int x = rect.left(); x <= rect.right(); ++x) line[x] ^= 0x00FFFFFFu;
    }
  dc->Changed(visible.boundingRect());
  return TRUE;
}

int SelectClipRgn(HDC handle, HRGN region) {
  return ExtSelectClipRgn(handle, region, RGN_COPY);
}

// Combines the program's clip with a region in device coordinates, which is copied. A null region
// is valid only with RGN_COPY and removes the clip. The result describes what remains visible,
// including the surface bounds and the system clip, not just the new clip.
int ExtSelectClipRgn(HDC handle, HRGN region, int mode) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return ERROR;
  tDcState& state = dc->state;
  if (region == nullptr) {
    if (mode != RGN_COPY) return ERROR;
    state.hasClip = false;
    state.clip = QRegion();
    return SIMPLEREGION;
  }
  QRegion* area = region_of(region);
  if (area == nullptr) return ERROR;
  // Without a clip the whole surface counts as the current one, so RGN_DIFF, for instance, cuts a
  // hole in the surface and not in nothing.
  const QRegion current = state.hasClip ? state.clip : QRegion(QRect(QPoint(0, 0), dc->Target()->size()));
  state.clip = mode == RGN_COPY ? *area : combine(current, *area, mode);
  state.hasClip = true;
  return region_kind(dc_visible_region(*dc));
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return ERROR;
  const QRect rect = to_device_rect(*dc, left, top, right, bottom);
  tDcState& state = dc->state;
  // Without an earlier clip the rectangle alone is enough, as dc_visible_region cuts it to the
  // surface anyway. The rectangle is logical and is mapped first, unlike the regions above.
  state.clip = state.hasClip ? (state.clip & rect) : QRegion(rect);
  state.hasClip = true;
  return region_kind(dc_visible_region(*dc));
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return ERROR;
  const QRect rect = to_device_rect(*dc, left, top, right, bottom);
  tDcState& state = dc->state;
  const QRegion current = state.hasClip ? state.clip : QRegion(QRect(QPoint(0, 0), dc->Target()->size()));
  // Subtraction needs something to subtract from, so the surface stands in when no clip is set. On
  // a 100x100 surface, excluding 0,0,100,40 leaves rows 40 to 99.
  state.clip = current - rect;
  state.hasClip = true;
  return region_kind(dc_visible_region(*dc));
}

int OffsetClipRgn(HDC handle, int dx, int dy) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return ERROR;
  if (dc->state.hasClip) {
    const tDcMapping mapping = dc_mapping(dc->state);
    // A distance is scaled but not shifted, so the mapping's offset is left out. With no clip set
    // there is nothing to move.
    dc->state.clip.translate(static_cast<int>(std::lround(dx * mapping.scaleX)),
                             static_cast<int>(std::lround(dy * mapping.scaleY)));
  }
  return region_kind(dc_visible_region(*dc));
}

// Returns the bounds of the visible area in logical units, so a program can compare them with its
// own drawing coordinates.
int GetClipBox(HDC handle, LPRECT rect) {
  auto dc = find_dc(handle);
  if (dc == nullptr || rect == nullptr) return ERROR;
  const QRegion visible = dc_visible_region(*dc);
  *rect = visible.isEmpty() ? RECT{0, 0, 0, 0} : to_logical_rect(*dc, visible.boundingRect());
  return region_kind(visible);
}

// Three results: -1 for a bad handle, 0 when no clip is set, in which case region is left as it
// was, and 1 when the clip was copied into it.
int GetClipRgn(HDC handle, HRGN region) {
  auto dc = find_dc(handle);
  QRegion* target = region_of(region);
  if (dc == nullptr || target == nullptr) return -1;
  if (!dc->state.hasClip) return 0;
  *target = dc->state.clip;
  return 1;
}

BOOL PtVisible(HDC handle, int x, int y) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  return dc_visible_region(*dc).contains(to_device(*dc, x, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC handle, LPCRECT rect) {
  auto dc = find_dc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  return dc_visible_region(*dc).intersects(to_device_rect(*dc, *rect)) ? TRUE : FALSE;
}

// Rectangles.

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
  return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dest, LPCRECT source) {
  if (dest == nullptr || source == nullptr) return FALSE;
  *dest = *source;
  return TRUE;
}

// Negative values shrink the rectangle. The edges aren't sorted afterwards, so shrinking by more
// than half the size turns it inside out, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Inverted rectangles count as empty, and so does a null pointer.
BOOL IsRectEmpty(LPCRECT rect) {
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

// The left and top edges belong to the rectangle, the right and bottom ones don't: with 0,0,10,10
// the point 9,9 is inside and 10,10 is outside. Adjacent rectangles thus never share a point.
BOOL PtInRect(LPCRECT rect, POINT point) {
  return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? TRUE
             : FALSE;
}

BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Worked out in a local first, so dest may be the same rectangle as a or b. Rectangles that
  // merely touch, such as 0 to 10 and 10 to 20, have no area in common, and dest is then zeroed.
  RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
              std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&result)) {
    *dest = {0, 0, 0, 0};
    return FALSE;
  }
  *dest = result;
  return TRUE;
}

BOOL UnionRect(LPRECT dest, LPCRECT a, LPCRECT b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  // An empty rectangle adds nothing, whatever its coordinates: it must not stretch the result
  // towards its position. The union is the smallest rectangle round both, so it can cover points
  // that neither contains.
  if (IsRectEmpty(a)) {
    *dest = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
  } else if (IsRectEmpty(b)) {
    *dest = *a;
  } else {
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
  }
  return IsRectEmpty(dest) ? FALSE : TRUE;
}

BOOL EqualRect(LPCRECT a, LPCRECT b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom
             ? TRUE
             : FALSE;
}

// Multiplies and divides with a 64-bit product, so the intermediate value can't overflow. Both a
// zero denominator and a result that doesn't fit an int give -1, which is also a possible true
// result, for example of -1 * 1 / 1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(number) * numerator;
  long long result = product / denominator;
  // Division truncates towards zero, and the remainder decides the rounding. 7 * 1 / 2 gives 3
  // with remainder 1; twice 1 reaches 2, so the result becomes 4. For -7 the same steps give -3
  // and then -4.
  const long long remainder = product % denominator;
  // Rounds half away from zero.
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(denominator)))
    result += ((product < 0) != (denominator < 0)) ? -1 : 1;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}
