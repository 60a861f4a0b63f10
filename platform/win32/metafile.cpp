/*
 * Records drawing as an enhanced metafile (EMF) and keeps finished metafiles in memory under
 * handles. CreateEnhMetaFileA makes a device context whose device pairs a raster surface with a Qt
 * paint engine; the engine turns painter calls into libuemf records and appends them to one shared
 * collector, which also gathers the drawn bounds. CloseEnhMetaFile ends the recording: it puts a
 * header in front of the records, destroys the context, writes the file if one was named, and
 * registers the bytes. The copy, delete and bits calls then work on that registry by handle.
 */
#include "platform/win32/metafile.h"

#include <sys/stat.h>
#include <uemf.h>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

constexpr double kDeviceDpi = 96.0;
constexpr int kMaxSurface = 8192;  // pixels per side of the raster kept beside the records

// Collects EMF records built by libuemf. Owner: the recording device. Invariant: bytes_ holds
// whole records, the header excepted, which Finish puts in front.
class tEmfRecords {
 public:
  // The table gives out the object numbers that the create, select and delete records refer to,
  // and its peak later supplies the handle count in the header.
  tEmfRecords() { emf_htable_create(128, 128, &handles_); }
  ~tEmfRecords() { emf_htable_free(&handles_); }
  // Copying is barred because two copies would free the same handle table.
  tEmfRecords(const tEmfRecords&) = delete;
  tEmfRecords& operator=(const tEmfRecords&) = delete;

  EMFHANDLES* Handles() { return handles_; }

  // Takes a record made by a *_set function (null when libuemf failed).
  void Append(char* record) {
    // A failed record is dropped without being counted, so records_ stays in step with bytes_ and
    // the header's totals remain true.
    if (record == nullptr) return;
    uint32_t size = 0;
    // An EMF record starts with a 4-byte type followed by its 4-byte total size, so the length is
    // read at offset 4. The bytes are copied and the libuemf allocation is freed here; the caller
    // must not use record afterwards.
    std::memcpy(&size, record + 4, sizeof size);
    bytes_.insert(bytes_.end(), record, record + size);
    ++records_;
    std::free(record);
  }

  void Include(const QRectF& deviceRect) {
    // toAlignedRect rounds outwards, so fractional edges stay covered: 0.2 to 9.6 becomes 0 to 10.
    const QRect rect = deviceRect.toAlignedRect();
    bounds_ = bounds_.isNull() ? rect : bounds_.united(rect);
  }
  QRect Bounds() const { return bounds_; }

  // The whole file: header, records, end of file.
  std::vector<char> Finish(const U_RECTL& frame, const U_SIZEL& device, const U_SIZEL& millimetres,
                           const std::u16string& description) {
    EMFTRACK track{};
    // The end record goes in through Append, so it is counted and stored like the others. This
    // changes the collector, so Finish belongs at the very end of a recording and runs once.
    Append(U_EMREOF_set(0, nullptr, &track));
    U_RECTL bounds{0, 0, 0, 0};
    // QRect's right() and bottom() name the last pixel inside, which is what EMF bounds expect: a
    // 10-pixel-wide rectangle at 0 gives 0 to 9. With nothing drawn the bounds stay all zero.
    if (!bounds_.isNull()) bounds = {bounds_.left(), bounds_.top(), bounds_.right(), bounds_.bottom()};
    // A local copy supplies the writable pointer that the header function takes.
    std::u16string text = description;
    char* header = U_EMRHEADER_set(bounds, frame, nullptr, static_cast<U_CBSTR>(text.size()),
                                   text.empty() ? nullptr : reinterpret_cast<uint16_t*>(text.data()), device,
                                   millimetres, 0);
    std::vector<char> file;
    // An empty result signals failure; CloseEnhMetaFile turns it into a null handle.
    if (header == nullptr) return file;
    uint32_t headerSize = 0;
    std::memcpy(&headerSize, header + 4, sizeof headerSize);
    file.assign(header, header + headerSize);
    std::free(header);
    file.insert(file.end(), bytes_.begin(), bytes_.end());
    // The totals are known once the header and records are joined. records_ leaves out the header,
    // hence the 1 added; handle number 0 is reserved in EMF, so the count is the highest number
    // used plus 1.
    const auto total = static_cast<uint32_t>(file.size());
    const uint32_t records = records_ + 1;
    const auto handleCount = static_cast<uint16_t>(handles_->peak + 1);
    // These are the header's fixed offsets: file size in bytes at 48, record count at 52, and the
    // 16-bit handle count at 56. The width of each variable must match its field, or the copy
    // would overwrite the neighbouring one.
    std::memcpy(file.data() + 48, &total, sizeof total);
    std::memcpy(file.data() + 52, &records, sizeof records);
    std::memcpy(file.data() + 56, &handleCount, sizeof handleCount);
    return file;
  }

