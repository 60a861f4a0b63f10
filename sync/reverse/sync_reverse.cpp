// The reverse side of a synchronisation: the flagged objects read again and imported. See
// sync/reverse/sync_reverse.h for the run's order.
//
// Catalog lookups compare trimmed, upper-cased names; tables also ignore an owner prefix of the
// catalog's names. A model object the tree names by its IDENTIFIER is looked for under its name,
// then under its physical name (PH_NAME, else the name); an object the model lacks under the
// tree's name. What cannot be found is passed over without a message.

#include "sync/reverse/sync_reverse.h"

#include <memory>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/path.h"
#include "odbc/import/import_code_objects.h"
#include "odbc/import/import_domains.h"
#include "odbc/import/import_entity.h"
#include "odbc/import/import_indexes.h"
#include "odbc/import/import_relations.h"
#include "odbc/import/import_triggers.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsProgressStep = 32443;  // "Reverse Engineering %s %s"
constexpr int32_t kPlaceEntity = 1;
constexpr int32_t kPlaceView = 12;

// A catalog list read at most once per run: `read` tells a list that could not be read (null)
// from one not asked for yet.
template <class T>
struct tCached {
  bool read = false;
  tRef<T> list;

  template <class Reader>
  T* Get(Reader reader) {
    if (!read) {
      read = true;
      list.Reset(reader());
    }
    return list.Get();
  }
  void Release() {
    read = false;
    list.Reset(nullptr);
  }
};

// The physical name a model object is looked for under: PH_NAME, else its name.
tTmpStr physical_name(tDescriptor* record, const char* nameField) {
  const tString physical = field_text(record, "PH_NAME");
  return physical.IsEmpty() ? field_text(record, nameField) : tTmpStr(physical);
}

// The position of the catalog item of a model object (by name, else physical name) or, without a
// record, of the tree's name; 0 when none.
int32_t find_item(tOdbcItemList* list, tDescriptor* record, const char* nameField, const tStr& treeName) {
  if (list == nullptr) return 0;
  if (record == nullptr) return list->FindByName(treeName);
  const int32_t position = list->FindByName(field_text(record, nameField));
  return position > 0 ? position : list->FindByName(physical_name(record, nameField));
}

// The same for a table, whose catalog names may carry an owner prefix.
int32_t find_table(tOdbcTableList* tables, tDescriptor* entity, const tStr& treeName) {
  if (tables == nullptr) return 0;
  if (entity == nullptr) return tables->FindTable(treeName, false);
  const int32_t position = tables->FindTable(field_text(entity, "NAME"), false);
  return position > 0 ? position : tables->FindTable(physical_name(entity, "NAME"), false);
}

// A copy of the catalog list without the items the model's records stand for (by name, else by
// physical name), so that the run's cached list stays whole for the single-object importers.
template <class List>
tRef<List> missing_items(List* items, tTableDescr* records, const char* nameField) {
  tRef<List> left(new List);
  for (int32_t position = 1; position <= items->Count(); ++position) left->Add(items->Item(position));
  if (records == nullptr) return left;
  for (int32_t record = records->First(); record > 0 && left->Count() > 0;
       record = records->Skip(record, 1)) {
    tRef<tDescriptor> row(records->GetItem(record));
    if (!row) continue;
    const int32_t position = find_item(left.Get(), row.Get(), nameField, "");
    if (position > 0) left->RemoveAt(position);
  }
  return left;
}

int32_t percent_of(int32_t position, int32_t total) {
  return total > 0 ? static_cast<int32_t>(static_cast<int64_t>(position) * 100 / total) : 0;
}

