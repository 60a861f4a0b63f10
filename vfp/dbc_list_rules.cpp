/*
 * Reads container and entity records through descriptors and writes single fields or settings
 * back, keeping no state between calls. Edited locations go through store_dbc_locations, which
 * compares them with the stored texts and hands a changed desired or current folder to
 * propagate_dbc_location, so that entities move along. A new default goes through set_default_dbc,
 * which tests entities' field names first when the container is the free-tables one. Both paths
 * work on the snapshot from entity_rows and read the present default with dbc_setting_id.
 */
#include "vfp/dbc_list_rules.h"

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"

namespace {

// One entity as the location and default rules read it.
struct tEntityRow {
  int32_t identifier = 0;
  int32_t container = 0;  // I_DBC
  tString name;
  tString location;    // LOCATION, trimmed
  tString phLocation;  // PHLOCATION, trimmed
};

// Every entity in table order. The rows are read first and written afterwards, so a write never
// moves the walk.
std::vector<tEntityRow> entity_rows(tDataModel* model) {
  std::vector<tEntityRow> rows;
  tTableDescr* table = object_table_of(model, kDdEnt);
  // Without an entity table the list is empty, so the callers' loops do nothing.
  if (table == nullptr) return rows;
  tRef<tTableDescr> walk(new tTableDescr(table));
  walk->SelectTag("");
  for (int32_t record = walk->First(); record > 0; record = walk->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(walk.Get(), record));
    tEntityRow entity;
    entity.identifier = object_long(row.Get(), "IDENTIFIER");
    entity.container = object_long(row.Get(), "I_DBC");
    entity.name = object_text(row.Get(), "NAME");
    entity.location = object_text(row.Get(), "LOCATION");
    entity.phLocation = object_text(row.Get(), "PHLOCATION");
    rows.push_back(entity);
  }
  return rows;
}

// Upper-cased, without one trailing backslash: how two folders are compared.
tString folder_key(const tStr& folder) {
  tString key(folder);
  key = tString(key.Trim()).Upper();
  // The empty test guards the index, which would be -1 for an empty key. Thus "c:\Data\" and
  // "C:\DATA" both give "C:\DATA", while of two trailing backslashes one stays.
  if (!key.IsEmpty() && key.Str()[key.Length() - 1] == '\\') key = key.Left(key.Length() - 1);
  return key;
}

void write_field(tDescriptor* row, const char* field, const tStr& text) {
  // A null row is skipped, so one entity that can't be fetched doesn't stop a propagation.
  if (row == nullptr) return;
  row->PutField(text, row->FindText(field));
  row->Flush();
}

}  // namespace

tString dbc_row_text(tDbcDescr* dbc) {
  // Both tabs are written even without marks, which keeps the three columns apart: SALES as
  // default for tables only gives "SALES", tab, "*", tab.
  tString text(dbc->GetName());
  text += "\t";
  if (dbc->IsDefault()) text += "*";
  text += "\t";
  if (dbc->IsViewsDbc()) text += "*";
  return text;
}

tDbcDescr* find_dbc(tDataModel* model, int32_t identifier) {
  // Zero is what dbc_setting_id gives for no default, so its result can be passed straight in.
  if (model == nullptr || identifier == 0) return nullptr;
  // A handful of rows: walked, so that a deleted row is never found.
  tRef<tDbcsDescr> containers(new tDbcsDescr(model));
  for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
    // This reference ends with each pass, so a match is fetched a second time to give the caller a
    // descriptor of its own.
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(containers->GetItem(record)));
    if (dbc && dbc->GetIdentifier() == identifier)
      return static_cast<tDbcDescr*>(containers->GetItem(record));
  }
  return nullptr;
}

std::vector<int32_t> dbc_list_ids(tDataModel* model) {
  std::vector<int32_t> ids;
  tRef<tDbcsDescr> containers(new tDbcsDescr(model));
  // Held back during the walk and appended after it; 0 means no free-tables container was met.
  int32_t freeTables = 0;
  for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(containers->GetItem(record)));
    if (!dbc) continue;
    if (dbc->IsFreeTables())
      freeTables = dbc->GetIdentifier();
    else
      ids.push_back(dbc->GetIdentifier());
  }
  if (freeTables != 0) ids.push_back(freeTables);
  return ids;
}

int32_t dbc_setting_id(tDataModel* model, const char* field) {
  // Settings are kept as text, hence the conversion. A null model gives 0, like a setting without
  // a default.
  return model != nullptr ? tString(model->GetSetting(field)).Trim().ToLong() : 0;
}

