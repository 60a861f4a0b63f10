/*
 * Carries the indexes, alternate keys, constraints and triggers of a source entity over to its
 * pasted copy. Each paste takes a record in the new entity's collection, copies the attributes,
 * then overwrites what belongs to the source: the owning entity, the name and, outside triggers,
 * the field references. Those references go through pasted_field_id, which looks in the map of
 * pasted fields first and then by name, so the fields have to be pasted before indexes, keys and
 * constraints. Indexes need the most work, as their members come either from the key text or from
 * the source's members. The functions that create one object answer its identifier, or 0 when none
 * was made.
 */
#include "odbc/paste/paste_keys.h"

#include <string>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/paste/paste_attributes.h"
#include "odbc/paste/paste_objects.h"

namespace {

// Between models, a member of the source index that is an attribute path of an object type has
// no counterpart in the target.
bool has_object_member(tDataModel* source, int32_t indexId) {
  tRef<tIndexFieldsDescr> members(source->NewIndexFieldsDescr(indexId));
  // With no member collection to read, the answer is false and paste_index goes on with the index.
  if (!members) return false;
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) {
    tRef<tDescriptor> item(members->GetItem(record));
    auto* member = dynamic_cast<tIndexFieldDescr*>(item.Get());
    // One such member is enough: paste_index then refuses the whole index instead of pasting it
    // with a column less.
    if (member != nullptr && !tString(member->GetObjAttr()).IsEmpty()) return true;
  }
  return false;
}

// Whether the source index's key text names the new index's fields as it named the source's:
// every member's field has its copy in the new entity under the same name. Otherwise the text
// would parse onto whatever new field now bears a member's old name, or onto none.
bool key_names_hold(tDataModel* target, tDataModel* source, int32_t sourceIndexId,
                    tEntityFieldsDescr* newFields, const tPastedFields& pasted) {
  tRef<tIndexFieldsDescr> members(source->NewIndexFieldsDescr(sourceIndexId));
  // Nothing to compare counts as names that do not hold, which keeps paste_index from reparsing
  // the key text.
  if (!members || newFields == nullptr) return false;
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) {
    tRef<tDescriptor> member(members->GetItem(record));
    const int32_t sourceField = field_long(member.Get(), "I_FIELD");
    // The same lookup as in paste_members, so both ways of filling the index agree on which new
    // field stands for a source member.
    const int32_t newField = pasted_field_id(target, newFields, source, sourceField, pasted);
    tRef<tFieldDescr> original(new_field_by_id(source, sourceField));
    tRef<tFieldDescr> copy(newField > 0 ? new_field_by_id(target, newField) : nullptr);
    if (!original || !copy) return false;
    const tString sourceName(tString(original->GetName()).Trim());
    const tString newName(tString(copy->GetName()).Trim());
    // Say the member CODE was pasted as CODE1 because CODE was taken: the key text still says CODE
    // and would pick the other field, so one differing name settles the answer for the whole
    // index.
    if (!(sourceName == newName)) return false;
  }
  // Also reached when the source index has no member records: the text is then reparsed, and
  // has_members in paste_index judges the result.
  return true;
}

// The storage and table space of an index or an alternate key, carried by name between models.
void paste_places(tDataModel* target, tDescriptor* original, tDescriptor* created, tDataModel* source,
                  bool noConversion, const tPasteKeyFlags& flags) {
  // Both references are identifiers of the source model. The callers come here only when the
  // models differ, since within one model the same identifiers stay valid.
  paste_tsp_ref(target, original, created, "I_STORAGE", target->GetStoragesDescr(), source, noConversion,
                flags.storages);
  paste_tsp_ref(target, original, created, "I_TSPACE", target->GetTableSpacesDescr(), source, noConversion,
                flags.tableSpaces);
}

bool has_members(tIndexDescr* index) {
  tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
  // Record numbers start above 0, so a first record of 0 or less means an empty collection.
  return members && members->First() > 0;
}

