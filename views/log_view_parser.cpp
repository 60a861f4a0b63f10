// The view SQL parser. A parse runs in two halves:
//
//   1. reading   the text is parsed and the whole first query is read into a plan: the FROM
//                entries with the relationship each join's condition names and the join path
//                that takes it from the base entity (a stored one, or one to make), the view
//                fields with their places in the select, GROUP BY and ORDER BY lists and their
//                marks for WHERE and HAVING, the clauses with every correlation name written as
//                the built statement names its table, DISTINCT and the set operation. Anything
//                the view cannot hold so that its statement means what the text meant refuses
//                the parse here, naming its place; nothing of the model has changed yet.
//   2. writing   the view's old fields are deleted, the planned paths added to the manager and
//                the plan written: the fields, ALL_FIELDS, the clauses, JOINS_TYPE and the base
//                entity; the expression columns are brought in line with the columns they name.
//
// The view's own clauses are the direct children of the first SELECT (and of the statement, for
// ORDER BY and the queries a set operation adds): a search at any depth would take a sub-query's
// FROM, WHERE or select list for the view's. Column references inside sub-queries are passed
// over too; a sub-query may name the view's tables by their correlation names, which are
// rewritten with the rest of the text.
//
// Every planned column is looked up by the name it will carry through an index of upper-case
// names, so that a statement of n columns is read and written in time linear in n.

#include "views/log_view_parser.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/code_base.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "platform/os/path.h"
#include "platform/sql_parser/sql_lexer.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"
#include "views/log_view.h"

namespace {

bool same_nocase(const tStr& a, const tStr& b) {
  return text_compare_nocase(a.Str(), b.Str()) == 0;
}

std::string upper(const tStr& text) {
  return tString(tString(text).Trim()).Upper().Str();
}

// The IDENTIFIER of the record a table descriptor finds, 0 when it finds none.
int32_t identifier_of(tDescriptor* set, int32_t record) {
  if (set == nullptr || record <= 0) return 0;
  tRef<tDescriptor> row(set->GetItem(record));
  return row ? field_long(row.Get(), "IDENTIFIER") : 0;
}

// An alias written as a string literal ('Total') stands for its text.
tTmpStr literal_text(const tStr& text) {
  const std::string s = text.Str();
  if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return tTmpStr(tString(text));
  std::string inner;
  for (size_t pos = 1; pos + 1 < s.size(); ++pos) {
    inner += s[pos];
    if (s[pos] == '\'' && pos + 2 < s.size() && s[pos + 1] == '\'') ++pos;
  }
  return tTmpStr(tString(inner.c_str()));
}

// Names that stand for a value, not a column: the niladic functions of the SQL dialects.
bool is_value_word(const tStr& name) {
  static const std::unordered_set<std::string> words = {
      "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "SESSION_USER", "SYSTEM_USER",
      "USER",         "LOCALTIME",    "LOCALTIMESTAMP",    "SYSDATE",      "TRUE",         "FALSE"};
  return words.count(upper(name)) > 0;
}

// A name as the built statement may write it inside the designer's SQL: as it stands when it is
// a plain name, else in double quotes.
tTmpStr written_name(const tStr& name) {
  const std::string text = name.Str();
  bool plain = !text.empty() && !(text[0] >= '0' && text[0] <= '9');
  for (const char c : text)
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (plain) return tTmpStr(tString(name));
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return tTmpStr(tString((quoted + "\"").c_str()));
}

constexpr uint32_t kCannotPlace = IDS_VIEW_PARSE_NO_COLUMN;  // the message most refusals give

}  // namespace

tLogViewParser::tLogViewParser(tDataModel* model) : model_(model) {
  if (model_ != nullptr) model_->AddRef();
  const std::string grammarFile = program_folder_path() + "/sql.gmr";
  const std::string shown = native_path(grammarFile);
  if (!grammar_.Ready()) {
    format_res_string(grammarError_, IDS_SQL_PARSER_MISSING, shown.c_str());
  } else if (!grammar_.SetGrammar(grammarFile.c_str())) {
    const tString why(grammar_.GetErrorDescription(0));
    format_res_string(grammarError_, IDS_SQL_GRAMMAR_NOT_LOADED, shown.c_str(), why);
  } else {
    grammarLoaded_ = true;
  }
  errorText_ = grammarError_;
}

tLogViewParser::~tLogViewParser() {
  release_counted(viewRecord_);
  release_counted(model_);
}

void tLogViewParser::Reset() {
  from_.clear();
  columns_.clear();
  starEntries_.clear();
  where_ = "";
  having_ = "";
  setQuery_ = "";
  distinct_ = false;
}

