/*
 * Maintains the container rows and the references to them from other tables and from the model
 * settings. Default and views containers are not marked in the row: the settings hold their
 * identifiers, and the descriptors compare against these at each call. Deleting a container
 * therefore also has to clean up the rows and the setting that point to it.
 */
#include "dictionary/objects/dbc_descr.h"

#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kTableViews = 7;  // DDVEW
constexpr int kIdWidth = 5;

// The settings are text, so the identifier is trimmed and converted before it is compared. Without
// a model the result is 0.
int32_t setting_id(tDataModel* model, const char* field) {
  return model != nullptr ? tString(model->GetSetting(field)).Trim().ToLong() : 0;
}

}  // namespace

tDbcDescr::tDbcDescr(tDataModel* model, int32_t record) : tObjectRecordDescr(model, kDdDbc, record) {}

bool tDbcDescr::IsDefault() {
  return GetIdentifier() == setting_id(GetModel(), "I_DBCDEF");
}

bool tDbcDescr::IsViewsDbc() {
  return GetIdentifier() == setting_id(GetModel(), "I_VIEWSDBC");
}

bool tDbcDescr::IsFreeTables() {
  return GetName().Compare(kFreeTablesName) == 0;
}

tDbcsDescr::tDbcsDescr(tDataModel* model) : tObjectTableDescr(model, kDdDbc, "DDDBCID", "DDDBCNAM") {}

tDescriptor* tDbcsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tDbcDescr(GetModel(), record);
}

int32_t tDbcsDescr::Append() {
  const int32_t record = AppendObject({.idKind = ID_DBC, .withDefaults = true});
  // Written after the defaults, so "A" replaces whatever default CHECK_VFP received.
  if (record > 0) {
    tRef<tDescriptor> row(GetItem(record));
    row->PutField("A", row->FindText("CHECK_VFP"));
  }
  return record;
}

bool tDbcsDescr::DeleteAt(int32_t record) {
  // The row goes first: if the deletion is refused, the references to it stay as they were.
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  tRef<tDescriptor> row(GetItem(record));  // a deleted row still reads at its number
  const int32_t identifier = object_long(row.Get(), "IDENTIFIER");
  ClearIdNameList();
  clear_object_references(GetModel(), kDdEnt, "I_DBC", identifier);
  clear_object_references(GetModel(), kTableViews, "I_DBC", identifier);
  clear_object_references(GetModel(), kDdCon, "I_DBC", identifier);
  // The container of views must never name a container that is gone: views and connections
  // with I_DBC 0 then belong to none, as they would had none been chosen.
  if (tDataModel* model = GetModel(); model != nullptr && setting_id(model, "I_VIEWSDBC") == identifier)
    model->PutSetting("I_VIEWSDBC", "0");
  return true;
}

// Does nothing when the name is already there, so repeated calls add no second container, and the
// locations and default setting are not touched again.
void tDbcsDescr::EnsureFreeTables(bool withLocations) {
  if (FindName(kFreeTablesName) > 0) return;
  const int32_t record = Append();
  if (record <= 0) return;
  tRef<tDescriptor> row(GetItem(record));
  row->PutField(kFreeTablesName, row->FindText("NAME"));
  row->PutField("F", row->FindText("CHECK_SP"));
  row->PutField("F", row->FindText("CHECK_CM"));
  if (!withLocations) return;
  tDataModel* model = GetModel();
  row->PutField(model->GetSetting("LOCATION"), row->FindText("LOCATION"));
  row->PutField(model->GetSetting("LOCATIONPH"), row->FindText("PHLOCATION"));
  model->PutSetting("I_DBCDEF", tString(static_cast<long>(object_long(row.Get(), "IDENTIFIER"))));
}

// Identifier and name alternate, each closed by a bar. After the leading default choice, a
// container 12 named SALES adds "   12|SALES|". Identifier 0 stands for the default choice, the
// same value DeleteAt leaves in I_DBC.
tTmpStr tDbcsDescr::GetIdNameList() {
  tString list("0|");
  list += tResStr(IDS_CHOICE_DEFAULT);
  list += "|";
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tDescriptor> row(GetItem(record));
    list += tString(static_cast<long>(object_long(row.Get(), "IDENTIFIER")), kIdWidth);
    list += "|";
    list += object_text(row.Get(), "NAME");
    list += "|";
  }
  return tTmpStr(list);
}
