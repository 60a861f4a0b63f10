#pragma once
// The name a key's member field has in the database during one comparison pass. A field is
// paired with its column by NAME, else by its physical name (the field comparison's rule), so a
// field renamed in the model is still the member of every key, index and foreign key over its
// column: the keys compare equal and hold while the script renames the column in place.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;

// The column of `columns` the field (a DDFLD record) pairs with: its NAME when a column has that
// name, else the column named as its physical name; its NAME when it pairs with none. Names
// compare under the model's case rule.
tTmpStr member_column_name(tDataModel* model, tDescriptor* field, const std::vector<std::string>& columns);

// The same for the entity's field of that NAME; the name itself when the entity has no such field.
tTmpStr member_column_name(tDataModel* model, int32_t entityId, const tStr& fieldName,
                           const std::vector<std::string>& columns);

// The trimmed pieces of a column list joined by `separator` (none for a blank text).
std::vector<std::string> split_member_list(const std::string& text, char separator = ',');

// An object of the model (a DDENT or DDFLD record) paired with the database's object by its NAME
// while its physical name names another that the database no longer has (a rename whose script
// stopped after renaming it, the names never taken): the physical name becomes the database's,
// so that the next script addresses the object by the name it has there. The caller has seen
// that nothing of the physical name is left.
void keep_database_name(tDataModel* model, tDescriptor* record, const tStr& modelName,
                        const tStr& databaseName);
