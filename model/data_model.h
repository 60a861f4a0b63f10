#pragma once
// tDataModel: one open model: its dictionary file set, the cache of its table descriptors, its
// identifier counters and settings, and the create, open (with the upgrade of older layouts),
// commit and close of a model folder.

#include <cstdint>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "platform/os/file_lock.h"

class tDataDict;
class tDescriptor;
class tTableDescr;
class tDbmsesDescr;
class tRelationsDescr;
class tSubCatsDescr;
class tUniFieldsDescr;
class tIndexFieldsDescr;
class tNumList;
class tObjDescr;
class tDataModelAgent;
class tCodeDocuments;
class tSourceDoc;
class tGlobalsDescr;
class tEntitiesDescr;
class tEntityFieldsDescr;
class tEntityIndexesDescr;
class tDomainsDescr;
class tBaseDomainsDescr;
class t1toManyDescr;
class tPathManager;
class tDdlsDescr;
class tMetaDefaultsDescr;
class tSequencesDescr;
class tAlternatesDescr;
class tChecksDescr;
class tConstraintsDescr;
class tEntTriggersDescr;
class tEntityLogViewsDescr;
class tVFieldsDescr;
class tProceduresDescr;
class tTclObj;
class tOdbcObj;
class tObjectsTypeDescr;
class tOdbcTable;
class tOdbcIndexList;
class tOdbcRelation;
class tOdbcSync;
class tSyncCollect;
class tSyncEntity;
class tSyncParent;
class tRenameDataList;
class tErd;
class tSyncRunHost;
struct tOdbcSyncParam;

// The identifier kinds of a model, in counter order; the kind's number is its position.
enum IdKind : int32_t {
  ID_ENT = 0,
  ID_REL,
  ID_SUB,
  ID_FLD,
  ID_IDX,
  ID_IFLD,
  ID_ENTV,
  ID_VFLD,
  ID_DOM,
  ID_COD,
  ID_CON,
  ID_TEMPL,
  ID_OBJ,
  ID_CHECK,
  ID_AK,
  ID_TRG,
  ID_PRC,
  ID_TSP,
  ID_CNT,
  ID_DELDM,
  ID_DELTQ,
  ID_DELFL,
  ID_DBC,
  ID_DOTYP,
  ID_DOTYL,
  ID_SEQ,
  ID_KIND_COUNT
};

// The DDGLB field that holds the counter of a kind ("" outside the range).
const char* id_counter_field(int32_t kind);
// The base value of a kind: 100 x (kind + 1).
inline int32_t id_counter_base(int32_t kind) {
  return 100 * (kind + 1);
}

// Changes rebuild index members and key expressions at once; ONLINE is not consulted.
inline bool is_online_mode() {
  return true;
}

// Slots of the descriptor cache, numbered as the model keeps them.
enum tDescrSlot : int32_t {
  kSlotGlobals = 1,
  kSlotEntities,
  kSlotLogViews,
  kSlotVFields,
  kSlotRelations,
  kSlotFields,
  kSlotIndexes,
  kSlotIndexFields,
  kSlotSubCats,
  kSlotSecondVFields,
  kSlotUniFields,
  kSlotBaseDomains,
  kSlotTriggers,
  kSlotDdls,
  kSlotTrigTemplates,
  kSlotProcTemplates,
  kSlotDomains,
  kSlotConnections,
  kSlotScripts,
  kSlotObjectsType,
  kSlotDbmses,
  kSlotAlternates,
  kSlotProcedures,
  kSlotChecks,
  kSlotRules,
  kSlotDefaults,
  kSlotConstraints,
  kSlotEntTriggers,
  kSlotTableSpaces,
  kSlotStorages,
  kSlotTsps,
  kSlotDbcs,
  kSlotDataObjectsType,
  kSlotDataObjectsTypeEl,
  kSlotMetaDefaults,
  kSlotSequences,
  kSlotCount = kSlotSequences
};

