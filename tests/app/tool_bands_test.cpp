// The main frame's tool bands and tool state: the bands' places restored from and stored in the
// settings file, the display and zoom bands, the enabled and checked states for each kind of
// active window, the current tool, the display band, the hot keys, and the frame drawn with its
// bar and bands (grabbed for a person to look at).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "app/startup/display_bands.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_shapes.h"
#include "dictionary/notices/missing_windows.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/combo_box.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/menu.h"
#include "gui/rebar.h"
#include "gui/select_dialog.h"
#include "gui/tool_bar.h"
#include "model/globals.h"
#include "platform/win32/menu.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/recording_agent.h"

namespace tool_bands_test {

namespace {

const tHandler kTool = make_handler(&tDalvoView::OnToolCommand);

void pump() {
  MSG pending{};
  while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
}

// A model window: with an agent (a browser-like window) or, with a diagram, a diagram window
// whose canvas shows it. It records what the frame hands it.
class tTestChild : public tDalvoMDIView {
 public:
  tTestChild(tDalvoView& frame, tDataModelAgent* agent, tErd* diagram)
      : tDalvoMDIView(&frame, true), agent_(agent) {
    SetText(diagram != nullptr ? "Diagram" : "Browser");
    if (diagram != nullptr) {
      perspective_.Reset(new tCadPerspective({0, 0, 4000, 4000}, {0, 0, 200, 150}));
      static const ZoomLevel zoom[] = {{1, 1, 1, 1}};
      perspective_->SetZoomTable(zoom, 1, 0);
      canvas_ = new tCadView(diagram, perspective_.Get(), {0, 0, 200, 150}, this);
      view_.Reset(new tErdView(canvas_));
    }
    Show();
  }
  tDataModelAgent* GetAgent() override { return agent_; }
  tErdView* AsErdView() override { return view_.Get(); }
  void SetDisplayOption(int32_t kind, int32_t value) override { options.push_back(kind * 100000 + value); }
  void ToolChanged(int32_t, int32_t tool) override {
    ++toolChanges;
    // A window that answers a tool change by setting another tool: the nested call returns.
    if (main_view() != nullptr) main_view()->SetCurrentTool(nullptr, tool == 1 ? 4 : tool);
  }
  void Cleanup() override {
    view_.Reset(nullptr);
    tDalvoMDIView::Cleanup();
  }

  std::vector<int32_t> options;
  int32_t toolChanges = 0;

 private:
  tDataModelAgent* agent_;
  tRef<tCadPerspective> perspective_;
  tCadView* canvas_ = nullptr;
  tRef<tErdView> view_;
};

class ToolBandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    globals.Reset(new tGlobals(home.Path().c_str(), home.Path().c_str()));
    list.Reset(new tDataModelListAgent());
    globals->SetAgents(nullptr, list.Get());
    set_program_globals(globals.Get());
    agent.Reset(new tNullAgent("Orders"));
  }
  void TearDown() override {
    ShellTest::TearDown();
    if (diagram) diagram->Cleanup();
    list->Agents().RemoveAll();
    globals->SetAgents(nullptr, nullptr);
    set_program_globals(nullptr);
  }
  tTestChild* OpenWindow(tDalvoView& view, bool withDiagram) {
    if (list->Agents().Count() == 0) list->Agents().Add(agent.Get());
    if (withDiagram && !diagram) diagram.Reset(new tErd());
    view.Show();  // children of a hidden frame are never active
    auto* child = new tTestChild(view, agent.Get(), withDiagram ? diagram.Get() : nullptr);
    pump();
    return child;
  }
  // Band numbers in the rebar's order, hidden ones marked "-".
  static std::string Layout(tDalvoView& view) {
    std::string text;
    for (int32_t order = 1; order <= view.GetReBar()->GetBandCount(); ++order) {
      const tReBarBand* band = view.GetReBar()->GetBandAt(order);
      for (int32_t number = 0; number < tDalvoView::kBandCount; ++number) {
        if (view.GetBandWindow(number) != nullptr && view.GetBandWindow(number) == band->GetBandChild()) {
          text +=
              (text.empty() ? "" : " ") + std::string(band->IsVisible() ? "" : "-") + std::to_string(number);
          if (band->GetRow() != 1) text += "@" + std::to_string(band->GetRow());
        }
      }
    }
    return text;
  }

