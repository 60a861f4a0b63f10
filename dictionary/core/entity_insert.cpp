// Storing a new entity and deleting an entity with everything in the model that belongs to it or
// refers to it.

#include <ctime>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/record_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/path_manager.h"
#include "resources/res_ids.h"

namespace {

// Delphi entries (DDPTQ) of TYPE 0 are tables; queries (TYPE 1) made from an entity stay.
constexpr int32_t kDelphiTable = 0;
// Models whose relationship table has more records than this show the deletion's progress.
constexpr int32_t kProgressRelations = 100;

// Deletes the relationship of the identifier with its migrated keys, as the diagram agent's
// relationship command does; the warning of a failure is shown here.
bool delete_relation(tDataModel* model, int32_t relationId) {
  model->fieldMatchingAllowed = true;
  tRef<tDescriptor> record(model->GetRelationById(relationId));
  // A missing record and one of another class both end up as null here, and so count as a failed
  // deletion with its warning.
  auto* relation = dynamic_cast<tRelationDescr*>(record.Get());
  const bool deleted = relation != nullptr && relation->Delete();
  if (!deleted) show_warning_box(tResStr(IDS_DELETE_RELATION_FAILED));
  return deleted;
}

// The same for a sub-category, always followed by the agent's pending changes.
bool delete_sub_category(tDataModel* model, int32_t subCatId) {
  model->fieldMatchingAllowed = true;
  tRef<tDescriptor> record(model->GetSubCatById(subCatId));
  auto* subCat = dynamic_cast<tSubCatDescr*>(record.Get());
  const bool deleted = subCat != nullptr && subCat->Delete();
  if (tDataModelAgent* agent = model->GetAgent()) agent->ApplyChanges();
  if (!deleted) show_warning_box(tResStr(IDS_DELETE_SUBCAT_FAILED));
  return deleted;
}

// Turns a record number of a set into the identifier by which the deletion helpers look their
// objects up again.
int32_t row_identifier(tTableDescr* set, int32_t record) {
  tRef<tRecordDescr> row(new tRecordDescr(set, record));
  int32_t identifier = 0;
  row->GetFieldLong(identifier, row->FindText("IDENTIFIER"));
  return identifier;
}

}  // namespace

bool tEntityDescr::Insert() {
  tDataModel* model = GetModel();
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  if (entities == nullptr || !identifier_available(model, ID_ENT, kIdentifierKeyLimit)) return false;
  const int32_t identifier = model->NewId(ID_ENT);
  bool result = true;
  // Copied before the object is attached to its row and the defaults are filled, then written
  // after them, so the caller's name and title are what remains.
  const tString name = nameCache_;
  const tString title = titleCache_;

  const int32_t record = entities->Append();
  if (record <= 0) return false;
  AttachRecord(record, identifier);
  MarkChanged();
  tRecordDescr* row = GetRecord();
  row->PutFieldLong(identifier, row->FindText("IDENTIFIER"));
  // With the check on, default names would be tested for duplicates and reported to the tree panes
  // as renames.
  SetNameCheck(false);
  FillDefaults();
  SetNameCheck(true);
  // Written straight to the record, which passes by this class's own PutField and its name
  // handling. DBMS below does go through PutField.
  row->PutField(name, row->FindText("NAME"));
  row->PutField(title, row->FindText("TITLE"));
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  if (settings != nullptr && settings->IsVfp()) row->PutField(title, row->FindText("VFP_TITLE"));
  PutField(NewDbms(), FindText("DBMS"));
  // Anything but 'T' is stored as F, including the 0 that means no letter was saved.
  const char imported[2] = {SavedImported() == 'T' ? 'T' : 'F', '\0'};
  row->PutField(imported, row->FindText("IMPORTED"));
  // Written as text: the seconds since 1970 outgrow a 32-bit number in 2038.
  row->PutField(tString(static_cast<long>(std::time(nullptr))), row->FindText("CREATE_D"));
  // The surrogate key field has to exist before the primary index is rebuilt, or the index could
  // not include it.
  if (SavedNumberBased() == 'T') result = AddSurrogateKey(true) && result;
  RebuildPrimaryIndex();
  tDataModelAgent* agent = model->GetAgent();
  if (agent != nullptr) agent->OnEntityCreated(identifier);

  if (result && settings != nullptr) {
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(settings->GetDbms()) : nullptr);
    // The model's database system from the settings decides about automatic triggers, not the DBMS
    // given to this entity.
    if (definition && definition->UsesRiTriggers()) {
      tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(identifier));
      if (triggers) triggers->AddAutoTriggers(definition->Flag("BA_TRIG"), false);
    }
  }
  entities->ClearIdNameList();
  if (result) {
    if (tErdAgent* erd = erd_agent_of(model)) erd->OnEntityAdded(identifier, name);
  }
  return result;
}

