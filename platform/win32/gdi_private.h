#pragma once
// Helpers shared by the GDI sources: mapping logical to device units, the clip of a device
// context, Qt pens, brushes and fonts of the selected objects, and drawing with a raster
// operation. Only the layer's .cpp files include it.

#include <QFont>
#include <QPainter>
#include <functional>

#include "platform/win32/win_private.h"

namespace win32 {

// Logical-to-device scale and offset of a context: device = (logical - windowOrg) * scale +
// viewportOrg.
struct tDcMapping {
  double scaleX = 1;
  double scaleY = 1;
  double offsetX = 0;
  double offsetY = 0;
  QPointF ToDevice(double x, double y) const { return {x * scaleX + offsetX, y * scaleY + offsetY}; }
  QPointF ToLogical(double x, double y) const { return {(x - offsetX) / scaleX, (y - offsetY) / scaleY}; }
};
tDcMapping dc_mapping(const tDcState& state);
QPoint to_device(const tDeviceContext& dc, int x, int y);
// A logical rectangle in device units: normalised, right and bottom exclusive.
QRect to_device_rect(const tDeviceContext& dc, int left, int top, int right, int bottom);
QRect to_device_rect(const tDeviceContext& dc, const RECT& rect);
RECT to_logical_rect(const tDeviceContext& dc, const QRect& deviceRect);
// Where drawing may land, in device units (the surface, the paint update and the clip region).
QRegion dc_visible_region(tDeviceContext& dc);
// Pen and brush of the context as Qt draws them (device units).
QPen dc_pen(const tDeviceContext& dc);
QBrush brush_of(const tDeviceContext& dc, const tGdiObject* brush);
bool pen_is_null(const tDeviceContext& dc);
bool brush_is_null(const tGdiObject* brush);
// Draws with the context's raster operation: straight for R2_COPYPEN, else through a mask whose
// pixels combine with the surface bit by bit. bounds limits the work (device units).
void dc_draw(tDeviceContext& dc, const QRect& bounds, const std::function<void(QPainter&)>& paint);
// The Qt font of the selected font at the context's scale.
QFont dc_font(const tDeviceContext& dc);
QColor to_qcolor(COLORREF color);
COLORREF from_qrgb(QRgb rgb);
tGdiRef make_object(tGdiObject::tKind kind);

}  // namespace win32