bool tLogViewParser::Refuse(int32_t node, uint32_t reason, const tStr& name) {
  tString why;
  format_res_string(why, reason, tString(name));
  format_res_string(errorText_, IDS_VIEW_PARSE_AT, static_cast<int>(grammar_.GetLine(node)),
                    static_cast<int>(grammar_.GetColumn(node)), why);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Tree helpers

std::vector<int32_t> tLogViewParser::OwnNodes(int32_t node, const char* label) {
  std::vector<int32_t> found;
  std::vector<int32_t> pending;
  for (int32_t child = grammar_.GetNumChildren(node) - 1; child >= 0; --child)
    pending.push_back(grammar_.GetChild(node, child));
  while (!pending.empty()) {
    const int32_t current = pending.back();
    pending.pop_back();
    if (current <= 0) continue;
    const tTmpStr currentLabel = grammar_.GetLabel(current);
    if (currentLabel == tStr(label)) found.push_back(current);
    if (currentLabel == tStr("subquery")) continue;
    for (int32_t child = grammar_.GetNumChildren(current) - 1; child >= 0; --child)
      pending.push_back(grammar_.GetChild(current, child));
  }
  return found;
}

std::vector<int32_t> tLogViewParser::Matches(const tStr& pattern, int32_t node) {
  std::vector<int32_t> found;
  const int32_t search = grammar_.StartSearch(pattern, node);
  if (search <= 0) return found;
  for (int32_t match = grammar_.FindNext(search); match > 0; match = grammar_.FindNext(search))
    found.push_back(match);
  grammar_.EndSearch(search);
  return found;
}

std::vector<int32_t> tLogViewParser::Children(int32_t node) {
  std::vector<int32_t> children;
  const int32_t count = grammar_.GetNumChildren(node);
  for (int32_t n = 0; n < count; ++n) children.push_back(grammar_.GetChild(node, n));
  return children;
}

tTmpStr tLogViewParser::DescribeError(int32_t errorNode) {
  tString text(grammar_.GetErrorDescription(0));
  text += " : ";
  const int32_t count = grammar_.GetNumChildren(errorNode);
  for (int32_t n = 0; n < count; ++n) {
    const int32_t child = grammar_.GetChild(errorNode, n);
    text += grammar_.GetLabel(child);
    text += " = ";
    text += grammar_.GetValue(child);
    text += "   ";
  }
  return tTmpStr(text);
}

// ---------------------------------------------------------------------------------------------
// Parse

bool tLogViewParser::Parse(int32_t viewId, const tStr& text) {
  viewId_ = viewId;
  Reset();
  release_counted(viewRecord_);
  if (model_ == nullptr) return false;
  {
    tRef<tDescriptor> record(model_->GetLogViewById(viewId));
    viewRecord_ = dynamic_cast<tLogViewDescr*>(record.Get());
    if (viewRecord_ != nullptr) viewRecord_->AddRef();
  }
  if (viewRecord_ == nullptr) {
    format_res_string(errorText_, IDS_SQL_VIEW_MISSING);
    return false;
  }
  if (!grammarLoaded_) {
    errorText_ = grammarError_;
    return false;
  }

  // 1. Reading: nothing of the model changes until the whole statement is planned.
  grammar_.SetInputString(text);
  if (grammar_.Parse() != 1) {
    errorText_ = grammar_.GetErrorDescription(0);
    if (errorText_.IsEmpty()) format_res_string(errorText_, IDS_SQL_NOT_PARSED);
    return false;
  }
  const int32_t root = grammar_.GetRoot();
  if (const int32_t error = grammar_.Find("/.*ERROR", root); error > 0) {
    errorText_ = DescribeError(error);
    return false;
  }
  int32_t query = 0;
  if (!ReadQuery(root, query)) return false;
  const int32_t from = grammar_.Find(".from_clause", query);
  if (from <= 0) {
    format_res_string(errorText_, IDS_SQL_NO_FROM_CLAUSE);
    return false;
  }
  if (!ReadFrom(from)) return false;
  const int32_t whereClause = grammar_.Find(".where_clause", query);
  const int32_t whereCondition = whereClause > 0 ? grammar_.Find(".search_condition", whereClause) : 0;
  if (!ResolveJoins(whereCondition)) return false;
  if (!ReadSelectList(query)) return false;
  if (!ReadCondition(whereClause, false, where_)) return false;
  if (!ReadGroupBy(grammar_.Find(".group_by_clause", query))) return false;
  if (!ReadCondition(grammar_.Find(".having_clause", query), true, having_)) return false;
  if (!ReadOrderBy(grammar_.Find("/.query_exp.order_by_clause", root))) return false;
  KeepEveryJoin();

  int32_t baseEntity = baseIndex_ >= 0 ? from_[static_cast<size_t>(baseIndex_)].id : -1;
  if (baseEntity < 0) {
    // Only views in FROM: the view's rows come from them alone, and the model's first entity
    // stands as the base the record needs (the built statement does not name it).
    tEntitiesDescr* entities = model_->GetEntitiesDescr();
    baseEntity = entities != nullptr ? identifier_of(entities, entities->First()) : 0;
  }

  // 2. Writing.
  Write(baseEntity);
  errorText_ = "";
  return true;
}

// The first query of the statement, and the queries a set operation adds to it, kept whole as
// the view's UNION text with their operators. What a view cannot keep (a row limit) refuses the
// parse.
bool tLogViewParser::ReadQuery(int32_t root, int32_t& query) {
  const int32_t expression = grammar_.Find("/.query_exp", root);
  if (expression <= 0) return Refuse(root, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(root));
  std::vector<int32_t> parts = Children(expression);
  for (const int32_t part : parts) {
    const tTmpStr label = grammar_.GetLabel(part);
    if (label == tStr("limit_clause") || label == tStr("fetch_clause"))
      return Refuse(part, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(part));
  }
  query = parts.empty() ? 0 : parts.front();
  if (query <= 0 || grammar_.GetLabel(query) != tStr("query_spec"))
    return Refuse(expression, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(expression));
  if (grammar_.Find(".query_exp", query) > 0 || grammar_.Find(".order_by_clause", query) > 0 ||
      grammar_.Find(".limit_clause", query) > 0 || grammar_.Find(".fetch_clause", query) > 0)
    return Refuse(query, IDS_VIEW_PARSE_NOT_KEPT, "( ... )");
  for (const char* label : {".first_clause", ".top_clause"})
    if (const int32_t node = grammar_.Find(label, query); node > 0)
      return Refuse(node, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(node));
  if (const int32_t quantifier = grammar_.Find(".set_quantifier", query); quantifier > 0) {
    const std::string word = upper(grammar_.GetValue(quantifier));
    if (word != "ALL" && word != "DISTINCT")
      return Refuse(quantifier, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(quantifier));
    distinct_ = word == "DISTINCT";
  }
  // The operators and queries after the first, as typed.
  tString rest;
  for (size_t n = 1; n < parts.size(); ++n) {
    const tTmpStr label = grammar_.GetLabel(parts[n]);
    if (label != tStr("set_operator") && label != tStr("query_spec")) continue;
    if (!rest.IsEmpty()) rest += " ";
    rest += grammar_.GetValue(parts[n]);
  }
  setQuery_ = rest;
  return true;
}

// ---------------------------------------------------------------------------------------------
// FROM tables and joins

bool tLogViewParser::ReadFrom(int32_t fromClause) {
  for (const int32_t reference : Children(fromClause)) {
    const tTmpStr label = grammar_.GetLabel(reference);
    if (label == tStr("table_ref_simple")) {
      if (!AddFromTable(reference, kJoinInner, 0)) return false;
      continue;
    }
    if (label == tStr("table_ref_derived"))
      return Refuse(reference, IDS_VIEW_PARSE_DERIVED, grammar_.GetValue(reference));
    if (label != tStr("joined_table"))
      return Refuse(reference, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(reference));
    // A primary, then per join its kind, its primary and its condition.
    const std::vector<int32_t> parts = Children(reference);
    for (size_t n = 0; n < parts.size(); ++n) {
      const tTmpStr partLabel = grammar_.GetLabel(parts[n]);
      int32_t kind = kJoinInner;
      int32_t condition = 0;
      int32_t table = parts[n];
      if (partLabel == tStr("join_type")) {
        const std::string words = upper(grammar_.GetValue(parts[n]));
        const auto starts = [&](const char* word) { return words.rfind(word, 0) == 0; };
        if (starts("LEFT"))
          kind = kJoinLeft;
        else if (starts("RIGHT"))
          kind = kJoinRight;
        else if (starts("FULL"))
          kind = kJoinFull;
        else if (starts("CROSS JOIN"))
          kind = kJoinInner;
        else if (!starts("INNER") && words != "JOIN")
          return Refuse(parts[n], IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(parts[n]));
        if (n + 1 >= parts.size())
          return Refuse(parts[n], IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(parts[n]));
        table = parts[++n];
        if (n + 1 < parts.size() && grammar_.GetLabel(parts[n + 1]) == tStr("join_condition")) {
          const int32_t on = parts[++n];
          condition = grammar_.Find(".search_condition", on);
          if (condition <= 0) return Refuse(on, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(on));
        } else if (!starts("CROSS")) {
          return Refuse(parts[n], IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(parts[n - 1]));
        }
      }
      const tTmpStr tableLabel = grammar_.GetLabel(table);
      if (tableLabel == tStr("table_ref_derived"))
        return Refuse(table, IDS_VIEW_PARSE_DERIVED, grammar_.GetValue(table));
      if (tableLabel != tStr("table_ref_simple"))
        return Refuse(table, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(table));
      if (!AddFromTable(table, kind, condition)) return false;
    }
  }
  if (from_.empty()) return Refuse(fromClause, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(fromClause));
  return true;
}

bool tLogViewParser::AddFromTable(int32_t table, int32_t joinKind, int32_t joinNode) {
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  const bool vfp = globals != nullptr && globals->IsVfp();
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  tEntityLogViewsDescr* views = model_->GetLogViewsDescr();
  int32_t nameNode = grammar_.Find(".table_name", table);
  if (nameNode <= 0) return Refuse(table, IDS_VIEW_PARSE_NO_TABLE, grammar_.GetValue(table));
  if (const int32_t vfpName = grammar_.Find(".*vfp_table_name", nameNode); vfpName > 0) nameNode = vfpName;
  const std::vector<int32_t> parts = Matches(".*identifier", nameNode);
  if (parts.empty()) return Refuse(table, IDS_VIEW_PARSE_NO_TABLE, grammar_.GetValue(table));
  // The last part is the table: owner.table and db.owner.table name the table alike.
  const tString tableName(grammar_.GetValue(parts.back()));
  tFromEntry entry;
  entry.node = table;
  entry.joinKind = joinKind;
  entry.joinNode = joinNode;
  if (entities != nullptr)
    entry.id = identifier_of(entities, vfp ? entities->FindTitle(tableName) : entities->FindName(tableName));
  if (entry.id > 0) {
    tRef<tEntityDescr> entity(new_entity_by_id(model_, entry.id));
    entry.builtName = entity ? entity->GetSourceOrTableName() : tTmpStr(tableName);
  } else {
    const int32_t record = views != nullptr ? views->FindName(tableName) : 0;
    const int32_t viewId = identifier_of(views, record);
    if (viewId <= 0 || viewId == viewId_) return Refuse(parts.back(), IDS_VIEW_PARSE_NO_TABLE, tableName);
    entry.id = -viewId;
    tRef<tDescriptor> view(model_->GetLogViewById(viewId));
    entry.builtName = field_text(view.Get(), "V_NAME");
    entry.builtName = entry.builtName.Trim();
  }
  const int32_t correlation = grammar_.Find(".correlation_name ", table);
  const tString alias(correlation > 0 ? grammar_.GetValue(grammar_.Find(".*identifier ", correlation))
                                      : tTmpStr(tableName));
  entry.name = alias.IsEmpty() ? tableName : alias;
  if (FromEntry(entry.name) >= 0) return Refuse(table, IDS_VIEW_PARSE_TWICE, entry.name);
  from_.push_back(entry);
  return true;
}

int32_t tLogViewParser::FromEntry(const tStr& name) {
  for (size_t n = 0; n < from_.size(); ++n)
    if (same_nocase(from_[n].name, name)) return static_cast<int32_t>(n);
  return -1;
}

bool tLogViewParser::ResolveJoins(int32_t whereCondition) {
  // The base is the first entity of the FROM list; the views beside it are read as they stand.
  baseIndex_ = -1;
  for (size_t n = 0; n < from_.size() && baseIndex_ < 0; ++n)
    if (from_[n].id > 0) baseIndex_ = static_cast<int32_t>(n);
  size_t outer = 0;
  for (size_t n = 0; n < from_.size(); ++n) {
    if (static_cast<int32_t>(n) == baseIndex_) continue;
    if (!ResolveJoin(n, whereCondition)) return false;
    if (from_[n].joinKind == kJoinRight || from_[n].joinKind == kJoinFull) ++outer;
  }
  // The built statement joins the paths in the order of the view's columns: only a right or
  // full join that is the one join of the statement keeps its meaning whatever that order.
  if (outer > 0 && from_.size() > 2) {
    const size_t second = baseIndex_ == 0 ? 1 : 0;
    return Refuse(from_[second].node, IDS_VIEW_PARSE_OUTER_ORDER, from_[second].name);
  }
  return true;
}

// The entry's join: the relationship whose key its condition names between it and one entry
// before it (for a comma or a cross join, a condition of the WHERE clause), and the join path
// from the base entity that ends with that relationship.
bool tLogViewParser::ResolveJoin(size_t index, int32_t whereCondition) {
  tFromEntry& entry = from_[index];
  if (entry.id < 0 || baseIndex_ < 0) {
    // A view is read beside the tables, its rows matched by the WHERE clause: a join with a
    // condition of its own cannot be kept.
    if (entry.joinNode != 0 || entry.joinKind != kJoinInner)
      return Refuse(entry.node, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(entry.node));
    return true;
  }
  // The equalities of the condition, each a.x = b.y between columns of two FROM entries.
  struct tEquality {
    int32_t otherEntry;
    tString ownColumn;
    tString otherColumn;
  };
  std::vector<tEquality> equalities;
  bool other = false;  // the condition holds more than the key
  const int32_t condition = entry.joinNode != 0 ? entry.joinNode : whereCondition;
  if (condition > 0) {
    const std::string text = grammar_.GetValue(condition).Str();
    const sql_parser::tLexResult lexed = sql_parser::Tokenize(text);
    // The conjuncts at the top of the condition; with an OR there, no part of it must hold.
    std::vector<std::vector<sql_parser::tToken>> conjuncts(1);
    std::vector<sql_parser::tToken> whole;
    bool topOr = false;
    int depth = 0;
    for (const sql_parser::tToken& token : lexed.tokens) {
      if (token.kind == sql_parser::tTokenKind::kEnd) break;
      whole.push_back(token);
      const std::string_view word = std::string_view(text).substr(token.begin, token.end - token.begin);
      if (token.kind == sql_parser::tTokenKind::kSymbol && word == "(") ++depth;
      if (token.kind == sql_parser::tTokenKind::kSymbol && word == ")") --depth;
      const bool topWord = depth == 0 && token.kind == sql_parser::tTokenKind::kWord;
      if (topWord && text_compare_nocase(word, "OR") == 0) topOr = true;
      if (topWord && text_compare_nocase(word, "AND") == 0) {
        conjuncts.emplace_back();
        continue;
      }
      conjuncts.back().push_back(token);
    }
    if (topOr) conjuncts = {whole};
    const auto name_of = [&](const sql_parser::tToken& token) -> std::string {
      if (token.kind == sql_parser::tTokenKind::kQuotedName && token.nameIndex >= 0)
        return lexed.names[static_cast<size_t>(token.nameIndex)];
      if (token.kind == sql_parser::tTokenKind::kWord)
        return text.substr(token.begin, token.end - token.begin);
      return std::string();
    };
    const auto symbol = [&](const sql_parser::tToken& token, const char* wanted) {
      return token.kind == sql_parser::tTokenKind::kSymbol &&
             text.substr(token.begin, token.end - token.begin) == wanted;
    };
    for (auto tokens : conjuncts) {
      // (a.x = b.y) is the equality itself.
      while (tokens.size() >= 2 && symbol(tokens.front(), "(") && symbol(tokens.back(), ")")) {
        int inner = 0;
        bool wraps = true;
        for (size_t t = 0; t + 1 < tokens.size() && wraps; ++t) {
          if (symbol(tokens[t], "(")) ++inner;
          if (symbol(tokens[t], ")")) --inner;
          wraps = inner > 0;
        }
        if (!wraps) break;
        tokens = std::vector<sql_parser::tToken>(tokens.begin() + 1, tokens.end() - 1);
      }
      bool equality =
          tokens.size() == 7 && symbol(tokens[1], ".") && symbol(tokens[3], "=") && symbol(tokens[5], ".");
      int32_t left = -1;
      int32_t right = -1;
      if (equality) {
        left = FromEntry(name_of(tokens[0]).c_str());
        right = FromEntry(name_of(tokens[4]).c_str());
        equality = left >= 0 && right >= 0 && left != right;
      }
      const int32_t self = static_cast<int32_t>(index);
      if (equality && (left == self || right == self) && std::max(left, right) == self &&
          from_[static_cast<size_t>(std::min(left, right))].id > 0) {
        const bool ownLeft = left == self;
        equalities.push_back({ownLeft ? right : left, name_of(tokens[ownLeft ? 2 : 6]).c_str(),
                              name_of(tokens[ownLeft ? 6 : 2]).c_str()});
      } else if (entry.joinNode != 0) {
        other = true;
      }
    }
  }
  const tStr& name = entry.name;
  if (equalities.empty())
    return Refuse(entry.node, entry.joinNode != 0 ? IDS_VIEW_PARSE_NOT_KEY : IDS_VIEW_PARSE_NO_JOIN, name);
  const int32_t otherEntry = equalities.front().otherEntry;
  for (const tEquality& equality : equalities)
    if (equality.otherEntry != otherEntry) other = true;
  if (other) return Refuse(entry.joinNode, IDS_VIEW_PARSE_NOT_KEY, name);
  const tFromEntry& previous = from_[static_cast<size_t>(otherEntry)];

  // The field pairs of the condition, as (this entry's field, the other's field).
  std::vector<std::pair<int32_t, int32_t>> pairs;
  tRef<tEntityFieldsDescr> ownFields(model_->NewEntityFieldsDescr(entry.id));
  tRef<tEntityFieldsDescr> otherFields(model_->NewEntityFieldsDescr(previous.id));
  for (const tEquality& equality : equalities) {
    const int32_t own =
        ownFields ? identifier_of(ownFields.Get(), ownFields->FindName(equality.ownColumn)) : 0;
    const int32_t far =
        otherFields ? identifier_of(otherFields.Get(), otherFields->FindName(equality.otherColumn)) : 0;
    if (own == 0 || far == 0) return Refuse(entry.joinNode, IDS_VIEW_PARSE_NOT_KEY, name);
    pairs.emplace_back(own, far);
  }
  std::sort(pairs.begin(), pairs.end());

  // The relationship between the two entities whose key links are exactly those pairs. The path
  // walks a self-relationship from the child row to its parent, so the entry must be the parent.
  int32_t relation = 0;
  const auto try_relations = [&](tRelationsDescr* relations, bool entryIsParent) {
    for (int32_t r = relations ? relations->First() : -1; r > 0 && relation == 0; r = relations->Skip(r, 1)) {
      tRef<tDescriptor> row(relations->GetItem(r));
      if (!row) continue;
      const int32_t parent = field_long(row.Get(), "I_PARENT");
      const int32_t child = field_long(row.Get(), "I_CHILD");
      if ((entryIsParent ? child : parent) != previous.id || (entryIsParent ? parent : child) != entry.id)
        continue;
      if (auto* descr = dynamic_cast<tRelationDescr*>(row.Get()); descr != nullptr && descr->IsUnnormalized())
        continue;
      const int32_t id = field_long(row.Get(), "IDENTIFIER");
      std::vector<std::pair<int32_t, int32_t>> links;
      tRef<tUniFieldsDescr> set(model_->NewRelationUniFieldsDescr(id));
      for (int32_t l = set ? set->First() : -1; l > 0; l = set->Skip(l, 1)) {
        tRef<tDescriptor> linkRow(set->GetItem(l));
        auto* link = dynamic_cast<tUniFieldDescr*>(linkRow.Get());
        if (link == nullptr) continue;
        links.emplace_back(entryIsParent ? link->GetParentFieldId() : link->GetFieldId(),
                           entryIsParent ? link->GetFieldId() : link->GetParentFieldId());
      }
      std::sort(links.begin(), links.end());
      if (links == pairs) relation = id;
    }
  };
  {
    tRef<tRelationsDescr> asParent(model_->NewParentRelationsDescr(entry.id));
    try_relations(asParent.Get(), true);
  }
  if (relation == 0 && entry.id != previous.id) {
    tRef<tRelationsDescr> asChild(model_->NewChildRelationsDescr(entry.id));
    try_relations(asChild.Get(), false);
  }
  if (relation == 0)
    return Refuse(entry.joinNode != 0 ? entry.joinNode : entry.node, IDS_VIEW_PARSE_NOT_KEY, name);
  entry.prevEntry = otherEntry;
  entry.relations = previous.relations;
  if (std::find(entry.relations.begin(), entry.relations.end(), relation) != entry.relations.end())
    return Refuse(entry.node, IDS_VIEW_PARSE_RELATION_TWICE, name);
  entry.relations.push_back(relation);

  // A stored path that takes the same relationships between the base and this entity, else one
  // to make under the entry's name.
  tPathManager* manager = model_->GetPathManager();
  if (manager == nullptr) return Refuse(entry.node, IDS_VIEW_PARSE_NO_JOIN, name);
  const int32_t base = from_[static_cast<size_t>(baseIndex_)].id;
  tNumList ids(true);
  for (const int32_t id : entry.relations) ids.Push(id);
  if (tPath* known = manager->FindSamePath(ids, base, entry.id, nullptr)) {
    for (size_t n = 0; n < index; ++n)
      if (from_[n].pathId == known->identifier)
        return Refuse(entry.node, IDS_VIEW_PARSE_SAME_PATH, tString(name).Concat(", ").Concat(from_[n].name));
    entry.pathId = known->identifier;
    entry.builtName = known->firstEnd == base ? known->childAlias : known->parentAlias;
  } else {
    for (size_t n = 0; n < index; ++n)
      if (static_cast<int32_t>(n) != baseIndex_ && from_[n].id == entry.id &&
          from_[n].relations == entry.relations)
        return Refuse(entry.node, IDS_VIEW_PARSE_SAME_PATH, tString(name).Concat(", ").Concat(from_[n].name));
    tString alias(tString(name).Replaced(' ', '_'));
    entry.builtName = manager->MakeUniqueAlias(alias, base);
  }
  return true;
}

// Every table the statement joins restricts its rows (or, outer, adds them): an entry no column
// names still gets a column of its own, not selected, so that the built statement joins it.
void tLogViewParser::KeepEveryJoin() {
  std::vector<bool> used(from_.size(), false);
  for (const tPlannedColumn& column : columns_)
    if (column.source.entry >= 0) used[static_cast<size_t>(column.source.entry)] = true;
  for (const size_t entry : starEntries_) used[entry] = true;
  // An entry a later join starts from is joined through that join's path.
  for (size_t n = from_.size(); n-- > 0;)
    if (used[n] && from_[n].prevEntry >= 0) used[static_cast<size_t>(from_[n].prevEntry)] = true;
  for (size_t n = 0; n < from_.size(); ++n) {
    if (used[n] || from_[n].id < 0 || static_cast<int32_t>(n) == baseIndex_) continue;
    tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(from_[n].id));
    const int32_t first = fields ? fields->First() : -1;
    if (first <= 0) continue;
    tPlannedColumn column;
    column.source.fieldId = identifier_of(fields.Get(), first);
    column.source.entry = static_cast<int32_t>(n);
    columns_.push_back(column);
  }
}

