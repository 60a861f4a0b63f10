#pragma once
// The import of a catalog foreign key into the model as a relationship between two entities the
// model already holds. Called by the program's importer for every foreign key reverse
// engineering reads, and by the reverse side of synchronisation for a single one.
//
// Owner: the caller keeps the model and the item; nothing here keeps a reference after the call.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tOdbcRelation;

// Makes or updates the relationship of the foreign key. Nothing happens when either table is not
// an entity of the model (in attach mode: an entity attached through the connection), when a
// column pair names a missing field, or when a parent column is not a key field of the parent.
// A relationship between the same entities over the same child fields is updated (names, rules
// the system declares) instead of made twice; a new one links the existing child fields to the
// parent key without migrating anything. A new one the model has no identifier left for is not
// made: it is named in the messages window and exhausted (when given) becomes ID_REL.
void import_relationship(tDataModel* model, tOdbcRelation* relation, int32_t percent, const tStr& connection,
                         bool attach, int32_t* exhausted = nullptr);

// The IDENTIFIER of the parent entity's relationship into the child entity whose links hold
// every child column of the foreign key (names compared upper-cased); -1 when none.
int32_t find_imported_relationship(tDataModel* model, int32_t parentId, int32_t childId,
                                   tOdbcRelation* relation);
