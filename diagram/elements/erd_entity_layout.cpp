// The entity box's picture: its text lines laid out in automatic size (the box grows with them)
// or in the size the user gave it (lines cut, a corner mark when some did not fit), in the colour
// scheme of its fill, with title, body, white key area, separator and shadows; the refinement of
// the picture with a painter's own text measurements; drawing on normal and outline painters.
//
// Invariants of a layout: the picture's children lie in the box's own coordinates with the top
// left corner of the bounds at the box's position (the offset makes it so); each piece carries its
// tag in its graphic flags, the text lines none; the frame rectangle equals the bounds.

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "graphics/cad_view.h"
#include "graphics/label.h"
#include "graphics/line.h"
#include "graphics/polyline.h"
#include "graphics/rect_ops.h"
#include "graphics/rectangle.h"
#include "graphics/select_marks.h"
#include "graphics/shadow.h"
#include "graphics/text.h"
#include "graphics/vert_colors.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/pen.h"

namespace {

// White fills the key area and stands in for a missing body or fill colour; black stands in for a
// missing text or mark colour.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// The width of the frame around title and body. BuildPicture repeats it as the literals 3 and 6
// (both sides), so the values must change together.
constexpr int32_t kOuterMargin = 3;

// Space between the texts and the body's edge. Across, it adds 10 + 6 = 16, which BuildPicture and
// UserSizeLayout repeat as the literals 10 and 16.
struct tMargins {
  int32_t left = 10, right = 6, top = 10, bottom = 6;
};

tFont* font_at(tErdObj& box, int32_t index) {
  return dynamic_cast<tFont*>(box.GetStyle(index));
}
tPen* pen_at(tErdObj& box, int32_t index) {
  return dynamic_cast<tPen*>(box.GetStyle(index));
}
// The character height (or, with tallest, the height of its tallest character) of the font,
// measured once per font description: every line of every box asks for it.
int32_t char_height(tFont* font, bool tallest = false) {
  const auto measure = [&] { return tallest ? font->GetMaxCharSize().height : font->GetCharSize().height; };
  // A missing font still needs a usable height, so the lines do not fall on top of each other.
  if (font == nullptr) return 16;
  const LOGFONTA* description = font->GetLogFont();
  // Without a description there is no key to cache under, so the font is measured each time.
  if (description == nullptr) return measure();
  static std::unordered_map<std::string, int32_t> heights;
  const int32_t numbers[] = {
      tallest ? 1 : 0,       description->lfHeight,  description->lfWidth,         description->lfWeight,
      description->lfItalic, description->lfCharSet, description->lfPitchAndFamily};
  // The key is the raw bytes of the seven numbers followed by the face name. The length is passed
  // explicitly because the bytes contain zeros, and the first number keeps the two kinds of height
  // of one font apart.
  std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
  key.append(description->lfFaceName);
  const auto found = heights.find(key);
  if (found != heights.end()) return found->second;
  const int32_t height = measure();
  // Bounds the cache: at 4096 entries it starts again empty, and the heights are simply measured
  // anew.
  if (heights.size() >= 4096) heights.clear();
  heights.emplace(std::move(key), height);
  return height;
}
// Adds a gap of 3 below the characters; with no font the step is 16 + 3 = 19.
int32_t line_step(tFont* font) {
  return char_height(font) + 3;
}

// A graphic tagged for the refinement.
template <class T>
T* tagged(T* graphic, uint32_t tag) {
  // Adds the tag to the flags already there, since labels and texts carry type flags that
  // BuildPicture masks out when it looks for untagged lines.
  graphic->flags |= tag;
  return graphic;
}

// Pen and brush share the colour, so the rectangle shows no border of its own.
tRectangle* filled_rect(const tRect& rect, COLORREF colour) {
  tRef<tPen> pen(new tPen(colour, PS_SOLID, 0));
  tRef<tBrush> brush(new tBrush(colour, 0));
  return new tRectangle(rect, tGState(pen.Get(), brush.Get(), nullptr, nullptr), true, false);
}

// Both ends are drawn coordinates, so callers pass x + width - 1 as the right one. The plain form
// is used where no colour scheme was found.
tLine* separator(int32_t left, int32_t right, int32_t y, bool plain) {
  tRef<tPen> pen(plain ? new tPen(kBlack, PS_SOLID, 0) : new tPen(tErdEntity::kSeparatorColour, PS_SOLID, 2));
  return tagged(new tLine(left, y, right, y, tGState(pen.Get(), nullptr, nullptr, nullptr)),
                tErdEntity::kSeparatorTag);
}

// The shadow along the bottom and right edges of a rectangle, or along the left and top.
tShadow* drop_shadow(const tRect& r) {
  const tLocation points[3] = {
      {r.x + 3, r.y + r.height + 3}, {r.x + r.width + 3, r.y + r.height + 3}, {r.x + r.width + 3, r.y + 3}};
  return tagged(new tShadow(points, 4, 0xA0A0A0, 0xFAF0F0, tShadow::kSameColour, tShadow::kSameColour, 0),
                tErdEntity::kShadowTag);
}
// Runs from bottom left over top left to top right, on the body's own edge pixels. For {0, 0, 100,
// 50} the points are (0, 49), (0, 0) and (99, 0).
tShadow* inner_shadow(const tRect& body) {
  const tLocation points[3] = {
      {body.x, body.y + body.height - 1}, {body.x, body.y}, {body.x + body.width - 1, body.y}};
  return tagged(new tShadow(points, 4, 0xA0A0A0, 0xF5F0F0, tShadow::kSameColour, tShadow::kSameColour, 0),
                tErdEntity::kInnerShadowTag);
}

// Children count from 1, and the index is not checked here: the caller keeps it between 1 and
// Count().
tGraphic* child_at(pGraphic_tCollect* children, int32_t index) {
  return static_cast<tGraphic*>(*children->Slot(index));
}

// An empty picture gives a 1 by 1 box at the origin. That placeholder must not join the union: a
// single child at (20, 20) gives its own box, not one stretched back to (0, 0).
tRect bounds_of(tPicture& picture) {
  tRect bounds{0, 0, 1, 1};
  bool first = true;
  pGraphic_tCollect* children = picture.GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    const tRect box = child_at(children, index)->GetBox();
    bounds = first ? box : rect_union(bounds, box);
    first = false;
  }
  return bounds;
}

