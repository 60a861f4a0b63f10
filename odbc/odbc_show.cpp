// tOdbcObj: the catalog readers of servers of the MYSQL family, which answer SHOW statements:
// tables with their create options, columns with their type texts, indexes, the foreign keys of
// a CREATE TABLE text, and the stored procedures and functions of the connection's database.

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "resources/res_ids.h"

namespace {

// The parts of a list cut at ",", each trimmed and without back-quotes.
std::vector<std::string> column_names(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::string plain;
    for (const char character : part)
      if (character != '`') plain += character;
    names.push_back(trim_blanks(plain));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

void add_names(tStringList& list, const std::vector<std::string>& names) {
  for (const std::string& name : names) list.Add(name.c_str());
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The rule letter a clause sets for "ON DELETE" or "ON UPDATE"; the old letter when none.
char clause_rule(const std::string& clause, const std::string& event, char rule) {
  if (contains(clause, (event + " CASCADE").c_str())) return 'C';
  if (contains(clause, (event + " SET NULL").c_str())) return 'N';
  if (contains(clause, (event + " NO ACTION").c_str())) return 'I';
  return rule;
}

}  // namespace

tTmpStr tOdbcObj::BackQuote(const tStr& name) {
  std::string quoted = "`";
  for (const char* at = name.Str(); *at != '\0'; ++at) {
    if (*at == '`') quoted += '`';
    quoted += *at;
  }
  quoted += '`';
  return tTmpStr(quoted.c_str());
}

SQLHSTMT tOdbcObj::RunShow(const tStr& name, const tStr& statement, bool collectErrors) {
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return nullptr;
  SQLHSTMT handle = nullptr;
  if (SQLAllocStmt(connection, &handle) != SQL_SUCCESS) {
    if (collectErrors) CollectErrors(name, nullptr, connection);
    return nullptr;
  }
  if (!odbc_succeeded(ExecDirect(statement, handle))) {
    if (collectErrors) CollectErrors(name, handle, connection);
    SQLFreeStmt(handle, SQL_DROP);
    return nullptr;
  }
  return handle;
}

void tOdbcObj::EndShow(const tStr& name, SQLHSTMT statement) {
  SQLFreeStmt(statement, SQL_CLOSE);
  // Mended: a "commit" here would end whatever the user had open on the connection.
  SQLULEN autoCommit = SQL_AUTOCOMMIT_OFF;
  SQLHDBC connection = GetConnection(name);
  if (connection != nullptr &&
      odbc_succeeded(SQLGetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, &autoCommit, 0, nullptr)) &&
      autoCommit == SQL_AUTOCOMMIT_ON) {
    ExecDirect("commit", statement);
    SQLFreeStmt(statement, SQL_CLOSE);
  }
  SQLFreeStmt(statement, SQL_DROP);
}

tTmpStr tOdbcObj::GetCreateOption(const tStr& createOptions, const tStr& key) {
  const std::string text = std::string(createOptions.Str()) + " ";
  const std::string wanted(key.Str());
  std::size_t at = wanted.empty() ? std::string::npos : text.find(wanted);
  if (at == std::string::npos) return tTmpStr();
  at += wanted.size();
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != '=') return tTmpStr();
  ++at;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size()) return tTmpStr();
  std::size_t end;
  if (text[at] == '\'' || text[at] == '"') {
    const char quote = text[at++];
    end = text.find(quote, at);
    if (end == std::string::npos) end = text.size() - 1;  // to the end of the options
  } else {
    end = text.find(' ', at);
  }
  return tTmpStr(text.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str());
}

tOdbcObj::tShowType tOdbcObj::ParseShowType(const tStr& typeText) {
  const std::string text(typeText.Str());
  tShowType type;
  const std::size_t open = text.find('(');
  if (open == std::string::npos) {
    type.baseType = text.substr(0, text.find(' ')).c_str();
  } else {
    const std::string base = text.substr(0, open);
    type.baseType = base.c_str();
    const std::size_t close = text.find(')', open);
    const std::string inside =
        text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    if (base == "enum" || base == "set") {
      std::string values;
      const std::string list = inside + ",";
      std::size_t start = 0;
      for (std::size_t comma = list.find(','); comma != std::string::npos; comma = list.find(',', start)) {
        const std::string part = list.substr(start, comma - start);
        values += (part.size() >= 2 ? part.substr(1, part.size() - 2) : std::string()) + ",";
        start = comma + 1;
      }
      type.values = values.c_str();
    } else {
      const std::size_t comma = inside.find(',');
      type.length = std::atol(inside.substr(0, comma).c_str());
      if (comma != std::string::npos) type.decimals = std::atol(inside.substr(comma + 1).c_str());
    }
  }
  type.binary = contains(text, "binary");
  type.isUnsigned = contains(text, "unsigned");
  type.zeroFill = contains(text, "zerofill");
  return type;
}

