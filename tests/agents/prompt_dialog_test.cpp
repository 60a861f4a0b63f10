// The message window of long operations, offscreen: the message measured and centred with and
// without the Stop button, a second message moving the same text box, Stop answered by the next
// break test once; grabbed and checked.

#include "agents/prompt_dialog.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace prompt_dialog_test {

namespace {

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// The main frame's side of a break: the test dispatches the window's pending messages as the
// frame's break test does, and answers a requested stop once.
class tBreakMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  bool CheckBreak(tWindow* popUp) override {
    MSG message{};
    while (PeekMessageA(&message, popUp != nullptr ? popUp->GetHandle() : nullptr, 0, 0, PM_REMOVE))
      tGUI::Get().DispatchMessage(message);
    const bool stop = stopFlag;
    stopFlag = false;
    return stop;
  }
  void RequestStop() override { stopFlag = true; }
  bool stopFlag = false;
};

class PromptDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { tResModule::Get().SetLibrary(test_resource_library()); }
  void TearDown() override {
    if (prompt) prompt->Kill();
  }
  tPromptDialog& Open(bool hasStop, const tStr& stopCaption, const tRect& area = tRect{17, 19, 165, 59}) {
    prompt.Reset(new tPromptDialog(area, nullptr, hasStop, stopCaption));
    prompt->SetText("DALVO");
    prompt->Show();
    pump();
    return *prompt;
  }
  // Width of the widest of the lines and their height, in the default GUI font.
  static tRect Measure(const std::vector<std::string>& lines) {
    int32_t widest = 0;
    for (const std::string& line : lines)
      widest = std::max(widest, default_gui_font()->GetTextExtent(line.c_str()).width);
    const int32_t height = static_cast<int32_t>(lines.size()) * default_gui_font()->GetTextExtent("A").height;
    return tRect{0, 0, widest, height};
  }
  static std::string Grab(tWindow* window, const std::string& name) {
    const std::string path = std::string(AGENTS_GRAB_FOLDER) + "/" + name + ".png";
    EXPECT_TRUE(win32_grab_window(window->GetHandle(), path.c_str()));
    return path;
  }
  // Dark pixels of the image inside the rectangle.
  static int Ink(const QImage& image, const tRect& area) {
    int dark = 0;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, image.height()); ++y)
      for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, image.width()); ++x)
        if (QColor(image.pixel(x, y)).lightness() < 80) ++dark;
    return dark;
  }

  tTempFolder folder{"prompt"};
  tBreakMainView main{folder / "DALVO.INI"};
  tRef<tPromptDialog> prompt;
};

TEST_F(PromptDialogTest, ShowsTheIndexLineUnderItsCaption) {
  tPromptDialog& shown = Open(false, "");
  tString line;
  format_res_string(line, 30824, "PK_ORDERS", 101);
  shown.SetMessage(line, 0);
  pump();
  EXPECT_EQ(shown.GetMessage(), tStr("Updating index 'PK_ORDERS' (101)"));
  EXPECT_EQ(shown.GetText(), tStr("DALVO"));

  const QImage image(QString::fromStdString(Grab(&shown, "prompt_dialog")));
  ASSERT_FALSE(image.isNull());
  const tRect area = shown.GetWindowArea();
  EXPECT_EQ(image.width(), area.width);
  EXPECT_EQ(image.height(), area.height);
  // The message line is drawn: dark text pixels in the window, on a light face.
  EXPECT_GT(Ink(image, tRect{0, 0, image.width(), image.height()}), 20);
  EXPECT_GT(QColor(image.pixel(image.width() - 3, image.height() - 3)).lightness(), 150);
}

