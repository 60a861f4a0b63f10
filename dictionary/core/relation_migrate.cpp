// Creation of a relationship and the migration of the parent's key into the child.

#include <ctime>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

// Program-wide state of the field matching: the guard is set while a matching runs
// interactively (a migration started meanwhile does nothing), the depth counts matching runs.
bool matching_guard = false;
// Above 0, a migration started inside another still matches rows by existing links but does not
// call the interactive matcher.
int32_t matching_depth = 0;

// Built on first use, like the question below. An empty function tests as false, and the callers
// check that before calling.
tFieldMatcher& field_matcher() {
  static tFieldMatcher matcher;
  return matcher;
}

tMigrationQuestion& migration_question() {
  static tMigrationQuestion question;
  return question;
}

// Whether the entity has a field at all, or with keyOnly a primary-key field.
bool has_field(tDataModel* model, int32_t entityId, bool keyOnly) {
  // The walk stops at the first field that answers the question. An entity whose fields cannot be
  // opened counts as having none.
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
    if (!keyOnly) return true;
    tRef<tFieldDescr> field(new tFieldDescr(model, record));
    if (field->IsKey()) return true;
  }
  return false;
}

// The items of a delimited list (each ended by the list's last character).
std::vector<tString> list_items(const tStr& list) {
  std::vector<tString> items;
  const tStrStr text(list);
  // Items are numbered from 1, hence the inclusive upper bound.
  for (int32_t item = 1; item <= text.Count(); ++item) items.emplace_back(text.Field(item));
  return items;
}

// The attribute paths of an object-typed key field (PK_O_ATTR: paths each ended by "/").
std::vector<tString> key_paths(tFieldDescr* field) {
  return list_items(field->GetPkObjAttr());
}

// Whether the model's database system implements the rule of the event declaratively: an "I"
// rule with the flag always does; otherwise the trigger element of the rule decides.
bool is_declarative_rule(tDataModel* model, int32_t event, char rule, bool flag) {
  // With the flag set, 'I' passes without a lookup. Another letter needs a trigger element marked
  // DECLARATIV; a rule with no element counts as not declarative.
  if (rule == 'I' && flag) return true;
  auto* elements = dynamic_cast<tTriggersDescr*>(model->GetTriggersDescr());
  const int32_t elementId = elements != nullptr ? elements->GetRiElementId(event, rule) : -1;
  tRef<tDescriptor> element(elementId > 0 ? model->GetTriggerElementById(elementId) : nullptr);
  return element && field_is_true(element.Get(), "DECLARATIV");
}

// Finds the child field matched to a parent field and path. A plain field uses the empty path. The
// 0 for a missing row is the same as for an unmatched one: a new field is to be made.
int32_t matched_child(const std::vector<tFieldMatch>& rows, int32_t parentFieldId, const tStr& path) {
  for (const tFieldMatch& row : rows) {
    if (row.parentFieldId == parentFieldId && row.attrPath == path) return row.childFieldId;
  }
  return 0;
}

}  // namespace

tFieldMatcher set_field_matcher(tFieldMatcher matcher) {
  tFieldMatcher previous = field_matcher();
  field_matcher() = std::move(matcher);
  return previous;
}

tMigrationQuestion set_migration_question(tMigrationQuestion question) {
  tMigrationQuestion previous = migration_question();
  migration_question() = std::move(question);
  return previous;
}

bool tRelationDescr::Insert() {
  return Create(true);
}

// Resetting record_ to 0 makes the object count as not stored again, and a second call then
// deletes nothing.
void tRelationDescr::DeleteOwnRow() {
  tTableDescr* relations = GetModel()->GetRelationsDescr();
  if (relations != nullptr && record_ > 0) relations->DeleteAt(record_);
  record_ = 0;
}

