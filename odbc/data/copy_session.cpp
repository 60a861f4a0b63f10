/*
 * Holds the log and the error and cancel flags of one copy and puts its questions to the user,
 * beside one global pointer to the installed ask, which is not owned here. Break polls and
 * Skip/Abort questions test for a lost connection first, so after a loss both answer stop without
 * a dialog.
 */
#include "odbc/data/copy_session.h"

#include "gui/text/res_str.h"
#include "odbc/odbc_obj.h"

namespace {

constexpr uint32_t kIdsProductName = 30106;  // "Dalvo"
constexpr uint32_t kIdsStopScript = 32430;   // "Stop Script Execution ?"

tCopyAsk* installed_ask = nullptr;

}  // namespace

tCopyAsk* set_copy_ask(tCopyAsk* ask) {
  tCopyAsk* previous = installed_ask;
  installed_ask = ask;
  return previous;
}

tCopyAsk* copy_ask() {
  return installed_ask;
}

tCopySession::tCopySession(tOdbcObj* odbc, tCopyAsk* ask) : odbc_(odbc), ask_(ask) {}

tCopySession::~tCopySession() {
  CloseLog();
}

bool tCopySession::OpenLog(const tStr& fileName) {
  CloseLog();
  logName_ = fileName;
  // Binary mode keeps each CR LF in the appended text as written; text mode on Windows would turn
  // it into CR CR LF.
  log_ = std::fopen(logName_.Str(), "wb");
  return log_ != nullptr;
}

void tCopySession::AppendLog(const tStr& text) {
  if (log_ == nullptr || text.IsEmpty()) return;
  std::fwrite(text.Str(), 1, static_cast<size_t>(text.Length()), log_);
  std::fflush(log_);
}

void tCopySession::CloseLog() {
  if (log_ == nullptr) return;
  std::fclose(log_);
  log_ = nullptr;
}

bool tCopySession::ConnectionLost() {
  if (lostReported_) return true;
  const tString name = odbc_ != nullptr ? tString(odbc_->LostConnectionName()) : tString();
  if (name.IsEmpty()) return false;
  // One message for the run; the copy stops at once instead of asking about every row left.
  lostReported_ = true;
  ErrorsFound = true;
  Canceled = true;
  const tString message = connection_lost_message(odbc_, name);
  AppendLog(tString(message).Concat("\r\n"));
  if (ask_ != nullptr) ask_->Warning(message);
  return true;
}

bool tCopySession::AskSkipOrAbort(const tStr& message, bool& stopOnError, tOdbcEchoWindow* window) {
  ErrorsFound = true;
  if (ConnectionLost()) return true;
  if (ask_ == nullptr) return false;
  bool dontStop = false;
  const int32_t button =
      ask_->AskTextCheck(window, tResStr(kIdsProductName), message, tResStr(tResID(kIdsDontStopOnError)),
                         tResStr(tResID(kIdsSkipAbortButtons)), dontStop);
  // A ticked box turns stopOnError off, so a caller that tests it asks no more questions.
  stopOnError = !dontStop;
  // With "&Skip|&Abort|" Skip is button 1 and Abort button 2; a dialog closed otherwise gives 0
  // and so counts as Skip.
  return button == 2;
}

void tCopySession::LogCopyError(const tStr& connectionName, SQLHSTMT statement, const tStr& message,
                                const tStr& statementText) {
  tString entry(message);
  if (odbc_ != nullptr) {
    // Must run before LastError is read below, because it puts the diagnostics of this statement
    // there.
    odbc_->CollectErrors(connectionName, statement, odbc_->GetConnection(connectionName));
    entry = entry.Concat("\r\n").Concat(statementText).Concat("\r\n").Concat(odbc_->LastError).Concat("\r\n");
  } else {
    entry = entry.Concat("\r\n").Concat(statementText).Concat("\r\n\r\n");
  }
  AppendLog(entry);
  ErrorsFound = true;
}

bool tCopySession::StopRequested(tOdbcEchoWindow* window) {
  if (ConnectionLost()) return true;
  if (ask_ == nullptr || !ask_->CheckBreak(window)) return false;
  return ask_->AskYesNo(tResStr(kIdsStopScript), true);
}
