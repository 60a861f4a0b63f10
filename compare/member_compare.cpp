// The member comparisons of a paired entity: fields, indexes, alternate keys, relationships,
// constraints and triggers of the current entity against those of its partner, into the six
// member lists of the entity's result.
//
// All six run through one frame (run_member_pass); a kind differs only in the row of its pass:
// how its two sets are made, how a partner is found by identifier and by name, which members are
// left out altogether, which are compared but never listed as on one side only, the name of a
// result, and the comparisons of a pair.
//
// Frame, for each current member in its set's order (left-out members skipped on both sides):
//   1. partner by identifier (match by identifier on), else by name in the partner entity;
//   2. paired: the identifier is remembered, the kind's comparisons create a result at the
//      first difference; unpaired: a result of status Added when current-only is listed;
//   3. a result gets caption, name and identifiers, its default action, and joins the list.
// Then, when compared-only is listed, every unpaired member of the partner entity is a result of
// status Deleted. The paired identifiers are a hash set: the pass stays linear in the members.
// Member comparisons make no progress steps.

#include <functional>
#include <unordered_set>
#include <vector>

#include "compare/compare_records.h"
#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/sequence_descr.h"
#include "model/data_model.h"

namespace {

bool is_vfp_model(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsVfp();
}

bool is_xbase_model(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsXbaseModel();
}

tTmpStr model_dbms(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr ? tTmpStr(tString(tString(settings->GetDbms()).Trim())) : tTmpStr();
}

bool same_upper(const tStr& a, const tStr& b) {
  return tString(a).Upper() == tString(b).Upper();
}

std::vector<int32_t> records_of(tDescriptor* set) {
  std::vector<int32_t> records;
  if (set == nullptr) return records;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) records.push_back(record);
  return records;
}

// One member kind as the frame sees it. Every callback gets the model the member belongs to
// where the kind's rule depends on that side.
struct tMemberPass {
  tCompareKind kind;
  pModelCompareObject_tCollect* list;
  std::function<tDalvoTableDescr*(tDataModel* model, int32_t entityId)> newSet;  // new, count 0
  std::function<tDescriptor*(tDataModel* model, int32_t id)> byId;               // new, or null
  std::function<int32_t(tDalvoTableDescr* comparedSet, tDescriptor* member)> findByName;
  std::function<tTmpStr(tDataModel* model, tDescriptor* member)> nameOf;
  std::function<bool(tDescriptor* member)> leftOut;      // neither paired nor listed
  std::function<bool(tDescriptor* member)> neverListed;  // compared, never Added nor Deleted
  std::function<void(tRef<tModelCompareObject>& holder, tDescriptor* current, tDescriptor* compared)>
      comparePair;
};

