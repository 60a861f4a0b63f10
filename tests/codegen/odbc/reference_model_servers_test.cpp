// The reference model on the servers, one run per system: the CREATE script generated over every
// object kind runs without an error; the catalog holds what the model holds (every table, column
// with its type, length, scale, nullability and default, key, alternate key, index, check,
// foreign key with its rules, trigger), compared in one list of differences; statements prove
// each referential rule acting; the catalog readers give the model back (MariaDB: there is no
// Firebird ODBC driver here); the DROP script leaves nothing of the model behind. The readers'
// items are compared with the model itself: no importer turns them into a model yet, so a second
// script from a read-back model cannot be compared with the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "odbc/odbc_items.h"
#include "tests/codegen/reference/catalog_lines.h"
#include "tests/codegen/reference/firebird_catalog_lines.h"
#include "tests/codegen/reference/reference_alter.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/support/command_output.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/firebird_catalog_lists.h"

namespace reference_model_servers_test {

namespace {

using namespace server_model;
using namespace catalog_lines;

// ---------------------------------------------------------------------------------------------
// MariaDB

// The column type as information_schema.COLUMNS.COLUMN_TYPE writes it.
std::string maria_type(const tModelColumn& column) {
  std::string base = lower(column.typeName);
  const std::size_t open = base.find('(');
  // The reference gives a type of listed values the values "a" and "bb".
  if (column.sqlName == "ENUM" || column.sqlName == "SET") return lower(column.sqlName) + "('a','bb')";
  if (open != std::string::npos) {
    const std::size_t close = base.find(')', open);
    const bool scale = base.find(',', open) < close;
    base = base.substr(0, open) + "(" + std::to_string(column.length) +
           (scale ? "," + std::to_string(column.decimals) : "") + ")" + base.substr(close + 1);
    return base;
  }
  if (base == "year") return "year(4)";
  // The integer types show their display width, the base type's length.
  for (const char* integer : {"tinyint", "smallint", "mediumint", "int", "bigint"})
    if (base == integer) return base + "(" + std::to_string(column.length) + ")";
  return base;
}
// The default as information_schema.COLUMNS.COLUMN_DEFAULT writes it; "<none>" for none.
std::string maria_default(const tModelColumn& column) {
  const std::string& value = column.defaultText;
  if (value.empty()) return column.nullable ? "NULL" : "<none>";
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') return value;
  if (lower(value) == "null") return "NULL";
  if (is_number(value))
    return column.typeLetter == 'N'
               ? (lower(column.typeName).rfind("decimal", 0) == 0 ? with_scale(value, column.decimals)
                                                                  : value)
               : quoted(value);
  const std::string word = lower(value);
  if (word == "current_date") return "curdate()";
  if (word == "current_timestamp" || word == "current_timestamp()") return "current_timestamp()";
  // The server keeps an expression's parentheses, but writes a lone function call bare and in
  // lower case.
  if (value.front() == '(' && value.back() == ')') {
    const std::string inner = value.substr(1, value.size() - 2);
    const std::size_t open = inner.find('(');
    const bool call =
        open != std::string::npos && inner.back() == ')' &&
        std::all_of(inner.begin(), inner.begin() + static_cast<std::ptrdiff_t>(open),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    return call ? lower(inner) : value;
  }
  return quoted(value);
}
const char* maria_rule(char letter) {
  switch (letter) {
    case 'C':
      return "CASCADE";
    case 'N':
      return "SET NULL";
    case 'I':
      return "NO ACTION";
    default:
      return "RESTRICT";  // restrict, and set default (a trigger keeps it)
  }
}
// The event of a trigger as the server names it.
std::string trigger_event(const std::string& event) {
  switch (event.empty() ? ' ' : event.back()) {
    case 'I':
      return "INSERT";
    case 'U':
      return "UPDATE";
    case 'D':
      return "DELETE";
  }
  return "?";
}

// How a system's catalog shows what the model holds.
struct tSystemView {
  std::string (*type)(const tModelColumn&);
  std::string (*value)(const tModelColumn&);  // the default
  const char* (*rule)(char letter);
  bool namedPrimary;       // the primary key's index has the key's name (else PRIMARY)
  bool indexEveryForeign;  // every foreign key has an index of its own (else one that no index leads with)
  bool uniqueIndexIsKey;   // a unique index is listed among the unique constraints
};

// The catalog lines the model expects of the server.
// keysAsIndexes names the alternate keys the database holds as unique indexes alone.
std::vector<std::string> catalog_expected(const std::vector<tModelTable>& tables, const tSystemView& view,
                                          const std::set<std::string>& keysAsIndexes = {}) {
  std::vector<std::string> lines;
  for (const tModelTable& table : tables) {
    lines.push_back("table " + table.name);
    for (const tModelColumn& column : table.columns)
      lines.push_back("column " + table.name + "." + column.name + " " + view.type(column) +
                      (column.nullable ? " null" : " not null") + " default=" + view.value(column));
    std::vector<std::vector<std::string>> indexed;
    if (!table.primaryKey.empty()) {
      lines.push_back("primary " + table.name + " " + joined(table.primaryKey));
      lines.push_back("index " + table.name + " " + (view.namedPrimary ? table.primaryName : "PRIMARY") +
                      " unique " + joined(table.primaryKey));
      indexed.push_back(table.primaryKey);
    }
    for (const tModelKey& key : table.alternateKeys) {
      if (keysAsIndexes.count(key.name) == 0)
        lines.push_back("unique " + table.name + " " + key.name + " " + joined(key.columns));
      lines.push_back("index " + table.name + " " + key.name + " unique " + joined(key.columns));
      indexed.push_back(key.columns);
    }
    for (const tModelKey& index : table.indexes) {
      lines.push_back("index " + table.name + " " + index.name + (index.unique ? " unique " : " ") +
                      joined(index.columns));
      if (index.unique && view.uniqueIndexIsKey)
        lines.push_back("unique " + table.name + " " + index.name + " " + joined(index.columns));
      indexed.push_back(index.columns);
    }
    for (const std::string& check : table.checks)
      lines.push_back("check " + table.name + " : " + clause_key(check));
    for (const tModelKey& check : table.constraints)
      lines.push_back("check " + table.name + " " + check.name + ": " + clause_key(check.columns[0]));
    for (const tModelForeignKey& key : table.foreignKeys) {
      lines.push_back("foreign " + table.name + " " + key.name + " " + joined(key.columns) + " -> " +
                      key.parent + "(" + joined(key.parentColumns) + ") delete=" + view.rule(key.deleteRule) +
                      " update=" + view.rule(key.updateRule));
      const bool covered =
          !view.indexEveryForeign &&
          std::any_of(indexed.begin(), indexed.end(), [&](const std::vector<std::string>& columns) {
            return columns.size() >= key.columns.size() &&
                   std::equal(key.columns.begin(), key.columns.end(), columns.begin());
          });
      if (!covered) {
        lines.push_back("index " + table.name + " " + key.name + " " + joined(key.columns));
        indexed.push_back(key.columns);
      }
    }
    for (const tModelTrigger& trigger : table.triggers)
      lines.push_back("trigger " + table.name + " " + trigger.name + " " + trigger_event(trigger.event));
  }
  return lines;
}

const tSystemView kMariaView = {maria_type, maria_default, maria_rule, false, false, true};

// ---------------------------------------------------------------------------------------------
// Firebird

// The column type as the catalog query below writes it from RDB$FIELDS.
std::string firebird_type(const tModelColumn& column) {
  std::string base = column.typeName;
  const std::size_t open = base.find('(');
  if (open != std::string::npos) {
    const bool scale = base.find(',', open) != std::string::npos;
    return base.substr(0, open) + "(" + std::to_string(column.length) +
           (scale ? "," + std::to_string(column.decimals) : "") + ")";
  }
  if (base == "BLOB") return "BLOB SUB_TYPE 0";
  return base;
}
// The default as RDB$DEFAULT_SOURCE keeps it; "<none>" for none.
std::string firebird_default(const tModelColumn& column) {
  const std::string& value = column.defaultText;
  if (value.empty()) return "<none>";
  std::string written = value;
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    written = value;
  } else if (lower(value) == "null") {
    written = "NULL";
  } else if (is_number(value)) {
    written = column.typeLetter == 'N' ? value : quoted(value);
  } else if (value.size() > 2 && value.compare(value.size() - 2, 2, "()") == 0) {
    written = value.substr(0, value.size() - 2);  // a context variable without its parentheses
    for (char& character : written)
      character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  } else if (value.rfind("CURRENT_", 0) != 0) {
    written = quoted(value);
  }
  return "DEFAULT " + written;
}

const tSystemView kFirebirdView = {firebird_type, firebird_default, firebird_rule, true, true, false};

// ---------------------------------------------------------------------------------------------
// The rules acting. Names stand in brackets, quoted per system; each check is one count.

struct tRiStep {
  const char* label;
  const char* statement;  // null: only the check
  bool accepted;
  const char* check;  // a query giving one number, or null
  const char* count;
};

const tRiStep kRiSteps[] = {
    {"customers", "INSERT INTO [Customer] ([ID], [Name], [EMAIL]) VALUES (1, 'one', 'a@x')", true, nullptr,
     ""},
    {"customers", "INSERT INTO [Customer] ([ID], [Name], [EMAIL]) VALUES (2, 'two', 'b@x')", true, nullptr,
     ""},
    {"customers", "INSERT INTO [Customer] ([ID], [EMAIL]) VALUES (3, 'c@x')", true,
     "SELECT COUNT(*) FROM [Customer] WHERE [Name] = 'nobody'", "1"},
    {"categories", "INSERT INTO [CATEGORY] ([ID], [LABEL]) VALUES (0, 'none')", true, nullptr, ""},
    {"categories", "INSERT INTO [CATEGORY] ([ID], [LABEL]) VALUES (5, 'tools')", true, nullptr, ""},
    {"product", "INSERT INTO [PRODUCT] ([CODE], [VARIANT], [CATEGORY_ID]) VALUES ('P1', 1, 5)", true,
     "SELECT COUNT(*) FROM [PRODUCT] WHERE [PRICE] = 0", "1"},
    {"order", "INSERT INTO [ORDER] ([ID], [CUSTOMER_ID]) VALUES (10, 1)", true,
     "SELECT COUNT(*) FROM [ORDER] WHERE [STATUS] = 'N' AND [ORDERED] = CURRENT_DATE", "1"},
    {"line", "INSERT INTO [ORDER_LINE] ([ORDER_ID], [LINE_NO], [CODE], [VARIANT]) VALUES (10, 1, 'P1', 1)",
     true, "SELECT [QTY] FROM [ORDER_LINE]", "1"},
    {"shipment", "INSERT INTO [SHIPMENT] ([ID], [ORDER_ID], [LINE_NO]) VALUES (100, 10, 1)", true,
     "SELECT COUNT(*) FROM [SHIPMENT] WHERE [SHIPPED] IS NOT NULL", "1"},
    {"groups", "INSERT INTO [GROUP] ([KEY], [Value]) VALUES (0, 'none')", true, nullptr, ""},
    {"groups", "INSERT INTO [GROUP] ([KEY], [Value]) VALUES (7, 'staff')", true, nullptr, ""},
    {"employees", "INSERT INTO [EMPLOYEE] ([ID], [GROUP_KEY]) VALUES (1, 7)", true, nullptr, ""},
    {"employees", "INSERT INTO [EMPLOYEE] ([ID], [MANAGER_ID], [GROUP_KEY]) VALUES (2, 1, 7)", true, nullptr,
     ""},
    {"address", "INSERT INTO [ADDRESS] ([CUSTOMER_ID], [ADDR_NO], [CITY]) VALUES (2, 1, 'Oslo')", true,
     nullptr, ""},
    {"note", "INSERT INTO [NOTE] ([ID], [CUSTOMER_ID]) VALUES (1, 3)", true, nullptr, ""},
    // Orphans: every foreign key refuses a child without its parent.
    {"orphan order", "INSERT INTO [ORDER] ([ID], [CUSTOMER_ID]) VALUES (19, 99)", false, nullptr, ""},
    {"orphan line",
     "INSERT INTO [ORDER_LINE] ([ORDER_ID], [LINE_NO], [CODE], [VARIANT]) VALUES (99, 1, 'P1', 1)", false,
     nullptr, ""},
    {"orphan line of a product",
     "INSERT INTO [ORDER_LINE] ([ORDER_ID], [LINE_NO], [CODE], [VARIANT]) VALUES (10, 2, 'P1', 9)", false,
     nullptr, ""},
    {"orphan shipment", "INSERT INTO [SHIPMENT] ([ID], [ORDER_ID], [LINE_NO]) VALUES (109, 10, 9)", false,
     nullptr, ""},
    {"orphan employee", "INSERT INTO [EMPLOYEE] ([ID], [MANAGER_ID], [GROUP_KEY]) VALUES (9, 99, 7)", false,
     nullptr, ""},
    {"orphan address", "INSERT INTO [ADDRESS] ([CUSTOMER_ID], [ADDR_NO]) VALUES (99, 1)", false, nullptr, ""},
    {"orphan note", "INSERT INTO [NOTE] ([ID], [CUSTOMER_ID]) VALUES (9, 99)", false, nullptr, ""},
    {"orphan by a changed key", "UPDATE [ORDER] SET [CUSTOMER_ID] = 99 WHERE [ID] = 10", false,
     "SELECT [CUSTOMER_ID] FROM [ORDER]", "1"},
    // Checks, alternate keys.
    {"field rule", "INSERT INTO [ORDER] ([ID], [CUSTOMER_ID], [STATUS]) VALUES (18, 1, 'X')", false, nullptr,
     ""},
    {"rule of the model", "UPDATE [PRODUCT] SET [PRICE] = -1", false, nullptr, ""},
    {"check constraint", "UPDATE [ORDER_LINE] SET [LINE_NO] = 1000", false, nullptr, ""},
    {"alternate key", "INSERT INTO [Customer] ([ID], [Name], [EMAIL]) VALUES (4, 'four', 'a@x')", false,
     nullptr, ""},
    // Restrict: a parent with children stays.
    {"restrict customer", "DELETE FROM [Customer] WHERE [ID] = 1", false, "SELECT COUNT(*) FROM [Customer]",
     "3"},
    {"restrict product", "DELETE FROM [PRODUCT]", false, "SELECT COUNT(*) FROM [PRODUCT]", "1"},
    // No change: the manager of an employee may not change.
    {"no change", "UPDATE [EMPLOYEE] SET [MANAGER_ID] = NULL WHERE [ID] = 2", false,
     "SELECT COUNT(*) FROM [EMPLOYEE] WHERE [MANAGER_ID] = 1", "1"},
    // Cascade on update, down a chain whose last key sets null.
    {"cascade update", "UPDATE [Customer] SET [ID] = 11 WHERE [ID] = 1", true,
     "SELECT COUNT(*) FROM [ORDER] WHERE [CUSTOMER_ID] = 11", "1"},
    {"cascade update of a key", "UPDATE [ORDER] SET [ID] = 20 WHERE [ID] = 10", true,
     "SELECT COUNT(*) FROM [ORDER_LINE] WHERE [ORDER_ID] = 20", "1"},
    {"set null on update", nullptr, true,
     "SELECT COUNT(*) FROM [SHIPMENT] WHERE [ORDER_ID] IS NULL AND [LINE_NO] IS NULL", "1"},
    {"shipment again", "INSERT INTO [SHIPMENT] ([ID], [ORDER_ID], [LINE_NO]) VALUES (101, 20, 1)", true,
     nullptr, ""},
    // Cascade on delete, then set null on delete of the lines it took.
    {"cascade delete", "DELETE FROM [ORDER] WHERE [ID] = 20", true, "SELECT COUNT(*) FROM [ORDER_LINE]", "0"},
    {"set null on delete", nullptr, true,
     "SELECT COUNT(*) FROM [SHIPMENT] WHERE [ORDER_ID] IS NULL AND [LINE_NO] IS NULL", "2"},
    {"cascade delete of an identifying child", "DELETE FROM [Customer] WHERE [ID] = 2", true,
     "SELECT COUNT(*) FROM [ADDRESS]", "0"},
    // Set default (MariaDB: a trigger keeps it, the server cannot declare it).
    {"set default on update", "UPDATE [CATEGORY] SET [ID] = 6 WHERE [ID] = 5", true,
     "SELECT COUNT(*) FROM [PRODUCT] WHERE [CATEGORY_ID] = 0", "1"},
    {"product moved", "UPDATE [PRODUCT] SET [CATEGORY_ID] = 6", true, nullptr, ""},
    {"set default on delete", "DELETE FROM [CATEGORY] WHERE [ID] = 6", true,
     "SELECT COUNT(*) FROM [PRODUCT] WHERE [CATEGORY_ID] = 0", "1"},
    {"cascade update of a reserved-word key", "UPDATE [GROUP] SET [KEY] = 8 WHERE [KEY] = 7", true,
     "SELECT COUNT(*) FROM [EMPLOYEE] WHERE [GROUP_KEY] = 8", "2"},
    {"set default of a reserved-word key", "DELETE FROM [GROUP] WHERE [KEY] = 8", true,
     "SELECT COUNT(*) FROM [EMPLOYEE] WHERE [GROUP_KEY] = 0", "2"},
    // Set null on a key of the table itself, through the "no change" of that key.
    {"self set null", "DELETE FROM [EMPLOYEE] WHERE [ID] = 1", true,
     "SELECT COUNT(*) FROM [EMPLOYEE] WHERE [MANAGER_ID] IS NULL", "1"},
    // The defaults of every kind.
    {"defaults", "INSERT INTO [DEFAULTS] ([ID]) VALUES (1)", true,
     "SELECT COUNT(*) FROM [DEFAULTS] WHERE [D_QUOTED] = 'O''Brien' AND [D_BARE] = 'B' AND [D_INT] = 5 AND "
     "[D_NEGATIVE] = -1.5 AND [D_NULL] IS NULL AND [D_DATE] = CURRENT_DATE AND [D_STAMP] IS NOT NULL AND "
     "[D_CALL] IS NOT NULL",
     "1"},
};

// The names of a statement in the system's quotes.
std::string quoted_names(const std::string& statement, char quote) {
  std::string text;
  for (const char character : statement) text += (character == '[' || character == ']') ? quote : character;
  return text;
}

// What the readers are to give of the model. The readers' rule letters: C cascade, N set null,
// I no action, R restrict (a set default the trigger keeps is declared as restrict). Indexes, checks and
// triggers as the catalog has them; an index also with its key text and the primary mark.
std::vector<std::string> reader_expected(const std::vector<tModelTable>& tables) {
  std::vector<std::string> lines;
  for (const std::string& line : catalog_expected(tables, kMariaView)) {
    if (line.rfind("check ", 0) == 0 || line.rfind("trigger ", 0) == 0) lines.push_back(line);
    if (line.rfind("index ", 0) != 0) continue;
    const std::string columns = line.substr(line.rfind(' ') + 1);
    std::string key;
    for (const char character : columns)
      key += character == ',' ? std::string(" , ") : std::string(1, character);
    const bool primary = line.find(" PRIMARY ") != std::string::npos;
    lines.push_back(line + " key=" + key + " flags=" + (primary ? "2" : "0"));
  }
  for (const tModelTable& table : tables) {
    lines.push_back("table " + table.name);
    for (const tModelColumn& column : table.columns) {
      // The readers give the words after the size ("UNSIGNED") as options of their own, and a
      // type of listed values without a size.
      const bool listed = column.sqlName == "ENUM" || column.sqlName == "SET";
      const bool sized = column.typeName.find('(') != std::string::npos && !listed;
      const bool scaled = column.typeName.find(',') != std::string::npos;
      const std::string type = maria_type(column);
      const std::size_t words = column.sqlName.find(' ');
      const std::string readName =
          words == std::string::npos ? column.sqlName : column.sqlName.substr(0, words);
      const bool displayWidth = !sized && !listed && type.find('(') != std::string::npos;
      std::string value = maria_default(column);
      if (value == "<none>" || value == "NULL") value = "";
      lines.push_back("column " + table.name + "." + column.name + " " + readName + " " +
                      std::to_string(sized || displayWidth ? column.length : 0) + "," +
                      std::to_string(scaled ? column.decimals : 0) +
                      (column.nullable ? " null" : " not null") + " default=" + value);
    }
    if (!table.primaryKey.empty()) lines.push_back("primary " + table.name + " " + joined(table.primaryKey));
    for (const tModelForeignKey& key : table.foreignKeys) {
      auto letter = [](char rule) { return rule == 'C' || rule == 'N' || rule == 'I' ? rule : 'R'; };
      lines.push_back("foreign " + table.name + " " + key.name + " " + joined(key.columns) + " -> " +
                      key.parent + " delete=" + letter(key.deleteRule) + " update=" + letter(key.updateRule));
    }
  }
  return lines;
}

// What the generator says of the reference model in the messages window, on both systems: the
// rule the migrated keys took over from Customer.ID is left to Customer's check, and the declared
// key of NOTE refuses what its child rules (ignore) let through.
const char* const kReferenceMessages[] = {
    "message:FK_NOTE_CUSTOMER: the declared foreign key refuses a child row without its parent row: the "
    "insert rule Ignore is not kept",
    "message:FK_NOTE_CUSTOMER: the declared foreign key refuses a change of the child's key to a missing "
    "parent: the update child rule Ignore is not kept",
    "message:ADDRESS.CUSTOMER_ID: the rule taken over from Customer.ID names that column; the check of "
    "Customer.ID keeps it",
    "message:NOTE.CUSTOMER_ID: the rule taken over from Customer.ID names that column; the check of "
    "Customer.ID "
    "keeps it",
    "message:ORDER.CUSTOMER_ID: the rule taken over from Customer.ID names that column; the check of "
    "Customer.ID "
    "keeps it",
};

class ReferenceModelTest : public tReferenceAlterTest {
 protected:
  // The lines the messages window received, in order.
  std::vector<std::string> Messages() {
    std::vector<std::string> lines;
    for (const std::string& call : host.calls)
      if (call.rfind("message:", 0) == 0) lines.push_back(call);
    return lines;
  }

