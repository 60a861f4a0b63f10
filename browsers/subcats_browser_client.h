#pragma once
// tSubCatsBrowserClient: the client of a model's sub-category grid (DDSUB). On the
// dictionary-table client it asks its own delete question and deletes a sub-category through the
// model, so that the relationships and keys that hang on it go with it.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

// Owner: as its base. No state of its own.
class tSubCatsBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030079;

  using tDataDictBrowserClient::tDataDictBrowserClient;
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool RemoveRecord(int32_t record) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;
};
