/*
 * Implements a movable, resizable diagram element that shows selection marks, follows the mouse
 * and stores itself in a file. The object state drives the interaction: UpdateFeedback prepares
 * marks or the first-step flag for the state, OnDrag then moves the element or stretches a band,
 * and OnRelease finishes a resize. Marks are kept in the element's own coordinates, so hit tests
 * subtract the offset and drawing adds it. Write and Read must handle the same fields in the same
 * order.
 */
#include "diagram/elements/erd_field.h"

#include <cstdint>

#include "diagram/document/erd_cad.h"
#include "diagram/elements/style_record.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/cad_view.h"
#include "graphics/reading_state.h"
#include "graphics/rect_ops.h"
#include "graphics/rectangle.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/menu.h"
#include "gui/painter.h"
#include "gui/pen.h"

namespace {

// Matches styles_ slot by slot: Read uses entry i to decide what kind of style to load into slot
// i, so the order is part of the file format.
constexpr StyleKind kStyleKinds[4] = {StyleKind::kPen, StyleKind::kBrush, StyleKind::kPen, StyleKind::kFont};

// The old format stores the pair as shorts, the other as longs; read_pair tests the same switch,
// which must have the same value for both.
bool write_pair(tFile& file, const int32_t pair[2]) {
  if (display_old_format())
    return file.WriteShort(static_cast<int16_t>(pair[0])) && file.WriteShort(static_cast<int16_t>(pair[1]));
  return file.WriteLong(pair[0]) && file.WriteLong(pair[1]);
}

bool read_pair(tFile& file, int32_t pair[2]) {
  if (display_old_format()) {
    int16_t first = 0, second = 0;
    if (!file.ReadShort(first) || !file.ReadShort(second)) return false;
    pair[0] = first;
    pair[1] = second;
  } else if (!file.ReadLong(pair[0]) || !file.ReadLong(pair[1])) {
    return false;
  }
  // Both formats meet here, so values from the file pass through the bound before anyone uses
  // them.
  pair[0] = bound_stored_extent(pair[0]);
  pair[1] = bound_stored_extent(pair[1]);
  return true;
}

// A size counts only when both sides are positive; 100 by 0 is treated as not set.
bool positive_area(int32_t width, int32_t height) {
  return width > 0 && height > 0;
}

}  // namespace

tErdField::tErdField() = default;

tErdField::~tErdField() {
  // The rectangle and marks are reference-counted and released, whereas the sizing band is ended
  // with Destroy; any of them may be null.
  if (rectangle_ != nullptr) rectangle_->Release();
  if (marks_ != nullptr) marks_->Release();
  if (sizingBand_ != nullptr) sizingBand_->Destroy();
  ReleaseStyles();
}

void tErdField::ReleaseStyles() {
  // The loop variable is a reference to the slot, so hold_style works on the member itself and not
  // on a copy of the pointer.
  for (tClassX*& style : styles_) hold_style(style, nullptr);
}

tPopUpMenu* tErdField::BuildContextMenu() {
  return new tPopUpMenu;
}

// Drops the old marks and band first, then builds what the current state needs. Marks therefore
// exist only after a call in the selected state, and their users test for null.
void tErdField::UpdateFeedback() {
  if (marks_ != nullptr) marks_->Release();
  marks_ = nullptr;
  if (sizingBand_ != nullptr) sizingBand_->Destroy();
  sizingBand_ = nullptr;
  const int32_t state = GetObjectState();
  if (state == kSelected) {
    marks_ = new tSelectRect(GetOwnBounds(), true, kMarkSize);
    marks_->AddRef();
    if (owner_ != nullptr) {
      marks_->GetState().SetPen(dynamic_cast<tPen*>(owner_->GetResource(30)));
      marks_->GetState().SetBrush(dynamic_cast<tBrush*>(owner_->GetResource(31)));
    }
  } else if (state == kMoving || state == kSizing) {
    // Tells the next drag that nothing is on screen yet: a move has no outline to erase, and a
    // resize has no band.
    SetFirstStep(true);
  }
}

