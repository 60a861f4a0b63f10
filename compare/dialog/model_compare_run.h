#pragma once
// The model agent's comparison with another model, over the program's windows: the selection of
// what to compare, the build, and the compare dialog over its result.

#include <cstdint>

class tErd;
class tErdAgent;
class tWindow;

// Compares the model of `self` (the current model) with the model of `other` (an archive of it
// when `flag` is not 0): the selection dialog over the parent first, then the build; when it found
// differences, the compare dialog runs modally and the main window's active child is redrawn.
// `differences` tells whether the comparison found any, `changed` whether a merge changed a
// model. False when the user cancelled the selection (or either agent has no model): nothing was
// compared.
bool run_model_compare(tWindow* parent, tErdAgent* self, tErdAgent* other, tErd* diagram, int32_t flag,
                       bool& differences, bool& changed);
