/*
 * Holds the sub-category rows of a model or of one entity, and a record object that joins one such
 * row with its parent entity. In that object component 0 is the sub-category's own row and
 * component 1 the parent entity, and NewComponent makes both. Field writes mark the object as
 * changed, and Flush then writes the row and tells the model's agent. Insert must run before a new
 * object has a row; Delete removes the attached relationships before the row itself.
 */
#include "dictionary/core/sub_cat.h"

#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

// ---------------------------------------------------------------------------------------------
// tSubCatsDescr

tSubCatsDescr::tSubCatsDescr(tDataModel* model, int32_t entityId)
    : t1toManyDescr(model_table(model, kDdSub), entityId == 0 ? "DDSUBID" : "DDSUBPEN", "I_ENTITY", entityId),
      model_(model),
      entityId_(entityId) {
  if (model_ != nullptr) model_->AddRef();
  if (entityId_ == 0) UseBaseFilter();
  tagLocked = true;
}

tSubCatsDescr::~tSubCatsDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tSubCatsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tSubCatDescr(record, model_);
}

// The constructor sets the lock when its own tag is in place, so the order of the set cannot be
// changed from outside while the lock holds.
bool tSubCatsDescr::SelectTag(const tStr& tagName) {
  if (tagLocked) return false;
  return t1toManyDescr::SelectTag(tagName);
}

// ---------------------------------------------------------------------------------------------
// tSubCatDescr

tSubCatDescr::tSubCatDescr(int32_t record, tDataModel* model) : tObjDescr(2, model), record_(record) {
  InitLabels();
  if (record_ > 0) {
    tDescriptor* row = GetComponent(0);
    identifier_ = field_long(row, "IDENTIFIER");
    entityId_ = field_long(row, "I_ENTITY");
  } else {
    // Record 0 and negative records both end here as 0: the object then describes the table's
    // fields and stands for no stored row.
    record_ = 0;
    entityId_ = 0;
    layoutOnly_ = true;
  }
}

// The third argument tells this form from the one that looks up an identifier. The parent is only
// remembered here; Insert writes it to the row.
tSubCatDescr::tSubCatDescr(tDataModel* model, int32_t entityId, tNewOf)
    : tObjDescr(2, model), entityId_(entityId) {
  InitLabels();
}

tSubCatDescr::tSubCatDescr(tDataModel* model, int32_t identifier) : tObjDescr(2, model) {
  InitLabels();
  tTableDescr* all = model != nullptr ? model->GetSubCatsDescr() : nullptr;
  if (identifier != 0 && all != nullptr) {
    const int32_t record = all->SeekNumber(static_cast<double>(identifier));
    if (record > 0) {
      record_ = record;
      identifier_ = identifier;
      // record_ has to be set before this call, because NewComponent reads it to choose the row.
      GetComponent(0);
      return;
    }
  }
  // After a miss the parent is 0 and not negative, so GetEntityId answers 0 without trying to read
  // a row.
  entityId_ = 0;
}

tSubCatDescr::~tSubCatDescr() = default;

// Labels are added in component order, and GetItem fetches the parent's label by its index 1, so
// the order must not change.
void tSubCatDescr::InitLabels() {
  Labels().Add("");
  Labels().Add(tString(tResStr(IDS_LABEL_PARENT)).Concat("->"));
}

// A negative value means not read yet. The first call stores what the row holds, and later calls
// do not read it again.
int32_t tSubCatDescr::GetEntityId() {
  if (entityId_ < 0) entityId_ = field_long(GetComponent(0), "I_ENTITY");
  return entityId_;
}

tTmpStr tSubCatDescr::GetTitle() {
  return field_text(GetComponent(0), "TITLE");
}

tDescriptor* tSubCatDescr::NewComponent(int32_t n) {
  tDataModel* model = GetModel();
  if (model == nullptr) return nullptr;
  if (n == 0) {
    // The object over record 0 reads the table's layout (the fields a grid or an inspector
    // lists); a new sub-category has no row until Insert.
    tTableDescr* table = model->GetSubCatsDescr();
    if (table == nullptr) return nullptr;
    if (record_ > 0) return new tRecordDescr(table, record_);
    return layoutOnly_ ? new tRecordDescr(table, 0) : nullptr;
  }
  if (n != 1) return nullptr;
  tDescriptor* entity = nullptr;
  if (record_ > 0) {
    // GetEntityId may read component 0, so the parent component can depend on the row component,
    // never the other way round.
    entity = model->GetEntityById(GetEntityId());
  } else if (model->GetEntitiesDescr() != nullptr) {
    // Without a row, item 0 of the entities takes the parent's place, even when entityId_ is
    // already known.
    entity = model->GetEntitiesDescr()->GetItem(0);
  }
  if (auto* composite = dynamic_cast<tRefDescr*>(entity)) composite->KeepFirstComponent();
  return entity;
}

