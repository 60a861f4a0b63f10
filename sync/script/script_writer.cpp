// tSyncScriptWriter: the frame of a synchronisation script, the walk over the top-level nodes and
// every step but the alteration of a table.

#include "sync/script/script_writer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/script_services.h"
#include "odbc/client_script.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/trigger_compare.h"
#include "sync/script/table_alter.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "views/log_view.h"

namespace {

constexpr uint32_t kIdsInvalidFolder = 32410;     // "Directory %s is invalid"
constexpr uint32_t kIdsNoScriptName = 42000;      // "No script file is named: ..."
constexpr uint32_t kIdsCannotCreateFile = 30389;  // "Cannot create file %s"
constexpr uint32_t kIdsGeneratingScript = 32413;  // "Generating Script"

tTmpStr trimmed(const tStr& text) {
  tString copy(text);
  return tTmpStr(copy.Trim());
}

tTmpStr upper(const tStr& text) {
  tString copy(text);
  return tTmpStr(copy.Upper());
}

int32_t percent(int32_t reached, int32_t total) {
  return total > 0 ? static_cast<int32_t>(std::floor(100.0 * reached / total)) : 0;
}

}  // namespace

tSyncScriptWriter::tSyncScriptWriter(tSyncSession* session, tTemplateEngine* engine, tSyncRunHost* host)
    : session_(session), model_(session->params.model), engine_(engine), host_(host) {}

tTmpStr tSyncScriptWriter::ResolveScriptName(const tStr& fileName) const {
  const tString expanded = model_ != nullptr ? model_->ExpandPathMacros(fileName) : tTmpStr(fileName);
  if (tString(expanded).Trim().IsEmpty()) return tTmpStr();
  std::filesystem::path path(expanded.Str());
  if (path.is_relative() && model_ != nullptr) {
    const tString folder = model_->GetFolder();
    if (!folder.IsEmpty()) path = std::filesystem::path(folder.Str()) / path;
  }
  return tTmpStr(path.string().c_str());
}

void tSyncScriptWriter::Step(const tStr& text, int32_t position) {
  if (host_ != nullptr) {
    host_->StepProgress(text, position);
  } else if (tDataModelAgent* agent = model_->GetAgent()) {
    agent->StepProgress(text, position);
  }
}

bool tSyncScriptWriter::EvalCode(const tStr& code, const tStr& object, const tStr& type,
                                 const char* separator) {
  if (engine_->EvalScript(code, model_)) return true;
  tString name(object);
  name += separator;
  name += type;
  tString message;
  const tString result = engine_->GetResult();
  format_res_string(message, IDS_TEMPLATE_ERROR, name.Str(), engine_->GetErrorLine(), result.Str());
  show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, tResStr(IDS_PRODUCT_NAME), "%s", message.Str());
  return false;
}

bool tSyncScriptWriter::HasCode(const tStr& object, const tStr& type, const tStr& property) {
  return !tString(session_->Templates()->Code(object, type, property)).IsEmpty();
}

bool tSyncScriptWriter::RunSection(const tStr& object, const tStr& type, const tStr& property) {
  return EvalCode(session_->Templates()->Code(object, type, property), object, type);
}

void tSyncScriptWriter::SetNodeContext(const tSyncObject* node, const tStr& fallbackOwner) {
  model_->CurrentObject = node->objectId;
  model_->CurrentObjectName = node->databaseName.IsEmpty() ? node->name : node->databaseName;
  model_->CurrentObjectOwner = node->owner.IsEmpty() ? tString(fallbackOwner) : node->owner;
}

tTmpStr tSyncScriptWriter::OwnerFor(const tStr& recordOwner) const {
  tString owner = trimmed(recordOwner);
  if (owner.IsEmpty()) owner = trimmed(model_->GetSetting("OWNER"));
  if (owner.IsEmpty()) owner = session_->params.owner;
  return tTmpStr(owner);
}

