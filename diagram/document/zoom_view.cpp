/*
 * Shows a document through a private canvas and perspective, which the constructor builds at zoom
 * 1 to 1. CenterOn moves the perspective and Clear collapses the canvas; both work on the same
 * canvas area that OnSize sets.
 */
#include "diagram/document/zoom_view.h"

#include "graphics/cad.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

tZoomView::tZoomView(tCad* document, const tRect& area, tWindow* parent)
    : tView(0, area, parent), document_(document) {
  if (document_ != nullptr) document_->AddRef();
  const tRect local = GetLocalArea();
  // Without a document the perspective still gets a usable extent, 8000 by 8000.
  perspective_ = new tCadPerspective(document != nullptr ? document->GetExtent() : tRect{0, 0, 8000, 8000},
                                     tRect{0, 0, local.width, local.height});
  perspective_->AddRef();
  perspective_->SetZoom(1, 1);
  canvas_ = new tCadView(document, perspective_, tRect{0, 0, local.width, local.height}, this);
  canvas_->AddRef();
  SetText(tResStr(IDS_ZOOM));
}

void tZoomView::Cleanup() {
  // The canvas was built over the perspective and the document, so it is released before them.
  if (tCadView* canvas = canvas_) {
    canvas_ = nullptr;
    canvas->Release();
  }
  tView::Cleanup();
  if (tCadPerspective* perspective = perspective_) {
    perspective_ = nullptr;
    perspective->Release();
  }
  if (tCad* document = document_) {
    document_ = nullptr;
    document->Release();
  }
}

void tZoomView::SetBackgroundColor(COLORREF colour) {
  tView::SetBackgroundColor(colour);
  if (canvas_ != nullptr) canvas_->SetBackgroundColor(colour);
  // A hidden magnifier does not make the document redraw.
  if (document_ != nullptr && !IsHidden()) document_->Update(true, true);
}

bool tZoomView::OnSize(tEvent*) {
  Invalidate(true);
  if (canvas_ != nullptr) {
    const tRect local = GetLocalArea();
    canvas_->SetArea(tRect{0, 0, local.width, local.height});
  }
  return true;
}

void tZoomView::CenterOn(int32_t x, int32_t y) {
  if (canvas_ == nullptr || perspective_ == nullptr) return;
  const tRect local = GetLocalArea();
  // Clear may have shrunk the canvas to nothing, so its full size is restored before the shown
  // rectangle is read.
  canvas_->SetArea(tRect{0, 0, local.width, local.height});
  const tRect shown = perspective_->GetShownRect();
  // For a shown size of 400 by 300 and the point (1000, 500) the corner goes to (800, 350).
  perspective_->MoveTo({x - shown.width / 2, y - shown.height / 2});
}

void tZoomView::Clear() {
  if (canvas_ != nullptr) canvas_->SetArea(tRect{0, 0, 0, 0});
}