// False for a negative or zero extent, which makes the layout automatic. The product is taken in
// 64 bits because 70000 by 70000, for instance, does not fit in 32.
bool valid_size(tArea size) {
  return size.width >= 0 && size.height >= 0 && int64_t{size.width} * size.height != 0;
}

}  // namespace

tTmpStr tErdEntity::Shown(const tStr& text) {
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  if (diagram != nullptr && diagram->GetCapitalize()) return tString(text.Str()).Capitalized();
  return tTmpStr(text.Str());
}

// With a painter the name is measured in that painter's terms and the painter's font is put back
// afterwards; without one, the font measures it. With neither painter nor font the result is an
// empty area, and the minimum size is then only the fixed margins.
tArea tErdEntity::MeasureName(tPainter* painter) {
  tFont* font = font_at(*this, 12);
  const tString shown(Shown(name_).Str());
  if (painter != nullptr) {
    tGState saved(painter->GetState());
    if (font != nullptr) painter->SetFont(font);
    const tArea size = painter->GetTextSize(shown);
    painter->SetFont(saved.GetFont());
    return size;
  }
  return font != nullptr ? font->GetTextExtent(shown) : tArea{};
}

// Looks for the scheme by the fill's colour, then by key, then falls back to entry 4 and drops the
// own fill that matched nothing. Without a main view there is no scheme, and the layouts use their
// plain colours.
void tErdEntity::ChooseColourScheme() {
  const int32_t fillIndex = IsAttachedEntity() ? kAttachedFillStyle : kEntityFillStyle;
  auto* fill = dynamic_cast<tBrush*>(GetStyle(fillIndex));
  const COLORREF colour = fill != nullptr ? fill->GetColor() : static_cast<COLORREF>(-1);
  tMainView* view = main_view();
  paletteEntry_ = nullptr;
  if (view == nullptr) return;
  paletteEntry_ = view->FindVertColors(colour);
  if (paletteEntry_ == nullptr) paletteEntry_ = view->FindVertColorsByKey(colour);
  if (paletteEntry_ == nullptr) {
    paletteEntry_ = view->GetVertColors(4);
    SetStyleSilently(kEntityFillStyle, nullptr);
  }
  auto* own = dynamic_cast<tBrush*>(styles_[kEntityFillStyle]);
  // A fill matched by key may differ from the scheme's base colour. It is replaced by the base
  // colour, so that an own fill and the drawn scheme agree after each layout.
  if (paletteEntry_ != nullptr && own != nullptr && own->GetColor() != paletteEntry_->GetBaseColor()) {
    tRef<tBrush> base(new tBrush(paletteEntry_->GetBaseColor(), 0));
    SetStyleSilently(kEntityFillStyle, base.Get());
  }
}