bool tSyncScriptWriter::WriteScript(const tStr& fileName) {
  const tString name = ResolveScriptName(fileName);
  std::error_code error;
  const std::filesystem::path path(name.Str());
  const auto folder = path.parent_path();
  if (name.IsEmpty() || (!folder.empty() && !std::filesystem::is_directory(folder, error))) {
    // The folder is what is missing, not the file to be made in it; without a name, the name is.
    tString message;
    if (name.IsEmpty())
      message = tResStr(kIdsNoScriptName);
    else
      format_res_string(message, kIdsInvalidFolder, folder.string().c_str());
    show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, tResStr(IDS_PRODUCT_NAME), "%s", message.Str());
    session_->scriptGenerated = false;
    return false;
  }
  model_->CurrentOwner = session_->params.owner;
  // The frame and the first step start with no object: nothing of an earlier generation or of
  // another command reaches their templates.
  model_->CurrentObject = 0;
  model_->CurrentObjectName = "";
  model_->CurrentObjectOwner = "";
  model_->CurrentObjectParentName = "";
  model_->DropData = "";
  { std::ofstream create(path, std::ios::trunc); }

  tOdbcSync* tree = session_->Tree();
  int32_t scripted = 0;
  bool anyNotDrop = false;
  for (int32_t position = 1; tree != nullptr && position <= tree->ChildCount(); ++position) {
    const int32_t action = session_->Action(position);
    if (action == Import || action == Ignore) continue;
    scripted += 1;
    if (action != Drop) anyNotDrop = true;
  }
  if (scripted == 0) return true;

  model_->CurrentOutputFile = name;
  // A failed generation never leaves the mark of an earlier good one: the file is not that script.
  if (!engine_->RunInitScript(model_)) {
    session_->scriptGenerated = false;
    return false;
  }
  if (!RunSection(tResStr(IDS_DDL_SCRIPT), "MODIFY")) {
    engine_->RunClearScript(model_);
    session_->scriptGenerated = false;
    return false;
  }
  // What the templates write to the messages window from here on is this script's alone.
  clear_message_lines();
  session_->foreignKeyQueue.Clear();
  bool ok = WriteBody(scripted, anyNotDrop);
  if (ok) ok = RunSection(tResStr(IDS_DDL_SCRIPT_END), "MODIFY");
  engine_->RunClearScript(model_);
  // Handed to a colleague or to the server's own client, the file must run as it stands: its
  // triggers and procedures wrapped in the client's terminator directives, as a generated script's.
  if (ok) {
    const tString dbms = model_->GetSetting("DBMS");
    tDbmsesDescr* systems = model_->GetDbmsesDescr();
    if (systems != nullptr && !write_script_for_client(name.Str(), dbms, systems->GetBlockSep(dbms))) {
      tString message;
      format_res_string(message, kIdsCannotCreateFile, name.Str());
      show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, tResStr(IDS_PRODUCT_NAME), "%s", message.Str());
      ok = false;
    }
  }
  session_->scriptGenerated = ok;
  return ok;
}

bool tSyncScriptWriter::WriteBody(int32_t scripted, bool anyNotDrop) {
  bool ok = true;
  if (anyNotDrop) {
    if (session_->params.hasStorage) ok = CreateMissingSpaces("G", "STORAGE");
    if (ok && session_->params.hasTableSpaces) ok = CreateMissingSpaces("P", "TABLE SPACE");
  }
  if (!ok) return false;
  session_->createdTables.Clear();
  session_->deferredTriggers.Clear();
  if (host_ != nullptr) host_->StartProgress(tResStr(tResID(kIdsGeneratingScript)));
  int32_t reached = 0;
  tOdbcSync* tree = session_->Tree();
  for (int32_t position = 1; ok && position <= tree->ChildCount(); ++position)
    ok = WalkNode(position, reached, scripted);
  if (ok) ok = WriteQueuedForeignKeys();
  if (ok) ok = WriteTableChecks();
  if (ok) ok = WriteQueuedTriggers();
  if (ok) ok = WriteTableTriggers();
  if (host_ != nullptr) host_->EndProgress();
  return ok;
}

