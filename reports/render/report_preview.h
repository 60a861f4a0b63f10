#pragma once
// The non-modal preview window of a report: pages drawn as on paper, page navigation (first,
// previous, next, last, "page n of m"), zoom (fit page, fit width, 50 %, 100 %, 200 %), print and
// close. Several may be open at once. Each window owns a copy of its pages and deletes itself when
// closed.
//
// The owner (a print job) learns of the close through a callback identified by the preview's id:
// it is delivered ONCE, on the GUI thread, from the event loop AFTER the window has been destroyed,
// and never after the owner called CancelReportPreviewClosed (an owner that goes away first calls
// it, so the callback never reaches a freed job).

#include <QWidget>
#include <functional>
#include <string>

#include "reports/engine/page_model.h"
#include "reports/render/report_output.h"

class QComboBox;
class QKeyEvent;
class tReportPreview;
class QLabel;
class QScrollArea;
class QToolButton;
class tReportPreviewCanvas;

enum class tPreviewZoom { FitPage, FitWidth, Percent50, Percent100, Percent200 };

struct tReportPreviewOptions {
  tReportPaperSetup Setup;       // paper for printing; Setup.Title is the window title
  std::string PrinterName;       // the printer Print's dialog starts on ("" = the default printer)
  std::string OutputFile;        // not empty: Print's dialog starts on printing to this PDF file
  std::function<void()> Closed;  // see above; may be empty
};

// Opens and shows a preview window; returns its id (> 0), or 0 when there are no pages.
int OpenReportPreview(tReportPages pages, tReportPreviewOptions options);

// The open window with this id, or null once it is closed (tests drive it through this).
tReportPreview* FindReportPreview(int id);

// Closes the window (as its Close button does). False if it is not open.
bool CloseReportPreview(int id);

// The owner no longer wants the closed callback; safe before or after the window closed and
// before the queued delivery runs.
void CancelReportPreviewClosed(int id);

// Number of preview windows open now.
int OpenReportPreviewCount();

// The window itself. Made only by OpenReportPreview; deletes itself when closed.
class tReportPreview : public QWidget {
 public:
  int Id() const { return Id_; }
  int PageCount() const { return static_cast<int>(Pages_.size()); }
  int PageIndex() const { return Page_; }  // 0-based
  QString PageText() const;                // "Page n of m" as shown
  tPreviewZoom Zoom() const { return Zoom_; }
  double Scale() const;                      // device pixels per twip of the page as drawn now
  double ScaleFor(tPreviewZoom zoom) const;  // ... and as it would be drawn at `zoom`
  QString StatusText() const;

  void FirstPage();
  void PreviousPage();
  void NextPage();
  void LastPage();
  void GoToPage(int index);  // clamped to the pages there are
  void SetZoom(tPreviewZoom zoom);
  // Asks where to print through the platform's print dialog (starting on the preview's printer),
  // then prints all pages there or, with "Print to file", writes them to the PDF file chosen. The
  // result (empty = printed) is also shown in the window's status line; a cancelled dialog prints
  // nothing and says so.
  std::string Print();
  // Prints all pages as `choice` says, without asking.
  std::string PrintTo(const tReportOutputChoice& choice);

  tReportPreview(int id, tReportPages pages, tReportPreviewOptions options);
  ~tReportPreview() override;

 protected:
  // The page area's resizes, and the window's keys wherever the focus is in it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class tReportPreviewCanvas;
  void Refresh();
  // PgUp/PgDn/Home/End turn the pages, + and - zoom in and out; false for other keys.
  bool HandleKey(int key);
  void ZoomStep(int direction);

  int Id_ = 0;
  tReportPages Pages_;
  tReportPreviewOptions Options_;
  int Page_ = 0;
  tPreviewZoom Zoom_ = tPreviewZoom::FitPage;
  bool Refreshing_ = false;
  QToolButton* First_ = nullptr;
  QToolButton* Previous_ = nullptr;
  QToolButton* Next_ = nullptr;
  QToolButton* Last_ = nullptr;
  QLabel* PageLabel_ = nullptr;
  QComboBox* ZoomBox_ = nullptr;
  QLabel* Status_ = nullptr;
  QScrollArea* Scroll_ = nullptr;
  tReportPreviewCanvas* Canvas_ = nullptr;
};
