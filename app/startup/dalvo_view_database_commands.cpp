// The main frame's handlers of the DataBase and Code menus: connections, reverse engineering,
// synchronisation, scripts and code templates.

#include "app/startup/dalvo_view.h"
#include "diagram/document/erd.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"

namespace {

// The database kinds and connect captions handed to reverse engineering.
constexpr uint32_t kSqlKind = 37002;         // "SQL"
// The kind numbers reach the agent as numbers, cast to int32_t in reverse_engineer; only the
// captions are turned into text first.
constexpr uint32_t kJetKind = 37008;         // "JET"
// Used only for attaching, together with kConnectParadox.
constexpr uint32_t kParadoxKind = 37005;     // "PARADOX"
// This and the two captions below are string resource numbers that text() loads. Each goes with a
// kind: this one with kSqlKind, the Mdb one with kJetKind.
constexpr uint32_t kConnectOdbc = 34253;     // "Connect to an ODBC Source"
constexpr uint32_t kConnectMdb = 34251;      // "Connect to a Mdb DataBase"
constexpr uint32_t kConnectParadox = 34252;  // "Connect to a Paradox DataBase"

// The active agent may be absent or of another type. The dynamic_cast gives null in both cases, so
// one null check in a handler covers them.
tErdAgent* erd_agent_of(tDalvoView& view) {
  return dynamic_cast<tErdAgent*>(view.GetActiveAgent());
}

// Accepts a null agent and passes null along the chain from agent to model to settings, so callers
// can nest it around erd_agent_of and test just the final result.
tGlobalsDescr* settings_of(tErdAgent* agent) {
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  return model != nullptr ? model->GetGlobalsDescr() : nullptr;
}

// Loads a string resource by number, which keeps the tResStr and tResID wrapping out of the
// callers.
tString text(uint32_t number) {
  return tResStr(tResID(number));
}

// Reverse engineering or attaching through the agent's connect dialog, its browsers closed first.
void reverse_engineer(tDalvoView& view, uint32_t kind, uint32_t caption, bool attach) {
  tErdAgent* agent = erd_agent_of(view);
  // Leaving before anything is closed means the command has no effect when no diagram agent is
  // active.
  if (agent == nullptr) return;
  agent->CloseBrowsers();
  agent->ReverseEngineer(view.GetActiveErd(), static_cast<int32_t>(kind), text(caption), attach);
}

// The model's connection name, "" without a model.
tString connection_of(tErdAgent* agent) {
  tGlobalsDescr* settings = settings_of(agent);
  // Trimming makes a name of spaces count as no name. The outer tString gives both branches of the
  // conditional the same type.
  return settings != nullptr ? tString(tString(settings->GetConnect()).Trim()) : tString();
}

}  // namespace

// Attaching and reverse engineering share one path and differ in the last argument: true here,
// false in CmdReverseEngineer.
bool tDalvoView::CmdAttachFromMdbDataBase(tClassX*, int32_t) {
  reverse_engineer(*this, kJetKind, kConnectMdb, true);
  return true;
}

bool tDalvoView::CmdAttachFromOdbcSources(tClassX*, int32_t) {
  reverse_engineer(*this, kSqlKind, kConnectOdbc, true);
  return true;
}

bool tDalvoView::CmdAttachFromParadoxDataBase(tClassX*, int32_t) {
  reverse_engineer(*this, kParadoxKind, kConnectParadox, true);
  return true;
}

bool tDalvoView::CmdCheckDataIntegrity(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->CheckData();
  return true;
}

// Connects through ODBC, telling the agent whether the model is a Jet one; only then is a DBMS
// name supplied.
bool tDalvoView::CmdConnect(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(*this);
  if (agent == nullptr) return true;
  tGlobalsDescr* settings = settings_of(agent);
  if (settings != nullptr && settings->IsJet()) {
    tString dbms = connections_.odbc_dbms;
    // The test looks at trimmed text, so a remembered name of "  " counts as blank and the model's
    // own DBMS name replaces it.
    if (tString(dbms.Trim()).IsEmpty()) dbms = tString(settings->GetDbms());
    agent->ConnectOdbc(true, dbms);
  } else {
    // Also reached when the agent has no model or settings, since those cannot be asked whether
    // they are Jet.
    agent->ConnectOdbc(false, "");
  }
  return true;
}