  tRef<tGlobals> globals;
  tRef<tDataModelListAgent> list;
  tRef<tNullAgent> agent;
  tRef<tErd> diagram;
};

TEST_F(ToolBandsTest, TheSettingsFilePlacesEachBand) {
  struct tCase {
    const char* name;
    const char* section;
    const char* layout;
  };
  const tCase cases[] = {
      {"no section: Shapes hidden, the rest in creation order", "", "0 1 2 3 4 5 7 -8"},
      {"two fields are ignored", "[toolbars]\n 1= 5, 1\n", "0 1 2 3 4 5 7 -8"},
      {"an order above the count puts the band last", "[toolbars]\n 0=20, 1,1\n", "1 2 3 4 5 7 -8 0"},
      {"a third field 0 hides the band", "[toolbars]\n 3= 4, 1,0\n", "0 1 2 -3 4 5 7 -8"},
      {"a band in row 2", "[toolbars]\n 7= 2, 2,1\n 8= 8, 1,1\n", "0 7@2 1 2 3 4 5 8"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Close();  // the close path writes the file: the case's file comes after it
    WriteSettings(test.section);
    tDalvoView& view = Open();
    EXPECT_EQ(Layout(view), test.layout);
    view.OnToolBarsMenuOpen(nullptr, 0);
    for (const int32_t number : {0, 1, 2, 3, 4, 5, 7, 8}) {
      const tReBarBand* band = view.FindBand(view.GetBandWindow(number));
      ASSERT_NE(band, nullptr);
      EXPECT_EQ(view.GetToolBarsMenu()->IsCommandChecked(make_handler(&tDalvoView::CmdToggleToolBar), number,
                                                         &view),
                band->IsVisible())
          << "band " << number;
    }
  }
}

TEST_F(ToolBandsTest, TheLayoutIsStoredAtCloseAndComesBack) {
  WriteSettings("");
  tDalvoView& view = Open();
  view.CmdToggleToolBar(nullptr, 3);  // hidden by the user
  view.CmdToggleToolBar(nullptr, 6);  // no such band: nothing
  view.GetReBar()->MoveBand(view.FindBand(view.GetAdjustBar()), 8, 2);
  Close();
  const std::string file = ReadFile("dalvo.INI");
  EXPECT_NE(file.find("[toolbars]"), std::string::npos) << file;
  EXPECT_NE(file.find("= 2, 1,1"), std::string::npos) << "the Edit band: order 2, row 1, shown\n" << file;
  EXPECT_NE(file.find(",0"), std::string::npos) << file;
  tDalvoView& again = Open();
  EXPECT_EQ(Layout(again), "0 1 2 -3 4 5 -8 7@2");
  again.CmdResetToolbars(nullptr, 0);
  EXPECT_EQ(Layout(again), "0 1 2 3 4 5 7 8");
  Close();
  const std::string reset = ReadFile("dalvo.INI");
  for (const char* line : {"0= 1, 1,1", "1= 2, 1,1", "2= 3, 1,1", "3= 4, 1,1", "4= 5, 1,1", "5= 6, 1,1",
                           "7= 7, 1,1", "8= 8, 1,1"}) {
    EXPECT_NE(reset.find(line), std::string::npos) << line << "\n" << reset;
  }
}

TEST_F(ToolBandsTest, TheDisplayAndZoomBandsHoldTheirControlsSideBySide) {
  tDalvoView& view = Open();
  tZoomComboBox* zoom = view.GetZoomBox();
  ASSERT_EQ(zoom->GetCount(), 30);
  EXPECT_EQ(zoom->GetItemText(1), tString("10%"));
  EXPECT_EQ(zoom->GetItemText(15), tString("100%"));
  EXPECT_EQ(zoom->GetItemText(30), tString("200%"));
  EXPECT_EQ(zoom->GetSelection(), 0);
  tComboBox* display = view.GetDisplayBox();
  ASSERT_EQ(display->GetCount(), 6);
  EXPECT_EQ(display->GetItemText(3), tString("All Fields"));
  EXPECT_EQ(view.GetDisplayBar()->GetButtonCount(), 1);
  // The zoom band ends one pixel short of the Zoom-In bar's right edge.
  const tRect zoomIn = view.GetZoomInBar()->GetAreaInParent();
  EXPECT_EQ(view.GetZoomBand()->GetSize().width, zoomIn.x + view.GetZoomInBar()->GetWindowSize().width - 1);
  EXPECT_EQ(zoomIn.x, zoom->GetAreaInParent().x + zoom->GetWindowSize().width + 5);
  const tRect box = display->GetAreaInParent();
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(view.GetDisplayBar()->GetAreaInParent().x, display->GetWindowSize().width + 6);

  // A zoom box taller than the Zoom bar sits half the difference above the band's top.
  tRef<tToolBar> zoomBar(view.NewToolBar());
  tRef<tToolBar> zoomInBar(view.NewToolBar());
  auto* tall = new tZoomComboBox(tRect{0, 0, 60, 100}, &view, true, false);
  auto* band = new tZoomRebarBand(&view, tall, zoomBar.Get(), zoomInBar.Get());
  const int32_t difference = zoomBar->GetWindowSize().height - tall->GetWindowSize().height;
  ASSERT_LT(difference, 0);
  EXPECT_EQ(tall->GetAreaInParent().y, difference / 2);
  band->Kill();
}

TEST_F(ToolBandsTest, TheButtonsFollowTheActiveWindow) {
  tDalvoView& view = Open();
  // Every button of the frame with what it needs: m a model, d a diagram window, w a writable model,
  // x a window this build lacks (always greyed).
  struct tButton {
    tToolBar* bar;
    tHandler handler;
    int32_t data;
    char needs;
  };
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  std::vector<tButton> buttons = {
      {view.GetFileBar(), cmd(&tDalvoView::CmdNew), 0, ' '},
      {view.GetFileBar(), cmd(&tDalvoView::CmdOpen), 0, ' '},
      // Save needs a writable model: the agent double holds none, as a read-only model would.
      {view.GetFileBar(), cmd(&tDalvoView::CmdSave), 0, 'w'},
      {view.GetDataBaseBar(), cmd(&tDalvoView::CmdReverseEngineerAny), 0, 'm'},
      {view.GetDataBaseBar(), cmd(&tDalvoView::CmdCheckDataIntegrity), 0, 'm'},
      {view.GetDataBaseBar(), cmd(&tDalvoView::CmdSynchronizeAny), 0, 'm'},
      {view.GetModelBar(), cmd(&tDalvoView::CmdGoTo), 0, 'd'},
      {view.GetModelBar(), cmd(&tDalvoView::CmdCheckModelIntegrity), 0, 'm'},
      {view.GetModelBar(), cmd(&tDalvoView::CmdMergeModel), 0, 'm'},
      {view.GetDisplayBar(), cmd(&tDalvoView::CmdDisplaySettings), 0, 'd'},
      {view.GetZoomBar(), cmd(&tDalvoView::CmdFitToWindow), 0, 'd'},
      {view.GetZoomBar(), kTool, 19, 'd'},
      {view.GetZoomBar(), kTool, 20, 'd'},
      {view.GetZoomBar(), cmd(&tDalvoView::CmdZoomOut), 0, 'd'},
      {view.GetZoomInBar(), cmd(&tDalvoView::CmdZoomIn), 0, 'd'},
      {view.GetAdjustBar(), cmd(&tDalvoView::CmdVerticalShrink), 0, 'd'},
      {view.GetAdjustBar(), cmd(&tDalvoView::CmdHorizontalShrink), 0, 'd'},
      {view.GetAdjustBar(), cmd(&tDalvoView::CmdVerticalExpand), 0, 'd'},
      {view.GetAdjustBar(), cmd(&tDalvoView::CmdHorizontalExpand), 0, 'd'},
      {view.GetAdjustBar(), cmd(&tDalvoView::CmdAlign), 0, 'd'},
  };
  for (const int32_t tool : {12, 1, 18, 4, 3, 17}) buttons.push_back({view.GetEditBar(), kTool, tool, 'd'});
  for (const int32_t tool : {10, 8, 9, 6, 7}) buttons.push_back({view.GetShapesBar(), kTool, tool, 'd'});
  ASSERT_EQ(buttons.size(), 31u);
  int32_t total = 0;
  for (tToolBar* bar :
       {view.GetFileBar(), view.GetEditBar(), view.GetDataBaseBar(), view.GetModelBar(), view.GetDisplayBar(),
        view.GetZoomBar(), view.GetZoomInBar(), view.GetAdjustBar(), view.GetShapesBar()}) {
    total += bar->GetButtonCount();
  }
  EXPECT_EQ(total, 31) << "every button of the frame is in the table";

  const auto expect_states = [&](const char* name, bool model, bool diagramWindow) {
    SCOPED_TRACE(name);
    for (const tButton& button : buttons) {
      const bool expected =
          button.needs == ' ' || (button.needs == 'm' && model) || (button.needs == 'd' && diagramWindow);
      EXPECT_EQ(button.bar->IsButtonEnabledFor(button.handler, button.data), expected)
          << tDalvoView::CommandName(button.handler) << " " << button.data;
    }
    EXPECT_EQ(view.GetDisplayBox()->IsEnabled(), diagramWindow);
    EXPECT_EQ(view.GetZoomBox()->IsEnabled(), diagramWindow);
  };
  view.UpdateToolbars();
  expect_states("no window", false, false);
  for (const int32_t tool : {12, 1, 18, 4, 3, 17, 2})
    EXPECT_FALSE(view.GetEditBar()->IsButtonCheckedFor(kTool, tool));

  tTestChild* browser = OpenWindow(view, false);
  view.ShowZoomPercent(100);
  view.UpdateToolbars();
  expect_states("a browser window", true, false);
  EXPECT_EQ(view.GetDisplayBox()->GetSelection(), 0) << "the display box is cleared";
  EXPECT_EQ(view.GetZoomBox()->GetText(), tString("")) << "the zoom box is emptied";

  diagram.Reset(new tErd());
  diagram->SetBoxFlags(26 | 0x20);
  tTestChild* window = OpenWindow(view, true);
  view.UpdateToolbars();
  expect_states("a diagram window", true, true);
  EXPECT_EQ(view.GetDisplayBox()->GetSelection(), 3) << "All Fields";
  EXPECT_EQ(view.GetDisplayMode(), 26);
  EXPECT_EQ(view.GetDisplayToggles(), 0x20) << "the physical-attributes toggle is kept";
  EXPECT_EQ(view.GetCurrentTool(), 12) << "no tool yet: the pointer";
  EXPECT_TRUE(view.GetEditBar()->IsButtonCheckedFor(kTool, 12));
  EXPECT_TRUE(window->options.empty()) << "bringing the bands up to date writes nothing to the diagram";
  EXPECT_EQ(diagram->GetBoxFlags(), 26 | 0x20);
  window->Kill();
  browser->Kill();
  pump();
  expect_states("the last window closed", false, false);
  EXPECT_EQ(view.GetMenuBarMenu()->FindSubMenuPosition(view.GetDiagramMenu(), 1), 0);
}

// A display switch or a new diagram brings the bands up to date while its modal dialog runs
// (Displays Management, Model Diagrams); the bands then show the diagram's mode and keep it.
TEST_F(ToolBandsTest, BandsFollowTheDiagramsModeDuringAModalDialogWithoutWritingIt) {
  tDalvoView& view = Open();
  diagram.Reset(new tErd());
  diagram->SetBoxFlags(2);
  tTestChild* window = OpenWindow(view, true);
  view.UpdateToolbars();
  struct tCase {
    const char* name;
    int32_t flags;  // of the diagram shown after the switch
    int32_t entry;  // of the display box
  };
  const tCase cases[] = {{"keys", 10 | 0x40, 4}, {"all fields", 26, 3}, {"names", 2 | 0x100, 1}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    window->options.clear();
    diagram->SetBoxFlags(test.flags);
    tModalScripts scripts({[&](tDialog&) {
      EXPECT_NE(tGUI::Get().GetTopModal(), nullptr) << "the bands are refreshed under the dialog";
      view.UpdateToolbars();
    }});
    tRef<tSelectDialog> dialog(
        new tSelectDialog(nullptr, 2, 20, "Displays", tSelectDialog::kSingle, false, "OK@Cancel@", 1));
    dialog->Execute(true);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(diagram->GetBoxFlags(), test.flags) << "the diagram keeps its mode";
    EXPECT_TRUE(window->options.empty()) << "nothing written to the window";
    EXPECT_EQ(view.GetDisplayMode(), test.flags & ~0x160);
    EXPECT_EQ(view.GetDisplayToggles(), test.flags & 0x160);
    EXPECT_EQ(view.GetDisplayBox()->GetSelection(), test.entry);
  }
  // The user's own choice in the display box still reaches the diagram's window.
  view.GetDisplayBox()->SetSelection(2);
  view.OnDisplayBoxChanged(view.GetDisplayBox(), 0);
  ASSERT_FALSE(window->options.empty());
  EXPECT_EQ(window->options.back(), 100000 + (6 | 0x100));
}

TEST_F(ToolBandsTest, TheCurrentToolIsSharedByMenusButtonsAndTheWindow) {
  tDalvoView& view = Open();
  tTestChild* window = OpenWindow(view, true);
  view.UpdateToolbars();
  window->toolChanges = 0;
  // The window answers the entity tool by asking for another: the nested call returns at once.
  view.OnToolCommand(nullptr, 1);
  EXPECT_EQ(view.GetCurrentTool(), 1);
  EXPECT_EQ(window->toolChanges, 1);
  EXPECT_TRUE(view.GetEditBar()->IsButtonCheckedFor(kTool, 1));
  EXPECT_FALSE(view.GetEditBar()->IsButtonCheckedFor(kTool, 12));
  view.OnToolCommand(nullptr, 20);
  tPopUpMenu* popUp = view.GetDiagramPopUpMenu();
  EXPECT_TRUE(popUp->IsCommandChecked(kTool, 20, &view));
  EXPECT_FALSE(popUp->IsCommandChecked(kTool, 19, &view));
  EXPECT_TRUE(view.GetZoomBar()->IsButtonCheckedFor(kTool, 20));
  view.OnToolCommand(nullptr, 7);
  EXPECT_FALSE(popUp->IsCommandChecked(kTool, 20, &view));
  EXPECT_TRUE(view.GetShapesBar()->IsButtonCheckedFor(kTool, 7));
  // The display box's entries give the modes 2, 6, 26, 10, 130 and 2050.
  const int32_t modes[] = {2, 6, 26, 10, 130, 2050};
  for (int32_t entry = 1; entry <= 6; ++entry) {
    view.GetDisplayBox()->SetSelection(entry);
    view.OnDisplayBoxChanged(view.GetDisplayBox(), 0);
    EXPECT_EQ(view.GetDisplayMode(), modes[entry - 1]) << "entry " << entry;
  }
}

TEST_F(ToolBandsTest, TheRelationshipToolsDropTheDiagramsSelection) {
  tDalvoView& view = Open();
  diagram.Reset(new tErd(nullptr, "Main", "Main", view.GetStyles()));
  OpenWindow(view, true);
  tRef<tErdRect> box(new tErdRect(0, {100, 100, 60, 40}, 1, kNormal));
  ASSERT_TRUE(diagram->AddObject(box.Get(), false));
  struct tCase {
    int32_t tool;
    bool keeps;
  };
  const tCase cases[] = {{1, true}, {12, true}, {10, true}, {2, false}, {3, false}, {4, false}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.tool);
    diagram->SelectObject(box.Get(), false, true);
    ASSERT_EQ(diagram->GetSelectedObject(), box.Get());
    view.OnToolCommand(nullptr, test.tool);
    EXPECT_EQ(diagram->GetSelectedObject() == box.Get(), test.keeps);
  }
}

