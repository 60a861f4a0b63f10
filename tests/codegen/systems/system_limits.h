#pragma once
// The documented limits of the 25 database systems, as a table a script is checked against
// statement by statement: the longest name of a table, column, index, constraint or other object;
// whether a UNIQUE constraint may take a column that allows nulls; whether a foreign key of a table
// referring to itself may carry a cascading or setting rule, and whether the system declares such
// rules at all; whether the system reads '' as NULL (so that a test "<> ''" never refuses a row);
// whether a comparison with "" is always equal (xBase's SET EXACT OFF); whether keys with acting
// rules may make a cycle or a second path to a table; the words a plain name may not be. Each row names the
// documentation it comes from. A limit left at its neutral value is not checked for that system.
// A second table (ddl_rules) holds what each system's documentation says of column definitions:
// whether a CHECK is enforced, merely parsed, or not part of the language; the type names the
// system lists; what a DEFAULT may be (literals, the keywords and functions the system names and
// the types they may stand on, expressions) and the types that take none.
//
// check_statement answers the violations of one statement, each a line naming the limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace system_limits {

struct tLimits {
  const char* dbms;
  int nameLength;           // longest object or column name, in bytes
  bool uniqueOverNullable;  // a UNIQUE constraint may take a nullable column
  bool declaresRules;       // ON DELETE / ON UPDATE actions may be declared
  bool selfCascade;         // ... also on a key of a table referring to itself
  bool emptyIsNull;         // '' is NULL
  bool emptyAlwaysEqual;    // X = "" is always true (SET EXACT OFF)
  bool plainNames;          // names are written unquoted, so reserved words are checked
  const char* source;       // the documentation the row comes from
  // Keys with acting rules (cascade, set null, set default) may make a cycle or reach a table by
  // two paths (false: a table appears once in the tree of the acting keys of a DELETE or UPDATE).
  bool actingPaths = true;
  int columnLength = 0;  // longest column name, where shorter than nameLength (0: nameLength)
  int keyLength = 0;     // longest constraint, index or trigger name, where shorter (0: nameLength)
};

// The reserved words every SQL system of the table reserves (SQL-92 core words the reference
// model's names could meet); a plain name is none of them.
inline const std::set<std::string>& common_reserved() {
  static const std::set<std::string> words = {
      "ADD",    "ALL",    "ALTER",   "AND",    "AS",      "CHECK",      "COLUMN", "CREATE", "DEFAULT",
      "DELETE", "DROP",   "FOREIGN", "FROM",   "GROUP",   "INDEX",      "INSERT", "INTO",   "KEY",
      "NOT",    "NULL",   "ORDER",   "OR",     "PRIMARY", "REFERENCES", "SELECT", "SET",    "TABLE",
      "UNIQUE", "UPDATE", "USER",    "VALUES", "VIEW",    "WHERE"};
  return words;
}

inline const std::vector<tLimits>& limits() {
  static const std::vector<tLimits> rows = {
      {"MYSQL", 64, true, true, true, false, false, false,
       "MySQL Reference Manual 4.1, Schema Object Names (64 characters); FOREIGN KEY Constraints; "
       "dev.mysql.com, Identifier Length Limits"},
      {"MYSQL 5", 64, true, true, true, false, false, false,
       "MySQL 5.0 Reference Manual, 9.2 Schema Object Names (64); 13.1.17 FOREIGN KEY Constraints; "
       "mariadb.com Knowledge Base, CONSTRAINT (UNIQUE, FOREIGN KEY, reference options)"},
      {"FIREBIRD", 31, true, true, true, false, false, true,
       "Firebird 2.5 Language Reference, Identifiers (31 bytes); UNIQUE constraints take NULLs since 1.5 "
       "(Firebird 1.5 Release Notes)"},
      {"FIREBIRD (DIALECT 3)", 31, true, true, true, false, false, false,
       "Firebird 3.0 Language Reference, 2.3 Identifiers (31 bytes); 5.4 CREATE TABLE, UNIQUE"},
      {"INTERBASE", 31, false, true, true, false, false, true,
       "InterBase 6 Language Reference, Identifiers (31 bytes); docwiki.embarcadero.com InterBase, "
       "Defining Columns, Optional Attributes: NOT NULL is required on a PRIMARY KEY or UNIQUE column"},
      {"INTERBASE 6 DIALECT 1", 31, false, true, true, false, false, true,
       "InterBase 6 Language Reference, Identifiers (31 bytes); docwiki.embarcadero.com InterBase, "
       "Optional Attributes: UNIQUE columns NOT NULL"},
      {"INTERBASE 6 DIALECT 3", 31, false, true, true, false, false, false,
       "InterBase 6 Language Reference, Identifiers (31 bytes); Delimited identifiers in dialect 3; "
       "docwiki.embarcadero.com InterBase, Optional Attributes: UNIQUE columns NOT NULL"},
      {"INTERBASE (DIALECT 3)", 31, false, true, true, false, false, false,
       "InterBase 6 Language Reference, Identifiers (31 bytes); docwiki.embarcadero.com InterBase, "
       "Optional Attributes: UNIQUE columns NOT NULL"},
      {"SQL SERVER", 30, true, false, false, false, false, false,
       "SQL Server 6.5 Transact-SQL Reference, Identifiers (sysname 30); REFERENCES declares no actions"},
      {"SQL SERVER 7", 128, true, false, false, false, false, false,
       "SQL Server 7.0 Books Online, Using Identifiers (128); FOREIGN KEY: no cascading actions before 2000"},
      {"SQL SERVER 2000", 128, true, true, false, false, false, false,
       "SQL Server 2000 Books Online, Cascading Referential Integrity: no cycles or multiple cascade paths",
       false},
      {"SQL SERVER 2005", 128, true, true, false, false, false, false,
       "SQL Server 2005 Books Online, CREATE TABLE: FOREIGN KEY may not cause cycles or multiple cascade "
       "paths "
       "(Msg 1785: a table appears once in the tree of cascading actions)",
       false},
      {"SYBASE", 30, true, false, false, false, false, false,
       "Adaptive Server Enterprise 12.5 Reference Manual, Identifiers (30 bytes); references have no "
       "actions; Transact-SQL User's Guide, unique and primary key constraints (a unique column may "
       "allow NULL in Transact-SQL)"},
      {"SQL ANYWHERE", 128, false, true, true, false, false, false,
       "SQL Anywhere SQL Reference, Identifiers (128 bytes); UNIQUE constraint columns may not allow NULL"},
      {"ORACLE", 30, true, true, true, true, false, false,
       "Oracle9i SQL Reference, Schema Object Naming Rules (30 bytes before 12.2: docs.oracle.com, "
       "DatabaseMaxIdentifierLength); Nulls: '' is NULL"},
      {"DB2", 128, false, true, true, false, false, false,
       "DB2 UDB SQL Reference, CREATE TABLE: unique-constraint columns must be NOT NULL (SQL0542N); "
       "SQL limits (V7/V8): table 128, column 30, constraint, index and trigger 18 bytes",
       true, 30, 18},
      {"INFORMIX", 18, true, true, true, false, false, true,
       "Informix Guide to SQL: Syntax 7.3, Identifier (18 bytes; 128 from 9.2: help.hcl-software.com, "
       "Long identifiers); the set keeps the 18 of the older servers"},
      {"MAXDB", 32, true, true, true, false, false, false,
       "MaxDB 7.6 SQL Reference, Identifier; message -2014 Identifier too long (INTERNAL mode 32 "
       "characters)"},
      {"AS400", 128, true, true, true, false, false, false,
       "IBM Db2 for i SQL Reference, SQL limits: identifier length limits (128; system names 10)"},
      {"JET", 64, true, true, true, false, false, false,
       "Microsoft Jet Database Engine Programmer's Guide, Naming Conventions; Access specifications "
       "(table and field names 64 characters)"},
      {"VFP", 128, true, true, true, false, true, true,
       "Visual FoxPro 9 Help, CREATE TABLE - SQL Command (learn.microsoft.com: long names up to 128 "
       "characters in a database); SET EXACT (OFF by default)"},
      {"FOXPRO", 10, true, true, true, false, true, true,
       "FoxPro 2.6 Language Reference, CREATE TABLE - SQL (field names 10); SET EXACT"},
      {"DBASE", 10, true, true, true, false, true, true,
       "dBASE 5.0 for Windows Language Reference, CREATE ... FROM (field names 10); SET EXACT"},
      {"DBASE III", 10, true, true, true, false, true, true,
       "dBASE III PLUS Reference, field names (10); SET EXACT"},
      {"CLIPPER", 10, true, true, true, false, true, true,
       "CA-Clipper 5.2 Reference, DBCREATE() field names (10); SET EXACT"},
  };
  return rows;
}

