// The main frame's tool state: the current drawing tool shared by menus, buttons and diagram
// windows, the enabled states of the tool bands, the display band's mode and toggles, the
// ToolBars menu and the letter keys a diagram window hands over.

#include <string>

#include "app/startup/dalvo_view.h"
#include "app/startup/display_bands.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "dictionary/notices/erd_agent.h"
#include "graphics/cad_view.h"
#include "gui/combo_box.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"
#include "gui/rebar.h"
#include "gui/tool_bar.h"
#include "model/data_model.h"

namespace {

// The display modes of the display box's entries 1 to 6.
constexpr int32_t kDisplayModes[] = {2, 6, 26, 10, 130, 2050};
// The display flags kept as toggles, apart from the mode.
constexpr int32_t kToggleMask = 0x160;

// Sets a flag for the length of one call; a nested call finds it set.
class tGuard {
 public:
  // The destructor writes false and does not restore the value it found, so SetCurrentTool,
  // SetDisplayMode and ToggleDisplayFlag test their flag before they make a guard.
  explicit tGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~tGuard() { flag_ = false; }
  tGuard(const tGuard&) = delete;
  tGuard& operator=(const tGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// All tool buttons share this handler and differ only in the data sent with it, so handler and
// tool number together name one button in the calls below.
bool tDalvoView::OnToolCommand(tClassX*, int32_t tool) {
  return SetCurrentTool(nullptr, tool);
}

// Tells the agent's state and the active window first, then sets the marks of the pop-up menu and
// the bars. A call that comes back here from one of those steps returns at once and reports
// success.
bool tDalvoView::SetCurrentTool(tWindow*, int32_t tool) {
  if (inToolChange_) return true;
  const tGuard guard(inToolChange_);
  // Read before SetToolState, so that ToolChanged gets the tool that was current when the call
  // began.
  const int32_t oldTool = currentTool_;
  if (GetActiveAgent() != nullptr) SetToolState(tool);
  if (auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild())) child->ToolChanged(oldTool, tool);
  const tHandler handler = make_handler(&tDalvoView::OnToolCommand);
  if (diagramPopUp_ != nullptr) {
    for (const int32_t item : {19, 20}) diagramPopUp_->CheckCommand(item == tool, handler, item, this);
  }
  // Each listed button is checked or cleared by comparison with the tool, so at most one number
  // stays marked. Tool -1 matches none of them and clears every mark. A bar that does not exist is
  // passed over.
  const auto check = [&](tToolBar* bar, std::initializer_list<int32_t> tools) {
    if (bar == nullptr) return;
    for (const int32_t each : tools) bar->CheckButtonFor(each == tool, handler, each);
  };
  check(editBar_, {12, 1, 17, 4, 3, 2, 18});
  check(zoomBar_, {19, 20});
  check(shapesBar_, {10, 8, 9, 6, 7});
  return true;
}

void tDalvoView::UpdateToolbars() {
  // fileBar_ answers for the whole set: past this test the other bars and both boxes are used
  // without a null test, so they must exist as soon as fileBar_ does.
  if (fileBar_ == nullptr) return;
  tDataModelAgent* agent = GetActiveAgent();
  auto* erdAgent = dynamic_cast<tErdAgent*>(agent);
  tDataModel* model = erdAgent != nullptr ? erdAgent->GetDataModel() : nullptr;
  const bool active = agent != nullptr;
  auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild());
  const bool diagram = child != nullptr && child->AsErdView() != nullptr;
  const auto enable = [](tToolBar* bar, bool on, tHandler handler, int32_t data = 0) {
    bar->EnableButtonFor(on, handler, data);
  };
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  const tHandler tool = cmd(&tDalvoView::OnToolCommand);

