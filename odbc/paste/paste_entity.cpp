// The entity paste runs in this order, each step on what the one before made:
//
//   1. the source entity, refused when it is an attached table and the target an SQL model;
//   2. name and title: by the source's system (a VFP source gives its title as the name) and the
//      target's, fitted to the target system between systems, then free among the target's
//      entities and views (a VFP target: the title free among titles too);
//   3. the new entity stored (a number-based one with its own surrogate key), its attributes
//      copied, IMPORTED, the attached table's link and, between models, its storage and table
//      space carried by name;
//   4. its fields in the source's order (not the key fields of a number-based source, whose key
//      the new entity has of its own);
//   5. its indexes (not the primary one, which the new entity keeps up itself, nor those that
//      serve relationships, which the relationship paste matches, nor those without a key);
//   6. in an SQL target its alternate keys, and within one system its constraints and triggers.
//
// A field goes through the attribute copy, gets a name free among the new entity's fields and,
// between models, its type and the named objects it uses carried by name: identifiers of one
// model mean nothing in another.

#include "odbc/paste/paste_entity.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/paste/paste_attributes.h"
#include "odbc/paste/paste_keys.h"
#include "odbc/paste/paste_objects.h"

namespace {

bool is_sql_model(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsSqlModel();
}

bool is_vfp_model(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsVfp();
}

// The target system's default base type written into the field: what a field gets whose type
// cannot be carried over. A system without base types leaves the copied type as it is.
void apply_default_type(tDataModel* target, tFieldDescr* field, const tStr& targetDbms) {
  target->GetBaseDomainsDescr();  // the base types are loaded with it
  const int32_t typeId = tBaseDomainsDescr::GetDefaultTypeId(targetDbms);
  tRef<tDomainDescr> type(typeId > 0 ? static_cast<tDomainDescr*>(target->GetDomainById(typeId)) : nullptr);
  if (!type) return;
  field->PutFieldLong(typeId, field->Column("I_DOMAIN"));
  field->PutFieldLong(typeId, field->Column("I_TYPE"));
  field->PutFieldLong(type->GetLen(), field->Column("LEN"));
  field->PutFieldLong(type->GetDec(), field->Column("DEC"));
  field->PutField(type->GetType(), field->Column("TYPE"));
  field->PutField("F", field->Column("IS_OBJECT"));
  field->PutField("", field->Column("PK_O_ATTR"));
}

// The names of the new entity by the two systems: name and title.
void choose_names(tEntityDescr* sourceEntity, bool sameSystem, bool targetVfp, tString& name,
                  tString& title) {
  if (!sameSystem && sourceEntity->IsVfp()) {
    name = sourceEntity->GetTitle();
    title = sourceEntity->GetVfpTitle();
  } else if (!sameSystem && targetVfp) {
    name = sourceEntity->GetName();
    title = name;
  } else {
    name = sourceEntity->GetName();
    title = sourceEntity->GetTitle();
  }
}

}  // namespace

int32_t paste_field(tDataModel* target, tFieldDescr* sourceField, tEntityFieldsDescr* newFields,
                    bool noConversion, tDataModel* source, int32_t newEntityId, bool rules, bool sequences) {
  if (target == nullptr || source == nullptr || sourceField == nullptr || newFields == nullptr) return 0;
  const tString targetDbms = target->GetSetting("DBMS");
  const tString sourceDbms = source->GetSetting("DBMS");
  const tString sourceName(sourceField->GetName());

  const int32_t record = newFields->Append();
  if (record <= 0) return 0;
  tRef<tFieldDescr> field(static_cast<tFieldDescr*>(newFields->GetItem(record)));
  if (!field) return 0;
  copy_attributes(target, sourceField, field.Get(), noConversion, true, false);
  field->PutFieldLong(newEntityId, field->Column("I_ENTITY"));

  const tString fitted = fit_field_name(target, sourceName, noConversion);
  field->PutField(newFields->UniqueDbmsName(fitted, targetDbms), field->Column("NAME"));
  field->PutField("T", field->Column("IMPORTED"));

  if (target == source) {
    field->PutField(field_text(sourceField, "IS_OBJECT"), field->Column("IS_OBJECT"));
    field->PutField(sourceField->GetPkObjAttr(), field->Column("PK_O_ATTR"));
    field->Flush();
    return field->GetId();
  }

  // The type: a base type is mapped to the target system, a user domain carried by name; an
  // object-typed field, a field without domain and one whose type has no match get the target's
  // default type.
  bool defaultType = sourceField->IsObject();
  if (!defaultType) {
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(source->GetDomainById(sourceField->GetDomainId())));
    if (!domain) {
      defaultType = true;
    } else if (domain->IsBaseType()) {
      if (!noConversion && !field->MapDomainToDbms(sourceDbms, targetDbms, -1)) defaultType = true;
    } else {
      paste_domain(target, domain.Get(), field.Get(), noConversion, source, rules);
    }
  }
  if (defaultType) apply_default_type(target, field.Get(), targetDbms);

  // The named objects the field uses, by name.
  paste_check_ref(target, sourceField, field.Get(), "I_DEFAULT", target->GetDefaultsDescr(), source,
                  noConversion, is_sql_model(target));
  paste_check_ref(target, sourceField, field.Get(), "I_RULE", target->GetRulesDescr(), source, noConversion,
                  rules);
  paste_sequence_ref(target, sourceField, field.Get(), source, noConversion, sequences);
  field->Flush();
  return field->GetId();
}

