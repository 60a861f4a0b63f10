#pragma once
// tDataFileBrowserClient: the grid source over an entity's own xBase data file (an entity whose
// data lives in a file rather than behind the connection). The columns carry the model's field
// titles and error messages and are never edited; the file's index tags are the sort orders.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/fld_data.h"

class tDataModelAgent;
class tDescriptor;
class tStringList;
class tTableDescr;

// Owner: the data-file browser window and its grids. Invariant: columns_ is counted for the
// client's whole life (it may be null: every column then keeps the file's own name).
class tDataFileBrowserClient : public tDataDictBrowserClient {
 public:
  tDataFileBrowserClient(tTableDescr* table, tDataModelAgent* agent, pFldData_tCollect* columns);
  ~tDataFileBrowserClient() override;

  // tDescriptorBrowserClient: the descriptor client's field, titled from the column list, read-only.
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient: the data file's index tags.
  bool HasSortOrders() override;
  void ListSortOrders(tStringList* names, tStringList* keys) override;

 private:
  pFldData_tCollect* columns_ = nullptr;  // counted
};
