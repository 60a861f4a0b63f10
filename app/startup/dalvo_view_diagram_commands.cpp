// The main frame's handlers of the Diagram menu and the display commands: the one routine that
// brings a display of a diagram to the front (reusing a window that shows it), the diagram and
// display lists of the Diagram and View menus, Display Settings, the history behind Previous
// Diagram and the window options of the View menu.

#include "agents/model_agent.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/display_bands.h"
#include "diagram/dialogs/display_settings_dialog.h"
#include "diagram/dialogs/views_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_view_info.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "graphics/cad_view.h"
#include "gui/combo_box.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"

namespace {

// The display modes of the display box's entries 1 to 6, and the flags kept apart as toggles.
constexpr int32_t kBoxModes[] = {2, 6, 26, 10, 130, 2050};
constexpr int32_t kToggleBits = 0x160;

tErdAgent* erd_agent(tDataModelAgent* agent) {
  return dynamic_cast<tErdAgent*>(agent);
}

// The document a child window's canvas shows, when the child is a diagram window with one.
tErd* document_of(tErdView* window) {
  tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr;
  return canvas != nullptr ? dynamic_cast<tErd*>(canvas->GetDocument()) : nullptr;
}

// The child brought to the front and made the client's active child.
void bring_forward(tMDIWindow* client, tWindow* child) {
  child->Show();
  if (client != nullptr && client->GetHandle() != nullptr && child->GetHandle() != nullptr)
    SendMessageA(client->GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->GetHandle()), 0);
}

// A window just made: the client made it its active child while it was being built, before the
// window object could hear of it, so it is told now; then it comes to the front.
tErdView* activate_new(tMDIAppView& frame, tErdView* window) {
  if (window == nullptr) return nullptr;
  if (frame.GetActiveChild() == window && window->GetHandle() != nullptr) {
    window->Show();
    SendMessageA(window->GetHandle(), WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(window->GetHandle()));
  } else {
    bring_forward(frame.GetClient(), window);
  }
  return window;
}

// Removes the items after the fixed ones.
void remove_listed_items(tMenu* menu, int32_t fixedCount) {
  while (menu->GetItemCount() > fixedCount) menu->RemoveItem(static_cast<uint16_t>(menu->GetItemCount()));
}

}  // namespace

// ---- The one way to a diagram's window ----

tErdView* tDalvoView::OpenDiagramWindow(const tStr& diagramName, tDataModelAgent* agent,
                                        const tStr& displayName) {
  const tString name(diagramName.Str());
  const tString display(displayName.Str());
  // 1. A window that shows the diagram (and the display, when one is named) already.
  tMDIWindow* client = GetClient();
  const int32_t children = client != nullptr ? client->GetChildCount() : 0;
  for (int32_t position = 1; position <= children; ++position) {
    auto* child = dynamic_cast<tDalvoMDIView*>(client->GetChild(position));
    tErdView* window = child != nullptr ? child->AsErdView() : nullptr;
    tErd* document = document_of(window);
    if (document == nullptr || static_cast<tDataModelAgent*>(document->GetAgent()) != agent) continue;
    if (!(document->GetName() == name)) continue;
    if (!display.IsEmpty() && !(tString(document->GetDisplayName()) == display)) continue;
    bring_forward(client, child);
    return window;
  }
  // 2. The agent's open document switched to the display, or the diagram opened in a new window.
  tErdAgent* erdAgent = erd_agent(agent);
  if (erdAgent == nullptr) return nullptr;
  const tAppWait wait;
  if (tErd* open = erdAgent->FindDiagram(name)) {
    if (!display.IsEmpty()) open->SwitchDisplay(display, true);
    tErdView* window = open->GetView();
    if (window == nullptr) return activate_new(*this, open_erd_window(open, nullptr));
    bring_forward(client, window);
    return window;
  }
  tErd* opened = erdAgent->OpenDiagram(name, display);
  // 3. The agent reported why it could not.
  if (opened == nullptr) return nullptr;
  return activate_new(*this, open_erd_window(opened, nullptr));
}

tErdView* tDalvoView::MakeDiagramWindow(tErd* diagram, tErdViewInfo* placement) {
  if (diagram == nullptr) return nullptr;
  if (placement != nullptr && placement != diagram->GetPlacement()) diagram->PlacementRecord() = *placement;
  auto* frame = dynamic_cast<tDalvoView*>(main_view());
  if (frame == nullptr || diagram->GetAgent() == nullptr) return open_erd_window(diagram, nullptr);
  return frame->OpenDiagramWindow(diagram->GetName(), diagram->GetAgent(), tStr(""));
}

