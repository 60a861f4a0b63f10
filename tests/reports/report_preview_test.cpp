// The preview window driven offscreen: page navigation, zoom (grabs beside the executable), print
// errors shown in the window, and the closed callback: once, on the GUI thread, after the window
// is gone, and never once its owner cancelled it.

#include "reports/render/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <filesystem>
#include <thread>

#include "gui/text/res_str.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/test_seam.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"

namespace report_preview_test {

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
  // The print dialog starts on the preview's printer and the user takes it.
  win32_install_script({{"PrintDlg", 1, "", {}, {1, 0}}});
  const std::string error = preview->Print();
  win32_remove_script();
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

// The Print button's dialog, answered by script: the pages go where the user said, and a
// cancelled dialog (print or save) prints nothing.
TEST_F(tReportPreviewTest, PrintAsksThroughThePrintDialogAndPrintsToTheFileChosen) {
  tTempFolder folder("dalvo-preview-print");
  tReportPreviewOptions options;
  options.Setup = {tPaperSize::Letter, tPaperOrientation::Portrait, "Order model"};
  const int id = Open(sample_pages(2, tPaperSize::Letter), options);
  tReportPreview* preview = FindReportPreview(id);
  ASSERT_NE(preview, nullptr);
  const auto catalog = [](std::uint32_t number) { return std::string(tResStr(tResID(number)).Str()); };
  struct tCase {
    const char* name;
    std::vector<tScriptedAnswer> script;
    std::string pdf;  // written when not empty
    std::string status;
  };
  const std::string toFile = folder.Path() + "/to_file.pdf";
  const std::string pdfPrinter = folder.Path() + "/pdf_printer.pdf";
  const std::vector<tCase> cases = {
      {"print to file, then the file name",
       {{"PrintDlg", 1, "", {}, {1, static_cast<int32_t>(PD_PRINTTOFILE)}},
        {"GetSaveFileName", 1, "", {toFile}}},
       toFile,
       "Written to " + toFile + "."},
      {"the layer's PDF printer asks for the file too",
       {{"PrintDlg", 1, "", {kPdfPrinterDevice}, {1, 0}}, {"GetSaveFileName", 1, "", {pdfPrinter}}},
       pdfPrinter,
       "Written to " + pdfPrinter + "."},
      {"the print dialog cancelled", {{"PrintDlg", 0, ""}}, "", catalog(39976)},
      {"the file name cancelled",
       {{"PrintDlg", 1, "", {}, {1, static_cast<int32_t>(PD_PRINTTOFILE)}}, {"GetSaveFileName", 0, ""}},
       "",
       catalog(39976)},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    win32_install_script(c.script);
    const std::string result = preview->Print();
    EXPECT_EQ(win32_script_answers_left(), 0);
    for (const tModalExchange& exchange : win32_exchanges()) EXPECT_FALSE(exchange.mismatch) << exchange.kind;
    win32_remove_script();
    EXPECT_EQ(preview->StatusText().toStdString(), c.status);
    if (c.pdf.empty()) {
      EXPECT_NE(result, "");
      EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "a cancelled print writes nothing";
      continue;
    }
    EXPECT_EQ(result, "");
    ASSERT_TRUE(std::filesystem::exists(c.pdf));
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) continue;
    const std::string text = output_of("pdftotext '" + c.pdf + "' -");
    EXPECT_NE(text.find("Attributes of the order model"), std::string::npos) << text;
    EXPECT_NE(text.find("Continued: customer entity"), std::string::npos) << text;
    const std::string info = output_of("pdfinfo '" + c.pdf + "'");
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;  // Letter, as the set-up says
    EXPECT_NE(info.find("Order model"), std::string::npos) << info;
    std::filesystem::remove(c.pdf);
  }
  Grab(*preview, "report_preview_printed_to_file");
}