// ---------------------------------------------------------------------------------------------
// Columns

void tLogViewParser::PlanAllColumns(size_t entry) {
  if (std::find(starEntries_.begin(), starEntries_.end(), entry) == starEntries_.end())
    starEntries_.push_back(entry);
  const int32_t fromId = from_[entry].id;
  const int32_t entryIndex = static_cast<int32_t>(entry);
  if (fromId < 0) {
    tRef<tVFieldsDescr> others(model_->NewViewFieldsDescr(-fromId, nullptr));
    for (int32_t r = others ? others->First() : -1; r > 0; r = others->Skip(r, 1)) {
      tPlannedColumn column;
      column.source = tColumnSource{0, identifier_of(others.Get(), r), -fromId, entryIndex};
      column.number = static_cast<int32_t>(columns_.size()) + 1;
      columns_.push_back(column);
    }
  } else {
    tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(fromId));
    for (int32_t r = fields ? fields->First() : -1; r > 0; r = fields->Skip(r, 1)) {
      tPlannedColumn column;
      column.source = tColumnSource{identifier_of(fields.Get(), r), 0, 0, entryIndex};
      columns_.push_back(column);
    }
  }
}

bool tLogViewParser::ReadSelectList(int32_t query) {
  const int32_t selectList = grammar_.Find(".select_list", query);
  if (selectList <= 0) return Refuse(query, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(query));
  for (const int32_t item : Children(selectList)) {
    if (grammar_.GetLabel(item) == tStr("asterisk_tag")) {
      // SELECT * reads every column of every table, in the order of the FROM list.
      for (size_t entry = 0; entry < from_.size(); ++entry) PlanAllColumns(entry);
      continue;
    }
    if (!ReadSelectEntry(item)) return false;
  }
  int32_t number = 0;
  for (tPlannedColumn& column : columns_) column.number = ++number;
  return true;
}

