// A generated script put to use: opened for editing, run on the model's connection, and the
// naming pass that brings the model's physical names in line with the database afterwards.

#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/ddl/ddl_script_generator.h"
#include "codegen/ddl/ddl_script_host.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/file.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/script/take_names.h"

namespace {

constexpr uint32_t kFileMissing = 32214;      // "File %s does not exist"
constexpr uint32_t kExecutingScript = 32432;  // "Executing Script"
constexpr uint32_t kAskSetNames = 32422;      // "Set DataBase Objects Names in Model ?"
constexpr uint32_t kAskViewLog = 32431;       // "View Script Execution Log File ?"

// Trims a copy, so the caller's text stays as it was. Editing and submitting both come through
// here, so blanks around a typed name do not make them look for different files.
tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

// Any answer but Yes counts as no.
bool ask_yes_no(uint32_t question) {
  return show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME), "%s",
                          tResStr(question).Str()) == IDYES;
}

// The test is an open for reading, with sharing allowed so that a script still open in an editor
// can pass. A file that exists but cannot be opened therefore counts as missing too.
bool file_exists(const tStr& name) {
  tRef<tFile> file(new tFile(name));
  const bool found = file->Open(tFile::kRead | tFile::kShareRead | tFile::kShareWrite);
  // A miss is an expected answer here, so its error is taken instead of being left pending for
  // later code.
  if (found)
    file->Close();
  else
    last_error().Take();
  return found;
}

// A list that holds only "none" (or starts below 1).
bool is_none(tNumList* list) {
  // Only the first number is looked at: {-1} is "none", {4, 9} is not, and neither is an empty
  // list, which stands for every object.
  return list != nullptr && list->Count() > 0 && list->Get(0) < 1;
}

}  // namespace

void tDdlScriptGenerator::EditScript(const tStr& scriptFileName) {
  model_->EditFile(trimmed(scriptFileName), host_ ? host_->EditorOwner() : nullptr, false,
                   model_->GetSourceDoc(false));
}

// The steps run from cheap to costly: the file is checked before the connect, and the connect
// comes before any window opens.
void tDdlScriptGenerator::SubmitScript(const tStr& scriptFileName) {
  // This comes before the file test because a relative script name is resolved against the current
  // folder.
  set_program_folder_current();
  const tString name = trimmed(scriptFileName);
  if (!file_exists(name)) {
    tString message;
    show_warning_box(format_res_string(message, kFileMissing, name.Str()));
    return;
  }
  // The connect step reports its own failures, so this return is silent. Everything below relies
  // on host_ not being null.
  if (host_ == nullptr || !host_->ConnectOdbc("")) return;
  if (odbc_ == nullptr) odbc_ = odbc_object();
  tOdbcEchoWindow* window = host_->OpenScriptWindow(tResStr(kExecutingScript));
  bool failed = false;
  // The two results are used separately: the return value decides on the naming pass, while
  // "failed" alone decides whether the log is offered.
  const bool ran = odbc_->RunScriptFile(model_->GetSetting("CONNECT"), name, 1, failed, window, "");
  if (ran) {
    // Always renames without a question and Ask leaves it to the user; with any other rule the
    // model keeps its names.
    const tSetNamesRule rule = set_names_rule(model_->GetSetting("SET_NAMES"));
    if (rule == tSetNamesRule::Always || (rule == tSetNamesRule::Ask && ask_yes_no(kAskSetNames)))
      SetDatabaseObjectsNames();
  }
  // The echo window stays up through the naming pass and is gone before the log question appears.
  host_->CloseScriptWindow(window);
  if (failed && ask_yes_no(kAskViewLog))
    model_->EditFile(odbc_->GetLogFileName(), host_->EditorOwner(), true, nullptr);
}

// ---- The naming pass

int32_t tDdlScriptGenerator::CollectIdentifiers(tTableDescr* table, tNumList* list) {
  if (table == nullptr || list == nullptr) return 0;
  // The reference releases the table on return, so callers can pass the result of a New...Descr
  // call straight in.
  tRef<tTableDescr> hold(table);
  int32_t appended = 0;
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> row(table->GetItem(record));
    // Only identifiers that Push accepts are counted, which keeps the total in step with the list.
    if (row && list->Push(field_long(row.Get(), "IDENTIFIER"))) ++appended;
  }
  return appended;
}

// Applies one set entry to its kind. With {4, 9} both go into the list and the total grows by 2;
// with {} the whole table is counted and the list is not touched; {-1} or the action "nothing"
// switches the kind off.
void tDdlScriptGenerator::AddNamingTotal(tCrDBObject* entry, tRef<tNumList>& list, double& total,
                                         tTableDescr* table, bool& on) {
  tNumList* ids = entry->ids.Get();
  if (entry->action == kCrDBNothing || is_none(ids)) {
    on = false;
  } else if (ids->Count() == 0) {
    if (table != nullptr) total += table->Count();
  } else {
    // The list may exist already: triggers of chosen tables are collected into the same one.
    if (!list) list.Reset(new tNumList(true));
    for (int32_t index = 0; index < ids->Count(); ++index)
      if (list->Push(ids->Get(index))) total += 1;
  }
}

