/*
 * Reads, renames, numbers and deletes the views of a model, kept as rows of DDVEW. A row object
 * checks a new name against the other views and the entity titles before writing it, and its
 * Delete hands over to DeleteView of the model's view set. DeleteView clears the columns and the
 * Delphi queries of the view, deletes the row, renumbers the remaining views and informs the
 * agents. NUMBER and the view names run across all entities, so several methods set the entity key
 * aside or work on a set of all views.
 */
#include "dictionary/objects/log_view_descr.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/num_list.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/record_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "resources/res_ids.h"

namespace {

// Delphi entries (DDPTQ) of TYPE 1 are the queries made from a view.
constexpr int32_t kDelphiQuery = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// tLogViewDescr

tLogViewDescr::tLogViewDescr(tDataModel* model, int32_t record) : tObjDescr(2, model), record_(record) {
  Labels().Add("");
  Labels().Add(tString(tResStr(IDS_LABEL_ENTITY)).Concat("->"));
}

tDescriptor* tLogViewDescr::NewComponent(int32_t n) {
  tDataModel* model = GetModel();
  if (model == nullptr) return nullptr;
  if (n == 0) {
    tTableDescr* views = model->GetLogViewsDescr();
    return views != nullptr ? new tRecordDescr(views, record_) : nullptr;
  }
  // Record numbers below 1 are passed as 0, for which new_entity_component ignores the entity
  // identifier and takes the entity table's object for record 0.
  if (n == 1) return new_entity_component(model, record_ < 1 ? 0 : record_, GetEntityId());
  return nullptr;
}

bool tLogViewDescr::Flush() {
  return GetComponent(0)->Flush();
}

tDescriptor* tLogViewDescr::GetItem(int32_t handle) {
  return new_entity_child_item(this, handle, "DDVEW");
}

// Only V_NAME is checked; other fields go straight to the base write. Both checks come before the
// write, so a refused name shows a warning and leaves the row as it was.
bool tLogViewDescr::PutField(const tStr& text, int32_t handle) {
  tDataModel* model = GetModel();
  const bool isName = ComponentOf(handle) == 0 && FieldOf(handle) == GetComponent(0)->FindText("V_NAME");
  if (isName && model != nullptr) {
    tTableDescr* views = model->GetLogViewsDescr();
    const int32_t other = views != nullptr ? static_cast<tEntityLogViewsDescr*>(views)->FindName(text) : -1;
    // A hit on the view's own record is let through, so that writing the same name again is not
    // refused. For record 12 a hit at 12 passes, while one at 15 is refused.
    if (other > 0 && other != record_) {
      show_name_warning(IDS_VIEW_NAME_EXISTS, text);
      return false;
    }
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    if (entities != nullptr && entities->FindTitle(text) > 0) {
      show_name_warning(IDS_ENTITY_NAME_EXISTS, text);
      return false;
    }
  }
  const bool written = tObjDescr::PutField(text, handle);
  if (written && isName) {
    // The agent gets the same notice for a renamed view as for one named for the first time, and
    // only once the name is written.
    if (tErdAgent* agent = erd_agent_of(model)) agent->OnViewAdded(GetIdentifier(), GetEntityId(), text);
  }
  return written;
}

bool tLogViewDescr::Delete() {
  tDataModel* model = GetModel();
  auto* views = model != nullptr ? static_cast<tEntityLogViewsDescr*>(model->GetLogViewsDescr()) : nullptr;
  // DeleteView seeks the row by identifier, so the record number held here plays no part. Its
  // answer is not passed on: the result is true in every case.
  if (views != nullptr) views->DeleteView(GetIdentifier());
  return true;
}

tTmpStr tLogViewDescr::GetViewName() {
  return object_text(GetComponent(0), "V_NAME");
}

tTmpStr tLogViewDescr::GetTitle() {
  const tTmpStr title = object_text(GetComponent(0), "TITLE");
  return title.IsEmpty() ? GetViewName() : title;
}

tTmpStr tLogViewDescr::GetPhysicalName() {
  return object_physical_name(GetComponent(0), "V_NAME");
}

tTmpStr tLogViewDescr::GetWhere() {
  return object_text(GetComponent(0), "WHERE");
}

tTmpStr tLogViewDescr::GetHaving() {
  return object_text(GetComponent(0), "HAVING");
}

tTmpStr tLogViewDescr::GetUnion() {
  return object_text(GetComponent(0), "UNION");
}

tTmpStr tLogViewDescr::GetAllFields() {
  return object_text(GetComponent(0), "ALL_FIELDS");
}

tTmpStr tLogViewDescr::GetSql() {
  return object_text(GetComponent(0), "SQL");
}

tTmpStr tLogViewDescr::GetPrevSql() {
  return object_text(GetComponent(0), "PREV_SQL");
}

tTmpStr tLogViewDescr::GetOwner() {
  return object_owner(GetComponent(0), GetModel());
}

int32_t tLogViewDescr::GetIdentifier() {
  return object_long(GetComponent(0), "IDENTIFIER");
}

int32_t tLogViewDescr::GetEntityId() {
  return object_long(GetComponent(0), "I_ENTITY");
}

int32_t tLogViewDescr::GetNumber() {
  return object_long(GetComponent(0), "NUMBER");
}

int32_t tLogViewDescr::GetDbcId() {
  return object_long(GetComponent(0), "I_DBC");
}

bool tLogViewDescr::IsAutoSql() {
  // Only a stored F switches this off, so an empty field counts as on.
  return object_letter(GetComponent(0), "AUTO_SQL") != 'F';
}

bool tLogViewDescr::IsCheckVfp() {
  return object_flag(GetComponent(0), "CHECK_VFP");
}

bool tLogViewDescr::IsRemote() {
  return object_flag(GetComponent(0), "REMOTE");
}

bool tLogViewDescr::TriggerFlag(const char* name) {
  char letter = object_letter(GetComponent(0), name);
  // A D in the row defers to the model setting that has the same name as the column. With D in
  // V_TRIG_I and T in the setting the answer is true; a D without a model stays D and gives false.
  if (letter == 'D' && GetModel() != nullptr) letter = first_letter(GetModel()->GetSetting(name));
  return letter == 'T';
}

bool tLogViewDescr::IsTrigInsert() {
  return TriggerFlag("V_TRIG_I");
}

bool tLogViewDescr::IsTrigUpdate() {
  return TriggerFlag("V_TRIG_U");
}

bool tLogViewDescr::IsTrigDelete() {
  return TriggerFlag("V_TRIG_D");
}

// Lists the entities that the view's columns come from. The list is new and passes to the caller;
// without a model or columns it is empty, not null. With pathsOnly, columns that have no path are
// left out.
tNumList* tLogViewDescr::GetFieldEntityIds(bool pathsOnly) {
  auto* ids = new tNumList(true);
  tDataModel* model = GetModel();
  tRef<tVFieldsDescr> columns(model != nullptr ? model->NewViewFieldsDescr(GetIdentifier(), nullptr)
                                               : nullptr);
  if (!columns) return ids;
  tPathManager* paths = model->GetPathManager();
  const int32_t baseEntity = GetEntityId();
  for (int32_t record = columns->First(); record > 0; record = columns->Skip(record, 1)) {
    tRef<tRecordDescr> column(new tRecordDescr(columns.Get(), record));
    if (object_long(column.Get(), "I_VFIELD") != 0) continue;
    const int32_t pathId = object_long(column.Get(), "I_PATH");
    if (pathsOnly && pathId == 0) continue;
    int32_t entityId = object_long(column.Get(), "I_ENTITY");
    tPath* path = pathId != 0 && paths != nullptr ? paths->FindPath(pathId) : nullptr;
    // A path can be stored in either direction, and the end away from the view's own entity is
    // wanted. For base entity 5, the paths 5 to 8 and 8 to 5 both give 8, and a path from 5 to
    // itself gives 5. When the path is not found, the column's own I_ENTITY stands.
    if (path != nullptr) entityId = path->firstEnd != baseEntity ? path->firstEnd : path->secondEnd;
    ids->Push(entityId);
  }
  return ids;
}

// Gathers the relations that make up the columns' paths, not the I_PATH values themselves. Columns
// with I_VFIELD set, without a path or with an unknown path add nothing; the caller takes over the
// new list.
tNumList* tLogViewDescr::GetPathIds() {
  auto* ids = new tNumList(true);
  tDataModel* model = GetModel();
  tRef<tVFieldsDescr> columns(model != nullptr ? model->NewViewFieldsDescr(GetIdentifier(), nullptr)
                                               : nullptr);
  tPathManager* paths = model != nullptr ? model->GetPathManager() : nullptr;
  if (!columns || paths == nullptr) return ids;
  for (int32_t record = columns->First(); record > 0; record = columns->Skip(record, 1)) {
    tRef<tRecordDescr> column(new tRecordDescr(columns.Get(), record));
    const int32_t pathId = object_long(column.Get(), "I_PATH");
    if (object_long(column.Get(), "I_VFIELD") != 0 || pathId == 0) continue;
    if (tPath* path = paths->FindPath(pathId)) ids->Append(path->relations);
  }
  return ids;
}

// ---------------------------------------------------------------------------------------------
// tEntityLogViewsDescr

tEntityLogViewsDescr::tEntityLogViewsDescr(tDataModel* model, int32_t entityId)
    : tDalvoTableDescr(object_table_of(model, kDdVew), entityId == 0 ? "DDLVWID" : "DDLVWENN", "I_ENTITY",
                       entityId),
      model_(model) {
  if (model_ != nullptr) model_->AddRef();
  // Entity 0 stands for all views, so the base filter replaces the one on I_ENTITY; otherwise the
  // set would be limited to rows whose entity is 0.
  if (entityId == 0) UseBaseFilter();
}

tEntityLogViewsDescr::tEntityLogViewsDescr(tDataModel* model)
    : tDalvoTableDescr(object_table_of(model, kDdVew), "DDLVWNUM", "I_ENTITY", 0),
      model_(model),
      numberOrder_(true) {
  if (model_ != nullptr) model_->AddRef();
  UseBaseFilter();
}

tEntityLogViewsDescr::~tEntityLogViewsDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tEntityLogViewsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tLogViewDescr(model_, record);
}

