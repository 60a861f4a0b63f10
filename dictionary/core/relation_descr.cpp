// The relationship record: construction, components, field writes, commit and accessors.

#include "dictionary/core/relation_descr.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "model/path_manager.h"
#include "resources/res_ids.h"

tRelationDescr::tRelationDescr(int32_t record, tDataModel* model) : tObjDescr(5, model), record_(record) {
  InitLabels();
  if (record_ > 0) {
    identifier_ = field_long(Row(), "IDENTIFIER");
    typeInUse_ = first_letter(OwnText("TYPE"));
  } else {
    record_ = 0;
    // The value -1 marks the layout object: NewComponent gives it record 0 of the table, while a
    // relationship not yet inserted gets no row.
    identifier_ = -1;
    typeInUse_ = ' ';
  }
  // Both letters start equal; a later difference is how Commit and the destructor recognise a
  // change of type.
  storedType_ = typeInUse_;
}

// With both ids given, GetParentId and GetChildId can answer before there is a row to read.
tRelationDescr::tRelationDescr(tDataModel* model, int32_t parentId, int32_t childId, char type)
    : tObjDescr(5, model), parentId_(parentId), childId_(childId), typeInUse_(type), storedType_(type) {
  InitLabels();
}

tRelationDescr::~tRelationDescr() {
  // An unflushed change of type still has to reach the key fields, so it is committed here. After
  // Flush, changed_ is false and the destructor does neither step.
  if (changed_ && typeInUse_ != storedType_) Commit();
  if (changed_) TellChanged();
}

void tRelationDescr::InitLabels() {
  // The order of the labels must match the component numbers in NewComponent. The empty first
  // label lets the relationship's own fields be found by plain name, and the "->" endings are what
  // FindText looks for.
  Labels().Add("");
  Labels().Add(tString(tResStr(IDS_LABEL_PARENT)).Concat("->"));
  Labels().Add(tString(tResStr(IDS_LABEL_CHILD)).Concat("->"));
  Labels().Add(tString(tResStr(IDS_LABEL_FOREIGN_INDEX)).Concat("->"));
  Labels().Add(tString(tResStr(IDS_LABEL_SUBCAT)).Concat("->"));
}

void tRelationDescr::TellChanged() {
  if (GetAgent() != nullptr) GetAgent()->OnRelationChanged(identifier_);
}

// The column number serves directly as a handle, because component 0 adds nothing to it: column 12
// is handle 12. Without a model or table the result is -1, which PutOwn and PutOwnLong refuse.
int32_t tRelationDescr::Field(const char* name) {
  tTableDescr* table = GetModel() != nullptr ? GetModel()->GetRelationsDescr() : nullptr;
  return table != nullptr ? table->FieldNumber(name) : -1;
}

tTmpStr tRelationDescr::OwnText(const char* name) {
  return field_text(Row(), name);
}

bool tRelationDescr::PutOwn(const char* name, const tStr& text) {
  const int32_t handle = Field(name);
  // Goes through this class's PutField, so internal writes are tracked like those of a caller:
  // changed_ is set, and TYPE and FRGN_INDEX are noted.
  return handle > 0 && PutField(text, handle);
}

bool tRelationDescr::PutOwnLong(const char* name, int32_t value) {
  const int32_t handle = Field(name);
  return handle > 0 && PutFieldLong(value, handle);
}

tDescriptor* tRelationDescr::NewComponent(int32_t n) {
  tDataModel* model = GetModel();
  if (model == nullptr) return nullptr;
  if (n == 0) {
    // The object over record 0 reads the table's layout (the fields a grid lists); a new
    // relationship has no row until Insert.
    tTableDescr* table = model->GetRelationsDescr();
    if (table == nullptr) return nullptr;
    if (record_ > 0) return new tRecordDescr(table, record_);
    return identifier_ == -1 ? new tRecordDescr(table, 0) : nullptr;
  }
  tDescriptor* made = nullptr;
  // Without a stored record there are no related objects to look up, so item 0 of the entity and
  // index tables and an empty subcategory stand in.
  if (record_ <= 0) {
    if (n == 1 || n == 2) {
      if (model->GetEntitiesDescr() != nullptr) made = model->GetEntitiesDescr()->GetItem(0);
    } else if (n == 3) {
      if (model->GetIndexesDescr() != nullptr) made = model->GetIndexesDescr()->GetItem(0);
    } else if (n == 4) {
      made = new tSubCatDescr(0, model);
    }
  } else if (n == 1) {
    made = new_entity_by_id(model, GetParentId());
  } else if (n == 2) {
    made = new_entity_by_id(model, GetChildId());
  } else if (n == 3) {
    made = new_index_by_id(model, GetForeignIndexId());
  } else if (n == 4) {
    const int32_t subCatId = GetSubCatId();
    if (subCatId != 0) made = new tSubCatDescr(model, subCatId);
  }
  // A nested composite would break the handles, which leave 10 bits for the field. Its handle 1027
  // (component 1, field 3) packed into component 1 here gives 1024 | 1027 = 1027, the same as
  // plain field 3. A null result passes through the cast unchanged.
  if (auto* composite = dynamic_cast<tRefDescr*>(made)) composite->KeepFirstComponent();
  return made;
}