// The handle carries both a component number and a field number. Field 0 of the own row yields
// null.
tDescriptor* tSubCatDescr::GetItem(int32_t handle) {
  const int32_t component = ComponentOf(handle);
  const int32_t field = FieldOf(handle);
  if (component == 0) return field == 0 ? nullptr : new tMetaRecordDescr("DDSUB", field, "");
  if (component == 1) return new tMetaRecordDescr("DDENT", field, GetComponentLabel(1));
  return nullptr;
}

// Accepts only handles of component 0, so the parent entity's fields cannot be written through
// this object. A handle of -1 from a failed FindText is refused as well. changed_ is set before
// the write, so a write that is then refused still makes the next Flush act.
bool tSubCatDescr::PutField(const tStr& text, int32_t handle) {
  if (handle < 0 || handle >= (1 << kComponentShift)) return false;
  changed_ = true;
  return tRefDescr::PutField(text, handle);
}

bool tSubCatDescr::PutFieldLong(int32_t value, int32_t handle) {
  if (handle < 0 || handle >= (1 << kComponentShift)) return false;
  changed_ = true;
  return tRefDescr::PutFieldLong(value, handle);
}

bool tSubCatDescr::Commit() {
  tDescriptor* row = GetComponent(0);
  if (row != nullptr) row->Flush();
  // Sent after the row is flushed, so that whoever reacts to the notice can read the new values.
  if (GetAgent() != nullptr) GetAgent()->OnSubCategoryChanged(identifier_);
  return true;
}

// With no change pending it neither writes nor notifies. The mark is cleared only here, so a
// direct call of Commit leaves it set.
bool tSubCatDescr::Flush() {
  if (changed_) {
    tDescriptor* row = GetComponent(0);
    if (row != nullptr) row->Flush();
    Commit();
    changed_ = false;
  }
  return true;
}

// Takes back a half-made Insert: it deletes the appended row and resets both numbers, so the
// object again stands for no row. It uses the model untested, which holds because Insert calls it
// only after finding the model and the table.
void tSubCatDescr::Forget() {
  tTableDescr* all = GetModel()->GetSubCatsDescr();
  if (all != nullptr && record_ > 0) all->DeleteAt(record_);
  record_ = 0;
  identifier_ = 0;
}

bool tSubCatDescr::Insert() {
  tDataModel* model = GetModel();
  tTableDescr* all = model != nullptr ? model->GetSubCatsDescr() : nullptr;
  // Checked before NewId and Append, so a refusal at this point leaves nothing to undo.
  if (all == nullptr || !identifier_available(model, ID_SUB, kIdentifierKeyLimit)) return false;
  identifier_ = model->NewId(ID_SUB);
  record_ = all->Append();
  if (record_ <= 0) {
    record_ = 0;
    identifier_ = 0;
    return false;
  }
  // Works only once record_ is positive: for a new object NewComponent has no row to give before
  // that.
  tDescriptor* row = GetComponent(0);
  changed_ = true;
  // From here on the row exists in the table, so each failure has to go through Forget; a plain
  // return would leave an unfinished row behind.
  if (entityId_ <= 0 || row == nullptr || row->Count() == 0) {
    Forget();
    return false;
  }
  // Both numbers are written straight to the row, before the defaults are filled in.
  if (!put_field_long(row, "IDENTIFIER", identifier_) || !put_field_long(row, "I_ENTITY", entityId_)) {
    Forget();
    return false;
  }
  FillDefaults();
  row->Flush();
  if (GetAgent() != nullptr) GetAgent()->OnSubCategoryCreated(identifier_);
  return true;
}

bool tSubCatDescr::Delete() {
  tDataModel* model = GetModel();
  if (model == nullptr) return false;
  std::vector<int32_t> records;
  {
    // The record numbers are gathered first and the set is released at the end of this block,
    // because clearing I_SUBCAT below takes rows out of the very set being walked.
    tRef<tRelationsDescr> relations(new tRelationsDescr(model, identifier_, tRelationsDescr::kBySubCat));
    for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1))
      records.push_back(record);
  }
  bool ok = true;
  // Stops at the first relationship that cannot be cleared or deleted. The sub-category's row then
  // stays, while relationships deleted earlier in the loop are not brought back.
  for (auto it = records.rbegin(); it != records.rend() && ok; ++it) {
    tRef<tRelationDescr> relation(new tRelationDescr(*it, model));
    // Cleared first, so that deleting the last relationship does not delete this sub-category
    // a second time.
    ok = relation->PutFieldLong(0, relation->FindText("I_SUBCAT")) && relation->Delete();
  }
  if (ok) {
    tTableDescr* all = model->GetSubCatsDescr();
    ok = all != nullptr && record_ > 0 && all->DeleteAt(record_);
  }
  if (GetAgent() != nullptr) GetAgent()->OnSubCategoryRemoved(identifier_);
  return ok;
}

tStringX* tSubCatDescr::Validate(bool deleteInvalid) {
  (void)deleteInvalid;
  return nullptr;
}
