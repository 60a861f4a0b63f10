#pragma once
// The primary key and index comparisons of a synchronisation pass over what the catalog readers
// already gave: the walks that tDataModel::ComparePrimaryKey and tDataModel::CompareIndexes run
// once the table's key and index list are in hand. Kept apart so that the rules can be shown on a
// key and an index list made in memory.
//
// The index list is the pass's, read once per table and handed on in this order: the primary key
// comparison reads it and takes nothing; the index comparison takes out (detaches) every entry a
// model index matched; what is left (unique constraints, the primary-key entry, plain indexes it
// reported as unknown to the model) is for the alternate key comparison.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tOdbcIndex;
class tOdbcIndexList;
class tOdbcPK;
class tSyncEntity;

// The entity's key columns against the database key (null: a key without columns) and its primary
// index against the entry of the list that carries the key; the list (null: none) is left as it is.
void compare_primary_key(tDataModel* model, int32_t entityId, bool hasStorage, bool hasTableSpaces,
                         tOdbcPK* key, tSyncEntity* tableNode, tOdbcIndexList* indexes);
// The entity's indexes against the plain entries of the list (null: an empty one).
void compare_entity_indexes(tDataModel* model, int32_t entityId, bool hasStorage, bool hasTableSpaces,
                            tSyncEntity* tableNode, tOdbcIndexList* indexes);
// The table space and storage of a model index (primary index, index, alternate key) against its
// database entry, each only where the system has it: a model name that is set and differs (exactly)
// from the entry's gives the property I_TSPACE (I_STORAGE) on the node (kind, name, objectId).
// An identifier that names nothing is no name.
void compare_index_spaces(tDataModel* model, tDescriptor* record, const tOdbcIndex& entry, bool hasStorage,
                          bool hasTableSpaces, tSyncEntity* tableNode, const tStr& kind, const tStr& name,
                          int32_t objectId);