bool dbms_flag(tDataModel* model, const char* column) {
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  if (systems == nullptr) return false;
  tRef<tDbmsDescr> dbms(systems->GetDbmsDescr(model->GetSetting("DBMS")));
  return dbms ? dbms->Flag(column) : false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tSyncReverseCatalog

tSyncReverseCatalog::tSyncReverseCatalog(tOdbcObj* odbc, const tStr& connection, const tStr& dbms)
    : odbc_(odbc), connection_(connection), dbms_(dbms) {}

tOdbcTableList* tSyncReverseCatalog::Tables(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetTables(connection_, dbms_, "", owner) : nullptr;
}

tOdbcColList* tSyncReverseCatalog::Columns(const tStr& tableName) {
  if (odbc_ == nullptr) return nullptr;
  tOdbcColList* columns = odbc_->GetColumns(tableName, connection_, dbms_, "");
  // As the comparison reads them, so that an imported column compares equal afterwards.
  if (columns != nullptr) odbc_->LearnCounterFlags(tableName, connection_, columns);
  return columns;
}

tOdbcTypeList* tSyncReverseCatalog::TypeInfo() {
  return odbc_ != nullptr ? odbc_->GetTypeInfo(connection_) : nullptr;
}

tOdbcColList* tSyncReverseCatalog::Domains(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetDomains(connection_, dbms_, owner, "") : nullptr;
}

tOdbcCodeObjectList* tSyncReverseCatalog::Rules(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetRules(connection_, dbms_, owner, "", "") : nullptr;
}

tOdbcCodeObjectList* tSyncReverseCatalog::Defaults(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetDefaults(connection_, dbms_, owner, "", "") : nullptr;
}

tOdbcCodeObjectList* tSyncReverseCatalog::Views(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetViews(connection_, dbms_, owner, "", "") : nullptr;
}

tOdbcCodeObjectList* tSyncReverseCatalog::Procedures(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetProcedures(connection_, dbms_, owner, "", "") : nullptr;
}

tOdbcItemList* tSyncReverseCatalog::Sequences(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetSequences(connection_, dbms_, owner, "") : nullptr;
}

tOdbcItemList* tSyncReverseCatalog::TableSpaces(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetTableSpaces(connection_, dbms_, "", owner) : nullptr;
}

tOdbcItemList* tSyncReverseCatalog::Storages(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetStorages(connection_, dbms_, "", owner) : nullptr;
}

tOdbcObjectTypeList* tSyncReverseCatalog::ObjectTypes(const tStr& owner) {
  return odbc_ != nullptr ? odbc_->GetObjectTypes(connection_, dbms_, owner, "") : nullptr;
}

tOdbcObjectTypeElementList* tSyncReverseCatalog::TypeAttributes(const tStr& owner, const tStr& typeName) {
  return odbc_ != nullptr ? odbc_->GetObjectTypeAttributes(connection_, dbms_, owner, typeName) : nullptr;
}

tOdbcObjectTypeElementList* tSyncReverseCatalog::TypeMethods(const tStr& owner, const tStr& typeName) {
  return odbc_ != nullptr ? odbc_->GetObjectTypeMethods(connection_, dbms_, owner, typeName) : nullptr;
}

tOdbcTriggerList* tSyncReverseCatalog::Triggers(const tStr& tableName) {
  return odbc_ != nullptr ? odbc_->GetTriggers(tableName, connection_, dbms_, "") : nullptr;
}

tOdbcConstraintList* tSyncReverseCatalog::Checks(const tStr& tableName) {
  return odbc_ != nullptr ? odbc_->GetConstraints(tableName, connection_, dbms_, "") : nullptr;
}

tOdbcRelList* tSyncReverseCatalog::ForeignKeys(const tStr& tableName) {
  return odbc_ != nullptr ? odbc_->GetForeignKeys(tableName, connection_, dbms_, false, "") : nullptr;
}

tOdbcIndexList* tSyncReverseCatalog::Indexes(const tStr& tableName) {
  return odbc_ != nullptr ? odbc_->GetIndexes(tableName, connection_, dbms_, true, "") : nullptr;
}

// ---------------------------------------------------------------------------------------------
// tSyncReverse

struct tSyncReverse::tCache {
  tCached<tOdbcTableList> tables;
  tCached<tOdbcColList> domains;
  tCached<tOdbcTypeList> types;
  tCached<tOdbcObjectTypeList> userTypes;
  tCached<tOdbcCodeObjectList> rules;
  tCached<tOdbcCodeObjectList> defaults;
  tCached<tOdbcCodeObjectList> views;
  tCached<tOdbcCodeObjectList> procedures;
  tCached<tOdbcItemList> sequences;
  tCached<tOdbcItemList> tableSpaces;
  tCached<tOdbcItemList> storages;
  int32_t percent = 0;  // the progress position of the object being imported
};

tSyncReverse::tSyncReverse(tSyncSession& session, tErd* diagram, tSyncReverseCatalog* catalog)
    : session_(session), model_(session.params.model), diagram_(diagram), catalog_(catalog) {
  if (catalog_ == nullptr) {
    const tString dbms = model_ != nullptr ? tString(model_->GetSetting("DBMS")) : tString();
    ownCatalog_ = std::make_unique<tSyncReverseCatalog>(session.params.odbc, session.params.connection, dbms);
    catalog_ = ownCatalog_.get();
  }
  cache_ = std::make_unique<tCache>();
}

tSyncReverse::~tSyncReverse() = default;

void tSyncReverse::ReleaseCache() {
  cache_ = std::make_unique<tCache>();
}

void tSyncReverse::ReverseImportFlagged() {
  objects_.RemoveAll();
  placeIds_.Clear();
  placeKinds_.Clear();
  tOdbcSync* tree = session_.Tree();
  if (model_ == nullptr || tree == nullptr) return;
  const tString table = tResStr(IDS_DDL_TABLE);
  bool hasTable = false;
  for (int32_t position = 1; position <= tree->ChildCount(); ++position) {
    if (session_.Action(position) != Import) continue;
    tSyncObject* node = tree->Child(position);
    if (node == nullptr) continue;
    const tString kind = kind_template_keyword(node->kind);
    objects_.Add(new tSyncReverseObject(node->name, kind, node->objectId));
    if (kind == table) hasTable = true;
  }
  if (objects_.Count() == 0) return;

  tDataModelAgent* agent = model_->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(IDS_REVERSE_ENGINEER));
  session_.userTypesImported = false;
  session_.keyAttributesChanged = false;
  exhausted_ = -1;
  ReleaseCache();

  if (hasTable) {
    if (dbms_flag(model_, "S_RULE")) ImportMissingRules();
    if (dbms_flag(model_, "S_DEFAULT")) ImportMissingDefaults();
    if (dbms_flag(model_, "S_DOMAIN")) ImportMissingDomains();
    if (dbms_flag(model_, "S_TABLESPA")) ImportMissingTableSpaces();
    if (dbms_flag(model_, "S_STORAGE")) ImportMissingStorages();
    if (dbms_flag(model_, "S_TYPE_OBJ")) ImportMissingUserTypes();
    if (dbms_flag(model_, "S_SEQUENCE")) ImportMissingSequences();
  }

  const int32_t total = objects_.Count();
  const tString domain = tResStr(IDS_DDL_DOMAIN);
  const tString userType = tResStr(IDS_DDL_DATATYPE);
  const tString rule = tResStr(IDS_DDL_RULE);
  const tString defaultKind = tResStr(IDS_DDL_DEFAULT);
  const tString view = tResStr(IDS_DDL_VIEW);
  const tString procedure = tResStr(IDS_DDL_PROCEDURE);
  const tString function = tResStr(IDS_DDL_FUNCTION);
  const tString sequence = tResStr(IDS_DDL_SEQUENCE);
  for (int32_t position = 1; position <= total; ++position) {
    tSyncReverseObject* object = objects_.At(position);
    cache_->percent = percent_of(position, total);
    if (agent != nullptr) {
      tString step;
      format_res_string(step, kIdsProgressStep, object->kind, object->name);
      agent->StepProgress(step, cache_->percent);
    }
    const tString& kind = object->kind;
    if (kind == table)
      ReverseTable(object);
    else if (kind == domain)
      ReverseDomain(object);
    else if (kind == userType)
      ReverseUserType(object);
    else if (kind == rule)
      ReverseRule(object);
    else if (kind == defaultKind)
      ReverseDefault(object);
    else if (kind == view)
      ReverseView(object);
    else if (kind == procedure || kind == function)
      ReverseProcedure(object);
    else if (kind == sequence)
      ReverseSequence(object);
  }
  // Foreign keys and indexes once every table of the run is in the model.
  for (int32_t position = 1; position <= total; ++position) {
    tSyncReverseObject* object = objects_.At(position);
    if (object->kind == table) ReverseTableLinks(object, percent_of(position, total));
  }
  if (agent != nullptr) agent->EndProgress();
  ReleaseCache();
  if (exhausted_ >= 0) show_warning_box(identifier_limit_message(exhausted_));

  if (placeIds_.Count() > 0)
    if (tErdAgent* erdAgent = erd_agent_of(model_))
      erdAgent->PlaceObjects(diagram_, &placeIds_, &placeKinds_, false, false);
  if (session_.keyAttributesChanged) model_->UpdatePkObjAttrs();
  if (agent != nullptr) agent->ApplyChanges();
}

