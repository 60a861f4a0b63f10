#pragma once
// The comparison of the model's named rules and defaults with those of the database, over an
// object list already read: the walk tDataModel::CompareChecks runs once the reader gave the
// database's rules (defaults). Kept apart so that the rules of the walk can be shown on a list made
// in memory, since a database system without rule and default objects cannot give one.

#include "foundation/string.h"

class tDataModel;
class tOdbcCodeObjectList;
class tOdbcSync;
class tRenameDataList;

// The model's defaults (defaults true) or rules against the list (null: an empty one); the list is
// left as it is. owner is the pass's owner ("" or "%": every owner); count and total are the
// pass's progress counter and total; renames (may be null) receives the renamed objects.
void compare_check_objects(tDataModel* model, tOdbcCodeObjectList* items, bool defaults, const tStr& owner,
                           tOdbcSync* root, double& count, double total, tRenameDataList* renames);
