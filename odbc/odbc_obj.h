#pragma once
// tOdbcObj: the program's one gateway to databases reached through ODBC. It owns the ODBC
// environment (ODBC 2 behaviour) and up to 20 named connections, runs statements and script
// files on them, reads catalog answers and tells whether objects exist.
//
// Owner: the main window, through odbc_object() (made on first use, released at program end).
// Invariants: ConnectionNames and ConnectStrings always hold exactly kMaxConnections entries;
// slot n is in use exactly when Connections[n-1] is not null; a name is open at most once.
// Passwords live only in memory: in a slot's completed connect string, never in LastError, the
// messages window or the script log.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "odbc/odbc_api.h"

class tDataModel;
class tOdbcEchoWindow;
class tOdbcTypeList;
class tOdbcTableList;
class tOdbcColList;
class tOdbcPK;
class tOdbcIndexList;
class tOdbcRelList;
class tOdbcRelation;
class tOdbcCodeObjectList;
class tOdbcTriggerList;
class tOdbcConstraintList;
class tOdbcItemList;
class tOdbcObjectTypeList;
class tOdbcObjectTypeElementList;
class tOdbcRows;
struct tOdbcKeptRow;
struct tOwnerAndTable;
// The kinds of one table's rows that the readers of the MYSQL family take
// (odbc/odbc_catalog_batch.h).
enum class tShowRows : int;

// Whether an ODBC return code means the call did its work (a notice is no failure).
inline bool odbc_succeeded(SQLRETURN code) {
  return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO;
}

// Told once when a connection is about to close, while its handle still works (after its
// disconnect statements, before SQLDisconnect): whoever keeps statements on it drops them then.
class tOdbcCloseListener {
 public:
  virtual ~tOdbcCloseListener() = default;
  virtual void ConnectionClosing(const tStr& name, SQLHDBC connection) = 0;
};

// A catalog statement whose value places ('%s', quotes included) become parameter markers with
// the values bound to them, so that a name from outside reaches the server as data, never as
// statement text. The values live here until the statement has run.
class tBoundValues {
 public:
  // False when the statement has no place, or one that is not a whole quoted '%s'; markers
  // beyond the values get the empty text, as the text form fills them.
  bool Prepare(const std::string& code, const std::vector<tString>& values);
  bool Bind(SQLHSTMT statement);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  std::vector<std::string> values_;
  std::vector<SQLLEN> lengths_;
};

class tOdbcObj : public tClassX {
 public:
  static constexpr int32_t kMaxConnections = 20;
  static constexpr const char* kMissingValue = "@#^dalvo^#@";  // option column: leave alone
  static constexpr char kOptionSeparator = 22;

  tOdbcObj();
  ~tOdbcObj() override;
  tOdbcObj(const tOdbcObj&) = delete;
  tOdbcObj& operator=(const tOdbcObj&) = delete;

  // ---- Connections
  // Opens the named connection, or reuses it when it is open for the same user (compared
  // trimmed, any case) or no user is given. The connect string may be empty ("DSN=" + name);
  // user and password are appended, each braced when it holds a character that would end or
  // extend the string. The DBMS may be empty (the active model's). The model only decides the
  // VFP rule. After the connection is made, the DBMS's DATABASE/CONNECT statements run on it.
  bool Connect(const tStr& name, bool showWaitCursor, bool prompt, const tStr& user, const tStr& password,
               const tStr& connectString, const tStr& dbms, tDataModel* model);
  bool Disconnect(const tStr& name, const tStr& dbms);
  // The listeners of the close notice; a listener is told about every connection it outlives.
  void AddCloseListener(tOdbcCloseListener* listener);
  void RemoveCloseListener(tOdbcCloseListener* listener);
  void DisconnectAll();
  bool IsConnected(const tStr& name);
  // Whether the named open connection is gone: a diagnostic of class 08 was collected on it, or
  // its driver answers that the connection is dead. A long run asks after each step and stops at
  // once; the text is the diagnostic that told ("" when only the driver's answer did).
  bool ConnectionLost(const tStr& name);
  tTmpStr ConnectionLostText(const tStr& name);
  // The name of an open connection found lost so far (by a diagnostic of class 08 or by
  // ConnectionLost); "" when none is.
  tTmpStr LostConnectionName();
  SQLHDBC GetConnection(const tStr& name);
  int32_t FindConnection(const tStr& name);  // slot 1..20, 0 when the name is not open
  int32_t FindFreeSlot();                    // lowest free slot, 0 when all are taken
  // The value of one key of the named connection's completed connect string (the whole key
  // before "=", any case; a braced value comes back without its braces); empty when none.
  tTmpStr GetConnectParam(const tStr& name, const tStr& key);
  // Data-source names whose upper-cased name or driver description contains the filter.
  tStringList* GetDataSources(const tStr& filter);  // the caller owns it
  // Starts the data-source setup program over the window and waits for it; false (with the
  // reason in LastError) when it cannot be started.
  bool ManageDataSources(void* window);

