/*
 * Keeps a placed object's position in step with the offset its picture is drawn at; MoveTo changes
 * both together. SetState hands over to UpdateFeedback, and a real change of flags to Relayout,
 * both supplied by the element classes. Render picks the drawing routine from the state, and Write
 * and Read carry the common start of a stored record.
 */
#include "graphics/cad_obj.h"

#include <algorithm>
#include <cstdint>

#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/reading_state.h"
#include "gui/transformer.h"

tCadObj::tCadObj(tLocation position, uint32_t displayFlags, int32_t state) {
  Init({0, 0}, displayFlags, state);
  // Init leaves the position at (0, 0), so this first move creates the offset: an object placed at
  // (30, 40) gets the offset (30, 40). During construction the call reaches this class's
  // ApplyMove, not an override.
  MoveTo(position);
}

tCadObj::tCadObj() {
  Init({0, 0}, 0, kNormal);
}

tCadObj::~tCadObj() = default;

void tCadObj::Init(tLocation position, uint32_t displayFlags, int32_t state) {
  position_ = position;
  displayFlags_ = displayFlags;
  objectState_ = state;
  activeHandle_ = 8;
  firstStep_ = true;
}

namespace {
// Mended: positions read from a damaged file overflowed the step and the offset (undefined
// behaviour); both are worked out in 64 bits and the offset held to the 32-bit range.
int32_t moved_offset(int64_t offset, int64_t from, int64_t to) {
  return static_cast<int32_t>(std::clamp<int64_t>(offset + (to - from), INT32_MIN, INT32_MAX));
}
}  // namespace

void tCadObj::ApplyMove(tLocation position) {
  if (tTransformer* offset = state_.GetTransformer()) {
    // The step is added to the offset already there: an offset of 10 and a move from 3 to 8 give
    // 15.
    offset->dx = moved_offset(offset->dx, position_.x, position.x);
    offset->dy = moved_offset(offset->dy, position_.y, position.y);
  } else {
    state_.SetTransformer(
        new tTransformer(moved_offset(0, position_.x, position.x), moved_offset(0, position_.y, position.y)));
  }
}

tLocation tCadObj::MoveTo(tLocation point) {
  ApplyMove(point);
  // Stored after ApplyMove, which measures the step from the old position; the other order would
  // make each step zero.
  position_ = point;
  return position_;
}

void tCadObj::SetState(int32_t state) {
  objectState_ = state;
  // Runs even when the state is unchanged, so setting the same state again rebuilds the feedback.
  UpdateFeedback();
}

void tCadObj::SetFlags(uint32_t displayFlags) {
  // Kept bits survive only if they are set now: with kept bits 4, current flags 6 and a request
  // for 1, the result is 5.
  const uint32_t wanted = displayFlags | (GetKeptFlags() & displayFlags_);
  if (wanted == displayFlags_) return;
  displayFlags_ = wanted;
  Relayout();
}

void tCadObj::AddFlags(uint32_t bits) {
  if ((displayFlags_ | bits) == displayFlags_) return;
  displayFlags_ |= bits;
  Relayout();
}

void tCadObj::RemoveFlags(uint32_t bits) {
  // GetKeptFlags is not asked here, so a kept bit can be cleared this way.
  if ((displayFlags_ & ~bits) == displayFlags_) return;
  displayFlags_ &= ~bits;
  Relayout();
}

int32_t tCadObj::HandleCursorCode(int32_t handle) {
  static constexpr int32_t kCodes[10] = {1, 3, 7, 5, 4, 8, 6, 2, 0, 0};
  // Handle 8, the initial active handle, gives 0, as does a handle outside the table.
  return handle >= 0 && handle < 10 ? kCodes[handle] : 0;
}

void tCadObj::GetRedrawBox(tRect& box, bool) {
  box = GetBox();
}

void tCadObj::Render(tPainter& painter, const tRect* clip) {
  switch (objectState_) {
    case kNormal:
    case kSelected:
      DrawObject(painter, clip);
      break;
    case kSizing:
      DrawSizeFeedback(painter, clip);
      break;
    default:
      break;
  }
}

bool tCadObj::Write(tFile& file) {
  // After the first failed field nothing more is written.
  bool written = file.WriteLong(GetKind());
  written = written && file.WriteLong(position_.x);
  written = written && file.WriteLong(position_.y);
  written = written && file.WriteULong(displayFlags_);
  written = written && file.WriteShort(static_cast<int16_t>(objectState_ & 0xFFFF));
  return written;
}

bool tCadObj::Read(tFile& file) {
  tLocation position;
  // Reading starts at the position, so the kind that Write puts first must already have been
  // consumed.
  if (display_old_format()) {
    int16_t x = 0, y = 0;
    if (!file.ReadShort(x) || !file.ReadShort(y)) return false;
    position = {x, y};
  } else if (!file.ReadLong(position.x) || !file.ReadLong(position.y)) {
    return false;
  }
  uint32_t readFlags = 0;
  int16_t state = 0;
  if (!file.ReadULong(readFlags)) return false;
  displayFlags_ = readFlags;
  if (!file.ReadShort(state)) return false;
  objectState_ = kNormal;  // a read object is always normal; its feedback is not built
  // The offset comes out equal to the position only if the object was still at (0, 0) without an
  // offset.
  MoveTo({bound_stored_coordinate(position.x), bound_stored_coordinate(position.y)});
  return true;
}
