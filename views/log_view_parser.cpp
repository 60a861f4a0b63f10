// The view SQL parser. A parse runs in two halves:
//
//   1. reading   the text is parsed, the first SELECT and its FROM clause are found and every
//                FROM table is matched with an entity or a view. Any failure here returns with
//                the view untouched.
//   2. writing   the view's old fields are deleted, the join paths resolved (a path search may
//                add paths to the manager), then the select list, ALL_FIELDS, GROUP BY, ORDER BY,
//                WHERE, HAVING, DUPLICATES, UNION and the base entity are written, and the
//                expression columns are brought in line with the columns they name.
//
// The view's own clauses are the direct children of the first SELECT (and of the statement, for
// ORDER BY and the second SELECT of a UNION): a search at any depth would take a sub-query's FROM,
// WHERE or select list for the view's. Column references inside sub-queries are passed over too.

#include "views/log_view_parser.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "platform/os/path.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"
#include "views/log_view.h"

namespace {

bool same_nocase(const tStr& a, const tStr& b) {
  return text_compare_nocase(a.Str(), b.Str()) == 0;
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
  ClearLists();
  release_counted(viewRecord_);
  release_counted(model_);
}

void tLogViewParser::ClearLists() {
  fromNames_.DestroyAll();
  fromIds_.Clear();
  fromPaths_.Clear();
  starEntries_.clear();
  baseEntity_ = 0;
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

tTmpStr tLogViewParser::FirstValue(const tStr& pattern, int32_t node) {
  const int32_t found = grammar_.Find(pattern, node);
  return found > 0 ? grammar_.GetValue(found) : tTmpStr();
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
  ClearLists();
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

  // 1. Reading: nothing of the model changes until every FROM table is known.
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
  const int32_t query = grammar_.Find("/.query_exp.query_spec", root);
  const int32_t from = query > 0 ? grammar_.Find(".from_clause", query) : 0;
  if (from <= 0) {
    format_res_string(errorText_, IDS_SQL_NO_FROM_CLAUSE);
    return false;
  }
  if (!ReadFromTables(from)) {
    format_res_string(errorText_, IDS_VIEW_ENTITIES_NOT_FOUND);
    return false;
  }

  // 2. Writing.
  {
    tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->First())
      if (!fields->DeleteAt(record)) break;
  }
  if (baseEntity_ == 0) {
    // Only views in FROM: the model's first entity stands as the base.
    tEntitiesDescr* entities = model_->GetEntitiesDescr();
    if (entities != nullptr) baseEntity_ = identifier_of(entities, entities->First());
  }
  ResolvePaths();

  int32_t counter = 1;
  const int32_t selectList = grammar_.Find(".select_list", query);
  if (selectList > 0) {
    if (grammar_.GetNumChildren(selectList) == 1 && grammar_.Find(".asterisk_tag", selectList) > 0) {
      if (fromIds_.Count() > 0) AddAllColumns(counter, fromIds_.Get(0), 0);
    }
    for (const int32_t entry : Matches(".select_sublist", selectList)) {
      // name.* : the qualifier stands right before the asterisk. COUNT(*) and the like keep
      // their asterisk deeper down and are select columns.
      const int32_t asterisk = grammar_.Find(".asterisk_tag", entry);
      if (asterisk <= 0) {
        AddSelectColumn(entry, counter);
        continue;
      }
      const std::vector<int32_t> names = Matches(".*identifier", grammar_.GetPrevSibling(asterisk));
      if (names.empty()) continue;
      // owner.table.* names the table by its last part, as the FROM list does.
      const int32_t at = fromNames_.FindNoCase(grammar_.GetValue(names.back()));
      if (at > 0) AddAllColumns(counter, fromIds_.Get(at - 1), fromPaths_.Get(at - 1));
    }
  }
  WriteAllFields();
  ParseGroupBy(grammar_.Find(".group_by_clause", query));
  ParseOrderBy(grammar_.Find("/.query_exp.order_by_clause", root));
  ParseCondition(grammar_.Find(".where_clause", query), "WHERE", "WHERE");
  ParseCondition(grammar_.Find(".having_clause", query), "HAVING", "HAVING");
  if (const int32_t quantifier = grammar_.Find(".set_quantifier", query); quantifier > 0) {
    const tString word(tString(grammar_.GetValue(quantifier)).Trim());
    put_field_text(viewRecord_, "DUPLICATES", tString(word).Upper() == tStr("ALL") ? "T" : "F");
  }
  const std::vector<int32_t> queries = Matches("/.query_exp.query_spec", root);
  if (queries.size() > 1) put_field_text(viewRecord_, "UNION", grammar_.GetValue(queries[1]));
  put_field_long(viewRecord_, "I_ENTITY", baseEntity_);
  viewRecord_->Flush();
  UpdateExpressions();
  errorText_ = "";
  return true;
}

// ---------------------------------------------------------------------------------------------
// FROM tables and join paths

bool tLogViewParser::ReadFromTables(int32_t fromClause) {
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  const bool vfp = globals != nullptr && globals->IsVfp();
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  tEntityLogViewsDescr* views = model_->GetLogViewsDescr();
  for (const int32_t table : OwnNodes(fromClause, "table_ref_simple")) {
    int32_t nameNode = grammar_.Find(".table_name", table);
    if (nameNode <= 0) continue;
    if (const int32_t vfpName = grammar_.Find(".*vfp_table_name", nameNode); vfpName > 0) nameNode = vfpName;
    const std::vector<int32_t> parts = Matches(".*identifier", nameNode);
    if (parts.empty()) continue;
    // The last part is the table: owner.table and db.owner.table name the table alike.
    const tString tableName(grammar_.GetValue(parts.back()));
    int32_t id = 0;
    if (entities != nullptr)
      id = identifier_of(entities, vfp ? entities->FindTitle(tableName) : entities->FindName(tableName));
    if (id > 0) {
      if (baseEntity_ == 0) baseEntity_ = id;
    } else {
      const int32_t viewId = views != nullptr ? identifier_of(views, views->FindName(tableName)) : 0;
      if (viewId <= 0) return false;
      id = -viewId;
    }
    fromIds_.Push(id);
    const int32_t correlation = grammar_.Find(".correlation_name ", table);
    const tString alias(correlation > 0 ? grammar_.GetValue(grammar_.Find(".*identifier ", correlation))
                                        : tTmpStr(tableName));
    fromNames_.Add(alias.IsEmpty() ? tableName : alias);
  }
  return true;
}

void tLogViewParser::ResolvePaths() {
  const int32_t count = fromIds_.Count();
  for (int32_t n = 0; n < count; ++n) fromPaths_.Push(0);
  if (count <= 1) return;
  tPathManager* manager = model_->GetPathManager();
  if (manager == nullptr) return;
  // A known path joins the base and the entry's entity; the entry's end: the child's alias
  // when the base is the path's parent, else the parent's.
  const auto joins = [&](tPath* path, int32_t entity) {
    return (path->firstEnd == baseEntity_ && path->secondEnd == entity) ||
           (path->secondEnd == baseEntity_ && path->firstEnd == entity);
  };
  const auto entryAlias = [&](tPath* path) -> const tString& {
    return path->firstEnd == baseEntity_ ? path->childAlias : path->parentAlias;
  };
  const int32_t firstBase = fromIds_.IndexOf(baseEntity_);

  // First pass: a known path whose alias at the entry's end is the entry's name.
  for (int32_t n = 0; n < count; ++n) {
    const int32_t entity = fromIds_.Get(n);
    if (n == firstBase || entity <= 0) continue;
    const tStr name(fromNames_.At(n + 1)->Str());
    tPathList& known = manager->KnownPaths();
    for (int32_t p = 1; p <= known.Count(); ++p) {
      tPath* path = known.At(p);
      if (!joins(path, entity) || !same_nocase(entryAlias(path), name)) continue;
      if (!fromPaths_.Contains(path->identifier)) *fromPaths_.ItemAt(n) = path->identifier;
      break;
    }
  }

  // Second pass: any free known path, else the first path a search finds, added under the
  // entry's name.
  for (int32_t n = 0; n < count; ++n) {
    const int32_t entity = fromIds_.Get(n);
    if (n == firstBase || entity <= 0 || fromPaths_.Get(n) != 0) continue;
    int32_t pathId = 0;
    tPathList& known = manager->KnownPaths();
    for (int32_t p = 1; p <= known.Count() && pathId == 0; ++p) {
      tPath* path = known.At(p);
      if (joins(path, entity) && !fromPaths_.Contains(path->identifier)) pathId = path->identifier;
    }
    if (pathId == 0) {
      // The limit goes to the search itself; the model's MAX_PATH_N is never touched.
      tRef<tPathList> found(manager->FindPaths(baseEntity_, entity, 1));
      if (found) found->Release();  // FindPaths hands its reference over
      if (found && found->Count() > 0) {
        tRef<tPath> path(found->At(1));
        const tString alias(tString(fromNames_.At(n + 1)->Str()).Replaced(' ', '_'));
        const tTmpStr unique = manager->MakeUniqueAlias(alias, baseEntity_);
        if (path->firstEnd == baseEntity_)
          path->SetChildAlias(unique);
        else
          path->SetParentAlias(unique);
        if (manager->AddPath(path.Get(), 0)) pathId = path->identifier;
      }
    }
    *fromPaths_.ItemAt(n) = pathId;
  }
}

// ---------------------------------------------------------------------------------------------
// Columns

void tLogViewParser::AddAllColumns(int32_t& counter, int32_t fromId, int32_t pathId) {
  const std::pair<int32_t, int32_t> entry{fromId, pathId};
  if (std::find(starEntries_.begin(), starEntries_.end(), entry) == starEntries_.end())
    starEntries_.push_back(entry);
  std::vector<tColumnSource> sources;
  if (fromId < 0) {
    tRef<tVFieldsDescr> others(model_->NewViewFieldsDescr(-fromId, nullptr));
    for (int32_t r = others ? others->First() : -1; r > 0; r = others->Skip(r, 1))
      sources.push_back(tColumnSource{0, identifier_of(others.Get(), r), -fromId, pathId});
  } else {
    tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(fromId));
    for (int32_t r = fields ? fields->First() : -1; r > 0; r = fields->Skip(r, 1))
      sources.push_back(tColumnSource{identifier_of(fields.Get(), r), 0, 0, pathId});
  }
  for (const tColumnSource& source : sources) AddColumn(counter++, source, "", "");
}

