#include "graphics/label.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>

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

// The sizes texts measured in a font on a device at a scale, so that a diagram's many equal
// texts (field types, common names) and the same texts laid out again at the same zoom are
// shaped once. A font, device and scale measure a text the same every time; the store is emptied
// when it grows past its bound.
class tMeasureStore {
 public:
  static constexpr size_t kMaxEntries = 200000;

  // The key of the text in the font at the scale on a device of the kind and resolution.
  static std::string Key(const LOGFONTA& font, const int32_t (&device)[8], const tStr& text) {
    std::string key;
    key.reserve(sizeof device + 24 + std::strlen(font.lfFaceName) + static_cast<size_t>(text.Length()));
    const int32_t numbers[] = {font.lfHeight,  font.lfWidth,         font.lfEscapement, font.lfOrientation,
                               font.lfWeight,  font.lfItalic,        font.lfUnderline,  font.lfStrikeOut,
                               font.lfCharSet, font.lfPitchAndFamily};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(reinterpret_cast<const char*>(device), sizeof device);
    key.append(font.lfFaceName);
    key.push_back('\0');
    key.append(text.Str(), static_cast<size_t>(text.Length()));
    return key;
  }
  template <class tMeasure>
  static tArea SizeOf(std::string key, tMeasure measure) {
    static std::unordered_map<std::string, tArea> sizes;
    const auto found = sizes.find(key);
    if (found != sizes.end()) return found->second;
    const tArea size = measure();
    if (sizes.size() >= kMaxEntries) sizes.clear();
    sizes.emplace(std::move(key), size);
    return size;
  }
};

}  // namespace

void tLabel::Measure() {
  if (tFont* font = state_.GetFont()) {
    const LOGFONTA* description = font->GetLogFont();
    // As the display measures at no scale (the key a window painter at 100 % gives too).
    const int32_t display[8] = {DT_RASDISPLAY, 96, 96, MM_TEXT, 1, 1, 1, 1};
    size_ = description == nullptr ? font->GetTextExtent(text_)
                                   : tMeasureStore::SizeOf(tMeasureStore::Key(*description, display, text_),
                                                           [&] { return font->GetTextExtent(text_); });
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
  const auto measure = [&] {
    const tGState before(painter.GetState());
    painter.SelectStyle(state_);
    const tArea size = painter.GetTextSize(text_);
    painter.SelectStyle(before);
    return size;
  };
  tFont* font = state_.GetFont();
  const LOGFONTA* description = font != nullptr ? font->GetLogFont() : nullptr;
  if (description == nullptr || text_.IsEmpty()) {
    size_ = measure();  // the painter's own font, or no text
  } else {
    HDC dc = painter.GetDC();
    int32_t device[8] = {GetDeviceCaps(dc, TECHNOLOGY),
                         GetDeviceCaps(dc, LOGPIXELSX),
                         GetDeviceCaps(dc, LOGPIXELSY),
                         GetMapMode(dc),
                         1,
                         1,
                         1,
                         1};
    if (device[3] != MM_TEXT) {
      painter.GetHorizontalScale(device[4], device[5]);
      painter.GetVerticalScale(device[6], device[7]);
      for (int32_t axis : {4, 6}) {
        const int32_t common = std::gcd(device[axis], device[axis + 1]);
        if (common > 1) {
          device[axis] /= common;
          device[axis + 1] /= common;
        }
      }
      // A scale of one to one on both axes measures as no scale.
      if ((device[3] == MM_ANISOTROPIC || device[3] == MM_ISOTROPIC) && device[4] == 1 && device[5] == 1 &&
          device[6] == 1 && device[7] == 1)
        device[3] = MM_TEXT;
    }
    size_ = tMeasureStore::SizeOf(tMeasureStore::Key(*description, device, text_), measure);
  }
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
