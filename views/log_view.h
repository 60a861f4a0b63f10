#pragma once
// tLogView: one logical view of a model in memory (its DDVEW record with its view-element
// records in DDVEL): the base entity, the other entities and views it can draw columns from,
// the join paths that reach them, the columns chosen through each path, and the working lists
// its SQL statement is assembled from. The statement itself is written by the VIEW templates
// of the view's SQL style, reached through the template runner (views/view_sql_seam.h).
//
// Reference counted: whoever makes one (new_log_view) holds the first reference and releases
// it. The entity graph stays as built, except for path items added on request and fields loaded
// on demand; every statement run clears and refills the statement lists.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "views/view_items.h"
#include "views/view_sql_items.h"
#include "views/view_sql_seam.h"

class tDataModel;
class tDescriptor;
class tLogViewDescr;
class tNumList;
class tPath;
class tViewElemList;

// The updatable-statement item of one table behind a view. Pairs are (table column NAME, view
// column NAME); insertPairs are the column pairs of every physical column shown.
struct tSqlUpdItem {
  int32_t entityId = 0;
  int32_t pathId = 0;     // the join path the table is reached through, 0 none
  tString entityName;     // the entity's NAME
  tString viewTableName;  // the name the view's SQL gives the table (a path alias or the NAME)
  std::vector<std::pair<tString, tString>> keyPairs;
  std::vector<std::pair<tString, tString>> updatePairs;  // empty when keyPairs is
  std::vector<std::pair<tString, tString>> insertPairs;  // empty when keyPairs is
  int32_t depth = 0;                                     // 0 to 8
};

// Options of BuildSqlStatement, combined by or. Without a section flag the "BUILD" template
// is used; the VIEW flag takes "VIEW" first, with the compare flag "BUILD_COMPARE" first; an
// empty template falls back to "BUILD". Show-joins lets the designer choose the join types and
// builds no statement.
inline constexpr uint32_t kViewSqlShowJoins = 1;
inline constexpr uint32_t kViewSqlViewSection = 2;
inline constexpr uint32_t kViewSqlCompareSection = 4;
inline constexpr uint32_t kViewSqlBuild = 0;                                               // "BUILD"
inline constexpr uint32_t kViewSqlCreate = kViewSqlViewSection;                            // "VIEW"
inline constexpr uint32_t kViewSqlCompare = kViewSqlViewSection | kViewSqlCompareSection;  // compare

// The lists of a view whose columns a column editor works on, each numbered in its own column
// of the view's fields (0 there: not in that list) and ordered by its own tag.
inline constexpr int32_t kViewSelectList = 0;
inline constexpr int32_t kViewGroupList = 1;
inline constexpr int32_t kViewOrderList = 2;

// Join types as JOINS_TYPE stores them.
inline constexpr int32_t kJoinInner = 0;
inline constexpr int32_t kJoinLeft = 1;
inline constexpr int32_t kJoinRight = 2;
inline constexpr int32_t kJoinFull =
    3;  // kept from a parsed statement; the join type dialog offers the other three

class tLogView : public tClassX {
 public:
  tLogView();
  ~tLogView() override;
  tLogView(const tLogView&) = delete;
  tLogView& operator=(const tLogView&) = delete;

  // Fills the view from its definition: the view's identifier, the model, and whether every
  // entity and other (automatic, local) view of the model counts. The entity list is for
  // doubles of this class; the built object takes none.
  virtual bool Build(int32_t viewId, tDataModel* model, const tNumList* entities, bool allEntities);
  // The view's SQL statement through the view templates of its SQL style (options above); ""
  // when it cannot be built.
  virtual tTmpStr BuildSqlStatement(uint32_t options);
  // One item per table the view's own fields reach, in the order of first use.
  virtual std::vector<tSqlUpdItem> BuildUpdateItems();

  // The list a column editor works on (kViewSelectList until set).
  int32_t GetListKind() const { return listKind_; }
  void SetListKind(int32_t listKind) { listKind_ = listKind; }
  // The number column (NUMBER, GROUP, ORDER) and the index tag of a list; those of the select
  // list for a kind that is none of the three.
  static const char* GetNumberField(int32_t listKind);
  static const char* GetNumberTag(int32_t listKind);

  // --- entity graph
  // A path item for the path on that entity: appended on the base entity, else behind the last
  // real path; 0 (nothing added) when the entity is not in the view.
  int32_t AddPathItem(tPath* path, int32_t entityId);
  tEntIter* NewEntityIter();                       // the caller deletes it
  tPathItemIter* NewPathItemIter(int32_t entity);  // 1-based entity position, must be valid
  tPathItemList* GetPathItems(int32_t entity);     // not counted for the caller
  void LoadFields(tEntItem* item);
  tEntityFieldList* GetFields(int32_t entity);  // loads them first
  tEntList* GetEntities() const { return entities_; }
  tViewRelList* GetRelations() const { return relations_; }
  int32_t GetViewId() const { return viewId_; }
  int32_t GetBaseEntityId() const { return baseEntityId_; }
  const tString& GetBaseTable() const { return baseTable_; }
  tDataModel* GetModel() const { return model_; }
  tLogViewDescr* GetViewRecord() const { return viewRecord_; }
  bool IsAllEntities() const { return allEntities_; }

  // --- column choices (stored as view-element records and the view's ALL_FIELDS)
  void ClearColumns();
  tPathItem* FindElementPathItem(tDescriptor* element);
  void LoadColumns(const tStr& tagName, int32_t listKind);
  void SaveColumns(int32_t listKind);
  // Turns ALL_FIELDS into explicit view-element records.
  void LoadElements();
  // The record of a column that a list's editor takes in by its code (the field's IDENTIFIER,
  // or a view column's negated) and path (0: direct use): the view's record of that column and
  // path when there is one, else a new one stored as every chosen column is (StoreColumn) with
  // number in the list's number column. Its IDENTIFIER; 0 when the view does not reach the
  // column that way.
  int32_t StoreListColumn(int32_t columnCode, int32_t pathId, int32_t listKind, int32_t number);