inline const tLimits* limits_of(const std::string& dbms) {
  for (const tLimits& row : limits())
    if (dbms == row.dbms) return &row;
  return nullptr;
}

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A name as written: its quotes ("..", [..], `..`) taken off; whether it was quoted.
inline std::string bare_name(const std::string& written, bool& quoted) {
  quoted = written.size() >= 2 && ((written.front() == '"' && written.back() == '"') ||
                                   (written.front() == '[' && written.back() == ']') ||
                                   (written.front() == '`' && written.back() == '`'));
  return quoted ? written.substr(1, written.size() - 2) : written;
}

// The script's table columns and their null rule, and its keys with acting rules (parent, child
// per event), kept across the statements of one script.
struct tScriptState {
  std::map<std::string, std::map<std::string, bool>> nullable;  // table -> column -> allows NULL
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> acting;  // event -> keys
  std::set<std::string> userTypes;  // domains and user types the script made
  std::size_t columns = 0;          // column definitions checked against the system's types
};

// What a system does with a CHECK constraint of a column or a table.
enum class tCheck {
  kEnforced,  // a row that breaks it is refused
  kIgnored,   // the clause is read and thrown away: writing one gives the designer a false rule
  kNone,      // not part of the system's table definition: the statement is refused
};

// The kind of a type's values, which decides which literal defaults it takes.
enum class tKind { kText, kNumber, kDate, kLarge, kLogical };

struct tType {
  const char* name;  // upper case, without its length or precision
  tKind kind;
};

// A keyword or function a DEFAULT may name, and the types it may stand on (empty: any type).
struct tDefaultWord {
  const char* word;  // upper case, its words separated by one blank
  std::vector<std::string> types;
};

struct tDdlRules {
  const char* dbms;
  tCheck check;
  std::vector<tType> types;
  std::vector<std::string> attributes;  // words written after a type that are not part of its name
  bool defaults;                        // a column definition may have a DEFAULT
  std::vector<tDefaultWord> defaultWords;
  bool defaultExpressions;             // a DEFAULT may be an expression or a function call
  std::vector<std::string> noDefault;  // types that take no DEFAULT but NULL
  const char* source;
};

