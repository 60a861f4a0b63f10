/*
 * Carries out what the component dialogs ask for: listing entities, views, entries and fields, and
 * creating, changing or deleting a module's entries. Functions that work on one entry look it up
 * by identifier, change it through a reference-held descriptor and flush it themselves, so no
 * state is left waiting between calls. A module identifier of 0 opens the entries of every module,
 * which is how lookups by identifier work and why the functions that are given a module refuse 0.
 */
#include "delphi/component_rules.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/delphi_text.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "model/data_model.h"

namespace {

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

// Walks the rows of a shared descriptor of the model in the order of the tag, through a clone
// of its own, so that the shared descriptor keeps its tag and position.
template <class tVisit>
void walk_by_tag(tTableDescr* shared, const char* tag, tVisit visit) {
  // A missing shared descriptor counts as one without rows, so the other half of the available
  // list still appears.
  if (shared == nullptr) return;
  tRef<tTableDescr> rows(new tTableDescr(shared));
  rows->SelectTag(tStr(tag));
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(rows.Get(), record));
    // The row descriptor is released after each visit; a visitor must copy what it wants to keep.
    visit(row.Get());
  }
}

// A field the record does not have is passed over silently, because only a handle above 0 is
// written to. The same holds for put_long.
void put_text(tDescriptor* record, const char* field, const tStr& value) {
  const int32_t handle = record->FindText(field);
  if (handle > 0) record->PutField(value, handle);
}

void put_long(tDescriptor* record, const char* field, int32_t value) {
  const int32_t handle = record->FindText(field);
  if (handle > 0) record->PutFieldLong(value, handle);
}

}  // namespace

std::vector<tDelphiAvailableItem> delphi_available_items(tDataModel* model) {
  std::vector<tDelphiAvailableItem> items;
  if (model == nullptr) return items;
  walk_by_tag(model->GetEntitiesDescr(), "DDENTNAM", [&](tDescriptor* row) {
    items.push_back({object_long(row, "IDENTIFIER"), 0, trimmed(object_text(row, "NAME"))});
  });
  walk_by_tag(model->GetLogViewsDescr(), "DDLVWNAM", [&](tDescriptor* row) {
    // The kind is stored with the identifier because the number alone does not tell an entity from
    // a view; add_delphi_entry uses it to choose the lookup and the name field.
    items.push_back(
        {object_long(row, "IDENTIFIER"), 1, tString("(V) ").Concat(trimmed(object_text(row, "V_NAME")))});
  });
  return items;
}

std::vector<tDelphiListItem> delphi_module_entries(tDataModel* model, int32_t moduleId) {
  std::vector<tDelphiListItem> items;
  if (model == nullptr || moduleId <= 0) return items;
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model, moduleId));
  for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
    tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
    if (entry) items.push_back({entry->GetIdentifier(), trimmed(entry->GetName())});
  }
  return items;
}

tDelphiTableDescr* delphi_entry_by_id(tDataModel* model, int32_t entryId) {
  if (model == nullptr || entryId <= 0) return nullptr;
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model, 0));
  bool found = false;
  const int32_t record = all->SeekNumberEx(entryId, found);
  // Both the flag and the record must agree before the record is taken as the entry asked for.
  if (!found || record <= 0) return nullptr;
  return static_cast<tDelphiTableDescr*>(all->GetItem(record));
}

int32_t add_delphi_entry(tDataModel* model, int32_t moduleId, const tDelphiAvailableItem& item,
                         tString& entryName) {
  // Emptied first, so a caller never sees an older name when one of the early returns is taken.
  entryName = tString();
  if (model == nullptr || moduleId <= 0) return 0;
  tRef<tDescriptor> source(item.kind == 1 ? model->GetLogViewById(item.id) : model->GetEntityById(item.id));
  if (!source) return 0;
  const tString name = trimmed(object_text(source.Get(), item.kind == 1 ? "V_NAME" : "NAME"));
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model, moduleId));
  // The name passed in is only the starting point; the name the entry really received comes back
  // through entryName.
  const int32_t record =
      entries->AddEntry(name, object_long(source.Get(), "IDENTIFIER"), entryName, item.kind == 1);
  if (record <= 0) return 0;
  tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
  if (!entry) return 0;
  // The entry's own record is written out before the field entries that belong to it are added.
  entry->Flush();
  entry->AddMissingFields();
  return entry->GetIdentifier();
}

bool remove_delphi_entry(tDataModel* model, int32_t entryId) {
  if (model == nullptr || entryId <= 0) return false;
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model, 0));
  bool found = false;
  const int32_t record = all->SeekNumberEx(entryId, found);
  return found && record > 0 && all->DeleteAt(record);
}

void remove_delphi_module_entries(tDataModel* model, int32_t moduleId) {
  // This check guards other modules' data: with 0 the set below would span every module and the
  // loop would delete all their entries.
  if (model == nullptr || moduleId <= 0) return;
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model, moduleId));
  // Each deletion leaves the set; the first row is always the next one.
  for (int32_t record = entries->First(); record > 0; record = entries->First())
    if (!entries->DeleteAt(record)) break;
}

