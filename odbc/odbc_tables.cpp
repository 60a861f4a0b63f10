// tOdbcObj: the catalog readers of tables, owners, columns and domains, and of one table's
// primary key, indexes and foreign keys, through the DBMS's GET templates or the driver's
// catalog functions.

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kMaxDb = "MAXDB";
constexpr long kNullPosition = 999;  // a foreign-key row without a position

// A catalog function's text argument: null for "any".
SQLCHAR* catalog_text(std::string& text) {
  return text == "%" ? nullptr : reinterpret_cast<SQLCHAR*>(text.data());
}
SQLSMALLINT catalog_length(const std::string& text) {
  return text == "%" ? 0 : SQL_NTS;
}

char rule_letter(tOdbcRow& row, int32_t column) {
  long rule = 0;
  if (!row.Number(column, rule)) return ' ';
  switch (rule) {
    case SQL_CASCADE:
      return 'C';
    case SQL_RESTRICT:
      return 'R';
    case SQL_SET_NULL:
      return 'N';
    case SQL_SET_DEFAULT:
      return 'D';
    default:
      return 'I';
  }
}

// The catalog table named like the sought one: its owner part or its full name. The tables of
// the owner upper-cased are read first, those of every owner when they hold none of that name
// in the owner asked. A table of the owner asked wins (as written before in another case), else
// the first of any owner.
std::string find_catalog_table(tOdbcObj& odbc, const tStr& name, const tStr& dbms, const tStr& tableName,
                               const tStr& owner, bool wantOwner) {
  const std::string asked(tString(owner).Str());
  const bool anyOwner = asked.empty() || asked == "%";
  const std::string wanted = upper_text(tableName.Str());
  const bool owners = odbc.HasOwners(name);
  std::string found;
  int foundRank = -1;  // 2 the owner asked as written, 1 in another case, 0 another owner
  const auto search = [&](tOdbcTableList* tables) {
    for (int32_t position = 1; tables != nullptr && position <= tables->Count(); ++position) {
      tOdbcItem* table = tables->Item(position);
      const std::string full(table->Name.Str());
      const std::string tableOwner(table->Owner.Str());
      if (upper_text(split_table_name(full.c_str(), owners).table) != wanted) continue;
      if (wantOwner && tableOwner.empty()) continue;
      const int rank = anyOwner                                      ? 0
                       : tableOwner == asked                         ? 2
                       : upper_text(tableOwner) == upper_text(asked) ? 1
                                                                     : 0;
      if (rank <= foundRank) continue;
      found = wantOwner ? tableOwner : full;
      foundRank = rank;
      if (rank == 2 || anyOwner) return;
    }
  };
  tRef<tOdbcTableList> tables(odbc.GetTables(name, dbms, "", tString(owner).Upper()));
  search(tables.Get());
  // Mended: only an owner without tables was looked for among all owners, and there the first
  // table of the name won over the one of the owner asked.
  if (!anyOwner && foundRank < 1) {
    tables.Reset(odbc.GetTables(name, dbms, "", "%"));
    search(tables.Get());
  }
  return found;
}

// The counter flag a catalog statement gives in its column: 1 known true, another number
// known false, NULL (a statement that cannot tell) unknown.
tKnownFlag counter_flag(tOdbcRow& row, int32_t column) {
  long value = 0;
  if (!row.Number(column, value)) return tKnownFlag::Unknown;
  return known_flag(value == 1);
}

// The server's product name, upper case ("SQLITE", "POSTGRESQL"); empty when it gives none.
std::string server_product(SQLHDBC connection) {
  char answer[64] = {};
  SQLSMALLINT length = 0;
  if (connection == nullptr ||
      !odbc_succeeded(SQLGetInfo(connection, SQL_DBMS_NAME, answer, sizeof answer, &length)))
    return {};
  return upper_text(answer);
}

