// The rename of an entity carried over to the names derived from it: primary index, foreign
// indexes, surrogate key and the foreign-key fields that carry it.

#include "dictionary/core/derived_index_name.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kFreeTableNameLength = 10;

// Former and new names must pass through the same cut, or a field whose name was shortened when it
// was made would no longer match its template. Names of other tables pass unchanged.
tTmpStr cut_for(bool freeTable, const tString& name) {
  return freeTable && name.Length() > kFreeTableNameLength ? tTmpStr(tString(name.Left(kFreeTableNameLength)))
                                                           : tTmpStr(name);
}

// The index takes the new name; its title follows when it equals the present name.
void rename_index(tIndexDescr* index, const tString& newName) {
  // Title and name are compared before NAME is written, since afterwards they would differ and the
  // title would stay behind.
  if (index->GetTitle() == tStr(index->GetName())) index->PutField(newName, index->FindText("TITLE"));
  index->PutField(newName, index->FindText("NAME"));
}

// The index made from the entity's name takes the name made from the new one, fitted and made
// free among the index names it is compared with; one that fits to its present name stays.
void rename_derived_index(tDataModel* model, tIndexDescr* index, tEntityIndexesDescr* names,
                          const tString& filled, const tStr& dbms) {
  const tString fitted = fit_index_name(model, filled, dbms);
  // Without this return, a free name would be sought in a list that holds the index's own present
  // name.
  if (fitted == tStr(index->GetName())) return;
  rename_index(index, free_index_name(model, names, fitted, dbms));
}

// True when the index still has the name made from the entity's former name: as made now
// (fitted to the system) or, made before names were fitted, as the pattern filled it.
bool has_derived_name(tDataModel* model, tIndexDescr* index, const tString& filled, const tStr& dbms) {
  const tString name = index->GetName();
  return name == tStr(filled) || name == tStr(fit_index_name(model, filled, dbms));
}

// A trigger's name made from its event and the entity name by the catalog's pattern.
tTmpStr trigger_name(const tStr& event, const tStr& entityName) {
  tString name;
  format_res_string(name, IDS_AUTO_TRIGGER_NAME, event.Str(), entityName.Str());
  return tTmpStr(name);
}

// The field takes the new name; its title (the name when it has none) follows when it equals it.
void rename_field(tFieldDescr* field, const tString& newName) {
  if (field->GetTitle() == tStr(field->GetName())) field->PutField(newName, field->Column("TITLE"));
  field->PutField(newName, field->Column("NAME"));
}

}  // namespace

