#include "gui/main_view.h"

namespace {
tMainView* installed = nullptr;
}  // namespace

tMainView* main_view() {
  return installed;
}

tMainView* set_main_view(tMainView* view) {
  tMainView* previous = installed;
  installed = view;
  return previous;
}
