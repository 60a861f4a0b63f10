// The main frame's handlers of the Diagram menu and the display commands.

#include "app/startup/dalvo_view.h"

bool tDalvoView::CmdDiagramElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDiagramsManagement(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisplayRelationships(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisplaySettings(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisplaysManagement(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHideRelationships(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdNewDiagram(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPrintLayout(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdScrollBars(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdTitleBox(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnDiagramMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnViewMenuOpen(tClassX*, int32_t) {
  return true;
}
