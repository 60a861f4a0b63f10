#pragma once
// DDL fragments of the program-wide table DDL: tDdlsDescr (the rows of one DBMS, found by
// object, type, property and target DBMS) and tDdlDescr (one row).

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/record_descr.h"
#include "model/trig_template.h"

class tDataModel;

// The DDL rows of one DBMS (key field DBMS, tag DDLDBMS, key the DBMS padded to 30). Whether the
// DBMS has no rows at all is fixed when the set is made: such a set answers every seek with -1.
// The model is not counted (the model's cache holds the set of its own DBMS).
class tDdlsDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200040013;

  // ACTION values acted on here.
  static constexpr int32_t kActionUserCode = 0;
  static constexpr int32_t kActionInherit = 7;
  static constexpr int32_t kActionScript = 8;
  static constexpr int32_t kActionScript2 = 9;

  tDdlsDescr(tDataModel* model, const tStr& dbmsKey);
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tDdlDescr; null for record < 0
  int32_t SeekText(const tStr& key) override;     // -1 at once for a DBMS without rows

  // The row of object, type, property and target DBMS (keys upper-cased; without a target the
  // property is not padded, so it matches as a prefix); -1 when none.
  int32_t FindTemplate(const tStr& object, const tStr& type, const tStr& property, const tStr& toDbms);
  tTmpStr GetCode(const tStr& object, const tStr& type, const tStr& property, const tStr& toDbms);
  // The fragment with the inherited (7) and script (8, 9) actions applied.
  tTmpStr GetCodeRun(const tStr& object, const tStr& type, const tStr& property, const tStr& toDbms);
  int32_t GetAction(const tStr& object, const tStr& type, const tStr& property);
  tTmpStr GetOption(const tStr& object, const tStr& toDbms);
  bool IsInherited(const tStr& toDbms);
  // The output of the script run through the template engine; "" when it fails.
  static tTmpStr RunScript(tDataModel* model, const tStr& script, const tStr& object, const tStr& type);

  bool IsEmptySet() const { return emptySet_; }

 private:
  // CODE of the generic row (no target DBMS) of object, type and property; "" when none.
  tTmpStr GenericCode(const tStr& object, const tStr& type, const tStr& property);

  tDataModel* model_;
  bool emptySet_ = false;
};

// One DDL row; texts trimmed.
class tDdlDescr : public tRecordDescr {
 public:
  tDdlDescr(tTableDescr* table, int32_t record) : tRecordDescr(table, record) {}
  tDescriptor* GetItem(int32_t) override { return nullptr; }

  tTmpStr GetCode() { return field_text(this, "CODE"); }
  tTmpStr GetUserCode() { return field_text(this, "USER_CODE"); }
  // USER_CODE when ACTION is 0 and USER "T" and USER_CODE is not empty, else CODE.
  tTmpStr GetEffectiveCode();
  tTmpStr GetObject() { return field_text(this, "OBJECT"); }
  tTmpStr GetType() { return field_text(this, "TYPE"); }
  tTmpStr GetProperty() { return field_text(this, "PROPERTY"); }
  int32_t GetAction() { return field_long(this, "ACTION"); }
  int32_t GetXAction() { return field_long(this, "X_ACTION"); }
  bool IsUserCode() { return *tString(field_text(this, "USER")).Str() == 'T'; }
  bool IsBuildFk() { return *tString(field_text(this, "BUILD_FK")).Str() == 'T'; }

  // The code fields as stored, blanks and line ends kept: what the user typed is shown and kept
  // exactly.
  tTmpStr GetStoredCode() { return StoredText("CODE"); }
  tTmpStr GetStoredUserCode() { return StoredText("USER_CODE"); }
  // The user's choices; the caller flushes the row.
  bool SetAction(int32_t action) { return put_field_long(this, "ACTION", action); }
  bool SetUserCode(bool on) { return put_field_text(this, "USER", on ? "T" : "F"); }
  bool PutUserCode(const tStr& code) { return put_field_text(this, "USER_CODE", code); }

 private:
  tTmpStr StoredText(const char* field);
};
