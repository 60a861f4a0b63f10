// The synchronisation run and one pass of it. The run asks the user what takes part, derives the
// options once, and repeats passes while the user asks to check again; a pass reads the tables
// of the connection once, walks the chosen entities beside them and collects the tables the
// model lacks. The tree of a pass lives in the run's session, which the synchronisation dialog
// shows; the session releases it when the next pass starts or the run ends.
//
// A table is compared with its columns, keys, indexes, checks, triggers and foreign keys. The
// other kinds (table spaces, sequences, defaults, rules, domains, user types, procedures and
// views) are compared in their own files under compare/.

#include "sync/sync_run.h"

#include <cmath>
#include <unordered_set>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/descriptor.h"
#include "foundation/name_template.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/member_names.h"
#include "sync/compare/rename_data.h"
#include "sync/compare/sync_problems.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsProgressTitle = 32415;  // "Synchronization Check"
constexpr uint32_t kIdsProgressStep = 32416;   // "Checking %s %s"

std::string name_key(const tStr& name) {
  return std::string(upper_trimmed(name).Str());
}

// The records of a model's table, 0 for a missing table or an unknown count.
int32_t record_count(tTableDescr* records) {
  if (records == nullptr) return 0;
  const int32_t count = records->Count();
  return count > 0 ? count : 0;
}

// The physical name an entity's table is looked for under: PH_NAME, or NAME when it is empty.
tTmpStr physical_name(tDescriptor* entity) {
  const tString physical = field_text(entity, "PH_NAME");
  return physical.IsEmpty() ? field_text(entity, "NAME") : tTmpStr(physical);
}