bool tDalvoView::CmdCreateDropObjects(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->CreateDropObjects();
  return true;
}

bool tDalvoView::CmdCreateModifyViewsDbc(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(*this);
  if (agent == nullptr) return true;
  agent->CloseBrowsers();
  agent->BuildDbc(GetActiveErd(), "");
  return true;
}

bool tDalvoView::CmdCustomScriptsAndReports(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditScripts();
  return true;
}

bool tDalvoView::CmdDdlElements(tClassX*, int32_t) {
  // The argument selects the set of elements: 0 here, 1 in CmdDelphiDdlElements.
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditDdlElements(0);
  return true;
}

bool tDalvoView::CmdDelphi(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditDelphiModules();
  return true;
}

bool tDalvoView::CmdDelphiDdlElements(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditDdlElements(1);
  return true;
}

bool tDalvoView::CmdDisconnect(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(*this);
  if (agent == nullptr) return true;
  // The name comes from connection_of, as it does in OnDataBaseMenuOpen, so the connection closed
  // is the one whose state decided whether the item was enabled.
  if (tOdbcObj* odbc = GetOdbcObj()) odbc->Disconnect(connection_of(agent), "");
  return true;
}

bool tDalvoView::CmdImportData(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->CopyData();
  return true;
}

bool tDalvoView::CmdProcedureTemplates(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditProcedureTemplates();
  return true;
}

bool tDalvoView::CmdReferentialIntegrityTriggerElements(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditTriggerElements();
  return true;
}

bool tDalvoView::CmdReverseEngineer(tClassX*, int32_t) {
  reverse_engineer(*this, kSqlKind, kConnectOdbc, false);
  return true;
}

// Picks the concrete command from the active model's settings, testing Vfp before Jet. Without
// settings it falls through to CmdReverseEngineer, which does nothing if there is no agent. Keep
// the order in line with SystemCommandOf.
bool tDalvoView::CmdReverseEngineerAny(tClassX* sender, int32_t value) {
  tGlobalsDescr* settings = settings_of(erd_agent_of(*this));
  if (settings != nullptr && settings->IsVfp()) return CmdReverseEngineerVfp(sender, value);
  if (settings != nullptr && settings->IsJet()) return CmdReverseEngineerJet(sender, value);
  return CmdReverseEngineer(sender, value);
}

bool tDalvoView::CmdReverseEngineerJet(tClassX*, int32_t) {
  tErd* document = GetActiveErd();
  // The agent is taken from the document itself rather than from the frame, so without an active
  // document nothing is imported.
  if (tErdAgent* agent = document != nullptr ? document->GetAgent() : nullptr) agent->ImportJet(document, "");
  return true;
}

bool tDalvoView::CmdReverseEngineerVfp(tClassX*, int32_t) {
  // The containers sheet in import mode.
  tErd* document = GetActiveErd();
  if (tErdAgent* agent = document != nullptr ? document->GetAgent() : nullptr)
    agent->EditDatabaseContainers(document, true);
  return true;
}

bool tDalvoView::CmdSetDataBaseObjectsNames(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->SetNames();
  return true;
}

bool tDalvoView::CmdShowLastScriptExecutionLogFile(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(*this);
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  tOdbcObj* odbc = GetOdbcObj();
  // Both are needed: the ODBC object knows the log file's name and the model opens it.
  if (model == nullptr || odbc == nullptr) return true;
  model->EditFile(odbc->GetLogFileName(), this, true, nullptr);
  return true;
}