namespace types {
using K = tKind;
inline std::vector<tType> join(std::vector<tType> first, const std::vector<tType>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}
// MySQL 4.1 and 5.x, and MariaDB (Data Types chapter of each manual).
inline const std::vector<tType>& mysql() {
  static const std::vector<tType> list = {
      {"BIT", K::kNumber},      {"TINYINT", K::kNumber},   {"BOOL", K::kNumber},      {"BOOLEAN", K::kNumber},
      {"SMALLINT", K::kNumber}, {"MEDIUMINT", K::kNumber}, {"INT", K::kNumber},       {"INTEGER", K::kNumber},
      {"BIGINT", K::kNumber},   {"FLOAT", K::kNumber},     {"DOUBLE", K::kNumber},    {"REAL", K::kNumber},
      {"DECIMAL", K::kNumber},  {"DEC", K::kNumber},       {"NUMERIC", K::kNumber},   {"DATE", K::kDate},
      {"DATETIME", K::kDate},   {"TIMESTAMP", K::kDate},   {"TIME", K::kDate},        {"YEAR", K::kNumber},
      {"CHAR", K::kText},       {"VARCHAR", K::kText},     {"BINARY", K::kText},      {"VARBINARY", K::kText},
      {"TINYBLOB", K::kLarge},  {"BLOB", K::kLarge},       {"MEDIUMBLOB", K::kLarge}, {"LONGBLOB", K::kLarge},
      {"TINYTEXT", K::kLarge},  {"TEXT", K::kLarge},       {"MEDIUMTEXT", K::kLarge}, {"LONGTEXT", K::kLarge},
      {"ENUM", K::kText},       {"SET", K::kText}};
  return list;
}
// InterBase 6 / Firebird in dialect 1: DATE holds a date and a time; no TIME, TIMESTAMP or BIGINT.
inline const std::vector<tType>& interbase1() {
  static const std::vector<tType> list = {{"SMALLINT", K::kNumber},
                                          {"INTEGER", K::kNumber},
                                          {"FLOAT", K::kNumber},
                                          {"DOUBLE PRECISION", K::kNumber},
                                          {"NUMERIC", K::kNumber},
                                          {"DECIMAL", K::kNumber},
                                          {"DATE", K::kDate},
                                          {"CHAR", K::kText},
                                          {"CHARACTER", K::kText},
                                          {"VARCHAR", K::kText},
                                          {"NCHAR", K::kText},
                                          {"BLOB", K::kLarge},
                                          {"BLOB SUB_TYPE 0", K::kLarge},
                                          {"BLOB SUB_TYPE 1", K::kLarge},
                                          {"BLOB SUB_TYPE TEXT", K::kLarge}};
  return list;
}
// Dialect 3 adds DATE (a date only), TIME and TIMESTAMP.
inline const std::vector<tType>& interbase3() {
  static const std::vector<tType> list = join(interbase1(), {{"TIME", K::kDate}, {"TIMESTAMP", K::kDate}});
  return list;
}
// Firebird 1.5 and later add BIGINT (dialect 3); Firebird 3 BOOLEAN.
inline const std::vector<tType>& firebird3() {
  static const std::vector<tType> list =
      join(interbase3(), {{"BIGINT", K::kNumber}, {"BOOLEAN", K::kLogical}});
  return list;
}
// SQL Server 6.5 and Adaptive Server Enterprise 12.5 (Transact-SQL data types).
inline const std::vector<tType>& tsql() {
  static const std::vector<tType> list = {
      {"BINARY", K::kText},        {"VARBINARY", K::kText}, {"BIT", K::kLogical},
      {"CHAR", K::kText},          {"VARCHAR", K::kText},   {"DATETIME", K::kDate},
      {"SMALLDATETIME", K::kDate}, {"DECIMAL", K::kNumber}, {"DEC", K::kNumber},
      {"NUMERIC", K::kNumber},     {"FLOAT", K::kNumber},   {"REAL", K::kNumber},
      {"INT", K::kNumber},         {"INTEGER", K::kNumber}, {"SMALLINT", K::kNumber},
      {"TINYINT", K::kNumber},     {"MONEY", K::kNumber},   {"SMALLMONEY", K::kNumber},
      {"TEXT", K::kLarge},         {"IMAGE", K::kLarge},    {"TIMESTAMP", K::kText},
      {"SYSNAME", K::kText}};
  return list;
}
inline const std::vector<tType>& sybase() {
  static const std::vector<tType> list = join(
      tsql(), {{"NCHAR", K::kText}, {"NVARCHAR", K::kText}, {"UNICHAR", K::kText}, {"UNIVARCHAR", K::kText}});
  return list;
}
// SQL Server 7.0 adds the Unicode types and uniqueidentifier.
inline const std::vector<tType>& sqlserver7() {
  static const std::vector<tType> list = join(
      tsql(),
      {{"NCHAR", K::kText}, {"NVARCHAR", K::kText}, {"NTEXT", K::kLarge}, {"UNIQUEIDENTIFIER", K::kText}});
  return list;
}
// SQL Server 2000 adds bigint and sql_variant.
inline const std::vector<tType>& sqlserver2000() {
  static const std::vector<tType> list =
      join(sqlserver7(), {{"BIGINT", K::kNumber}, {"SQL_VARIANT", K::kText}});
  return list;
}
// SQL Server 2005 adds xml, and (max) as the length of varchar, nvarchar and varbinary.
inline const std::vector<tType>& sqlserver2005() {
  static const std::vector<tType> list = join(sqlserver2000(), {{"XML", K::kLarge}});
  return list;
}
// SQL Anywhere (Adaptive Server Anywhere 9 SQL Reference, SQL Data Types).
inline const std::vector<tType>& anywhere() {
  static const std::vector<tType> list = {{"CHAR", K::kText},         {"CHARACTER", K::kText},
                                          {"VARCHAR", K::kText},      {"LONG VARCHAR", K::kLarge},
                                          {"TEXT", K::kLarge},        {"BIGINT", K::kNumber},
                                          {"INTEGER", K::kNumber},    {"INT", K::kNumber},
                                          {"SMALLINT", K::kNumber},   {"TINYINT", K::kNumber},
                                          {"DECIMAL", K::kNumber},    {"NUMERIC", K::kNumber},
                                          {"FLOAT", K::kNumber},      {"REAL", K::kNumber},
                                          {"DOUBLE", K::kNumber},     {"MONEY", K::kNumber},
                                          {"SMALLMONEY", K::kNumber}, {"DATE", K::kDate},
                                          {"TIME", K::kDate},         {"TIMESTAMP", K::kDate},
                                          {"DATETIME", K::kDate},     {"SMALLDATETIME", K::kDate},
                                          {"BIT", K::kLogical},       {"BINARY", K::kText},
                                          {"VARBINARY", K::kText},    {"LONG BINARY", K::kLarge},
                                          {"IMAGE", K::kLarge},       {"UNIQUEIDENTIFIER", K::kText}};
  return list;
}
// Oracle9i SQL Reference, Datatypes (the built-in and the ANSI names it accepts).
inline const std::vector<tType>& oracle() {
  static const std::vector<tType> list = {{"CHAR", K::kText},      {"VARCHAR2", K::kText},
                                          {"VARCHAR", K::kText},   {"NCHAR", K::kText},
                                          {"NVARCHAR2", K::kText}, {"NUMBER", K::kNumber},
                                          {"FLOAT", K::kNumber},   {"INTEGER", K::kNumber},
                                          {"INT", K::kNumber},     {"SMALLINT", K::kNumber},
                                          {"DECIMAL", K::kNumber}, {"NUMERIC", K::kNumber},
                                          {"REAL", K::kNumber},    {"DOUBLE PRECISION", K::kNumber},
                                          {"DATE", K::kDate},      {"TIMESTAMP", K::kDate},
                                          {"LONG", K::kLarge},     {"RAW", K::kText},
                                          {"LONG RAW", K::kLarge}, {"CLOB", K::kLarge},
                                          {"NCLOB", K::kLarge},    {"BLOB", K::kLarge},
                                          {"BFILE", K::kLarge},    {"ROWID", K::kText},
                                          {"UROWID", K::kText}};
  return list;
}
// DB2 UDB SQL Reference (V8), Data types; DB2 for i shares them and adds BINARY and VARBINARY.
inline const std::vector<tType>& db2() {
  static const std::vector<tType> list = {
      {"SMALLINT", K::kNumber}, {"INTEGER", K::kNumber},     {"INT", K::kNumber},
      {"BIGINT", K::kNumber},   {"DECIMAL", K::kNumber},     {"DEC", K::kNumber},
      {"NUMERIC", K::kNumber},  {"REAL", K::kNumber},        {"DOUBLE", K::kNumber},
      {"FLOAT", K::kNumber},    {"CHAR", K::kText},          {"CHARACTER", K::kText},
      {"VARCHAR", K::kText},    {"LONG VARCHAR", K::kLarge}, {"CLOB", K::kLarge},
      {"GRAPHIC", K::kText},    {"VARGRAPHIC", K::kText},    {"LONG VARGRAPHIC", K::kLarge},
      {"DBCLOB", K::kLarge},    {"BLOB", K::kLarge},         {"DATE", K::kDate},
      {"TIME", K::kDate},       {"TIMESTAMP", K::kDate},     {"DATALINK", K::kText}};
  return list;
}
inline const std::vector<tType>& as400() {
  static const std::vector<tType> list =
      join(db2(), {{"BINARY", K::kText}, {"VARBINARY", K::kText}, {"ROWID", K::kText}});
  return list;
}
// Informix Guide to SQL: Reference, Data Types (a DATETIME's qualifier is not part of the name).
inline const std::vector<tType>& informix() {
  static const std::vector<tType> list = {{"CHAR", K::kText},         {"CHARACTER", K::kText},
                                          {"VARCHAR", K::kText},      {"NCHAR", K::kText},
                                          {"NVARCHAR", K::kText},     {"LVARCHAR", K::kText},
                                          {"TEXT", K::kLarge},        {"BYTE", K::kLarge},
                                          {"SMALLINT", K::kNumber},   {"INTEGER", K::kNumber},
                                          {"INT", K::kNumber},        {"INT8", K::kNumber},
                                          {"SERIAL", K::kNumber},     {"SERIAL8", K::kNumber},
                                          {"DECIMAL", K::kNumber},    {"DEC", K::kNumber},
                                          {"NUMERIC", K::kNumber},    {"MONEY", K::kNumber},
                                          {"SMALLFLOAT", K::kNumber}, {"REAL", K::kNumber},
                                          {"FLOAT", K::kNumber},      {"DOUBLE PRECISION", K::kNumber},
                                          {"DATE", K::kDate},         {"DATETIME", K::kDate},
                                          {"INTERVAL", K::kDate},     {"BOOLEAN", K::kLogical},
                                          {"BLOB", K::kLarge},        {"CLOB", K::kLarge}};
  return list;
}
// MaxDB 7.6 SQL Reference, Data Type (LONG and CHAR take a code attribute: ASCII, BYTE, UNICODE).
inline const std::vector<tType>& maxdb() {
  static const std::vector<tType> list = {
      {"CHAR", K::kText},          {"CHARACTER", K::kText}, {"VARCHAR", K::kText},    {"LONG", K::kLarge},
      {"LONG VARCHAR", K::kLarge}, {"FIXED", K::kNumber},   {"DECIMAL", K::kNumber},  {"FLOAT", K::kNumber},
      {"INT", K::kNumber},         {"INTEGER", K::kNumber}, {"SMALLINT", K::kNumber}, {"DATE", K::kDate},
      {"TIME", K::kDate},          {"TIMESTAMP", K::kDate}, {"BOOLEAN", K::kLogical}};
  return list;
}
// Microsoft Jet SQL Reference, Data Types (the Jet names and the ANSI synonyms it reads).
inline const std::vector<tType>& jet() {
  static const std::vector<tType> list = {{"TEXT", K::kText},
                                          {"CHAR", K::kText},
                                          {"VARCHAR", K::kText},
                                          {"MEMO", K::kLarge},
                                          {"BYTE", K::kNumber},
                                          {"INTEGER", K::kNumber},
                                          {"SMALLINT", K::kNumber},
                                          {"LONG", K::kNumber},
                                          {"INT", K::kNumber},
                                          {"COUNTER", K::kNumber},
                                          {"AUTOINCREMENT", K::kNumber},
                                          {"SINGLE", K::kNumber},
                                          {"REAL", K::kNumber},
                                          {"DOUBLE", K::kNumber},
                                          {"FLOAT", K::kNumber},
                                          {"CURRENCY", K::kNumber},
                                          {"MONEY", K::kNumber},
                                          {"DECIMAL", K::kNumber},
                                          {"NUMERIC", K::kNumber},
                                          {"DATETIME", K::kDate},
                                          {"DATE", K::kDate},
                                          {"YESNO", K::kLogical},
                                          {"BIT", K::kLogical},
                                          {"BINARY", K::kText},
                                          {"VARBINARY", K::kText},
                                          {"LONGBINARY", K::kLarge},
                                          {"IMAGE", K::kLarge},
                                          {"GUID", K::kText}};
  return list;
}
// The one-letter field types of the xBase systems.
inline const std::vector<tType>& dbase3() {
  static const std::vector<tType> list = {
      {"C", K::kText}, {"N", K::kNumber}, {"D", K::kDate}, {"L", K::kLogical}, {"M", K::kLarge}};
  return list;
}
// dBASE IV adds F; dBASE 5.0 for Windows B (binary) and G (OLE).
inline const std::vector<tType>& dbase5() {
  static const std::vector<tType> list =
      join(dbase3(), {{"F", K::kNumber}, {"B", K::kLarge}, {"G", K::kLarge}});
  return list;
}
inline const std::vector<tType>& foxpro() {
  static const std::vector<tType> list = join(dbase3(), {{"F", K::kNumber}, {"G", K::kLarge}});
  return list;
}
// Visual FoxPro adds T (datetime), I, B (double), Y (currency) and P (picture); VFP 9 V, Q and W.
inline const std::vector<tType>& vfp() {
  static const std::vector<tType> list = join(foxpro(), {{"T", K::kDate},
                                                         {"I", K::kNumber},
                                                         {"B", K::kNumber},
                                                         {"Y", K::kNumber},
                                                         {"V", K::kText},
                                                         {"Q", K::kLarge},
                                                         {"W", K::kLarge},
                                                         {"P", K::kLarge}});
  return list;
}
}  // namespace types