void run_member_pass(tModelCompare& engine, tModelCompareEntity* entity, const tMemberPass& pass) {
  tDataModel* currentModel = engine.CurrentModel();
  tDataModel* comparedModel = engine.ComparedModel();
  tRef<tDalvoTableDescr> currentSet(pass.newSet(currentModel, entity->currentId));
  tRef<tDalvoTableDescr> comparedSet(pass.newSet(comparedModel, entity->comparedId));
  if (!currentSet || !comparedSet || pass.list == nullptr) return;
  const tString caption = compare_kind_caption(pass.kind);
  auto excluded = [&pass](tDescriptor* member) { return pass.leftOut && pass.leftOut(member); };
  auto unlisted = [&pass](tDescriptor* member) { return pass.neverListed && pass.neverListed(member); };
  std::unordered_set<int32_t> paired;

  for (const int32_t record : records_of(currentSet.Get())) {
    tRef<tDescriptor> member(currentSet->GetItem(record));
    if (!member || excluded(member.Get())) continue;
    const int32_t memberId = object_long(member.Get(), "IDENTIFIER");
    tRef<tDescriptor> partner;
    if (engine.MatchById()) partner.Reset(pass.byId(comparedModel, memberId));
    if (partner && excluded(partner.Get())) partner.Reset(nullptr);
    if (!partner) {
      const int32_t partnerRecord = pass.findByName(comparedSet.Get(), member.Get());
      if (partnerRecord > 0) partner.Reset(comparedSet->GetItem(partnerRecord));
      if (partner && excluded(partner.Get())) partner.Reset(nullptr);
    }
    tRef<tModelCompareObject> result;
    if (partner) {
      const int32_t partnerId = object_long(partner.Get(), "IDENTIFIER");
      paired.insert(partnerId);
      pass.comparePair(result, member.Get(), partner.Get());
      if (result) result->comparedId = partnerId;
    } else if (engine.ListCurrentOnly() && !unlisted(member.Get())) {
      engine.NewObject(result);
      result->status = kCompareAdded;
    }
    if (!result) continue;
    result->kind = caption;
    result->name = pass.nameOf(currentModel, member.Get());
    result->currentId = memberId;
    engine.SetDefaultAction(result.Get());
    pass.list->Add(result.Get());
  }

  if (!engine.ListComparedOnly()) return;
  for (const int32_t record : records_of(comparedSet.Get())) {
    tRef<tDescriptor> member(comparedSet->GetItem(record));
    if (!member || excluded(member.Get()) || unlisted(member.Get())) continue;
    const int32_t memberId = object_long(member.Get(), "IDENTIFIER");
    if (paired.count(memberId) != 0) continue;
    tRef<tModelCompareObject> result;
    engine.NewObject(result);
    result->status = kCompareDeleted;
    result->kind = caption;
    result->name = pass.nameOf(comparedModel, member.Get());
    result->comparedId = memberId;
    engine.SetDefaultAction(result.Get());
    pass.list->Add(result.Get());
  }
}

// Adds a property, creating a plain result into an empty holder first.
void add_property(tModelCompare& engine, tRef<tModelCompareObject>& holder, const tStr& name,
                  const tStr& current, const tStr& compared) {
  engine.NewObject(holder);
  holder->AddProperty(name, current, compared);
}

tTmpStr plain_name(tDataModel*, tDescriptor* member) {
  return object_text(member, "NAME");
}

int32_t find_by_name(tDalvoTableDescr* set, tDescriptor* member) {
  return set->FindName(object_text(member, "NAME"));
}

// The type of a field as the comparison sees it: a data object type's NAME for an object-typed
// field of a model that has object types; otherwise the domain's (or base type's) D_NAME with its
// generic type.
struct tFieldType {
  tString name;
  tString genType;
  bool userDomain = false;
};

tFieldType field_type(tDataModel* model, tFieldDescr* field, bool modelHasObjectTypes) {
  tFieldType type;
  const int32_t domainId = field->GetDomainId();
  if (modelHasObjectTypes && field->IsObject()) {
    tRef<tDescriptor> objectType(model->GetDataObjectTypeById(domainId));
    if (objectType) type.name = object_text(objectType.Get(), "NAME");
    return type;
  }
  tRef<tDescriptor> domain(model->GetDomainById(domainId));
  auto* typed = dynamic_cast<tDomainDescr*>(domain.Get());
  if (typed == nullptr) return type;
  type.name = typed->GetName();
  type.genType = typed->GetGenType();
  type.userDomain = !typed->IsBaseType();
  return type;
}

