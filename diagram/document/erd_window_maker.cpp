/*
 * Keeps the installed maker in a function-local static, so make_erd_window forwards to it or
 * answers null while it is empty.
 */
#include "diagram/document/erd_window_maker.h"

#include <utility>

namespace {
tErdWindowMaker& window_maker() {
  static tErdWindowMaker maker;
  return maker;
}
}  // namespace

void set_erd_window_maker(tErdWindowMaker maker) {
  window_maker() = std::move(maker);
}

tErdView* make_erd_window(tErd* diagram, tErdViewInfo* placement) {
  const tErdWindowMaker& maker = window_maker();
  return maker ? maker(diagram, placement) : nullptr;
}
