// The main frame's handlers of the Edit menu, zoom and adjust commands of the active window. The
// frame edits nothing itself: each command goes to the active MDI child (whose kind decides what
// it means) or, for the commands only diagrams have, to the active diagram window and its
// document; without that target the command does nothing.

#include <cstdlib>
#include <string>

#include "app/startup/dalvo_view.h"
#include "app/startup/display_bands.h"
#include "diagram/dialogs/align_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"

namespace {

// The layout stretch step; shrinking divides by it.
constexpr float kLayoutStep = 1.05F;
constexpr uint32_t kTwoMarkedObjects = 30432;  // "There should be at least 2 marked objects"

tDalvoMDIView* child_of(tWindow* window) {
  return dynamic_cast<tDalvoMDIView*>(window);
}

// The leading decimal digits of a zoom entry ("150%" gives 150); 0 without any.
int32_t leading_number(const std::string& text) {
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 100000) break;
  }
  return value;
}

}  // namespace

// ---- Forwarded to the active child ----

bool tDalvoView::CmdEdit(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->Edit();
  return true;
}

bool tDalvoView::CmdCut(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->Cut();
  return true;
}

bool tDalvoView::CmdCopy(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->Copy();
  return true;
}

bool tDalvoView::CmdCopyFromDictionary(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->CopyFromDictionary();
  return true;
}

bool tDalvoView::CmdPaste(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->Paste();
  return true;
}

bool tDalvoView::CmdDelete(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->Delete();
  return true;
}

bool tDalvoView::CmdZoomIn(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->ZoomIn();
  return true;
}

bool tDalvoView::CmdZoomOut(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->ZoomOut();
  return true;
}

bool tDalvoView::CmdZoomCenter(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->ZoomCenter();
  return true;
}

void tDalvoView::CenterActiveChild() {
  CmdZoomCenter(this, 0);
}

bool tDalvoView::CmdFitToWindow(tClassX*, int32_t) {
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->FitToWindow();
  return true;
}

// ---- Diagram windows only ----

bool tDalvoView::CmdHideFromDiagram(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->HideSelection();
  return true;
}

bool tDalvoView::CmdSelectAll(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->SelectAll();
  return true;
}

bool tDalvoView::CmdGoTo(tClassX*, int32_t) {
  tErd* document = GetActiveErd();
  auto* agent = dynamic_cast<tErdAgent*>(GetActiveAgent());
  if (document != nullptr && agent != nullptr) agent->GoToObject(document);
  return true;
}

