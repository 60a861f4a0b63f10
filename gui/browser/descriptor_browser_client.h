#pragma once
// tDescriptorBrowserClient: the grid source over a table descriptor. Records are the
// descriptor's record numbers; cells are read and written through a cached record descriptor;
// the field descriptions come from the table's fields and, where the caller passes them, from
// descriptive records (TITLE, DESCRIPT, CATEGORY, VALUES, FREE_VALUE, INC_SEARCH ...). Typing in
// a column searches it from the cursor record on.

#include <cstdint>

#include "foundation/string.h"
#include "gui/browser/xbase_browser_client.h"

class tDescriptor;
class tTableDescr;

// Owner: its holders and its grids. Invariants: recordDescr_ is the descriptor of cachedRecord_
// (counted) or null with cachedRecord_ -1; searchText_ is upper-cased; searching_ is set only
// while a type-ahead search runs.
class tDescriptorBrowserClient : public tXbaseBrowserClient {
 public:
  static constexpr int32_t kClassId = 1090007;
  static constexpr uint32_t kSearchPause = 2800;   // ms without a key: the search starts afresh
  static constexpr uint32_t kFailedShift = 933;    // after a miss only 2800 - 933 ms keep the text
  static constexpr int32_t kRecordsPerPoll = 400;  // records compared between looks at the queue

  explicit tDescriptorBrowserClient(tTableDescr* table);
  ~tDescriptorBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Added to the virtual table, in this order.
  virtual void BuildFields();
  virtual tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description);
  virtual void RecordAdded(int32_t) {}
  virtual void Flush();
  virtual void SearchOtherField(int32_t, int32_t) {}

  // tBrowserClient and tXbaseBrowserClient
  int32_t GetRecordCount() override;
  int32_t GetFirstRecord() override;
  int32_t GetLastRecord() override;
  int32_t GetNextRecord(int32_t record, int32_t steps) override;
  int32_t GetPreviousRecord(int32_t record, int32_t steps) override;
  bool IsValidRecord(int32_t record) override;
  int32_t NewRecord() override;
  bool RemoveRecord(int32_t record) override;
  int32_t GetScrollPosition(int32_t record) override;
  int32_t GetRecordAtScroll(int32_t position) override;
  void SearchByTyping(uint32_t character, int32_t record, int32_t field, tBrowser* browser) override;
  void ResetTypeAhead() override;
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  // Refuses a text the field cannot hold: the table layer would cut it.
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;

  tDescriptor* GetRecordDescr(int32_t record);
  void SetDescriptor(tTableDescr* table);
  tTableDescr* GetDescriptor() const { return table_; }
  const tString& GetSearchText() const { return searchText_; }

 private:
  // From the record on, wrapping, the first record whose field starts with the search text goes
  // to the grid. stopped: a key press waits for the grid.
  bool SearchFrom(int32_t record, int32_t fieldNumber, tBrowser* browser, bool& stopped);
  void DropRecordDescr();

  tTableDescr* table_ = nullptr;  // counted
  int32_t cachedRecord_ = -1;
  tDescriptor* recordDescr_ = nullptr;  // counted
  tString searchText_;
  uint32_t lastKeyTime_ = 0;
  bool searching_ = false;
  bool flushed_ = false;  // the clean-up has flushed already
};
