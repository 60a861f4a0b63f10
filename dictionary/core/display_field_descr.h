#pragma once
// tDisplayFieldDescr: what the field browser shows for one field: the field record with its
// entity, the field it descends from and that field's entity, as one composite.

#include <cstdint>

#include "dictionary/core/ref_descr.h"

class tDataModel;

// Four components: 0 the field (no label), 1 its entity ("Entity->"), 2 its ancestor field
// ("Ancestor->"), 3 the ancestor's entity ("Ancestor Ent->"). Over record 0 every component is
// a record over no row. Holds its model by counted reference; the maker owns the object.
class tDisplayFieldDescr : public tRefDescr {
 public:
  static constexpr int32_t kClassId = 200020024;

  tDisplayFieldDescr(tDataModel* model, int32_t record);
  ~tDisplayFieldDescr() override;
  tDisplayFieldDescr(const tDisplayFieldDescr&) = delete;
  tDisplayFieldDescr& operator=(const tDisplayFieldDescr&) = delete;

  int32_t ClassId() const override { return kClassId; }
  // The meta-dictionary description of the field behind the handle (DDFLD for components 0
  // and 2, DDENT for 1 and 3, with the component's label in front); null for handle 0.
  tDescriptor* GetItem(int32_t handle) override;
  bool Flush() override;
  tDescriptor* GetEntity() { return GetComponent(1); }
  int32_t GetRecord() const { return record_; }

 protected:
  tDescriptor* NewComponent(int32_t n) override;

 private:
  tDescriptor* EntityById(int32_t id);  // a new entity cut down to its own record, or null

  tDataModel* model_;             // counted reference
  int32_t record_;                // in the model's field table
  tDescriptor* field_ = nullptr;  // component 0 held a second time (counted)
};
