#pragma once
// tEntityIndexesDescr: a set of indexes (DDIDX): the indexes of one entity, or all indexes of the
// model, with their bookkeeping on append and delete, the finds by name and tag and the unique
// index names and tags.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"

class tDataModel;

// The indexes of one entity (key I_ENTITY) or, for entity identifier 0, all indexes of the model
// in identifier order with the tag locked. GetItem hands out index records (tIndexDescr). Holds
// the model by counted reference.
class tEntityIndexesDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200020004;

  // The entity's indexes in NUMBER order (tag DDIDXENN).
  tEntityIndexesDescr(tDataModel* model, int32_t entityId);
  // The entity's indexes in name order (tag DDIDXNAM).
  tEntityIndexesDescr(int32_t entityId, tDataModel* model);
  ~tEntityIndexesDescr() override;
  tEntityIndexesDescr(const tEntityIndexesDescr&) = delete;
  tEntityIndexesDescr& operator=(const tEntityIndexesDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;
  tDescriptor* GetItem(int32_t record) override;  // a new tIndexDescr; null for record < 0
  tTableDescr* GetSiblings(int32_t record) override;
  int32_t FindName(const tStr& name) override;
  // -1 in a one-entity set; the record of the identifier in the all-indexes set.
  int32_t FindId(int32_t identifier) override;

  int32_t FindPrimaryByName(const tStr& name);
  int32_t FindNameAndTag(const tStr& name, const tStr& tag);
  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);
  tTmpStr UniqueTag(const tStr& name, const tStr& tag);
  void RenameIndexesNamed(const tStr& oldName, const tStr& newName);
  void RepairBrokenIndexes();

  int32_t GetEntityId() const { return entityId_; }
  tDataModel* GetModel() const { return model_; }

 private:
  void Init();
  // Seeks the key on the name tag (entity or all-indexes form) with tag and lock put back.
  int32_t SeekOnNameTag(const tStr& key);

  tDataModel* model_;  // counted reference
  int32_t entityId_;   // 0: all indexes of the model
};
