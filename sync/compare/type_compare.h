#pragma once
// The user-defined type comparison of a synchronisation pass over a type list already in hand:
// the walk tDataModel::CompareObjectTypes runs once the reader gave the database's object types,
// with the attributes and methods of each type read through a reader of its own. Kept apart so
// that the rules can be shown on lists made in memory.

#include <cstdint>
#include <functional>

#include "foundation/string.h"

class tDataModel;
class tOdbcObjectTypeList;
class tOdbcObjectTypeElementList;
class tOdbcSync;
class tSyncParent;

// The attributes (methods false) or the methods of one database type; the caller owns the list;
// null counts as an empty one.
using tTypeElementReader = std::function<tOdbcObjectTypeElementList*(const tStr& typeName, bool methods)>;

// The model's types in NUMBER order against the list (null: an empty one): a type without
// database type one NotInDb node; a matched pair a node (kind "User Type") only when something
// differs: NAME, CODE (object types, normalised), SPEC (collection types, the whole "TYPE x AS
// ..." texts without regard to case), OBJ_TYPE (the category differs: no other comparison can
// follow, nor can a script convert it), and one child per differing attribute or method. With
// an owner other than "" and "%" a type of another owner takes no part. The list is left as it
// is; the counter advances per compared type.
void compare_object_type_list(tDataModel* model, tOdbcObjectTypeList* types, const tTypeElementReader& reader,
                              const tStr& owner, tOdbcSync* root, double& count, double total);

// The elements of the model's type against the database's attributes followed by its methods
// (either null: empty), as children of the type's node. The model's current object is 0 after.
void compare_object_type_element_list(tDataModel* model, int32_t typeId,
                                      tOdbcObjectTypeElementList* attributes,
                                      tOdbcObjectTypeElementList* methods, tSyncParent* typeNode);
