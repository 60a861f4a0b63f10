#pragma once
// The copy of one relationship between two entities pasted in the same operation: its
// sub-category (one new sub-category per source sub-category over the operation), its
// referential-integrity settings fitted to the target system, its foreign-key links matched by
// field (through the fields the entity pastes made, else by name) and its foreign index. The only messages
// are those of the relationship's creation.

#include <cstdint>

#include "dictionary/notices/paste_numbers.h"
#include "odbc/paste/paste_keys.h"

class tDataModel;

// Copies the source model's relationship into the target model. numbers holds the entities
// pasted so far (source and new, position by position) and the sub-categories this copy made;
// the sub-category lists grow. Answers the new relationship's identifier, 0 when it was not
// copied (its parent or child not pasted, an object-typed parent key between systems, or the
// creation refused); made gets the new ends and sub-categories (all 0 when not copied).
int32_t paste_relation(tDataModel* target, int32_t sourceRelationId, tDataModel* source,
                       tPasteNumbers& numbers, tPastedRelation& made);

// The same, the foreign-key links paired through `fields`, the fields the entity pastes of the
// operation made (by new entity): exact where two source names were fitted to one name. A link
// field of an entity the map lacks is matched by name, as above.
int32_t paste_relation(tDataModel* target, int32_t sourceRelationId, tDataModel* source,
                       tPasteNumbers& numbers, tPastedRelation& made, const tPastedFieldsByEntity& fields);