int32_t paste_entity(tDataModel* target, tDataModel* source, int32_t sourceEntityId) {
  return paste_entity(target, source, sourceEntityId, nullptr);
}

int32_t paste_entity(tDataModel* target, tDataModel* source, int32_t sourceEntityId, tPastedEntity* made) {
  tPastedEntity parts;
  tPastedEntity& pasted = made != nullptr ? *made : parts;
  pasted = tPastedEntity();
  if (target == nullptr || source == nullptr) return 0;
  tRef<tEntityDescr> sourceEntity(new_entity_by_id(source, sourceEntityId));
  if (!sourceEntity) return 0;
  const bool sourceAttached = sourceEntity->IsAttached();
  if (sourceAttached && is_sql_model(target)) return 0;
  tEntitiesDescr* entities = target->GetEntitiesDescr();
  if (entities == nullptr) return 0;

  const bool sameModel = target == source;
  const bool sameSystem = same_dbms(target, source);
  const bool targetVfp = is_vfp_model(target);
  const tString targetDbms = target->GetSetting("DBMS");

  tString name;
  tString title;
  choose_names(sourceEntity.Get(), sameSystem, targetVfp, name, title);
  name = fit_dbms_name(target, name, dbms_name_length(target, tDbmsNameKind::kEntity), sameSystem);
  name = entities->UniqueDbmsName(name, targetDbms);
  if (targetVfp) title = entities->UniqueTitle(title);

  tRef<tEntityDescr> entity(
      new tEntityDescr(target, name, title, targetDbms, sourceEntity->IsNumberBased(), false));
  if (!target->InsertObject(entity.Get())) return 0;
  const int32_t newEntityId = entity->GetId();
  if (newEntityId <= 0) return 0;

  copy_attributes(target, sourceEntity.Get(), entity.Get(), sameSystem, false, false);
  put_field_text(entity.Get(), "IMPORTED", "T");
  if (sourceAttached) {
    put_field_text(entity.Get(), "DBMS", sourceEntity->GetDbms());
    put_field_text(entity.Get(), "ATTACHED", "T");
    put_field_text(entity.Get(), "CONNECT2", field_text(sourceEntity.Get(), "CONNECT2"));
    put_field_text(entity.Get(), "UID", field_text(sourceEntity.Get(), "UID"));
  }
  if (!sameSystem && entity->IsVfp()) put_field_text(entity.Get(), "VFP_TITLE", sourceEntity->GetTitle());

  const bool rules = target_dbms_flag(target, "S_RULE");
  const bool sequences = target_dbms_flag(target, "S_SEQUENCE");
  tPasteKeyFlags flags;
  flags.indexNamesPerTable = target_dbms_flag(target, "IND_U_TAB");
  flags.storages = target_dbms_flag(target, "S_STORAGE");
  flags.tableSpaces = target_dbms_flag(target, "S_TABLESPA");

  if (!sameModel) {
    // The container number is one of the source model's: in the target it names another container
    // or none, so the pasted table goes into the target's default container (0) instead.
    if (field_long(entity.Get(), "I_DBC") != 0) put_field_long(entity.Get(), "I_DBC", 0);
    paste_tsp_ref(target, sourceEntity.Get(), entity.Get(), "I_STORAGE", target->GetStoragesDescr(), source,
                  sameSystem, flags.storages);
    paste_tsp_ref(target, sourceEntity.Get(), entity.Get(), "I_TSPACE", target->GetTableSpacesDescr(), source,
                  sameSystem, flags.tableSpaces);
  }
  entity->Flush();

  // Fields, in the source's order. Their keys, indexes and checks find each new field through
  // the map of them: two source names may fit to one name here, told apart by a counter.
  tPastedFields& pastedFields = pasted.fields;
  {
    const bool noConversion = sameSystem || sourceAttached;
    const bool numberBased = sourceEntity->IsNumberBased();
    tRef<tEntityFieldsDescr> sourceFields(source->NewEntityFieldsDescr(sourceEntityId));
    tRef<tEntityFieldsDescr> newFields(target->NewEntityFieldsDescr(newEntityId));
    if (sourceFields && newFields) {
      for (int32_t record = sourceFields->First(); record > 0; record = sourceFields->Skip(record, 1)) {
        tRef<tFieldDescr> sourceField(static_cast<tFieldDescr*>(sourceFields->GetItem(record)));
        if (!sourceField || (numberBased && sourceField->IsKey())) continue;
        const int32_t copy = paste_field(target, sourceField.Get(), newFields.Get(), noConversion, source,
                                         newEntityId, rules, sequences);
        if (copy > 0) pastedFields[sourceField->GetId()] = copy;
      }
    }
  }

  // Indexes.
  {
    const bool noConversion = sameSystem || sourceAttached;
    const bool sourceXBase = sourceEntity->IsDbfFamily();
    tRef<tEntityIndexesDescr> sourceIndexes(source->NewEntityIndexesDescr(sourceEntityId));
    tRef<tEntityIndexesDescr> newIndexes(target->NewEntityIndexesDescr(newEntityId));
    if (sourceIndexes && newIndexes) {
      for (int32_t record = sourceIndexes->First(); record > 0; record = sourceIndexes->Skip(record, 1)) {
        tRef<tIndexDescr> index(static_cast<tIndexDescr*>(sourceIndexes->GetItem(record)));
        if (!index || index->GetRelationId() != 0 || index->IsPrimary() ||
            tString(tString(index->GetIndexKey()).Trim()).IsEmpty())
          continue;
        const int32_t newIndex = paste_index(target, index.Get(), newIndexes.Get(), noConversion, source,
                                             entity.Get(), sourceXBase, pastedFields, flags);
        if (newIndex > 0) pasted.indexes[index->GetId()] = newIndex;
      }
    }
  }

  if (is_sql_model(target)) {
    tRef<tAlternatesDescr> sourceKeys(source->NewEntityAlternatesDescr(sourceEntityId));
    tRef<tAlternatesDescr> newKeys(target->NewEntityAlternatesDescr(newEntityId));
    if (sourceKeys && newKeys) {
      for (int32_t record = sourceKeys->First(); record > 0; record = sourceKeys->Skip(record, 1)) {
        tRef<tDescriptor> key(sourceKeys->GetItem(record));
        if (key)
          paste_alternate_key(target, key.Get(), newKeys.Get(), sameSystem, source, newEntityId, pastedFields,
                              flags);
      }
    }
    if (sameSystem) {
      flags.constraintNamesPerTable = target_dbms_flag(target, "CST_U_TAB");
      tRef<tConstraintsDescr> sourceChecks(source->NewEntityConstraintsDescr(sourceEntityId));
      tRef<tConstraintsDescr> newChecks(target->NewEntityConstraintsDescr(newEntityId));
      if (sourceChecks && newChecks) {
        for (int32_t record = sourceChecks->First(); record > 0; record = sourceChecks->Skip(record, 1)) {
          tRef<tDescriptor> check(sourceChecks->GetItem(record));
          if (check)
            paste_constraint(target, check.Get(), newChecks.Get(), sameSystem, source, newEntityId,
                             pastedFields, flags);
        }
      }
      paste_triggers(target, source, sourceEntityId, newEntityId);
    }
  }
  return newEntityId;
}
