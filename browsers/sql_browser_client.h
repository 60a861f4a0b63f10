#pragma once
// tSqlBrowserClient: the grid source over the rows of one table or view of the connected
// database (an entity's physical data, a view's data, the rows a data check found, the parent
// table of a look-up). The live table descriptor runs the statements and holds the rows; this
// class decides which statement runs, how the columns look, how rows are sorted, and how a
// detail client follows the current row of its master through the model's relationships.
// Typed values are collected per row in an edit buffer and reach the database as one INSERT or
// UPDATE when the user leaves the row.
//
// tSqlRelData: one relationship a detail client can show (its child table, the statement head
// and the conditions with one parameter per foreign-key link). tSqlScopeData: one step of
// FollowRelation (the followed link columns and the master row's values for them).
//
// Every name reaches SQL quoted with the data source's identifier quote; the base statement
// and its ORDER BY are kept apart and ORDER BY on a result column uses its ordinal; values are
// bound parameters.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browsers/dalvo_browser_client.h"
#include "browsers/detail_source_link.h"
#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "odbc/sql_table_descr.h"

class tDataModel;
class tDataModelAgent;
class tDalvoLookUpBrowserView;
class tDescriptor;
class tEntityDescr;
class tFont;
class tPushButton;

// One relationship whose parent is the detail client's entity. Owner: the detail client's
// relation list. Invariant: parameters, parentFields and childColumns run parallel, one entry
// per foreign-key link in link order.
class tSqlRelData : public tClassX {
 public:
  int32_t relationshipId = 0;
  tString table;                           // the child entity's source table
  tString entity;                          // the child entity's NAME
  tString statementHead;                   // "SELECT * FROM <table> WHERE "
  tString conditions;                      // "<column> = ?" per link, joined by " AND "
  tString caption;                         // " --> <table> <<title>>"
  std::vector<tSqlBindColumn> parameters;  // Name: the parent field whose value is bound
  std::vector<std::string> childColumns;   // the child's result column of each link, verbatim
};

// One FollowRelation step. Owner: the master client's scope stack.
class tSqlScopeData : public tClassX {
 public:
  tString columns;  // upper-case child column names, each followed by "|"
  tString values;   // the master row's values of the matching parent fields, each followed by "|"
  int32_t masterRow = 0;
  int32_t relation = 0;
};

// Owner: its holders (the agents' windows, the master-detail composite) and its grids.
// Invariants: table_ is counted for the client's whole life (the base's xBase descriptor stays
// null: rows are reached through table_ alone); editBuffer_ has one entry per field, nullopt
// where the field is unchanged, and belongs to bufferRecord_ (-1 when empty); inserting_ holds
// exactly while newRow_ is a row appended to the descriptor and not yet in the database;
// lookUpButton_ exists only while a cell editor of a foreign-key column is open; linked_ (a
// detail, not counted) outlives no master; tableStack_ and scopeStack_ grow and shrink together.
class tSqlBrowserClient : public tDalvoBrowserClient, public tDetailSourceLink {
 public:
  static constexpr int32_t kClassId = 200030046;
  static constexpr int32_t kResortSeconds = 15;  // FindRowByValues after a re-sort
  static constexpr int32_t kLookUpSeconds = 5;   // FindRowByValues for a look-up
  static constexpr int32_t kRowsPerClockLook = 5000;
  static constexpr uint16_t kLookUpHelpContext = 126;
  // The key columns' title colour, and the one of displays of fewer than 9 bits per pixel.
  static constexpr COLORREF kKeyTitleColor = 0x0035BFF9;  // RGB(249,191,53)
  static constexpr COLORREF kKeyTitleColorLow = 0x0000FFFF;

  // Runs a look-up window modally and answers the picked record (0 none); a test installs its
  // own. The default shows the window and runs it.
  using tLookUpRunner = std::function<int32_t(tDalvoLookUpBrowserView* view)>;
  static tLookUpRunner SetLookUpRunner(tLookUpRunner runner);