// One open model. Reference counted; owned by its agent (tDataModelAgent), which the model
// reaches through a plain pointer. Holds its dictionary file set and the cached descriptors by
// counted reference. States: constructed (no dictionary), open (Create or Open succeeded),
// closed (Close or CloseDictionary: the work folder is gone). Invariants: each counter holds the
// next identifier of its kind; a read-only model never writes into its model folder; the model
// folder holds either the tables of one commit or those of the one before, never a mix.
//
// Cache slots whose descriptor classes the dictionary layer does not offer yet hold a clone of
// the table (tTableDescr) with the slot's tag selected; the slots over a subset of rows (base
// types, rules, defaults, table spaces, storages, the per-DBMS template tables) stay empty and
// their accessors give null.
class tDataModel : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040002;
  // Open mode of a model whose lock the models list holds; any other mode opens read-only.
  static constexpr int32_t kOpenWritable = 2;
  // The current version of the dictionary layout.
  static constexpr const char* kCurrentVersion = "X8";

  explicit tDataModel(tDataModelAgent* agent);
  // A model over a dictionary file set its caller made and closes (the model only releases it).
  tDataModel(const tStr& name, tDataDict* dict, tDataModelAgent* agent);
  ~tDataModel() override;
  tDataModel(const tDataModel&) = delete;
  tDataModel& operator=(const tDataModel&) = delete;
  int32_t ClassId() const override { return kClassId; }
  // Empties every cache slot.
  void Cleanup() override;

  // Creates the 30 tables in a new work folder and fills the settings record. The model folder
  // gets the tables at the first Commit.
  bool Create(const tStr& name, const tStr& folder, bool numBased, const tStr& dbms);
  // Opens the model folder (mode kOpenWritable when the caller holds the model's lock; without it
  // the model takes the lock itself, and opens read-only when another copy of the program holds
  // it); upgrades an older layout and, with commitAndRecord, commits what the open changed.
  bool Open(const tStr& name, const tStr& folder, int32_t mode, bool forceLayoutCheck, bool commitAndRecord);
  // Makes the work folder's state of all 30 tables the model folder's, all or nothing. False
  // (with a message) when the model is read-only or the tables could not all be written.
  bool Commit();
  bool Close();
  bool ReleaseAll();
  void CloseDictionary();
  // The model folder becomes the data folder's folder of the new name, written whole at the next
  // commit. A name that cannot be a folder name is refused with a message.
  bool Rename(const tStr& newName);
  // Open-time work also run by commands (model_open_steps.cpp, update_indexes.cpp,
  // model_purge.cpp): foreign and primary indexes brought in line with the settings and every
  // index queued for rebuilding; the hand-off table TO_DELETE of the folder ("" the work folder)
  // applied, its files deleted on request; object-attribute references of key fields and index
  // members dropped where the data object type no longer has them.
  bool UpdateIndexes();
  void PurgeDeleted(const tStr& folder, bool deleteFile);
  void UpdatePkObjAttrs();

  const tString& GetName() const { return name_; }
  tTmpStr GetFolder() const;
  tTmpStr GetWorkFolder() const;
  tDataDict* GetDataDict() const { return dict_; }
  tDataModelAgent* GetAgent() const { return agent_; }
  bool IsWritable() const { return !readOnly_; }
  void SetWritable(bool writable) { readOnly_ = !writable; }
  bool IsNew() const { return isNew_; }
  bool IsCreated() const { return created_; }

  void Pack();
  void ReindexTables(bool onlyFlagged);
  bool NeedsReindex() const;
  void NotifyIndexChanged(int32_t indexId);
  bool RequestEdit(int32_t kind) {
    (void)kind;
    return true;
  }
  bool RequestDelete() { return true; }
  // The object stores itself (its Insert) or deletes itself with its dependants (its Delete,
  // when RequestDelete grants); either marks the model's objects changed. The object's answer.
  bool InsertObject(tObjDescr* object);
  bool DeleteObject(tObjDescr* object);
  // The relationships of the model, in identifier order, added to the path graph (after an
  // outside program worked on the files). Always false.
  bool LoadPathGraph();
  // The chains of relationships above a detail entity: each list holds a master entity's
  // identifier followed by the relationships from the detail up to it. A relationship whose
  // foreign key lies outside the child's key ends a chain, and is followed only from the detail
  // itself. The caller owns the collection.
  tCollectOf<tNumList>* GetMasterChains(int32_t entityId);
  // For a chain of relationships (the one nearest the detail first, the master's last): the
  // master's key fields into keyFields and, position by position, the detail's fields they
  // reach into detailFields; an entry that cannot be followed keeps its last value.
  void MapChainKeys(const tNumList& chain, tNumList& keyFields, tNumList& detailFields);
  int32_t QueryModel(int32_t value) {
    (void)value;
    return 0;
  }

  // Descriptor cache. Cached accessors return the slot's descriptor without a reference for the
  // caller; null when the slot cannot be made (no open table, or no class for it yet).
  tGlobalsDescr* GetGlobalsDescr();
  tDbmsesDescr* GetDbmsesDescr();
  tEntitiesDescr* GetEntitiesDescr();
  tEntityLogViewsDescr* GetLogViewsDescr();
  tVFieldsDescr* GetVFieldsDescr();
  tTableDescr* GetRelationsDescr() { return GetSlot(kSlotRelations); }
  tEntityFieldsDescr* GetFieldsDescr();
  tEntityIndexesDescr* GetIndexesDescr();
  tTableDescr* GetIndexFieldsDescr() { return GetSlot(kSlotIndexFields); }
  tTableDescr* GetSubCatsDescr() { return GetSlot(kSlotSubCats); }
  tVFieldsDescr* GetSecondVFieldsDescr();
  tTableDescr* GetUniFieldsDescr() { return GetSlot(kSlotUniFields); }
  tBaseDomainsDescr* GetBaseDomainsDescr();
  tTableDescr* GetTriggersDescr() { return GetSlot(kSlotTriggers); }
  tTableDescr* GetDdlsDescr() { return GetSlot(kSlotDdls); }
  tTableDescr* GetTrigTemplatesDescr() { return GetSlot(kSlotTrigTemplates); }
  tTableDescr* GetProcTemplatesDescr() { return GetSlot(kSlotProcTemplates); }
  tDomainsDescr* GetDomainsDescr();
  tTableDescr* GetConnectionsDescr() { return GetSlot(kSlotConnections); }
  tTableDescr* GetScriptsDescr() { return GetSlot(kSlotScripts); }
  tTableDescr* GetObjectsTypeDescr() { return GetSlot(kSlotObjectsType); }
  tAlternatesDescr* GetAlternatesDescr();
  tTableDescr* GetProceduresDescr() { return GetSlot(kSlotProcedures); }
  tChecksDescr* GetChecksDescr();
  tChecksDescr* GetRulesDescr();
  tChecksDescr* GetDefaultsDescr();
  tConstraintsDescr* GetConstraintsDescr();
  tEntTriggersDescr* GetEntTriggersDescr();
  tTableDescr* GetTableSpacesDescr() { return GetSlot(kSlotTableSpaces); }
  tTableDescr* GetStoragesDescr() { return GetSlot(kSlotStorages); }
  tTableDescr* GetTspsDescr() { return GetSlot(kSlotTsps); }
  tTableDescr* GetDbcsDescr() { return GetSlot(kSlotDbcs); }
  tDataObjectsTypeDescr* GetDataObjectsTypeDescr();
  tDataObjectsTypeElDescr* GetDataObjectsTypeElDescr();
  tMetaDefaultsDescr* GetMetaDefaultsDescr();
  tSequencesDescr* GetSequencesDescr();
  // The descriptor in a slot (1..36), made on first use.
  tTableDescr* GetSlot(int32_t slot);
  // True when the slot holds a descriptor (without making one).
  bool IsSlotFilled(int32_t slot) const;

  // The program-wide DDDEFDOM and DDDBMS tables (not cached per model).
  tTableDescr* GetDefDomainsTable() const;
  tTableDescr* GetDbmsTable() const;

  // Lookups by identifier: a new record descriptor with no holder, or null.
  tDescriptor* GetEntityById(int32_t id) { return FindById(kSlotEntities, id, nullptr); }
  tDescriptor* GetRelationById(int32_t id) { return FindById(kSlotRelations, id, nullptr); }
  tDescriptor* GetFieldById(int32_t id) { return FindById(kSlotFields, id, nullptr); }
  tDescriptor* GetIndexById(int32_t id) { return FindById(kSlotIndexes, id, nullptr); }
  tDescriptor* GetAlternateById(int32_t id) { return FindById(kSlotAlternates, id, nullptr); }
  tDescriptor* GetSubCatById(int32_t id) { return FindById(kSlotSubCats, id, nullptr); }
  tDescriptor* GetLogViewById(int32_t id) { return FindById(kSlotLogViews, id, nullptr); }
  tDescriptor* GetVFieldById(int32_t id) { return FindById(kSlotVFields, id, nullptr); }
  tDescriptor* GetProcedureById(int32_t id) { return FindById(kSlotProcedures, id, nullptr); }
  tDescriptor* GetCheckById(int32_t id) { return FindById(kSlotChecks, id, nullptr); }
  tDescriptor* GetConstraintById(int32_t id) { return FindById(kSlotConstraints, id, nullptr); }
  tDescriptor* GetEntTriggerById(int32_t id) { return FindById(kSlotEntTriggers, id, nullptr); }
  tDescriptor* GetDbcById(int32_t id) { return FindById(kSlotDbcs, id, nullptr); }
  tDescriptor* GetDataObjectTypeById(int32_t id) { return FindById(kSlotDataObjectsType, id, nullptr); }
  tDescriptor* GetDataObjectTypeElById(int32_t id) { return FindById(kSlotDataObjectsTypeEl, id, nullptr); }
  tDescriptor* GetSequenceById(int32_t id) { return FindById(kSlotSequences, id, nullptr); }
  tDescriptor* GetTrigTemplateById(int32_t id) { return FindById(kSlotTrigTemplates, id, nullptr); }
  tDescriptor* GetConnectionById(int32_t id) { return FindById(kSlotConnections, id, "DDCONID"); }
  tDescriptor* GetScriptById(int32_t id) { return FindById(kSlotScripts, id, "DDCODID"); }
  tDescriptor* GetObjectTypeById(int32_t id) { return FindById(kSlotObjectsType, id, "DDOBJID"); }
  // Identifiers from 90000 on are the base types of the program-wide domain table.
  tDescriptor* GetDomainById(int32_t id);
  int32_t FindDomainRecord(int32_t id);
  // More keyed sets and lookups (descriptor_cache.cpp): new descriptors the caller owns, null
  // when the table is not open or nothing matches.
  tProceduresDescr* NewEntityProceduresDescr(int32_t entityId);
  tIndexFieldsDescr* NewIndexFieldsDescr(int32_t indexId);
  tVFieldsDescr* NewPathVFieldsDescr(int32_t pathId);
  tVFieldsDescr* NewEntityVFieldsDescr(int32_t entityId);
  tObjectsTypeDescr* NewObjectsTypeDescr(int32_t type);
  tEntityIndexesDescr* NewEntityIndexesByNameDescr(int32_t entityId);
  tDescriptor* GetTspById(int32_t id);
  tDescriptor* GetEntityPrimaryIndex(int32_t entityId);
  // Appends the I_FIELD of every foreign-key link of the relationship.
  void GetRelationLinkedFieldIds(int32_t relationId, tNumList& ids);
  // New keyed sets of fields and indexes (count 0; the caller takes the first reference).
  tEntityFieldsDescr* NewEntityFieldsDescr(int32_t entityId);
  tEntityFieldsDescr* NewDomainFieldsDescr(int32_t domainId);
  tEntityFieldsDescr* NewRuleFieldsDescr(int32_t ruleId);
  tEntityFieldsDescr* NewDefaultFieldsDescr(int32_t defaultId);
  tEntityFieldsDescr* NewSequenceFieldsDescr(int32_t sequenceId);
  tEntityIndexesDescr* NewEntityIndexesDescr(int32_t entityId);
  // Relationships, sub-categories, foreign-key links and index members (new, count 0).
  tRelationsDescr* NewParentRelationsDescr(int32_t entityId);
  tRelationsDescr* NewChildRelationsDescr(int32_t entityId);
  tRelationsDescr* NewSubCatRelationsDescr(int32_t subCatId);
  tSubCatsDescr* NewEntitySubCatsDescr(int32_t entityId);
  tUniFieldsDescr* NewFieldUniFieldsDescr(int32_t fieldId);
  tUniFieldsDescr* NewParentUniFieldsDescr(int32_t parentFieldId);
  tUniFieldsDescr* NewRelationUniFieldsDescr(int32_t relationId);
  tIndexFieldsDescr* NewFieldIndexFieldsDescr(int32_t fieldId);
  // The fields migrated directly from the field, in the order of its links.
  void GetChildFieldIds(int32_t fieldId, tNumList& ids);
  tEntTriggersDescr* NewEntityTriggersDescr(int32_t entityId);
  tAlternatesDescr* NewEntityAlternatesDescr(int32_t entityId);
  tConstraintsDescr* NewEntityConstraintsDescr(int32_t entityId);
  tConstraintsDescr* NewFieldConstraintsDescr(int32_t fieldId);
  tEntityLogViewsDescr* NewEntityLogViewsDescr(int32_t entityId);
  tVFieldsDescr* NewFieldVFieldsDescr(int32_t fieldId);
  // The columns of a view, bound to the logical view object given (none when null).
  tVFieldsDescr* NewViewFieldsDescr(int32_t viewId, tClassX* logView);
  tDataObjectsTypeElDescr* NewObjectTypeElsDescr(int32_t typeId);
  // Empties the slots over the model's own tables; those over program-wide tables stay.
  void ReleaseDescriptors();
  // Lets go of the model's DBMS definitions, which write the numerators back as they go.
  void ReleaseDbmsesDescr() { EmptySlot(kSlotDbmses); }

  // Identifier counters.
  int32_t NewId(int32_t kind);
  int32_t PeekId(int32_t kind) const;
  void LoadIdCounters();
  void SaveIdCounters();
  void ResetIdCounters();

  // Settings accessors of the settings record.
  bool IsNumBased();
  void SetOnline(bool on);
  bool IsPrimaryIndexOn();
  void SetPrimaryIndex(bool on);
  bool IsForeignIndexOn();
  tTmpStr GetFieldNameTemplate();
  tTmpStr GetSetting(const char* field);
  void PutSetting(const char* field, const tStr& value);
  // Application settings the application start hands over: the field-name template (key
  // "FIELD_NAME_TEMPLATE"), the default DBMS ("default_dbms") and the hook program
  // ("exe_on_open_close_model").
  static void SetApplicationFieldNameTemplate(const tStr& text);
  static void SetApplicationDefaultDbms(const tStr& dbms);
  static void SetApplicationOpenCloseHook(const tStr& program);

  // Unsaved settings, or tables written since the last commit. The objects-changed flag (objects
  // inserted or deleted, set by the descriptors) is kept apart for the save-time checks.
  bool IsChanged();
  bool IsObjectsChanged() const { return objectsChanged_; }
  void SetChanged() { objectsChanged_ = true; }
  void ClearChanged() { objectsChanged_ = false; }

  // ---- Model services: names and keywords (naming.cpp, keyword.cpp), template tables
  // (trig_template.cpp, proc_template.cpp, ddl_template.cpp), scripts (script_services.cpp) and
  // relationship paths (path_manager.cpp).
  bool IsValidName(const tStr& name, const tStr& dbms, bool blanksAllowed);

  // Report previews over the model that stay open after the dialog that started them. The model
  // closes the ones still listed when it closes or is destroyed, through the closer the program
  // installs: the model knows job numbers only, never the report engine.
  using tPreviewJobCloser = void (*)(int32_t job);
  static void SetPreviewJobCloser(tPreviewJobCloser closer);  // null: jobs are only forgotten
  void AddPreviewJob(int32_t job);
  bool RemovePreviewJob(int32_t job);  // false when it was not listed
  const std::vector<int32_t>& PreviewJobs() const { return previewJobs_; }
  void ClosePreviewJobs();
  bool IsKeyword(const tStr& name, bool onlyActive);
  void SetKeywordActive(const tStr& name, bool active);
  bool IsTclKeyword(const tStr& name);
  t1toManyDescr* NewKeywordsDescr();  // the caller owns it
  bool ConfirmKeyword(const tStr& name);
  // The version step of a save under another name: VERSION + 1 when the model changed since its
  // last save; then the settings record is written back. True.
  bool StepVersion();
  bool SetModelName(const tStr& name);
  tTmpStr GetFreeTablesFolder();
  // Moves every foreign-key link of field A to field B, then deletes A (unifying two key fields).
  void MergeFieldLinks(int32_t fieldA, int32_t fieldB);
  // Gives the field's link in one relationship a field of its own (a copy in the same entity).
  void SplitFieldLink(int32_t fieldId, int32_t relationId);
  // The DDFK link of a child field within a relationship, any parent field (no holder), or null.
  tDescriptor* FindFieldRelationLink(int32_t fieldId, int32_t relationId);
  // Adds the missing automatic triggers to the entities of a model of a SQL system.
  void AddAutoTriggersOnOpen();
  // Slots 13 to 16 (the program-wide template tables), made by their own classes.
  tTableDescr* MakeTemplateSlot(int32_t slot);
  tDescriptor* GetTriggerElementById(int32_t id);
  tDescriptor* GetProcTemplateById(int32_t id);
  tDdlsDescr* NewDdlsDescr(const tStr& dbms);  // the caller owns it
  tTmpStr GetDdlTemplate(const tStr& dbms, const tStr& object, const tStr& type, const tStr& property,
                         const tStr& toDbms);
  tTmpStr GetDdlCodeRun(const tStr& dbms, const tStr& object, const tStr& type, const tStr& property,
                        const tStr& toDbms);
  tTmpStr GetDdlOption(const tStr& dbms, const tStr& object, const tStr& toDbms);
  bool HasDatabaseTemplate(const tStr& dbms, const tStr& toDbms);
  bool IsDatabaseInherited(const tStr& dbms, const tStr& toDbms);
  void LoadUserScripts();
  tTmpStr ExpandPathMacros(const tStr& text);
  bool PreviewScript(const tStr& script);
  int32_t ShowGeneratedScript(const tStr& message, const tStr& labels, const tStr& fileName);
  // True when the file was shown in the program's own editor window; false when it was not (no
  // host, or the editor refused it) or an outside editor was started, which is not waited for.
  bool EditFile(const tStr& fileName, void* ownerDialog, bool readOnly, void* sourceDoc);
  bool UsesInternalEditor();
  void SetLexerMarkers();
  // The model's two code documents (made through the installed factory; null without one).
  tCodeDocuments* GetCodeDocuments() const { return codeDocuments_; }
  tSourceDoc* GetSourceDoc(bool templateKind);
  // The manager of the model's relationship paths, made on first use; owned by the model.
  tPathManager* GetPathManager();
  // Integrity checks of one entity (integrity.cpp): 3 nothing found, 1 warnings only, 0 errors;
  // every finding is reported through the model agent.
  int32_t CheckEntityFields(int32_t entityId);
  int32_t CheckEntityRelations(int32_t entityId);
  int32_t CheckEntityIndexes(int32_t entityId, bool redundancyIsError);
  int32_t CheckEntityViews(int32_t entityId);
  int32_t CheckView(const tStr& entityCaption, tDescriptor* view);
  // Model-wide integrity checks (integrity.cpp), with the same codes.
  int32_t CheckDefaultsCode();
  int32_t CheckRulesCode();
  int32_t CheckProceduresCode();
  int32_t CheckConstraintNames();
  int32_t CheckAlternateKeys();
  int32_t CheckTriggerNames();
  int32_t CheckIndexNames();
  int32_t CheckRelationNames();
  int32_t CheckConnections();
  int32_t CheckDataObjectTypes();
  // Whether the rule letter of the event (0 delete, 2 update) can be declared: I and R always,
  // others when the model's trigger element of that rule is declarative.
  bool CanDeclareRule(int32_t event, char rule);
  // With the ignore flag set, I counts as declarative; other rules follow their element's
  // DECLARATIV. Events as CanDeclareRule's: 0 delete parent, 1 insert child, 2 update parent,
  // 3 update child.
  bool IsDeclarativeRule(int32_t event, char rule, bool ignoreCounts);
  // The display text of a rule letter: "Cascade" (C), "Restrict" (R), "Set Null" (N), "Set
  // Default" (D), "No Change" (G), and "Ignore" for any other letter, a blank included.
  static tTmpStr GetRiRuleText(char rule);

  // Trigger and referential-integrity code (defined in codegen/triggers/, which links the
  // template engine). Each runs templates through the engine for this model and reports a
  // failing template in a warning box; false after such a report.
  // Whether the trigger's entity needs RI code in a trigger of its event.
  bool NeedsRiTrigger(tDescriptor* trigger);
  // Whether an automatic trigger has code to generate; riCode tells whether RI code is part of it.
  bool TriggerNeedsCode(int32_t triggerId, bool& riCode);
  bool GenerateTriggerCode(tTclObj* engine, tDescriptor* trigger);
  // The trigger's code into OutputText, as a preview shows it: the output goes to "##^##", the
  // engine's start script runs, the output is emptied and the code generated; the clear script
  // runs whenever the start script was tried. True when both the start and the code succeeded.
  bool GenerateTriggerPreview(tTclObj* engine, tDescriptor* trigger);
  // Physical names brought in line with the connected database (defined in sync/), for the
  // records of one kind (only those whose IDENTIFIER the list holds; every one for null): PH_NAME
  // becomes the name the database knows the object by, and is cleared when the database
  // answers that neither that name nor PH_NAME exists. The counter advances per object.
  // Only a definite "does not exist" clears a physical name: an object the database cannot
  // answer for keeps its PH_NAME and is counted as unknown; a kind without an existence test is
  // passed over (its counter still advances); a failed connection ends the run. With a run the
  // caller reports once at the end (ReportDatabaseNamesRun); without one each call reports itself.
  struct tNamingRun {
    int32_t unknown = 0;   // objects whose existence the database could not tell
    bool stopped = false;  // the connection failed: no object after that one was asked about
    tString connectionError;
    // Names found in the database that hold a quote, a statement separator or a line break, each
    // once, in the order found.
    std::vector<tString> unsafeNames;
  };
  void SetDatabaseNamesOfKind(tOdbcObj* odbc, tTableDescr* records, const tStr& nameField, const tStr& kind,
                              double total, double& counter, const tNumList* ids, tNamingRun* run = nullptr);
  // The messages window told what the run could not settle; nothing when everything was answered.
  void ReportDatabaseNamesRun(const tNamingRun& run);
  // Several kinds, in order, as one run inside the "Set DataBase Objects Names" progress (total
  // objects over all of them); the run reported once at the end. Nothing without a total.
  struct tNamingKind {
    tTableDescr* records;
    const char* nameField;
    tString kind;
    const tNumList* ids;  // null: every record
  };
  void SetDatabaseNamesOfKinds(tOdbcObj* odbc, const std::vector<tNamingKind>& kinds, double total);
  // Every kind of the model's objects, in a fixed order, through SetDatabaseNamesOfKind over the
  // connection of the model's CONNECT setting (the caller has connected it); the kinds past the
  // entities' own members take part only when the system can rename them (a MODIFY template of
  // their name).
  void SetDatabaseNames(tOdbcObj* odbc);
  // Select expressions for reading a database table's rows (defined in sync/): the column list of
  // the entity's table ("*" when every field can be selected, or when there is no such entity),
  // the table text after " FROM ", and the text of one column. The SELECT_PREDICATE templates of
  // the database system decide (empty system: SelectDbms, else the model's); without a template a
  // name is quoted for the model's connection. False when a template failed or gave nothing: the
  // caller builds no statement.
  bool GetSelectColumns(const tStr& entityName, tString& columns);
  bool GetTableSelectPredicate(const tStr& tableName, const tStr& dbms, tString& text);
  bool GetFieldSelectPredicate(const tStr& columnName, const tStr& dbms, tString& text);
  tString SelectDbms;  // set by the command that builds the statements
  // The comparison frame of a synchronisation pass (defined in sync/compare/). A template that
  // fails while values are compared keeps the values as they were before it and is noted once
  // per template and kind in the sync problems log (sync/compare/sync_problems.h).
  // The model's CASE_SENS setting begins with "T".
  bool IsCaseSensitive();
  // Names compared exactly when case-sensitive, else upper-cased; never trimmed.
  bool NamesDiffer(const tStr& first, const tStr& second);
  static tTmpStr BoolText(bool flag);  // "T" or "F"
  // The catalog text of a referential rule letter: Cascade, Restrict, Set Null, Set Default,
  // No Change; Ignore for any other letter.
  static tTmpStr RuleActionText(char rule);
  // Runs the COMPARE template of (object keyword, property) on the two values: the code sees the
  // model value as the current text and the database value in _database_value; the echo buffer
  // and the variable become the new values. No template: true, values unchanged. A failing
  // template: false, values unchanged, one line for the kind caption in the problems log. The
  // engine must have run its start script for this model.
  bool RunCompareTemplate(const tStr& objectKeyword, const tStr& property, const tStr& kindCaption,
                          tString& modelValue, tString& databaseValue);
  // The attribute list (fields each ended by the list's last character: property, database
  // value, property, ...) compared with the record's fields; each difference the database system
  // can carry out (a MODIFY template) becomes a DiffersInDb property of (kind, objectName) in the
  // target.
  void CompareAttributes(tDescriptor* record, int32_t objectId, const tStr& objectName,
                         const tStr& objectKeyword, const tStr& kindCaption, const tStr& attributes,
                         tSyncCollect* target);
  // The same for a field: kind "Field", keyword FIELD, the field's NAME and IDENTIFIER; attributes
  // the field takes from its domain in the database are passed over; ENUMTYPE and RULE_EXP are
  // compared in normalised form.
  void CompareFieldAttributes(tDescriptor* field, const tStr& attributes, const tStr& owner,
                              tSyncCollect* target);
  // An OWNER difference, when the model owner is not empty and the system can change owners.
  void CompareOwner(int32_t objectId, const tStr& objectName, const tStr& objectKeyword,
                    const tStr& kindCaption, const tStr& modelOwner, const tStr& databaseOwner,
                    tSyncCollect* target);
  // Whether the field's attribute (its default) is the one of its domain in the database, as the
  // FIELD DOMAIN_ATTR template of the attribute decides; false whenever something is missing.
  bool IsDomainAttribute(tDescriptor* field, const tStr& attribute, const tStr& owner);
  bool IsDomainDefault(tDescriptor* field, const tStr& owner);
  // The properties of an entity's own table compared with its catalog item (name, table space,
  // storage, owner, attributes); every difference lands on the entity's node of the root.
  void CompareTable(tDescriptor* entity, tOdbcTable* table, bool hasStorage, bool hasTableSpaces,
                    tOdbcSync* root);
  // The entity's fields against the columns the database reports for the table (defined in
  // sync/compare/field_compare.cpp): a field without column NotInDb, a column without field
  // NotInModel, a matched pair one DiffersInDb child of the table node with a property per
  // differing attribute (NAME, TYPE or I_DOMAIN, LEN, DEC, NULL, COUNTER, the template-known
  // attributes). The flags are the database system's S_DOMAIN, S_RULE, S_DEFAULT, S_VIRTUAL and
  // S_TYPE_OBJ; the rename lists those the pass's domain, default and rule comparisons filled.
  // The model's current object is 0 afterwards.
  void CompareFields(const tStr& tableName, int32_t entityId, tOdbcObj* odbc, const tStr& connection,
                     bool hasDomains, bool hasRules, bool hasDefaults, bool hasVirtual, bool hasObjectTypes,
                     tSyncEntity* tableNode, const tStr& owner, tRenameDataList* domainRenames,
                     tRenameDataList* defaultRenames, tRenameDataList* ruleRenames);
  // The entity's triggers against the triggers the database reports for its table (defined in
  // sync/compare/trigger_compare.cpp): a model trigger with code but without database trigger
  // NotInDb, a database trigger left unmatched NotInModel (only with checkMissing), a matched pair
  // one DiffersInDb child of the table node carrying NAME, CODE (the code a script would send,
  // brought into the database's form by the system's COMPARE templates, normalised, upper-cased
  // unless caseSensitiveCode), EVENT (unless eventsUnchecked) and the template-known attributes.
  // Triggers marked ignored take no part. dbmsHasTriggers: whole triggers are generated for
  // automatic ones, else only their RI code, through the generator installed for the comparison
  // (sync/compare/trigger_compare.h). The model's current object is 0 afterwards.
  void CompareTriggers(const tStr& tableName, int32_t entityId, tOdbcObj* odbc, const tStr& connection,
                       tSyncEntity* tableNode, bool checkMissing, bool dbmsHasTriggers, bool eventsUnchecked,
                       bool caseSensitiveCode);
  // The entity's primary key against the table's (defined in sync/compare/pk_compare.cpp): the key
  // columns in any order under the model's case rule, then, with an index list, the primary index
  // against the list's entry that carries the key (else the plain entry of its name): clustering,
  // table space, storage, attributes. Kind "PK"; the list is left as it was. The model's current
  // object is the primary index afterwards when it was compared.
  void ComparePrimaryKey(const tStr& tableName, int32_t entityId, bool hasStorage, bool hasTableSpaces,
                         tOdbcObj* odbc, const tStr& connection, tSyncEntity* tableNode,
                         tOdbcIndexList* indexes);
  // The entity's indexes against the plain (non-constraint) entries of the table's index list
  // (defined in sync/compare/index_compare.cpp). Kind "Index". Every entry an index matched is
  // taken out of the list (the primary index's too); the plain entries left without the
  // primary-key mark become NotInModel, and the entries with the primary-key or unique-constraint
  // mark stay in the list for the alternate keys. Null list: as empty. Current object 0 afterwards.
  void CompareIndexes(int32_t entityId, bool hasStorage, bool hasTableSpaces, tSyncEntity* tableNode,
                      tOdbcIndexList* indexes);
  // The entity's alternate keys against the unique-constraint entries of the same index list,
  // after the indexes took theirs (defined in sync/compare/ak_compare.cpp). Kind "AK". Matched
  // entries are taken out of the list; the unique-constraint entries left become NotInModel.
  // columnOrderCounts: key columns compared as ordered texts, else as sets of names. Null list:
  // as empty.
  void CompareAlternateKeys(int32_t entityId, bool hasStorage, bool hasTableSpaces, tSyncEntity* tableNode,
                            tOdbcIndexList* indexes, bool columnOrderCounts);
  // The entity's check constraints against the ones the database reports for the table (defined
  // in sync/compare/check_compare.cpp). Kind "Check". Conditions are compared normalised, after the
  // system's CONSTRAINT COMPARE template when it has one; constraints generated from the model's
  // own rules take no part, and a database check that is a field's rule is no difference. The
  // model's current object is 0 afterwards.
  void CompareConstraints(const tStr& tableName, int32_t entityId, tOdbcObj* odbc, const tStr& connection,
                          tSyncEntity* tableNode);
  // The declared foreign keys of the relationships whose child is the entity against the keys
  // the database reports for the table (defined in sync/compare/fk_compare.cpp). Kind "FK". A
  // matched pair differs in Key (paired by name over other columns), NAME, E_DEL_RULE,
  // E_UPD_RULE (folded as the database can show them: hasRestrict is A_RESTRICT anything but
  // "F") and the template-known attributes; a NAME difference writes the key's name into the
  // relationship's PH_NAME. Keys left over that join two tables of the model become NotInModel
  // with checkMissing. The model's current object is 0 afterwards.
  void CompareForeignKeys(const tStr& tableName, int32_t entityId, tOdbcObj* odbc, const tStr& connection,
                          tSyncEntity* tableNode, bool hasRestrict, bool checkMissing);
  // Whether the key's child columns are the relationship's migrated fields (the links), in any
  // order, by NAME under the model's case rule, as many as there are; a link whose field is gone
  // counts as none.
  bool ForeignKeyColumnsMatch(tOdbcRelation* key, tUniFieldsDescr* links);
  // The model's stored procedures and functions against the ones the database reports for the
  // owner ("" or "%": all), as top-level nodes of the root (defined in
  // sync/compare/procedure_compare.cpp). Kind "Procedure" ("Function" for an unmatched database
  // function). CODE is the code a script would send, brought into the database's form by the
  // system's PROCEDURE COMPARE templates, normalised, upper-cased unless caseSensitiveCode.
  // Ignored procedures take no part, nor their database counterparts. The counter goes up by
  // one per compared procedure. The model's current object is 0 afterwards.
  void CompareProcedures(tOdbcObj* odbc, const tStr& connection, const tStr& owner, bool checkMissing,
                         tOdbcSync* root, double& counter, int32_t total, bool caseSensitiveCode);
  // The same for the logical views (sync/compare/view_compare.cpp), kind "View": a view whose SQL
  // the model builds is compared by its statement built afresh (model/view_statement_source.h),
  // any other by its stored SQL. Remote views and views of type "T" take no part.
  void CompareViews(tOdbcObj* odbc, const tStr& connection, const tStr& owner, bool checkMissing,
                    tOdbcSync* root, double& counter, int32_t total, bool caseSensitiveCode);
  // The model's named defaults (defaults true) or rules against the database's (defined in
  // sync/compare/check_object_compare.cpp): top-level nodes of kind "Default" or "Rule" on the
  // root, NotInDb for a record with code the database lacks, DiffersInDb with NAME, CODE
  // (normalised), OWNER and the template-known attributes; objects only in the database are no
  // difference. owner is the pass's ("" or "%": every owner); count (advanced per compared record)
  // and total are the pass's progress. A rename that the system does not carry out by drop and
  // create is appended to renames (the pass's list of the kind) for the field comparison. The
  // model's current object is 0 afterwards.
  void CompareChecks(tOdbcObj* odbc, bool defaults, const tStr& connection, const tStr& owner,
                     tOdbcSync* root, double& count, double total, tRenameDataList* renames);
  // The used table spaces of the model against every table space the database reports, and the
  // model's sequences of the pass's owner ("" or "%": all) against the database's (defined in
  // sync/compare/space_sequence_compare.cpp). Nodes go to the root: NotInDb, DiffersInDb (NAME,
  // OWNER for sequences, the template-known attributes), and NotInModel for sequences only. count
  // is the pass's counter, advanced per compared object; total the pass's objects (at least 1).
  // The model's current object is 0 afterwards.
  void CompareTableSpaces(tOdbcObj* odbc, const tStr& connection, tOdbcSync* root, double& count,
                          double total);
  void CompareSequences(tOdbcObj* odbc, const tStr& connection, const tStr& owner, tOdbcSync* root,
                        double& count, double total);
  // The model's user domains against the database's (defined in sync/compare/domain_compare.cpp):
  // top-level nodes of kind "Domain", NotInDb for a domain the database lacks, DiffersInDb with
  // D_NAME, TYPE or LEN or DEC (the whole type texts), NULL, I_RULE (rulesSupported), I_DEFAULT or
  // E_DEFAULT (named defaults as defaultsSupported says), OWNER and the template-known attributes;
  // domains only in the database are no difference. owner, count and total as for CompareChecks. A
  // rename that the system does not carry out by drop and create is appended to domainRenames for
  // the field comparison. The model's current object is 0 afterwards.
  void CompareDomains(tOdbcObj* odbc, const tStr& connection, const tStr& owner, tOdbcSync* root,
                      bool rulesSupported, bool defaultsSupported, double& count, double total,
                      tRenameDataList* domainRenames);
  // The model's user-defined types against the database's object types (defined in
  // sync/compare/type_compare.cpp): one parent node of kind "User Type" per type that is missing
  // (NotInDb) or differs (NAME, OBJ_TYPE, CODE, SPEC), with one child per differing attribute or
  // method (CompareObjectTypeElements). owner, count and total as for CompareChecks. The model's
  // current object is 0 afterwards.
  void CompareObjectTypes(tOdbcObj* odbc, const tStr& connection, const tStr& owner, tOdbcSync* root,
                          double& count, double total);
  // The attributes and methods of the model's type against those the database reports for the
  // database type, as children of the type's node: NotInDb, NotInModel (drop data "MEMBER" or
  // "STATIC", "|", the signature), DiffersInDb with TYPE, REF, MEMBER or ELEM_TYPE.
  void CompareObjectTypeElements(int32_t typeId, const tStr& databaseTypeName, tOdbcObj* odbc,
                                 const tStr& connection, const tStr& owner, tSyncParent* typeNode);
  // The data type of a type element or collection as one text: an object type's NAME (isObject),
  // else the domain's or base type's TYPE upper-cased with "(length[,decimals])" where it takes
  // them; "" when the identifier names nothing. Also what the user type dialog shows.
  tTmpStr GetElementTypeText(int32_t typeId, bool isObject, int32_t length, int32_t decimals);
  // The same text for a native type of the model's system as a catalog gives it: built from the
  // base type the name maps to (asked with a length when precision is not 0, with decimals when
  // scale is not 0), size as the length; the name unchanged when none maps.
  tTmpStr GetDbElementTypeText(const tStr& typeName, int32_t size, int32_t precision, int32_t scale);
  // The synchronisation run with the connected database (defined in sync/sync_run.cpp): the host
  // asks what takes part, each pass fills a fresh tree, and the host shows it until the user
  // stops checking again. The model's current owner becomes the chosen owner.
  void SynchronizeWithDatabase(tOdbcObj* odbc, const tStr& connection, tErd* diagram, tSyncRunHost* host);
  // One pass: fills params.root from the connection's catalog. Without a host there is no progress
  // and the tables are read through the ODBC object.
  void CompareWithDatabase(tOdbcSyncParam& params, tSyncRunHost* host);
  bool GenerateEntityTriggers(tTclObj* engine, int32_t entityId);
  bool GenerateRiCode(tTclObj* engine, int32_t entityId, int32_t triggerId);
  // The fields an update (insert) trigger must watch; null when the trigger does not exist. The
  // caller owns the list.
  tNumList* GetTriggerUpdateColumns(int32_t triggerId);
  tNumList* GetTriggerInsertColumns(int32_t triggerId);
  // Procedures whose procedure template is gone fall back on their own TEMPLATE text. Without
  // force it runs once per open model.
  void CheckProcedureTemplates(bool force);
  // The RI code of Visual FoxPro database containers, written between the markers of each one's
  // stored-procedures file (fileNames entry n + 1 belongs to containerIds entry n).
  void GenerateVfpRiCode(const tNumList& containerIds, tStringList& fileNames);
  void GetVfpRiNeeds(tDescriptor* entity, bool& update, bool& remove, bool& insert);

  // Template context: what a generator hands the templates it runs, read by the template
  // commands. Nothing clears it; each generator sets what it uses before it evaluates.
  // The entities Copy Data copies: empty = all; otherwise the chosen identifiers ended by -1
  // (which matches no entity), so a list that chooses nothing copies nothing.
  std::vector<int32_t> CopyDataEntities;
  std::vector<int32_t> CheckDataEntities;  // entities of the data check; empty = all
  int32_t CurrentJob = 0;                  // DDCOD identifier of the running script job, 0 none
  int32_t CurrentObject = 0;
  int32_t CurrentTrigger = 0;  // DDTRG identifier
  tString CurrentOutputFile;   // the file the text is for; "##^##" when it goes to OutputText
  tString CurrentObjectName;
  tString CurrentObjectParentName;
  tString CurrentObjectOwner;
  tString CurrentOwner;
  tString CurrentText;
  tString DropData;
  // The arguments of the last catalog statement, in order; templates read them through the
  // command "get_select_params".
  tStringList SelectParams;
  tString OutputText;  // collected by "_echo"
  bool CheckExist = false;
  tString OdbcParams;  // fields ended by the text's last character
  bool CreatePk = true;
  bool CreateAk = true;
  bool CreateIndexes = true;
  bool CreateChecks = true;
  // The create/drop selection set of the model (a tCrDBSet of the DDL script generator), null
  // until the create/drop dialog first needs it; kept until the model is destroyed.
  tRef<tClassX> CrDBSet;
  // The text without tabs, line breaks and back-quotes, and without blanks outside quotes, so
  // that SQL texts of the model and of a database compare equal; letter case unchanged.
  static tTmpStr NormalizeSqlText(const tStr& text);

  // Switches the descriptors read and write (set as the model object is made).
  bool fieldMatchingAllowed = false;
  bool askForeignIndex = true;
  bool offerForeignIndex = false;
  bool immediateIndexUpkeep = true;
  bool procedureTemplatesChecked = false;  // CheckProcedureTemplates ran for this open model

 private:
  void MakeCodeDocuments();
  void DropCodeDocuments();
  bool SettingIs(const char* field, char letter);
  void PutFlag(const char* field, bool on);
  // The DBMS to use for a name asked for: the name when the definitions know it, else the
  // fallback DBMS; an empty name takes the application's default first.
  tTmpStr ResolveDbms(const tStr& wanted);
  tDescriptor* FindById(int32_t slot, int32_t id, const char* tag);
  // The descriptor of a slot whose own class the dictionary offers; null for the other slots.
  tTableDescr* MakeOwnClassSlot(int32_t slot);
  bool HasTable(int32_t index) const;
  void EmptySlot(int32_t slot);
  // Lets go of a dictionary that Close left behind; false while one is open.
  bool DropClosedDictionary();
  bool OpenTheTables(const tStr& folder, int32_t mode, bool forceLayoutCheck);
  bool AfterOpen(bool commitAndRecord);
  void RunHook(const char* verb);

  tString name_;
  tDataDict* dict_ = nullptr;                // counted reference; null while not open
  tDataModelAgent* agent_ = nullptr;         // the owner; not counted
  bool dictHandedIn_ = false;                // the caller closes the dictionary
  tCodeDocuments* codeDocuments_ = nullptr;  // owned; made by the installed factory
  tGlobalsDescr* globalsDescr_ = nullptr;    // slot 1, counted reference
  tDbmsesDescr* dbmsesDescr_ = nullptr;      // slot 21, counted reference
  tTableDescr* slots_[kSlotCount + 1] = {};  // the other slots, counted references
  int32_t idCounters_[ID_KIND_COUNT] = {};
  bool readOnly_ = false;
  tFileLock ownLock_;                 // the model's lock, when a writable open had to take it itself
  std::vector<int32_t> previewJobs_;  // open report previews, each once
  bool isNew_ = false;
  bool created_ = false;
  bool objectsChanged_ = false;
  tPathManager* pathManager_ = nullptr;  // owned; destroyed with the model
  void DestroyPathManager();
};
