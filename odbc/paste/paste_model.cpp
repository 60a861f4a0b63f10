// The model fill is the paste of every entity and every relationship of the source, in that
// order, followed by what the paste leaves to its caller between systems:
//
//   1. each entity through the entity paste; with the user's leave its check constraints and
//      triggers too (the paste itself takes them only within one system);
//   2. each relationship through the relationship paste, with the entities' number lists and
//      the fields each entity paste made, so that its key links pair the copies of their fields;
//   3. with the user's leave the stored procedures and functions, unchanged but for a name the
//      new system takes and their entity;
//   4. without the user's leave for default objects, every reference to one is taken out again
//      and the default objects the fill made go;
//   5. the record of what was made from what: entities, their fields and their indexes (as the
//      entity paste answered them; the primary index and each relationship's foreign index by
//      their owners);
//   6. with the user's leave the logical views, with the join paths they use (paste_views),
//      which go by that record.

#include "odbc/paste/paste_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/trig_template.h"
#include "odbc/paste/paste_attributes.h"
#include "odbc/paste/paste_entity.h"
#include "odbc/paste/paste_keys.h"
#include "odbc/paste/paste_relation.h"
#include "odbc/paste/paste_views.h"

namespace {

int32_t identifier_of(tDescriptor* row) {
  return row != nullptr ? field_long(row, "IDENTIFIER") : 0;
}

// The identifiers of every record of the set, in record order.
std::vector<int32_t> identifiers(tTableDescr* set) {
  std::vector<int32_t> found;
  if (set == nullptr) return found;
  for_each_table_record(set, "", [&](tDescriptor* row) {
    const int32_t id = identifier_of(row);
    if (id > 0) found.push_back(id);
  });
  return found;
}

tTmpStr model_dbms(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr ? tTmpStr(tString(settings->GetDbms()).Trim()) : tTmpStr();
}

bool is_sql_model(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsSqlModel();
}

// The foreign index of each relationship of the model: relationship -> index.
std::map<int32_t, tRef<tIndexDescr>> foreign_indexes(tDataModel* model) {
  std::map<int32_t, tRef<tIndexDescr>> found;
  tEntityIndexesDescr* indexes = model->GetIndexesDescr();
  if (indexes == nullptr) return found;
  for (const int32_t id : identifiers(indexes)) {
    tRef<tIndexDescr> index(new_index_by_id(model, id));
    if (index && index->GetRelationId() != 0) found.emplace(index->GetRelationId(), index);
  }
  return found;
}

tString name_of(tDescriptor* row) {
  return tString(tString(field_text(row, "NAME")).Trim());
}

tString index_name(tIndexDescr* index) {
  return name_of(index->GetComponent(0));
}

// The new entity's fields by the source fields they were made from: what the entity paste made,
// and for a source field it did not paste (the number key of a number-based entity) the new field
// that stands for it, never the copy of another source field.
tPastedFields pasted_fields(tDataModel* target, tDataModel* source, int32_t sourceEntityId,
                            int32_t newEntityId, const tPastedFields& made) {
  tPastedFields pasted = made;
  tRef<tEntityFieldsDescr> sourceFields(source->NewEntityFieldsDescr(sourceEntityId));
  tRef<tEntityFieldsDescr> newFields(target->NewEntityFieldsDescr(newEntityId));
  if (!sourceFields || !newFields) return pasted;
  for (int32_t record = sourceFields->First(); record > 0; record = sourceFields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(sourceFields->GetItem(record)));
    if (!field || pasted.count(field->GetId()) != 0) continue;
    const int32_t found = pasted_field_id(target, newFields.Get(), source, field->GetId(), made);
    if (found > 0) pasted.emplace(field->GetId(), found);
  }
  return pasted;
}

// The check constraints of the source entity onto the new one, names fitted to the new system.
void copy_constraints(tDataModel* target, tDataModel* source, int32_t sourceEntityId, int32_t newEntityId,
                      const tPastedFields& pasted) {
  tPasteKeyFlags flags;
  flags.constraintNamesPerTable = target_dbms_flag(target, "CST_U_TAB");
  tRef<tConstraintsDescr> sourceChecks(source->NewEntityConstraintsDescr(sourceEntityId));
  tRef<tConstraintsDescr> newChecks(target->NewEntityConstraintsDescr(newEntityId));
  if (!sourceChecks || !newChecks) return;
  for (int32_t record = sourceChecks->First(); record > 0; record = sourceChecks->Skip(record, 1)) {
    tRef<tDescriptor> check(sourceChecks->GetItem(record));
    if (check)
      paste_constraint(target, check.Get(), newChecks.Get(), false, source, newEntityId, pasted, flags);
  }
}

