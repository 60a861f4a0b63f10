// tOdbcObj: sending statements, collecting diagnostics, and the script runner with its echo
// window, its log "SQL.LOG" and the question after a failing statement.

#include <cctype>
#include <cstdio>
#include <string>

#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

constexpr std::size_t kReadBlock = 2048;
constexpr const char* kErrorFound = "-- Error Found ! ";
constexpr const char* kSuccess = "-- Statement Successfully Executed";
constexpr uint32_t kScriptOutcome = 42500;  // "%d statements run, %d refused"

tTmpStr model_dbms_text(tDataModel* model, bool separator) {
  if (model == nullptr) return tTmpStr();
  const tString dbms = model->GetSetting("DBMS");
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  if (systems == nullptr) return tTmpStr();
  return separator ? systems->GetBlockSep(dbms) : systems->GetSupChars(dbms);
}

bool is_white(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

std::size_t skip_white(const std::string& text, std::size_t at) {
  while (at < text.size() && is_white(text[at])) ++at;
  return at;
}

bool is_blank_text(const std::string& text) {
  return skip_white(text, 0) >= text.size();
}

// The script log: appended to after each statement, whole window texts.
class tScriptLog {
 public:
  explicit tScriptLog(const std::string& name) : file_(std::fopen(name.c_str(), "wb")) {}
  ~tScriptLog() {
    if (file_ != nullptr) std::fclose(file_);
  }
  tScriptLog(const tScriptLog&) = delete;
  tScriptLog& operator=(const tScriptLog&) = delete;
  void Append(const tStr& text) {
    if (file_ == nullptr) return;
    std::fwrite(text.Str(), 1, static_cast<std::size_t>(text.Length()), file_);
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

}  // namespace

SQLRETURN tOdbcObj::ExecDirect(const tStr& text, SQLHSTMT statement) {
  std::string copy(text.Str());
  SQLRETURN code;
  do {
    code = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS);
  } while (code == SQL_STILL_EXECUTING);
  return code;
}

SQLRETURN tOdbcObj::SendStatement(const tStr& statement, SQLHSTMT handle, const tStr& supChars) {
  tString text(statement);
  if (!tString(supChars).IsEmpty()) text = text.ReplaceAll(supChars, "");
  return ExecDirect(text, handle);
}

SQLRETURN tOdbcObj::Execute(const tStr& text, SQLHSTMT statement, const tStr& name, const tStr& separator,
                            bool stopAtFirstError, bool report) {
  LastError = "";
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) {
    // Mended: a name that is not connected used to answer 0, success.
    LastError = tString("STATE: 08003  ").Concat(name).Concat(" is not connected\r\n");
    return SQL_ERROR;
  }
  bool own = false;
  SQLRETURN code = SQL_SUCCESS;
  if (statement == nullptr) {
    code = SQLAllocStmt(connection, &statement);
    if (code != SQL_SUCCESS) {
      CollectErrors(name, nullptr, connection);
      return code;
    }
    own = true;
  }
  tDataModel* model = odbc_active_model();
  tString mark(separator);
  if (mark.IsEmpty()) mark = model_dbms_text(model, true);
  tString supChars = model_dbms_text(model, false);
  if (supChars == tStr("\\r")) supChars = "\r";

  const std::string source(text.Str());
  std::size_t position = 0;
  std::string last;
  bool failed = false;
  tString notices;  // records of statements that succeeded with a notice
  for (;;) {
    // A client's terminator directive (isql's SET TERM, the mysql client's DELIMITER) is no
    // statement: it changes the separator of the statements after it.
    for (int32_t next = 0;
         !mark.IsEmpty() && (next = TakeDirective(text, static_cast<int32_t>(position), mark)) >= 0;)
      position = static_cast<std::size_t>(next);
    const int32_t found = mark.IsEmpty() ? -1 : FindSeparator(text, static_cast<int32_t>(position), mark);
    const bool final = found < 0;
    std::string piece;
    if (final) {
      const std::size_t begin = skip_white(source, position);
      piece = source.substr(begin);
    } else {
      piece = source.substr(position, static_cast<std::size_t>(found) - position);
      position = static_cast<std::size_t>(found) + static_cast<std::size_t>(mark.Length());
    }
    // A blank statement is not sent (the driver would refuse an empty text).
    if (!is_blank_text(piece)) {
      last = piece;
      code = SendStatement(piece.c_str(), statement, supChars);
      if (code == SQL_SUCCESS_WITH_INFO) {
        CollectErrors(name, statement, connection);
        notices += LastError;
        LastError = "";
      } else if (!odbc_succeeded(code) && code != SQL_NO_DATA) {
        failed = true;
        CollectErrors(name, statement, connection);
        if (report && !LastError.IsEmpty() && odbc_host() != nullptr) {
          odbc_host()->AddMessage(
              tString(last.c_str()).Concat("\r\n\r\n").Concat(kErrorFound).Concat("\r\n").Concat(LastError));
        }
        if (stopAtFirstError) break;
      }
    }
    if (final) break;
  }
  if (!failed && code == SQL_NO_DATA) code = SQL_SUCCESS;
  if (!notices.IsEmpty()) {
    // Notices go to the messages window when reporting; the records stay in LastError.
    if (report && odbc_host() != nullptr) odbc_host()->AddMessage(notices);
    LastError = failed ? notices.Concat(LastError) : tTmpStr(notices);
  }
  if (own) SQLFreeStmt(statement, SQL_DROP);
  return code;
}

