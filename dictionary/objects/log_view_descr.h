#pragma once
// tEntityLogViewsDescr and tLogViewDescr: the logical views of a model (table DDVEW), numbered
// across the model, with the name checks of a rename and the deletion of what depends on a view.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/obj_descr.h"

class tDataModel;
class tNumList;

// One view: a composite of its DDVEW row (component 0) and its base entity (component 1, label
// "Entity->"). Made by tEntityLogViewsDescr::GetItem or tDataModel::GetLogViewById; the caller
// owns it. Holds its model (through tObjDescr) and its record number.
class tLogViewDescr : public tObjDescr {
 public:
  static constexpr int32_t kClassId = 200020029;

  tLogViewDescr(tDataModel* model, int32_t record);
  int32_t ClassId() const override { return kClassId; }

  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;
  // A V_NAME write is refused (with a warning) when another view or an entity's title has the
  // name; a written V_NAME tells the tree panes.
  bool PutField(const tStr& text, int32_t handle) override;
  bool Insert() override { return true; }
  bool Commit() override { return true; }
  bool Delete() override;  // DeleteView of the model's views object
  tStringX* Validate(bool /*deleteInvalid*/) override { return nullptr; }
  virtual void AfterEdit() {}

  tTmpStr GetViewName();
  tTmpStr GetTitle();         // TITLE, else V_NAME
  tTmpStr GetPhysicalName();  // upper-cased PH_NAME, else V_NAME
  tTmpStr GetWhere();
  tTmpStr GetHaving();
  tTmpStr GetUnion();
  tTmpStr GetAllFields();
  tTmpStr GetSql();
  tTmpStr GetPrevSql();
  tTmpStr GetOwner();
  int32_t GetIdentifier();
  int32_t GetEntityId();
  int32_t GetNumber();
  int32_t GetDbcId();
  bool IsAutoSql();  // true unless AUTO_SQL begins with "F"
  bool IsCheckVfp();
  bool IsRemote();
  // The view trigger flags; "D" takes the model's setting of the same name.
  bool IsTrigInsert();
  bool IsTrigUpdate();
  bool IsTrigDelete();

  // The entities of the view's own columns (new; the caller owns it), each once; with pathsOnly
  // only those reached through a join path.
  tNumList* GetFieldEntityIds(bool pathsOnly);
  // The relationships of the join paths the view's columns go through (new; the caller owns it).
  tNumList* GetPathIds();

  int32_t GetRecordNumber() const { return record_; }

 protected:
  tDescriptor* NewComponent(int32_t n) override;

 private:
  bool TriggerFlag(const char* name);

  int32_t record_;
};

// The views of one entity (key I_ENTITY, tag DDLVWENN), all views in identifier order (tag
// DDLVWID) for entity 0, or all views in NUMBER order (tag DDLVWNUM). NUMBER runs across all
// views of the model. Holds its model by counted reference.
class tEntityLogViewsDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200020028;

  tEntityLogViewsDescr(tDataModel* model, int32_t entityId);
  explicit tEntityLogViewsDescr(tDataModel* model);
  ~tEntityLogViewsDescr() override;
  tEntityLogViewsDescr(const tEntityLogViewsDescr&) = delete;
  tEntityLogViewsDescr& operator=(const tEntityLogViewsDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  int32_t Append() override;  // identifier of kind 6; NUMBER one above the highest of the model
  tDescriptor* GetItem(int32_t record) override;
  tTableDescr* GetSiblings(int32_t record) override;
  // The view whose trimmed, upper-cased name equals the sought name so; -1 when none.
  int32_t FindName(const tStr& name) override;

  // Deletes the view's row, fields and Delphi queries and tells the agent; see the source. True
  // when the view's row was deleted.
  bool DeleteView(int32_t viewId);
  // Renames an entity's items in the views' JOINS_TYPE lists.
  void ReplaceNameInJoins(const tStr& oldName, const tStr& newName);

  tDataModel* GetModel() const { return model_; }

 private:
  bool IsAllInNumberOrder();

  tDataModel* model_;  // counted reference
  bool numberOrder_ = false;
};