// A job whose printer prints to a file: the dialog starts on printing to file and the save dialog
// on that file; the next Print starts where the user left.
TEST_F(tReportPreviewTest, PrintStartsOnThePrintersOutputFile) {
  tTempFolder folder("dalvo-preview-preset");
  tReportPreviewOptions options;
  options.OutputFile = folder.Path() + "/preset.pdf";
  const int id = Open(sample_pages(1), options);
  tReportPreview* preview = FindReportPreview(id);
  ASSERT_NE(preview, nullptr);
  const std::string chosen = folder.Path() + "/chosen.pdf";
  for (const std::string& file : {chosen, chosen}) {
    win32_install_script({{"PrintDlg", 1, ""}, {"GetSaveFileName", 1, "", {file}}});
    EXPECT_EQ(preview->Print(), "");
    ASSERT_EQ(win32_exchanges().size(), 2u);
    EXPECT_NE(win32_exchanges()[0].flags & PD_PRINTTOFILE, 0u) << "the dialog starts on printing to file";
    EXPECT_EQ(win32_exchanges()[1].kind, "GetSaveFileName");
    win32_remove_script();
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  EXPECT_FALSE(std::filesystem::exists(options.OutputFile));
}

// PgUp/PgDn/Home/End turn the pages and + and - zoom, also while the zoom box or the page area has
// the focus (neither takes the keys for itself).
TEST_F(tReportPreviewTest, KeysTurnThePagesAndZoom) {
  const int id = Open(sample_pages(4), {});
  tReportPreview* preview = FindReportPreview(id);
  ASSERT_NE(preview, nullptr);
  preview->resize(620, 460);  // fitting the page draws it below 50 %, fitting the width above
  spin_events();
  const double fit = preview->Scale();
  ASSERT_LT(fit, preview->ScaleFor(tPreviewZoom::Percent50));
  ASSERT_GT(preview->ScaleFor(tPreviewZoom::FitWidth), preview->ScaleFor(tPreviewZoom::Percent50) * 1.05);
  ASSERT_LT(preview->ScaleFor(tPreviewZoom::FitWidth), preview->ScaleFor(tPreviewZoom::Percent100) / 1.05);
  QWidget* zoomBox = preview->findChild<QComboBox*>();
  QWidget* area = preview->findChild<QScrollArea*>();
  ASSERT_NE(zoomBox, nullptr);
  ASSERT_NE(area, nullptr);
  struct tStep {
    QWidget* target;  // null: the window
    int key;
    int page;
    tPreviewZoom zoom;
  };
  const std::vector<tStep> steps = {
      {nullptr, Qt::Key_PageDown, 1, tPreviewZoom::FitPage},
      {area, Qt::Key_PageDown, 2, tPreviewZoom::FitPage},
      {zoomBox, Qt::Key_End, 3, tPreviewZoom::FitPage},
      {nullptr, Qt::Key_PageDown, 3, tPreviewZoom::FitPage},
      {zoomBox, Qt::Key_PageUp, 2, tPreviewZoom::FitPage},
      {area, Qt::Key_Home, 0, tPreviewZoom::FitPage},
      {nullptr, Qt::Key_PageUp, 0, tPreviewZoom::FitPage},
      // + and - step through the zooms by the size they draw the page at.
      {nullptr, Qt::Key_Plus, 0, tPreviewZoom::Percent50},
      {zoomBox, Qt::Key_Plus, 0, tPreviewZoom::FitWidth},
      {area, Qt::Key_Plus, 0, tPreviewZoom::Percent100},
      {nullptr, Qt::Key_Plus, 0, tPreviewZoom::Percent200},
      {nullptr, Qt::Key_Plus, 0, tPreviewZoom::Percent200},
      {nullptr, Qt::Key_Minus, 0, tPreviewZoom::Percent100},
      {nullptr, Qt::Key_Minus, 0, tPreviewZoom::FitWidth},
      {nullptr, Qt::Key_Minus, 0, tPreviewZoom::Percent50},
      {nullptr, Qt::Key_Minus, 0, tPreviewZoom::FitPage},
      {nullptr, Qt::Key_Minus, 0, tPreviewZoom::FitPage},
  };
  int number = 0;
  for (const tStep& step : steps) {
    SCOPED_TRACE(number++);
    QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
    QApplication::sendEvent(step.target != nullptr ? step.target : preview, &press);
    EXPECT_EQ(preview->PageIndex(), step.page);
    EXPECT_EQ(preview->Zoom(), step.zoom);
  }
  QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(preview, &press);
  EXPECT_EQ(preview->PageText().toStdString(), "Page 2 of 4");
  Grab(*preview, "report_preview_after_page_down");
}

}  // namespace

}  // namespace report_preview_test
