#include "views/log_view.h"

namespace {

tLogViewMaker viewMaker = nullptr;

}  // namespace

tLogViewMaker set_log_view_maker(tLogViewMaker maker) {
  const tLogViewMaker previous = viewMaker;
  viewMaker = maker;
  return previous;
}

tLogView* new_log_view() {
  return viewMaker != nullptr ? viewMaker() : nullptr;
}
