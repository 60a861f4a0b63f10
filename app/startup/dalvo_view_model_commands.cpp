// The main frame's handlers of the Model menu: the dictionary, model settings, integrity, merge and the
// manager.

#include <cctype>
#include <string>

#include "agents/model/meta_dict_agent.h"
#include "app/dialogs/install_model_dialogs.h"
#include "app/reports/model_report.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/missing_window_commands.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/event.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "model/path_manager.h"
#include "reports/crystal_report.h"
#include "views/update_views_sql.h"

namespace {

// Carries out the Model menu's commands and keeps the related menus and tool bars in line with the
// active model. Most handlers start from the frame's active agent, cast to tErdAgent, take its
// data model where they need one, and quietly do nothing when either is absent; they still return
// true. The attributes report is the long path, and keeps its print job in the frame between
// calls. Greying of missing commands runs after the base class has handled a menu's opening.
constexpr uint32_t kEditRefused = 30225;  // "Request to edit failed/denied"
// Command data that tells the two menu items sharing CmdDataDictionary apart; OnModelMenuOpen
// needs the same value to find the second item.
constexpr int32_t kModelDefaultsCommand = 23;
// The Maintenance sub-menu's fixed items and the one that only non-SQL models get.
constexpr uint32_t kUpdateIndexDefinitions = 35081;
constexpr uint32_t kUpdatePaths = 35082;
constexpr uint32_t kPackDictionary = 35083;
constexpr uint32_t kUpdateViewsSql = 35254;
// The attributes report's titles and its refusal of a system without a plain attributes column.
constexpr uint32_t kManagerReportAllTitle = 31964;
constexpr uint32_t kManagerReportTitle = 31965;
constexpr uint32_t kManagerReportNoColumn = 40030;

// Null both when no agent is active and when the active one is of another kind, so callers need a
// single test.
tErdAgent* erd_agent_of(tDalvoView& view) {
  return dynamic_cast<tErdAgent*>(view.GetActiveAgent());
}

tDataModel* model_of(tErdAgent* agent) {
  return agent != nullptr ? agent->GetDataModel() : nullptr;
}

// The active model's system is SQL (false without a model or its settings).
bool is_sql_model(tErdAgent* agent) {
  return read_model_menu_facts(model_of(agent)).sql;
}

// Letters, digits and "_", not empty: a name that can stand in a formula as it is.
bool is_plain_column_name(const tStr& name) {
  const std::string text = name.Str();
  if (text.empty()) return false;
  // The cast to unsigned char matters because isalnum is undefined for negative values, which a
  // plain char above 127 can have. "COL_1" passes, while "COL 1" fails at the blank and "COL}" at
  // the brace, which would end the formula's field reference early.
  for (const char letter : text)
    if (std::isalnum(static_cast<unsigned char>(letter)) == 0 && letter != '_') return false;
  return true;
}

}  // namespace

bool tDalvoView::CmdCheckModelIntegrity(tClassX*, int32_t) {
  if (tDataModel* model = model_of(erd_agent_of(*this))) run_check_integrity_dialog(model);
  return true;
}

bool tDalvoView::CmdDataBaseKeyWords(tClassX*, int32_t) {
  if (tDataModel* model = model_of(erd_agent_of(*this))) run_keywords_dialog(model);
  return true;
}

bool tDalvoView::CmdDataDictionary(tClassX*, int32_t value) {
  tErdAgent* agent = erd_agent_of(*this);
  if (agent == nullptr) return true;
  // Model Defaults opens on no particular record, as the dictionary does: its command data is no
  // record number.
  const bool shown =
      value == kModelDefaultsCommand ? agent->ShowModelDefaults(0) : agent->ShowDictionaryBrowser(-1, 0);
  if (!shown) ShowWarning(tResStr(tResID(kEditRefused)));
  return true;
}

bool tDalvoView::CmdDbcsAndFreeTables(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditDatabaseContainers(GetActiveErd(), false);
  return true;
}

// Works from the program's globals and not from the active agent, so it needs no open model.
bool tDalvoView::CmdManager(tClassX*, int32_t) {
  tGlobals* globals = program_globals();
  if (tMetaDictAgent* meta = meta_dict_agent_of(globals)) meta->ShowLayoutBrowser();
  return true;
}

