/*
 * Holds one model: its dictionary of tables, a cache of descriptors over them, the identifier
 * counters and the settings. Create and Open make the dictionary and set the counters; after that
 * GetSlot builds a descriptor on first use and keeps it until the slot is emptied. Edits stay in
 * the work folder until Commit stages copies of the tables and swaps them into the model folder
 * under a journal. Descriptors stand on the dictionary's tables, so ReleaseAll empties the cache
 * before it closes the dictionary.
 */
#include "model/data_model.h"

#include <algorithm>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/meta_default_descr.h"
#include "dictionary/objects/object_type_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/script_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/file_name.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/code_documents.h"
#include "model/data_dict.h"
#include "model/data_model_list.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/model_commit.h"
#include "model/model_open.h"
#include "model/model_snapshot.h"
#include "model/path_manager.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

// The position is the identifier kind, the same index as in idCounters_. An entry left out would
// still compile and leave a null name at the end.
constexpr const char* kCounterFields[ID_KIND_COUNT] = {
    "LAST_ENT",   "LAST_REL", "LAST_SUB",   "LAST_FLD",   "LAST_IDX",   "LAST_IFLD",  "LAST_ENTV",
    "LAST_VFLD",  "LAST_DOM", "LAST_COD",   "LAST_CON",   "LAST_TEMPL", "LAST_OBJ",   "LAST_CHECK",
    "LAST_AK",    "LAST_TRG", "LAST_PRC",   "LAST_TSP",   "LAST_CNT",   "LAST_DELDM", "LAST_DELTQ",
    "LAST_DELFL", "LAST_DBC", "LAST_DOTYP", "LAST_DOTYL", "LAST_SEQ"};

// What a cache slot is made over: a model table (index 0..29), a program-wide table (shared
// slot), or nothing yet (the slot's rows are a subset only its own class can keep).
struct tSlotSource {
  int32_t table;   // model table index, -1 when none
  int32_t shared;  // program-wide table slot, 0 when none
  const char* tag;
};

// The table is -1 and not 0 because 0 is a real table, the settings.
constexpr tSlotSource kNoSource = {-1, 0, ""};

// Indexed by slot number, hence the unused first entry. GetSlot uses the tag only for a plain
// clone, when MakeOwnClassSlot has no class for the slot; several New methods take their table
// number from here.
constexpr tSlotSource kSlotSources[kSlotCount + 1] = {
    kNoSource,                      // 0: unused
    kNoSource,                      // 1: settings (own member)
    {kDdEnt, 0, "DDENTID"},         // 2
    {kDdVew, 0, "DDLVWID"},         // 3
    {kDdVel, 0, "DDVELID"},         // 4
    {kDdRel, 0, "DDRELID"},         // 5
    {kDdFld, 0, "DDFLDID"},         // 6
    {kDdIdx, 0, "DDIDXID"},         // 7
    {kDdIbr, 0, ""},                // 8: record order
    {kDdSub, 0, "DDSUBID"},         // 9
    {kDdVel, 0, "DDVELID"},         // 10: a second position over DDVEL
    {kDdFk, 0, "DDFKFLD"},          // 11
    kNoSource,                      // 12: base types of CATEGORY "0"
    kNoSource,                      // 13: trigger elements of one DBMS
    kNoSource,                      // 14: DDL rows of one DBMS
    {-1, kSharedTempl, "DDTMPID"},  // 15
    kNoSource,                      // 16: procedure templates of one DBMS
    {kDdDom, 0, "DDDOMNAM"},        // 17
    {kDdCon, 0, "DDCONID"},         // 18
    {kDdCod, 0, ""},                // 19: record order
    {kDdObj, 0, "DDOBJTYP"},        // 20
    kNoSource,                      // 21: DBMS definitions (own member)
    {kDdAk, 0, "DDAKID"},           // 22
    {kDdPrc, 0, "DDPRCID"},         // 23
    {kDdChk, 0, "DDCHKID"},         // 24
    {kDdChk, 0, "DDCHKTYP"},        // 25: rules only
    {kDdChk, 0, "DDCHKTYP"},        // 26: defaults only
    {kDdCnt, 0, "DDCNTID"},         // 27
    {kDdTrg, 0, "DDTRGID"},         // 28
    {kDdTsp, 0, "DDTSPTYP"},        // 29: table spaces only
    {kDdTsp, 0, "DDTSPTYP"},        // 30: storages only
    {kDdTsp, 0, "DDTSPID"},         // 31
    {kDdDbc, 0, "DDDBCID"},         // 32
    {kDdOtp, 0, "DDOTPID"},         // 33
    {kDdOtl, 0, "DDOTLID"},         // 34
    {kDdDef, 0, "DDDEFNAM"},        // 35
    {kDdSeq, 0, "DDSEQID"},         // 36
};

// Release order of the slots over the model's own tables; then the program-wide ones.
constexpr int32_t kModelSlotOrder[] = {1,  2,  5,  6,  7,  8,  9,  3,  4,  10, 11, 12, 17, 18, 19, 20,
                                       22, 23, 27, 24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36};
// Cleanup empties 16 and 21 earlier, right after slot 31; meeting them again here does nothing.
constexpr int32_t kSharedSlotOrder[] = {13, 14, 15, 16, 21};

// Domains from this identifier on are the DBMS base types.
constexpr int32_t kFirstBaseTypeId = 90000;

// Being local to the function, the text is made at the first call, so it exists even for a caller
// that runs during program start. All models of the process share it, as they do the two texts
// below.
tString& application_field_name_template() {
  static tString text;
  return text;
}
tString& application_default_dbms() {
  static tString text;
  return text;
}
tString& application_open_close_hook() {
  static tString text;
  return text;
}

bool valid_kind(int32_t kind) {
  return kind >= 0 && kind < ID_KIND_COUNT;
}

bool valid_slot(int32_t slot) {
  return slot >= 1 && slot <= kSlotCount;
}

tTmpStr data_folder() {
  tGlobals* globals = program_globals();
  return globals != nullptr ? tTmpStr(globals->DataFolder()) : tTmpStr();
}

}  // namespace

const char* id_counter_field(int32_t kind) {
  return valid_kind(kind) ? kCounterFields[kind] : "";
}

// There is no dictionary yet: until Create or Open the getters built on tables give null, and the
// counters stand at their base values.
tDataModel::tDataModel(tDataModelAgent* agent) : agent_(agent) {
  ResetIdCounters();
  MakeCodeDocuments();
}