  // ---- Statement services on a statement the caller allocated
  int32_t GetColumnCount(SQLHSTMT statement);
  tTmpStr GetColumnName(SQLHSTMT statement, int32_t column);
  tStringList* GetColumnNames(SQLHSTMT statement);  // the caller owns it
  int32_t FindColumn(SQLHSTMT statement, const tStr& name);
  bool DescribeColumn(SQLHSTMT statement, int32_t column, SQLSMALLINT& sqlType, SQLULEN& precision,
                      SQLSMALLINT& scale);
  long GetColumnLength(SQLHSTMT statement, int32_t column);
  bool IsColumnReadOnly(SQLHSTMT statement, int32_t column);
  SQLRETURN Prepare(SQLHSTMT statement, const tStr& text, bool clearParameters);
  // Binds a copy of the value as character data; the copy's buffer stays where it is until
  // ClearParameters. Trailing blanks are cut only for fixed-length CHAR parameters.
  SQLRETURN BindParameter(SQLHSTMT statement, int32_t number, const tStr& value, SQLSMALLINT sqlType,
                          SQLULEN precision, SQLSMALLINT scale, bool isNull);
  void ClearParameters();

  // ---- Statements and scripts
  // Runs a text of statements split at the separator (empty: the active model's BLOCK_SEP);
  // returns the code of the last statement sent. Not connected: SQL_ERROR, "not connected" in
  // LastError. Notices (SQL_SUCCESS_WITH_INFO) are success; their records stay in LastError.
  SQLRETURN Execute(const tStr& text, SQLHSTMT statement, const tStr& name, const tStr& separator,
                    bool stopAtFirstError, bool report);
  SQLRETURN ExecDirect(const tStr& text, SQLHSTMT statement);
  // Appends the pending diagnostics of the environment, the connection and the statement to
  // LastError; the code of the last SQLError call.
  SQLRETURN CollectErrors(const tStr& name, SQLHSTMT statement, SQLHDBC connection);
  tTmpStr GetSqlState(const tStr& name, SQLHSTMT statement, SQLHDBC connection);
  bool IsTruncated(SQLRETURN code, const tStr& name, SQLHSTMT statement, SQLHDBC connection);
  tTmpStr GetLogFileName();
  // The named connection's identifier quote (SQL_IDENTIFIER_QUOTE_CHAR); "" when its driver
  // quotes nothing or is not connected.
  tTmpStr GetIdentifierQuote(const tStr& name);
  // The identifier between the named connection's quotes, every quote inside doubled; as it
  // stands when the driver quotes nothing.
  tTmpStr QuoteIdentifier(const tStr& name, const tStr& identifier);
  // The system whose catalog statements and name templates serve on the named connection: the given one,
  // or none (the driver's catalog functions) when it is of the MYSQL family and the server is
  // not, whose SHOW statements and catalog queries that server would refuse (a model of the
  // MYSQL family reading a database of another system).
  tTmpStr CatalogDbms(const tStr& name, const tStr& dbms);
  // Whether a name goes into SQL text as it stands: [A-Za-z_][A-Za-z0-9_$]*.
  static bool IsPlainSqlName(const tStr& name);
  // A name as SQL text: a plain name bare (unless `always`), any other between `quote` with every
  // quote inside doubled. False, `quoted` untouched, for an empty name and for a name that needs
  // quotes when `quote` is empty. Every name that SQL text is built from goes through here.
  static bool QuoteSqlName(const tStr& quote, const tStr& name, tString& quoted, bool always = false);
  // The same with the named connection's identifier quote; the standard double quote while the
  // connection is not open (the text cannot run before it is).
  bool QuoteSqlNameFor(const tStr& name, const tStr& identifier, tString& quoted);
  // Transactions on a connection: whether it commits each statement (false when that cannot be
  // read), switching that, and ending the open transaction.
  bool GetAutoCommit(SQLHDBC connection, bool& on);
  bool SetAutoCommit(SQLHDBC connection, bool on);
  SQLRETURN EndTransaction(SQLHDBC connection, bool commit);
  // Runs a script file statement by statement; error mode 0 stops at the first failure, 1 asks,
  // any other goes on. `errorFound` is set on a failure and never cleared here.
  bool RunScriptFile(const tStr& name, const tStr& fileName, int32_t errorMode, bool& errorFound,
                     tOdbcEchoWindow* window, const tStr& separator);