// Every stored procedure and function of the source, its text as it is: one of an entity that
// was not copied stays behind.
void copy_procedures(tDataModel* target, tDataModel* source, const tModelCopyMap& map) {
  tTableDescr* sourceSet = source->GetProceduresDescr();
  if (sourceSet == nullptr || target->GetProceduresDescr() == nullptr) return;
  const tString targetDbms = model_dbms(target);
  tDbmsesDescr* dbmses = target->GetDbmsesDescr();
  const int32_t nameLength = dbmses != nullptr ? dbmses->GetEntNameLen(targetDbms) : 0;
  for (const int32_t id : identifiers(sourceSet)) {
    tRef<tDescriptor> procedure(source->GetProcedureById(id));
    if (!procedure) continue;
    const int32_t entityId = field_long(procedure.Get(), "I_ENTITY");
    const int32_t newEntityId = entityId > 0 ? map.NewEntity(entityId) : 0;
    if (entityId > 0 && newEntityId == 0) continue;
    tRef<tProceduresDescr> set(target->NewEntityProceduresDescr(newEntityId));
    const int32_t record = set ? set->Append() : -1;
    if (record <= 0) continue;
    tRef<tDescriptor> made(set->GetItem(record));
    if (!made) continue;
    // The new record's own numbers stay: the copy carries the text, not the source's counters.
    const int32_t newId = field_long(made.Get(), "IDENTIFIER");
    const int32_t number = field_long(made.Get(), "NUMBER");
    copy_attributes(target, procedure.Get(), made.Get(), true, true, false);
    put_field_long(made.Get(), "IDENTIFIER", newId);
    put_field_long(made.Get(), "NUMBER", number);
    put_field_long(made.Get(), "I_ENTITY", newEntityId);
    const tString fitted = fit_dbms_name(target, name_of(procedure.Get()), nameLength, false);
    put_field_text(made.Get(), "NAME", set->UniqueDbmsName(fitted, targetDbms));
    made->Flush();
  }
}

// Takes out of the new model's fields and domains every reference to a default object the fill
// made, and removes those default objects.
void drop_defaults(tDataModel* target, const std::vector<int32_t>& before) {
  for (tTableDescr* set : {static_cast<tTableDescr*>(target->GetFieldsDescr()),
                           static_cast<tTableDescr*>(target->GetDomainsDescr())}) {
    if (set == nullptr) continue;
    for_each_table_record(set, "", [&](tDescriptor* row) {
      const int32_t id = field_long(row, "I_DEFAULT");
      if (id != 0 && std::find(before.begin(), before.end(), id) == before.end()) {
        put_field_long(row, "I_DEFAULT", 0);
        row->Flush();
      }
    });
  }
  tChecksDescr* defaults = target->GetDefaultsDescr();
  if (defaults == nullptr) return;
  std::vector<int32_t> records;
  for (int32_t record = defaults->First(); record > 0; record = defaults->Skip(record, 1)) {
    tRef<tDescriptor> row(defaults->GetItem(record));
    const int32_t id = identifier_of(row.Get());
    if (std::find(before.begin(), before.end(), id) == before.end()) records.push_back(record);
  }
  for (auto record = records.rbegin(); record != records.rend(); ++record) defaults->DeleteAt(*record);
}

// What was made from the source entity: the entity, its fields and its own indexes.
void record_entity(tDataModel* target, tDataModel* source, int32_t sourceId, int32_t newId,
                   const std::map<int32_t, int32_t>& indexes, tModelCopyMap& map) {
  tRef<tEntityDescr> sourceEntity(new_entity_by_id(source, sourceId));
  tRef<tEntityDescr> newEntity(new_entity_by_id(target, newId));
  if (!sourceEntity || !newEntity) return;
  map.entityNames[newId] = tString(tString(sourceEntity->GetName()).Trim());

  const auto fields = map.fields.find(newId);
  if (fields != map.fields.end()) {
    for (const auto& [sourceField, newField] : fields->second) {
      tRef<tFieldDescr> field(new_field_by_id(source, sourceField));
      if (field) map.fieldNames.emplace(newField, tString(tString(field->GetName()).Trim()));
    }
  }

  const int32_t sourcePrimary = sourceEntity->GetPrimaryIndexId();
  const int32_t newPrimary = newEntity->GetPrimaryIndexId();
  if (sourcePrimary > 0 && newPrimary > 0) {
    tRef<tIndexDescr> index(new_index_by_id(source, sourcePrimary));
    if (index) map.indexNames[newPrimary] = index_name(index.Get());
  }
  for (const auto& [sourceIndex, newIndex] : indexes) {
    tRef<tIndexDescr> index(new_index_by_id(source, sourceIndex));
    if (index) map.indexNames[newIndex] = index_name(index.Get());
  }
}

}  // namespace