// The dictionary is shared with the caller. The model takes its own reference, and dictHandedIn_
// keeps ReleaseAll from closing it and makes Create and Open refuse to replace it.
tDataModel::tDataModel(const tStr& name, tDataDict* dict, tDataModelAgent* agent)
    : name_(name), dict_(dict), agent_(agent), dictHandedIn_(true) {
  if (dict_ != nullptr) dict_->AddRef();
  ResetIdCounters();
  MakeCodeDocuments();
}

// Preview jobs are closed while the model is still whole. The code documents are dropped
// explicitly because ReleaseAll returns before Cleanup when there is no dictionary.
tDataModel::~tDataModel() {
  ClosePreviewJobs();
  DropCodeDocuments();
  CloseDictionary();
  DestroyPathManager();
}

// ---------------------------------------------------------------------------------------------
// Descriptor cache

void tDataModel::EmptySlot(int32_t slot) {
  // The settings and the DBMS definitions live in typed members outside slots_. An invalid slot
  // number matches no branch and does nothing.
  if (slot == kSlotGlobals) {
    tGlobalsDescr* settings = globalsDescr_;
    // Cleared before the release, so code that the destructor runs and that asks the model does
    // not find the object being destroyed. The other branches keep the same order.
    globalsDescr_ = nullptr;
    if (settings != nullptr) settings->Release();  // its destructor saves a changed snapshot
  } else if (slot == kSlotDbmses) {
    tDbmsesDescr* dbmses = dbmsesDescr_;
    dbmsesDescr_ = nullptr;
    if (dbmses != nullptr) dbmses->Release();
  } else if (valid_slot(slot)) {
    tTableDescr* descr = slots_[slot];
    slots_[slot] = nullptr;
    if (descr != nullptr) descr->Release();
  }
}

// Unlike Cleanup, leaves the code documents and slots 13 to 16 and 21 alone. Pointers got earlier
// from the emptied slots are no longer backed by the cache; the next getter builds a new
// descriptor.
void tDataModel::ReleaseDescriptors() {
  for (int32_t slot : kModelSlotOrder) EmptySlot(slot);
}

void tDataModel::MakeCodeDocuments() {
  if (tCodeDocumentFactory* factory = code_document_factory())
    codeDocuments_ = factory->MakeCodeDocuments(this);
}

void tDataModel::DropCodeDocuments() {
  // Editor windows may outlive the model: its documents and lexers let go of it first.
  tCodeDocuments* documents = codeDocuments_;
  // Cleared first, so GetSourceDoc gives null while the documents detach and a second call ends at
  // the test below.
  codeDocuments_ = nullptr;
  if (documents == nullptr) return;
  documents->Detach();
  delete documents;
}

tSourceDoc* tDataModel::GetSourceDoc(bool templateKind) {
  return codeDocuments_ != nullptr ? codeDocuments_->GetDocument(templateKind) : nullptr;
}

// Empties the cache completely and drops the code documents. It must run while the dictionary is
// still open, because releasing the settings may still save them into their table.
void tDataModel::Cleanup() {
  DropCodeDocuments();
  for (int32_t slot : kModelSlotOrder) {
    EmptySlot(slot);
    if (slot == 31) {
      EmptySlot(16);
      EmptySlot(21);
    }
  }
  for (int32_t slot : kSharedSlotOrder) EmptySlot(slot);
}

// Only looks, where the getters would build the missing descriptor.
bool tDataModel::IsSlotFilled(int32_t slot) const {
  if (slot == kSlotGlobals) return globalsDescr_ != nullptr;
  if (slot == kSlotDbmses) return dbmsesDescr_ != nullptr;
  return valid_slot(slot) && slots_[slot] != nullptr;
}

// Needs the settings table of an open dictionary. A null result is not remembered, so a later call
// succeeds once the tables are there. The model keeps the reference; the caller borrows the
// pointer.
tGlobalsDescr* tDataModel::GetGlobalsDescr() {
  if (globalsDescr_ == nullptr) {
    if (dict_ == nullptr || dict_->GetTable(kDdGlb) == nullptr) return nullptr;
    globalsDescr_ = new tGlobalsDescr(this);
    globalsDescr_->AddRef();
  }
  return globalsDescr_;
}

// Depends on the shared DDDBMS table and not on the model's own dictionary, so it can work as soon
// as any model has opened the shared tables.
tDbmsesDescr* tDataModel::GetDbmsesDescr() {
  if (dbmsesDescr_ == nullptr) {
    tTableDescr* dddbms = tDataDict::GetSharedTable(kSharedDbms);
    if (dddbms == nullptr) return nullptr;
    dbmsesDescr_ = new tDbmsesDescr(dddbms, this);
    dbmsesDescr_->AddRef();
  }
  return dbmsesDescr_;
}

// Looks in the cache first, then tries the template slots, the slot's own class and last a plain
// clone of the source table. The slot holds the reference, so the returned pointer is borrowed and
// ends with EmptySlot. The settings and the DBMS definitions give null here, since they have
// getters of their own.
tTableDescr* tDataModel::GetSlot(int32_t slot) {
  if (!valid_slot(slot) || slot == kSlotGlobals || slot == kSlotDbmses) return nullptr;
  if (slots_[slot] != nullptr) return slots_[slot];
  // No AddRef follows here, unlike on the paths below, so the object must arrive with the
  // reference that EmptySlot later releases. A null result leaves the slot empty for another try.
  if (slot >= kSlotTriggers && slot <= kSlotProcTemplates) return slots_[slot] = MakeTemplateSlot(slot);
  const tSlotSource& source = kSlotSources[slot];
  tTableDescr* table = nullptr;
  if (source.table >= 0) {
    tDictTable* dictTable = dict_ != nullptr ? dict_->GetTable(source.table) : nullptr;
    if (dictTable != nullptr) table = dictTable->GetDescr();
  } else if (source.shared > 0) {
    table = tDataDict::GetSharedTable(source.shared);
  }
  // The base domains name no source in kSlotSources; MakeOwnClassSlot checks their table itself.
  // Other slots end here without a table.
  if (table == nullptr && slot != kSlotBaseDomains) return nullptr;
  tTableDescr* clone = MakeOwnClassSlot(slot);
  if (clone != nullptr) {
    clone->AddRef();
    slots_[slot] = clone;
    return clone;
  }
  if (table == nullptr) return nullptr;
  // The clone has a tag and position of its own, so moving through this slot does not disturb
  // another slot over the same table.
  clone = new tTableDescr(table);
  clone->AddRef();
  // A table without the tag keeps record order; lookups on it then find nothing.
  if (!clone->SelectTag(source.tag)) last_error().Take();
  slots_[slot] = clone;
  return clone;
}