// Gives the new index the source index's members whose fields the new entity has (matched by
// pasted_field_id), in their order, with their order flags. False when none.
bool paste_members(tDataModel* target, tDataModel* source, int32_t sourceIndexId, tIndexDescr* created,
                   int32_t entityId, const tPastedFields& pasted) {
  tRef<tIndexFieldsDescr> originals(source->NewIndexFieldsDescr(sourceIndexId));
  tRef<tIndexFieldsDescr> members(created->NewMembersDescr());
  tRef<tEntityFieldsDescr> newFields(target->NewEntityFieldsDescr(entityId));
  if (!originals || !members || !newFields) return false;
  bool any = false;
  for (int32_t record = originals->First(); record > 0; record = originals->Skip(record, 1)) {
    tRef<tDescriptor> original(originals->GetItem(record));
    const int32_t field =
        pasted_field_id(target, newFields.Get(), source, field_long(original.Get(), "I_FIELD"), pasted);
    // A member without a copy is skipped and the rest close up: members A, B, C with B not pasted
    // give an index on A, C.
    if (field <= 0) continue;
    const int32_t added = members->AddMember(field);
    if (added <= 0) continue;
    tRef<tDescriptor> member(members->GetItem(added));
    if (!member) continue;
    // AddMember is given the field alone, so the member's flags have to be carried over separately
    // and stored with their own Flush.
    put_field_long(member.Get(), "FLAGS", field_long(original.Get(), "FLAGS"));
    member->Flush();
    // Set after the member is stored, so a true answer means that at least one member is in place.
    // The caller drops the index on false.
    any = true;
  }
  return any;
}

}  // namespace

// Answers a record number within newFields, not a field identifier, and -1 when there is no match.
// pasted_field_id turns the record into an identifier.
int32_t find_pasted_field(tDataModel* target, tEntityFieldsDescr* newFields, tDataModel* source,
                          int32_t sourceFieldId) {
  if (target == nullptr || source == nullptr || newFields == nullptr || sourceFieldId <= 0) return -1;
  tRef<tFieldDescr> original(new_field_by_id(source, sourceFieldId));
  if (!original) return -1;
  const tString name(original->GetName());
  // The unchanged name is tried first, as a field whose name already suited the target system kept
  // it.
  const int32_t record = newFields->FindName(name);
  // Within one system names are not fitted, so a second search could only repeat the first; the
  // fitted name is worth trying between systems alone.
  if (record > 0 || same_dbms(target, source)) return record > 0 ? record : -1;
  const tString fitted(fit_field_name(target, name, false));
  // Fitting changed nothing, and this very name has just been searched for without success.
  if (fitted == name) return -1;
  const int32_t fittedRecord = newFields->FindName(fitted);
  return fittedRecord > 0 ? fittedRecord : -1;
}

// Answers the identifier of the copy in the new entity, or 0 when the source field has none. The
// map comes first because it is exact even where a copy's name carries a counter; the search by
// name serves fields missing from the map.
int32_t pasted_field_id(tDataModel* target, tEntityFieldsDescr* newFields, tDataModel* source,
                        int32_t sourceFieldId, const tPastedFields& pasted) {
  const auto copy = pasted.find(sourceFieldId);
  if (copy != pasted.end()) return copy->second;
  const int32_t record = find_pasted_field(target, newFields, source, sourceFieldId);
  if (record <= 0) return 0;
  tRef<tDescriptor> found(newFields->GetItem(record));
  const int32_t id = field_long(found.Get(), "IDENTIFIER");
  // A match by name may hit the copy of a different field. If source field 7 is not in the map and
  // its name leads to new field 52, while the map holds 8 -> 52, the answer is 0: otherwise a key
  // on 7 would silently become a key on the copy of 8.
  for (const auto& [from, made] : pasted)
    if (made == id) return 0;
  return id;
}

