/*
 * Reads and maintains the alternate keys of a model's entities, whose columns are stored as one
 * delimited text of field identifiers. The table class walks and changes the rows and makes a row
 * object for a record; the row object reads the list and resolves its identifiers through the
 * model. Name changes and deletions are passed on to a tErdAgent.
 */
#include "dictionary/objects/alternate_descr.h"

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/record_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

// Rebuilds the list from its items, leaving out the first one that equals the item as a whole:
// from "12|34|" the item "12" leaves "34|", while "2" removes nothing. A second equal item stays,
// because a set removed flag also stops further matching.
tTmpStr remove_list_item(const tStr& list, const tStr& item, bool& removed) {
  removed = false;
  const tStrStr items(list);
  const int32_t count = items.Count();
  if (count == 0) return tTmpStr(list);
  // The list without items has returned by now, so there is a last character to take as the
  // delimiter.
  const char delimiter[2] = {list.Str()[list.Length() - 1], '\0'};
  tString kept;
  for (int n = 1; n <= count; ++n) {
    const tString field(items.Field(n));
    if (!removed && field == item) {
      removed = true;
      continue;
    }
    kept += field;
    kept += delimiter;
  }
  return tTmpStr(kept);
}

// ---------------------------------------------------------------------------------------------
// tAlternateDescr

tAlternateDescr::tAlternateDescr(tDataModel* model, int32_t record)
    : tEntityChildDescr(model, record, "DDAK",
                        [](tDataModel* owner) -> tTableDescr* { return owner->GetAlternatesDescr(); }) {}

void tAlternateDescr::OnNameWritten(const tStr& name) {
  if (tErdAgent* agent = erd_agent_of(GetModel()))
    agent->OnAlternateKeyChanged(GetIdentifier(), GetEntityId(), name);
}

bool tAlternateDescr::IsCluster() {
  return object_flag(GetComponent(0), "CLUSTER");
}

tTmpStr tAlternateDescr::GetColList() {
  return object_text(GetComponent(0), "COL_LIST");
}

tTmpStr tAlternateDescr::GetColumnNames() {
  const tStrStr columns(GetColList());
  tString names;
  for (int n = 1; n <= columns.Count(); ++n) {
    tRef<tDescriptor> field(GetModel() != nullptr ? GetModel()->GetFieldById(columns.Field(n).ToLong())
                                                  : nullptr);
    // An identifier without a field is skipped before the separator is added, so it leaves no
    // stray " , " behind.
    if (!field) continue;
    if (!names.IsEmpty()) names += " , ";
    names += object_text(field.Get(), "NAME");
  }
  return tTmpStr(names);
}

// ---------------------------------------------------------------------------------------------
// tAlternatesDescr

tAlternatesDescr::tAlternatesDescr(tDataModel* model, int32_t entityId)
    : tObjectTableDescr(model, kDdAk, "DDAKENT", "I_ENTITY", entityId, "DDAKID",
                        entityId == 0 ? "DDAKNAME" : "DDAKENT") {}

tDescriptor* tAlternatesDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tAlternateDescr(GetModel(), record);
}

int32_t tAlternatesDescr::Append() {
  tObjectAppend how;
  how.idKind = ID_AK;
  return AppendObject(how);
}

bool tAlternatesDescr::DeleteAt(int32_t record) {
  tRef<tAlternateDescr> key(new tAlternateDescr(GetModel(), record));
  return delete_entity_child(
      key.Get(), [&] { return tObjectTableDescr::DeleteAt(record); }, &tErdAgent::OnAlternateKeyDeleted);
}

void tAlternatesDescr::RemoveFieldFromKeys(int32_t fieldId) {
  const tString item(static_cast<long>(fieldId));
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tRecordDescr> row(new tRecordDescr(this, record));
    bool removed = false;
    const tTmpStr kept = remove_list_item(object_text(row.Get(), "COL_LIST"), item, removed);
    // Rows that do not hold the field are not written. A key whose only column was "12|" keeps its
    // row, with an empty list.
    if (removed) put_field_text(row.Get(), "COL_LIST", kept);
  }
}

// Without a model or a DBMS list the name comes back unchanged, neither shortened nor checked.
tTmpStr tAlternatesDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  tDataModel* model = GetModel();
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return tTmpStr(name);
  tRef<tDbmsDescr> definition(dbmses->GetDbmsDescr(model->GetSetting("DBMS")));
  tConstraintsDescr* constraints = model->GetConstraintsDescr();
  // The model's own DBMS setting decides which names count as taken; the dbms argument supplies
  // the length limit and is passed to the constraint check.
  const bool asConstraint = definition && definition->Flag("AK_IS_CONS") && constraints != nullptr;
  return unique_object_name(name, dbms_table_name_length(model, dbms), [&](const tStr& candidate) {
    return asConstraint ? !constraints->IsNameFree(candidate, dbms) : FindName(candidate) > 0;
  });
}