// Returns an object without a reference, which GetSlot adds, or null to ask for a plain clone. The
// 0 or empty text passed to many classes stands where the New methods below give an identifier.
// The typed getters cast to the classes chosen here.
tTableDescr* tDataModel::MakeOwnClassSlot(int32_t slot) {
  switch (slot) {
    case kSlotEntities:
      return new tEntitiesDescr(this);
    case kSlotFields:
      return new tEntityFieldsDescr(this, 0);
    case kSlotIndexes:
      return new tEntityIndexesDescr(this, 0);
    case kSlotDomains:
      return new tDomainsDescr(this, 0);
    case kSlotBaseDomains:
      return GetDefDomainsTable() != nullptr ? new tBaseDomainsDescr(this) : nullptr;
    case kSlotConnections:
      return new tConectionsDescr(this);
    case kSlotScripts:
      return new tScriptsDescr(this);
    case kSlotObjectsType:
      return new tObjectsTypeDescr(this, 0);
    case kSlotProcedures:
      return new tProceduresDescr(this);
    case kSlotTableSpaces:
      // The letter picks the kind of row: P for table spaces, G for storages, and empty text for
      // the slot that holds both.
      return new tTspsDescr(this, "P");
    case kSlotStorages:
      return new tTspsDescr(this, "G");
    case kSlotTsps:
      return new tTspsDescr(this, "");
    case kSlotDbcs:
      return new tDbcsDescr(this);
    case kSlotMetaDefaults:
      return new tMetaDefaultsDescr(this);
    case kSlotSequences:
      return new tSequencesDescr(this);
    case kSlotEntTriggers:
      return new tEntTriggersDescr(this, 0);
    case kSlotLogViews:
      return new tEntityLogViewsDescr(this, 0);
    case kSlotDataObjectsType:
      return new tDataObjectsTypeDescr(this, false);
    case kSlotDataObjectsTypeEl:
      return new tDataObjectsTypeElDescr(this, 0);
    case kSlotVFields:
    case kSlotSecondVFields:
      // Each of the two slots gets its own object, so one walk over DDVEL can run inside another.
      return new tVFieldsDescr(this, nullptr, 0);
    case kSlotAlternates:
      return new tAlternatesDescr(this, 0);
    case kSlotConstraints:
      return new tConstraintsDescr(this, 0);
    case kSlotChecks:
      return new tChecksDescr(this, "");
    case kSlotRules:
      // Rules and defaults share one table with the other checks; C keeps the rules, D the
      // defaults.
      return new tChecksDescr(this, "C");
    case kSlotDefaults:
      return new tChecksDescr(this, "D");
    case kSlotRelations:
      return HasTable(kDdRel) ? new tRelationsDescr(this, 0) : nullptr;
    case kSlotSubCats:
      return HasTable(kDdSub) ? new tSubCatsDescr(this, 0) : nullptr;
    case kSlotUniFields:
      return HasTable(kDdFk) ? new tUniFieldsDescr(this, 0) : nullptr;
    case kSlotIndexFields:
      return HasTable(kDdIbr) ? new tIndexFieldsDescr(this, 0) : nullptr;
    default:
      return nullptr;
  }
}

// The New methods work outside the cache: each call makes another descriptor, which the caller
// must hold and release, for example in a tRef as GetChildFieldIds does. Without the table they
// give null.
tRelationsDescr* tDataModel::NewParentRelationsDescr(int32_t entityId) {
  return HasTable(kDdRel) ? new tRelationsDescr(this, entityId) : nullptr;
}

// The order of the arguments picks the constructor: the identifier first means the child side, the
// model first the parent side. Swapped arguments still compile and select the other relations.
tRelationsDescr* tDataModel::NewChildRelationsDescr(int32_t entityId) {
  return HasTable(kDdRel) ? new tRelationsDescr(entityId, this) : nullptr;
}

tRelationsDescr* tDataModel::NewSubCatRelationsDescr(int32_t subCatId) {
  return HasTable(kDdRel) ? new tRelationsDescr(this, subCatId, tRelationsDescr::kBySubCat) : nullptr;
}

tSubCatsDescr* tDataModel::NewEntitySubCatsDescr(int32_t entityId) {
  return HasTable(kDdSub) ? new tSubCatsDescr(this, entityId) : nullptr;
}

tUniFieldsDescr* tDataModel::NewFieldUniFieldsDescr(int32_t fieldId) {
  return HasTable(kDdFk) ? new tUniFieldsDescr(this, fieldId) : nullptr;
}

tUniFieldsDescr* tDataModel::NewParentUniFieldsDescr(int32_t parentFieldId) {
  return HasTable(kDdFk) ? new tUniFieldsDescr(this, parentFieldId, tUniFieldsDescr::kByParent) : nullptr;
}

// The three ways into the links differ only in the constructor: model first for the field, the
// same with kByParent for the parent field, and identifier first for the relation.
tUniFieldsDescr* tDataModel::NewRelationUniFieldsDescr(int32_t relationId) {
  return HasTable(kDdFk) ? new tUniFieldsDescr(relationId, this) : nullptr;
}

tIndexFieldsDescr* tDataModel::NewFieldIndexFieldsDescr(int32_t fieldId) {
  return HasTable(kDdIbr) ? new tIndexFieldsDescr(fieldId, this) : nullptr;
}

// Collects the field identifier of each link whose parent is the given field. The list is not
// cleared first, and duplicates are not filtered out. Only direct children are found; deeper
// levels need a call for each child.
void tDataModel::GetChildFieldIds(int32_t fieldId, tNumList& ids) {
  tRef<tUniFieldsDescr> links(NewParentUniFieldsDescr(fieldId));
  if (!links) return;
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(this, record));
    ids.Push(link->GetFieldId());
  }
}

// The static cast in this and the following getters is right only as long as MakeOwnClassSlot
// makes that class for the slot; the compiler does not notice a mismatch. A null slot stays null.
tEntTriggersDescr* tDataModel::GetEntTriggersDescr() {
  return static_cast<tEntTriggersDescr*>(GetSlot(kSlotEntTriggers));
}