  // What the catalog readers give for each table of the model: its columns (type, length,
  // decimals, nullability, default), primary key and foreign keys with their rules.
  std::vector<std::string> ReaderLines(const std::vector<tModelTable>& tables) {
    std::vector<std::string> lines;
    tOdbcObj* odbc = odbc_object();
    tRef<tOdbcTableList> listed(odbc->GetTables("maria", kMysql, "", ""));
    if (!listed) return {"<no tables: " + std::string(odbc->LastError.Str()) + ">"};
    for (int32_t at = 1; at <= listed->Count(); ++at)
      lines.push_back("table " + std::string(listed->Item(at)->Name.Str()));
    for (const tModelTable& table : tables) {
      tRef<tOdbcColList> columns(odbc->GetColumns(table.name.c_str(), "maria", kMysql, ""));
      if (!columns) {
        lines.push_back("<no columns of " + table.name + ": " + odbc->LastError.Str() + ">");
        continue;
      }
      for (int32_t at = 1; at <= columns->Count(); ++at) {
        auto* column = static_cast<tOdbcColumn*>(columns->Item(at));
        lines.push_back("column " + table.name + "." + column->Name.Str() + " " + column->TypeName.Str() +
                        " " + std::to_string(column->Length) + "," + std::to_string(column->Decimals) +
                        (column->AllowNull ? " null" : " not null") + " default=" + column->Default.Str());
      }
      tRef<tOdbcPK> key(odbc->GetPrimaryKey(table.name.c_str(), "maria", kMysql, ""));
      if (key && key->Columns.Count() > 0)
        lines.push_back("primary " + table.name + " " + key->GetColumnsText().Str());
      tRef<tOdbcIndexList> indexes(odbc->GetIndexes(table.name.c_str(), "maria", kMysql, false, ""));
      if (!indexes) {
        lines.push_back("<no indexes of " + table.name + ": " + odbc->LastError.Str() + ">");
      } else {
        for (int32_t at = 1; at <= indexes->Count(); ++at) {
          auto* index = static_cast<tOdbcIndex*>(indexes->Item(at));
          std::string members;
          for (int32_t n = 1; n <= index->Columns.Count(); ++n)
            members += (n > 1 ? "," : "") + std::string(index->Columns.At(n)->Str());
          lines.push_back("index " + table.name + " " + index->Name.Str() +
                          (index->Unique ? " unique " : " ") + members + " key=" + index->KeyText.Str() +
                          " flags=" + std::to_string(index->Flags));
        }
      }
      tRef<tOdbcConstraintList> checks(odbc->GetConstraints(table.name.c_str(), "maria", kMysql, ""));
      if (!checks) {
        lines.push_back("<no checks of " + table.name + ": " + odbc->LastError.Str() + ">");
      } else {
        for (int32_t at = 1; at <= checks->Count(); ++at) {
          auto* check = static_cast<tOdbcConstraint*>(checks->Item(at));
          // Checks written into a column list get names of the server's making (CONSTRAINT_n).
          std::string name = check->Name.Str();
          if (name.rfind("CONSTRAINT_", 0) == 0 &&
              name.find_first_not_of("0123456789", std::strlen("CONSTRAINT_")) == std::string::npos)
            name.clear();
          lines.push_back("check " + table.name + " " + name + ": " + clause_key(check->Text.Str()));
        }
      }
      tRef<tOdbcTriggerList> triggers(odbc->GetTriggers(table.name.c_str(), "maria", kMysql, ""));
      if (!triggers) {
        lines.push_back("<no triggers of " + table.name + ": " + odbc->LastError.Str() + ">");
      } else {
        for (int32_t at = 1; at <= triggers->Count(); ++at) {
          auto* trigger = static_cast<tOdbcTrigger*>(triggers->Item(at));
          // The event with its timing ("BEFORE DELETE"); the timing is the template's choice.
          std::string event = trigger->Event.Str();
          event = event.substr(event.rfind(' ') + 1);
          lines.push_back("trigger " + table.name + " " + trigger->Name.Str() + " " + event +
                          (trigger->Text.IsEmpty() ? " without its text" : ""));
        }
      }
      tRef<tOdbcRelList> foreign(odbc->GetForeignKeys(table.name.c_str(), "maria", kMysql, false, ""));
      if (!foreign) {
        lines.push_back("<no foreign keys of " + table.name + ": " + odbc->LastError.Str() + ">");
        continue;
      }
      for (int32_t at = 1; at <= foreign->Count(); ++at) {
        auto* relation = static_cast<tOdbcRelation*>(foreign->Item(at));
        lines.push_back("foreign " + std::string(relation->ChildTable.Str()) + " " + relation->Name.Str() +
                        " " + relation->GetChildColumnsText().Str() + " -> " + relation->ParentTable.Str() +
                        " delete=" + relation->DeleteRule + " update=" + relation->UpdateRule);
      }
    }
    return lines;
  }