bool tErdEntity::PlaceLines(const std::vector<tString>& lines, const std::vector<int32_t>* styles,
                            int32_t fontIndex, int32_t penIndex, int32_t x, int32_t& y, const tRect& area) {
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  const bool bold = diagram != nullptr && diagram->GetNotNullBold();
  // The same condition as in Layout: lines are cut only when the box has a fixed, valid size.
  const bool cut = HasFixedSize() && valid_size(storedUserSize_);
  for (size_t index = 0; index < lines.size(); ++index) {
    // A line's style packs pen and font into one number: 5 × 4096 + 14 = 20494 gives pen 5 and
    // font 14. The styles vector must be as long as the lines.
    tFont* font = font_at(*this, styles != nullptr ? (*styles)[index] % 4096 : fontIndex);
    tPen* pen = pen_at(*this, styles != nullptr ? (*styles)[index] / 4096 : penIndex);
    const char* text = lines[index].Str();
    // Lives for one turn of the loop, long enough for the label below to be given the font.
    tRef<tFont> boldFont;
    if (styles != nullptr) {
      // The marker ";" stands for not null. The bold variant is made from a copy of the
      // description, so the shared font stays unchanged.
      if (bold && text[0] == ';' && font != nullptr) {
        LOGFONTA description = *font->GetLogFont();
        description.lfWeight = FW_BOLD;
        boldFont.Reset(new tFont(description));
        font = boldFont.Get();
      }
      if (text[0] != '\0') ++text;  // the marker is not drawn
    }
    // A line is placed only if its whole height fits. With the area at 0, 50 high, and characters
    // of 16, a line may start at 33 at the latest: lines at 0 and 19 stay, the one at 38 is cut,
    // and truncated_ asks for the corner mark.
    if (cut && y > area.y + area.height - char_height(font) - 1) {
      truncated_ = true;
      return false;
    }
    Add(new tLabel(Shown(tString(text)), {x, y}, tGState(pen, nullptr, font, nullptr), tLabel::kLeft, false,
                   area.width));
    // The caller gets y back just past the last placed line and puts the separator or the next
    // group from there.
    y += line_step(font);
  }
  return true;
}

void tErdEntity::Relayout() {
  Layout(true, nullptr);
}

// With a canvas the bounds come from measuring with its painter, which must be released
// afterwards. If the canvas gives no painter, the bounds stay as they are.
void tErdEntity::RecalcBounds() {
  tErdView* window = owner_ != nullptr ? owner_->GetView() : nullptr;
  tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr;
  if (canvas == nullptr) {
    tPicture::RecalcBounds();
    return;
  }
  tPainter* painter = canvas->GetDiagramPainter();
  if (painter != nullptr) {
    BuildPicture(*painter);
    canvas->ReleaseDiagramPainter(painter);
  }
}

// Rebuilds the picture from nothing: texts, minimum size, scheme, then one of the two layouts,
// which need all three. BuildPicture calls it with rebuild false, which keeps the two from calling
// each other endlessly.
void tErdEntity::Layout(bool rebuild, tPainter* painter) {
  RemoveAll();
  BuildTextLines();
  if (rebuild || painter != nullptr) {
    const tArea name = MeasureName(painter);
    // The extra 10 and 12 leave room around the name, so a name of 80 by 16 gives a minimum of 90
    // by 28.
    minSize_ = {name.width + 10, name.height + 12};
  }
  truncated_ = false;
  ChooseColourScheme();
  if (valid_size(storedUserSize_) && HasFixedSize()) {
    // Only the working size is raised. A stored 50 by 40 with a minimum of 90 by 28 is laid out as
    // 90 by 40 and still saved as 50 by 40.
    userSize_ = {std::max(storedUserSize_.width, minSize_.width),
                 std::max(storedUserSize_.height, minSize_.height)};
    UserSizeLayout();
  } else {
    AutomaticLayout();
  }
  const tRect bounds = bounds_of(*this);
  SetOwnBounds(bounds);
  frame_ = bounds;
  if (marks_ != nullptr) {
    marks_->SetRect(bounds);
    marks_->PlaceHandles();
  }
  GetState().SetBrush(dynamic_cast<tBrush*>(GetStyle(kEntityFillStyle)));
  // Moves the picture so that the corner of its bounds falls on the box's position: with the
  // position (200, 100) and bounds starting at (-13, -29), the offset is (213, 129).
  SetOffset(position_.x - bounds.x, position_.y - bounds.y);
  if (rebuild) {
    tErdView* window = owner_ != nullptr ? owner_->GetView() : nullptr;
    tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr;
    tPainter* windowPainter = canvas != nullptr ? canvas->GetDiagramPainter() : nullptr;
    if (windowPainter != nullptr) {
      // Corrects the font-based widths with the window painter's own measurements.
      BuildPicture(*windowPainter);
      canvas->ReleaseDiagramPainter(windowPainter);
    }
  }
}

