#pragma once
// The paste of an entity copied from another open model (or from the same one): a new entity of
// the target model with its fields, the named objects they use, its indexes, alternate keys and,
// within one database system, its constraints and triggers. Names are fitted to the target's
// system and made free there; nothing is asked of the user. The source model is only read.

#include <cstdint>

#include "odbc/paste/paste_keys.h"

class tDataModel;
class tEntityFieldsDescr;
class tFieldDescr;

// The IDENTIFIER of the new entity of `target` made from the source model's entity
// `sourceEntityId`; 0 when nothing was pasted (no such entity, an attached table into an SQL
// model, or the new entity could not be stored: then nothing of it exists in the target).
int32_t paste_entity(tDataModel* target, tDataModel* source, int32_t sourceEntityId);

// The same; `made` (when not null) gets what the paste made from what: the new fields and
// indexes by their source objects (empty when nothing was pasted).
int32_t paste_entity(tDataModel* target, tDataModel* source, int32_t sourceEntityId, tPastedEntity* made);

// Appends one field made from `sourceField` (a field of `source`) to `newFields`, the fields of
// the new entity `newEntityId` of `target`: attributes, a free name and, between models, its type
// and its domain, default, rule and sequence carried by name. `noConversion`: same system (or
// an attached source), names and types are kept as they are. `rules` and `sequences`: the target
// system's S_RULE and S_SEQUENCE. Answers the new field's identifier, 0 when none was made: the
// caller's one sure way from the source field to its copy, whose name may carry a counter.
int32_t paste_field(tDataModel* target, tFieldDescr* sourceField, tEntityFieldsDescr* newFields,
                    bool noConversion, tDataModel* source, int32_t newEntityId, bool rules, bool sequences);
