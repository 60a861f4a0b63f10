#pragma once
// The check constraint comparison of a synchronisation pass over a constraint list already in
// hand: the walk tDataModel::CompareConstraints runs once the reader gave the table's checks. Kept
// apart so that the rules can be shown on a list made in memory.

#include <cstdint>

class tDataModel;
class tOdbcConstraintList;
class tSyncEntity;

// The entity's check constraints against the list (null: an empty one); the list is left as it is.
void compare_entity_constraints(tDataModel* model, int32_t entityId, tOdbcConstraintList* constraints,
                                tSyncEntity* tableNode);