bool is_sqlite(SQLHDBC connection) {
  return server_product(connection) == "SQLITE";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables, owners, columns and domains

std::set<std::string> tOdbcObj::UnsizedNumerics(const tStr& name, const std::string& owner,
                                                const std::string& table) {
  const bool batched = catalogBatch_ != nullptr;
  if (batched) {
    const auto kept = catalogBatch_->unsizedNumerics.find(owner);
    if (kept != catalogBatch_->unsizedNumerics.end()) {
      std::set<std::string> columns;
      const std::string head = table + "\n";
      for (auto at = kept->second.lower_bound(head); at != kept->second.end() && at->rfind(head, 0) == 0;
           ++at)
        columns.insert(at->substr(head.size()));
      return columns;
    }
  }
  std::set<std::string> rows;
  const std::string query =
      "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = ?"
      " AND data_type = 'numeric' AND numeric_precision IS NULL";
  if (SQLHSTMT sizes = batched ? RunBoundQuery(name, query, {owner})
                               : RunBoundQuery(name, query + " AND table_name = ?", {owner, table})) {
    tOdbcRow row(sizes);
    while (odbc_succeeded(SQLFetch(sizes))) rows.insert(row.Raw(1) + "\n" + row.Raw(2));
    SQLFreeStmt(sizes, SQL_DROP);
  }
  LastError = "";
  if (batched) {
    catalogBatch_->unsizedNumerics[owner] = rows;
    return UnsizedNumerics(name, owner, table);
  }
  std::set<std::string> columns;
  for (const std::string& entry : rows) columns.insert(entry.substr(entry.find('\n') + 1));
  return columns;
}

tOdbcTableList* tOdbcObj::GetTables(const tStr& name, const tStr& dbms, const tStr& userKey,
                                    const tStr& owner) {
  if (is_mysql(CatalogDbms(name, dbms))) return ShowTables(name, owner, dbms);
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  const std::string ownerText = any_when_empty(owner);
  // Mended: "_" and "%" in an owner name matched other owners too.
  std::string schema = ownerText == "%" ? ownerText : SearchPattern(name, ownerText);
  std::string types = "'TABLE'";
  tString optionList;
  bool fromGet = false;
  SQLHSTMT handle = RunTemplateReader(
      name, dbms, IDS_DDL_TABLE, userKey, {ownerText.c_str(), "%"}, optionList,
      [&](SQLHSTMT call) {
        return SQLTables(call, nullptr, 0, catalog_text(schema), catalog_length(schema), nullptr, 0,
                         reinterpret_cast<SQLCHAR*>(types.data()), SQL_NTS);
      },
      &fromGet);
  if (handle == nullptr) return nullptr;
  const bool owners = HasOwners(name);
  auto* list = new tOdbcTableList;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    tRef<tOdbcTable> table(new tOdbcTable);
    const std::string tableOwner = row.Name(2);
    table->Owner = tableOwner.c_str();
    table->Name = qualified_table_name(tableOwner, row.Name(3), owners).c_str();
    table->Description = row.Text(5).c_str();
    if (fromGet) {
      table->TableSpace = row.Raw(6).c_str();
      table->Storage = row.Raw(7).c_str();
      table->Options = ReadOptionColumns(optionList, handle, 8);
    }
    list->Add(table.Get());
  }
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}

tStringList* tOdbcObj::GetOwners(const tStr& name, const tStr& dbms) {
  auto* owners = new tStringList;
  tString statement;
  tString optionList;
  FetchTemplates(CatalogDbms(name, dbms), tResStr(IDS_DDL_OWNER), "", statement, optionList);
  if (!statement.IsEmpty()) {
    LastError = "";
    if (!IsConnected(name)) return owners;
    SQLHSTMT handle = RunGetStatement(name, statement, {"", ""});
    if (handle == nullptr) return owners;
    tOdbcRow row(handle);
    while (odbc_succeeded(SQLFetch(handle))) owners->Add(row.Name(1).c_str());
    SQLFreeStmt(handle, SQL_DROP);
    return owners;
  }
  tRef<tOdbcTableList> tables(GetTables(name, dbms, "", "%"));
  if (!tables) return owners;
  for (int32_t position = 1; position <= tables->Count(); ++position) {
    const tString& owner = tables->Item(position)->Owner;
    if (!owner.IsEmpty() && owners->FindNoCase(owner) <= 0) owners->Add(owner);
  }
  return owners;
}

tTmpStr tOdbcObj::FindTableOwner(const tStr& name, const tStr& dbms, const tStr& tableName,
                                 const tStr& owner) {
  return tTmpStr(find_catalog_table(*this, name, dbms, tableName, owner, true).c_str());
}

tTmpStr tOdbcObj::FindCatalogTableName(const tStr& name, const tStr& dbms, const tStr& tableName,
                                       const tStr& owner) {
  return tTmpStr(find_catalog_table(*this, name, dbms, tableName, owner, false).c_str());
}

