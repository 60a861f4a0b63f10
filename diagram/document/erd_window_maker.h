#pragma once
// The one way a diagram document gets a window: opening a model and making or copying a diagram
// call make_erd_window, and the program installs the main frame's maker, which goes through the
// frame's OpenDiagramWindow: a window that shows the document already is brought forward, else
// the real MDI window (canvas, tree pane, navigator) is made. Until a maker is installed
// (headless runs, the document's own tests) no window is made and the call answers null, so
// every caller must carry on without a window.

#include <functional>

class tErd;
class tErdView;
class tErdViewInfo;

// Makes and shows a window of the diagram, placed by the record when one is given (null: the
// default placement); the window adds itself to the diagram's window list. Null when none is made.
using tErdWindowMaker = std::function<tErdView*(tErd* diagram, tErdViewInfo* placement)>;

// Installs the maker (an empty function removes it).
void set_erd_window_maker(tErdWindowMaker maker);
// The installed maker's window, or null when no maker is installed.
tErdView* make_erd_window(tErd* diagram, tErdViewInfo* placement);
