#pragma once
// The diagram dialogs the agents and the diagram boxes reach through their seams: "Go To" and
// "Diagram Elements" of an embedded diagram box, each run modally over the main window (the
// two-list picker is the dictionary's dialogs' own). install_diagram_dialogs puts them behind the seams at
// start.

#include <cstdint>

#include "foundation/string.h"

class tErd;
class tObjectDiagramsList;
struct tDiagramElementsChoice;

// "Go To" over the index for the current diagram: true on OK with the object's key (0: none
// chosen) and the diagram's name.
bool run_goto_dialog(tObjectDiagramsList& list, tErd* current, int32_t& key, tString& diagram);
// "Diagram Elements" of an embedded diagram box: true on OK with the lists and options changed.
bool run_diagram_elements_window(tDiagramElementsChoice& choice);

void install_diagram_dialogs();
