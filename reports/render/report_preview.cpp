// The preview window and the registry of open previews. The registry keeps, per id, the window
// while it is open and the owner's closed callback until it has been delivered or cancelled; the
// window's destructor only queues the delivery on the application object, so the callback runs
// from the event loop once the window is gone, and a cancel in between still stops it. All of this
// lives on the GUI thread.

#include "reports/render/report_preview.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "gui/text/res_str.h"
#include "reports/render/page_painter.h"

namespace {

// A twip is 1/20 of a point and an inch has 72 points, so pixels per inch divided by this gives
// pixels per twip.
constexpr double kTwipsPerInch = 1440.0;
constexpr int kPaperGap = 12;  // pixels of grey around the paper

struct tPreviewEntry {
  tReportPreview* Window = nullptr;
  std::function<void()> Closed;
};

// The map is built on first use. std::map leaves references to an entry valid while others are
// inserted or erased, and OpenReportPreview relies on that when it holds an entry across the
// window's construction.
std::map<int, tPreviewEntry>& previews() {
  static std::map<int, tPreviewEntry> entries;
  return entries;
}

// Ids run from 1 upwards because 0 is OpenReportPreview's answer for no pages. After 0x7fffffff
// the count starts again at 1 instead of overflowing the int.
int next_preview_id() {
  static int last = 0;
  if (last == 0x7fffffff) last = 0;
  return ++last;
}

// The callback is moved out and the entry erased before the call, so the callback may itself open
// or cancel previews without disturbing an iterator in use here. A missing entry means the
// delivery was cancelled, and nothing runs.
void deliver_closed(int id) {
  auto found = previews().find(id);
  if (found == previews().end()) return;
  std::function<void()> closed = std::move(found->second.Closed);
  previews().erase(found);
  if (closed) closed();
}

struct tZoomChoice {
  tPreviewZoom Zoom;
  const char* Text;
  double Percent;  // 0 for the fitting zooms
};
// The order here is the order in the zoom box: the constructor adds the texts in sequence, and
// both the box's handler and Refresh use a position in this table as the box index.
constexpr tZoomChoice kZooms[] = {{tPreviewZoom::FitPage, "Fit page", 0},
                                  {tPreviewZoom::FitWidth, "Fit width", 0},
                                  {tPreviewZoom::Percent50, "50 %", 50},
                                  {tPreviewZoom::Percent100, "100 %", 100},
                                  {tPreviewZoom::Percent200, "200 %", 200}};

}  // namespace

// The grey area the current page is painted on; sized by the preview for its zoom.
class tReportPreviewCanvas : public QWidget {
 public:
  explicit tReportPreviewCanvas(tReportPreview& preview) : preview_(preview) {
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself before it can return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (preview_.Pages_.empty()) return;
    const tReportPage& page = preview_.Pages_[static_cast<size_t>(preview_.Page_)];
    const double scale = preview_.Scale();
    const QSizeF paper(page.WidthTwips * scale, page.HeightTwips * scale);
    // Centres the paper across the canvas but keeps at least the gap on its left. With a canvas
    // 700 wide and paper 600 wide the left edge is at 50; with paper 690 wide the half difference
    // is 5, so 12 is used.
    const QRectF target(QPointF(std::max(kPaperGap * 1.0, (width() - paper.width()) / 2), kPaperGap), paper);
    PaintReportPage(painter, page, target, true);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Half a pixel outwards puts the outline around the paper's edge instead of over the page's
    // content.
    painter.drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));
  }

 private:
  tReportPreview& preview_;
};

namespace {

QString catalog_text(uint16_t id) {
  return QString::fromUtf8(tResStr(tResID(id)).Str());
}

}  // namespace

