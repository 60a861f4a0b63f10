#pragma once
// Text helpers of the Delphi generation: name patterns, relationship paths, Delphi string
// literals, the parameters of a query and their binary list, little-endian hexadecimal.

#include <cstdint>

#include "foundation/string.h"

class tNumList;
class tStringList;

// The pattern with its one "%s" replaced by the value; the value for an empty pattern; the
// pattern itself when it holds "%s" not exactly once. Nothing else of the pattern is read.
tTmpStr apply_name_pattern(const tStr& value, const tStr& pattern);
// The values from the 0-based start on, each in decimal followed by "|".
tTmpStr num_list_to_id_path(const tNumList& list, int32_t start);
// The values of a "|"-ended list of numbers (REL_LIST); a new list the caller owns.
tNumList* id_path_to_num_list(const tStr& path);
// A Delphi literal: runs of text in apostrophes, each apostrophe as #39 outside them.
tTmpStr delphi_quote_text(const tStr& text);
// The names after each ":" of the statement (letters, digits, "_"), in order, repeats kept; a new
// list the caller owns.
tStringList* delphi_query_params(const tStr& sql);
// The hexadecimal parameter list of a query component: "0100", the count, then per name its
// length and each character's code followed by eight zeros.
tTmpStr delphi_params_binary(int32_t count, const tStr* names);
// The value's hexadecimal digits low byte first ("3412" for 0x1234), cut to `digits` (up to 4).
tTmpStr hex_le(int32_t value, int32_t digits);