bool tOdbcObj::IsQuotedDefaultType(const tStr& baseType) {
  const std::string type(baseType.Str());
  for (const char* quoted : {"char", "varchar", "enum", "set", "datetime", "date", "time"})
    if (type == quoted) return true;
  return false;
}

bool tOdbcObj::IsDuplicateRelation(tOdbcRelList* list, tOdbcRelation* relation) {
  for (int32_t position = 1; position <= list->Count(); ++position) {
    auto* other = static_cast<tOdbcRelation*>(list->Item(position));
    if (!(other->ParentTable == relation->ParentTable)) continue;
    if (other->ChildColumns.Count() != relation->ChildColumns.Count()) continue;
    bool same = true;
    for (int32_t column = 1; same && column <= other->ChildColumns.Count(); ++column)
      same = tString(*other->ChildColumns.At(column)) == tStr(relation->ChildColumns.At(column)->Str());
    if (same) return true;
  }
  return false;
}

tOdbcTableList* tOdbcObj::ShowTables(const tStr& name, const tStr&, const tStr& dbms) {
  LastError = "";
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return nullptr;
  tDataModel* model = odbc_active_model();
  const tString optionList =
      model != nullptr ? model->GetDdlOption(dbms, tResStr(IDS_DDL_TABLE), "") : tTmpStr();
  const tStrStr pairs(optionList);
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(connection, &statement) != SQL_SUCCESS) {
    CollectErrors(name, nullptr, connection);
    return nullptr;
  }
  const bool status = odbc_succeeded(ExecDirect("show table status", statement));
  if (!status) {
    SQLFreeStmt(statement, SQL_CLOSE);
    if (!odbc_succeeded(Execute("show tables", statement, name, "", true, true))) {
      SQLFreeStmt(statement, SQL_DROP);
      return nullptr;
    }
  }
  int32_t optionsColumn = status ? FindColumn(statement, "CREATE_OPTIONS") : 0;
  if (optionsColumn <= 0) optionsColumn = 14;
  auto* list = new tOdbcTableList;
  tOdbcRow row(statement);
  while (odbc_succeeded(SQLFetch(statement))) {
    const std::string tableName = row.Text(1);
    const std::string upper = upper_text(tableName);
    if (upper == "COLUMNS_PRIV" || upper == "TABLES_PRIV") continue;
    tRef<tOdbcTable> table(new tOdbcTable);
    table->Name = tableName.c_str();
    if (status) {
      std::string engine;
      bool isNull = false;
      // Views have no engine.
      if (!row.Read(2, engine, isNull) || isNull) continue;
      const std::string createOptions = row.Text(optionsColumn);
      tString options;
      for (int32_t pair = 1; pair + 1 <= pairs.Count(); pair += 2)
        append_option_pair(options, tString(pairs.Field(pair + 1)),
                           GetCreateOption(createOptions.c_str(), tString(pairs.Field(pair))));
      append_option_pair(options, "TABLE_TYPE", trim_blanks(engine).c_str());
      if (SQLHSTMT create =
              RunShow(name, tString("show create table ").Concat(BackQuote(tableName.c_str())), false)) {
        if (odbc_succeeded(SQLFetch(create))) {
          const std::string text = tOdbcRow(create).Text(2);
          const std::size_t mark = text.find("COMMENT=");
          const std::size_t open = mark == std::string::npos ? mark : text.find('\'', mark);
          const std::size_t close = open == std::string::npos ? open : text.find('\'', open + 1);
          if (close != std::string::npos)
            append_option_pair(options, "COMMENT", text.substr(open + 1, close - open - 1).c_str());
        }
        EndShow(name, create);
      }
      table->Options = options;
    }
    list->Add(table.Get());
  }
  EndShow(name, statement);
  return list;
}