// Makes one index of the new entity in stages: refuse, append, copy, name, place, then fill with
// members. The appended record is deleted again if no member can be matched, so a 0 from that
// stage leaves no index without columns behind.
int32_t paste_index(tDataModel* target, tDescriptor* sourceIndex, tEntityIndexesDescr* newIndexes,
                    bool noConversion, tDataModel* source, tDescriptor* newEntity, bool sourceIsXBase,
                    const tPastedFields& pasted, const tPasteKeyFlags& flags) {
  if (target == nullptr || source == nullptr || sourceIndex == nullptr || newIndexes == nullptr ||
      newEntity == nullptr)
    return 0;
  const bool otherModel = target != source;
  tDbmsesDescr* sourceSystems = source->GetDbmsesDescr();
  // Tested before Append, so a refused index needs no cleaning up. The members are read only if
  // the source system supports object types at all.
  if (otherModel && sourceSystems != nullptr && sourceSystems->SupportsTypeObj(source->GetSetting("DBMS")) &&
      has_object_member(source, field_long(sourceIndex, "IDENTIFIER")))
    return 0;

  const int32_t record = newIndexes->Append();
  if (record <= 0) return 0;
  tRef<tIndexDescr> created(static_cast<tIndexDescr*>(newIndexes->GetItem(record)));
  if (!created) return 0;
  copy_attributes(target, sourceIndex, created.Get(), noConversion, true, false);
  const int32_t entityId = field_long(newEntity, "IDENTIFIER");
  put_field_long(created.Get(), "I_ENTITY", entityId);
  // Normalised to T or F: a blank or any other letter in the source becomes F.
  put_field_text(created.Get(), "P_INDEX", field_letter(sourceIndex, "P_INDEX") == 'T' ? "T" : "F");

  auto* entity = dynamic_cast<tEntityDescr*>(newEntity);
  // An entity that is not a tEntityDescr counts as not xBase, so its index takes the naming rules
  // of the other systems.
  const bool targetIsXBase = entity != nullptr && entity->IsDbfFamily();
  tString name(field_text(sourceIndex, "NAME"));
  tString tag(field_text(sourceIndex, "TAG"));
  // Index BY_NAME pasted into an xBase table CLIENT gets the name CLIENT and the tag BY_NAME. In
  // the other direction the tag BY_NAME becomes the name and the tag is emptied. When both sides
  // are of the same kind, name and tag stay as they are.
  if (!sourceIsXBase && targetIsXBase) {
    // An xBase index is named after its table and told apart by its tag.
    tag = name;
    name = tString(field_text(newEntity, "NAME"));
  } else if (sourceIsXBase && !targetIsXBase) {
    name = tag;
    tag = tString();
  }
  if (!noConversion)
    name = tString(fit_dbms_name(target, name, dbms_name_length(target, tDbmsNameKind::kIndex), false));
  // xBase names are left out of the search for a free name: the indexes of one table share its
  // name, and a counter would part them from it.
  if (!targetIsXBase) {
    const tString dbms(target->GetSetting("DBMS"));
    // The flag sets the range in which the name must be free: the new entity's own indexes, or
    // those of the whole target model.
    if (flags.indexNamesPerTable) {
      name = tString(newIndexes->UniqueDbmsName(name, dbms));
    } else if (tEntityIndexesDescr* all = target->GetIndexesDescr()) {
      name = tString(all->UniqueDbmsName(name, dbms));
    }
  }
  put_field_text(created.Get(), "NAME", name);
  put_field_text(created.Get(), "TAG", tag);

  tGlobalsDescr* settings = target->GetGlobalsDescr();
  const bool vfp = settings != nullptr && settings->IsVfp();
  // Read once before either write, so each test sees the copied letter. C survives in a VFP target
  // and turns into U elsewhere; U turns into C in a VFP target; other letters are left alone.
  const char type = field_letter(created.Get(), "TYPE");
  if (type == 'C' && !vfp) put_field_text(created.Get(), "TYPE", "U");
  if (type == 'U' && vfp) put_field_text(created.Get(), "TYPE", "C");

  if (otherModel) paste_places(target, sourceIndex, created.Get(), source, noConversion, flags);
  created->Flush();
  // Members come from the key text over the new entity's fields, as long as the text names them
  // by the names they bear there.
  const int32_t sourceIndexId = field_long(sourceIndex, "IDENTIFIER");
  // An index for which this is false skips the reparse and goes straight to the test for members
  // below.
  if (created->IsExpBuild()) {
    tRef<tEntityFieldsDescr> newFields(target->NewEntityFieldsDescr(entityId));
    if (key_names_hold(target, source, sourceIndexId, newFields.Get(), pasted)) {
      created->ReparseKey();
      created->Flush();
    }
  }
  // A key text that names fields by their source names (cut, cleaned or counted between systems,
  // or not pasted) does not describe the new fields: the members are then matched to the copies
  // of the source members and the key text is written from them. An index none of whose members
  // can be matched would name columns the table lacks, and is dropped.
  if (!has_members(created.Get())) {
    if (!paste_members(target, source, sourceIndexId, created.Get(), entityId, pasted)) {
      // The reference to the record is given up before the record itself is deleted from the
      // collection.
      created.Reset(nullptr);
      newIndexes->DeleteAt(record);
      return 0;
    }
    // The flag is set before RebuildMembers, so the rebuild already works on an index marked this
    // way, and the Flush after it stores both together.
    put_field_text(created.Get(), "EXP_BUILD", "T");
    created->RebuildMembers();
    created->Flush();
  }
  return field_long(created.Get(), "IDENTIFIER");
}

