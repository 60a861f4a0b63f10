// The main frame's handlers of the File menu: models created, opened, saved, copied, deleted and closed;
// printing and export of the current display; the previous diagram.

#include "app/startup/dalvo_view.h"

bool tDalvoView::CmdClose(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCloseAll(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCopyAs(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDeleteModel(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdExit(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdExportCurrentDisplay(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdModelReport(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdNew(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPageSetup(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPrintDisplay(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPrintOnePageDisplay(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSave(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSaveAll(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSaveAs(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnFileMenuOpen(tClassX*, int32_t) {
  return true;
}
