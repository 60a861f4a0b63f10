#include "agents/pick_dialog_seam.h"

#include <utility>

namespace {

tPickAnswerer& installed_answerer() {
  static tPickAnswerer answerer;
  return answerer;
}

}  // namespace

tPickAnswerer set_pick_answerer(tPickAnswerer answerer) {
  return std::exchange(installed_answerer(), std::move(answerer));
}

bool run_pick_dialog(tPickChoice& choice) {
  return installed_answerer() ? installed_answerer()(choice) : false;
}
