#pragma once
// The field comparison of a synchronisation pass over a column list already read: the walk that
// tDataModel::CompareFields runs once the database's columns of the table are in hand. Kept apart
// so that the rules can be shown on a column list made in memory.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tOdbcColList;
class tRenameDataList;
class tSyncEntity;

// The database system's flags the walk reads: S_DOMAIN, S_RULE, S_DEFAULT, S_VIRTUAL, S_TYPE_OBJ.
struct tFieldCompareFlags {
  bool domains = false;
  bool rules = false;
  bool defaults = false;
  bool virtualFields = false;
  bool objectTypes = false;
};

// Compares the fields of the entity with the columns and adds the differences under the table
// node; the columns no field took exist only in the database. The list itself is left as it is,
// and the model's current object at 0. A null list is an empty one; null rename lists hold no
// pairs.
void compare_entity_fields(tDataModel* model, int32_t entityId, tOdbcColList* columns,
                           const tFieldCompareFlags& flags, tSyncEntity* tableNode, const tStr& owner,
                           tRenameDataList* domainRenames, tRenameDataList* defaultRenames,
                           tRenameDataList* ruleRenames);
