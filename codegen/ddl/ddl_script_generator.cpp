#include "codegen/ddl/ddl_script_generator.h"

#include <string>

#include "codegen/ddl/crdb_set.h"
#include "codegen/ddl/ddl_script_host.h"
#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_error.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "odbc/client_script.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "views/log_view.h"
#include "views/update_views_sql.h"

namespace {

constexpr uint32_t kDirectoryInvalid = 32410;   // "Directory %s is invalid"
constexpr uint32_t kCannotCreateFile = 30389;   // "Cannot create file %s"
constexpr uint32_t kGeneratingScript = 32413;   // "Generating Script"
constexpr uint32_t kGeneratedOk = 32427;        // "Script Successfully Generated !"
constexpr uint32_t kGeneratedWarnings = 32428;  // "Script Generated with Warnings !"
constexpr uint32_t kViewSubmitCancel = 32361;   // "&View|&Submit|Cancel|"
constexpr uint32_t kFileMissing = 32214;        // "File %s does not exist"
constexpr uint32_t kExecutingScript = 32432;    // "Executing Script"
constexpr uint32_t kAskSetNames = 32422;        // "Set DataBase Objects Names in Model ?"
constexpr uint32_t kAskViewLog = 32431;         // "View Script Execution Log File ?"

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

tString join(const tStr& a, const char* middle, const tStr& b) {
  tString text(a);
  text += middle;
  text += b;
  return text;
}

// A record of a table as its own descriptor class (no holder yet).
tDescriptor* record_of(tTableDescr* table, int32_t record) {
  return table->GetItem(record);
}

// The owner of an entity: its OWNER, else the model's.
tString entity_owner(tDataModel* model, tDescriptor* entity) {
  tString own = field_text(entity, "OWNER");
  return own.IsEmpty() ? tString(model->GetSetting("OWNER")) : own;
}

// The agent's progress window, closed when the walk ends however it ends.
class tProgressWindow {
 public:
  explicit tProgressWindow(tDataModel* model) : agent_(model->GetAgent()) {
    if (agent_ != nullptr) agent_->StartProgress(tResStr(kGeneratingScript));
  }
  tProgressWindow(tDataModel* model, uint32_t caption) : agent_(model->GetAgent()) {
    if (agent_ != nullptr) agent_->StartProgress(tResStr(caption));
  }
  ~tProgressWindow() {
    if (agent_ != nullptr) agent_->EndProgress();
  }
  tProgressWindow(const tProgressWindow&) = delete;
  tProgressWindow& operator=(const tProgressWindow&) = delete;
  void Step(const tStr& key, const tStr& name, int32_t position) {
    if (agent_ != nullptr) agent_->StepProgress(join(key, " - ", name), position);
  }

 private:
  tDataModelAgent* agent_;
};

}  // namespace

tDdlScriptGenerator::tDdlScriptGenerator(tDataModel* model, tCrDBSet* set, tNumList* createdTables,
                                         tDdlScriptHost* host, tTclObj* engine, tOdbcObj* odbc)
    : model_(model), set_(set), createdTables_(createdTables), host_(host), engine_(engine), odbc_(odbc) {}

tDdlScriptGenerator::~tDdlScriptGenerator() = default;

tTmpStr tDdlScriptGenerator::SectionCode(const tStr& objectKey, const tStr& typeKey) {
  return model_->GetDdlTemplate(dbms_, objectKey, typeKey, "", "");
}

bool tDdlScriptGenerator::EvalSection(tTclObj* engine, const tStr& code, const tStr& label) {
  if (code.IsEmpty()) return true;
  // A nested template (a trigger's, an existence test's) may have pointed the output elsewhere:
  // every section writes into the run's script.
  model_->CurrentOutputFile = scriptFile_;
  if (engine->EvalScript(code, model_.Get())) return true;
  report_template_error(*engine, label);
  return false;
}

bool tDdlScriptGenerator::EvalNamedSection(tTclObj* engine, const tStr& objectKey, const tStr& typeKey) {
  return EvalSection(engine, SectionCode(objectKey, typeKey), join(objectKey, " _ ", typeKey));
}

