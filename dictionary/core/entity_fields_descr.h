#pragma once
// tEntityFieldsDescr: a set of fields (DDFLD): the fields of one entity in NUMBER order, all
// fields of the model, or the fields that use one domain, rule, default or sequence; creation
// with identifier, number and default type, deletion with its references settled, unique names
// and the fields a relationship migrates into a child.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"

class tDataModel;
class tFieldDescr;

// Built over the model's DDFLD table; holds the model by counted reference. The all-fields set
// (entity 0) runs in identifier order with the tag locked. GetItem hands out field records
// (tFieldDescr), or display records while the display switch is on. While the numbering switch
// is on (the default), Append gives the new row its identifier, number and type.
class tEntityFieldsDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200020003;

  // The fields of one entity (key I_ENTITY, tag DDFLDENN); entity 0: every field of the model.
  tEntityFieldsDescr(tDataModel* model, int32_t entityId);
  // The fields of one domain (I_DOMAIN, tag DDFLDDOM).
  tEntityFieldsDescr(int32_t domainId, tDataModel* model);
  // With rule: the fields of a rule (I_RULE, DDFLDCHK); else of a default (I_DEFAULT, DDFLDDEF).
  tEntityFieldsDescr(bool rule, tDataModel* model, int32_t id);
  // The fields of a sequence (I_SEQUENCE, tag DDFLDSEQ). The tag argument tells it apart.
  struct tSequenceKey {
    int32_t id;
  };
  tEntityFieldsDescr(tDataModel* model, tSequenceKey sequence);
  ~tEntityFieldsDescr() override;
  tEntityFieldsDescr(const tEntityFieldsDescr&) = delete;
  tEntityFieldsDescr& operator=(const tEntityFieldsDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;
  tDescriptor* GetItem(int32_t record) override;
  tTableDescr* GetSiblings(int32_t record) override;
  int32_t FindName(const tStr& name) override;
  // True when a field of the set is bound to a sequence (I_SEQUENCE above 0).
  bool HasSequenceField();
  int32_t FindId(int32_t identifier) override;
  virtual tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);

  // A new field of this set made from a parent entity's key field (new; the caller owns it), or
  // null when a copy failed (the half-made row is deleted).
  tFieldDescr* AddMigratedField(tFieldDescr* parentField);
  // A new field made from a data object type element (new; the caller owns it), or null.
  tFieldDescr* AddElementField(int32_t elementId);
  tTmpStr GetKeyColumnList();
  void MergeEnumValues(tFieldDescr* field, const tStr& values);
  bool HasSequence();
  tTmpStr NamesToIdList(const tStr& names);

  void SetDisplay(bool on) { display_ = on; }
  void SetNumbering(bool on) { numbering_ = on; }
  int32_t GetParentId() const { return parentId_; }
  tDataModel* GetModel() const { return model_; }

 private:
  int32_t parentId_ = 0;  // the entity of an entity set; 0 otherwise
  tDataModel* model_;     // counted reference
  bool display_ = false;
  bool numbering_ = true;
};