void propagate_dbc_location(tDataModel* model, const char* field, int32_t dbcId, const tStr& oldValue,
                            const tStr& newValue) {
  const tString old = folder_key(oldValue);
  const bool isDefault = dbc_setting_id(model, "I_DBCDEF") == dbcId;
  // The field must be LOCATION or PHLOCATION: any other name would be compared by PHLOCATION but
  // written under its own name.
  const bool desired = tStr(field) == tStr("LOCATION");
  for (const tEntityRow& entity : entity_rows(model)) {
    // With I_DBCDEF at 3, a call for container 3 takes entities with I_DBC 3 and 0, and a call for
    // container 5 takes only those with 5.
    if (entity.container != dbcId && !(entity.container == 0 && isDefault)) continue;
    const tString& current = desired ? entity.location : entity.phLocation;
    if (current.IsEmpty() || !(folder_key(current) == old)) continue;
    tRef<tDescriptor> row(model->GetEntityById(entity.identifier));
    write_field(row.Get(), field, newValue);
  }
}

tDbcLocationTexts dbc_location_texts(tDbcDescr* dbc) {
  tDbcLocationTexts texts;
  if (dbc == nullptr) return texts;
  texts.locationDb = dbc->GetLocationDb();
  texts.desired = dbc->GetLocation();
  texts.current = dbc->GetPhLocation();
  return texts;
}

void store_dbc_locations(tDataModel* model, tDbcDescr* dbc, const tDbcLocationTexts& texts) {
  if (dbc == nullptr) return;
  // Taken before any write, so the tests and old folders below are the values from before the
  // edit.
  const tDbcLocationTexts stored = dbc_location_texts(dbc);
  const int32_t identifier = dbc->GetIdentifier();
  if (!(texts.locationDb == stored.locationDb)) write_field(dbc, "LOCATIONDB", texts.locationDb);
  if (!(texts.desired == stored.desired)) {
    // Entities kept in the old desired folder follow the container from now on.
    propagate_dbc_location(model, "LOCATION", identifier, stored.desired, "");
    write_field(dbc, "LOCATION", texts.desired);
  }
  if (!(texts.current == stored.current)) {
    // The fallback is the new desired text, not the stored one: with PHLOCATION empty, desired
    // C:\NEW and current D:\LIVE, entities whose PHLOCATION is C:\NEW get D:\LIVE.
    const tString old = stored.current.IsEmpty() ? texts.desired : stored.current;
    propagate_dbc_location(model, "PHLOCATION", identifier, old, texts.current);
    write_field(dbc, "PHLOCATION", texts.current);
  }
}

bool entity_has_long_field_name(tDataModel* model, int32_t entityId) {
  tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(model->GetEntityById(entityId)));
  if (!entity) return false;
  tRef<tEntityFieldsDescr> fields(entity->NewFieldsDescr());
  // Without a fields descriptor the record starts at -1, so the loop is skipped and the answer is
  // false.
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    // A name of 10 characters passes; one of 11 ends the walk with true.
    if (field && tString(field->GetName().Trim()).Length() > kFreeTableFieldNameLength) return true;
  }
  return false;
}

bool set_default_dbc(tDataModel* model, tDbcDescr* dbc, const char* field,
                     std::vector<std::string>& refused) {
  // Cleared before any return, so names in the list after a false answer mean a refusal by this
  // call, not an earlier one.
  refused.clear();
  if (dbc == nullptr) return false;
  const int32_t identifier = dbc->GetIdentifier();
  const int32_t present = dbc_setting_id(model, field);
  if (identifier == present) return false;
  if (dbc->IsFreeTables()) {
    for (const tEntityRow& entity : entity_rows(model)) {
      // With 3 as the present default, entities with I_DBC 0 or 3 are tested and those with 5 are
      // skipped, since they don't follow the default.
      if (entity.container != 0 && entity.container != present) continue;
      if (entity_has_long_field_name(model, entity.identifier)) refused.emplace_back(entity.name.Str());
    }
    // Tested after the loop, so the caller gets every unfit entity at once, and before the setting
    // is written.
    if (!refused.empty()) return false;
  }
  model->PutSetting(field, tString(static_cast<long>(identifier)));
  return true;
}

bool find_dbc_without_location(tDataModel* model, tString& name) {
  tRef<tDbcsDescr> containers(new tDbcsDescr(model));
  for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(containers->GetItem(record)));
    if (!dbc || dbc->IsFreeTables()) continue;
    if (tString(dbc->GetLocationDb()).IsEmpty()) {
      // Set only on a hit; when the answer is false, name keeps what the caller had in it.
      name = dbc->GetName();
      return true;
    }
  }
  return false;
}

tString code_page_values(tDataModel* /*model*/) {
  tRef<tMetaTableDescr> meta(new tMetaTableDescr("DDENT"));
  const int32_t record = meta->FindName("CODEPAGE");
  if (record <= 0) return tString();
  tRef<tMetaRecordDescr> row(static_cast<tMetaRecordDescr*>(meta->GetItem(record)));
  return row ? tString(row->Column("VALUES")) : tString();
}
