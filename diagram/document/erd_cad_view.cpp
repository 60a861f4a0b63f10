#include "diagram/document/erd_cad_view.h"

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"

tErdCadView::tErdCadView(tErdView* window, tErd* document, tPerspective* perspective, const tRect& area,
                         tWindow* parent)
    : tCadView(document, perspective, area, parent), window_(window) {
  if (window_ != nullptr) window_->AddRef();
}

void tErdCadView::Cleanup() {
  if (tErdView* window = window_) {
    window_ = nullptr;
    window->Release();
  }
  tCadView::Cleanup();
}

tBrush* tErdCadView::GetBackgroundBrush() {
  return window_ != nullptr ? window_->GetBackgroundBrush() : nullptr;
}

bool tErdCadView::OnMouseWheel(tEvent* event) {
  if (tCadView::OnMouseWheel(event)) return true;
  return window_ != nullptr && window_->OnMouseWheel(event);
}

void tErdCadView::OnPerspectiveChanged() {
  tCadView::OnPerspectiveChanged();
  if (window_ == nullptr || GetHandle() == nullptr) return;
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  ScreenToClient(GetHandle(), &pointer);
  const tLocation at = WindowToDiagramPoint({pointer.x, pointer.y});
  window_->FollowMouse(at.x, at.y, this);
}