bool tLogViewParser::ReadSelectEntry(int32_t entry) {
  // name.* : the qualifier stands right before the asterisk. COUNT(*) and the like keep their
  // asterisk deeper down and are select columns.
  if (const int32_t asterisk = grammar_.Find(".asterisk_tag", entry); asterisk > 0) {
    const int32_t qualifierNode = grammar_.GetPrevSibling(asterisk);
    const std::vector<int32_t> names = Matches(".*identifier", qualifierNode);
    // owner.table.* names the table by its last part, as the FROM list does.
    const tString qualifier(names.empty() ? tTmpStr() : grammar_.GetValue(names.back()));
    const int32_t at = FromEntry(qualifier);
    if (at < 0) return Refuse(qualifierNode, IDS_VIEW_PARSE_NO_QUALIFIER, qualifier);
    PlanAllColumns(static_cast<size_t>(at));
    return true;
  }
  tPlannedColumn column;
  int32_t valueNode = entry;
  // Direct children only: an alias inside a sub-query column is not this column's.
  if (const int32_t asClause = grammar_.Find(".as_clause", entry); asClause > 0) {
    if (const int32_t actual = grammar_.Find(".*actual_id", asClause); actual > 0)
      column.name = literal_text(tString(grammar_.GetValue(actual)).ReplaceAll("\"", ""));
    if (const int32_t value = grammar_.Find(".value_exp", entry); value > 0) valueNode = value;
  }
  if (const int32_t aliasColumn = grammar_.Find(".alias_column", entry); aliasColumn > 0) {
    valueNode = grammar_.GetChild(aliasColumn, 1);
    const int32_t name = grammar_.Find(".*identifier", grammar_.GetChild(aliasColumn, 0));
    column.name = name > 0 ? grammar_.GetValue(name) : tTmpStr();
  }
  const std::vector<int32_t> references = OwnNodes(valueNode, "column_ref");
  const bool single = references.size() == 1 && grammar_.CountMatches(".*factor", valueNode) <= 1;
  if (single) {
    tString qualifier;
    tString name;
    ColumnNames(references.front(), qualifier, name);
    if (!(qualifier.IsEmpty() && is_value_word(name))) {
      column.source = ResolveColumn(qualifier, name);
      if (!column.source.Found()) {
        if (!qualifier.IsEmpty() && FromEntry(qualifier) < 0)
          return Refuse(references.front(), IDS_VIEW_PARSE_NO_QUALIFIER, qualifier);
        return Refuse(references.front(), kCannotPlace, name);
      }
      columns_.push_back(column);
      return true;
    }
  }
  if (!CheckExpression(valueNode, false)) return false;
  column.expression = BuiltText(grammar_.GetValue(valueNode));
  column.subquery = grammar_.Find(".*subquery", valueNode) > 0;
  // An expression without a name of its own takes the text the servers name such a column by.
  if (column.name.IsEmpty()) column.name = tString(grammar_.GetValue(valueNode)).Trim();
  columns_.push_back(column);
  return true;
}

