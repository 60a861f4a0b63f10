/*
 * Works out the shared behaviour of graphics from the operations a subclass supplies: centre,
 * nearness, erasing, outlines and handles come from GetBox. The clipped forms decide only whether
 * the plain form runs; they do not hand it the clip. Styled drawing runs between BeginDraw and
 * EndDraw, and a second BeginDraw would overwrite the saved style, so these brackets must not
 * nest.
 */
#include "graphics/graphic.h"

#include "graphics/rect_ops.h"
#include "gui/brush.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/transformer.h"

tRect tGraphic::GetBox() {
  tRect bounds;
  GetBounds(bounds);
  return bounds;
}

tLocation tGraphic::GetCenter() {
  const tRect box = GetBox();
  // Summed in 64 bits and clamped, since a box near the coordinate limit could overflow; x 10 and
  // width 5 give 12.
  return {clamp_to_int32(int64_t{box.x} + box.width / 2), clamp_to_int32(int64_t{box.y} + box.height / 2)};
}

bool tGraphic::IsNear(tLocation point, int32_t margin) {
  // Goes by the box, so the empty corners around a slanted line count as near too.
  return rect_contains(rect_grown(GetBox(), margin), point);
}

void tGraphic::DrawClipped(tPainter& painter, const tRect& clip) {
  if (MeetsClip(clip)) Draw(painter);
}

void tGraphic::DrawBox(tPainter& painter, bool filled) {
  BeginDraw(painter);
  painter.DrawRectangle(GetBox(), filled);
  EndDraw(painter);
}

void tGraphic::DrawBoxClipped(tPainter& painter, const tRect& clip, bool filled) {
  if (MeetsClip(clip)) DrawBox(painter, filled);
}

void tGraphic::Erase(tPainter& painter) {
  painter.EraseRect(GetBox());
}

void tGraphic::EraseClipped(tPainter& painter, const tRect& clip) {
  if (MeetsClip(clip)) Erase(painter);
}

// XOR with a white pen over the current brush: drawing the same box again puts every pixel back.
void tGraphic::DrawXorBox(tPainter& painter) {
  const int previousOp = painter.GetRasterOp();
  painter.SetRasterOp(R2_XORPEN);
  // This reference keeps the old pen alive until it is selected again.
  tRef<tPen> heldPen(painter.GetState().GetPen());
  tRef<tPen> white(new tPen(RGB(255, 255, 255), PS_SOLID, 0));
  painter.SetPen(white.Get());
  painter.DrawRectangle(GetBox(), true);
  painter.SetRasterOp(previousOp);
  painter.SetPen(heldPen.Get());
}

void tGraphic::DrawXorBoxClipped(tPainter& painter, const tRect& clip) {
  if (MeetsClip(clip)) DrawXorBox(painter);
}

void tGraphic::DrawHandles(tPainter& painter) {
  const tRect box = GetBox();
  tRef<tBrush> previousBackground(painter.GetBackground());
  tRef<tBrush> black(new tBrush(RGB(0, 0, 0), tBrush::kSolid));
  painter.SetBackground(black.Get());
  // The last pixel inside the box: x 10 and width 20 give 29, and the 7-wide handle centred on it
  // starts at 26.
  const int32_t right = box.x + box.width - 1;
  const int32_t bottom = box.y + box.height - 1;
  for (const tLocation corner :
       {tLocation{box.x, box.y}, tLocation{right, box.y}, tLocation{box.x, bottom}, tLocation{right, bottom}})
    painter.DrawRectangle({corner.x - 3, corner.y - 3, 7, 7}, true);
  painter.SetBackground(previousBackground.Get());
}

void tGraphic::ApplyState(tPainter& painter) {
  tGState merged(painter.GetState());
  state_.MergeStyleInto(merged);
  painter.SelectStyle(merged);
}

tLocation tGraphic::GetOffset() const {
  const tTransformer* offset = state_.GetTransformer();
  return offset != nullptr ? tLocation{offset->dx, offset->dy} : tLocation{};
}

void tGraphic::SetOffset(int32_t dx, int32_t dy) {
  if (tTransformer* offset = state_.GetTransformer()) {
    offset->dx = dx;
    offset->dy = dy;
  } else {
    state_.SetTransformer(new tTransformer(dx, dy));
  }
}

void tGraphic::BeginDraw(tPainter& painter) {
  // Saved before ApplyState, or EndDraw would select this graphic's own style again.
  painter.GetSavedState() = painter.GetState();
  ApplyState(painter);
}

void tGraphic::EndDraw(tPainter& painter) {
  painter.SelectStyle(painter.GetSavedState());
}