// Works like paste_index up to the name, but an alternate key holds its columns as a list of field
// identifiers in COL_LIST, which has to be translated one by one.
int32_t paste_alternate_key(tDataModel* target, tDescriptor* sourceKey, tAlternatesDescr* newKeys,
                            bool noConversion, tDataModel* source, int32_t newEntityId,
                            const tPastedFields& pasted, const tPasteKeyFlags& flags) {
  if (target == nullptr || source == nullptr || sourceKey == nullptr || newKeys == nullptr) return 0;
  const int32_t record = newKeys->Append();
  if (record <= 0) return 0;
  tRef<tDescriptor> created(newKeys->GetItem(record));
  if (!created) return 0;
  copy_attributes(target, sourceKey, created.Get(), noConversion, true, false);
  put_field_long(created.Get(), "I_ENTITY", newEntityId);

  tString name(field_text(sourceKey, "NAME"));
  // Alternate keys follow the index rules for names: the length limit of an index, and below the
  // same per-table flag.
  if (!noConversion)
    name = tString(fit_dbms_name(target, name, dbms_name_length(target, tDbmsNameKind::kIndex), false));
  const tString dbms(target->GetSetting("DBMS"));
  if (flags.indexNamesPerTable) {
    name = tString(newKeys->UniqueDbmsName(name, dbms));
  } else if (tAlternatesDescr* all = target->GetAlternatesDescr()) {
    name = tString(all->UniqueDbmsName(name, dbms));
  }
  put_field_text(created.Get(), "NAME", name);

  // Key order kept; a column without its copy among the new fields is left out.
  tRef<tEntityFieldsDescr> newFields(target->NewEntityFieldsDescr(newEntityId));
  std::string columns;
  const std::string sourceColumns = tString(field_text(sourceKey, "COL_LIST")).Str();
  // With 12 pasted as 40 and 15 as 41, the list 12|15| becomes 40|41|; if 15 has no copy it
  // becomes 40|. A last number without a closing bar is read up to the end of the text, and an
  // empty list skips the loop.
  for (std::size_t start = 0; start < sourceColumns.size();) {
    std::size_t end = sourceColumns.find('|', start);
    if (end == std::string::npos) end = sourceColumns.size();
    const int32_t sourceField =
        tSubStr(tString(sourceColumns.substr(start, end - start).c_str()).Trim()).ToLong();
    const int32_t field = pasted_field_id(target, newFields.Get(), source, sourceField, pasted);
    if (field > 0) columns += std::to_string(field) + "|";
    start = end + 1;
  }
  // Replaces the list brought in by the attribute copy, whose numbers are fields of the source
  // entity.
  put_field_text(created.Get(), "COL_LIST", columns.c_str());

  if (target != source) paste_places(target, sourceKey, created.Get(), source, noConversion, flags);
  created->Flush();
  return field_long(created.Get(), "IDENTIFIER");
}