// Every column an expression names must be a column of the FROM list (or, in HAVING and ORDER
// BY, a column of the view by its name), and no sub-query may declare a FROM entry's name again:
// the rewritten qualifiers would then name the sub-query's table.
bool tLogViewParser::CheckExpression(int32_t node, bool namesFirst) {
  for (const int32_t reference : OwnNodes(node, "column_ref")) {
    tString qualifier;
    tString name;
    ColumnNames(reference, qualifier, name);
    if (qualifier.IsEmpty() && is_value_word(name)) continue;
    if (namesFirst && qualifier.IsEmpty()) {
      bool named = false;
      for (const tPlannedColumn& column : columns_)
        named = named || (column.number != 0 && same_nocase(column.name, name));
      if (named) continue;
    }
    if (ResolveColumn(qualifier, name).Found()) continue;
    if (!qualifier.IsEmpty() && FromEntry(qualifier) < 0)
      return Refuse(reference, IDS_VIEW_PARSE_NO_QUALIFIER, qualifier);
    return Refuse(reference, kCannotPlace, name);
  }
  for (const int32_t table : Matches(".*table_ref_simple", node)) {
    const int32_t correlation = grammar_.Find(".correlation_name ", table);
    const int32_t nameNode = correlation > 0 ? grammar_.Find(".*identifier ", correlation) : 0;
    const tString name(nameNode > 0 ? grammar_.GetValue(nameNode) : tTmpStr());
    const int32_t at = name.IsEmpty() ? -1 : FromEntry(name);
    if (at >= 0 && !same_nocase(from_[static_cast<size_t>(at)].builtName, name))
      return Refuse(table, IDS_VIEW_PARSE_SUBQUERY_NAME, name);
  }
  return true;
}

