#pragma once
// The way a diagram document runs its "Align" dialog: the dialog sits above the document, so the
// program installs the runner; without one (headless runs, the document's own tests) the align
// command does nothing.

#include <functional>

class tErd;
class tErdObj;

// Runs "Align" for the diagram's marked objects against the reference object (null: none).
using tAlignDialogRunner = std::function<void(tErd& diagram, tErdObj* reference)>;

// Installs the runner (an empty function removes it); answers the runner it replaced.
tAlignDialogRunner set_align_dialog_runner(tAlignDialogRunner runner);
// Runs the installed runner; nothing without one.
void run_align_dialog(tErd& diagram, tErdObj* reference);
