/*
 * Maps object list kinds to the model's tables, reads and searches the rows of DDOBJ, and decides
 * which kinds a model can offer. FindObject turns a kind code and an identifier into a record
 * number, using GetKindTable except where two kinds are sought in one shared table. The set of
 * lists reads the kind codes and labels from the description of the TYPE item and keeps them in
 * typeValues_ for later calls. The availability check stands apart and works from the model's
 * settings and the flags of its database system.
 */
#include "dictionary/objects/object_type_descr.h"

#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

tObjectTypeDescr::tObjectTypeDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdObj, record) {}

// A bad kind and a miss give different answers: kind 100 gives 0, while kind 1 with an unknown
// identifier gives -1. A caller must therefore test for a record above 0, not for a nonzero one.
int32_t tObjectTypeDescr::FindObject(int32_t kind, int32_t identifier) {
  if (kind < kObjKindEntities || kind > kObjKindTableSpaces) return 0;
  tDataModel* model = GetModel();
  tTableDescr* table = nullptr;
  tRef<tTableDescr> allEntries;
  switch (kind) {
    case kObjKindRules:
    case kObjKindDefaults:
      table = model->GetChecksDescr();  // rules and defaults together
      break;
    case kObjKindStorages:
    case kObjKindTableSpaces:
      // allEntries owns the set made here and table only borrows it, so allEntries is declared
      // outside the switch to outlive the seek.
      allEntries.Reset(new tTspsDescr(model, ""));
      table = allEntries.Get();
      break;
    default:
      table = GetKindTable(kind);
      break;
  }
  if (table == nullptr) return -1;
  const int32_t record = table->SeekNumber(static_cast<double>(identifier));
  // A seek that fails may leave an error pending; it is taken here so that a plain miss is not met
  // later as a failure.
  last_error().Take();
  return record > 0 ? record : -1;
}

tTableDescr* tObjectTypeDescr::GetKindTable(int32_t kind) {
  tDataModel* model = GetModel();
  switch (kind) {
    case kObjKindEntities:
      return model->GetEntitiesDescr();
    case kObjKindFields:
      return model->GetFieldsDescr();
    case kObjKindIndexes:
      return model->GetIndexesDescr();
    case kObjKindRelations:
      return model->GetRelationsDescr();
    case kObjKindViews:
      return model->GetLogViewsDescr();
    case kObjKindAlternateKeys:
      return model->GetAlternatesDescr();
    case kObjKindTriggers:
      return model->GetEntTriggersDescr();
    case kObjKindConstraints:
      return model->GetConstraintsDescr();
    case kObjKindDomains:
      return model->GetDomainsDescr();
    case kObjKindProcedures:
      return model->GetProceduresDescr();
    case kObjKindRules:
      return model->GetRulesDescr();
    case kObjKindDefaults:
      return model->GetDefaultsDescr();
    case kObjKindConnections:
      return model->GetConnectionsDescr();
    case kObjKindStorages:
      return model->GetStoragesDescr();
    case kObjKindTableSpaces:
      return model->GetTableSpacesDescr();
    default:
      return nullptr;
  }
}

tObjectsTypeDescr::tObjectsTypeDescr(tDataModel* model, int32_t kind)
    : tObjectTableDescr(model, kDdObj, "DDOBJTYP", "TYPE", kind, "DDOBJTYP", "DDOBJTYP") {}

tDescriptor* tObjectsTypeDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tObjectTypeDescr(GetModel(), record);
}

int32_t tObjectsTypeDescr::Append() {
  // A plain row: the kind's key is not written, even on the object of one kind.
  return append_object_row(this, GetModel(), {.idKind = ID_OBJ, .withDefaults = true},
                           [this] { return tTableDescr::Append(); });
}

int32_t tObjectsTypeDescr::FindName(const tStr& name) {
  if (TagName().Compare("DDOBJTYP") != 0) return -1;
  const tString key = tString(tString(name).Trim()).Upper();
  const int32_t record = SeekText(key);
  last_error().Take();
  if (record <= 0) return -1;
  // The name of the row found is compared in full, upper-cased like the key, before its record is
  // accepted.
  tRef<tDescriptor> row(GetItem(record));
  return object_upper_text(row.Get(), "NAME").Compare(key) == 0 ? record : -1;
}

void tObjectsTypeDescr::LoadTypeValues() {
  if (!typeValues_.IsEmpty()) return;
  // Record 0 is enough: the values belong to the description of the TYPE item, not to a stored
  // row. If they turn out empty, the next call tries again.
  tRef<tDescriptor> row(new tObjectTypeDescr(GetModel(), 0));
  tRef<tDescriptor> meta(row->GetItem(row->FindText("TYPE")));
  if (meta) typeValues_ = object_text(meta.Get(), "VALUES");
}

tTmpStr tObjectsTypeDescr::GetTypeValues() {
  LoadTypeValues();
  return tTmpStr(typeValues_);
}

tTmpStr tObjectsTypeDescr::GetTypeLabel(int32_t kind) {
  LoadTypeValues();
  const tStrStr values(typeValues_);
  // Codes stand at odd places with their label right after, and the bound keeps entry + 1 inside
  // the list. With "1|Entities|2|Fields" and kind 2, entry 3 matches and field 4 is returned.
  for (int32_t entry = 1; entry < values.Count(); entry += 2) {
    if (values.Field(entry).Trim().ToLong() == kind) return tTmpStr(tString(values.Field(entry + 1)));
  }
  return tTmpStr();
}

bool object_list_kind_available(tDataModel* model, int32_t kind) {
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  if (kind == kObjKindConnections) return settings != nullptr && settings->IsVfp();
  switch (kind) {
    case kObjKindAlternateKeys:
    case kObjKindTriggers:
    case kObjKindProcedures:
    case kObjKindDefaults:
    case kObjKindConstraints:
    case kObjKindRules:
    case kObjKindStorages:
    case kObjKindTableSpaces:
      break;
    // Kinds without a condition are available even when the model or its settings are null.
    default:
      return true;
  }
  if (settings == nullptr || !settings->IsSqlModel()) return false;
  if (kind == kObjKindAlternateKeys || kind == kObjKindTriggers || kind == kObjKindProcedures ||
      kind == kObjKindDefaults)
    return true;
  // settings is not null from here on, which also means that model is not null.
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  if (systems == nullptr) return false;
  tRef<tDbmsDescr> system(systems->GetDbmsDescr(settings->GetDbms()));
  if (!system) return false;
  switch (kind) {
    case kObjKindConstraints:
      return system->HasMCheck();
    case kObjKindRules:
      // Rules are refused only for a system that has HasMCheck without SupportsRules.
      return !system->HasMCheck() || system->SupportsRules();
    case kObjKindStorages:
      return system->Flag("S_STORAGE");
    default:  // table spaces
      return system->Flag("S_TABLESPA");
  }
}