tOdbcColList* tOdbcObj::GetColumns(const tStr& tableName, const tStr& name, const tStr& dbms,
                                   const tStr& userKey) {
  if (is_mysql(CatalogDbms(name, dbms))) return ShowColumns(tableName, name);
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  tDataModel* model = odbc_active_model();
  const bool objectTypes = model != nullptr && model->GetDbmsesDescr()->SupportsTypeObj(dbms);
  tRef<tOdbcPK> key(GetPrimaryKey(tableName, name, dbms, userKey));
  tOwnerAndTable parts = split_table_name(tableName, HasOwners(name));
  // Mended: "_" and "%" in a name matched other tables, whose columns joined this one's.
  std::string schema = parts.owner == "%" ? parts.owner : SearchPattern(name, parts.owner);
  std::string table = SearchPattern(name, parts.table);
  tString optionList;
  bool fromGet = false;
  tOdbcRows rows;
  if (!RunTableReader(
          name, dbms, IDS_DDL_FIELD, userKey, {parts.owner.c_str(), parts.table.c_str()}, optionList,
          tTableRows::kColumns, parts,
          [&](SQLHSTMT call) {
            return SQLColumns(call, nullptr, 0, catalog_text(schema), catalog_length(schema),
                              reinterpret_cast<SQLCHAR*>(table.data()), SQL_NTS, nullptr, 0);
          },
          &fromGet, rows))
    return nullptr;
  auto* list = new tOdbcColList;
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    tRef<tOdbcColumn> column(new tOdbcColumn);
    column->Name = row.Name(4).c_str();
    column->TypeName = upper_text(row.Text(6)).c_str();
    row.Size(7, column->Length, column->Precision);
    column->Decimals = row.NumberOr(9, 0);
    const long nullable = row.NumberOr(11, 0);
    if (key) {
      column->InKey = key->Columns.Find(column->Name) > 0;
      if (!column->InKey && objectTypes) {
        const std::string upperName = upper_text(column->Name.Str());
        std::string attributes;
        for (int32_t position = 1; position <= key->Columns.Count(); ++position) {
          const std::string entry(key->Columns.At(position)->Str());
          const std::size_t dot = entry.find('.');
          if (dot != std::string::npos && upper_text(entry.substr(0, dot)) == upperName)
            attributes += entry.substr(dot + 1) + "|";
        }
        if (!attributes.empty()) {
          column->InKey = true;
          column->KeyAttributes = attributes.c_str();
        }
      }
    }
    // Key columns are never nullable.
    column->AllowNull = nullable == 1 && !column->InKey;
    column->Remarks = row.Text(12).c_str();
    if (!fromGet) {
      column->Default = catalog_default(row.Raw(13)).c_str();
      column->SqlType = row.NumberOr(5, 0);
    }
    if (fromGet) {
      column->Counter = counter_flag(row, 13);
      column->RuleName = row.Text(14).c_str();
      column->Default = row.Default(15).c_str();
      column->Options = ReadOptionColumns(optionList, rows.Statement(), 17);
    }
    list->Add(column.Get());
  }
  rows.Close();
  // The server whose catalog the driver read: the type choice of a model of another system looks
  // for the type that holds the server's values, and PostgreSQL's driver gives an unconstrained
  // numeric the size 28,6 of its own, which information_schema does not.
  if (!fromGet) {
    const std::string product = server_product(GetConnection(name));
    bool numeric = false;
    for (int32_t position = 1; position <= list->Count(); ++position)
      numeric = numeric || static_cast<tOdbcColumn*>(list->Item(position))->TypeName == tStr("NUMERIC");
    const std::set<std::string> unsized = product == "POSTGRESQL" && numeric
                                              ? UnsizedNumerics(name, parts.owner, parts.table)
                                              : std::set<std::string>();
    for (int32_t position = 1; position <= list->Count(); ++position) {
      auto* column = static_cast<tOdbcColumn*>(list->Item(position));
      column->Server = product.c_str();
      column->Unsized = unsized.count(column->Name.Str()) > 0;
    }
  }
  // The SQLite driver hands a literal default back without its quotes: the text as declared
  // comes from the table's own description.
  if (!fromGet && is_sqlite(GetConnection(name))) {
    std::map<std::string, std::string> declared;
    if (SQLHSTMT pragma =
            RunBoundQuery(name, "SELECT name, dflt_value FROM pragma_table_info(?)", {parts.table})) {
      tOdbcRow pragmaRow(pragma);
      while (odbc_succeeded(SQLFetch(pragma))) {
        const std::string columnName = pragmaRow.Raw(1);
        declared[columnName] = catalog_default(pragmaRow.Raw(2));
      }
      SQLFreeStmt(pragma, SQL_DROP);
    }
    for (int32_t position = 1; position <= list->Count(); ++position) {
      auto* column = static_cast<tOdbcColumn*>(list->Item(position));
      const auto found = declared.find(column->Name.Str());
      column->Default = found == declared.end() ? "" : found->second.c_str();
      // The driver gives every column 10 decimals: the declared type's "(p,s)" has the true ones.
      const std::string type = column->TypeName.Str();
      const std::size_t comma = type.find(',', type.find('('));
      column->Decimals = type.find('(') != std::string::npos && comma != std::string::npos
                             ? std::atol(type.c_str() + comma + 1)
                             : 0;
    }
  }
  return list;
}

