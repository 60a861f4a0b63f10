// GDI drawing: pens and brushes as Qt draws them, raster operations on the raw pixels, lines,
// shapes, paths, pixels, blits and gradient fills.

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

// Selects the 24 colour bits of a QRgb and leaves out the alpha byte. The raster operations use it
// to rebuild an opaque pixel, the transparent blit to compare colours without alpha, and the focus
// frame to invert a pixel.
constexpr QRgb kRgbMask = 0x00FFFFFFu;

// The 16 binary raster operations: bit (pen << 1 | dest) of (code - 1) gives the result bit.
QRgb rop2_combine(int code, QRgb pen, QRgb dest) {
  // The code runs from 1 to 16, so the truth table is the code less one. R2_XORPEN is 7, table 6:
  // the second and third terms apply, giving (~pen & dest) | (pen & ~dest), which is XOR.
  // R2_COPYPEN is 13, table 12: the last two terms join to the pen alone.
  const unsigned table = static_cast<unsigned>(code - 1);
  QRgb result = 0;
  if (table & 1) result |= ~pen & ~dest;
  if (table & 2) result |= ~pen & dest;
  if (table & 4) result |= pen & ~dest;
  if (table & 8) result |= pen & dest;
  // The complemented terms also flip alpha bits, so alpha is thrown away and set to opaque
  // whatever the operation.
  return (result & kRgbMask) | 0xFF000000u;
}

// The 256 ternary raster operations of blits: bit (pattern << 2 | source << 1 | dest) of the
// operation's index byte gives the result bit.
QRgb rop3_combine(unsigned index, QRgb pattern, QRgb source, QRgb dest) {
  // Builds the result as a sum of products, one term for each set bit of the index. For SRCCOPY
  // the index is 0xCC, bits 2, 3, 6 and 7; all four have the source bit set and together cover
  // each pattern and destination value, so the result is the source.
  QRgb result = 0;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (!((index >> bit) & 1)) continue;
    const QRgb p = (bit & 4) ? pattern : ~pattern;
    const QRgb s = (bit & 2) ? source : ~source;
    const QRgb d = (bit & 1) ? dest : ~dest;
    result |= p & s & d;
  }
  return (result & kRgbMask) | 0xFF000000u;
}

// Draws one 8 by 8 cell that a texture brush repeats. The gaps are filled with the background
// colour when opaque and stay fully transparent otherwise, so whatever lies beneath shows through.
// An unknown hatch gives a tile of gaps only.
QImage hatch_tile(int hatch, QColor color, bool opaque, QColor background) {
  QImage tile(8, 8, QImage::Format_ARGB32);
  tile.fill(opaque ? background : QColor(0, 0, 0, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool set = false;
      switch (hatch) {
        case HS_HORIZONTAL:
          set = y == 7;
          break;
        case HS_VERTICAL:
          set = x == 7;
          break;
        case HS_FDIAGONAL:
          set = x == y;
          break;
        case HS_BDIAGONAL:
          set = x == 7 - y;
          break;
        case HS_CROSS:
          set = x == 7 || y == 7;
          break;
        case HS_DIAGCROSS:
          set = x == y || x == 7 - y;
          break;
        default:
          break;
      }
      if (set) tile.setPixelColor(x, y, color);
    }
  return tile;
}

// One pen width has to serve both axes, so it takes the mean of the two scales: 2 and 4 give 3.
// The absolute values matter because a mirrored axis has a negative scale, and 1 with -1 would
// otherwise cancel to 0.
double pen_scale(const tDeviceContext& dc) {
  const tDcMapping mapping = dc_mapping(dc.state);
  return (std::abs(mapping.scaleX) + std::abs(mapping.scaleY)) / 2;
}

QPolygon to_device_polygon(const tDeviceContext& dc, const POINT* points, int count) {
  QPolygon polygon;
  polygon.reserve(count);
  for (int index = 0; index < count; ++index) polygon << to_device(dc, points[index].x, points[index].y);
  return polygon;
}

// Loads the context's pen, background and brush into a painter. Each paint callback given to
// dc_draw has to call this first, because dc_draw opens new painters that know nothing of the
// context's state. The brush origin is converted to device units, since the figures are passed in
// device units too.
void setup(const tDeviceContext& dc, QPainter& painter, bool withBrush) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(dc_pen(dc));
  // The gaps of a styled pen take the background colour in OPAQUE mode.
  painter.setBackgroundMode(dc.state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  painter.setBackground(QBrush(to_qcolor(dc.state.bkColor)));
  painter.setBrush(withBrush ? brush_of(dc, dc.state.brush.get()) : QBrush(Qt::NoBrush));
  painter.setBrushOrigin(to_device(dc, dc.state.brushOrg.x, dc.state.brushOrg.y));
}

// Widens a figure's rectangle by room for its outline. dc_draw clips to the result, so a margin
// that is too small would cut the stroke. A pen 10 pixels wide reaches about 5 pixels beyond the
// edge and gets a margin of 12.
QRect pen_bounds(const tDeviceContext& dc, const QRect& rect) {
  const int margin = std::max(2, dc_pen(dc).width() + 2);
  return rect.adjusted(-margin, -margin, margin, margin);
}

// A shape's rectangle as QPainter outlines it: GDI's right and bottom edges are exclusive.
QRect outline_rect(const QRect& deviceRect) {
  // QPainter's one-pixel outline covers one column and one row more than the rectangle's size. A
  // device rectangle over columns 10 to 19 is 10 wide; it is passed on as 9 wide, and the outline
  // then ends on column 19. The size stops at zero for empty rectangles.
  return QRect(deviceRect.topLeft(),
               QSize(std::max(0, deviceRect.width() - 1), std::max(0, deviceRect.height() - 1)));
}

// While a path is open the figure is collected instead of drawn. A true result tells the caller
// that its work is done and it must not draw. The callback runs before this returns, so it may
// capture the caller's locals by reference.
bool add_to_path(tDeviceContext& dc, const std::function<void(QPainterPath&)>& add) {
  if (!dc.pathOpen) return false;
  add(dc.path);
  return true;
}

// Gives the angle in degrees, counter-clockwise from three o'clock, which is how Qt measures arcs.
// Device y grows downwards, so it is negated: a point straight above the centre gives 90, not -90.
double radial_angle(const QRect& rect, int x, int y) {
  const QPointF center = QRectF(rect).center();
  return std::atan2(-(y - center.y()), x - center.x()) * 180.0 / M_PI;
}

BOOL arc_shape(HDC handle, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
               int yEnd, int kind) {  // 0 arc, 1 pie, 2 chord
  // The start and end points only set directions from the centre and need not lie on the ellipse.
  // The same two angles then serve either the open path or the painter.
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  const QRect rect = to_device_rect(*dc, left, top, right, bottom);
  const QPoint start = to_device(*dc, xStart, yStart);
  const QPoint end = to_device(*dc, xEnd, yEnd);
  const double startAngle = radial_angle(rect, start.x(), start.y());
  double span = radial_angle(rect, end.x(), end.y()) - startAngle;
  // Both angles come from atan2, so their difference is above -360 and one added turn is enough.
  // Start 90 and end 0 give -90, which becomes 270. Equal directions give 0 and become 360, the
  // whole ellipse.
  if (span <= 0) span += 360;  // counter-clockwise, as GDI draws by default
  const QRect outline = outline_rect(rect);
  // QPainter counts arc angles in sixteenths of a degree, so 90 degrees is 1440. QPainterPath
  // takes plain degrees, which is why the path branch uses the unscaled values.
  const int a = static_cast<int>(std::lround(startAngle * 16));
  const int s = static_cast<int>(std::lround(span * 16));
  if (add_to_path(*dc, [&](QPainterPath& path) {
        path.arcMoveTo(outline, startAngle);
        path.arcTo(outline, startAngle, span);
      }))
    return TRUE;
  dc_draw(*dc, pen_bounds(*dc, rect), [&](QPainter& painter) {
    setup(*dc, painter, kind != 0);
    if (kind == 0)
      painter.drawArc(outline, a, s);
    else if (kind == 1)
      painter.drawPie(outline, a, s);
    else
      painter.drawChord(outline, a, s);
  });
  return TRUE;
}

}  // namespace

