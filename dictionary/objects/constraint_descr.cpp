/*
 * Keeps check constraints as named children of an entity and decides whether a name may still be
 * used for one. A set covers an entity, a field or the whole model, and the constructor fixes the
 * key and the tags that later searches run on. IsNameFree builds on FindName and then widens the
 * search to indexes, relationships and alternate keys as the model's DBMS demands, and
 * UniqueDbmsName uses it as the test for its candidates. Renames and deletions are reported to the
 * ERD agent.
 */
#include "dictionary/objects/constraint_descr.h"

#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/record_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

// ---------------------------------------------------------------------------------------------
// tConstraintDescr

tConstraintDescr::tConstraintDescr(tDataModel* model, int32_t record)
    : tEntityChildDescr(model, record, "DDCNT",
                        [](tDataModel* owner) -> tTableDescr* { return owner->GetConstraintsDescr(); }) {}

void tConstraintDescr::OnNameWritten(const tStr& name) {
  if (tErdAgent* agent = erd_agent_of(GetModel()))
    agent->OnConstraintChanged(GetIdentifier(), GetEntityId(), name);
}

bool tConstraintDescr::IsDlpTypeC() {
  return object_letter(GetComponent(0), "DLP_TYPE") == 'C';
}

// ---------------------------------------------------------------------------------------------
// tConstraintsDescr

tConstraintsDescr::tConstraintsDescr(tDataModel* model, int32_t entityId)
    : tObjectTableDescr(model, kDdCnt, "DDCNTENT", "I_ENTITY", entityId, "DDCNTID",
                        entityId == 0 ? "DDCNTNAM" : "DDCNTENT"),
      entityId_(entityId) {}

// Only the argument order tells this constructor from the entity one: the id first means a field,
// the model first an entity. entityId_ stays 0, so IsNameFree checks keys and relationships over
// the whole model.
tConstraintsDescr::tConstraintsDescr(int32_t fieldId, tDataModel* model)
    : tObjectTableDescr(model, kDdCnt, "DDCNTFLD", "I_FIELD", fieldId, "DDCNTID", "DDCNTNAM"), entityId_(0) {}

tDescriptor* tConstraintsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tConstraintDescr(GetModel(), record);
}

int32_t tConstraintsDescr::Append() {
  tObjectAppend how;
  how.idKind = ID_CNT;
  return AppendObject(how);
}

bool tConstraintsDescr::DeleteAt(int32_t record) {
  tRef<tConstraintDescr> constraint(new tConstraintDescr(GetModel(), record));
  // The base class is named explicitly in the lambda; a plain DeleteAt would call this override
  // again without end.
  return delete_entity_child(
      constraint.Get(), [&] { return tObjectTableDescr::DeleteAt(record); }, &tErdAgent::OnConstraintDeleted);
}

int32_t tConstraintsDescr::FindName(const tStr& name) {
  // Only the entity key stands before the name in DDCNTENT; a field's set seeks over all names.
  if (InKeyMode() && entityId_ == 0) return find_object_name_unkeyed(this, "DDCNTNAM", name, "NAME");
  return tObjectTableDescr::FindName(name);
}

bool tConstraintsDescr::IsNameFree(const tStr& name, const tStr& /*dbms*/) {
  if (FindName(name) > 0) return false;
  if (GetModel() == nullptr) return true;
  tDbmsesDescr* dbmses = GetModel()->GetDbmsesDescr();
  tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(GetModel()->GetSetting("DBMS"))
                                                : nullptr);
  // Without a definition of the model's DBMS, only the constraints themselves can occupy a name.
  if (!definition) return true;
  if (definition->Flag("PK_IS_CONS")) {
    tRef<tEntityIndexesDescr> indexes(entityId_ != 0 ? GetModel()->NewEntityIndexesDescr(entityId_)
                                                     : nullptr);
    // The entity's set is made here and released through the tRef, while the model's own set is
    // borrowed and so stays a plain pointer.
    tEntityIndexesDescr* set = entityId_ != 0 ? indexes.Get() : GetModel()->GetIndexesDescr();
    if (set != nullptr && set->FindPrimaryByName(name) > 0) return false;
  }
  if (definition->Flag("FK_IS_CONS")) {
    tRef<tRelationsDescr> relations(new tRelationsDescr(GetModel(), entityId_));
    if (relations->FindName(name) > 0) return false;
  }
  if (definition->Flag("AK_IS_CONS")) {
    tRef<tAlternatesDescr> keys(new tAlternatesDescr(GetModel(), entityId_));
    if (keys->FindName(name) > 0) return false;
  }
  return true;
}

tTmpStr tConstraintsDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  // The dbms argument sets only the length limit; the name test goes by the DBMS setting of the
  // model.
  const int32_t maxLength = dbms_table_name_length(GetModel(), dbms);
  return unique_object_name(name, maxLength,
                            [&](const tStr& candidate) { return !IsNameFree(candidate, dbms); });
}
