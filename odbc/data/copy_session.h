#pragma once
// The shared state of one data copy between two data sources, and what the copy asks of the
// user. A copy recreates the chosen tables of a model in the target database, optionally adds
// their foreign keys and then copies their rows; every step writes its failures into the one
// log file of the copy, marks that errors were found and may ask whether to skip or abort.
//
// Owner: the copy driver (data_copy.h) makes one tCopySession per copy on the stack and hands
// it by reference to the steps it runs (the row copy included); the session never outlives the
// copy. The log file is created empty by OpenLog and closed by CloseLog or the destructor.
//
// The questions, the "Copying Data" text window, the messages window and the user's break reach
// the GUI through tCopyAsk (pure interface, no state): agents/data_copy_install implements it
// with the program's windows, a test answers it by script. Without one (null) every question
// takes its default, no window opens and nothing is shown.

#include <cstdint>
#include <cstdio>

#include "foundation/string.h"
#include "odbc/odbc_api.h"

class tDataModel;
class tOdbcEchoWindow;
class tOdbcObj;

// Catalog ids of the texts the copy steps share (the row copy uses them too).
inline constexpr int32_t kIdsCopyingData = 39830;          // "Copying Data"
inline constexpr int32_t kIdsCopyTableError = 39831;       // "An Error Was Found When Copying Table %s"
inline constexpr int32_t kIdsCopyCanceled = 39832;         // "Copy Data Was Canceled by the user"
inline constexpr int32_t kIdsDontStopOnError = 39833;      // "Dont Stop On Error Anymore"
inline constexpr int32_t kIdsSkipAbortButtons = 39834;     // "&Skip|&Abort|"
inline constexpr int32_t kIdsCopyBothConnections = 39835;  // "You Must be connected to both ODBC sources ..."

// The user's side of a copy. Every member is called on the main thread while the copy runs.
class tCopyAsk {
 public:
  virtual ~tCopyAsk() = default;

  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const tStr& text, bool yesIsDefault) = 0;
  // A warning with an OK button.
  virtual void Warning(const tStr& text) = 0;
  // The check dialog (caption, message, one check box, buttons each followed by "|"): the
  // 1-based button that ended it, 0 when it was closed otherwise. `checked` holds the box's
  // state before and after. `disable` (null: none) is disabled while the dialog is shown.
  virtual int32_t AskTextCheck(tOdbcEchoWindow* disable, const tStr& caption, const tStr& text,
                               const tStr& checkText, const tStr& buttons, bool& checked) = 0;

  // The copy's text window, 700 by 500 pixels centred on the main window, shown at once; its
  // tool button "Cancel" calls RequestStop, closing it does nothing. Null when none can be made.
  virtual tOdbcEchoWindow* OpenTextWindow(const tStr& caption) = 0;
  virtual void CloseTextWindow(tOdbcEchoWindow* window) = 0;

  // The user's break: dispatches pending input of the window (null: the main window's); true
  // when Escape was pressed or the stop flag was set since the last call (reading clears it).
  virtual bool CheckBreak(tOdbcEchoWindow* window) = 0;
  virtual void RequestStop() = 0;
  virtual void ClearStop() = 0;

  // The messages window: empty it, add text (line ends included by the caller).
  virtual void ClearMessages() = 0;
  virtual void AddMessage(const tStr& text) = 0;

  // Redraws the active model window and the main window.
  virtual void RedrawWindows() = 0;
  // Opens the file in the model's file editor (the log after a copy with errors).
  virtual void OpenLogFile(tDataModel* model, const tStr& fileName) = 0;
  // Starts the main window's "synchronise database with model" command for the model.
  virtual void StartSynchronize(tDataModel* model) = 0;
};

// The copy's ask, installed by the GUI (null: none). Returns the previous one.
tCopyAsk* set_copy_ask(tCopyAsk* ask);
tCopyAsk* copy_ask();

class tCopySession {
 public:
  // `ask` may be null (defaults, nothing shown). The ODBC object is the program's.
  tCopySession(tOdbcObj* odbc, tCopyAsk* ask);
  ~tCopySession();
  tCopySession(const tCopySession&) = delete;
  tCopySession& operator=(const tCopySession&) = delete;

  tOdbcObj* Odbc() const { return odbc_; }
  tCopyAsk* Ask() const { return ask_; }

  // The log file: created empty (false when it cannot be made; appends are then dropped),
  // appended to as the copy goes, flushed after each append so that it can be read at once.
  bool OpenLog(const tStr& fileName);
  void AppendLog(const tStr& text);
  void CloseLog();
  const tString& LogFileName() const { return logName_; }

  // Set by AskSkipOrAbort and LogCopyError; decides the copy's closing question.
  bool ErrorsFound = false;
  // Set when the user stopped the copy or chose Abort anywhere in it.
  bool Canceled = false;

  // The Skip/Abort check dialog ("Dont Stop On Error Anymore" unticked): `stopOnError` stays on
  // only when the box is left unticked; marks ErrorsFound; `window` (null: none) is disabled
  // while it is shown. True for Abort; closing the dialog counts as Skip. Without an ask: Skip.
  bool AskSkipOrAbort(const tStr& message, bool& stopOnError, tOdbcEchoWindow* window);

  // One error entry: collects the diagnostics of the connection and statement into the ODBC
  // object's LastError, appends message, CR LF, statement text, CR LF, LastError, CR LF to the
  // log and marks ErrorsFound.
  void LogCopyError(const tStr& connectionName, SQLHSTMT statement, const tStr& message,
                    const tStr& statementText);

  // A break polled through the ask and confirmed with "Stop Script Execution ?" (Yes default);
  // a lost connection stops the copy at once.
  bool StopRequested(tOdbcEchoWindow* window);
  // Whether a connection of the copy is lost: the first time, the one message is logged and
  // shown, and the copy is marked Canceled. AskSkipOrAbort answers Abort then without asking.
  bool ConnectionLost();

 private:
  bool lostReported_ = false;
  tOdbcObj* odbc_;
  tCopyAsk* ask_;
  std::FILE* log_ = nullptr;
  tString logName_;
};
