#include "platform/win32/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

constexpr double kDeviceDpi = 96.0;
// The border a PDF page keeps free, as a printer's unprintable border: 1/4 inch on each side.
constexpr int kPdfBorder = 24;

// Papers a device mode may name, with their sizes in millimetres (portrait).
struct tPaper {
  SHORT code;
  QPageSize::PageSizeId size;
};
constexpr tPaper kPapers[] = {
    {DMPAPER_LETTER, QPageSize::Letter}, {DMPAPER_LEGAL, QPageSize::Legal}, {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},         {DMPAPER_A5, QPageSize::A5},
};

// The page a device mode asks for: its paper (A4 when it names none we know) and orientation.
QPageLayout layout_of(const DEVMODEA* mode) {
  QPageSize::PageSizeId size = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  if (mode != nullptr) {
    if (mode->dmFields & DM_PAPERSIZE)
      for (const tPaper& paper : kPapers)
        if (paper.code == mode->dmPaperSize) size = paper.size;
    if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE)
      orientation = QPageLayout::Landscape;
  }
  return QPageLayout(QPageSize(size), orientation, QMarginsF(0, 0, 0, 0));
}

// A rectangle in millimetres as device units, rounded to the nearest unit.
QRect to_device(const QRectF& millimetres) {
  const auto unit = [](double value) { return static_cast<int>(std::lround(value / 25.4 * kDeviceDpi)); };
  return QRect(QPoint(unit(millimetres.left()), unit(millimetres.top())),
               QSize(unit(millimetres.width()), unit(millimetres.height())));
}

// Hands every painting of a GDI call on to the page's painter, shifted to the printable area:
// text stays text and lines stay lines in the document. Owner: tPageRecorder. Invariant: the
// page painter's state is saved at begin and restored at end, so one call's pen, clip or
// transform never reaches the next.
class tForwardEngine : public QPaintEngine {
 public:
  tForwardEngine() : QPaintEngine(AllFeatures) {}

  void Target(QPainter* page, QPointF origin) {
    page_ = page;
    origin_ = origin;
  }

  bool begin(QPaintDevice*) override {
    if (page_ == nullptr || !page_->isActive()) return false;
    page_->save();
    // A fresh painter's state: what the caller does not set stays as it would on any device.
    page_->setPen(QPen());
    page_->setBrush(Qt::NoBrush);
    page_->setBackgroundMode(Qt::TransparentMode);
    page_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    page_->setClipping(false);
    page_->setTransform(Base());
    return true;
  }
  bool end() override {
    if (page_ != nullptr && page_->isActive()) page_->restore();
    return true;
  }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& changed) override {
    const DirtyFlags flags = changed.state();
    if (flags & DirtyPen) page_->setPen(changed.pen());
    if (flags & DirtyBrush) page_->setBrush(changed.brush());
    if (flags & DirtyBrushOrigin) page_->setBrushOrigin(changed.brushOrigin());
    if (flags & DirtyFont) page_->setFont(changed.font());
    if (flags & DirtyBackground) page_->setBackground(changed.backgroundBrush());
    if (flags & DirtyBackgroundMode) page_->setBackgroundMode(changed.backgroundMode());
    if (flags & DirtyHints) page_->setRenderHints(changed.renderHints());
    if (flags & DirtyCompositionMode) page_->setCompositionMode(changed.compositionMode());
    if (flags & DirtyOpacity) page_->setOpacity(changed.opacity());
    if (flags & DirtyTransform) page_->setTransform(changed.transform() * Base());
    if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) {
      // A clip is given in the coordinates of the moment it was set: those of the caller's
      // transform now.
      page_->setTransform(changed.transform() * Base());
      if (changed.clipOperation() == Qt::NoClip || !changed.isClipEnabled()) {
        page_->setClipping(false);
      } else if (flags & DirtyClipPath) {
        page_->setClipPath(changed.clipPath(), changed.clipOperation());
      } else if (flags & DirtyClipRegion) {
        page_->setClipRegion(changed.clipRegion(), changed.clipOperation());
      } else {
        page_->setClipping(true);
      }
    }
  }

  void drawRects(const QRectF* rects, int count) override { page_->drawRects(rects, count); }
  void drawLines(const QLineF* lines, int count) override { page_->drawLines(lines, count); }
  void drawEllipse(const QRectF& rect) override { page_->drawEllipse(rect); }
  void drawPath(const QPainterPath& path) override { page_->drawPath(path); }
  void drawPoints(const QPointF* points, int count) override { page_->drawPoints(points, count); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    switch (mode) {
      case PolylineMode:
        page_->drawPolyline(points, count);
        break;
      case WindingMode:
        page_->drawPolygon(points, count, Qt::WindingFill);
        break;
      default:
        page_->drawPolygon(points, count, Qt::OddEvenFill);
        break;
    }
  }
  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
    page_->drawPixmap(rect, pixmap, source);
  }
  void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& offset) override {
    page_->drawTiledPixmap(rect, pixmap, offset);
  }
  void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override {
    page_->drawImage(rect, image, source, flags);
  }
  void drawTextItem(const QPointF& point, const QTextItem& item) override {
    page_->drawTextItem(point, item);
  }

 private:
  QTransform Base() const { return QTransform::fromTranslate(origin_.x(), origin_.y()); }

  QPainter* page_ = nullptr;
  QPointF origin_;
};