TEST_F(ToolBandsTest, HotKeysAsOneTable) {
  tDalvoView& view = Open();
  OpenWindow(view, true);
  view.UpdateToolbars();
  struct tCase {
    const char* name;
    uint16_t code;
    int32_t toggles;  // after the key, from none
  };
  const uint16_t shift = tKeyStroke::kShift;
  const uint16_t ctrl = tKeyStroke::kControl;
  const tCase cases[] = {
      {"K", 'K', 0x40},
      {"Shift+K", static_cast<uint16_t>(shift | 'K'), 0x40},
      {"P", 'P', 0x20},
      {"Shift+P", static_cast<uint16_t>(shift | 'P'), 0x20},
      {"Ctrl+P", static_cast<uint16_t>(ctrl | 'P'), 0},
      {"E", 'E', 0},
      {"Ctrl+L", static_cast<uint16_t>(ctrl | 'L'), 0},
      {"C (the window's own)", 'C', 0},
      {"X (past W)", 'X', 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    diagram->SetBoxFlags(2);
    view.UpdateToolbars();
    ASSERT_EQ(view.GetDisplayToggles(), 0);
    view.OnHotKey(test.code);
    EXPECT_EQ(view.GetDisplayToggles(), test.toggles);
  }
  // Letters that switch the document's own options, with and without Shift.
  const bool domains = diagram->GetDisplayDomains();
  view.OnHotKey('D');
  EXPECT_NE(diagram->GetDisplayDomains(), domains);
  view.OnHotKey(static_cast<uint16_t>(shift | 'D'));
  EXPECT_EQ(diagram->GetDisplayDomains(), domains);
}

// The grid and print-layout keys, from each state the window can be in.
TEST_F(ToolBandsTest, TheGridAndPrintLayoutKeysFollowTheirRules) {
  tDalvoView& view = Open();
  tTestChild* child = OpenWindow(view, true);
  tErdView* window = child->AsErdView();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(view.GetActiveErdView(), window);
  struct tCase {
    const char* name;
    uint16_t key;
    bool gridBefore, layoutBefore;
    bool gridAfter, layoutAfter;
  };
  const uint16_t shift = tKeyStroke::kShift;
  const tCase cases[] = {
      {"G shows a hidden grid", 'G', false, false, true, false},
      {"G hides a grid shown alone", 'G', true, false, false, false},
      {"G with the print layout keeps the grid, layout off", 'G', true, true, true, false},
      {"Shift+G as G", static_cast<uint16_t>(shift | 'G'), false, false, true, false},
      {"L shows the print layout with its grid", 'L', false, false, true, true},
      {"L over a grid alone shows the layout", 'L', true, false, true, true},
      {"L again takes both off", 'L', true, true, false, false},
      {"Shift+L as L", static_cast<uint16_t>(shift | 'L'), true, true, false, false},
      {"Ctrl+L does nothing", static_cast<uint16_t>(tKeyStroke::kControl | 'L'), true, true, true, true},
  };
  const tArea grid = window->GetGridSize();
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    window->SetPrintLayout(window->GetSnapToGrid(), grid.width, grid.height, test.gridBefore,
                           test.layoutBefore);
    ASSERT_EQ(window->IsGridShown(), test.gridBefore);
    ASSERT_EQ(window->IsPageGrid(), test.layoutBefore);
    view.OnHotKey(test.key);
    EXPECT_EQ(window->IsGridShown(), test.gridAfter);
    EXPECT_EQ(window->IsPageGrid(), test.layoutAfter);
    EXPECT_EQ(window->GetGridSize().width, grid.width) << "the spacing stays";
  }
}