int32_t tDdlScriptGenerator::ExistenceOf(bool checkExist, const tStr& objectKey, const tStr& name,
                                         const tStr& parentName, const tStr& owner) {
  if (!checkExist || odbc_ == nullptr) return 2;
  const int32_t answer =
      odbc_->ObjectExists(dbms_, model_->GetSetting("CONNECT"), objectKey, name, parentName, owner);
  model_->CurrentOutputFile = scriptFile_;
  return answer;
}

template <typename CreateStep, typename DropStep>
bool tDdlScriptGenerator::Decide(tTclObj* engine, const tStr& objectKey, int32_t action, int32_t exists,
                                 bool withDropCreate, const CreateStep& create, const DropStep& drop) {
  const tResStr dropCreateKey(IDS_DDL_DROP_CREATE);
  if (withDropCreate && action == kCrDBDropCreate && exists != 0) {
    const tString code = SectionCode(objectKey, dropCreateKey);
    if (!code.IsEmpty())
      return EvalSection(engine, code, join(objectKey, " _ ", dropCreateKey)) && create(true);
  }
  if (exists != 0 && (action == kCrDBDrop || action == kCrDBDropCreate) && !drop()) return false;
  if (action == kCrDBDropCreate || (action == kCrDBCreate && exists != 1)) return create(false);
  return true;
}

bool tDdlScriptGenerator::KindIsOn(int32_t kind, tNumList** ids) {
  *ids = set_ ? set_->GetIds(kind) : nullptr;
  if (!set_ || set_->GetAction(kind) == kCrDBNothing) return false;
  return !(*ids != nullptr && (*ids)->Count() == 1 && (*ids)->Get(0) == -1);
}

// ---- The run