  // ---- Catalog reading frame
  // The option text of the current row: name, char 22, trimmed value, char 22 per column.
  tTmpStr ReadOptionColumns(const tStr& optionList, SQLHSTMT statement, int32_t firstColumn);
  tOdbcTypeList* GetTypeInfo(const tStr& name);  // the caller owns it; null on failure
  // A text column of the current row read whole (every part of a long value), null as empty.
  // False when the driver refused the column.
  bool ReadText(SQLHSTMT statement, int32_t column, tString& text);

  // ---- Catalog readers. Each answers a new list (count zero, the caller takes it over) or null:
  // not connected (LastError empty), no template and no catalog function, or a failing statement
  // (its diagnostics in LastError). A table name may carry its owner ("owner.table"); an empty
  // owner is any owner ("%"). DBMS names that begin with MYSQL are read with SHOW statements.
  tOdbcTableList* GetTables(const tStr& name, const tStr& dbms, const tStr& userKey, const tStr& owner);
  tStringList* GetOwners(const tStr& name, const tStr& dbms);  // never null
  tTmpStr FindTableOwner(const tStr& name, const tStr& dbms, const tStr& tableName, const tStr& owner);
  tTmpStr FindCatalogTableName(const tStr& name, const tStr& dbms, const tStr& tableName, const tStr& owner);
  tOdbcColList* GetColumns(const tStr& tableName, const tStr& name, const tStr& dbms, const tStr& userKey);
  // Columns whose counter flag the reader could not tell (the driver's catalog call has none)
  // learn it from the driver's auto-increment attribute of the table's result columns
  // (SQL_DESC_AUTO_UNIQUE_VALUE), where the driver gives it; the others stay unknown, as they
  // do while the connection is inside a transaction of its own (manual commit).
  void LearnCounterFlags(const tStr& tableName, const tStr& name, tOdbcColList* columns);
  tOdbcColList* GetDomains(const tStr& name, const tStr& dbms, const tStr& owner, const tStr& userKey);
  tOdbcPK* GetPrimaryKey(const tStr& tableName, const tStr& name, const tStr& dbms, const tStr& userKey);
  bool GetJetPrimaryKey(tStringList& columns, const tStr& tableName, const tStr& name);
  tOdbcIndexList* GetIndexes(const tStr& tableName, const tStr& name, const tStr& dbms, bool markDescending,
                             const tStr& userKey);
  // Outgoing clear: the keys the table holds; set: the keys of other tables that refer to it.
  tOdbcRelList* GetForeignKeys(const tStr& tableName, const tStr& name, const tStr& dbms, bool outgoing,
                               const tStr& userKey);
  tOdbcTriggerList* GetTriggers(const tStr& tableName, const tStr& name, const tStr& dbms,
                                const tStr& userKey);
  tOdbcConstraintList* GetConstraints(const tStr& tableName, const tStr& name, const tStr& dbms,
                                      const tStr& userKey);
  // Procedures, then functions.
  tOdbcCodeObjectList* GetProcedures(const tStr& name, const tStr& dbms, const tStr& owner,
                                     const tStr& userKey, const tStr& pattern);
  tOdbcCodeObjectList* GetViews(const tStr& name, const tStr& dbms, const tStr& owner, const tStr& userKey,
                                const tStr& pattern);
  tOdbcCodeObjectList* GetDefaults(const tStr& name, const tStr& dbms, const tStr& owner, const tStr& userKey,
                                   const tStr& pattern);
  tOdbcCodeObjectList* GetRules(const tStr& name, const tStr& dbms, const tStr& owner, const tStr& userKey,
                                const tStr& pattern);
  void SetCodeObjectParams(const tStr& owner, const tStr& pattern);
  tOdbcCodeObjectList* ReadCodeObjects(const tStr& name, const tStr& statement, const tStr& optionList,
                                       const tStr& owner, const tStr& pattern);
  tOdbcItemList* GetStorages(const tStr& name, const tStr& dbms, const tStr& userKey, const tStr& owner);
  tOdbcItemList* GetTableSpaces(const tStr& name, const tStr& dbms, const tStr& userKey, const tStr& owner);
  tOdbcItemList* ReadNamedItems(const tStr& name, const tStr& statement, const tStr& optionList,
                                const tStr& owner);
  tOdbcObjectTypeList* GetObjectTypes(const tStr& name, const tStr& dbms, const tStr& owner,
                                      const tStr& userKey);
  void GetObjectTypeBody(const tStr& name, const tStr& dbms, const tStr& owner, const tStr& typeName,
                         tString& text);
  // Never null: empty when nothing can be read.
  tOdbcObjectTypeElementList* GetObjectTypeAttributes(const tStr& name, const tStr& dbms, const tStr& owner,
                                                      const tStr& typeName);
  tOdbcObjectTypeElementList* GetObjectTypeMethods(const tStr& name, const tStr& dbms, const tStr& owner,
                                                   const tStr& typeName);
  tOdbcItemList* GetSequences(const tStr& name, const tStr& dbms, const tStr& owner, const tStr& userKey);

