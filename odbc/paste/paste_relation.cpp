#include "odbc/paste/paste_relation.h"

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/paste/paste_attributes.h"
#include "odbc/paste/paste_keys.h"

namespace {

// Relationship names in a model of another kind than SQL may be long texts.
constexpr int32_t kNonSqlNameLength = 4096;

// Whether a key field of the entity is an attribute path of an object type.
bool has_object_key(tDataModel* model, int32_t entityId) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  if (!fields) return false;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (field && field->IsKey() && !tString(field->GetPkObjAttr()).IsEmpty()) return true;
  }
  return false;
}

// The field of the pasted entity made from the given field of the other model (through the
// entity's map of its fields when there is one, else by name); null when either is missing.
tFieldDescr* new_namesake(tDataModel* target, tEntityFieldsDescr* fields, int32_t entityId,
                          tDataModel* source, int32_t fieldId, const tPastedFieldsByEntity& pasted) {
  static const tPastedFields kNone;
  const auto entity = pasted.find(entityId);
  const int32_t id =
      pasted_field_id(target, fields, source, fieldId, entity != pasted.end() ? entity->second : kNone);
  return id > 0 ? new_field_by_id(target, id) : nullptr;
}

// The new sub-category of the source's one: the one already made in this operation, else a new
// one of the new parent with the source's attributes (recorded in the two lists).
int32_t paste_sub_category(tDataModel* target, tDataModel* source, int32_t sourceSubCatId,
                           int32_t newParentId, bool sameSystem, tPasteNumbers& numbers) {
  const int32_t known = numbers.sourceKept.IndexOf(sourceSubCatId);
  if (known >= 0) return static_cast<int32_t>(numbers.newKept.Get(known));
  tRef<tSubCatDescr> created(new tSubCatDescr(target, newParentId, tSubCatDescr::kNewOf));
  if (!created->Insert()) return 0;
  const int32_t id = created->GetId();
  tRef<tSubCatDescr> original(new tSubCatDescr(source, sourceSubCatId));
  if (original->GetId() != 0) {
    copy_attributes(target, original.Get(), created.Get(), sameSystem, true, false);
    created->Flush();
  }
  numbers.sourceKept.Push(sourceSubCatId);
  numbers.newKept.Push(id);
  return id;
}

// Whether a DECL_DEL / DECL_UPD letter declares the rule: the stored yes letter, or "T".
bool declares(char letter) {
  return letter == 'Y' || letter == 'T';
}

// The referential-integrity settings of a relationship pasted from another system: rules the
// target can only enforce by triggers are not declared, a child rule the source leaves blank
// means "ignore" (the attribute copy would have put the target's default rule in its place), and
// a foreign index the target cannot make is left to the default.
void fit_rules(tDataModel* target, tRelationDescr* original, tRelationDescr* relation, bool foreignIndexes) {
  if (declares(field_letter(relation, "DECL_DEL")) &&
      !target->IsDeclarativeRule(0, field_letter(relation, "E_DEL_RULE"), true))
    put_field_text(relation, "DECL_DEL", "D");
  if (declares(field_letter(relation, "DECL_UPD")) &&
      !target->IsDeclarativeRule(2, field_letter(relation, "E_UPD_RULE"), true))
    put_field_text(relation, "DECL_UPD", "D");
  for (const char* rule : {"E_INS_RULE", "E_UPDC_RUL"})
    if (field_letter(original, rule) == ' ' || field_letter(relation, rule) == ' ')
      put_field_text(relation, rule, "I");
  if (field_letter(relation, "FRGN_INDEX") == 'Y' && !foreignIndexes)
    put_field_text(relation, "FRGN_INDEX", "D");
}

// Links the new relationship's child fields to its parent fields as the source's links pair
// them, by field name; a pair that cannot be matched is left out.
void paste_links(tDataModel* target, tDataModel* source, tRelationDescr* original, tRelationDescr* created,
                 bool sameSystem, const tPastedFieldsByEntity& pasted) {
  auto* links = dynamic_cast<tUniFieldsDescr*>(target->GetUniFieldsDescr());
  tRef<tUniFieldsDescr> sourceLinks(source->NewRelationUniFieldsDescr(original->GetId()));
  tRef<tEntityFieldsDescr> parentFields(target->NewEntityFieldsDescr(created->GetParentId()));
  tRef<tEntityFieldsDescr> childFields(target->NewEntityFieldsDescr(created->GetChildId()));
  if (links == nullptr || !sourceLinks || !parentFields || !childFields) return;
  for (int32_t record = sourceLinks->First(); record > 0; record = sourceLinks->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(sourceLinks->GetItem(record)));
    if (!link) continue;
    tRef<tFieldDescr> child(
        new_namesake(target, childFields.Get(), created->GetChildId(), source, link->GetFieldId(), pasted));
    tRef<tFieldDescr> parent(new_namesake(target, parentFields.Get(), created->GetParentId(), source,
                                          link->GetParentFieldId(), pasted));
    if (!child || !parent) continue;
    const tString objAttr(sameSystem ? tTmpStr(link->GetObjAttr()) : tTmpStr(""));
    links->AddLink(child.Get(), parent->GetId(), created->GetId(), objAttr);
  }
}

}  // namespace

