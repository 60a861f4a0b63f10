#pragma once
// The copy of a model's tables and rows from one data source into another: every chosen entity's
// table is recreated in the target from the model (its DROP and CREATE statements made by the
// DDL templates of the model's system and run through ODBC), the foreign keys between the
// recreated tables are added when asked, and then the rows are copied from the source in
// parent-first order (row_copy.h). Failures go into the script log of the model folder; at the
// end the user may open the log or go on to the database synchronisation.
//
// The source names tables and columns by the names the model's objects had in their parent
// model (P_NAME), the target by the model's own names. The two connections are the program's
// ODBC object's, opened by the caller; the copy never opens or closes one.
//
// Called on the main thread by the Copy Data command (agents/data_copy_install). The user's side
// (questions, text window, break, messages window) is the tCopyAsk handed in.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tCopyAsk;
class tCopySession;
class tDataModel;
class tOdbcEchoWindow;
class tOdbcObj;
class tTclObj;

// How a copy ended.
enum class tCopyOutcome {
  kNotRun,         // the user said No to the drop question, or a step before the copy failed
  kRefused,        // not both connected, or source and target are the same database
  kNothingChosen,  // the entity list chooses no entity of the model
  kCanceled,       // the user stopped it or chose Abort
  kErrors,         // it ran to its end, and some statement, row or template failed
  kDone,           // every chosen table and row was copied
};

// What the copy needs from around it; null members take the program's own (the program's ODBC
// object and template interpreter, the installed copy ask).
struct tCopyDataParts {
  tOdbcObj* odbc = nullptr;
  tTclObj* engine = nullptr;
  tCopyAsk* ask = nullptr;
};

// The whole copy from the source connection into the target connection (connection names of
// the ODBC object). The model's copy selection (CopyDataEntities) chooses the entities: empty
// means every entity, otherwise those listed (the list ends with -1).
tCopyOutcome CopyData(tDataModel* model, const tStr& sourceName, const tStr& targetName,
                      bool createForeignKeys, const tCopyDataParts& parts = {});

// The foreign keys of the relationships between the listed (recreated) tables, each made by the
// model's FK/CREATE template and run on the target. Ends early on a confirmed break or on Abort
// (the latter logged as a cancel).
void CopyForeignKeys(tCopySession& session, tDataModel* model, const std::vector<int32_t>& orderedIds,
                     tTclObj* engine, const tStr& targetName, tOdbcEchoWindow* window, bool stopOnError);

// Whether the two connections reach the same database: the same connection name, or the same
// server and database as the drivers report them (for a file database, the same file). `what`
// gets the database's name for the message. A connection that cannot tell is not the same.
bool SameDatabase(tOdbcObj* odbc, const tStr& sourceName, const tStr& targetName, tString& what);