void compare_field_pair(tModelCompare& engine, tRef<tModelCompareObject>& holder, tDescriptor* currentMember,
                        tDescriptor* comparedMember) {
  auto* current = static_cast<tFieldDescr*>(currentMember);
  auto* compared = static_cast<tFieldDescr*>(comparedMember);
  const tModelCompareGates& gates = engine.Gates();

  // 1. The type: base types of two different systems that map to each other are the same type.
  tFieldType currentType = field_type(engine.CurrentModel(), current, gates.currentObjectTypes);
  tFieldType comparedType = field_type(engine.ComparedModel(), compared, gates.comparedObjectTypes);
  if (!currentType.genType.IsEmpty() && !comparedType.genType.IsEmpty() && !engine.SameDbms() &&
      !currentType.userDomain && !comparedType.userDomain)
    compare_match_types(engine.CurrentModel(), model_dbms(engine.CurrentModel()), currentType.name,
                        currentType.genType, model_dbms(engine.ComparedModel()), comparedType.name,
                        comparedType.genType);
  if (!same_upper(currentType.name, comparedType.name))
    add_property(engine, holder, "I_DOMAIN", currentType.name, comparedType.name);

  // 2, 3. Length and decimals, where both base types let a field choose them.
  const bool neitherObject = !current->IsObject() && !compared->IsObject();
  const int32_t currentBase = object_long(current, "I_TYPE");
  const int32_t comparedBase = object_long(compared, "I_TYPE");
  if (neitherObject && tBaseDomainsDescr::IsTypeLenEditable(currentBase) &&
      tBaseDomainsDescr::IsTypeLenEditable(comparedBase) && current->GetLen() != compared->GetLen())
    add_property(engine, holder, "LEN", tString(static_cast<long>(current->GetLen())),
                 tString(static_cast<long>(compared->GetLen())));
  if (neitherObject && tBaseDomainsDescr::IsTypeDecEditable(currentBase) &&
      tBaseDomainsDescr::IsTypeDecEditable(comparedBase) && current->GetDec() != compared->GetDec())
    add_property(engine, holder, "DEC", tString(static_cast<long>(current->GetDec())),
                 tString(static_cast<long>(compared->GetDec())));

  // 4, 5. Key membership, and the attributes an object-typed key is made of.
  const bool currentKey = current->IsKey();
  const bool comparedKey = compared->IsKey();
  if (currentKey != comparedKey)
    add_property(engine, holder, "P_KEY", currentKey ? "T" : "F", comparedKey ? "T" : "F");
  if (gates.userType && currentKey && comparedKey && current->IsObject() && compared->IsObject()) {
    const tString currentAttributes = current->GetObjAttrNames(false);
    const tString comparedAttributes = compared->GetObjAttrNames(false);
    if (!(currentAttributes == comparedAttributes))
      add_property(engine, holder, "PK_O_ATTR", currentAttributes, comparedAttributes);
  }

  // 6, 7. The generic fields, then the references by name.
  engine.CompareRecords(holder, current, compared);
  tDataModel* currentModel = engine.CurrentModel();
  tDataModel* comparedModel = engine.ComparedModel();
  if (gates.sequence)
    engine.CompareReference(holder, "I_SEQUENCE", current, compared, currentModel->GetSequencesDescr(),
                            comparedModel->GetSequencesDescr());
  if (gates.rule)
    engine.CompareReference(holder, "I_RULE", current, compared, currentModel->GetRulesDescr(),
                            comparedModel->GetRulesDescr());
  if (gates.sql)
    engine.CompareReference(holder, "I_DEFAULT", current, compared, currentModel->GetDefaultsDescr(),
                            comparedModel->GetDefaultsDescr());
}

void compare_storage_references(tModelCompare& engine, tRef<tModelCompareObject>& holder,
                                tDescriptor* current, tDescriptor* compared) {
  tDataModel* currentModel = engine.CurrentModel();
  tDataModel* comparedModel = engine.ComparedModel();
  if (engine.Gates().storage)
    engine.CompareReference(holder, "I_STORAGE", current, compared, currentModel->GetStoragesDescr(),
                            comparedModel->GetStoragesDescr());
  if (engine.Gates().tableSpace)
    engine.CompareReference(holder, "I_TSPACE", current, compared, currentModel->GetTableSpacesDescr(),
                            comparedModel->GetTableSpacesDescr());
}

