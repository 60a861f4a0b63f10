#pragma once
// The owner of a window that runs modal: the window it runs for. A modal window without an owner
// of its own would be a stray top-level window, which one click on the main window buries while
// everything else stays disabled; owned, the window manager keeps it above its owner.

class tWindow;

// Gives a top-level window without an owner the top-level window of runsFor (the main frame when
// that is null) as its owner, and centres it on that owner, since it has no place of its own
// beside it. A window that has an owner already, or a child window, is left as it is.
void own_modal_window(tWindow& window, tWindow* runsFor);
