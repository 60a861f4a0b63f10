#include "graphics/label.h"

#include <algorithm>

#include "graphics/rect_ops.h"
#include "gui/font.h"
#include "gui/painter.h"

tLabel::tLabel(const tStr& text, tLocation point, const tGState& state, uint32_t alignment, bool framed,
               int32_t widthLimit)
    : tGraphic(state) {
  Init(text, point, alignment, framed, widthLimit);
}

void tLabel::Init(const tStr& text, tLocation point, uint32_t alignment, bool framed, int32_t widthLimit) {
  flags = kLabelTag;
  text_ = text;
  point_ = point;
  alignment_ = alignment;
  framed_ = framed;
  widthLimit_ = widthLimit;
  Measure();
  Align();
}

namespace {

// The height in device pixels that the painter gives a height in logical units.
int64_t device_height(const tPainter& painter, int32_t height) {
  int32_t viewport = 1;
  int32_t window = 1;
  painter.GetVerticalScale(viewport, window);
  return window > 0 ? int64_t{height} * viewport / window : height;
}

}  // namespace

void tLabel::Measure() {
  if (tFont* font = state_.GetFont()) {
    size_ = font->GetTextExtent(text_);
  } else {
    tRef<tFont> system(new tFont(false));
    size_ = system->GetTextExtent(text_);
  }
  naturalSize_ = size_;
}

void tLabel::MeasureWith(tPainter& painter) {
  if (naturalSize_.height > 0 && device_height(painter, naturalSize_.height) < kLegibleHeight) {
    size_ = naturalSize_;
    Align();
    return;
  }
  const tGState before(painter.GetState());
  painter.SelectStyle(state_);
  size_ = painter.GetTextSize(text_);
  painter.SelectStyle(before);
  Align();
}

tLocation tLabel::AlignmentOffset(uint32_t alignment, tArea size) {
  tLocation offset;
  if (alignment & kLeft)
    offset.x = 0;
  else if (alignment & kRight)
    offset.x = -size.width;
  else if (alignment & kHorizontalCentre)
    offset.x = -(size.width / 2);
  if (alignment & kTop)
    offset.y = 0;
  else if (alignment & kBottom)
    offset.y = -size.height;
  else if (alignment & kVerticalCentre)
    offset.y = -(size.height / 2);
  return offset;
}

void tLabel::Align() {
  const tLocation offset = AlignmentOffset(alignment_, size_);
  if (offset.x == 0 && offset.y == 0) return;  // even an existing offset stays
  SetOffset(offset.x, offset.y);
}

int32_t tLabel::GetShownWidth() const {
  return widthLimit_ != 0 ? std::min(size_.width, widthLimit_) : size_.width;
}

void tLabel::GetBounds(tRect& bounds) {
  const tLocation offset = GetOffset();
  bounds = rect_moved({point_.x, point_.y, GetShownWidth(), size_.height}, offset.x, offset.y);
}

bool tLabel::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  return rect_contains({point_.x, point_.y, GetShownWidth(), size_.height},
                       point_moved(point, -offset.x, -offset.y));
}

bool tLabel::Intersects(const tRect& rect) {
  return rect_overlaps(GetBox(), rect);
}

bool tLabel::IsInside(const tRect& rect) {
  return rect_inside(GetBox(), rect);
}

void tLabel::Draw(tPainter& painter) {
  const tLocation offset = GetOffset();
  const tLocation p = point_moved(point_, offset.x, offset.y);
  // Text less than kLegibleHeight pixels high is shown as a line of its colour through the
  // middle of its box, and none under kVisibleHeight: it could not be read, and shaping it would
  // cost a large diagram's frame most of its time.
  const int64_t shownHeight = device_height(painter, size_.height);
  if (shownHeight < kVisibleHeight) return;
  BeginDraw(painter);
  if (shownHeight < kLegibleHeight) {
    if (!text_.IsEmpty()) {
      const int32_t middle = p.y + size_.height / 2;
      painter.DrawLine({p.x, middle}, {p.x + GetShownWidth(), middle});
    }
  } else if (widthLimit_ != 0 && size_.width >= widthLimit_) {
    const tRect clip{p.x, p.y, widthLimit_, painter.GetTextSize(text_).height};
    painter.DrawText(text_, p, framed_, &clip);
  } else {
    painter.DrawText(text_, p, framed_);
  }
  EndDraw(painter);
}