bool tSyncScriptWriter::WalkNode(int32_t position, int32_t& reached, int32_t scripted) {
  tSyncObject* node = session_->Tree()->Child(position);
  const int32_t action = session_->Action(position);
  model_->CurrentObject = node->objectId;
  model_->CurrentObjectName = node->name;
  model_->CurrentObjectOwner = node->owner;
  const tString keyword = kind_template_keyword(node->kind);
  const bool isTable = keyword == tStr("TABLE");
  if (action != Ignore && action != Import) {
    reached += 1;
    tString text(keyword);
    text += " - ";
    text += node->name;
    Step(text, percent(reached, scripted));
  }
  bool ok = true;
  switch (action) {
    case Create:
      if (node->status == NotInDb) {
        ok = WriteCreation(node, keyword);
      } else if (HasCode(keyword, "DROP_CREATE")) {
        ok = RunSection(keyword, "DROP_CREATE");
      } else {
        ok = RunSection(keyword, "DROP") && WriteCreation(node, keyword);
      }
      break;
    case Drop:
      model_->DropData = node->dropData;
      ok = RunSection(keyword, "DROP");
      break;
    case Alter:
      if (isTable) {
        ok = WriteAlterTable(position);
      } else if (keyword == tStr("DataType")) {
        ok = WriteAlterUserType(node);
      } else {
        ok = WriteAlterOther(node, keyword);
      }
      break;
    case Copy:
      if (isTable) {
        ok = RunSection("TABLE", "COPY");
        session_->createdTables.Push(node->objectId);
      }
      break;
    default:
      break;
  }
  if (!ok) return false;
  if ((action == Create || action == Copy) && isTable) QueueTableRelations(node->objectId, action == Copy);
  return true;
}

bool tSyncScriptWriter::WriteCreation(tSyncObject* node, const tStr& keyword) {
  if (keyword == tStr("VIEW")) return WriteCreateView(node->objectId);
  if (keyword == tStr("PROCEDURE")) return WriteCreateProcedure(node->objectId);
  const bool ok = RunSection(keyword, "CREATE");
  if (keyword == tStr("TABLE")) session_->createdTables.Push(node->objectId);
  return ok;
}

bool tSyncScriptWriter::WriteCreateView(int32_t viewId) {
  tRef<tDescriptor> record(model_->GetLogViewById(viewId));
  auto* view = dynamic_cast<tLogViewDescr*>(record.Get());
  if (view != nullptr && view->IsAutoSql()) {
    // The model keeps the statement the script creates the view with.
    tRef<tLogView> logical(new tLogView);
    if (logical->Build(viewId, model_, nullptr, false))
      put_field_text(view, "SQL", logical->BuildSqlStatement(0));
  }
  return RunSection("VIEW", "CREATE");
}

bool tSyncScriptWriter::WriteCreateProcedure(int32_t procedureId) {
  tRef<tDescriptor> record(model_->GetProcedureById(procedureId));
  auto* procedure = dynamic_cast<tProcedureDescr*>(record.Get());
  const char action = procedure != nullptr ? procedure->GetAction() : ' ';
  if (action == 'C') return RunSection("PROCEDURE", "CREATE");
  if (action == 'T') return EvalCode(procedure->GetTemplateText(), "PROCEDURE", "CREATE");
  return true;
}

bool tSyncScriptWriter::WriteAlterOther(tSyncObject* node, const tStr& keyword) {
  report_unaltered_properties(model_, session_->Templates(), keyword, node, tStr());
  if (!RunSection(keyword, "ALTER_BEGIN")) return false;
  bool ok = true;
  // Every property still runs after a failing one, but the failure stays the step's.
  for (const tString& property : node->properties) ok = RunSection(keyword, "MODIFY", property) && ok;
  return RunSection(keyword, "ALTER_END") && ok;
}

bool tSyncScriptWriter::WriteAlterUserType(tSyncObject* node) {
  auto* type = dynamic_cast<tSyncParent*>(node);
  SetNodeContext(node);
  report_unaltered_properties(model_, session_->Templates(), "DataType", node, tStr());
  bool ok = true;
  for (const tString& property : node->properties)
    if (property == tStr("NAME")) ok = RunSection("DataType", "MODIFY", "NAME") && ok;
  model_->CurrentObjectParentName = node->name;
  for (int32_t position = 1; type != nullptr && position <= type->ChildCount(); ++position) {
    tSyncObject* member = type->Child(position);
    SetNodeContext(member, node->owner);
    const tString keyword = kind_template_keyword(member->kind);
    bool last = true;
    if (member->status == NotInDb) {
      last = RunSection(keyword, "CREATE");
    } else if (member->status == NotInModel) {
      model_->DropData = member->dropData;
      last = RunSection(keyword, "DROP");
    } else if (member->status == DiffersInDb && member->implementation == 1) {
      model_->DropData = member->dropData;
      RunSection(keyword, "DROP");
      last = RunSection(keyword, "CREATE");
    } else if (member->status == DiffersInDb) {
      report_unaltered_properties(model_, session_->Templates(), keyword, member, tStr());
      for (const tString& property : member->properties)
        last = RunSection(keyword, "MODIFY", property) && last;
    }
    ok = ok && last;
    if (!last) break;
  }
  SetNodeContext(node);
  if (ok)
    for (const tString& property : node->properties)
      if (!(property == tStr("NAME"))) ok = RunSection("DataType", "MODIFY", property) && ok;
  return ok;
}

