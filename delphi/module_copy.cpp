/*
 * Copies a module in two passes. The first appends the module record, its entries and their
 * fields, taking master links and lookups over with the source's identifiers and noting each old
 * and new identifier in parallel lists. The second walks the finished copy and translates those
 * links through the lists. The text helpers skip a column the record does not have, so reading one
 * gives an empty text and writing one does nothing.
 */
#include "delphi/module_copy.h"

#include <vector>

#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"

namespace {

// Reads any column as text, numeric links included, so a value can be handed to put_text
// unchanged.
tTmpStr text_of(tDescriptor* record, const char* field) {
  tString value;
  const int32_t handle = record->FindText(field);
  if (handle > 0) record->GetField(value, handle);
  return value;
}

void put_text(tDescriptor* record, const char* field, const tStr& value) {
  const int32_t handle = record->FindText(field);
  if (handle > 0) record->PutField(value, handle);
}

// The records of a keyed set, in its order, taken before anything is appended to the table.
std::vector<int32_t> records_of(tTableDescr* rows) {
  std::vector<int32_t> records;
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) records.push_back(record);
  return records;
}

// Whether the meta dictionary marks the entry column as one the user or the program fills in:
// those are what a copied entry takes over.
bool is_copied_entry_column(int32_t fieldNumber) {
  // The column's number in the entry's descriptor is used as its number in the dictionary's DDPTQ
  // description, so the two must count columns alike.
  tMetaRecordDescr row("DDPTQ", fieldNumber, tStr(""));
  const tString category(row.Column("CATEGORY").Trim());
  return category == tStr("M") || category == tStr("U");
}

// Replaces a link field's value by the copy's when it names a copied record.
void repoint(tDescriptor* record, const char* field, const tNumList& from, const tNumList& to) {
  int32_t value = 0;
  const int32_t handle = record->FindText(field);
  if (handle <= 0 || !record->GetFieldLong(value, handle) || value <= 0) return;
  // With from 4, 9 and to 21, 22 a link to 9 is found at index 1 and becomes 22. A link to 5 is
  // not in the list and keeps its value, as does an unset link of 0.
  const int32_t index = from.IndexOf(value);
  if (index >= 0) record->PutFieldLong(to.Get(index), handle);
}

}  // namespace

int32_t delphi_module_record(tDataModel* model, int32_t moduleId) {
  tTableDescr* table = object_table_of(model, kDdPdm);
  if (table == nullptr || moduleId <= 0) return -1;
  tRef<tTableDescr> rows(new tTableDescr(table));
  // The seek depends on the DDPDMID tag being selected; a missing tag and an identifier that is
  // not found both end as -1.
  const int32_t record = rows->SelectTag("DDPDMID") ? rows->SeekNumber(static_cast<double>(moduleId)) : -1;
  return record > 0 ? record : -1;
}

