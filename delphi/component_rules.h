#pragma once
// The rules behind the Components and the Select Tables and Queries dialogs: which entities and
// views a module can take, how an entry is made, removed, switched between table and query
// components, and how its field list and flags are read and written. Headless: every function
// works on the model's Delphi tables (modules, entries, field entries) through their
// descriptors and writes at once; the dialogs only show what these return.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tDelphiTableDescr;
class tNumList;

// One line of the available list: an entity (kind 0) or a view (kind 1) and its shown text.
struct tDelphiAvailableItem {
  int32_t id = 0;
  int32_t kind = 0;
  tString text;  // the entity NAME; "(V) " and the view name for a view
};

// One line of an entry or field list: the record's IDENTIFIER and its shown text.
struct tDelphiListItem {
  int32_t id = 0;
  tString text;
};

// Every entity by name, then every view by name; the model's shared entity and view
// descriptors keep their index.
std::vector<tDelphiAvailableItem> delphi_available_items(tDataModel* model);

// The entries of the module in the order of their module index, shown by NAME.
std::vector<tDelphiListItem> delphi_module_entries(tDataModel* model, int32_t moduleId);

// The entry of the identifier (new, the caller holds it); null when there is none.
tDelphiTableDescr* delphi_entry_by_id(tDataModel* model, int32_t entryId);

// A new entry of the module made from the entity or view of the item, with a field entry for
// every field; its IDENTIFIER (0 when the object or the append failed) and its NAME.
int32_t add_delphi_entry(tDataModel* model, int32_t moduleId, const tDelphiAvailableItem& item,
                         tString& entryName);

// Deletes the entry with its field entries and unlinks its details; false when it is missing.
bool remove_delphi_entry(tDataModel* model, int32_t entryId);

// Deletes every entry of the module; the entries of other modules stay.
void remove_delphi_module_entries(tDataModel* model, int32_t moduleId);

// Gives every entry that takes all fields a field entry for each field it lacks.
void add_missing_fields_to_all_entries(tDataModel* model);

// The entry's field entries in NUMBER order, each shown by its effective name; a lookup field
// whose looked-up entry exists as that entry's NAME, "." and the effective name.
std::vector<tDelphiListItem> delphi_entry_field_items(tDataModel* model, int32_t entryId);

// Switches a table entry (TYPE 0) to a query (kind 1) or a table (kind 0) component: renamed
// after the settings' pattern for its entity and made unique in its module, with the settings'
// class, and QUERY written. False (nothing written) for a query entry, a missing entry or the
// kind it already has; newName is the NAME afterwards.
bool switch_delphi_entry_kind(tDataModel* model, int32_t entryId, int32_t kind, tString& newName);

// Writes a logical field ("DATA_SOURC", "UPDATE_SQL" ...) of the entry as 'T' or 'F'.
void put_delphi_entry_flag(tDataModel* model, int32_t entryId, const char* field, bool on);

// ALL_FIELDS; switched on, the entry gains the field entries it lacks.
void put_delphi_all_fields(tDataModel* model, int32_t entryId, bool on);

// Cuts the entry's master link (I_MASTER 0, REL_LIST empty).
void clear_delphi_master(tDataModel* model, int32_t entryId);

// NUMBER of each of the entry's field entries becomes its 1-based place in the identifiers.
void apply_delphi_field_order(tDataModel* model, int32_t entryId, const tNumList& identifiers);

// Moves the identifier at the 1-based from to the 1-based to, as a list box moves its item.
void move_list_id(tNumList& identifiers, int32_t from, int32_t to);