bool tDalvoView::CmdOpenDiagramItem(tClassX*, int32_t value) {
  tDataModelAgent* agent = GetActiveAgent();
  tErdAgent* erdAgent = erd_agent(agent);
  tViewsDescr* submodels = erdAgent != nullptr ? erdAgent->GetViewsDescr() : nullptr;
  if (submodels == nullptr) return true;
  const int32_t submodel = value / kDisplayItemFactor;
  const int32_t display = value % kDisplayItemFactor;
  if (submodel < 1 || submodel > submodels->Count()) return true;
  const tString name(submodels->GetName(submodel).Str());
  const tString displayName(display != 0 ? submodels->GetDisplayNameAt(submodel, display).Str() : "");
  OpenDiagramWindow(name, agent, displayName);
  return true;
}

// ---- Diagram history ----

void tDalvoView::AddDiagramHistory(const tStr& diagramName) {
  if (!historyRecording_) return;
  if (diagramHistory_.Count() >= kDiagramHistoryLimit) {
    // The five oldest go at once, so a long session does not trim on every activation.
    for (int32_t dropped = 0; dropped < 5; ++dropped) diagramHistory_.RemoveAt(1);
  }
  diagramHistory_.Add(diagramName);
}

bool tDalvoView::CmdPreviousDiagram(tClassX*, int32_t) {
  tDataModelAgent* agent = GetActiveAgent();
  if (agent == nullptr || diagramHistory_.Count() < 2) return true;
  const tString previous(diagramHistory_.At(diagramHistory_.Count() - 1)->Str());
  // Its activation must not add it again: the history is to end with it.
  historyRecording_ = false;
  OpenDiagramWindow(previous, agent, tStr(""));
  historyRecording_ = true;
  diagramHistory_.RemoveAt(diagramHistory_.Count());
  return true;
}

// ---- Diagram menu ----

bool tDalvoView::CmdDiagramsManagement(tClassX*, int32_t) {
  tDataModelAgent* agent = GetActiveAgent();
  tErdAgent* erdAgent = erd_agent(agent);
  if (erdAgent == nullptr) return true;
  show_model_diagrams_dialog(erdAgent);
  UpdateToolbars();
  erdAgent->OnModelInfoChanged();
  return true;
}

bool tDalvoView::CmdDiagramElements(tClassX*, int32_t) {
  tErd* document = GetActiveErd();
  tErdAgent* agent = erd_agent(GetActiveAgent());
  if (document != nullptr && agent != nullptr) agent->PlaceObjects(document, nullptr, nullptr, false, true);
  return true;
}

bool tDalvoView::CmdNewDiagram(tClassX*, int32_t) {
  tErd* document = GetActiveErd();
  tErdAgent* agent = erd_agent(GetActiveAgent());
  if (document != nullptr && agent != nullptr) agent->NewDiagramCommand(document);
  return true;
}

bool tDalvoView::OnDiagramMenuOpen(tClassX*, int32_t) {
  if (diagramMenu_ == nullptr) return true;
  const bool diagram = GetActiveErdView() != nullptr;
  const auto enable = [this](bool on, bool (tDalvoView::*function)(tClassX*, int32_t)) {
    diagramMenu_->EnableCommand(on, make_handler(function), 0, this);
  };
  enable(diagram, &tDalvoView::CmdDiagramsManagement);
  enable(diagram, &tDalvoView::CmdDiagramElements);
  enable(diagram && diagramHistory_.Count() > 1, &tDalvoView::CmdPreviousDiagram);
  auto* agent = dynamic_cast<tModelAgent*>(GetActiveAgent());
  tViewsDescr* submodels = agent != nullptr ? agent->GetViewsDescr() : nullptr;
  if (submodels == nullptr) return true;
  remove_listed_items(diagramMenu_, diagramMenuFixed_);
  if (submodels->Count() >= 1) diagramMenu_->AppendSeparator();
  tStringIter names(&agent->RecentDiagrams());
  while (tStringX* name = names.Next()) {
    const int32_t submodel = submodels->FindSubmodel(*name);
    if (submodel == -1) continue;
    diagramMenu_->AppendItem(*name, this, make_handler(&tDalvoView::CmdOpenDiagramItem),
                             submodel * kDisplayItemFactor);
  }
  return true;
}

// ---- View menu ----

bool tDalvoView::CmdPrintLayout(tClassX*, int32_t) {
  tErdView* view = GetActiveErdView();
  if (view == nullptr) return true;
  const tArea grid = view->GetGridSize();
  const bool pageGrid = !view->IsPageGrid();
  view->SetPrintLayout(view->GetSnapToGrid(), grid.width, grid.height, pageGrid, pageGrid);
  return true;
}

bool tDalvoView::CmdTitleBox(tClassX*, int32_t) {
  if (tErd* document = GetActiveErd()) document->ToggleModelBox();
  return true;
}

bool tDalvoView::GetScrollBarsFlag() {
  if (scrollBars_ < 0) scrollBars_ = settings_.scrollbars ? 1 : 0;
  return scrollBars_ != 0;
}