// The paint device the GDI calls record on while a page is open: the printable area in device
// units, its painting forwarded to the page. Owner: tPrinterDevice.
class tPageRecorder : public QPaintDevice {
 public:
  void Target(QPainter* page, QPointF origin, QSize size) {
    engine_.Target(page, origin);
    size_ = size;
  }
  QPaintEngine* paintEngine() const override { return const_cast<tForwardEngine*>(&engine_); }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmWidthMM:
        return static_cast<int>(size_.width() * 25.4 / kDeviceDpi);
      case PdmHeightMM:
        return static_cast<int>(size_.height() * 25.4 / kDeviceDpi);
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
  tForwardEngine engine_;
  QSize size_{1, 1};
};

// A printer context's device: the page, drawn as vectors onto the document's painter, and a
// raster of the printable area beside it for what reads pixels back (GetPixel, a blit from the
// printer context). Device units are 96 per inch with the origin at the printable area's
// top-left corner, as a printer context's are.
// Owner: the device context. Invariants: painter_ is active only while a page is open or
// between pages of a running document; a PDF document's bytes collect in memory and reach the
// chosen file only when the document ends, by the one durable replacement, so a failed or
// dropped print leaves no file (or the earlier one) under the name and never a part of a PDF.
// A printer of the machine (queue_ not empty) is reached through Qt Print Support.
class tPrinterDevice : public tDcDevice {
 public:
  tPrinterDevice(QString output, QString queue, const QPageLayout& layout)
      : output_(std::move(output)), queue_(std::move(queue)), layout_(layout) {
    paper_ = to_device(layout_.fullRect(QPageLayout::Millimeter)).size();
    if (queue_.isEmpty()) {
      printable_ =
          QRect(kPdfBorder, kPdfBorder, paper_.width() - 2 * kPdfBorder, paper_.height() - 2 * kPdfBorder);
    } else {
      // The printer's own unprintable border, from its driver.
      QPrinter probe(QPrinterInfo::printerInfo(queue_), QPrinter::HighResolution);
      probe.setPageLayout(layout_);
      const QMarginsF border = probe.pageLayout().minimumMargins();
      const QPageLayout bordered(layout_.pageSize(), layout_.orientation(), border,
                                 probe.pageLayout().units());
      printable_ = to_device(bordered.paintRect(QPageLayout::Millimeter));
    }
    // One pixel per device unit: blits, raster operations and pixel calls address it directly.
    page_ = QImage(printable_.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    page_.fill(Qt::white);
  }
  ~tPrinterDevice() override { Abort(); }

  QImage* Surface() override { return &page_; }
  QPaintDevice* Recorder() override { return pageOpen_ ? &recorder_ : nullptr; }
  bool RecordsClip() const override { return true; }
  int DeviceCaps(int index) const override {
    switch (index) {
      case TECHNOLOGY:
        return DT_RASPRINTER;
      case HORZSIZE:
        return static_cast<int>(std::lround(printable_.width() * 25.4 / kDeviceDpi));
      case VERTSIZE:
        return static_cast<int>(std::lround(printable_.height() * 25.4 / kDeviceDpi));
      case HORZRES:
        return printable_.width();
      case VERTRES:
        return printable_.height();
      case PHYSICALWIDTH:
        return paper_.width();
      case PHYSICALHEIGHT:
        return paper_.height();
      case PHYSICALOFFSETX:
        return printable_.left();
      case PHYSICALOFFSETY:
        return printable_.top();
      case LOGPIXELSX:
      case LOGPIXELSY:
        return static_cast<int>(kDeviceDpi);
      default:
        return -1;
    }
  }

  bool Printing() const { return target_ != nullptr; }

  int Start(const DOCINFOA* info) {
    if (Printing()) return SP_ERROR;
    const QString title = info != nullptr && info->lpszDocName != nullptr
                              ? QString::fromLocal8Bit(info->lpszDocName)
                              : QString();
    QString path =
        info != nullptr && info->lpszOutput != nullptr ? QString::fromLocal8Bit(info->lpszOutput) : output_;
    if (!queue_.isEmpty() && path.isEmpty()) {
      auto printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(queue_), QPrinter::HighResolution);
      printer->setPageLayout(layout_);
      printer->setFullPage(true);
      printer->setDocName(title);
      target_ = std::move(printer);
      pages_ = 0;
      pageOpen_ = false;
      return ++jobs_;
    }
    if (path.isEmpty()) path = DefaultPath(info != nullptr ? info->lpszDocName : nullptr);
    if (path.isEmpty()) return Fail("");
    std::string native = resolve_path(path.toLocal8Bit().toStdString());
    // A name that is a symbolic link stays one: the file it leads to is the one replaced.
    struct stat status {};
    if (::lstat(native.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
      if (char* target = ::realpath(native.c_str(), nullptr)) {
        native = target;
        ::free(target);
      }
    }
    // A folder that cannot take the file fails the document now, before any page is drawn.
    if (native.empty() || ::access(folder_of(native).c_str(), W_OK | X_OK) != 0) return Fail(native);
    auto buffer = std::make_unique<QBuffer>();
    if (!buffer->open(QIODevice::WriteOnly)) return Fail(native);
    auto writer = std::make_unique<QPdfWriter>(buffer.get());
    writer->setPageLayout(layout_);
    writer->setResolution(static_cast<int>(kDeviceDpi));
    if (!title.isEmpty()) writer->setTitle(title);
    document_ = std::move(buffer);
    target_ = std::move(writer);
    path_ = std::move(native);
    pages_ = 0;
    pageOpen_ = false;
    return ++jobs_;
  }

  int StartPage() {
    if (!Printing() || pageOpen_) return SP_ERROR;
    if (pages_ > 0 && !target_->newPage()) {
      Abort();
      return SP_ERROR;
    }
    if (!painter_.isActive()) {
      if (!painter_.begin(target_.get())) {
        Abort();
        return SP_ERROR;
      }
    }
    // The device's origin is the printable area's corner; the page painter counts from the
    // paper's corner in the document's own resolution.
    const double scale = target_->logicalDpiX() / kDeviceDpi;
    painter_.resetTransform();
    painter_.scale(scale, target_->logicalDpiY() / kDeviceDpi);
    recorder_.Target(&painter_, printable_.topLeft(), page_.size());
    page_.fill(Qt::white);
    pageOpen_ = true;
    return 1;
  }

  int EndPage(HDC handle) {
    if (!Printing() || !pageOpen_) return SP_ERROR;
    ++pages_;
    pageOpen_ = false;
    if (abortProc_ != nullptr && !abortProc_(handle, 0)) {
      Abort();
      return SP_APPABORT;
    }
    return 1;
  }

  int End(HDC handle) {
    if (!Printing()) return SP_ERROR;
    if (pageOpen_) {
      const int ended = EndPage(handle);  // a page left open still belongs to the document
      if (ended <= 0) return ended;
    }
    // Ending the painter writes the rest of the document into the buffer (or to the printer).
    const bool painted = !painter_.isActive() || painter_.end();
    target_.reset();
    if (document_ == nullptr) return painted && pages_ > 0 ? 1 : SP_ERROR;
    const QByteArray& bytes = document_->data();
    const bool saved =
        painted && !bytes.isEmpty() &&
        write_file_durably(path_, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    document_.reset();
    if (!saved) failedPath_ = path_;
    path_.clear();
    return saved ? 1 : SP_ERROR;
  }

  int Abort() {
    if (!Printing()) return SP_ERROR;
    if (painter_.isActive()) {
      // A printer of the machine drops the job rather than printing what was drawn so far.
      if (auto* printer = dynamic_cast<QPrinter*>(target_.get())) printer->abort();
      painter_.end();
    }
    target_.reset();
    document_.reset();
    path_.clear();
    pageOpen_ = false;
    return 1;
  }

  void SetAbortProc(ABORTPROC procedure) { abortProc_ = procedure; }
  const std::string& FailedPath() const { return failedPath_; }

 private:
  int Fail(std::string path) {
    failedPath_ = std::move(path);
    return SP_ERROR;
  }

  // The documents folder (made when missing, else the home folder) and the document's name,
  // reduced to a plain file name.
  static QString DefaultPath(LPCSTR docName) {
    QString name = docName != nullptr ? QString::fromLocal8Bit(docName) : QString();
    for (QChar& c : name)
      if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20) c = '_';
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith('.')) name.prepend("document");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
    return QDir(folder).filePath(name + ".pdf");
  }