SQLRETURN tOdbcObj::CollectErrors(const tStr& name, SQLHSTMT statement, SQLHDBC connection) {
  if (connection == nullptr) connection = GetConnection(name);
  SQLRETURN code = SQL_NO_DATA;
  auto collect = [&](SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
    for (;;) {
      SQLCHAR state[6] = {};
      SQLCHAR message[2048] = {};
      SQLINTEGER native = 0;
      SQLSMALLINT length = 0;
      code = SQLError(env, dbc, stmt, state, &native, message, sizeof message, &length);
      if (!odbc_succeeded(code)) break;
      // Drivers may echo the connect string: its password never reaches the text.
      const tString record = tString("STATE: ")
                                 .Concat(reinterpret_cast<const char*>(state))
                                 .Concat("  ")
                                 .Concat(MaskSecrets(reinterpret_cast<const char*>(message)))
                                 .Concat("\r\n");
      LastError += record;
      // Class 08: the connection itself failed; every later step on it would fail the same way.
      if (state[0] == '0' && state[1] == '8' && connection != nullptr)
        for (int32_t slot = 0; slot < kMaxConnections; ++slot)
          if (Connections[slot] == connection && !lost_[slot]) {
            lost_[slot] = true;
            lostText_[slot] = record.Str();
          }
    }
  };
  collect(hEnv, nullptr, nullptr);
  if (connection != nullptr) collect(hEnv, connection, nullptr);
  if (statement != nullptr) collect(hEnv, connection, statement);
  return code;
}

tTmpStr tOdbcObj::GetSqlState(const tStr& name, SQLHSTMT statement, SQLHDBC connection) {
  if (connection == nullptr) connection = GetConnection(name);
  tString last;
  auto read = [&](SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
    for (;;) {
      SQLCHAR state[6] = {};
      SQLINTEGER native = 0;
      SQLSMALLINT length = 0;
      SQLCHAR message[2048] = {};
      if (!odbc_succeeded(SQLError(env, dbc, stmt, state, &native, message, sizeof message, &length))) break;
      last = reinterpret_cast<const char*>(state);
    }
  };
  read(hEnv, nullptr, nullptr);
  if (connection != nullptr) read(hEnv, connection, nullptr);
  if (statement != nullptr) read(hEnv, connection, statement);
  return tTmpStr(last);
}

bool tOdbcObj::IsTruncated(SQLRETURN code, const tStr& name, SQLHSTMT statement, SQLHDBC connection) {
  return code == SQL_SUCCESS_WITH_INFO && GetSqlState(name, statement, connection) == tStr("01004");
}

tTmpStr tOdbcObj::GetLogFileName() {
  tDataModel* model = odbc_active_model();
  tString folder = model != nullptr ? model->GetFolder() : tTmpStr();
  if (!folder.IsEmpty() && folder.Str()[folder.Length() - 1] != '/' &&
      folder.Str()[folder.Length() - 1] != '\\')
    folder = folder.Concat("/");
  return folder.Concat(tResStr(IDS_SQL_LOG));
}