tReportPreview::tReportPreview(int id, tReportPages pages, tReportPreviewOptions options)
    : Id_(id), Pages_(std::move(pages)), Options_(std::move(options)) {
  // Closing therefore leads to the destructor, which is where the owner's closed callback gets
  // queued.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Options_.Setup.Title.empty() ? catalog_text(39910)
                                              : QString::fromStdString(Options_.Setup.Title));
  auto make_button = [this](const char* text, void (tReportPreview::*action)()) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromLatin1(text));
    connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    return button;
  };
  First_ = make_button("|<", &tReportPreview::FirstPage);
  Previous_ = make_button("<", &tReportPreview::PreviousPage);
  Next_ = make_button(">", &tReportPreview::NextPage);
  Last_ = make_button(">|", &tReportPreview::LastPage);
  First_->setToolTip(catalog_text(39911));
  Previous_->setToolTip(catalog_text(39912));
  Next_->setToolTip(catalog_text(39913));
  Last_->setToolTip(catalog_text(39914));
  PageLabel_ = new QLabel(this);
  ZoomBox_ = new QComboBox(this);
  for (const tZoomChoice& choice : kZooms) ZoomBox_->addItem(QString::fromLatin1(choice.Text));
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so Refresh can
  // set the box without calling SetZoom again.
  connect(ZoomBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < static_cast<int>(std::size(kZooms))) SetZoom(kZooms[index].Zoom);
  });
  auto* print = new QToolButton(this);
  print->setText(catalog_text(39915));
  connect(print, &QToolButton::clicked, this, [this] { Print(); });
  auto* close_button = new QToolButton(this);
  close_button->setText(catalog_text(39916));
  connect(close_button, &QToolButton::clicked, this, &QWidget::close);

  auto* bar = new QHBoxLayout;
  for (QWidget* widget :
       {static_cast<QWidget*>(First_), static_cast<QWidget*>(Previous_), static_cast<QWidget*>(PageLabel_),
        static_cast<QWidget*>(Next_), static_cast<QWidget*>(Last_), static_cast<QWidget*>(ZoomBox_)})
    bar->addWidget(widget);
  bar->addStretch(1);
  bar->addWidget(print);
  bar->addWidget(close_button);

  Canvas_ = new tReportPreviewCanvas(*this);
  Scroll_ = new QScrollArea(this);
  Scroll_->setWidget(Canvas_);
  // Refresh sets the canvas size from the zoom; a resizable widget would be stretched by the
  // scroll area instead.
  Scroll_->setWidgetResizable(false);
  Scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Status_ = new QLabel(this);
  Scroll_->viewport()->installEventFilter(this);
  // The search is recursive and has to come after the child widgets are made, since one added
  // later would keep its keys to itself. The viewport is found again here, but Qt calls a filter
  // installed twice just once.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  setFocusPolicy(Qt::StrongFocus);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(Scroll_, 1);
  layout->addWidget(Status_);
  resize(720, 820);
  Refresh();
}

// Clearing Window first makes lookups report the preview as closed while its callback is still
// waiting. The entry stays until delivery so that a cancel can find it; with no callback or no
// application object there is nothing to wait for and it goes at once.
tReportPreview::~tReportPreview() {
  auto found = previews().find(Id_);
  if (found == previews().end()) return;
  found->second.Window = nullptr;
  QCoreApplication* app = QCoreApplication::instance();
  if (!found->second.Closed || app == nullptr) {
    previews().erase(found);
    return;
  }
  const int id = Id_;
  // The lambda carries the id and not the window, which no longer exists when the event loop runs
  // it.
  QMetaObject::invokeMethod(
      app, [id] { deliver_closed(id); }, Qt::QueuedConnection);
}

QString tReportPreview::PageText() const {
  return catalog_text(39917).arg(Page_ + 1).arg(PageCount());
}

QString tReportPreview::StatusText() const {
  return Status_->text();
}

double tReportPreview::Scale() const {
  return ScaleFor(Zoom_);
}

double tReportPreview::ScaleFor(tPreviewZoom zoom) const {
  if (Pages_.empty()) return 1.0;
  const tReportPage& page = Pages_[static_cast<size_t>(Page_)];
  for (const tZoomChoice& choice : kZooms)
    if (choice.Zoom == zoom && choice.Percent > 0)
      return logicalDpiX() / kTwipsPerInch * choice.Percent / 100.0;
  const QSize room = Scroll_->viewport()->size() - QSize(2 * kPaperGap, 2 * kPaperGap);
  // The floor of 16 pixels keeps the scale positive when the window is smaller than the gaps, and
  // the floor of 1 twip prevents a division by zero.
  const double across = std::max(room.width(), 16) / static_cast<double>(std::max(page.WidthTwips, 1));
  const double down = std::max(room.height(), 16) / static_cast<double>(std::max(page.HeightTwips, 1));
  return zoom == tPreviewZoom::FitWidth ? across : std::min(across, down);
}

