// The prompt window of a long index rebuild, shown offscreen with its line, grabbed and checked.

#include "agents/prompt_dialog.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "gui/gui.h"
#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/test_paths.h"

namespace {

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

TEST(PromptDialogTest, ShowsTheIndexLineUnderItsCaption) {
  tResModule::Get().SetLibrary(test_resource_library());
  tRef<tPromptDialog> prompt(new tPromptDialog(tRect{17, 19, 165, 59}, nullptr, false, "DALVO"));
  prompt->Show();
  tString line;
  format_res_string(line, 30824, "PK_ORDERS", 101);
  prompt->SetMessage(line, 0);
  pump();
  EXPECT_EQ(prompt->GetMessage(), tStr("Updating index 'PK_ORDERS' (101)"));
  EXPECT_EQ(prompt->GetText(), tStr("DALVO"));

  const std::string png = std::string(AGENTS_GRAB_FOLDER) + "/prompt_dialog.png";
  ASSERT_TRUE(win32_grab_window(prompt->GetHandle(), png.c_str()));
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  const tRect area = prompt->GetWindowArea();
  EXPECT_EQ(image.width(), area.width);
  EXPECT_EQ(image.height(), area.height);
  // The message line is drawn: dark text pixels in the upper half of the client area, on a
  // light face.
  int dark = 0;
  for (int y = 0; y < image.height() / 2; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 80) ++dark;
  EXPECT_GT(dark, 20);
  EXPECT_GT(QColor(image.pixel(image.width() - 3, image.height() - 3)).lightness(), 150);
  prompt->Kill();
}

}  // namespace