void tLogViewParser::AddSelectColumn(int32_t entry, int32_t& counter) {
  tString alias;
  int32_t valueNode = entry;
  // Direct children only: an alias inside a sub-query column is not this column's.
  if (const int32_t asClause = grammar_.Find(".as_clause", entry); asClause > 0) {
    if (const int32_t actual = grammar_.Find(".*actual_id", asClause); actual > 0) {
      alias = literal_text(tString(grammar_.GetValue(actual)).ReplaceAll("\"", ""));
    }
    if (const int32_t value = grammar_.Find(".value_exp", entry); value > 0) valueNode = value;
  }
  if (const int32_t aliasColumn = grammar_.Find(".alias_column", entry); aliasColumn > 0) {
    valueNode = grammar_.GetChild(aliasColumn, 1);
    alias = FirstValue(".*identifier", grammar_.GetChild(aliasColumn, 0));
  }
  tString expression;
  tColumnSource source;
  const int32_t columnRef = grammar_.Find(".*column_ref", valueNode);
  if (columnRef <= 0 || grammar_.CountMatches(".*factor", valueNode) > 1) {
    expression = grammar_.GetValue(valueNode);
  } else {
    tString qualifier;
    tString name;
    ColumnNames(columnRef, qualifier, name);
    source = ResolveColumn(qualifier, name);
  }
  if (source.Found() || !expression.IsEmpty()) AddColumn(counter++, source, expression, alias);
}