inline const std::vector<tDdlRules>& ddl_rules() {
  using types::K;
  const std::vector<std::string> stamps = {"TIMESTAMP", "DATETIME"};
  // MariaDB 10.2.1 and later take the insert's date or time on any date or time column (tried on
  // MariaDB 10.11: DATE DEFAULT CURRENT_TIMESTAMP, TIME DEFAULT CURRENT_DATE).
  const std::vector<std::string> dates = {"DATE", "TIME", "DATETIME", "TIMESTAMP"};
  const std::vector<std::string> mysqlLarge = {"TINYBLOB", "BLOB", "MEDIUMBLOB", "LONGBLOB",
                                               "TINYTEXT", "TEXT", "MEDIUMTEXT", "LONGTEXT"};
  // Firebird and InterBase: DEFAULT takes a literal, NULL or a context variable, never an
  // expression; 'NOW' and 'TODAY' are string literals the date types convert.
  const std::vector<tDefaultWord> ibWords1 = {{"USER", {}},
                                              {"CURRENT_USER", {}},
                                              {"CURRENT_ROLE", {}},
                                              {"CURRENT_DATE", {"DATE"}},
                                              {"CURRENT_TIMESTAMP", {"DATE"}}};
  const std::vector<tDefaultWord> ibWords3 = {{"USER", {}},
                                              {"CURRENT_USER", {}},
                                              {"CURRENT_ROLE", {}},
                                              {"CURRENT_DATE", {"DATE", "TIMESTAMP"}},
                                              {"CURRENT_TIME", {"TIME", "TIMESTAMP"}},
                                              {"CURRENT_TIMESTAMP", {"TIMESTAMP", "DATE", "TIME"}}};
  // Transact-SQL: DEFAULT constant_expression: a constant, NULL, a niladic or system function.
  const std::vector<tDefaultWord> tsqlWords = {{"CURRENT_TIMESTAMP", {"DATETIME", "SMALLDATETIME"}},
                                               {"USER", {}},
                                               {"CURRENT_USER", {}},
                                               {"SESSION_USER", {}},
                                               {"SYSTEM_USER", {}}};
  const std::vector<tDefaultWord> db2Words = {{"CURRENT DATE", {"DATE"}},
                                              {"CURRENT_DATE", {"DATE"}},
                                              {"CURRENT TIME", {"TIME"}},
                                              {"CURRENT_TIME", {"TIME"}},
                                              {"CURRENT TIMESTAMP", {"TIMESTAMP"}},
                                              {"CURRENT_TIMESTAMP", {"TIMESTAMP"}},
                                              {"USER", {}},
                                              {"CURRENT USER", {}}};
  static const std::vector<tDdlRules> rows = {
      {"MYSQL",
       tCheck::kIgnored,
       types::mysql(),
       {"UNSIGNED", "ZEROFILL"},
       true,
       {{"CURRENT_TIMESTAMP", {"TIMESTAMP"}}},
       false,
       mysqlLarge,
       "MySQL 4.1 Reference Manual, CREATE TABLE (CHECK is parsed and ignored by all storage engines); "
       "Data Type Default Values (a constant, CURRENT_TIMESTAMP on a TIMESTAMP; BLOB and TEXT take no "
       "default)"},
      // The set targets MySQL 5.x and MariaDB; its scripts run on MariaDB 10.11. MariaDB 10.2.1
      // enforces CHECK and takes expression defaults and defaults on BLOB and TEXT; MySQL before
      // 8.0.16 parses CHECK and ignores it, and before 8.0.13 takes only constants (and
      // CURRENT_TIMESTAMP on TIMESTAMP, from 5.6.5 on DATETIME too) and no BLOB or TEXT default.
      // The templates write the CHECKs and the defaults of the model as MariaDB reads them (on
      // MariaDB 10.11: TEXT and BLOB defaults and expression defaults taken, '0x10' on an INT
      // refused).
      {"MYSQL 5",
       tCheck::kEnforced,
       types::mysql(),
       {"UNSIGNED", "ZEROFILL"},
       true,
       {{"CURRENT_TIMESTAMP", dates}, {"CURRENT_DATE", dates}, {"NOW", dates}},
       true,
       {},
       "MariaDB Knowledge Base, CONSTRAINT (CHECK enforced from 10.2.1), CREATE TABLE: DEFAULT "
       "(expressions, BLOB and TEXT defaults from 10.2.1); dev.mysql.com, CHECK Constraints (parsed "
       "and ignored before 8.0.16), Data Type Default Values"},
      {"FIREBIRD",
       tCheck::kEnforced,
       types::interbase1(),
       {},
       true,
       ibWords1,
       false,
       {},
       "Firebird 2.5 Language Reference, CREATE TABLE: DEFAULT {literal | NULL | context variable}; "
       "Data Types (dialect 1: DATE holds a timestamp)"},
      {"FIREBIRD (DIALECT 3)",
       tCheck::kEnforced,
       types::firebird3(),
       {},
       true,
       ibWords3,
       false,
       {},
       "Firebird 3.0 Language Reference, 5.4 CREATE TABLE: DEFAULT {literal | NULL | context "
       "variable}; 3 Data Types"},
      {"INTERBASE",
       tCheck::kEnforced,
       types::interbase1(),
       {},
       true,
       ibWords1,
       false,
       {},
       "InterBase 6 Language Reference, CREATE TABLE: DEFAULT {literal | NULL | USER}; Data Types"},
      {"INTERBASE 6 DIALECT 1",
       tCheck::kEnforced,
       types::interbase1(),
       {},
       true,
       ibWords1,
       false,
       {},
       "InterBase 6 Language Reference, CREATE TABLE; Data Definition Guide, dialect 1 DATE"},
      {"INTERBASE 6 DIALECT 3",
       tCheck::kEnforced,
       types::interbase3(),
       {},
       true,
       ibWords3,
       false,
       {},
       "InterBase 6 Language Reference, CREATE TABLE; docwiki.embarcadero.com, Default Clauses "
       "(CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP)"},
      {"INTERBASE (DIALECT 3)",
       tCheck::kEnforced,
       types::interbase3(),
       {},
       true,
       ibWords3,
       false,
       {},
       "InterBase 6 Language Reference, CREATE TABLE; docwiki.embarcadero.com, Default Clauses"},
      {"SQL SERVER",
       tCheck::kEnforced,
       types::tsql(),
       {},
       true,
       tsqlWords,
       true,
       {"TIMESTAMP"},
       "SQL Server 6.5 Transact-SQL Reference, CREATE TABLE: DEFAULT constant_expression, none on a "
       "timestamp column; Datatypes"},
      {"SQL SERVER 7",
       tCheck::kEnforced,
       types::sqlserver7(),
       {},
       true,
       tsqlWords,
       true,
       {"TIMESTAMP"},
       "SQL Server 7.0 Books Online, CREATE TABLE; Data Types (nchar, nvarchar, ntext, uniqueidentifier)"},
      {"SQL SERVER 2000",
       tCheck::kEnforced,
       types::sqlserver2000(),
       {},
       true,
       tsqlWords,
       true,
       {"TIMESTAMP"},
       "SQL Server 2000 Books Online, CREATE TABLE; Data Types (bigint, sql_variant)"},
      {"SQL SERVER 2005",
       tCheck::kEnforced,
       types::sqlserver2005(),
       {},
       true,
       tsqlWords,
       true,
       {"TIMESTAMP"},
       "SQL Server 2005 Books Online, CREATE TABLE; char and varchar: n from 1 to 8000, or max; xml"},
      {"SYBASE",
       tCheck::kEnforced,
       types::sybase(),
       {},
       true,
       tsqlWords,
       true,
       {"TIMESTAMP"},
       "Adaptive Server Enterprise 12.5 Reference Manual, create table: default constant_expression | "
       "user | null; System and User-Defined Datatypes"},
      {"SQL ANYWHERE",
       tCheck::kEnforced,
       types::anywhere(),
       {},
       true,
       {{"CURRENT DATE", {"DATE", "TIMESTAMP", "DATETIME"}},
        {"CURRENT TIME", {"TIME", "TIMESTAMP"}},
        {"CURRENT TIMESTAMP", {"TIMESTAMP", "DATETIME", "DATE"}},
        {"CURRENT USER", {}},
        {"USER", {}},
        {"AUTOINCREMENT", {}},
        {"TIMESTAMP", {"TIMESTAMP", "DATETIME"}}},
       true,
       {},
       "Adaptive Server Anywhere SQL Reference, CREATE TABLE: default-value (special values, "
       "constants, (constant-expression)); SQL Data Types"},
      {"ORACLE",
       tCheck::kEnforced,
       types::oracle(),
       {},
       true,
       {{"SYSDATE", {"DATE", "TIMESTAMP"}},
        {"SYSTIMESTAMP", {"DATE", "TIMESTAMP"}},
        {"CURRENT_DATE", {"DATE", "TIMESTAMP"}},
        {"CURRENT_TIMESTAMP", {"DATE", "TIMESTAMP"}},
        {"USER", {}}},
       true,
       {},
       "Oracle9i SQL Reference, CREATE TABLE: DEFAULT expr (no column, no sequence); Datatypes"},
      {"DB2",
       tCheck::kEnforced,
       types::db2(),
       {},
       true,
       db2Words,
       false,
       {},
       "DB2 UDB SQL Reference, CREATE TABLE: default-clause (constant, datetime or user special "
       "register, NULL, cast function; a datetime register only for a column of its type); Data Types"},
      {"INFORMIX",
       tCheck::kEnforced,
       types::informix(),
       {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "FRACTION", "TO"},
       true,
       {{"TODAY", {"DATE"}}, {"CURRENT", {"DATETIME"}}, {"USER", {}}, {"SITENAME", {}}, {"DBSERVERNAME", {}}},
       false,
       {"SERIAL", "SERIAL8", "TEXT", "BYTE"},
       "Informix Guide to SQL: Syntax, DEFAULT clause of CREATE TABLE (literal, NULL, USER, CURRENT, "
       "TODAY, SITENAME, DBSERVERNAME; none on SERIAL, only NULL on TEXT and BYTE); Guide to SQL: "
       "Reference, Data Types"},
      {"MAXDB",
       tCheck::kEnforced,
       types::maxdb(),
       {"ASCII", "BYTE", "UNICODE"},
       true,
       {{"DATE", {"DATE"}},
        {"TIME", {"TIME"}},
        {"TIMESTAMP", {"TIMESTAMP"}},
        {"USER", {"CHAR", "CHARACTER", "VARCHAR"}},
        {"USERGROUP", {"CHAR", "CHARACTER", "VARCHAR"}},
        {"SERIAL", {"INTEGER", "INT", "SMALLINT", "FIXED"}},
        {"TRUE", {"BOOLEAN"}},
        {"FALSE", {"BOOLEAN"}},
        {"UTCDATE", {"TIMESTAMP"}},
        {"TRANSACTION", {}},
        {"SYSDBA", {"CHAR", "CHARACTER", "VARCHAR"}},
        {"UID", {}}},
       false,
       {},
       "MaxDB 7.6 SQL Reference, DEFAULT Specification (help.sap.com: literal, NULL, USER, USERGROUP "
       "and SYSDBA of a CHAR or VARCHAR column, DATE, TIME and TIMESTAMP each only of a column of that "
       "type, SERIAL, TRUE, FALSE ...); Data Type"},
      {"AS400",
       tCheck::kEnforced,
       types::as400(),
       {},
       true,
       db2Words,
       false,
       {},
       "DB2 for i SQL Reference, CREATE TABLE: default-clause; Data types"},
      // Jet 4.0 reads CHECK and DEFAULT only in its ANSI-92 mode (the OLE DB provider; the Access
      // ODBC driver with ExtendedAnsiSQL); the Access query window refuses both. The set writes the
      // defaults and leaves the checks out, with a line in the messages window.
      {"JET",
       tCheck::kEnforced,
       types::jet(),
       {},
       true,
       {},
       true,
       {},
       "Microsoft Jet 4.0 SQL Reference, CREATE TABLE, CONSTRAINT: CHECK and DEFAULT through the Jet "
       "OLE DB provider (Microsoft Knowledge Base Q201888, How to Create a Jet CHECK Constraint); "
       "SQL Data Types"},
      {"VFP",
       tCheck::kEnforced,
       types::vfp(),
       {},
       true,
       {},
       true,
       {},
       "Visual FoxPro 9 Help, CREATE TABLE - SQL Command (learn.microsoft.com, vfphelp.com): CHECK "
       "lExpression [ERROR ...], DEFAULT eExpression (tables of a database); FieldType letters"},
      {"FOXPRO",
       tCheck::kNone,
       types::foxpro(),
       {},
       false,
       {},
       false,
       {},
       "FoxPro 2.6 Language Reference, CREATE TABLE - SQL: field names, types and widths only"},
      {"DBASE",
       tCheck::kNone,
       types::dbase5(),
       {},
       false,
       {},
       false,
       {},
       "dBASE 5.0 for Windows Language Reference, CREATE ... FROM a structure-extended table "
       "(dbase.com help, CREATE...STRUCTURE EXTENDED); field types C N F D L M, B and G (OLE) "
       "from dBASE 5 (dbase.com help, Field types)"},
      {"DBASE III",
       tCheck::kNone,
       types::dbase3(),
       {},
       false,
       {},
       false,
       {},
       "dBASE III PLUS Reference, CREATE ... FROM, field types C N D L M"},
      {"CLIPPER",
       tCheck::kNone,
       types::dbase3(),
       {},
       false,
       {},
       false,
       {},
       "CA-Clipper 5.2 Reference (Norton Guide), DBCREATE() structure array and CREATE FROM: "
       "field types C N D L M"},
  };
  return rows;
}