// Places the texts from (0, 0) first and builds the frame around what they took. The backing
// pieces go in with InsertFirst, from the innermost outward, so the list ends up as shadow, outer
// parts, body, key area, then texts.
void tErdEntity::AutomaticLayout() {
  const uint32_t displayFlags = GetFlags();
  const tRect largest{0, 0, kLargestText, kLargestText};
  const COLORREF textColour = paletteEntry_ != nullptr ? paletteEntry_->GetOutlineColor() : kBlack;
  tRef<tPen> textPen(new tPen(textColour, PS_SOLID, 0));
  tFont* nameFont = font_at(*this, 12);
  // 0x89C joins views (0x800), indexes (0x80), all fields (0x10), keys (0x8) and description
  // (0x4): any of these gives the box a body below its title.
  const bool withBody = (displayFlags & 0x89C) != 0;
  const bool fieldMode = (displayFlags & kShowName) != 0 && (displayFlags & kShowKeys) != 0;
  const bool indexMode = (displayFlags & kShowName) != 0 && (displayFlags & kShowIndexes) != 0;
  bool hasSeparator = false;
  int32_t separatorY = 0;
  tRect bounds{0, 0, 1, 1};

  // The separator below the first group of lines, the second group under it.
  const auto twoGroups = [&](int32_t firstEnd, const std::vector<tString>& second,
                             const std::vector<int32_t>* styles, int32_t fontIndex, int32_t penIndex) {
    // If the first group ends at 38, the separator lies at 43 and the second group starts at 49.
    // The line spans only the first group's width here; BuildPicture stretches it over the body.
    bounds = bounds_of(*this);
    bounds.height = firstEnd - bounds.y;
    separatorY = firstEnd + 5;
    hasSeparator = true;
    tLine* line = separator(bounds.x, bounds.x + bounds.width - 1, separatorY, false);
    Add(line);
    int32_t y = separatorY + 6;
    PlaceLines(second, styles, fontIndex, penIndex, 0, y, largest);
    bounds = rect_union(bounds, bounds_of(*this));
    // Leaves a strip of body below the separator when there is nothing to list there.
    if (second.empty()) bounds.height += 6;
  };

  // The order of the tests decides when several bits are set: description, then fields, indexes,
  // views, and the bare name last.
  if ((displayFlags & kShowDescription) != 0) {
    tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
    const int32_t vertexWidth = main_view() != nullptr ? main_view()->GetVertexWidth() : 100;
    (void)diagram;
    // The description wraps at the configured width, or at the name's width if that is larger, so
    // the title does not stick out.
    const tArea area{std::max(vertexWidth, MeasureName(nullptr).width), 0};
    Add(new tText(Shown(description_), {0, 0},
                  tGState(pen_at(*this, 2), GetState().GetBrush(), font_at(*this, 11), nullptr), &area, 0,
                  true));
    bounds = bounds_of(*this);
  } else if (fieldMode) {
    int32_t y = 0;
    PlaceLines(keyLines_, nullptr, 13, 4, 0, y, largest);
    twoGroups(y, nonKeyLines_, &nonKeyStyles_, 14, 5);
  } else if (indexMode) {
    tFont* font = font_at(*this, 11);
    Add(new tLabel(Shown(primaryIndexLine_), {0, 0}, tGState(pen_at(*this, 2), nullptr, font, nullptr),
                   tLabel::kLeft, false, kLargestText));
    twoGroups(line_step(font), indexLines_, nullptr, 11, 2);
  } else if ((displayFlags & kShowName) != 0 && (displayFlags & kShowViews) != 0) {
    int32_t y = 0;
    PlaceLines(viewLines_, nullptr, 11, 2, 0, y, largest);
    bounds = bounds_of(*this);
  } else {
    Add(new tLabel(Shown(name_), {0, 0}, tGState(textPen.Get(), nullptr, nameFont, nullptr),
                   tLabel::kHorizontalCentre | tLabel::kVerticalCentre, false, kLargestText));
    bounds = bounds_of(*this);
  }

  tRect body;
  if (withBody) {
    tMargins margins;
    // Without key lines the separator lies only 5 below the origin; the taller margin makes the
    // key area 20 + 5 = 25 high instead of 15.
    if (fieldMode && keyLines_.empty()) margins.top += 10;
    bounds = {bounds.x - margins.left, bounds.y - margins.top, bounds.width + margins.left + margins.right,
              bounds.height + margins.top + margins.bottom};
    body = bounds;
    const int32_t titleHeight = char_height(nameFont, true) + 3;
    tLabel* title = tagged(
        new tLabel(Shown(name_), {body.x, body.y - titleHeight},
                   tGState(textPen.Get(), nullptr, nameFont, nullptr), tLabel::kLeft, false, kLargestText),
        kTitleTag);
    Add(title);
    bounds = rect_union(bounds, title->GetBox());
    // The title may be wider than the texts, so the body takes over the joined width while keeping
    // its own top and height.
    body.x = bounds.x;
    body.width = bounds.width;
    const COLORREF bodyColour = paletteEntry_ != nullptr ? paletteEntry_->GetBodyColor() : kWhite;
    tRect bodyRect = body;
    if (hasSeparator) {
      // The separator divides the body: white above it for the keys, the scheme's body colour
      // below.
      InsertFirst(
          tagged(filled_rect({body.x, body.y, body.width, separatorY - body.y}, kWhite), kKeyAreaTag));
      bodyRect = {body.x, separatorY, body.width, body.y + body.height - separatorY};
    }
    InsertFirst(tagged(filled_rect(bodyRect, bodyColour), kBodyTag));
    Add(inner_shadow(body));
  }

  const tRect outer = rect_grown(bounds, kOuterMargin);
  // Without a body or a scheme one rectangle backs the whole box. Otherwise the frame is split at
  // the body's top, and both parts use the middle colour, so they match where they meet.
  if (!withBody || paletteEntry_ == nullptr) {
    if (paletteEntry_ != nullptr) {
      InsertFirst(tagged(
          new tRectangle(outer, paletteEntry_->GetLightColor(), paletteEntry_->GetMiddleColor(), false),
          kOuterTag));
    } else {
      auto* fill = dynamic_cast<tBrush*>(GetStyle(kEntityFillStyle));
      const COLORREF colour = fill != nullptr ? fill->GetColor() : kWhite;
      InsertFirst(tagged(filled_rect(outer, colour), kOuterTag));
    }
  } else {
    InsertFirst(tagged(new tRectangle({outer.x, body.y, outer.width, outer.y + outer.height - body.y},
                                      paletteEntry_->GetMiddleColor(), paletteEntry_->GetBaseColor(), false),
                       kLowerOuterTag));
    InsertFirst(tagged(new tRectangle({outer.x, outer.y, outer.width, body.y - outer.y},
                                      paletteEntry_->GetLightColor(), paletteEntry_->GetMiddleColor(), false),
                       kOuterTag));
  }
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  if (diagram != nullptr && diagram->GetShadow()) InsertFirst(drop_shadow(outer));
}

