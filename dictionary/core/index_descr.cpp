/*
 * Presents one DDIDX record with its entity and its relationship as a single descriptor, and keeps
 * the index's member rows, key text and references in step. RebuildMembers goes from fields and
 * links to members and key text, while ReparseKey goes the other way and has a parser turn the key
 * text into members. For that parser the object also acts as the site that offers fields by
 * position and lets the members be replaced. Primary and foreign roles are recorded in the index
 * row as well as in the entity or relationship row, which is why several methods write to more
 * than one row.
 */
#include "dictionary/core/index_descr.h"

#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

// A field record as the index members and the parser see it; holds the record.
class tFieldIndexSource : public tIndexFieldSource {
 public:
  // The counted reference keeps the field alive after the caller's own reference has gone;
  // GetField depends on this, since its local reference ends on return.
  explicit tFieldIndexSource(tFieldDescr* field) : field_(field) {}
  int32_t GetId() override { return field_->GetId(); }
  tTmpStr GetName() override { return field_->GetName(); }
  char GetType() override { return field_->GetTypeChar(); }
  int32_t GetLen() override { return field_->GetLen(); }
  int32_t GetDec() override { return field_->GetDec(); }
  bool IsKey() override { return field_->IsKey(); }
  bool IsObject() override { return field_->IsObject(); }
  bool IsEntityXBase() override { return field_->IsXbase(); }
  bool IsEntityVfp() override { return field_->IsVfp(); }
  tTmpStr GetTypeText() override { return field_->GetTypeText(); }
  bool HasTypeSubPart() override { return field_->HasTypeSubPart(); }

 private:
  tRef<tFieldDescr> field_;
};

// A member row handed to the parser; holds the row.
class tMemberRecordHolder : public tIndexMemberRecord {
 public:
  explicit tMemberRecordHolder(tIndexFieldDescr* member) : member_(member) {}
  int32_t RecordNumber() override { return member_->RecordNumber(); }
  tTmpStr ReadText(const char* column) override { return member_->ReadText(column); }
  int32_t ReadNumber(const char* column) override { return member_->ReadNumber(column); }
  bool WriteText(const char* column, const tStr& value) override { return member_->WriteText(column, value); }
  bool WriteNumber(const char* column, int32_t value) override { return member_->WriteNumber(column, value); }

 private:
  tRef<tIndexFieldDescr> member_;
};

// Moves the element from one list to the other.
void move_element(tIndexFieldList& from, tIndexFieldList& to, tIndexField* element) {
  // Positions in these lists start at 1, so an element that is not in the source list gives 0 or
  // less and nothing moves. Adding to the target comes before the Release, otherwise the detached
  // element could lose its last reference in between.
  const int32_t position = from.IndexOf(element);
  if (position <= 0) return;
  tIndexField* detached = from.Detach(position);
  to.Add(detached);
  detached->Release();  // the target list holds it now
}

tTmpStr plain_text(const tIndexField* element, bool secondName) {
  tString text;
  element->GetNameText(text, secondName);
  return tTmpStr(text);
}

}  // namespace

std::unique_ptr<tIndexFieldSource> make_index_field_source(tFieldDescr* field) {
  return std::make_unique<tFieldIndexSource>(field);
}

// The three components are the index row, its entity and its relationship, and the labels are
// added in the same order. The index row has an empty label, so its fields appear without a
// prefix. EXP_BUILD is remembered as it stood at the start, because the destructor compares it
// with the value at the end.
tIndexDescr::tIndexDescr(tDataModel* model, int32_t record) : tRefDescr(3), model_(model), record_(record) {
  if (model_ != nullptr) model_->AddRef();
  Labels().Add("");
  Labels().Add(tString(tResStr(IDS_LABEL_ENTITY)).Concat("->"));
  Labels().Add(tString(tResStr(IDS_LABEL_RELATIONSHIP)).Concat("->"));
  GetComponent(0);
  if (record_ > 0) expBuildAtStart_ = field_letter(Row(), "EXP_BUILD");
}

tIndexDescr::~tIndexDescr() {
  // Acts on the change from T to anything else during the life of this object. An index that was
  // not built from its members when the object was made keeps its references untouched.
  if (expBuildAtStart_ == 'T' && record_ > 0 && !IsExpBuild()) {
    // The user stopped building the key from the members: the index serves no key any more.
    const int32_t id = GetId();
    tRef<tDescriptor> relation(new_row_by_id(model_, kSlotRelations, GetRelationId()));
    if (relation) {
      put_field_long(relation.Get(), "I_F_INDEX", 0);
      put_field_text(relation.Get(), "FRGN_INDEX", "N");
    }
    put_field_long(Row(), "I_RELATION", 0);
    tRef<tDescriptor> entity(new_row_by_id(model_, kSlotEntities, GetEntityId()));
    // The entity may already name another primary index, so its fields are reset just when it
    // still points to this one.
    if (entity && field_long(entity.Get(), "I_INDEX") == id) {
      put_field_text(entity.Get(), "PRIM_INDEX", "N");
      put_field_long(entity.Get(), "I_INDEX", 0);
    }
    put_field_text(Row(), "P_INDEX", "F");
  }
  // The cached field source holds a field descriptor of this model, so it goes before the model
  // reference does.
  siteField_.reset();
  if (model_ != nullptr) model_->Release();
}

