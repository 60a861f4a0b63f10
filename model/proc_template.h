#pragma once
// Procedure templates of the program-wide table DDPRTMPL: tProcTemplatesDescr (the templates of
// one DBMS, or of all) with its cached choice list, and tProcTemplateDescr (one template).

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/record_descr.h"
#include "model/trig_template.h"

class tDataModel;

// The templates of one DBMS (key field DBMS, tag DDPRTMDB); the empty key gives all rows in
// DDPRTMID order. Keeps its choice list until an append, a delete or a NAME change through a
// template record of the model (which clears the model's cached set only). The model is not
// counted: the model's cache holds these sets and empties them before it goes.
class tProcTemplatesDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200040012;

  tProcTemplatesDescr(tDataModel* model, const tStr& dbmsKey);
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tProcTemplateDescr; null for record < 0
  int32_t Append() override;                      // the new record, -1 when the table stays locked
  bool DeleteAt(int32_t record) override;

  int32_t FindByName(const tStr& name) { return find_template_by_name(this, name); }
  bool HasName(const tStr& name) { return FindByName(name) > 0; }
  const tString& GetIdNameList();
  void ClearNameList() { nameList_ = ""; }

  tDataModel* GetModel() const { return model_; }

 private:
  tDataModel* model_;
  tString nameList_;  // "" while not built
};

// One DDPRTMPL record.
class tProcTemplateDescr : public tRecordDescr {
 public:
  tProcTemplateDescr(tTableDescr* table, int32_t record, tDataModel* model)
      : tRecordDescr(table, record), model_(model) {}
  tDescriptor* GetItem(int32_t) override { return nullptr; }
  // A NAME written empties the choice list of the model's cached set.
  bool PutField(const tStr& text, int32_t field) override;

  int32_t GetId() { return field_long(this, "IDENTIFIER"); }
  tTmpStr GetName() { return field_text(this, "NAME"); }
  bool SetName(const tStr& name) { return PutField(name, FindText("NAME")); }
  tTmpStr GetCode() { return field_text(this, "CODE"); }
  bool SetCode(const tStr& code) { return PutField(code, FindText("CODE")); }
  // PROC_NAME trimmed; "" when it holds two or more "%".
  tTmpStr GetProcName();
  bool SetProcName(const tStr& name) { return PutField(name, FindText("PROC_NAME")); }

 private:
  tDataModel* model_;  // not counted
};
