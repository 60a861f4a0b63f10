#pragma once
// tConstraintsDescr and tConstraintDescr: the check constraints of a model's entities (table
// DDCNT), and the test whether a name is free as a constraint name.

#include <cstdint>

#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/object_table.h"

class tDataModel;

// One constraint: its DDCNT row and its entity. Made by tConstraintsDescr::GetItem; the caller
// owns it.
class tConstraintDescr : public tEntityChildDescr {
 public:
  tConstraintDescr(tDataModel* model, int32_t record);

  bool IsDlpTypeC();  // passed over by generation, synchronisation and compare

 protected:
  void OnNameWritten(const tStr& name) override;
};

// The constraints of one entity (key I_ENTITY, tag DDCNTENT), of one field (key I_FIELD, tag
// DDCNTFLD; such a set has no entity), or all of the model in identifier order (tag DDCNTID).
class tConstraintsDescr : public tObjectTableDescr {
 public:
  static constexpr int32_t kClassId = 200020046;

  tConstraintsDescr(tDataModel* model, int32_t entityId);
  tConstraintsDescr(int32_t fieldId, tDataModel* model);
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;  // identifier of kind 18; no new-record defaults
  tDescriptor* GetItem(int32_t record) override;
  int32_t FindName(const tStr& name) override;

  // False when a constraint of the set has the name, or, by the model DBMS's PK_IS_CONS,
  // FK_IS_CONS and AK_IS_CONS, a primary index, a relationship (as parent) or an alternate key
  // of the set's entity (of the whole model for a set without entity) has it.
  bool IsNameFree(const tStr& name, const tStr& dbms);
  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);

  int32_t GetEntityId() const { return entityId_; }

 private:
  int32_t entityId_;  // 0: all constraints, or those of a field
};
