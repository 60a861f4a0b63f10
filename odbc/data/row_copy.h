#pragma once
// The row copy: the last step of a data copy between two data sources. For every recreated table,
// parents first, the rows of the model's source table are read from the source connection and
// inserted into the target through one prepared INSERT with bound parameters.
//
// Which columns take part follows from the model: a field's P_NAME names its source column, its
// NAME (the physical name when it has one, as the DDL templates create it) its target column,
// NO_COPY leaves it out. Rows are streamed: a batch is fetched, bound as parameter arrays where the
// target's driver takes them (else row by row) and committed as one transaction, with the target's
// autocommit switched off for the table's rows and restored after. Values are read whole, binary
// data as bytes; NULL and an empty text stay apart. A failed row is logged without its values.
//
// Owner: the copy driver calls CopyTableRows with its tCopySession, which holds the log file and
// the errors-found flag. The prompt dialog with its Stop button reaches the GUI through
// tRowCopyPrompt (installed by the GUI, answered by a test); without one nothing is shown and the
// break is polled through the session's ask.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "odbc/odbc_api.h"

class tCopySession;
class tDataModel;
class tEntityDescr;
class tOdbcColList;
class tTemplateEngine;

// Catalog ids of the row copy's own texts.
inline constexpr int32_t kIdsCopyingRow = 39810;        // "Copying Row %d in table %s"
inline constexpr int32_t kIdsRowsCopied = 39811;        // "%d rows have been copied to table %s"
inline constexpr int32_t kIdsStopCopying = 39812;       // "Stop Copying Data ?"
inline constexpr int32_t kIdsRowErrorButtons = 39813;   // "&Skip Table|&Skip Row|&Abort|"
inline constexpr int32_t kIdsNoCopyableFields = 39814;  // "Data cannot be copied from the source table..."
inline constexpr int32_t kIdsCopyRowError = 39815;   // "An Error Was Found When Copying Row %d of Table %s"
inline constexpr int32_t kIdsNullsReplaced = 39816;  // "%d NULL values of column %s of table %s ..."
inline constexpr int32_t kIdsTableCopyStopped =
    39817;                                        // "The copy of table %s was stopped ... after %d rows"
inline constexpr int32_t kIdsRowNotice = 39818;   // "Rows %d to %d of table %s were stored with notices"
inline constexpr int32_t kIdsRowsFailed = 39819;  // "%d rows could not be copied to table %s"

// The prompt dialog of the row copy ("Copying Data", a Stop button), over the main window.
class tRowCopyPrompt {
 public:
  virtual ~tRowCopyPrompt() = default;
  virtual void Open(const tStr& title) = 0;
  virtual void SetText(const tStr& text) = 0;
  // Dispatches pending input of the dialog; true when Stop or Escape was pressed since the last
  // poll (reading clears it).
  virtual bool CheckBreak() = 0;
  // Gives the main window the focus and closes the dialog.
  virtual void Close() = 0;
};
tRowCopyPrompt* set_row_copy_prompt(tRowCopyPrompt* prompt);  // returns the previous one
tRowCopyPrompt* row_copy_prompt();

// How many rows one batch holds at most, and how many bytes of values (a batch of long values
// holds fewer rows; a single larger row is a batch of its own).
struct tRowCopyLimits {
  int32_t batchRows = 1000;
  std::size_t batchBytes = 8u << 20;
  // Parameter arrays when the target's driver takes them; off: row by row.
  bool arrays = true;
};

// The three statements of one table; every text empty when no field takes part.
struct tCopyStatements {
  tString sourceSelect;
  tString targetSelect;
  tString insert;
  tString valueList;  // "?" per column, joined by " , "
};

// The statements of the entity's table. `sourceTable` is the source table as its catalog names
// it, `sourceColumns` its columns (null: none); source names are quoted with the source
// connection's identifier quote, target names with the target's. Writes each field's COPY_FROM
// ("T" when it takes part). False (every text empty) when no field takes part.
bool BuildCopyStatements(tDataModel* model, tEntityDescr* entity, const tStr& sourceTable,
                         tOdbcColList* sourceColumns, bool virtualFields, const tStr& sourceName,
                         const tStr& targetName, tCopyStatements& statements);

// The row-error prompt: Skip Table, Skip Row or Abort, with "Dont Stop On Error Anymore".
// `stopOnError` stays on only when the box is left unticked; `skipTable` is set by the first
// button; true for Abort. Closing it otherwise (or no ask) is Skip Row.
bool AskRowError(tCopySession& session, const tStr& message, bool& stopOnError, bool& skipTable);

// Copies the rows of the tables in the order given. The engine runs TABLE/B_COPY_DATA before and
// TABLE/A_COPY_DATA after each table's rows (their statements run on the target). False when
// the copy was stopped or aborted (the session is then marked Canceled).
bool CopyTableRows(tDataModel* model, tCopySession& session, const std::vector<int32_t>& entityIds,
                   const tStr& sourceName, const tStr& targetName, bool virtualFields,
                   tTemplateEngine* engine, const tRowCopyLimits& limits = tRowCopyLimits());
