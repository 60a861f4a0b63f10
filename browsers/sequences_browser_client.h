#pragma once
// tSequencesBrowserClient: the client of the grid of a model's sequences (DDSEQ). A sequence's
// NAME is unique among the model's sequences, and a sequence that fields draw their values from
// is deleted only when the user says so to the question that names it as used.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tTableDescr;

// Owner: as its base; it adds no state.
class tSequencesBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030089;

  tSequencesBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool RemoveRecord(int32_t record) override;
  // tXbaseBrowserClient
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;
};