bool tIndexDescr::Flush() {
  tDescriptor* row = Row();
  return row == nullptr || row->Flush();
}

// Builds a component on demand. Without an index record, the entity and relationship components
// come from item 0 of the model's sets; otherwise they are looked up through I_ENTITY and
// I_RELATION of component 0. A missing model or set gives null.
tDescriptor* tIndexDescr::NewComponent(int32_t n) {
  if (model_ == nullptr) return nullptr;
  tDescriptor* made = nullptr;
  if (n == 0) {
    tTableDescr* indexes = model_->GetIndexesDescr();
    return indexes != nullptr ? new tRecordDescr(indexes, record_ > 0 ? record_ : 0) : nullptr;
  }
  if (n == 1) {
    if (record_ <= 0) {
      made = model_->GetEntitiesDescr() != nullptr ? model_->GetEntitiesDescr()->GetItem(0) : nullptr;
    } else {
      made = new_entity_by_id(model_, GetEntityId());
    }
  } else if (n == 2) {
    if (record_ <= 0) {
      made = model_->GetRelationsDescr() != nullptr ? model_->GetRelationsDescr()->GetItem(0) : nullptr;
    } else {
      made = new_relation_by_id(model_, GetRelationId());
    }
  }
  if (auto* composite = dynamic_cast<tRefDescr*>(made)) composite->KeepFirstComponent();
  return made;
}

tDescriptor* tIndexDescr::GetItem(int32_t handle) {
  const int32_t component = ComponentOf(handle);
  const int32_t field = FieldOf(handle);
  if (component == 0) return field == 0 ? nullptr : new tMetaRecordDescr("DDIDX", field, "");
  if (component == 1) return new tMetaRecordDescr("DDENT", field, GetComponentLabel(1));
  if (component == 2) return new tMetaRecordDescr("DDREL", field, GetComponentLabel(2));
  return nullptr;
}

// The agent hears of a new name or tag after the base write has succeeded, so a refused value
// causes no notice. Without an agent the write still counts as done.
bool tIndexDescr::PutField(const tStr& text, int32_t handle) {
  if (!tRefDescr::PutField(text, handle)) return false;
  tErdAgent* erd = erd_agent_of(model_);
  if (erd == nullptr) return true;
  const tString item = ItemText(handle);
  if (item == tStr("NAME")) erd->OnIndexNameChanged(GetId(), GetEntityId(), text);
  if (item == tStr("TAG")) erd->OnIndexTagChanged(GetId(), GetEntityId(), text);
  return true;
}

int32_t tIndexDescr::GetId() {
  return field_long(Row(), "IDENTIFIER");
}
int32_t tIndexDescr::GetEntityId() {
  return field_long(Row(), "I_ENTITY");
}
int32_t tIndexDescr::GetRelationId() {
  return field_long(Row(), "I_RELATION");
}
tTmpStr tIndexDescr::GetIndexKey() {
  return field_text(Row(), "INDEX_KEY");
}
tTmpStr tIndexDescr::GetCondition() {
  return field_text(Row(), "CONDITION");
}
tTmpStr tIndexDescr::GetName() {
  return field_text(Row(), "NAME");
}
tTmpStr tIndexDescr::GetTitle() {
  return field_text(Row(), "TITLE");
}
tTmpStr tIndexDescr::GetTag() {
  return field_text(Row(), "TAG");
}

// The upper-cased PH_NAME wins; when it is empty the logical name is returned in the case it was
// entered.
tTmpStr tIndexDescr::GetPhysicalName() {
  const tString physical = tString(field_text(Row(), "PH_NAME")).Upper();
  return physical.IsEmpty() ? GetName() : tTmpStr(physical);
}

// With name ORDERS and tag CUST the answer is ORDERS.CUST; without a tag, or when withTag is
// false, it is ORDERS.
tTmpStr tIndexDescr::GetQualifiedName(bool withTag) {
  const tString name = GetName();
  const tString tag = GetTag();
  if (!withTag || tag.IsEmpty()) return tTmpStr(name);
  return tTmpStr(name.Concat(".").Concat(tag));
}