void tDdlScriptGenerator::SetDatabaseObjectsNames() {
  // The pass can also be started without a submit before it, so the ODBC object is fetched here as
  // well.
  if (odbc_ == nullptr) odbc_ = odbc_object();
  dbms_ = model_->GetSetting("DBMS");
  struct tKind {
    uint32_t keyword;
    const char* nameField;
    tTableDescr* table;
    int32_t setKind;  // the set's kind code; -1 the entities' members
    bool on = true;
    tRef<tNumList> list;  // null: every object
  };
  // The rows below keep bare pointers, so these three references must live until the naming call
  // at the end.
  tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(model_.Get(), false));
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model_.Get()));
  tRef<tEntityLogViewsDescr> views(new tEntityLogViewsDescr(model_.Get()));
  // The order matters: the first five rows are the tables and their members, addressed by index
  // below, and the triggers must stay last because they are reached through kinds.back().
  std::vector<tKind> kinds = {
      {IDS_DDL_TABLE, "NAME", model_->GetEntitiesDescr(), kCrDBEntities, true, {}},
      {37300, "NAME", model_->GetFieldsDescr(), -1, true, {}},
      {IDS_DDL_INDEX, "NAME", model_->GetIndexesDescr(), -1, true, {}},
      {IDS_DDL_AK, "NAME", model_->GetAlternatesDescr(), -1, true, {}},
      {IDS_DDL_CONSTRAINT, "NAME", model_->GetConstraintsDescr(), -1, true, {}},
      {IDS_DDL_DOMAIN, "D_NAME", model_->GetDomainsDescr(), kCrDBDomains, true, {}},
      {IDS_DDL_RULE, "NAME", model_->GetRulesDescr(), kCrDBRules, true, {}},
      {IDS_DDL_DEFAULT, "NAME", model_->GetDefaultsDescr(), kCrDBDefaults, true, {}},
      {IDS_DDL_SEQUENCE, "NAME", model_->GetSequencesDescr(), kCrDBSequences, true, {}},
      {IDS_DDL_TABLE_SPACE, "NAME", model_->GetTableSpacesDescr(), kCrDBTableSpaces, true, {}},
      {IDS_DDL_STORAGE, "NAME", model_->GetStoragesDescr(), kCrDBStorages, true, {}},
      {IDS_DDL_DATATYPE, "NAME", types.Get(), kCrDBUserTypes, true, {}},
      {IDS_DDL_PROCEDURE, "NAME", procedures.Get(), kCrDBProcedures, true, {}},
      {IDS_DDL_VIEW, "V_NAME", views.Get(), kCrDBViews, true, {}},
      {IDS_DDL_TRIGGER, "NAME", model_->GetEntTriggersDescr(), kCrDBTriggers, true, {}},
  };
  constexpr std::size_t kFirstTemplated = 5;
  // These kinds need both an entry in the set and a non-empty modify template. The first five skip
  // the test, as the entities entry decides for them.
  for (std::size_t index = kFirstTemplated; index < kinds.size(); ++index)
    // A kind the database system has no entry for is not one the script acted on.
    kinds[index].on = set_ && set_->FindKind(kinds[index].setKind) != nullptr &&
                      !model_
                           ->GetDdlTemplate(dbms_, tResStr(kinds[index].keyword), tResStr(IDS_DDL_MODIFY),
                                            kinds[index].nameField, "")
                           .IsEmpty();
  // Creates the list on first use. A kind that never asks for one keeps null and so covers every
  // object.
  auto list_of = [](tKind& kind) -> tNumList* {
    if (!kind.list) kind.list.Reset(new tNumList(true));
    return kind.list.Get();
  };
  double total = 0;
  for (int32_t position = 1; set_ && position <= set_->Count(); ++position) {
    tCrDBObject* entry = set_->GetItem(position);
    tNumList* ids = entry->ids.Get();
    const bool all = ids->Count() == 0;
    if (entry->kind == kCrDBEntities) {
      if (entry->action == kCrDBNothing || is_none(ids)) {
        for (std::size_t member = 0; member < kFirstTemplated; ++member) kinds[member].on = false;
        continue;
      }
      // With 10 tables, 60 fields, 12 indexes, no alternates and 3 constraints the total grows by
      // 85, and the lists stay null.
      if (all) {
        for (std::size_t member = 0; member < kFirstTemplated; ++member)
          if (kinds[member].table != nullptr) total += kinds[member].table->Count();
        continue;
      }
      // Each chosen table brings its own members: one with 6 fields, 2 indexes and nothing else
      // adds 9.
      for (int32_t index = 0; index < ids->Count(); ++index) {
        const int32_t entity = static_cast<int32_t>(ids->Get(index));
        if (list_of(kinds[0])->Push(entity)) total += 1;
        total += CollectIdentifiers(model_->NewEntityFieldsDescr(entity), list_of(kinds[1]));
        total += CollectIdentifiers(model_->NewEntityIndexesDescr(entity), list_of(kinds[2]));
        total += CollectIdentifiers(model_->NewEntityAlternatesDescr(entity), list_of(kinds[3]));
        total += CollectIdentifiers(model_->NewEntityConstraintsDescr(entity), list_of(kinds[4]));
        tKind& triggers = kinds.back();
        if (triggers.on)
          total += CollectIdentifiers(model_->NewEntityTriggersDescr(entity), list_of(triggers));
      }
      continue;
    }
    for (std::size_t index = kFirstTemplated; index < kinds.size(); ++index)
      if (kinds[index].setKind == entry->kind)
        AddNamingTotal(entry, kinds[index].list, total, kinds[index].table, kinds[index].on);
  }
  // The naming rows borrow tables and lists from kinds, which has to outlive the call.
  std::vector<tDataModel::tNamingKind> naming;
  for (tKind& kind : kinds)
    if (kind.on) naming.push_back({kind.table, kind.nameField, tResStr(kind.keyword), kind.list.Get()});
  model_->SetDatabaseNamesOfKinds(odbc_, naming, total);
}
