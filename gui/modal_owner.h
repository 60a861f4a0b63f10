#pragma once
// The owner of a top-level window and where the window stands beside it. A modal window without
// an owner of its own would be a stray top-level window, which one click on the main window buries
// while everything else stays disabled; owned, the window manager keeps it above its owner.
//
// A window's place, as the program keeps it (the text windows' stored placements), is its outer
// area with x and y counted from its owner's top-left corner (from the screen's for a window
// without owner): a window reopens beside its owner wherever the owner stands now.

#include <cstdint>

#include "gui/window.h"

// Gives a top-level window without an owner the top-level window of runsFor (the main frame when
// that is null) as its owner, and centres it on that owner, since it has no place of its own
// beside it. A window that has an owner already, or a child window, is left as it is.
void own_modal_window(tWindow& window, tWindow* runsFor);

// The screen area of a place beside the owner (null: the screen), and the place of a screen area.
tRect place_on_screen(HWND owner, const tRect& place);
tRect place_of_screen_area(HWND owner, const tRect& area);
// The screen area of a window of the size centred on the owner (on the screen without one), kept
// inside the screen's work area.
tRect centred_on_owner(HWND owner, int32_t width, int32_t height);

// Where the keys go while a modal window runs, and where they go back as it ends. Disabling the
// owner takes the focus from its controls, and the ending window would take it with it when it
// goes: the owner would be enabled again with no control to type into, its menu keys dead.
class tModalFocus {
 public:
  // Before the owner is disabled: the window that has the focus now.
  void Take();
  // Once the owner is enabled again: the focus goes back to the window that had it, or to the
  // owner when that one is gone or disabled meanwhile. Left alone when something outside the
  // modal window has it already (a window opened since).
  void GiveBack(tWindow& modal, tWindow* owner);

 private:
  HWND before_ = nullptr;
};