// Stores the row, fills its fields, then migrates the key. The order matters: migration reads the
// type and rules from the row and links fields by the identifier. Agents and the path manager hear
// of the relationship only once migration has succeeded; on failure the row is deleted.
bool tRelationDescr::Create(bool withMigration) {
  tDataModel* model = GetModel();
  tTableDescr* relations = model != nullptr ? model->GetRelationsDescr() : nullptr;
  if (relations == nullptr) return false;
  {
    tRef<tEntityDescr> child(NewChild());
    // A number-based child cannot be identified through its parent, so the type is forced to '1'.
    // The user is told only when type '2' had been asked for.
    if (child && child->IsNumberBased()) {
      if (typeInUse_ == '2') show_info_box(tResStr(IDS_NUMERATOR_NON_IDENTIFYING));
      typeInUse_ = '1';
      storedType_ = '1';
    }
  }
  const bool childAttached = IsChildAttached();
  // Tested before an identifier or a row is taken, so a refusal leaves nothing to undo.
  if (IsCircular(GetParentId(), GetChildId(), false)) {
    show_warning_box(tResStr(IDS_CIRCULARITY));
    return false;
  }
  // Identifiers are stored in 5 digits: one past the limit is refused, never cut.
  if (!identifier_available(model, ID_REL, kIdentifierKeyLimit)) return false;
  identifier_ = model->NewId(ID_REL);
  record_ = relations->Append();
  if (record_ <= 0) {
    record_ = 0;
    return false;
  }
  changed_ = true;
  // Seconds since 1970 as text: a 64-bit value that the ten-digit field holds past 2038.
  const tString now(static_cast<long>(std::time(nullptr)));
  const char type[2] = {typeInUse_, '\0'};
  // The writes stop at the first failure, and the half-filled row is then removed.
  if (!PutOwnLong("IDENTIFIER", identifier_) || !PutOwnLong("I_PARENT", GetParentId()) ||
      !PutOwnLong("I_CHILD", GetChildId()) || !PutOwn("TYPE", type) || !PutOwn("CREATE_D", now) ||
      !PutOwn("NORMAL", "T")) {
    DeleteOwnRow();
    changed_ = false;
    return false;
  }
  FillDefaults();
  // The defaults cover every defaulted field, TYPE among them; the requested type stands.
  PutOwn("TYPE", type);
  PutOwn("NORMAL", "T");
  PutOwn("TITLE", OwnText("NAME"));
  if (childAttached) PutOwn("FRGN_INDEX", "N");
  if (childAttached || IsParentAttached()) {
    // With an attached entity on either side the integrity rules are blanked and enforcement is
    // switched off, overriding the defaults just filled in.
    for (const char* rule : {"E_DEL_RULE", "E_UPD_RULE", "E_UPDC_RUL", "E_INS_RULE"}) PutOwn(rule, " ");
    PutOwn("ENFORCE_RI", "F");
  }
  PutOwn("INHERITED", "F");
  PutOwn("DECL_UPD", "Y");
  PutOwn("DECL_DEL", "Y");
  // When the foreign key is declared, a delete or update rule the database system cannot declare
  // is replaced by "R". Passing true for the flag lets an "I" rule stand.
  if (IsDeclareFk()) {
    if (!is_declarative_rule(model, 0, first_letter(OwnText("E_DEL_RULE")), true)) PutOwn("E_DEL_RULE", "R");
    if (!is_declarative_rule(model, 2, first_letter(OwnText("E_UPD_RULE")), true)) PutOwn("E_UPD_RULE", "R");
  }
  if (newSubCatId_ != 0) {
    PutOwnLong("I_SUBCAT", newSubCatId_);
    PutOwn("CARDINAL", "2");
  }
  Row()->Flush();
  // The writes above are part of creation, so the remembered letter is dropped and the stored type
  // is brought level: the new row is the starting state for later changes.
  savedFrgnIndex_ = 0;
  storedType_ = typeInUse_;
  if (!withMigration || MigrateKeys()) {
    if (tPathManager* paths = model->GetPathManager()) paths->AddRelation(this);
    if (GetAgent() != nullptr) GetAgent()->OnRelationCreated(identifier_);
    if (tErdAgent* erd = erd_agent_of(model))
      erd->OnRelationChanged(identifier_, GetParentId(), GetChildId(), GetTitle());
    return true;
  }
  // MigrateKeys has already removed the fields it migrated before it reports failure, so only the
  // row is left to delete.
  DeleteOwnRow();
  changed_ = false;
  return false;
}

// Type '1' migrates the parent's key as ordinary fields, types '2' and '3' as part of the child's
// key. Another letter leaves ok false and so fails. A failure part-way takes back what was
// migrated.
bool tRelationDescr::MigrateKeys() {
  bool ok = false;
  const char type = GetType();
  if (type == '1') {
    ok = MigrateParentKey(false);
  } else if (type == '2' || type == '3') {
    ok = MigrateParentKey(true);
    if (ok) {
      // The child's key may have grown, so the relationships in which the child is the parent are
      // committed to carry the change further down. This one is skipped, as it is being processed
      // already.
      tRef<tRelationsDescr> below(new tRelationsDescr(GetModel(), GetChildId()));
      for (int32_t record = below->First(); record > 0 && ok; record = below->Skip(record, 1)) {
        tRef<tRelationDescr> relation(new tRelationDescr(record, GetModel()));
        if (relation->GetId() != identifier_) ok = relation->Commit();
      }
    }
  }
  if (!ok) {
    RemoveMigratedKeys();
    return false;
  }
  // Comes after the migration because an index is recognised by the fields that were migrated.
  MatchForeignIndex();
  {
    tRef<tEntityDescr> parent(NewParent());
    tRef<tIndexDescr> primary(parent ? new_index_by_id(GetModel(), parent->GetPrimaryIndexId()) : nullptr);
    if (primary) primary->RebuildMembers();
  }
  RefreshChildKeys();
  return true;
}

