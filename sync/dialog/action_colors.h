#pragma once
// The colours in which the comparison dialogs draw an action: a normal and a selected colour per
// synchronisation action. Create, Drop, Alter and Ignore take the user's action colours (the
// shared style table's brushes 74 to 81, set on the Action Colors page of the settings); Copy and
// Import have fixed colours of their own; any other value is black with no selected colour.

#include <cstdint>

#include "platform/win32/base/win_types.h"

struct tSyncActionColors {
  COLORREF normal = 0;
  COLORREF selected = 0;
  bool hasSelected = false;  // false: the caller keeps its own selected colour
};

// The style-table entries of the eight action colours, in the order of the Action Colors page.
enum tActionColorStyle : int32_t {
  kModifyActionStyle = 74,
  kDeleteActionStyle = 75,
  kAddActionStyle = 76,
  kIgnoreActionStyle = 77,
  kSelectedModifyActionStyle = 78,
  kSelectedDeleteActionStyle = 79,
  kSelectedAddActionStyle = 80,
  kSelectedIgnoreActionStyle = 81,
};

// The colours of a tSyncAction code, read from the main view's style table at each call (a
// colour changed in the settings shows at the next paint). A style entry that is missing or not a
// brush (no main view, as in a test without one) reads as black.
tSyncActionColors sync_action_colors(int32_t action);