// ---------------------------------------------------------------------------------------------
// Tables

void tSyncReverse::ReverseTable(tSyncReverseObject* object) {
  if (model_ == nullptr || object == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcTableList* tables = cache_->tables.Get([&] { return catalog_->Tables(owner); });
  tOdbcColList* domains = cache_->domains.Get([&] { return catalog_->Domains(owner); });
  tOdbcTypeList* types = cache_->types.Get([&] { return catalog_->TypeInfo(); });
  tRef<tEntityDescr> entity;
  if (object->modelId > 0) {
    tRef<tDescriptor> found(model_->GetEntityById(object->modelId));
    if (auto* record = dynamic_cast<tEntityDescr*>(found.Get())) entity.Reset(record);
  }
  const int32_t position = find_table(tables, entity.Get(), object->name);
  if (position == 0) return;
  auto* table = static_cast<tOdbcTable*>(tables->Item(position));
  const tString tableName = table->Name;
  tRef<tOdbcColList> columns(catalog_->Columns(tableName));
  if (!columns) return;

  // A table the model has too few identifiers left for is not taken at all, rather than as an
  // entity short of its last fields.
  const tImportNeeds needs = import_entity_needs(model_, entity.Get(), columns.Get());
  const int32_t shortKind = !identifiers_left(model_, ID_ENT, needs.entities) ? ID_ENT
                            : !identifiers_left(model_, ID_FLD, needs.fields) ? ID_FLD
                                                                              : -1;
  if (shortKind >= 0) {
    if (exhausted_ < 0) exhausted_ = shortKind;
    object->leftOut = true;
    tString message;
    message_line(format_res_string(message, IDS_REVERSE_FIELDS_FAILED, strip_owner_prefix(tableName),
                                   identifier_limit_message(shortKind)));
    return;
  }
  tEntityImportArgs args;
  args.importDbms = model_->GetSetting("DBMS");
  args.types = types;
  args.domains = domains;
  int32_t entityId = 0;
  if (entity) {
    entityId =
        import_entity_fields(model_, entity.Get(), strip_owner_prefix(tableName), table, columns.Get(), args);
  } else {
    entityId = import_entity(model_, tableName, table, columns.Get(), args);
    if (entityId > 0) {
      placeIds_.Push(entityId);
      placeKinds_.Push(kPlaceEntity);
    }
  }
  if (entityId <= 0) return;
  object->modelId = entityId;
  tRef<tOdbcTriggerList> triggers(catalog_->Triggers(tableName));
  if (triggers) import_triggers(model_, entityId, triggers.Get(), cache_->percent, tableName);
  tRef<tOdbcConstraintList> checks(catalog_->Checks(tableName));
  if (checks) import_constraints(model_, entityId, checks.Get(), cache_->percent, tableName);
  if (tDataModelAgent* agent = model_->GetAgent()) agent->OnEntityChanged(entityId);
}

void tSyncReverse::ReverseTableLinks(tSyncReverseObject* object, int32_t percent) {
  if (model_ == nullptr || object == nullptr || object->modelId <= 0 || object->leftOut) return;
  tRef<tDescriptor> entity(model_->GetEntityById(object->modelId));
  if (!entity) return;
  const tString owner = session_.params.owner;
  tOdbcTableList* tables = cache_->tables.Get([&] { return catalog_->Tables(owner); });
  const int32_t position = find_table(tables, entity.Get(), "");
  if (position == 0) return;
  const tString tableName = tables->Item(position)->Name;
  tRef<tOdbcRelList> keys(catalog_->ForeignKeys(tableName));
  for (int32_t n = 1; keys && n <= keys->Count(); ++n)
    import_relationship(model_, static_cast<tOdbcRelation*>(keys->Item(n)), percent, catalog_->Connection(),
                        false, &exhausted_);
  tRef<tOdbcIndexList> indexes(catalog_->Indexes(tableName));
  if (indexes)
    import_indexes(model_, object->modelId, indexes.Get(), percent, strip_owner_prefix(tableName), false,
                   &exhausted_);
}

// ---------------------------------------------------------------------------------------------
// The other kinds, one object at a time

void tSyncReverse::ReverseDomain(tSyncReverseObject* object) {
  if (model_ == nullptr || object == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcColList* domains = cache_->domains.Get([&] { return catalog_->Domains(owner); });
  if (domains == nullptr) return;
  tRef<tDescriptor> record(object->modelId > 0 ? model_->GetDomainById(object->modelId) : nullptr);
  const int32_t position = find_item(domains, record.Get(), "D_NAME", object->name);
  if (position > 0) import_domain(model_, static_cast<tOdbcColumn*>(domains->Item(position)));
}

void tSyncReverse::ReverseRule(tSyncReverseObject* object) {
  ReverseRuleDefault(object, false);
}

void tSyncReverse::ReverseDefault(tSyncReverseObject* object) {
  ReverseRuleDefault(object, true);
}

void tSyncReverse::ReverseRuleDefault(tSyncReverseObject* object, bool isDefault) {
  if (model_ == nullptr || object == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcCodeObjectList* items = isDefault ? cache_->defaults.Get([&] { return catalog_->Defaults(owner); })
                                         : cache_->rules.Get([&] { return catalog_->Rules(owner); });
  if (items == nullptr) return;
  tRef<tDescriptor> record(object->modelId > 0 ? model_->GetCheckById(object->modelId) : nullptr);
  const int32_t position = find_item(items, record.Get(), "NAME", object->name);
  if (position > 0)
    import_rule_default(model_, static_cast<tOdbcCodeObject*>(items->Item(position)), isDefault);
}

void tSyncReverse::ReverseProcedure(tSyncReverseObject* object) {
  if (model_ == nullptr || object == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcCodeObjectList* items = cache_->procedures.Get([&] { return catalog_->Procedures(owner); });
  if (items == nullptr) return;
  tRef<tDescriptor> record(object->modelId > 0 ? model_->GetProcedureById(object->modelId) : nullptr);
  const int32_t position = find_item(items, record.Get(), "NAME", object->name);
  if (position > 0) import_procedure(model_, static_cast<tOdbcCodeObject*>(items->Item(position)));
}

void tSyncReverse::ReverseView(tSyncReverseObject* object) {
  if (model_ == nullptr || object == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcCodeObjectList* items = cache_->views.Get([&] { return catalog_->Views(owner); });
  if (items == nullptr) return;
  tRef<tDescriptor> record(object->modelId > 0 ? model_->GetLogViewById(object->modelId) : nullptr);
  const int32_t position = find_item(items, record.Get(), "V_NAME", object->name);
  if (position == 0) return;
  bool created = false;
  const int32_t viewId =
      import_view(model_, static_cast<tOdbcCodeObject*>(items->Item(position)), created, true);
  if (viewId <= 0) return;
  if (created) {
    placeIds_.Push(viewId);
    placeKinds_.Push(kPlaceView);
  } else if (tDataModelAgent* agent = model_->GetAgent()) {
    agent->OnViewChanged(viewId);
  }
}

void tSyncReverse::ReverseSequence(tSyncReverseObject* object) {
  if (model_ == nullptr || object == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcItemList* items = cache_->sequences.Get([&] { return catalog_->Sequences(owner); });
  if (items == nullptr) return;
  tRef<tDescriptor> record(object->modelId > 0 ? model_->GetSequenceById(object->modelId) : nullptr);
  const int32_t position = find_item(items, record.Get(), "NAME", object->name);
  if (position > 0) import_sequence(model_, items->Item(position));
}

void tSyncReverse::ReverseUserType(tSyncReverseObject* object) {
  if (model_ == nullptr || object == nullptr) return;
  if (!session_.userTypesImported) ImportMissingUserTypes();
  // A type the model lacked came in with the bulk import.
  if (object->modelId <= 0) return;
  const tString owner = session_.params.owner;
  tOdbcObjectTypeList* types = cache_->userTypes.Get([&] { return catalog_->ObjectTypes(owner); });
  if (types == nullptr) return;
  tRef<tDescriptor> record(model_->GetDataObjectTypeById(object->modelId));
  const int32_t position = find_item(types, record.Get(), "NAME", object->name);
  if (position == 0) return;
  auto* type = static_cast<tOdbcObjectType*>(types->Item(position));
  tRef<tOdbcObjectTypeElementList> elements(TypeElements(type->Name));
  if (import_object_type(model_, type, elements.Get())) session_.keyAttributesChanged = true;
}

tOdbcObjectTypeElementList* tSyncReverse::TypeElements(const tStr& typeName) {
  auto* elements = new tOdbcObjectTypeElementList;
  const tString owner = session_.params.owner;
  for (const bool methods : {false, true}) {
    tRef<tOdbcObjectTypeElementList> part(methods ? catalog_->TypeMethods(owner, typeName)
                                                  : catalog_->TypeAttributes(owner, typeName));
    for (int32_t n = 1; part && n <= part->Count(); ++n) elements->Add(part->Item(n));
  }
  return elements;
}

// ---------------------------------------------------------------------------------------------
// What the model lacks, in bulk

void tSyncReverse::ImportMissingRules() {
  ImportMissingRuleDefaults(false);
}

void tSyncReverse::ImportMissingDefaults() {
  ImportMissingRuleDefaults(true);
}

void tSyncReverse::ImportMissingRuleDefaults(bool isDefault) {
  if (model_ == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcCodeObjectList* items = isDefault ? cache_->defaults.Get([&] { return catalog_->Defaults(owner); })
                                         : cache_->rules.Get([&] { return catalog_->Rules(owner); });
  if (items == nullptr) return;
  tRef<tOdbcCodeObjectList> left =
      missing_items(items, isDefault ? model_->GetDefaultsDescr() : model_->GetRulesDescr(), "NAME");
  for (int32_t position = 1; position <= left->Count(); ++position)
    import_rule_default(model_, static_cast<tOdbcCodeObject*>(left->Item(position)), isDefault);
}

void tSyncReverse::ImportMissingDomains() {
  if (model_ == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcColList* domains = cache_->domains.Get([&] { return catalog_->Domains(owner); });
  if (domains == nullptr) return;
  tRef<tOdbcColList> left = missing_items(domains, model_->GetDomainsDescr(), "D_NAME");
  for (int32_t position = 1; position <= left->Count(); ++position)
    import_domain(model_, static_cast<tOdbcColumn*>(left->Item(position)));
}

void tSyncReverse::ImportMissingTableSpaces() {
  ImportMissingStorageItems('P');
}

void tSyncReverse::ImportMissingStorages() {
  ImportMissingStorageItems('G');
}

void tSyncReverse::ImportMissingStorageItems(char kind) {
  if (model_ == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcItemList* items = kind == 'P' ? cache_->tableSpaces.Get([&] { return catalog_->TableSpaces(owner); })
                                     : cache_->storages.Get([&] { return catalog_->Storages(owner); });
  if (items == nullptr) return;
  const char type[2] = {kind, '\0'};
  tRef<tTspsDescr> records(new tTspsDescr(model_, type));
  tRef<tOdbcItemList> left = missing_items(items, records.Get(), "NAME");
  for (int32_t position = 1; position <= left->Count(); ++position)
    import_storage_item(model_, left->Item(position), kind);
}

void tSyncReverse::ImportMissingSequences() {
  if (model_ == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcItemList* items = cache_->sequences.Get([&] { return catalog_->Sequences(owner); });
  if (items == nullptr) return;
  tRef<tOdbcItemList> left = missing_items(items, model_->GetSequencesDescr(), "NAME");
  for (int32_t position = 1; position <= left->Count(); ++position)
    import_sequence(model_, left->Item(position));
}

void tSyncReverse::ImportMissingUserTypes() {
  if (model_ == nullptr) return;
  const tString owner = session_.params.owner;
  tOdbcObjectTypeList* types = cache_->userTypes.Get([&] { return catalog_->ObjectTypes(owner); });
  if (types == nullptr) return;
  tRef<tOdbcObjectTypeList> left = missing_items(types, model_->GetDataObjectsTypeDescr(), "NAME");
  // Every type is named first, so that the types may refer to one another.
  for (int32_t position = 1; position <= left->Count(); ++position)
    declare_object_type(model_, left->Item(position)->Name);
  for (int32_t position = 1; position <= left->Count(); ++position) {
    auto* type = static_cast<tOdbcObjectType*>(left->Item(position));
    tRef<tOdbcObjectTypeElementList> elements(TypeElements(type->Name));
    if (import_object_type(model_, type, elements.Get())) session_.keyAttributesChanged = true;
  }
  session_.userTypesImported = true;
}