// Returns true for matching parent keys to existing child fields, false for creating new ones.
// Imported or attached entities always match, without a question. A false result alone does not
// mean cancelled, so callers must test the flag first.
bool tRelationDescr::AskMigrationMode(bool& cancelled) {
  cancelled = false;
  tDataModel* model = GetModel();
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  if (settings != nullptr && settings->GetMigration() == 'A') return true;
  tRef<tEntityDescr> child(NewChild());
  if (child && (child->IsImported() || child->IsAttached())) return true;
  if (IsParentAttached()) return true;
  if (settings == nullptr) return false;
  // The question is put only if there is something to match: at least one field in the child and a
  // key field in the parent.
  if (settings->IsRelationQ() && migration_question() && child && has_field(model, GetChildId(), false) &&
      has_field(model, GetParentId(), true)) {
    if (!migration_question()(model, GetTitle(), child->GetTitle())) {
      cancelled = true;
      return false;
    }
  }
  // The setting is read again because the question stores its answer there.
  return settings->GetMigration() == 'A';
}

// Works in three steps: build one row per parent key field or attribute path, let existing links
// and then the matcher fill in child fields, and migrate field by field. In the creating mode the
// first two steps are skipped and new fields are made.
bool tRelationDescr::MigrateParentKey(bool asKey) {
  // A migration triggered while an interactive matching is under way reports success without doing
  // anything, so the outer one is not disturbed.
  if (matching_guard) return true;
  tDataModel* model = GetModel();
  tRef<tEntityFieldsDescr> parentFields(model->NewEntityFieldsDescr(GetParentId()));
  tRef<tEntityFieldsDescr> childFields(model->NewEntityFieldsDescr(GetChildId()));
  if (!parentFields || !childFields) return false;
  bool ok = true;
  bool cancelled = false;
  const bool match = AskMigrationMode(cancelled);
  if (cancelled) return false;
  std::vector<tFieldMatch> rows;
  if (match) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
    for (int32_t record = parentFields->First(); record > 0; record = parentFields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(model, record));
      if (!field->IsKey()) continue;
      if (field->IsObject()) {
        // An object-typed key field gives one row per attribute path, because different paths may
        // lead to different child fields.
        for (const tString& path : key_paths(field.Get())) rows.push_back({field->GetId(), path, 0});
      } else {
        rows.push_back({field->GetId(), tString(), 0});
      }
    }
    for (int32_t record = childFields->First(); record > 0; record = childFields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(model, record));
      if (field->IsObject()) continue;
      // Fields linked by an earlier migration of this relationship fill their rows in advance, so
      // a repeated migration does not ask for them again.
      const int32_t parentId = links->GetParentFieldId(field->GetId(), identifier_);
      if (parentId == 0) continue;
      tRef<tUniFieldDescr> link(links->FindLink(field->GetId(), parentId, identifier_));
      const tString attr = link ? link->GetObjAttr() : tTmpStr();
      for (tFieldMatch& row : rows) {
        if (row.parentFieldId == parentId && row.attrPath == attr) row.childFieldId = field->GetId();
      }
    }
    int32_t unmatched = 0;
    for (const tFieldMatch& row : rows) unmatched += row.childFieldId == 0 ? 1 : 0;
    // The matcher runs only for the outermost migration, while the model allows it, and when at
    // least one row still lacks a child field.
    if (matching_depth == 0 && model->fieldMatchingAllowed && unmatched > 0 && field_matcher()) {
      // After a confirmed matching the guard stays set through the migration below. The cancel
      // path clears it and returns before the depth is raised, so both stay balanced.
      matching_guard = true;
      const bool confirmed = field_matcher()(*this, rows);
      if (!confirmed) {
        matching_guard = false;
        return false;
      }
    }
    ++matching_depth;
  }
  if (GetAgent() != nullptr) GetAgent()->OnEntityChanged(GetChildId());
  for (int32_t record = parentFields->First(); record > 0 && ok; record = parentFields->Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model, record));
    if (!field->IsKey()) continue;
    int32_t matched = 0;
    if (match && field->IsObject()) {
      // Matched paths are linked first; the MigrateField call below then makes fields for the
      // rest. With path A matched to field 12 and path B unmatched, A is linked to 12 here, and
      // the later call skips A and makes a field for B.
      for (const tString& path : key_paths(field.Get())) {
        const int32_t child = matched_child(rows, field->GetId(), path);
        if (child != 0) ok = MigrateObjectField(field.Get(), childFields.Get(), asKey, child, path) && ok;
      }
    } else if (match) {
      matched = matched_child(rows, field->GetId(), "");
    }
    ok = ok && MigrateField(field.Get(), childFields.Get(), asKey, matched);
  }
  if (match) {
    // A matched child field keeps its own key flag, so the type may no longer agree with the
    // fields and is adjusted to them.
    SyncTypeWithKeys(false);
    for (const tFieldMatch& row : rows) {
      // A row left unmatched turns interactive matching off for the model, so later migrations do
      // not call the matcher while the flag stays off.
      if (row.childFieldId == 0) model->fieldMatchingAllowed = false;
    }
    --matching_depth;
  }
  matching_guard = false;
  return ok;
}