void compare_index_pair(tModelCompare& engine, tRef<tModelCompareObject>& holder, tDescriptor* currentMember,
                        tDescriptor* comparedMember) {
  auto* current = static_cast<tIndexDescr*>(currentMember);
  auto* compared = static_cast<tIndexDescr*>(comparedMember);
  if (engine.MatchById()) {
    const tString currentName = tString(current->GetName()).Upper();
    const tString comparedName = tString(compared->GetName()).Upper();
    if (!(currentName == comparedName)) add_property(engine, holder, "NAME", currentName, comparedName);
  }
  engine.CompareRecords(holder, current, compared);

  // Visual FoxPro's candidate index is what the other systems call a unique one.
  const tString currentType = object_text(current, "TYPE");
  const tString comparedType = object_text(compared, "TYPE");
  bool typesDiffer = !(currentType == comparedType);
  if (typesDiffer && is_vfp_model(engine.CurrentModel()) != is_vfp_model(engine.ComparedModel())) {
    const bool candidateAndUnique = (currentType == tStr("C") && comparedType == tStr("U")) ||
                                    (currentType == tStr("U") && comparedType == tStr("C"));
    if (candidateAndUnique) typesDiffer = false;
  }
  if (typesDiffer) add_property(engine, holder, "TYPE", currentType, comparedType);

  // An xBase key expression and a SQL member list compare only through the members.
  const tString currentKey = current->GetIndexKey();
  const tString comparedKey = compared->GetIndexKey();
  bool keysDiffer = false;
  if (current->IsXbase() != compared->IsXbase()) {
    if (current->IsExpBuild() && compared->IsExpBuild())
      keysDiffer = !same_upper(current->GetMemberNames(), compared->GetMemberNames());
  } else {
    keysDiffer = !same_upper(currentKey, comparedKey);
  }
  if (keysDiffer) add_property(engine, holder, "INDEX_KEY", currentKey, comparedKey);

  compare_storage_references(engine, holder, current, compared);
}

void compare_alternate_pair(tModelCompare& engine, tRef<tModelCompareObject>& holder,
                            tDescriptor* currentMember, tDescriptor* comparedMember) {
  auto* current = static_cast<tAlternateDescr*>(currentMember);
  auto* compared = static_cast<tAlternateDescr*>(comparedMember);
  engine.CompareRecords(holder, current, compared);
  const tString currentColumns = current->GetColumnNames();
  const tString comparedColumns = compared->GetColumnNames();
  if (!(currentColumns == comparedColumns))
    add_property(engine, holder, "COL_LIST", currentColumns, comparedColumns);
  compare_storage_references(engine, holder, current, compared);
}

// The name an entity is paired by (a Visual FoxPro model's by its title); empty for none.
tTmpStr pairing_name(tDataModel* model, int32_t entityId) {
  tRef<tDescriptor> held(entityId > 0 ? model->GetEntityById(entityId) : nullptr);
  auto* entity = dynamic_cast<tEntityDescr*>(held.Get());
  if (entity == nullptr) return tTmpStr();
  return tTmpStr(is_vfp_model(model) ? tString(entity->GetTitle()) : tString(entity->GetName()));
}

// A relationship's parent and child, compared as the entities are paired (by name; by identifier
// in an archive): a relationship hung on a renamed or replaced parent is another relationship,
// and the merge re-creates it on the new one.
void compare_relation_ends(tModelCompare& engine, tRef<tModelCompareObject>& holder, tDescriptor* current,
                           tDescriptor* compared) {
  tDataModel* currentModel = engine.CurrentModel();
  tDataModel* comparedModel = engine.ComparedModel();
  tEntitiesDescr* comparedEntities = comparedModel->GetEntitiesDescr();
  for (const char* end : {"I_PARENT", "I_CHILD"}) {
    const int32_t currentId = object_long(current, end);
    const int32_t comparedId = object_long(compared, end);
    bool paired = currentId == comparedId;
    if (!engine.MatchById()) {
      tRef<tDescriptor> currentEntity(currentId > 0 ? currentModel->GetEntityById(currentId) : nullptr);
      const int32_t record = currentEntity && comparedEntities != nullptr
                                 ? engine.FindEntity(currentModel, currentEntity.Get(), comparedModel)
                                 : -1;
      tRef<tDescriptor> pairedEntity(record > 0 ? comparedEntities->GetItem(record) : nullptr);
      paired = pairedEntity && object_long(pairedEntity.Get(), "IDENTIFIER") == comparedId;
    }
    if (!paired)
      add_property(engine, holder, end, pairing_name(currentModel, currentId),
                   pairing_name(comparedModel, comparedId));
  }
}

