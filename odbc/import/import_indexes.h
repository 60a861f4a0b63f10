#pragma once
// The import of a table's catalog indexes into its entity: the primary index decided, index
// records made or updated with their members through the index-key parser, unique constraints
// made alternate keys, and the entity's indexes and alternate keys the database no longer has
// removed. Called by the program's importer after the table's entity was imported, and by the
// reverse side of synchronisation for a single table.
//
// Owner: the caller keeps the model and the list; nothing here keeps a reference after the call.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tOdbcIndex;
class tOdbcIndexList;

// 1, or 0 when no entity has the identifier. In attach mode unique constraints are not imported
// and every index the catalog lacks is deleted; otherwise primary indexes and the foreign indexes
// of relationships stay (the latter with a line in the messages window).
// A new index or alternate key the model has no identifier left for is not made: it is named in the
// messages window and exhausted (when given) becomes ID_IDX or ID_AK.
int32_t import_indexes(tDataModel* model, int32_t entityId, tOdbcIndexList* indexes, int32_t percent,
                       const tStr& tableName, bool attach, int32_t* exhausted = nullptr);

// The entity's alternate key of the item's name, made when missing, over the fields the item's
// columns name (a column that is no field of the entity adds nothing).
void import_unique_constraint(tDataModel* model, int32_t entityId, tOdbcIndex* index,
                              int32_t* exhausted = nullptr);