void tLogViewParser::ColumnNames(int32_t columnRef, tString& qualifier, tString& name) {
  qualifier = "";
  name = "";
  const std::vector<int32_t> parts = Matches(".*identifier", columnRef);
  for (size_t n = 0; n < parts.size() && n < 3; ++n) {
    if (n > 0) qualifier = name;
    name = grammar_.GetValue(parts[n]);
  }
}

tLogViewParser::tColumnSource tLogViewParser::SourceInEntry(size_t entry, const tStr& name) {
  tColumnSource source;
  const int32_t id = from_[entry].id;
  source.entry = static_cast<int32_t>(entry);
  if (id < 0) {
    tRef<tVFieldsDescr> others(model_->NewViewFieldsDescr(-id, nullptr));
    source.vfieldId = others ? identifier_of(others.Get(), others->SeekName(name)) : 0;
    source.viewOfVField = -id;
  } else {
    tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(id));
    source.fieldId = fields ? identifier_of(fields.Get(), fields->FindName(name)) : 0;
  }
  if (!source.Found()) return tColumnSource();
  return source;
}

tLogViewParser::tColumnSource tLogViewParser::ResolveColumn(const tStr& qualifier, const tStr& name) {
  if (tString(name).IsEmpty()) return tColumnSource();
  if (!tString(qualifier).IsEmpty()) {
    const int32_t at = FromEntry(qualifier);
    return at >= 0 ? SourceInEntry(static_cast<size_t>(at), name) : tColumnSource();
  }
  for (size_t n = 0; n < from_.size(); ++n) {
    const tColumnSource source = SourceInEntry(n, name);
    if (source.Found()) return source;
  }
  return tColumnSource();
}

int32_t tLogViewParser::FindShowingColumn(const tColumnSource& source) {
  for (size_t n = 0; n < columns_.size(); ++n) {
    const tColumnSource& shown = columns_[n].source;
    if (shown.entry == source.entry && shown.fieldId == source.fieldId && shown.vfieldId == source.vfieldId)
      return static_cast<int32_t>(n);
  }
  return -1;
}

