#pragma once
// tDbcsDescr and tDbcDescr: the model's database containers (DDDBC), with the pseudo container
// "FREE TABLES" of free tables. Entities, views and connections name their container in I_DBC;
// the settings name the default one (I_DBCDEF) and that of the views (I_VIEWSDBC).

#include <cstdint>

#include "dictionary/objects/object_table.h"

class tDataModel;

// The name of the pseudo container of free tables.
inline constexpr char kFreeTablesName[] = "FREE TABLES";

// One DDDBC row.
class tDbcDescr : public tObjectRecordDescr {
 public:
  tDbcDescr(tDataModel* model, int32_t record);

  tTmpStr GetLocationDb() { return Text("LOCATIONDB"); }
  tTmpStr GetLocation() { return Text("LOCATION"); }
  tTmpStr GetPhLocation() { return Text("PHLOCATION"); }
  tTmpStr GetStorProc() { return Text("STORPROC"); }
  char GetVfpVer() { return Letter("VFP_VER"); }
  char GetCheckVfp() { return Letter("CHECK_VFP"); }
  bool IsGenRi() { return Flag("GEN_RI"); }
  bool IsCheckSp() { return Flag("CHECK_SP"); }
  bool IsCheckCm() { return Flag("CHECK_CM"); }
  bool IsDefault();     // the settings' I_DBCDEF names it
  bool IsViewsDbc();    // the settings' I_VIEWSDBC names it
  bool IsFreeTables();  // the trimmed NAME is exactly "FREE TABLES"
};

// All rows of DDDBC in identifier order (tag DDDBCID); names sought on DDDBCNAM.
class tDbcsDescr : public tObjectTableDescr {
 public:
  explicit tDbcsDescr(tDataModel* model);

  tDescriptor* GetItem(int32_t record) override;  // a new tDbcDescr; null for record < 0
  // A row with the new-record defaults, a new identifier and CHECK_VFP "A"; -1 on failure.
  int32_t Append() override;
  // Deletes the row and sets I_DBC to 0 in the entities, views and connections that named it;
  // the settings' I_VIEWSDBC becomes 0 when it named it.
  bool DeleteAt(int32_t record) override;

  // Adds the "FREE TABLES" container when there is none; with locations it takes the model's
  // LOCATION and LOCATIONPH and becomes the default container.
  void EnsureFreeTables(bool withLocations);
  // "0|Default|" and "<id right-aligned in 5>|<name>|" of each container; built on every call.
  tTmpStr GetIdNameList();
};
