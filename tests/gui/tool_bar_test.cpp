// The toolbar and its icon buttons over the toolbar control: command numbers, clicks, captions,
// separators, the fit-width rule, tooltip texts on request and the images' key colour.

#include "gui/tool_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/bitmap.h"
#include "gui/text/res_str.h"
#include "tests/gui/control_test_support.h"

namespace tool_bar_test {

namespace {

// The target of the buttons' handlers: records (sender, value) of every call.
class tClickRecorder : public tClassX {
 public:
  bool OnTool(tClassX* sender, int32_t value) {
    senders.push_back(sender);
    values.push_back(value);
    return true;
  }
  bool OnOther(tClassX*, int32_t) { return true; }
  std::vector<tClassX*> senders;
  std::vector<int32_t> values;
};

class GuiToolBarTest : public tHostedTest {
 protected:
  void SetUp() override {
    tHostedTest::SetUp();
    recorder_.AddRef();  // lives on the stack; the buttons count it
  }
  void TearDown() override { tHostedTest::TearDown(); }
  tToolBar* MakeBar(int32_t bitmapSize = 16, tWindow* parent = nullptr) {
    return new tToolBar({4, 4, 300, 30}, parent ? parent : host_, bitmapSize, bitmapSize, true, false, false,
                        true, false);
  }
  tIconButton* Add(tToolBar* bar, int32_t value, const char* tip = "", const char* caption = "",
                   int32_t check = 0) {
    return bar->AddButton(0, make_handler(&tClickRecorder::OnTool), &recorder_, value, tip, check, caption);
  }
  TBBUTTON Entry(tToolBar* bar, int32_t index) {
    TBBUTTON entry{};
    SendMessageA(bar->GetHandle(), TB_GETBUTTON, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&entry));
    return entry;
  }
  tClickRecorder recorder_;
};

TEST_F(GuiToolBarTest, CommandNumbersRunAcrossToolbarsAndClicksReachTheHandler) {
  tToolBar* first = MakeBar();
  tToolBar* second = MakeBar();
  const int32_t next = tToolBar::PeekNextCommand();
  EXPECT_GE(next, tToolBar::kFirstCommand);
  tIconButton* a = Add(first, 7);
  tIconButton* b = Add(second, 8);
  tIconButton* c = Add(first, 9);
  EXPECT_EQ(a->GetCommandNumber(), next);
  EXPECT_EQ(b->GetCommandNumber(), next + 1);
  EXPECT_EQ(c->GetCommandNumber(), next + 2);
  EXPECT_EQ(first->FindButton(next + 1), nullptr);
  EXPECT_EQ(second->FindButton(next + 1), b);

  // A click as the user makes it: press and release over the second button of the first bar.
  tRect rect;
  ASSERT_TRUE(first->GetButtonRect(1, rect));
  const LPARAM at = MAKELPARAM(rect.x + rect.width / 2, rect.y + rect.height / 2);
  win32_post_input(first->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  win32_post_input(first->GetHandle(), WM_LBUTTONUP, 0, at);
  pump_gui();
  ASSERT_EQ(recorder_.values, std::vector<int32_t>{9});
  EXPECT_EQ(recorder_.senders[0], c);

  // A command no button of this toolbar has is swallowed and calls nothing.
  tEvent unknown(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(next + 1), 0),
                 reinterpret_cast<LPARAM>(first->GetHandle()), first);
  EXPECT_TRUE(first->HandleEvent(&unknown));
  EXPECT_EQ(recorder_.values.size(), 1u);
}

TEST_F(GuiToolBarTest, CaptionsSeparatorsAndStates) {
  tToolBar* bar = MakeBar();
  Add(bar, 1);
  Add(bar, 2, "", "Open");
  bar->AddSeparator();
  Add(bar, 3, "", "Save", 1);
  // An empty caption adds no string; each caption is a list of one string of its own.
  EXPECT_EQ(Entry(bar, 0).iString, -1);
  EXPECT_EQ(Entry(bar, 1).iString, 0);
  EXPECT_EQ(Entry(bar, 3).iString, 1);
  char text[32] = {};
  SendMessageA(bar->GetHandle(), TB_GETBUTTONTEXTA, static_cast<WPARAM>(Entry(bar, 3).idCommand),
               reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Save");

  // Separators count and take positions.
  EXPECT_EQ(bar->GetButtonCount(), 4);
  tIconButton* inserted =
      bar->InsertButton(3, 0, make_handler(&tClickRecorder::OnOther), &recorder_, 4, "", 0, "");
  EXPECT_EQ(bar->GetButtonCount(), 5);
  EXPECT_EQ(Entry(bar, 2).idCommand, inserted->GetCommandNumber());
  EXPECT_EQ(Entry(bar, 3).fsStyle & TBSTYLE_SEP, TBSTYLE_SEP);
  EXPECT_EQ(Entry(bar, 1).fsStyle & TBSTYLE_AUTOSIZE, TBSTYLE_AUTOSIZE);

  // Check and enable states by number and by handler; questions about no button are false.
  const int32_t save = Entry(bar, 4).idCommand;
  bar->CheckButton(true, save);
  EXPECT_TRUE(bar->IsButtonChecked(save));
  EXPECT_TRUE(bar->IsButtonCheckedFor(make_handler(&tClickRecorder::OnTool), 3));
  bar->EnableButtonFor(false, make_handler(&tClickRecorder::OnOther), 4);
  EXPECT_FALSE(bar->IsButtonEnabled(inserted->GetCommandNumber()));
  EXPECT_TRUE(bar->IsButtonEnabled(save));
  EXPECT_FALSE(bar->IsButtonEnabledFor(make_handler(&tClickRecorder::OnOther), 99));
  EXPECT_FALSE(bar->IsButtonChecked(-5));

  bar->RemoveAll();
  EXPECT_EQ(bar->GetButtonCount(), 0);
  EXPECT_EQ(bar->FindButton(save), nullptr);
  EXPECT_EQ(bar->GetChildCount(), 0);
}

TEST_F(GuiToolBarTest, FitWidthFollowsTheLastButtonAndAlwaysTellsTheParent) {
  // Buttons of a 21-pixel bitmap with the padding of 2 are 23 wide: seven end at x 161.
  tToolBar* bar = MakeBar(21);
  bar->SetFitWidth(true);
  for (int32_t value = 1; value <= 7; ++value) Add(bar, value);
  tRect last;
  ASSERT_TRUE(bar->GetButtonRect(6, last));
  ASSERT_EQ(last.x + last.width, 161);
  EXPECT_EQ(bar->GetWindowSize().width, 162);
  const int told = host_->resizesTold;
  EXPECT_TRUE(bar->FitWidth());  // no change, still told
  EXPECT_EQ(host_->resizesTold, told + 1);
  EXPECT_EQ(host_->lastResized, bar);
  EXPECT_EQ(bar->GetWindowSize().width, 162);

  bar->RemoveAll();
  EXPECT_EQ(bar->GetWindowSize().width, 0);

  // Without the flag nothing is measured or told.
  tToolBar* loose = MakeBar(21);
  const int before = host_->resizesTold;
  Add(loose, 1);
  EXPECT_FALSE(loose->FitWidth());
  EXPECT_EQ(host_->resizesTold, before);
  EXPECT_EQ(loose->GetWindowSize().width, 300);
}

TEST_F(GuiToolBarTest, TooltipTextsComeOnRequestThroughTheParentWindows) {
  // The toolbar sits two levels below the window that answers the request.
  auto* holder = new tWindow(tRect{0, 40, 400, 40}, host_);
  tToolBar* bar = MakeBar(16, holder);
  tIconButton* open = Add(bar, 1, "Open a model");
  Add(bar, 2, "");
  HWND tip = bar->GetToolTipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(find_toolbar_of_tooltip(host_, tip), bar);
  EXPECT_EQ(find_toolbar_of_tooltip(holder, reinterpret_cast<HWND>(0x1234)), nullptr);

  auto ask = [&](int32_t command) {
    char text[80] = {};
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = bar->GetHandle();
    info.uId = static_cast<UINT_PTR>(command);
    info.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return std::string(text);
  };
  EXPECT_EQ(ask(open->GetCommandNumber()), "Open a model");
  EXPECT_EQ(ask(open->GetCommandNumber() + 1), "");

  // A request for a number no button has leaves the text alone.
  NMTTDISPINFOA request{};
  request.hdr.idFrom = 99999;
  bar->GetToolTipText(&request);
  EXPECT_EQ(request.lpszText, nullptr);
}

// The strip's key colour: magenta is transparent only on a toolbar told so before its first
// image; on one with the default key of light grey it shows.
TEST_F(GuiToolBarTest, ImagesKeyedMagentaShowNoMagenta) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(GUI_IMAGE_FIXTURE));
  tRef<tBitMap> strip(new tBitMap(tResID("TOOL_STRIP")));
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));
  ASSERT_NE(strip->GetHandle(), nullptr);

  struct tCase {
    const char* name;
    COLORREF mask;
    bool magentaShows;
  };
  const tCase cases[] = {{"toolbar_keyed_magenta", 0xFF00FF, false}, {"toolbar_default_key", 0, true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tToolBar* bar = MakeBar();
    if (test.mask != 0) {
      EXPECT_TRUE(bar->SetMaskColor(test.mask));
    }
    EXPECT_EQ(bar->GetMaskColor(), test.mask != 0 ? test.mask : tToolBar::kDefaultMask);
    bar->AddImage(strip.Get());
    EXPECT_FALSE(bar->SetMaskColor(0x00FF00));  // too late: the list has its images
    bar->AddButton(0, nullptr, nullptr, 0, "", 0, "");
    bar->AddButton(1, nullptr, nullptr, 0, "", 0, "");
    const QImage image = grab_window_image(bar->GetHandle(), test.name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(count_colour(image, 0xFF00FF) > 0, test.magentaShows);
    // Both images are drawn: the red square of the first, the blue bar of the second.
    EXPECT_GT(count_colour(image, RGB(200, 0, 0)), 50);
    EXPECT_GT(count_colour(image, RGB(0, 120, 200)), 50);
    bar->Kill();
  }
}

}  // namespace

}  // namespace tool_bar_test
