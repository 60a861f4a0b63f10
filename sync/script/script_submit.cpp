// tScriptSubmit: the Synchronize and Submit commands of the synchronisation dialog.

#include "sync/script/script_submit.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "dictionary/core/relation_support.h"
#include "foundation/file_name.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/script/script_writer.h"
#include "sync/script/take_names.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kFileMissing = 32214;        // "File %s does not exist"
constexpr uint32_t kAskSetNames = 32422;        // "Set DataBase Objects Names in Model ?"
constexpr uint32_t kGenerated = 32427;          // "Script Successfully Generated !"
constexpr uint32_t kGeneratedWarnings = 32428;  // "Script Generated with Warnings !"
constexpr uint32_t kAskViewLog = 32431;         // "View Script Execution Log File ?"
constexpr uint32_t kExecutingScript = 32432;    // "Executing Script"
constexpr uint32_t kScriptEmpty = 32440;        // "The generated script is empty"
constexpr uint32_t kNothingSelected = 32442;    // "No objects were selected for synchronizing"
constexpr uint32_t kConfirmDrops = 40440;       // the destructive statements, submit anyway?
constexpr uint32_t kLengthLowered = 40491;      // "%s.%s: %s becomes %s; values longer ... cut or refused"
constexpr uint32_t kDecimalsLowered = 40492;    // "%s.%s: %s becomes %s; values are rounded ..."
constexpr uint32_t kTypeChanged = 40493;        // "%s.%s: %s becomes %s; every value is converted ..."
constexpr uint32_t kNotNullAdded = 40494;       // "%s.%s: NOT NULL is added; rows without a value ..."
constexpr uint32_t kConfirmChanges = 40495;     // the drops and value changes, submit anyway?

// The whole file, or nothing when it cannot be read.
bool read_file(const tStr& path, std::string& text) {
  const tString native = tFileName(tString(path)).FullPath();
  std::ifstream in(native.IsEmpty() ? path.Str() : native.Str(), std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The words of one statement outside quotes and comments, upper-cased.
std::vector<std::string> words_of(const std::string& statement) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(upper(word));
    word.clear();
  };
  for (std::size_t at = 0; at < statement.size(); ++at) {
    const char c = statement[at];
    if (c == '\'' || c == '"' || c == '`') {
      flush();
      const std::size_t end = statement.find(c, at + 1);
      at = end == std::string::npos ? statement.size() : end;
      words.push_back("?");  // a quoted name or literal
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '.') {
      word += c;
    } else {
      flush();
    }
  }
  flush();
  return words;
}

bool is_one_of(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* candidate : words)
    if (word == candidate) return true;
  return false;
}

// A statement (or several run together by a separator the splitter does not know) that removes a
// table, an index, a key or a column. Objects the model re-creates whole (triggers, views,
// procedures, sequences) and a column's default or NOT NULL lose no data.
bool is_destructive(const std::vector<std::string>& words) {
  bool inAlterTable = false;
  for (std::size_t at = 0; at + 1 < words.size(); ++at) {
    const std::string& word = words[at];
    const std::string& next = words[at + 1];
    if (word == "ALTER") inAlterTable = next == "TABLE";
    if (word != "DROP") continue;
    if (is_one_of(next, {"TABLE", "INDEX", "CONSTRAINT", "DATABASE", "SCHEMA"})) return true;
    if (inAlterTable && !is_one_of(next, {"DEFAULT", "NOT", "IDENTITY", "TRIGGER", "VIEW", "PROCEDURE",
                                          "FUNCTION", "SEQUENCE"}))
      return true;
  }
  return false;
}

// The statements of a script: split at ";" and at lines that hold only "GO" or "/", outside
// quotes; line comments ("--", "#") and block comments dropped.
// Whether the line that starts there holds only "GO" (any case) or "/".
bool is_separator_line(const std::string& script, std::size_t start) {
  std::size_t end = script.find('\n', start);
  if (end == std::string::npos) end = script.size();
  std::string line = upper(script.substr(start, end - start));
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line == "GO" || line == "/";
}

