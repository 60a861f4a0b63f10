#include "graphics/cad.h"

#include <algorithm>

#include "graphics/cad_view.h"
#include "graphics/perspective.h"
#include "graphics/rect_ops.h"
#include "gui/painter.h"
#include "gui/printer.h"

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

// Pages run down, then across (across, then down in landscape), each page's clip the part of the
// area it covers; every product is taken wide so that no scale can overflow.
bool tCad::Print(tPrinter* printer, const tRect& area, int32_t xNumerator, int32_t xDenominator,
                 int32_t yNumerator, int32_t yDenominator, bool tile, const tRect& margins) {
  if (printer == nullptr || xNumerator <= 0 || xDenominator <= 0 || yNumerator <= 0 || yDenominator <= 0)
    return false;
  tRef<tPrinter> hold(printer);
  const tRect page = printer->GetArea();
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  if (!tile) {
    tRect insets;
    printer->GetMarginArea(margins, insets);
    left = insets.x;
    top = insets.y;
    right = rect_right(insets);
    bottom = rect_bottom(insets);
  }
  const int64_t usableWidth = page.width - left - right;
  const int64_t usableHeight = page.height - top - bottom;
  const int64_t pageWidth = usableWidth * xDenominator / xNumerator;
  const int64_t pageHeight = usableHeight * yDenominator / yNumerator;
  const bool fits = area.width <= pageWidth && area.height <= pageHeight;
  const int64_t overlapX = !fits && tile ? pageWidth / 10 : 0;
  const int64_t overlapY = !fits && tile ? pageHeight / 10 : 0;
  const int64_t stepX = pageWidth - overlapX;
  const int64_t stepY = pageHeight - overlapY;
  // Margins that eat the page, or a scale that makes a page less than a diagram unit, would
  // print for ever: refused before any page starts.
  if (usableWidth <= 0 || usableHeight <= 0 || stepX <= 0 || stepY <= 0) return false;

  tPainter* painter = printer->GetPainter();
  painter->SetScale(xNumerator, xDenominator, yNumerator, yDenominator);
  const bool landscape = printer->IsLandscape();
  const int64_t areaRight = rect_right(area);
  const int64_t areaBottom = rect_bottom(area);
  int64_t px = area.x;
  int64_t py = area.y;
  bool ok = true;
  for (;;) {
    painter->SetOrigin({clamp_to_int32(-px * xNumerator / xDenominator + left),
                        clamp_to_int32(-py * yNumerator / yDenominator + top)});
    if (!printer->StartPage()) {
      ok = false;
      break;
    }
    const int64_t clipRight = std::min(px + stepX + overlapX - 1, areaRight);
    const int64_t clipBottom = std::min(py + stepY + overlapY - 1, areaBottom);
    const tRect clip{clamp_to_int32(px), clamp_to_int32(py), clamp_to_int32(clipRight - px + 1),
                     clamp_to_int32(clipBottom - py + 1)};
    printing_ = true;
    PaintRect(nullptr, *painter, clip);
    printing_ = false;
    if (!printer->EndPage()) {
      ok = false;
      break;
    }
    const bool moreAcross = px + stepX + overlapX - 1 < areaRight;
    const bool moreDown = py + stepY + overlapY - 1 < areaBottom;
    if (landscape) {
      if (moreAcross) {
        px += stepX;
      } else if (!moreDown) {
        break;
      } else {
        px = area.x;
        py += stepY;
      }
    } else if (moreDown) {
      py += stepY;
    } else if (!moreAcross) {
      break;
    } else {
      py = area.y;
      px += stepX;
    }
  }
  if (!ok) printer->AbortDocument();
  // The painter's last user ends the document; a file that could not be written then is a failed
  // print like any other, not a finished one.
  const bool documentRan = printer->IsPrinting();
  printer->ReleasePainter();
  if (ok && documentRan && !printer->IsPrinting()) ok = printer->DocumentFinished();
  return ok;
}