bool tDalvoView::CmdSubmitScript(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->SubmitScript();
  return true;
}

// Gives the handler that an "Any" command would end up running for the active model, without
// running it. With a Jet model CmdSynchronizeAny becomes CmdSynchronizeJet; with no model it
// becomes CmdSynchronizeDataBase. A handler that is not one of the two "Any" commands comes back
// unchanged.
tHandler tDalvoView::SystemCommandOf(tHandler anySystem) {
  tGlobalsDescr* settings = settings_of(erd_agent_of(*this));
  const bool vfp = settings != nullptr && settings->IsVfp();
  const bool jet = settings != nullptr && settings->IsJet();
  if (anySystem == make_handler(&tDalvoView::CmdSynchronizeAny))
    return make_handler(vfp   ? &tDalvoView::CmdSynchronizeVfp
                        : jet ? &tDalvoView::CmdSynchronizeJet
                              : &tDalvoView::CmdSynchronizeDataBase);
  if (anySystem == make_handler(&tDalvoView::CmdReverseEngineerAny))
    return make_handler(vfp   ? &tDalvoView::CmdReverseEngineerVfp
                        : jet ? &tDalvoView::CmdReverseEngineerJet
                              : &tDalvoView::CmdReverseEngineer);
  return anySystem;
}

// Makes the same choice as SystemCommandOf, but calls the command, passing sender and value
// through. A new database kind has to be added in both places.
bool tDalvoView::CmdSynchronizeAny(tClassX* sender, int32_t value) {
  tGlobalsDescr* settings = settings_of(erd_agent_of(*this));
  if (settings != nullptr && settings->IsVfp()) return CmdSynchronizeVfp(sender, value);
  if (settings != nullptr && settings->IsJet()) return CmdSynchronizeJet(sender, value);
  return CmdSynchronizeDataBase(sender, value);
}

bool tDalvoView::CmdSynchronizeDataBase(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(*this);
  if (agent == nullptr) return true;
  // Browsers are closed before the agent starts synchronising; the Jet and Vfp variants keep the
  // same order.
  agent->CloseBrowsers();
  agent->SynchronizeWithDatabase(GetActiveErd());
  return true;
}

bool tDalvoView::CmdSynchronizeJet(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(*this);
  if (agent == nullptr) return true;
  agent->CloseBrowsers();
  agent->ExportJet(GetActiveErd(), "");
  return true;
}

bool tDalvoView::CmdSynchronizeVfp(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(*this);
  if (agent == nullptr) return true;
  agent->CloseBrowsers();
  agent->SyncVfpDatabases(GetActiveErd());
  return true;
}

bool tDalvoView::CmdTriggerTemplates(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(*this)) agent->EditTriggerTemplates();
  return true;
}

bool tDalvoView::OnCodeMenuOpen(tClassX*, int32_t) {
  return true;
}

// Sets the state of two items just before the menu shows: importing data and disconnecting.
bool tDalvoView::OnDataBaseMenuOpen(tClassX*, int32_t) {
  if (dataBaseMenu_ == nullptr) return true;
  tErdAgent* agent = erd_agent_of(*this);
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  // Importing needs a non-empty P_MODEL setting. This is evaluated before the agent check below,
  // so without an agent the item is disabled rather than left alone.
  const bool sourceModel = model != nullptr && !model->GetSetting("P_MODEL").IsEmpty();
  dataBaseMenu_->EnableCommand(sourceModel, make_handler(&tDalvoView::CmdImportData), 0, this);
  // Without a model the connection's item keeps its state.
  if (agent == nullptr) return true;
  tOdbcObj* odbc = GetOdbcObj();
  const tString connection = connection_of(agent);
  // Without an ODBC object this is false, so Disconnect is greyed out.
  const bool connected = odbc != nullptr && odbc->IsConnected(connection);
  dataBaseMenu_->EnableCommand(connected, make_handler(&tDalvoView::CmdDisconnect), 0, this);
  return true;
}
