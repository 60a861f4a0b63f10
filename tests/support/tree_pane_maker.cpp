// Installs the shell's model tree pane behind the GUI library's tree-pane interface before any test
// runs, as the program's start-up does, so that every diagram window a test makes has its pane.

#include "app/tree/dalvo_tree_view.h"

namespace {

const bool kTreePaneInstalled = (install_tree_pane_maker(), true);

}  // namespace
