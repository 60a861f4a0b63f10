// The main frame's handlers of the Model menu: the dictionary, model settings, integrity, merge and the manager.

#include "app/startup/dalvo_view.h"

bool tDalvoView::CmdCheckModelIntegrity(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDataBaseKeyWords(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDataDictionary(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDbcsAndFreeTables(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdManager(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdManagerReport(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdMergeModel(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdModelSettings(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdUserDefinedTypes(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdVersionControl(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnMaintenanceMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnModelMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnOptionsMenuOpen(tClassX*, int32_t) {
  return true;
}
