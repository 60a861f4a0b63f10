#pragma once
// The main frame's commands whose window this build lacks, each mapped onto its kind of window
// (dictionary/notices/missing_windows.h). The frame greys them in every menu and tool band whenever
// a menu opens and whenever the menus or bands are refilled, so that neither a click, a shortcut
// nor a hot key reaches them; each handler stays as it is for the build that has the window.

#include <cstdint>
#include <vector>

#include "dictionary/notices/missing_windows.h"
#include "gui/handler.h"

class tMenu;
class tToolBar;

// One command of the frame: its handler and command data (kAnyValue: every value), and its
// caption and place as the README's list of greyed commands names them.
struct tFrameCommandWindow {
  static constexpr int32_t kAnyValue = -1;
  tHandler handler;
  int32_t value;
  tWindowKind kind;
  tMissingCommand command;
};

// Every command of the frame that opens a window of one of the kinds, built or not.
const std::vector<tFrameCommandWindow>& frame_command_windows();
// True when the command opens a window of a kind this build lacks.
bool is_frame_command_missing(tHandler handler, int32_t value);
// Greys each item of the menu, and of its sub-menus, whose command is missing.
void grey_missing_menu_commands(tMenu* menu);
// Greys each button of the bar whose command is missing.
void grey_missing_tool_buttons(tToolBar* bar);
