// The diagram window's zoom: the 30 steps, zooming in, out, to a percentage and to fit, centring,
// scrolling to an object and the zoom view that follows the mouse.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/navi_window.h"
#include "diagram/document/zoom_view.h"
#include "graphics/cad_obj.h"
#include "graphics/cad_perspective.h"
#include "graphics/scroller.h"
#include "gui/main_view.h"
#include "gui/pane_window.h"
#include "gui/tree_pane.h"

namespace {

// 10 to 50 by 10, 55 to 150 by 5, 160 to 200 by 10: every step a percentage on both axes.
constexpr ZoomLevel kZoomSteps[tErdView::kZoomStepCount] = {
    {10, 100, 10, 100},   {20, 100, 20, 100},   {30, 100, 30, 100},   {40, 100, 40, 100},
    {50, 100, 50, 100},   {55, 100, 55, 100},   {60, 100, 60, 100},   {65, 100, 65, 100},
    {70, 100, 70, 100},   {75, 100, 75, 100},   {80, 100, 80, 100},   {85, 100, 85, 100},
    {90, 100, 90, 100},   {95, 100, 95, 100},   {100, 100, 100, 100}, {105, 100, 105, 100},
    {110, 100, 110, 100}, {115, 100, 115, 100}, {120, 100, 120, 100}, {125, 100, 125, 100},
    {130, 100, 130, 100}, {135, 100, 135, 100}, {140, 100, 140, 100}, {145, 100, 145, 100},
    {150, 100, 150, 100}, {160, 100, 160, 100}, {170, 100, 170, 100}, {180, 100, 180, 100},
    {190, 100, 190, 100}, {200, 100, 200, 100},
};

constexpr int32_t kFollowSlack = 8;  // diagram units the mouse may move before the zoom view follows
constexpr int32_t kFitSlack = 12;    // units of slack that count as a fit
constexpr int32_t kFitRounds = 4;

}  // namespace

const ZoomLevel* tErdView::GetZoomStepTable() {
  return kZoomSteps;
}

bool tErdView::TreeHasFocus() {
  tTree* tree = treeView_ != nullptr ? treeView_->GetTree() : nullptr;
  return tree != nullptr && tree->HasFocus();
}

void tErdView::AfterZoom(bool straighten, bool rebuild) {
  tErd* document = GetErd();
  if (document != nullptr && canvas_ != nullptr) {
    if (rebuild) RebuildPicturesAt(nullptr);
    if (straighten) document->RestraightenLines();
  }
  UpdateNavigator();
  ShowZoom();
}

int32_t tErdView::GetZoom() {
  int32_t numerator = 100;
  int32_t denominator = 100;
  if (perspective_ != nullptr) perspective_->GetXScale(numerator, denominator);
  return numerator;
}

void tErdView::ShowZoom() {
  if (perspective_ == nullptr) return;
  int32_t numerator = 100;
  int32_t denominator = 100;
  perspective_->GetXScale(numerator, denominator);
  const int32_t percent = denominator == 100 ? numerator
                          : denominator != 0
                              ? static_cast<int32_t>(static_cast<double>(numerator) / denominator * 100.0)
                              : numerator;
  if (tMainView* main = main_view()) main->ShowZoomPercent(percent);
}

bool tErdView::CanZoomIn() {
  if (perspective_ == nullptr) return false;
  const ZoomLevel& scale = perspective_->GetScale();
  const ZoomLevel& last = kZoomSteps[kZoomStepCount - 1];
  return scale.xNumerator != last.xNumerator || scale.xDenominator != last.xDenominator;
}

bool tErdView::CanZoomOut() {
  if (perspective_ == nullptr) return false;
  const ZoomLevel& scale = perspective_->GetScale();
  const ZoomLevel& first = kZoomSteps[0];
  return scale.xNumerator != first.xNumerator || scale.xDenominator != first.xDenominator;
}

void tErdView::SetZoom(int32_t percent) {
  tErd* document = GetErd();
  if (perspective_ == nullptr || document == nullptr) return;
  document->RememberStraightLines();
  perspective_->SetZoomNearest(percent, 100);
  AfterZoom(true);
}

void tErdView::ZoomIn() {
  tErd* document = GetErd();
  if (TreeHasFocus() || document == nullptr || navigatorView_ == nullptr) return;
  document->RememberStraightLines();
  navigatorView_->GetScroller()->ZoomIn();
  AfterZoom(true);
}

void tErdView::ZoomOut() {
  tErd* document = GetErd();
  if (TreeHasFocus() || document == nullptr || navigatorView_ == nullptr) return;
  document->RememberStraightLines();
  navigatorView_->GetScroller()->ZoomOut();
  AfterZoom(true);
}

void tErdView::ZoomCenter() {
  CenterOnDiagram(true);
}

void tErdView::CenterOnDiagram(bool rebuild) {
  if (TreeHasFocus() || navigatorView_ == nullptr) return;
  navigatorView_->GetScroller()->CenterOnDiagram();
  AfterZoom(false, rebuild);
}