int32_t paste_relation(tDataModel* target, int32_t sourceRelationId, tDataModel* source,
                       tPasteNumbers& numbers, tPastedRelation& made) {
  return paste_relation(target, sourceRelationId, source, numbers, made, tPastedFieldsByEntity());
}

int32_t paste_relation(tDataModel* target, int32_t sourceRelationId, tDataModel* source,
                       tPasteNumbers& numbers, tPastedRelation& made, const tPastedFieldsByEntity& fields) {
  made = tPastedRelation();
  if (target == nullptr || source == nullptr) return 0;
  tRef<tRelationDescr> original(new_relation_by_id(source, sourceRelationId));
  if (!original) return 0;
  const int32_t parentAt = numbers.sourceEntities.IndexOf(original->GetParentId());
  if (parentAt < 0) return 0;
  const tString targetDbms(target->GetSetting("DBMS"));
  const tString sourceDbms(source->GetSetting("DBMS"));
  tDbmsesDescr* sourceSystems = source->GetDbmsesDescr();
  if (target != source && sourceSystems != nullptr && sourceSystems->SupportsTypeObj(sourceDbms) &&
      has_object_key(source, original->GetParentId()))
    return 0;
  const bool sameSystem = same_dbms(target, source);
  const int32_t childAt = numbers.sourceEntities.IndexOf(original->GetChildId());
  if (childAt < 0) return 0;
  const auto newParent = static_cast<int32_t>(numbers.newEntities.Get(parentAt));
  const auto newChild = static_cast<int32_t>(numbers.newEntities.Get(childAt));

  // The pasted child holds the migrated fields already: nothing migrates.
  tRef<tRelationDescr> created(new tRelationDescr(target, newParent, newChild, original->GetType()));
  if (!created->Create(false)) return 0;
  const int32_t id = created->GetId();

  int32_t sourceSubCat = original->GetSubCatId();
  int32_t newSubCat = 0;
  if (sourceSubCat != 0) {
    newSubCat = paste_sub_category(target, source, sourceSubCat, newParent, sameSystem, numbers);
  }

  tDbmsesDescr* systems = target->GetDbmsesDescr();
  tRef<tDbmsDescr> system(systems != nullptr ? systems->GetDbmsDescr(targetDbms) : nullptr);
  const bool namesPerModel = system && system->Flag("REL_U");
  const bool foreignIndexes = !system || first_letter(system->Text("FI")) != 'F';

  copy_attributes(target, original.Get(), created.Get(), sameSystem, true, false);
  if (newSubCat != 0) put_field_long(created.Get(), "I_SUBCAT", newSubCat);

  tString name(original->GetName());
  if (!sameSystem) {
    tGlobalsDescr* settings = target->GetGlobalsDescr();
    const bool sql = settings != nullptr && settings->IsSqlModel();
    name = tString(
        cut_dbms_name(name, sql ? dbms_name_length(target, tDbmsNameKind::kEntity) : kNonSqlNameLength));
  }
  name = tString(clean_dbms_name(target, name, targetDbms));
  // Emptied first: the new relationship does not hold its name against itself.
  put_field_text(created.Get(), "NAME", "");
  created->Flush();
  {
    tRef<tRelationsDescr> scope(namesPerModel ? nullptr : target->NewChildRelationsDescr(newChild));
    auto* relations =
        namesPerModel ? dynamic_cast<tRelationsDescr*>(target->GetRelationsDescr()) : scope.Get();
    if (relations != nullptr) name = tString(relations->UniqueDbmsName(name, targetDbms));
  }
  put_field_text(created.Get(), "NAME", name);

  if (sameSystem) {
    for (const char* rule : {"I_DELETE", "I_UPDATE_P", "I_INSERT", "I_UPDATE_C"})
      put_field_long(created.Get(), rule, field_long(original.Get(), rule));
  } else {
    // A template of the source's system means nothing in the target: its current ones serve.
    for (const char* rule : {"I_DELETE", "I_UPDATE_P", "I_INSERT", "I_UPDATE_C"})
      put_field_long(created.Get(), rule, 0);
    fit_rules(target, original.Get(), created.Get(), foreignIndexes);
  }
  created->Flush();

  paste_links(target, source, original.Get(), created.Get(), sameSystem, fields);

  if (created->IsParentAttached() || created->IsChildAttached()) {
    put_field_text(created.Get(), "INHERITED", "T");
    created->Flush();
  }

  // Pasting asks nothing: the foreign index is matched without the question.
  const bool ask = target->askForeignIndex;
  target->askForeignIndex = false;
  created->MatchForeignIndex();
  target->askForeignIndex = ask;

  made.relation = id;
  made.parent = newParent;
  made.child = newChild;
  made.sourceSubCategory = sourceSubCat;
  made.subCategory = newSubCat;
  return id;
}