bool tIndexDescr::IsImported() {
  return field_is_true(Row(), "IMPORTED");
}
bool tIndexDescr::IsPrimary() {
  return field_is_true(Row(), "P_INDEX");
}
bool tIndexDescr::IsDescending() {
  return field_is_true(Row(), "DESCENDING");
}
bool tIndexDescr::IsClustered() {
  return field_is_true(Row(), "CLUSTER");
}
bool tIndexDescr::IsExpBuild() {
  return field_is_true(Row(), "EXP_BUILD");
}
bool tIndexDescr::IsIdxBreak() {
  return field_is_true(Row(), "IDX_BREAK");
}
bool tIndexDescr::IsUnique() {
  return field_text(Row(), "TYPE") == tStr("U");
}

tTmpStr tIndexDescr::GetEntityDbms() {
  tRef<tEntityDescr> entity(new_entity_by_id(model_, GetEntityId()));
  return entity ? entity->GetDbms() : tTmpStr();
}

// Falls back to true when the model has no DBMS definitions or does not know the entity's system,
// so an unknown system is treated as xBase.
bool tIndexDescr::IsXbase() {
  tDbmsesDescr* dbmses = model_ != nullptr ? model_->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return true;
  tRef<tDbmsDescr> dbms(dbmses->GetDbmsDescr(GetEntityDbms()));
  return !dbms || dbms->Text("DBMS_TYPE") == tStr(tResStr(IDS_DBMS_TYPE_XBASE));
}

bool tIndexDescr::IsVfp() {
  return tString(GetEntityDbms()).Upper() == tStr(tResStr(IDS_DBMS_VFP));
}

bool tIndexDescr::IsEntityAttached() {
  tRef<tEntityDescr> entity(new_entity_by_id(model_, GetEntityId()));
  return entity && entity->IsAttached();
}

tTmpStr tIndexDescr::GetEntityLocation() {
  tRef<tEntityDescr> entity(new_entity_by_id(model_, GetEntityId()));
  return entity ? entity->GetLocation() : tTmpStr();
}

// Just an explicit F in S_ASC_DESC rules the choice out; an unknown system or a blank setting
// allows it.
bool tIndexDescr::AllowsAscDesc() {
  tDbmsesDescr* dbmses = model_ != nullptr ? model_->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return true;
  tRef<tDbmsDescr> dbms(dbmses->GetDbmsDescr(GetEntityDbms()));
  return !dbms || first_letter(dbms->Text("S_ASC_DESC")) != 'F';
}

tIndexFieldsDescr* tIndexDescr::NewMembersDescr() {
  return new tIndexFieldsDescr(model_, GetId());
}

// Joins the names in member order with a comma after each one, for example CUST_ID,ORDER_NO, with
// the last comma included. GetMemberNameList removes that last comma. A member whose field record
// no longer exists is left out.
tTmpStr tIndexDescr::GetMemberNames() {
  tString names;
  tRef<tIndexFieldsDescr> members(NewMembersDescr());
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) {
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model_, record));
    tRef<tDescriptor> field(new_row_by_id(model_, kSlotFields, member->GetFieldId()));
    if (!field) continue;
    names += field_text(field.Get(), "NAME");
    names += ",";
  }
  return tTmpStr(names);
}

tTmpStr tIndexDescr::GetMemberNameList() {
  tString names = GetMemberNames();
  if (!names.IsEmpty()) names = tString(names.Left(names.Length() - 1));
  return tTmpStr(names);
}

void tIndexDescr::DeleteAllMembers() {
  tRef<tIndexFieldsDescr> members(NewMembersDescr());
  // Takes the first member until none is left; a member that cannot be deleted ends the loop.
  int32_t previous = -1;
  // The loop asks for First again each time because the record it just handled is gone and cannot
  // serve as a starting point for Skip. Meeting the same record twice means the deletion had no
  // effect, and the check on previous then prevents an endless loop.
  for (int32_t record = members->First(); record > 0; record = members->First()) {
    if (record == previous || !members->DeleteAt(record)) break;
    previous = record;
  }
}

// Detaches the index from everything that refers to it: the agent's pending list, the
// relationship's foreign index, the entity's primary index and the member rows. The two
// identifiers are read up front, before any of these changes. The entity is changed just when it
// names this index as its primary one.
bool tIndexDescr::ClearReferences() {
  const int32_t id = GetId();
  const int32_t entityId = GetEntityId();
  tDataModelAgent* agent = model_ != nullptr ? model_->GetAgent() : nullptr;
  if (agent != nullptr) agent->RemovePendingIndex(id);
  tRef<tDescriptor> relation(new_row_by_id(model_, kSlotRelations, GetRelationId()));
  if (relation) {
    put_field_long(relation.Get(), "I_F_INDEX", 0);
    put_field_text(relation.Get(), "FRGN_INDEX", "N");
  }
  tRef<tDescriptor> entity(new_row_by_id(model_, kSlotEntities, entityId));
  if (entity && field_long(entity.Get(), "I_INDEX") == id) {
    put_field_long(entity.Get(), "I_INDEX", 0);
    put_field_text(entity.Get(), "PRIM_INDEX", "N");
  }
  if (agent != nullptr) agent->OnEntityChanged(entityId);
  DeleteAllMembers();
  return true;
}

