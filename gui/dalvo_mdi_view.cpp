/*
 * Keeps the main view's toolbars and menu bar in step with a view that is activated or cleaned up.
 */
#include "gui/dalvo_mdi_view.h"

#include "gui/main_view.h"

namespace {
// Null when there is no main view or its view is not a tMDIAppView.
tMDIAppView* main_frame() {
  tMainView* main = main_view();
  return main ? dynamic_cast<tMDIAppView*>(main->AsView()) : nullptr;
}
}  // namespace

tDalvoMDIView::tDalvoMDIView(tMDIAppView* frame, bool mdi) : tMView(frame, mdi) {}

tDalvoMDIView::tDalvoMDIView(bool mdi) : tMView(main_frame(), mdi) {}

void tDalvoMDIView::Cleanup() {
  if (IsCleanedUp()) return;
  // Asked before the base clean-up, while the window still exists.
  const bool mdi = IsMDIChild();
  tMView::Cleanup();  // the child window is gone from here on
  if (tMainView* main = main_view()) {
    if (mdi) main->UpdateToolbars();
    main->BuildMenuBar(false);
  }
}

bool tDalvoMDIView::OnActivate(tEvent*) {
  if (tMainView* main = main_view()) {
    main->UpdateToolbars();
    main->BuildMenuBar(false);
  }
  return true;
}

void tDalvoMDIView::FitToProgramWindow() {
  tMainView* main = main_view();
  if (!main) return;
  tRect area;
  main->GetMdiArea(area);
  // Only the size is used; the view starts at the corner.
  area.x = 0;
  area.y = 0;
  SetArea(area);
}