 private:
  std::vector<char> bytes_;
  uint32_t records_ = 0;
  EMFHANDLES* handles_ = nullptr;
  QRect bounds_;
};

// A COLORREF has no alpha channel, so a translucent colour is recorded with its plain red, green
// and blue.
U_COLORREF to_colorref(const QColor& color) {
  return colorref3_set(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                       static_cast<uint8_t>(color.blue()));
}

// lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
U_POINTL to_pointl(const QPointF& point) {
  return point32_set(static_cast<int32_t>(std::lround(point.x())),
                     static_cast<int32_t>(std::lround(point.y())));
}

U_RECTL to_rectl(const QRectF& rect) {
  return rectl_set(to_pointl(rect.topLeft()), to_pointl(rect.bottomRight()));
}

// The box of a GDI rectangle or ellipse that covers what Qt draws in rect: GDI leaves out the
// right and bottom edges of the box.
U_RECTL gdi_box(const QRectF& rect) {
  // The extra pixel makes up for the excluded edges: a rectangle from (0,0) to (10,10) is recorded
  // as the box (0,0) to (11,11).
  return rectl_set(to_pointl(rect.topLeft()), to_pointl(rect.bottomRight() + QPointF(1, 1)));
}

// Turns QPainter calls into EMF records: pens, brushes and fonts become objects created and
// selected when they change; shapes, polygons, paths, text and images become drawing records
// in device units. Owner: tEmfDevice. The raster operation and the clip are not recorded.
class tEmfEngine : public QPaintEngine {
 public:
  explicit tEmfEngine(tEmfRecords& records) : QPaintEngine(AllFeatures), records_(records) {}