void tReportPreview::FirstPage() {
  GoToPage(0);
}
void tReportPreview::PreviousPage() {
  GoToPage(Page_ - 1);
}
void tReportPreview::NextPage() {
  GoToPage(Page_ + 1);
}
void tReportPreview::LastPage() {
  GoToPage(PageCount() - 1);
}

// The navigation methods pass Page_ - 1 or Page_ + 1 unchecked and rely on this clamp. The inner
// max keeps the upper bound at 0 for an empty page list, as std::clamp needs bounds in order.
void tReportPreview::GoToPage(int index) {
  Page_ = std::clamp(index, 0, std::max(PageCount() - 1, 0));
  Refresh();
}

void tReportPreview::SetZoom(tPreviewZoom zoom) {
  Zoom_ = zoom;
  Refresh();
}

std::string tReportPreview::Print() {
  tReportOutputChoice choice{Options_.PrinterName, Options_.OutputFile};
  if (!ChooseReportOutput(choice)) {
    const QString cancelled = catalog_text(39976);
    Status_->setText(cancelled);
    return cancelled.toStdString();
  }
  // The next Print's dialog starts where the user left this one.
  Options_.PrinterName = choice.PrinterName;
  Options_.OutputFile = choice.OutputFile;
  return PrintTo(choice);
}

std::string tReportPreview::PrintTo(const tReportOutputChoice& choice) {
  const std::string error = SendReportPages(Pages_, Options_.Setup, choice);
  // An error takes precedence; otherwise a non-empty OutputFile selects the message that names the
  // file, and an empty one the message for a printer.
  if (!error.empty())
    Status_->setText(QString::fromStdString(error));
  else if (!choice.OutputFile.empty())
    Status_->setText(
        catalog_text(39977).replace(QStringLiteral("%s"), QString::fromStdString(choice.OutputFile)));
  else
    Status_->setText(catalog_text(39918));
  return error;
}

bool tReportPreview::HandleKey(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      PreviousPage();
      return true;
    case Qt::Key_PageDown:
      NextPage();
      return true;
    case Qt::Key_Home:
      FirstPage();
      return true;
    case Qt::Key_End:
      LastPage();
      return true;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with the equals key, so the unshifted key zooms in too.
    case Qt::Key_Equal:
      ZoomStep(1);
      return true;
    case Qt::Key_Minus:
      ZoomStep(-1);
      return true;
    default:
      return false;
  }
}

void tReportPreview::ZoomStep(int direction) {
  // Every zoom of the box by the size it draws the page at now: + takes the next larger one, -
  // the next smaller one; at either end the zoom stays.
  const double now = Scale();
  const tZoomChoice* pick = nullptr;
  double picked = 0;
  for (const tZoomChoice& choice : kZooms) {
    const double scale = ScaleFor(choice.Zoom);
    // The 1 % margin skips zooms that draw the page at practically the present size, such as a fit
    // that happens to equal 100 %, so a key press makes a visible change. Of the larger scales the
    // smallest wins, and below, of the smaller ones the largest.
    const bool larger = scale > now * 1.01 && (pick == nullptr || scale < picked);
    const bool smaller = scale < now * 0.99 && (pick == nullptr || scale > picked);
    if ((direction > 0 && larger) || (direction < 0 && smaller)) {
      pick = &choice;
      picked = scale;
    }
  }
  if (pick != nullptr) SetZoom(pick->Zoom);
}

// Serves keys that reach the window itself; those sent to a child are taken in eventFilter first.
// Shift is not among the excluded modifiers because plus may need it.
void tReportPreview::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
      !HandleKey(event->key()))
    QWidget::keyPressEvent(event);
}