bool tErdField::OnDrag(tCadView* view, tLocation position, tEvent*) {
  if (GetObjectState() == kSizing) {
    TrackResize(view, position);
    return true;
  }
  if (GetObjectState() != kMoving || view == nullptr) return true;
  tPainter* painter = view->GetDiagramPainter();
  // The outline is drawn in XOR mode, so drawing it again at the old place erases it. This must
  // happen before MoveTo changes the position. On the first step there is nothing to erase, and
  // the flag must be cleared because DrawMoveFeedback draws nothing while it is set.
  if (IsFirstStep())
    SetFirstStep(false);
  else if (painter != nullptr)
    DrawMoveFeedback(*painter);
  MoveTo(position);
  if (painter != nullptr) {
    DrawMoveFeedback(*painter);
    view->ReleaseDiagramPainter(painter);
  }
  return true;
}

bool tErdField::OnHover(tCadView* view, tLocation point, tEvent* event) {
  tErdObj::OnHover(view, point, event);
  if (GetObjectState() == kSelected && marks_ != nullptr) {
    const tLocation offset = GetOffset();
    // Brings the point into the marks' coordinates: (120, 80) with an offset of (100, 50) is
    // tested as (20, 30). The handle found here is the one TrackResize later gives to the band.
    SetActiveHandle(marks_->HandleAt({point.x - offset.x, point.y - offset.y}));
  }
  return true;
}

bool tErdField::OnRelease(tCadView* view, tLocation position, tEvent* event) {
  if (GetObjectState() == kSizing) EndResize(view, position, event);
  return true;
}

bool tErdField::HitHandle(tLocation point, int32_t& cursor) {
  // Set before any return, so the caller gets 0 when there are no marks.
  cursor = 0;
  if (marks_ == nullptr) return false;
  const tLocation offset = GetOffset();
  cursor = HandleCursorCode(marks_->HandleAt({point.x - offset.x, point.y - offset.y}));
  return cursor != 0;
}

bool tErdField::TrackResize(tCadView* view, tLocation point) {
  // The first call only creates the band, from the current box and active handle; the mouse point
  // is used from the second call on.
  if (IsFirstStep()) {
    auto* band = new tSizingRect(view, GetBox(), GetActiveHandle());
    // Each limit pair is used whole or not at all: a minimum of 40 by 0 passes 0 and 0.
    band->SetLimits(positive_area(minSize_.width, minSize_.height) ? minSize_.width : 0,
                    positive_area(minSize_.width, minSize_.height) ? minSize_.height : 0,
                    positive_area(maxSize_.width, maxSize_.height) ? maxSize_.width : 0,
                    positive_area(maxSize_.width, maxSize_.height) ? maxSize_.height : 0);
    band->AddRef();
    if (sizingBand_ != nullptr) sizingBand_->Destroy();
    sizingBand_ = band;
    SetFirstStep(false);
  } else if (sizingBand_ != nullptr) {
    sizingBand_->Resize(point);
  }
  return true;
}

bool tErdField::EndResize(tCadView*, tLocation, tEvent*) {
  if (sizingBand_ != nullptr) {
    // The rectangle is copied out before the band is destroyed.
    const tRect sized = sizingBand_->GetRect();
    MoveTo({sized.x, sized.y});  // only the place: the element keeps no size of its own
    sizingBand_->Destroy();
    sizingBand_ = nullptr;
  }
  SetActiveHandle(8);
  SetState(kSelected);
  return true;
}

void tErdField::DrawObject(tPainter& painter, const tRect* clip) {
  // In draw mode -1 the element is drawn as a box, clipped if a clip is given; other modes draw
  // the picture and ignore the clip.
  if (painter.GetDrawMode() == -1) {
    if (clip != nullptr)
      DrawBoxClipped(painter, *clip, false);
    else
      DrawBox(painter, false);
    return;
  }
  tPicture::Draw(painter);
}

