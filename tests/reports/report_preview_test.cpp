// The preview window driven offscreen: page navigation, zoom (grabs beside the executable), print
// errors shown in the window, and the closed callback: once, on the GUI thread, after the window
// is gone, and never once its owner cancelled it.

#include "reports/render/report_preview.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QToolButton>
#include <thread>

#include "tests/reports/report_pages_fixture.h"

namespace {

// The thread the tests run the application on.
std::thread::id& gui_thread() {
  static std::thread::id id;
  return id;
}

// What a callback saw when it ran.
struct tClosedLog {
  int Calls = 0;
  bool WindowWasGone = false;
  bool OnGuiThread = false;
  int OpenWhenCalled = -1;
};

tReportPreviewOptions logging_options(tClosedLog& log, int& id) {
  tReportPreviewOptions options;
  options.Setup.Title = "Order model";
  options.Closed = [&log, &id] {
    ++log.Calls;
    log.WindowWasGone = FindReportPreview(id) == nullptr;
    log.OnGuiThread = std::this_thread::get_id() == gui_thread();
    log.OpenWhenCalled = OpenReportPreviewCount();
  };
  return options;
}

class tReportPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_report_application();
    gui_thread() = std::this_thread::get_id();
  }
  void TearDown() override {
    for (int id : opened_) CloseReportPreview(id);
    spin_events();
  }
  int Open(tReportPages pages, tReportPreviewOptions options) {
    const int id = OpenReportPreview(std::move(pages), std::move(options));
    opened_.push_back(id);
    return id;
  }
  static void Grab(tReportPreview& preview, const std::string& name) {
    spin_events();
    const QPixmap shot = preview.grab();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(GRAB_FOLDER) + "/" + name + ".png")));
  }
  std::vector<int> opened_;
};

TEST_F(tReportPreviewTest, NavigationStaysWithinThePages) {
  const int id = Open(sample_pages(3), {});
  tReportPreview* preview = FindReportPreview(id);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  struct tStep {
    void (tReportPreview::*Action)();
    int Page;
  };
  const tStep steps[] = {{&tReportPreview::NextPage, 1},  {&tReportPreview::NextPage, 2},
                         {&tReportPreview::NextPage, 2},  {&tReportPreview::PreviousPage, 1},
                         {&tReportPreview::FirstPage, 0}, {&tReportPreview::PreviousPage, 0},
                         {&tReportPreview::LastPage, 2},  {&tReportPreview::FirstPage, 0}};
  EXPECT_EQ(preview->PageText().toStdString(), "Page 1 of 3");
  int step = 0;
  for (const tStep& s : steps) {
    SCOPED_TRACE(step++);
    (preview->*s.Action)();
    EXPECT_EQ(preview->PageIndex(), s.Page);
    EXPECT_EQ(preview->PageText().toStdString(), "Page " + std::to_string(s.Page + 1) + " of 3");
  }
  preview->GoToPage(99);
  EXPECT_EQ(preview->PageIndex(), 2);
  preview->GoToPage(-4);
  EXPECT_EQ(preview->PageIndex(), 0);
  EXPECT_EQ(OpenReportPreview({}, {}), 0);
}

TEST_F(tReportPreviewTest, ZoomScalesThePaper) {
  const int id = Open(sample_pages(2), {});
  tReportPreview* preview = FindReportPreview(id);
  ASSERT_NE(preview, nullptr);
  spin_events();
  const double fit = preview->Scale();
  Grab(*preview, "report_preview_fit_page");
  preview->SetZoom(tPreviewZoom::Percent100);
  const double actual = preview->Scale();
  EXPECT_NEAR(actual, preview->logicalDpiX() / 1440.0, 1e-9);
  preview->NextPage();
  Grab(*preview, "report_preview_100_page2");
  preview->SetZoom(tPreviewZoom::Percent200);
  EXPECT_NEAR(preview->Scale(), 2 * actual, 1e-9);
  preview->SetZoom(tPreviewZoom::Percent50);
  Grab(*preview, "report_preview_50_page2");
  EXPECT_NEAR(preview->Scale(), actual / 2, 1e-9);
  preview->SetZoom(tPreviewZoom::FitWidth);
  EXPECT_GT(preview->Scale(), fit);  // the window is taller than the paper's shape
  preview->SetZoom(tPreviewZoom::FitPage);
  EXPECT_NEAR(preview->Scale(), fit, 1e-9);
  // Fit page keeps the whole paper in view whatever the window's size.
  preview->resize(400, 300);
  spin_events();
  const double small = preview->Scale();
  EXPECT_LT(small, fit);
  EXPECT_LE(16838 * small, 300);
}

