// The logical-view box's contents and picture: the view's name, description and column lines
// read from the model (column records for a view built from entities, else the select list of
// its SQL text), laid out in the compact form (the name on one gradient band) or the detailed form
// (the name over a panel in a dotted frame holding the description or the columns), in the
// automatic size or the user's size with the overflow triangle; the fit to a painter.
//
// Invariants of a layout: as the embedded-diagram box's (children in the box's own coordinates,
// the pieces the fitting moves marked with their roles).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_logical_view.h"
#include "diagram/elements/view_columns.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "graphics/dotted_frame.h"
#include "graphics/label.h"
#include "graphics/rect_ops.h"
#include "graphics/text.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/pen.h"
#include "model/data_model.h"

namespace {

// A missing font counts as 16 high, so the row and title arithmetic built on this still gives
// usable steps.
int32_t char_height(tFont* font) {
  return font != nullptr ? font->GetCharSize().height : 16;
}
int32_t max_char_height(tFont* font) {
  return font != nullptr ? font->GetMaxCharSize().height : 16;
}

tString trimmed(const tStr& text) {
  const tString whole(text.Str());
  tString out;
  out.AppendSub(whole.Trim());
  return out;
}

}  // namespace

// ---- Contents ----

void tErdLogicalView::RefreshContents() {
  // Emptying everything first means each early return below leaves a blank box and never the name
  // or columns of an earlier layout.
  columns_.clear();
  viewName_ = tString();
  description_ = tString();
  tErd* diagram = Diagram();
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model == nullptr) return;
  tRef<tDescriptor> record(model->GetLogViewById(GetKey().GetNumber()));
  auto* view = dynamic_cast<tLogViewDescr*>(record.Get());
  // The cast answers null both for a missing record and for one of another type, so both end here
  // with empty contents.
  if (view == nullptr) return;
  viewName_ = trimmed(view->GetViewName());
  description_ = tString(object_text(view->GetComponent(0), "DESCRIPT").Str());
  // Column lines are gathered when either the list or the show-more bit is set; a box that shows
  // only its name or description skips the record walk and the SQL parsing.
  if ((GetFlags() & (kShowMoreFlag | kListFlag)) == 0) return;
  if (view->GetEntityId() > 0 && view->IsAutoSql()) {
    AddColumnRecords(view->GetIdentifier());
  } else {
    for (const std::string& line : view_select_columns(view->GetSql().Str()))
      columns_.emplace_back(line.c_str());
  }
  // Sorting drops the order the columns have in the view, so a line's position says nothing about
  // the column's NUMBER.
  sort_bytewise(columns_);
}

// Each record becomes one line in one of three ways: a column on a model field, a column on
// another view's column, or the bare name when neither resolves. A column "ID" on field "CUST_ID"
// of entity "CUSTOMER" gives "CUSTOMER.CUST_ID :ID". RefreshContents must have checked the
// diagram, agent and model first, since they are used here without a test.
void tErdLogicalView::AddColumnRecords(int32_t viewId) {
  tDataModel* model = Diagram()->GetAgent()->GetDataModel();
  tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(viewId, nullptr));
  if (!columns) return;
  for (int32_t record = columns->First(); record > 0; record = columns->Skip(record, 1)) {
    tRef<tRecordDescr> column(new tRecordDescr(columns.Get(), record));
    // Records whose NUMBER is 0 give no line.
    if (object_long(column.Get(), "NUMBER") == 0) continue;
    const tString name = trimmed(object_text(column.Get(), "NAME"));
    tRef<tDescriptor> fieldRecord(model->GetFieldById(object_long(column.Get(), "I_FIELD")));
    auto* field = dynamic_cast<tFieldDescr*>(fieldRecord.Get());
    tString line;
    if (field != nullptr) {
      tRef<tDescriptor> entityRecord(model->GetEntityById(field->GetEntityId()));
      auto* entity = dynamic_cast<tEntityDescr*>(entityRecord.Get());
      // If the field exists but its entity does not, the part before the dot stays empty, as in
      // ".CUST_ID :ID".
      line = trimmed(entity != nullptr ? entity->GetName() : tTmpStr(""));
      line.Append(tString(".")).Append(trimmed(field->GetName())).Append(tString(" :")).Append(name);
    } else if (const int32_t otherId = object_long(column.Get(), "I_VFIELD"); otherId != 0) {
      tRef<tDescriptor> other(model->GetVFieldById(otherId));
      // The owning view is looked up only when the other column was found; if either is missing,
      // the line falls back to the bare name.
      tRef<tDescriptor> otherView(other ? model->GetLogViewById(object_long(other.Get(), "I_VIEW"))
                                        : nullptr);
      auto* source = dynamic_cast<tLogViewDescr*>(otherView.Get());
      if (other && source != nullptr) {
        line = trimmed(source->GetViewName());
        line.Append(tString("."))
            .Append(trimmed(object_text(other.Get(), "NAME")))
            .Append(tString(" :"))
            .Append(name);
      } else {
        line = name;
      }
    } else {
      line = name;
    }
    columns_.push_back(line);
  }
}

