#pragma once
// The foreign-key field links of a model (table DDFK): tUniFieldDescr, one link between a
// migrated child field and the parent field it came from, and tUniFieldsDescr, the links of one
// child field, of one parent field, of one relationship, or all links, with their upkeep.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/record_descr.h"

class tDataModel;

// One DDFK row. Made by tUniFieldsDescr::GetItem and the look-ups below; the caller owns it.
class tUniFieldDescr : public tRecordDescr {
 public:
  static constexpr int32_t kClassId = 200020036;

  tUniFieldDescr(tDataModel* model, int32_t record);
  ~tUniFieldDescr() override;
  int32_t ClassId() const override { return kClassId; }

  int32_t GetFieldId();
  int32_t GetParentFieldId();
  int32_t GetRelationId();
  int32_t GetAncestorId();
  bool IsKey();
  tTmpStr GetObjAttr();
};

// A set of links over DDFK: those of one child field (tag DDFKFLD), of one parent field (tag
// DDFKPAR) or of one relationship (tag DDFKRFL); the child-field form with identifier 0 holds all
// links (the model caches that one). Holds its model by counted reference.
// Invariants kept by the upkeep operations: a link's ancestor is the ancestor of its parent
// field's first link, or the parent field itself when that has none; every link below a field
// carries the ancestor of the link that last reached it.
class tUniFieldsDescr : public t1toManyDescr {
 public:
  static constexpr int32_t kClassId = 200020037;
  enum tByParent { kByParent };

  tUniFieldsDescr(tDataModel* model, int32_t childFieldId);
  tUniFieldsDescr(tDataModel* model, int32_t parentFieldId, tByParent);
  tUniFieldsDescr(int32_t relationId, tDataModel* model);
  ~tUniFieldsDescr() override;
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tUniFieldDescr; null below 0

  // Look-ups that select their tag on this object and leave it selected (callers use the
  // model's all-links object). They answer a new link (count 0) or null.
  tUniFieldDescr* FindLink(int32_t childFieldId, int32_t parentFieldId, int32_t relationId);
  tUniFieldDescr* FindByParent(int32_t parentFieldId, int32_t relationId);
  int32_t GetMigratedFieldId(int32_t parentFieldId, int32_t relationId);
  int32_t GetParentFieldId(int32_t childFieldId, int32_t relationId);
  bool HasParentChain(int32_t fieldId);

  // Look-ups over sets of their own.
  void GetParentFieldIds(int32_t childFieldId, tNumList& list);
  bool IsUnifiedField(int32_t childFieldId);
  // The ancestor of the field's first link; 0 when it has none or is its own ancestor.
  int32_t GetAncestorOf(int32_t fieldId);
  tTmpStr GetFirstObjAttr(int32_t fieldId);
  void GetUnifiedFields(int32_t fieldId, tNumList& list);
  bool HasUnifiedFields(int32_t fieldId);

  // Upkeep. childField is the child field's record (IDENTIFIER and P_KEY are read from it).
  void AddLink(tDescriptor* childField, int32_t parentFieldId, int32_t relationId, const tStr& objAttr);
  void PropagateAncestor(int32_t newAncestor, int32_t childFieldId, int32_t linkRecord, int32_t relationId);
  void RemoveLink(int32_t linkRecord, bool keepImported, bool deleteFields);
  void DeleteFieldLinks(int32_t childFieldId);
  void DeleteRelationLinks(int32_t relationId);

  tDataModel* GetModel() const { return model_; }

 private:
  // The first link of the field on this object's DDFKFLD order (its lowest parent), or -1.
  int32_t FirstLinkRecord(int32_t fieldId);

  tDataModel* model_;  // counted reference
};
