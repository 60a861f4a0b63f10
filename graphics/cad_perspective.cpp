/*
 * Zooms and scrolls a diagram window by turning requests into a new rectangle for the base class.
 * A zoom picks a level of the table, or an exact ratio in SetZoom, stores it in scale_ and hands
 * view_ back to SetViewRect. Relative scrolling shifts view_ through MoveView, while absolute
 * placement goes through MoveTo, which keeps the size of shown_. The table and its count must be
 * in place before a level is chosen, since index_ is held within them.
 */
#include "graphics/cad_perspective.h"

#include <algorithm>

#include "graphics/rect_ops.h"

namespace {

constexpr ZoomLevel kBuiltInTable[] = {{1, 1, 1, 1}};

// numerator / denominator in single precision; a zero denominator counts as 1 and a ratio of
// exactly 0 as 1.
float ratio_of(int32_t numerator, int32_t denominator) {
  const float r = static_cast<float>(numerator) / static_cast<float>(denominator != 0 ? denominator : 1);
  return r == 0 ? 1.0f : r;
}

// How far apart two ratios are: the larger over the smaller, never below 1.
float distance(float level, float wanted) {
  // Measured as a factor, so zooming in and out weigh the same: against a wanted 1, the levels 1/2
  // and 2 are both 2 apart.
  return std::max(level / wanted, wanted / level);
}

}  // namespace

tCadPerspective::tCadPerspective(const tRect& extent, const tRect& viewRect)
    : tPerspective(extent, viewRect) {
  // The index -1 lies outside the table on purpose, so the level is found through SetZoomNearest;
  // with one level that is level 0.
  SetZoomTable(kBuiltInTable, 1, -1);
}

void tCadPerspective::SetZoomTable(const ZoomLevel* table, int32_t count, int32_t index) {
  if (table == nullptr || count < 1) {
    table = kBuiltInTable;
    count = 1;
  }
  // Set before the level is chosen, because the search and the clamp in TakeLevel both read them.
  table_ = table;
  count_ = count;
  if (index < 0 || index >= count)
    SetZoomNearest(1, 1);
  else
    TakeLevel(index);
}

void tCadPerspective::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Only stored; the view rectangle is not set again here.
  margins_ = {left, top, right, bottom};
}

void tCadPerspective::TakeLevel(int32_t index) {
  // Stepping past either end stays on the end level, so ZoomIn and ZoomOut need no checks of their
  // own. The clamp needs a count of at least 1, which SetZoomTable ensures.
  index_ = std::clamp(index, 0, count_ - 1);
  scale_ = table_[index_];
  SetViewRect(view_);
}

void tCadPerspective::ZoomOut() {
  TakeLevel(index_ - 1);
}

void tCadPerspective::ZoomIn() {
  TakeLevel(index_ + 1);
}

// The level of the table whose distance to the wanted ratio is smallest; ties keep the earlier.
template <class Distance>
int32_t nearest_level(const ZoomLevel* table, int32_t count, Distance&& distanceOf) {
  int32_t best = 0;
  float bestDistance = 0;
  for (int32_t level = 0; level < count; ++level) {
    const float d = distanceOf(table[level]);
    // The first level is taken unconditionally, so the starting distance of 0 is never compared.
    if (level == 0 || d < bestDistance) {
      best = level;
      bestDistance = d;
    }
  }
  return best;
}

void tCadPerspective::SetZoomNearest(int32_t numerator, int32_t denominator) {
  const float wanted = ratio_of(numerator, denominator);
  TakeLevel(nearest_level(table_, count_, [&](const ZoomLevel& z) {
    // The factors of both axes are multiplied: for a wanted 1, a level of 2 by 2 scores 4 and a
    // level of 2 by 1 scores 2, so the latter wins.
    return distance(ratio_of(z.xNumerator, z.xDenominator), wanted) *
           distance(ratio_of(z.yNumerator, z.yDenominator), wanted);
  }));
}

void tCadPerspective::SetZoomX(int32_t numerator, int32_t denominator) {
  const float wanted = ratio_of(numerator, denominator);
  TakeLevel(nearest_level(table_, count_, [&](const ZoomLevel& z) {
    // The y ratio plays no part in the choice, yet TakeLevel applies both ratios of the level
    // found.
    return distance(ratio_of(z.xNumerator, z.xDenominator), wanted);
  }));
}