void tDdlScriptGenerator::GenerateScript(const tStr& scriptFileName, bool checkExist) {
  set_program_folder_current();
  scriptFile_ = trimmed(scriptFileName);
  const tFileName asName(scriptFile_);
  const tString folder = trimmed(asName.GetPath());
  if (scriptFile_.IsEmpty() || (!folder.IsEmpty() && !tFileName(folder).DirExists())) {
    tString message;
    show_warning_box(format_res_string(message, kDirectoryInvalid, scriptFile_.Str()));
    return;
  }
  {
    // Mended: a file that cannot be created is reported here; a run into it would end with the
    // misleading "The generated script is empty".
    tRef<tFile> file(new tFile(scriptFile_));
    if (!file->Create()) {
      last_error().Take();
      tString message;
      show_warning_box(format_res_string(message, kCannotCreateFile, scriptFile_.Str()));
      return;
    }
    file->Close();
  }
  dbms_ = model_->GetSetting("DBMS");
  tRef<tDbmsDescr> dbms;
  if (tDbmsesDescr* systems = model_->GetDbmsesDescr()) dbms.Reset(systems->GetDbmsDescr(dbms_));
  auto flag = [&](const char* name) { return dbms && dbms->Flag(name); };

  tOdbcObj* odbc = odbc_ != nullptr ? odbc_ : odbc_object();
  odbc_ = odbc;
  const tString connection = model_->GetSetting("CONNECT");
  model_->CheckExist = checkExist;
  model_->CurrentOwner =
      odbc->IsConnected(connection) ? tString(odbc->GetConnectParam(connection, "UID")) : tString();
  model_->CurrentOutputFile = scriptFile_;

  tTclObj* engine = engine_ != nullptr ? engine_ : program_tcl_obj();
  tRef<tTclObj> holdEngine(engine);
  engine->ForgetSystemScripts();
  if (!engine->RunInitScript(model_.Get())) {
    // The system scripts report their own failure; a failing start script is reported here
    // (mended: the run used to end without a word).
    if (engine->AreSystemScriptsLoaded()) report_template_error(*engine, tResStr(IDS_INIT_SCRIPT));
    return;
  }
  const tResStr scriptKey(IDS_DDL_SCRIPT);
  const tResStr createKey(IDS_DDL_CREATE);
  if (!EvalSection(engine, SectionCode(scriptKey, createKey), join(scriptKey, " - ", createKey))) {
    engine->RunClearScript(model_.Get());
    return;
  }
  if (host_ != nullptr) host_->ClearMessages();
  createdTables_->Clear();
  recreated_.Clear();
  warned_ = false;

  const int32_t domainAction = set_->GetAction(kCrDBDomains);
  const int32_t typeAction = set_->GetAction(kCrDBUserTypes);
  tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(model_.Get(), true));
  bool ok = true;
  auto pass = [&](bool runs, auto&& body) {
    if (ok && runs) ok = body();
  };
  auto kind = [&](int32_t code, tTableDescr* table, uint32_t key, const char* nameField = "") {
    return [=, this] { return WriteKind(engine, code, table, tResStr(key), checkExist, nameField); };
  };
  pass(flag("S_SEQUENCE"), kind(kCrDBSequences, model_->GetSequencesDescr(), IDS_DDL_SEQUENCE));
  pass(flag("S_RULE"), kind(kCrDBRules, model_->GetRulesDescr(), IDS_DDL_RULE));
  pass(flag("S_DEFAULT"), kind(kCrDBDefaults, model_->GetDefaultsDescr(), IDS_DDL_DEFAULT));
  pass(flag("S_DOMAIN") && domainAction != kCrDBDrop,
       kind(kCrDBDomains, model_->GetDomainsDescr(), IDS_DDL_DOMAIN, "D_NAME"));
  pass(flag("S_TYPE_OBJ") && typeAction != kCrDBDrop, kind(kCrDBUserTypes, types.Get(), IDS_DDL_DATATYPE));
  pass(flag("S_STORAGE"), kind(kCrDBStorages, model_->GetStoragesDescr(), IDS_DDL_STORAGE));
  pass(flag("S_TABLESPA"), kind(kCrDBTableSpaces, model_->GetTableSpacesDescr(), IDS_DDL_TABLE_SPACE));
  pass(true, kind(kCrDBEntities, model_->GetEntitiesDescr(), IDS_DDL_TABLE));
  pass(true, kind(kCrDBIndexes, model_->GetIndexesDescr(), IDS_DDL_INDEX));
  pass(true, [&] { return WriteForeignKeys(engine, checkExist); });
  pass(true, [&] { return WriteProcedures(engine, checkExist); });
  pass(true, [&] { return WriteViews(engine, checkExist); });
  pass(true, [&] { return WriteConstraints(engine, checkExist); });
  pass(true, [&] { return WriteTriggers(engine, checkExist); });
  pass(flag("S_DOMAIN") && domainAction == kCrDBDrop,
       kind(kCrDBDomains, model_->GetDomainsDescr(), IDS_DDL_DOMAIN, "D_NAME"));
  pass(flag("S_TYPE_OBJ") && typeAction == kCrDBDrop, kind(kCrDBUserTypes, types.Get(), IDS_DDL_DATATYPE));
  engine->RunClearScript(model_.Get());
  if (!ok) return;
  // Handed to a colleague or to the server's own client, the file must run as it stands.
  if (tDbmsesDescr* systems = model_->GetDbmsesDescr();
      systems != nullptr && !write_script_for_client(scriptFile_.Str(), dbms_, systems->GetBlockSep(dbms_))) {
    tString message;
    show_warning_box(format_res_string(message, kCannotCreateFile, scriptFile_.Str()));
    return;
  }

  uint32_t completion = kGeneratedOk;
  if (warned_ || (host_ != nullptr && host_->HasNewMessages())) {
    completion = kGeneratedWarnings;
    if (host_ != nullptr) host_->ShowMessages();
  }
  const int32_t answer =
      model_->ShowGeneratedScript(tResStr(completion), tResStr(kViewSubmitCancel), scriptFile_);
  if (answer == 1) EditScript(scriptFile_);
  if (answer == 2) SubmitScript(scriptFile_);
}

void tDdlScriptGenerator::Warn(const tStr& subject, const char* text) {
  message_line(join(subject, ": ", text));
  warned_ = true;
}

