/*
 * Rebuilds the stored SQL of logical views without letting a poorer statement replace the one on
 * record. update_views_sql walks the model's view records and hands each to store_view_sql, which
 * builds a statement, checks it with statement_leaves_out and puts it into the record. The result
 * then decides what follows: a stored record is flushed, an unbuilt or incomplete one is reported
 * to the agent, a typed one is passed over. store_view_sql does not flush, so its caller has to.
 */
#include "views/update_views_sql.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/sql_parser/sql_lexer.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"
#include "views/log_view.h"

namespace {

// Whether the word stands in the outer query of the statement (outside parentheses; literals and
// comments count for nothing).
bool outer_word(const tStr& statement, std::initializer_list<std::string_view> words) {
  const std::string_view source(statement.Str());
  const sql_parser::tLexResult lexed = sql_parser::Tokenize(source);
  int depth = 0;
  for (const sql_parser::tToken& token : lexed.tokens) {
    const std::string_view text = source.substr(token.begin, token.end - token.begin);
    if (token.kind == sql_parser::tTokenKind::kSymbol) {
      // Parentheses set the depth: in SELECT A FROM (SELECT B FROM T WHERE B = 1) Q the WHERE is
      // met at depth 1 and does not count. An unmatched closing one leaves the depth at 0, so
      // later words are still seen.
      if (text == "(") ++depth;
      if (text == ")" && depth > 0) --depth;
      continue;
    }
    if (token.kind != sql_parser::tTokenKind::kWord || depth != 0) continue;
    for (const std::string_view word : words)
      if (text_compare_nocase(text, word) == 0) return true;
  }
  return false;
}

// Blanks alone count as no text, so a clause field holding only spaces demands nothing of the
// statement.
bool has_text(tDescriptor* row, const char* field) {
  return !tString(tString(object_text(row, field)).Trim()).IsEmpty();
}

}  // namespace

bool statement_leaves_out(tDescriptor* viewRow, const tStr& built) {
  if (has_text(viewRow, "WHERE") && !outer_word(built, {"WHERE"})) return true;
  if (has_text(viewRow, "HAVING") && !outer_word(built, {"HAVING"})) return true;
  // The UNION field may bring its own set operator, so any of the four satisfies it.
  if (has_text(viewRow, "UNION") && !outer_word(built, {"UNION", "INTERSECT", "EXCEPT", "MINUS"}))
    return true;
  if (object_letter(viewRow, "DUPLICATES") == 'F' && !outer_word(built, {"DISTINCT", "DISTINCTROW"}))
    return true;
  return false;
}

tViewSqlStore store_view_sql(tDataModel* model, tDescriptor* viewRow, uint32_t options, bool allEntities) {
  if (model == nullptr || viewRow == nullptr || object_letter(viewRow, "AUTO_SQL") == 'F')
    return tViewSqlStore::kTyped;
  tRef<tLogView> logical(new_log_view());
  tString statement;
  if (logical && logical->Build(object_long(viewRow, "IDENTIFIER"), model, nullptr, allEntities))
    statement = logical->BuildSqlStatement(options);
  // A failed creation or build also ends here, because the statement is then still empty; the
  // record has not been touched yet.
  if (statement.IsEmpty()) return tViewSqlStore::kNotBuilt;
  if (statement_leaves_out(viewRow, statement)) return tViewSqlStore::kSaysLess;
  if (!viewRow->PutField(statement, viewRow->FindText("SQL"))) return tViewSqlStore::kNotBuilt;
  return tViewSqlStore::kStored;
}

bool update_views_sql(tDataModel* model) {
  if (model == nullptr) return true;
  tEntityLogViewsDescr* views = model->GetLogViewsDescr();
  tDataModelAgent* agent = model->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(IDS_UPDATE_SQL_STATEMENT));
  const int32_t count = views != nullptr ? views->Count() : 0;
  int32_t done = 0;
  for (int32_t record = count > 0 ? views->First() : 0; record > 0; record = views->Skip(record, 1)) {
    tRef<tDescriptor> row(views->tTableDescr::GetItem(record));
    if (!row) continue;
    const tString name(object_text(row.Get(), "V_NAME"));
    // done counts the views handled before this one, so three views show 0, 33 and 66 percent. The
    // loop is entered only with a count above 0, which keeps the division valid.
    if (agent != nullptr) agent->StepProgress(name, 100 * done / count);
    ++done;
    switch (store_view_sql(model, row.Get(), kViewSqlBuild, false)) {
      case tViewSqlStore::kStored:
        row->Flush();
        break;
      case tViewSqlStore::kNotBuilt:
        if (agent != nullptr) agent->ReportFinding(IDS_VIEW_SQL_NOT_BUILT, tString(name.Trim()), "");
        break;
      case tViewSqlStore::kSaysLess:
        if (agent != nullptr) agent->ReportFinding(IDS_VIEW_SQL_SAYS_LESS, tString(name.Trim()), "");
        break;
      case tViewSqlStore::kTyped:
        break;
    }
  }
  if (agent != nullptr) agent->EndProgress();
  return true;
}
