/*
 * Keeps one function-local static record, built on first use: the setter fills it, the clearer
 * empties it, and the reference from display_version shows each later change.
 */
#include "graphics/reading_state.h"

namespace {

struct tReadingState {
  tString version;
  bool oldFormat = false;
};

tReadingState& reading_state() {
  static tReadingState state;
  return state;
}

}  // namespace

void set_display_reading_state(const tStr& version, bool oldFormat) {
  reading_state().version = version;
  reading_state().oldFormat = oldFormat;
}

void clear_display_reading_state() {
  reading_state().version = "";
  reading_state().oldFormat = false;
}

bool display_old_format() {
  return reading_state().oldFormat;
}

const tString& display_version() {
  return reading_state().version;
}