// ---- Layout ----

tArea tErdLogicalView::MeasureName(tPainter* painter) {
  // The margins are fixed: a name measuring 80 by 14 needs a box of 92 by 30.
  const tArea size = MeasureText(Shown(viewName_), FontAt(64), painter);
  return {size.width + 12, size.height + 16};
}

// The order matters: the contents are read before the minimum size is measured, because that size
// depends on the name. Without measure, the earlier minSize_ stays in force and no fit to the
// window follows.
void tErdLogicalView::Layout(bool measure) {
  RemoveAll();
  SetOwnBounds({0, 0, 0, 0});
  RefreshContents();
  if (measure) minSize_ = MeasureNameOnWindow();
  // The layout helpers only ever set this flag, so it has to be cleared before they run.
  overflow_ = false;
  if (UsesUserSize()) {
    // Each side is raised to the minimum on its own: a stored 60 by 40 with a minimum of 92 by 30
    // gives 92 by 40. The stored size itself is left as it is.
    userSize_ = {std::max(storedSize_.width, minSize_.width), std::max(storedSize_.height, minSize_.height)};
    LayoutFixedSize();
  } else {
    LayoutAutoSize();
  }
  FinishLayout(ChildBounds());
  if (measure) FitToWindow();
}

// Adds one label per line from y downwards and answers the y below the last row added. The area's
// width limits the labels in both sizes, but its height counts only in the user's size.
int32_t tErdLogicalView::AddListRows(const std::vector<tString>& lines, int32_t x, int32_t y,
                                     int32_t fontIndex, int32_t penIndex, const tRect& area) {
  tFont* font = FontAt(fontIndex);
  tPen* pen = PenAt(penIndex);
  const int32_t rowHeight = char_height(font) + 3;
  const bool cut = UsesUserSize();
  for (const tString& line : lines) {
    // A row needs room for its characters but not for the 3 units of gap below it. With characters
    // 13 high and an area from y 30 with height 50, the limit is 79 - 16 + 3 = 66: rows go in at
    // 30, 46 and 62, and the one due at 78 sets the overflow instead.
    if (cut && y > (area.y + area.height - 1) - rowHeight + 3) {
      overflow_ = true;
      break;
    }
    AddLabel(line, {x, y}, tLabel::kLeft, area.width, font, pen);
    y += rowHeight;
  }
  return y;
}

// Builds from the inside out: the contents at the origin, then the panel around them, the name
// above, and the bands around it all. Each step takes its size from the children added so far, so
// the steps cannot change places.
void tErdLogicalView::LayoutAutoSize() {
  ChooseScheme();
  const uint32_t displayFlags = GetFlags();
  const bool description = (displayFlags & kDescriptionFlag) != 0;
  // The description wins over the columns when both bits are set. The list bit without show-more
  // still gives the detailed form, with no rows in the panel.
  const bool columns = !description && (displayFlags & kListFlag) != 0 && (displayFlags & kShowMoreFlag) != 0;
  tRef<tPen> textPen(new tPen(SchemeText(), PS_SOLID, 0));
  tFont* nameFont = FontAt(64);
  if (description) {
    const int32_t vertexWidth = main_view() != nullptr ? main_view()->GetVertexWidth() : 100;
    const tArea area{std::max(vertexWidth, MeasureText(viewName_, nameFont, nullptr).width), 0};
    Add(new tText(Shown(description_), {0, 0}, tGState(PenAt(59), GetState().GetBrush(), FontAt(63), nullptr),
                  &area, 0, true));
  } else if (columns) {
    AddListRows(columns_, 0, 0, 65, 61, {0, 0, kLayoutLimit, kLayoutLimit});
  }
  const bool detailed = (displayFlags & (kDescriptionFlag | kListFlag)) != 0;
  tRect body;
  if (detailed) {
    body = rect_grown(ChildBounds(), 6);
    AddLabel(viewName_, {body.x, body.y - max_char_height(nameFont) - 3}, tLabel::kLeft, kLayoutLimit,
             nameFont, textPen.Get())
        ->flags |= kNameRole;
    // Only the horizontal extent is taken from the union, so a name longer than the rows widens
    // the panel while staying above it.
    const tRect withName = rect_union(ChildBounds(), body);
    body.x = withName.x;
    body.width = withName.width;
    // The contents are already children, so the panel goes in at the front of the list to lie
    // behind them.
    InsertFirst(FilledRect(body, SchemePanel(), SchemePanel(), kPanelRole));
    tRef<tPen> black(new tPen(0, PS_SOLID, 0));
    tRef<tBrush> blackBrush(new tBrush(0, 0));
    auto* frame = new tDottedFrame({body.x - 1, body.y - 1, body.width + 2, body.height + 2},
                                   tGState(black.Get(), blackBrush.Get(), nullptr, nullptr), 1, 2);
    frame->flags |= kDottedFrameRole;
    Add(frame);
  } else {
    AddLabel(viewName_, {0, 0}, tLabel::kHorizontalCentre | tLabel::kVerticalCentre, kLayoutLimit, nameFont,
             textPen.Get());
  }
  // The outer frame is split at the panel's top. With frame.y -29, a height of 90 and body.y -6,
  // the name's band is 23 high and the lower one 67, which together fill the frame.
  const tRect frame = rect_grown(ChildBounds(), 4);
  if (detailed) {
    AddBand({frame.x, body.y, frame.width, frame.y + frame.height - body.y}, true, true);
    AddBand({frame.x, frame.y, frame.width, body.y - frame.y}, false, true);
  } else {
    AddBand(frame, false, true);
  }
  AddShadow(true);
}