  // The catalog lines of a dialect-3 database, in the form of catalog_expected.
  std::vector<std::string> FirebirdCatalog(tFirebirdServer& server, const std::string& database) {
    return firebird_catalog_lines(server, database, 3);
  }

  // The catalog lines of the connected MariaDB database, in the form of catalog_expected.
  std::vector<std::string> MariaCatalog(const std::string& database) {
    const std::string schema = "'" + database + "'";
    std::vector<std::string> lines;
    auto add = [&](const std::string& query) {
      for (const std::string& row : MariaRows(query)) lines.push_back(row);
    };
    add("SELECT CONCAT('table ', TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " + schema);
    add("SELECT CONCAT('column ', TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE, IF(IS_NULLABLE = 'YES', ' "
        "null', "
        "' not null'), ' default=', IFNULL(COLUMN_DEFAULT, '<none>')) FROM information_schema.COLUMNS WHERE "
        "TABLE_SCHEMA = " +
        schema);
    add("SELECT CONCAT(IF(c.CONSTRAINT_TYPE = 'PRIMARY KEY', 'primary ', 'unique '), c.TABLE_NAME, ' ', "
        "IF(c.CONSTRAINT_TYPE = 'PRIMARY KEY', '', CONCAT(c.CONSTRAINT_NAME, ' ')), "
        "GROUP_CONCAT(k.COLUMN_NAME "
        "ORDER BY k.ORDINAL_POSITION)) FROM information_schema.TABLE_CONSTRAINTS c JOIN "
        "information_schema.KEY_COLUMN_USAGE k ON k.CONSTRAINT_SCHEMA = c.CONSTRAINT_SCHEMA AND k.TABLE_NAME "
        "= "
        "c.TABLE_NAME AND k.CONSTRAINT_NAME = c.CONSTRAINT_NAME WHERE c.CONSTRAINT_SCHEMA = " +
        schema +
        " AND c.CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') GROUP BY c.TABLE_NAME, c.CONSTRAINT_NAME, "
        "c.CONSTRAINT_TYPE");
    add("SELECT CONCAT('index ', TABLE_NAME, ' ', INDEX_NAME, IF(NON_UNIQUE = 0, ' unique ', ' '), "
        "GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) FROM information_schema.STATISTICS WHERE "
        "TABLE_SCHEMA = " +
        schema + " GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE");
    add("SELECT CONCAT('foreign ', r.TABLE_NAME, ' ', r.CONSTRAINT_NAME, ' ', GROUP_CONCAT(k.COLUMN_NAME "
        "ORDER BY "
        "k.ORDINAL_POSITION), ' -> ', r.REFERENCED_TABLE_NAME, '(', GROUP_CONCAT(k.REFERENCED_COLUMN_NAME "
        "ORDER BY "
        "k.ORDINAL_POSITION), ') delete=', r.DELETE_RULE, ' update=', r.UPDATE_RULE) FROM "
        "information_schema.REFERENTIAL_CONSTRAINTS r JOIN information_schema.KEY_COLUMN_USAGE k ON "
        "k.CONSTRAINT_SCHEMA = r.CONSTRAINT_SCHEMA AND k.TABLE_NAME = r.TABLE_NAME AND k.CONSTRAINT_NAME = "
        "r.CONSTRAINT_NAME WHERE r.CONSTRAINT_SCHEMA = " +
        schema +
        " GROUP BY r.TABLE_NAME, r.CONSTRAINT_NAME, r.REFERENCED_TABLE_NAME, r.DELETE_RULE, r.UPDATE_RULE");
    // Checks written into a column list get names of the server's making (CONSTRAINT_n).
    for (const std::string& row : MariaRows(
             "SELECT TABLE_NAME, IF(CONSTRAINT_NAME REGEXP '^CONSTRAINT_[0-9]+$', '', CONSTRAINT_NAME), "
             "CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = " +
             schema)) {
      const std::size_t first = row.find('|');
      const std::size_t second = row.find('|', first + 1);
      const std::string name = row.substr(first + 1, second - first - 1);
      lines.push_back("check " + row.substr(0, first) + " " + name + ": " +
                      clause_key(row.substr(second + 1)));
    }
    add("SELECT CONCAT('trigger ', EVENT_OBJECT_TABLE, ' ', TRIGGER_NAME, ' ', EVENT_MANIPULATION) FROM "
        "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " +
        schema);
    return lines;
  }
};

TEST_F(ReferenceModelTest, MariaDbTakesTheModelAndGivesItBack) {
  BuildReference("RefMy", kMysql);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<tModelTable> tables = ModelTables();
  ASSERT_EQ(tables.size(), 12u);
  host.calls.clear();
  std::string error;
  const std::string create = Script("create.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  std::vector<std::string> said(std::begin(kReferenceMessages), std::end(kReferenceMessages));
  for (const char* rule :
       {"FK_PRODUCT_CATEGORY: the server cannot declare ON DELETE SET DEFAULT; a trigger keeps it",
        "FK_PRODUCT_CATEGORY: the server cannot declare ON UPDATE SET DEFAULT; a trigger keeps it",
        "FK_EMPLOYEE_GROUP: the server cannot declare ON DELETE SET DEFAULT; a trigger keeps it"})
    said.push_back(std::string("message:") + rule);
  std::vector<std::string> messages = Messages();
  std::sort(messages.begin(), messages.end());
  std::sort(said.begin(), said.end());
  EXPECT_EQ(messages, said);
  if (!Maria("reference")) {
    if (HasFailure()) return;
    GTEST_SKIP() << "MariaDB tests skipped: " << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  ASSERT_TRUE(MariaRun(create)) << odbc_object()->LastError.Str() << "\n" << create;
  const std::vector<std::string> catalog =
      differences(catalog_expected(tables, kMariaView), MariaCatalog("reference"));
  EXPECT_TRUE(catalog.empty()) << joined(catalog, "\n") << "\n" << create;

  // The same file as it stands through the server's own client, on a database of its own: its
  // trigger bodies come with the client's DELIMITER, and the catalog is the same, triggers and all.
  {
    EXPECT_NE(create.find("DELIMITER $$\nCREATE TRIGGER"), std::string::npos) << create;
    const std::string client =
        "mariadb --no-defaults -S '" + odbc_servers::tOdbcServers::Get().MariaSocket() + "' -u root ";
    std::string output = output_of(client + "-e 'CREATE DATABASE reference_client' 2>&1; echo \"exit=$?\"");
    ASSERT_NE(output.find("exit=0"), std::string::npos) << output;
    output = output_of(client + "--database=reference_client < '" + std::string(temp / "create.sql") +
                       "' 2>&1; echo \"exit=$?\"");
    ASSERT_NE(output.find("exit=0"), std::string::npos) << output << "\n" << create;
    std::vector<std::string> expected = catalog_expected(tables, kMariaView);
    const std::vector<std::string> clientCatalog = differences(expected, MariaCatalog("reference_client"));
    EXPECT_TRUE(clientCatalog.empty()) << joined(clientCatalog, "\n") << "\n" << create;
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                            [](const std::string& line) { return line.rfind("trigger ", 0) == 0; }));
  }

  // The catalog readers give the model back.
  const std::vector<std::string> read = differences(reader_expected(tables), ReaderLines(tables));
  EXPECT_TRUE(read.empty()) << joined(read, "\n");

  for (const tRiStep& step : kRiSteps) {
    SCOPED_TRACE(step.label);
    if (step.statement != nullptr) {
      EXPECT_EQ(MariaRun(quoted_names(step.statement, '`')), step.accepted) << odbc_object()->LastError.Str();
    }
    if (step.check != nullptr) {
      EXPECT_EQ(MariaRows(quoted_names(step.check, '`')), std::vector<std::string>{step.count});
    }
  }
  EXPECT_EQ(MariaRows("SELECT D_UUID IS NOT NULL AND LENGTH(D_UUID) = 36, D_SUM FROM DEFAULTS"),
            std::vector<std::string>{"1|3"});

  // The drop script leaves nothing of the model: no table, trigger or procedure.
  const std::string drop = Script("drop.sql", kCrDBDrop, error);
  ASSERT_EQ(error, "");
  ASSERT_TRUE(MariaRun(drop)) << odbc_object()->LastError.Str() << "\n" << drop;
  EXPECT_EQ(
      MariaRows("SELECT 'table', TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'reference' "
                "UNION ALL SELECT 'trigger', TRIGGER_NAME FROM information_schema.TRIGGERS WHERE "
                "TRIGGER_SCHEMA = 'reference' UNION ALL SELECT 'routine', ROUTINE_NAME FROM "
                "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'reference'"),
      std::vector<std::string>{});
}

// One run per dialect-3 system of the Firebird family, each on the Firebird 3 server.
class FirebirdReferenceTest : public ReferenceModelTest, public testing::WithParamInterface<const char*> {};

TEST_P(FirebirdReferenceTest, FirebirdTakesTheModel) {
  BuildReference("RefFb", GetParam());
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<tModelTable> tables = ModelTables();
  ASSERT_EQ(tables.size(), 12u);
  host.calls.clear();
  std::string error;
  const std::string create = Script("create.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  std::vector<std::string> said(std::begin(kReferenceMessages), std::end(kReferenceMessages));
  // InterBase takes no UNIQUE constraint over a nullable column: each such key is a unique index,
  // and the messages window says so.
  const std::set<std::string> asIndexes =
      is_interbase(GetParam()) ? nullable_key_names(tables) : std::set<std::string>{};
  for (const std::string& key : asIndexes)
    said.push_back(
        "message:" + key + ": " + GetParam() +
        " takes no UNIQUE constraint over a column that allows nulls; the alternate key is a unique "
        "index");
  std::vector<std::string> messages = Messages();
  std::sort(messages.begin(), messages.end());
  std::sort(said.begin(), said.end());
  EXPECT_EQ(messages, said);
  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("reference", output)) << output;
  ASSERT_TRUE(server->RunScript("reference", temp / "create.sql", output)) << output << "\n" << create;
  const std::vector<std::string> catalog =
      differences(catalog_expected(tables, kFirebirdView, asIndexes), FirebirdCatalog(*server, "reference"));
  EXPECT_TRUE(catalog.empty()) << joined(catalog, "\n") << "\n" << create;
  // The same file as it stands through isql-fb, on a database of its own: its trigger bodies come
  // with SET TERM, and the catalog is the same, triggers and all.
  EXPECT_NE(create.find("SET TERM ^ ;\n"), std::string::npos) << create;
  EXPECT_NE(create.find("TRIGGER"), std::string::npos) << create;
  ASSERT_TRUE(server->CreateDatabase("reference_client", output)) << output;
  ASSERT_TRUE(server->RunAsItStands("reference_client", temp / "create.sql", output)) << output << "\n"
                                                                                      << create;
  const std::vector<std::string> clientCatalog = differences(
      catalog_expected(tables, kFirebirdView, asIndexes), FirebirdCatalog(*server, "reference_client"));
  EXPECT_TRUE(clientCatalog.empty()) << joined(clientCatalog, "\n") << "\n" << create;
  // There is no Firebird ODBC driver here: the catalog readers cannot be run on this server.

  for (const tRiStep& step : kRiSteps) {
    SCOPED_TRACE(step.label);
    if (step.statement != nullptr) {
      EXPECT_EQ(server->Query("reference", quoted_names(step.statement, '"') + ";\nCOMMIT;", output),
                step.accepted)
          << output;
    }
    if (step.check != nullptr) {
      EXPECT_EQ(FirebirdRows(*server, "reference", quoted_names(step.check, '"') + ";"),
                std::vector<std::string>{step.count});
    }
  }

  // The drop script leaves nothing of the model: no table, trigger, procedure, exception,
  // domain or generator of its own.
  const std::string drop = Script("drop.sql", kCrDBDrop, error);
  ASSERT_EQ(error, "");
  ASSERT_TRUE(server->RunScript("reference", temp / "drop.sql", output)) << output << "\n" << drop;
  EXPECT_EQ(FirebirdRows(
                *server, "reference",
                "SELECT 'table ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL SELECT 'trigger ' || TRIM(RDB$TRIGGER_NAME) "
                "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL SELECT 'procedure ' || "
                "TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION "
                "ALL SELECT 'exception ' || TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE "
                "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL SELECT 'domain ' || TRIM(RDB$FIELD_NAME) FROM "
                "RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH "
                "'RDB$' UNION ALL SELECT 'generator ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;"),
            std::vector<std::string>{});

  // Drop and create rebuilds the whole model, over the empty database and again over the model's.
  const std::string dropCreate = Script("drop_create.sql", kCrDBDropCreate, error);
  ASSERT_EQ(error, "");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(server->RunScript("reference", temp / "drop_create.sql", output)) << output << "\n"
                                                                                  << dropCreate;
    const std::vector<std::string> rebuilt = differences(catalog_expected(tables, kFirebirdView, asIndexes),
                                                         FirebirdCatalog(*server, "reference"));
    EXPECT_TRUE(rebuilt.empty()) << joined(rebuilt, "\n") << "\n" << dropCreate;
  }
}

// The synchronisation of a database made by the create script (which first compares equal with
// the model): the model changed in the reference's eleven ways, the alter script the program
// writes from its comparisons runs, and the catalog then holds what the changed model holds (the
// database's own table gone).
TEST_P(FirebirdReferenceTest, TheAlterScriptBringsTheDatabaseToTheChangedModel) {
  BuildReference("RefFbAlter", GetParam());
  ASSERT_FALSE(HasFatalFailure());
  std::string error;
  const std::string create = Script("create.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("alter", output)) << output;
  ASSERT_TRUE(server->RunScript("alter", temp / "create.sql", output)) << output << "\n" << create;
  // Before the change, the comparison finds no key, index or check differing: the keys InterBase
  // keeps as unique indexes are taken for the alternate keys they are.
  std::map<std::string, int32_t> tables;
  for (const auto& [built, entityId] : entities) tables[EntityName(entityId)] = entityId;
  EXPECT_EQ(sync_test::firebird_differences(model.Get(), *server, "alter", tables, "", true),
            std::vector<std::string>{})
      << create;
  ASSERT_TRUE(
      server->Query("alter", "CREATE TABLE \"" + N("OLD_LOG") + "\" (\"ID\" INTEGER);\nCOMMIT;", output))
      << output;
  const std::vector<tTableSnapshot> database = Snapshot();
  // The keys the create script made unique indexes stay so: the comparison takes each for its key.
  std::set<std::string> asIndexes;
  if (is_interbase(GetParam())) asIndexes = nullable_key_names(ModelTables());
  ChangeReference();
  ASSERT_FALSE(HasFatalFailure());
  const std::string alter = AlterScript(database, "alter.sql", error);
  ASSERT_EQ(error, "");
  ASSERT_TRUE(server->RunScript("alter", temp / "alter.sql", output)) << output << "\n" << alter;
  const std::vector<std::string> catalog = differences(
      catalog_expected(ModelTables(), kFirebirdView, asIndexes), FirebirdCatalog(*server, "alter"));
  EXPECT_TRUE(catalog.empty()) << joined(catalog, "\n") << "\n" << alter;
}

INSTANTIATE_TEST_SUITE_P(Systems, FirebirdReferenceTest, testing::ValuesIn(kFirebirdDialect3),
                         [](const testing::TestParamInfo<const char*>& param) {
                           std::string name;
                           for (const char* at = param.param; *at != 0; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace

}  // namespace reference_model_servers_test
