#include "graphics/cad.h"

#include "graphics/cad_view.h"
#include "graphics/perspective.h"

tCad::tCad(const tRect& extent) : views_(new tCollectOf<tCadView>), extent_(extent) {
  views_->AddRef();
}

tCad::~tCad() {
  views_->Release();
}

void tCad::Cleanup() {
  while (views_->Count() > 0) {
    tRef<tCadView> view(views_->At(1));
    const int32_t before = views_->Count();
    view->SetDocument(nullptr);
    if (views_->Count() == before) views_->RemoveAt(1);
  }
  tClassX::Cleanup();
}

void tCad::SetExtent(const tRect& extent) {
  extent_ = extent;
  tViewIter views(views_);
  while (tCadView* view = views.Next())
    if (tPerspective* perspective = view->GetPerspective()) perspective->SetExtent(extent);
}

void tCad::UpdateViews(const tRect& rect, bool erase, bool immediate) {
  tViewIter views(views_);
  while (tCadView* view = views.Next()) {
    view->InvalidateDiagramRect(rect, erase);
    if (immediate) view->Update();
  }
  feedbackOnly_ = false;
}

void tCad::Update(bool erase, bool immediate) {
  UpdateViews(extent_, erase, immediate);
}

void tCad::AttachView(tCadView* view) {
  if (view != nullptr && views_->IndexOf(view) == 0) views_->Add(view);
}

void tCad::DetachView(tCadView* view) {
  // The view may hold the last reference to the document (none is taken during its clean-up,
  // which runs at a count of 0).
  tRef<tCad> hold(RefCount() > 0 ? this : nullptr);
  const int32_t index = views_->IndexOf(view);
  if (index != 0) views_->RemoveAt(index);
}

void tCad::UpdateNow() {
  tViewIter views(views_);
  while (tCadView* view = views.Next()) view->Update();
  feedbackOnly_ = false;
}
