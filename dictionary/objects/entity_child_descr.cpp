/*
 * Joins an object's own row and its entity into one descriptor, and supplies the name search and
 * the deletion loops that such objects share. A field handle carries a component and a field
 * number, and reads, writes and meta records are directed by that pair. Writes and deletions are
 * reported only after they have succeeded. The deletion loops go back to the first row after each
 * removal instead of stepping on from a record that is gone.
 */
#include "dictionary/objects/entity_child_descr.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/ref_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/object_table.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

// ---------------------------------------------------------------------------------------------
// tEntityChildDescr

tEntityChildDescr::tEntityChildDescr(tDataModel* model, int32_t record, const char* tableName,
                                     tTableOf tableOf)
    : tRefDescr(2), model_(model), record_(record), tableName_(tableName), tableOf_(tableOf) {
  // The destructor gives this reference back. A null model is allowed; NewComponent then makes
  // nothing.
  if (model_ != nullptr) model_->AddRef();
  // Labels go by position: the empty one belongs to component 0, the second to component 1, where
  // new_entity_child_item fetches it. Their order must match the component numbers.
  Labels().Add("");
  Labels().Add(tString(tResStr(IDS_LABEL_ENTITY)).Concat("->"));
}

tEntityChildDescr::~tEntityChildDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tEntityChildDescr::NewComponent(int32_t n) {
  if (model_ == nullptr) return nullptr;
  if (n == 0) {
    tTableDescr* table = tableOf_(model_);
    return table != nullptr ? new tRecordDescr(table, record_) : nullptr;
  }
  // GetEntityId reads I_ENTITY through component 0, so the entity can be made only when the
  // object's own row is available.
  if (n == 1) return new_entity_component(model_, record_, GetEntityId());
  return nullptr;
}

bool tEntityChildDescr::Flush() {
  return GetComponent(0)->Flush();
}

tDescriptor* tEntityChildDescr::GetItem(int32_t handle) {
  return new_entity_child_item(this, handle, tableName_);
}

bool tEntityChildDescr::PutField(const tStr& text, int32_t handle) {
  if (!tRefDescr::PutField(text, handle)) return false;
  // The component is tested as well as the field, since an entity field in component 1 can have
  // the same field number as NAME.
  if (ComponentOf(handle) == 0 && FieldOf(handle) == GetComponent(0)->FindText("NAME")) OnNameWritten(text);
  return true;
}

int32_t tEntityChildDescr::GetIdentifier() {
  return object_long(GetComponent(0), "IDENTIFIER");
}

int32_t tEntityChildDescr::GetEntityId() {
  return object_long(GetComponent(0), "I_ENTITY");
}

tTmpStr tEntityChildDescr::GetName() {
  return object_text(GetComponent(0), "NAME");
}

tTmpStr tEntityChildDescr::GetTitle() {
  const tTmpStr title = object_text(GetComponent(0), "TITLE");
  return title.IsEmpty() ? GetName() : title;
}

tTmpStr tEntityChildDescr::GetPhysicalName() {
  return object_physical_name(GetComponent(0), "NAME");
}

// ---------------------------------------------------------------------------------------------
// Helpers

tDescriptor* new_entity_component(tDataModel* model, int32_t record, int32_t entityId) {
  if (model == nullptr) return nullptr;
  tDescriptor* entity = nullptr;
  if (record <= 0) {
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    entity = entities != nullptr ? entities->GetItem(0) : nullptr;
  } else {
    entity = model->GetEntityById(entityId);
  }
  // The cast gives null both for a missing entity and for a descriptor that is not a composite;
  // either is returned as it is.
  if (auto* composite = dynamic_cast<tRefDescr*>(entity)) composite->KeepFirstComponent();
  return entity;
}

tDescriptor* new_entity_child_item(tRefDescr* composite, int32_t handle, const char* ownTable) {
  if (handle < 0) return nullptr;
  const int32_t component = tRefDescr::ComponentOf(handle);
  const int32_t field = tRefDescr::FieldOf(handle);
  if (component == 0) return field > 0 ? new tMetaRecordDescr(ownTable, field, "") : nullptr;
  if (component == 1) return new tMetaRecordDescr("DDENT", field, composite->GetComponentLabel(1));
  return nullptr;
}

bool delete_entity_child(tEntityChildDescr* child, const std::function<bool()>& baseDelete,
                         void (tErdAgent::*notify)(int32_t id, int32_t entityId)) {
  const int32_t identifier = child->GetIdentifier();
  const int32_t entityId = child->GetEntityId();
  if (!baseDelete()) return false;
  // The member pointer lets each kind of object name its own notice, as the triggers do with
  // OnTriggerDeleted. A refused delete has already returned, so the agent never hears of a row
  // that stayed.
  if (tErdAgent* agent = erd_agent_of(child->GetModel())) (agent->*notify)(identifier, entityId);
  return true;
}

int32_t find_object_name_unkeyed(tTableDescr* set, const char* tagName, const tStr& name,
                                 const char* nameField) {
  if (set == nullptr) return -1;
  // Every row of the table, deleted ones still hidden, for the seek; then the set's own filter.
  tXbFilter* keyFilter = set->ActiveFilter();
  set->UseBaseFilter();
  const int32_t record = find_object_name(set, tagName, name, nameField);
  // This must run whether or not the name was found; a set left on the base filter would go on to
  // show the rows of other parents.
  set->SetFilter(keyFilter);
  return record;
}

void show_name_warning(uint32_t messageId, const tStr& text) {
  tString message;
  format_res_string(message, messageId, text.Str());
  show_warning_box(message);
}

int32_t delete_matching_rows(tTableDescr* set, const std::function<bool(tDescriptor* row)>& accept) {
  if (set == nullptr) return 0;
  int32_t deleted = 0;
  int32_t lastDeleted = -1;
  // Each deletion starts a new scan. With rows A, B and C of which A and C are accepted, the first
  // scan deletes A, the second passes B and deletes C, and the third finds nothing and ends the
  // loop with 2.
  for (bool found = true; found;) {
    found = false;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tRecordDescr> row(new tRecordDescr(set, record));
      if (!accept(row.Get())) continue;
      // The row object is released before its record is deleted, so nothing here still refers to
      // that row.
      row.Reset(nullptr);
      // Meeting the record just deleted again means it is still in the set although DeleteAt
      // answered true; going on would repeat for ever.
      if (record == lastDeleted || !set->DeleteAt(record)) return deleted;
      lastDeleted = record;
      ++deleted;
      found = true;
      break;
    }
  }
  return deleted;
}

bool remove_all_rows(tTableDescr* set, const std::function<bool(int32_t record)>& remove) {
  // A missing set counts as already empty, hence true.
  if (set == nullptr) return true;
  for (int32_t record = set->First(); record > 0;) {
    if (!remove(record)) return false;
    // With records 4 and 9, removing 4 makes First answer 9 and the walk goes on. If First answers
    // 4 again, the walk ends with false even though remove reported success.
    const int32_t next = set->First();
    if (next == record) return false;  // a row that stays in the set would be taken again
    record = next;
  }
  return true;
}

bool delete_all_rows(tTableDescr* set) {
  return remove_all_rows(set, [set](int32_t record) { return set->DeleteAt(record); });
}