bool tEntityLogViewsDescr::IsAllInNumberOrder() {
  // The flag tells only how the set was made. Its filter and tag can change afterwards, so both
  // are checked again before it is taken as the full list in number order.
  return numberOrder_ && !InKeyMode() && TagName() == tStr("DDLVWNUM");
}

tTableDescr* tEntityLogViewsDescr::GetSiblings(int32_t /*record*/) {
  // The result is either this very set or a new one, and a caller has to tell the two apart before
  // releasing it.
  if (IsAllInNumberOrder()) return this;
  return new tEntityLogViewsDescr(model_);
}

int32_t tEntityLogViewsDescr::Append() {
  // NUMBER runs across all views: the key filter is set aside while the highest is read.
  tXbFilter* keyFilter = SetFilter(nullptr);
  const int32_t highest = tString(GetLastFieldValue("DDLVWNUM", "NUMBER", true)).Trim().ToLong();
  // The filter is put back before the row is added, so that the append and the caller again work
  // with the set as it was limited before.
  SetFilter(keyFilter);
  const int32_t record = tDalvoTableDescr::Append();
  if (record <= 0 || model_ == nullptr) return record;
  tRef<tRecordDescr> row(new tRecordDescr(this, record));
  put_field_long(row.Get(), "IDENTIFIER", model_->NewId(ID_ENTV));
  // The highest number was read before the append, so the new row does not count itself: after 7
  // it gets 8.
  put_field_long(row.Get(), "NUMBER", highest + 1);
  return record;
}

