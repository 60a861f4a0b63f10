#pragma once
// The import of the database's code and storage objects into a model: rules and defaults,
// procedures and functions, views, storage entries and table spaces, sequences. Each finds the
// model's object of the catalog name, makes it when missing (meta-dictionary defaults first),
// writes the catalog's attributes and its option text. None deletes what the database lacks.
//
// The items stay the caller's; the model is used, not kept.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tOdbcCodeObject;
class tOdbcItem;

// A rule (isDefault false) or a default of the model.
void import_rule_default(tDataModel* model, tOdbcCodeObject* item, bool isDefault);
void import_procedure(tDataModel* model, tOdbcCodeObject* item);
// The view's IDENTIFIER, 0 when there is none (missing and createMissing clear, or not made);
// created tells whether it was made. A view whose statement the model generates keeps it.
int32_t import_view(tDataModel* model, tOdbcCodeObject* item, bool& created, bool createMissing);
// kind: 'G' a storage entry, 'P' a table space.
void import_storage_item(tDataModel* model, tOdbcItem* item, char kind);
void import_sequence(tDataModel* model, tOdbcItem* item);
