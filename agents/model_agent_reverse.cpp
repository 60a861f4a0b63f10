// tModelAgent: reverse engineering of a database through ODBC. The connection dialog names the
// source, the selection chooses its tables, the catalog readers of the ODBC object read what was
// asked for and the model's importer turns every item into dictionary records; the entities and
// views it made are then offered for the diagram.
//
// Order of one run: connect; list the tables; select; the optional kinds (domains, defaults,
// rules, user-defined types, sequences, procedures, views, table spaces) and the storages, each
// read whole first and then imported with its own progress; then tables, relationships and
// indexes, which fill the second progress bar in thirds; the switches of the model put back;
// the new objects placed. A table whose columns cannot be read is reported and skipped, and then
// no relationship, index or imported mark is read or set for any table, because the entity keys
// would no longer stand for the tables they were read for. A table the model has too few
// identifiers left for is not taken at all (no entity missing its last fields, no key onto it),
// is named in the messages window, and the run ends with the dictionary's warning.
//
// Passwords: the one typed in the connection dialog goes to the connect call and nowhere else;
// attached entities get the link connect string (no PWD) and the user id alone.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "agents/model_agent.h"
#include "agents/model_importer.h"
#include "agents/reverse_selection_seam.h"
#include "agents/wait_cursor.h"
#include "diagram/document/erd_view.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "foundation/code_base.h"
#include "foundation/collect.h"
#include "foundation/name_template.h"
#include "foundation/num_list.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/window.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "model/model_snapshot.h"
#include "model/table_name.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/base/message_box_codes.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kKindOfExisting = 2;  // a chosen table whose entity is already in the model
constexpr int32_t kPlaceEntity = 1;
constexpr int32_t kPlaceView = 12;

bool same_dbms(const tStr& one, const tStr& other) {
  return tString(upper_trimmed(one)) == tString(upper_trimmed(other));
}

tTmpStr model_dbms(tDataModel* model) {
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return settings != nullptr ? tTmpStr(tString(settings->GetDbms()).Trim()) : tTmpStr("");
}

// The DBMS the readers are told the model has: none when it is the source's own or when
// attaching (attached entities keep the source's types).
tTmpStr model_dbms_argument(tDataModel* model, const tStr& sourceDbms, bool attach) {
  const tString own = model_dbms(model);
  return attach || same_dbms(own, sourceDbms) ? tTmpStr("") : tTmpStr(own);
}

tTmpStr formatted(uint32_t id, const tStr& argument) {
  tString text;
  format_res_string(text, id, argument);
  return tTmpStr(text);
}

tTmpStr formatted(uint32_t id, const tStr& first, const tStr& second) {
  tString text;
  format_res_string(text, id, first, second);
  return tTmpStr(text);
}

// Exact percentages of the progress bar (counter / total, cut); 0 for an empty total.
int32_t percent_of(int64_t counter, int64_t total) {
  return total > 0 ? static_cast<int32_t>(counter * 100 / total) : 0;
}

void add_message_line(const tStr& text) {
  if (tMainView* view = main_view()) view->AddMessageLine(text);
}

void refresh_active_child() {
  if (tMainView* view = main_view()) view->RefreshActiveChild();
}

// A connect-string value as the driver reads it whole, whatever it holds.
tTmpStr connect_value(const tStr& value) {
  return tOdbcObj::QuoteConnectValue(value);
}

// The collections of the optional kinds, each null when not asked for or not readable.
struct tCatalogObjects {
  tRef<tOdbcColList> domains;
  tRef<tOdbcCodeObjectList> defaults;
  tRef<tOdbcCodeObjectList> rules;
  tRef<tOdbcObjectTypeList> objectTypes;
  tRef<tOdbcItemList> sequences;
  tRef<tOdbcCodeObjectList> procedures;
  tRef<tOdbcCodeObjectList> views;
  tRef<tOdbcItemList> tableSpaces;
  tRef<tOdbcItemList> storages;

