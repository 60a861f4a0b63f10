#pragma once
// The integrity check of a model's entities (the checks themselves are operations of
// tDataModel): result codes, and the reduction of an index key to its identifiers.

#include <cstdint>

#include "foundation/string.h"

// Result codes of a check and of a whole run; runs combine them with "and".
inline constexpr int32_t kIntegrityClean = 3;
inline constexpr int32_t kIntegrityWarnings = 1;
inline constexpr int32_t kIntegrityErrors = 0;

// The identifiers of a key text that are no function names, each followed by a blank; a text
// that ends between identifiers adds one more blank ("UPPER(NAME)+STR(ID,5)" gives "NAME ID  ").
tTmpStr key_identifiers(const tStr& text);