// Rebuilds each derived name from the former entity name and renames an object only where that
// matches its present name, so names given by hand stay. The surrogate key comes before the
// relations, because the names of the fields that carry it may contain the key's name.
void tEntityDescr::RenameDerivedObjects(const tStr& oldName, const tStr& newName) {
  const tString before = tString(oldName).Trim();
  const tString after = tString(newName).Trim();
  // A blank former name would match objects never named after this entity, and a blank new one
  // would strip the names, so either ends the work.
  if (before.IsEmpty() || after.IsEmpty()) return;
  tDataModel* model = GetModel();
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return;
  const tString dbms = GetDbms();
  const bool freeTable = IsFreeTable();

  const tString piName = dbmses->GetPiName(dbms);
  // Without a pattern RebuildPrimaryIndex uses a fixed word, which doesn't depend on the entity's
  // name, so there is nothing to rename.
  if (!piName.IsEmpty()) {
    tRef<tIndexDescr> primary(new_index_by_id(model, GetPrimaryIndexId()));
    if (primary && has_derived_name(model, primary.Get(), fill_name_template(piName, before), dbms)) {
      // The name must be free in the same scope as when the index was made: the entity's own
      // indexes or those of the whole model.
      tRef<tEntityIndexesDescr> own(dbmses->IndexNamesPerTable(dbms) ? NewIndexesDescr() : nullptr);
      tEntityIndexesDescr* names = own ? own.Get() : model->GetIndexesDescr();
      rename_derived_index(model, primary.Get(), names, fill_name_template(piName, after), dbms);
    }
  }

  // These two are set together, when the key matched its template. Otherwise both stay empty, and
  // the names of carried fields are built with an empty key name before and after.
  tString formerKeyName;
  tRef<tFieldDescr> renamedKey;
  if (IsNumberBased()) {
    tString keyTemplate;
    tString domain;
    int32_t length = 0;
    int32_t decimals = 0;
    bool autoIncrement = false;
    dbmses->GetNumerator(dbms, keyTemplate, domain, length, decimals, autoIncrement);
    // Without a template the key bears the entity's name, as AddSurrogateKey gives it, and "%s"
    // reproduces that.
    if (keyTemplate.IsEmpty()) keyTemplate = "%s";
    const tString oldKey = cut_for(freeTable, fill_name_template(keyTemplate, before));
    const tString newKey = cut_for(freeTable, fill_name_template(keyTemplate, after));
    tRef<tEntityFieldsDescr> fields(NewFieldsDescr());
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(model, record));
      if (!field->IsKey()) continue;
      if (field->GetName() == tStr(oldKey)) {
        formerKeyName = oldKey;
        // The NAME write goes through tFieldDescr::PutField, which by itself hands a key's new
        // name on to the fields migrated from it when the foreign-key template has a 'p'
        // placeholder.
        rename_field(field.Get(), newKey);
        renamedKey = field;
      }
      // Stops at the first key field whether or not it matched: just that one is considered as the
      // surrogate key.
      break;
    }
  }

  tString fkTemplate = dbmses->GetNumeratorTemplate(dbms);
  if (fkTemplate.IsEmpty()) fkTemplate = "%s";
  tString fiName = dbmses->GetFiName(dbms);
  if (fiName.IsEmpty()) fiName = "%s";
  tRef<tRelationsDescr> relations(new tRelationsDescr(model, GetId()));
  for (int32_t record = GetId() != 0 ? relations->First() : -1; record > 0;
       record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    // The foreign index belongs to the entity at the other end of the relation, so its name is
    // fitted by that entity's system. This entity's system stands in when the owner can't be
    // found.
    tRef<tIndexDescr> foreign(new_index_by_id(model, relation->GetForeignIndexId()));
    tRef<tEntityDescr> owner(foreign ? new_entity_by_id(model, foreign->GetEntityId()) : nullptr);
    const tString ownerDbms = owner ? owner->GetDbms() : dbms;
    if (foreign && has_derived_name(model, foreign.Get(), fill_name_template(fiName, before), ownerDbms)) {
      // As the relationship made it: among the child's own indexes where the model's system
      // keeps index names per table.
      tRef<tEntityIndexesDescr> own(owner && dbmses->IndexNamesPerTable(model->GetSetting("DBMS"))
                                        ? owner->NewIndexesDescr()
                                        : nullptr);
      tEntityIndexesDescr* names = own ? own.Get() : model->GetIndexesDescr();
      rename_derived_index(model, foreign.Get(), names, fill_name_template(fiName, after), ownerDbms);
    }
    // The carried fields get names from the entity through its surrogate key, so with any other
    // key just the index above is treated.
    if (!IsNumberBased()) continue;
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(relation->GetId(), model));
    // The surrogate key is a single field, so the first link of the relation leads to the field
    // that carries it.
    const int32_t first = links->First();
    if (first <= 0) continue;
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model, first));
    tRef<tFieldDescr> carried(new_field_by_id(model, link->GetFieldId()));
    tRef<tEntityDescr> child(carried ? carried->NewEntityDescr() : nullptr);
    if (!child) continue;
    // With the template "%s_%p", former name Client and key Id, the field is expected as
    // "Client_Id"; any other name is left alone.
    const tString oldCarried =
        cut_for(freeTable, format_fk_name(fkTemplate, before, child->GetName(), formerKeyName));
    if (carried->GetName() != tStr(oldCarried)) continue;
    const tString keyName = renamedKey ? renamedKey->GetName() : tTmpStr();
    rename_field(carried.Get(),
                 cut_for(freeTable, format_fk_name(fkTemplate, after, child->GetName(), keyName)));
  }

  {
    tRef<tEntTriggersDescr> triggers(new tEntTriggersDescr(model, GetId()));
    for (int32_t record = GetId() != 0 ? triggers->First() : -1; record > 0;
         record = triggers->Skip(record, 1)) {
      tRef<tEntTriggerDescr> trigger(new tEntTriggerDescr(model, record));
      const tString event = trigger->GetEvent();
      const tString name = field_text(trigger.Get(), "NAME");
      // The event is part of the name, so the expected name is built anew for each trigger.
      if (name != tStr(trigger_name(event, before))) continue;
      const tString renamed = trigger_name(event, after);
      if (field_text(trigger.Get(), "TITLE") == tStr(name))
        trigger->PutField(renamed, trigger->FindText("TITLE"));
      trigger->PutField(renamed, trigger->FindText("NAME"));
    }
  }

  {
    tRef<tProceduresDescr> procedures(new tProceduresDescr(model, GetId()));
    for (int32_t record = GetId() != 0 ? procedures->First() : -1; record > 0;
         record = procedures->Skip(record, 1)) {
      tRef<tProcedureDescr> procedure(new tProcedureDescr(model, record));
      // A procedure without a template has no pattern to compare its name with.
      if (procedure->GetTemplateId() == 0) continue;
      tRef<tDescriptor> made(model->GetProcTemplateById(procedure->GetTemplateId()));
      const tString pattern = made ? tString(field_text(made.Get(), "PROC_NAME")) : tString();
      // A pattern with more than one placeholder reads as empty: nothing is renamed by it.
      if (pattern.IsEmpty() || pattern.FindChar('%', pattern.FindChar('%') + 1) >= 0) continue;
      const tString name = field_text(procedure.Get(), "NAME");
      if (name != tStr(fill_name_template(pattern, before))) continue;
      const tString renamed = fill_name_template(pattern, after);
      if (field_text(procedure.Get(), "TITLE") == tStr(name))
        procedure->PutField(renamed, procedure->FindText("TITLE"));
      procedure->PutField(renamed, procedure->FindText("NAME"));
    }
  }

  // From here the entity is treated as the child. Its name is part of the fields it received from
  // parents only where the template has a 'c' placeholder.
  if (!name_template_has(fkTemplate, 'c')) return;
  tRef<tEntityFieldsDescr> fields(NewFieldsDescr());
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model, record));
    if (!field->IsMigrated()) continue;
    tRef<tUniFieldsDescr> links(field->NewLinksDescr());
    const int32_t first = links ? links->First() : -1;
    if (first <= 0) continue;
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model, first));
    tRef<tFieldDescr> parentField(new_field_by_id(model, link->GetParentFieldId()));
    tRef<tEntityDescr> parent(parentField ? parentField->NewEntityDescr() : nullptr);
    // The template applies to fields that carry a surrogate key, so fields from other parents keep
    // their names.
    if (!parent || !parent->IsNumberBased()) continue;
    tRef<tFieldDescr> surrogate(parent->GetSurrogateKeyField());
    const tString key = surrogate ? surrogate->GetName() : tTmpStr();
    // Now the parent's name is fixed and the renamed entity stands in the child's place. With
    // "%c_%s", parent Client and a rename from Order to Sale, "Order_Client" becomes
    // "Sale_Client".
    const tString oldCarried = cut_for(freeTable, format_fk_name(fkTemplate, parent->GetName(), before, key));
    if (field->GetName() != tStr(oldCarried)) continue;
    rename_field(field.Get(), cut_for(freeTable, format_fk_name(fkTemplate, parent->GetName(), after, key)));
  }
}