bool tSyncScriptWriter::CreateMissingSpaces(const char* type, const tStr& keyword) {
  tTableDescr* records = model_->GetTspsDescr();
  if (records == nullptr) return true;
  tOdbcObj* odbc = session_->params.odbc;
  const tString dbms = model_->GetSetting("DBMS");
  const tString connection = model_->GetSetting("CONNECT");
  for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
    tRef<tDescriptor> row(records->GetItem(record));
    if (!row || !(tString(trimmed(field_text(row.Get(), "TYPE"))) == tStr(type))) continue;
    const tString name = upper(field_text(row.Get(), "NAME"));
    model_->CurrentObject = field_long(row.Get(), "IDENTIFIER");
    const tString owner = OwnerFor(field_text(row.Get(), "OWNER"));
    const int32_t exists =
        odbc != nullptr ? odbc->ObjectExists(dbms, connection, keyword, name, "", owner) : 0;
    // Only a definite "does not exist" creates: an unanswered test must not add a second creation.
    if (exists == 0 && !RunSection(keyword, "CREATE")) return false;
  }
  return true;
}

void tSyncScriptWriter::QueueTableRelations(int32_t entityId, bool withIncoming) {
  tRef<tDescriptor> entity(model_->GetEntityById(entityId));
  if (!entity) return;
  tTableDescr* relations = model_->GetRelationsDescr();
  if (relations == nullptr) return;
  const int32_t kept = model_->CurrentObject;
  tOdbcObj* odbc = session_->params.odbc;
  const tString dbms = model_->GetSetting("DBMS");
  const tString connection = model_->GetSetting("CONNECT");
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tDescriptor> row(relations->GetItem(record));
    if (!row) continue;
    const int32_t id = field_long(row.Get(), "IDENTIFIER");
    const int32_t child = field_long(row.Get(), "I_CHILD");
    if (child == entityId) {
      session_->foreignKeyQueue.Push(id);
      continue;
    }
    if (!withIncoming || field_long(row.Get(), "I_PARENT") != entityId) continue;
    tRef<tDescriptor> childEntity(model_->GetEntityById(child));
    if (!childEntity) continue;
    model_->CurrentObject = child;
    bool present = false;
    tOdbcSync* tree = session_->Tree();
    for (int32_t position = 1; !present && position <= tree->ChildCount(); ++position) {
      tSyncObject* node = tree->Child(position);
      present = node->objectId == child && kind_template_keyword(node->kind) == tStr("TABLE");
    }
    if (!present && odbc != nullptr)
      present = odbc->ObjectExists(dbms, connection, "TABLE", field_text(childEntity.Get(), "NAME"), "",
                                   OwnerFor(field_text(childEntity.Get(), "OWNER"))) == 1;
    if (present) session_->foreignKeyQueue.Push(id);
  }
  model_->CurrentObject = kept;
}

