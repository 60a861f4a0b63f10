// The main frame's handlers of the Edit menu, zoom and adjust commands of the active window.

#include "app/startup/dalvo_view.h"

bool tDalvoView::CmdAlign(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCopy(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCopyFromDictionary(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCut(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDelete(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdEdit(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdFitToWindow(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdGoTo(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHideFromDiagram(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHorizontalExpand(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHorizontalShrink(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPaste(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdRedoAdjustment(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSelectAll(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdUndoAdjustment(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdVerticalExpand(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdVerticalShrink(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdZoomIn(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdZoomOut(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnAddMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnDiagramPopUpOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnEditMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnZoomBoxChanged(tClassX*, int32_t) {
  return true;
}