void compare_relation_pair(tModelCompare& engine, tRef<tModelCompareObject>& holder, tDescriptor* current,
                           tDescriptor* compared) {
  engine.CompareRecords(holder, current, compared);
  compare_relation_ends(engine, holder, current, compared);
  // Trigger templates belong to one database system: across systems they are not comparable.
  if (!engine.SameDbms()) return;
  static const char* const kTemplateFields[] = {"I_INSERT", "I_DELETE", "I_UPDATE_P", "I_UPDATE_C"};
  for (const char* field : kTemplateFields)
    engine.CompareReference(holder, field, current, compared, engine.CurrentModel()->GetTrigTemplatesDescr(),
                            engine.ComparedModel()->GetTrigTemplatesDescr());
}

void compare_constraint_pair(tModelCompare& engine, tRef<tModelCompareObject>& holder, tDescriptor* current,
                             tDescriptor* compared) {
  engine.CompareRecords(holder, current, compared);
  engine.CompareReference(holder, "I_FIELD", current, compared, engine.CurrentModel()->GetFieldsDescr(),
                          engine.ComparedModel()->GetFieldsDescr());
}

void compare_trigger_pair(tModelCompare& engine, tRef<tModelCompareObject>& holder,
                          tDescriptor* currentMember, tDescriptor* comparedMember) {
  auto* current = static_cast<tEntTriggerDescr*>(currentMember);
  auto* compared = static_cast<tEntTriggerDescr*>(comparedMember);
  engine.CompareRecords(holder, current, compared);
  if (engine.Gates().triggerEvents) {
    const tString currentEvent = current->GetEvent();
    const tString comparedEvent = compared->GetEvent();
    if (!(currentEvent == comparedEvent)) add_property(engine, holder, "EVENT", currentEvent, comparedEvent);
  }
  if (engine.SameDbms())
    engine.CompareReference(holder, "I_TEMPLATE", current, compared,
                            engine.CurrentModel()->GetTrigTemplatesDescr(),
                            engine.ComparedModel()->GetTrigTemplatesDescr());
}

using namespace std::placeholders;

}  // namespace

void tModelCompare::CompareFields(tModelCompareEntity* entity) {
  tMemberPass pass;
  pass.kind = tCompareKind::Field;
  pass.list = entity->Fields();
  pass.newSet = [](tDataModel* model, int32_t entityId) { return model->NewEntityFieldsDescr(entityId); };
  pass.byId = [](tDataModel* model, int32_t id) { return model->GetFieldById(id); };
  pass.findByName = find_by_name;
  pass.nameOf = plain_name;
  // A field that stands for an attribute of an object-typed foreign key is compared through its
  // owner field's type, never on its own.
  pass.leftOut = [](tDescriptor* member) {
    return !tString(static_cast<tFieldDescr*>(member)->GetFkObjAttr()).IsEmpty();
  };
  pass.comparePair = std::bind(compare_field_pair, std::ref(*this), _1, _2, _3);
  run_member_pass(*this, entity, pass);
}