void tIndexDescr::ClearKey() {
  put_field_text(Row(), "INDEX_KEY", "");
  DeleteAllMembers();
}

bool tIndexDescr::IsEntityPrimary() {
  tRef<tDescriptor> entity(new_row_by_id(model_, kSlotEntities, GetEntityId()));
  // The test for a positive identifier matters because an entity without a primary index has
  // I_INDEX 0, which would otherwise equal the 0 of an index without a record.
  return entity && GetId() > 0 && field_long(entity.Get(), "I_INDEX") == GetId();
}

// Makes this index the primary one of its entity and takes over the index type the entity's DBMS
// prescribes for primary indexes, if it has one. The steps are joined with &=, so a failed write
// does not stop the later ones; it shows in the result, and the index row is then not flushed
// here.
bool tIndexDescr::MakeEntityPrimary() {
  const int32_t id = GetId();
  tRef<tEntityDescr> entity(new_entity_by_id(model_, GetEntityId()));
  if (!entity || entity->GetRecord() == nullptr || id <= 0) return false;
  bool ok = true;
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  if (dbmses != nullptr) {
    const tString piType = tString(dbmses->GetPiType(entity->GetDbms())).Trim();
    if (!piType.IsEmpty()) ok &= put_field_text(Row(), "TYPE", piType);
  }
  const int32_t previous = entity->GetPrimaryIndexId();
  // The former primary index is dropped before I_INDEX is written, so that whatever the drop does
  // to the entity cannot fall on the new value.
  if (previous != 0 && previous != id) ok &= entity->DropPrimaryIndex();
  ok &= put_field_text(entity->GetRecord(), "PRIM_INDEX", "N");
  ok &= put_field_long(entity->GetRecord(), "I_INDEX", id);
  ok &= put_field_text(Row(), "P_INDEX", "T");
  ok &= entity->GetRecord()->Flush();
  return ok && Flush();
}

// Clears the entity's pointer and leaves P_INDEX and PRIM_INDEX as they are. An index that is not
// the entity's primary one counts as released already.
bool tIndexDescr::ReleaseEntityPrimary() {
  if (!IsEntityPrimary()) return true;
  tRef<tDescriptor> entity(new_row_by_id(model_, kSlotEntities, GetEntityId()));
  return put_field_long(entity.Get(), "I_INDEX", 0) && entity->Flush();
}

// Refuses the deletion when three things hold together: the index is its entity's primary one, the
// model's DBMS has primary indexes, and the entity has at least one key field. The refusal shows a
// message to the user, so this is not a silent query.
bool tIndexDescr::CanDelete() {
  tRef<tDescriptor> entity(new_row_by_id(model_, kSlotEntities, GetEntityId()));
  if (!entity || field_long(entity.Get(), "I_INDEX") != GetId()) return true;
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  const tString modelDbms = settings != nullptr ? settings->GetDbms() : tTmpStr();
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  if (dbmses == nullptr || !dbmses->HasPi(modelDbms)) return true;
  bool hasKey = false;
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(GetEntityId()));
  for (int32_t record = fields->First(); record > 0 && !hasKey; record = fields->Skip(record, 1)) {
    tRef<tDescriptor> field(new tRecordDescr(fields.Get(), record));
    hasKey = field_is_true(field.Get(), "P_KEY");
  }
  if (!hasKey) return true;
  const bool vfp = tString(modelDbms).Upper() == tStr(tResStr(IDS_DBMS_VFP));
  show_info_box(tResStr(vfp ? IDS_PI_NOT_DELETABLE_VFP : IDS_PI_NOT_DELETABLE));
  return false;
}