// With an active model the report is limited to that model's system; without one it covers all
// systems under the general title. Table location, printer, margins and formula are set on the
// open job before Preview uses it.
bool tDalvoView::CmdManagerReport(tClassX*, int32_t) {
  tDataModel* model = model_of(erd_agent_of(*this));
  tWaitCursor wait;
  if (!open_report_engine()) return true;
  // One attributes report at a time: the previous preview and its job go first.
  if (managerReportJob_ != 0) close_print_job(managerReportJob_);
  // Cleared at once because several returns below leave without a new job; a stale number would be
  // closed a second time on the next call.
  managerReportJob_ = 0;

  // The restriction to the model's system goes into a selection formula: the column that names
  // the system's attributes comes from a table, so only a plain column name is taken.
  tString dbms;
  std::string restriction;
  if (model != nullptr) {
    tGlobalsDescr* settings = model->GetGlobalsDescr();
    // The settings description is preferred, with the model's own "DBMS" setting as the fallback.
    // The name is trimmed because it serves as the lookup key below.
    dbms = tString(tString(settings != nullptr ? settings->GetDbms() : model->GetSetting("DBMS")).Trim());
    tDbmsesDescr* systems = model->GetDbmsesDescr();
    // Without system descriptions the column name stays empty, fails the plain-name test and ends
    // in the error box.
    const tString stored = systems != nullptr ? tString(systems->GetMetaField(dbms)) : tString();
    const tString metaField(stored.Trim());
    if (!is_plain_column_name(metaField)) {
      tString message;
      ShowError(format_res_string(message, kManagerReportNoColumn, dbms.Str(), metaField.Str()));
      return true;
    }
    // A column named COL_1 gives "{DDM.COL_1} <> FALSE".
    restriction = std::string("{DDM.") + metaField.Str() + "} <> FALSE";
  }

  // The definition is installation data beside the program; its tables are the data folder's.
  const std::string reportFile = std::string(model_report_folder().Str()) + "DDM.rpt";
  tRef<tCrystalReport> report(new tCrystalReport(tStr(reportFile.c_str())));
  const tReportJob job = report->OpenJob(true);
  if (job == 0) return true;
  tString title;
  if (model != nullptr)
    format_res_string(title, kManagerReportTitle, dbms.Str());
  else
    title = tResStr(tResID(kManagerReportAllTitle));
  report->SetTitle(title);

  const tGlobals* globals = program_globals();
  const tString dataFolder = globals != nullptr ? globals->DataFolder() : tString();
  report->SetTableLocation(job, dataFolder, "");
  report->SelectPrinter(job, GetPrinter(), 0);
  // Each side starts as kKeepMargin, so a side that GetReportMargins leaves alone reaches
  // SetMargins with that value.
  int16_t margins[4] = {kKeepMargin, kKeepMargin, kKeepMargin, kKeepMargin};
  GetReportMargins(margins);
  report->SetMargins(job, margins);
  if (!restriction.empty()) {
    const std::string current = report->GetSelectionFormula(job).Str();
    // The brackets keep the report's own formula whole. With "a or b" stored and r added, the
    // result is "(a or b) and (r)"; unbracketed, "and" would bind first and r would restrict only
    // b.
    const std::string formula = current.empty() ? restriction : "(" + current + ") and (" + restriction + ")";
    report->SetSelectionFormula(job, tStr(formula.c_str()));
  }
  // Kept so that the next call can close this preview before it opens another.
  managerReportJob_ = report->Preview(job, true);
  return true;
}

bool tDalvoView::CmdMergeModel(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->MergeWithModel(GetActiveErd());
  return true;
}

bool tDalvoView::CmdModelSettings(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditModelSettings();
  return true;
}

bool tDalvoView::CmdUserDefinedTypes(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditDataObjectTypes(GetActiveErd(), 0);
  return true;
}

bool tDalvoView::CmdVersionControl(tClassX*, int32_t) {
  // Version control does nothing; the item is always greyed.
  return true;
}

bool tDalvoView::CmdUpdateIndexDefinitions(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->UpdateAllIndexes();
  return true;
}

bool tDalvoView::CmdUpdateViewsSql(tClassX*, int32_t) {
  if (tDataModel* model = model_of(erd_agent_of(*this))) update_views_sql(model);
  return true;
}

bool tDalvoView::CmdUpdatePaths(tClassX*, int32_t) {
  tDataModel* model = model_of(erd_agent_of(*this));
  if (model == nullptr) return true;
  // The path table is made to hold exactly the model's known paths, under the wait cursor.
  const tAppWait wait;
  if (tPathManager* paths = model->GetPathManager()) paths->SaveChanges(true);
  // Follows the save so that a changed mark set while saving is dropped too.
  model->ClearChanged();
  return true;
}

bool tDalvoView::CmdPackDictionary(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->PackModel();
  return true;
}