// Works from the outside in: every place follows from userSize_, and contents that do not fit are
// dropped and reported through overflow_. For a height of 100 and a title of 16, the lower band
// runs from 20 to 96 and the panel from 20 to 92.
void tErdLogicalView::LayoutFixedSize() {
  ChooseScheme();
  const uint32_t displayFlags = GetFlags();
  const bool description = (displayFlags & kDescriptionFlag) != 0;
  const bool detailed = (displayFlags & (kDescriptionFlag | kListFlag)) != 0;
  const int32_t width = userSize_.width, height = userSize_.height;
  const int32_t title = char_height(FontAt(64)) + 3;
  tRef<tPen> textPen(new tPen(SchemeText(), PS_SOLID, 0));
  if (detailed) {
    AddBand({0, 0, width - 4, title + 5}, false, false);
    AddBand({0, title + 4, width - 4, height - 8 - title}, true, false);
  } else {
    AddBand({0, 0, width - 4, height - 4}, false, false);
  }
  AddShadow(true);
  const tRect panel{4, 4 + title, width - 12, height - 12 - title};
  if (detailed) {
    Add(FilledRect(panel, SchemePanel(), SchemePanel(), kPanelRole));
    tRef<tPen> black(new tPen(0, PS_SOLID, 1));
    tRef<tBrush> blackBrush(new tBrush(0, 0));
    auto* frame = new tDottedFrame({panel.x - 1, panel.y - 1, panel.width + 2, panel.height + 2},
                                   tGState(black.Get(), blackBrush.Get(), nullptr, nullptr), 1, 2);
    frame->flags |= kDottedFrameRole;
    Add(frame);
  }
  AddLabel(viewName_, {4, 4}, tLabel::kLeft, width - 4, FontAt(64), textPen.Get())->flags |= kNameRole;
  if (!detailed) return;
  textArea_ = {panel.x + 6, panel.y + 6, panel.width - 12, panel.height - 12};
  const tRect& area = textArea_;
  if (description) {
    // The text is added only if at least one line fits: characters 13 high need an area of 15 or
    // more. Otherwise the overflow mark alone tells of the description.
    if (char_height(FontAt(63)) < area.height - 1) {
      const tArea size{area.width, area.height};
      Add(new tText(Shown(description_), {area.x, area.y},
                    tGState(PenAt(59), GetState().GetBrush(), FontAt(63), nullptr), &size, 0, true));
    } else {
      overflow_ = true;
    }
  } else if ((displayFlags & kShowMoreFlag) != 0) {
    if (area.height > 1)
      AddListRows(columns_, area.x, area.y, 65, 61, area);
    else
      overflow_ = true;
  }
  // This has to follow the contents, as they decide whether anything overflowed.
  if (overflow_) AddOverflowMark(panel);
}

// The choice rests on the same test as in Layout, because each fit expects the children its own
// layout placed.
void tErdLogicalView::BuildPicture(tPainter& painter) {
  if (UsesUserSize())
    FitFixed(painter, 4);
  else
    FitAutomatic(painter, 10, 6);
}
