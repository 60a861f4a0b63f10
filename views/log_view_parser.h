#pragma once
// tLogViewParser: turns a hand-written SELECT statement back into a logical view's definition.
// The text is parsed by the grammar "sql.gmr" of the program folder through the parser control;
// the FROM tables are matched with the model's entities and views, each join with the
// relationship whose key its condition names (a join path from the base entity, found among the
// stored paths or made and added to the path manager), and the view's fields (DDVEL) and clause
// fields (DDVEW) are rewritten from the parse tree.
//
// Owner: whoever makes it (the view definition dialog, one per switch to automatic SQL); it may
// parse several views of its model in turn. Holds its model and the record of the view being
// parsed by counted reference. Nothing is committed and the model agent is not told.
//
// Invariants: a parse either maps the whole statement, so that the statement the view builds
// afterwards gives the same rows under the same column names, or it fails with the reason in
// ErrorText (with the line and column of what it could not place) and leaves the view's record,
// its fields and the path manager exactly as they were. The whole statement is read into a plan
// first; only a complete plan is written.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/class_x.h"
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

  // True when the view's definition was rebuilt from the text; false with ErrorText set and the
  // view as it was.
  bool Parse(int32_t viewId, const tStr& text);
  const tString& ErrorText() const { return errorText_; }

 private:
  // One table of the FROM list, in the order of the text.
  struct tFromEntry {
    tString name;                    // its correlation name, else the table name as written
    int32_t id = 0;                  // entity IDENTIFIER, or a view's IDENTIFIER negated
    int32_t node = 0;                // its table_ref_simple
    int32_t joinKind = 0;            // kJoinInner ... of the join that brings it in
    int32_t joinNode = 0;            // that join's condition (search_condition), 0 for a comma
    int32_t prevEntry = -1;          // the entry its join starts from; -1 for the base
    std::vector<int32_t> relations;  // its join path's relationships from the base, in order
    int32_t pathId = 0;              // its join path; 0 for the base, a view, or a path to make
    tString builtName;               // the qualifier the built statement gives it
  };
  // Where a column reference leads: an entity field or a view field of another view, and the
  // FROM entry it was found through.
  struct tColumnSource {
    int32_t fieldId = 0;
    int32_t vfieldId = 0;
    int32_t viewOfVField = 0;  // I_VIEW of vfieldId
    int32_t entry = -1;
    bool Found() const { return fieldId != 0 || vfieldId != 0; }
  };
  // One view field to write.
  struct tPlannedColumn {
    tColumnSource source;
    tString expression;
    tString name;  // the alias as written; empty: the field's name
    int32_t number = 0;
    int32_t group = 0;
    int32_t order = 0;
    bool descending = false;
    bool where = false;
    bool having = false;
    bool subquery = false;  // an expression holding a sub-query: its columns are the sub-query's
  };

  void Reset();
  // Sets ErrorText to the reason (a catalog text with the name) at the node's line and column.
  bool Refuse(int32_t node, uint32_t reason, const tStr& name);
  bool ReadQuery(int32_t root, int32_t& query);
  bool ReadFrom(int32_t fromClause);
  bool AddFromTable(int32_t table, int32_t joinKind, int32_t joinNode);
  bool ResolveJoins(int32_t whereCondition);
  bool ResolveJoin(size_t entry, int32_t whereCondition);
  bool ReadSelectList(int32_t query);
  bool ReadSelectEntry(int32_t entry);
  bool SortColumn(int32_t value, int32_t& at);
  bool ReadGroupBy(int32_t clause);
  bool ReadOrderBy(int32_t clause);
  bool ReadCondition(int32_t clause, bool having, tString& text);
  bool CheckExpression(int32_t node, bool namesFirst);
  void KeepEveryJoin();
  void Write(int32_t baseEntity);
  void UpdateExpressions(const std::vector<std::pair<int32_t, tString>>& expressions);

  // The qualifier and name of a column reference (a.b.c gives b and c).
  void ColumnNames(int32_t columnRef, tString& qualifier, tString& name);
  tColumnSource ResolveColumn(const tStr& qualifier, const tStr& name);
  tColumnSource SourceInEntry(size_t entry, const tStr& name);
  int32_t FromEntry(const tStr& name);
  // The planned column a GROUP BY, ORDER BY or condition reference names (by its name, when
  // namesFirst, else by what it shows), planned with NUMBER 0 when none shows it; -1 when the
  // reference names nothing.
  int32_t ListColumn(int32_t columnRef, bool namesFirst);
  int32_t FindShowingColumn(const tColumnSource& source);
  void PlanAllColumns(size_t entry);
  // The text with every qualifier that names a FROM entry written as the built statement names
  // that entry. Literals and comments stay as they are.
  tTmpStr BuiltText(const tStr& text);

  // Nodes of a label below the node in document order, never inside a sub-query: a sub-query's
  // tables, columns and clauses are not the view's.
  std::vector<int32_t> OwnNodes(int32_t node, const char* label);
  std::vector<int32_t> Matches(const tStr& pattern, int32_t node);
  std::vector<int32_t> Children(int32_t node);
  tTmpStr DescribeError(int32_t errorNode);

  tGrammarParser grammar_;
  bool grammarLoaded_ = false;
  tString grammarError_;  // why the parser cannot start; empty when it can
  std::vector<tFromEntry> from_;
  std::vector<tPlannedColumn> columns_;
  std::vector<size_t> starEntries_;  // FROM entries selected whole, each once
  tString where_;
  tString having_;
  tString setQuery_;
  bool distinct_ = false;
  tDataModel* model_ = nullptr;          // counted
  tLogViewDescr* viewRecord_ = nullptr;  // counted; the view being parsed
  int32_t viewId_ = 0;
  int32_t baseIndex_ = -1;  // the FROM entry of the base entity; -1 when only views are read
  tString errorText_;
};