bool tReportPreview::eventFilter(QObject* watched, QEvent* event) {
  // The page keys belong to the window, not to the scroll area or the zoom box that has the focus.
  if (event->type() == QEvent::KeyPress && watched != this) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning true keeps the key from the child, where Home or Page Down would otherwise change
    // the zoom box's choice or scroll the area.
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        HandleKey(key->key()))
      return true;
  }
  // A canvas resize may show or hide a scroll bar and so resize the page area again: once is enough.
  if (watched == Scroll_->viewport() && event->type() == QEvent::Resize && !Refreshing_) {
    Refreshing_ = true;
    Refresh();
    Refreshing_ = false;
  }
  return QWidget::eventFilter(watched, event);
}

// Brings the widgets into line with Page_ and Zoom_, so a change to either has to be followed by a
// call to it.
void tReportPreview::Refresh() {
  // A fitting zoom never needs the scroll bars it fits against; a fixed one may need both.
  const bool fixed = Zoom_ != tPreviewZoom::FitPage && Zoom_ != tPreviewZoom::FitWidth;
  // The policies are set before the scale is computed, because a scroll bar that appears or goes
  // changes the viewport size the fitting zooms measure.
  Scroll_->setHorizontalScrollBarPolicy(fixed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  Scroll_->setVerticalScrollBarPolicy(Zoom_ == tPreviewZoom::FitPage ? Qt::ScrollBarAlwaysOff
                                                                     : Qt::ScrollBarAsNeeded);
  PageLabel_->setText(PageText());
  First_->setEnabled(Page_ > 0);
  Previous_->setEnabled(Page_ > 0);
  Next_->setEnabled(Page_ + 1 < PageCount());
  Last_->setEnabled(Page_ + 1 < PageCount());
  for (int index = 0; index < static_cast<int>(std::size(kZooms)); ++index)
    if (kZooms[index].Zoom == Zoom_) ZoomBox_->setCurrentIndex(index);
  if (!Pages_.empty()) {
    const tReportPage& page = Pages_[static_cast<size_t>(Page_)];
    const double scale = Scale();
    const int paper_width = static_cast<int>(page.WidthTwips * scale + 0.5);
    const int paper_height = static_cast<int>(page.HeightTwips * scale + 0.5);
    const QSize room = Scroll_->viewport()->size();
    // The canvas is never smaller than the viewport, so its grey fills the area around a small
    // page. In a viewport 700 wide, paper of 600 needs 624 and the canvas stays at 700; paper of
    // 800 makes it 824, which scrolls.
    Canvas_->resize(std::max(room.width(), paper_width + 2 * kPaperGap),
                    std::max(room.height(), paper_height + 2 * kPaperGap));
  }
  Canvas_->update();
}

// With no pages the function returns before the callback is registered, so Closed is not called
// for a preview that never opened.
int OpenReportPreview(tReportPages pages, tReportPreviewOptions options) {
  if (pages.empty()) return 0;
  const int id = next_preview_id();
  tPreviewEntry& entry = previews()[id];
  entry.Closed = std::move(options.Closed);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; the registry
  // then holds the one copy, and cancelling there is enough.
  options.Closed = nullptr;
  auto* window = new tReportPreview(id, std::move(pages), std::move(options));
  entry.Window = window;
  window->show();
  return id;
}

// Null covers both an unknown id and a window already destroyed whose callback is still queued.
tReportPreview* FindReportPreview(int id) {
  auto found = previews().find(id);
  return found == previews().end() ? nullptr : found->second.Window;
}

bool CloseReportPreview(int id) {
  tReportPreview* window = FindReportPreview(id);
  if (window == nullptr) return false;
  window->close();
  return true;
}

// While the window is open its entry must stay, as lookups need it and the destructor will erase
// it. Once the window is gone the entry is erased here, and the queued delivery finds nothing. A
// second call does no harm.
void CancelReportPreviewClosed(int id) {
  auto found = previews().find(id);
  if (found == previews().end()) return;
  found->second.Closed = nullptr;
  if (found->second.Window == nullptr) previews().erase(found);
}

int OpenReportPreviewCount() {
  int count = 0;
  // Entries that only wait for their callback have no window and are not counted.
  for (const auto& [id, entry] : previews())
    if (entry.Window != nullptr) ++count;
  return count;
}
