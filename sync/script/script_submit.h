#pragma once
// The two commands of the synchronisation dialog that carry out the user's decisions, over the
// run's session: Synchronize (options, generation, the generated script shown, import, submission)
// and Submit (the script file run on the model's connection statement by statement, the database
// names taken into the model, the execution log offered).
//
// Owner: the synchronisation dialog makes a tScriptSubmit for one command; the session, the host
// and the ODBC object are borrowed. Before a script runs, the user sees the statements in it that
// remove tables, columns, indexes or keys and confirms them: a script written earlier, or edited
// by hand, runs no statement the user has not seen listed.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tOdbcEchoWindow;
class tOdbcObj;
class tSyncSession;

// What the options dialog offers and what the user chose there.
struct tSyncOptionsOffer {
  bool hasImport = false;     // some top-level action is Import
  bool scriptExists = false;  // the script file holds more than one byte
  bool hasScript = false;     // some top-level action is neither Import nor Ignore
  bool scriptGenerated = false;
};
struct tSyncOptionsChoice {
  bool generate = false;
  bool submitExisting = false;
  bool reverse = false;
};

// The answers of the generated-script box.
enum class tGeneratedScriptAnswer { View, Submit, Cancel };

// What the commands ask of the user and of the windows around the dialog. The dialog implements
// it; tests answer it.
class tScriptSubmitHost {
 public:
  virtual ~tScriptSubmitHost() = default;

  // The options dialog; false when cancelled.
  virtual bool AskOptions(const tSyncOptionsOffer& offer, tSyncOptionsChoice& choice) = 0;
  // Writes the script named by the session's scriptFile; false after a failure already shown.
  virtual bool WriteScript(tSyncSession& session) = 0;
  // Whether the messages window received text since the generation began, and showing it.
  virtual bool MessagesWritten() = 0;
  virtual void ShowMessages() = 0;
  // The generated script shown with the message and the buttons View, Submit, Cancel.
  virtual tGeneratedScriptAnswer ShowGeneratedScript(const tStr& message, const tStr& fileName) = 0;
  // The script opened for editing as the dialog's Edit button does.
  virtual void EditScript(const tStr& fileName) = 0;
  // The objects marked Import reverse-engineered into the model.
  virtual void ReverseImportFlagged(tSyncSession& session) = 0;
  // The connect command of the model's agent; false when no connection was made.
  virtual bool Connect() = 0;
  // The read-only window that echoes the statements while the script runs (null: no echo).
  virtual tOdbcEchoWindow* OpenEchoWindow(const tStr& caption) = 0;
  virtual void CloseEchoWindow(tOdbcEchoWindow* window) = 0;
  // Message boxes: information, warning, and a question with Yes or No as its default.
  virtual void Inform(const tStr& text) = 0;
  virtual void Warn(const tStr& text) = 0;
  virtual bool Ask(const tStr& text, bool yesByDefault) = 0;
  // The log opened read-only, owned by the dialog; true when the program's own editor shows it
  // (the dialog may end), false when an outside editor was started.
  virtual bool OpenLog(const tStr& fileName) = 0;
};

class tScriptSubmit {
 public:
  tScriptSubmit(tSyncSession& session, tScriptSubmitHost& host, tOdbcObj* odbc);

  // The Synchronize command. The session's checkAgain is set when the dialog is to end.
  void OnSynchronize();
  // The Submit command: runs the session's scriptFile. True when the dialog is to end (checkAgain
  // set then).
  bool SubmitScript();

  // The name the file is read from: path macros expanded, a relative name taken against the
  // model's folder. The current folder of the process is never changed.
  tTmpStr ScriptPath() const;

 private:
  tSyncSession& session_;
  tScriptSubmitHost& host_;
  tOdbcObj* odbc_;
};

// The statements of a script text that remove tables, columns, indexes or keys, each on one line
// with its runs of blanks collapsed, in script order.
std::vector<tString> destructive_statements(const tStr& script);

// The alterations the session's tree asks of the tables it alters that can change or lose stored
// values without removing anything: a column's type changed, its length, precision or decimals
// lowered, NOT NULL added to a column that holds NULLs. Each on one line that names the column and
// says what it does. The NULLs are looked for on the open connection of the model's CONNECT
// setting; without one (odbc null or not connected), or when the look fails, NOT NULL is listed.
std::vector<tString> value_changing_alterations(tSyncSession& session, tOdbcObj* odbc = nullptr);