  // ---- Catalog batches (see odbc/odbc_catalog_batch.h): while one is open on a connection, the
  // readers of one table's columns, keys and indexes take their rows from reads that cover all
  // tables of an owner. One batch at a time; opening another ends the first.
  void BeginCatalogBatch(const tStr& name, const tStringList& tables);
  void EndCatalogBatch();
  bool HasCatalogBatch() const { return catalogBatch_ != nullptr; }
  // How many catalog reads the object has sent to servers, on every connection: catalog
  // functions, GET and SHOW statements and catalog queries, failed ones too.
  int64_t CatalogReads() const { return catalogReads_; }

  // ---- SHOW-statement readers (servers of the MYSQL family)
  tOdbcTableList* ShowTables(const tStr& name, const tStr& owner, const tStr& dbms);
  tOdbcColList* ShowColumns(const tStr& tableName, const tStr& name);
  tOdbcPK* ShowPrimaryKey(const tStr& tableName, const tStr& name);  // never null
  tOdbcIndexList* ShowIndexes(const tStr& tableName, const tStr& name);
  tOdbcRelList* ShowForeignKeys(const tStr& tableName, const tStr& name);
  tOdbcCodeObjectList* ShowCodeObjects(const tStr& name, const tStr& owner, const tStr& dbms);
  tOdbcCodeObjectList* ShowRoutines(const tStr& name, bool functions);
  // The value of a key in a table's create options ("key=value key2='a b'"); "" when none.
  static tTmpStr GetCreateOption(const tStr& createOptions, const tStr& key);
  struct tShowType {
    tString baseType;  // as the server writes it (lower case)
    long length = 0;
    long decimals = 0;
    tString values;  // enum or set values, each followed by "," (another mark when a value holds ",")
    bool binary = false;
    bool isUnsigned = false;
    bool zeroFill = false;
  };
  static tShowType ParseShowType(const tStr& typeText);
  static bool IsQuotedDefaultType(const tStr& baseType);
  // A column's default as information_schema gives it, and whether it is made by an expression
  // (DEFAULT_GENERATED of servers that write expressions and literals alike).
  struct tShowDefault {
    std::string text;
    bool generated = false;
  };
  // Whether the server (by its VERSION() text) writes column defaults as SQL expressions.
  static bool QuotesColumnDefaults(const tStr& version);
  // The default as an SQL expression of the server: as it stands from a server that writes
  // expressions ("NULL" then none), else a bare literal of a quoted type in quotes.
  static std::string ShowDefault(const tShowDefault& entry, const tStr& baseType, bool expressions);
  static bool IsDuplicateRelation(tOdbcRelList* list, tOdbcRelation* relation);
  // The name in back-quotes with back-quotes inside doubled.
  static tTmpStr BackQuote(const tStr& name);