TEST_F(PromptDialogTest, MessageLayoutWithAndWithoutStop) {
  struct tCase {
    const char* name;
    bool hasStop;
    std::string text;
    int32_t lineLength;
    std::vector<std::string> lines;  // as measured, without their line ends
  };
  const std::vector<tCase> cases = {
      {"one line, no Stop", false, "Loading the tables", 150, {"Loading the tables"}},
      {"one line with Stop", true, "Loading the tables", 150, {"Loading the tables"}},
      {"a line feed ends a line",
       true,
       "12 Possibilities have been explored.\n3 Paths have been found",
       150,
       {"12 Possibilities have been explored.", "3 Paths have been found"}},
      {"a carriage return and a line feed end two lines",
       false,
       "first\r\nsecond",
       150,
       {"first", "", "second"}},
      {"a long line is broken at its last blank",
       false,
       "Copying data of table ORDER_POSITIONS",
       25,
       {"Copying data of table ", "ORDER_POSITIONS"}},
      {"no line length keeps the line",
       true,
       "Copying data of table ORDER_POSITIONS",
       0,
       {"Copying data of table ORDER_POSITIONS"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tPromptDialog& shown = Open(c.hasStop, "");
    EXPECT_EQ(shown.GetTextBox(), nullptr);  // no text box before the first message
    shown.SetMessage(c.text.c_str(), c.lineLength);
    pump();
    ASSERT_NE(shown.GetTextBox(), nullptr);
    EXPECT_EQ(shown.GetMessage(), tStr(c.text.c_str()));  // shown as given

    const tRect client = shown.GetLocalArea();
    const tRect expected = Measure(c.lines);
    const tRect box = shown.GetTextBox()->GetAreaInParent();
    // The measure, and one pixel for the label's exact advances (see the grab below).
    EXPECT_EQ(box.width, expected.width + 1);
    EXPECT_EQ(box.height, expected.height);
    EXPECT_EQ(box.x, (client.width - expected.width) / 2);
    EXPECT_EQ(box.y, c.hasStop ? shown.DialogUnitsToPixelsY(14) : (client.height - expected.height) / 2);

    ASSERT_EQ(shown.GetStopButton() != nullptr, c.hasStop);
    if (c.hasStop) {
      tPushButton* stop = shown.GetStopButton();
      EXPECT_EQ(stop->GetText(), tStr("Stop"));  // an empty caption gives the catalog's
      EXPECT_TRUE(stop->IsDefault());
      EXPECT_EQ(stop->GetAreaInParent(), shown.DialogUnitsToArea((165 - 50) / 2, 59 - 21, 50, 14));
      EXPECT_EQ(GetFocus(), stop->GetHandle());
      EXPECT_LE(box.y + box.height, stop->GetAreaInParent().y);  // above the button
    }
    prompt->Kill();
    prompt.Reset(nullptr);
  }
}

TEST_F(PromptDialogTest, GivenStopCaptionAndOddWidth) {
  // 180 - 50 leaves an odd margin: the button's x is rounded toward zero.
  tPromptDialog& shown = Open(true, "Cancel Search", tRect{17, 19, 181, 59});
  ASSERT_NE(shown.GetStopButton(), nullptr);
  EXPECT_EQ(shown.GetStopButton()->GetText(), tStr("Cancel Search"));
  EXPECT_EQ(shown.GetStopButton()->GetAreaInParent(), shown.DialogUnitsToArea(65, 38, 50, 14));
}

TEST_F(PromptDialogTest, ASecondMessageMovesTheSameTextBox) {
  tPromptDialog& shown = Open(false, "");
  shown.SetMessage("Loading the data of table ORDER_POSITIONS\nrow 1200 of 5000", 150);
  tTextBox* first = shown.GetTextBox();
  const tRect before = first->GetAreaInParent();
  shown.SetMessage("Done", 150);
  pump();
  EXPECT_EQ(shown.GetTextBox(), first);
  const tRect after = first->GetAreaInParent();
  const tRect expected = Measure({"Done"});
  EXPECT_LT(after.width, before.width);
  EXPECT_LT(after.height, before.height);
  EXPECT_EQ(after.width, expected.width + 1);
  EXPECT_EQ(after.x, (shown.GetLocalArea().width - expected.width) / 2);
  EXPECT_EQ(after.y, (shown.GetLocalArea().height - expected.height) / 2);
  EXPECT_EQ(shown.GetMessage(), tStr("Done"));
}

TEST_F(PromptDialogTest, StopMakesTheNextBreakTestAnswerTrueOnce) {
  tPromptDialog& shown = Open(true, "");
  shown.SetMessage("Copying Data", 150);
  pump();
  EXPECT_FALSE(main.CheckBreak(&shown));
  // The press waits in the queue until the operation's break test dispatches it.
  tPushButton* stop = shown.GetStopButton();
  ASSERT_NE(stop, nullptr);
  PostMessageA(stop->GetHandle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(main.CheckBreak(&shown));
  EXPECT_FALSE(main.CheckBreak(&shown));
  // Without a main view the button does nothing.
  {
    tMainView* previous = set_main_view(nullptr);
    EXPECT_TRUE(shown.OnStop());
    set_main_view(previous);
  }
  EXPECT_FALSE(main.stopFlag);
}

TEST_F(PromptDialogTest, GrabWithStopAndTwoLines) {
  tPromptDialog& shown = Open(true, "", tRect{17, 19, 180, 59});
  shown.SetMessage("12 Possibilities have been explored.\n3 Paths have been found", 150);
  pump();
  const QImage image(QString::fromStdString(Grab(&shown, "prompt_dialog_stop")));
  ASSERT_FALSE(image.isNull());
  // Both message lines carry ink inside the text box (the grab holds the frame: offset by the
  // client's origin), and the button's caption inside the button.
  POINT origin{0, 0};
  ClientToScreen(shown.GetHandle(), &origin);
  const tRect window = shown.GetWindowArea();
  const int32_t dx = origin.x - window.x;
  const int32_t dy = origin.y - window.y;
  const tRect box = shown.GetTextBox()->GetAreaInParent();
  const int32_t lineHeight = box.height / 2;
  EXPECT_GT(Ink(image, tRect{box.x + dx, box.y + dy, box.width, lineHeight}), 30);
  EXPECT_GT(Ink(image, tRect{box.x + dx, box.y + dy + lineHeight, box.width, lineHeight}), 30);
  // The widest line is not wrapped by the label: its last word reaches the box's right end.
  EXPECT_GT(
      Ink(image, tRect{box.x + dx + box.width * 85 / 100, box.y + dy, box.width * 15 / 100, lineHeight}), 10);
  const tRect button = shown.GetStopButton()->GetAreaInParent();
  EXPECT_GT(Ink(image, tRect{button.x + dx + 4, button.y + dy + 3, button.width - 8, button.height - 6}), 10);
}

}  // namespace

}  // namespace prompt_dialog_test