// Follows the same steps as an alternate key, but refers to one field at most, and its name goes
// by the length limit of entity names and by its own per-table flag.
int32_t paste_constraint(tDataModel* target, tDescriptor* sourceConstraint, tConstraintsDescr* newConstraints,
                         bool noConversion, tDataModel* source, int32_t newEntityId,
                         const tPastedFields& pasted, const tPasteKeyFlags& flags) {
  if (target == nullptr || source == nullptr || sourceConstraint == nullptr || newConstraints == nullptr)
    return 0;
  const int32_t record = newConstraints->Append();
  if (record <= 0) return 0;
  tRef<tDescriptor> created(newConstraints->GetItem(record));
  if (!created) return 0;
  copy_attributes(target, sourceConstraint, created.Get(), noConversion, true, false);
  put_field_long(created.Get(), "I_ENTITY", newEntityId);

  tString name(field_text(sourceConstraint, "NAME"));
  if (!noConversion)
    name = tString(fit_dbms_name(target, name, dbms_name_length(target, tDbmsNameKind::kEntity), false));
  const tString dbms(target->GetSetting("DBMS"));
  if (flags.constraintNamesPerTable) {
    name = tString(newConstraints->UniqueDbmsName(name, dbms));
  } else if (tConstraintsDescr* all = target->GetConstraintsDescr()) {
    name = tString(all->UniqueDbmsName(name, dbms));
  }
  put_field_text(created.Get(), "NAME", name);

  // A blank I_FIELD means no field to translate, and the step is skipped. Otherwise the source's
  // number is replaced by that of the copy, or by 0 when the field has none, so no identifier of
  // the source entity stays in the constraint.
  if (!tString(tString(field_text(sourceConstraint, "I_FIELD")).Trim()).IsEmpty()) {
    tRef<tEntityFieldsDescr> newFields(target->NewEntityFieldsDescr(newEntityId));
    put_field_long(
        created.Get(), "I_FIELD",
        pasted_field_id(target, newFields.Get(), source, field_long(sourceConstraint, "I_FIELD"), pasted));
  }
  created->Flush();
  return field_long(created.Get(), "IDENTIFIER");
}

// Conversion is switched off throughout, so both models must be of the same database system;
// paste_entity calls it under that condition.
void paste_triggers(tDataModel* target, tDataModel* source, int32_t sourceEntityId, int32_t newEntityId) {
  if (target == nullptr || source == nullptr) return;
  tRef<tEntTriggersDescr> originals(source->NewEntityTriggersDescr(sourceEntityId));
  tRef<tEntTriggersDescr> triggers(target->NewEntityTriggersDescr(newEntityId));
  if (!originals || !triggers) return;
  const tString dbms(target->GetSetting("DBMS"));
  for (int32_t record = originals->First(); record > 0; record = originals->Skip(record, 1)) {
    tRef<tEntTriggerDescr> original(static_cast<tEntTriggerDescr*>(originals->GetItem(record)));
    if (!original) continue;
    const bool automatic = original->IsAutoTrigger();
    tRef<tDescriptor> created;
    if (automatic) {
      // An automatic trigger is looked up by its event in the new entity and filled in place;
      // appending would give a second one for that event. If the new entity has none for the
      // event, the source's trigger is skipped.
      created = tRef<tDescriptor>(triggers->FindAutoTrigger(original->GetEvent()));
    } else {
      const int32_t appended = triggers->Append();
      if (appended > 0) created = tRef<tDescriptor>(triggers->GetItem(appended));
    }
    if (!created) continue;
    copy_attributes(target, original.Get(), created.Get(), true, true, false);
    // Emptied first: the new entity's own automatic trigger does not hold the name against itself.
    put_field_text(created.Get(), "NAME", "");
    // Stores the emptied name before the search below, which runs over the triggers of the whole
    // target model.
    created->Flush();
    // Taken from the original, as the copy's name is blank by now. When pasting within one model
    // the original still holds this name, so the copy has to get a different one.
    tString name(field_text(original.Get(), "NAME"));
    if (tEntTriggersDescr* all = target->GetEntTriggersDescr())
      name = tString(all->UniqueDbmsName(name, dbms));
    put_field_text(created.Get(), "NAME", name);
    // Written after the attribute copy so that the mark agrees with the way the trigger was
    // obtained above, found or appended.
    put_field_text(created.Get(), "AUTO_TRIG", automatic ? "T" : "F");
    put_field_text(created.Get(), "X_CODE", stored_field_text(original.Get(), "X_CODE"));
    // The second Flush stores the final name, the mark and the code; the first one stored the
    // record with its name blank.
    created->Flush();
  }
}