  // 1. and 2. Buttons that need a model.
  enable(fileBar_, active && model != nullptr && model->IsWritable(), cmd(&tDalvoView::CmdSave));
  enable(dataBaseBar_, active, cmd(&tDalvoView::CmdReverseEngineerAny));
  enable(dataBaseBar_, active, cmd(&tDalvoView::CmdSynchronizeAny));
  enable(dataBaseBar_, active, cmd(&tDalvoView::CmdCheckDataIntegrity));
  enable(modelBar_, active, cmd(&tDalvoView::CmdMergeModel));
  enable(modelBar_, active, cmd(&tDalvoView::CmdCheckModelIntegrity));
  enable(modelBar_, diagram, cmd(&tDalvoView::CmdGoTo));
  // 3. Buttons and boxes that need a diagram window.
  enable(zoomBar_, diagram, cmd(&tDalvoView::CmdZoomOut));
  enable(zoomBar_, diagram, cmd(&tDalvoView::CmdFitToWindow));
  enable(zoomBar_, diagram, tool, 19);
  enable(zoomBar_, diagram, tool, 20);
  enable(zoomInBar_, diagram, cmd(&tDalvoView::CmdZoomIn));
  for (const auto function :
       {&tDalvoView::CmdVerticalShrink, &tDalvoView::CmdHorizontalShrink, &tDalvoView::CmdVerticalExpand,
        &tDalvoView::CmdHorizontalExpand, &tDalvoView::CmdAlign})
    enable(adjustBar_, diagram, cmd(function));
  for (const int32_t each : {12, 1, 4, 3, 2, 18, 17}) enable(editBar_, diagram, tool, each);
  for (const int32_t each : {10, 8, 9, 6, 7}) enable(shapesBar_, diagram, tool, each);
  enable(displayBar_, diagram, cmd(&tDalvoView::CmdDisplaySettings));
  GreyMissingToolButtons();
  displayBox_->Enable(diagram);
  zoomBox_->Enable(diagram);
  // Without a diagram there is no mode or zoom to show, so neither box may keep the values of the
  // last one.
  if (!diagram) {
    displayBox_->SetSelection(0);
    zoomBox_->SetText("");
  }
  // 4. The tool, mode and toggles of the active window. They are read from the window's own
  // diagram even while a modal dialog runs (GetActiveErd answers nothing then), and never written
  // back: bringing the bands up to date must not change what the diagram shows or saves.
  int32_t newTool = currentTool_;
  if (diagram) {
    tCadView* canvas = child->AsErdView()->GetCanvas();
    auto* erd = canvas != nullptr ? dynamic_cast<tErd*>(canvas->GetDocument()) : nullptr;
    if (erd != nullptr) {
      const int32_t flags = erd->GetDisplayOption(1);
      // If selecting an entry leads to OnDisplayBoxChanged, its call of SetDisplayMode finds the
      // flag set and returns, so nothing is written to the diagram.
      const tGuard guard(inDisplayChange_);
      // Splits the flags into two parts that SetDisplayMode and ToggleDisplayFlag join again.
      // Flags 74 (64 + 8 + 2) give mode 10 and toggles 64, and the loop below then selects entry
      // 4. A mode outside the table leaves the box's selection as it was.
      displayMode_ = flags & ~kToggleMask;
      displayToggles_ = flags & kToggleMask;
      for (int32_t entry = 1; entry <= 6; ++entry) {
        if (kDisplayModes[entry - 1] == displayMode_) displayBox_->SetSelection(entry);
      }
    }
    // With a diagram active, the tools -1 and 11 are replaced by 12. An active window of another
    // kind keeps the current tool, and without a tDalvoMDIView the tool becomes -1, which clears
    // the marks.
    if (newTool == -1 || newTool == 11) newTool = 12;
  } else {
    displayMode_ = 0;
    displayToggles_ = 0;
    if (child == nullptr) newTool = -1;
  }
  // 5.
  SetCurrentTool(nullptr, newTool);
}

// The mode replaces the old one while the toggles stay: mode 6 with toggle 32 set is written as
// 38. A mode outside the table is still stored and written, but the box keeps its selection.
bool tDalvoView::SetDisplayMode(tClassX*, int32_t mode) {
  if (inDisplayChange_) return true;
  const tGuard guard(inDisplayChange_);
  for (int32_t entry = 1; entry <= 6; ++entry) {
    if (kDisplayModes[entry - 1] == mode && displayBox_ != nullptr) displayBox_->SetSelection(entry);
  }
  displayMode_ = mode;
  SetActiveDisplayOption(1, displayMode_ | displayToggles_);
  return true;
}

// Lets only the listed modes through; another level is ignored. The table's values are distinct,
// so SetDisplayMode runs at most once.
void tDalvoView::SetDisplayLevel(int32_t level) {
  for (int32_t mode : kDisplayModes) {
    if (mode == level) SetDisplayMode(this, level);
  }
}

bool tDalvoView::ToggleDisplayFlag(tClassX*, int32_t bit) {
  if (inDisplayChange_) return true;
  const tGuard guard(inDisplayChange_);
  // Bit 6 flips 64 and leaves the other toggles alone; a negative bit flips nothing and just
  // writes the present flags again. Only bits 5, 6 and 8 lie in kToggleMask, and UpdateToolbars
  // would count a different bit as part of the mode when it reads the flags back.
  if (bit >= 0) displayToggles_ ^= 1 << bit;
  SetActiveDisplayOption(1, displayMode_ | displayToggles_);
  return true;
}

bool tDalvoView::OnDisplayBoxChanged(tClassX*, int32_t) {
  tErdView* view = GetActiveErdView();
  if (view == nullptr || displayBox_ == nullptr) return true;
  const int32_t entry = displayBox_->GetSelection();
  if (entry >= 1 && entry <= 6) SetDisplayMode(this, kDisplayModes[entry - 1]);
  // The keyboard focus leaves the box even when the entry is out of range, so that the next keys
  // go to the diagram and do not change the selection.
  if (tCadView* canvas = view->GetCanvas()) canvas->SetFocus();
  return true;
}

bool tDalvoView::CmdToggleToolBar(tClassX*, int32_t bandNumber) {
  if (tReBarBand* band = FindBand(GetBandWindow(bandNumber))) {
    band->SetVisible(!band->IsVisible());
    rebar_->Layout();
  }
  return true;
}

bool tDalvoView::CmdResetToolbars(tClassX*, int32_t) {
  // The order counts up without a gap although number 6 is left out: band 5 is placed sixth and
  // band 7 seventh. OnToolBarsMenuOpen walks the same numbers, so a new band has to be added to
  // both lists.
  int32_t order = 1;
  for (const int32_t number : {0, 1, 2, 3, 4, 5, 7, 8}) PlaceBand(GetBandWindow(number), order++);
  if (rebar_ != nullptr) rebar_->Layout();
  return true;
}

bool tDalvoView::OnToolBarsMenuOpen(tClassX*, int32_t) {
  const tHandler toggle = make_handler(&tDalvoView::CmdToggleToolBar);
  // The marks are worked out each time the menu opens, which is why CmdToggleToolBar need not
  // touch the menu. A band that is not found shows as unchecked.
  for (const int32_t number : {0, 1, 2, 3, 4, 5, 7, 8}) {
    const tReBarBand* band = FindBand(GetBandWindow(number));
    toolBarsMenu_->CheckCommand(band != nullptr && band->IsVisible(), toggle, number, this);
  }
  return true;
}

void tDalvoView::OnHotKey(uint16_t keyCode) {
  char letter = 0;
  // Two code ranges lead to the same letters: 68 to 87 are 'D' to 'W' themselves, and 324 to 343
  // are the same codes plus 256, so 324 also gives 'D'.
  if (keyCode >= 68 && keyCode <= 87) letter = static_cast<char>(keyCode);
  if (keyCode >= 324 && keyCode <= 343) letter = static_cast<char>(keyCode - 256);
  // 113 lies in neither range and leaves letter at 0, so it has to be handled before the test that
  // drops such codes.
  if (keyCode == 113) {
    CmdSave(this, 0);
    return;
  }
  if (letter == 0) return;
  // Null without an active diagram view; the cases that use it then do nothing, while the
  // remaining ones call handlers that find their own target.
  tErd* erd = GetActiveErdView() != nullptr ? GetActiveErd() : nullptr;
  switch (letter) {
    case 'D':
      if (erd != nullptr) erd->ToggleDomains();
      break;
    case 'F':
      CmdFitToWindow(this, 0);
      break;
    case 'H':
      CmdHotKeys(this, 0);
      break;
    case 'K':
      ToggleDisplayFlag(this, 6);
      break;
    case 'N':
      if (erd != nullptr) erd->ToggleNotNullBold();
      break;
    case 'P':
      ToggleDisplayFlag(this, 5);
      break;
    case 'R':
      if (erd != nullptr) erd->ToggleRelationLabels();
      break;
    case 'S':
      CmdScrollBars(this, 0);
      break;
    case 'T':
      if (erd != nullptr) erd->ToggleModelBox();
      break;
    case 'W':
      CmdFitToProgramWindow(this, 0);
      break;
    case 'G':
      // The grid: shown unless it is already shown without the print layout; the print layout off.
      if (tErdView* view = GetActiveErdView()) {
        const tArea grid = view->GetGridSize();
        view->SetPrintLayout(view->GetSnapToGrid(), grid.width, grid.height,
                             !view->IsGridShown() || view->IsPageGrid(), false);
      }
      break;
    case 'L':
      CmdPrintLayout(this, 0);
      break;
    default:
      break;  // the other letters do nothing
  }
}