int32_t tModelCopyMap::NewEntity(int32_t sourceId) const {
  const int32_t position = numbers.sourceEntities.IndexOf(sourceId);
  return position >= 0 ? static_cast<int32_t>(numbers.newEntities.Get(position)) : 0;
}

int32_t tModelCopyMap::NewField(int32_t sourceId) const {
  for (const auto& [entity, pasted] : fields) {
    const auto found = pasted.find(sourceId);
    if (found != pasted.end()) return found->second;
  }
  return 0;
}

int32_t tModelCopyMap::NewRelation(int32_t sourceId) const {
  const auto found = relations.find(sourceId);
  return found != relations.end() ? found->second : 0;
}

int32_t tModelCopyMap::NewView(int32_t sourceId) const {
  const auto found = views.find(sourceId);
  return found != views.end() ? found->second : 0;
}

int32_t tModelCopyMap::NewSubCategory(int32_t sourceId) const {
  const int32_t position = numbers.sourceKept.IndexOf(sourceId);
  return position >= 0 ? static_cast<int32_t>(numbers.newKept.Get(position)) : 0;
}

int32_t copy_model_objects(tDataModel* target, tDataModel* source, const tModelCopyKinds& kinds,
                           tModelCopyMap& map, const tModelCopyProgress& progress) {
  if (target == nullptr || source == nullptr || target == source) return 0;
  const auto tell = [&](const tStr& text, int32_t percent) {
    if (progress) progress(text, percent);
  };
  const std::vector<int32_t> defaultsBefore = identifiers(target->GetDefaultsDescr());
  const bool sqlTarget = is_sql_model(target);

  const std::vector<int32_t> entities = identifiers(source->GetEntitiesDescr());
  std::map<int32_t, std::map<int32_t, int32_t>> pastedIndexes;  // new entity -> its tPastedEntity::indexes
  int32_t copied = 0;
  for (size_t position = 0; position < entities.size(); ++position) {
    const int32_t sourceId = entities[position];
    tRef<tEntityDescr> entity(new_entity_by_id(source, sourceId));
    tell(entity ? tTmpStr(entity->GetName()) : tTmpStr(),
         static_cast<int32_t>(80 * position / entities.size()));
    tPastedEntity made;
    const int32_t newId = paste_entity(target, source, sourceId, &made);
    if (newId <= 0) continue;
    ++copied;
    map.numbers.sourceEntities.Push(sourceId);
    map.numbers.newEntities.Push(newId);
    map.fields[newId] = pasted_fields(target, source, sourceId, newId, made.fields);
    pastedIndexes[newId] = std::move(made.indexes);
    if (sqlTarget && kinds.checks) copy_constraints(target, source, sourceId, newId, map.fields[newId]);
    if (sqlTarget && kinds.triggers) paste_triggers(target, source, sourceId, newId);
  }

  const std::vector<int32_t> relations = identifiers(source->GetRelationsDescr());
  for (size_t position = 0; position < relations.size(); ++position) {
    tRef<tDescriptor> relation(source->GetRelationById(relations[position]));
    tell(relation ? tTmpStr(field_text(relation.Get(), "NAME")) : tTmpStr(),
         80 + static_cast<int32_t>(15 * position / relations.size()));
    tPastedRelation made;
    if (paste_relation(target, relations[position], source, map.numbers, made, map.fields) > 0)
      map.relations[relations[position]] = made.relation;
  }

  if (kinds.procedures) copy_procedures(target, source, map);
  if (!kinds.defaults) drop_defaults(target, defaultsBefore);

  tell(tTmpStr(), 95);
  for (int32_t position = 0; position < map.numbers.sourceEntities.Count(); ++position) {
    const auto newId = static_cast<int32_t>(map.numbers.newEntities.Get(position));
    record_entity(target, source, static_cast<int32_t>(map.numbers.sourceEntities.Get(position)), newId,
                  pastedIndexes[newId], map);
  }
  const auto sourceForeign = foreign_indexes(source);
  const auto newForeign = foreign_indexes(target);
  for (const auto& [sourceRelation, newRelation] : map.relations) {
    const auto from = sourceForeign.find(sourceRelation);
    const auto to = newForeign.find(newRelation);
    if (from != sourceForeign.end() && to != newForeign.end())
      map.indexNames[to->second->GetId()] = index_name(from->second.Get());
  }
  // The views last: they name entities, fields and relationships by their copies, and tables by
  // the names the entities had.
  if (kinds.views) paste_views(target, source, map);
  tell(tTmpStr(), 100);
  return copied;
}