// The display level the agent sets for a new main diagram: the display box and the window follow.
TEST_F(ToolBandsTest, TheDisplayLevelSelectsTheBoxEntryAndReachesTheWindow) {
  tDalvoView& view = Open();
  tTestChild* child = OpenWindow(view, true);
  view.UpdateToolbars();
  view.ToggleDisplayFlag(&view, 5);  // the toggles stay with every mode
  const int32_t toggles = view.GetDisplayToggles();
  struct tCase {
    int32_t level;
    int32_t entry;
  };
  for (const tCase& test : {tCase{10, 4}, tCase{2050, 6}, tCase{2, 1}, tCase{26, 3}}) {
    SCOPED_TRACE(test.level);
    child->options.clear();
    view.SetDisplayLevel(test.level);
    EXPECT_EQ(view.GetDisplayMode(), test.level);
    EXPECT_EQ(view.GetDisplayBox()->GetSelection(), test.entry);
    EXPECT_EQ(child->options, std::vector<int32_t>{100000 + (test.level | toggles)});
  }
  // A value that is no display level changes nothing.
  child->options.clear();
  view.SetDisplayLevel(7);
  EXPECT_EQ(view.GetDisplayMode(), 26);
  EXPECT_EQ(view.GetDisplayBox()->GetSelection(), 3);
  EXPECT_TRUE(child->options.empty());
}