// ---- The passes

bool tDdlScriptGenerator::WriteKind(tTclObj* engine, int32_t kind, tTableDescr* table, const tStr& objectKey,
                                    bool checkExist, const tStr& nameField) {
  tNumList* ids = nullptr;
  if (!KindIsOn(kind, &ids) || table == nullptr) return true;
  const int32_t action = set_->GetAction(kind);
  const char* field = nameField.IsEmpty() ? "NAME" : nameField.Str();
  const bool listed = ids != nullptr && ids->Count() > 0;
  const int32_t total = listed ? ids->Count() : table->Count();
  tProgressWindow progress(model_.Get());
  int32_t handled = 0;
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> row(record_of(table, record));
    if (!row) continue;
    const int32_t id = field_long(row.Get(), "IDENTIFIER");
    if (listed && !ids->Contains(id)) continue;
    ++handled;
    const tString name = field_text(row.Get(), field);
    progress.Step(objectKey, name, total > 0 ? handled * 100 / total : 100);
    tString parent;
    tString owner;
    const int32_t entityId = field_long(row.Get(), "I_ENTITY");
    tRef<tDescriptor> entity(entityId > 0 ? model_->GetEntityById(entityId) : nullptr);
    if (entity) {
      parent = field_text(entity.Get(), "NAME");
      owner = entity_owner(model_.Get(), entity.Get());
    } else {
      owner = field_text(row.Get(), "OWNER");
      if (owner.IsEmpty()) owner = model_->GetSetting("OWNER");
    }
    // Mended: a table without a column is a statement no server takes ("CREATE TABLE x ( )");
    // such an entity gets no table and the run ends with a warning naming it.
    if (kind == kCrDBEntities && action != kCrDBDrop && !HasPhysicalField(id)) {
      Warn(name, "the entity has no physical fields; no table is created for it");
      continue;
    }
    // Mended: a field of an impossible length or decimals made the table's section write
    // nothing, and the run ended as a success; such an entity is named with its field instead.
    if (kind == kCrDBEntities && action != kCrDBDrop && !HasWritableSizes(id, name)) continue;
    if (!WriteObject(engine, id, name, parent, owner, objectKey, action, checkExist)) return false;
  }
  return true;
}

bool tDdlScriptGenerator::HasPhysicalField(int32_t entityId) {
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(entityId));
  for (int32_t record = fields ? fields->First() : 0; record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (field && field->IsPhysical()) return true;
  }
  return false;
}

bool tDdlScriptGenerator::HasWritableSizes(int32_t entityId, const tStr& entityName) {
  bool writable = true;
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(entityId));
  for (int32_t record = fields ? fields->First() : 0; record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (!field || !field->IsPhysical() || field->IsObject()) continue;
    const int32_t length = field->GetLen();
    const int32_t decimals = field->GetDec();
    // A length past the type's longest is the templates' to judge: each system names its own.
    if (tBaseDomainsDescr::SizeRefusal(field->GetTypeId(), length, decimals, false) == 0) continue;
    const std::string text = "the field " + std::string(entityName.Str()) + "." + field->GetName().Str() +
                             " has the length " + std::to_string(length) + " and the decimals " +
                             std::to_string(decimals) +
                             ", which its type cannot take; no table is created for it";
    Warn(entityName, text.c_str());
    writable = false;
  }
  return writable;
}

bool tDdlScriptGenerator::WriteObject(tTclObj* engine, int32_t id, const tStr& name, const tStr& parentName,
                                      const tStr& owner, const tStr& objectKey, int32_t action,
                                      bool checkExist) {
  model_->CurrentObject = id;
  model_->CurrentObjectName = name;
  model_->CurrentObjectParentName = parentName;
  model_->CurrentObjectOwner = owner;
  const int32_t exists = ExistenceOf(checkExist, objectKey, name, parentName, owner);
  const bool isTable = objectKey == tResStr(IDS_DDL_TABLE);
  const bool ok = Decide(
      engine, objectKey, action, exists, true,
      [&](bool afterDropCreate) {
        if (!afterDropCreate && !EvalNamedSection(engine, objectKey, tResStr(IDS_DDL_CREATE))) return false;
        // Mended: a table re-created by its DROP_CREATE section joins the created tables too, so
        // its foreign keys and checks come back with it.
        if (isTable) {
          createdTables_->Push(id);
          if (action == kCrDBDropCreate && exists != 0) recreated_.Push(id);
        }
        return true;
      },
      [&] { return EvalNamedSection(engine, objectKey, tResStr(IDS_DDL_DROP)); });
  return ok;
}