int32_t tLogViewParser::AddColumn(int32_t number, const tColumnSource& source, const tStr& expression,
                                  const tStr& alias) {
  tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
  if (!fields) return 0;
  const int32_t record = fields->Append();
  if (record <= 0) return 0;
  tRef<tDescriptor> item(fields->GetItem(record));
  auto* row = dynamic_cast<tVFieldDescr*>(item.Get());
  if (row == nullptr) return 0;
  fill_record_defaults(row->GetComponent(0), model_, nullptr);
  tString name(tString(alias).Trim());
  if (source.fieldId != 0) {
    put_field_long(row, "I_FIELD", source.fieldId);
    row->InheritFromField();
    tRef<tDescriptor> field(model_->GetFieldById(source.fieldId));
    if (source.pathId != 0)
      put_field_long(row, "I_PATH", source.pathId);
    else
      put_field_long(row, "I_ENTITY", field ? field_long(field.Get(), "I_ENTITY") : 0);
    if (name.IsEmpty()) name = field_text(field.Get(), "NAME");
  } else if (source.vfieldId != 0) {
    put_field_long(row, "I_VFIELD", source.vfieldId);
    put_field_long(row, "I_ENTITY", source.viewOfVField);
    tRef<tDescriptor> other(model_->GetVFieldById(source.vfieldId));
    if (name.IsEmpty()) name = field_text(other.Get(), "NAME");
  } else {
    put_field_text(row, "EXPR", expression);
    if (name.IsEmpty()) name = tString("vfield").Concat(tString(static_cast<long>(row->GetIdentifier())));
  }
  row->Flush();
  const tString dbms(model_->GetSetting("DBMS"));
  put_field_text(row, "NAME", fields->UniqueDbmsName(name, dbms));
  put_field_long(row, "NUMBER", number);
  row->Flush();
  return record;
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

tLogViewParser::tColumnSource tLogViewParser::SourceInEntry(int32_t entry, const tStr& name) {
  tColumnSource source;
  const int32_t id = fromIds_.Get(entry);
  source.pathId = fromPaths_.Get(entry);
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
    const int32_t at = fromNames_.FindNoCase(qualifier);
    return at > 0 ? SourceInEntry(at - 1, name) : tColumnSource();
  }
  for (int32_t n = 0; n < fromIds_.Count(); ++n) {
    const tColumnSource source = SourceInEntry(n, name);
    if (source.Found()) return source;
  }
  return tColumnSource();
}

