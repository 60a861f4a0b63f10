/*
 * Recreates the chosen tables of a model in the target database and hands their identifiers,
 * sorted by ancestor depth, to the foreign key step and then to the row copy. CopyData first makes
 * the checks that can refuse the copy, then asks, then runs the init script and the script
 * template, and after that touches the first table. For each statement a template writes its text
 * into the model and RunGenerated executes that text on the target. Errors and cancels collect in
 * the session, whose flags decide the closing question and the outcome.
 */
#include "odbc/data/data_copy.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_error.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/data/copy_session.h"
#include "odbc/data/row_copy.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsTemplateError = 33004;     // "An error has occurred when running Template\n%s..."
constexpr uint32_t kIdsDropQuestion = 39836;      // "The Selected Tables will be dropped ...\nContinue?"
constexpr uint32_t kIdsCreateTableError = 39837;  // "An Error Was Found When Creating Table %s"
constexpr uint32_t kIdsErrorsFound = 39838;       // "Errors Found During Copy Data !\nView the Log File ?"
constexpr uint32_t kIdsCopyDone = 39839;          // "Copy Data Successfully Executed. \nRun Synchronize ..."
constexpr uint32_t kIdsSameDatabase = 39840;      // "The source and the target are the same database ..."
constexpr uint32_t kIdsNothingChosen = 39841;     // "No entity is chosen in the list ..."
constexpr uint32_t kIdsCanceledLog = 39842;  // "Copy Data Was Canceled by the user.\nView the Log File ?"

constexpr const char* kErrorFound = "-- Error Found ! ";
constexpr const char* kSuccess = "-- Statement Successfully Executed";

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

bool is_blank(const tStr& text) {
  return trimmed(text).IsEmpty();
}

tString join(const tStr& a, const char* middle, const tStr& b) {
  return tString(tString(a).Concat(middle)).Concat(b);
}

// The steps of one copy that share the model, the interpreter and the session.
class tCopyRun {
 public:
  // Reads the DBMS name and its block separator once, so later changes of the setting do not reach
  // this run. Without DBMS descriptors the separator stays empty. The session, model, engine and
  // window are held without ownership and must outlive the run.
  tCopyRun(tCopySession& session, tDataModel* model, tTclObj* engine, const tStr& targetName,
           tOdbcEchoWindow* window)
      : session_(session), model_(model), engine_(engine), target_(targetName), window_(window) {
    dbms_ = model_->GetSetting("DBMS");
    if (tDbmsesDescr* systems = model_->GetDbmsesDescr()) separator_ = systems->GetBlockSep(dbms_);
  }

  // Evaluates the model's template of object and type into the model's generated text (emptied
  // first). A failing one is reported in the messages window and in the log, and counts as an
  // error of the copy: a table it leaves out is not silently missing from a "successful" copy.
  bool EvalTemplate(uint32_t objectId, uint32_t typeId, const char* middle, bool lineEnd = true) {
    const tResStr object(objectId);
    const tResStr type(typeId);
    // RunGenerated executes whatever stands in OutputText, so text left by the previous template
    // would be run again if it were not emptied here.
    model_->OutputText = "";
    model_->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
    const tString code = model_->GetDdlTemplate(dbms_, object, type, "", "");
    if (engine_->EvalScript(code, model_)) return true;
    tString text;
    format_res_string(text, kIdsTemplateError, join(object, middle, type), engine_->GetErrorLine(),
                      tString(engine_->GetResult()));
    if (tCopyAsk* ask = session_.Ask()) ask->AddMessage(lineEnd ? tString(text.Concat("\r\n")) : text);
    session_.AppendLog(text.Concat("\r\n"));
    session_.ErrorsFound = true;
    return false;
  }