  // ---- Existence tests: 1 exists, 0 does not, 2 no answer
  int32_t ObjectExists(const tStr& dbms, const tStr& name, const tStr& kind, const tStr& objectName,
                       const tStr& tableName, const tStr& user);
  int32_t TestObjectExists(const tStr& dbms, const tStr& name, const tStr& kind, const tStr& objectName,
                           const tStr& tableName, const tStr& user);
  int32_t ForeignKeyExists(const tStr& dbms, const tStr& name, const tStr& relationName,
                           const tStr& parentTable, const tStr& childTable);

  // ---- Texts
  // Position of the next separator standing on a line of its own from `start`, or -1. With
  // `complete` clear the text may go on: a separator whose line reaches the end of the text
  // is not decided yet and ends the search with -1.
  static int32_t FindSeparator(const tStr& text, int32_t start, const tStr& separator, bool complete = true);
  // A client's terminator directive on the line at `start` (after blank lines and blanks): isql's
  // "SET TERM <new> <old>" or the mysql client's "DELIMITER <new>". When there is one, `separator`
  // becomes the new terminator and the answer is the position after the directive's line; -1 when
  // the line is none, -2 when `complete` is clear and the line may still be one (its end is not
  // in the text yet). Scripts written for a system's own client carry them around statements
  // that hold the usual terminator themselves (trigger and procedure bodies).
  static int32_t TakeDirective(const tStr& text, int32_t start, tString& separator, bool complete = true);
  static tTmpStr ToCrLf(const tStr& text);
  // Fills the "%s" places of a statement template in order ("%%" gives "%", any other "%"
  // stays). Every value's single quotes are doubled (templates put "%s" inside quotes). A value
  // holding a NUL or control character is refused: false, `out` empty.
  // With `backslashEscapes` a backslash in a value is doubled too (servers that read a backslash
  // in a string literal as an escape).
  static bool Format(const tStr& format, const std::vector<tString>& values, tString& out,
                     bool backslashEscapes = false);
  // A qualified name of parts in double quotes ("a"."b") as its parts joined by dots (a.b);
  // any other text, a name holding quotes or dots among them, as it stands.
  static tTmpStr UnquoteQualifiedName(const tStr& text);
  // A connect-string value, braced ("}" doubled) when it holds ";", "{", "}" or outer blanks.
  static tTmpStr QuoteConnectValue(const tStr& value);
  // The value of a key in a connect string ("" when no part has that whole key).
  static tTmpStr ConnectStringValue(const tStr& connectString, const tStr& key);
  // The text with the value of every PWD= and PASSWORD= part replaced by "***".
  static tTmpStr MaskSecrets(const tStr& text);

  // Whether the named connection's driver names tables by owner and name (SQLite does not: its
  // table names are never split at a dot).
  bool HasOwners(const tStr& name);

