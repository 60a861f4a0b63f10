#pragma once
// The diagram elements' context-menu commands that need a window of a kind
// (dictionary/notices/missing_windows.h), with their captions; each element's menu greys its own.

#include <vector>

#include "dictionary/notices/missing_windows.h"

const std::vector<tMissingCommand>& diagram_missing_commands();
