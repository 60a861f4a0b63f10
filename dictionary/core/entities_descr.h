#pragma once
// tEntitiesDescr: the model's table of all entities (DDENT), with the finds by name, title and
// source, the unique names and titles and the id/name list of the pickers.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"

class tDataModel;
class tEntityDescr;

// The record of the model's view of that name (V_NAME, trimmed and upper-cased), or -1.
int32_t find_view_by_name(tDataModel* model, const tStr& name);

// All rows of the model's DDENT in identifier order (tag DDENTID, locked: SelectTag always
// refuses). Made once per model (tDataModel::GetEntitiesDescr); holds the model by counted
// reference. The id/name list is cached until ClearIdNameList, which every insert, delete,
// rename and retitle of an entity runs.
class tEntitiesDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200020020;

  explicit tEntitiesDescr(tDataModel* model);
  ~tEntitiesDescr() override;
  tEntitiesDescr(const tEntitiesDescr&) = delete;
  tEntitiesDescr& operator=(const tEntitiesDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  int32_t Append() override;                      // a blank row; -1 on failure
  tDescriptor* GetItem(int32_t record) override;  // a new tEntityDescr; null for record < 0
  bool SelectTag(const tStr& tagName) override;   // false while the own tag lock is set
  // Exact, case-insensitive; trailing blanks do not matter. Record number or -1.
  int32_t FindName(const tStr& name) override;

  int32_t FindTitle(const tStr& title);
  int32_t FindAttached(const tStr& connection, const tStr& sourceTable);
  // A name no entity or view uses, cut to the DBMS's entity-name maximum.
  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);
  tTmpStr UniqueTitle(const tStr& title);
  const tString& GetIdNameList();
  void ClearIdNameList() { idNameList_ = tString(); }
  void ApplyPrimaryIndexDefault();
  void FillVfpTitles();

  tDataModel* GetModel() const { return model_; }

 private:
  tDataModel* model_;  // counted reference
  tString idNameList_;
  bool ownTagLock_ = false;
};

// The one DDENT row of an entity as a table: what the browser of that entity's own record shows.
// The row is found by its identifier in DDENTID order, so it stays the same row through a rename;
// First and Last give it (-1 once the entity is gone), every step away from it ends the set, and
// Count is 1 or 0. No row is added or deleted here: entities are made and removed by the model.
class tEntityRowDescr : public tEntitiesDescr {
 public:
  tEntityRowDescr(tDataModel* model, int32_t entityId);
  int32_t Count() override;
  int32_t First() override;
  int32_t Last() override;
  int32_t Skip(int32_t record, int32_t count) override;
  int32_t SkipBack(int32_t record, int32_t count) override;
  int32_t PosFromRatio(float ratio) override;
  float RatioFromPos(int32_t record) override;
  int32_t Append() override { return -1; }
  bool DeleteAt(int32_t /*record*/) override { return false; }

  int32_t GetEntityId() const { return entityId_; }

 private:
  // The entity's record, -1 when it has none.
  int32_t Row();

  int32_t entityId_;
};