void tCadPerspective::SetZoomY(int32_t numerator, int32_t denominator) {
  const float wanted = ratio_of(numerator, denominator);
  TakeLevel(nearest_level(table_, count_, [&](const ZoomLevel& z) {
    return distance(ratio_of(z.yNumerator, z.yDenominator), wanted);
  }));
}

void tCadPerspective::SetZoom(int32_t numerator, int32_t denominator) {
  if (denominator == 0) denominator = 1;
  // A zero numerator cannot be inverted by UnscaleRect: the scale becomes 1/1.
  if (numerator == 0) numerator = denominator = 1;
  // The exact ratio is used even if the table lacks it; index_ only records where the next ZoomIn
  // or ZoomOut starts from.
  scale_ = {numerator, denominator, numerator, denominator};
  const float wanted = static_cast<float>(numerator) / static_cast<float>(denominator);
  // Relies on x ratios that rise through the table, as the search stops at the first level above
  // the wanted ratio.
  for (int32_t level = 1; level < count_; ++level) {
    const float above = ratio_of(table_[level].xNumerator, table_[level].xDenominator);
    if (above <= wanted) continue;
    const float below = ratio_of(table_[level - 1].xNumerator, table_[level - 1].xDenominator);
    // Compares plain differences, and a tie takes the upper level: between 1 and 2, a wanted 1.4
    // gives the lower level and 1.5 the upper. A ratio below the whole table gives level 0,
    // because wanted - below is then negative.
    index_ = (above - wanted > wanted - below) ? level - 1 : level;
    break;
  }
  SetViewRect(view_);
}

void tCadPerspective::MoveView(int32_t dx, int32_t dy) {
  SetViewRect(rect_moved(view_, dx, dy));
}

void tCadPerspective::ScrollLeft(int32_t distance) {
  MoveView(-(distance != 0 ? distance : lineStepX_), 0);
}
void tCadPerspective::ScrollRight(int32_t distance) {
  MoveView(distance != 0 ? distance : lineStepX_, 0);
}
void tCadPerspective::ScrollUp(int32_t distance) {
  MoveView(0, -(distance != 0 ? distance : lineStepY_));
}
void tCadPerspective::ScrollDown(int32_t distance) {
  MoveView(0, distance != 0 ? distance : lineStepY_);
}
void tCadPerspective::StepLeft() {
  MoveView(-keyStepX_, 0);
}
void tCadPerspective::StepRight() {
  MoveView(keyStepX_, 0);
}
void tCadPerspective::StepUp() {
  MoveView(0, -keyStepY_);
}
void tCadPerspective::StepDown() {
  MoveView(0, keyStepY_);
}
void tCadPerspective::PageUp() {
  MoveView(0, -view_.height);
}
void tCadPerspective::PageDown() {
  MoveView(0, view_.height);
}
void tCadPerspective::PageLeft() {
  MoveView(-view_.width, 0);
}
void tCadPerspective::PageRight() {
  MoveView(view_.width, 0);
}

void tCadPerspective::MoveTo(tLocation point) {
  SetShownRect({point.x, point.y, shown_.width, shown_.height});
}
void tCadPerspective::SetLeft(int32_t x) {
  MoveTo({x, shown_.y});
}
void tCadPerspective::SetRight(int32_t x) {
  // The edge setters reduce to a new top-left corner: a right edge of 500 with a shown width of
  // 200 means a left edge of 300. The other axis stays as it is.
  SetLeft(x - shown_.width);
}
void tCadPerspective::CenterX(int32_t x) {
  SetLeft(x - shown_.width / 2);
}
void tCadPerspective::SetTop(int32_t y) {
  MoveTo({shown_.x, y});
}
void tCadPerspective::SetBottom(int32_t y) {
  SetTop(y - shown_.height);
}
void tCadPerspective::CenterY(int32_t y) {
  SetTop(y - shown_.height / 2);
}
void tCadPerspective::CenterOn(tLocation point) {
  MoveTo({point.x - shown_.width / 2, point.y - shown_.height / 2});
}

void tCadPerspective::SetScrollSteps(int32_t lineX, int32_t lineY, int32_t keyX, int32_t keyY) {
  lineStepX_ = lineX;
  lineStepY_ = lineY;
  keyStepX_ = keyX;
  keyStepY_ = keyY;
}
