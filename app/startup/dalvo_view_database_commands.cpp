// The main frame's handlers of the DataBase and Code menus: connections, reverse engineering, synchronisation, scripts and code templates.

#include "app/startup/dalvo_view.h"

bool tDalvoView::CmdAttachFromMdbDataBase(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdAttachFromOdbcSources(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdAttachFromParadoxDataBase(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCheckDataIntegrity(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdConnect(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCreateDropObjects(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCreateModifyViewsDbc(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCustomScriptsAndReports(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDdlElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDelphi(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDelphiDdlElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisconnect(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdImportData(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdProcedureTemplates(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReferentialIntegrityTriggerElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineer(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineerAny(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineerJet(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineerVfp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSetDataBaseObjectsNames(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdShowLastScriptExecutionLogFile(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSubmitScript(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeAny(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeDataBase(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeJet(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeVfp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdTriggerTemplates(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnCodeMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnDataBaseMenuOpen(tClassX*, int32_t) {
  return true;
}