void tOdbcObj::LearnCounterFlags(const tStr& tableName, const tStr& name, tOdbcColList* columns) {
  if (columns == nullptr || !IsConnected(name)) return;
  bool unknown = false;
  for (int32_t position = 1; position <= columns->Count() && !unknown; ++position)
    unknown = static_cast<tOdbcColumn*>(columns->Item(position))->Counter == tKnownFlag::Unknown;
  if (!unknown) return;
  // A failing statement spoils an open transaction on some servers (PostgreSQL): the table is
  // asked only while each statement commits on its own.
  bool autoCommit = false;
  if (!GetAutoCommit(GetConnection(name), autoCommit) || !autoCommit) return;
  // The catalog names are the stored names, so they are always quoted; a name that needs quotes
  // on a driver that quotes nothing is not put into SQL text at all.
  const tString quote = GetIdentifierQuote(name);
  const tOwnerAndTable parts = split_table_name(tableName, HasOwners(name));
  tString text("SELECT * FROM ");
  tString quoted;
  if (parts.owner != "%" && !parts.owner.empty()) {
    if (!QuoteSqlName(quote, parts.owner.c_str(), quoted, true)) return;
    text = text.Concat(quoted).Concat(".");
  }
  if (!QuoteSqlName(quote, parts.table.c_str(), quoted, true)) return;
  text = text.Concat(quoted).Concat(" WHERE 1 = 0");
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(GetConnection(name), &statement) != SQL_SUCCESS) return;
  std::string copy(text.Str());
  // What the driver cannot tell stays unknown: a failing statement is no error of the reader's.
  if (odbc_succeeded(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS))) {
    SQLSMALLINT resultColumns = 0;
    if (!odbc_succeeded(SQLNumResultCols(statement, &resultColumns))) resultColumns = 0;
    for (SQLSMALLINT column = 1; column <= resultColumns; ++column) {
      SQLCHAR columnName[256] = {};
      SQLSMALLINT nameLength = 0;
      SQLSMALLINT sqlType = 0;
      SQLULEN size = 0;
      SQLSMALLINT digits = 0;
      SQLSMALLINT nullable = 0;
      if (!odbc_succeeded(SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(column), columnName,
                                         sizeof columnName, &nameLength, &sqlType, &size, &digits,
                                         &nullable)))
        continue;
      SQLLEN autoIncrement = -1;
      if (!odbc_succeeded(SQLColAttributes(statement, static_cast<SQLUSMALLINT>(column),
                                           SQL_COLUMN_AUTO_INCREMENT, nullptr, 0, nullptr, &autoIncrement)) ||
          (autoIncrement != SQL_TRUE && autoIncrement != SQL_FALSE))
        continue;
      const tString resultName(reinterpret_cast<const char*>(columnName));
      int32_t position = 0;
      for (int32_t at = 1; at <= columns->Count() && position == 0; ++at)
        if (columns->Item(at)->Name == resultName) position = at;
      if (position == 0) position = columns->FindByName(resultName);
      if (position <= 0) continue;
      auto* item = static_cast<tOdbcColumn*>(columns->Item(position));
      if (item->Counter == tKnownFlag::Unknown) item->Counter = known_flag(autoIncrement == SQL_TRUE);
    }
  }
  SQLFreeStmt(statement, SQL_DROP);
}

