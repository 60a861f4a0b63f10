/*
 * Joins a field, its entity, its ancestor field and the ancestor's entity into one composite.
 * NewComponent makes each part on request, and the later parts take their identifiers from earlier
 * ones through GetComponent. GetItem describes the fields of those parts, while Flush concerns the
 * field record alone.
 */
#include "dictionary/core/display_field_descr.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

tTmpStr label(uint32_t id) {
  return tTmpStr(tString(tStr(tResStr(id))).Concat("->"));
}

int32_t field_entity_id(tDescriptor* field) {
  auto* record = dynamic_cast<tFieldDescr*>(field);
  return record != nullptr ? record->GetEntityId() : 0;
}

}  // namespace

tDisplayFieldDescr::tDisplayFieldDescr(tDataModel* model, int32_t record)
    : tRefDescr(4), model_(model), record_(record) {
  if (model_ != nullptr) model_->AddRef();
  // The labels must be added in component order, because GetItem fetches them by component number.
  Labels().Add("");
  Labels().Add(label(IDS_LABEL_ENTITY));
  Labels().Add(label(IDS_LABEL_ANCESTOR));
  Labels().Add(label(IDS_LABEL_ANCESTOR_ENT));
  field_ = GetComponent(0);
  // The shared null descriptor is not counted here, and the destructor makes the same exception.
  if (field_ != tNullDescr::Shared()) field_->AddRef();
}

tDisplayFieldDescr::~tDisplayFieldDescr() {
  if (field_ != nullptr && field_ != tNullDescr::Shared()) field_->Release();
  field_ = nullptr;
  // The further components are dropped while this object still holds its count on the model.
  KeepFirstComponent();
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
}

// Needs a model; NewComponent has tested for one before calling.
tDescriptor* tDisplayFieldDescr::EntityById(int32_t id) {
  tDescriptor* entity = model_->GetEntityById(id);
  if (auto* composite = dynamic_cast<tRefDescr*>(entity)) composite->KeepFirstComponent();
  return entity;
}

// Parts 1 and 2 build on part 0, and part 3 builds on part 2. If the field has entity 5 and
// ancestor 30, part 2 is field 30 and part 3 is the entity of field 30, which may differ from 5.
tDescriptor* tDisplayFieldDescr::NewComponent(int32_t n) {
  if (model_ == nullptr) return nullptr;
  tEntityFieldsDescr* fields = model_->GetFieldsDescr();
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  switch (n) {
    case 0:
      return fields != nullptr ? new tFieldDescr(model_, record_) : nullptr;
    case 1:
      if (record_ < 1) return entities != nullptr ? entities->GetItem(0) : nullptr;
      return EntityById(field_entity_id(GetComponent(0)));
    case 2: {
      if (record_ < 1) return fields != nullptr ? new tFieldDescr(model_, 0) : nullptr;
      auto* field = dynamic_cast<tFieldDescr*>(GetComponent(0));
      return field != nullptr ? model_->GetFieldById(field->GetAncestorId()) : nullptr;
    }
    case 3:
      if (record_ == 0) return entities != nullptr ? entities->GetItem(0) : nullptr;
      return EntityById(field_entity_id(GetComponent(2)));
    default:
      return nullptr;
  }
}

tDescriptor* tDisplayFieldDescr::GetItem(int32_t handle) {
  const int32_t component = ComponentOf(handle);
  const int32_t field = FieldOf(handle);
  // Field 0 is refused for component 0 only; for the other components it still yields a
  // description.
  if (component < 0 || component > 3 || (component == 0 && field == 0)) return nullptr;
  const char* table = component == 0 || component == 2 ? "DDFLD" : "DDENT";
  return new tMetaRecordDescr(table, field, GetComponentLabel(component));
}

bool tDisplayFieldDescr::Flush() {
  return GetComponent(0)->Flush();
}
