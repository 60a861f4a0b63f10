#pragma once
// The referential-integrity dialog of one relationship, as the diagram's line command reaches
// it: the dialog lives with the code generators, far above the diagram, so the program installs
// its runner at start-up. With none installed (headless runs, the diagram's own tests) the
// command does nothing.

#include <cstdint>

class tDataModel;
class tWindow;

// Runs the dialog modally for the relationship of that IDENTIFIER over the parent window and
// answers the dialog's result.
using tRiDialogRunner = int32_t (*)(tWindow* parent, tDataModel* model, int32_t relationId);

// The one installed runner of the program (null: none); the installer assigns it.
inline tRiDialogRunner& ri_dialog_runner() {
  static tRiDialogRunner runner = nullptr;
  return runner;
}
