// The embedded-diagram box's picture: the compact form (the name on one gradient band) and the
// detailed form (the name over a stacked-sheet panel holding the description or the three
// member lists with their pictures), each in the automatic size or in the size the user gave
// (what does not fit is cut and marked with a triangle in the panel's corner); the fitting of the
// picture to a painter once texts are measured on the device.
//
// Invariants of a layout: the children lie in the box's own coordinates, the bounds' corner at
// the position through the offset; the pieces the fitting moves carry their role bits.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_diagram.h"
#include "graphics/default_styles.h"
#include "graphics/graphic_bitmap.h"
#include "graphics/label.h"
#include "graphics/rect_ops.h"
#include "graphics/text.h"
#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/pen.h"

namespace {

constexpr COLORREF kPanelPen = 0x020000;
constexpr COLORREF kTransparent = 0xFF00FF;

// Without a font the height falls back to 16, so that rows still advance.
int32_t char_height(tFont* font) {
  return font != nullptr ? font->GetCharSize().height : 16;
}
int32_t max_char_height(tFont* font) {
  return font != nullptr ? font->GetMaxCharSize().height : 16;
}

// Null when there is no main view; the lists are then laid out without pictures and without the
// indent for them.
const tDiagramBitmaps* box_bitmaps() {
  return main_view() != nullptr ? main_view()->GetDiagramBoxBitmaps() : nullptr;
}

}  // namespace

// The smallest size the box may take: a name measuring 80 by 14 gives 92 by 30. The layout passes
// no painter.
tArea tErdDiagram::MeasureName(tPainter* painter) {
  const tArea size = MeasureText(Shown(GetDiagramName()), FontAt(49), painter);
  return {size.width + 12, size.height + 16};
}

// The order matters: the old children go first, the contents are refreshed before anything is
// built from them, and the minimum size is known before the user's size is held to it.
void tErdDiagram::Layout(bool measure) {
  RemoveAll();
  SetOwnBounds({0, 0, 0, 0});
  RefreshContents();
  if (measure) minSize_ = MeasureName(nullptr);
  // Cleared here because the steps below only ever set it.
  overflow_ = false;
  if (UsesUserSize()) {
    // The stored size itself is left unchanged. Stored 60 by 200 with a minimum of 92 by 30 gives
    // 92 by 200.
    userSize_ = {std::max(storedSize_.width, minSize_.width), std::max(storedSize_.height, minSize_.height)};
    LayoutFixedSize();
  } else {
    LayoutAutoSize();
  }
  FinishLayout(ChildBounds());
  if (measure) FitToWindow();
}

// Returns the y after the last row, so lists stack by passing it on; an empty list returns y
// unchanged and leaves no gap.
int32_t tErdDiagram::AddListRows(const std::vector<tString>& names, int32_t x, int32_t y, int32_t fontIndex,
                                 int32_t penIndex, const tRect& area, tBitMap* bitmap) {
  tFont* font = FontAt(fontIndex);
  tPen* pen = PenAt(penIndex);
  const tRect picture = bitmap != nullptr ? bitmap->GetArea() : tRect{0, 0, 0, 0};
  const int32_t textHeight = char_height(font);
  // The taller of picture and text decides, plus 2 for spacing: a picture of 16 beside text of 13
  // gives rows of 18.
  const int32_t rowHeight = std::max(picture.height, textHeight) + 2;
  const int32_t indent = bitmap != nullptr ? picture.width + 7 : 0;
  const bool cut = UsesUserSize();
  for (const tString& name : names) {
    // Only the user-given size cuts rows. With the area at y 30, height 50 and rows of 18, the
    // limit is 63: rows at 30 and 48 are placed, and the one at 66 is cut and sets the overflow
    // flag.
    if (cut && y > area.y + area.height - rowHeight + 1) {
      overflow_ = true;
      break;
    }
    // The lower of picture and text sits in the middle of the row.
    const int32_t shift = (picture.height - textHeight) / 2;
    // A negative shift means the text is taller, so the picture moves down: picture 10 and text 16
    // give -3, and the picture is placed at y + 3.
    if (bitmap != nullptr) Add(new tGraphicBitmap({x, shift < 0 ? y - shift : y}, bitmap, kTransparent));
    AddLabel(name, {x + indent, shift > 0 ? y + shift : y}, tLabel::kLeft, area.width - indent, font, pen);
    y += rowHeight;
  }
  return y;
}