  int32_t Total() const {
    int32_t total = 0;
    for (const tCollect* list : std::initializer_list<const tCollect*>{
             domains.Get(), defaults.Get(), rules.Get(), objectTypes.Get(), sequences.Get(), procedures.Get(),
             views.Get(), tableSpaces.Get(), storages.Get()})
      if (list != nullptr) total += list->Count();
    return total;
  }
};

// One per-kind pass: every item of the list in order, its progress step (the counter before it
// moves on) and its import, the import first where the kind asks for that.
void run_pass(tModelAgent& agent, tOdbcItemList* list, int32_t& counter, int32_t total, uint32_t textId,
              bool importFirst, const std::function<void(tOdbcItem*)>& import) {
  if (list == nullptr) return;
  for (int32_t position = 1; position <= list->Count(); ++position) {
    tOdbcItem* item = list->Item(position);
    if (importFirst) import(item);
    agent.StepProgress(formatted(textId, item->Name), percent_of(counter, total));
    ++counter;
    if (!importFirst) import(item);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The connection step

bool tModelAgent::ConnectForReverse(tOdbcObj* odbc, tString& source, tString& userId, tString& linkConnect,
                                    tString& sourceDbms, const tStr& sourceKind, const tStr& caption,
                                    bool attach) {
  const tString kind = tString(sourceKind).Trim();
  const bool sql = kind == tResStr(IDS_DBMS_TYPE_SQL);
  const bool jet = kind == tResStr(IDS_DBMS_JET);
  const bool paradox = kind == tResStr(IDS_DBMS_PARADOX);
  tMainView* view = main_view();
  tWindow* mainWindow = view != nullptr ? view->AsView() : nullptr;
  // Only what this step reports is shown when it fails, not an error of an earlier call.
  odbc->LastError = "";
  bool connected = false;
  {
    tOdbcConnectDialog dialog(mainWindow != nullptr ? mainWindow->GetHandle() : nullptr,
                              sql && !attach ? tStr("") : tStr(kind), caption, model_, attach, false, "", "",
                              "", "");
    tString database, password, systemDb;
    bool prompt = false;
    bool savePassword = false;
    if (dialog.Execute() == IDOK &&
        dialog.TakeResults(database, source, userId, password, systemDb, prompt, savePassword, false)) {
      tString driverConnect;
      linkConnect = "";
      if (sql) {
        sourceDbms = attach ? tString(database) : tString(model_dbms(model_));
        linkConnect = tString("ODBC;DSN=").Concat(source);
      } else if (jet) {
        sourceDbms = tResStr(IDS_DBMS_JET);
        driverConnect = tString("DSN=").Concat(connect_value(source));
        if (!database.IsEmpty())
          driverConnect = driverConnect.Concat(";DBQ=").Concat(connect_value(database));
        if (!systemDb.IsEmpty())
          driverConnect = driverConnect.Concat(";SystemDB=").Concat(connect_value(systemDb));
        linkConnect = tString(";DATABASE=").Concat(database);
      } else if (paradox) {
        sourceDbms = tResStr(IDS_DBMS_PARADOX);
        driverConnect = tString("DSN=").Concat(connect_value(source));
        if (!database.IsEmpty())
          driverConnect = driverConnect.Concat(";DefaultDir=").Concat(connect_value(database));
        linkConnect = tString(tResStr(IDS_PARADOX_LINK_DRIVER)).Concat(";DATABASE=").Concat(database);
      } else {
        sourceDbms = kind;
      }
      // Mended: the wait cursor of the connect is one level of this scope, ended on every path;
      // a cancelled dialog no longer ends a level that nobody began.
      tWaitCursor wait;
      connected = odbc->Connect(source, false, prompt, userId, password, driverConnect, sourceDbms, nullptr);
    }
  }
  if (!connected) {
    if (!odbc->LastError.IsEmpty() && view != nullptr) view->ShowWarning(odbc->LastError);
    return false;
  }
  // The user id the driver completed; a password is never handed on (nothing keeps one).
  const tString connectedUser = odbc->GetConnectParam(source, "UID");
  if (!connectedUser.IsEmpty()) userId = connectedUser;
  update_globals_from_connection(model_, odbc, source, "DATABASE", "DATABASE");
  update_globals_from_connection(model_, odbc, source, "SERVER", "SERVER");
  return true;
}

// ---------------------------------------------------------------------------------------------
// The run

void tModelAgent::ReverseEngineer(tErd* diagram, int32_t sourceKind, const tStr& caption, bool attach) {
  tMainView* view = main_view();
  if (view == nullptr || model_ == nullptr) return;
  tModelImporter* importer = model_importer();
  if (importer == nullptr) {
    view->ShowWarning(tResStr(IDS_REVERSE_NO_IMPORTER));
    return;
  }
  tRef<tOdbcObj> odbc(view->GetOdbcObj());
  if (!odbc) return;
  const tString kind = tResStr(sourceKind);
  const bool sql = kind == tResStr(IDS_DBMS_TYPE_SQL);
  tString source, userId, linkConnect, sourceDbms;
  if (!ConnectForReverse(odbc.Get(), source, userId, linkConnect, sourceDbms, kind, caption, attach)) return;
  refresh_active_child();
  const tString modelDbmsArgument = model_dbms_argument(model_, sourceDbms, attach);

  tRef<tOdbcTableList> tables;
  tStringList names;
  {
    tWaitCursor wait;
    tables.Reset(odbc->GetTables(source, sourceDbms, modelDbmsArgument, "%"));
    for (int32_t position = 1; tables && position <= tables->Count(); ++position)
      names.Add(tables->Item(position)->Name);
    names.Sort();
  }

  bool selected = false;
  tReverseSelection selection;
  if (odbc->ConnectionLost(source)) {
    // An unreadable catalog is no source without tables.
    view->ShowWarning(connection_lost_message(odbc.Get(), source));
  } else if (names.Count() == 0) {
    tString text = tResStr(IDS_NO_TABLES_IN_SOURCE);
    if (!odbc->LastError.IsEmpty()) text = text.Concat("\n").Concat(odbc->LastError);
    view->ShowWarning(text);
  } else {
    refresh_active_child();
    view->ClearMessages();
    selection.model = model_;
    selection.source = source.Str();
    if (!attach && sql) {
      selection.optionsDialog = true;
      selected = run_reverse_selection(selection) != 0;
      // The options dialog may have narrowed the owner: the list the tables are found in follows it.
      tables.Reset(nullptr);
      if (selected) tables.Reset(odbc->GetTables(source, sourceDbms, "", selection.owner.c_str()));
    } else {
      for (int32_t position = 1; position <= names.Count(); ++position)
        selection.tables.emplace_back(names.At(position)->Str());
      selection.linkConnect = linkConnect.Str();
      selected = run_reverse_selection(selection) != 0;
      selection.owner.clear();
      selection.options = tReverseOptions();
    }
  }

  // A connection lost in the middle stops the run at once with one message, and the model is put
  // back as it was: nothing read before the loss is taken.
  tModelSnapshot snapshot(model_);
  const bool undoable = selected && snapshot.Take();
  const auto lost = [&] {
    if (!odbc->ConnectionLost(source)) return false;
    EndProgress();
    if (undoable) {
      snapshot.Restore();
      snapshot.Settle();
    }
    view->ShowWarning(connection_lost_message(odbc.Get(), source));
    return true;
  };
  if (selected) {
    refresh_active_child();
    // Every imported record is flushed on its own; the dictionary's index files are written
    // once, when the import and the index rebuild are done (on every path out), not whole at
    // each record.
    tIndexBatch indexBatch;
    const tReverseOptions& options = selection.options;
    const tString owner(selection.owner.c_str());
    tCatalogObjects objects;
    if (options.domains)
      objects.domains.Reset(odbc->GetDomains(source, sourceDbms, owner, modelDbmsArgument));
    if (options.defaults)
      objects.defaults.Reset(odbc->GetDefaults(source, sourceDbms, owner, modelDbmsArgument, ""));
    if (options.rules) objects.rules.Reset(odbc->GetRules(source, sourceDbms, owner, modelDbmsArgument, ""));
    if (options.objectTypes)
      objects.objectTypes.Reset(odbc->GetObjectTypes(source, sourceDbms, owner, modelDbmsArgument));
    if (options.sequences)
      objects.sequences.Reset(odbc->GetSequences(source, sourceDbms, owner, modelDbmsArgument));
    if (options.procedures)
      objects.procedures.Reset(odbc->GetProcedures(source, sourceDbms, owner, modelDbmsArgument, ""));
    if (options.views) objects.views.Reset(odbc->GetViews(source, sourceDbms, owner, modelDbmsArgument, ""));
    if (options.tableSpaces)
      objects.tableSpaces.Reset(odbc->GetTableSpaces(source, sourceDbms, modelDbmsArgument, ""));
    objects.storages.Reset(odbc->GetStorages(source, sourceDbms, modelDbmsArgument, ""));

    tNumList placeNumbers(false);
    tNumList placeKinds(false);
    bool keyAttributes = false;
    const int32_t objectTotal = objects.Total();
    if (objectTotal > 0) {
      StartProgress(tResStr(IDS_REVERSE_ENGINEER));
      int32_t counter = 1;
      run_pass(*this, objects.defaults.Get(), counter, objectTotal, IDS_REVERSE_DEFAULT, true,
               [&](tOdbcItem* item) {
                 importer->ImportRuleDefault(model_, static_cast<tOdbcCodeObject*>(item), 1);
               });
      run_pass(*this, objects.rules.Get(), counter, objectTotal, IDS_REVERSE_RULE, true,
               [&](tOdbcItem* item) {
                 importer->ImportRuleDefault(model_, static_cast<tOdbcCodeObject*>(item), 0);
               });
      run_pass(*this, objects.domains.Get(), counter, objectTotal, IDS_REVERSE_DOMAIN, false,
               [&](tOdbcItem* item) { importer->ImportDomain(model_, static_cast<tOdbcColumn*>(item)); });
      if (tOdbcObjectTypeList* types = objects.objectTypes.Get()) {
        // Every type is declared before any is imported, so that types may refer to each other.
        for (int32_t position = 1; position <= types->Count(); ++position)
          importer->DeclareObjectType(model_, types->Item(position)->Name);
        run_pass(*this, types, counter, objectTotal, IDS_REVERSE_OBJECT_TYPE, false, [&](tOdbcItem* item) {
          tRef<tOdbcObjectTypeElementList> elements(new tOdbcObjectTypeElementList);
          for (const bool methods : {false, true}) {
            tRef<tOdbcObjectTypeElementList> part(
                methods ? odbc->GetObjectTypeMethods(source, sourceDbms, owner, item->Name)
                        : odbc->GetObjectTypeAttributes(source, sourceDbms, owner, item->Name));
            for (int32_t n = 1; part && n <= part->Count(); ++n) elements->Add(part->Item(n));
          }
          if (importer->ImportObjectType(model_, static_cast<tOdbcObjectType*>(item), elements.Get()))
            keyAttributes = true;
        });
      }
      run_pass(*this, objects.sequences.Get(), counter, objectTotal, IDS_REVERSE_SEQUENCE, false,
               [&](tOdbcItem* item) { importer->ImportSequence(model_, item); });
      run_pass(
          *this, objects.procedures.Get(), counter, objectTotal, IDS_REVERSE_PROCEDURE, false,
          [&](tOdbcItem* item) { importer->ImportProcedure(model_, static_cast<tOdbcCodeObject*>(item)); });
      run_pass(*this, objects.views.Get(), counter, objectTotal, IDS_REVERSE_VIEW, false,
               [&](tOdbcItem* item) {
                 bool created = false;
                 const int32_t viewId =
                     importer->ImportView(model_, static_cast<tOdbcCodeObject*>(item), created, true);
                 if (viewId == 0) return;
                 if (created) {
                   placeNumbers.Push(viewId);
                   placeKinds.Push(kPlaceView);
                 } else {
                   OnViewChanged(viewId);
                 }
               });
      run_pass(*this, objects.storages.Get(), counter, objectTotal, IDS_REVERSE_STORAGE, false,
               [&](tOdbcItem* item) { importer->ImportStorageItem(model_, item, 'G'); });
      run_pass(*this, objects.tableSpaces.Get(), counter, objectTotal, IDS_REVERSE_TABLE_SPACE, false,
               [&](tOdbcItem* item) { importer->ImportStorageItem(model_, item, 'P'); });
      EndProgress();
    }
    objects = tCatalogObjects();
    if (lost()) return;

    tStringList chosen;
    tNumList chosenKinds(false);
    for (size_t position = 0; position < selection.chosen.size(); ++position) {
      chosen.Add(selection.chosen[position].c_str());
      chosenKinds.Push(position < selection.kinds.size() ? selection.kinds[position] : 0);
    }
    StartProgress(tResStr(IDS_REVERSE_ENGINEER));
    const int32_t total = 3 * chosen.Count();
    model_->immediateIndexUpkeep = sql;
    bool changed = false;
    int32_t exhausted = -1;  // the identifier kind a chosen table found used up, -1 when none
    tNumList entityKeys(false);
    {
      // The chosen tables' columns, keys, indexes and foreign keys with one catalog read per owner
      // and kind, where the driver allows.
      tOdbcCatalogBatch batch(odbc.Get(), source, chosen);
      // Neither the meta dictionary nor the model's defaults change while the tables come in.
      const tMetaLookupRun lookups;
      if (ReverseTables(odbc.Get(), tables.Get(), chosen, entityKeys, changed, chosenKinds, placeNumbers,
                        placeKinds, sourceDbms, source, linkConnect, userId, attach, total, options.triggers,
                        owner, exhausted)) {
        if (importer != nullptr) importer->TakeIdentifierShortage();  // nothing of an earlier run
        ReverseRelations(odbc.Get(), changed, chosen, sourceDbms, source, linkConnect, attach, total);
        ReverseIndexes(odbc.Get(), changed, chosen, entityKeys, source, sourceDbms, total, attach);
        const int32_t shortage = importer != nullptr ? importer->TakeIdentifierShortage() : -1;
        if (exhausted < 0) exhausted = shortage;
        MarkImportedEntities(entityKeys);
      }
    }
    if (lost()) return;
    EndProgress();
    if (undoable) snapshot.Settle();

    if (sql) {
      model_->askForeignIndex = true;
      model_->offerForeignIndex = true;
      UpdateAllIndexes();
      model_->askForeignIndex = true;
      model_->offerForeignIndex = false;
    }
    if (changed) ApplyChanges();
    model_->immediateIndexUpkeep = true;
    if (keyAttributes) model_->UpdatePkObjAttrs();

    PlaceObjects(diagram, &placeNumbers, &placeKinds, true, true);
    CompleteRelations(diagram);
    if (exhausted >= 0) view->ShowWarning(identifier_limit_message(exhausted));
    // What a script of the model's system would leave out or change of the tables read is said
    // now, before a script is written, not first when the server refuses it.
    if (sql && !attach) importer->NameScriptLosses(model_, entityKeys);
    if (view->HasNewMessages()) view->ShowMessages();
  }

  if (attach) odbc->Disconnect(source, sourceDbms);
  tables.Reset(nullptr);
  odbc.Reset(nullptr);
  if (tWindow* mainWindow = view->AsView()) mainWindow->SetFocus();
  if (tErdView* active = view->GetActiveErdView()) active->FocusNavigator();
}

// ---------------------------------------------------------------------------------------------
// Tables, relationships, indexes, imported marks

bool tModelAgent::ReverseTables(tOdbcObj* odbc, tOdbcTableList* tables, const tStringList& chosen,
                                tNumList& entityKeys, bool& changed, const tNumList& chosenKinds,
                                tNumList& placeNumbers, tNumList& placeKinds, const tStr& sourceDbms,
                                const tStr& source, const tStr& linkConnect, const tStr& userId, bool attach,
                                int32_t total, bool triggers, const tStr& owner, int32_t& exhausted) {
  tModelImporter* importer = model_importer();
  if (importer == nullptr) return false;
  const tString ownDbms = model_dbms(model_);
  const tString importerSourceDbms = same_dbms(sourceDbms, ownDbms) ? tString() : tString(sourceDbms);
  const tString modelDbmsArgument = model_dbms_argument(model_, sourceDbms, attach);
  bool result = true;
  refresh_active_child();
  tRef<tOdbcColList> domains(odbc->GetDomains(source, sourceDbms, owner, modelDbmsArgument));
  tRef<tOdbcTypeList> types(odbc->GetTypeInfo(source));
  if (tOdbcHost* host = odbc_host()) host->ClearStop();
  // The listed tables by trimmed, upper-cased name (the first of a name, as the list's own search
  // finds it), looked up once per chosen table.
  std::unordered_map<std::string, int32_t> positions;
  for (int32_t position = 1; tables != nullptr && position <= tables->Count(); ++position)
    positions.emplace(tString(upper_trimmed(tables->Item(position)->Name)).Str(), position);
  auto& names = const_cast<tStringList&>(chosen);
  for (int32_t position = 1; position <= names.Count(); ++position) {
    if (odbc->ConnectionLost(source)) return false;
    const tString name(*names.At(position));
    const int32_t percent = percent_of(position, total);
    StepProgress(formatted(IDS_REVERSE_TABLE, name), percent);
    tRef<tOdbcColList> columns(odbc->GetColumns(name, source, sourceDbms, modelDbmsArgument));
    // Mended: a table dropped after the listing answers no columns rather than a failure, and
    // became an entity without fields; a table without columns is not readable.
    if (!columns || columns->Count() == 0) {
      if (odbc->ConnectionLost(source)) return false;  // the run's one message says so
      result = false;
      entityKeys.Push(0);
      const tString reason =
          !odbc->LastError.IsEmpty() ? tString(odbc->LastError) : tString(tResStr(IDS_REVERSE_NO_COLUMNS));
      add_message_line(formatted(IDS_REVERSE_FIELDS_FAILED, name, reason));
      continue;
    }
    const auto listed = positions.find(tString(upper_trimmed(name)).Str());
    const int32_t found = listed != positions.end() ? listed->second : 0;
    if (found < 1) {
      entityKeys.Push(0);
      continue;
    }
    // A table the model has no identifiers left for is not taken at all, rather than as an entity
    // missing its last fields; each one is named and the run's one warning says why.
    int32_t newEntities = 0;
    int32_t newFields = 0;
    importer->NeededIdentifiers(model_, name, columns.Get(), linkConnect, attach, newEntities, newFields);
    const int32_t shortKind = !identifiers_left(model_, ID_ENT, newEntities) ? ID_ENT
                              : !identifiers_left(model_, ID_FLD, newFields) ? ID_FLD
                                                                             : -1;
    if (shortKind >= 0) {
      if (exhausted < 0) exhausted = shortKind;
      entityKeys.Push(0);
      add_message_line(formatted(IDS_REVERSE_FIELDS_FAILED, name, identifier_limit_message(shortKind)));
      continue;
    }
    const int32_t key = importer->ImportTable(model_, name, static_cast<tOdbcTable*>(tables->Item(found)),
                                              columns.Get(), ownDbms, types.Get(), domains.Get(), linkConnect,
                                              userId, attach, importerSourceDbms);
    entityKeys.Push(key);
    if (key == 0) continue;
    if (triggers) {
      tRef<tOdbcTriggerList> read(odbc->GetTriggers(name, source, sourceDbms, modelDbmsArgument));
      if (read) importer->ImportTriggers(model_, key, read.Get(), percent, name);
    }
    tRef<tOdbcConstraintList> checks(odbc->GetConstraints(name, source, sourceDbms, modelDbmsArgument));
    if (checks) importer->ImportConstraints(model_, key, checks.Get(), percent, name);
    if (chosenKinds.Get(position - 1) != kKindOfExisting) {
      placeNumbers.Push(key);
      placeKinds.Push(kPlaceEntity);
    } else {
      changed = true;
      OnEntityChanged(key);
    }
  }
  return result;
}

bool tModelAgent::ReverseRelations(tOdbcObj* odbc, bool& changed, const tStringList& chosen,
                                   const tStr& sourceDbms, const tStr& source, const tStr& linkConnect,
                                   bool attach, int32_t total) {
  tModelImporter* importer = model_importer();
  if (importer == nullptr) return false;
  if (model_->GetGlobalsDescr()->IsVfp() && !attach) return true;
  const tString modelDbmsArgument = model_dbms_argument(model_, sourceDbms, attach);
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  bool result = true;
  auto& names = const_cast<tStringList&>(chosen);
  const bool owners = odbc->HasOwners(source);
  for (int32_t position = 1; position <= names.Count(); ++position) {
    const tString name(*names.At(position));
    int32_t entityKey = 0;
    const tString table(split_table_name(name, owners).table.c_str());
    if (const int32_t record = entities != nullptr ? entities->FindName(table) : -1; record > 0) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      if (auto* found = dynamic_cast<tEntityDescr*>(entity.Get())) entityKey = found->GetId();
    }
    const int32_t percent = percent_of(position + total / 3, total);
    StepProgress(formatted(IDS_REVERSE_RELATIONS, name), percent);
    // Out-going (the keys of other tables that refer to this one) first, then in-coming.
    for (const bool outgoing : {true, false}) {
      tRef<tOdbcRelList> keys(odbc->GetForeignKeys(name, source, sourceDbms, outgoing, modelDbmsArgument));
      if (!keys) {
        result = false;
        if (!odbc->LastError.IsEmpty())
          add_message_line(formatted(outgoing ? IDS_REVERSE_OUTGOING_FAILED : IDS_REVERSE_INCOMING_FAILED,
                                     name, odbc->LastError));
        continue;
      }
      changed = true;
      if (entityKey > 0) OnEntityChanged(entityKey);
      for (int32_t n = 1; n <= keys->Count(); ++n)
        importer->ImportRelation(model_, static_cast<tOdbcRelation*>(keys->Item(n)), percent, linkConnect,
                                 attach);
    }
  }
  return result;
}

bool tModelAgent::ReverseIndexes(tOdbcObj* odbc, bool& changed, const tStringList& chosen,
                                 const tNumList& entityKeys, const tStr& source, const tStr& sourceDbms,
                                 int32_t total, bool attach) {
  tModelImporter* importer = model_importer();
  if (importer == nullptr) return true;
  const tString modelDbmsArgument = model_dbms_argument(model_, sourceDbms, attach);
  auto& names = const_cast<tStringList&>(chosen);
  for (int32_t position = 1; position <= names.Count(); ++position) {
    const int32_t key = static_cast<int32_t>(entityKeys.Get(position - 1));
    if (key == 0) continue;
    const tString name(*names.At(position));
    changed = true;
    OnEntityChanged(key);
    tRef<tOdbcIndexList> indexes(odbc->GetIndexes(name, source, sourceDbms, true, modelDbmsArgument));
    const int32_t percent = percent_of(position + total * 2 / 3, total);
    StepProgress(formatted(IDS_REVERSE_INDEXES, name), percent);
    if (indexes) importer->ImportIndexes(model_, key, indexes.Get(), percent, name, attach);
  }
  return true;
}

void tModelAgent::MarkImportedEntities(const tNumList& entityKeys) {
  tModelImporter* importer = model_importer();
  if (importer == nullptr || model_ == nullptr) return;
  const char matchKeys = model_->GetGlobalsDescr()->GetMatchKeys();
  for (int32_t index = 0; index < entityKeys.Count(); ++index)
    importer->MarkImported(model_, matchKeys, static_cast<int32_t>(entityKeys.Get(index)));
}