bool win32::pen_is_null(const tDeviceContext& dc) {
  return !dc.state.pen || dc.state.pen->penStyle == PS_NULL;
}

bool win32::brush_is_null(const tGdiObject* brush) {
  return brush == nullptr || brush->brushStyle == BS_NULL;
}

// Translates the selected pen for Qt at the current mapping. Since it depends on the scale, it has
// to be asked for anew at each drawing rather than kept.
QPen win32::dc_pen(const tDeviceContext& dc) {
  const tGdiObject* pen = dc.state.pen.get();
  if (pen == nullptr || pen->penStyle == PS_NULL) return QPen(Qt::NoPen);
  // Widths 0 and 1 mean one device pixel at any zoom. Wider pens follow the mapping but never
  // vanish: width 3 at scale 0.1 rounds to 0 and is raised to 1.
  const int width =
      pen->penWidth <= 1 ? 1 : std::max(1, static_cast<int>(std::lround(pen->penWidth * pen_scale(dc))));
  QPen qtPen(to_qcolor(pen->color));
  qtPen.setWidth(width);
  // The scaled width decides, not the pen's own, so a wide pen that shrinks to one pixel takes the
  // dash patterns. Qt counts dash lengths in pen widths, which here are pixels: PS_DASH is 18 on,
  // 6 off. Pens that stay wider are drawn solid with round ends and joins.
  if (width <= 1) {
    qtPen.setCapStyle(Qt::FlatCap);  // the end point is not drawn, as in GDI
    switch (pen->penStyle) {
      case PS_DASH:
        qtPen.setDashPattern({18, 6});
        break;
      case PS_DOT:
        qtPen.setDashPattern({3, 3});
        break;
      case PS_DASHDOT:
        qtPen.setDashPattern({9, 6, 3, 6});
        break;
      case PS_DASHDOTDOT:
        qtPen.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
      default:
        break;
    }
  } else {
    qtPen.setCapStyle(Qt::RoundCap);
    qtPen.setJoinStyle(Qt::RoundJoin);
  }
  return qtPen;
}

// The hatch tile takes in the background mode and colour of the moment, so a brush built here is
// right only for the current drawing and should not be cached across state changes.
QBrush win32::brush_of(const tDeviceContext& dc, const tGdiObject* brush) {
  if (brush_is_null(brush)) return QBrush(Qt::NoBrush);
  switch (brush->brushStyle) {
    case BS_HATCHED:
      return QBrush(hatch_tile(brush->hatch, to_qcolor(brush->color), dc.state.bkMode == OPAQUE,
                               to_qcolor(dc.state.bkColor)));
    case BS_PATTERN:
      return QBrush(brush->pattern);
    default:
      // A brush tied to a system colour looks it up at each use; a negative sysColor means the
      // brush carries its own colour.
      return QBrush(to_qcolor(brush->sysColor >= 0 ? sys_color(brush->sysColor) : brush->color));
  }
}