// INCLUDED is a list of field identifiers, each closed by a bar. Items are compared whole:
// removing 12 from 12|112|15| cuts out 12| and keeps 112|, which leaves 112|15|. A plain text
// search for 12| would also hit the end of 112|. One occurrence is removed per call, and the row
// is written just when something was found.
void tIndexDescr::RemoveIncludedField(int32_t fieldId) {
  const tString included = field_text(Row(), "INCLUDED");
  const tString item = tString(static_cast<long>(fieldId)).Concat("|");
  tString kept;
  bool removed = false;
  int32_t start = 0;
  while (start < included.Length()) {
    int32_t end = included.FindChar('|', start);
    // Without a further bar the item runs to the last character, so start moves past the end and
    // the loop finishes.
    if (end < 0) end = included.Length() - 1;
    const tString current(included.Mid(start, end - start + 1));
    if (!removed && current == item) {
      removed = true;
    } else {
      kept += current;
    }
    start = end + 1;
  }
  if (removed) put_field_text(Row(), "INCLUDED", kept);
}

// Appends the identifiers in member order and does not clear the list first, so callers pass an
// empty one.
void tIndexDescr::MemberFieldIds(tNumList& ids) {
  tRef<tIndexFieldsDescr> members(NewMembersDescr());
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) {
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model_, record));
    ids.Push(member->GetFieldId());
  }
}

void tIndexDescr::RelationFieldIds(int32_t relationId, tNumList& ids) {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(relationId, model_));
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, record));
    ids.Push(link->GetFieldId());
  }
}

// Compares position by position, so order counts. Members 5, 7, 9 start with relationship fields
// 5, 7 but not with 7, 5. An index without members gives false; a relationship without fields
// gives true for an index that has members.
bool tIndexDescr::StartsWithRelationFields(int32_t relationId) {
  tNumList members;
  tNumList fields;
  MemberFieldIds(members);
  RelationFieldIds(relationId, fields);
  if (members.Count() == 0 || fields.Count() > members.Count()) return false;
  for (int32_t position = 0; position < fields.Count(); ++position) {
    if (members.Get(position) != fields.Get(position)) return false;
  }
  return true;
}