// For one field newly added to the parent's key. In matching mode the whole key is gone through
// again, so that the new field can be matched; otherwise just this field is created in the child.
bool tRelationDescr::MigrateNewKeyField(tFieldDescr* parentField) {
  bool cancelled = false;
  const bool match = AskMigrationMode(cancelled);
  if (cancelled) return false;
  const bool asKey = GetType() != '1';
  if (match) return MigrateParentKey(asKey);
  tRef<tEntityFieldsDescr> childFields(GetModel()->NewEntityFieldsDescr(GetChildId()));
  return childFields && MigrateField(parentField, childFields.Get(), asKey, 0);
}

// Uses the matched child field, or adds a new one when matchedId is 0, and links it to the parent
// field. An object-typed parent field is passed on, since it may need several child fields.
bool tRelationDescr::MigrateField(tFieldDescr* parentField, tEntityFieldsDescr* childFields, bool asKey,
                                  int32_t matchedId) {
  if (parentField->IsObject()) return MigrateObjectField(parentField, childFields, asKey, matchedId, "");
  tDataModel* model = GetModel();
  tRef<tFieldDescr> child(matchedId != 0 ? new_field_by_id(model, matchedId)
                                         : childFields->AddMigratedField(parentField));
  if (!child) return false;
  bool ok = true;
  // Only a new field gets its key flag here; a matched one keeps the flag it had in the child.
  if (matchedId == 0) ok = child->PutField(asKey ? "T" : "F", child->Column("P_KEY"));
  // Mended: a migrated field copies NOT NULL from the parent's key, and a foreign key that sets
  // null on a NOT NULL column is refused by the servers; where a parent rule of the relationship
  // sets null, the new foreign-key field takes nulls.
  if (ok && matchedId == 0 && !asKey &&
      (first_letter(OwnText("E_DEL_RULE")) == 'N' || first_letter(OwnText("E_UPD_RULE")) == 'N'))
    ok = child->PutField("T", child->Column("NULL"));
  ok = ok && child->PutField(matchedId != 0 ? "T" : "F", child->Column("IMPORTED"));
  // A field already linked to this parent field gets no second link, so migrating again is
  // harmless.
  if (ok && child->GetParentFieldId(identifier_) != parentField->GetId()) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
    links->AddLink(child.Get(), parentField->GetId(), identifier_, parentField->GetFkObjAttr());
  }
  return ok;
}

// With a matchedId it links that one child field to attrPath. With 0 it ignores attrPath, goes
// through the key paths and makes a field for those this relationship has not linked yet.
bool tRelationDescr::MigrateObjectField(tFieldDescr* parentField, tEntityFieldsDescr* childFields, bool asKey,
                                        int32_t matchedId, const tStr& attrPath) {
  tDataModel* model = GetModel();
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
  if (matchedId != 0) {
    tRef<tFieldDescr> child(new_field_by_id(model, matchedId));
    if (!child) return false;
    links->AddLink(child.Get(), parentField->GetId(), identifier_, attrPath);
    return child->PutField("T", child->Column("IMPORTED"));
  }
  const std::vector<tString> paths = key_paths(parentField);
  bool ok = true;
  for (const tString& path : paths) {
    bool linked = false;
    tRef<tUniFieldsDescr> own(new tUniFieldsDescr(model, parentField->GetId(), tUniFieldsDescr::kByParent));
    for (int32_t record = own->First(); record > 0 && !linked; record = own->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
      // Both relationship and path must agree, since another relationship may have migrated the
      // same path.
      linked = link->GetRelationId() == identifier_ && link->GetObjAttr() == path;
    }
    if (linked) continue;
    const tStrStr elements(path);
    // The last item of the path names the element that gives the new field its definition: a path
    // with the items 12 and 7 gives 7, an empty one 0.
    const int32_t elementId = elements.Count() > 0 ? tSubStr(elements.Field(elements.Count())).ToLong() : 0;
    tRef<tFieldDescr> child(childFields->AddElementField(elementId));
    if (!child) continue;
    links->AddLink(child.Get(), parentField->GetId(), identifier_, path);
    if (!ok) continue;
    ok = child->PutField(asKey ? "T" : "F", child->Column("P_KEY")) &&
         child->PutField("F", child->Column("IMPORTED"));
  }
  // Done after the new links are in place, to drop links whose path is no longer part of the
  // parent's key.
  RemoveStaleAttributeLinks(parentField);
  return paths.empty() ? true : ok;
}