int32_t tLogViewParser::FindShowingColumn(const tColumnSource& source) {
  tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
  for (int32_t r = fields ? fields->First() : -1; r > 0; r = fields->Skip(r, 1)) {
    tRef<tDescriptor> row(fields->GetItem(r));
    if (!row) continue;
    const bool same = source.fieldId != 0 ? field_long(row.Get(), "I_FIELD") == source.fieldId
                                          : field_long(row.Get(), "I_VFIELD") == source.vfieldId;
    if (same && field_long(row.Get(), "I_PATH") == source.pathId) return r;
  }
  return 0;
}

int32_t tLogViewParser::ListColumn(int32_t columnRef) {
  tString qualifier;
  tString name;
  ColumnNames(columnRef, qualifier, name);
  if (name.IsEmpty()) return 0;
  // An unqualified name is first a column of the view (an alias); a qualified one names a
  // table's column, which two columns of the same name must not be mistaken for each other.
  if (qualifier.IsEmpty()) {
    tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
    if (const int32_t record = fields ? fields->SeekName(name) : -1; record > 0) return record;
  }
  const tColumnSource source = ResolveColumn(qualifier, name);
  if (!source.Found()) return 0;
  if (const int32_t record = FindShowingColumn(source); record > 0) return record;
  return AddColumn(0, source, "", "");
}

void tLogViewParser::ParseGroupBy(int32_t clause) {
  if (clause <= 0) return;
  int32_t group = 1;
  for (const int32_t columnRef : OwnNodes(clause, "column_ref")) {
    const int32_t record = ListColumn(columnRef);
    if (record <= 0) continue;
    tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
    tRef<tDescriptor> row(fields->GetItem(record));
    put_field_long(row.Get(), "GROUP", group++);
    row->Flush();
  }
}