// Asks whether the leading members are the relationship's fields in any order. Members 7, 5, 9
// cover fields 5, 7, because both are struck off before 9 is reached; members 5, 9, 7 do not,
// because 9 comes before 7. When IsSepPiFi is set the counts must match as well, so 7, 5, 9 then
// fails.
bool tIndexDescr::CoversRelationFields(int32_t relationId) {
  tNumList members;
  tNumList fields;
  MemberFieldIds(members);
  RelationFieldIds(relationId, fields);
  if (members.Count() == 0) return false;
  if (fields.Count() == 0) return true;
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  const bool strict = settings != nullptr && settings->IsSepPiFi();
  if (strict ? members.Count() != fields.Count() : members.Count() < fields.Count()) return false;
  for (int32_t position = 0; position < members.Count(); ++position) {
    if (!fields.Remove(members.Get(position))) return false;
    if (fields.Count() == 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Members and key texts

int32_t tIndexDescr::RebuildMembers() {
  // An index whose key is not built from its members is left as it is. The result is 1 here as on
  // every other path, so it tells the caller nothing about what was changed.
  if (!IsExpBuild() || model_ == nullptr) return 1;
  const int32_t relationId = GetRelationId();
  const int32_t entityId = GetEntityId();
  tRef<tRelationDescr> relation(relationId != 0 ? new_relation_by_id(model_, relationId) : nullptr);
  const bool imported = IsImported();
  const bool vfp = IsVfp();
  const bool primary = IsPrimary();
  bool normalized = false;
  tString parentName;
  if (relation) {
    normalized = !relation->IsUnnormalized();
    tRef<tEntityDescr> parent(new_entity_by_id(model_, relation->GetParentId()));
    if (parent) parentName = parent->GetName();
  }

  // The new lists start with the fields the index ought to have, and an element moves to its kept
  // list once a member row is found for it. What remains in foreignList and primaryList afterwards
  // still needs a row.
  tIndexFieldList foreignList;
  tIndexFieldList primaryList;
  tIndexFieldList keptForeign;
  tIndexFieldList keptPrimary;
  tIndexFieldList others;
  bool keySeen = false;
  if (relation || primary) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, 0));
    tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(model_, record));
      if (!field->IsPhysical()) continue;
      const bool isKey = field->IsKey();
      // An unnormalized relationship yields 0 here, so none of its fields counts as migrated and
      // the foreign list stays empty.
      const int32_t parentFieldId =
          relation && normalized ? links->GetParentFieldId(field->GetId(), relationId) : 0;
      const bool migrated = parentFieldId != 0;
      if (!migrated && !(primary && isKey)) continue;
      if (isKey) keySeen = true;
      std::unique_ptr<tIndexFieldSource> source = make_index_field_source(field.Get());
      if (migrated && (!primary || isKey)) {
        tRef<tIndexField> element(new tIndexField(source.get(), "", ""));
        tRef<tDescriptor> parentField(new_row_by_id(model_, kSlotFields, parentFieldId));
        tString second = field_text(parentField.Get(), "NAME");
        // The second name is the parent field's name, used for the relationship's E_K_CHILD text.
        // For CUST_ID in entity CUSTOMER it is CUST_ID under VFP and CUSTOMER->CUST_ID elsewhere.
        if (!vfp) second = parentName.Concat("->").Concat(second);
        element->SetSecondName(second);
        foreignList.Add(element.Get());
      } else if (field->IsObject()) {
        const tStrStr paths(field->GetPkObjAttr());
        // A key field of an object type gives one element per attribute path. They share the field
        // identifier and differ by path, which is why the member search further down passes both.
        for (int32_t item = 1; item <= paths.Count(); ++item) {
          const tString path = tString(paths.Field(item)).Concat("|");
          tRef<tIndexField> element(
              new tIndexField(source.get(), path, attribute_path_name(model_, path, true)));
          primaryList.Add(element.Get());
        }
      } else {
        tRef<tIndexField> element(new tIndexField(source.get(), "", ""));
        primaryList.Add(element.Get());
      }
    }
  }

  // The record numbers are collected first because the next loop may delete member rows, and
  // stepping through a set while its rows vanish could skip or repeat some.
  std::vector<int32_t> memberRecords;
  {
    tRef<tIndexFieldsDescr> members(NewMembersDescr());
    for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1))
      memberRecords.push_back(record);
  }
  for (int32_t record : memberRecords) {
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model_, record));
    const int32_t fieldId = member->GetFieldId();
    // The foreign list is searched first, so a field that is in both roles stays with the
    // relationship. A matched element leaves the list, so a second row for the same field cannot
    // match it again.
    if (tIndexField* element = foreignList.Find(fieldId, "")) {
      element->LoadFrom(*member);
      element->SetMemberRecord(record);
      element->SetNumber(member->GetNumber());
      move_element(foreignList, keptForeign, element);
      continue;
    }
    const tString attr = member->GetObjAttr();
    if (tIndexField* element = primaryList.Find(fieldId, attr)) {
      element->LoadFrom(*member);
      element->SetMemberRecord(record);
      element->SetNumber(member->GetNumber());
      move_element(primaryList, keptPrimary, element);
      continue;
    }
    // Members that match neither list are kept as extra columns, except in a primary index that
    // serves no relationship and was not imported, where they are deleted.
    if ((!primary && !relation) || relation || imported) {
      tRef<tFieldDescr> field(new_field_by_id(model_, fieldId));
      std::unique_ptr<tIndexFieldSource> source = field ? make_index_field_source(field.Get()) : nullptr;
      tRef<tIndexField> element(new tIndexField(
          source.get(), attr, attr.IsEmpty() ? tTmpStr() : attribute_path_name(model_, attr, true)));
      element->LoadFrom(*member);
      element->SetMemberRecord(record);
      others.Add(element.Get());
      continue;
    }
    // The descriptor on the row is let go before the row itself is deleted.
    member.Reset(nullptr);
    tRef<tIndexFieldsDescr> members(NewMembersDescr());
    members->DeleteAt(record);
  }

  // The final order puts relationship fields first, then the key fields, then the extra members.
  // Leading with the relationship fields is what CoversRelationFields and StartsWithRelationFields
  // look for. Within the first two groups, elements without a row come before the kept ones.
  tIndexFieldList finalList;
  for (tIndexFieldList* list : {&foreignList, &keptForeign, &primaryList, &keptPrimary, &others}) {
    for (int32_t position = 1; position <= list->Count(); ++position) finalList.Add(list->At(position));
  }

  tString key;
  tString parentKey;
  int32_t counter = 0;
  for (int32_t position = 1; position <= finalList.Count(); ++position) {
    tIndexField* element = finalList.At(position);
    ++counter;
    // Rows are written just where the number differs. With one new field ahead of kept members 1
    // and 2, the kept rows become 2 and 3. An element without a member row gets one here, and its
    // number is stored afterwards.
    if (element->GetNumber() != counter) {
      int32_t memberRecord = element->GetMemberRecord();
      if (memberRecord <= 0) {
        tRef<tIndexFieldsDescr> members(NewMembersDescr());
        memberRecord = members->AddMember(element->GetFieldId());
        if (memberRecord > 0) {
          tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model_, memberRecord));
          element->StoreTo(*member);
          element->SetMemberRecord(memberRecord);
        }
      }
      if (memberRecord > 0) {
        tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model_, memberRecord));
        put_field_long(member.Get(), "NUMBER", counter);
      }
      element->SetNumber(counter);
    }
    element->AppendKeyText(key, false);
    if (relation && !element->GetSecondName().IsEmpty()) element->AppendKeyText(parentKey, true);
  }
  // A single plain field needs no key expression, so the text built above is replaced by the bare
  // name.
  if (finalList.Count() == 1 && finalList.At(1)->IsPlain()) {
    key = plain_text(finalList.At(1), false);
    if (relation && !finalList.At(1)->GetSecondName().IsEmpty())
      parentKey = plain_text(finalList.At(1), true);
  }

  tDataModelAgent* agent = model_->GetAgent();
  if (finalList.Count() == 0) {
    // The index is removed; the wishes of its entity and relationship survive the removal.
    tRef<tDescriptor> entity(new_row_by_id(model_, kSlotEntities, entityId));
    // Both letters are read before the deletion and put back after it, because clearing an index's
    // references, as ClearReferences does, sets them to N. The method returns from this branch,
    // since the row the later steps write to has been deleted.
    const char primaryWish = field_letter(entity.Get(), "PRIM_INDEX");
    const char foreignWish = relation ? field_letter(relation->GetComponent(0), "FRGN_INDEX") : ' ';
    const int32_t record = record_;
    tTableDescr* indexes = model_->GetIndexesDescr();
    if (indexes != nullptr) indexes->DeleteAt(record);
    if (entity) put_field_text(entity.Get(), "PRIM_INDEX", tString(tSubStr(&primaryWish, 1)));
    if (relation) put_field_text(relation->GetComponent(0), "FRGN_INDEX", tString(tSubStr(&foreignWish, 1)));
    if (agent != nullptr) agent->OnEntityChanged(entityId);
    return 1;
  }
  if (!keySeen && primary) {
    put_field_text(Row(), "P_INDEX", "F");
    tRef<tDescriptor> entity(new_row_by_id(model_, kSlotEntities, entityId));
    put_field_long(entity.Get(), "I_INDEX", 0);
  }
  // The member rows are up to date by now, so this check judges the new member order. A primary
  // index that no longer leads with the relationship's fields gives up its foreign role on both
  // sides.
  if (relation && primary && normalized && !CoversRelationFields(relationId)) {
    put_field_long(Row(), "I_RELATION", 0);
    put_field_long(relation->GetComponent(0), "I_F_INDEX", 0);
  }
  if (key != GetIndexKey()) put_field_text(Row(), "INDEX_KEY", key);
  if (relation && normalized && parentKey != field_text(relation->GetComponent(0), "E_K_CHILD"))
    put_field_text(relation->GetComponent(0), "E_K_CHILD", parentKey);
  // P_INDEX is read again instead of using the local primary, because the branch for a lost key
  // may have just cleared it.
  if (IsPrimary() && IsXbase())
    UpdateParentKeyExpressions(entityId, finalList, vfp, finalList.At(finalList.Count()));
  if (agent != nullptr) agent->OnEntityChanged(entityId);
  return 1;
}

