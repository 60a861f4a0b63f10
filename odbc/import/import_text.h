#pragma once
// Small text helpers of the importers: catalog names compared trimmed and upper-cased.

#include <string>

#include "foundation/string.h"

namespace import_text {

std::string trimmed(const tStr& text);  // without leading and trailing blanks and tabs
std::string upper(const tStr& text);    // trimmed, then upper-cased (ASCII)

}  // namespace import_text
