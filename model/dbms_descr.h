#pragma once
// The database-system definitions: tDbmsDescr reads one DDDBMS row by column name, tDbmsObj is
// the in-memory copy of the columns asked for often, and tDbmsesDescr looks systems up by name
// through the program-wide sorted list of those copies, offers the name lists, keeps the
// numerators (automatic keys) of the settings file and maps data types between systems.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"

class tDataModel;

// Where the numerators live: the settings file's section "Numerators", key = the DBMS name.
// Owner: whoever installs it keeps it alive while installed; without one nothing is read or
// written.
class tDbmsSettings {
 public:
  virtual ~tDbmsSettings() = default;
  virtual tTmpStr Read(const tStr& section, const tStr& key) = 0;  // "" when absent
  virtual void Write(const tStr& section, const tStr& key, const tStr& value) = 0;
};
tDbmsSettings* set_dbms_settings(tDbmsSettings* settings);  // returns the previous one

// Name tests that need no row.
bool is_interbase_family(const tStr& name);  // begins with INTERBASE or FIREBIRD, any case
bool is_mysql(const tStr& name);             // begins with MYSQL, any case

// Splits a type column value into the type text and its length part (algorithm of the type
// mapping): "NUMBER(10,2)" gives "NUMBER(,)" with 10 and 2, "CHAR(30)" "CHAR(*)" with 30,
// "X(*)" stays with -1, "VARCHAR[8]" gives "VARCHAR" with 8. Length and decimals are set only
// where the value gives them.
tTmpStr parse_type_length(const tStr& value, int32_t& length, int32_t& decimals);

// One DDDBMS row, read by column name: texts trimmed, flags by their first letter. Has no meta
// descriptions (GetItem gives null). Holds a reference on its table.
class tDbmsDescr : public tRecordDescr {
 public:
  tDbmsDescr(tTableDescr* table, int32_t record);

  tDescriptor* GetItem(int32_t handle) override {
    (void)handle;
    return nullptr;
  }

  tTmpStr Text(const char* column);      // trimmed; "" when the column cannot be read
  int32_t Number(const char* column);    // 0 when it cannot be read
  bool Flag(const char* column);         // first letter "T"
  bool FlagUnlessF(const char* column);  // anything but a first letter "F"

  tTmpStr GetDb() { return Text("DB"); }
  int32_t GetEntNameLen() { return Number("ENT_NAME"); }
  int32_t GetFieldNameLen() { return Number("FIELD_NAME"); }
  int32_t GetIndexNameLen() { return Number("INDEX_NAME"); }
  bool IsXBase();
  bool IsSql();
  tTmpStr GetPiName() { return Text("PI_NAME"); }
  tTmpStr GetFiName() { return Text("FI_NAME"); }
  tTmpStr GetPiType() { return Text("PI_TYPE"); }
  bool IsActive() { return Flag("ACTIVE"); }
  bool IsGenerate() { return Flag("GENERATE"); }
  tTmpStr GetIndexExt() { return Text("INDEX_EXT"); }
  tTmpStr GetNameRule() { return Text("NAME_RULE"); }
  bool HasMCheck() { return Flag("M_CHECK"); }
  bool SupportsRules() { return Flag("S_RULE"); }
  bool SupportsVirtual() { return Flag("S_VIRTUAL"); }
  bool SupportsSequences() { return Flag("S_SEQUENCE"); }
  bool IndexNamesPerTable() { return Flag("IND_U_TAB"); }
  tTmpStr GetBlockSep() { return Text("BLOCK_SEP"); }
  tTmpStr GetMetaField() { return Text("META_FIELD"); }
  bool SupportsMultiTriggers() { return Flag("S_MTRIGGER"); }
  bool UsesRiTriggers() { return FlagUnlessF("RI_TRIGGER"); }
  bool HasPi() { return Flag("PI"); }
  tTmpStr GetSupChars() { return Text("SUP_CHARS"); }
  bool HasDefDomain() { return FlagUnlessF("DEF_DOMAIN"); }
  bool SupportsTypeObj() { return Flag("S_TYPE_OBJ"); }
  bool SupportsFunctions() { return Flag("S_FUNC"); }
  bool ResetsCursors() { return Flag("RESET_CURS"); }
  bool PredicateOwner() { return Flag("PRED_OWNER"); }
  bool FormatsViews() { return Flag("FORMAT_VIW"); }
};