tOdbcColList* tOdbcObj::GetDomains(const tStr& name, const tStr& dbms, const tStr& owner,
                                   const tStr& userKey) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  const std::string ownerText = any_when_empty(owner);
  tString optionList;
  SQLHSTMT handle =
      RunTemplateReader(name, dbms, IDS_DDL_DOMAIN, userKey, {ownerText.c_str(), "%"}, optionList);
  if (handle == nullptr) return nullptr;
  const bool maxDb = tString(dbms) == tStr(kMaxDb);
  auto* list = new tOdbcColList;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    tRef<tOdbcColumn> domain(new tOdbcColumn);
    domain->Owner = row.Name(1).c_str();
    domain->Name = row.Name(2).c_str();
    domain->TypeName = upper_text(row.Text(3)).c_str();
    row.Size(4, domain->Length, domain->Precision);
    domain->Decimals = row.NumberOr(6, 0);
    if (maxDb) {
      const std::string nullable = row.Text(7);
      domain->AllowNull = !nullable.empty() && nullable.find("NOT NULL") == std::string::npos;
    } else {
      domain->AllowNull = row.NumberOr(7, 0) == 1;
    }
    domain->Counter = counter_flag(row, 8);
    domain->RuleName = row.Text(9).c_str();
    domain->Default = row.Default(10).c_str();
    domain->Options = ReadOptionColumns(optionList, handle, 12);
    list->Add(domain.Get());
  }
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}

// ---------------------------------------------------------------------------------------------
// Primary keys, indexes and foreign keys

tOdbcPK* tOdbcObj::GetPrimaryKey(const tStr& tableName, const tStr& name, const tStr& dbms,
                                 const tStr& userKey) {
  if (is_mysql(CatalogDbms(name, dbms))) return ShowPrimaryKey(tableName, name);
  if (tString(dbms) == tResStr(IDS_DBMS_JET)) {
    auto* key = new tOdbcPK;
    GetJetPrimaryKey(key->Columns, tableName, name);
    return key;
  }
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  tOwnerAndTable parts = split_table_name(tableName, HasOwners(name));
  tString optionList;
  tOdbcRows rows;
  if (!RunTableReader(
          name, dbms, IDS_DDL_PK, userKey, {parts.owner.c_str(), parts.table.c_str(), "%"}, optionList,
          tTableRows::kPrimaryKey, parts,
          [&](SQLHSTMT call) {
            return SQLPrimaryKeys(call, nullptr, 0, catalog_text(parts.owner), catalog_length(parts.owner),
                                  reinterpret_cast<SQLCHAR*>(parts.table.data()), SQL_NTS);
          },
          nullptr, rows))
    return nullptr;
  auto* key = new tOdbcPK;
  tKeyColumns columns;
  bool first = true;
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    const std::string column(tString(UnquoteQualifiedName(row.Name(4).c_str())).Str());
    insert_by_position(columns, row.NumberOr(5, 0), column);
    if (!first) continue;
    first = false;
    key->Name = row.Text(6).c_str();
    key->Options = ReadOptionColumns(optionList, rows.Statement(), 7);
  }
  for (const auto& column : columns) key->Columns.Add(column.second.c_str());
  return key;
}

bool tOdbcObj::GetJetPrimaryKey(tStringList& columns, const tStr& tableName, const tStr& name) {
  if (!IsConnected(name)) return false;
  LastError = "";
  const tResStr jet(IDS_DBMS_JET);
  tDataModel* model = odbc_active_model();
  // The primary index name of the system ("%s" stands for the table's name).
  std::string primaryName;
  if (model != nullptr) {
    primaryName = upper_text(tString(model->GetDbmsesDescr()->GetPiName(jet)).Str());
    const std::size_t mark = primaryName.find("%S");
    if (mark != std::string::npos)
      primaryName.replace(mark, 2, upper_text(split_table_name(tableName, HasOwners(name)).table));
  }
  tString statement;
  tString optionList;
  FetchTemplates(jet, tResStr(IDS_DDL_PK), "", statement, optionList);
  std::string keyIndex;
  if (!statement.IsEmpty()) {
    if (SQLHSTMT handle = RunGetStatement(name, statement, {tString(tableName)})) {
      if (odbc_succeeded(SQLFetch(handle))) keyIndex = upper_text(tOdbcRow(handle).Raw(1));
      SQLFreeStmt(handle, SQL_DROP);
    }
  }
  tRef<tOdbcIndexList> indexes(GetIndexes(tableName, name, jet, false, ""));
  if (!indexes) return false;
  tOdbcIndex* chosen = nullptr;
  for (int32_t position = 1; position <= indexes->Count(); ++position) {
    auto* index = static_cast<tOdbcIndex*>(indexes->Item(position));
    const std::string indexName = upper_text(index->Name.Str());
    if (!keyIndex.empty() && indexName == keyIndex) {
      chosen = index;
      break;
    }
    if (keyIndex.empty() && index->Unique && indexName == primaryName) {
      chosen = index;
      break;
    }
    if (index->Unique) chosen = index;
  }
  if (chosen != nullptr)
    for (int32_t position = 1; position <= chosen->Columns.Count(); ++position)
      columns.Add(*chosen->Columns.At(position));
  return true;
}

