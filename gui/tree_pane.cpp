#include "gui/tree_pane.h"

#include <utility>

namespace {

tTreePaneMaker& installed_maker() {
  static tTreePaneMaker maker;
  return maker;
}

}  // namespace

tTreePaneMaker set_tree_pane_maker(tTreePaneMaker maker) {
  return std::exchange(installed_maker(), std::move(maker));
}

tTreePane* make_tree_pane(tErd* diagram, const tRect& area, tWindow* parent) {
  const tTreePaneMaker& maker = installed_maker();
  return maker ? maker(diagram, area, parent) : nullptr;
}