// Rewrites E_K_PAREN, the key expression in terms of the child's fields, for each relationship in
// the entity's set. Each element borrows the migrated field's name as its second name while the
// text is built and gets its own back afterwards, because the elements belong to the caller's
// list. Unnormalized relationships keep their text.
void tIndexDescr::UpdateParentKeyExpressions(int32_t entityId, tIndexFieldList& elements, bool vfp,
                                             tIndexField* last) {
  (void)last;
  if (entityId == 0 || model_ == nullptr) return;
  tRef<tRelationsDescr> relations(new tRelationsDescr(model_, entityId));
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, 0));
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model_));
    const int32_t relationId = relation->GetId();
    tString text;
    std::vector<tString> childNames;
    for (int32_t position = 1; position <= elements.Count(); ++position) {
      tIndexField* element = elements.At(position);
      const int32_t childId = links->GetMigratedFieldId(element->GetFieldId(), relationId);
      tRef<tDescriptor> child(new_row_by_id(model_, kSlotFields, childId));
      // An element without a foreign-key field in this relationship adds nothing.
      if (!child) {
        // The empty entry keeps childNames in line with the elements, so childNames[0] belongs to
        // element 1 in the single-field case below.
        childNames.emplace_back();
        continue;
      }
      tString name = field_text(child.Get(), "NAME");
      if (!vfp) {
        tRef<tDescriptor> childEntity(
            new_row_by_id(model_, kSlotEntities, field_long(child.Get(), "I_ENTITY")));
        name = tString(field_text(childEntity.Get(), "NAME")).Concat("->").Concat(name);
      }
      childNames.push_back(name);
      const tString saved = element->GetSecondName();
      element->SetSecondName(name);
      element->AppendKeyText(text, true);
      element->SetSecondName(saved);
    }
    if (elements.Count() == 1 && elements.At(1)->IsPlain() && !childNames[0].IsEmpty()) {
      const tString saved = elements.At(1)->GetSecondName();
      elements.At(1)->SetSecondName(childNames[0]);
      text = plain_text(elements.At(1), true);
      elements.At(1)->SetSecondName(saved);
    }
    if (!relation->IsUnnormalized() && text != field_text(relation->GetComponent(0), "E_K_PAREN"))
      put_field_text(relation->GetComponent(0), "E_K_PAREN", text);
  }
}