tAlternatesDescr* tDataModel::GetAlternatesDescr() {
  return static_cast<tAlternatesDescr*>(GetSlot(kSlotAlternates));
}

tConstraintsDescr* tDataModel::GetConstraintsDescr() {
  return static_cast<tConstraintsDescr*>(GetSlot(kSlotConstraints));
}

tChecksDescr* tDataModel::GetChecksDescr() {
  return static_cast<tChecksDescr*>(GetSlot(kSlotChecks));
}

tChecksDescr* tDataModel::GetRulesDescr() {
  return static_cast<tChecksDescr*>(GetSlot(kSlotRules));
}

tChecksDescr* tDataModel::GetDefaultsDescr() {
  return static_cast<tChecksDescr*>(GetSlot(kSlotDefaults));
}

tEntityLogViewsDescr* tDataModel::GetLogViewsDescr() {
  return static_cast<tEntityLogViewsDescr*>(GetSlot(kSlotLogViews));
}

tVFieldsDescr* tDataModel::GetVFieldsDescr() {
  return static_cast<tVFieldsDescr*>(GetSlot(kSlotVFields));
}

tVFieldsDescr* tDataModel::GetSecondVFieldsDescr() {
  return static_cast<tVFieldsDescr*>(GetSlot(kSlotSecondVFields));
}

tDataObjectsTypeDescr* tDataModel::GetDataObjectsTypeDescr() {
  return static_cast<tDataObjectsTypeDescr*>(GetSlot(kSlotDataObjectsType));
}

tDataObjectsTypeElDescr* tDataModel::GetDataObjectsTypeElDescr() {
  return static_cast<tDataObjectsTypeElDescr*>(GetSlot(kSlotDataObjectsTypeEl));
}

// Taking the table number from kSlotSources keeps this method on the same table as the cached
// slot.
tDataObjectsTypeElDescr* tDataModel::NewObjectTypeElsDescr(int32_t typeId) {
  return HasTable(kSlotSources[kSlotDataObjectsTypeEl].table) ? new tDataObjectsTypeElDescr(this, typeId)
                                                              : nullptr;
}

tEntityLogViewsDescr* tDataModel::NewEntityLogViewsDescr(int32_t entityId) {
  return HasTable(kSlotSources[kSlotLogViews].table) ? new tEntityLogViewsDescr(this, entityId) : nullptr;
}

tVFieldsDescr* tDataModel::NewFieldVFieldsDescr(int32_t fieldId) {
  return HasTable(kSlotSources[kSlotVFields].table)
             ? new tVFieldsDescr(this, tVFieldsDescr::tKey::kField, fieldId)
             : nullptr;
}

// The view object is handed on to the descriptor; the cached slots pass null and 0 in these
// places.
tVFieldsDescr* tDataModel::NewViewFieldsDescr(int32_t viewId, tClassX* logView) {
  return HasTable(kSlotSources[kSlotVFields].table) ? new tVFieldsDescr(this, logView, viewId) : nullptr;
}

tEntTriggersDescr* tDataModel::NewEntityTriggersDescr(int32_t entityId) {
  return HasTable(kSlotSources[kSlotEntTriggers].table) ? new tEntTriggersDescr(this, entityId) : nullptr;
}

tAlternatesDescr* tDataModel::NewEntityAlternatesDescr(int32_t entityId) {
  return HasTable(kSlotSources[kSlotAlternates].table) ? new tAlternatesDescr(this, entityId) : nullptr;
}

tConstraintsDescr* tDataModel::NewEntityConstraintsDescr(int32_t entityId) {
  return HasTable(kSlotSources[kSlotConstraints].table) ? new tConstraintsDescr(this, entityId) : nullptr;
}

// Identifier first selects by field; the model first, as in NewEntityConstraintsDescr, selects by
// entity.
tConstraintsDescr* tDataModel::NewFieldConstraintsDescr(int32_t fieldId) {
  return HasTable(kSlotSources[kSlotConstraints].table) ? new tConstraintsDescr(fieldId, this) : nullptr;
}

tEntitiesDescr* tDataModel::GetEntitiesDescr() {
  return static_cast<tEntitiesDescr*>(GetSlot(kSlotEntities));
}

tEntityFieldsDescr* tDataModel::GetFieldsDescr() {
  return static_cast<tEntityFieldsDescr*>(GetSlot(kSlotFields));
}

tEntityIndexesDescr* tDataModel::GetIndexesDescr() {
  // Fills the index fields slot ahead of the indexes slot when both are empty. The result is not
  // looked at, so a missing DDIBR table does not stop the indexes.
  if (slots_[kSlotIndexes] == nullptr && slots_[kSlotIndexFields] == nullptr) GetSlot(kSlotIndexFields);
  return static_cast<tEntityIndexesDescr*>(GetSlot(kSlotIndexes));
}

tDomainsDescr* tDataModel::GetDomainsDescr() {
  return static_cast<tDomainsDescr*>(GetSlot(kSlotDomains));
}

tBaseDomainsDescr* tDataModel::GetBaseDomainsDescr() {
  return static_cast<tBaseDomainsDescr*>(GetSlot(kSlotBaseDomains));
}

tMetaDefaultsDescr* tDataModel::GetMetaDefaultsDescr() {
  return static_cast<tMetaDefaultsDescr*>(GetSlot(kSlotMetaDefaults));
}

tSequencesDescr* tDataModel::GetSequencesDescr() {
  return static_cast<tSequencesDescr*>(GetSlot(kSlotSequences));
}

tEntityFieldsDescr* tDataModel::NewEntityFieldsDescr(int32_t entityId) {
  return HasTable(kDdFld) ? new tEntityFieldsDescr(this, entityId) : nullptr;
}

tEntityFieldsDescr* tDataModel::NewDomainFieldsDescr(int32_t domainId) {
  return HasTable(kDdFld) ? new tEntityFieldsDescr(domainId, this) : nullptr;
}

// The leading true stands for a rule; NewDefaultFieldsDescr makes the same call with false, so
// this flag alone separates the two.
tEntityFieldsDescr* tDataModel::NewRuleFieldsDescr(int32_t ruleId) {
  return HasTable(kDdFld) ? new tEntityFieldsDescr(true, this, ruleId) : nullptr;
}

