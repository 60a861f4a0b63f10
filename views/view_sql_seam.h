#pragma once
// The narrow way a logical view's statement reaches the template engine, which sits above the
// views library: the view hands over its lists as plain rows of texts, the engine turns each
// into a list variable of the interpreter (every text one element, so braces, backslashes and
// brackets in names or expressions stay data), runs the VIEW template and gives back the
// statement the template left. Installed by the engine; without it no statement is built.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;

// One element of a list variable: its fields in order.
using tViewSqlRow = std::vector<tString>;

// The five list variables of the VIEW templates and the clause variables beside them.
struct tViewSqlLists {
  std::vector<tViewSqlRow> fields;  // qualifier, column, extra
  std::vector<tViewSqlRow> joins;   // prev alias, prev table, prev column (or condition),
                                    // next alias, next table, next column (empty with a
                                    // condition), join type digit
  std::vector<tViewSqlRow> groups;  // qualifier, column, extra, select column, select position
  std::vector<tViewSqlRow> orders;  // as groups
  std::vector<tViewSqlRow> from;    // table, alias
  // The view record's own clauses, as the designer wrote them.
  tString where;
  tString having;
  bool distinct = false;  // DUPLICATES is false
  tString setQuery;       // UNION: a SELECT, or a set operator and its SELECT
};

class tViewTemplateRunner {
 public:
  virtual ~tViewTemplateRunner() = default;
  // Sets the list variables, evaluates the code for the model and reads the statement variable.
  // A failing template is reported once (the template error warning, under label) and gives
  // false with an empty statement.
  virtual bool Run(tDataModel* model, const tStr& code, const tViewSqlLists& lists, const tStr& label,
                   tString& statement) = 0;
};
tViewTemplateRunner* view_template_runner();
tViewTemplateRunner* set_view_template_runner(tViewTemplateRunner* runner);  // returns the previous one
