#pragma once
// The "&Expr" editor of a logical view's column grids: the column's expression edited in the
// expression window over the main window's remembered text-window area.

#include <cstdint>

class tLogicalViewBrowserClient;

// Runs the window modally for the grid's record; when it ends with OK and a changed text, the
// view's field records follow the columns the new expression names and EXPR is written. Whether
// the column was changed.
bool edit_view_column_expression(tLogicalViewBrowserClient* client, int32_t record);
