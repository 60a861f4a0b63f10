/*
 * Holds a pen, brush, font and offset by counted reference and keeps the counts right through
 * copying, replacing and merging. Construction, assignment and destruction all go through SetAll
 * and so through replace_part, the one place where references are taken and given back.
 */
#include "gui/graphic_state.h"

#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "gui/transformer.h"

namespace {

// Replaces a counted part: nothing for the object already held, else the old one released and
// the new one referenced.
template <class T>
void replace_part(T*& part, T* object) {
  // Without this test, an object held only here would be freed by the Release below before it was
  // referenced again.
  if (part == object) return;
  T* old = part;
  part = nullptr;
  if (old != nullptr) old->Release();
  if (object != nullptr) object->AddRef();
  part = object;
}

}  // namespace

tGState::tGState(const tGState& other) : tClassX(other) {
  SetAll(other.pen_, other.brush_, other.font_, other.offset_);
}

tGState::tGState(tPen* pen, tBrush* brush, tFont* font, tTransformer* offset) {
  SetAll(pen, brush, font, offset);
}

tGState::~tGState() {
  SetAll(nullptr, nullptr, nullptr, nullptr);
}

tGState& tGState::operator=(const tGState& other) {
  // Assigning a state to itself changes nothing, since every setter finds the object it already
  // holds.
  SetAll(other.pen_, other.brush_, other.font_, other.offset_);
  return *this;
}

void tGState::SetPen(tPen* pen) {
  replace_part(pen_, pen);
}
void tGState::SetBrush(tBrush* brush) {
  replace_part(brush_, brush);
}
void tGState::SetFont(tFont* font) {
  replace_part(font_, font);
}
void tGState::SetTransformer(tTransformer* offset) {
  replace_part(offset_, offset);
}

void tGState::SetAll(tPen* pen, tBrush* brush, tFont* font, tTransformer* offset) {
  SetPen(pen);
  SetBrush(brush);
  SetFont(font);
  SetTransformer(offset);
}

void tGState::MergeStyleInto(tGState& target) const {
  if (pen_ != nullptr) target.SetPen(pen_);
  if (brush_ != nullptr) target.SetBrush(brush_);
  if (font_ != nullptr) target.SetFont(font_);
}

void tGState::MergeOffsetInto(tGState& target) const {
  if (offset_ == nullptr) return;
  if (target.offset_ == nullptr) {
    target.SetTransformer(offset_);
    return;
  }
  // An offset of (3, 2) merged into (10, 5) leaves (13, 7) in the target's own object.
  target.offset_->dx += offset_->dx;
  target.offset_->dy += offset_->dy;
}