// Runs the paint callback once for a recorder, if the device has one, and once for the surface or
// a mask. The callback may therefore run twice, or not at all, and must paint the same figure each
// time with no side effects. It works in device coordinates, and pixels outside bounds are lost on
// the surface.
void win32::dc_draw(tDeviceContext& dc, const QRect& bounds, const std::function<void(QPainter&)>& paint) {
  QImage* target = dc.Target();
  const QRegion visible = dc_visible_region(dc);
  const QRegion area = visible & bounds;
  if (QPaintDevice* recorder = dc.device ? dc.device->Recorder() : nullptr;
      recorder && dc.state.rop2 != R2_NOP) {
    // This comes before the test for an empty area, so a recorder also receives figures that touch
    // no visible pixel of the surface.
    QPainter painter(recorder);  // a recording keeps the whole figure, not the raster operation
    if (dc.device->RecordsClip()) painter.setClipRegion(visible);
    paint(painter);
  }
  if (area.isEmpty() || dc.state.rop2 == R2_NOP) return;
  if (dc.state.rop2 == R2_COPYPEN) {
    QPainter painter(target);
    painter.setClipRegion(area);
    paint(painter);
    dc.Changed(area.boundingRect());
    return;
  }
  // Other raster operations: draw a mask, then combine its pixels with the surface bit by bit,
  // so that drawing the same figure twice with R2_XORPEN or R2_NOT restores the pixels exactly.
  const QRect box = area.boundingRect();
  // The mask covers only the bounding box of the visible part, to keep the per-pixel work small.
  QImage mask(box.size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  {
    QPainter painter(&mask);
    // Moves the box's corner to the mask's origin so that the callback can go on using device
    // coordinates. It has to precede the clip, which is given in those coordinates too.
    painter.translate(-box.topLeft());
    painter.setClipRegion(area);
    // Source mode stores the pen and brush colours as they are instead of blending them with the
    // transparent mask, so the raster operation gets exact operands.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    paint(painter);
  }
  // The rectangles of a QRegion do not overlap, so each pixel is combined once. With XOR, a second
  // pass over a pixel would undo the first.
  for (const QRect& rect : area) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
      const auto* maskLine = reinterpret_cast<const QRgb*>(mask.constScanLine(y - box.top()));
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QRgb source = maskLine[x - box.left()];
        // A mask pixel that is mostly transparent was not painted, for example a gap in a hatch,
        // and its surface pixel stays as it was.
        if (qAlpha(source) < 128) continue;
        line[x] = rop2_combine(dc.state.rop2, source, line[x]);
      }
    }
  }
  dc.Changed(box);
}

namespace {

// A left-to-right row in a thin solid pen, copied onto a plain raster: the pixels QPainter would
// set (from the first point up to, not including, the last), written straight into the surface.
// A small diagram draws every label as such a row, tens of thousands in one frame, and opening a
// painter for each of them cost most of the frame. Anything else goes through dc_draw.
bool draw_plain_row(tDeviceContext& dc, const QPoint& from, const QPoint& to) {
  // Returns false to hand the line over to dc_draw, and true when nothing is left to do, which
  // includes a row that is wholly clipped away. It must test everything that it cannot reproduce:
  // pen style and width, direction, raster operation, recorder and pixel format.
  const tGdiObject* pen = dc.state.pen.get();
  if (pen == nullptr || pen->penStyle != PS_SOLID || pen->penWidth > 1) return false;
  if (from.y() != to.y() || from.x() >= to.x() || dc.state.rop2 != R2_COPYPEN) return false;
  if (dc.device != nullptr && dc.device->Recorder() != nullptr) return false;
  QImage* target = dc.Target();
  if (target->format() != QImage::Format_RGB32) return false;
  // This QRect constructor takes both corners as inclusive, so the last point is pulled back by
  // one. A line from (5,3) to (9,3) sets columns 5 to 8.
  const QRect row(from, QPoint(to.x() - 1, from.y()));
  // The pixels are written through a raw pointer with no checks by QPainter, so the row is also
  // cut to the image's own rectangle.
  const QRegion drawn = dc_visible_region(dc) & (row & target->rect());
  if (drawn.isEmpty()) return true;
  const QRgb colour = to_qcolor(pen->color).rgb();
  for (const QRect& part : drawn) {
    auto* line = reinterpret_cast<QRgb*>(target->scanLine(part.top()));
    std::fill(line + part.left(), line + part.right() + 1, colour);
  }
  dc.Changed(drawn.boundingRect());
  return true;
}

}  // namespace

// The position is kept in logical units and mapped only when a line is drawn, so a change of
// mapping in between moves the starting point. An open path, by contrast, stores device points at
// once.
BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = {x, y};
  if (dc->pathOpen) dc->path.moveTo(to_device(*dc, x, y));
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, LPPOINT point) {
  auto dc = find_dc(handle);
  if (dc == nullptr || point == nullptr) return FALSE;
  *point = dc->state.position;
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  const QPoint from = to_device(*dc, dc->state.position.x, dc->state.position.y);
  const QPoint to = to_device(*dc, x, y);
  // Moves the position before any of the early returns, so it also advances when the line only
  // goes into a path or the pen is null. The old position has already been mapped into `from`.
  dc->state.position = {x, y};
  if (add_to_path(*dc, [&](QPainterPath& path) {
        // An empty QPainterPath would begin its first line at (0,0). Starting at the current
        // position covers a path opened without a MoveToEx after it.
        if (path.elementCount() == 0) path.moveTo(from);
        path.lineTo(to);
      }))
    return TRUE;
  if (pen_is_null(*dc)) return TRUE;
  if (draw_plain_row(*dc, from, to)) return TRUE;
  // The line may run leftwards or upwards, so the rectangle is normalized before it serves as
  // bounds.
  dc_draw(*dc, pen_bounds(*dc, QRect(from, to).normalized()), [&](QPainter& painter) {
    setup(*dc, painter, false);
    painter.drawLine(from, to);
  });
  return TRUE;
}