void tErdField::DrawMoveFeedback(tPainter& painter) {
  if (painter.GetDrawMode() == -1 || IsFirstStep()) return;
  tGState saved(painter.GetState());
  const int previous = painter.GetRasterOp();
  // XOR with a white pen inverts the pixels, so a second identical call restores them.
  painter.SetRasterOp(R2_XORPEN);
  tRef<tPen> dotted(new tPen(RGB(255, 255, 255), PS_DOT, 0));
  // Holds a reference to the element's own pen while the dotted one takes its place, so it can be
  // put back below.
  tRef<tPen> kept(GetState().GetPen());
  GetState().SetPen(dotted.Get());
  ApplyState(painter);
  tRect bounds;
  GetBounds(bounds);
  painter.DrawRectangle(bounds, false);
  const tLocation offset = GetOffset();
  painter.DrawRectangle(rect_moved(outline_, offset.x, offset.y), false);
  GetState().SetPen(kept.Get());
  painter.SetRasterOp(previous);
  painter.SelectStyle(saved);
}

void tErdField::DrawMarks(tPainter& painter, const tRect&) {
  if (marks_ == nullptr || painter.GetDrawMode() == -1) return;
  const tLocation offset = GetOffset();
  marks_->SetOffset(offset.x, offset.y);
  marks_->Draw(painter);
}

void tErdField::InvalidateMarks(tCadBase& document) {
  if (marks_ == nullptr) return;
  tRect bounds;
  GetMarksBounds(bounds);
  document.InvalidateArea(bounds);
}

void tErdField::GetMarksBounds(tRect& bounds) {
  if (marks_ == nullptr) {
    bounds = {0, 0, 1, 1};
    return;
  }
  // Reset first because DrawMarks leaves the element's offset in the marks; without this the
  // offset would be counted twice.
  marks_->SetOffset(0, 0);
  marks_->GetBounds(bounds);
  const tLocation offset = GetOffset();
  bounds = rect_moved(bounds, offset.x, offset.y);
}

bool tErdField::Write(tFile& file) {
  if (!tErdObj::Write(file)) return false;
  for (tClassX* style : styles_) {
    if (!write_optional_style(file, style)) return false;
  }
  // The text is stored as a length followed by its bytes without a terminator; an empty text is
  // just the length 0.
  const auto length = static_cast<int16_t>(text_.size());
  if (!file.WriteShort(length)) return false;
  if (length > 0 && !file.Write(text_.data(), static_cast<uint32_t>(length))) return false;
  return write_pair(file, stored_) && write_pair(file, minimumPair_) && write_pair(file, maximumPair_);
}

bool tErdField::Read(tFile& file) {
  if (!tErdObj::Read(file)) return false;
  ReleaseStyles();
  for (int32_t index = 0; index < 4; ++index) {
    tClassX* style = nullptr;
    if (!read_optional_style(file, kStyleKinds[index], style)) return false;
    // Keeps the style referenced until hold_style has put it into its slot.
    tRef<tClassX> held(style);
    hold_style(styles_[index], style);
  }
  int16_t length = 0;
  if (!file.ReadShort(length)) return false;
  // A negative length is damage: the record cannot be read on, and nothing of it is kept.
  if (length < 0) return false;
  std::string bytes(static_cast<size_t>(length), '\0');
  if (length > 0 && file.Read(bytes.data(), static_cast<uint32_t>(length)) != static_cast<uint32_t>(length))
    return false;
  // Created on the first read and reused by later ones; the reference added here is the one the
  // destructor releases.
  if (rectangle_ == nullptr) {
    rectangle_ = new tRectangle({0, 0, 0, 0}, false, false);
    rectangle_->AddRef();
  }
  if (!read_pair(file, stored_) || !read_pair(file, minimumPair_) || !read_pair(file, maximumPair_))
    return false;
  // Assigned last, so a read that fails earlier leaves the previous text in place.
  text_ = std::move(bytes);
  return true;
}