tEntityFieldsDescr* tDataModel::NewDefaultFieldsDescr(int32_t defaultId) {
  return HasTable(kDdFld) ? new tEntityFieldsDescr(false, this, defaultId) : nullptr;
}

// A plain number after the model already means an entity, so the sequence identifier is wrapped in
// its own type to reach another constructor.
tEntityFieldsDescr* tDataModel::NewSequenceFieldsDescr(int32_t sequenceId) {
  return HasTable(kDdFld) ? new tEntityFieldsDescr(this, tEntityFieldsDescr::tSequenceKey{sequenceId})
                          : nullptr;
}

tEntityIndexesDescr* tDataModel::NewEntityIndexesDescr(int32_t entityId) {
  return HasTable(kSlotSources[kSlotIndexes].table) ? new tEntityIndexesDescr(this, entityId) : nullptr;
}

bool tDataModel::HasTable(int32_t index) const {
  return dict_ != nullptr && dict_->GetTable(index) != nullptr;
}

tTableDescr* tDataModel::GetDefDomainsTable() const {
  return tDataDict::GetSharedTable(kSharedDefDom);
}

tTableDescr* tDataModel::GetDbmsTable() const {
  return tDataDict::GetSharedTable(kSharedDbms);
}

// The descriptor belongs to the cache and may be in use elsewhere, so a tag chosen for the search
// is replaced by the former one afterwards, even when it could not be selected. Without a tag the
// slot's current tag must be ordered by the identifier. A missing table, tag or row gives null
// alike.
tDescriptor* tDataModel::FindById(int32_t slot, int32_t id, const char* tag) {
  tTableDescr* table = GetSlot(slot);
  if (table == nullptr) return nullptr;
  int32_t record = -1;
  if (tag != nullptr) {
    tXbTag* previous = table->GetTag();
    if (table->SelectTag(tag)) record = table->SeekNumber(static_cast<double>(id));
    table->SetTag(previous);
  } else {
    record = table->SeekNumber(static_cast<double>(id));
  }
  last_error().Take();
  return record > 0 ? table->GetItem(record) : nullptr;
}

// The identifier decides the table: 89999 is sought among the model's domains, 90000 among the
// base types. Both are normally in another order, so the DDDOMID tag is selected for the search
// and the former tag put back. A result above 0 is a record number.
int32_t tDataModel::FindDomainRecord(int32_t id) {
  tTableDescr* domains = id >= kFirstBaseTypeId ? static_cast<tTableDescr*>(GetBaseDomainsDescr())
                                                : static_cast<tTableDescr*>(GetDomainsDescr());
  if (domains == nullptr) return -1;
  tXbTag* previous = domains->GetTag();
  int32_t record = -1;
  if (id >= kFirstBaseTypeId) {
    // The category filter is dropped for the seek and put back.
    tXbFilter* filter = domains->SetFilter(nullptr);
    // The qualified names call the tTableDescr versions directly, whatever the domain classes
    // define under the same names.
    if (domains->tTableDescr::SelectTag("DDDOMID"))
      record = domains->tTableDescr::SeekNumber(static_cast<double>(id));
    domains->SetTag(previous);
    domains->SetFilter(filter);
  } else {
    if (domains->tTableDescr::SelectTag("DDDOMID"))
      record = domains->tTableDescr::SeekNumber(static_cast<double>(id));
    domains->SetTag(previous);
  }
  last_error().Take();
  return record;
}

// Zero and negative identifiers mean no domain. The item must come from the descriptor that was
// searched, because the same record number in the other table is a different domain.
tDescriptor* tDataModel::GetDomainById(int32_t id) {
  if (id <= 0) return nullptr;
  const int32_t record = FindDomainRecord(id);
  if (record <= 0) return nullptr;
  if (id >= kFirstBaseTypeId) return GetBaseDomainsDescr()->GetItem(record);
  return GetDomainsDescr()->GetItem(record);
}

// ---------------------------------------------------------------------------------------------
// Identifier counters and settings

int32_t tDataModel::NewId(int32_t kind) {
  if (!valid_kind(kind)) return 0;
  // Hands out the current value and then steps: a counter at 5 gives 5 and holds 6, so it names
  // the next free identifier. A number the caller does not use is not returned, and the new value
  // reaches the settings only through SaveIdCounters.
  return idCounters_[kind]++;
}

int32_t tDataModel::PeekId(int32_t kind) const {
  return valid_kind(kind) ? idCounters_[kind] : 0;
}

void tDataModel::ResetIdCounters() {
  for (int32_t kind = 0; kind < ID_KIND_COUNT; ++kind) idCounters_[kind] = id_counter_base(kind);
}

// Replaces the counters in memory with the stored ones, so numbers given out since the last save
// would be forgotten.
void tDataModel::LoadIdCounters() {
  tGlobalsDescr* settings = GetGlobalsDescr();
  for (int32_t kind = 0; kind < ID_KIND_COUNT; ++kind) {
    int32_t value = 0;
    if (settings == nullptr || !settings->GetFieldLong(value, settings->FindText(kCounterFields[kind])))
      value = 0;
    // A stored 0 counts as never set. Missing settings and an unreadable field arrive here as 0
    // too, so all of them fall back to the base of the kind.
    idCounters_[kind] = value == 0 ? id_counter_base(kind) : value;
  }
}

void tDataModel::SaveIdCounters() {
  tGlobalsDescr* settings = GetGlobalsDescr();
  if (settings == nullptr) return;
  for (int32_t kind = 0; kind < ID_KIND_COUNT; ++kind) {
    const int32_t handle = settings->FindText(kCounterFields[kind]);
    int32_t stored = 0;
    // Writes only a field that differs or cannot be read, so a save without new objects leaves the
    // settings untouched.
    if (!settings->GetFieldLong(stored, handle) || stored != idCounters_[kind]) {
      settings->PutFieldLong(idCounters_[kind], handle);
    }
  }
}

// Missing settings or a missing field give false, so a flag that is not there reads as off.
bool tDataModel::SettingIs(const char* field, char letter) {
  tGlobalsDescr* settings = GetGlobalsDescr();
  char value = ' ';
  return settings != nullptr && settings->GetChar(value, settings->FindText(field)) && value == letter;
}

void tDataModel::PutFlag(const char* field, bool on) {
  PutSetting(field, on ? "T" : "F");
}