  // Runs the generated text on the target, echoed in the text window; a failure is logged with
  // the statements and the driver's diagnostics. Nothing to run counts as success.
  bool RunGenerated() {
    const tString statements = model_->OutputText;
    // A template may rightly produce nothing for an object; text of blanks alone also returns here
    // and neither the echo window nor the database is touched.
    if (is_blank(statements)) return true;
    tOdbcObj* odbc = session_.Odbc();
    tString echo = statements.Concat("\r\n");
    if (window_ != nullptr) {
      window_->ClearText();
      window_->AppendText(statements);
      window_->Repaint();
      window_->AppendLine("");
      window_->Repaint();
    }
    // Cleared so that the text read after a failure belongs to this Execute and not to an earlier
    // statement.
    odbc->LastError = "";
    const SQLRETURN code = odbc->Execute(statements, nullptr, target_, separator_, true, false);
    // SQL_ERROR is the one code taken as failure; SQL_SUCCESS_WITH_INFO, for example, passes as
    // success. The failure is logged here, but ErrorsFound is left for the caller's question to
    // set.
    if (code == SQL_ERROR) {
      echo = echo.Concat(kErrorFound).Concat("\r\n").Concat(odbc->LastError);
      if (window_ != nullptr) {
        window_->AppendLine(kErrorFound);
        window_->Repaint();
        window_->AppendText(odbc->LastError);
        window_->Repaint();
        // With a window open, the log gets the text as the window shows it instead of the echo put
        // together above.
        echo = window_->GetText();
      }
      session_.AppendLog(echo.Concat("\r\n"));
      return false;
    }
    if (window_ != nullptr) {
      window_->AppendLine(kSuccess);
      window_->Repaint();
    }
    return true;
  }

  tCopySession& Session() { return session_; }
  tOdbcEchoWindow* Window() const { return window_; }

 private:
  tCopySession& session_;
  tDataModel* model_;
  tTclObj* engine_;
  tString target_;
  tOdbcEchoWindow* window_;
  tString dbms_;
  tString separator_;
};

// An empty list chooses every entity. The closing -1 of a list matches no entity, so {12, 15, -1}
// chooses two tables, while {-1} is not empty and chooses none.
bool chosen(const tDataModel* model, int32_t entityId) {
  const std::vector<int32_t>& list = model->CopyDataEntities;
  return list.empty() || std::find(list.begin(), list.end(), entityId) != list.end();
}

// Whether a non-empty copy selection names at least one entity of the model.
bool selection_chooses_any(tDataModel* model) {
  // A list that is not empty can still choose nothing, when it holds just the -1 or identifiers
  // the model does not have, so the entities themselves have to be searched.
  if (model->CopyDataEntities.empty()) return true;
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  if (entities == nullptr) return false;
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tDescriptor> entity(entities->GetItem(record));
    if (entity && chosen(model, field_long(entity.Get(), "IDENTIFIER"))) return true;
  }
  return false;
}

// ---- Where a connection leads

struct tDatabasePlace {
  std::string dbms;
  std::string server;
  std::string database;
};

// A failed call gives an empty string, which place_of and SameDatabase take as "the driver does
// not tell".
std::string info_text(SQLHDBC connection, SQLUSMALLINT item) {
  char answer[1024] = {};
  SQLSMALLINT length = 0;
  if (!odbc_succeeded(SQLGetInfo(connection, item, answer, sizeof answer, &length))) return {};
  return trimmed(answer).Str();
}

std::string upper(const std::string& text) {
  std::string result = text;
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
  return result;
}

// The server and database a connection works on, as its driver reports them, completed from the
// connect string; a file database's path made canonical.
tDatabasePlace place_of(tOdbcObj* odbc, const tStr& name) {
  tDatabasePlace place;
  SQLHDBC connection = odbc->GetConnection(name);
  if (connection == nullptr) return place;
  // System and server names are put in upper case and so compare without regard to case; the
  // database name keeps its spelling.
  place.dbms = upper(info_text(connection, SQL_DBMS_NAME));
  place.database = info_text(connection, SQL_DATABASE_NAME);
  const auto param = [&](const char* key) {
    return std::string(trimmed(odbc->GetConnectParam(name, key)).Str());
  };
  if (place.database.empty()) place.database = param("DATABASE");
  place.server = upper(info_text(connection, SQL_SERVER_NAME));
  // The values are added to the server name without their keys. A driver reporting "dbhost" with
  // SERVER=dbhost and PORT=5432 gives "DBHOST|DBHOST|5432", so two servers on one host stay apart
  // by their port.
  for (const char* key : {"SERVER", "SERVERNAME", "HOST", "PORT", "SOCKET"}) {
    const std::string value = upper(param(key));
    if (!value.empty()) place.server += "|" + value;
  }
  std::error_code error;
  // The error_code overloads keep a path that cannot be examined from throwing; the name then
  // stays as the driver gave it.
  if (!place.database.empty() && std::filesystem::exists(place.database, error)) {
    // Resolves relative parts and symbolic links, so two spellings of one file end as the same
    // string.
    const std::filesystem::path canonical = std::filesystem::canonical(place.database, error);
    if (!error) {
      place.database = canonical.string();
      place.server.clear();  // a file is the same file whichever driver session reaches it
    }
  }
  return place;
}

}  // namespace