bool tDdlScriptGenerator::WriteProcedures(tTclObj* engine, bool checkExist) {
  tNumList* ids = nullptr;
  if (!KindIsOn(kCrDBProcedures, &ids)) return true;
  const int32_t action = set_->GetAction(kCrDBProcedures);
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model_.Get()));
  if (!procedures->SelectTag("DDPRCNUM")) last_error().Take();
  const bool listed = ids != nullptr && ids->Count() > 0;
  const int32_t total = listed ? ids->Count() : procedures->Count();
  const tResStr key(IDS_DDL_PROCEDURE);
  tProgressWindow progress(model_.Get());
  int32_t handled = 0;
  for (int32_t record = procedures->First(); record > 0; record = procedures->Skip(record, 1)) {
    tRef<tDescriptor> item(procedures->GetItem(record));
    auto* procedure = static_cast<tProcedureDescr*>(item.Get());
    if (procedure == nullptr) continue;
    const int32_t id = field_long(procedure, "IDENTIFIER");
    if (listed && !ids->Contains(id)) continue;
    ++handled;
    const tString name = field_text(procedure, "NAME");
    progress.Step(key, name, total > 0 ? handled * 100 / total : 100);
    const tString owner = procedure->GetOwner();
    model_->CurrentObject = id;
    model_->CurrentObjectName = name;
    model_->CurrentObjectParentName = "";
    model_->CurrentObjectOwner = owner;
    const int32_t exists = ExistenceOf(checkExist, key, name, "", owner);
    const char letter = procedure->GetAction();
    const bool ok = Decide(
        engine, key, action, exists, letter != 'T',
        [&](bool afterDropCreate) {
          if (afterDropCreate) return true;
          if (letter == 'C') return EvalNamedSection(engine, key, tResStr(IDS_DDL_CREATE));
          if (letter == 'T')
            return EvalSection(engine, procedure->GetTemplateText(),
                               join(key, " _ ", tResStr(IDS_DDL_CREATE)));
          return true;
        },
        [&] {
          const tResStr dropKey(IDS_DDL_DROP);
          const tString code =
              SectionCode(procedure->IsFunction() ? tResStr(IDS_DDL_FUNCTION) : key, dropKey);
          return EvalSection(engine, code, join(key, " _ ", dropKey));
        });
    if (!ok) return false;
  }
  return true;
}