// Trimmed because table fields are padded with blanks to their width. Empty text stands for a
// blank value as well as for missing settings.
tTmpStr tDataModel::GetSetting(const char* field) {
  tString value;
  if (tGlobalsDescr* settings = GetGlobalsDescr()) settings->GetField(value, settings->FindText(field));
  return tString(value.Trim());
}

// Gives no result: without settings the value is dropped, and a value that the record refuses
// comes to light only in Commit.
void tDataModel::PutSetting(const char* field, const tStr& value) {
  if (tGlobalsDescr* settings = GetGlobalsDescr()) settings->PutField(value, settings->FindText(field));
}

bool tDataModel::IsNumBased() {
  return SettingIs("NUMBASED", 'T');
}
void tDataModel::SetOnline(bool on) {
  PutFlag("ONLINE", on);
}
bool tDataModel::IsPrimaryIndexOn() {
  return SettingIs("PRIM_INDEX", 'T');
}
void tDataModel::SetPrimaryIndex(bool on) {
  PutFlag("PRIM_INDEX", on);
}
bool tDataModel::IsForeignIndexOn() {
  return SettingIs("FRGN_INDEX", 'T');
}

// The model's own template wins; the application's text is used only while the setting is blank.
tTmpStr tDataModel::GetFieldNameTemplate() {
  const tString value = GetSetting("FLD_N_TMPL");
  return value.IsEmpty() ? tTmpStr(application_field_name_template()) : tTmpStr(value);
}

void tDataModel::SetApplicationFieldNameTemplate(const tStr& text) {
  application_field_name_template() = text;
}
void tDataModel::SetApplicationDefaultDbms(const tStr& dbms) {
  application_default_dbms() = dbms;
}
void tDataModel::SetApplicationOpenCloseHook(const tStr& program) {
  application_open_close_hook() = program;
}

// A blank name is replaced by the application's default. The name is kept only when it has a
// definition; otherwise the fallback from the resources is returned. An unknown name thus goes
// straight to the fallback and does not try the application's default.
tTmpStr tDataModel::ResolveDbms(const tStr& wanted) {
  tString name = tString(wanted).Trim();
  if (name.IsEmpty()) name = application_default_dbms().Trim();
  tDbmsesDescr* dbmses = GetDbmsesDescr();
  if (!name.IsEmpty() && dbmses != nullptr) {
    tRef<tDbmsDescr> definition(dbmses->GetDbmsDescr(name));
    if (definition) return tTmpStr(name);
  }
  return tTmpStr(tResStr(IDS_DBMS_FALLBACK));
}