// Neither reads nor moves the current position; PolylineTo adds that behaviour around it.
BOOL Polyline(HDC handle, const POINT* points, int count) {
  auto dc = find_dc(handle);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  const QPolygon polygon = to_device_polygon(*dc, points, count);
  if (add_to_path(*dc, [&](QPainterPath& path) { path.addPolygon(polygon); })) return TRUE;
  if (pen_is_null(*dc)) return TRUE;
  dc_draw(*dc, pen_bounds(*dc, polygon.boundingRect()), [&](QPainter& painter) {
    setup(*dc, painter, false);
    painter.drawPolyline(polygon);
  });
  return TRUE;
}

BOOL PolylineTo(HDC handle, const POINT* points, DWORD count) {
  auto dc = find_dc(handle);
  if (dc == nullptr || points == nullptr || count == 0) return FALSE;
  // Putting the current position first means that even a single point makes a valid polyline of
  // two. Only the given points then count for the new position.
  std::vector<POINT> all{dc->state.position};
  all.insert(all.end(), points, points + count);
  const BOOL done = Polyline(handle, all.data(), static_cast<int>(all.size()));
  dc->state.position = points[count - 1];
  return done;
}

BOOL PolyBezier(HDC handle, const POINT* points, DWORD count) {
  auto dc = find_dc(handle);
  // A chain of curves needs one start point and three more for each curve, so 4, 7 or 10 points
  // are valid and 5 is refused. Refusing fewer than 4 first also keeps count - 1 from wrapping at
  // zero.
  if (dc == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return FALSE;
  QPainterPath curve(to_device(*dc, points[0].x, points[0].y));
  // Each curve starts where the last one ended. With 7 points the index takes 1 and 4, reading
  // points 1 to 3 and 4 to 6.
  for (DWORD index = 1; index + 2 < count; index += 3)
    curve.cubicTo(to_device(*dc, points[index].x, points[index].y),
                  to_device(*dc, points[index + 1].x, points[index + 1].y),
                  to_device(*dc, points[index + 2].x, points[index + 2].y));
  if (add_to_path(*dc, [&](QPainterPath& path) { path.addPath(curve); })) return TRUE;
  dc_draw(*dc, pen_bounds(*dc, curve.boundingRect().toAlignedRect()), [&](QPainter& painter) {
    setup(*dc, painter, false);
    painter.drawPath(curve);
  });
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  INT counts[1] = {count};
  return PolyPolygon(handle, points, counts, 1);
}

BOOL PolyPolygon(HDC handle, const POINT* points, const INT* counts, int polygons) {
  auto dc = find_dc(handle);
  if (dc == nullptr || points == nullptr || counts == nullptr || polygons < 1) return FALSE;
  // All polygons go into one path so that the fill rule sees them together: under the odd-even
  // rule an inner polygon cuts a hole in an outer one, which separate drawing could not do.
  QPainterPath shape;
  shape.setFillRule(dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  int offset = 0;
  for (int polygon = 0; polygon < polygons; ++polygon) {
    // A polygon that is too short fails the whole call, and as nothing has been drawn or added to
    // the open path yet, no partial figure is left behind.
    if (counts[polygon] < 2) return FALSE;
    QPolygon outline = to_device_polygon(*dc, points + offset, counts[polygon]);
    // addPolygon leaves the outline open, so the first point is repeated to give the pen its
    // closing edge.
    outline << outline.first();
    shape.addPolygon(outline);
    // The polygons lie one after another in the points array: with counts 4 and 3, the second
    // begins at points[4].
    offset += counts[polygon];
  }
  if (add_to_path(*dc, [&](QPainterPath& path) { path.addPath(shape); })) return TRUE;
  dc_draw(*dc, pen_bounds(*dc, shape.boundingRect().toAlignedRect()), [&](QPainter& painter) {
    setup(*dc, painter, true);
    painter.drawPath(shape);
  });
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  const QRect rect = to_device_rect(*dc, left, top, right, bottom);
  if (add_to_path(*dc, [&](QPainterPath& path) { path.addRect(outline_rect(rect)); })) return TRUE;
  if (rect.isEmpty()) return TRUE;
  dc_draw(*dc, pen_bounds(*dc, rect), [&](QPainter& painter) {
    setup(*dc, painter, true);
    if (pen_is_null(*dc))
      painter.fillRect(outline_rect(rect), painter.brush());  // one pixel smaller without a pen
    else
      painter.drawRect(outline_rect(rect));
  });
  return TRUE;
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int width, int height) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  const QRect rect = to_device_rect(*dc, left, top, right, bottom);
  const tDcMapping mapping = dc_mapping(dc->state);
  // The width and height given are the full axes of the corner ellipse, while Qt wants radii, so
  // each is scaled by its own axis and halved: a width of 20 at scale 2 gives a radius of 20.
  // Negative scales and sizes count by magnitude.
  const double rx = std::abs(width * mapping.scaleX) / 2;
  const double ry = std::abs(height * mapping.scaleY) / 2;
  if (add_to_path(*dc, [&](QPainterPath& path) { path.addRoundedRect(outline_rect(rect), rx, ry); }))
    return TRUE;
  dc_draw(*dc, pen_bounds(*dc, rect), [&](QPainter& painter) {
    setup(*dc, painter, true);
    painter.drawRoundedRect(outline_rect(rect), rx, ry);
  });
  return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  const QRect rect = to_device_rect(*dc, left, top, right, bottom);
  if (add_to_path(*dc, [&](QPainterPath& path) { path.addEllipse(outline_rect(rect)); })) return TRUE;
  dc_draw(*dc, pen_bounds(*dc, rect), [&](QPainter& painter) {
    setup(*dc, painter, true);
    painter.drawEllipse(outline_rect(rect));
  });
  return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return arc_shape(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, 0);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return arc_shape(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, 1);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return arc_shape(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, 2);
}

int FillRect(HDC handle, LPCRECT rect, HBRUSH brush) {
  auto dc = find_dc(handle);
  if (dc == nullptr || rect == nullptr) return 0;
  fill_with_brush(*dc, to_device_rect(*dc, *rect), brush);
  return 1;
}

int FrameRect(HDC handle, LPCRECT rect, HBRUSH brush) {
  auto dc = find_dc(handle);
  if (dc == nullptr || rect == nullptr) return 0;
  const QRect outer = to_device_rect(*dc, *rect);
  if (outer.isEmpty()) return 1;
  // Four strips, each one device pixel thick at any zoom, make up the frame. QRect's bottom and
  // right are the last pixels inside, so the strips stay within the rectangle.
  fill_with_brush(*dc, QRect(outer.left(), outer.top(), outer.width(), 1), brush);
  fill_with_brush(*dc, QRect(outer.left(), outer.bottom(), outer.width(), 1), brush);
  fill_with_brush(*dc, QRect(outer.left(), outer.top(), 1, outer.height()), brush);
  fill_with_brush(*dc, QRect(outer.right(), outer.top(), 1, outer.height()), brush);
  return 1;
}

BOOL InvertRect(HDC handle, LPCRECT rect) {
  auto dc = find_dc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  const QRect area = to_device_rect(*dc, *rect);
  // The inversion runs before the rectangle is tested, so the test affects only the return value.
  // isNull holds only when both sides are zero: a rectangle with no width but some height does not
  // turn the result into FALSE.
  return PatBlt(handle, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                DSTINVERT) &&
         !area.isNull();
}

BOOL DrawFocusRect(HDC handle, LPCRECT rect) {
  auto dc = find_dc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  // A dotted frame drawn with XOR, so that a second call takes it away.
  const QRect area = to_device_rect(*dc, *rect);
  QImage* target = dc->Target();
  const QRegion visible = dc_visible_region(*dc);
  auto flip = [&](int x, int y) {
    // The dots follow the parity of the surface coordinates, not the rectangle's corner, so the
    // same rectangle always hits the same pixels.
    if (((x + y) & 1) == 0 && visible.contains(QPoint(x, y)))
      target->setPixel(x, y, target->pixel(x, y) ^ kRgbMask);
  };
  for (int x = area.left(); x <= area.right(); ++x) {
    flip(x, area.top());
    // A frame one pixel high has the same row as top and bottom. Flipping it twice would erase it,
    // hence the test; the column loop below does likewise for a frame one pixel wide.
    if (area.bottom() != area.top()) flip(x, area.bottom());
  }
  // Leaves out the first and last rows, whose corner pixels the loop above has already flipped.
  for (int y = area.top() + 1; y < area.bottom(); ++y) {
    flip(area.left(), y);
    if (area.right() != area.left()) flip(area.right(), y);
  }
  dc->Changed(area);
  return TRUE;
}

// Writes the colour directly, without the raster operation. A point outside the visible region
// changes nothing and gives CLR_INVALID.
COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return CLR_INVALID;
  const QPoint point = to_device(*dc, x, y);
  if (!dc_visible_region(*dc).contains(point)) return CLR_INVALID;
  dc->Target()->setPixel(point, 0xFF000000u | qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
  if (QPaintDevice* recorder = dc->device ? dc->device->Recorder() : nullptr) {
    QPainter painter(recorder);
    painter.fillRect(QRect(point, QSize(1, 1)), to_qcolor(color));
  }
  dc->Changed(QRect(point, QSize(1, 1)));
  return color & kRgbMask;
}

COLORREF GetPixel(HDC handle, int x, int y) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return CLR_INVALID;
  const QPoint point = to_device(*dc, x, y);
  // Only the surface's edges limit reading, not the clip: a pixel that SetPixel refuses because it
  // is clipped can still be read here.
  if (!QRect(QPoint(0, 0), dc->Target()->size()).contains(point)) return CLR_INVALID;
  return from_qrgb(dc->Target()->pixel(point));
}