bool SameDatabase(tOdbcObj* odbc, const tStr& sourceName, const tStr& targetName, tString& what) {
  const tString source = trimmed(sourceName);
  // Equal connection names settle it without asking a driver: " sales" and "SALES " match. In this
  // case `what` gets the connection name, not a database name.
  if (tString(source.Upper()) == tStr(tString(trimmed(targetName)).Upper())) {
    what = source;
    return true;
  }
  const tDatabasePlace a = place_of(odbc, sourceName);
  const tDatabasePlace b = place_of(odbc, targetName);
  // Needed before the comparison: two connections that both report nothing would otherwise compare
  // as equal. `what` is left unchanged on each path that returns false.
  if (a.database.empty() || b.database.empty()) return false;
  if (a.dbms != b.dbms || a.server != b.server || a.database != b.database) return false;
  what = a.database.c_str();
  return true;
}

// Walks the listed tables as children and makes a key where the parent is listed too. stopOnError
// is a copy, so a tick of "Dont Stop On Error Anymore" holds for the rest of this call and does
// not reach the caller.
void CopyForeignKeys(tCopySession& session, tDataModel* model, const std::vector<int32_t>& orderedIds,
                     tTclObj* engine, const tStr& targetName, tOdbcEchoWindow* window, bool stopOnError) {
  if (orderedIds.empty()) return;
  tCopyRun run(session, model, engine, targetName, window);
  const auto listed = [&](int32_t id) {
    return std::find(orderedIds.begin(), orderedIds.end(), id) != orderedIds.end();
  };
  for (const int32_t entityId : orderedIds) {
    if (session.StopRequested(window)) return;
    tRef<tDescriptor> entity(model->GetEntityById(entityId));
    const tString entityName = field_text(entity.Get(), "NAME");
    bool abort = false;
    tRef<tRelationsDescr> relations(model->NewChildRelationsDescr(entityId));
    // A null relation list starts at record 0 and ends the loop before Skip could be called on it.
    for (int32_t record = relations ? relations->First() : 0; record > 0 && !abort;
         record = relations->Skip(record, 1)) {
      tRef<tDescriptor> relation(relations->GetItem(record));
      // A parent outside the list was not recreated in this copy, so no key is made to it.
      if (!relation || !listed(field_long(relation.Get(), "I_PARENT"))) continue;
      // EvalTemplate takes no object, so the relationship has to be set in the model before the
      // template runs.
      model->CurrentObject = field_long(relation.Get(), "IDENTIFIER");
      model->CurrentObjectName = field_text(relation.Get(), "NAME");
      // A failing template has already been logged and counted by EvalTemplate, so it goes on to
      // the next relationship without a question.
      if (!run.EvalTemplate(IDS_DDL_FK, IDS_DDL_CREATE, " _ ", false)) continue;
      // The order matters: the statement runs whatever stopOnError says, and the flag decides just
      // whether a failure is put to the user.
      if (run.RunGenerated() || !stopOnError) continue;
      tString message;
      format_res_string(message, kIdsCopyTableError, entityName);
      abort = session.AskSkipOrAbort(message, stopOnError, window);
    }
    if (abort) {
      // AskSkipOrAbort merely returns the answer; without this line CopyData would go on to copy
      // the rows after an Abort.
      session.Canceled = true;
      session.AppendLog(tString(tResStr(tResID(kIdsCopyCanceled))).Concat("\r\n"));
      return;
    }
  }
}