tTmpStr tOdbcObj::GetIdentifierQuote(const tStr& name) {
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return tTmpStr();
  char quote[8] = {};
  SQLSMALLINT length = 0;
  if (!odbc_succeeded(SQLGetInfo(connection, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)))
    return tTmpStr();
  // A blank is the driver's way of saying that it quotes nothing.
  if (tString(quote).Trim().IsEmpty()) return tTmpStr();
  return tTmpStr(quote);
}

tTmpStr tOdbcObj::QuoteIdentifier(const tStr& name, const tStr& identifier) {
  tString quoted;
  if (!QuoteSqlName(GetIdentifierQuote(name), identifier, quoted, true)) return tTmpStr(tString(identifier));
  return tTmpStr(quoted);
}

bool tOdbcObj::IsPlainSqlName(const tStr& name) {
  const char* at = name.Str();
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(*at)) return false;
  for (++at; *at != '\0'; ++at) {
    if (!letter(*at) && !(*at >= '0' && *at <= '9') && *at != '$') return false;
  }
  return true;
}

bool tOdbcObj::QuoteSqlName(const tStr& quote, const tStr& name, tString& quoted, bool always) {
  if (name.IsEmpty()) return false;
  if (!always && IsPlainSqlName(name)) {
    quoted = name;
    return true;
  }
  const std::string mark(quote.Str());
  if (mark.empty()) return false;
  const std::string text(name.Str());
  std::string result = mark;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, mark.size(), mark) == 0) {
      result += mark + mark;
      at += mark.size();
    } else {
      result += text[at++];
    }
  }
  result += mark;
  quoted = result.c_str();
  return true;
}

bool tOdbcObj::QuoteSqlNameFor(const tStr& name, const tStr& identifier, tString& quoted) {
  const tString quote = GetConnection(name) != nullptr ? tString(GetIdentifierQuote(name)) : tString("\"");
  return QuoteSqlName(quote, identifier, quoted);
}

bool tOdbcObj::GetAutoCommit(SQLHDBC connection, bool& on) {
  if (connection == nullptr) return false;
  SQLULEN value = SQL_AUTOCOMMIT_ON;
  if (!odbc_succeeded(SQLGetConnectOption(connection, SQL_AUTOCOMMIT, &value))) return false;
  on = value != SQL_AUTOCOMMIT_OFF;
  return true;
}

bool tOdbcObj::SetAutoCommit(SQLHDBC connection, bool on) {
  if (connection == nullptr) return false;
  return odbc_succeeded(
      SQLSetConnectOption(connection, SQL_AUTOCOMMIT, on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF));
}

SQLRETURN tOdbcObj::EndTransaction(SQLHDBC connection, bool commit) {
  if (connection == nullptr) return SQL_ERROR;
  return SQLTransact(hEnv, connection, commit ? SQL_COMMIT : SQL_ROLLBACK);
}