// Paths.

BOOL BeginPath(HDC handle) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  // Drops any earlier path. From here until EndPath the figures that go through add_to_path are
  // collected in device coordinates, so a later change of mapping does not move them.
  dc->path = QPainterPath();
  dc->pathOpen = true;
  dc->pathReady = false;
  return TRUE;
}

BOOL EndPath(HDC handle) {
  auto dc = find_dc(handle);
  if (dc == nullptr || !dc->pathOpen) return FALSE;
  // A path is either open or ready, never both. Being ready is what render_path and SelectClipPath
  // demand, and each of them uses the path up.
  dc->pathOpen = false;
  dc->pathReady = true;
  return TRUE;
}

BOOL AbortPath(HDC handle) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  // Succeeds whether or not a path exists and returns the context to direct drawing.
  dc->pathOpen = dc->pathReady = false;
  dc->path = QPainterPath();
  return TRUE;
}

BOOL CloseFigure(HDC handle) {
  auto dc = find_dc(handle);
  if (dc == nullptr || !dc->pathOpen) return FALSE;
  dc->path.closeSubpath();
  return TRUE;
}

static BOOL render_path(HDC handle, bool stroke, bool fill) {
  auto dc = find_dc(handle);
  if (dc == nullptr || !dc->pathReady) return FALSE;
  // Works on a copy because the context's path is cleared before drawing: a path can be rendered
  // once, and a second call returns FALSE. The fill mode is the one in force now, not the one at
  // BeginPath.
  QPainterPath path = dc->path;
  path.setFillRule(dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  dc->pathReady = false;
  dc->path = QPainterPath();
  dc_draw(*dc, pen_bounds(*dc, path.boundingRect().toAlignedRect()), [&](QPainter& painter) {
    setup(*dc, painter, fill);
    // Has to come after setup, which selects the context's pen.
    if (!stroke) painter.setPen(Qt::NoPen);
    if (fill) {
      // Filling closes the last open figure, so StrokeAndFillPath also draws that closing edge,
      // while StrokePath alone leaves the figure open.
      QPainterPath closed = path;
      closed.closeSubpath();
      painter.drawPath(closed);
    } else {
      painter.drawPath(path);
    }
  });
  return TRUE;
}

BOOL StrokePath(HDC dc) {
  return render_path(dc, true, false);
}

BOOL FillPath(HDC dc) {
  return render_path(dc, false, true);
}

BOOL StrokeAndFillPath(HDC dc) {
  return render_path(dc, true, true);
}

BOOL SelectClipPath(HDC handle, int mode) {
  auto dc = find_dc(handle);
  if (dc == nullptr || !dc->pathReady) return FALSE;
  // The path already holds device points, so its interior becomes the clip without another
  // mapping, rounded to whole pixels.
  const QRegion area(dc->path.toFillPolygon().toPolygon(),
                     dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(region, region, region, RGN_COPY);
  // The new region is only a carrier: its empty rectangle is replaced by the path's area, so that
  // ExtSelectClipRgn can combine it with the present clip by the given mode.
  find_object(region)->region = area;
  ExtSelectClipRgn(handle, region, mode);
  DeleteObject(region);
  dc->pathReady = false;
  dc->path = QPainterPath();
  return TRUE;
}

// Blits.

static BOOL blit(HDC destHandle, const QRect& destRect, HDC sourceHandle, QRect sourceRect, DWORD rop,
                 bool transparent, QRgb transparentColor) {
  auto dest = find_dc(destHandle);
  if (dest == nullptr) return FALSE;
  // The third byte of the operation code is its truth table: SRCCOPY, 0x00CC0020, gives 0xCC.
  const unsigned index = (rop >> 16) & 0xFF;
  // Compares the table entries that differ only in the source bit, which lie two places apart; if
  // any pair differs, the source matters. For 0xCC the masked value is 0x33, so a source is
  // needed; for PATCOPY, 0xF0, it is 0, so a null source handle is accepted.
  const bool usesSource = ((index >> 2) ^ index) & 0x33;
  // The same test for the pattern, whose paired entries lie four places apart: 0xF0 gives 0x0F and
  // 0xCC gives 0.
  const bool usesPattern = ((index >> 4) ^ index) & 0x0F;
  QImage source;
  if (usesSource || transparent) {
    auto sourceDc = find_dc(sourceHandle);
    if (sourceDc == nullptr) return FALSE;
    // The copy is taken before the destination is touched, so a blit within one surface, such as a
    // scroll, reads the old pixels even where the two rectangles overlap.
    source = sourceDc->Target()->copy(sourceRect);  // out-of-range pixels come back black
    // After this, source and destination pixels match one to one. The fast transformation picks
    // existing pixels rather than blending them, so a transparent key colour is still matched
    // exactly after stretching.
    if (source.size() != destRect.size())
      source = source.scaled(destRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    source = source.convertToFormat(QImage::Format_RGB32);
  }
  QImage pattern;
  if (usesPattern) {
    pattern = QImage(destRect.size(), QImage::Format_RGB32);
    // White is what the operation sees as the pattern wherever the brush paints nothing, as with a
    // null brush or the gaps of a transparent hatch.
    pattern.fill(Qt::white);
    QPainter painter(&pattern);
    const QPoint origin = to_device(*dest, dest->state.brushOrg.x, dest->state.brushOrg.y);
    // Pixel (0,0) of this image is the destination's corner, so the origin is shifted by that
    // corner. The pattern then stays fixed to the surface, and neighbouring blits join without a
    // seam.
    painter.setBrushOrigin(origin - destRect.topLeft());
    painter.fillRect(pattern.rect(), brush_of(*dest, dest->state.brush.get()));
  }
  QImage* target = dest->Target();
  const QRegion area = dc_visible_region(*dest) & destRect;
  for (const QRect& rect : area) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
      const int sy = y - destRect.top();
      const auto* sourceLine =
          source.isNull() ? nullptr : reinterpret_cast<const QRgb*>(source.constScanLine(sy));
      const auto* patternLine =
          pattern.isNull() ? nullptr : reinterpret_cast<const QRgb*>(pattern.constScanLine(sy));
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const int sx = x - destRect.left();
        // An operand that was not loaded is read as 0, which cannot alter the result because the
        // operation was found not to depend on it.
        const QRgb s = sourceLine ? sourceLine[sx] : 0;
        // The transparent mode does not use the raster operation: pixels of the key colour are
        // skipped and the others are copied as opaque.
        if (transparent) {
          if ((s & kRgbMask) != transparentColor) line[x] = s | 0xFF000000u;
          continue;
        }
        line[x] = rop3_combine(index, patternLine ? patternLine[sx] : 0, s, line[x]);
      }
    }
  }
  if (QPaintDevice* recorder = dest->device ? dest->device->Recorder() : nullptr;
      recorder && !area.isEmpty()) {
    const QRect box = area.boundingRect();
    QPainter painter(recorder);  // a recording keeps the pixels the blit produced
    painter.drawImage(box.topLeft(), target->copy(box));
  }
  dest->Changed(area.boundingRect());
  return TRUE;
}