// Each successful call makes a new object describing the field, not its value. Parent and child
// share the "DDENT" layout and differ only in their label.
tDescriptor* tRelationDescr::GetItem(int32_t handle) {
  const int32_t component = ComponentOf(handle);
  const int32_t field = FieldOf(handle);
  switch (component) {
    case 0:
      return field == 0 ? nullptr : new tMetaRecordDescr("DDREL", field, "");
    case 1:
    case 2:
      return new tMetaRecordDescr("DDENT", field, GetComponentLabel(component));
    case 3:
      return new tMetaRecordDescr("DDIDX", field, GetComponentLabel(component));
    case 4:
      return new tMetaRecordDescr("DDSUB", field, GetComponentLabel(component));
    default:
      return nullptr;
  }
}

bool tRelationDescr::PutField(const tStr& text, int32_t handle) {
  // Only the relationship's own fields, handles 0 to 1023, can be written here; those of the
  // parent, child, index or subcategory are refused.
  if (handle < 0 || handle >= (1 << kComponentShift)) return false;
  changed_ = true;
  if (handle == Field("TYPE")) {
    // storedType_ keeps the old letter, so Commit can see that the type has changed.
    typeInUse_ = first_letter(text);
  } else if (handle == Field("FRGN_INDEX") && savedFrgnIndex_ == 0) {
    // Taken before the write, and only for the first one since the last Commit. Going from N to Y
    // and back to N leaves N saved, so Commit finds no difference and leaves the index alone.
    savedFrgnIndex_ = first_letter(OwnText("FRGN_INDEX"));
  }
  if (handle == Field("IDENTIFIER")) identifier_ = tSubStr(text).ToLong();
  if (!tRefDescr::PutField(text, handle)) return false;
  if (handle == Field("TITLE")) {
    // The diagram hears of a new title only after the write has succeeded.
    if (tErdAgent* erd = erd_agent_of(GetModel()))
      erd->OnRelationChanged(identifier_, GetParentId(), GetChildId(), text);
  }
  return true;
}

bool tRelationDescr::PutFieldLong(int32_t value, int32_t handle) {
  if (handle < 0 || handle >= (1 << kComponentShift)) return false;
  changed_ = true;
  if (handle == Field("IDENTIFIER")) identifier_ = value;
  return tRefDescr::PutFieldLong(value, handle);
}

// Brings related objects into line with the record: the path manager first, then the key flags of
// the migrated fields, then the foreign index. The type must be settled before the key flags,
// since it decides them.
bool tRelationDescr::Commit() {
  if (GetModel() != nullptr && record_ > 0) {
    if (tPathManager* paths = GetModel()->GetPathManager()) paths->OnRelationChanged(this);
  }
  tRef<tEntityDescr> child(NewChild());
  // A number-based child forces type '1', the one type treated here as not identifying.
  if (child && child->IsNumberBased()) typeInUse_ = '1';
  if (typeInUse_ == storedType_) {
    SyncTypeWithKeys(false);
  } else {
    const bool identifying = typeInUse_ != '1';
    if (identifying && IsCircular(GetParentId(), GetChildId(), false)) {
      // An identifying type that would close a circle is turned back to "1". PutOwn also resets
      // typeInUse_, and the key flags are left as they are.
      PutOwn("TYPE", "1");
    } else {
      tRef<tUniFieldsDescr> links(new tUniFieldsDescr(identifier_, GetModel()));
      // The field ids are collected first, so no key flag changes while the links are being
      // walked.
      std::vector<int32_t> fieldIds;
      for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
        tRef<tUniFieldDescr> link(new tUniFieldDescr(GetModel(), record));
        fieldIds.push_back(link->GetFieldId());
      }
      for (int32_t fieldId : fieldIds) {
        tRef<tFieldDescr> field(new_field_by_id(GetModel(), fieldId));
        // Going from '1' to '2' makes identifying true, so migrated fields with P_KEY off get "T";
        // going back gives "F". Fields that already agree are not written.
        if (field && field->IsKey() != identifying)
          field->PutField(identifying ? "T" : "F", field->Column("P_KEY"));
      }
    }
  }
  if (savedFrgnIndex_ != 0) {
    const char before = savedFrgnIndex_;
    // Cleared before the comparison, so that the next write of FRGN_INDEX starts a new round of
    // tracking.
    savedFrgnIndex_ = 0;
    if (before != first_letter(OwnText("FRGN_INDEX"))) MatchForeignIndex();
  }
  return true;
}