bool tOdbcObj::RunScriptFile(const tStr& name, const tStr& fileName, int32_t errorMode, bool& errorFound,
                             tOdbcEchoWindow* window, const tStr& separator) {
  LastError = "";
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return false;
  tScriptLog log(tString(GetLogFileName()).Str());
  std::FILE* script = std::fopen(tString(fileName).Str(), "rb");
  if (script == nullptr) return false;
  set_program_folder_current();
  SQLHSTMT statement = nullptr;
  SQLRETURN code = SQLAllocStmt(connection, &statement);
  if (code != SQL_SUCCESS) {
    std::fclose(script);
    return false;
  }
  tString mark(separator);
  if (mark.IsEmpty()) mark = model_dbms_text(odbc_active_model(), true);
  tOdbcHost* host = odbc_host();
  if (host != nullptr) host->ClearStop();
  bool ask = true;
  // What the run did, told in the messages window at its end, whichever way it ends: a script
  // that ran leaves no other trace the user would see.
  int32_t run = 0;
  int32_t refused = 0;
  if (window != nullptr && host != nullptr)
    window->AddToolButton(tResStr(IDS_TOOL_CANCEL), [host] { host->RequestStop(); });

  // A break confirmed by the user ends the run.
  auto stopped = [&] {
    if (host == nullptr || !host->CheckBreak(window)) return false;
    return host->AskYesNo(tResStr(IDS_STOP_SCRIPT), true);
  };
  auto show = [&](const std::string& text) {
    if (window == nullptr) return;
    window->ClearText();
    window->AppendLine(text.c_str());
    window->Repaint();
  };
  // Reports the outcome of one statement; false when the run is to end.
  auto outcome = [&](SQLRETURN result, bool mayAsk) {
    if (result == SQL_ERROR) {
      ++refused;
      errorFound = true;
      if (LastError.IsEmpty()) CollectErrors(name, statement, connection);
      if (window != nullptr) {
        window->AppendLine("");
        window->Repaint();
        window->AppendLine(kErrorFound);
        window->Repaint();
        window->AppendText(LastError);
        window->Repaint();
        log.Append(window->GetText());
      }
      if (!mayAsk) return false;
      if (errorMode == 0) return false;
      if (errorMode == 1 && ask) {
        bool dontAsk = false;
        // The server's own words come first, so that the user decides on what was refused; the
        // question after them says what Yes does (it aborts the run).
        std::string question(tString(LastError).Str());
        while (!question.empty() && std::isspace(static_cast<unsigned char>(question.back())) != 0)
          question.pop_back();
        if (!question.empty()) question += "\n\n";
        question += tString(tResStr(IDS_SCRIPT_ERROR_QUESTION)).Str();
        const int32_t button =
            host != nullptr
                ? host->AskTextCheck(window, tResStr(IDS_PRODUCT_NAME), tStr(question.c_str()),
                                     tResStr(IDS_DONT_STOP_ON_ERRORS), tResStr(IDS_YES_NO_BUTTONS), dontAsk)
                : 1;
        if (dontAsk) ask = false;
        if (button == 1) return false;
      }
      return true;
    }
    ++run;
    if (window != nullptr) {
      window->AppendLine("");
      window->AppendLine(kSuccess);
      window->Repaint();
      log.Append(window->GetText());
    }
    return true;
  };

  std::string buffer;
  bool endOfFile = false;
  bool running = true;
  code = SQL_SUCCESS;
  char block[kReadBlock];
  while (running) {
    // Read until a separator is decided or the file ends.
    int32_t found = -1;
    for (;;) {
      if (!buffer.empty() || endOfFile) {
        // The directives before the next statement are taken (they change the separator); one
        // whose line has not been read whole yet waits for the next block.
        int32_t next = -1;
        while (!mark.IsEmpty() && (next = TakeDirective(buffer.c_str(), 0, mark, endOfFile)) >= 0)
          buffer.erase(0, static_cast<std::size_t>(next));
        found = mark.IsEmpty() || next == -2 ? -1 : FindSeparator(buffer.c_str(), 0, mark, endOfFile);
        if (found >= 0 || endOfFile) break;
      }
      if (stopped()) {
        running = false;
        break;
      }
      const std::size_t read = std::fread(block, 1, sizeof block, script);
      buffer.append(block, read);
      if (read < sizeof block) endOfFile = true;
    }
    if (!running) break;
    std::size_t begin = 0;
    while (found >= 0) {
      if (stopped()) {
        running = false;
        break;
      }
      const std::string piece = buffer.substr(begin, static_cast<std::size_t>(found) - begin);
      show(piece);
      SQLFreeStmt(statement, SQL_CLOSE);
      code = Execute(piece.c_str(), statement, name, "", true, false);
      begin = static_cast<std::size_t>(found) + static_cast<std::size_t>(mark.Length());
      int32_t next = -1;
      while ((next = TakeDirective(buffer.c_str(), static_cast<int32_t>(begin), mark, endOfFile)) >= 0)
        begin = static_cast<std::size_t>(next);
      found = begin >= buffer.size() || next == -2
                  ? -1
                  : FindSeparator(buffer.c_str(), static_cast<int32_t>(begin), mark, endOfFile);
      if (!outcome(code, true)) {
        running = false;
        break;
      }
    }
    if (!running) break;
    // The text after the last separator used, without its leading white space.
    buffer.erase(0, skip_white(buffer, begin));
    if (endOfFile) {
      if (!is_blank_text(buffer)) {
        show(buffer);
        code = Execute(buffer.c_str(), statement, name, "", true, false);
        outcome(code, false);
      }
      break;
    }
  }
  std::fclose(script);
  SQLFreeStmt(statement, SQL_DROP);
  if (host != nullptr) {
    tString line;
    host->AddMessage(format_res_string(line, kScriptOutcome, run, refused).Concat("\r\n"));
    host->ShowMessages();
  }
  return code != SQL_ERROR;
}