  bool begin(QPaintDevice*) override {
    // begin runs for each painter opened on the device, but the background mode and text alignment
    // hold for the whole metafile, so they are recorded once. Baseline alignment matches the point
    // Qt passes to drawTextItem.
    if (!started_) {
      records_.Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
      records_.Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
      started_ = true;
    }
    return true;
  }
  bool end() override { return true; }
  // Nothing is tracked here: the drawing methods read pen, brush and transform from the painter
  // when they need them, and the Sync methods compare these with what was last recorded.
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return User; }

  void drawRects(const QRectF* rects, int count) override {
    const QTransform transform = painter()->deviceTransform();
    for (int i = 0; i < count; ++i) {
      // The rectangle record can hold just an upright box. A rotated, sheared or projected
      // rectangle therefore goes through drawPath, which maps its corners one by one.
      if (transform.type() > QTransform::TxScale) {
        QPainterPath path;
        path.addRect(rects[i]);
        drawPath(path);
        continue;
      }
      const QRectF mapped = transform.mapRect(rects[i]);
      // A drawing record uses whatever objects are selected when it is played, so the pen and
      // brush must be recorded before the shape. The same order holds in the other shape methods.
      Sync(true);
      records_.Append(U_EMRRECTANGLE_set(gdi_box(mapped)));
      records_.Include(mapped);
    }
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF rect(rects[i]);
      drawRects(&rect, 1);
    }
  }

  void drawEllipse(const QRectF& rect) override {
    const QTransform transform = painter()->deviceTransform();
    // As with rectangles, an ellipse that is more than moved or scaled cannot be given by its box
    // and is drawn as a path.
    if (transform.type() > QTransform::TxScale) {
      QPainterPath path;
      path.addEllipse(rect);
      drawPath(path);
      return;
    }
    const QRectF mapped = transform.mapRect(rect);
    Sync(true);
    records_.Append(U_EMRELLIPSE_set(gdi_box(mapped)));
    records_.Include(mapped);
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count <= 0) return;
    const QTransform transform = painter()->deviceTransform();
    std::vector<U_POINTL> mapped;
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) {
      const QPointF point = transform.map(points[i]);
      // The record gets rounded points, while the unrounded ones are kept in polygon for the
      // bounding box.
      mapped.push_back(to_pointl(point));
      polygon << point;
    }
    const U_RECTL bounds = to_rectl(polygon.boundingRect());
    const auto size = static_cast<uint32_t>(mapped.size());
    if (mode == PolylineMode) {
      Sync(false);
      records_.Append(U_EMRPOLYLINE_set(bounds, size, mapped.data()));
    } else {
      Sync(true);
      // Winding mode maps to the winding rule; the remaining closed modes, odd-even and convex,
      // use the alternate rule.
      FillMode(mode == WindingMode ? U_WINDING : U_ALTERNATE);
      records_.Append(U_EMRPOLYGON_set(bounds, size, mapped.data()));
    }
    records_.Include(polygon.boundingRect());
  }

  void drawPath(const QPainterPath& path) override {
    const QPainterPath mapped = painter()->deviceTransform().map(path);
    // Curves are flattened to line segments after the transform, so their smoothness suits the
    // final size.
    const QList<QPolygonF> polygons = mapped.toSubpathPolygons();
    if (polygons.isEmpty()) return;
    std::vector<U_POINTL> points;
    std::vector<uint32_t> counts;
    for (const QPolygonF& polygon : polygons) {
      if (polygon.isEmpty()) continue;
      // The points of all subpaths lie end to end, and counts tells where each one stops: a closed
      // triangle and a single line give counts {4, 2} and six points.
      for (const QPointF& point : polygon) points.push_back(to_pointl(point));
      counts.push_back(static_cast<uint32_t>(polygon.size()));
    }
    if (counts.empty()) return;
    const QRectF box = mapped.boundingRect();
    const bool filled = painter()->brush().style() != Qt::NoBrush;
    Sync(filled);
    // All subpaths go into a single record because the fill rule works across them; drawn one at a
    // time, the hole in a ring would be filled in.
    if (filled) {
      FillMode(mapped.fillRule() == Qt::WindingFill ? U_WINDING : U_ALTERNATE);
      records_.Append(U_EMRPOLYPOLYGON_set(to_rectl(box), static_cast<uint32_t>(counts.size()), counts.data(),
                                           static_cast<uint32_t>(points.size()), points.data()));
    } else {
      records_.Append(U_EMRPOLYPOLYLINE_set(to_rectl(box), static_cast<uint32_t>(counts.size()),
                                            counts.data(), static_cast<uint32_t>(points.size()),
                                            points.data()));
    }
    records_.Include(box);
  }

  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
  }

  void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags) override {
    // The source area is widened to whole pixels and converted to four bytes per pixel. Rows of
    // that size need no padding, which the buffer size and row offsets below rely on.
    const QImage part = image.copy(source.toAlignedRect()).convertToFormat(QImage::Format_RGB32);
    if (part.isNull()) return;
    const QRectF mapped = painter()->deviceTransform().mapRect(rect);
    const int width = part.width();
    const int height = part.height();
    std::vector<char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // A positive height in the bitmap header means the last image row comes first: with a height
    // of 3, row 0 is copied to position 2.
    for (int y = 0; y < height; ++y)  // bottom-up rows
      std::memcpy(pixels.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4,
                  part.constScanLine(y), static_cast<size_t>(width) * 4);
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(
        width, height, 1, 32, U_BI_RGB, static_cast<uint32_t>(pixels.size()), 3780, 3780, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    if (info == nullptr) return;
    const U_POINTL origin = to_pointl(mapped.topLeft());
    const U_POINTL extent = point32_set(static_cast<int32_t>(std::lround(mapped.width())),
                                        static_cast<int32_t>(std::lround(mapped.height())));
    records_.Append(U_EMRSTRETCHDIBITS_set(to_rectl(mapped), origin, extent, point32_set(0, 0),
                                           point32_set(width, height), U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                           static_cast<uint32_t>(pixels.size()), pixels.data()));
    // The record holds its own copy of the bitmap header and pixels, so info can be freed and the
    // local buffer can go.
    std::free(info);
    records_.Include(mapped);
  }

  void drawTextItem(const QPointF& point, const QTextItem& item) override {
    const QString text = item.text();
    if (text.isEmpty()) return;
    const QTransform transform = painter()->deviceTransform();
    // The first matrix row is where one unit along the text lands, so its length is the scale and
    // its direction the angle. With m11 = 0 and m12 = 2 the scale is 2 and the angle 90 degrees.
    const double scale = std::hypot(transform.m11(), transform.m12());
    const double angle = std::atan2(transform.m12(), transform.m11()) * 180.0 / M_PI;
    const QFont font = item.font();
    // A font sized in pixels is used directly; otherwise points are converted at 96 dpi, so 12 pt
    // gives 16 pixels before scaling.
    const double pixels =
        (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDeviceDpi / 72.0) * scale;
    // A negative height asks GDI for the character height rather than the cell height. The
    // escapement is in tenths of a degree and runs counter-clockwise, while Qt's angle runs
    // clockwise on a downward y axis, hence the sign change: 90 becomes -900.
    SyncFont(font, static_cast<int32_t>(-std::lround(pixels)),
             static_cast<int32_t>(std::lround(-angle * 10)));
    TextColor(painter()->pen().color());
    const QPointF origin = transform.map(point);
    const QFontMetricsF metrics(font);
    // One advance is stored per UTF-16 unit, in scaled device units, so the spacing holds even if
    // the player substitutes another font.
    std::vector<uint32_t> advances;
    for (const QChar c : text)
      advances.push_back(static_cast<uint32_t>(std::lround(metrics.horizontalAdvance(c) * scale)));
    std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    const QRectF box = transform.mapRect(
        QRectF(point.x(), point.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()));
    // With the options at 0 the text is neither clipped nor given a filled background, so an empty
    // rectangle is passed.
    char* emrText = emrtext_set(to_pointl(origin), static_cast<U_NUM_STR>(units.size()), 2, units.data(), 0,
                                rectl_set(point32_set(0, 0), point32_set(-1, -1)), advances.data());
    if (emrText == nullptr) return;
    records_.Append(U_EMREXTTEXTOUTW_set(to_rectl(box), U_GM_COMPATIBLE, 1.0F, 1.0F,
                                         reinterpret_cast<PU_EMRTEXT>(emrText)));
    std::free(emrText);
    records_.Include(box);
  }

 private:
  // Selects the painter's pen and, for filled figures, its brush (else the null brush).
  void Sync(bool filled) {
    SyncPen(painter()->pen());
    SyncBrush(filled ? painter()->brush() : QBrush(Qt::NoBrush));
  }

  void SyncPen(const QPen& pen) {
    // The pen width is scaled by the length of the mapped x unit, so a 2-unit pen under a scale of
    // 3 becomes 6 pixels. A cosmetic pen ignores the transform and gets width 0, which GDI draws
    // one pixel wide.
    const double scale = std::hypot(painter()->deviceTransform().m11(), painter()->deviceTransform().m12());
    const int width = pen.isCosmetic() ? 0 : static_cast<int>(std::lround(pen.widthF() * scale));
    uint32_t style = U_PS_SOLID;
    switch (pen.style()) {
      case Qt::NoPen:
        style = U_PS_NULL;
        break;
      case Qt::DashLine:
        style = U_PS_DASH;
        break;
      case Qt::DotLine:
        style = U_PS_DOT;
        break;
      case Qt::DashDotLine:
        style = U_PS_DASHDOT;
        break;
      case Qt::DashDotDotLine:
        style = U_PS_DASHDOTDOT;
        break;
      case Qt::CustomDashLine: {  // the dash patterns of the GDI pen styles
        // A custom pattern is matched by its number of entries: four mean dash-dot, six or more
        // dash-dot-dot. A shorter one is a dash if the mark is longer than the gap, so {18, 6} is
        // a dash and {3, 3} a dot.
        const QList<qreal> pattern = pen.dashPattern();
        if (pattern.size() == 4)
          style = U_PS_DASHDOT;
        else if (pattern.size() >= 6)
          style = U_PS_DASHDOTDOT;
        else if (!pattern.isEmpty())
          style = pattern.first() > pattern.last() ? U_PS_DASH : U_PS_DOT;
        break;
      }
      default:
        break;
    }
    const QColor color = pen.brush().color();
    // The key holds everything that goes into the pen record. An unchanged key means the right pen
    // is already selected, and no records are added.
    const std::array<int64_t, 3> key{style, width, static_cast<int64_t>(color.rgb())};
    if (penKey_ == key) return;
    penKey_ = key;
    if (style == U_PS_NULL) {
      // Stock objects exist in every player, so the null pen is selected without a create record.
      Replace(pen_, U_NULL_PEN);
      return;
    }
    uint32_t handle = 0;
    U_POINT penWidth{width, 0};
    // The create record must come before the selection in Replace, and it is this call that fills
    // in handle.
    records_.Append(
        createpen_set(&handle, records_.Handles(), logpen_set(style, penWidth, to_colorref(color))));
    Replace(pen_, handle);
  }

  void SyncBrush(const QBrush& brush) {
    const bool none = brush.style() == Qt::NoBrush;
    // Any style other than NoBrush is recorded as a solid fill in the brush's colour, so the style
    // itself is not part of the key.
    const std::array<int64_t, 3> key{none ? 0 : 1, static_cast<int64_t>(brush.color().rgb()), 0};
    if (brushKey_ == key) return;
    brushKey_ = key;
    if (none) {
      Replace(brush_, U_NULL_BRUSH);
      return;
    }
    uint32_t handle = 0;
    records_.Append(createbrushindirect_set(&handle, records_.Handles(),
                                            logbrush_set(U_BS_SOLID, to_colorref(brush.color()), 0)));
    Replace(brush_, handle);
  }

  void SyncFont(const QFont& font, int32_t height, int32_t escapement) {
    // The zero characters keep neighbouring fields apart; without them height -1 with escapement
    // 60 would read the same as height -16 with escapement 0.
    const QString key = font.family() + QChar(0) + QString::number(height) + QChar(0) +
                        QString::number(escapement) + QChar(0) + QString::number(font.weight()) +
                        (font.italic() ? "i" : "") + (font.underline() ? "u" : "") +
                        (font.strikeOut() ? "s" : "");
    if (fontKey_ == key) return;
    fontKey_ = key;
    std::array<uint16_t, U_LF_FACESIZE> face{};
    // The name is cut one unit short of the array, whose zero fill then provides the terminator.
    const QString family = font.family().left(U_LF_FACESIZE - 1);
    for (qsizetype i = 0; i < family.size(); ++i) face[static_cast<size_t>(i)] = family.at(i).unicode();
    // Escapement and orientation get the same value so that the letters turn together with the
    // baseline.
    const U_LOGFONT logFont = logfont_set(
        height, 0, escapement, escapement, static_cast<int32_t>(font.weight()), font.italic() ? 1 : 0,
        font.underline() ? 1 : 0, font.strikeOut() ? 1 : 0, 0, 0, 0, 0, 0, face.data());
    std::array<uint16_t, U_LF_FULLFACESIZE> fullName{};
    std::array<uint16_t, U_LF_FACESIZE> style{};
    U_LOGFONT_PANOSE panose = logfont_panose_set(logFont, fullName.data(), style.data(), 0,
                                                 panose_set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    uint32_t handle = 0;
    records_.Append(extcreatefontindirectw_set(&handle, records_.Handles(), nullptr,
                                               reinterpret_cast<const char*>(&panose)));
    Replace(font_, handle);
  }

  void TextColor(const QColor& color) {
    // QColor::rgb sets alpha to 255, so even black differs from the initial 0 and the first text
    // colour is recorded.
    if (textColor_ == color.rgb()) return;
    textColor_ = color.rgb();
    records_.Append(U_EMRSETTEXTCOLOR_set(to_colorref(color)));
  }

  void FillMode(uint32_t mode) {
    // The initial 0 is neither of the two fill modes, so the first filled polygon records its
    // mode.
    if (fillMode_ == mode) return;
    fillMode_ = mode;
    records_.Append(U_EMRSETPOLYFILLMODE_set(mode));
  }

  // Selects handle in place of slot's object, which is deleted unless it is a stock object.
  void Replace(uint32_t& slot, uint32_t handle) {
    // The new object is selected before the old one is deleted, because GDI does not delete an
    // object that is still selected. A slot of 0 means nothing was created yet.
    records_.Append(selectobject_set(handle, records_.Handles()));
    if (slot != 0 && (slot & U_STOCK_OBJECT) == 0)
      records_.Append(deleteobject_set(&slot, records_.Handles()));
    slot = handle;
  }

  tEmfRecords& records_;
  bool started_ = false;
  uint32_t pen_ = 0;
  uint32_t brush_ = 0;
  uint32_t font_ = 0;
  // No real key contains a style of -1, so the first pen and the first brush are recorded whatever
  // they are.
  std::array<int64_t, 3> penKey_{-1, -1, -1};
  std::array<int64_t, 3> brushKey_{-1, -1, -1};
  QString fontKey_;
  QRgb textColor_ = 0;
  uint32_t fillMode_ = 0;
};

// A recording context's device: a raster surface for the GDI calls and the EMF records beside
// it. Owner: the device context. Invariant: frame_ is in hundredths of a millimetre.
class tMetafileDevice : public tDcDevice, public QPaintDevice {
 public:
  tMetafileDevice(QSize referencePixels, QSize referenceMm, const RECT* frame, QString file,
                  std::u16string description)
      : referencePixels_(referencePixels),
        referenceMm_(referenceMm),
        file_(std::move(file)),
        description_(std::move(description)),
        engine_(records_) {
    QSize size = referencePixels;
    if (frame != nullptr) {
      frame_ = *frame;
      hasFrame_ = true;
      // The raster reaches from the origin to the far edge of the frame, and max copes with a
      // frame whose sides are swapped. A right edge of 25400 (254 mm) gives 960 + 1 = 961 pixels.
      size = size.expandedTo(
          QSize(static_cast<int>(std::max(frame->left, frame->right) * kDeviceDpi / 2540.0) + 1,
                static_cast<int>(std::max(frame->top, frame->bottom) * kDeviceDpi / 2540.0) + 1));
    }
    // The limits apply to the raster alone; frame_ keeps the caller's values. At the cap the
    // surface takes 8192 x 8192 x 4 bytes, or 256 MiB, and the lower limit keeps the image from
    // being null.
    size = size.boundedTo(QSize(kMaxSurface, kMaxSurface)).expandedTo(QSize(1, 1));
    surface_ = QImage(size, QImage::Format_RGB32);
    surface_.fill(Qt::white);
  }

  QImage* Surface() override { return &surface_; }
  QPaintDevice* Recorder() override { return this; }
  // Sizes are those of the reference device, not of the surface, which may have been enlarged or
  // capped.
  int DeviceCaps(int index) const override {
    switch (index) {
      case HORZRES:
        return referencePixels_.width();
      case VERTRES:
        return referencePixels_.height();
      case HORZSIZE:
        return referenceMm_.width();
      case VERTSIZE:
        return referenceMm_.height();
      default:
        return -1;
    }
  }

  // Qt declares this method const yet wants a mutable engine. Returning the same engine to each
  // painter keeps its record of the selected objects in step with the metafile.
  QPaintEngine* paintEngine() const override { return const_cast<tEmfEngine*>(&engine_); }

  const QString& File() const { return file_; }

  std::vector<char> Finish() {
    U_RECTL frame{};
    // The flag, rather than a test for zeros, tells a caller's frame from none at all; a given
    // frame is written unchanged.
    if (hasFrame_) {
      frame = {frame_.left, frame_.top, frame_.right, frame_.bottom};
    } else {
      const QRect bounds = records_.Bounds();
      // Despite its name the result is in hundredths of a millimetre: 96 pixels give 2540.
      const auto toMm = [](int pixels) {
        return static_cast<int32_t>(std::lround(pixels * 2540.0 / kDeviceDpi));
      };
      if (!bounds.isNull())
        frame = {toMm(bounds.left()), toMm(bounds.top()), toMm(bounds.right() + 1),
                 toMm(bounds.bottom() + 1)};
    }
    return records_.Finish(frame, sizel_set(referencePixels_.width(), referencePixels_.height()),
                           sizel_set(referenceMm_.width(), referenceMm_.height()), description_);
  }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return surface_.width();
      case PdmHeight:
        return surface_.height();
      case PdmWidthMM:
        // The physical size follows from the fixed 96 dpi, so it agrees with the dpi values
        // reported below: 960 pixels are 254 mm.
        return static_cast<int>(surface_.width() * 25.4 / kDeviceDpi);
      case PdmHeightMM:
        return static_cast<int>(surface_.height() * 25.4 / kDeviceDpi);
      case PdmNumColors:
        return 0x7FFFFFFF;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return static_cast<int>(kDeviceDpi);
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  QSize referencePixels_;
  QSize referenceMm_;
  RECT frame_{};
  bool hasFrame_ = false;
  QString file_;
  std::u16string description_;
  QImage surface_;
  // The collector is declared before the engine, so it is built first and destroyed last, and the
  // reference held by the engine stays valid throughout.
  tEmfRecords records_;
  tEmfEngine engine_;
};

std::unordered_map<uintptr_t, std::vector<char>>& metafiles() {
  static std::unordered_map<uintptr_t, std::vector<char>> all;
  return all;
}

HENHMETAFILE add_metafile(std::vector<char> bytes) {
  // Handles are plain keys, not addresses to follow. They start above zero, so none looks like a
  // failure, and a deleted one is not given out again.
  static uintptr_t next = 0x40010;
  const uintptr_t handle = next;
  next += 0x10;
  metafiles()[handle] = std::move(bytes);
  return reinterpret_cast<HENHMETAFILE>(handle);
}

// The pointer stays valid while other metafiles are added, since the map does not move its
// elements, but it ends when this entry is erased.
const std::vector<char>* find_metafile(HENHMETAFILE handle) {
  auto found = metafiles().find(reinterpret_cast<uintptr_t>(handle));
  return found == metafiles().end() ? nullptr : &found->second;
}

// The file replaced durably and whole (a failed write, a full disk among them, leaves what stood
// under the name before); a name that is a symbolic link stays one.
bool write_file(const QString& path, const std::vector<char>& bytes) {
  std::string native = resolve_path(path.toLocal8Bit().toStdString());
  if (native.empty() || bytes.empty()) return false;
  struct stat status {};
  if (::lstat(native.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    // realpath follows a chain of links to its end and returns allocated memory, which is freed
    // once the name is copied.
    if (char* target = ::realpath(native.c_str(), nullptr)) {
      native = target;
      ::free(target);
    }
  }
  return write_file_durably(native, std::string_view(bytes.data(), bytes.size()));
}

// "application\0picture\0\0": both names with their terminators; anything else: none.
std::u16string description_of(LPCSTR description) {
  if (description == nullptr) return {};
  const size_t first = std::strlen(description);
  // The second name is looked for right after the first terminator, so the caller must supply
  // both. For "App\0Pic\0\0" the length is 3 + 1 + 3 + 1 = 8, and passing it explicitly keeps the
  // inner zero in the text.
  const size_t second = std::strlen(description + first + 1);
  const QString text = QString::fromLocal8Bit(description, static_cast<qsizetype>(first + 1 + second + 1));
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace

HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, LPCRECT frame, LPCSTR description) {
  win32_ensure_application();
  // Without a reference the screen is measured, and its context is released straight after the
  // four values are read.
  HDC measured = reference != nullptr ? reference : GetDC(nullptr);
  const QSize pixels(GetDeviceCaps(measured, HORZRES), GetDeviceCaps(measured, VERTRES));
  const QSize mm(GetDeviceCaps(measured, HORZSIZE), GetDeviceCaps(measured, VERTSIZE));
  if (reference == nullptr) ReleaseDC(nullptr, measured);
  if (pixels.isEmpty() || mm.isEmpty()) return nullptr;
  // The file name is just remembered here; nothing is written to disk until the recording is
  // closed.
  return make_device_dc(std::make_unique<tMetafileDevice>(
      pixels, mm, frame, file != nullptr ? QString::fromLocal8Bit(file) : QString(),
      description_of(description)));
}

HENHMETAFILE CloseEnhMetaFile(HDC handle) {
  tDeviceContext* dc = find_dc(handle);
  // The cast turns down contexts of other kinds, and these are left intact for their owner.
  auto* device = dc != nullptr ? dynamic_cast<tMetafileDevice*>(dc->device.get()) : nullptr;
  if (device == nullptr) return nullptr;
  // The bytes and the file name are taken out before DeleteDC, because the device belongs to the
  // context and goes with it.
  std::vector<char> bytes = device->Finish();
  const QString file = device->File();
  DeleteDC(handle);
  // The context is gone by now even when writing fails, so the caller gets null and cannot close
  // the same recording again.
  if (bytes.empty() || (!file.isEmpty() && !write_file(file, bytes))) return nullptr;
  return add_metafile(std::move(bytes));
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR file) {
  const std::vector<char>* bytes = find_metafile(metafile);
  if (bytes == nullptr) return nullptr;
  // Writing comes before registering, so a failed write leaves no extra entry behind. With a null
  // file name the copy exists in memory alone.
  if (file != nullptr && !write_file(QString::fromLocal8Bit(file), *bytes)) return nullptr;
  return add_metafile(*bytes);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  // This drops the bytes held in memory; a file written earlier stays on disk. An unknown or
  // already deleted handle gives FALSE.
  return metafiles().erase(reinterpret_cast<uintptr_t>(metafile)) > 0 ? TRUE : FALSE;
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer) {
  const std::vector<char>* bytes = find_metafile(metafile);
  if (bytes == nullptr) return 0;
  const auto needed = static_cast<UINT>(bytes->size());
  // A null buffer asks for the size. Otherwise the buffer must hold everything: for 500 bytes a
  // size of 400 copies nothing and returns 0, while 600 returns 500.
  if (buffer == nullptr) return needed;
  if (size < needed) return 0;
  std::memcpy(buffer, bytes->data(), needed);
  return needed;
}
