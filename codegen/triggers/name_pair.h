#pragma once
// Pairs of names (a table and a column, a trigger and its table ...) as the database
// synchronisation collects them from a database's catalog, stored upper-cased, and the lookup it
// compares the model's names with.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

struct tNamePair {
  tString first;
  tString second;
};

// The 1-based position of the first pair whose texts equal the names trimmed and upper-cased
// (the stored texts are compared as they are); 0 when there is none.
int32_t find_name_pair(const std::vector<tNamePair>& pairs, const tStr& first, const tStr& second);