// The item count serves as the menu's state: 0 is not yet filled, 3 is the fixed items, 4 includes
// the views item. Adding another fixed item means changing these counts and the position 2 as
// well.
bool tDalvoView::OnMaintenanceMenuOpen(tClassX*, int32_t) {
  tPopUpMenu* menu = maintenanceMenu_;
  if (menu == nullptr) return true;
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  if (menu->GetItemCount() == 0) {
    menu->AppendItem(tResStr(tResID(kUpdateIndexDefinitions)), this,
                     cmd(&tDalvoView::CmdUpdateIndexDefinitions), 0);
    menu->AppendItem(tResStr(tResID(kUpdatePaths)), this, cmd(&tDalvoView::CmdUpdatePaths), 0);
    menu->AppendItem(tResStr(tResID(kPackDictionary)), this, cmd(&tDalvoView::CmdPackDictionary), 0);
  }
  tErdAgent* agent = erd_agent_of(*this);
  // The model is tested separately because is_sql_model is also false without one, and a missing
  // model must not count as non-SQL.
  const bool nonSqlModel = agent != nullptr && model_of(agent) != nullptr && !is_sql_model(agent);
  // A first opening on a non-SQL model goes from 0 to 3 to 4 items in one call. Opening it later
  // with an SQL model, or none, takes it back to 3. Both branches use position 2, so the item
  // removed is the one inserted.
  if (menu->GetItemCount() == 3 && nonSqlModel) {
    menu->InsertItem(2, tResStr(tResID(kUpdateViewsSql)), this, cmd(&tDalvoView::CmdUpdateViewsSql), 0);
  } else if (menu->GetItemCount() == 4 && !nonSqlModel) {
    menu->RemoveItem(2);
  }
  return true;
}

// Agents of any kind enable these items; the commands themselves check for a tErdAgent.
bool tDalvoView::OnModelMenuOpen(tClassX*, int32_t) {
  tPopUpMenu* menu = modelMenu_;
  if (menu == nullptr) return true;
  const bool active = GetActiveAgent() != nullptr;
  const tHandler dictionary = make_handler(&tDalvoView::CmdDataDictionary);
  menu->EnableCommand(active, dictionary, 0, this);
  menu->EnableCommand(active, dictionary, kModelDefaultsCommand, this);
  menu->EnableCommand(active, make_handler(&tDalvoView::CmdCheckModelIntegrity), 0, this);
  menu->EnableCommand(false, make_handler(&tDalvoView::CmdVersionControl), 0, this);
  return true;
}

bool tDalvoView::OnOptionsMenuOpen(tClassX*, int32_t) {
  if (optionsMenu_ == nullptr) return true;
  tErdAgent* agent = erd_agent_of(*this);
  optionsMenu_->EnableCommand(agent != nullptr && is_sql_model(agent),
                              make_handler(&tDalvoView::CmdDataBaseKeyWords), 0, this);
  return true;
}

void tDalvoView::GreyMissingCommands() {
  // The casts give the differing menu pointers one element type, without which the braced list
  // could not be deduced.
  for (tMenu* menu : {static_cast<tMenu*>(menuBar_), static_cast<tMenu*>(printMenu_),
                      static_cast<tMenu*>(modelMenu_), static_cast<tMenu*>(dictionaryAdminMenu_),
                      static_cast<tMenu*>(codeMenu_), static_cast<tMenu*>(templatesMenu_),
                      static_cast<tMenu*>(dataBaseMenu_), static_cast<tMenu*>(diagramPopUp_)}) {
    grey_missing_menu_commands(menu);
  }
  GreyMissingToolButtons();
}

void tDalvoView::GreyMissingToolButtons() {
  for (tToolBar* bar : {fileBar_, editBar_, dataBaseBar_, modelBar_, displayBar_, zoomBar_, zoomInBar_,
                        adjustBar_, shapesBar_}) {
    grey_missing_tool_buttons(bar);
  }
  // The loop above only passes the bars on, but below this one is called directly, so it has to
  // exist.
  if (dataBaseBar_ == nullptr) return;
  // For these two, the missing test is made on the command that SystemCommandOf returns for the
  // button, while the button itself is still found by its own handler.
  for (const auto function : {&tDalvoView::CmdReverseEngineerAny, &tDalvoView::CmdSynchronizeAny}) {
    const tHandler button = make_handler(function);
    if (is_frame_command_missing(SystemCommandOf(button), 0)) dataBaseBar_->EnableButtonFor(false, button, 0);
  }
}

bool tDalvoView::HandleEvent(tEvent* event) {
  const bool handled = tMDIAppView::HandleEvent(event);
  // Comes after the base class so that greying has the last word: an item enabled while the
  // opening was handled is greyed again if its command is missing. It covers all listed menus and
  // tool bars, whichever pop-up opens.
  if (event != nullptr && event->message == WM_INITMENUPOPUP) GreyMissingCommands();
  return handled;
}