void tLogViewParser::ParseOrderBy(int32_t clause) {
  if (clause <= 0) return;
  int32_t order = 1;
  for (const int32_t sortSpec : Matches(".sort_spec", clause)) {
    const bool descending =
        tString(tString(FirstValue(".*ordering_spec", sortSpec)).Trim()).Upper() == tStr("DESC");
    // A sort key of more than one operand is an expression that no single column stands for.
    if (grammar_.CountMatches(".*factor", sortSpec) > 1) continue;
    int32_t record = 0;
    if (const int32_t columnRef = grammar_.Find(".*column_ref", sortSpec); columnRef > 0) {
      record = ListColumn(columnRef);
    } else if (const int32_t numeric = grammar_.Find(".*numeric", sortSpec); numeric > 0) {
      const long position = std::atol(tString(grammar_.GetValue(numeric)).Str());
      tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
      for (int32_t r = fields ? fields->First() : -1; r > 0 && record == 0; r = fields->Skip(r, 1)) {
        tRef<tDescriptor> row(fields->GetItem(r));
        if (row && position > 0 && field_long(row.Get(), "NUMBER") == position) record = r;
      }
    }
    if (record <= 0) continue;
    tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
    tRef<tDescriptor> row(fields->GetItem(record));
    put_field_long(row.Get(), "ORDER", order++);
    put_field_text(row.Get(), "S_OPTION", descending ? "T" : "F");
    row->Flush();
  }
}

void tLogViewParser::ParseCondition(int32_t clause, const char* viewColumn, const char* flagColumn) {
  if (clause <= 0) return;
  const int32_t condition = grammar_.Find(".*search_condition", clause);
  if (condition <= 0) return;
  const tString text(grammar_.GetValue(condition));
  if (tString(text.Trim()).IsEmpty()) return;
  put_field_text(viewRecord_, viewColumn, text);
  for (const int32_t columnRef : OwnNodes(condition, "column_ref")) {
    tString qualifier;
    tString name;
    ColumnNames(columnRef, qualifier, name);
    const tColumnSource source = ResolveColumn(qualifier, name);
    if (!source.Found()) continue;
    int32_t record = FindShowingColumn(source);
    if (record <= 0) record = AddColumn(0, source, "", "");
    if (record <= 0) continue;
    tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
    tRef<tDescriptor> row(fields->GetItem(record));
    put_field_text(row.Get(), flagColumn, "T");
    row->Flush();
  }
}

void tLogViewParser::WriteAllFields() {
  tString text;
  for (const auto& [id, pathId] : starEntries_) {
    text += tString(static_cast<long>(pathId));
    text += "|";
    text += tString(static_cast<long>(pathId != 0 ? 0 : id));
    text += "|";
  }
  put_field_text(viewRecord_, "ALL_FIELDS", text);
}

void tLogViewParser::UpdateExpressions() {
  struct tExpressionColumn {
    int32_t identifier;
    tString expression;
  };
  std::vector<tExpressionColumn> columns;
  {
    tRef<tVFieldsDescr> fields(model_->NewViewFieldsDescr(viewId_, nullptr));
    for (int32_t r = fields ? fields->First() : -1; r > 0; r = fields->Skip(r, 1)) {
      tRef<tDescriptor> row(fields->GetItem(r));
      const tString expression(field_text(row.Get(), "EXPR"));
      if (!expression.IsEmpty()) columns.push_back({field_long(row.Get(), "IDENTIFIER"), expression});
    }
  }
  if (columns.empty()) return;
  tRef<tLogView> view(new_log_view());
  if (!view->Build(viewId_, model_, nullptr, true)) return;
  for (const tExpressionColumn& column : columns) {
    view->CollectExpressionColumns(column.expression);
    view->UpdateViewFields("FIELD_EXPR", column.identifier);
  }
}
