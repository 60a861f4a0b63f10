#pragma once
// Sub-categories of a model (table DDSUB): tSubCatDescr, one sub-category (the symbol that joins
// a super-type to its sub-types through relationships of type "3"), and tSubCatsDescr, all
// sub-categories or those of one super-type entity.

#include <cstdint>

#include "dictionary/core/obj_descr.h"
#include "foundation/one_to_many_descr.h"

class tDataModel;

// The sub-categories of one entity (tag DDSUBPEN) or, for entity 0, all of them in identifier
// order (tag DDSUBID; the form the model caches). The tag is locked for the object's life.
// Holds its model by counted reference.
class tSubCatsDescr : public t1toManyDescr {
 public:
  static constexpr int32_t kClassId = 200020018;

  tSubCatsDescr(tDataModel* model, int32_t entityId);
  ~tSubCatsDescr() override;
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tSubCatDescr; null below 0
  bool SelectTag(const tStr& tagName) override;   // false while the tag lock is set

  bool tagLocked = false;

 private:
  tDataModel* model_;  // counted reference
  int32_t entityId_;
};

// One sub-category: component 0 its DDSUB record, component 1 the super-type entity (labelled
// "Parent->"). New until Insert stores it; changed by every accepted write until Flush.
// Invariants: identifier and record number are 0 exactly while the object has no row.
class tSubCatDescr : public tObjDescr {
 public:
  static constexpr int32_t kClassId = 200020011;

  tSubCatDescr(int32_t record, tDataModel* model);  // a stored sub-category
  // A new sub-category of the entity (stored by Insert). The tag argument tells it apart from
  // the look-up by identifier below.
  enum tNewOf { kNewOf };
  tSubCatDescr(tDataModel* model, int32_t entityId, tNewOf);
  // The stored sub-category with that identifier (none for 0 or an unknown one).
  tSubCatDescr(tDataModel* model, int32_t identifier);
  ~tSubCatDescr() override;
  int32_t ClassId() const override { return kClassId; }

  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;
  bool Insert() override;
  bool Commit() override;
  bool Delete() override;
  tStringX* Validate(bool deleteInvalid) override;

  int32_t GetId() const { return identifier_; }
  int32_t GetRecordNumber() const { return record_; }
  int32_t GetEntityId();
  tTmpStr GetTitle();

 protected:
  tDescriptor* NewComponent(int32_t n) override;

 private:
  void InitLabels();
  void Forget();  // the appended row is gone again

  int32_t identifier_ = 0;
  int32_t record_ = 0;
  int32_t entityId_ = -1;  // -1 until read
  bool changed_ = false;
  bool layoutOnly_ = false;  // made over record 0: the table's layout, never a row
};
