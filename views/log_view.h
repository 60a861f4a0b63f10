#pragma once
// tLogView: a logical view of a model, built from its stored definition (DDVEW and its
// elements), which writes the view's SQL statement through the model DBMS's view templates and
// tells for each table behind the view how a row is identified, updated and inserted. The
// logical-view machinery implements it and installs its maker; without one no view is built.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataModel;
class tNumList;

// The updatable-statement item of one table behind a view. Pairs are (table column NAME, view
// column NAME).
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

// Options of BuildSqlStatement.
inline constexpr uint32_t kViewSqlCreate = 0;   // the form of the view's creation (type key "VIEW")
inline constexpr uint32_t kViewSqlCompare = 1;  // the form that is compared with a database

// The lists of a view whose columns a column editor works on, each numbered in its own column
// of the view's fields (0 there: not in that list) and ordered by its own tag.
inline constexpr int32_t kViewSelectList = 0;
inline constexpr int32_t kViewGroupList = 1;
inline constexpr int32_t kViewOrderList = 2;

// Reference counted; its holder releases it. Holds the list its column editor currently works
// on (kViewSelectList until set).
class tLogView : public tClassX {
 public:
  // Fills the view from its definition: the view's identifier, the model, the entities to take
  // (null: the view's own) and whether every entity of the model counts.
  virtual bool Build(int32_t viewId, tDataModel* model, const tNumList* entities, bool allEntities) = 0;
  // The view's SQL statement through the view templates of the model's DBMS (a nested template
  // evaluation for the same model); "" when it cannot be built.
  virtual tTmpStr BuildSqlStatement(uint32_t options) = 0;
  // One item per table the view's own fields reach, in the order of first use.
  virtual std::vector<tSqlUpdItem> BuildUpdateItems() = 0;

  int32_t GetListKind() const { return listKind_; }
  void SetListKind(int32_t listKind) { listKind_ = listKind; }
  // The number column (NUMBER, GROUP, ORDER) and the index tag of a list; those of the select
  // list for a kind that is none of the three.
  static const char* GetNumberField(int32_t listKind);
  static const char* GetNumberTag(int32_t listKind);

 private:
  int32_t listKind_ = kViewSelectList;
};

// The maker of logical views; null while the logical-view machinery is not installed.
using tLogViewMaker = tLogView* (*)();
tLogViewMaker set_log_view_maker(tLogViewMaker maker);  // returns the previous one
// A new, empty logical view (count 0, the caller takes the first reference), or null.
tLogView* new_log_view();