std::vector<std::string> statements_of(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  auto flush = [&] {
    statements.push_back(current);
    current.clear();
  };
  for (std::size_t at = 0; at < script.size(); ++at) {
    const char c = script[at];
    if (c == '\'' || c == '"' || c == '`') {
      const std::size_t end = script.find(c, at + 1);
      const std::size_t stop = end == std::string::npos ? script.size() : end + 1;
      current.append(script, at, stop - at);
      at = stop - 1;
    } else if ((c == '-' && at + 1 < script.size() && script[at + 1] == '-') || c == '#') {
      const std::size_t end = script.find('\n', at);
      at = end == std::string::npos ? script.size() : end;
      current += ' ';
    } else if (c == '/' && at + 1 < script.size() && script[at + 1] == '*') {
      const std::size_t end = script.find("*/", at + 2);
      at = end == std::string::npos ? script.size() : end + 1;
      current += ' ';
    } else if (c == ';') {
      flush();
    } else if ((at == 0 || script[at - 1] == '\n') && is_separator_line(script, at)) {
      flush();
      const std::size_t end = script.find('\n', at);
      at = end == std::string::npos ? script.size() : end;
    } else {
      current += c;
    }
  }
  flush();
  return statements;
}

std::string collapsed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The numbers in the parentheses of a type text ("DECIMAL(10,2)" gives 10 and 2); -1 for one
// that is not there.
void type_numbers(const tStr& text, long& length, long& decimals) {
  length = -1;
  decimals = -1;
  const std::string type(text.Str());
  const std::size_t open = type.find('(');
  if (open == std::string::npos) return;
  char* end = nullptr;
  length = std::strtol(type.c_str() + open + 1, &end, 10);
  if (end != nullptr && *end == ',') decimals = std::strtol(end + 1, nullptr, 10);
}

// Whether the table's column (by its name in the database) holds a NULL: 0 none, 1 some, 2 the
// look could not run (not connected, or the server refused it: a name it does not know).
int32_t column_holds_null(tOdbcObj* odbc, const tStr& connection, const tStr& table, const tStr& column) {
  if (odbc == nullptr || !odbc->IsConnected(connection)) return 2;
  tString quotedTable, quotedColumn;
  if (!odbc->QuoteSqlNameFor(connection, table, quotedTable) ||
      !odbc->QuoteSqlNameFor(connection, column, quotedColumn))
    return 2;
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(odbc->GetConnection(connection), &statement) != SQL_SUCCESS) return 2;
  const std::string text =
      std::string("SELECT 1 FROM ") + quotedTable.Str() + " WHERE " + quotedColumn.Str() + " IS NULL";
  int32_t answer = 2;
  if (odbc_succeeded(odbc->ExecDirect(tString(text.c_str()), statement)))
    answer = odbc_succeeded(SQLFetch(statement)) ? 1 : 0;
  SQLFreeStmt(statement, SQL_DROP);
  return answer;
}

// Whether the column of a differing field holds a NULL (as column_holds_null), the column looked
// for by the field's NAME, else by its physical name (a rename the script has still to make).
int32_t field_holds_null(tSyncSession& session, tOdbcObj* odbc, const tStr& table, const tSyncObject* field) {
  tDataModel* model = session.params.model;
  if (model == nullptr) return 2;
  const tString connection = model->GetSetting("CONNECT");
  const int32_t found = column_holds_null(odbc, connection, table, field->name);
  if (found != 2) return found;
  tRef<tDescriptor> record(model->GetFieldById(field->objectId));
  const tString physical = record ? tString(tString(field_text(record.Get(), "PH_NAME")).Trim()) : tString();
  if (physical.IsEmpty() || physical == field->name) return 2;
  return column_holds_null(odbc, connection, table, physical);
}

