// The margins dialog under the main frame: the frame puts the program's report engine behind the
// dialog, which reads reports/margin.rpt of the program folder for its "Use Default" values, and
// takes it away again (closing the engine) when the frame is destroyed.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <string>

#include "diagram/dialogs/margins_dialog.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/test_paths.h"

namespace report_margins_test {

namespace {

using tSide = tMarginsDialog::tSide;

void pump_messages() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

std::string window_text(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class ReportMarginsTest : public ShellTest {
 protected:
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    ShellTest::TearDown();
  }
  // The installed report definitions copied into the program folder, as its first fill does.
  void InstallReports() {
    std::filesystem::create_directories(Path("reports"));
    std::filesystem::copy_file(std::string(test_tables_folder()) + "/reports/margin.rpt",
                               Path("reports/margin.rpt"));
  }
  tMarginsDialog& ShowDialog() {
    dialog.Reset(new tMarginsDialog(nullptr, margins_report_engine()));
    dialog->Show();
    pump_messages();
    return *dialog;
  }
  std::string Shown(int32_t side) { return window_text(dialog->GetEdit(side)->GetHandle()); }

  tRef<tMarginsDialog> dialog;
};

TEST_F(ReportMarginsTest, TheDefaultsAreThoseOfTheInstalledMarginReport) {
  InstallReports();
  Open();
  tMarginsDialog& shown = ShowDialog();
  const std::string png = std::string(DALVO_TEST_GRABS) + "/report_margins_defaults.png";
  ASSERT_TRUE(win32_grab_window(shown.GetHandle(), png.c_str()));
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  for (int32_t side : {tSide::kLeft, tSide::kRight, tSide::kTop, tSide::kBottom}) {
    SCOPED_TRACE(side);
    ASSERT_TRUE(shown.GetDefaultBox(side)->GetCheck());  // no margins stored: every default is used
    EXPECT_EQ(Shown(side), "0.79");                      // 1134 twips
  }
}

TEST_F(ReportMarginsTest, WithoutTheReportOrAfterTheFrameIsGoneTheDefaultsAreZero) {
  struct tCase {
    const char* name;
    bool installReports;
    bool closeFrame;
  };
  const tCase cases[] = {{"no margin report", false, false}, {"frame destroyed", true, true}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.installReports && !std::filesystem::exists(Path("reports/margin.rpt"))) InstallReports();
    if (!c.installReports) std::filesystem::remove_all(Path("reports"));
    Open();
    if (c.closeFrame) {
      Close();
      pump_messages();
    }
    ShowDialog();
    EXPECT_EQ(Shown(tSide::kLeft), "0.00");
    EXPECT_EQ(Shown(tSide::kBottom), "0.00");
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

}  // namespace

}  // namespace report_margins_test