inline const tDdlRules* ddl_rules_of(const std::string& dbms) {
  for (const tDdlRules& row : ddl_rules())
    if (dbms == row.dbms) return &row;
  return nullptr;
}

// The text from at to the end of the balanced parenthesis opening there.
inline std::size_t balanced_end(const std::string& text, std::size_t at) {
  int depth = 0;
  char quote = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"')
      quote = c;
    else if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return i + 1;
  }
  return text.size();
}

// A type as written ("TINYINT(30) UNSIGNED", "DATETIME YEAR TO SECOND", "C(10)") reduced to its
// name: lengths taken off, attribute words dropped, blanks made single, upper case. lengths
// gets what stood in its parentheses.
inline std::string type_name(const std::string& written, const tDdlRules& rules,
                             std::vector<std::string>& lengths) {
  std::string plain;
  for (std::size_t at = 0; at < written.size();) {
    if (written[at] == '(') {
      const std::size_t end = balanced_end(written, at);
      lengths.push_back(written.substr(at + 1, end - at - 2));
      plain += ' ';
      at = end;
      continue;
    }
    // The parenthesis closing an xBase field list stands on its last field's line; a user
    // type's name may be quoted.
    if (written[at] == ')' || written[at] == '"' || written[at] == '`' || written[at] == '[' ||
        written[at] == ']') {
      ++at;
      continue;
    }
    plain += written[at++];
  }
  std::istringstream words(upper(plain));
  std::string name;
  for (std::string word; words >> word;) {
    if (std::find(rules.attributes.begin(), rules.attributes.end(), word) != rules.attributes.end()) continue;
    name += (name.empty() ? "" : " ") + word;
  }
  return name;
}

