#pragma once
// tAKBrowserClient: the data source of the grid of a model's alternate keys (table DDAK). A key
// names its member fields in COL_LIST as an identifier list ("3|5|", in the order the user chose
// them); the grid shows the members by name, and the cell editor of COL_LIST is read-only with a
// "&Keys" button that opens the field-list picker over the physical fields of the key's entity.

#include <cstdint>
#include <vector>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tPushButton;
class tTableDescr;

// Owner: as its base. Invariant: keysButton_ exists (counted, a child of the editing grid) only
// while the COL_LIST editor of an editable cell is open; BeginCellEdit makes it, a successful
// EndCellEdit and Cleanup destroy it.
class tAKBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030032;
  static constexpr uint16_t kKeysHelpContext = 1000;

  tAKBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tAKBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tBrowserClient
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  // tDalvoBrowserClient
  uint32_t GetRequiredColumns(std::vector<const char*>& columns) override;
  void MoveCellEditor(const tRect& area) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  // tDalvoBrowserClient
  void GetRemoveQuestion(int32_t record, tString& text) override;

  // The click of "&Keys"; the value is the record being edited. The picker writes a chosen list
  // into the record at once.
  bool OnKeysButton(tClassX* sender, int32_t record);
  tPushButton* GetKeysButton() const { return keysButton_; }

 private:
  bool IsKeyList(int32_t field);
  void DestroyKeysButton();

  tPushButton* keysButton_ = nullptr;  // counted
};
