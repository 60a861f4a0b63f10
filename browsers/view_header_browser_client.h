#pragma once
// tViewHeaderBrowserClient: the client of the view table (DDVEW) of one model, one row per
// logical view with its name, data source, connection, database container and SQL. It offers the
// ODBC data sources, the model's connections and containers as look-up lists, shows a connected
// view's data source from its connection, writes the generated statement into SQL when automatic
// SQL is switched on, hands "Show SQL" and "Edit Definition" to the logical-view editor, and
// deletes a view with its columns.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tLogViewDescr;
class tTableDescr;
class tWindow;

// Owner: as its base. Invariant: dataSourceColumn_ is the position of DATA_SOURC once its column
// description is made, 0 before (and when the table has none).
class tViewHeaderBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030028;
  static constexpr int32_t kContainerWidth = 30;  // display width of I_DBC

  tViewHeaderBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool RemoveRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // A new row is a view of its own: the descriptor's identifier and number, the meta
  // dictionary's defaults, and typed SQL for a view of no entity (nothing to generate from).
  void RecordAdded(int32_t record) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;
  tTableDescr* GetSiblingsDescr() override;
  void ShowSql(int32_t record, tWindow* window) override;
  void EditDefinition(int32_t record, tWindow* window) override;

  // The look-up list of DATA_SOURC: the empty key ("No Data Source"), then every ODBC data source
  // the program's ODBC object lists, its name as code and label.
  tString DataSourceList();
  // The look-up list of I_CONNECT: 0 ("No Connection"), then each connection of the model.
  tString ConnectionList();
  // The view's statement built from its definition; false (SQL unchanged) when no logical view
  // can be built for it (with a message when the program has no logical views).
  bool RegenerateSql(int32_t record);

  int32_t GetDataSourceColumn() const { return dataSourceColumn_; }

 private:
  // The view record of the row (the cached record; not counted), or null.
  tLogViewDescr* ViewOf(int32_t record);
  tString ColumnName(int32_t field);
  // The connection's DATA_SOURC when the row names a connection that exists.
  bool ConnectionDataSource(tLogViewDescr* row, tString& text);

  int32_t dataSourceColumn_ = 0;
};