tOdbcColList* tOdbcObj::ShowColumns(const tStr& tableName, const tStr& name) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  SQLHSTMT statement = RunShow(name, tString("show columns from ").Concat(BackQuote(tableName)), true);
  if (statement == nullptr) return nullptr;
  auto* list = new tOdbcColList;
  tOdbcRow row(statement);
  while (odbc_succeeded(SQLFetch(statement))) {
    tRef<tOdbcColumn> column(new tOdbcColumn);
    column->Name = row.Text(1).c_str();
    const tShowType type = ParseShowType(row.Text(2).c_str());
    column->TypeName = tString(type.baseType).Upper();
    column->Length = type.length;
    column->Decimals = type.decimals;
    column->AllowNull = row.Text(3) == "YES";
    column->InKey = row.Text(4) == "PRI";
    std::string value;
    bool isNull = false;
    const bool hasDefault = row.Read(5, value, isNull) && !isNull;
    column->Counter = row.Text(6) == "auto_increment";
    if (hasDefault) {
      value = trim_blanks(value);
      if (std::string(type.baseType.Str()) == "decimal" && !value.empty() && value[0] == '0') {
        std::size_t zeros = value.find_first_not_of('0');
        if (zeros == std::string::npos) zeros = value.size();
        if (zeros < value.size() && value[zeros] == '.') --zeros;  // one zero stays before the point
        value.erase(0, zeros);
      }
      if (!value.empty() && IsQuotedDefaultType(type.baseType)) value = "'" + value + "'";
      column->Default = trim_blanks(value).c_str();
    }
    tString options;
    append_option_pair(options, "ENUMTYPE", type.values);
    append_option_pair(options, "BIN", type.binary ? "1" : "0");
    append_option_pair(options, "UNS", type.isUnsigned ? "1" : "0");
    append_option_pair(options, "ZEROF", type.zeroFill ? "1" : "0");
    column->Options = options;
    list->Add(column.Get());
  }
  EndShow(name, statement);
  return list;
}

tOdbcIndexList* tOdbcObj::ShowIndexes(const tStr& tableName, const tStr& name) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  SQLHSTMT statement = RunShow(name, tString("show index from ").Concat(BackQuote(tableName)), true);
  if (statement == nullptr) return nullptr;
  // Mended: the tenth column is "Null" on current servers; the index type is found by its name.
  int32_t typeColumn = FindColumn(statement, "Index_type");
  if (typeColumn <= 0 && GetColumnCount(statement) > 9) typeColumn = 10;
  auto* list = new tOdbcIndexList;
  tRef<tOdbcIndex> open;
  tKeyColumns entries;
  tString openName;
  auto finish = [&] {
    if (!open) return;
    open->KeyText = key_text(entries).c_str();
    if (tString(openName).Upper() == tStr("PRIMARY")) open->Flags |= tOdbcIndex::kPrimaryKeyIndex;
    list->Add(open.Get());
    open.Reset(nullptr);
    entries.clear();
  };
  tOdbcRow row(statement);
  bool first = true;
  while (odbc_succeeded(SQLFetch(statement))) {
    const long nonUnique = row.NumberOr(2, 0);
    const std::string keyName = row.Text(3);
    const long sequence = row.NumberOr(4, 0);
    const std::string columnName = row.Text(5);
    std::string collation;
    bool collationNull = false;
    row.Read(6, collation, collationNull);
    collation = collationNull ? std::string("A") : trim_blanks(collation);
    long subPart = 0;
    const bool hasSubPart = row.Number(8, subPart) && subPart != 0;
    if (first || !(openName == tStr(keyName.c_str()))) {
      finish();
      open.Reset(new tOdbcIndex);
      open->Name = keyName.c_str();
      open->Unique = nonUnique == 0;
      openName = keyName.c_str();
      if (typeColumn > 0 && row.Text(typeColumn) == "FULLTEXT")
        append_option_pair(open->Options, "FULL_TEXT", "1");
      first = false;
    }
    std::string entry = columnName;
    if (hasSubPart) entry += "(" + std::to_string(subPart) + ")";
    if (collation == "D") entry += " [DESC]";
    insert_by_position(entries, sequence, entry);
  }
  finish();
  EndShow(name, statement);
  return list;
}

tOdbcPK* tOdbcObj::ShowPrimaryKey(const tStr& tableName, const tStr& name) {
  auto* key = new tOdbcPK;
  tRef<tOdbcIndexList> indexes(ShowIndexes(tableName, name));
  if (!indexes) return key;
  for (int32_t position = 1; position <= indexes->Count(); ++position) {
    auto* index = static_cast<tOdbcIndex*>(indexes->Item(position));
    if ((index->Flags & tOdbcIndex::kPrimaryKeyIndex) == 0) continue;
    for (const std::string& part : key_text_parts(index->KeyText.Str()))
      key->Columns.Add(upper_text(trim_blanks(part)).c_str());
    break;
  }
  return key;
}