// Removes what depends on the entity first, then its own row, and sends the notices last. A failed
// step makes the result false, but only a failure to delete the entity's own row returns early.
bool tEntityDescr::Delete() {
  tDataModel* model = GetModel();
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  if (entities == nullptr || identifier_ <= 0) return false;
  const int32_t identifier = identifier_;
  tDataModelAgent* agent = model->GetAgent();
  bool result = true;

  tRef<tSubCatsDescr> subCats(model->NewEntitySubCatsDescr(identifier));
  remove_all_rows(subCats.Get(), [&](int32_t record) {
    // Once result is false, the short circuit keeps this callback and the relationship callbacks
    // below from deleting anything more.
    result = result && delete_sub_category(model, row_identifier(subCats.Get(), record));
    return result;
  });

  tTableDescr* allRelations = model->GetRelationsDescr();
  // The table's last record number serves as its size: 100 shows no progress, 101 does.
  const bool showProgress =
      agent != nullptr && allRelations != nullptr && allRelations->Last() > kProgressRelations;
  if (showProgress) agent->StartProgress("DALVO");
  int32_t count = 0;
  tRef<tRelationsDescr> asParent(model->NewParentRelationsDescr(identifier));
  remove_all_rows(asParent.Get(), [&](int32_t record) {
    const int32_t relationId = row_identifier(asParent.Get(), record);
    if (showProgress) {
      // Opened only to put the name in the message, and released at the end of the block, before
      // delete_relation fetches the relationship again.
      tRef<tDescriptor> relation(model->GetRelationById(relationId));
      auto* descr = dynamic_cast<tRelationDescr*>(relation.Get());
      tString message;
      format_res_string(message, IDS_DELETING_RELATIONSHIP, descr != nullptr ? descr->GetName().Str() : "",
                        ++count);
      agent->StepProgress(message, 0);
    }
    result = result && delete_relation(model, relationId);
    return result;
  });
  if (showProgress) agent->EndProgress();
  // Opened after the parent pass, so a relationship of the entity with itself is already gone and
  // is not met a second time.
  tRef<tRelationsDescr> asChild(model->NewChildRelationsDescr(identifier));
  remove_all_rows(asChild.Get(), [&](int32_t record) {
    result = result && delete_relation(model, row_identifier(asChild.Get(), record));
    return result;
  });

  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(identifier));
  // Every row of the set is going, so closing the gaps in the numbers after each deletion would be
  // wasted work. The same holds for the fields below.
  if (indexes) indexes->renumbering = false;
  // The call stands to the left of && so that it runs even after an earlier failure. The deletions
  // below are written the same way for that reason.
  result = delete_all_rows(indexes.Get()) && result;
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(identifier));
  if (fields) fields->renumbering = false;
  result = delete_all_rows(fields.Get()) && result;

  tRef<tEntityLogViewsDescr> views(model->NewEntityLogViewsDescr(identifier));
  // The outcome of DeleteView is not looked at, so views do not affect the result.
  remove_all_rows(views.Get(), [&](int32_t record) {
    views->DeleteView(row_identifier(views.Get(), record));
    return true;
  });

  tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(identifier));
  result = delete_all_rows(triggers.Get()) && result;
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(identifier));
  result = delete_all_rows(keys.Get()) && result;
  tRef<tConstraintsDescr> constraints(model->NewEntityConstraintsDescr(identifier));
  result = delete_all_rows(constraints.Get()) && result;
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model, identifier));
  result = delete_all_rows(procedures.Get()) && result;

  tRef<tDelphiTablesDescr> delphiEntries(new tDelphiTablesDescr(model, tDelphiEntityKey{identifier}));
  delete_matching_rows(delphiEntries.Get(), [](tDescriptor* entry) {
    // Starting at -1 and requiring a successful read keeps an entry with an unreadable TYPE from
    // passing for a table, whose TYPE is 0.
    int32_t type = -1;
    return entry->GetFieldLong(type, entry->FindText("TYPE")) && type == kDelphiTable;
  });

  if (!entities->DeleteAt(recordNumber_)) return false;
  // The path manager is handed this object after its row is gone, so it can rely on what the
  // object holds but not on the stored row.
  if (tPathManager* paths = model->GetPathManager()) paths->OnEntityDeleted(this);
  if (agent != nullptr) {
    agent->OnEntityRemoved(identifier);
    agent->ApplyChanges();
  }
  // The diagram agent hears of the deletion only if every counted step succeeded, whereas the
  // model's agent is told whenever the entity's row is gone.
  if (result) {
    if (tErdAgent* erd = erd_agent_of(model)) erd->OnEntityDeleted(identifier);
  }
  entities->ClearIdNameList();
  return result;
}