// Changed settings and paths are held outside the tables until they are saved, so they are asked
// separately. The members are read directly, which avoids building descriptors just to answer.
bool tDataModel::IsChanged() {
  if (globalsDescr_ != nullptr && globalsDescr_->Changed()) return true;
  if (pathManager_ != nullptr && pathManager_->IsChanged()) return true;
  return dict_ != nullptr && dict_->IsChanged();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

tTmpStr tDataModel::GetFolder() const {
  return dict_ != nullptr ? tTmpStr(dict_->ModelFolder()) : tTmpStr();
}

tTmpStr tDataModel::GetWorkFolder() const {
  return dict_ != nullptr ? tTmpStr(dict_->WorkFolder()) : tTmpStr();
}

// Descriptors must go before Close deletes the work folder under them. A dictionary that was
// handed in stays open for its owner. In both cases dict_ remains set, with an empty work folder
// after a real close.
bool tDataModel::ReleaseAll() {
  if (dict_ == nullptr) return true;
  Cleanup();
  return dictHandedIn_ ? true : dict_->Close();
}

// Also works without a dictionary, since a failed open and the destructor both come here. The
// model's lock is given up last, when the tables have been let go.
void tDataModel::CloseDictionary() {
  ReleaseAll();
  if (dict_ != nullptr) dict_->Release();
  dict_ = nullptr;
  ownLock_.Unlock();
}

// Close leaves behind a dictionary object with an empty work folder; dropping it lets the same
// model object be created or opened again. False means that a dictionary is still in use, and
// Create and Open then refuse.
bool tDataModel::DropClosedDictionary() {
  if (dict_ == nullptr) return true;
  if (dictHandedIn_ || !dict_->WorkFolder().IsEmpty()) return false;  // still open
  CloseDictionary();
  return true;
}

namespace {
// One closer serves all models. While none is set, ClosePreviewJobs simply forgets the jobs.
tDataModel::tPreviewJobCloser preview_job_closer = nullptr;
}  // namespace

void tDataModel::SetPreviewJobCloser(tPreviewJobCloser closer) {
  preview_job_closer = closer;
}

void tDataModel::AddPreviewJob(int32_t job) {
  // 0 is not taken as a job, and a number already listed is not added again, so the closer gets
  // each number once.
  if (job == 0 || std::find(previewJobs_.begin(), previewJobs_.end(), job) != previewJobs_.end()) return;
  previewJobs_.push_back(job);
}

bool tDataModel::RemovePreviewJob(int32_t job) {
  const auto found = std::find(previewJobs_.begin(), previewJobs_.end(), job);
  if (found == previewJobs_.end()) return false;
  previewJobs_.erase(found);
  return true;
}

void tDataModel::ClosePreviewJobs() {
  // The list is taken first: a closer that reaches back (RemovePreviewJob) finds nothing to do.
  std::vector<int32_t> jobs;
  jobs.swap(previewJobs_);
  if (preview_job_closer == nullptr) return;
  for (const int32_t job : jobs) preview_job_closer(job);
}

// Unsaved work is lost with the work folder, so a Commit has to come first. The hook runs after
// the tables and the model's lock are released, so the outside program does not meet them.
bool tDataModel::Close() {
  ClosePreviewJobs();
  if (!ReleaseAll()) return false;
  ownLock_.Unlock();
  RunHook("close");
  return true;
}

// A blank program name means that no hook is set. The verb, open or close, tells the program which
// event it is called for.
void tDataModel::RunHook(const char* verb) {
  const tString program = application_open_close_hook().Trim();
  if (program.IsEmpty()) return;
  run_model_hook(program, data_folder(), name_, verb);
}

// Builds the tables in the work folder; they reach the model folder only through Commit. The
// tables must exist before a setting can be written, and the DBMS is settled first because other
// settings follow from its definition.
bool tDataModel::Create(const tStr& name, const tStr& folder, bool numBased, const tStr& dbms) {
  if (!DropClosedDictionary()) return false;
  set_program_folder_current();
  last_error().Take();
  name_ = name;
  dict_ = new tDataDict(folder);
  dict_->AddRef();
  dictHandedIn_ = false;
  if (!dict_->CreateTables(agent_)) {
    // The half-made dictionary is dropped, so that a later Create or Open can start over.
    CloseDictionary();
    return false;
  }
  readOnly_ = false;
  const tString chosen = ResolveDbms(dbms);
  PutSetting("DBMS", chosen);
  if (tDbmsesDescr* dbmses = GetDbmsesDescr()) {
    tRef<tDbmsDescr> definition(dbmses->GetDbmsDescr(chosen));
    if (definition) {
      // Of the three values taken from the definition, FRGN_INDEX is written only when a text is
      // given and FRGN_CODE only to switch it off; CASE_SENS is written as T or F in either case.
      const tString foreignIndex = definition->Text("FI");
      if (!foreignIndex.IsEmpty()) PutSetting("FRGN_INDEX", foreignIndex);
      if (definition->Text("S_FK") == tStr("F")) PutSetting("FRGN_CODE", "F");
      PutFlag("CASE_SENS", definition->Text("CASE_SENS") == tStr("T"));
    }
  }
  PutFlag("NUMBASED", numBased);
  PutSetting("MODEL_NAME", name_);
  PutFlag("ONLINE", true);
  PutSetting("DALVO_VER", kCurrentVersion);
  ResetIdCounters();
  created_ = true;
  objectsChanged_ = true;
  // Makes Commit refuse a folder that already holds a model's tables.
  isNew_ = true;
  LoadUserScripts();
  SetLexerMarkers();
  if (tDomainsDescr* domains = GetDomainsDescr()) domains->ImportGlobalDomains();
  // The result is dropped: the call only fills the base domains slot ahead of its first use.
  GetBaseDomainsDescr();
  if (tMetaDefaultsDescr* defaults = GetMetaDefaultsDescr()) defaults->LoadDefaults();
  if (chosen == tStr(tResStr(IDS_DBMS_VFP))) add_default_container(*this);
  return true;
}

// The name is set before the hook runs because the hook receives it. The hook comes before any
// table is touched, and an error it leaves is taken so that it is not blamed on the open.
bool tDataModel::Open(const tStr& name, const tStr& folder, int32_t mode, bool forceLayoutCheck,
                      bool commitAndRecord) {
  if (!DropClosedDictionary()) return false;
  set_program_folder_current();
  name_ = name;
  RunHook("open");
  last_error().Take();
  if (!OpenTheTables(folder, mode, forceLayoutCheck)) return false;
  return AfterOpen(commitAndRecord);
}

// A writable request can succeed as a read-only open; readOnly_ holds the outcome, and Commit goes
// by it. The order is fixed: lock, recovery, rescued work, tables, and then the counters and paths
// that are read from them.
bool tDataModel::OpenTheTables(const tStr& folder, int32_t mode, bool forceLayoutCheck) {
  bool writable = mode == kOpenWritable;
  // A writable open is not taken on trust: unless a models list of this program holds the
  // model's lock, the model takes it itself, and opens read-only when another copy holds it (as
  // the list's own open of a locked model does), so two writers never commit over each other.
  ownLock_.Unlock();
  // When a models list here already holds the lock, ownLock_ stays free and the model is still
  // writable; trying to lock the folder a second time would make it look taken.
  if (writable && !tDataModelList::IsFolderLockedHere(folder)) {
    const tString lockName = tString(folder).WithBackslash().Concat(tGlobals::kModelLockName);
    writable = ownLock_.Lock(lockName.Str(), true) == tFileLock::tResult::kLocked;
  }
  // A commit that a crash cut short is finished (or dropped) by the next holder of the lock; a
  // read-only opener must not write into the folder and cannot read a half-swapped one.
  if (writable) {
    if (recover_commit(folder) == tCommitRecovery::kFailed) {
      tString message;
      format_res_string(message, IDS_CANNOT_OPEN_DICT_FILE,
                        tString(folder).WithBackslash().Concat(kCommitJournalName).Str());
      show_warning_box(message);
      return false;
    }
    // Work on the model that an abnormal end kept is offered back before the tables are read.
    if (tGlobals* globals = program_globals()) globals->OfferRescuedWork(folder, name_);
  } else if (has_pending_commit(folder)) {
    tString message;
    format_res_string(message, IDS_CANNOT_OPEN_DICT_FILE,
                      tString(folder).WithBackslash().Concat(kCommitJournalName).Str());
    show_warning_box(message);
    return false;
  }
  // The tables are taken from the folder as it stands now, which is why recovery and rescued work
  // had to come first.
  dict_ = new tDataDict(folder);
  dict_->AddRef();
  dictHandedIn_ = false;
  if (!dict_->OpenTables(agent_, forceLayoutCheck)) {
    CloseDictionary();
    return false;
  }
  readOnly_ = !writable;
  // Without this NewId would start at the base values again and give out identifiers that existing
  // objects already have.
  LoadIdCounters();
  // Repairs only the flagged tables and leaves the dictionary-wide changed flag alone, so opening
  // does not by itself count as an edit.
  if (dict_->NeedsReindex()) ReindexTables(true);
  GetPathManager()->LoadPaths();
  created_ = false;
  objectsChanged_ = false;
  isNew_ = false;
  return true;
}

// Moves nothing on disk. Only the name, its setting and the target folder change; the next Commit
// writes the tables to the new folder below the data folder, and the old folder is not touched
// here.
bool tDataModel::Rename(const tStr& newName) {
  // The name becomes the model folder's name below the data folder.
  if (!is_valid_model_name(newName)) {
    show_warning_box(tResStr(IDS_MODEL_NAME_NOT_VALID));
    return false;
  }
  name_ = newName;
  PutSetting("MODEL_NAME", newName);
  if (dict_ != nullptr) {
    // Makes the other tables count as changed, since none of them is in the new folder yet.
    dict_->changed = true;
    dict_->SetModelFolder(tString(data_folder()).WithBackslash().Concat(newName));
  }
  // A name already used by another model is not refused here but by Commit, which checks a new
  // model's folder for existing tables.
  isNew_ = true;
  return true;
}

// Saves the loose state into the tables, stages copies of all tables, writes the journal and then
// swaps the copies in. A failure before the journal is written discards the staged copies; after
// it the swap can still be completed later. False can also mean that the tables were saved but a
// settings value was refused.
bool tDataModel::Commit() {
  if (dict_ == nullptr) return false;
  const tString folder = dict_->ModelFolder();
  if (readOnly_) {
    // Without the model's lock another copy of the program may be writing the folder.
    tString message;
    format_res_string(message, IDS_READ_ONLY_NAME, name_.Str());
    show_warning_box(message);
    return false;
  }
  // A model made or renamed here never takes over a folder that holds another model's tables.
  if (isNew_ && folder_holds_model(folder)) {
    tString message;
    format_res_string(message, IDS_MODEL_EXISTS, native_path(folder.Str()).c_str());
    show_warning_box(message);
    return false;
  }
  // An earlier commit whose swap was cut short is finished before new files are staged.
  if (recover_commit(folder) == tCommitRecovery::kFailed) {
    tString message;
    format_res_string(message, IDS_CANNOT_SAVE_FILE,
                      tString(folder).WithBackslash().Concat(kCommitJournalName).Str());
    show_warning_box(message);
    return false;
  }
  // Counters, paths and settings are written into tables that are copied below, so they must come
  // first; anything written after the copy would miss this commit.
  SaveIdCounters();
  if (pathManager_ != nullptr && pathManager_->IsChanged()) pathManager_->SaveChanges(false);
  // A settings value the record refuses fails the commit; the tables still go to the folder, so
  // that the counters and every value that was written are kept there.
  const bool settingsSaved = globalsDescr_ == nullptr || globalsDescr_->Save() || !globalsDescr_->Changed();
  last_error().Take();
  if (!tFileName(folder).DirExists() && !tFileName::CreateDirTree(folder)) {
    tString message;
    format_res_string(message, IDS_CANNOT_CREATE_DIR, folder.Str());
    show_warning_box(message);
    return false;
  }
  // An empty path means that staging could not begin. The loop and the journal are then skipped,
  // and the message names the model folder.
  const tString staging = begin_commit_staging(folder);
  bool ok = !staging.IsEmpty();
  tString failedName = ok ? tString() : tString(folder);
  bool wasModified[kDictTableCount] = {};
  for (int32_t index = 0; index < kDictTableCount && ok; ++index) {
    tDictTable* table = dict_->GetTable(index);
    if (table == nullptr) continue;
    // Noted before Flush and the reopening can clear the descriptor's own changed state; used only
    // to restore the marks after a failure. Unchanged tables are staged as well.
    wasModified[index] = dict_->IsTableChanged(index);
    tTableDescr* descr = table->GetDescr();
    // The descriptor is opened again after the copy, so the tag is remembered to give its users
    // back their order. This happens after a failed copy too, so that work can go on.
    const tString tag = descr->TagName();
    descr->Flush();
    ok = descr->CopyFiles(staging, false);
    if (descr->Open(true) && !tag.IsEmpty()) descr->SelectTag(tag);
    if (!ok) failedName = table->Name();
    commit_fault_point(kCommitStaged, index);
  }
  last_error().Take();
  // Written only when every table has been staged, because recovery would carry out whatever the
  // journal stands for.
  if (ok && !write_commit_journal(folder)) {
    ok = false;
    failedName = tString(folder).WithBackslash().Concat(kCommitJournalName);
  }
  if (ok) {
    commit_fault_point(kCommitJournalWritten, 0);
    // The journal makes the commit: a swap cut short here is completed by the next open.
    if (!apply_commit_journal(folder)) {
      ok = false;
      failedName = tString(folder).WithBackslash().Concat(kCommitJournalName);
    }
  } else {
    // Without a journal the staged copies count for nothing, and the model folder keeps its last
    // saved state.
    abandon_commit_staging(folder);
  }
  if (!ok) {
    // The tables that may not have reached the folder keep their marks for the next save.
    for (int32_t index = 0; index < kDictTableCount; ++index) {
      if (wasModified[index] && dict_->GetTable(index) != nullptr) dict_->GetTable(index)->modified = true;
    }
    tString message;
    format_res_string(message, IDS_CANNOT_SAVE_FILE, failedName.Str());
    show_warning_box(message);
    return false;
  }
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    // These marks and the dictionary-wide flag below feed IsChanged; either one left set would
    // make the saved model look changed.
    if (dict_->GetTable(index) != nullptr) dict_->GetTable(index)->modified = false;
  }
  dict_->changed = false;
  isNew_ = false;
  // What a merge could undo is in the model folder now: the undo ends with the save.
  tModelSnapshot::DiscardFor(GetWorkFolder());
  if (!settingsSaved) {
    // The tables are in the folder by now, but the settings stay marked, so IsChanged remains true
    // and the refused value is not taken for saved.
    if (dict_->GetTable(kDdGlb) != nullptr) dict_->GetTable(kDdGlb)->modified = true;
    tString what =
        dict_->GetTable(kDdGlb) != nullptr ? tString(dict_->GetTable(kDdGlb)->Name()) : tString("DDGLB");
    // globalsDescr_ cannot be null here, since settingsSaved is true without it. The text reads
    // like DDGLB followed by the refused fields in brackets.
    what.Append(" (").Append(globalsDescr_->RefusedFields()).Append(")");
    tString message;
    format_res_string(message, IDS_CANNOT_SAVE_FILE, what.Str());
    show_warning_box(message);
    return false;
  }
  return true;
}

// Errors pending from earlier work are taken first. PackAll then marks the dictionary as changed,
// so a packed model counts as unsaved.
void tDataModel::Pack() {
  last_error().Take();
  if (dict_ != nullptr) dict_->PackAll();
}

// Passes false for the changed mark, since rebuilding indexes alters no record. An error left from
// earlier work is taken before the start.
void tDataModel::ReindexTables(bool onlyFlagged) {
  last_error().Take();
  if (dict_ != nullptr) dict_->ReindexTables(onlyFlagged, false);
}

bool tDataModel::NeedsReindex() const {
  return dict_ != nullptr && dict_->NeedsReindex();
}

// Only passes the identifier on to the agent, which collects it; without an agent the notice is
// dropped.
void tDataModel::NotifyIndexChanged(int32_t indexId) {
  if (agent_ != nullptr) agent_->AddPendingIndex(indexId);
}
