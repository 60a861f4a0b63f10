// The main frame's handlers of the File menu: models created, opened, saved, copied, deleted and closed;
// printing and export of the current display.
//
// The handlers hold no state: each finds its model through the active window and hands the work
// to the models-list agent, the model's agent or the diagram window, which report their own
// failures. Whether a model with unsaved work may close is asked in one place only, the agent's
// PrepareClose.

#include <string>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "app/reports/report_dialog.h"
#include "app/startup/dalvo_view.h"
#include "diagram/document/erd_view.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"
#include "gui/printer.h"
#include "gui/text/res_str.h"
#include "model/globals.h"

namespace {

constexpr uint32_t kFailedToSave = 30201;  // "Failed to save Model '%s'. ..."

tDataModelListAgent* models_list() {
  tGlobals* globals = program_globals();
  return models_list_agent_of(globals);
}

bool has_open_model() {
  tDataModelListAgent* list = models_list();
  return list != nullptr && list->HasOpenModel();
}

tTmpStr failed_to_save(tDataModelAgent* agent) {
  tString text;
  format_res_string(text, kFailedToSave, agent->GetModelName());
  return tTmpStr(text);
}

// Closes one model after its agent agreed; false when it refused.
bool close_model(tErdAgent* agent) {
  if (!agent->PrepareClose()) return false;
  tRef<tErdAgent> held(agent);  // the list lets go of the agent while it closes
  agent->Close();
  agent->Cleanup();
  return true;
}

}  // namespace