// The frame's browse services: each remembers its code and lets the box's document open the
// entity, which hands the code to the agent; the views of an entity wait for their browser.
TEST_F(ToolBandsTest, TheBrowseServicesHandTheirCodeToTheAgentThroughTheDocument) {
  class tBrowsingAgent : public tNullAgent {
   public:
    int32_t BrowseObject(tObjKey key, const tStr&, bool, int32_t, char code) override {
      browsed.push_back(std::to_string(key.GetNumber()) + " " + code);
      return 1;
    }
    std::vector<std::string> browsed;
  };
  tDalvoView& view = Open();
  tRef<tBrowsingAgent> browsing(new tBrowsingAgent);
  tRef<tErd> document(new tErd());
  document->SetAgent(browsing.Get());
  tRef<tErdObj> box(new tErdEntity(tObjKey(tObjKey::kEntity, 101).GetValue(), {10, 10}, 2, kNormal));
  ASSERT_TRUE(document->AddObject(box.Get(), false));
  struct tCase {
    const char* what;
    bool (tDalvoView::*browse)(tErdObj*);
    bool acts;
    int32_t code;  // the frame's code afterwards
  };
  const tCase cases[] = {
      {"description", &tDalvoView::BrowseDescription, true, '?'},
      {"physical data", &tDalvoView::BrowsePhysicalData, true, '='},
      {"views", &tDalvoView::BrowseViews, true, '5'},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    browsing->browsed.clear();
    EXPECT_EQ((view.*test.browse)(box.Get()), test.acts);
    EXPECT_EQ(view.GetBrowseCode(), test.code);
    if (test.acts) {
      EXPECT_EQ(browsing->browsed,
                std::vector<std::string>{"101 " + std::string(1, static_cast<char>(test.code))});
    } else {
      EXPECT_TRUE(browsing->browsed.empty());
    }
  }
  // A box of no document, and none at all, open nothing.
  tRef<tErdObj> loose(new tErdEntity(tObjKey(tObjKey::kEntity, 102).GetValue(), {10, 10}, 2, kNormal));
  EXPECT_FALSE(view.BrowseDescription(loose.Get()));
  EXPECT_FALSE(view.BrowsePhysicalData(nullptr));
  document->SetAgent(nullptr);
  document->Cleanup();
}

