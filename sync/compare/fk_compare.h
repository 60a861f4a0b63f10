#pragma once
// The foreign key comparison of a synchronisation pass over a foreign key list already read: the
// walk that tDataModel::CompareForeignKeys runs once the database's keys of the table are in
// hand. Kept apart so that the rules can be shown on a list made in memory.

#include <cstdint>

class tDataModel;
class tOdbcRelList;
class tSyncEntity;

// Compares the declared foreign keys of the relationships whose child is the entity with the
// keys of the list and adds the differences under the table node (kind "FK"). Every key a
// relationship matched is taken out of the list; with checkMissing the keys left that join two
// tables of the model become NotInModel. A null list is an empty one. hasRestrict: the system
// knows a restrict rule of its own (A_RESTRICT anything but "F"). The model's current object is
// 0 afterwards; a relationship whose key the database knows under another name takes that name
// as its physical name.
void compare_entity_foreign_keys(tDataModel* model, int32_t entityId, tOdbcRelList* keys,
                                 tSyncEntity* tableNode, bool hasRestrict, bool checkMissing);
