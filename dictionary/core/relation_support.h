#pragma once
// Helpers shared by the dictionary descriptors (relationships, foreign-key links, indexes, domains
// and the objects of an entity): fields of any record or composite read and written by name, the
// model's tables by position, 5-character identifier keys, name templates filled without printf,
// and collect_field_longs.

#include <cstdint>

#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;
class tTableDescr;

// The model's open table at that position (its root descriptor), or null.
tTableDescr* model_table(tDataModel* model, int32_t index);

// The named field's text trimmed of blanks and tabs; "" when the record is null or has no such
// field.
tTmpStr field_text(tDescriptor* record, const char* name);
// The named field's text as stored, blanks and line ends kept (template code, say); "" when the
// record is null or has no such field.
tTmpStr stored_field_text(tDescriptor* record, const char* name);
// The named field read as a number; 0 when it cannot be read.
int32_t field_long(tDescriptor* record, const char* name);
// The first character of the trimmed text; a blank for an empty or missing field.
char field_letter(tDescriptor* record, const char* name);
// True when the first character is "T".
bool field_is_true(tDescriptor* record, const char* name);
// Writes by name; false when the record is null, has no such field or refuses the value.
bool put_field_text(tDescriptor* record, const char* name, const tStr& value);
bool put_field_long(tDescriptor* record, const char* name, int32_t value);

// An identifier as a key text: decimal, right-aligned with blanks to 5 characters.
tTmpStr id_key(int32_t id);

// A name template filled with a name: "%s" (or "%S") becomes the name, every other character
// stays as written. Templates come from data that users may edit, so they never reach printf.
tTmpStr fill_name_template(const tStr& pattern, const tStr& name);

// Walks the descriptor from First with Skip and pushes the named field of every item, read as a
// number, onto the list (a unique list keeps each value once); with a maximum above 0 it stops
// after that many items. Takes a reference on the descriptor for the walk, so a descriptor made
// for the call is freed by it.
void collect_field_longs(tDescriptor* descr, const char* fieldName, tNumList& list, int32_t maximum);

// The first character of a text, a blank for an empty one.
char first_letter(const tStr& text);

class tEntityDescr;
class tFieldDescr;
class tIndexDescr;
class tRelationDescr;

// The stored object with that identifier as its record class (new, count 0; the caller takes
// the first reference), or null when there is none.
tEntityDescr* new_entity_by_id(tDataModel* model, int32_t id);
tFieldDescr* new_field_by_id(tDataModel* model, int32_t id);
tIndexDescr* new_index_by_id(tDataModel* model, int32_t id);
tRelationDescr* new_relation_by_id(tDataModel* model, int32_t id);
// The record number of the identifier in the cached table of the slot, -1 when none.
int32_t record_of_id(tDataModel* model, int32_t slot, int32_t id);
// A plain record over the row of the identifier in the cached table of the slot, or null.
tDescriptor* new_row_by_id(tDataModel* model, int32_t slot, int32_t id);