  // --- expressions
  // The column references (alias.column) of an expression text, into the expression elements.
  void CollectExpressionColumns(const tStr& text);
  tViewElemList* GetExprElements() const { return exprElements_; }
  // The flag field ("WHERE", "HAVING") of the view's records brought in line with the
  // expression elements; records that then serve nothing are deleted, new ones appended.
  void UpdateFlagFields(const tStr& flagField);
  // The same for an expression column's list field (FIELD_EXPR) and its expression id.
  void UpdateViewFields(const tStr& listField, int32_t expressionId);
  void RemoveExpressionRefs(int32_t expressionId);
  static tTmpStr StripNoPathMarks(const tStr& text);

  // --- statement lists (filled by BuildSqlStatement)
  tViewItemList* GetSelectItems() const { return selectItems_; }
  tViewItemList* GetOrderItems() const { return orderItems_; }
  tViewItemList* GetGroupItems() const { return groupItems_; }
  tPathJoinList* GetPathJoins() const { return pathJoins_; }
  tStringList* GetFromTables() const { return fromTables_; }
  tStringList* GetFromAliases() const { return fromAliases_; }
  // The lists as the VIEW templates receive them (valid after a statement was collected).
  void CollectSqlLists(tViewSqlLists& out);

  // --- joins
  int32_t GetJoinType(const tStr& prevAlias, const tStr& nextAlias);
  static tTmpStr JoinTypeName(int32_t joinType);

 private:
  struct tSqlStatus;

  void Clear();
  void ClearStatementLists();
  bool CollectStatement(bool joinsOnly);
  void AddColumnItems(const tStr& alias, tDescriptor* element, bool direct);
  void AddFromTable(const tStr& alias, const tStr& table);
  void PutBaseTableFirst();
  void AddViewItem(tViewItemList* list, const tStr& columnText, const tStr& qualifier, const tStr& extra,
                   int32_t number);
  void AddPathJoin(int32_t pathId, tDescriptor* element, tNumList& joinedPaths);
  void AddJoinStep(tPathJoinItem* pathJoin, const tStr& prevAlias, const tStr& nextAlias, bool towardsParent,
                   int32_t relationId, const tStr& prevTable, const tStr& nextTable);
  tTmpStr MakeJoinAlias(const tStr& name, int32_t relationId, bool towardsParent, tPath* path);
  bool IsJoinAliasTaken(const tStr& alias, int32_t relationId, bool towardsParent, tPath* path);
  void MergeJoins();
  // The rows of the join list, one per key link of every distinct join; adds joined tables to
  // the FROM list.
  void CollectJoinRows(std::vector<tViewSqlRow>& rows, bool addToFrom);
  void EditJoinTypes();
  int32_t SelectPosition(const tStr& columnText, tString& selectColumn);
  void StoreColumn(tVFldItem* column, tPathItem* pathItem, int32_t& nextNumber, int32_t listKind,
                   int32_t entityNumber);
  void ReconcileExpressionRows(const tStr& field, const tStr& entry, bool isList);
  // A column's name made unique among the view's element names for the DBMS its SQL is for
  // (VFP for a remote view, else the model's); every new element record is named so.
  tTmpStr UniqueColumnName(const tStr& name);
  void CollectJoinColumns(tStringList& prevSide, tStringList& nextSide);
  tTmpStr FindColumnName(int32_t fieldId, int32_t pathId);
  tTmpStr FindJoinedColumn(const tStr& text, tStringList& from, tStringList& to);
  int32_t FarEnd(tPath* path) const;

  tDataModel* model_ = nullptr;  // counted
  int32_t viewId_ = 0;
  tEntList* entities_ = nullptr;       // owned, destroyed outright
  tViewRelList* relations_ = nullptr;  // owned, destroyed outright
  int32_t baseEntityId_ = 0;
  tString baseTable_;
  tLogViewDescr* viewRecord_ = nullptr;  // counted, null when no view has the id
  tStringList* fromTables_ = nullptr;    // parallel to fromAliases_
  tStringList* fromAliases_ = nullptr;   // unique without regard to case
  tViewItemList* selectItems_ = nullptr;
  tViewItemList* orderItems_ = nullptr;
  tViewItemList* groupItems_ = nullptr;
  tViewElemList* exprElements_ = nullptr;
  tPathJoinList* pathJoins_ = nullptr;
  bool addToSelect_ = false;
  bool joinsOnlyPass_ = false;  // collecting joins only: no statement items
  bool allEntities_ = false;
  int32_t listKind_ = kViewSelectList;
};

// Lets the designer choose the types of a view's joins; the GUI installs it, a test answers it.
// keys are "PREV|NEXT|" texts, types the current types; true (types changed in place) on OK.
class tJoinTypeEditor {
 public:
  virtual ~tJoinTypeEditor() = default;
  // The warning that the view has no joins.
  virtual void ShowNoJoins(const tStr& message) = 0;
  virtual bool Edit(tDataModel* model, const tStr& caption, const std::vector<tString>& keys,
                    std::vector<int32_t>& types) = 0;
};
tJoinTypeEditor* set_join_type_editor(tJoinTypeEditor* editor);  // returns the previous one

// The maker of logical views: the test doubles of callers install one; without one the
// built object is made.
using tLogViewMaker = tLogView* (*)();
tLogViewMaker set_log_view_maker(tLogViewMaker maker);  // returns the previous one
// A new, empty logical view (count 0, the caller takes the first reference).
tLogView* new_log_view();