// The line of one differing property of a column that can change its stored values; empty for
// one that cannot.
tString value_change_line(tSyncSession& session, tOdbcObj* odbc, const tStr& table, const tSyncObject* field,
                          std::size_t at) {
  const tString& property = field->properties[at];
  const tString modelValue = at < field->modelValues.size() ? field->modelValues[at] : tString();
  const tString databaseValue = at < field->databaseValues.size() ? field->databaseValues[at] : tString();
  tString line;
  long modelLength = 0, modelDecimals = 0, databaseLength = 0, databaseDecimals = 0;
  type_numbers(modelValue, modelLength, modelDecimals);
  type_numbers(databaseValue, databaseLength, databaseDecimals);
  const char* column = field->name.Str();
  if (property == tStr("TYPE") || property == tStr("I_DOMAIN")) {
    format_res_string(line, kTypeChanged, tString(table).Str(), column, databaseValue.Str(),
                      modelValue.Str());
  } else if (!(property == tStr("LEN")) && !(property == tStr("DEC"))) {
    // A column without NULLs takes NOT NULL with every value as it was: nothing to ask.
    if (property == tStr("NULL") && modelValue == tStr("F") && databaseValue == tStr("T") &&
        field_holds_null(session, odbc, table, field) != 0)
      format_res_string(line, kNotNullAdded, tString(table).Str(), column);
  } else if (modelLength >= 0 && modelLength < databaseLength) {
    format_res_string(line, kLengthLowered, tString(table).Str(), column, databaseValue.Str(),
                      modelValue.Str());
  } else if (modelDecimals >= 0 && modelDecimals < databaseDecimals) {
    // Also under LEN: the comparison reports a length difference alone, decimals and all.
    format_res_string(line, kDecimalsLowered, tString(table).Str(), column, databaseValue.Str(),
                      modelValue.Str());
  }
  return line;
}

}  // namespace

std::vector<tString> value_changing_alterations(tSyncSession& session, tOdbcObj* odbc) {
  std::vector<tString> lines;
  tOdbcSync* tree = session.Tree();
  for (int32_t position = 1; tree != nullptr && position <= tree->ChildCount(); ++position) {
    tSyncObject* node = tree->Child(position);
    if (node == nullptr || session.Action(position) != Alter) continue;
    if (!(tString(node->kind) == tStr(tResStr(IDS_SYNC_KIND_ENTITY)))) continue;
    auto* table = static_cast<tSyncEntity*>(node);
    const tString tableName = table->databaseName.IsEmpty() ? table->name : table->databaseName;
    for (int32_t child = 1; child <= table->ChildCount(); ++child) {
      const tSyncObject* field = table->Child(child);
      if (field == nullptr || field->status != DiffersInDb) continue;
      if (!(tString(field->kind) == tStr(tResStr(IDS_SYNC_KIND_FIELD)))) continue;
      for (std::size_t at = 0; at < field->properties.size(); ++at) {
        const tString line = value_change_line(session, odbc, tableName, field, at);
        if (!line.IsEmpty()) lines.push_back(line);
      }
    }
  }
  return lines;
}

std::vector<tString> destructive_statements(const tStr& script) {
  std::vector<tString> found;
  for (const std::string& statement : statements_of(std::string(script.Str(), script.Length())))
    if (is_destructive(words_of(statement))) found.emplace_back(collapsed(statement).c_str());
  return found;
}

tScriptSubmit::tScriptSubmit(tSyncSession& session, tScriptSubmitHost& host, tOdbcObj* odbc)
    : session_(session), host_(host), odbc_(odbc) {}

tTmpStr tScriptSubmit::ScriptPath() const {
  // The writer's own rule, so that the file submitted is the file it wrote.
  return tSyncScriptWriter(&session_, nullptr).ResolveScriptName(session_.scriptFile);
}