TEST_F(tReportPreviewTest, PrintFailureIsShownInTheWindow) {
  tReportPreviewOptions options;
  options.PrinterName = "no-such-printer-here";
  const int id = Open(sample_pages(1), options);
  tReportPreview* preview = FindReportPreview(id);
  ASSERT_NE(preview, nullptr);
  const std::string error = preview->Print();
  EXPECT_NE(error.find("no-such-printer-here"), std::string::npos);
  EXPECT_EQ(preview->StatusText().toStdString(), error);
  Grab(*preview, "report_preview_print_error");
}

TEST_F(tReportPreviewTest, ClosingDeliversTheEventOnceAfterTheWindowIsGone) {
  tClosedLog first_log, second_log;
  int first = 0, second = 0;
  first = Open(sample_pages(2), logging_options(first_log, first));
  second = Open(sample_pages(1), logging_options(second_log, second));
  EXPECT_NE(first, second);
  EXPECT_EQ(OpenReportPreviewCount(), 2);

  ASSERT_TRUE(CloseReportPreview(first));
  EXPECT_EQ(first_log.Calls, 0);  // never from inside the close
  spin_events();
  EXPECT_EQ(first_log.Calls, 1);
  EXPECT_TRUE(first_log.WindowWasGone);
  EXPECT_TRUE(first_log.OnGuiThread);
  EXPECT_EQ(first_log.OpenWhenCalled, 1);  // the other preview stays open
  EXPECT_FALSE(CloseReportPreview(first));
  spin_events();
  EXPECT_EQ(first_log.Calls, 1);
  EXPECT_EQ(second_log.Calls, 0);

  // The window's own Close button, pressed twice before the loop runs.
  tReportPreview* preview = FindReportPreview(second);
  ASSERT_NE(preview, nullptr);
  QToolButton* close_button = nullptr;
  for (QToolButton* button : preview->findChildren<QToolButton*>())
    if (button->text() == QStringLiteral("Close")) close_button = button;
  ASSERT_NE(close_button, nullptr);
  close_button->click();
  close_button->click();
  spin_events();
  EXPECT_EQ(second_log.Calls, 1);
  EXPECT_TRUE(second_log.WindowWasGone);
  EXPECT_EQ(OpenReportPreviewCount(), 0);
}

TEST_F(tReportPreviewTest, CancelledOwnerHearsNothing) {
  tClosedLog before_log, between_log;
  int before = 0, between = 0;
  before = Open(sample_pages(1), logging_options(before_log, before));
  between = Open(sample_pages(1), logging_options(between_log, between));
  // Cancelled while open, then closed.
  CancelReportPreviewClosed(before);
  ASSERT_TRUE(CloseReportPreview(before));
  // Cancelled after the window was destroyed but before the queued delivery ran.
  tReportPreview* preview = FindReportPreview(between);
  ASSERT_NE(preview, nullptr);
  delete preview;
  EXPECT_EQ(FindReportPreview(between), nullptr);
  CancelReportPreviewClosed(between);
  spin_events();
  EXPECT_EQ(before_log.Calls, 0);
  EXPECT_EQ(between_log.Calls, 0);
  EXPECT_EQ(FindReportPreview(before), nullptr);
  CancelReportPreviewClosed(before);  // harmless once all is gone
}

}  // namespace