void tRelationDescr::RemoveStaleAttributeLinks(tFieldDescr* parentField) {
  tDataModel* model = GetModel();
  const std::vector<tString> paths = key_paths(parentField);
  // The stale records are collected first and removed after the walk, so no row disappears while
  // the link table is being stepped through.
  std::vector<int32_t> stale;
  {
    tRef<tUniFieldsDescr> own(new tUniFieldsDescr(model, parentField->GetId(), tUniFieldsDescr::kByParent));
    for (int32_t record = own->First(); record > 0; record = own->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
      // Links that other relationships hold to the same parent field are left alone.
      if (link->GetRelationId() != identifier_) continue;
      bool known = false;
      for (const tString& path : paths) known = known || link->GetObjAttr() == path;
      if (!known) stale.push_back(record);
    }
  }
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
  for (int32_t record : stale) links->RemoveLink(record, true, true);
}

// Brings TYPE into line with the migrated fields and returns true only if it changed. One key
// field is enough to count as key: one key and one non-key field give "2". forceKey decides for
// key without looking at the links.
bool tRelationDescr::SyncTypeWithKeys(bool forceKey) {
  bool key = forceKey;
  bool nonKey = false;
  if (!forceKey) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(identifier_, GetModel()));
    for (int32_t record = links->First(); record > 0 && !key; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(GetModel(), record));
      tRef<tDescriptor> field(new_row_by_id(GetModel(), kSlotFields, link->GetFieldId()));
      if (field_is_true(field.Get(), "P_KEY")) {
        key = true;
      } else {
        nonKey = true;
      }
    }
  }
  // With no links there is nothing to judge by, and the type stays.
  if (!key && !nonKey) return false;
  // Type '3' with a key field already agrees and is not turned into '2'; type '2' with only
  // non-key fields goes on and becomes '1'.
  if ((GetType() != '1') == key) return false;
  PutOwn("TYPE", key ? "2" : "1");
  TellChanged();
  // Both copies of the type are refreshed from the row, so the change does not look like one still
  // to be committed.
  typeInUse_ = first_letter(OwnText("TYPE"));
  storedType_ = typeInUse_;
  return true;
}

// Searches downward from the child, breadth first, for the parent. With 3 over 5 and 5 over 8, a
// new relationship from parent 8 to child 3 visits 3, then 5, meets 8 and is circular. An entity
// related to itself is circular at once.
bool tRelationDescr::IsCircular(int32_t parentId, int32_t childId, bool alsoType1) {
  if (!alsoType1 && GetType() == '1') return false;
  if (parentId == childId) return true;
  tNumList entities;
  entities.Push(childId);
  // The list grows during the loop, so Count is read again on each turn.
  for (int32_t index = 0; index < entities.Count(); ++index) {
    const int32_t entity = static_cast<int32_t>(entities.Get(index));
    if (entity == 0) continue;  // the all-relationships form is never walked
    tRef<tRelationsDescr> below(new tRelationsDescr(GetModel(), entity));
    for (int32_t record = below->First(); record > 0; record = below->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(below.Get(), record));
      // Type '1' relationships are not followed, even when alsoType1 is set; that flag only lets
      // the starting relationship itself be of type '1'.
      if (field_letter(row.Get(), "TYPE") == '1') continue;
      const int32_t next = field_long(row.Get(), "I_CHILD");
      if (next == parentId) return true;
      entities.Push(next);
    }
  }
  return false;
}

// Passes true so that a type '1' relationship is examined too, instead of being accepted by its
// type.
bool tRelationDescr::IsAcyclic() {
  return !IsCircular(GetParentId(), GetChildId(), true);
}