// Works the other way round from the automatic layout: the frame is fixed by userSize_ first, and
// the texts are then fitted into what is left.
void tErdEntity::UserSizeLayout() {
  const uint32_t displayFlags = GetFlags();
  const int32_t width = userSize_.width;
  const int32_t height = userSize_.height;
  tFont* nameFont = font_at(*this, 12);
  const int32_t titleHeight = char_height(nameFont, true) + 3;
  const bool withBody = (displayFlags & 0x89C) != 0;
  const bool fieldMode = (displayFlags & kShowName) != 0 && (displayFlags & kShowKeys) != 0;
  // The 4 kept free on the right and below hold the drop shadow: at width 100 the rectangle ends
  // at 96 and the shadow at 99.
  const tRect outer{0, 0, width - 4, height - 4};
  const COLORREF textColour = paletteEntry_ != nullptr ? paletteEntry_->GetOutlineColor() : kBlack;
  tRef<tPen> textPen(new tPen(textColour, PS_SOLID, 0));

  if (withBody && paletteEntry_ != nullptr) {
    Add(tagged(new tRectangle({0, 0, width - 4, titleHeight + 4}, paletteEntry_->GetLightColor(),
                              paletteEntry_->GetMiddleColor(), false),
               kOuterTag));
    Add(tagged(new tRectangle({0, titleHeight + 3, width - 4, height - 7 - titleHeight},
                              paletteEntry_->GetMiddleColor(), paletteEntry_->GetBaseColor(), false),
               kLowerOuterTag));
  } else if (paletteEntry_ != nullptr) {
    Add(tagged(new tRectangle(outer, paletteEntry_->GetLightColor(), paletteEntry_->GetMiddleColor(), false),
               kOuterTag));
  } else {
    auto* fill = dynamic_cast<tBrush*>(GetStyle(kEntityFillStyle));
    Add(tagged(filled_rect(outer, fill != nullptr ? fill->GetColor() : kWhite), kOuterTag));
  }
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  if (diagram != nullptr && diagram->GetShadow()) Add(drop_shadow(outer));

  // Leaves a frame of 3 inside the outer rectangle. With a size of 100 by 100 and a title height
  // of 19, the body is {3, 22, 90, 71} and ends at 93, while the outer rectangle ends at 96.
  tRect body{3, titleHeight + 3, width - 10, height - 10 - titleHeight};
  tRectangle* keyArea = nullptr;
  tRectangle* bodyRect = nullptr;
  if (withBody) {
    if (fieldMode) {
      // Covers the whole body for now. Where the keys end is known only after they are placed, and
      // both rectangles are then cut to size through the kept pointers.
      keyArea = tagged(filled_rect(body, kWhite), kKeyAreaTag);
      Add(keyArea);
    }
    // In a box near its minimum height the title leaves almost nothing for the body, so neither
    // the body nor its inner shadow is added.
    if (body.height > 2) {
      bodyRect = tagged(filled_rect(body, paletteEntry_ != nullptr ? paletteEntry_->GetBodyColor() : kWhite),
                        kBodyTag);
      Add(bodyRect);
    }
  }
  // Placed at the left edge for now; BuildPicture finds it by its tag and centres it.
  Add(tagged(new tLabel(Shown(name_), {3, 3}, tGState(textPen.Get(), nullptr, nameFont, nullptr),
                        tLabel::kLeft, false, width - 4),
             kTitleTag));

  const tRect around = withBody ? body : outer;
  // The same margins as in automatic size, 10 before and 6 after: a body of {3, 22, 90, 71} gives
  // the text area {13, 32, 74, 55}.
  textArea_ = {around.x + 10, around.y + 10, around.width - 16, around.height - 16};
  const tRect& area = textArea_;
  const int32_t bottom = area.y + area.height;
  int32_t y = area.y;
  if ((displayFlags & kShowDescription) != 0) {
    if (area.y + char_height(font_at(*this, 11)) < bottom) {
      const tArea size{area.width, area.height};
      Add(new tText(Shown(description_), {area.x, area.y},
                    tGState(pen_at(*this, 2), nullptr, font_at(*this, 11), nullptr), &size, 0, true));
    } else {
      truncated_ = true;
    }
  } else if (fieldMode) {
    if (area.height > 1)
      PlaceLines(keyLines_, nullptr, 13, 4, area.x, y, area);
    else
      truncated_ = true;
    // Keeps a visible key area when the entity has no key lines.
    if (keyLines_.empty()) y += 5;
    if (y < bottom) {
      // With the keys ending at y = 51, the separator lies at 56, and the key area ends and the
      // non-key lines start at 58.
      Add(separator(body.x, body.x + body.width - 1, y + 5, paletteEntry_ == nullptr));
      y += 7;
    } else {
      truncated_ = true;
    }
    // Limited to the text area's bottom, so a long key list cannot push the white area out of the
    // body.
    const int32_t keyEnd = std::min(y, bottom);
    if (keyArea != nullptr) keyArea->SetRect({body.x, body.y, body.width, keyEnd - body.y});
    if (bodyRect != nullptr) bodyRect->SetRect({body.x, keyEnd, body.width, body.y + body.height - keyEnd});
    if (y < bottom)
      PlaceLines(nonKeyLines_, &nonKeyStyles_, 14, 5, area.x, y, area);
    else if (!nonKeyLines_.empty())
      truncated_ = true;
  } else if ((displayFlags & kShowName) != 0 && (displayFlags & kShowIndexes) != 0) {
    tFont* font = font_at(*this, 11);
    y = area.y - 1;
    if (!primaryIndexLine_.IsEmpty()) {
      if (y + char_height(font) < bottom)
        Add(new tLabel(Shown(primaryIndexLine_), {area.x, y},
                       tGState(pen_at(*this, 2), nullptr, font, nullptr), tLabel::kLeft, false, area.width));
      else
        truncated_ = true;
      // Moves on even if the primary line did not fit, so the index lines do not take its place.
      y += char_height(font);
    }
    Add(separator(body.x, body.x + body.width - 1, y + 5, paletteEntry_ == nullptr));
    y += 10;
    PlaceLines(indexLines_, nullptr, 11, 2, area.x, y, area);
  } else if ((displayFlags & kShowName) != 0 && (displayFlags & kShowViews) != 0) {
    if (area.height > 1)
      PlaceLines(viewLines_, nullptr, 11, 2, area.x, y, area);
    else
      truncated_ = true;
  }
  if (withBody && body.height > 2) Add(inner_shadow(body));
  // The mark is a triangle with sides of 8, set 3 in from the body's corner, so a body lower than
  // 10 has no room for it. For the body {3, 22, 90, 71} its points are (90, 90), (82, 90) and (90,
  // 82).
  if (truncated_ && withBody && body.height >= 10) {
    const int32_t cornerX = body.x + body.width - 3;
    const int32_t cornerY = body.y + body.height - 3;
    const tLocation points[3] = {{cornerX, cornerY}, {cornerX - 8, cornerY}, {cornerX, cornerY - 8}};
    tPen* linePen = pen_at(*this, 5);
    COLORREF colour = kBlack;
    if (paletteEntry_ != nullptr)
      colour = paletteEntry_->GetBaseColor();
    else if (linePen != nullptr)
      colour = linePen->GetColor();
    tRef<tPen> pen(new tPen(colour, PS_SOLID, 0));
    tRef<tBrush> brush(new tBrush(colour, 0));
    auto* mark = new tPolyline(points, 3, tGState(pen.Get(), brush.Get(), nullptr, nullptr));
    mark->SetPoints(points, 3, true);
    Add(tagged(mark, kCornerTag));
  }
}