tOdbcIndexList* tOdbcObj::GetIndexes(const tStr& tableName, const tStr& name, const tStr& dbms,
                                     bool markDescending, const tStr& userKey) {
  if (is_mysql(CatalogDbms(name, dbms))) return ShowIndexes(tableName, name);
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  tOwnerAndTable parts = split_table_name(tableName, HasOwners(name));
  tString optionList;
  bool fromGet = false;
  tOdbcRows rows;
  if (!RunTableReader(
          name, dbms, IDS_DDL_INDEX, userKey, {parts.owner.c_str(), parts.table.c_str(), "%"}, optionList,
          tTableRows::kIndexes, parts,
          [&](SQLHSTMT call) {
            return SQLStatistics(call, nullptr, 0, catalog_text(parts.owner), catalog_length(parts.owner),
                                 reinterpret_cast<SQLCHAR*>(parts.table.data()), SQL_NTS, SQL_INDEX_ALL,
                                 SQL_ENSURE);
          },
          &fromGet, rows))
    return nullptr;
  auto* list = new tOdbcIndexList;
  tRef<tOdbcIndex> open;
  tKeyColumns entries;
  tKeyColumns names;  // the same columns without their marks
  long marks = 0;
  auto finish = [&] {
    if (!open) return;
    open->KeyText = key_text(entries).c_str();
    for (const auto& column : names) open->Columns.Add(column.second.c_str());
    open->Flags = marks;
    list->Add(open.Get());
    open.Reset(nullptr);
    entries.clear();
    names.clear();
  };
  std::string previous;
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    const long nonUnique = row.NumberOr(4, 1);
    const std::string indexName = row.Name(6);
    const long type = row.NumberOr(7, -1);
    if (type == SQL_TABLE_STAT) continue;
    bool firstRow = false;
    if (indexName != previous) {
      finish();
      previous = indexName;
      open.Reset(new tOdbcIndex);
      open->Name = indexName.c_str();
      open->Unique = nonUnique == 0;
      open->Clustered = type == SQL_INDEX_CLUSTERED;
      firstRow = true;
    }
    if (!open) continue;  // leading rows without an index name
    const long position = row.NumberOr(8, 0);
    const std::string column(tString(UnquoteQualifiedName(row.Name(9).c_str())).Str());
    const std::string order = row.Text(10);
    const bool descending = markDescending && !order.empty() && order[0] == 'D';
    insert_by_position(entries, position, descending ? column + " [DESC]" : column);
    insert_by_position(names, position, column);
    const std::string condition = row.Text(13);
    if (!condition.empty()) open->Condition = condition.c_str();
    if (!fromGet) continue;
    const std::string tableSpace = row.Text(14);
    const std::string storage = row.Text(15);
    if (!tableSpace.empty()) open->TableSpace = tableSpace.c_str();
    if (!storage.empty()) open->Storage = storage.c_str();
    // The marks of the index's last row count.
    marks = 0;
    if (row.NumberOr(16, 0) != 0) marks |= tOdbcIndex::kPrimaryKeyIndex;
    if (row.NumberOr(17, 0) != 0) marks |= tOdbcIndex::kUniqueConstraint;
    if (row.NumberOr(18, 0) != 0) marks |= tOdbcIndex::kThirdMark;
    if (firstRow) open->Options = ReadOptionColumns(optionList, rows.Statement(), 19);
  }
  finish();
  return list;
}

