#pragma once
// The dictionary's dialogs as the seams of the agents and the text windows reach them: each run
// modally over the main window, its answer handed back in the seam's own terms.

#include <cstdint>

#include "foundation/string.h"

class tCreateEntityPrompt;
class tRelEntitiesPrompt;
struct tPickChoice;

// The two-list picker over the choice's two sides: true on OK with the sides as the user left
// them (whole entries moved: label, number, kind and order together).
bool run_pick_dialog_window(tPickChoice& choice);

// "New Entity" and "Select the Parent and Child Entities to Link", each one object for the
// program's life.
tCreateEntityPrompt& create_entity_window();
tRelEntitiesPrompt& rel_entities_window();