static QRect logical_extent_to_device(const tDeviceContext& dc, int x, int y, int width, int height) {
  // The far corner is computed in logical units before mapping, so position and extent go through
  // the mapping together.
  return to_device_rect(dc, x, y, x + width, y + height);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
  auto destDc = find_dc(dest);
  if (destDc == nullptr) return FALSE;
  const QRect destRect = logical_extent_to_device(*destDc, x, y, width, height);
  // Without a source context this is only a placeholder: blit fails if the operation needs a
  // source and ignores the rectangle if not.
  QRect sourceRect = destRect;
  // The source rectangle goes through the source's own mapping: a bitmap on a plain memory
  // context drawn into a zoomed one is stretched, as the platform does, not read past its edge.
  if (auto sourceDc = find_dc(source))
    sourceRect = logical_extent_to_device(*sourceDc, xSource, ySource, width, height);
  return blit(dest, destRect, source, sourceRect, rop, false, 0);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int widthSource, int heightSource, DWORD rop) {
  auto destDc = find_dc(dest);
  auto sourceDc = find_dc(source);
  if (destDc == nullptr || sourceDc == nullptr) return FALSE;
  const QRect destRect = logical_extent_to_device(*destDc, x, y, width, height);
  const QRect sourceRect = logical_extent_to_device(*sourceDc, xSource, ySource, widthSource, heightSource);
  QImage mirrored;
  // Negative extents mirror the picture.
  const bool flipX = (width < 0) != (widthSource < 0);
  const bool flipY = (height < 0) != (heightSource < 0);
  if (!flipX && !flipY) return blit(dest, destRect, source, sourceRect, rop, false, 0);
  // blit knows nothing of mirroring, so the flipped pixels are put into a temporary context and
  // blitted from there. Its image starts at (0,0), which is why the image's own rectangle serves
  // as the source. Both the bitmap and the context are deleted again before returning.
  const HDC scratch = CreateCompatibleDC(nullptr);
  auto scratchDc = find_dc(scratch);
  scratchDc->bitmap = make_object(tGdiObject::tKind::Bitmap);
  scratchDc->bitmap->image =
      sourceDc->Target()->copy(sourceRect).mirrored(flipX, flipY).convertToFormat(QImage::Format_RGB32);
  const BOOL done = blit(dest, destRect, scratch, scratchDc->bitmap->image.rect(), rop, false, 0);
  DeleteObject(scratchDc->bitmap->handle);
  DeleteDC(scratch);
  return done;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                    int widthSource, int heightSource, UINT transparent) {
  auto destDc = find_dc(dest);
  auto sourceDc = find_dc(source);
  // Negative extents are refused here, so unlike StretchBlt this function never mirrors.
  if (destDc == nullptr || sourceDc == nullptr || width <= 0 || height <= 0 || widthSource <= 0 ||
      heightSource <= 0)
    return FALSE;
  const QRect destRect = logical_extent_to_device(*destDc, x, y, width, height);
  const QRect sourceRect = logical_extent_to_device(*sourceDc, xSource, ySource, widthSource, heightSource);
  // A COLORREF keeps red in its lowest byte and a QRgb keeps it in the third, so the key is
  // rebuilt: 0x0000FF becomes 0xFF0000. The alpha byte is removed because blit compares colours
  // without it.
  const QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent)) & kRgbMask;
  return blit(dest, destRect, source, sourceRect, SRCCOPY, true, key);
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  const unsigned index = (rop >> 16) & 0xFF;
  // The same source test as in blit. PATCOPY and DSTINVERT pass; SRCCOPY is refused here, before
  // blit would look for a source context.
  if (((index >> 2) ^ index) & 0x33) return FALSE;  // a pattern operation never reads a source
  return blit(handle, logical_extent_to_device(*dc, x, y, width, height), nullptr, QRect(), rop, false, 0);
}