  // The client over the descriptor; with an entity text, the relations of that entity as the
  // parent are built (a detail client). The creator calls BuildFields afterwards.
  tSqlBrowserClient(tSqlTableDescr* table, tDataModelAgent* agent, const tStr& entityText,
                    tSqlBrowserClient* linked, const tNumList* relationIds);
  ~tSqlBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tBrowserClient
  int32_t GetRecordCount() override;
  int32_t GetFirstRecord() override;
  int32_t GetLastRecord() override;
  int32_t GetNextRecord(int32_t record, int32_t steps) override;
  int32_t GetPreviousRecord(int32_t record, int32_t steps) override;
  bool IsValidRecord(int32_t record) override;
  int32_t NewRecord() override;
  bool RemoveRecord(int32_t record) override;
  bool CanModifyRecord(int32_t record) override { return IsValidRecord(record); }
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  void MoveCellEditor(const tRect& area) override;
  void PositionChanged(int32_t record, int32_t field, tBrowser* browser) override;
  bool BrowserGotFocus(int32_t record, int32_t field, tBrowser* browser) override;
  int32_t GetScrollPosition(int32_t record) override;
  int32_t GetRecordAtScroll(int32_t position) override;
  bool IsFieldMarked(int32_t field) override;  // a key column
  bool HasFieldFont(int32_t field) override;   // a join column
  tFont* GetCellFont(int32_t record, int32_t field) override;
  COLORREF GetTitleColor(int32_t field) override;
  void SortOnField(int32_t field, tBrowser* browser) override;
  void SearchByTyping(uint32_t, int32_t, int32_t, tBrowser*) override {}
  // tXbaseBrowserClient: the edit buffer over the row's stored values.
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  void BuildFields() override;
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  void Flush() override {}
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  bool HasSortOrders() override;
  void ListSortOrders(tStringList* names, tStringList* keys) override;
  bool SelectSortOrder(const tStr& name, tBrowser* browser) override;
  tString GetSortOrder() override;
  void Requery(int32_t record, tBrowser* browser) override;
  int32_t GetRelationCount() override { return relations_.Count(); }
  bool SelectRelation(int32_t position, tDescriptor* masterRow) override;
  int32_t GetCurrentRelation() override { return currentRelation_; }
  tString GetRelationName() override { return relationCaption_; }
  tString GetTableCaption() override { return tableCaption_; }
  // The detail's descriptor becomes this client's; the argument is not used (a live table is no
  // xBase descriptor): the detail is the linked client.
  void FollowRelation(tTableDescr* detail, int32_t record) override;
  int32_t GoBack() override;
  tCollect* GetRelationList() override { return &relationList_; }
  bool CanFollowRelations() override { return canFollowRelations_; }

  void SetCurrentRelation(int32_t position) { currentRelation_ = position; }
  void SetCanFollowRelations(bool can) { canFollowRelations_ = can; }
  // tDetailSourceLink, set by the master-detail composite on a detail client. A live table is no
  // xBase descriptor: the detail makes its own new descriptor when its master follows a relation.
  void SetMaster(tBrowser* masterGrid, tDalvoBrowserClient* masterSource) override;
  tTableDescr* NewDetailDescriptor() override { return nullptr; }
  // The rows this client shows from now on (counted); the fields are not reloaded.
  void SetSqlTable(tSqlTableDescr* table);

  void BuildRelations(const tStr& entityName, const tNumList* relationIds);
  void CollectForeignKeyColumns();
  void QueryRelation(int32_t position, tDescriptor* masterRow);
  bool RefreshForMaster(tDescriptor* masterRow);
  void RememberRowKey(tBrowser* browser);
  int32_t FindRememberedRow();
  // The first row whose named columns hold the values (pairs of column name and value); -1 when
  // none, when no list is given, or when the search took longer than the seconds.
  using tRowKey = std::vector<std::pair<std::string, std::string>>;  // upper-case column, value
  int32_t FindRowByValues(const tRowKey* pairs, int32_t seconds);
  void ClearEditBuffer(bool remake);
  void FillForeignKeys(int32_t record);
  bool OnLookUp(tClassX* sender, int32_t relationshipId);