void add_missing_fields_to_all_entries(tDataModel* model) {
  if (model == nullptr) return;
  std::vector<int32_t> records;
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model, 0));
  // The records are collected before any entry is changed, so that adding field entries cannot
  // disturb the walk that finds them.
  for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) records.push_back(record);
  for (int32_t record : records) {
    tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(all->GetItem(record)));
    if (entry && entry->IsAllFields()) entry->AddMissingFields();
  }
}

std::vector<tDelphiListItem> delphi_entry_field_items(tDataModel* model, int32_t entryId) {
  std::vector<tDelphiListItem> items;
  tRef<tDelphiTableDescr> entry(delphi_entry_by_id(model, entryId));
  if (!entry) return items;
  tRef<tDelphiFieldsDescr> fields(entry->GetFields());
  if (!fields) return items;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    if (!field) continue;
    tString text = trimmed(field->GetEffectiveName());
    // A field with effective name CITY whose looked-up entry is named Customer is shown as
    // Customer.CITY. When that entry no longer exists, the plain CITY stays.
    if (field->GetLookupId() > 0) {
      tRef<tDelphiTableDescr> looked(delphi_entry_by_id(model, field->GetLookupTableId()));
      if (looked) text = trimmed(looked->GetName()).Concat(".").Concat(text);
    }
    items.push_back({field->GetIdentifier(), text});
  }
  return items;
}

bool switch_delphi_entry_kind(tDataModel* model, int32_t entryId, int32_t kind, tString& newName) {
  tRef<tDelphiTableDescr> entry(delphi_entry_by_id(model, entryId));
  if (!entry) return false;
  newName = trimmed(entry->GetName());
  // Any kind other than 1 is treated as a table.
  const bool query = kind == 1;
  // TYPE 1 entries are refused whatever kind is asked for. For the others an unchanged kind ends
  // here too, so asking twice does not rename the entry a second time.
  if (entry->GetType() == 1 || object_flag(entry.Get(), "QUERY") == query) return false;
  const tString className = model->GetSetting(query ? "D_C_QUERY" : "D_C_TABLE");
  const tString pattern = model->GetSetting(query ? "D_N_QUERY" : "D_N_TABLE");
  tRef<tDescriptor> entity(model->GetEntityById(entry->GetEntityId()));
  // Without the entity there is no name to build from: NAME and C_OBJECT stay, newName keeps the
  // present name, and only QUERY is switched.
  if (entity) {
    // The unique name is sought within the entry's own module, so the set is opened for that
    // module and not for all of them.
    tRef<tDelphiTablesDescr> module(new tDelphiTablesDescr(model, entry->GetModuleId()));
    newName =
        module->UniqueEntryName(apply_name_pattern(trimmed(object_text(entity.Get(), "NAME")), pattern));
    put_text(entry.Get(), "NAME", newName);
    put_text(entry.Get(), "C_OBJECT", className);
  }
  put_text(entry.Get(), "QUERY", tStr(query ? "T" : "F"));
  entry->Flush();
  return true;
}

void put_delphi_entry_flag(tDataModel* model, int32_t entryId, const char* field, bool on) {
  tRef<tDelphiTableDescr> entry(delphi_entry_by_id(model, entryId));
  if (!entry) return;
  put_text(entry.Get(), field, tStr(on ? "T" : "F"));
  entry->Flush();
}

void put_delphi_all_fields(tDataModel* model, int32_t entryId, bool on) {
  tRef<tDelphiTableDescr> entry(delphi_entry_by_id(model, entryId));
  if (!entry) return;
  put_text(entry.Get(), "ALL_FIELDS", tStr(on ? "T" : "F"));
  entry->Flush();
  // Runs after the flag has been flushed. Switching the flag off removes no field entries; those
  // already there remain.
  if (on) entry->AddMissingFields();
}

void clear_delphi_master(tDataModel* model, int32_t entryId) {
  tRef<tDelphiTableDescr> entry(delphi_entry_by_id(model, entryId));
  if (!entry) return;
  // The two fields describe one link, so both are cleared before the single flush.
  put_long(entry.Get(), "I_MASTER", 0);
  put_text(entry.Get(), "REL_LIST", tStr(""));
  entry->Flush();
}

void apply_delphi_field_order(tDataModel* model, int32_t entryId, const tNumList& identifiers) {
  if (model == nullptr || entryId <= 0) return;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model, entryId));
  fields->ApplyOrder(identifiers);
}

void move_list_id(tNumList& identifiers, int32_t from, int32_t to) {
  // Places outside the list and a move onto itself leave the list as it is; an empty list
  // therefore refuses every move.
  if (from < 1 || from > identifiers.Count() || to < 1 || to > identifiers.Count() || from == to) return;
  const tNumList::tValue value = identifiers.RemoveAt(from - 1);
  // The target place counts in the list after the removal. With 10, 20, 30, 40 a move from 1 to 3
  // first leaves 20, 30, 40 and then inserts at index 2, giving 20, 30, 10, 40. A move from 4 to 2
  // gives 10, 40, 20, 30.
  identifiers.InsertAt(value, to - 1);
}
