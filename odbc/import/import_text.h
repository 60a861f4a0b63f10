#pragma once
// A small text helper of the importers: catalog texts compared and written trimmed. Names are
// compared in foundation's upper_trimmed form.

#include <string>

#include "foundation/string.h"

namespace import_text {

std::string trimmed(const tStr& text);  // without leading and trailing blanks and tabs

}  // namespace import_text
