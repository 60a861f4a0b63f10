#include "platform/win32/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

constexpr double kDeviceDpi = 96.0;
constexpr double kPageWidthMm = 210.0;
constexpr double kPageHeightMm = 297.0;

// A printer context's device: the page raster and, while a document runs, the PDF writer.
// Owner: the device context. Invariants: painter is active only while a document runs; the
// document's bytes collect in memory and reach the chosen file only when the document ends, by
// the one durable replacement, so a failed or dropped print leaves no file (or the earlier one)
// under the name and never a part of a PDF.
class tPrinterDevice : public tDcDevice {
 public:
  explicit tPrinterDevice(QString output) : output_(std::move(output)) {
    // One pixel per device unit: blits, raster operations and pixel calls address it directly.
    page_ = QImage(Width(), Height(), QImage::Format_RGB32);
    page_.fill(Qt::white);
  }
  ~tPrinterDevice() override { Abort(); }

  QImage* Surface() override { return &page_; }
  int DeviceCaps(int index) const override {
    switch (index) {
      case TECHNOLOGY:
        return DT_RASPRINTER;
      case HORZSIZE:
        return static_cast<int>(kPageWidthMm);
      case VERTSIZE:
        return static_cast<int>(kPageHeightMm);
      case HORZRES:
      case PHYSICALWIDTH:
        return Width();
      case VERTRES:
      case PHYSICALHEIGHT:
        return Height();
      case LOGPIXELSX:
      case LOGPIXELSY:
        return static_cast<int>(kDeviceDpi);
      case PHYSICALOFFSETX:
      case PHYSICALOFFSETY:
        return 0;
      default:
        return -1;
    }
  }

  static int Width() { return static_cast<int>(std::lround(kPageWidthMm / 25.4 * kDeviceDpi)); }
  static int Height() { return static_cast<int>(std::lround(kPageHeightMm / 25.4 * kDeviceDpi)); }

  bool Printing() const { return document_ != nullptr; }

  int Start(const DOCINFOA* info) {
    if (Printing()) return SP_ERROR;
    QString path =
        info != nullptr && info->lpszOutput != nullptr ? QString::fromLocal8Bit(info->lpszOutput) : output_;
    if (path.isEmpty()) path = DefaultPath(info != nullptr ? info->lpszDocName : nullptr);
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
    if (native.empty() || ::access(folder_of(native).c_str(), W_OK | X_OK) != 0) return SP_ERROR;
    auto buffer = std::make_unique<QBuffer>();
    if (!buffer->open(QIODevice::WriteOnly)) return SP_ERROR;
    writer_ = std::make_unique<QPdfWriter>(buffer.get());
    writer_->setPageSize(QPageSize(QPageSize::A4));
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer_->setResolution(static_cast<int>(kDeviceDpi));
    if (info != nullptr && info->lpszDocName != nullptr)
      writer_->setTitle(QString::fromLocal8Bit(info->lpszDocName));
    document_ = std::move(buffer);
    path_ = std::move(native);
    pages_ = 0;
    pageOpen_ = false;
    return ++jobs_;
  }

  int StartPage() {
    if (!Printing()) return SP_ERROR;
    page_.fill(Qt::white);
    pageOpen_ = true;
    return 1;
  }

  int EndPage(HDC handle) {
    if (!Printing() || !pageOpen_) return SP_ERROR;
    if (pages_ > 0 && !writer_->newPage()) {
      Abort();
      return SP_ERROR;
    }
    if (!painter_.isActive() && !painter_.begin(writer_.get())) {
      Abort();
      return SP_ERROR;
    }
    painter_.drawImage(QRect(QPoint(0, 0), page_.size()), page_);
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
    // Ending the painter writes the rest of the document into the buffer.
    const bool painted = !painter_.isActive() || painter_.end();
    writer_.reset();
    const QByteArray& bytes = document_->data();
    const bool saved =
        painted && !bytes.isEmpty() &&
        write_file_durably(path_, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    document_.reset();
    path_.clear();
    return saved ? 1 : SP_ERROR;
  }

  int Abort() {
    if (!Printing()) return SP_ERROR;
    if (painter_.isActive()) painter_.end();
    writer_.reset();
    document_.reset();
    path_.clear();
    pageOpen_ = false;
    return 1;
  }

  void SetAbortProc(ABORTPROC procedure) { abortProc_ = procedure; }

 private:
  // The documents folder and the document's name, reduced to a plain file name.
  static QString DefaultPath(LPCSTR docName) {
    QString name = docName != nullptr ? QString::fromLocal8Bit(docName) : QString();
    for (QChar& c : name)
      if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20) c = '_';
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith('.')) name.prepend("document");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(name + ".pdf");
  }

  QString output_;
  QImage page_;
  std::unique_ptr<QBuffer> document_;  // the document's bytes while it runs
  std::string path_;                   // native: the file the document becomes when it ends
  std::unique_ptr<QPdfWriter> writer_;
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

HDC CreateDCA(LPCSTR, LPCSTR, LPCSTR output, const DEVMODEA*) {
  win32_ensure_application();
  return make_device_dc(
      std::make_unique<tPrinterDevice>(output != nullptr ? QString::fromLocal8Bit(output) : QString()));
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
