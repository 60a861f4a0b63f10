// The diagram window as the main frame's display and adjust commands reach it: the grid the
// display settings start from, the undoable stretch and shrink of the layout, the focus and the
// navigator pane.

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/navi_window.h"
#include "diagram/elements/erd_obj.h"
#include "foundation/collect.h"
#include "graphics/cad_view.h"

tDisplayGrid tErdView::GetDisplayGrid() {
  return tDisplayGrid{snapToGrid_ != 0, gridWidth_, gridHeight_, gridShown_ != 0, pageGrid_ != 0};
}

void tErdView::ScaleLayout(double factorX, double factorY) {
  tErd* document = GetErd();
  if (document == nullptr) return;
  // The positions before the move, of the same objects the scaling moves, so that one undo puts
  // them back.
  tRef<tUndoSession> step(new tUndoSession(document->GetBoxFlags()));
  tCollect* selection = document->GetSelectionList();
  tCollect* moved =
      selection != nullptr && selection->Count() > 0 ? selection : document->GetRoot().GetChildren();
  tCollIterOf<tClassX> items(moved);
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object != nullptr && object->GetKind() != kErdRelation) step->RecordLocation(object);
  }
  if (tCollect* undo = document->GetUndoList()) undo->Add(step.Get());
  document->ScalePositions(factorX, factorY, canvas_);
}

void tErdView::FocusCanvas() {
  if (canvas_ != nullptr) canvas_->SetFocus();
}

void tErdView::ToggleNavigator() {
  if (naviWindow_ != nullptr) naviWindow_->Toggle();
}
