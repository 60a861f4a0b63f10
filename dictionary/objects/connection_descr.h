#pragma once
// tConectionsDescr and tConectionDescr: the model's connections (DDCON): named ODBC data
// sources to which logical views are bound (DDVEW.I_CONNECT), grouped by database container.

#include <cstdint>
#include <functional>

#include "dictionary/objects/object_table.h"

class tDataModel;
class tDbcDescr;
class tStringList;

// The machine's ODBC data-source names, as the ODBC layer lists them; installed by that layer
// (or by a test). None installed lists nothing. Returns the lister it replaces.
using tDataSourceLister = std::function<void(tStringList& names)>;
tDataSourceLister set_data_source_lister(tDataSourceLister lister);

// One DDCON row. A successful write of CON_NAME tells the agent (the tree node takes the name).
class tConectionDescr : public tObjectRecordDescr {
 public:
  tConectionDescr(tDataModel* model, int32_t record);

  bool PutField(const tStr& text, int32_t field) override;

  tTmpStr GetConName() { return Text("CON_NAME"); }
  tTmpStr GetDataSource() { return Text("DATA_SOURC"); }
  int32_t GetDbcId() { return Long("I_DBC"); }
  bool IsCheckVfp() { return Flag("CHECK_VFP"); }
  // The connection's container (I_DBC, or the model's views container when 0); new, or null.
  tDbcDescr* GetDbc();
};

// All rows of DDCON in identifier order (tag DDCONID); names sought on DDCONNAM (CON_NAME).
class tConectionsDescr : public tObjectTableDescr {
 public:
  explicit tConectionsDescr(tDataModel* model);

  tDescriptor* GetItem(int32_t record) override;  // a new tConectionDescr; null for record < 0
  // A row with a new identifier and the first ODBC data source; -1 on failure.
  int32_t Append() override;
  // Unbinds the views of the connection, deletes the row and tells the agent.
  bool DeleteAt(int32_t record) override;

  // True when another connection of the container (0: the views container) bears the name.
  bool IsNameUsedInDbc(tConectionDescr* connection, int32_t dbcId, const tStr& name);
};
