#pragma once
// The rules every catalog import shares: the option text of a catalog item written into a
// dictionary record by field name, the references to storage entries and table spaces, the
// IMPORTED marks of a reverse-engineering run and the deletion of relationships as if their
// children had been imported. None of them shows a message.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tTableDescr;

// Writes the pairs of the option text (name, value, each ended by the text's last character)
// into the record's fields of those names. A "^n" prefix before a name chooses the mode: 1 writes
// only into an empty field, 2 only a non-empty value, anything else always; ENUMTYPE of a field
// record is merged with the field's display texts. The record's own identifier and its internal
// references (IDENTIFIER, I_*) are never written, a value that is the catalog's missing-value
// marker leaves the field alone, and a name the record lacks writes nothing.
// A line of the messages window (the ODBC host's): the text with its line end, so that the lines
// of one run never run together.
void add_message_line(const tStr& text);

void apply_catalog_attributes(tDataModel* model, tDescriptor* record, const tStr& options);

// The record of the set whose physical name (PH_NAME) is the catalog name, compared trimmed and
// upper-cased; 0 when none. The importers look there after the name, so that an object the user
// renamed in the model is updated under the name the database keeps rather than made twice.
int32_t find_physical_name(tTableDescr* set, const tStr& name);

// I_STORAGE (kind "G") or I_TSPACE (kind "P") := the IDENTIFIER of the entry of that name; an
// empty or unknown name leaves the reference as it is.
void set_storage_reference(tDataModel* model, tDescriptor* record, const tStr& name, const tStr& kind);

// The storage entry (kind "G") of that name, appended when the model has none; an empty name
// makes nothing.
void ensure_storage_entry(tDataModel* model, const tStr& name);

// The entity's IMPORTED by the MATCH_KEYS letter: "A" marks it and its migrated fields, "F" marks
// it when it is the child of no relationship and unmarks it otherwise, "N" unmarks it; any other
// letter changes nothing.
void set_imported_marks(tDataModel* model, char matchKeys, int32_t entityId);

// Deletes every relationship whose parent is the entity with drop_relation_as_imported.
void drop_parent_relations(tDataModel* model, int32_t entityId);

// Deletes the relationship while its child counts as imported, so that the child keeps the keys
// it has; the child's IMPORTED is then what it was before (a blank when it was empty).
void drop_relation_as_imported(tDataModel* model, tDescriptor* relation);

// I_RULE := the IDENTIFIER of the model's rule of that name (an empty name clears it, an unknown
// one leaves it); a default text "^name" names a default object (I_DEFAULT, E_DEFAULT cleared),
// any other text is an expression (E_DEFAULT, I_DEFAULT cleared), an empty one clears both.
void set_rule_and_default(tDataModel* model, tDescriptor* row, const tStr& ruleName, const tStr& defaultText);