  tSqlTableDescr* GetSqlTable() const { return table_; }
  tSqlBrowserClient* GetLinkedClient() const { return linked_; }
  tDataModelAgent* GetAgent() const { return agent_; }
  bool IsInserting() const { return inserting_; }
  int32_t GetNewRow() const { return newRow_; }
  bool IsInScope() const { return !scopeStack_.empty(); }
  bool HasDetail() const { return hasDetail_; }
  int32_t GetCurrentRelationId() const { return currentRelationId_; }
  tPushButton* GetLookUpButton() const { return lookUpButton_; }
  const tStringList& GetForeignKeyColumns() const { return foreignKeyColumns_; }
  const tSqlRelData* GetRelation(int32_t position) { return relations_.At(position); }
  // The buffered text of a field, nullopt when unchanged.
  std::optional<std::string> GetBufferedText(int32_t field) const;
  // The ORDER BY text (without the words) the rows are now sorted by; "" none.
  const tString& GetOrderBy() const { return orderBy_; }

 protected:
  tDataModel* Model();
  tString Connection();
  // The field of an upper-case name among the client's fields, 0 when none.
  int32_t FieldOfName(const tStr& upperName);
  // The record's value of the named (upper-case) column; "" when the row has no such column.
  static tString RowValue(tDescriptor* row, const tStr& upperName);
  // Whether the field is a join column of the current relation or of the top scope step.
  bool IsJoinColumn(int32_t field);
  // The first foreign-key entry of the field's name (its position in foreignKeyColumns_), 0 none.
  int32_t ForeignKeyEntry(int32_t field);
  void DestroyLookUpButton();
  // After an UPDATE or DELETE: a warning when the statement matched no row or more than one.
  void WarnAffectedRows();
  // The model entity of the rows shown: the descriptor's key entity, else its table.
  tString EntityName();
  tEntityDescr* FindEntity(const tStr& name);  // a new record (the caller takes it), or null
  // One DDFK link of a relationship: the child and parent field NAMEs, upper-cased.
  struct tForeignKeyLink {
    std::string childName;
    std::string parentName;
    bool parentCounter = false;
  };
  std::vector<tForeignKeyLink> RelationLinks(int32_t relationshipId);
  // A table name quoted for the data source, each part of "owner.table" on its own.
  tString QuoteTable(const tStr& name);
  // The ORDER BY text of a sort order: its members as result-column numbers.
  tString SortOrderText(const tStr& name);

 private:
  // Rows: the descriptor's statement again with the current ORDER BY; false, warned, on failure.
  bool Rerun(const tStr& orderBy);
  // The row values of the buffer for InsertRow (set, non-empty) or UpdateRow (set; "" is NULL).
  tSqlRowValues BufferValues(bool forInsert);
  // Writing the new row or the edited row; the answers of the descriptor.
  bool WriteNewRow(int32_t record, bool& keyAssigned, bool& reopened);
  bool WriteRow(int32_t record, bool& reopened);
  // Closes the open cell editor without storing its text.
  void CloseEditor();
  bool HasBufferedValues() const;
  int32_t FirstBufferedField() const;
  bool IsEditingAnywhere();

  tSqlTableDescr* table_ = nullptr;          // counted
  tDataModelAgent* agent_ = nullptr;         // counted
  tCollectOf<tSqlRelData> relations_;        // counted entries
  std::vector<tSqlTableDescr*> tableStack_;  // counted entries
  std::vector<tSqlScopeData> scopeStack_;
  tString sortOrderName_;
  tString orderBy_;
  int32_t currentRelation_ = 0;
  int32_t lastMasterRow_ = 0;
  bool inPositionChange_ = false;
  bool inserting_ = false;
  bool creating_ = false;
  bool skipNextEnd_ = false;
  tString relationCaption_;
  tString tableCaption_;
  tSqlBrowserClient* linked_ = nullptr;  // not counted
  std::vector<std::optional<std::string>> editBuffer_;
  int32_t bufferRecord_ = -1;
  tString startText_;  // the open editor's starting text, as this client last set it
  int32_t currentRelationId_ = 0;
  tStringList foreignKeyColumns_;
  tStringList relationList_;
  tNumList foreignKeyRelationIds_{false};
  tSqlBrowserClient* masterClient_ = nullptr;  // not counted
  tBrowser* masterGrid_ = nullptr;             // not counted
  tPushButton* lookUpButton_ = nullptr;        // counted
  int32_t newRow_ = -1;
  bool hasDetail_ = false;
  bool canFollowRelations_ = false;
  std::optional<tRowKey> rowKey_;
  tFont* joinFont_ = nullptr;  // counted, made on first use
};