void tErdEntity::BuildPicture(tPainter& painter) {
  if (valid_size(storedUserSize_) && HasFixedSize()) {
    const tArea name = MeasureName(&painter);
    minSize_ = {name.width + 10, name.height + 12};
    const tRect bounds = GetOwnBounds();
    // Lays out again if this painter needs more width than the box has, or if the width was raised
    // above the stored one and might now be smaller. This must come before the children are read,
    // since Layout replaces them.
    if (bounds.width < minSize_.width || storedUserSize_.width < userSize_.width) Layout(false, &painter);
  }
  pGraphic_tCollect* children = GetChildren();
  tRect content{0, 0, 1, 1};
  bool first = true;
  tLabel* title = nullptr;
  for (int32_t index = 1; index <= children->Count(); ++index) {
    tGraphic* child = child_at(children, index);
    if (auto* label = graphic_as<tLabel>(child))
      label->MeasureWith(painter);
    else if (auto* text = graphic_as<tText>(child))  // never a label as well
      text->FitLabels(painter);
    if ((child->flags & kTitleTag) != 0) title = static_cast<tLabel*>(child);
    // Only text lines carry no tag beyond their type flags, so the title and the frame pieces do
    // not count as content.
    if ((child->flags & ~(tGraphic::kLabelTag | tGraphic::kTextTag)) == 0) {
      const tRect box = child->GetBox();
      content = first ? box : rect_union(content, box);
      first = false;
    }
  }
  tRect bounds = GetOwnBounds();
  // A fixed size does not follow the measurement, so only the title is centred. The 4 discounts
  // the shadow's room: with a width of 100 and a title of 40, it starts at (100 - 40 - 4) / 2 =
  // 28.
  if (valid_size(storedUserSize_) && HasFixedSize()) {
    if (title != nullptr) {
      const int32_t x = bounds.x + (bounds.width - title->GetSize().width - 4) / 2;
      title->Init(title->GetText(), {std::max(x, 0), title->GetPoint().y}, tLabel::kLeft, false,
                  title->GetWidthLimit());
    }
    return;
  }
  // Automatic size: the pieces follow the measured content across.
  if (!first) {
    bounds.x = content.x;
    bounds.width = content.width;
  }
  // The margins added below make up for the 6 taken off: a title of 100 over content of 60 gives
  // 94, then a body of 110 and a frame of 116.
  if (title != nullptr && bounds.width < title->GetSize().width)
    bounds.width = std::max(bounds.width, title->GetSize().width - 6);
  // The tags are collected before anything is moved, because the spans depend on which pieces
  // exist.
  bool hasBody = false, hasOuter = false;
  for (int32_t index = 1; index <= children->Count(); ++index) {
    const uint32_t tag = child_at(children, index)->flags;
    hasBody = hasBody || (tag & kBodyTag) != 0;
    hasOuter = hasOuter || (tag & kOuterTag) != 0;
  }
  // Changes only the horizontal extent and skips children that are not rectangles.
  const auto across = [&](tGraphic* child, const tRect& span) {
    if (auto* shape = dynamic_cast<tRectShape*>(child)) {
      tRect rect = shape->GetRect();
      rect.x = span.x;
      rect.width = span.width;
      shape->SetRect(rect);
    }
  };
  if (hasBody) {
    bounds.x -= 10;
    bounds.width += 16;
  }
  // Taken between the two widenings, so body pieces get the inner span and the frame gets the
  // outer one.
  const tRect bodySpan = bounds;
  if (hasOuter) {
    bounds.x -= 3;
    bounds.width += 6;
  }
  for (int32_t index = 1; index <= children->Count(); ++index) {
    tGraphic* child = child_at(children, index);
    const uint32_t tag = child->flags;
    if ((tag & (kKeyAreaTag | kBodyTag)) != 0) across(child, bodySpan);
    if ((tag & (kOuterTag | kLowerOuterTag)) != 0) across(child, bounds);
    if ((tag & kSeparatorTag) != 0) {
      auto* line = static_cast<tLine*>(child);
      line->SetCoords(bodySpan.x, line->GetFirst().y, bodySpan.x + bodySpan.width - 1, line->GetFirst().y);
    }
    if ((tag & kInnerShadowTag) != 0) {
      tRect box = child->GetBox();
      static_cast<tShadow*>(child)->SetEdges(bodySpan.x, box.y + box.height - 1,
                                             bodySpan.x + bodySpan.width - 1, box.y);
    }
  }
  if (title != nullptr) {
    const int32_t x = bounds.x + (bounds.width - title->GetSize().width) / 2;
    // A start left of 0 is moved to 0, where the layout starts its texts: bounds from -13 with
    // width 66 and a title of 50 would give -5.
    title->Init(title->GetText(), {std::max(x, 0) > 0 ? x : 0, title->GetPoint().y}, tLabel::kLeft, false,
                title->GetWidthLimit());
    title->MeasureWith(painter);
  }
  // The shadow depends on the final frame, so it is set last. It reaches 3 beyond the frame, and
  // the box's own bounds must include it.
  tRect full = bounds;
  for (int32_t index = 1; index <= children->Count(); ++index) {
    tGraphic* child = child_at(children, index);
    if ((child->flags & kShadowTag) == 0) continue;
    tRect box = child->GetBox();
    static_cast<tShadow*>(child)->SetEdges(bounds.x + 3, box.y + box.height - 1,
                                           bounds.x + bounds.width + 3 - 1, box.y);
    full = rect_union(full, child->GetBox());
  }
  SetOwnBounds(full);
  frame_ = full;
  if (marks_ != nullptr) {
    marks_->SetRect(full);
    marks_->PlaceHandles();
  }
  // The left edge may have moved with the new width, so the offset is computed again; otherwise
  // the box would drift from its position.
  SetOffset(position_.x - full.x, position_.y - full.y);
}

void tErdEntity::DrawObject(tPainter& painter, const tRect* clip) {
  // Painters in draw mode -1 get one simplified rectangle instead of the children. It is drawn
  // inset from the bounds, which also contain the frame and any shadow.
  if (painter.GetDrawMode() != -1) {
    if (clip != nullptr)
      DrawChildrenClipped(painter, *clip);
    else
      tPicture::Draw(painter);
    return;
  }
  const tRect bounds = GetOwnBounds();
  DrawOnOverview(painter, {bounds.x + 3, bounds.y + 3, bounds.width - 10, bounds.height - 6});
}

void tErdEntity::DrawMarks(tPainter& painter, const tRect&) {
  DrawMarksAtOffset(painter);
}
