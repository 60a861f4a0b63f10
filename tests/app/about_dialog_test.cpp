// The About box, the start-up splash and the Info box: sizing from the picture and the button
// row, the build number of a build date, the Info text, the Info box run from the About box.

#include "app/startup/about_dialog.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <string>
#include <utility>

#include "gui/bitmap.h"
#include "gui/button.h"
#include "gui/rich_edit.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"

namespace about_dialog_test {

namespace {

class AboutDialogTest : public ShellTest {};

TEST(BuildNumberTest, FromTheBuildDate) {
  const std::pair<const char*, int32_t> cases[] = {
      {"Jul 26 2006", 3126},
      {"Jan 1 2000", 731},
      {"Jul  6 2006", 3106},  // a one-digit day padded with a second blank
      {"Jul 6 2006", 3106},
      {"Dec 31 2026", 11 * 30 + 2026 * 365 + 31 - 729270},
      {"jul 26 2006", -30 + 2006 * 365 + 26 - 729270},  // the month word compares exactly
  };
  for (const auto& [date, number] : cases) EXPECT_EQ(build_number(date), number) << date;
  // The program's own date has the form "Mmm dd yyyy" and gives a number past this release's.
  const std::string own = build_date();
  ASSERT_EQ(own.size(), 11u) << own;
  EXPECT_GT(build_number(), 3126);
}

TEST_F(AboutDialogTest, TheBoxIsSizedFromItsPictureAndButtonRow) {
  struct tCase {
    const char* name;
    const char* bitmap;
    bool buttons;
  };
  const tCase cases[] = {
      {"about", "ABOUT_BITMAP", true},
      {"splash", "ABOUT_BITMAP", false},
      {"narrow picture", "AppToolFile", true},  // 72 pixels: narrower than the buttons
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tRef<tAboutDialog> about(new tAboutDialog(nullptr, "Dalvo", test.bitmap, test.buttons));
    const tRect picture = about->GetBitmap()->GetArea();
    ASSERT_GT(picture.width, 0);
    const tRect client = about->GetLocalArea();
    if (!test.buttons) {
      EXPECT_EQ(client.width, picture.width + 10);
      EXPECT_EQ(client.height, picture.height + 10);
      EXPECT_EQ(about->GetInfoButton(), nullptr);
    } else {
      const tRect info = about->GetInfoButton()->GetAreaInParent();
      const tRect close = about->GetCloseButton()->GetAreaInParent();
      const int32_t row = close.x + close.width - info.x;
      EXPECT_EQ(info.width, about->DialogUnitsToPixels(45));
      EXPECT_EQ(close.x - (info.x + info.width), about->DialogUnitsToPixels(12));
      EXPECT_EQ(client.width, std::max(picture.width, row) + 10);
      EXPECT_EQ(client.height, picture.height + info.height + 20);
      EXPECT_EQ(info.x, client.width / 2 - row / 2);
      EXPECT_EQ(info.y, client.height - info.height - 5);
      EXPECT_EQ(about->GetInfoButton()->GetText(), tString("&Info..."));
      EXPECT_EQ(about->GetCloseButton()->GetText(), tString("&Close"));
    }
    about->Show();
    about->Update();
    const std::string png = std::string(DALVO_TEST_GRABS) + "/about_" +
                            std::string(test.buttons ? "box" : "splash") +
                            (picture.width < 100 ? "_narrow" : "") + ".png";
    ASSERT_TRUE(win32_grab_window(about->GetHandle(), png.c_str()));
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    about->Kill();
  }
}

TEST_F(AboutDialogTest, InfoRunsFromTheAboutBoxAndShowsVersionBuildAndSystem) {
  tDalvoView& view = Open();
  std::string infoText;
  std::string infoCaption;
  tModalScripts scripts;
  scripts.Add([](tDialog& about) { static_cast<tAboutDialog&>(about).OnInfo(nullptr, 0); });
  scripts.Add([&](tDialog& info) {
    auto& box = static_cast<tInfoDialog&>(info);
    infoCaption = box.GetText().Str();
    infoText = box.GetTextControl()->GetText().Str();
    EXPECT_EQ(box.ClassId(), 200070032);
    win32_grab_window(box.GetHandle(), (std::string(DALVO_TEST_GRABS) + "/info_box.png").c_str());
    box.OnCloseButton(nullptr, 0);
  });
  view.CmdAbout(nullptr, 0);
  ASSERT_EQ(scripts.Runs().size(), 2u);
  for (const tModalRun& run : scripts.Runs()) {
    EXPECT_EQ(run.depth, run.caption == "Info" ? 2 : 1) << run.caption << ": the About box stays open behind";
  }
  EXPECT_EQ(infoCaption, "Info");
  EXPECT_EQ(infoText.rfind("Product Version: Dalvo Version 8\r\nBuild Number: " +
                               std::to_string(build_number()) + "\r\nOperating System: ",
                           0),
            0u)
      << infoText;
}

// The main window's caption, the About box and the Info box show one version, the catalog's;
// the About picture has none of its own, the box writes that one into its dark foot.
TEST_F(AboutDialogTest, TheCaptionTheAboutBoxAndTheInfoBoxShowOneVersion) {
  EXPECT_EQ(std::string(tString(product_version()).Str()), "Version 8");
  EXPECT_EQ(std::string(tString(product_version_title()).Str()), "Dalvo Version 8");
  for (bool buttons : {true, false}) {
    SCOPED_TRACE(buttons ? "about" : "splash");
    tRef<tAboutDialog> about(new tAboutDialog(nullptr, "Dalvo", "ABOUT_BITMAP", buttons));
    EXPECT_EQ(std::string(about->GetVersionText().Str()), "Version 8");
    about->Show();
    about->Update();
    const std::string png = std::string(DALVO_TEST_GRABS) + "/about_version.png";
    ASSERT_TRUE(win32_grab_window(about->GetHandle(), png.c_str()));
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // White text on the blue foot where the version stands, and nothing else written along it.
    const auto white_in = [&](int left, int right) {
      int count = 0;
      for (int y = 5 + 211; y < 5 + 229 && y < image.height(); ++y)
        for (int x = left; x < right && x < image.width(); ++x)
          if (QColor(image.pixel(x, y)).lightness() > 200) ++count;
      return count;
    };
    EXPECT_GT(white_in(5 + 20, 5 + 120), 20) << png;
    EXPECT_EQ(white_in(5 + 140, 5 + 390), 0) << png;
    about->Kill();
  }
}

}  // namespace

}  // namespace about_dialog_test
