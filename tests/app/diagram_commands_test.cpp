// The main frame's diagram and display commands over real diagram windows: which window
// OpenDiagramWindow brings forward or makes, the window maker going the same way, the diagram
// and display lists of the Diagram and View menus, the history behind Previous Diagram, Display
// Settings (unchanged, the grid width, a custom background grabbed) and the View commands.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "diagram/dialogs/display_settings_dialog.h"
#include "diagram/document/erd_window_maker.h"
#include "graphics/cad_view.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "platform/win32/controls.h"
#include "platform/win32/test_seam.h"
#include "tests/app/diagram_frame_support.h"

namespace frame_test {
namespace diagram_commands_test {
namespace {

int32_t window_count(tDalvoView& view) {
  return view.GetClient()->GetChildCount();
}

template <class tFunction>
tHandler cmd(tFunction function) {
  return make_handler(function);
}

TEST_F(DiagramFrameTest, OpenDiagramWindowReusesTheWindowThatShowsTheDiagramOrDisplay) {
  struct tCase {
    const char* name;
    const char* diagram;
    const char* display;
    int window;  // the window brought forward: 1, 2 (the second document's), 0 a new one
    const char* active;
    bool opensDocument;
  };
  const std::vector<tCase> cases = {
      {"the display the first window shows", "Main", "Main", 1, "Main/Main", false},
      {"no display named: the first window of the diagram", "Main", "", 1, "Main/Main", false},
      {"the display the second window shows", "Main", "Keys", 2, "Main/Keys", false},
      {"a diagram no window shows opens in a new window", "Second", "", 0, "Second/Second", true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tErd* first = OpenDocument("Main", "Main");
    tErdView* firstWindow = OpenWindow(first);
    tErd* second = OpenDocument("Main", "Keys");  // a second document of the diagram, on its other display
    tErdView* secondWindow = OpenWindow(second);
    Activate(c.window == 1 ? static_cast<tWindow*>(secondWindow) : firstWindow);
    const int32_t before = window_count(*frame);
    agent.opened.clear();
    tErdView* shown = frame->OpenDiagramWindow(tStr(c.diagram), &agent, tStr(c.display));
    pump();
    ASSERT_NE(shown, nullptr);
    if (c.window == 1) {
      EXPECT_EQ(shown, firstWindow);
    }
    if (c.window == 2) {
      EXPECT_EQ(shown, secondWindow);
    }
    EXPECT_EQ(window_count(*frame), before + (c.window == 0 ? 1 : 0));
    EXPECT_EQ(frame->ActiveChild(), shown);
    EXPECT_EQ(ActiveDiagram(), c.active);
    // The window heard of its activation, a new one too: the history ends with the diagram.
    tStringList& history = frame->GetDiagramHistory();
    ASSERT_GT(history.Count(), 0);
    EXPECT_STREQ(history.At(history.Count())->Str(), c.diagram);
    EXPECT_EQ(agent.opened, c.opensDocument ? std::vector<std::string>{std::string(c.diagram) + "/"}
                                            : std::vector<std::string>{});
    CloseWindows();
  }
}

TEST_F(DiagramFrameTest, ADisplayNoWindowShowsSwitchesTheDocumentsFirstWindow) {
  tErd* main = OpenDocument("Main", "Main");
  tErdView* window = OpenWindow(main);
  OpenWindow(OpenDocument("Second"));
  const int32_t before = window_count(*frame);
  EXPECT_EQ(frame->OpenDiagramWindow(tStr("Main"), &agent, tStr("Keys")), window);
  pump();
  EXPECT_EQ(window_count(*frame), before);
  EXPECT_EQ(ActiveDiagram(), "Main/Keys");
  EXPECT_TRUE(agent.opened.empty());
}

TEST_F(DiagramFrameTest, NothingOpensForAnotherAgentOrADiagramTheModelLacks) {
  OpenWindow(OpenDocument("Main"));
  const int32_t before = window_count(*frame);
  tFrameAgent other;
  EXPECT_EQ(frame->OpenDiagramWindow(tStr("Main"), nullptr, tStr("")), nullptr);
  EXPECT_EQ(frame->OpenDiagramWindow(tStr("Main"), &other, tStr("")), nullptr);  // it has no sub-models
  EXPECT_EQ(frame->OpenDiagramWindow(tStr("Gone"), &agent, tStr("")), nullptr);
  EXPECT_EQ(window_count(*frame), before);
  EXPECT_EQ(agent.opened, (std::vector<std::string>{"Gone/"}));
}

// Opening a model and making or copying a diagram ask the window maker; it goes through the same
// routine, so a document that has a window keeps it.
TEST_F(DiagramFrameTest, TheWindowMakerReusesAWindowOfTheDocument) {
  set_erd_window_maker(tDalvoView::MakeDiagramWindow);
  tErd* main = OpenDocument("Main");
  tErdView* made = make_erd_window(main, nullptr);
  pump();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(main->GetWindowCount(), 1);
  EXPECT_EQ(make_erd_window(main, nullptr), made);
  EXPECT_EQ(main->GetWindowCount(), 1);
  EXPECT_TRUE(agent.opened.empty());
  set_erd_window_maker(nullptr);
}

TEST_F(DiagramFrameTest, TheHistoryKeepsTwentyFiveNamesDroppingTheFiveOldestAtOnce) {
  struct tCase {
    int before;
    int after;
    const char* first;
  };
  for (const tCase& c : {tCase{24, 25, "D1"}, tCase{25, 21, "D6"}}) {
    SCOPED_TRACE(c.before);
    tDalvoView& view = Open();
    for (int n = 1; n <= c.before; ++n) view.AddDiagramHistory(tStr(("D" + std::to_string(n)).c_str()));
    view.AddDiagramHistory(tStr("Last"));
    ASSERT_EQ(view.GetDiagramHistory().Count(), c.after);
    EXPECT_STREQ(view.GetDiagramHistory().At(1)->Str(), c.first);
    EXPECT_STREQ(view.GetDiagramHistory().At(c.after)->Str(), "Last");
  }
  // The same name twice is recorded twice.
  tDalvoView& view = Open();
  view.AddDiagramHistory(tStr("A"));
  view.AddDiagramHistory(tStr("A"));
  EXPECT_EQ(view.GetDiagramHistory().Count(), 2);
}

TEST_F(DiagramFrameTest, PreviousDiagramIsGreyedUntilASecondDiagramAndGoesBackOneEntry) {
  tPopUpMenu* menu = frame->GetDiagramMenu();
  const tHandler previous = cmd(&tDalvoView::CmdPreviousDiagram);
  tErdView* main = OpenWindow(OpenDocument("Main"));
  frame->OnDiagramMenuOpen(nullptr, 0);
  EXPECT_EQ(Enabled(menu, previous), 0);
  ASSERT_EQ(frame->GetDiagramHistory().Count(), 1);
  const int32_t oneEntry = frame->GetDiagramHistory().Count();
  frame->CmdPreviousDiagram(nullptr, 0);  // one diagram visited: nothing
  EXPECT_EQ(frame->GetDiagramHistory().Count(), oneEntry);

  OpenWindow(OpenDocument("Second"));
  const int32_t before = frame->GetDiagramHistory().Count();
  ASSERT_EQ(before, oneEntry + 1);
  EXPECT_STREQ(frame->GetDiagramHistory().At(before)->Str(), "Second");
  frame->OnDiagramMenuOpen(nullptr, 0);
  EXPECT_EQ(Enabled(menu, previous), 1);
  frame->CmdPreviousDiagram(nullptr, 0);
  pump();
  EXPECT_EQ(frame->ActiveChild(), main);
  ASSERT_EQ(frame->GetDiagramHistory().Count(), before - 1);
  EXPECT_STREQ(frame->GetDiagramHistory().At(before - 1)->Str(), "Main");
}

TEST_F(DiagramFrameTest, TheDiagramMenuListsTheRecentDiagramsTheModelKnows) {
  tPopUpMenu* menu = frame->GetDiagramMenu();
  const int32_t fixed = frame->GetDiagramMenuFixedCount();
  // Without an active model the menu keeps what it lists.
  menu->AppendItem(tStr("stale"), frame.Get(), cmd(&tDalvoView::CmdOpenDiagramItem), 7);
  frame->OnDiagramMenuOpen(nullptr, 0);
  EXPECT_EQ(Listed(menu, fixed), (std::vector<std::string>{"stale 7"}));
  EXPECT_EQ(Enabled(menu, cmd(&tDalvoView::CmdDiagramsManagement)), 0);

  OpenWindow(OpenDocument("Main"));
  agent.RecentDiagrams().RemoveAll();
  for (const char* name : {"Second", "Deleted", "Main"}) agent.RecentDiagrams().Add(tStr(name));
  frame->OnDiagramMenuOpen(nullptr, 0);
  EXPECT_EQ(Listed(menu, fixed), (std::vector<std::string>{"----", "Second 2048", "Main 1024"}));
  EXPECT_EQ(Enabled(menu, cmd(&tDalvoView::CmdDiagramsManagement)), 1);
  EXPECT_EQ(Enabled(menu, cmd(&tDalvoView::CmdDiagramElements)), 1);

  // Choosing an item opens that diagram.
  frame->CmdOpenDiagramItem(nullptr, 2 * tDalvoView::kDisplayItemFactor);
  pump();
  EXPECT_EQ(ActiveDiagram(), "Second/Second");
  EXPECT_EQ(agent.opened, (std::vector<std::string>{"Second/"}));
}

TEST_F(DiagramFrameTest, TheViewMenuListsTheDisplaysOfTheActiveDiagramWithTheCurrentChecked) {
  tPopUpMenu* menu = frame->GetViewMenu();
  const int32_t fixed = frame->GetViewMenuFixedCount();
  const tHandler item = cmd(&tDalvoView::CmdOpenDiagramItem);
  OpenWindow(OpenDocument("Main", "Keys"));
  frame->OnViewMenuOpen(nullptr, 0);
  EXPECT_EQ(Listed(menu, fixed), (std::vector<std::string>{"----", "Main 1025", "Keys 1026"}));
  EXPECT_FALSE(Checked(menu, item, 1025));
  EXPECT_TRUE(Checked(menu, item, 1026));
  for (const auto function :
       {&tDalvoView::CmdDisplaysManagement, &tDalvoView::CmdDisplaySettings, &tDalvoView::CmdTitleBox,
        &tDalvoView::CmdPrintLayout, &tDalvoView::CmdScrollBars, &tDalvoView::CmdHideRelationships,
        &tDalvoView::CmdDisplayRelationships})
    EXPECT_EQ(Enabled(menu, cmd(function)), 1);

  // The checked display's item brings the same window forward; the other switches it.
  const int32_t before = window_count(*frame);
  frame->CmdOpenDiagramItem(nullptr, 1026);
  EXPECT_EQ(ActiveDiagram(), "Main/Keys");
  frame->CmdOpenDiagramItem(nullptr, 1025);
  pump();
  EXPECT_EQ(ActiveDiagram(), "Main/Main");
  EXPECT_EQ(window_count(*frame), before);

  // Another kind of window: the display list goes, the diagram commands grey.
  OpenOther();
  frame->OnViewMenuOpen(nullptr, 0);
  EXPECT_EQ(Listed(menu, fixed), std::vector<std::string>{});
  for (const auto function :
       {&tDalvoView::CmdDisplaySettings, &tDalvoView::CmdTitleBox, &tDalvoView::CmdHideRelationships})
    EXPECT_EQ(Enabled(menu, cmd(function)), 0);
}

TEST_F(DiagramFrameTest, TheViewCommandsReachTheActiveDiagram) {
  tErd* main = OpenDocument("Main");
  tErdView* window = OpenWindow(main);
  tPopUpMenu* menu = frame->GetViewMenu();

  const bool titleBox = main->GetModelBox() != nullptr;
  frame->CmdTitleBox(nullptr, 0);
  EXPECT_EQ(main->GetModelBox() != nullptr, !titleBox);
  frame->OnViewMenuOpen(nullptr, 0);
  EXPECT_EQ(Checked(menu, cmd(&tDalvoView::CmdTitleBox)), !titleBox);

  const tArea grid = window->GetGridSize();
  frame->CmdPrintLayout(nullptr, 0);
  EXPECT_TRUE(window->IsPageGrid());
  EXPECT_TRUE(window->IsGridShown());
  EXPECT_EQ(window->GetGridSize(), grid);
  frame->OnViewMenuOpen(nullptr, 0);
  EXPECT_TRUE(Checked(menu, cmd(&tDalvoView::CmdPrintLayout)));
  frame->CmdPrintLayout(nullptr, 0);
  EXPECT_FALSE(window->IsPageGrid());
  EXPECT_FALSE(window->IsGridShown());

  // The scroll-bars flag starts from the setting and goes to the active child.
  tOtherChild* other = OpenOther();
  const bool start = frame->GetScrollBarsFlag();
  frame->CmdScrollBars(nullptr, 0);
  frame->CmdScrollBars(nullptr, 0);
  EXPECT_EQ(other->calls, (std::vector<std::string>{start ? "ShowScrollBars 0" : "ShowScrollBars 1",
                                                    start ? "ShowScrollBars 1" : "ShowScrollBars 0"}));

  // The model's commands go to the agent with the active diagram.
  Activate(window);
  agent.calls.clear();
  frame->CmdDisplaysManagement(nullptr, 0);
  frame->CmdNewDiagram(nullptr, 0);
  frame->CmdDiagramElements(nullptr, 0);
  EXPECT_EQ(agent.calls, (std::vector<std::string>{"ManageDisplays", "NewDiagramCommand Main",
                                                   "PlaceObjects Main choose"}));
}

// "Display Settings" run by the frame: the script sees the dialog, then ends it.
class DisplaySettingsCommandTest : public DiagramFrameTest {
 protected:
  void Run(std::function<void(tDisplaySettingsDialog&)> script) {
    tModalScripts scripts({[&](tDialog& shown) { script(static_cast<tDisplaySettingsDialog&>(shown)); }});
    frame->CmdDisplaySettings(nullptr, 0);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    pump();
  }
  static void Click(tWindow* control) {
    SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
    pump();
  }
};

TEST_F(DisplaySettingsCommandTest, OkWithoutChangesLeavesTheDiagramAsItWas) {
  tErd* main = OpenDocument("Main");
  AddBox(main, 1, {4000, 4000});
  tErdView* window = OpenWindow(main);
  main->SetModified(false);
  const int32_t flags = main->GetBoxFlags();
  const int32_t relations = main->GetRelationFlags();
  const tDisplayGrid grid = window->GetDisplayGrid();
  const bool custom = main->HasCustomBackground();
  Run([](tDisplaySettingsDialog& dialog) { Click(dialog.GetOkButton()); });
  EXPECT_FALSE(main->IsModified());
  EXPECT_EQ(main->GetBoxFlags(), flags);
  EXPECT_EQ(main->GetRelationFlags(), relations);
  EXPECT_EQ(window->GetDisplayGrid(), grid);
  EXPECT_EQ(main->HasCustomBackground(), custom);
}

TEST_F(DisplaySettingsCommandTest, OnlyTheGridWidthChangedAppliesIt) {
  tErd* main = OpenDocument("Main");
  tErdView* window = OpenWindow(main);
  tDisplayGrid grid = window->GetDisplayGrid();
  ASSERT_FALSE(grid.pageGrid);
  Run([](tDisplaySettingsDialog& dialog) {
    dialog.GetWidthEdit()->SetText("37");
    Click(dialog.GetOkButton());
  });
  grid.width = 37;
  EXPECT_EQ(window->GetDisplayGrid(), grid);
  // Cancel changes nothing.
  Run([](tDisplaySettingsDialog& dialog) {
    dialog.GetWidthEdit()->SetText("12");
    dialog.SendClose();
  });
  EXPECT_EQ(window->GetDisplayGrid().width, 37);
}

TEST_F(DisplaySettingsCommandTest, AModeAndACustomBackgroundReachTheWindowAndTheDisplayBox) {
  tErd* main = OpenDocument("Main");
  AddBox(main, 1, {4000, 4000});
  tErdView* window = OpenWindow(main);
  constexpr COLORREF kBackground = RGB(40, 160, 90);
  win32_install_script({{"ChooseColor", 1, "", {}, {static_cast<int32_t>(kBackground)}}});
  Run([](tDisplaySettingsDialog& dialog) {
    Click(dialog.GetModeRadio(0));  // Name
    Click(dialog.GetDefaultBackgroundBox());
    Click(dialog.GetCustomBackgroundButton());
    Click(dialog.GetOkButton());
  });
  EXPECT_EQ(main->GetBoxFlags() & ~0x160, 2);
  EXPECT_EQ(frame->GetDisplayMode(), 2);
  EXPECT_TRUE(main->HasCustomBackground());
  frame->RefreshActiveChild();
  pump();
  const std::string path = std::string(DALVO_TEST_GRABS) + "/display_settings_background.png";
  ASSERT_TRUE(win32_grab_window(window->GetCanvas()->GetHandle(), path.c_str()));
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  // Far from the one box, the canvas shows the chosen background.
  const QColor corner = image.pixelColor(image.width() - 30, image.height() - 30);
  EXPECT_EQ(corner, QColor(40, 160, 90)) << corner.name().toStdString();
  // The frame's own background command takes the document back to the default.
  frame->UseDefaultBackground();
  EXPECT_FALSE(main->HasCustomBackground());
}

}  // namespace
}  // namespace diagram_commands_test
}  // namespace frame_test