// A table's name without its owner prefix (the text after the first ".").
tTmpStr name_after_owner(const tString& name) {
  const int32_t dot = name.FindChar('.');
  return dot >= 0 ? tTmpStr(name.Mid(dot + 1)) : tTmpStr(name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tSyncTableIndex

tSyncTableIndex::tSyncTableIndex(tOdbcTableList* tables) : tables_(tables) {
  if (tables_ == nullptr) return;
  for (int32_t position = 1; position <= tables_->Count(); ++position) {
    tOdbcItem* item = tables_->Item(position);
    if (item != nullptr) byName_[name_key(item->Name)].push_back(position);
  }
}

tOdbcTable* tSyncTableIndex::Find(const tStr& name) const {
  const std::vector<int32_t>* positions = Positions(name);
  if (positions == nullptr) return nullptr;
  return static_cast<tOdbcTable*>(tables_->Item(positions->front()));
}

tOdbcTable* tSyncTableIndex::FindEntityTable(const tStr& name, const tStr& physicalName) const {
  if (tOdbcTable* table = Find(name)) return table;
  return Find(physicalName);
}

const std::vector<int32_t>* tSyncTableIndex::Positions(const tStr& name) const {
  const auto found = byName_.find(name_key(name));
  return found == byName_.end() ? nullptr : &found->second;
}

// ---------------------------------------------------------------------------------------------
// The run's options

bool sync_selection_has_work(const tSyncSelection& selection) {
  return !selection.entityIds.empty() || selection.checkMissingObjects || selection.procedures ||
         selection.views || selection.domains || selection.rules || selection.defaults ||
         selection.tableSpaces || selection.sequences;
}

void fill_sync_params(tDataModel* model, const tSyncSelection& selection, tOdbcSyncParam& params) {
  params.model = model;
  const tString owner = upper_trimmed(selection.owner);
  params.owner =
      owner.IsEmpty() || owner == tStr("<ALL>") ? tString("%") : tString(tString(selection.owner).Trim());
  params.entityIds = selection.entityIds;
  params.entityCount = static_cast<int32_t>(selection.entityIds.size());

  tRef<tDbmsDescr> dbms;
  if (tDbmsesDescr* systems = model->GetDbmsesDescr())
    dbms.Reset(systems->GetDbmsDescr(model->GetSetting("DBMS")));
  const auto flag = [&](const char* column) { return dbms ? dbms->Flag(column) : false; };
  const auto flagUnlessF = [&](const char* column) { return dbms ? dbms->FlagUnlessF(column) : false; };

  params.checkMissingObjects = selection.checkMissingObjects;
  params.compareDefaults = selection.defaults;
  params.compareDomains = selection.domains && flag("S_DOMAIN");
  params.compareRules = selection.rules;
  params.compareUserTypes = selection.domains && flag("S_TYPE_OBJ");
  params.compareTriggers = selection.triggers;
  params.compareProcedures = selection.procedures;
  params.compareViews = selection.views;
  params.compareSequences = selection.sequences;
  params.compareTableSpaces = selection.tableSpaces;
  params.checkMissingTriggers = selection.missingTriggers;
  params.hasRules = flag("S_RULE");
  params.hasDefaults = flag("S_DEFAULT");
  params.hasStorage = flag("S_STORAGE");
  params.hasTableSpaces = flag("S_TABLESPA");
  params.hasDomains = flag("S_DOMAIN");
  params.hasObjectTypes = flag("S_TYPE_OBJ");
  params.hasVirtualFields = flag("S_VIRTUAL");
  params.noAlternateKeyOrder = flag("NO_AK_ORD");
  params.hasTriggers = flagUnlessF("F_TRIGGER");
  params.triggerEventsUnchecked = dbms ? dbms->Text("TRG_CHK_EV").Str()[0] == 'F' : false;
  params.hasRestrict = flagUnlessF("A_RESTRICT");
  params.checkMissingForeignKeys = selection.missingForeignKeys;
  params.caseSensitiveCode = selection.caseSensitiveCode;

  int32_t total = params.entityCount;
  if (params.compareProcedures) total += record_count(model->GetProceduresDescr());
  if (params.compareViews) total += record_count(model->GetLogViewsDescr());
  if (params.compareDomains) total += record_count(model->GetDomainsDescr());
  if (params.compareUserTypes) total += record_count(model->GetDataObjectsTypeDescr());
  if (params.compareDefaults) total += record_count(model->GetDefaultsDescr());
  if (params.compareRules) total += record_count(model->GetRulesDescr());
  if (params.compareSequences) total += record_count(model->GetSequencesDescr());
  if (params.compareTableSpaces) total += record_count(model->GetTableSpacesDescr());
  params.progressTotal = total;
}

void tSyncRunHost::ConnectionLost(const tStr& message) {
  show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, tResStr(IDS_PRODUCT_NAME), "%s",
                   tString(message).Str());
}

tOdbcTableList* tSyncRunHost::ReadTables(tOdbcObj* odbc, const tStr& connection, const tStr& dbms,
                                         const tStr& owner) {
  return odbc != nullptr ? odbc->GetTables(connection, dbms, "", owner) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The run

void tDataModel::SynchronizeWithDatabase(tOdbcObj* odbc, const tStr& connection, tErd* diagram,
                                         tSyncRunHost* host) {
  if (host == nullptr) return;
  tSyncSelection selection;
  if (!host->AskSelection(this, diagram, selection)) return;
  if (!sync_selection_has_work(selection)) return;
  if (tErdAgent* agent = erd_agent_of(this);
      agent != nullptr && !agent->AutoCheckIntegrity(selection.views)) {
    host->ShowMessages();
    return;
  }

  tSyncSession session(this);
  tOdbcSyncParam& params = session.params;
  fill_sync_params(this, selection, params);
  params.odbc = odbc;
  params.connection = connection;
  CurrentOwner = params.owner;

  for (;;) {
    session.NewTree();
    CompareWithDatabase(params, host);
    if (params.connectionLost) {
      // An unreadable catalog is no database without tables: one message, and nothing of the
      // pass is shown.
      session.NewTree();
      host->ConnectionLost(connection_lost_message(odbc, connection));
      break;
    }
    tOdbcSync* tree = session.Tree();
    if (tree == nullptr || !tree->HasDifferences()) {
      host->NoDiscrepancies();
      break;
    }
    session.ResetActions();
    session.checkAgain = false;
    const tString scriptFile = GetSetting("SQL_M_FILE");
    session.scriptFile = scriptFile;
    host->Review(session, diagram);
    if (!(session.scriptFile == scriptFile)) PutSetting("SQL_M_FILE", session.scriptFile);
    if (!session.checkAgain) break;
  }
}

// ---------------------------------------------------------------------------------------------
// One pass

void tDataModel::CompareWithDatabase(tOdbcSyncParam& params, tSyncRunHost* host) {
  tOdbcSync* root = params.root;
  if (root == nullptr) return;
  const tString connection = params.connection;
  const tString owner = params.owner;
  const tString dbms = GetSetting("DBMS");
  const double total = params.progressTotal > 0 ? params.progressTotal : 1;
  double counter = 0;

  // Template failures of the whole pass are collected here and written once at its end.
  tSyncProblems problems(this);

  tRef<tOdbcTableList> tables(host != nullptr ? host->ReadTables(params.odbc, connection, dbms, owner)
                              : params.odbc != nullptr ? params.odbc->GetTables(connection, dbms, "", owner)
                                                       : nullptr);
  params.connectionLost = false;
  const auto lost = [&] {
    if (!params.connectionLost && params.odbc != nullptr && params.odbc->ConnectionLost(connection))
      params.connectionLost = true;
    return params.connectionLost;
  };
  if (lost()) return;
  const tSyncTableIndex index(tables.Get());
  const bool tablesKnown = !index.IsEmpty();

  tRef<tRenameDataList> domainRenames(new tRenameDataList);
  tRef<tRenameDataList> ruleRenames(new tRenameDataList);
  tRef<tRenameDataList> defaultRenames(new tRenameDataList);

  if (host != nullptr) host->StartProgress(tResStr(kIdsProgressTitle));

  // The objects of the database as a whole come first, in this order; the rule, default and
  // domain renames they find reach the field comparison below.
  if (params.compareTableSpaces) CompareTableSpaces(params.odbc, connection, root, counter, total);
  if (params.compareSequences) CompareSequences(params.odbc, connection, owner, root, counter, total);
  if (params.compareDefaults)
    CompareChecks(params.odbc, true, connection, owner, root, counter, total, defaultRenames.Get());
  if (params.compareRules)
    CompareChecks(params.odbc, false, connection, owner, root, counter, total, ruleRenames.Get());
  if (params.compareDomains)
    CompareDomains(params.odbc, connection, owner, root, params.hasRules, params.hasDefaults, counter, total,
                   domainRenames.Get());
  if (params.compareUserTypes) CompareObjectTypes(params.odbc, connection, owner, root, counter, total);

  // The compared tables' columns, keys, indexes and foreign keys with one catalog read per owner
  // and kind, where the driver allows: a pass changes nothing in the database.
  tStringList compared;
  if (tablesKnown) {
    for (const int32_t entityId : params.entityIds) {
      tRef<tDescriptor> entity(GetEntityById(entityId));
      if (!entity) continue;
      if (tOdbcTable* table =
              index.FindEntityTable(field_text(entity.Get(), "NAME"), physical_name(entity.Get()).Upper()))
        compared.Add(table->Name);
    }
  }
  const tOdbcCatalogBatch batch(params.odbc, connection, compared);

  const tResStr entityKind(IDS_SYNC_KIND_ENTITY);
  for (const int32_t entityId : params.entityIds) {
    tRef<tDescriptor> entity(GetEntityById(entityId));
    if (!entity) continue;
    const tString name = field_text(entity.Get(), "NAME");
    tOdbcTable* table =
        tablesKnown ? index.FindEntityTable(name, physical_name(entity.Get()).Upper()) : nullptr;
    if (table == nullptr) {
      root->AddEntityNode(name, NotInDb, entityId, "", "", "", "");
      continue;
    }
    // A physical name the database no longer has (a rename that ran) gives way to the table's.
    if (index.Find(physical_name(entity.Get()).Upper()) == nullptr)
      keep_database_name(this, entity.Get(), name, name_after_owner(table->Name));
    tSyncEntity* node = root->AddEntityNode(name, SameInDb, entityId, "", "", "", "");
    if (node != nullptr) node->owner = table->Owner;
    CompareTable(entity.Get(), table, params.hasStorage, params.hasTableSpaces, root);
    if (node != nullptr)
      CompareFields(table->Name, entityId, params.odbc, connection, params.hasDomains, params.hasRules,
                    params.hasDefaults, params.hasVirtualFields, params.hasObjectTypes, node, table->Owner,
                    domainRenames.Get(), defaultRenames.Get(), ruleRenames.Get());
    if (node != nullptr) {
      // One read of the table's indexes serves the primary key, the indexes and the alternate
      // keys, in that order: each takes the entries it matched out of the list for the next.
      tRef<tOdbcIndexList> indexes(params.odbc != nullptr
                                       ? params.odbc->GetIndexes(table->Name, connection, dbms, true, "")
                                       : nullptr);
      ComparePrimaryKey(table->Name, entityId, params.hasStorage, params.hasTableSpaces, params.odbc,
                        connection, node, indexes.Get());
      CompareIndexes(entityId, params.hasStorage, params.hasTableSpaces, node, indexes.Get());
      CompareAlternateKeys(entityId, params.hasStorage, params.hasTableSpaces, node, indexes.Get(),
                           !params.noAlternateKeyOrder);
      indexes.Reset(nullptr);
      CompareConstraints(table->Name, entityId, params.odbc, connection, node);
      if (params.compareTriggers)
        CompareTriggers(table->Name, entityId, params.odbc, connection, node, params.checkMissingTriggers,
                        params.hasTriggers, params.triggerEventsUnchecked, params.caseSensitiveCode);
      CompareForeignKeys(table->Name, entityId, params.odbc, connection, node, params.hasRestrict,
                         params.checkMissingForeignKeys);
    }
    if (node != nullptr && node->ChildCount() > 0) node->status = DiffersInDb;
    if (lost()) break;

    counter += 1;
    if (host != nullptr) {
      tString step;
      format_res_string(step, kIdsProgressStep, entityKind, name);
      host->StepProgress(step, static_cast<int32_t>(std::floor(counter / total * 100)));
    }
  }

  if (params.connectionLost) {
    if (host != nullptr) host->EndProgress();
    return;
  }
  if (params.checkMissingObjects && tablesKnown) {
    // Every table that matches an entity of the model, chosen or not, is taken out.
    std::unordered_set<int32_t> matched;
    if (tEntitiesDescr* entities = GetEntitiesDescr()) {
      for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
        tRef<tDescriptor> entity(entities->GetItem(record));
        if (!entity) continue;
        const std::vector<int32_t>* positions = index.Positions(field_text(entity.Get(), "NAME"));
        if (positions == nullptr) positions = index.Positions(physical_name(entity.Get()).Upper());
        if (positions != nullptr) matched.insert(positions->begin(), positions->end());
      }
    }
    CurrentObject = 0;
    for (int32_t position = 1; position <= tables->Count(); ++position) {
      if (matched.count(position) > 0) continue;
      tOdbcItem* table = tables->Item(position);
      if (table == nullptr) continue;
      tSyncEntity* node = root->AddEntityNode(name_after_owner(table->Name), NotInModel, 0, "", "", "", "");
      if (node != nullptr) node->owner = table->Owner;
    }
  }

  // Then the procedures and functions, and the views.
  const int32_t wholeTotal = static_cast<int32_t>(total);
  if (params.compareProcedures)
    CompareProcedures(params.odbc, connection, owner, params.checkMissingObjects, root, counter, wholeTotal,
                      params.caseSensitiveCode);
  if (params.compareViews)
    CompareViews(params.odbc, connection, owner, params.checkMissingObjects, root, counter, wholeTotal,
                 params.caseSensitiveCode);

  lost();
  if (host != nullptr) host->EndProgress();
  if (problems.WriteToMessages() && host != nullptr) host->ShowMessages();
}
