#include "app/tree/dalvo_tree_view.h"

tDalvoTreeView::tDalvoTreeView(tErd* document, const tRect& area, tWindow* parent)
    : tTreeView(parent, area, false, 0), document_(document) {
  if (tTree* tree = GetTree()) tree->SetItemHeight(18);
}
