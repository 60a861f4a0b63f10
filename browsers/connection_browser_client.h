#pragma once
// tConnectionBrowserClient: the client of the grid of a model's connections (DDCON), the named
// ODBC data sources that logical views are bound to. DATA_SOURC is chosen among the data sources
// the driver manager knows, I_DBC among the model's database containers (shown by name,
// "Default" for none). A connection never carries a password: a column of the table whose name
// says it holds one is left out of the grid and kept empty, and a data source text with a
// password part is refused (the password is asked when the connection is made).

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tTableDescr;

// Owner: as its base; it adds no state.
class tConnectionBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030029;
  static constexpr int32_t kContainerWidth = 30;  // display width of I_DBC

  tConnectionBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  void RecordAdded(int32_t record) override;  // a password column of the new row stays empty
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;

  // Whether a column of the connections table holds a password, by its name (PWD, PASSWORD,
  // PASSWD ... in any case).
  static bool IsPasswordColumn(const tStr& name);
  // Whether a connect-string text has a PWD= or PASSWORD= part.
  static bool HoldsPassword(const tStr& text);
};