// Works from the inside out: the content is placed first, and panel, title and bands are then
// derived from the bounds it turned out to have.
void tErdDiagram::LayoutAutoSize() {
  ChooseScheme();
  const uint32_t displayFlags = GetFlags();
  const bool description = (displayFlags & kDescriptionFlag) != 0;
  // The description wins when both flags are set.
  const bool lists = !description && (displayFlags & kListFlag) != 0;
  tRef<tPen> textPen(new tPen(SchemeText(), PS_SOLID, 0));
  tFont* nameFont = FontAt(49);
  const tString name(Shown(GetDiagramName()).Str());
  if (description) {
    const int32_t vertexWidth = main_view() != nullptr ? main_view()->GetVertexWidth() : 100;
    const tArea area{std::max(vertexWidth, MeasureText(name, FontAt(12), nullptr).width), 0};
    Add(new tText(Shown(description_), {0, 0}, tGState(PenAt(42), GetState().GetBrush(), FontAt(48), nullptr),
                  &area, 0, true));
  } else if (lists) {
    const tRect limit{0, 0, kLayoutLimit, kLayoutLimit};
    const tDiagramBitmaps* bitmaps = box_bitmaps();
    int32_t y =
        AddListRows(diagramNames_, 0, 0, 51, 45, limit, bitmaps != nullptr ? bitmaps->diagram : nullptr);
    y = AddListRows(entityNames_, 0, y, 50, 44, limit, bitmaps != nullptr ? bitmaps->entity : nullptr);
    AddListRows(viewNames_, 0, y, 52, 46, limit, bitmaps != nullptr ? bitmaps->view : nullptr);
  }
  const bool detailed = description || lists;
  tRect body;
  if (detailed) {
    const tRect content = ChildBounds();
    // The 16 is a margin of 6 on each side plus 4 for the second sheet: content 100 wide gives a
    // body of 116 and a panel of 112.
    body = {content.x - 6, content.y - 6, content.width + 16, content.height + 16};
    tGraphic* title = AddLabel(GetDiagramName(), {body.x, body.y - max_char_height(nameFont) - 2},
                               tLabel::kLeft, kLayoutLimit, nameFont, textPen.Get());
    title->flags |= kNameRole;
    // A name wider than the content widens the panel. Only x and width are taken from the union,
    // because its y and height include the title, which stays above the panel.
    const tRect withTitle = rect_union(ChildBounds(), body);
    body.x = withTitle.x;
    body.width = withTitle.width;
    const tRect panel{body.x, body.y, body.width - 4, body.height - 4};
    InsertFirst(FilledRect(panel, SchemePanel(), kPanelPen, kPanelRole));
    // Inserted after the panel and therefore ahead of it in the child list, so the shifted sheet
    // lies behind.
    InsertFirst(FilledRect(rect_moved(panel, 4, 4), SchemePanel(), kPanelPen, kSheetRole));
  } else {
    AddLabel(GetDiagramName(), {0, 0}, tLabel::kHorizontalCentre | tLabel::kVerticalCentre, kLayoutLimit,
             nameFont, textPen.Get());
  }
  const tRect bounds = ChildBounds();
  const tRect frame{bounds.x - 4, bounds.y - 4, bounds.width + 8, bounds.height + 12};
  if (detailed) {
    // The two bands meet at the body's top edge, and their heights add up to the frame's.
    AddBand({frame.x, body.y, frame.width, frame.y + frame.height - body.y}, true, true);
    AddBand({frame.x, frame.y, frame.width, body.y - frame.y}, false, true);
  } else {
    AddBand(frame, false, true);
  }
  AddShadow(true);
}

// The size is known beforehand, so the pieces are added from back to front, bands before panels
// and panels before text.
void tErdDiagram::LayoutFixedSize() {
  ChooseScheme();
  const uint32_t displayFlags = GetFlags();
  const bool description = (displayFlags & kDescriptionFlag) != 0;
  const bool lists = !description && (displayFlags & kListFlag) != 0;
  const int32_t width = userSize_.width, height = userSize_.height;
  const int32_t title = max_char_height(FontAt(12)) + 2;
  tRef<tPen> textPen(new tPen(SchemeText(), PS_SOLID, 0));
  AddBand({0, 0, width - 4, title + 5}, false, false);
  // With title 18 and height 200 the upper band covers rows 0 to 22 and this one starts at 22,
  // overlapping by one row, and ends at 196.
  AddBand({0, title + 4, width - 4, height - 8 - title}, true, false);
  AddShadow(true);
  const tRect panel{4, 4 + title, width - 16, height - 20 - title};
  if (description || lists) {
    if (panel.height > 2) Add(FilledRect(rect_moved(panel, 4, 4), SchemePanel(), 0, kSheetRole));
    Add(FilledRect(panel, SchemePanel(), 0, kPanelRole));
  }
  AddLabel(GetDiagramName(), {4, 4}, tLabel::kLeft, width - 4, FontAt(49), textPen.Get())->flags |= kNameRole;
  if (!description && !lists) return;
  textArea_ = {panel.x + 6, panel.y + 6, panel.width - 12, panel.height - 12};
  const tRect& area = textArea_;
  const int32_t last = area.y + area.height - 1;
  if (description) {
    if (char_height(FontAt(48)) + area.y < last) {
      const tArea size{area.width, area.height};
      Add(new tText(Shown(description_), {area.x, area.y},
                    tGState(PenAt(42), GetState().GetBrush(), FontAt(48), nullptr), &size, 0, true));
    } else if (!tString(description_.Str()).Trim().IsEmpty()) {
      overflow_ = true;
    }
  } else {
    const tDiagramBitmaps* bitmaps = box_bitmaps();
    struct tRowList {
      const std::vector<tString>* names;
      int32_t font, pen;
      tBitMap* bitmap;
    };
    const tRowList rowLists[3] = {
        {&diagramNames_, 51, 45, bitmaps != nullptr ? bitmaps->diagram : nullptr},
        {&entityNames_, 50, 44, bitmaps != nullptr ? bitmaps->entity : nullptr},
        {&viewNames_, 52, 46, bitmaps != nullptr ? bitmaps->view : nullptr},
    };
    int32_t y = area.y;
    for (const tRowList& rows : rowLists) {
      // A list that would start at or below the area's last row is not begun.
      if (y >= last) {
        overflow_ = true;
        break;
      }
      y = AddListRows(*rows.names, area.x, y, rows.font, rows.pen, area, rows.bitmap);
    }
  }
  // Comes last because AddListRows may also have set the flag.
  if (overflow_) AddOverflowMark(panel);
}

void tErdDiagram::BuildPicture(tPainter& painter) {
  if (UsesUserSize())
    FitFixed(painter, 4);
  else
    FitAutomatic(painter, 6, 6);
}