int32_t copy_delphi_module(tDataModel* model, int32_t sourceModuleId, const tDelphiModuleNames& names) {
  // Looked up before the append, so an unknown source id returns 0 without leaving a new module
  // record behind.
  const int32_t sourceRecord = delphi_module_record(model, sourceModuleId);
  if (sourceRecord <= 0) return 0;
  tRef<tDelphiModulesDescr> modules(new tDelphiModulesDescr(model));
  tRef<tDelphiModuleDescr> source(new tDelphiModuleDescr(model, sourceRecord));
  const tString inheritFrom(text_of(source.Get(), "INHERIT_MF"));
  const int32_t copyRecord = modules->Append();
  if (copyRecord <= 0) return 0;
  tRef<tDelphiModuleDescr> copy(new tDelphiModuleDescr(model, copyRecord));
  put_text(copy.Get(), "NAME", names.name);
  put_text(copy.Get(), "UNIT", names.unit);
  put_text(copy.Get(), "P_NAME", names.parentName);
  put_text(copy.Get(), "P_UNIT", names.parentUnit);
  copy->PutFieldLong(names.type, copy->FindText("TYPE"));
  put_text(copy.Get(), "INHERIT_MF", inheritFrom);
  copy->Flush();
  const int32_t copyId = copy->GetIdentifier();

  // The n-th old identifier maps to the n-th new one.
  tNumList oldEntries(false);
  tNumList newEntries(false);
  tNumList oldFields(false);
  tNumList newFields(false);
  tRef<tDelphiTablesDescr> sourceEntries(new tDelphiTablesDescr(model, sourceModuleId));
  // The module id is not written into the entries here: they belong to the copy because they are
  // appended through a set keyed by copyId.
  tRef<tDelphiTablesDescr> copyEntries(new tDelphiTablesDescr(model, copyId));
  for (int32_t entryRecord : records_of(sourceEntries.Get())) {
    tRef<tDelphiTableDescr> entry(new tDelphiTableDescr(model, entryRecord));
    const int32_t newRecord = copyEntries->Append();
    // The entry is skipped with its fields and gets no pair in the lists, so copied links to it go
    // on naming the source's record.
    if (newRecord <= 0) continue;
    tRef<tDelphiTableDescr> entryCopy(new tDelphiTableDescr(model, newRecord));
    entryCopy->PutFieldLong(entry->GetEntityId(), entryCopy->FindText("I_ENTITY"));
    const int32_t columns = entry->Count();
    for (int32_t field = 1; field <= columns; ++field) {
      if (!is_copied_entry_column(field)) continue;
      tString value;
      if (entry->GetField(value, field)) entryCopy->PutField(value, field);
    }
    // Written apart from the loop above, so the link and its path are taken over whatever category
    // the dictionary gives their columns. I_MASTER still names the source's entry until the second
    // pass.
    put_text(entryCopy.Get(), "I_MASTER", text_of(entry.Get(), "I_MASTER"));
    put_text(entryCopy.Get(), "REL_LIST", text_of(entry.Get(), "REL_LIST"));
    entryCopy->Flush();
    // Both lists grow together, here and for the fields; a push to only one would shift every
    // later pair and send links to the wrong record.
    oldEntries.Push(entry->GetIdentifier());
    newEntries.Push(entryCopy->GetIdentifier());

    tRef<tDelphiFieldsDescr> fields(entry->GetFields());
    tRef<tDelphiFieldsDescr> fieldCopies(new tDelphiFieldsDescr(model, entryCopy->GetIdentifier()));
    if (!fields) continue;
    for (int32_t fieldRecord : records_of(fields.Get())) {
      tRef<tDelphiFieldDescr> delphiField(new tDelphiFieldDescr(model, fieldRecord));
      const int32_t copiedRecord = fieldCopies->Append();
      if (copiedRecord <= 0) continue;
      tRef<tDelphiFieldDescr> fieldCopy(new tDelphiFieldDescr(model, copiedRecord));
      for (const char* name : {"NAME", "I_FIELD", "NUMBER", "REL_LIST", "I_LOOKUP"})
        put_text(fieldCopy.Get(), name, text_of(delphiField.Get(), name));
      // The flags pass through the descriptor's own reading and are stored as plain T or F, not as
      // the source's raw text.
      put_text(fieldCopy.Get(), "READ_ONLY", tStr(delphiField->IsReadOnly() ? "T" : "F"));
      put_text(fieldCopy.Get(), "VISIBLE", tStr(delphiField->IsVisible() ? "T" : "F"));
      fieldCopy->Flush();
      oldFields.Push(delphiField->GetIdentifier());
      newFields.Push(fieldCopy->GetIdentifier());
    }
  }

  // Links inside the copy go to the copy once every record of it exists: a lookup may name a
  // field of an entry that comes later in the order.
  tRef<tDelphiTablesDescr> copied(new tDelphiTablesDescr(model, copyId));
  for (int32_t entryRecord : records_of(copied.Get())) {
    tRef<tDelphiTableDescr> entry(new tDelphiTableDescr(model, entryRecord));
    tRef<tDelphiFieldsDescr> fields(entry->GetFields());
    if (fields) {
      for (int32_t fieldRecord : records_of(fields.Get())) {
        tRef<tDelphiFieldDescr> delphiField(new tDelphiFieldDescr(model, fieldRecord));
        repoint(delphiField.Get(), "I_LOOKUP", oldFields, newFields);
        delphiField->Flush();
      }
    }
    // If entry 4 was copied to 21 and entry 9 to 22, and 9 had 4 as its master, then 22 still
    // holds 4 here and now gets 21.
    repoint(entry.Get(), "I_MASTER", oldEntries, newEntries);
    entry->Flush();
  }
  return copyId;
}
