#pragma once
// The import of the database's domains and user-defined object types into a model, done before
// the tables so that columns of such types find them. A domain keeps the catalog's type name and
// takes the base type of the model's system for it; a domain whose type changes takes the
// fields that use it along, unless a key field would end on a type that cannot be indexed.
//
// The items stay the caller's; the model is used, not kept.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tOdbcColumn;
class tOdbcObjectType;
class tOdbcObjectTypeElementList;

// Message of the refused type change (domain name).
constexpr uint32_t kDomainKeyTypeMessage = 32124;

void import_domain(tDataModel* model, tOdbcColumn* domain);
// The data object type of the name, made when missing, so that types may refer to each other.
void declare_object_type(tDataModel* model, const tStr& typeName);
// True when the change can affect object-typed keys (the model's key object attributes must be
// recomputed).
bool import_object_type(tDataModel* model, tOdbcObjectType* type, tOdbcObjectTypeElementList* elements);
// The type of a data object type or element record: a base type of the model's system (its
// length and decimals where they are editable), else a data object type of that name; neither:
// the record keeps what it had.
void set_imported_element_type(tDataModel* model, const tStr& typeName, long length, long precision,
                               long decimals, tDescriptor* record);
