/*
 * Reads, appends, renames and deletes connection rows, and passes renames and deletions on to the
 * ERD agent when the model has one. The table object hands out a new row object for each record
 * asked for, and Append and DeleteAt work on the row through it. A connection whose container id
 * is 0 counts as one of the model's views container, a rule that GetDbc and IsNameUsedInDbc both
 * apply through views_dbc_id. Append takes its default data source from one lister shared by all
 * models, so the lister has to be installed before the row is added.
 */
#include "dictionary/objects/connection_descr.h"

#include <utility>

#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/dbc_descr.h"
#include "foundation/collect.h"
#include "model/data_model.h"

namespace {

constexpr int32_t kTableViews = 7;  // DDVEW

// A static local is built at its first use, so a lister can be installed even while other static
// objects are still being constructed.
tDataSourceLister& data_source_lister() {
  static tDataSourceLister lister;
  return lister;
}

int32_t views_dbc_id(tDataModel* model) {
  return model != nullptr ? tString(model->GetSetting("I_VIEWSDBC")).Trim().ToLong() : 0;
}

}  // namespace

tDataSourceLister set_data_source_lister(tDataSourceLister lister) {
  return std::exchange(data_source_lister(), std::move(lister));
}

tConectionDescr::tConectionDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdCon, record) {}

bool tConectionDescr::PutField(const tStr& text, int32_t field) {
  if (!tRecordDescr::PutField(text, field)) return false;
  if (IsField(field, "CON_NAME")) {
    if (tErdAgent* agent = erd_agent_of(GetModel())) agent->OnConnectionChanged(GetIdentifier(), text);
  }
  return true;
}

tDbcDescr* tConectionDescr::GetDbc() {
  const int32_t dbcId = GetDbcId() != 0 ? GetDbcId() : views_dbc_id(GetModel());
  if (dbcId == 0 || GetModel() == nullptr) return nullptr;
  return dynamic_cast<tDbcDescr*>(GetModel()->GetDbcById(dbcId));
}

tConectionsDescr::tConectionsDescr(tDataModel* model)
    : tObjectTableDescr(model, kDdCon, "DDCONID", "DDCONNAM", "CON_NAME") {}

tDescriptor* tConectionsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tConectionDescr(GetModel(), record);
}

int32_t tConectionsDescr::Append() {
  const int32_t record = AppendObject({.idKind = ID_CON});
  if (record <= 0 || !data_source_lister()) return record;
  tRef<tStringList> sources(new tStringList);
  data_source_lister()(*sources);
  // With no names listed, DATA_SOURC stays as AppendObject left it. At counts from 1.
  if (sources->Count() > 0) {
    tRef<tDescriptor> row(GetItem(record));
    row->PutField(*sources->At(1), row->FindText("DATA_SOURC"));
  }
  return record;
}

bool tConectionsDescr::DeleteAt(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  // The identifier is read while the row still exists, as both the unbinding and the notice need
  // it.
  const int32_t identifier = row ? object_long(row.Get(), "IDENTIFIER") : 0;
  // The views are unbound first and the notice goes out whatever the deletion gives.
  clear_object_references(GetModel(), kTableViews, "I_CONNECT", identifier);
  const bool deleted = tTableDescr::DeleteAt(record);
  if (deleted) ClearIdNameList();
  if (tErdAgent* agent = erd_agent_of(GetModel())) agent->OnConnectionDeleted(identifier);
  return deleted;
}

bool tConectionsDescr::IsNameUsedInDbc(tConectionDescr* connection, int32_t dbcId, const tStr& name) {
  const int32_t viewsDbc = views_dbc_id(GetModel());
  // Both sides map 0 to the views container: if that is 4, a row with I_DBC 0 clashes with a
  // same-named row of container 4.
  const int32_t container = dbcId != 0 ? dbcId : viewsDbc;
  const tString wanted = tString(tString(name).Trim()).Upper();
  // -1 excludes nothing, because the walk only meets records above 0.
  const int32_t own = connection != nullptr ? connection->Record() : -1;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    if (record == own) continue;
    tRef<tDescriptor> row(GetItem(record));
    const int32_t rowDbc = object_long(row.Get(), "I_DBC");
    if ((rowDbc != 0 ? rowDbc : viewsDbc) == container &&
        object_upper_text(row.Get(), "CON_NAME").Compare(wanted) == 0)
      return true;
  }
  return false;
}