void tScriptSubmit::OnSynchronize() {
  tSyncOptionsOffer offer;
  if (tOdbcSync* tree = session_.Tree(); tree != nullptr)
    for (int32_t position = 1; position <= tree->ChildCount(); ++position) {
      const int32_t action = session_.Action(position);
      if (action == Import)
        offer.hasImport = true;
      else if (action != Ignore)
        offer.hasScript = true;
    }
  {
    const tString path = ScriptPath();
    std::string text;
    offer.scriptExists = !path.IsEmpty() && read_file(path, text) && text.size() > 1;
  }
  if (!offer.hasScript && !offer.hasImport && !offer.scriptExists) {
    host_.Inform(tResStr(kNothingSelected));
    return;
  }
  offer.scriptGenerated = session_.scriptGenerated;
  tSyncOptionsChoice choice;
  if (!host_.AskOptions(offer, choice)) return;
  bool generate = choice.generate;
  bool submit = choice.submitExisting;
  const bool reverse = choice.reverse;
  if (generate) {
    if (host_.WriteScript(session_)) {
      uint32_t message = kGenerated;
      if (host_.MessagesWritten()) {
        host_.ShowMessages();
        message = kGeneratedWarnings;
      }
      const tString path = ScriptPath();
      std::string text;
      tGeneratedScriptAnswer answer = tGeneratedScriptAnswer::Cancel;
      if (!read_file(path, text) || text.empty())
        host_.Inform(tResStr(kScriptEmpty));
      else
        answer = host_.ShowGeneratedScript(tResStr(message), path);
      if (answer == tGeneratedScriptAnswer::View) {
        host_.EditScript(path);
        return;
      }
      if (answer == tGeneratedScriptAnswer::Cancel) return;
    } else {
      generate = false;
      submit = false;
    }
  }
  if (reverse) host_.ReverseImportFlagged(session_);
  if (generate || submit) {
    SubmitScript();
  } else if (reverse) {
    session_.checkAgain = true;
  }
}

bool tScriptSubmit::SubmitScript() {
  tDataModel* model = session_.params.model;
  const tString path = ScriptPath();
  std::string text;
  if (path.IsEmpty() || !tFileName(path).FileExists() || !read_file(path, text)) {
    tString message;
    host_.Warn(format_res_string(message, kFileMissing, path.Str()));
    return false;
  }
  // Statements that lose data, and alterations of the generated script that change stored
  // values, are listed before anything is sent. The connection comes first: whether a column
  // holds NULLs is the database's to say.
  if (model == nullptr || odbc_ == nullptr || !host_.Connect()) return false;
  const std::vector<tString> drops = destructive_statements(tString(text.c_str()));
  const std::vector<tString> changes =
      session_.scriptGenerated ? value_changing_alterations(session_, odbc_) : std::vector<tString>();
  if (!drops.empty() || !changes.empty()) {
    tString list;
    for (const std::vector<tString>* lines : {&drops, &changes})
      for (const tString& line : *lines) {
        list += line;
        list += "\n";
      }
    tString message;
    format_res_string(message, changes.empty() ? kConfirmDrops : kConfirmChanges, list.Str());
    if (!host_.Ask(message, false)) return false;
  }
  tOdbcEchoWindow* window = host_.OpenEchoWindow(tResStr(kExecutingScript));
  bool errorsFound = false;
  const tString connection = model->GetSetting("CONNECT");
  const bool ran = odbc_->RunScriptFile(connection, path, 1, errorsFound, window, "");
  if (odbc_->ConnectionLost(connection)) {
    // What ran before the loss is the database's now; the next pass reads it afresh. No name is
    // taken and no log offered: the one message says what happened.
    host_.CloseEchoWindow(window);
    host_.Warn(connection_lost_message(odbc_, connection));
    return false;
  }
  if (ran) {
    const tSetNamesRule rule = set_names_rule(model->GetSetting("SET_NAMES"));
    if (rule == tSetNamesRule::Always ||
        (rule == tSetNamesRule::Ask && host_.Ask(tResStr(kAskSetNames), true)))
      SetDatabaseNamesOfTree(session_, odbc_);
  }
  host_.CloseEchoWindow(window);
  if (errorsFound) {
    if (host_.Ask(tResStr(kAskViewLog), true) && host_.OpenLog(odbc_->GetLogFileName())) {
      session_.checkAgain = true;
      return true;
    }
    return false;
  }
  session_.checkAgain = true;
  return true;
}
