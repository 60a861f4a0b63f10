#pragma once
// tTspsBrowserClient: the client of the grid of a model's table spaces (TYPE "P") and storage
// entries (any other TYPE), both kept in DDTSP. A NAME is unique among the entries of its own
// TYPE (a table space and a storage entry may share one), and an entry that entities, indexes
// or alternate keys refer to is deleted only when the user says so to the question that names
// it as used.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tTableDescr;

// Owner: as its base; it adds no state.
class tTspsBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030041;

  tTspsBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool RemoveRecord(int32_t record) override;
  // tXbaseBrowserClient
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;

 private:
  // Whether the row is a table space; false for a storage entry and for a row without a record.
  bool IsTableSpace(int32_t record);
};