int32_t tLogViewParser::ListColumn(int32_t columnRef, bool namesFirst) {
  tString qualifier;
  tString name;
  ColumnNames(columnRef, qualifier, name);
  if (name.IsEmpty()) return -1;
  // An unqualified name is first a column of the view (an alias); a qualified one names a
  // table's column, which two columns of the same name must not be mistaken for each other.
  if (namesFirst && qualifier.IsEmpty()) {
    for (size_t n = 0; n < columns_.size(); ++n) {
      const tPlannedColumn& column = columns_[n];
      if (column.number == 0) continue;
      tString shown(column.name);
      if (shown.IsEmpty() && column.source.fieldId != 0) {
        tRef<tDescriptor> field(model_->GetFieldById(column.source.fieldId));
        shown = field_text(field.Get(), "NAME");
      } else if (shown.IsEmpty() && column.source.vfieldId != 0) {
        tRef<tDescriptor> field(model_->GetVFieldById(column.source.vfieldId));
        shown = field_text(field.Get(), "NAME");
      }
      if (same_nocase(tString(shown.Trim()), name)) return static_cast<int32_t>(n);
    }
  }
  const tColumnSource source = ResolveColumn(qualifier, name);
  if (!source.Found()) return -1;
  if (const int32_t at = FindShowingColumn(source); at >= 0) return at;
  tPlannedColumn column;
  column.source = source;
  columns_.push_back(column);
  return static_cast<int32_t>(columns_.size()) - 1;
}

// The planned column a GROUP BY or ORDER BY entry names: a column (by its view name first) or a
// select-list place; anything else refuses the parse.
bool tLogViewParser::SortColumn(int32_t value, int32_t& at) {
  at = -1;
  const std::vector<int32_t> references = OwnNodes(value, "column_ref");
  if (references.size() == 1 && grammar_.CountMatches(".*factor", value) <= 1) {
    at = ListColumn(references.front(), true);
    if (at >= 0) return true;
    tString qualifier;
    tString name;
    ColumnNames(references.front(), qualifier, name);
    return Refuse(references.front(), kCannotPlace, name);
  }
  if (references.empty() && grammar_.CountMatches(".*factor", value) == 1 &&
      grammar_.Find(".*numeric", value) > 0) {
    const long position = std::atol(tString(grammar_.GetValue(value)).Str());
    for (size_t n = 0; n < columns_.size() && at < 0; ++n)
      if (position > 0 && columns_[n].number == position) at = static_cast<int32_t>(n);
  }
  if (at >= 0) return true;
  return Refuse(value, IDS_VIEW_PARSE_SORT_EXPRESSION, grammar_.GetValue(value));
}

bool tLogViewParser::ReadGroupBy(int32_t clause) {
  if (clause <= 0) return true;
  if (upper(grammar_.GetValue(clause)).find("ROLLUP") != std::string::npos)
    return Refuse(clause, IDS_VIEW_PARSE_NOT_KEPT, "WITH ROLLUP");
  int32_t group = 1;
  for (const int32_t value : Children(clause)) {
    if (grammar_.GetLabel(value) != tStr("value_exp")) continue;
    int32_t at = -1;
    if (!SortColumn(value, at)) return false;
    if (columns_[static_cast<size_t>(at)].group == 0) columns_[static_cast<size_t>(at)].group = group++;
  }
  return true;
}

bool tLogViewParser::ReadOrderBy(int32_t clause) {
  if (clause <= 0) return true;
  int32_t order = 1;
  for (const int32_t sortSpec : Matches(".sort_spec", clause)) {
    if (const int32_t nulls = grammar_.Find(".null_ordering", sortSpec); nulls > 0)
      return Refuse(nulls, IDS_VIEW_PARSE_NOT_KEPT, grammar_.GetValue(nulls));
    const bool descending = upper(grammar_.GetValue(grammar_.Find(".ordering_spec", sortSpec))) == "DESC";
    const int32_t value = grammar_.Find(".value_exp", sortSpec);
    int32_t at = -1;
    if (!SortColumn(value, at)) return false;
    // After a set operation the sort names the combined rows' columns: a column not selected
    // cannot be sorted by.
    if (!setQuery_.IsEmpty() && columns_[static_cast<size_t>(at)].number == 0)
      return Refuse(value, IDS_VIEW_PARSE_SORT_EXPRESSION, grammar_.GetValue(value));
    tPlannedColumn& column = columns_[static_cast<size_t>(at)];
    if (column.order != 0) continue;
    column.order = order++;
    column.descending = descending;
  }
  return true;
}

bool tLogViewParser::ReadCondition(int32_t clause, bool having, tString& text) {
  text = "";
  if (clause <= 0) return true;
  const int32_t condition = grammar_.Find(".search_condition", clause);
  if (condition <= 0) return true;
  if (!CheckExpression(condition, having)) return false;
  text = BuiltText(grammar_.GetValue(condition));
  for (const int32_t reference : OwnNodes(condition, "column_ref")) {
    tString qualifier;
    tString name;
    ColumnNames(reference, qualifier, name);
    if (qualifier.IsEmpty() && is_value_word(name)) continue;
    const int32_t at = ListColumn(reference, having);
    if (at < 0) continue;  // a column of the view by its name (checked above)
    if (having)
      columns_[static_cast<size_t>(at)].having = true;
    else
      columns_[static_cast<size_t>(at)].where = true;
  }
  return true;
}

