// The main frame's boxes, its messages window and the break test of long operations.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/startup/messages_pane.h"
#include "app/startup/messages_window.h"
#include "gui/text/message_box.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/icon_pixels.h"

namespace messages_test {

namespace {

class MessagesTest : public ShellTest {};

TEST_F(MessagesTest, EachBoxHasItsButtonsIconAndDefault) {
  tDalvoView& view = Open();
  struct tCase {
    const char* name;
    uint32_t buttons;
    uint32_t icon;
    int32_t defaults[4];  // the default button for the numbers 1, 2, 3 and 7
    int32_t results[4];   // what the box answers when the default is pressed
  };
  const tCase cases[] = {
      {"info", MB_OK, MB_ICONINFORMATION, {1, 1, 1, 1}, {IDOK, IDOK, IDOK, IDOK}},
      {"warning", MB_OK, MB_ICONWARNING, {1, 1, 1, 1}, {IDOK, IDOK, IDOK, IDOK}},
      {"error", MB_OK, MB_ICONERROR, {1, 1, 1, 1}, {IDOK, IDOK, IDOK, IDOK}},
      {"yes no", MB_YESNO, MB_ICONQUESTION, {1, 2, 1, 1}, {1, 0, 1, 1}},
      {"ok cancel", MB_OKCANCEL, MB_ICONWARNING, {1, 2, 1, 1}, {1, 0, 1, 1}},
      {"yes no cancel", MB_YESNOCANCEL, MB_ICONQUESTION, {1, 2, 3, 1}, {IDYES, IDNO, IDCANCEL, IDYES}},
  };
  const int16_t numbers[] = {1, 2, 3, 7};
  const tStr text = "50%s of %d done";
  for (const tCase& c : cases) {
    for (size_t number = 0; number < 4; ++number) {
      SCOPED_TRACE(std::string(c.name) + " with default " + std::to_string(numbers[number]));
      tScriptedMessageBoxes script;  // answers each box with its default button
      int32_t result = -1;
      switch (&c - cases) {
        case 0:
          result = view.ShowInfo(text);
          break;
        case 1:
          result = view.ShowWarning(text);
          break;
        case 2:
          result = view.ShowError(text);
          break;
        case 3:
          result = view.AskYesNo(text, numbers[number]) ? 1 : 0;
          break;
        case 4:
          result = view.AskOkCancel(text, numbers[number]) ? 1 : 0;
          break;
        default:
          result = view.AskYesNoCancel(text, numbers[number]);
          break;
      }
      ASSERT_EQ(script.Shown().size(), 1u);
      const tMessageBoxRequest& shown = script.Shown()[0];
      EXPECT_EQ(shown.buttons, c.buttons);
      EXPECT_EQ(shown.icon, c.icon);
      EXPECT_EQ(shown.defaultButton, c.defaults[number]);
      EXPECT_EQ(shown.caption, "Dalvo");
      EXPECT_EQ(shown.owner, nullptr);
      EXPECT_EQ(shown.text, "50%s of %d done");
      EXPECT_EQ(result, c.results[number]);
    }
  }
}

// A messages window that records what the frame asks of it.
struct tPaneRecord {
  std::string text;
  int shows = 0;
  int made = 0;
};
tPaneRecord record;

class tRecordingPane : public tMessagesPane {
 public:
  void Append(const tStr& text) override { record.text += text.Str(); }
  void Clear() override { record.text.clear(); }
  void Show() override { ++record.shows; }
  tTextWindow* GetWindow() override { return nullptr; }
  tRect GetNormalArea() override { return tRect(); }
};

std::unique_ptr<tMessagesPane> make_recording_pane(tView*, const tRect&) {
  ++record.made;
  return std::make_unique<tRecordingPane>();
}

TEST_F(MessagesTest, HeadingsAndLinesReachTheWindowWithoutShowingIt) {
  record = tPaneRecord();
  const tMessagesPaneMaker previous = set_messages_pane_maker(make_recording_pane);
  tDalvoView& view = Open();
  EXPECT_FALSE(view.HasNewMessages());
  view.SetMessageHeading("First heading");
  view.SetMessageHeading("Second heading");
  EXPECT_EQ(record.made, 0) << "a heading alone writes nothing";
  view.AddMessage("part ");
  view.AddMessageLine("one");
  view.AddMessageLine("two");
  EXPECT_EQ(record.text, "Second heading\r\npart one\r\ntwo\r\n");
  EXPECT_EQ(record.made, 1);
  EXPECT_EQ(record.shows, 0) << "adding text never shows the window";
  EXPECT_TRUE(view.HasNewMessages());

  view.SetMessageHeading("Kept");
  view.ClearMessages();
  EXPECT_FALSE(view.HasNewMessages());
  EXPECT_EQ(record.text, "");
  view.AddMessageLine("after");
  EXPECT_EQ(record.text, "Kept\r\nafter\r\n") << "a heading followed by a clear stays pending";
  view.ShowMessages();
  EXPECT_EQ(record.shows, 1);
  set_messages_pane_maker(previous);
}

void stop_once(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  main_view()->RequestStop();
}

TEST_F(MessagesTest, TheBreakTestReportsEscapeAndAStopOnce) {
  tDalvoView& view = Open();
  MSG drained{};
  while (PeekMessageA(&drained, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&drained);

  // Nothing queued: false, even with a stop asked for; the flag waits for a dispatched message.
  view.RequestStop();
  EXPECT_FALSE(view.CheckBreak(&view));
  EXPECT_TRUE(view.GetBreakFlag());
  PostMessageA(view.GetHandle(), WM_NULL, 0, 0);
  EXPECT_TRUE(view.CheckBreak(&view));
  EXPECT_FALSE(view.GetBreakFlag());
  EXPECT_FALSE(view.CheckBreak(&view));

  PostMessageA(view.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(view.CheckBreak(&view));

  // A Stop button's click, dispatched by the test, ends the operation once.
  SetTimer(view.GetHandle(), 7, 1, stop_once);
  bool stopped = false;
  for (int attempt = 0; attempt < 200 && !stopped; ++attempt) {
    stopped = view.CheckBreak(&view);
    if (!stopped) usleep(2000);
  }
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(view.CheckBreak(&view));
}

TEST_F(MessagesTest, TheMessagesWindowIsARealWindowThatAddingNeverShows) {
  const tMessagesPaneMaker previous = set_messages_pane_maker(make_messages_window);
  tDalvoView& view = Open();
  view.SetArea(tRect{0, 0, 640, 480});
  view.Show();
  view.AddMessageLine("First report");
  tTextWindow* window = view.GetMessagesWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->tWindow::GetText(), tString("Dalvo Messages"));
  EXPECT_TRUE(window->IsReadOnly());
  EXPECT_TRUE(window->IsHidden()) << "adding text never shows the window";
  EXPECT_TRUE(view.HasNewMessages());
  view.ShowMessages();
  EXPECT_FALSE(window->IsHidden());
  EXPECT_EQ(window->GetText(), tString("First report\r\n"));
  // The strip's last button is "Clear Messages", bound to the frame.
  tToolBar* strip = window->GetToolBar();
  ASSERT_NE(strip, nullptr);
  tIconButton* clear = strip->FindButtonFor(make_handler(&tDalvoView::OnClearMessages), 0);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->GetToolTipText(), tString("Clear Messages"));
  window->Update();
  MSG pending{};
  while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
  const std::string png = std::string(DALVO_TEST_GRABS) + "/messages_window.png";
  EXPECT_TRUE(win32_grab_window(window->GetHandle(), png.c_str()));
  clear->GetHandler().Call(clear);
  EXPECT_EQ(window->GetText(), tString(""));
  EXPECT_FALSE(view.HasNewMessages());
  Close();
  set_messages_pane_maker(previous);
}

// The window opens at a size its report fits, from the small default area, within the screen's
// work area, and it shows the browsers' icon.
TEST_F(MessagesTest, TheMessagesWindowOpensFittingItsReportWithTheBrowsersIcon) {
  const tMessagesPaneMaker previous = set_messages_pane_maker(make_messages_window);
  tDalvoView& view = Open();
  view.SetArea(tRect{0, 0, 640, 480});
  view.Show();
  for (int line = 0; line < 24; ++line)
    view.AddMessageLine(("Table ORDER_LINE_" + std::to_string(line) +
                         ": the index ORDER_LINE_BY_PRODUCT_AND_DATE was rebuilt from its definition")
                            .c_str());
  tTextWindow* window = view.GetMessagesWindow();
  ASSERT_NE(window, nullptr);
  view.ShowMessages();
  const tRect area = window->GetOuterArea();
  EXPECT_GT(area.width, 300);
  EXPECT_GT(area.height, 200);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_GE(area.x, work.left);
  EXPECT_GE(area.y, work.top);
  EXPECT_LE(area.x + area.width, work.right);
  EXPECT_LE(area.y + area.height, work.bottom);
  MSG pending{};
  while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
  const std::string png = std::string(DALVO_TEST_GRABS) + "/messages_window_fitted.png";
  EXPECT_TRUE(win32_grab_window(window->GetHandle(), png.c_str()));
  const std::string iconPng = std::string(DALVO_TEST_GRABS) + "/messages_window_icon.png";
  ASSERT_TRUE(win32_grab_window_icon(window->GetHandle(), 32, iconPng.c_str()));
  const QImage shown = png_on_white(iconPng);
  const QImage expected = resource_icon_on_white(tGUI::Get().GetResourceModule(), "BROWSERICON", 32);
  ASSERT_GT(coloured_pixels(expected), 100);
  ASSERT_GT(coloured_pixels(shown), 100) << "the window shows an icon";
  EXPECT_EQ(largest_channel_difference(shown, expected), 0);
  Close();
  set_messages_pane_maker(previous);
}

}  // namespace

}  // namespace messages_test