// Gradients.

namespace {

QRgb mix(const TRIVERTEX& a, const TRIVERTEX& b, double t) {
  auto channel = [t](COLOR16 from, COLOR16 to) {
    // Vertex colours have 16 bits per channel, and the high byte is the 8-bit value. From 0 to
    // 0xFF00 at t = 0.5 gives 127.5, rounded to 128. With t from 0 to 1 the result stays within a
    // byte.
    return static_cast<int>(std::lround(((from >> 8) * (1 - t)) + ((to >> 8) * t)));
  };
  return qRgb(channel(a.Red, b.Red), channel(a.Green, b.Green), channel(a.Blue, b.Blue));
}

}  // namespace

// A recording (a printer's page, a metafile) takes the pixels a gradient produced in the part of
// the raster it covered: the shading is computed here, not by the recording's reader.
static void record_pixels(tDeviceContext& dc, const QRegion& covered) {
  QPaintDevice* recorder = dc.device ? dc.device->Recorder() : nullptr;
  if (recorder == nullptr || covered.isEmpty()) return;
  QPainter painter(recorder);
  // Has to run after the pixels are written, since it reads them back from the surface. Copying
  // rectangle by rectangle leaves out pixels that lie within the bounding box but were not
  // covered.
  for (const QRect& part : covered) painter.drawImage(part.topLeft(), dc.Target()->copy(part));
}