void tIndexDescr::ReparseKey() {
  const tString key = GetIndexKey();
  if (key.IsEmpty() || model_ == nullptr) return;
  tRef<tIndexParser> parser(new tIndexParser(this, model_));
  parser->LoadFields();
  if (!parser->Parse(key)) {
    // Text the parser cannot read is kept, and the index stops being built from its members. If
    // EXP_BUILD was T when this object was made, the destructor will then also take away its
    // primary and foreign roles.
    put_field_text(Row(), "EXP_BUILD", "F");
    return;
  }
  // The members are stored before the entity and the relationship are told, as both reconsider the
  // index with its new members.
  parser->StoreElements();
  parser.Reset(nullptr);
  const int32_t id = GetId();
  tRef<tEntityDescr> entity(new_entity_by_id(model_, GetEntityId()));
  if (entity && entity->GetPrimaryIndexId() == id) entity->RebuildPrimaryIndex();
  tRef<tRelationDescr> relation(new_relation_by_id(model_, GetRelationId()));
  if (relation) relation->MatchForeignIndex();
  if (model_->GetAgent() != nullptr) model_->GetAgent()->AddPendingIndex(id);
}

// ---------------------------------------------------------------------------------------------
// The index as the parser's site

void tIndexDescr::LoadSiteFields() {
  if (siteLoaded_) return;
  siteLoaded_ = true;
  siteFieldIds_.Clear();
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(GetEntityId()));
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1))
    siteFieldIds_.Push(record);
}

int32_t tIndexDescr::GetFieldCount() {
  // Asking for the count discards the list and reads it anew, so the positions used afterwards
  // match the entity's current fields.
  siteLoaded_ = false;
  LoadSiteFields();
  return siteFieldIds_.Count();
}

// Positions start at 1 while the list starts at 0, so position 1 reads entry 0. The source belongs
// to this object and is replaced by the next call, so a caller must not keep the pointer beyond
// that.
tIndexFieldSource* tIndexDescr::GetField(int32_t position) {
  LoadSiteFields();
  if (position < 1 || position > siteFieldIds_.Count()) return nullptr;
  tRef<tFieldDescr> field(new tFieldDescr(model_, static_cast<int32_t>(siteFieldIds_.Get(position - 1))));
  siteField_ = make_index_field_source(field.Get());
  return siteField_.get();
}

bool tIndexDescr::GetAttrPaths(int32_t position, tStringList& paths, tStringList& names) {
  LoadSiteFields();
  if (position < 1 || position > siteFieldIds_.Count()) return false;
  tRef<tFieldDescr> field(new tFieldDescr(model_, static_cast<int32_t>(siteFieldIds_.Get(position - 1))));
  tDescriptor* found = model_->GetDataObjectTypeById(field->GetDomainId());
  auto* type = dynamic_cast<tDataObjectTypeDescr*>(found);
  // The reference takes hold of the result before the type check, so an object of another class is
  // released on the early return too.
  tRef<tDescriptor> hold(found);
  if (type == nullptr) return false;
  type->CollectAttrPaths(paths, true, "");
  // One name is added per path in the same order, so the two lists correspond when both are passed
  // in empty.
  for (int32_t item = 1; item <= paths.Count(); ++item)
    names.Add(attribute_path_name(model_, *paths.At(item), true));
  return true;
}

bool tIndexDescr::IsForeignKeyField(int32_t fieldId, int32_t relationId) {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, 0));
  // The set is built with identifier 0 and so covers all links; a parent field other than 0 means
  // the field was migrated through this relationship.
  return links->GetParentFieldId(fieldId, relationId) != 0;
}

bool tIndexDescr::DeleteMembers() {
  DeleteAllMembers();
  return true;
}

// Adds a member row for the field and hands it out in a holder that keeps the row's descriptor
// alive. Null means that no row could be added.
std::unique_ptr<tIndexMemberRecord> tIndexDescr::AppendMember(int32_t fieldId) {
  tRef<tIndexFieldsDescr> members(NewMembersDescr());
  const int32_t record = members->AddMember(fieldId);
  if (record <= 0) return nullptr;
  return std::make_unique<tMemberRecordHolder>(new tIndexFieldDescr(model_, record));
}

bool tIndexDescr::WriteText(const char* column, const tStr& value) {
  return put_field_text(Row(), column, value);
}
