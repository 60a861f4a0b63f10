/*
 * Loads and stores the name and class texts of one DDPTQ entry and lists the class names a
 * settings field offers. Reading and saving both find the entry through delphi_entry_record and
 * then walk the same field table, so a text added there is loaded and stored alike.
 */
#include "delphi/component_properties.h"

#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"

namespace {

// The edited fields in the order they are written back.
struct tEditedField {
  const char* field;
  tString tDelphiEntryProperties::*text;
};
constexpr tEditedField kEditedFields[] = {
    {"NAME", &tDelphiEntryProperties::objectName},     {"C_OBJECT", &tDelphiEntryProperties::objectClass},
    {"N_UPDSQL", &tDelphiEntryProperties::updateName}, {"C_UPDSQL", &tDelphiEntryProperties::updateClass},
    {"N_DATASR", &tDelphiEntryProperties::sourceName}, {"C_DATASR", &tDelphiEntryProperties::sourceClass},
};

// Hands out a new descriptor that the caller must hold, as both users do with a tRef.
tDelphiTableDescr* entry_by_id(tDataModel* model, int32_t entryId) {
  const int32_t record = delphi_entry_record(model, entryId);
  return record > 0 ? new tDelphiTableDescr(model, record) : nullptr;
}

}  // namespace

int32_t delphi_entry_record(tDataModel* model, int32_t entryId) {
  tTableDescr* table = object_table_of(model, kDdPtq);
  if (table == nullptr || entryId <= 0) return -1;
  // The clone takes the tag selection and the seek, so the model's shared table keeps its own
  // index and row.
  tRef<tTableDescr> rows(new tTableDescr(table));
  const int32_t record = rows->SelectTag("DDPTQID") ? rows->SeekNumber(static_cast<double>(entryId)) : -1;
  // Takes away an error left by the tag or the seek, so that later code does not find it as its
  // own.
  last_error().Take();
  return record > 0 ? record : -1;
}

bool read_delphi_entry_properties(tDataModel* model, int32_t entryId, tDelphiEntryProperties& out) {
  tRef<tDelphiTableDescr> entry(entry_by_id(model, entryId));
  if (!entry) return false;
  for (const tEditedField& edited : kEditedFields) out.*edited.text = object_text(entry.Get(), edited.field);
  out.type = entry->GetType();
  return true;
}

bool save_delphi_entry_properties(tDataModel* model, int32_t entryId, const tDelphiEntryProperties& shown) {
  tRef<tDelphiTableDescr> entry(entry_by_id(model, entryId));
  if (!entry) return false;
  bool renamed = false;
  bool written = false;
  for (const tEditedField& edited : kEditedFields) {
    const tString& text = shown.*edited.text;
    // Equal texts are skipped; when all six match, the record is neither changed nor flushed.
    if (tString(object_text(entry.Get(), edited.field)) == text) continue;
    entry->PutField(text, entry->FindText(edited.field));
    written = true;
    if (edited.text == &tDelphiEntryProperties::objectName) renamed = true;
  }
  if (written) entry->Flush();
  return renamed;
}

const char* delphi_object_class_setting(int32_t type) {
  return type == 1 ? "D_C_QUERY" : "D_C_TABLE";
}

std::vector<tString> delphi_class_choices(tDataModel* model, const char* settingsField) {
  std::vector<tString> choices;
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  if (settings == nullptr) return choices;
  // The field's number in the settings also picks its DDGLB row below, so both must number the
  // fields alike.
  const int32_t fieldNumber = settings->FindText(settingsField);
  if (fieldNumber <= 0) return choices;
  tMetaRecordDescr row("DDGLB", fieldNumber, tStr(""));
  const tStrStr list(row.Column("VALUES"));
  const int32_t count = list.Count();
  // A count of 4 gives items 1 and 3; a count of 0 gives an empty result.
  for (int32_t index = 1; index <= count; index += 2) choices.emplace_back(list.Field(index));
  last_error().Take();
  return choices;
}