tTmpStr tLogViewParser::BuiltText(const tStr& text) {
  const std::string source = text.Str();
  const sql_parser::tLexResult lexed = sql_parser::Tokenize(source);
  const std::vector<sql_parser::tToken>& tokens = lexed.tokens;
  std::string out;
  size_t copied = 0;
  const auto is_name = [&](size_t n) {
    return n < tokens.size() && (tokens[n].kind == sql_parser::tTokenKind::kWord ||
                                 tokens[n].kind == sql_parser::tTokenKind::kQuotedName);
  };
  const auto is_dot = [&](size_t n) {
    return n < tokens.size() && tokens[n].kind == sql_parser::tTokenKind::kSymbol &&
           source.compare(tokens[n].begin, tokens[n].end - tokens[n].begin, ".") == 0;
  };
  for (size_t n = 0; n < tokens.size(); ++n) {
    if (!is_name(n) || !is_dot(n + 1) || !is_name(n + 2) || (n > 0 && is_dot(n - 1)) || is_dot(n + 3))
      continue;
    const std::string name = tokens[n].kind == sql_parser::tTokenKind::kQuotedName && tokens[n].nameIndex >= 0
                                 ? lexed.names[static_cast<size_t>(tokens[n].nameIndex)]
                                 : source.substr(tokens[n].begin, tokens[n].end - tokens[n].begin);
    const int32_t at = FromEntry(name.c_str());
    if (at < 0) continue;
    const tString& built = from_[static_cast<size_t>(at)].builtName;
    if (built.Str() == name) continue;
    out += source.substr(copied, tokens[n].begin - copied);
    out += written_name(built).Str();
    copied = tokens[n].end;
  }
  out += source.substr(copied);
  return tTmpStr(tString(out.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Writing the plan

void tLogViewParser::Write(int32_t baseEntity) {
  // One index write for the whole view: flushing each field's row rewrites its table's index
  // files durably, which for a view of n fields costs the square of n.
  tIndexBatch batch;
  {
    // Every field goes: renumbering those left after each delete would cost the square of
    // their count for nothing.
    tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
    if (fields) fields->renumbering = false;
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->First())
      if (!fields->DeleteAt(record)) break;
  }
  // The planned paths, under the names the plan gave their far ends.
  tPathManager* manager = model_->GetPathManager();
  for (size_t n = 0; n < from_.size(); ++n) {
    tFromEntry& entry = from_[n];
    if (entry.id < 0 || entry.prevEntry < 0 || entry.pathId != 0 || manager == nullptr) continue;
    tNumList ids(true);
    for (const int32_t id : entry.relations) ids.Push(id);
    tRef<tPath> path(new tPath(ids, baseEntity, entry.id));
    path->SetChildAlias(entry.builtName);
    if (manager->AddPath(path.Get(), 0)) entry.pathId = path->identifier;
  }

  tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
  const tString dbms(model_->GetSetting("DBMS"));
  std::unordered_set<std::string> taken;
  std::vector<std::pair<int32_t, tString>> expressions;
  for (const tPlannedColumn& column : columns_) {
    if (!fields) break;
    const int32_t record = fields->Append();
    if (record <= 0) continue;
    tRef<tDescriptor> item(fields->GetItem(record));
    auto* row = dynamic_cast<tVFieldDescr*>(item.Get());
    if (row == nullptr) continue;
    fill_record_defaults(row->GetComponent(0), model_, nullptr);
    tString name(tString(column.name).Trim());
    const tColumnSource& source = column.source;
    const int32_t pathId = source.entry >= 0 ? from_[static_cast<size_t>(source.entry)].pathId : 0;
    if (source.fieldId != 0) {
      put_field_long(row, "I_FIELD", source.fieldId);
      row->InheritFromField();
      tRef<tDescriptor> field(model_->GetFieldById(source.fieldId));
      if (pathId != 0)
        put_field_long(row, "I_PATH", pathId);
      else
        put_field_long(row, "I_ENTITY", field ? field_long(field.Get(), "I_ENTITY") : 0);
      if (name.IsEmpty()) name = field_text(field.Get(), "NAME");
    } else if (source.vfieldId != 0) {
      put_field_long(row, "I_VFIELD", source.vfieldId);
      put_field_long(row, "I_ENTITY", source.viewOfVField);
      tRef<tDescriptor> other(model_->GetVFieldById(source.vfieldId));
      if (name.IsEmpty()) name = field_text(other.Get(), "NAME");
    } else {
      put_field_text(row, "EXPR", column.expression);
      if (name.IsEmpty()) name = tString("vfield").Concat(tString(static_cast<long>(row->GetIdentifier())));
    }
    // Unique among the view's fields, through the index of the names taken so far.
    tString unique(name.Trim());
    for (int32_t counter = 1; taken.count(upper(unique)) > 0; ++counter)
      unique = tString(name.Trim()).Concat("_").Concat(tString(static_cast<long>(counter)));
    if (unique != name) unique = fields->UniqueDbmsName(unique, dbms);
    taken.insert(upper(unique));
    put_field_text(row, "NAME", unique);
    put_field_long(row, "NUMBER", column.number);
    put_field_long(row, "GROUP", column.group);
    put_field_long(row, "ORDER", column.order);
    put_field_text(row, "S_OPTION", column.order != 0 && column.descending ? "T" : "F");
    put_field_text(row, "WHERE", column.where ? "T" : "F");
    put_field_text(row, "HAVING", column.having ? "T" : "F");
    row->Flush();
    if (!column.expression.IsEmpty() && !column.subquery)
      expressions.emplace_back(row->GetIdentifier(), column.expression);
  }

  tString allFields;
  for (const size_t entry : starEntries_) {
    const int32_t pathId = from_[entry].pathId;
    allFields += tString(static_cast<long>(pathId));
    allFields += "|";
    allFields += tString(static_cast<long>(pathId != 0 ? 0 : from_[entry].id));
    allFields += "|";
  }
  tString joinTypes;
  for (size_t n = 0; n < from_.size(); ++n) {
    const tFromEntry& entry = from_[n];
    if (entry.id < 0 || entry.prevEntry < 0) continue;
    const tFromEntry& previous = from_[static_cast<size_t>(entry.prevEntry)];
    joinTypes += tString(previous.builtName).Upper();
    joinTypes += "|";
    joinTypes += tString(entry.builtName).Upper();
    joinTypes += "|";
    joinTypes += tString(static_cast<long>(entry.joinKind));
    joinTypes += "|";
  }
  put_field_text(viewRecord_, "ALL_FIELDS", allFields);
  put_field_text(viewRecord_, "WHERE", where_);
  put_field_text(viewRecord_, "HAVING", having_);
  put_field_text(viewRecord_, "UNION", setQuery_);
  put_field_text(viewRecord_, "DUPLICATES", distinct_ ? "F" : "T");
  put_field_text(viewRecord_, "JOINS_TYPE", joinTypes);
  put_field_long(viewRecord_, "I_ENTITY", baseEntity);
  viewRecord_->Flush();
  UpdateExpressions(expressions);
}

// The columns an expression names become columns of the view too (not selected), so that a
// rename reaches the expression. An expression with a sub-query is left alone: the columns it
// names are the sub-query's tables', which the view does not read.
void tLogViewParser::UpdateExpressions(const std::vector<std::pair<int32_t, tString>>& expressions) {
  if (expressions.empty()) return;
  tRef<tLogView> view(new_log_view());
  if (!view->Build(viewId_, model_, nullptr, true)) return;
  for (const auto& [identifier, expression] : expressions) {
    view->CollectExpressionColumns(expression);
    view->UpdateViewFields("FIELD_EXPR", identifier);
  }
}
