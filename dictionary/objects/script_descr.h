#pragma once
// tScriptsDescr and tScriptDescr: the model's scripts (DDCOD) for the template machinery: titled
// scripts with their template, run mode, parameters and the object list they work on.

#include <cstdint>

#include "dictionary/objects/object_table.h"
#include "foundation/table_descr.h"

class tDataModel;

// One DDCOD row.
class tScriptDescr : public tObjectRecordDescr {
 public:
  tScriptDescr(tDataModel* model, int32_t record);

  tTmpStr GetTitle() { return Text("TITLE"); }
  tTmpStr GetScript() { return Text("SCRIPT"); }
  tTmpStr GetTemplate() { return Text("TEMPLATE"); }
  tTmpStr GetParameters() { return Text("PARAMETERS"); }
  int32_t GetObjectListId() { return Long("OBJECTLIST"); }
  char GetMode() { return Letter("MODE"); }  // a blank when empty
  // The code before the label (given upper-cased) in the field's list of values of the meta
  // dictionary ("code|label|code|label|"); "" when the field, its values or the label is missing.
  tTmpStr GetValueCode(const tStr& fieldName, const tStr& label);
};

// DDCOD in the shared table's current order (no tag selected); no tag lock, no renumbering.
class tScriptsDescr : public tTableDescr {
 public:
  explicit tScriptsDescr(tDataModel* model);
  ~tScriptsDescr() override;
  tScriptsDescr(const tScriptsDescr&) = delete;
  tScriptsDescr& operator=(const tScriptsDescr&) = delete;

  tDescriptor* GetItem(int32_t record) override;  // a new tScriptDescr; null for record < 0
  // A row with the new-record defaults and a new identifier; -1 on failure.
  int32_t Append() override;
  virtual tTableDescr* GetSiblings(int32_t record);  // the set itself
  // The record of the script of that title (tag DDCODNAM), or -1; the tag is kept.
  int32_t FindByTitle(const tStr& title);

  tDataModel* GetModel() const { return model_; }

 private:
  tDataModel* model_;  // counted reference
};
