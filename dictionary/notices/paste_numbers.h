#pragma once
// What a paste of records from another open model keeps while it runs: the entity numbers it
// has mapped so far (source and new, position by position, duplicates allowed) and two lists the
// relationship copy keeps for itself; and what the copy of one relationship made.

#include <cstdint>

#include "foundation/num_list.h"

struct tPasteNumbers {
  tNumList sourceEntities{false};
  tNumList newEntities{false};
  tNumList sourceKept{false};  // the relationship copy's own
  tNumList newKept{false};
};

// Every number is 0 when the relationship was not copied; the two sub-category numbers are 0
// for a relationship without sub-category.
struct tPastedRelation {
  int32_t relation = 0;
  int32_t parent = 0;
  int32_t child = 0;
  int32_t sourceSubCategory = 0;
  int32_t subCategory = 0;
};