tOdbcRelList* tOdbcObj::GetForeignKeys(const tStr& tableName, const tStr& name, const tStr& dbms,
                                       bool outgoing, const tStr& userKey) {
  if (is_mysql(CatalogDbms(name, dbms))) return outgoing ? nullptr : ShowForeignKeys(tableName, name);
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  tRef<tOdbcPK> ownKey(GetPrimaryKey(tableName, name, dbms, ""));
  tOwnerAndTable parts = split_table_name(tableName, HasOwners(name));
  tString optionList;
  tOdbcRows rows;
  if (!RunTableReader(
          name, dbms, outgoing ? IDS_DDL_FKOUT : IDS_DDL_FK, userKey,
          {parts.owner.c_str(), parts.table.c_str()}, optionList,
          outgoing ? tTableRows::kKeysReferring : tTableRows::kKeysHeld, parts,
          [&](SQLHSTMT call) {
            SQLCHAR* table = reinterpret_cast<SQLCHAR*>(parts.table.data());
            return SQLForeignKeys(call, nullptr, 0, catalog_text(parts.owner), catalog_length(parts.owner),
                                  outgoing ? table : nullptr, outgoing ? SQL_NTS : 0, nullptr, 0,
                                  catalog_text(parts.owner), catalog_length(parts.owner),
                                  outgoing ? nullptr : table, outgoing ? 0 : SQL_NTS);
          },
          nullptr, rows))
    return nullptr;
  // The rows of a key may come between those of another (drivers order them by the tables and
  // the position in the key): rows are gathered by their key's tables and name, and each key's
  // columns put in key order. A driver without key names starts a key where the position does
  // not grow.
  struct tKeyRow {
    long position;
    std::string parentColumn;
    std::string childColumn;
  };
  struct tKey {
    std::string parent;
    std::string child;
    std::string name;
    char updateRule = ' ';
    char deleteRule = ' ';
    tString options;
    std::vector<tKeyRow> rows;
  };
  std::vector<tKey> keys;
  const bool owners = HasOwners(name);
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    const std::string parentOwner = row.Name(2);
    const std::string parent = qualified_table_name(parentOwner, row.Name(3), owners);
    const std::string parentColumn = row.Name(4);
    const std::string childOwner = row.Name(6);
    const std::string child = qualified_table_name(childOwner, row.Name(7), owners);
    const std::string childColumn = row.Name(8);
    const long position = row.NumberOr(9, kNullPosition);
    const char updateRule = rule_letter(row, 10);
    const char deleteRule = rule_letter(row, 11);
    const std::string keyName = row.Name(12);
    tKey* key = nullptr;
    if (!keyName.empty()) {
      for (tKey& other : keys)
        if (other.name == keyName && other.parent == parent && other.child == child) key = &other;
    } else if (!keys.empty() && keys.back().name.empty() && keys.back().parent == parent &&
               keys.back().child == child && position != kNullPosition &&
               position > keys.back().rows.back().position) {
      key = &keys.back();
    }
    if (key == nullptr) {
      key = &keys.emplace_back();
      key->parent = parent;
      key->child = child;
      key->name = keyName;
      key->options = ReadOptionColumns(optionList, rows.Statement(), 14);
    }
    key->updateRule = updateRule;
    key->deleteRule = deleteRule;
    auto place = key->rows.begin();
    while (place != key->rows.end() && place->position <= position) ++place;
    key->rows.insert(place, {position, parentColumn, childColumn});
  }
  rows.Close();
  auto* list = new tOdbcRelList;
  for (const tKey& key : keys) {
    tRef<tOdbcRelation> relation(new tOdbcRelation);
    relation->Name = key.name.c_str();
    relation->ParentTable = key.parent.c_str();
    relation->ChildTable = key.child.c_str();
    relation->UpdateRule = key.updateRule;
    relation->DeleteRule = key.deleteRule;
    relation->Options = key.options;
    tRef<tOdbcPK> parentKey;
    for (const tKeyRow& keyRow : key.rows) {
      relation->ChildColumns.Add(UnquoteQualifiedName(keyRow.childColumn.c_str()));
      if (!keyRow.parentColumn.empty()) {
        relation->ParentColumns.Add(UnquoteQualifiedName(keyRow.parentColumn.c_str()));
        continue;
      }
      if (!parentKey) parentKey.Reset(GetPrimaryKey(key.parent.c_str(), name, dbms, ""));
      if (parentKey && keyRow.position >= 1 && keyRow.position <= parentKey->Columns.Count())
        relation->ParentColumns.Add(*parentKey->Columns.At(static_cast<int32_t>(keyRow.position)));
      else
        relation->ParentColumns.Add(" ");
    }
    list->Add(relation.Get());
  }
  return list;
}
