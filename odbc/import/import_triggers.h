#pragma once
// The import of a table's triggers and check constraints into its entity: the entity's set is
// made equal to the catalog's (records created or updated, those the catalog lacks deleted),
// except that the entity's automatic triggers are never deleted.
//
// The lists stay the caller's; the model is used, not kept.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tOdbcConstraintList;
class tOdbcTriggerList;

// position: the progress window's position (0 to 100) for the table; tableName names it there.
void import_triggers(tDataModel* model, int32_t entityId, tOdbcTriggerList* triggers, int32_t position,
                     const tStr& tableName);
void import_constraints(tDataModel* model, int32_t entityId, tOdbcConstraintList* checks, int32_t position,
                        const tStr& tableName);
