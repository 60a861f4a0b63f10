#pragma once
// tMetaDefaultsDescr and tMetaDefaultDescr: the model's attribute defaults (DDDEF): per attribute
// of a dictionary table the default a new object gets, the values offered and whether others are
// allowed; kept up to date with the meta dictionary and the DDL templates of the model's DBMS.

#include <cstdint>

#include "dictionary/objects/object_table.h"
#include "foundation/table_descr.h"

class tDataModel;

// One DDDEF row; holds its model. Getters trim.
class tMetaDefaultDescr : public tObjectRecordDescr {
 public:
  tMetaDefaultDescr(tDataModel* model, int32_t record);

  tTmpStr GetDefValue() { return Text("DEF_VALUE"); }
  tTmpStr GetValues() { return Text("VALUES"); }
  bool IsFreeValue() { return Flag("FREE_VALUE"); }
};

// The model's DDDEF with tag DDDEFNAM (table name padded to 5, then the attribute, upper-cased).
// The model caches one (tDataModel::GetMetaDefaultsDescr); holds it by counted reference.
class tMetaDefaultsDescr : public tTableDescr {
 public:
  explicit tMetaDefaultsDescr(tDataModel* model);
  ~tMetaDefaultsDescr() override;
  tMetaDefaultsDescr(const tMetaDefaultsDescr&) = delete;
  tMetaDefaultsDescr& operator=(const tMetaDefaultsDescr&) = delete;

  tDescriptor* GetItem(int32_t record) override;  // a new tMetaDefaultDescr; null for record < 0

  // The row of the table's attribute (a new descriptor the caller owns), or null.
  tMetaDefaultDescr* FindDefault(const tStr& tableName, const tStr& attribute);
  // Brings the rows up to date with the meta dictionary and the DBMS's templates, keeping
  // defaults the user changed. Run when the model is created and opened.
  void LoadDefaults();

  tDataModel* GetModel() const { return model_; }

 private:
  int32_t FindDefaultRecord(const tStr& tableName, const tStr& attribute);

  tDataModel* model_;  // counted reference
};