bool tDdlScriptGenerator::WriteViews(tTclObj* engine, bool checkExist) {
  tNumList* ids = nullptr;
  if (!KindIsOn(kCrDBViews, &ids)) return true;
  const int32_t action = set_->GetAction(kCrDBViews);
  tRef<tEntityLogViewsDescr> views(new tEntityLogViewsDescr(model_.Get()));
  if (!views->SelectTag("DDLVWNUM")) last_error().Take();
  const bool listed = ids != nullptr && ids->Count() > 0;
  const int32_t total = listed ? ids->Count() : views->Count();
  const tResStr key(IDS_DDL_VIEW);
  tProgressWindow progress(model_.Get());
  int32_t handled = 0;
  for (int32_t record = views->First(); record > 0; record = views->Skip(record, 1)) {
    tRef<tDescriptor> item(views->GetItem(record));
    auto* view = static_cast<tLogViewDescr*>(item.Get());
    if (view == nullptr) continue;
    const int32_t id = view->GetIdentifier();
    if (listed && !ids->Contains(id)) continue;
    ++handled;
    const tString name = view->GetViewName();
    progress.Step(key, name, total > 0 ? handled * 100 / total : 100);
    if (view->IsRemote()) continue;
    const tString owner = view->GetOwner();
    model_->CurrentObject = id;
    model_->CurrentObjectName = name;
    model_->CurrentObjectParentName = "";
    model_->CurrentObjectOwner = owner;
    const int32_t exists = ExistenceOf(checkExist, key, name, "", owner);
    const bool ok = Decide(
        engine, key, action, exists, true,
        [&](bool afterDropCreate) {
          if (afterDropCreate) return true;
          switch (store_view_sql(model_.Get(), view, kViewSqlBuild, false)) {
            case tViewSqlStore::kNotBuilt:
              message_line(
                  join(name, ": ", "the view's statement could not be built; its stored SQL is used"));
              break;
            case tViewSqlStore::kSaysLess:
              message_line(join(name, ": ",
                                "the view's statement built from its definition leaves out a clause the "
                                "view holds; its stored SQL is used"));
              break;
            default:
              break;
          }
          if (!EvalNamedSection(engine, key, tResStr(IDS_DDL_CREATE))) return false;
          const struct {
            bool on;
            uint32_t key;
          } triggers[] = {{view->IsTrigInsert(), IDS_DDL_VIEW_INSERT_TRIGGER},
                          {view->IsTrigUpdate(), IDS_DDL_VIEW_UPDATE_TRIGGER},
                          {view->IsTrigDelete(), IDS_DDL_VIEW_DELETE_TRIGGER}};
          for (const auto& trigger : triggers)
            if (trigger.on && !EvalNamedSection(engine, tResStr(trigger.key), tResStr(IDS_DDL_CREATE)))
              return false;
          return true;
        },
        [&] { return EvalNamedSection(engine, key, tResStr(IDS_DDL_DROP)); });
    if (!ok) return false;
  }
  return true;
}

bool tDdlScriptGenerator::WriteTriggers(tTclObj* engine, bool checkExist) {
  tNumList* ids = nullptr;
  if (!KindIsOn(kCrDBTriggers, &ids)) return true;
  tTableDescr* triggers = model_->GetEntTriggersDescr();
  if (triggers == nullptr) return true;
  const int32_t action = set_->GetAction(kCrDBTriggers);
  const bool listed = ids != nullptr && ids->Count() > 0;
  const int32_t total = listed ? ids->Count() : triggers->Count();
  const tResStr key(IDS_DDL_TRIGGER);
  tProgressWindow progress(model_.Get());
  int32_t handled = 0;
  for (int32_t record = triggers->First(); record > 0; record = triggers->Skip(record, 1)) {
    tRef<tDescriptor> trigger(triggers->GetItem(record));
    if (!trigger) continue;
    const int32_t id = field_long(trigger.Get(), "IDENTIFIER");
    if (listed && !ids->Contains(id)) continue;
    ++handled;
    const tString name = field_text(trigger.Get(), "NAME");
    progress.Step(key, name, total > 0 ? handled * 100 / total : 100);
    tString parent;
    tString owner;
    const int32_t entityId = field_long(trigger.Get(), "I_ENTITY");
    tRef<tDescriptor> entity(entityId > 0 ? model_->GetEntityById(entityId) : nullptr);
    if (entity) {
      parent = field_text(entity.Get(), "NAME");
      owner = entity_owner(model_.Get(), entity.Get());
    }
    model_->CurrentTrigger = id;
    model_->CurrentObjectName = name;
    model_->CurrentObjectParentName = parent;
    model_->CurrentObjectOwner = owner;
    const int32_t exists = ExistenceOf(checkExist, key, name, parent, owner);
    const bool ok = Decide(
        engine, key, action, exists, true,
        [&](bool afterDropCreate) {
          if (afterDropCreate) return true;
          model_->CurrentOutputFile = scriptFile_;
          return model_->GenerateTriggerCode(engine, trigger.Get());
        },
        [&] { return EvalNamedSection(engine, key, tResStr(IDS_DDL_DROP)); });
    if (!ok) return false;
  }
  return true;
}