tCopyOutcome CopyData(tDataModel* model, const tStr& sourceName, const tStr& targetName,
                      bool createForeignKeys, const tCopyDataParts& parts) {
  if (model == nullptr) return tCopyOutcome::kNotRun;
  tOdbcObj* odbc = parts.odbc != nullptr ? parts.odbc : odbc_object();
  tCopyAsk* ask = parts.ask != nullptr ? parts.ask : copy_ask();
  tCopySession session(odbc, ask);
  const auto warn = [&](const tStr& text) {
    if (ask != nullptr) ask->Warning(text);
  };
  // Without an ask each question counts as Yes, so an unattended copy passes the drop question.
  // That is why the closing questions below test ask again before they use it.
  const auto yes = [&](const tStr& text) { return ask == nullptr || ask->AskYesNo(text, true); };

  // Everything that refuses the copy comes before the question, so nothing is dropped then.
  if (odbc->GetConnection(sourceName) == nullptr || odbc->GetConnection(targetName) == nullptr) {
    warn(tResStr(tResID(kIdsCopyBothConnections)));
    return tCopyOutcome::kRefused;
  }
  tString sameDatabase;
  if (SameDatabase(odbc, sourceName, targetName, sameDatabase)) {
    tString text;
    format_res_string(text, kIdsSameDatabase, sameDatabase);
    warn(text);
    return tCopyOutcome::kRefused;
  }
  if (!selection_chooses_any(model)) {
    warn(tResStr(tResID(kIdsNothingChosen)));
    return tCopyOutcome::kNothingChosen;
  }
  if (!yes(tResStr(tResID(kIdsDropQuestion)))) return tCopyOutcome::kNotRun;

  model->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  tTclObj* engine = parts.engine != nullptr ? parts.engine : program_tcl_obj();
  tRef<tTclObj> holdEngine(engine);
  if (!engine->RunInitScript(model)) {
    if (engine->AreSystemScriptsLoaded()) report_template_error(*engine, tResStr(IDS_INIT_SCRIPT));
    return tCopyOutcome::kNotRun;
  }
  bool virtualFields = false;
  if (tDbmsesDescr* systems = model->GetDbmsesDescr()) {
    tRef<tDbmsDescr> system(systems->GetDbmsDescr(model->GetSetting("DBMS")));
    virtualFields = system && system->SupportsVirtual();
  }
  if (ask != nullptr) ask->ClearMessages();
  {
    // This run evaluates the script template but does not execute its text; the next EvalTemplate
    // empties it. A failure here ends the copy before a table is dropped. The log is not open yet,
    // so the report reaches the messages window alone.
    tCopyRun script(session, model, engine, targetName, nullptr);
    if (!script.EvalTemplate(IDS_DDL_SCRIPT, IDS_DDL_CREATE, " - ")) return tCopyOutcome::kNotRun;
  }

  // depths and ordered run in parallel: depths[i] is the ancestor depth of the table ordered[i],
  // and depths stays in ascending order.
  std::vector<int32_t> depths;
  std::vector<int32_t> ordered;
  // A log that cannot be created does not stop the copy; its appends are dropped.
  session.OpenLog(odbc->GetLogFileName());
  bool stopOnError = true;
  // Removes a stop left from earlier, which would otherwise raise the stop question at the first
  // poll of this copy.
  if (ask != nullptr) ask->ClearStop();
  tOdbcEchoWindow* window = ask != nullptr ? ask->OpenTextWindow(tResStr(tResID(kIdsCopyingData))) : nullptr;
  // A second run object, because the window is fixed at construction and did not exist for the
  // script template.
  tCopyRun run(session, model, engine, targetName, window);
  const tString dbms = model->GetSetting("DBMS");
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  for (int32_t record = entities != nullptr ? entities->First() : 0; record > 0;
       record = entities->Skip(record, 1)) {
    if (session.StopRequested(window)) {
      session.Canceled = true;
      break;
    }
    tRef<tDescriptor> item(entities->GetItem(record));
    auto* entity = dynamic_cast<tEntityDescr*>(item.Get());
    if (entity == nullptr) continue;
    const int32_t id = field_long(entity, "IDENTIFIER");
    if (!chosen(model, id)) continue;
    const tString name = field_text(entity, "NAME");
    model->CurrentObjectName = name;
    model->CurrentObject = id;
    model->CurrentObjectOwner = entity->GetOwner();
    bool failed = false;
    // Just the answer 1 leads to a drop; with another answer the table is created straight away.
    if (odbc->ObjectExists(dbms, targetName, tResStr(IDS_DDL_TABLE), name, "", entity->GetOwner()) == 1) {
      // When the drop template fails the table is left as it is: no create is tried, and since it
      // does not enter the ordered list, it gets no keys and no rows.
      if (!run.EvalTemplate(IDS_DDL_TABLE, IDS_DDL_DROP, " _ ")) continue;
      failed = !run.RunGenerated();
    }
    if (!run.EvalTemplate(IDS_DDL_TABLE, IDS_DDL_CREATE, " _ ")) continue;
    // RunGenerated stands first so that the create runs even after a failed drop; with the
    // operands swapped it would be skipped. A failed drop still counts when the create succeeds.
    failed = !run.RunGenerated() || failed;
    if (failed) {
      // stopOnError starts true and is turned off by AskSkipOrAbort alone, which sets ErrorsFound
      // first. Failures passed over silently here are therefore already counted as errors of the
      // copy.
      if (stopOnError) {
        tString message;
        format_res_string(message, kIdsCreateTableError, name);
        if (session.AskSkipOrAbort(message, stopOnError, window)) session.Canceled = true;
      }
    } else {
      int32_t firstParent = 0;
      const int32_t depth = entity->GetAncestorDepth(firstParent);
      const auto place =
          std::find_if(depths.begin(), depths.end(), [&](int32_t listed) { return listed >= depth; });
      // The new table goes before the first one of equal or greater depth. With depths {0, 1, 2} a
      // table of depth 1 lands at index 1, giving {0, 1, 1, 2}. This insert has to come before the
      // one into depths, which invalidates `place`.
      ordered.insert(ordered.begin() + (place - depths.begin()), id);
      depths.insert(place, depth);
    }
    if (session.Canceled) break;
  }

  const tString canceledLine = tString(tResStr(tResID(kIdsCopyCanceled))).Concat("\r\n");
  if (session.Canceled) {
    session.AppendLog(canceledLine);
    if (ask != nullptr) ask->CloseTextWindow(window);
  } else {
    // The keys exist before the rows arrive, so the target checks them during the row copy; the
    // parent-first order lets parent rows be there before their children.
    if (createForeignKeys) CopyForeignKeys(session, model, ordered, engine, targetName, window, stopOnError);
    if (ask != nullptr) {
      ask->CloseTextWindow(window);
      ask->RedrawWindows();
    }
    // Tested again because an Abort or a lost connection during the foreign keys sets it after the
    // test above.
    if (!session.Canceled)
      CopyTableRows(model, session, ordered, sourceName, targetName, virtualFields, engine);
  }
  // Closed before the questions below, so the file is complete and no longer held when OpenLogFile
  // shows it.
  session.CloseLog();

  // Comes before the ErrorsFound test because both flags can be set, as after an Abort or a lost
  // connection; such a copy reports kCanceled and not kErrors.
  if (session.Canceled) {
    if (yes(tResStr(tResID(kIdsCanceledLog))) && ask != nullptr)
      ask->OpenLogFile(model, session.LogFileName());
    return tCopyOutcome::kCanceled;
  }
  if (session.ErrorsFound) {
    if (yes(tResStr(tResID(kIdsErrorsFound))) && ask != nullptr)
      ask->OpenLogFile(model, session.LogFileName());
    return tCopyOutcome::kErrors;
  }
  if (yes(tResStr(tResID(kIdsCopyDone))) && ask != nullptr) ask->StartSynchronize(model);
  return tCopyOutcome::kDone;
}
