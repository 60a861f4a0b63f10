#pragma once
// Installs the logical views' dialogs and browsers where the model agent and the view browser
// clients reach them (views/view_dialogs_seam.h, the browsers' view editor seam), the column
// selection and column collection of the expression windows and the join type editor of the
// logical views; the program's start calls it once.

#include "app/text_windows.h"
#include "foundation/string.h"

void install_view_dialogs();

// The one collection of an expression's columns: an expression window's OK hands its accepted
// text to its logical view (tLogView::CollectExpressionColumns), whose expression elements the
// view dialogs then bring the view's records in line with. Part of install_view_dialogs; the
// previous collector is returned.
tExpressionColumnsCollector install_expression_columns_collector();

// The layout file of a view browser: the browsers' layout file of the base name (a name that is
// no plain file name gives "", a fresh layout); a remote view's lies in the remote views'
// sub-folder of the layout folder beside it.
tString view_layout_file(const tStr& baseName, bool remote);