void tErdView::FitToWindow() {
  tErd* document = GetErd();
  if (document == nullptr || canvas_ == nullptr || perspective_ == nullptr) return;
  // 1. A window larger than the frame's room for children first covers that room.
  if (tMainView* main = main_view()) {
    tRect room;
    main->GetMdiArea(room);
    const tRect area = GetAreaInParent();
    if (room.width > 0 && room.height > 0 && (area.width > room.width || area.height > room.height))
      FitToProgramWindow();
  }
  // 2. and 3.
  document->RememberStraightLines();
  const tRect window = canvas_->GetLocalArea();
  tRef<tCollect> selection(document->GetMultipleSelection());
  const bool usedArea = selection->Count() == 0;
  const auto target = [&]() {
    tRect area{0, 0, 0, 0};
    if (usedArea) {
      // Mended: a diagram whose objects have all gone keeps the bounds they had, and the fit
      // zoomed in on that empty place. Nothing on the diagram leaves the view as it is.
      if (document->GetRoot().IsEmpty() || !document->GetUsedArea(area)) area = {0, 0, 0, 0};
    } else {
      area = document->GetSelectionBounds();
    }
    return area;
  };
  // Mended: a small target (a lone text, a band over an empty area) used to take an exact scale
  // of thousands of percent. The fit stays within the first and last zoom steps.
  const ZoomLevel& smallest = kZoomSteps[0];
  const ZoomLevel& largest = kZoomSteps[kZoomStepCount - 1];
  const auto bounded = [&](int64_t numerator, int64_t denominator) -> std::pair<int32_t, int32_t> {
    if (denominator <= 0) return {smallest.xNumerator, smallest.xDenominator};
    if (numerator * largest.xDenominator > largest.xNumerator * denominator)
      return {largest.xNumerator, largest.xDenominator};
    if (numerator * smallest.xDenominator < smallest.xNumerator * denominator)
      return {smallest.xNumerator, smallest.xDenominator};
    return {static_cast<int32_t>(numerator), static_cast<int32_t>(denominator)};
  };
  // 4. Text sizes change with the zoom, so the fit is taken again after each rebuild. Centring
  // moves the view only: pictures this fit built for the scale serve it as they are.
  bool builtForScale = false;
  for (int32_t round = 0; round < kFitRounds; ++round) {
    const tRect t = target();
    if (t.width == 0 || t.height == 0) break;
    int32_t numerator = 1;
    int32_t denominator = 1;
    perspective_->GetXScale(numerator, denominator);
    if (denominator == 0) denominator = 1;
    const int32_t dx = window.width - t.width * numerator / denominator;
    const int32_t dy = window.height - t.height * numerator / denominator;
    if (static_cast<int64_t>(dx) * dy >= 0 &&
        ((dx >= 0 && dx <= kFitSlack) || (dy >= 0 && dy <= kFitSlack))) {
      if (usedArea) CenterOnDiagram(!builtForScale);
      break;
    }
    const std::pair<int32_t, int32_t> scale =
        static_cast<double>(window.height) / t.height <= static_cast<double>(window.width) / t.width
            ? bounded(window.height - 4, t.height)
            : bounded(window.width - 4, t.width);
    const bool atBound = scale.first == numerator && scale.second == denominator;
    perspective_->SetZoom(scale.first, scale.second);
    const tRect again = target();
    const tRect visible = perspective_->GetShownRect();
    perspective_->MoveTo(
        {again.x - (visible.width - again.width) / 2, again.y - (visible.height - again.height) / 2});
    RebuildPicturesAt(nullptr);
    builtForScale = true;
    if (atBound) break;  // held at a zoom bound: another round changes nothing
  }
  // 5.
  document->Update(true, false);
  document->RestraightenLines();
  UpdateNavigator();
  ShowZoom();
  // 6. The used area shows best beside the zoom view, a selection beside the navigator.
  if (naviWindow_ != nullptr && naviWindow_->IsZoomShown() != usedArea) naviWindow_->Toggle();
}

void tErdView::ScrollToObject(tClassX* object, bool moveCursor, int32_t marginX, int32_t marginY) {
  auto* graphic = dynamic_cast<tCadObj*>(object);
  if (graphic == nullptr || perspective_ == nullptr) return;
  const tRect box = graphic->GetBox();
  const tRect visible = perspective_->GetShownRect();
  const bool inside = box.x >= visible.x && box.y >= visible.y &&
                      box.x + box.width <= visible.x + visible.width &&
                      box.y + box.height <= visible.y + visible.height;
  if (!inside) {
    if (marginX == -1 && marginY == -1) {
      perspective_->MoveTo({box.x - std::max(0, (visible.width - box.width) / 2),
                            box.y - std::max(0, (visible.height - box.height) / 2)});
    } else {
      perspective_->MoveTo({box.x - marginX, box.y - marginY});
    }
  }
  if (moveCursor && canvas_ != nullptr && canvas_->GetHandle() != nullptr) {
    const tLocation at = canvas_->DiagramToWindowPoint({box.x + box.width / 2, box.y + box.height / 2});
    POINT screen{at.x, at.y};
    ClientToScreen(canvas_->GetHandle(), &screen);
    SetCursorPos(screen.x, screen.y);
  }
}

void tErdView::FollowMouse(int32_t x, int32_t y, tCadView* canvas) {
  if (zoomView_ == nullptr || canvas != canvas_) return;
  if (std::abs(x - lastFollow_.x) <= kFollowSlack && std::abs(y - lastFollow_.y) <= kFollowSlack) return;
  zoomView_->CenterOn(x, y);
  lastFollow_ = {x, y};
  if (canvas_ != nullptr) canvas_->TrackMouse(false, HOVER_DEFAULT);
}

void tErdView::ClearZoomView() {
  if (zoomView_ != nullptr) zoomView_->Clear();
}