bool tDalvoView::CmdScrollBars(tClassX*, int32_t) {
  scrollBars_ = GetScrollBarsFlag() ? 0 : 1;
  if (auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild())) child->ShowScrollBars(scrollBars_ != 0);
  return true;
}

bool tDalvoView::CmdHideRelationships(tClassX*, int32_t) {
  if (tErd* document = GetActiveErd()) document->SetAllRelationsHidden(true);
  return true;
}

bool tDalvoView::CmdDisplayRelationships(tClassX*, int32_t) {
  if (tErd* document = GetActiveErd()) document->SetAllRelationsHidden(false);
  return true;
}

bool tDalvoView::CmdDisplaySettings(tClassX*, int32_t) {
  tErdView* view = GetActiveErdView();
  if (view == nullptr) return true;
  tRef<tDisplaySettingsDialog> dialog(new tDisplaySettingsDialog(this, *view));
  if (dialog->Execute(true) == 0) return true;
  // The toggles are compared with the document's bits: they must be this window's.
  RefreshDisplayModeButtons();
  int32_t toggles = displayToggles_;
  apply_display_settings(*view, dialog->GetSettings(), toggles);
  displayToggles_ = toggles;
  RefreshDisplayModeButtons();
  return true;
}

bool tDalvoView::CmdDisplaysManagement(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent(GetActiveAgent())) agent->ManageDisplays();
  return true;
}

void tDalvoView::SetBackgroundColor(COLORREF colour) {
  if (tErd* document = GetActiveErd()) document->SetBackgroundColor(colour);
}

void tDalvoView::UseDefaultBackground() {
  if (tErd* document = GetActiveErd()) document->UseDefaultBackground();
}

void tDalvoView::SetRelationshipDisplay(int32_t value) {
  SetActiveDisplayOption(kDisplayRelationKind, value);
  SetActiveDisplayOption(kDisplaySubCategoryKind, value);
}

void tDalvoView::RefreshDisplayModeButtons() {
  tErd* document = GetActiveErdView() != nullptr ? GetActiveErd() : nullptr;
  if (document == nullptr) return;
  const int32_t flags = document->GetDisplayOption(1);
  displayMode_ = flags & ~kToggleBits;
  displayToggles_ = flags & kToggleBits;
  if (displayBox_ == nullptr) return;
  for (int32_t entry = 1; entry <= 6; ++entry) {
    if (kBoxModes[entry - 1] == displayMode_) displayBox_->SetSelection(entry);
  }
}

bool tDalvoView::OnViewMenuOpen(tClassX*, int32_t) {
  if (viewMenu_ == nullptr) return true;
  tErdView* view = GetActiveErdView();
  tErd* document = GetActiveErd();
  const auto handler = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  for (const auto function :
       {&tDalvoView::CmdDisplaysManagement, &tDalvoView::CmdDisplaySettings, &tDalvoView::CmdTitleBox,
        &tDalvoView::CmdPrintLayout, &tDalvoView::CmdScrollBars})
    viewMenu_->EnableCommand(view != nullptr, handler(function), 0, this);
  for (const auto function : {&tDalvoView::CmdHideRelationships, &tDalvoView::CmdDisplayRelationships})
    viewMenu_->EnableCommand(document != nullptr, handler(function), 0, this);
  if (view != nullptr && document != nullptr) {
    viewMenu_->CheckCommand(document->GetModelBox() != nullptr, handler(&tDalvoView::CmdTitleBox), 0, this);
    viewMenu_->CheckCommand(view->IsPageGrid() && view->IsGridShown(), handler(&tDalvoView::CmdPrintLayout),
                            0, this);
    viewMenu_->CheckCommand(GetScrollBarsFlag(), handler(&tDalvoView::CmdScrollBars), 0, this);
  }
  auto* agent = erd_agent(GetActiveAgent());
  tViewsDescr* submodels = agent != nullptr ? agent->GetViewsDescr() : nullptr;
  if (submodels == nullptr) return true;
  remove_listed_items(viewMenu_, viewMenuFixed_);
  if (view == nullptr || document == nullptr) return true;
  if (submodels->Count() > 0) viewMenu_->AppendSeparator();
  const int32_t submodel = submodels->FindSubmodel(document->GetName());
  if (submodel < 1) return true;
  const tString current(document->GetDisplayName());
  tRef<tStringList> displays(submodels->GetDisplayNames(submodel));
  for (int32_t display = 1; displays && display <= displays->Count(); ++display) {
    const tString name(displays->At(display)->Str());
    const int32_t data = submodel * kDisplayItemFactor + display;
    viewMenu_->AppendItem(name, this, handler(&tDalvoView::CmdOpenDiagramItem), data);
    viewMenu_->CheckCommand(name == current, handler(&tDalvoView::CmdOpenDiagramItem), data, this);
  }
  return true;
}
