#pragma once
// The dialogs and windows of other subsystems that the model agent's model commands and data
// browsers open, as narrow installable functions: the subsystem (or the shell) that builds a
// dialog installs its window here, a test installs a scripted answer. Nothing installed: the
// dialog counts as cancelled and no window opens. The ODBC connection dialog and the program's
// ODBC object are used directly (they sit below the agents).

#include <cstdint>
#include <functional>

#include "foundation/string.h"

class tClassX;
class tDataModel;
class tErd;
class tErdAgent;
class tNumList;
class tOdbcObj;
class tTableDescr;
class tFldData;
template <class T>
class tCollectOf;
using pFldData_tCollect = tCollectOf<tFldData>;

// What "Copy Model As" hands over after OK.
struct tCopyModelChoice {
  tString name;
  tString dbms;
  tString location;  // empty: the program folder and the new name
  bool defaults = false;
  bool checks = false;
  bool views = false;
  bool triggers = false;
  bool procedures = false;
};

// What "Copy Data" hands over: the two sources and the check boxes "PK", "AK", "FK", "Check ".
struct tCopyDataChoice {
  tString from;
  tString to;
  bool pk = false;
  bool ak = false;
  bool fk = false;
  bool check = false;
};

// A browser over rows: the result of a SELECT on a live connection (connection not empty), or
// an xBase data file with its column descriptions (table not null), or the rows of one problem
// of a data-integrity check (checkProblem).
struct tDataBrowserRequest {
  tString caption;     // the window's caption
  tString title;       // the window text when it differs from the caption ("" none)
  tString connection;  // the ODBC connection the statement ran on
  tString statement;   // the SELECT that ran
  tString tableName;   // the source table or view
  tString entityName;  // the entity the rows belong to ("" for a view)
  tString layoutFile;  // the browser layout file; a fresh layout when it cannot be read
  uint16_t helpTopic = 0;
  int32_t options = 0;
  bool modal = false;                          // runs modally and is gone when it returns
  tTableDescr* table = nullptr;                // the data file (counted by the window)
  const pFldData_tCollect* columns = nullptr;  // the data file's columns
  // The problem's window: its master lists the rows of the check's statement, its detail the
  // child rows of the listed relationships of which the entity is the parent (null: every
  // one), with the marked columns (names, each followed by ",") underlined and the description
  // that its "Describe" shows. Shown at once and kept by its own close binding until the user
  // closes it; a statement that selects no row opens none.
  bool checkProblem = false;
  tString description;
  tString markedColumns;
  const tNumList* relations = nullptr;  // not owned
};

struct tModelCommandDialogs {
  std::function<bool(tDataModel* model, tCopyModelChoice& choice)> copyModel;
  // Runs "Copy Data"; true on OK. The dialog may open connections (closed by the caller).
  std::function<bool(tDataModel* model, tCopyDataChoice& choice)> copyData;
  // The copy of table data between the two sources, foreign keys as the flag says.
  std::function<void(tDataModel* model, const tStr& from, const tStr& to, bool foreignKeys)> copyTableData;
  // Runs "Create / Drop Objects From DataBase" and answers the script file name it ended with.
  std::function<tString(tDataModel* model)> createDropObjects;
  std::function<void(tDataModel* model)> setNames;
  // The synchronisation run of the model with the connected source.
  std::function<void(tDataModel* model, tOdbcObj* odbc, const tStr& source, tErd* diagram)> synchronize;
  // A new browser window over the rows (not yet shown, count 0 for the caller), null when none
  // can be made; a modal one has run and ended when this returns null. A check problem's window
  // is shown and keeps itself: the caller neither shows nor keeps it.
  std::function<tClassX*(tErdAgent* agent, const tDataBrowserRequest& request)> openDataBrowser;
};
tModelCommandDialogs& model_command_dialogs();