  tString LastError;

 private:
  friend class tOdbcCatalogBatch;
  struct tSlot;
  void RunDatabaseTemplate(SQLHDBC connection, const tStr& name, const tStr& type, const tStr& dbms);
  SQLRETURN SendStatement(const tStr& statement, SQLHSTMT handle, const tStr& supChars);
  int32_t RunExistStatement(const tStr& name, const tStr& statementText);
  int32_t RunExistStatement(const tStr& name, tBoundValues& bound);
  // Catalog reading frame: the GET statement and OPTION list of a kind for the DBMS (the active
  // model's templates; empty without a model).
  void FetchTemplates(const tStr& dbms, const tStr& kind, const tStr& userKey, tString& statement,
                      tString& optionList);
  // Runs a GET statement with its arguments on a new statement handle; the handle with its rows,
  // or null with the diagnostics in LastError.
  SQLHSTMT RunGetStatement(const tStr& name, const tStr& statement, const std::vector<tString>& arguments);
  // Runs an ODBC catalog function on a new statement handle, again while it is still executing.
  SQLHSTMT RunCatalogCall(const tStr& name, const std::function<SQLRETURN(SQLHSTMT)>& call);
  // The frame of a list reader: sets the select parameters to the arguments, fetches the kind's
  // OPTION list and GET statement and runs it, or without one the catalog function when the
  // kind has one; the handle with the rows, or null (no template and no function, a failure).
  // `fromGet` tells whether the rows come from the GET statement.
  SQLHSTMT RunTemplateReader(const tStr& name, const tStr& dbms, uint32_t kindId, const tStr& userKey,
                             const std::vector<tString>& arguments, tString& optionList,
                             const std::function<SQLRETURN(SQLHSTMT)>& catalogCall = nullptr,
                             bool* fromGet = nullptr);
  // The kinds of one table's catalog rows that a catalog batch keeps.
  enum class tTableRows { kColumns, kPrimaryKey, kIndexes, kKeysHeld, kKeysReferring };
  static constexpr int kTableRowKinds = 5;
  struct tCatalogBatch;
  // As RunTemplateReader for the readers of one table's catalog rows: the rows of the GET
  // statement, or without one those of the catalog call, which an open catalog batch answers
  // when the kind has no option list. False (diagnostics in LastError) when nothing was read.
  bool RunTableReader(const tStr& name, const tStr& dbms, uint32_t kindId, const tStr& userKey,
                      const std::vector<tString>& arguments, tString& optionList, tTableRows kind,
                      const tOwnerAndTable& parts, const std::function<SQLRETURN(SQLHSTMT)>& catalogCall,
                      bool* fromGet, tOdbcRows& rows);
  // The open batch's rows of the table's catalog call; null when the batch does not answer
  // (`failed` set when it tried the call and the call failed, its diagnostics in LastError).
  const std::vector<tOdbcKeptRow>* BatchRows(const tStr& name, tTableRows kind, const tOwnerAndTable& parts,
                                             const std::function<SQLRETURN(SQLHSTMT)>& catalogCall,
                                             bool& failed);
  // Owner-wide reads of a batch; false when the owner's rows cannot be read that way.
  bool ReadOwnerColumns(const tStr& name, const std::string& owner);
  bool ReadOwnerRows(const tStr& name, const std::string& owner, tTableRows kind);
  // The foreign keys of an owner through one SQLForeignKeys call, for drivers that take a table
  // name pattern there.
  bool ReadOwnerForeignKeys(const tStr& name, const std::string& owner);
  bool IsPostgresDriver(const tStr& name, const std::string& owner);
  // The columns of a PostgreSQL table declared numeric without a precision (the driver gives
  // them a size of its own); an open batch reads them once for the owner.
  std::set<std::string> UnsizedNumerics(const tStr& name, const std::string& owner, const std::string& table);
  tOdbcCodeObjectList* ReadCodeObjectKind(const tStr& name, const tStr& dbms, uint32_t kindId,
                                          const tStr& owner, const tStr& userKey, const tStr& pattern);
  // Whether the named connection's server reads a backslash in a string literal as an escape
  // (the MYSQL family), asked of its driver on first use.
  bool ReadsBackslashEscapes(const tStr& name);
  // A name as a search pattern of the connection's driver: "_" and "%" escaped.
  std::string SearchPattern(const tStr& name, const std::string& text);
  tOdbcPK* ReadPrimaryKey(const tStr& tableName, const tStr& name, const tStr& dbms, const tStr& userKey);
  class tShowSource;
  // An open batch's rows of the table for the kind, from reads of the whole database (see
  // odbc/odbc_catalog_batch.h); null when the batch does not answer and the reader reads the
  // table itself (`failed` set when the batch tried the reader's own statement `own` and it
  // failed). `wide` runs the schema-wide statement of a GET template kind.
  const std::vector<tOdbcKeptRow>* ShowBatchRows(const tStr& name, tShowRows kind, const std::string& table,
                                                 const std::function<SQLHSTMT()>& own, bool& failed,
                                                 const std::function<SQLHSTMT()>& wide);
  // The schema-wide read that answers the kind; false when it cannot be read that way.
  bool ReadShowSchema(const tStr& name, tShowRows kind, const std::function<SQLHSTMT()>& wide);
  // As RunTemplateReader for the GET templates of one table's triggers and checks, whose rows
  // an open batch answers on a server of the MYSQL family; false when nothing was read.
  bool RunTableTemplateReader(const tStr& name, const tStr& dbms, uint32_t kindId, const tStr& userKey,
                              const std::vector<tString>& arguments, tString& optionList, tShowRows kind,
                              const tStr& tableName, tOdbcRows& rows);
  // SHOW statements: a new handle with the statement's rows, or null (diagnostics collected
  // when asked); EndShow commits in auto-commit mode only and drops the handle.
  SQLHSTMT RunShow(const tStr& name, const tStr& statement, bool collectErrors);
  // A catalog query with "?" places, each given its value as a bound text parameter (a name is
  // sent as data, never as a part of the statement); the handle with its rows, or null with
  // the diagnostics collected.
  SQLHSTMT RunBoundQuery(const tStr& name, const std::string& statement,
                         const std::vector<std::string>& values);
  void EndShow(const tStr& name, SQLHSTMT statement);