TEST_F(ToolBandsTest, TheFrameShowsItsBarAndBandsAboveTheClient) {
  tDalvoView& view = Open();
  view.SetArea(tRect{0, 0, 900, 560});
  view.Show();
  view.Update();
  pump();
  const tRect client = view.GetLocalArea();
  const tRect rebar = view.GetReBar()->GetAreaInParent();
  EXPECT_EQ(rebar.width, client.width);
  EXPECT_EQ(view.GetClient()->GetAreaInParent().y, rebar.y + rebar.height);
  EXPECT_FALSE(view.FindBand(view.GetShapesBar())->IsVisible()) << "Shapes is absent by default";
  const std::string png = std::string(DALVO_TEST_GRABS) + "/main_window_bands.png";
  ASSERT_TRUE(win32_grab_window(view.GetHandle(), png.c_str()));
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // A band's background runs from white at its top to RGB(154, 154, 182) at its bottom.
  const std::string bandPng = std::string(DALVO_TEST_GRABS) + "/file_band.png";
  tReBarBand* band = view.FindBand(view.GetFileBar());
  ASSERT_TRUE(win32_grab_window(band->GetHandle(), bandPng.c_str()));
  QImage bandImage(QString::fromStdString(bandPng));
  ASSERT_FALSE(bandImage.isNull());
  const int x = bandImage.width() - 2;
  EXPECT_EQ(bandImage.pixelColor(x, 0), QColor(255, 255, 255));
  const QColor bottom = bandImage.pixelColor(x, bandImage.height() - 1);
  EXPECT_NEAR(bottom.red(), 154, 8);
  EXPECT_NEAR(bottom.green(), 154, 8);
  EXPECT_NEAR(bottom.blue(), 182, 8);
  // The strips' magenta is their key colour: none of it reaches the screen.
  int magenta = 0;
  for (int y = 0; y < bandImage.height(); ++y) {
    for (int px = 0; px < bandImage.width(); ++px)
      magenta += bandImage.pixelColor(px, y) == QColor(255, 0, 255) ? 1 : 0;
  }
  EXPECT_EQ(magenta, 0);
  // Resizing keeps the rebar as wide as the client and the MDI client right below it.
  view.SetArea(tRect{0, 0, 500, 400});
  pump();
  EXPECT_EQ(view.GetReBar()->GetAreaInParent().width, view.GetLocalArea().width);
  EXPECT_EQ(view.GetClient()->GetAreaInParent().y, view.GetReBar()->GetAreaInParent().height);
  ASSERT_TRUE(win32_grab_window(view.GetHandle(),
                                (std::string(DALVO_TEST_GRABS) + "/main_window_narrow.png").c_str()));
  // Each pop-up of the bar, open.
  const std::pair<const char*, tMenu*> menus[] = {
      {"file", view.GetFileMenu()},         {"edit", view.GetEditMenu()},
      {"add", view.GetAddMenu()},           {"view", view.GetViewMenu()},
      {"toolbars", view.GetToolBarsMenu()}, {"model", view.GetModelMenu()},
      {"options", view.GetOptionsMenu()},   {"window", view.GetWindowMenu()},
      {"help", view.GetHelpMenu()},         {"diagram_pop_up", view.GetDiagramPopUpMenu()},
  };
  for (const auto& [name, menu] : menus) {
    SCOPED_TRACE(name);
    menu->OnOpen();  // its opening handler sets the checks, as when the user opens it
    const std::string file = std::string(DALVO_TEST_GRABS) + "/menu_" + name + ".png";
    ASSERT_TRUE(win32_grab_menu(menu->GetHandle(), view.GetHandle(), 1, file.c_str()));
    QImage menuImage(QString::fromStdString(file));
    EXPECT_GT(menuImage.height(), 20);
  }
}

TEST(ToolBandHelpersTest, FreeFileHandlesAreCountedUpTo255AndGiveBack) {
  const auto open_count = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator{});
  };
  const auto before = open_count();
  EXPECT_EQ(CountFreeFileHandles(), 255);
  EXPECT_EQ(open_count(), before) << "every handle is closed again";
  // Under a low limit only the numbers left below it are counted.
  const pid_t child = fork();
  if (child == 0) {
    constexpr int kLimit = 64;
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      numbers.push_back(std::atoi(entry.path().filename().c_str()));
    int below = 0;  // the listing's own handle is closed by now
    for (const int number : numbers) below += number < kLimit && fcntl(number, F_GETFD) != -1 ? 1 : 0;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = kLimit;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
    _exit(CountFreeFileHandles() == kLimit - below ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ToolBandHelpersTest, LowestBitIndex) {
  const std::pair<uint32_t, int32_t> cases[] = {{1, 0},    {0x20, 5},         {0x40, 6},
                                                {0x60, 5}, {0x80000000u, 31}, {0, 32}};
  for (const auto& [mask, bit] : cases) EXPECT_EQ(tDalvoView::LowestBitIndex(mask), bit) << mask;
}

}  // namespace

}  // namespace tool_bands_test
