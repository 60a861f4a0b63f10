#include "diagram/document/erd_view.h"

#include "graphics/cad_view.h"

tErdView::tErdView(tCadView* canvas) {
  SetCanvas(canvas);
}

tErdView::~tErdView() {
  SetCanvas(nullptr);
}

void tErdView::Cleanup() {
  SetCanvas(nullptr);
  tClassX::Cleanup();
}

void tErdView::SetCanvas(tCadView* canvas) {
  if (canvas != nullptr) canvas->AddRef();
  if (canvas_ != nullptr) canvas_->Release();
  canvas_ = canvas;
}