bool tRelationDescr::Flush() {
  if (!changed_) return true;
  tDescriptor* row = Row();
  // The row is flushed before Commit works on related objects. changed_ is cleared last because
  // Commit can write fields itself, which sets it again.
  if (row != nullptr) row->Flush();
  Commit();
  TellChanged();
  changed_ = false;
  return true;
}

tStringX* tRelationDescr::Validate(bool deleteInvalid) {
  // The one invalid case is type '3' with the same entity at both ends, such as parent 5 and child
  // 5. The error text is returned even when the relationship has just been deleted.
  if (GetType() != '3' || GetParentId() != GetChildId()) return nullptr;
  if (deleteInvalid) Delete();
  return new tStringX("Cannot Subcategorize itself");
}

tEntityDescr* tRelationDescr::NewParent() {
  return new_entity_by_id(GetModel(), GetParentId());
}

tEntityDescr* tRelationDescr::NewChild() {
  return new_entity_by_id(GetModel(), GetChildId());
}

int32_t tRelationDescr::GetParentId() {
  // A negative id means not read yet. The row is read once and the id is then kept in the object,
  // as for the child.
  if (parentId_ < 0) parentId_ = field_long(Row(), "I_PARENT");
  return parentId_;
}

int32_t tRelationDescr::GetChildId() {
  if (childId_ < 0) childId_ = field_long(Row(), "I_CHILD");
  return childId_;
}

int32_t tRelationDescr::GetForeignIndexId() {
  return field_long(Row(), "I_F_INDEX");
}

int32_t tRelationDescr::GetSubCatId() {
  return field_long(Row(), "I_SUBCAT");
}

char tRelationDescr::GetType() {
  // Zero means not read yet. Otherwise the answer can be a type that was written but not yet
  // committed.
  if (typeInUse_ == 0) typeInUse_ = first_letter(OwnText("TYPE"));
  return typeInUse_;
}

tTmpStr tRelationDescr::GetName() {
  return OwnText("NAME");
}

tTmpStr tRelationDescr::GetTitle() {
  if (title_.IsEmpty()) title_ = OwnText("TITLE");
  return tTmpStr(title_);
}

tTmpStr tRelationDescr::GetShortTitle() {
  const tString title = GetTitle();
  // Only the first line of the title is shown: "Orders\r\nby region" becomes "Orders...", and a
  // title without a line break comes back whole.
  const int32_t end = title.FindChar('\r');
  return end < 0 ? tTmpStr(title) : tTmpStr(tString(title.Left(end)).Concat("..."));
}

tTmpStr tRelationDescr::GetPhrase() {
  return OwnText("PHRASE");
}

bool tRelationDescr::IsUnnormalized() {
  return OwnText("NORMAL") == tStr("F");
}

namespace {

// A per-relationship switch: "Y" or "T" yes, "D" the model setting's letter decides.
bool switch_or_setting(char letter, tDataModel* model, const char* setting) {
  // With "D" in DECLARE_FK and "T" in the model's FRGN_CODE the answer is yes. Without a model the
  // "D" stays and the answer is no.
  if (letter == 'D' && model != nullptr)
    letter = first_letter(tString(tString(model->GetSetting(setting)).Trim()));
  return letter == 'Y' || letter == 'T';
}

}  // namespace

bool tRelationDescr::IsDeclareFk() {
  return switch_or_setting(first_letter(OwnText("DECLARE_FK")), GetModel(), "FRGN_CODE");
}

bool tRelationDescr::IsRiTrigger() {
  return switch_or_setting(first_letter(OwnText("RI_TRIGGER")), GetModel(), "TRIG_CODE");
}

bool tRelationDescr::WantsForeignIndex() {
  const char letter = first_letter(OwnText("FRGN_INDEX"));
  if (letter == 'N') return false;
  if (letter == 'Y') return true;
  // Any letter other than N or Y leaves the choice to the model; with no model the answer is no.
  return GetModel() != nullptr && GetModel()->IsForeignIndexOn();
}

bool tRelationDescr::IsDeleteRule(char letter) {
  // A rule counts only while the foreign key is declared; a matching letter alone is not enough.
  return first_letter(OwnText("E_DEL_RULE")) == letter && IsDeclareFk();
}

