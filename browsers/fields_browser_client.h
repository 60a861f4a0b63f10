#pragma once
// tFieldsBrowserClient: the client of the field grid (DDFLD) of one model. It carries the rules
// of that grid: which cell may be edited for which field, how a value is shown (types, checks,
// defaults and sequences by name, the object attributes of a key), what a new name, domain,
// length, key flag, logical flag, rule or default does to the rest of the row, how a migrated
// field that has a twin is unified with it instead of deleted, and how a unified field is split
// again. Before its first joined column ("->") it adds three computed columns: the field's
// relationships, whether it is a foreign key, and the split command of a unified field.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tFieldDescr;
class tPushButton;
class tTableDescr;

// Owner: as its base. Invariants: keysButton_ exists (counted) only while the in-cell editor of
// PK_O_ATTR is open, and keyAttrText_ then holds what that cell stores when the edit ends; the
// computed columns are added at most once and their positions (0 until added) stay for the
// client's life; nameLimit_ is the longest field name of nameLimitDbms_, -1 until first asked.
class tFieldsBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030019;
  // Numbers of the computed columns (above tXbaseBrowserField::kComputedFields).
  static constexpr uint16_t kFkColumn = 19558;
  static constexpr uint16_t kRelationsColumn = 19570;
  static constexpr uint16_t kSplitColumn = 20085;
  // The field name of a Visual FoxPro free table (the DBF header's name field).
  static constexpr int32_t kFreeTableNameLimit = 10;

  tFieldsBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tFieldsBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tBrowserClient
  int32_t NewRecord() override;
  bool RemoveRecord(int32_t record) override;
  bool CanModifyRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  void MoveCellEditor(const tRect& area) override;
  // tXbaseBrowserClient
  void AddField(tXbaseBrowserField* field) override;
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;
  void GetRemoveRefusal(int32_t record, tString& text) override;
  bool ConfirmUnlink(int32_t record) override;
  bool IsRecordLinked(int32_t record) override;
  bool SpareSlot82() override { return true; }

  // Added to the virtual table: offers to merge the row's field with one of its unification
  // candidates (a Yes/No question for one, a pick list for several); true when merged.
  virtual bool UnifyField(int32_t record);

  // The "Keys" button beside the PK_O_ATTR editor: the attributes of the field's object type
  // chosen in their dialog, written at once and shown in the editor.
  bool OnKeysButton(tClassX* sender = nullptr, int32_t value = 0);

  // The I_DOMAIN choices of the row's field as "<id>\t<name>\t" entries: the active base types
  // of its entity's system and the model's domains (indexable ones only for a key field), then
  // for a field that is not migrated, where the system has object types, the data object types
  // as type references (basic ones only for a key field).
  tString DomainChoices(int32_t record);

  tPushButton* GetKeysButton() const { return keysButton_; }
  int32_t GetRelationsColumn() const { return relationsColumn_; }
  int32_t GetFkColumn() const { return fkColumn_; }
  int32_t GetSplitColumn() const { return splitColumn_; }
  const tString& GetKeyAttrText() const { return keyAttrText_; }

 private:
  // The field record of the row (the DDFLD component of a composite row; not counted), or null.
  tFieldDescr* FieldOf(int32_t record);
  // The column's upper-case name; "" for a column the client does not know.
  tString ColumnName(int32_t field);
  // The column's DDFLD field number, 0 for a computed or joined column.
  int32_t FieldColumn(int32_t field);
  tString EntityDbms(tFieldDescr* row);
  // The longest field name the row's entity takes (10 for a free table); 0 for no limit.
  int32_t NameLimitFor(tFieldDescr* row);
  bool CheckName(int32_t record, tFieldDescr* row, const tStr& text);
  bool PutDomain(int32_t record, int32_t field, tFieldDescr* row, const tStr& text);
  bool PutKey(int32_t record, int32_t field, tFieldDescr* row, const tStr& text);
  bool PutLogical(int32_t record, int32_t field, tFieldDescr* row, const tStr& text);
  tString RelationsText(tFieldDescr* row);
  bool IsUnified(int32_t fieldId);
  void AddComputedColumns();
  void DestroyKeysButton();
  // Writes a column of the row straight into the record and repaints the row (the side effects
  // of a changed cell).
  void PutSideValue(int32_t record, tFieldDescr* row, const char* column, const tStr& value);

  tPushButton* keysButton_ = nullptr;  // counted
  int32_t relationsColumn_ = 0;        // positions in the field list, 0 until added
  int32_t fkColumn_ = 0;
  int32_t splitColumn_ = 0;
  int32_t nameLimit_ = -1;
  tString nameLimitDbms_;  // the system nameLimit_ was read for
  tString keyAttrText_;
};
