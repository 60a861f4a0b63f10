#include "agents/reverse_selection_seam.h"

#include <utility>

namespace {

tReverseSelectionAnswerer& installed_answerer() {
  static tReverseSelectionAnswerer answerer;
  return answerer;
}

}  // namespace

tReverseSelectionAnswerer set_reverse_selection_answerer(tReverseSelectionAnswerer answerer) {
  return std::exchange(installed_answerer(), std::move(answerer));
}

int32_t run_reverse_selection(tReverseSelection& selection) {
  return installed_answerer() ? installed_answerer()(selection) : 0;
}