  QString output_;
  QString queue_;  // the machine's printer; empty: PDF
  QPageLayout layout_;
  QSize paper_;
  QRect printable_;  // in device units from the paper's corner
  QImage page_;
  tPageRecorder recorder_;
  std::unique_ptr<QBuffer> document_;  // the PDF document's bytes while it runs
  std::string path_;                   // native: the file the document becomes when it ends
  std::string failedPath_;             // the file the last failed document was to become
  std::unique_ptr<QPagedPaintDevice> target_;
  QPainter painter_;
  ABORTPROC abortProc_ = nullptr;
  int pages_ = 0;
  bool pageOpen_ = false;
  inline static int jobs_ = 0;
};

tPrinterDevice* printer_of(HDC handle) {
  tDeviceContext* dc = find_dc(handle);
  return dc != nullptr ? dynamic_cast<tPrinterDevice*>(dc->device.get()) : nullptr;
}

}  // namespace

HDC CreateDCA(LPCSTR, LPCSTR device, LPCSTR output, const DEVMODEA* mode) {
  win32_ensure_application();
  // A device other than the PDF printer names one of the machine's printers; one that does not
  // exist gives no context rather than a print to somewhere else.
  QString queue;
  if (device != nullptr && *device != '\0' && std::string_view(device) != kPdfPrinterDevice) {
    queue = QString::fromLocal8Bit(device);
    if (QPrinterInfo::printerInfo(queue).isNull()) return nullptr;
  }
  return make_device_dc(std::make_unique<tPrinterDevice>(
      output != nullptr ? QString::fromLocal8Bit(output) : QString(), queue, layout_of(mode)));
}
int StartDocA(HDC dc, const DOCINFOA* info) {
  tPrinterDevice* printer = printer_of(dc);
  return printer != nullptr ? printer->Start(info) : SP_ERROR;
}

int StartPage(HDC dc) {
  tPrinterDevice* printer = printer_of(dc);
  return printer != nullptr ? printer->StartPage() : SP_ERROR;
}

int EndPage(HDC dc) {
  tPrinterDevice* printer = printer_of(dc);
  return printer != nullptr ? printer->EndPage(dc) : SP_ERROR;
}

int EndDoc(HDC dc) {
  tPrinterDevice* printer = printer_of(dc);
  return printer != nullptr ? printer->End(dc) : SP_ERROR;
}

int AbortDoc(HDC dc) {
  tPrinterDevice* printer = printer_of(dc);
  return printer != nullptr ? printer->Abort() : SP_ERROR;
}

int SetAbortProc(HDC dc, ABORTPROC procedure) {
  tPrinterDevice* printer = printer_of(dc);
  if (printer == nullptr) return SP_ERROR;
  printer->SetAbortProc(procedure);
  return 1;
}

std::string win32_printer_failed_file(HDC dc) {
  tPrinterDevice* printer = printer_of(dc);
  return printer != nullptr ? printer->FailedPath() : std::string();
}