int32_t tEntityLogViewsDescr::FindName(const tStr& name) {
  // The key filter must not apply here: a set limited to one entity also has to find a name used
  // by a view of another.
  return find_object_name_unkeyed(this, "DDLVWNAM", name, "V_NAME");
}

// Removes a view with all that hangs on it. The order matters: the row's entity is read first,
// dependent rows go next, then the view itself, and the notices that report the removal come last.
bool tEntityLogViewsDescr::DeleteView(int32_t viewId) {
  if (model_ == nullptr) return false;
  // The model is held for the whole method, because the deletions and agent calls below go on
  // using it.
  tRef<tDataModel> hold(model_);
  tDataModelAgent* agent = model_->GetAgent();
  tTableDescr* views = model_->GetLogViewsDescr();
  int32_t record = -1;
  int32_t entityId = 0;
  if (views != nullptr && viewId > 0) {
    record = views->tTableDescr::SeekNumber(static_cast<double>(viewId));
    // A view that is not found is an ordinary case here, so an error left by the seek is taken
    // away at once.
    last_error().Take();
  }
  if (record > 0) {
    tRef<tRecordDescr> row(new tRecordDescr(views, record));
    // This is read while the row still exists, since the diagram agent needs the entity after the
    // deletion.
    entityId = object_long(row.Get(), "I_ENTITY");
    if (agent != nullptr) agent->OnEntityChanged(entityId);
  }
  tRef<tVFieldsDescr> columns(model_->NewViewFieldsDescr(viewId, nullptr));
  // The columns are cleared even when no view row was found, so that none stay behind for an
  // identifier without a view.
  delete_all_rows(columns.Get());
  tRef<tDelphiTablesDescr> delphiEntries(new tDelphiTablesDescr(model_, tDelphiEntityKey{viewId}));
  // The Delphi entries are keyed here by the view's identifier; those of other types under the
  // same key stay.
  delete_matching_rows(delphiEntries.Get(),
                       [](tDescriptor* entry) { return object_long(entry, "TYPE") == kDelphiQuery; });
  bool deleted = false;
  if (record > 0) {
    deleted = views->DeleteAt(record);
    if (deleted) {
      // A new set of all views in number order is used because this one may be limited to a single
      // entity, while NUMBER is shared by all.
      tRef<tEntityLogViewsDescr> all(new tEntityLogViewsDescr(model_));
      all->Renumber(all->FieldNumber("NUMBER"), -1, -1);
    }
  }
  // This agent is told whether or not a row was deleted, and ApplyChanges follows once both of its
  // notices have been given. The diagram agent below hears only of a row that really went.
  if (agent != nullptr) {
    agent->OnViewRemoved(viewId);
    agent->ApplyChanges();
  }
  if (deleted) {
    if (tErdAgent* erd = erd_agent_of(model_)) erd->OnViewDeleted(viewId, entityId);
  }
  return deleted;
}

