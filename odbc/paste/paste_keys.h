#pragma once
// The copy of the objects that belong to a pasted entity: its indexes (not the primary one,
// which the new entity's insert makes, nor the foreign ones, which the relationship copy
// matches), its alternate keys, its constraints and its triggers. Each appends one record to the
// new entity's set, carries the attributes over, gives the object a name the target system
// accepts (free where the system needs it free) and ties it to the new entity's fields: to the
// copy the entity paste made of each source field, or, for a source field it did not paste (the
// number key of a number-based entity), to the new field of its name. Nothing is reported: a
// reference that cannot be matched is dropped.

#include <cstdint>
#include <map>

class tAlternatesDescr;
class tConstraintsDescr;
class tDataModel;
class tDescriptor;
class tEntityFieldsDescr;
class tEntityIndexesDescr;

// The target system's settings the copies follow (its IND_U_TAB, CST_U_TAB, S_STORAGE and
// S_TABLESPA, true when "T"), read once by the entity paste.
struct tPasteKeyFlags {
  bool indexNamesPerTable = false;       // index and alternate-key names free within the entity
  bool constraintNamesPerTable = false;  // constraint names free within the entity
  bool storages = false;                 // the target has storages (I_STORAGE)
  bool tableSpaces = false;              // the target has table spaces (I_TSPACE)
};

// The fields of a pasted entity by the source fields they were made from (source field identifier
// to new field identifier), as the field paste answered them. Names cannot stand in for it: two
// source names may fit to one name in the target, told apart there by a counter.
using tPastedFields = std::map<int32_t, int32_t>;

// The fields of each entity pasted in one operation, by the new entity's identifier.
using tPastedFieldsByEntity = std::map<int32_t, tPastedFields>;

// What one entity paste made from what: its fields (as above) and its indexes (source index
// identifier to new index identifier; an index left out has no entry).
struct tPastedEntity {
  tPastedFields fields;
  std::map<int32_t, int32_t> indexes;
};

// The identifier of the new entity's field (newFields) made from the source model's field: its
// copy by `pasted`; for a source field that was not pasted (the number key of a number-based
// entity) the field find_pasted_field finds, but never the copy of another source field. 0 when
// there is none.
int32_t pasted_field_id(tDataModel* target, tEntityFieldsDescr* newFields, tDataModel* source,
                        int32_t sourceFieldId, const tPastedFields& pasted);

// The record (in newFields, the fields of a pasted entity of `target`) of the field that bears the
// source model's field's name: the one of the same name, else, between systems, the one of the
// name fitted to the target's system as the field paste fits it (cut and cleaned). -1 when none.
// A lookup by name only: where the entity paste's tPastedFields is at hand, that goes first.
int32_t find_pasted_field(tDataModel* target, tEntityFieldsDescr* newFields, tDataModel* source,
                          int32_t sourceFieldId);

// Appends a copy of the source index to the new entity's indexes. The new index is left out
// when, between models, a member of the source index is an attribute path of an object type, or
// when none of its members has a field in the new entity. `pasted`: the new entity's fields by
// their source fields. Answers the new index's identifier, 0 when none was made.
int32_t paste_index(tDataModel* target, tDescriptor* sourceIndex, tEntityIndexesDescr* newIndexes,
                    bool noConversion, tDataModel* source, tDescriptor* newEntity, bool sourceIsXBase,
                    const tPastedFields& pasted, const tPasteKeyFlags& flags);

// Appends a copy of the source alternate key to the new entity's alternate keys; its columns are
// the new entity's fields of the source columns (by `pasted`), in key order. The new key's
// identifier.
int32_t paste_alternate_key(tDataModel* target, tDescriptor* sourceKey, tAlternatesDescr* newKeys,
                            bool noConversion, tDataModel* source, int32_t newEntityId,
                            const tPastedFields& pasted, const tPasteKeyFlags& flags);

// Appends a copy of the source constraint to the new entity's constraints; its field is the new
// entity's field of the source field (by `pasted`; 0 when there is none). The new identifier.
int32_t paste_constraint(tDataModel* target, tDescriptor* sourceConstraint, tConstraintsDescr* newConstraints,
                         bool noConversion, tDataModel* source, int32_t newEntityId,
                         const tPastedFields& pasted, const tPasteKeyFlags& flags);

// Copies every trigger of the source entity onto the new entity (models of the same system): an
// automatic trigger goes onto the new entity's automatic trigger of its event (left out when
// there is none), any other is appended. Names are made free within the target model.
void paste_triggers(tDataModel* target, tDataModel* source, int32_t sourceEntityId, int32_t newEntityId);
