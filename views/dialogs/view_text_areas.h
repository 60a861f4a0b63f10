#pragma once
// Where the logical views' text windows open: the places the main window remembers, one for the
// clause, expression and description editors and one for statement windows, with a default
// place while none is remembered.

class tTextWindow;
struct tRect;

tRect view_editor_area(bool statement);
// The window's outer area becomes the remembered place of its kind.
void keep_view_editor_area(bool statement, tTextWindow* window);