void tModelCompare::CompareIndexes(tModelCompareEntity* entity) {
  const bool currentXbase = is_xbase_model(current_);
  const bool comparedXbase = is_xbase_model(compared_);
  tMemberPass pass;
  pass.kind = tCompareKind::Index;
  pass.list = entity->Indexes();
  pass.newSet = [](tDataModel* model, int32_t entityId) { return model->NewEntityIndexesDescr(entityId); };
  pass.byId = [](tDataModel* model, int32_t id) { return model->GetIndexById(id); };
  // An xBase model names an index by its file (the entity) and tag; a SQL model by its name.
  tDataModel* comparedModel = compared_;
  const int32_t comparedEntityId = entity->comparedId;
  pass.findByName = [=](tDalvoTableDescr* set, tDescriptor* member) {
    auto* comparedSet = static_cast<tEntityIndexesDescr*>(set);
    auto* index = static_cast<tIndexDescr*>(member);
    if (comparedXbase && currentXbase) return comparedSet->FindNameAndTag(index->GetName(), index->GetTag());
    if (comparedXbase) {
      tRef<tDescriptor> comparedEntity(comparedModel->GetEntityById(comparedEntityId));
      auto* owner = dynamic_cast<tEntityDescr*>(comparedEntity.Get());
      return owner != nullptr ? comparedSet->FindNameAndTag(owner->GetName(), index->GetName()) : -1;
    }
    if (currentXbase) return comparedSet->FindName(index->GetTag());
    return comparedSet->FindName(index->GetName());
  };
  pass.nameOf = [](tDataModel*, tDescriptor* member) {
    auto* index = static_cast<tIndexDescr*>(member);
    tString name = index->GetName();
    if (index->IsXbase()) {
      name += ".";
      name += index->GetTag();
    }
    return tTmpStr(name);
  };
  // Primary and foreign indexes follow their keys and relationships: they never come or go alone.
  pass.neverListed = [](tDescriptor* member) {
    auto* index = static_cast<tIndexDescr*>(member);
    return index->IsPrimary() || index->GetRelationId() != 0;
  };
  pass.comparePair = std::bind(compare_index_pair, std::ref(*this), _1, _2, _3);
  run_member_pass(*this, entity, pass);
}

void tModelCompare::CompareAlternateKeys(tModelCompareEntity* entity) {
  tMemberPass pass;
  pass.kind = tCompareKind::AlternateKey;
  pass.list = entity->AlternateKeys();
  pass.newSet = [](tDataModel* model, int32_t entityId) { return model->NewEntityAlternatesDescr(entityId); };
  pass.byId = [](tDataModel* model, int32_t id) { return model->GetAlternateById(id); };
  pass.findByName = find_by_name;
  pass.nameOf = plain_name;
  pass.comparePair = std::bind(compare_alternate_pair, std::ref(*this), _1, _2, _3);
  run_member_pass(*this, entity, pass);
}

void tModelCompare::CompareRelationships(tModelCompareEntity* entity) {
  tMemberPass pass;
  pass.kind = tCompareKind::Relationship;
  pass.list = entity->Relationships();
  pass.newSet = [](tDataModel* model, int32_t entityId) { return model->NewChildRelationsDescr(entityId); };
  pass.byId = [](tDataModel* model, int32_t id) { return model->GetRelationById(id); };
  pass.findByName = find_by_name;
  pass.nameOf = [](tDataModel* model, tDescriptor* member) {
    return object_text(member, is_vfp_model(model) ? "TITLE" : "NAME");
  };
  pass.comparePair = std::bind(compare_relation_pair, std::ref(*this), _1, _2, _3);
  run_member_pass(*this, entity, pass);
}

void tModelCompare::CompareConstraints(tModelCompareEntity* entity) {
  tMemberPass pass;
  pass.kind = tCompareKind::Constraint;
  pass.list = entity->Constraints();
  pass.newSet = [](tDataModel* model, int32_t entityId) {
    return model->NewEntityConstraintsDescr(entityId);
  };
  pass.byId = [](tDataModel* model, int32_t id) { return model->GetConstraintById(id); };
  pass.findByName = find_by_name;
  pass.nameOf = plain_name;
  pass.comparePair = std::bind(compare_constraint_pair, std::ref(*this), _1, _2, _3);
  run_member_pass(*this, entity, pass);
}

void tModelCompare::CompareTriggers(tModelCompareEntity* entity) {
  tMemberPass pass;
  pass.kind = tCompareKind::Trigger;
  pass.list = entity->Triggers();
  pass.newSet = [](tDataModel* model, int32_t entityId) { return model->NewEntityTriggersDescr(entityId); };
  pass.byId = [](tDataModel* model, int32_t id) { return model->GetEntTriggerById(id); };
  pass.findByName = find_by_name;
  pass.nameOf = plain_name;
  // The automatic triggers come and go with the relationships and rules they are made for.
  pass.neverListed = [](tDescriptor* member) {
    return static_cast<tEntTriggerDescr*>(member)->IsAutoTrigger();
  };
  pass.comparePair = std::bind(compare_trigger_pair, std::ref(*this), _1, _2, _3);
  run_member_pass(*this, entity, pass);
}