tOdbcRelList* tOdbcObj::ShowForeignKeys(const tStr& tableName, const tStr& name) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  SQLHSTMT statement = RunShow(name, tString("show create table ").Concat(BackQuote(tableName)), false);
  if (statement == nullptr) return nullptr;
  std::string rest;
  if (odbc_succeeded(SQLFetch(statement))) rest = tOdbcRow(statement).Text(2);
  auto* list = new tOdbcRelList;
  const std::string marker = "FOREIGN KEY";
  for (std::size_t found = rest.find(marker); found != std::string::npos; found = rest.find(marker)) {
    tRef<tOdbcRelation> relation(new tOdbcRelation);
    relation->ChildTable = tableName;
    relation->DeleteRule = 'R';
    relation->UpdateRule = 'R';
    std::size_t back = found;
    while (back > 0 && rest[back - 1] != '`' && rest[back - 1] != ',') --back;
    if (back > 1 && rest[back - 1] == '`') {
      const std::size_t quote = rest.rfind('`', back - 2);
      if (quote != std::string::npos)
        relation->Name = trim_blanks(rest.substr(quote + 1, back - 2 - quote)).c_str();
    }
    const std::size_t childOpen = rest.find('(', found);
    const std::size_t childClose = childOpen == std::string::npos ? childOpen : rest.find(')', childOpen);
    const std::size_t references =
        childClose == std::string::npos ? childClose : rest.find("REFERENCES", childClose);
    const std::size_t parentOpen = references == std::string::npos ? references : rest.find('(', references);
    const std::size_t parentClose = parentOpen == std::string::npos ? parentOpen : rest.find(')', parentOpen);
    if (parentClose == std::string::npos) break;  // a clause the server would not write
    add_names(relation->ChildColumns, column_names(rest.substr(childOpen + 1, childClose - childOpen - 1)));
    std::string parent = trim_blanks(rest.substr(references + 10, parentOpen - references - 10));
    if (const std::size_t dot = parent.find('.'); dot != std::string::npos) parent.erase(0, dot + 1);
    relation->ParentTable = column_names(parent).front().c_str();
    add_names(relation->ParentColumns,
              column_names(rest.substr(parentOpen + 1, parentClose - parentOpen - 1)));
    rest.erase(0, parentClose + 1);
    const std::string clause = rest.substr(0, rest.find(marker));
    relation->DeleteRule = clause_rule(clause, "ON DELETE", relation->DeleteRule);
    relation->UpdateRule = clause_rule(clause, "ON UPDATE", relation->UpdateRule);
    if (!IsDuplicateRelation(list, relation.Get())) list->Add(relation.Get());
  }
  EndShow(name, statement);
  return list;
}

tOdbcCodeObjectList* tOdbcObj::ShowRoutines(const tStr& name, bool functions) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  // Mended: the status statements list the routines of every database on the server.
  SQLHSTMT statement = RunShow(name,
                               functions ? "show function status where Db = DATABASE()"
                                         : "show procedure status where Db = DATABASE()",
                               true);
  if (statement == nullptr) return nullptr;
  auto* list = new tOdbcCodeObjectList;
  tOdbcRow row(statement);
  while (odbc_succeeded(SQLFetch(statement))) {
    const std::string routineName = row.Text(2);
    tRef<tOdbcCodeObject> routine(new tOdbcCodeObject);
    routine->Name = upper_text(routineName).c_str();
    // The text is asked by the name as the server writes it (names may differ only in case).
    const tString show = tString(functions ? "show create function " : "show create procedure ")
                             .Concat(BackQuote(routineName.c_str()));
    if (SQLHSTMT create = RunShow(name, show, false)) {
      if (odbc_succeeded(SQLFetch(create))) routine->Text = tOdbcRow(create).Raw(3).c_str();
      EndShow(name, create);
    }
    append_option_pair(routine->Options, "TYPE", functions ? "Function" : "Procedure");
    list->Add(routine.Get());
  }
  EndShow(name, statement);
  return list;
}

tOdbcCodeObjectList* tOdbcObj::ShowCodeObjects(const tStr& name, const tStr&, const tStr&) {
  tOdbcCodeObjectList* procedures = ShowRoutines(name, false);
  if (procedures == nullptr) return nullptr;
  tRef<tOdbcCodeObjectList> functionList(ShowRoutines(name, true));
  if (functionList)
    for (int32_t position = 1; position <= functionList->Count(); ++position)
      procedures->Add(functionList->Item(position));
  return procedures;
}
