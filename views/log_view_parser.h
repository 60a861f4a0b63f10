#pragma once
// tLogViewParser: turns a hand-written SELECT statement back into a logical view's definition.
// The text is parsed by the grammar "sql.gmr" of the program folder through the parser control;
// the FROM tables are matched with the model's entities and views, the join paths that connect
// them to the base entity are found (or searched for and added to the path manager), and the
// view's fields (DDVEL) and clause fields (DDVEW) are rewritten from the parse tree.
//
// Owner: whoever makes it (the view definition dialog, one per switch to automatic SQL); it may
// parse several views of its model in turn. Holds its model and the record of the view being
// parsed by counted reference. Nothing is committed and the model agent is not told.
//
// Invariants: after the FROM clause was read, fromNames_, fromIds_ and fromPaths_ hold one entry
// per FROM table in the order of the text. A parse that fails leaves the view's record and its
// fields exactly as they were and adds no join path: the old fields are deleted only once the
// text parsed and every FROM table was found.

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "views/grammar_parser.h"

class tDataModel;
class tLogViewDescr;

class tLogViewParser : public tClassX {
 public:
  // Loads the grammar of the program folder; a grammar that cannot be loaded shows only in
  // ErrorText and in every later Parse.
  explicit tLogViewParser(tDataModel* model);
  ~tLogViewParser() override;
  tLogViewParser(const tLogViewParser&) = delete;
  tLogViewParser& operator=(const tLogViewParser&) = delete;

  // True when the view's definition was rebuilt from the text; false with ErrorText set.
  bool Parse(int32_t viewId, const tStr& text);
  const tString& ErrorText() const { return errorText_; }

 private:
  // Where a column reference leads: an entity field or a view field of another view, and the
  // join path of the FROM entry it was found through.
  struct tColumnSource {
    int32_t fieldId = 0;
    int32_t vfieldId = 0;
    int32_t viewOfVField = 0;  // I_VIEW of vfieldId
    int32_t pathId = 0;
    bool Found() const { return fieldId != 0 || vfieldId != 0; }
  };

  void ClearLists();
  bool ReadFromTables(int32_t fromClause);
  void ResolvePaths();
  void AddAllColumns(int32_t& counter, int32_t fromId, int32_t pathId);
  void AddSelectColumn(int32_t entry, int32_t& counter);
  int32_t AddColumn(int32_t number, const tColumnSource& source, const tStr& expression, const tStr& alias);
  // The qualifier and name of a column reference (a.b.c gives b and c).
  void ColumnNames(int32_t columnRef, tString& qualifier, tString& name);
  tColumnSource ResolveColumn(const tStr& qualifier, const tStr& name);
  tColumnSource SourceInEntry(int32_t entry, const tStr& name);
  // The view field a GROUP BY or ORDER BY column names (by its name, else by what it shows),
  // added with NUMBER 0 when none shows it; record number, or 0 when the reference names nothing.
  int32_t ListColumn(int32_t columnRef);
  int32_t FindShowingColumn(const tColumnSource& source);
  void ParseGroupBy(int32_t clause);
  void ParseOrderBy(int32_t clause);
  void ParseCondition(int32_t clause, const char* viewColumn, const char* flagColumn);
  void WriteAllFields();
  void UpdateExpressions();
  tTmpStr DescribeError(int32_t errorNode);

  // Nodes of a label below the node in document order, never inside a sub-query: a sub-query's
  // tables, columns and clauses are not the view's.
  std::vector<int32_t> OwnNodes(int32_t node, const char* label);
  std::vector<int32_t> Matches(const tStr& pattern, int32_t node);
  tTmpStr FirstValue(const tStr& pattern, int32_t node);

  tGrammarParser grammar_;
  bool grammarLoaded_ = false;
  tString grammarError_;       // why the parser cannot start; empty when it can
  tStringList fromNames_;      // per FROM entry: its correlation name, else the table name as written
  tNumList fromIds_{false};    // per FROM entry: entity IDENTIFIER, or a view's IDENTIFIER negated
  tNumList fromPaths_{false};  // per FROM entry: join path to the base entity, 0 none
  std::vector<std::pair<int32_t, int32_t>> starEntries_;  // (FROM id, path) selected whole, each once
  tDataModel* model_ = nullptr;                           // counted
  tLogViewDescr* viewRecord_ = nullptr;                   // counted; the view being parsed
  int32_t viewId_ = 0;
  int32_t baseEntity_ = 0;
  tString errorText_;
};