// A column definition's type text and the rest after it: the type runs to the first word that
// begins a column's attributes, or a comma outside parentheses.
inline void split_column(const std::string& text, std::string& type, std::string& rest) {
  static const std::regex stop(
      R"(^(NOT|NULL|DEFAULT|CHECK|PRIMARY|UNIQUE|REFERENCES|CONSTRAINT|COLLATE|IDENTITY|AUTO_INCREMENT|AUTOINC|ERROR)\b)",
      std::regex::icase);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '(') {
      at = balanced_end(text, at);
      continue;
    }
    if (text[at] == ',') break;
    const bool wordStart = std::isalpha(static_cast<unsigned char>(text[at])) != 0 &&
                           (at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1])) != 0);
    if (wordStart && std::regex_search(text.substr(at, 20), stop)) break;
    ++at;
  }
  type = text.substr(0, at);
  rest = text.substr(at);
}

// The violations of one column: its type among the system's, no length of 0, and its DEFAULT
// one the system takes on that type.
inline void check_column(const tDdlRules& rules, tScriptState& state, const std::string& column,
                         const std::string& typeText, const std::string& rest,
                         std::vector<std::string>& found) {
  static const std::regex zero(R"(\s*0+\s*(,.*)?)");
  static const std::regex defaultWord(R"(\bDEFAULT\s+)", std::regex::icase);
  static const std::regex notNullWords(R"(\bNOT\s+NULL\b)", std::regex::icase);
  static const std::regex nullValue(R"(^(NULL|\.NULL\.)(?![\w.]))", std::regex::icase);
  static const std::regex number(R"(^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?(?![\w.]))");
  static const std::regex hexNumber(R"(^0[xX][0-9A-Fa-f]+\b)");
  std::vector<std::string> lengths;
  const std::string type = type_name(typeText, rules, lengths);
  // A changed column may name only its null rule or default ("MODIFY x NOT NULL").
  if (type.empty()) return;
  const tType* known = nullptr;
  for (const tType& entry : rules.types)
    if (type == entry.name) known = &entry;
  // A domain or user type the script made is checked where it is made.
  ++state.columns;
  if (known == nullptr && state.userTypes.count(type) != 0) return;
  if (known == nullptr) {
    found.push_back("the column " + column + " has the type " + type + ", which the system does not list");
    return;
  }
  for (const std::string& length : lengths)
    if (std::regex_match(length, zero))
      found.push_back("the column " + column + " has the length 0 (" + typeText + ")");

  std::smatch match;
  if (!std::regex_search(rest, match, defaultWord)) return;
  if (!rules.defaults) {
    found.push_back("the column " + column +
                    " has a DEFAULT, which the system's table definition does not take");
    return;
  }
  const std::string value = rest.substr(static_cast<std::size_t>(match.position(0) + match.length(0)));
  const bool notNull = std::regex_search(rest, notNullWords);
  auto on_type = [&](const std::vector<std::string>& allowed) {
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), type) != allowed.end();
  };
  if (std::regex_search(value, nullValue)) {
    if (notNull) found.push_back("the NOT NULL column " + column + " has the default NULL");
    return;
  }
  if (std::find(rules.noDefault.begin(), rules.noDefault.end(), type) != rules.noDefault.end()) {
    found.push_back("the column " + column + " of the type " + type +
                    " has a default, which that type does not take");
    return;
  }
  if (value[0] == '\'' || value[0] == '"') {
    if (known->kind == tKind::kNumber)
      found.push_back("the numeric column " + column + " has a quoted default (numbers are written bare)");
    return;
  }
  if (std::regex_search(value, number) || std::regex_search(value, hexNumber)) return;
  // A keyword or function the system names (CURRENT_TIMESTAMP, CURRENT DATE, TODAY), the longest first.
  const std::string head = upper(value.substr(0, 40));
  const tDefaultWord* word = nullptr;
  for (const tDefaultWord& entry : rules.defaultWords) {
    const std::string name = entry.word;
    if (head.compare(0, name.size(), name) != 0) continue;
    const char after = head.size() > name.size() ? head[name.size()] : ' ';
    if (std::isalnum(static_cast<unsigned char>(after)) != 0 || after == '_') continue;
    if (word == nullptr || name.size() > std::string(word->word).size()) word = &entry;
  }
  if (word != nullptr) {
    if (!on_type(word->types))
      found.push_back("the column " + column + " of the type " + type + " has the default " + word->word +
                      ", which the system takes only on " + ::testing::PrintToString(word->types));
    return;
  }
  if (!rules.defaultExpressions)
    found.push_back("the column " + column + " has the default " +
                    value.substr(0, value.find_first_of(",\n")) +
                    ", which is neither a literal nor a keyword the system takes");
}