bool tSyncScriptWriter::WriteQueuedForeignKeys() {
  const tNumList& queue = session_->foreignKeyQueue;
  for (int32_t index = 0; index < queue.Count(); ++index) {
    const int32_t id = static_cast<int32_t>(queue.Get(index));
    tRef<tDescriptor> relation(model_->GetRelationById(id));
    if (!relation) continue;
    // The relationship's own context: a template that names the key or its table through the
    // context must not get the last table's or member's names.
    model_->CurrentObject = id;
    tString keyName = trimmed(field_text(relation.Get(), "PH_NAME"));
    if (keyName.IsEmpty()) keyName = trimmed(field_text(relation.Get(), "NAME"));
    model_->CurrentObjectName = keyName;
    tRef<tDescriptor> child(
        model_->GetEntityById(static_cast<tRelationDescr*>(relation.Get())->GetChildId()));
    model_->CurrentObjectParentName = child ? tString(field_text(child.Get(), "NAME")) : tString();
    model_->CurrentObjectOwner = OwnerFor(child ? tString(field_text(child.Get(), "OWNER")) : tString());
    model_->DropData = "";
    tString text = tResStr(IDS_REPAIR_LABEL_RELATIONSHIP);
    text += " - ";
    text += field_text(relation.Get(), "TITLE");
    Step(text, percent(index + 1, queue.Count()));
    const tString normal = trimmed(field_text(relation.Get(), "NORMAL"));
    if (!normal.IsEmpty() && normal.Str()[0] == 'F') continue;
    if (!EvalCode(session_->Templates()->Code("FK", "CREATE", ""), "FK", "CREATE", " _ ")) return false;
  }
  return true;
}

bool tSyncScriptWriter::WriteTableChecks() {
  const tNumList& tables = session_->createdTables;
  tTableDescr* constraints = model_->GetConstraintsDescr();
  if (constraints == nullptr) return true;
  for (int32_t index = 0; index < tables.Count(); ++index) {
    const int32_t entityId = static_cast<int32_t>(tables.Get(index));
    tRef<tDescriptor> entity(model_->GetEntityById(entityId));
    if (!entity) continue;
    model_->CurrentObjectParentName = field_text(entity.Get(), "NAME");
    for (int32_t record = constraints->First(); record > 0; record = constraints->Skip(record, 1)) {
      tRef<tDescriptor> row(constraints->GetItem(record));
      if (!row || field_long(row.Get(), "I_ENTITY") != entityId) continue;
      const tString kind = trimmed(field_text(row.Get(), "DLP_TYPE"));
      if (!kind.IsEmpty() && kind.Str()[0] == 'C') continue;
      model_->CurrentObject = field_long(row.Get(), "IDENTIFIER");
      tString text("CONSTRAINT - ");
      text += field_text(row.Get(), "NAME");
      Step(text, percent(index + 1, tables.Count()));
      if (!EvalCode(session_->Templates()->Code("CONSTRAINT", "CREATE", ""), "CONSTRAINT", "CREATE", " _ "))
        return false;
    }
  }
  return true;
}

bool tSyncScriptWriter::WriteQueuedTriggers() {
  tTriggerCodeGenerator* generator = trigger_code_generator();
  const tNumList& triggers = session_->deferredTriggers;
  for (int32_t index = 0; index < triggers.Count(); ++index) {
    tRef<tDescriptor> trigger(model_->GetEntTriggerById(static_cast<int32_t>(triggers.Get(index))));
    if (!trigger) continue;
    tString text("TRIGGER - ");
    text += field_text(trigger.Get(), "NAME");
    Step(text, percent(index + 1, triggers.Count()));
    if (generator != nullptr && !generator->WholeTrigger(model_, engine_, trigger.Get())) return false;
  }
  return true;
}

bool tSyncScriptWriter::WriteTableTriggers() {
  tTriggerCodeGenerator* generator = trigger_code_generator();
  tTableDescr* triggers = model_->GetEntTriggersDescr();
  const tNumList& tables = session_->createdTables;
  for (int32_t index = 0; index < tables.Count(); ++index) {
    const int32_t entityId = static_cast<int32_t>(tables.Get(index));
    for (int32_t record = triggers != nullptr ? triggers->First() : 0; record > 0;
         record = triggers->Skip(record, 1)) {
      tRef<tDescriptor> row(triggers->GetItem(record));
      if (!row || field_long(row.Get(), "I_ENTITY") != entityId) continue;
      if (generator != nullptr && !generator->WholeTrigger(model_, engine_, row.Get())) return false;
    }
    tString text = tResStr(IDS_REPAIR_LABEL_ENTITIES);
    text += "  ";
    text += tResStr(IDS_REPAIR_LABEL_TRIGGERS);
    Step(text, percent(index + 1, tables.Count()));
  }
  return true;
}
