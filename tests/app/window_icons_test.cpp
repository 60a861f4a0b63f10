// The program's icons on its windows: the main frame shows the program's icon, a diagram window
// its own, and a model window without one the program's, each the pixels of its resource.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/startup/dalvo_view.h"
#include "platform/win32/test_seam.h"
#include "tests/app/diagram_frame_support.h"
#include "tests/support/icon_pixels.h"

namespace frame_test {
namespace window_icons_test {
namespace {

// The icon the window shows, laid on white, against the resource drawn on white; -1 when the
// window shows none or either picture is blank.
int icon_difference(HWND window, const char* resource, const std::string& name) {
  const std::string path = std::string(DALVO_TEST_GRABS) + "/" + name + ".png";
  if (!win32_grab_window_icon(window, 32, path.c_str())) return -1;
  const QImage shown = png_on_white(path);
  const QImage expected = resource_icon_on_white(tGUI::Get().GetResourceModule(), resource, 32);
  if (coloured_pixels(expected) < 100 || coloured_pixels(shown) < 100) return -1;
  return largest_channel_difference(shown, expected);
}

TEST_F(DiagramFrameTest, TheFrameAndItsDiagramAndModelWindowsShowTheProgramsIcons) {
  tErdView* window = OpenWindow(OpenDocument("Main"));
  tOtherChild* other = OpenOther();
  pump();
  EXPECT_EQ(icon_difference(frame->GetHandle(), "DALVOICON", "icon_frame"), 0);
  EXPECT_EQ(icon_difference(window->GetHandle(), "ERDICON", "icon_diagram_window"), 0);
  // A model window without an icon of its own shows the program's.
  EXPECT_EQ(icon_difference(other->GetHandle(), "DALVOICON", "icon_other_window"), 0);
  // The frame's picture shows them in the title bars of its windows.
  const std::string path = std::string(DALVO_TEST_GRABS) + "/icons_frame.png";
  ASSERT_TRUE(win32_grab_window(frame->GetHandle(), path.c_str()));
  const QImage picture(QString::fromStdString(path));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(picture.width(), 700);
}

}  // namespace
}  // namespace window_icons_test
}  // namespace frame_test