bool tDalvoView::CmdNew(tClassX*, int32_t) {
  if (tDataModelListAgent* list = models_list()) list->NewModel();
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdOpen(tClassX*, int32_t) {
  if (tDataModelListAgent* list = models_list()) list->SelectAndOpenModel();
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdOpenRecent(tClassX*, int32_t value) {
  tDataModelListAgent* list = models_list();
  if (list == nullptr || value < 1 || value > recentModels_.Count()) return true;
  const tString name(*recentModels_.At(value));
  list->OpenModel(name);
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdClose(tClassX*, int32_t) {
  if (auto* agent = dynamic_cast<tErdAgent*>(GetActiveAgent())) close_model(agent);
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdCloseAll(tClassX*, int32_t) {
  tDataModelListAgent* list = models_list();
  while (list != nullptr && list->Agents().Count() > 0) {
    auto* agent = dynamic_cast<tErdAgent*>(list->Agents().At(1));
    if (agent == nullptr || !close_model(agent)) break;
  }
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdSave(tClassX*, int32_t) {
  auto* agent = dynamic_cast<tErdAgent*>(GetActiveAgent());
  if (agent != nullptr && !agent->SaveDiagrams(false)) ShowWarning(failed_to_save(agent));
  return true;
}

bool tDalvoView::CmdSaveAll(tClassX*, int32_t) {
  tDataModelListAgent* list = models_list();
  if (list == nullptr) return true;
  // A copy of the list: a save never closes a model, but the walk must not depend on it.
  std::vector<tRef<tErdAgent>> agents;
  for (int32_t position = 1; position <= list->Agents().Count(); ++position)
    if (auto* agent = dynamic_cast<tErdAgent*>(list->Agents().At(position))) agents.emplace_back(agent);
  for (const tRef<tErdAgent>& agent : agents) {
    if (agent->SaveDiagrams(false)) continue;
    if (!AskOkCancel(failed_to_save(agent.Get()), 1)) break;
  }
  return true;
}

bool tDalvoView::CmdSaveAs(tClassX*, int32_t) {
  auto* agent = dynamic_cast<tErdAgent*>(GetActiveAgent());
  tDataModelListAgent* list = models_list();
  if (agent != nullptr && list != nullptr) list->SaveActiveModelAs(agent);
  return true;
}

bool tDalvoView::CmdCopyAs(tClassX*, int32_t) {
  if (auto* agent = dynamic_cast<tErdAgent*>(GetActiveAgent())) agent->CopyModelAs();
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdDeleteModel(tClassX*, int32_t) {
  if (tDataModelListAgent* list = models_list()) list->SelectAndDeleteModel();
  return true;
}

bool tDalvoView::CmdExit(tClassX*, int32_t) {
  SendClose();
  return true;
}

bool tDalvoView::CmdExportCurrentDisplay(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->ExportDisplay();
  return true;
}

bool tDalvoView::CmdModelReport(tClassX*, int32_t) {
  tDataModelAgent* agent = GetActiveAgent();
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model == nullptr) return true;
  tRef<tCrystalReportDialog> dialog(new tCrystalReportDialog(this, model, [this] { CmdPageSetup(this, 0); }));
  dialog->Execute(true);
  return true;
}

bool tDalvoView::CmdPageSetup(tClassX*, int32_t) {
  tPrinter* printer = GetPrinter();
  if (printer == nullptr) return true;
  printer->PageSetupDialog(settings_.print_margins, false, true);
  // The page grid of every diagram window that shows its print layout follows the new paper.
  for (tDalvoMDIView* child : GetModelWindows()) {
    tErdView* view = child->AsErdView();
    if (view != nullptr && view->IsPageGrid())
      view->SetPrintLayout(view->GetSnapToGrid(), 0, 0, view->IsGridShown(), true);
  }
  return true;
}

bool tDalvoView::CmdPrintDisplay(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->PrintDisplay(GetPrinter(), view->IsPageGrid());
  return true;
}

bool tDalvoView::CmdPrintOnePageDisplay(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->PrintOnePage(GetPrinter());
  return true;
}

bool tDalvoView::OnFileMenuOpen(tClassX*, int32_t) {
  tPopUpMenu* menu = fileMenu_;
  if (menu == nullptr) return true;
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  const bool active = GetActiveAgent() != nullptr;
  const bool anyOpen = has_open_model();
  tGlobals* globals = program_globals();
  tMetaDictAgent* meta = meta_dict_agent_of(globals);
  // 1. to 3.
  menu->EnableCommand(meta == nullptr || !meta->IsEditing(), cmd(&tDalvoView::CmdOpen), 0, this);
  menu->EnableCommand(active, cmd(&tDalvoView::CmdSave), 0, this);
  menu->EnableCommand(active, cmd(&tDalvoView::CmdSaveAs), 0, this);
  menu->EnableCommand(active, cmd(&tDalvoView::CmdCopyAs), 0, this);
  menu->EnableCommand(anyOpen, cmd(&tDalvoView::CmdSaveAll), 0, this);
  menu->EnableCommand(active, cmd(&tDalvoView::CmdClose), 0, this);
  menu->EnableCommand(anyOpen, cmd(&tDalvoView::CmdCloseAll), 0, this);
  // 4. The Print item itself.
  if (const uint16_t print = menu->FindSubMenuPosition(printMenu_, 1); print != 0)
    menu->EnableItemAt(active, print);
  // 5. The numbered recent entries and their separator stand between the last separator and
  // "E&xit", the last fixed item.
  while (menu->GetItemCount() > fileMenuFixed_) menu->RemoveItem(static_cast<uint16_t>(fileMenuFixed_));
  const int32_t entries = recentModels_.Count();
  for (int32_t entry = 1; entry <= entries; ++entry) {
    const std::string text = "&" + std::to_string(entry) + " " + recentModels_.At(entry)->Str();
    menu->InsertItem(static_cast<uint16_t>(fileMenuFixed_ + entry - 1), tString(text.c_str()), this,
                     cmd(&tDalvoView::CmdOpenRecent), entry);
  }
  if (entries > 0) menu->InsertSeparator(static_cast<uint16_t>(fileMenuFixed_ + entries));
  // 6. and 7.
  menu->EnableCommand(GetActiveErdView() != nullptr, cmd(&tDalvoView::CmdExportCurrentDisplay), 0, this);
  OnPrintMenuOpen(this, 0);
  return true;
}

bool tDalvoView::OnPrintMenuOpen(tClassX*, int32_t) {
  tPopUpMenu* menu = printMenu_;
  if (menu == nullptr) return true;
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  const bool diagram = GetActiveErdView() != nullptr;
  menu->EnableCommand(diagram, cmd(&tDalvoView::CmdPrintOnePageDisplay), 0, this);
  menu->EnableCommand(diagram, cmd(&tDalvoView::CmdPrintDisplay), 0, this);
  menu->EnableCommand(GetActiveAgent() != nullptr && is_window_built(tWindowKind::kReport),
                      cmd(&tDalvoView::CmdModelReport), 0, this);
  return true;
}