// Replaces a name in the JOINS_TYPE lists of the set's rows. Both names are put in upper case
// first, so the new one is stored that way.
void tEntityLogViewsDescr::ReplaceNameInJoins(const tStr& oldName, const tStr& newName) {
  const tString oldItem = tString("|").Concat(tString(oldName).Upper()).Concat("|");
  const tString newItem = tString("|").Concat(tString(newName).Upper()).Concat("|");
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tRecordDescr> row(new tRecordDescr(this, record));
    const tTmpStr joins = object_text(row.Get(), "JOINS_TYPE");
    if (joins.IsEmpty()) continue;
    // The bar in front lets the first item match like the others, and bars on both sides keep the
    // search to whole items: in "|A|BA|" the name A matches the first item but not the end of BA.
    tString marked = tString("|").Concat(joins);
    if (marked.Find(oldItem) < 0) continue;
    // Items share their separators, so neighbours equal to the old name are replaced one by one.
    for (int32_t at = marked.Find(oldItem); at >= 0; at = marked.Find(oldItem, at + newItem.Length() - 1)) {
      // The next search starts on the closing bar of the item just written. Replacing A by XY in
      // "|A|A|" gives "|XY|A|", the search goes on from position 3, and the result is "|XY|XY|".
      // Starting behind the new item also ends the loop when both names are equal.
      marked = tString(marked.Left(at)).Concat(newItem).ConcatSub(marked.Mid(at + oldItem.Length()));
    }
    // Mid(1) drops the bar added in front, so the list is stored in its former shape.
    put_field_text(row.Get(), "JOINS_TYPE", tString(marked.Mid(1)));
  }
}
