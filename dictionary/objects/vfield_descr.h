#pragma once
// tVFieldsDescr and tVFieldDescr: the columns of a model's logical views (table DDVEL), with their
// places in the select list, ORDER BY and GROUP BY, and the renames carried into view texts.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/ref_descr.h"

class tDataModel;

// One view column: a composite of its DDVEL row (0), its view (1, "View->"), the view's base
// entity (2, "Entity->"), the entity field it shows (3, "Field->") and that field's entity (4,
// "Field Entity->"). Made by tVFieldsDescr::GetItem or tDataModel::GetVFieldById; the caller owns
// it. Holds its model and, counted, the logical view object of its set (or none).
class tVFieldDescr : public tRefDescr {
 public:
  static constexpr int32_t kClassId = 200020031;
  // The browser's pseudo column "pathdescr": where the column comes from.
  static constexpr int32_t kPathDescrHandle = 20598;

  tVFieldDescr(tDataModel* model, tClassX* logView, int32_t record);
  ~tVFieldDescr() override;
  int32_t ClassId() const override { return kClassId; }

  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;
  bool GetField(tString& out, int32_t handle) override;

  tTmpStr GetName();
  tTmpStr GetExpr();
  tTmpStr GetFieldExpr();
  int32_t GetIdentifier();
  int32_t GetViewId();
  int32_t GetEntityId();
  int32_t GetFieldId();
  int32_t GetPathId();
  int32_t GetVFieldId();
  int32_t GetNumber();
  int32_t GetOrder();
  int32_t GetGroup();
  bool IsHaving();
  bool IsWhere();
  bool IsSOption();
  // Not selected, ordered or grouped, not in WHERE or HAVING, used by no expression.
  bool IsUnused();
  // "Entity title.Field title", or "View name.Column name" for a column of another view.
  tTmpStr GetSourceText();
  // Copies the inherited attributes of the entity field shown into this column.
  void InheritFromField();

 protected:
  tDescriptor* NewComponent(int32_t n) override;

 private:
  tDataModel* model_;  // counted reference
  tClassX* logView_;   // counted reference; null when the set has none
  int32_t record_;
};

// The columns of one view (key I_VIEW, tag DDVELVWN: select-list order), all columns in
// identifier order (view 0, tag lock set), the columns that show one entity, field, path or
// other column, or a key range of one view on a given tag. Holds its model and, counted, a
// logical view object given by the caller (the object of subsystem "logical views"; none here
// when the caller gives none).
class tVFieldsDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200020030;

  enum class tKey { kEntity, kField, kPath, kVField };

  tVFieldsDescr(tDataModel* model, tClassX* logView, int32_t viewId);
  tVFieldsDescr(tDataModel* model, tKey key, int32_t id);
  // A key range on a tag (each DDVEL tag begins with STR(I_VIEW,5)); a range within one view
  // appends its new columns to that view.
  tVFieldsDescr(tDataModel* model, tClassX* logView, const tStr& tagName, const tStr& from, const tStr& to);
  ~tVFieldsDescr() override;
  tVFieldsDescr(const tVFieldsDescr&) = delete;
  tVFieldsDescr& operator=(const tVFieldsDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  // Renumbers ORDER, GROUP and NUMBER among the view's columns (each in its own order), deletes
  // the columns that show this one and the Delphi query fields made from it.
  bool DeleteAt(int32_t record) override;
  int32_t Append() override;  // identifier of kind 7, name "vfield<id>", no places
  tDescriptor* GetItem(int32_t record) override;
  tTableDescr* GetSiblings(int32_t record) override;

  // Rewrites the positive values of the field as 1, 2, 3 ... in the set's order.
  void RenumberField(const tStr& fieldName);
  int32_t SeekName(const tStr& name);
  // The first column of the name whose numeric field is positive; -1 when none.
  int32_t SeekActiveName(const tStr& name, const tStr& fieldName);
  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);
  // Carries a rename into the HAVING and WHERE texts of the columns' views and the expressions
  // that use the columns; qualified: the name stands before a ".", else after one. Whole names
  // only, never inside a quoted run (replace_sql_identifier).
  void ReplaceName(const tStr& oldName, const tStr& newName, bool qualified);
  // A deleted expression column leaves the FIELD_EXPR lists of the set's columns (its identifier
  // and the list's separator); a column that then plays no part in its view (IsUnused) is
  // deleted, without closing the places of the others. The number of columns deleted.
  int32_t RemoveExpressionReferences(int32_t columnId);

  tDataModel* GetModel() const { return model_; }
  int32_t GetViewId() const { return viewId_; }

 private:
  tDataModel* model_;        // counted reference
  tClassX* logView_;         // counted reference, or null
  int32_t viewId_ = 0;       // the view of a view's set; 0 for every other set
  int32_t rangeViewId_ = 0;  // the one view a key range keeps to; 0 for every other set
};