bool tRelationDescr::IsUpdateRule(char letter) {
  return first_letter(OwnText("E_UPD_RULE")) == letter && IsDeclareFk();
}

bool tRelationDescr::IsChildAttached() {
  tRef<tEntityDescr> child(NewChild());
  // An entity that cannot be found counts as not attached.
  return child && child->IsAttached();
}

bool tRelationDescr::IsParentAttached() {
  tRef<tEntityDescr> parent(NewParent());
  return parent && parent->IsAttached();
}

bool tRelationDescr::AreMigratedFieldsKeys() {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(identifier_, GetModel()));
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(GetModel(), record));
    tRef<tDescriptor> field(new_row_by_id(GetModel(), kSlotFields, link->GetFieldId()));
    // One migrated field outside the key settles the answer. Links whose field row is missing are
    // passed over, and a relationship without links answers true.
    if (field && !field_is_true(field.Get(), "P_KEY")) return false;
  }
  return true;
}

int32_t tRelationDescr::GetCardinality() {
  return field_long(Row(), "CARDINAL");
}

tTmpStr tRelationDescr::GetRulesText() {
  tGlobalsDescr* settings = GetModel() != nullptr ? GetModel()->GetGlobalsDescr() : nullptr;
  tString text = OwnText("E_UPD_RULE");
  text += OwnText("E_DEL_RULE");
  // The letters have a fixed order: update, delete, insert, then E_UPDC_RUL. Rules R, C and N give
  // "RCN", or "RC" for a Jet model. Without settings the insert rule is included and the last one
  // left out.
  if (settings == nullptr || !settings->IsJet()) text += OwnText("E_INS_RULE");
  if (settings != nullptr && settings->IsSqlModel()) text += OwnText("E_UPDC_RUL");
  return tTmpStr(text);
}

tTmpStr tRelationDescr::GetKeyPairsText() {
  tDataModel* model = GetModel();
  tString parentFields;
  tString childFields;
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(identifier_, model));
  // Both lists are filled in link order, so the names at the same position form a pair: ID to
  // CUST_ID and REGION to REGION give "(ID , REGION)" and "(CUST_ID , REGION)".
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
    tRef<tDescriptor> parentField(new_row_by_id(model, kSlotFields, link->GetParentFieldId()));
    tRef<tDescriptor> childField(new_row_by_id(model, kSlotFields, link->GetFieldId()));
    if (!parentFields.IsEmpty()) parentFields += " , ";
    if (!childFields.IsEmpty()) childFields += " , ";
    parentFields += field_text(parentField.Get(), "NAME");
    childFields += field_text(childField.Get(), "NAME");
  }
  tRef<tEntityDescr> parent(NewParent());
  tRef<tEntityDescr> child(NewChild());
  const tString parentName = parent ? tString(parent->GetName()).Capitalized() : tTmpStr();
  const tString childName = child ? tString(child->GetName()).Capitalized() : tTmpStr();
  tString text = tResStr(IDS_REL_FROM);
  text += " ";
  text += parentName;
  text += " (";
  text += parentFields;
  text += ")  ";
  text += tResStr(IDS_REL_TO);
  text += " ";
  text += childName;
  text += " (";
  text += childFields;
  text += ")";
  return tTmpStr(text);
}

tTmpStr tRelationDescr::GetFkDescription() {
  tDataModel* model = GetModel();
  tRef<tEntityDescr> parent(NewParent());
  if (!parent || model == nullptr) return tTmpStr();
  // The linked parent fields are collected as a set, because the text below follows the parent's
  // own field order, not that of the links.
  tNumList linked(true);
  {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(identifier_, model));
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
      linked.Push(link->GetParentFieldId());
    }
  }
  tString fields;
  tRef<tEntityFieldsDescr> parentFields(model->NewEntityFieldsDescr(parent->GetId()));
  for (int32_t record = parentFields ? parentFields->First() : -1; record > 0;
       record = parentFields->Skip(record, 1)) {
    tRef<tDescriptor> field(new tRecordDescr(parentFields.Get(), record));
    // Without links the parent's key fields are listed instead. A parent CUSTOMER with key ID and
    // another field CITY then gives "CUSTOMER (ID)"; a link to CITY alone gives "CUSTOMER (CITY)".
    const bool listed = linked.Count() > 0 ? linked.Contains(field_long(field.Get(), "IDENTIFIER"))
                                           : field_is_true(field.Get(), "P_KEY");
    if (!listed) continue;
    if (!fields.IsEmpty()) fields += ",";
    fields += field_text(field.Get(), "NAME");
  }
  tString text = parent->GetName();
  text += " (";
  text += fields;
  text += ")";
  return tTmpStr(text);
}
