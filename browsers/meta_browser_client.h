#pragma once
// tMetaBrowserClient: the client of one tab of the meta-dictionary windows: the attribute rows
// (DDM) of one dictionary table or, in index mode, its index rows (DDMIDX). The user adds and
// edits attributes of their own (category "U") and may adjust a few properties of the program's
// attributes; the program's own attributes, their fixed value lists, the smallest lengths the
// program relies on and the hidden rows (category "X") are protected.
//
// The meta tables are program-wide files: the first edit, insertion or deletion takes the write
// lock of the client's table through the meta dictionary and the client keeps it until it is
// destroyed; a client that cannot have it (another copy of the program is editing) becomes
// read-only for good and says which table is locked.

#include <cstdint>
#include <string>

#include "browsers/dalvo_browser_client.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tMetaDict;
class tTableDescr;

// Owner: its holders (the meta windows' tabs) and its grids; it holds no model and no agent.
// Invariants: tableLocked_ is true exactly while lockedDict_ (counted) holds one count of the
// write lock of the client's table for this client; hiddenRows_ holds the records of category
// "X" found by the last BuildFields, and navigation never stops on one of them; categoryColumn_
// is the CATEGORY column found then (0 when there is none).
class tMetaBrowserClient : public tDalvoBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030017;
  // The longest LENGTH of the attribute types that have a bound.
  static constexpr int32_t kCharLengthLimit = 1024;
  static constexpr int32_t kNumericLengthLimit = 19;
  static constexpr int32_t kTextLengthLimit = 32767;

  // The rows of the meta table descriptor (tMetaTableDescr, or tMetaIdxTableDescr in index mode).
  tMetaBrowserClient(tTableDescr* table, bool indexMode);
  // Flushes the rows, gives the write lock back and, when the rows changed, has the meta
  // dictionary open DDM again; a failed reopen is said to the user.
  ~tMetaBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  int32_t GetFirstRecord() override;
  int32_t GetLastRecord() override;
  int32_t GetNextRecord(int32_t record, int32_t steps) override;
  int32_t GetPreviousRecord(int32_t record, int32_t steps) override;
  int32_t NewRecord() override;
  bool RemoveRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  void BuildFields() override;
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  void RecordAdded(int32_t record) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  bool IsValidValue(const tStr& text, int32_t record, const tStr& fieldName) override;
  bool CanEditValueList(int32_t record, const tStr& valueList) override;
  void ShowDescription(int32_t record, int32_t field) override;
  // The rows of the client's own table in NUMBER order (the meta table's tag).
  tTableDescr* GetSiblingsDescr() override;

  // True when the client holds its table's write lock, taking it when it does not yet. A client
  // that cannot have it becomes read-only for good and says which table is locked.
  bool LockTable();

  // The smallest LENGTH of a program attribute (names compared trimmed, any case); 0 when the
  // pair has none.
  static int32_t GetMinimumLength(const tStr& tableName, const tStr& attributeName);
  // The program's value list of an attribute whose list is protected; null for any other pair.
  static const char* GetProtectedValueList(const tStr& tableName, const tStr& attributeName);

  // Set by the meta windows for the tables whose attributes are inherited by foreign keys
  // (DDFLD, DDVEL), before the columns are built.
  void SetInheritMode(bool on) { inheritMode_ = on; }
  bool IsInheritMode() const { return inheritMode_; }
  bool IsIndexMode() const { return indexMode_; }
  bool IsTableLocked() const { return tableLocked_; }
  bool IsHidden(int32_t record) const { return hiddenRows_.Contains(record); }
  int32_t GetCategoryColumn() const { return categoryColumn_; }

 private:
  // The record's column as stored (D_NAME too, which is never shown); false when the row or the
  // column cannot be read.
  bool RowText(int32_t record, const char* column, tString& text);
  // RowText trimmed and upper-cased, "" when it cannot be read.
  std::string RowWord(int32_t record, const char* column);
  // The first letter of the row's TYPE, upper-cased; '\0' when it cannot be read or is empty.
  char RowType(int32_t record);
  // Writes a column of the record straight into its row (the side effects of a changed TYPE).
  void PutRowText(int32_t record, const char* column, const tStr& text);
  // Steps on from the record while it is hidden, forwards or backwards; -1 when none is left.
  int32_t SkipHidden(int32_t record, bool forwards);
  bool StoreLength(int32_t record, int32_t field, const tStr& text);

  tNumList hiddenRows_;
  bool indexMode_ = false;
  int32_t categoryColumn_ = 0;
  bool inheritMode_ = false;
  bool tableLocked_ = false;
  tMetaDict* lockedDict_ = nullptr;  // counted while tableLocked_
};