// The in-memory copy of one DDDBMS row; part of the program-wide sorted list, never removed.
struct tDbmsObj : public tClassX {
  tString name;        // DB trimmed and upper-cased
  int32_t record = 0;  // record number in DDDBMS
  int32_t entNameLen = 0;
  int32_t fieldNameLen = 0;
  int32_t indexNameLen = 0;
  tString numPkName;  // numerator: primary-key field name
  tString numDomain;  // upper-cased
  int32_t numLength = 0;
  int32_t numDecimals = 0;
  uint8_t numAutoIncrement = 0;
  uint8_t generate = 0;
  uint8_t supportsSequences = 0;
  tString numFkTemplate;  // %s parent, %c child, %p primary-key field name
  tString nameRule;
  uint8_t mCheck = 0;
  uint8_t supportsRules = 0;
  uint8_t supportsVirtual = 0;
  uint8_t indexNamesPerTable = 0;
  uint8_t isXBase = 0;
  uint8_t isSql = 0;
  tString piName;
  tString fiName;
  tString piType;
  uint8_t active = 0;
  tString blockSep;
  tString metaField;
  uint8_t pi = 0;
  tString supChars;
  uint8_t defDomain = 0;
  uint8_t supportsTypeObj = 0;
  uint8_t supportsFunctions = 0;
  uint8_t resetsCursors = 0;
  uint8_t predicateOwner = 0;
  uint8_t formatsViews = 0;
};
using pDbmsObj_tCollect = tCollectOf<tDbmsObj>;

// All DBMS rows of one model: a second descriptor on the shared DDDBMS table, holding its model.
// The first one of the program run builds the program-wide list, combo texts and name lists from
// the table and the settings file; every one writes the numerators back when it goes.
class tDbmsesDescr : public tTableDescr {
 public:
  tDbmsesDescr(tTableDescr* dddbms, tDataModel* model);
  ~tDbmsesDescr() override;

  tDescriptor* GetItem(int32_t record) override;  // a new tDbmsDescr, null for record < 0

  tDbmsObj* FindDbmsObj(const tStr& name);     // trimmed and upper-cased first
  tDbmsDescr* GetDbmsDescr(const tStr& name);  // new, or null for an unknown name

  const tString& GetDbmsCombo();
  const tString& GetXBaseCombo();
  tStringList* GetDbmsNames();  // owned by the program
  tStringList* GetXBaseNames();
  tStringList* GetSqlNames();

  bool GetNumerator(const tStr& name, tString& pkName, tString& domain, int32_t& length, int32_t& decimals,
                    bool& autoIncrement);
  tTmpStr GetNumeratorTemplate(const tStr& name);

  // The target DBMS's type text for a type of the source DBMS, with the length part taken off
  // (see parse_type_length); "" when either DBMS or the source's type column is unknown. The
  // model's base types turn the text into a base type.
  tTmpStr MapTypeName(const tStr& source, const tStr& typeName, const tStr& target, int32_t& length,
                      int32_t& decimals);
  // The IDENTIFIER of the target DBMS's base type of that text (the model's base types), with
  // length and decimals as MapTypeName gives them; 0 when there is none.
  int32_t MapType(const tStr& source, const tStr& typeName, const tStr& target, int32_t& length,
                  int32_t& decimals);

  int32_t GetFieldNameLen(const tStr& name);
  int32_t GetIndexNameLen(const tStr& name);
  int32_t GetEntNameLen(const tStr& name);
  tTmpStr GetNameRule(const tStr& name);
  bool HasMCheck(const tStr& name);
  bool SupportsRules(const tStr& name);
  bool SupportsVirtual(const tStr& name);
  bool IndexNamesPerTable(const tStr& name);
  bool IsXBase(const tStr& name);
  bool IsSql(const tStr& name);
  tTmpStr GetPiName(const tStr& name);
  tTmpStr GetFiName(const tStr& name);
  tTmpStr GetPiType(const tStr& name);
  tTmpStr GetBlockSep(const tStr& name);
  tTmpStr GetMetaField(const tStr& name);
  bool IsGenerate(const tStr& name);
  bool SupportsSequences(const tStr& name);
  bool HasPi(const tStr& name);
  tTmpStr GetSupChars(const tStr& name);
  bool HasDefDomain(const tStr& name);
  bool SupportsTypeObj(const tStr& name);
  bool SupportsFunctions(const tStr& name);
  bool ResetsCursors(const tStr& name);
  bool PredicateOwner(const tStr& name);
  bool FormatsViews(const tStr& name);

  // Drops the program-wide list so that the next descriptor builds it again (program end; tests).
  static void ReleaseProgramData();

 private:
  void BuildProgramData();
  void WriteNumerators();

  tDataModel* model_ = nullptr;  // counted reference
};