  SQLHENV hEnv = nullptr;
  SQLHDBC Connections[kMaxConnections] = {};
  tStringList ConnectStrings;
  tStringList ConnectionNames;
  // Values bound by BindParameter, each in a buffer of its own that never moves while bound.
  std::vector<std::unique_ptr<std::string>> ParamValues;
  std::vector<tOdbcCloseListener*> closeListeners_;
  // Each connection's search-pattern escape, asked of its driver on first use ("" unknown).
  std::string patternEscapes_[kMaxConnections];
  // Each connection's backslash rule: 0 not asked yet, 1 plain literals, 2 backslash escapes.
  int8_t backslashRules_[kMaxConnections] = {};
  // Each connection's loss, as ConnectionLost found it, and the diagnostic that told.
  bool lost_[kMaxConnections] = {};
  std::string lostText_[kMaxConnections];
  std::unique_ptr<tCatalogBatch> catalogBatch_;
  int64_t catalogReads_ = 0;
};

// The one message of a run that stops on a lost connection: the connection's name and the
// diagnostic that told.
tTmpStr connection_lost_message(tOdbcObj* odbc, const tStr& name);

// Empties the model's select parameters and appends the values in order.
void set_select_params(tDataModel* model, const std::vector<tString>& values);

// The program's one ODBC object, made on first use; release_odbc_object ends it (program end).
tOdbcObj* odbc_object();
void release_odbc_object();

// Writes the connection's value of the key into the model's settings field when it is not
// empty and differs from the field's trimmed text.
void update_globals_from_connection(tDataModel* model, tOdbcObj* odbc, const tStr& name, const tStr& key,
                                    const tStr& field);
