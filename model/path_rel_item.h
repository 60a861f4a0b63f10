#pragma once
// tRelItem: what the path graph keeps of one relationship (its ends and the texts its paths are
// described with); tRelList, the collection of them.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/descriptor.h"
#include "model/id_indexed_list.h"

// Made from a relationship record; the ends never change after that, the texts are re-read by
// Refresh. Owned by the path manager's list.
class tRelItem : public tClassX {
 public:
  explicit tRelItem(tDescriptor* relation);
  tRelItem(int32_t id, int32_t parent, int32_t child) : identifier(id), parentId(parent), childId(child) {}

  // Re-reads TITLE, PHRASE and C_PHRASE (trimmed); the identifiers stay.
  void Refresh(tDescriptor* relation);

  int32_t identifier = 0;
  int32_t parentId = 0;  // I_PARENT
  int32_t childId = 0;   // I_CHILD
  tString title;
  tString phrase;       // read from parent to child
  tString childPhrase;  // read from child to parent (C_PHRASE)
};

using tRelList = tIdIndexedList<tRelItem>;