// The columns a statement defines (a CREATE TABLE's, an ALTER TABLE's added or changed one, an xBase
// structure's fields), each checked; and CHECK where the system has none or ignores it.
inline void check_definitions(const tDdlRules& rules, const std::string& statement, tScriptState& state,
                              std::vector<std::string>& found) {
  static const std::string name = R"(("[^"]+"|\[[^\]]+\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_$#]*))";
  static const std::regex tableHead(R"(^\s*(CREATE|ALTER)\s+TABLE\b)", std::regex::icase);
  static const std::regex checkWord(R"(\bCHECK\b)", std::regex::icase);
  static const std::regex createTable(R"(^\s*CREATE\s+TABLE\s+[^(]*\()", std::regex::icase);
  static const std::regex column(std::string(R"(^\s+\(?\s*)") + name + R"(\s+([\s\S]*)$)");
  std::smatch match;
  const bool table = std::regex_search(statement, tableHead);
  if (table && rules.check != tCheck::kEnforced && std::regex_search(statement, checkWord))
    found.push_back(rules.check == tCheck::kNone
                        ? "a CHECK, which the system's table definition does not take"
                        : "a CHECK, which the system reads and ignores");
  auto column_words = [](const std::string& first) {
    const std::string word = upper(first);
    return word == "CONSTRAINT" || word == "PRIMARY" || word == "UNIQUE" || word == "CHECK" ||
           word == "FOREIGN" || word == "INDEX" || word == "KEY" || word == "DEFAULT";
  };
  if (std::regex_search(statement, createTable)) {
    std::istringstream lines(statement);
    std::string line;
    std::getline(lines, line);  // the head
    while (std::getline(lines, line)) {
      std::smatch columnMatch;
      if (!std::regex_search(line, columnMatch, column) || column_words(columnMatch[1].str())) continue;
      std::string type, rest;
      split_column(columnMatch[2].str(), type, rest);
      bool quoted = false;
      check_column(rules, state, bare_name(columnMatch[1].str(), quoted), type, rest, found);
    }
  }
  static const std::regex added(std::string(R"(^\s*ALTER\s+TABLE\s+)") + name +
                                    R"(\s+(?:ADD|MODIFY|ALTER\s+COLUMN)\s+(?:COLUMN\s+)?\(?\s*)" + name +
                                    R"(\s+([\s\S]*)$)",
                                std::regex::icase);
  if (std::regex_search(statement, match, added) && !column_words(match[2].str())) {
    // DB2's ALTER COLUMN: SET DATA TYPE t, or SET/DROP a default or null rule.
    static const std::regex dataType(R"(^SET\s+DATA\s+TYPE\s+)", std::regex::icase);
    static const std::regex setOrDrop(R"(^(SET|DROP)\b)", std::regex::icase);
    std::string text = std::regex_replace(match[3].str(), dataType, "");
    if (std::regex_search(text, setOrDrop)) text.clear();
    std::string type, rest;
    split_column(text, type, rest);
    bool quoted = false;
    check_column(rules, state, bare_name(match[2].str(), quoted), type, rest, found);
  }
  // Domains and user types: their base type is checked as a column's would be.
  static const std::regex domain(std::string(R"(^\s*CREATE\s+(?:DOMAIN|DATATYPE|DISTINCT\s+TYPE)\s+)") +
                                     name + R"(\s+(?:AS\s+)?([\s\S]*)$)",
                                 std::regex::icase);
  static const std::regex addType(R"(^\s*EXEC\s+sp_addtype\s+N?'(\w+)',\s*N?'([^']+)')", std::regex::icase);
  if (std::regex_search(statement, match, domain) || std::regex_search(statement, match, addType)) {
    bool quoted = false;
    const std::string typeName = bare_name(match[1].str(), quoted);
    std::string type, rest;
    split_column(match[2].str(), type, rest);
    check_column(rules, state, "of the type " + typeName, type, rest, found);
    state.userTypes.insert(upper(typeName));
  }
  // xBase structures: a structure-extended row, a DBCREATE() array entry.
  static const std::regex fieldRow(R"rx(FIELD_NAME WITH "(\w+)", FIELD_TYPE WITH "(\w+)")rx");
  static const std::regex arrayEntry(R"rx(\{"(\w+)",\s*"(\w+)",\s*\d+)rx");
  for (const std::regex* form : {&fieldRow, &arrayEntry})
    for (auto it = std::sregex_iterator(statement.begin(), statement.end(), *form);
         it != std::sregex_iterator(); ++it)
      check_column(rules, state, (*it)[1].str(), (*it)[2].str(), "", found);
}

// Whether the keys make a cycle, or reach a table from another by two paths.
inline bool paths_clash(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::map<std::string, std::vector<std::string>> out;
  std::set<std::string> tables;
  for (const auto& [parent, child] : keys) {
    out[parent].push_back(child);
    tables.insert(parent);
  }
  for (const std::string& start : tables) {
    std::set<std::string> seen;
    std::vector<std::string> stack{start};
    while (!stack.empty()) {
      const std::string table = stack.back();
      stack.pop_back();
      for (const std::string& child : out[table]) {
        if (child == start || !seen.insert(child).second) return true;
        stack.push_back(child);
      }
    }
  }
  return false;
}

// The violations of one statement.
inline std::vector<std::string> check_statement(const tLimits& limits, const std::string& statement,
                                                tScriptState& state) {
  std::vector<std::string> found;
  static const std::string name = R"(("[^"]+"|\[[^\]]+\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_$#]*))";
  auto check_name = [&](const std::string& written, const char* what, int length = 0) {
    bool quoted = false;
    const std::string bare = bare_name(written, quoted);
    if (length == 0) length = limits.nameLength;
    if (static_cast<int>(bare.size()) > length)
      found.push_back(std::string(what) + " " + bare + " is longer than " + std::to_string(length));
    if (!quoted && limits.plainNames && common_reserved().count(upper(bare)) != 0)
      found.push_back(std::string(what) + " " + bare + " is a reserved word written plain");
  };
  std::smatch match;
  // Object names after the statement's head.
  static const std::regex headName(
      std::string(
          R"(^\s*CREATE\s+(?:UNIQUE\s+|CANDIDATE\s+)?(?:TABLE|INDEX|VIEW|TRIGGER|SEQUENCE|GENERATOR|PROCEDURE|FUNCTION)\s+)") +
          name,
      std::regex::icase);
  const int keyLength = limits.keyLength > 0 ? limits.keyLength : limits.nameLength;
  const int columnLength = limits.columnLength > 0 ? limits.columnLength : limits.nameLength;
  if (std::regex_search(statement, match, headName)) {
    const bool key = std::regex_search(
        statement,
        std::regex(R"(^\s*CREATE\s+(?:UNIQUE\s+|CANDIDATE\s+)?(?:INDEX|TRIGGER)\b)", std::regex::icase));
    check_name(match[1].str(), "the object", key ? keyLength : 0);
  }
  static const std::regex constraintName(std::string(R"(\bCONSTRAINT\s+)") + name, std::regex::icase);
  for (auto it = std::sregex_iterator(statement.begin(), statement.end(), constraintName);
       it != std::sregex_iterator(); ++it) {
    // Informix names a constraint after its definition: "ADD CONSTRAINT FOREIGN KEY ... CONSTRAINT n".
    const std::string word = upper((*it)[1].str());
    if (word == "FOREIGN" || word == "CHECK" || word == "UNIQUE" || word == "PRIMARY") continue;
    check_name((*it)[1].str(), "the constraint", keyLength);
  }

  // A CREATE TABLE's columns and their null rule.
  static const std::regex createTable(std::string(R"(^\s*CREATE\s+TABLE\s+)") + name + R"(\s*\()",
                                      std::regex::icase);
  if (std::regex_search(statement, match, createTable)) {
    bool quoted = false;
    const std::string table = upper(bare_name(match[1].str(), quoted));
    std::map<std::string, bool>& columns = state.nullable[table];
    static const std::regex column(std::string(R"(^\s+)") + name + R"(\s+[A-Za-z])");
    std::size_t lineStart = 0;
    while (lineStart < statement.size()) {
      std::size_t lineEnd = statement.find('\n', lineStart);
      if (lineEnd == std::string::npos) lineEnd = statement.size();
      const std::string line = statement.substr(lineStart, lineEnd - lineStart);
      lineStart = lineEnd + 1;
      std::smatch columnMatch;
      if (!std::regex_search(line, columnMatch, column)) continue;
      const std::string first = upper(columnMatch[1].str());
      if (first == "CONSTRAINT" || first == "PRIMARY" || first == "UNIQUE" || first == "CHECK" ||
          first == "FOREIGN" || first == "INDEX" || first == "KEY")
        continue;
      check_name(columnMatch[1].str(), "the column", columnLength);
      const bool notNull =
          std::regex_search(line, std::regex(R"(\bNOT\s+NULL\b|\bPRIMARY\s+KEY\b)", std::regex::icase));
      columns[upper(bare_name(columnMatch[1].str(), quoted))] = !notNull;
    }
    // Its UNIQUE constraints over nullable columns.
    if (!limits.uniqueOverNullable) {
      static const std::regex unique(R"(\bUNIQUE\s*\(([^)]*)\))", std::regex::icase);
      for (auto it = std::sregex_iterator(statement.begin(), statement.end(), unique);
           it != std::sregex_iterator(); ++it) {
        std::string list = (*it)[1].str();
        std::size_t at = 0;
        while (at <= list.size()) {
          std::size_t comma = list.find(',', at);
          if (comma == std::string::npos) comma = list.size();
          std::string item = list.substr(at, comma - at);
          item.erase(0, item.find_first_not_of(" \t\n"));
          item.erase(item.find_last_not_of(" \t\n") + 1);
          const std::string key = upper(bare_name(item, quoted));
          if (columns.count(key) != 0 && columns[key])
            found.push_back("UNIQUE over the nullable column " + item + " of " + table);
          at = comma + 1;
        }
      }
    }
  }

  // Declared rules of a foreign key, and those of a table referring to itself.
  static const std::regex foreignKey(
      std::string(R"(^\s*ALTER\s+TABLE\s+)") + name + R"([\s\S]*?\bREFERENCES\s+)" + name + R"([\s\S]*)",
      std::regex::icase);
  if (std::regex_search(statement, match, foreignKey)) {
    bool quoted = false;
    const bool self = upper(bare_name(match[1].str(), quoted)) == upper(bare_name(match[2].str(), quoted));
    const bool acts = std::regex_search(
        statement,
        std::regex(R"(\bON\s+(DELETE|UPDATE)\s+(CASCADE|SET\s+NULL|SET\s+DEFAULT)\b)", std::regex::icase));
    if (acts && !limits.declaresRules) found.push_back("a declared ON DELETE / ON UPDATE action");
    if (acts && self && !limits.selfCascade)
      found.push_back("a cascading or setting rule on a table referring to itself");
    for (const char* event : {"DELETE", "UPDATE"}) {
      if (!std::regex_search(statement, std::regex(std::string(R"(\bON\s+)") + event +
                                                       R"(\s+(CASCADE|SET\s+NULL|SET\s+DEFAULT)\b)",
                                                   std::regex::icase)))
        continue;
      auto& keys = state.acting[event];
      keys.emplace_back(upper(bare_name(match[2].str(), quoted)), upper(bare_name(match[1].str(), quoted)));
      if (!limits.actingPaths && paths_clash(keys))
        found.push_back(std::string("an ON ") + event +
                        " rule that makes a cycle or a second path of acting keys");
    }
  }

  // Empty-string tests the system reads otherwise.
  if (limits.emptyIsNull && std::regex_search(statement, std::regex(R"((<>|!=|\^=|=)\s*''(?!'))")))
    found.push_back("a comparison with '', which is NULL here");
  if (limits.emptyAlwaysEqual && std::regex_search(statement, std::regex(R"((<>|!=|#|[^=<>!]=)\s*"")")))
    found.push_back("a comparison with \"\", which is always equal under SET EXACT OFF");
  if (const tDdlRules* rules = ddl_rules_of(limits.dbms)) check_definitions(*rules, statement, state, found);
  return found;
}

}  // namespace system_limits