bool tDalvoView::CmdUndoAdjustment(tClassX*, int32_t) {
  tErd* document = GetActiveErd();
  if (document == nullptr) return true;
  document->UndoDisplayChange(false);
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdRedoAdjustment(tClassX*, int32_t) {
  tErd* document = GetActiveErd();
  if (document == nullptr) return true;
  document->UndoDisplayChange(true);
  UpdateToolbars();
  return true;
}

bool tDalvoView::CmdToggleNavigator(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->ToggleNavigator();
  return true;
}

bool tDalvoView::CmdVerticalShrink(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->ScaleLayout(1.0, 1.0F / kLayoutStep);
  return true;
}

bool tDalvoView::CmdHorizontalShrink(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->ScaleLayout(1.0F / kLayoutStep, 1.0);
  return true;
}

bool tDalvoView::CmdVerticalExpand(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->ScaleLayout(1.0, kLayoutStep);
  return true;
}

bool tDalvoView::CmdHorizontalExpand(tClassX*, int32_t) {
  if (tErdView* view = GetActiveErdView()) view->ScaleLayout(kLayoutStep, 1.0);
  return true;
}

bool tDalvoView::CmdAlign(tClassX*, int32_t) {
  tErd* document = GetActiveErd();
  if (document == nullptr) return true;
  if (!document->CanAlign(nullptr)) {
    ShowInfo(tResStr(tResID(kTwoMarkedObjects)));
    return true;
  }
  run_align_dialog_for(*document, nullptr);
  return true;
}

// ---- The zoom box ----

bool tDalvoView::OnZoomBoxChanged(tClassX*, int32_t) {
  if (zoomBox_ == nullptr) return true;
  const int32_t entry = zoomBox_->GetSelection();
  if (entry <= 0) return true;
  const int32_t percent = leading_number(zoomBox_->GetItemText(entry).Str());
  if (tDalvoMDIView* child = child_of(ActiveChild())) child->SetZoom(percent);
  if (tErdView* view = GetActiveErdView()) view->FocusCanvas();
  return true;
}

void tDalvoView::ShowZoomPercent(int32_t percent) {
  if (zoomBox_ == nullptr) return;
  const tString text((std::to_string(percent) + "%").c_str());
  for (int32_t entry = 1; entry <= zoomBox_->GetCount(); ++entry) {
    if (zoomBox_->GetItemText(entry) == text) {
      zoomBox_->SetSelection(entry);
      return;
    }
  }
  zoomBox_->SetSelection(0);
  zoomBox_->SetText(text);
}

// ---- Opening the menus ----

bool tDalvoView::OnEditMenuOpen(tClassX*, int32_t) {
  if (editMenu_ == nullptr) return true;
  tDalvoMDIView* child = child_of(ActiveChild());
  tErdView* diagram = GetActiveErdView();
  tErd* document = GetActiveErd();
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  const auto enable = [this](bool on, tHandler handler) { editMenu_->EnableCommand(on, handler, 0, this); };
  enable(child != nullptr && child->CanCut(), cmd(&tDalvoView::CmdCut));
  enable(child != nullptr && child->CanDelete(), cmd(&tDalvoView::CmdDelete));
  enable(child != nullptr && child->CanCopy(), cmd(&tDalvoView::CmdCopy));
  enable(diagram != nullptr, cmd(&tDalvoView::CmdCopyFromDictionary));
  enable(child != nullptr && child->CanPaste(), cmd(&tDalvoView::CmdPaste));
  // Undo and Redo are greyed whenever their step could not be taken back.
  enable(document != nullptr && document->HasUndoStep(false), cmd(&tDalvoView::CmdUndoAdjustment));
  enable(document != nullptr && document->HasUndoStep(true), cmd(&tDalvoView::CmdRedoAdjustment));
  if (const uint16_t add = editMenu_->FindSubMenuPosition(addMenu_, 1); add != 0)
    editMenu_->EnableItemAt(diagram != nullptr, add);
  enable(child != nullptr && child->CanEdit(), cmd(&tDalvoView::CmdEdit));
  enable(diagram != nullptr, cmd(&tDalvoView::CmdSelectAll));
  enable(diagram != nullptr && diagram->CanHide(), cmd(&tDalvoView::CmdHideFromDiagram));
  enable(diagram != nullptr, cmd(&tDalvoView::CmdGoTo));
  return true;
}

bool tDalvoView::OnDiagramPopUpOpen(tClassX* sender, int32_t value) {
  if (diagramPopUp_ == nullptr) return true;
  tDalvoMDIView* child = child_of(ActiveChild());
  diagramPopUp_->EnableCommand(child != nullptr && child->CanPaste(), make_handler(&tDalvoView::CmdPaste), 0,
                               this);
  return OnAddMenuOpen(sender, value);
}

bool tDalvoView::OnAddMenuOpen(tClassX*, int32_t) {
  const bool diagram = GetActiveErdView() != nullptr;
  const tHandler tool = make_handler(&tDalvoView::OnToolCommand);
  // The View tool (18) keeps its state: the logical views decide it elsewhere.
  if (addMenu_ != nullptr) {
    for (const int32_t each : {1, 17, 4, 3, 2}) addMenu_->EnableCommand(diagram, tool, each, this);
  }
  if (graphicObjectsMenu_ != nullptr) {
    for (const int32_t each : {10, 8, 9, 6, 7}) graphicObjectsMenu_->EnableCommand(diagram, tool, each, this);
  }
  return true;
}