BOOL GradientFill(HDC handle, TRIVERTEX* vertices, ULONG_PTR vertexCount, LPVOID mesh, ULONG_PTR meshCount,
                  ULONG_PTR mode) {
  auto dc = find_dc(handle);
  if (dc == nullptr || vertices == nullptr || mesh == nullptr) return FALSE;
  QImage* target = dc->Target();
  const QRegion visible = dc_visible_region(*dc);
  if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
    auto* rects = static_cast<GRADIENT_RECT*>(mesh);
    for (ULONG_PTR index = 0; index < meshCount; ++index) {
      // Indices are checked entry by entry, so a bad one ends the call with FALSE while the
      // rectangles before it stay drawn.
      if (rects[index].UpperLeft >= vertexCount || rects[index].LowerRight >= vertexCount) return FALSE;
      const TRIVERTEX& a = vertices[rects[index].UpperLeft];
      const TRIVERTEX& b = vertices[rects[index].LowerRight];
      const QRect rect = to_device_rect(*dc, a.x, a.y, b.x, b.y);
      const bool horizontal = mode == GRADIENT_FILL_RECT_H;
      // The vertices' own device positions are kept beside the rectangle because they tell which
      // way the colours run.
      const QPoint first = to_device(*dc, a.x, a.y);
      const QPoint last = to_device(*dc, b.x, b.y);
      const int span = horizontal ? last.x() - first.x() : last.y() - first.y();
      // One colour per column (or row) of the rectangle, mixed once and copied along.
      const int start = horizontal ? rect.left() : rect.top();
      const int count = horizontal ? rect.width() : rect.height();
      std::vector<QRgb> shades(static_cast<size_t>(std::max(0, count)));
      for (int step = 0; step < count; ++step) {
        const int offset = start + step - (horizontal ? first.x() : first.y());
        // The sign of the span cancels out: from x 100 to x 0, column 25 has offset -75 over -100,
        // so t is 0.75. Over a span of 100, columns 0 to 99 reach only 0.99, as the far edge is
        // exclusive. A zero span takes the first colour instead of dividing by zero.
        const double t = span == 0 ? 0 : std::clamp(static_cast<double>(offset) / span, 0.0, 1.0);
        shades[static_cast<size_t>(step)] = mix(a, b, t);
      }
      // Each part lies inside the rectangle, so subtracting start always gives a valid index into
      // the shades.
      for (const QRect& part : visible& rect)
        for (int y = part.top(); y <= part.bottom(); ++y) {
          auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
          if (horizontal)
            std::copy(shades.begin() + (part.left() - start), shades.begin() + (part.right() + 1 - start),
                      line + part.left());
          else
            std::fill(line + part.left(), line + part.right() + 1, shades[static_cast<size_t>(y - start)]);
        }
      record_pixels(*dc, visible & rect);
      dc->Changed(rect);
    }
    return TRUE;
  }
  if (mode != GRADIENT_FILL_TRIANGLE) return FALSE;
  auto* triangles = static_cast<GRADIENT_TRIANGLE*>(mesh);
  for (ULONG_PTR index = 0; index < meshCount; ++index) {
    const GRADIENT_TRIANGLE& triangle = triangles[index];
    if (triangle.Vertex1 >= vertexCount || triangle.Vertex2 >= vertexCount || triangle.Vertex3 >= vertexCount)
      return FALSE;
    const TRIVERTEX* corners[3] = {&vertices[triangle.Vertex1], &vertices[triangle.Vertex2],
                                   &vertices[triangle.Vertex3]};
    QPointF points[3];
    for (int corner = 0; corner < 3; ++corner)
      points[corner] = to_device(*dc, corners[corner]->x, corners[corner]->y);
    // Twice the signed area of the triangle; its sign depends on the order of the corners. Zero
    // means that the corners lie on one line, and skipping the triangle avoids a division by zero
    // below.
    const double area = (points[1].x() - points[0].x()) * (points[2].y() - points[0].y()) -
                        (points[2].x() - points[0].x()) * (points[1].y() - points[0].y());
    if (area == 0) continue;
    QPolygon outline;
    for (const QPointF& point : points) outline << point.toPoint();
    const QRect bounds = outline.boundingRect();
    for (const QRect& part : visible& bounds)
      for (int y = part.top(); y <= part.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
        for (int x = part.left(); x <= part.right(); ++x) {
          // The colour is sampled at the pixel's centre, not at its corner.
          const double px = x + 0.5;
          const double py = y + 0.5;
          // Each weight is the signed area of the triangle opposite its corner as a share of the
          // whole: 1 at that corner, 0 on the facing edge. Dividing by the signed area makes the
          // weights positive inside for either corner order.
          const double w0 =
              ((points[1].x() - px) * (points[2].y() - py) - (points[2].x() - px) * (points[1].y() - py)) /
              area;
          const double w1 =
              ((points[2].x() - px) * (points[0].y() - py) - (points[0].x() - px) * (points[2].y() - py)) /
              area;
          const double w2 = 1 - w0 - w1;
          // A negative weight means that the centre is outside. Zero counts as inside, so a centre
          // on an edge shared by two triangles is painted by both, and the later one wins.
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          auto channel = [&](COLOR16 TRIVERTEX::*field) {
            // Mixes the high bytes of the three corners. At the centroid each weight is a third,
            // so channels of 255, 0 and 0 give 85. The clamp absorbs small rounding errors in the
            // weights.
            const double value = w0 * (corners[0]->*field >> 8) + w1 * (corners[1]->*field >> 8) +
                                 w2 * (corners[2]->*field >> 8);
            return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
          };
          line[x] = qRgb(channel(&TRIVERTEX::Red), channel(&TRIVERTEX::Green), channel(&TRIVERTEX::Blue));
        }
      }
    record_pixels(*dc, visible & QRegion(outline));
    dc->Changed(bounds);
  }
  return TRUE;
}
