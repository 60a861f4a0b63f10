// tOdbcObj: the catalog readers of servers of the MYSQL family, which answer SHOW statements:
// tables with their create options, columns with their type texts, indexes, the foreign keys of
// a CREATE TABLE text, and the stored procedures and functions of the connection's database.

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "resources/res_ids.h"

namespace {

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The rule letter of an information_schema rule text.
char rule_of(const std::string& rule) {
  if (rule == "CASCADE") return 'C';
  if (rule == "SET NULL") return 'N';
  if (rule == "SET DEFAULT") return 'D';
  if (rule == "NO ACTION") return 'I';
  return 'R';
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

SQLHSTMT tOdbcObj::RunBoundQuery(const tStr& name, const std::string& statement,
                                 const std::vector<std::string>& values) {
  std::string text = statement;
  // The buffers stay where they are until the statement has run.
  std::vector<std::string> buffers(values);
  std::vector<SQLLEN> lengths(values.size());
  bool prepared = false;
  SQLHSTMT handle = RunCatalogCall(name, [&](SQLHSTMT statementHandle) {
    // Prepared and bound once; a call still executing is asked again.
    SQLRETURN code = SQL_SUCCESS;
    if (!prepared) {
      prepared = true;
      code = SQLPrepare(statementHandle, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
      for (std::size_t at = 0; odbc_succeeded(code) && at < buffers.size(); ++at) {
        lengths[at] = static_cast<SQLLEN>(buffers[at].size());
        code = SQLBindParameter(statementHandle, static_cast<SQLUSMALLINT>(at + 1), SQL_PARAM_INPUT,
                                SQL_C_CHAR, SQL_VARCHAR, buffers[at].empty() ? 1 : buffers[at].size(), 0,
                                buffers[at].data(), lengths[at], &lengths[at]);
      }
      if (!odbc_succeeded(code)) return code;
    }
    return SQLExecute(statementHandle);
  });
  if (handle != nullptr) SQLFreeStmt(handle, SQL_RESET_PARAMS);
  return handle;
}

SQLHSTMT tOdbcObj::RunShow(const tStr& name, const tStr& statement, bool collectErrors) {
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return nullptr;
  SQLHSTMT handle = nullptr;
  if (SQLAllocStmt(connection, &handle) != SQL_SUCCESS) {
    if (collectErrors) CollectErrors(name, nullptr, connection);
    return nullptr;
  }
  ++catalogReads_;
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

namespace {

// The value list of an ENUM or SET as SHOW COLUMNS writes it, read by tokens: each value quoted,
// a doubled quote standing for one, so that commas and parentheses inside a value are its own.
// Returns the position after the closing parenthesis (the text's end when it has none).
std::size_t read_listed_values(const std::string& text, std::size_t at, std::vector<std::string>& values) {
  while (at < text.size()) {
    const char character = text[at];
    if (character == ')') return at + 1;
    if (character != '\'' && character != '"') {
      ++at;  // the commas between values, blanks
      continue;
    }
    std::string value;
    for (++at; at < text.size(); ++at) {
      if (text[at] != character) {
        value += text[at];
      } else if (at + 1 < text.size() && text[at + 1] == character) {
        value += character;
        ++at;
      } else {
        ++at;
        break;
      }
    }
    values.push_back(value);
  }
  return text.size();
}

// The delimiter of a value list: "," as the model writes lists, or the first of a few others when
// a value holds a comma (the list's last character names its delimiter).
char list_delimiter(const std::vector<std::string>& values) {
  for (const char candidate : {',', '|', ';', '\t', '\x01'}) {
    bool free = true;
    for (const std::string& value : values) free = free && value.find(candidate) == std::string::npos;
    if (free) return candidate;
  }
  return ',';
}

}  // namespace

tOdbcObj::tShowType tOdbcObj::ParseShowType(const tStr& typeText) {
  const std::string text(typeText.Str());
  tShowType type;
  const std::size_t open = text.find('(');
  // The words after the type's arguments ("unsigned zerofill"); never inside a listed value.
  std::string marks;
  if (open == std::string::npos) {
    const std::size_t blank = text.find(' ');
    type.baseType = text.substr(0, blank).c_str();
    if (blank != std::string::npos) marks = text.substr(blank);
  } else {
    const std::string base = text.substr(0, open);
    type.baseType = base.c_str();
    marks = base;
    if (base == "enum" || base == "set") {
      std::vector<std::string> values;
      const std::size_t after = read_listed_values(text, open + 1, values);
      const char delimiter = list_delimiter(values);
      std::string list;
      for (const std::string& value : values) list += value + delimiter;
      type.values = list.c_str();
      marks += text.substr(after);
    } else {
      const std::size_t close = text.find(')', open);
      const std::string inside =
          text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      const std::size_t comma = inside.find(',');
      type.length = std::atol(inside.substr(0, comma).c_str());
      if (comma != std::string::npos) type.decimals = std::atol(inside.substr(comma + 1).c_str());
      if (close != std::string::npos) marks += text.substr(close + 1);
    }
  }
  type.binary = contains(marks, "binary");
  type.isUnsigned = contains(marks, "unsigned");
  type.zeroFill = contains(marks, "zerofill");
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
  ++catalogReads_;
  const bool status = odbc_succeeded(ExecDirect("show table status", statement));
  if (!status) {
    SQLFreeStmt(statement, SQL_CLOSE);
    ++catalogReads_;
    if (!odbc_succeeded(Execute("show tables", statement, name, "", true, true))) {
      SQLFreeStmt(statement, SQL_DROP);
      return nullptr;
    }
  }
  int32_t optionsColumn = status ? FindColumn(statement, "CREATE_OPTIONS") : 0;
  if (optionsColumn <= 0) optionsColumn = 14;
  int32_t commentColumn = status ? FindColumn(statement, "COMMENT") : 0;
  if (status && commentColumn <= 0) commentColumn = 18;
  const int32_t collationColumn = status ? FindColumn(statement, "COLLATION") : 0;
  auto* list = new tOdbcTableList;
  tOdbcRow row(statement);
  while (odbc_succeeded(SQLFetch(statement))) {
    const std::string tableName = row.Name(1);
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
      // The engine and the default collation (which names its character set) are the table's
      // physical storage: kept as the text of its storage entry.
      std::string storage = "ENGINE=" + trim_blanks(engine);
      const std::string collation = collationColumn > 0 ? trim_blanks(row.Text(collationColumn)) : "";
      if (!collation.empty()) {
        append_option_pair(options, "COLLATION", collation.c_str());
        storage += " COLLATE=" + collation;
      }
      table->Storage = storage.c_str();
      // The comment as the status gives it (a CREATE TABLE text may hold "COMMENT=" in a
      // column's default or comment too).
      if (commentColumn > 0) {
        const std::string comment = row.Raw(commentColumn);
        if (!comment.empty()) append_option_pair(options, "COMMENT", comment.c_str());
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
  // The defaults as information_schema writes them: from MariaDB 10.2.7 on an SQL expression
  // (literals quoted, NULL for none given); older servers give a literal's bare value.
  std::map<std::string, tShowDefault> defaults;
  // What SHOW COLUMNS does not tell, by column: the column's own character set, collation and
  // comment, and whether it belongs to the table's own primary key (its "PRI" marks the first
  // unique key of NOT NULL columns as well when the table has none).
  struct tColumnExtras {
    std::string charset, collation, comment, onUpdate;
    bool primary = false;
  };
  std::map<std::string, tColumnExtras> extras;
  bool expressions = false;
  const std::string table(tableName.Str());
  // The table's name is a constant of every statement, so that the server looks the one table up
  // (a condition joined to another view's table name makes it read every table of the schema).
  tShowSource keyRows(*this, name);
  if (!keyRows.Open(tShowRows::kKeyColumns, table, [&]() {
        return RunBoundQuery(name,
                             "SELECT COLUMN_NAME FROM information_schema.STATISTICS"
                             " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND INDEX_NAME = 'PRIMARY'",
                             {table});
      }))
    return nullptr;
  std::set<std::string> keyColumns;
  while (keyRows.Next()) keyColumns.insert(keyRows.Row().Name(1));
  keyRows.Close();
  // A server that cannot tell the defaults cannot be read.
  tShowSource defaultRows(*this, name);
  if (!defaultRows.Open(tShowRows::kColumnDetails, table, [&]() {
        return RunBoundQuery(
            name,
            "SELECT c.COLUMN_NAME, c.COLUMN_DEFAULT, c.EXTRA, VERSION(), c.CHARACTER_SET_NAME,"
            " c.COLLATION_NAME, c.COLUMN_COMMENT"
            " FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = DATABASE() AND"
            " c.TABLE_NAME = ?",
            {table});
      }))
    return nullptr;
  while (defaultRows.Next()) {
    tOdbcRow& defaultRow = defaultRows.Row();
    const std::string columnName = defaultRow.Name(1);
    tColumnExtras& extra = extras[columnName];
    extra.charset = defaultRow.Text(5);
    extra.collation = defaultRow.Text(6);
    extra.comment = defaultRow.Raw(7);
    extra.primary = keyColumns.count(columnName) > 0;
    const std::string marks = defaultRow.Text(3);
    const std::size_t onUpdate = upper_text(marks).find("ON UPDATE ");
    if (onUpdate != std::string::npos) extra.onUpdate = trim_blanks(marks.substr(onUpdate + 10));
    expressions = QuotesColumnDefaults(defaultRow.Text(4).c_str());
    tShowDefault entry;
    bool isNull = false;
    if (!defaultRow.Read(2, entry.text, isNull) || isNull) continue;
    entry.generated = marks.find("DEFAULT_GENERATED") != std::string::npos;
    defaults[columnName] = entry;
  }
  defaultRows.Close();
  tShowSource rows(*this, name);
  if (!rows.Open(tShowRows::kColumnTypes, table, [&]() {
        return RunShow(name, tString("show columns from ").Concat(BackQuote(tableName)), true);
      }))
    return nullptr;
  auto* list = new tOdbcColList;
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    tRef<tOdbcColumn> column(new tOdbcColumn);
    const std::string columnName = row.Name(1);
    column->Name = columnName.c_str();
    const tShowType type = ParseShowType(row.Text(2).c_str());
    column->TypeName = tString(type.baseType).Upper();
    column->Length = type.length;
    column->Precision = type.length;  // a size the type text gives is the declared one
    column->Decimals = type.decimals;
    column->AllowNull = row.Text(3) == "YES";
    const auto extra = extras.find(columnName);
    column->InKey = extra != extras.end() ? extra->second.primary : row.Text(4) == "PRI";
    column->Counter = known_flag(row.Text(6) == "auto_increment");  // the server always tells
    if (const auto found = defaults.find(columnName); found != defaults.end())
      column->Default = ShowDefault(found->second, type.baseType, expressions).c_str();
    tString options;
    append_option_pair(options, "ENUMTYPE", type.values);
    append_option_pair(options, "BIN", type.binary ? "1" : "0");
    append_option_pair(options, "UNS", type.isUnsigned ? "1" : "0");
    append_option_pair(options, "ZEROF", type.zeroFill ? "1" : "0");
    if (extra != extras.end()) {
      if (!extra->second.charset.empty())
        append_option_pair(options, "CHARSET", extra->second.charset.c_str());
      if (!extra->second.collation.empty())
        append_option_pair(options, "COLLATION", extra->second.collation.c_str());
      column->Remarks = extra->second.comment.c_str();
      if (!extra->second.onUpdate.empty())
        append_option_pair(options, "ON_UPDATE", extra->second.onUpdate.c_str());
    }
    column->Options = options;
    list->Add(column.Get());
  }
  return list;
}

bool tOdbcObj::QuotesColumnDefaults(const tStr& version) {
  const std::string text(version.Str());
  if (upper_text(text).find("MARIADB") == std::string::npos) return false;
  const long major = std::atol(text.c_str());
  const std::size_t first = text.find('.');
  const long minor = first == std::string::npos ? 0 : std::atol(text.c_str() + first + 1);
  const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
  const long patch = second == std::string::npos ? 0 : std::atol(text.c_str() + second + 1);
  if (major != 10) return major > 10;
  return minor > 2 || (minor == 2 && patch >= 7);
}

std::string tOdbcObj::ShowDefault(const tShowDefault& entry, const tStr& baseType, bool expressions) {
  std::string value = entry.text;
  if (expressions) {
    // A column that may hold NULL reads "NULL" when no default was given.
    value = trim_blanks(value);
    return value == "NULL" ? std::string() : value;
  }
  const std::string type(baseType.Str());
  if (entry.generated || (!IsQuotedDefaultType(baseType) && type != "timestamp")) {
    value = trim_blanks(value);
    if (type == "decimal" && !value.empty() && value[0] == '0') {
      std::size_t zeros = value.find_first_not_of('0');
      if (zeros == std::string::npos) zeros = value.size();
      if (zeros < value.size() && value[zeros] == '.') --zeros;  // one zero stays before the point
      value.erase(0, zeros);
    }
    return value;
  }
  if (upper_text(value).rfind("CURRENT_TIMESTAMP", 0) == 0) return value;
  if (type == "timestamp" && value.empty()) return value;
  // A bare literal: quoted as the server reads it (a quote doubled, a backslash escaped).
  std::string literal = "'";
  for (const char character : value) {
    if (character == '\'' || character == '\\') literal += character;
    literal += character;
  }
  return literal + "'";
}

tOdbcIndexList* tOdbcObj::ShowIndexes(const tStr& tableName, const tStr& name) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  tShowSource rows(*this, name);
  if (!rows.Open(tShowRows::kIndexes, tableName.Str(), [&]() {
        return RunShow(name, tString("show index from ").Concat(BackQuote(tableName)), true);
      }))
    return nullptr;
  // Mended: the tenth column is "Null" on current servers; the index type is found by its name
  // (a batch's rows hold it where current servers write it).
  SQLHSTMT statement = rows.Statement();
  int32_t typeColumn = statement != nullptr ? FindColumn(statement, "Index_type") : 11;
  if (typeColumn <= 0 && GetColumnCount(statement) > 9) typeColumn = 10;
  auto* list = new tOdbcIndexList;
  list->uniqueKeysAlike = true;
  tRef<tOdbcIndex> open;
  tKeyColumns entries;
  tKeyColumns names;  // the same columns without their marks
  tString openName;
  auto finish = [&] {
    if (!open) return;
    open->KeyText = key_text(entries).c_str();
    for (const auto& column : names) open->Columns.Add(column.second.c_str());
    if (tString(openName).Upper() == tStr("PRIMARY")) open->Flags |= tOdbcIndex::kPrimaryKeyIndex;
    list->Add(open.Get());
    open.Reset(nullptr);
    entries.clear();
    names.clear();
  };
  bool first = true;
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    const long nonUnique = row.NumberOr(2, 0);
    const std::string keyName = row.Name(3);
    const long sequence = row.NumberOr(4, 0);
    const std::string columnName = row.Name(5);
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
      // Read once: the driver hands a column's value out only the first time it is asked.
      const std::string type = typeColumn > 0 ? row.Text(typeColumn) : std::string();
      if (type == "FULLTEXT") append_option_pair(open->Options, "FULL_TEXT", "1");
      if (type == "SPATIAL") append_option_pair(open->Options, "SPATIAL", "1");
      first = false;
    }
    std::string entry = columnName;
    if (hasSubPart) entry += "(" + std::to_string(subPart) + ")";
    if (collation == "D") entry += " [DESC]";
    insert_by_position(entries, sequence, entry);
    insert_by_position(names, sequence, columnName);
  }
  finish();
  return list;
}

tOdbcPK* tOdbcObj::ShowPrimaryKey(const tStr& tableName, const tStr& name) {
  LastError = "";
  auto* key = new tOdbcPK;
  if (!IsConnected(name)) return key;
  tShowSource rows(*this, name);
  if (!rows.Open(tShowRows::kPrimaryKey, tableName.Str(), [&]() {
        return RunBoundQuery(name,
                             "SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE"
                             " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"
                             " AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION",
                             {tableName.Str()});
      }))
    return key;
  while (rows.Next()) key->Columns.Add(upper_text(rows.Row().Name(1)).c_str());
  return key;
}

tOdbcRelList* tOdbcObj::ShowForeignKeys(const tStr& tableName, const tStr& name) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  // The keys' columns in key order, the keys by their names; a parent of another database is
  // named without its database. The rules are looked up by subqueries narrowed to the table by
  // constants: joined, the two catalog views make the server open every table of the database
  // for each table read.
  const char* const rule =
      " FROM information_schema.REFERENTIAL_CONSTRAINTS r WHERE r.CONSTRAINT_SCHEMA = DATABASE()"
      " AND r.TABLE_NAME = ? AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME)";
  // Appended piece by piece: GCC 12 warns falsely (-Warray-bounds) on a chain of string sums.
  std::string query =
      "SELECT k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_NAME, k.REFERENCED_COLUMN_NAME,"
      " (SELECT r.UPDATE_RULE";
  query.append(rule).append(", (SELECT r.DELETE_RULE").append(rule);
  query.append(
      " FROM information_schema.KEY_COLUMN_USAGE k"
      " WHERE k.TABLE_SCHEMA = DATABASE() AND k.TABLE_NAME = ? AND k.REFERENCED_TABLE_NAME IS NOT NULL"
      " ORDER BY k.CONSTRAINT_NAME, k.ORDINAL_POSITION");
  tShowSource rows(*this, name);
  if (!rows.Open(tShowRows::kForeignKeys, tableName.Str(), [&]() {
        return RunBoundQuery(name, query, {tableName.Str(), tableName.Str(), tableName.Str()});
      }))
    return nullptr;
  auto* list = new tOdbcRelList;
  tRef<tOdbcRelation> open;
  std::string openName;
  auto finish = [&] {
    if (open && !IsDuplicateRelation(list, open.Get())) list->Add(open.Get());
    open.Reset(nullptr);
  };
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    const std::string keyName = row.Name(1);
    if (!open || keyName != openName) {
      finish();
      open.Reset(new tOdbcRelation);
      open->Name = keyName.c_str();
      open->ChildTable = tableName;
      open->ParentTable = row.Name(3).c_str();
      open->UpdateRule = rule_of(row.Text(5));
      open->DeleteRule = rule_of(row.Text(6));
      openName = keyName;
    }
    open->ChildColumns.Add(row.Name(2).c_str());
    open->ParentColumns.Add(row.Name(4).c_str());
  }
  finish();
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
    const std::string routineName = row.Name(2);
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
