/*
 * Builds the set of dictionary tables one model works on and keeps the program-wide tables in a
 * static array of counted references. Creating and opening both run through BuildTables, which
 * makes and locks the work folder, fills the model's table array in index order and then opens the
 * shared tables. Closing goes the other way: tables are released first, then the folder is
 * unlocked and deleted. Success is judged by null pointers and IsOpen, while the errors left in
 * last_error are taken after steps whose failure has been handled or is ignored.
 */
#include "model/data_dict.h"

#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/meta_dict_tables.h"
#include "dictionary/notices/open_models.h"
#include "foundation/code_base.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model_list.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/meta_report.h"
#include "model/model_snapshot.h"
#include "resources/res_ids.h"

namespace {

// The order must match the kDd positions in the header, since the index chooses the table as well
// as the name: kDdDom is 11, and entry 11 is DDDOM.
constexpr const char* kTableNames[kDictTableCount] = {
    "DDGLB", "DDENT", "DDFLD", "DDREL", "DDSUB", "DDIDX", "DDIBR", "DDVEW", "DDVEL", "DDPTH",
    "DDFK",  "DDDOM", "DDCOD", "DDCON", "DDOBJ", "DDCHK", "DDTRG", "DDPRC", "DDTSP", "DDAK",
    "DDCNT", "DDPDM", "DDPTQ", "DDPFL", "DDDBC", "DDOTP", "DDOTL", "DDDEF", "DDSEQ", "DDARC"};

// Offsets of each table's object-kind caption from the first caption (Indexes and Views twice,
// the Rules, Defaults, Storage and Table Space captions between Constraints and Delphi skipped).
constexpr uint32_t kCaptionOffsets[kDictTableCount] = {0,  1,  2,  3,  4,  5,  5,  6,  6,  7,
                                                       8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                       18, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// Tag lists of the program-wide tables: name, expression pairs ended by a null.
constexpr const char* kTrgElmTags[] = {"DDTRGID", "IDENTIFIER", "DDTRGDBM", "DB", nullptr};
// STR with width 5 right-aligns the number, so text order agrees with numeric order: 7 sorts
// before 12.
constexpr const char* kTemplTags[] = {"DDTMPID", "IDENTIFIER", "DDTMPELM", "STR(I_ELEMENT,5)", nullptr};
// Both keys are upper-cased, so a search text must be upper case too. They differ in whether
// OBJECT or TYPE follows DBMS.
constexpr const char* kDdlTags[] = {
    "DDLDBMS", "UPPER(DBMS)+UPPER(OBJECT)+UPPER(TYPE)+UPPER(PROPERTY)+UPPER(TO_DBMS)", "DDLDBTY",
    "UPPER(DBMS)+UPPER(TYPE)+UPPER(OBJECT)+UPPER(PROPERTY)", nullptr};
// OpenSharedTables selects the second tag of this list, DDPRTMDB; for the other lists it selects
// the first.
constexpr const char* kPrTmplTags[] = {"DDPRTMID", "IDENTIFIER", "DDPRTMDB", "DBMS", nullptr};
constexpr const char* kKeywordTags[] = {"DDKWDBK", "DBMS+KEYWORD", nullptr};

// A null entry is the only sign that a table still has to be opened, so a table that failed to
// open must not stay here.
tTableDescr* sharedTables[kSharedTableCount + 1] = {};  // slot 0 unused; counted references

void warn_cannot_open(const tStr& tableName) {
  tString message;
  format_res_string(message, IDS_CANNOT_OPEN_DICT_FILE, tableName.Str());
  show_warning_box(message);
}

tTmpStr data_folder() {
  tGlobals* globals = program_globals();
  return globals != nullptr ? tTmpStr(globals->DataFolder()) : tTmpStr();
}

tTmpStr shared_table_path(const tStr& name) {
  return tString(data_folder()).WithBackslash().Concat(name);
}

tMetaDictTables* meta_dict_agent() {
  tGlobals* globals = program_globals();
  return globals != nullptr ? globals->GetMetaDictAgent() : nullptr;
}

// Without globals or a models list the answer is false, which lets the destructor drop the shared
// tables.
bool any_model_open() {
  tGlobals* globals = program_globals();
  tOpenModels* list = globals != nullptr ? globals->GetModelsListAgent() : nullptr;
  return list != nullptr && list->HasOpenModel();
}

void release_slot(int32_t slot) {
  if (sharedTables[slot] != nullptr) sharedTables[slot]->Release();
  sharedTables[slot] = nullptr;
}

// The object comes back even when the file did not open; IsOpen tells. The added reference belongs
// to the caller, which keeps it in sharedTables.
tTableDescr* new_open_table(const tStr& path, bool withIndex) {
  tTableDescr* table = new tTableDescr(path, true, withIndex);
  table->AddRef();
  return table;
}

}  // namespace

const char* dict_table_name(int32_t index) {
  return index >= 0 && index < kDictTableCount ? kTableNames[index] : "";
}

// Only remembers the folder; nothing is opened or locked before CreateTables or OpenTables.
tDataDict::tDataDict(const tStr& modelFolder) : modelFolder_(modelFolder) {}

// Does not delete the work folder, which is left to Close.
tDataDict::~tDataDict() {
  ReleaseTables();
  workFolderLock_.Unlock();
  if (!any_model_open()) ReleaseSharedTables();
}

// The pointer is borrowed: no reference is added, and it lasts only until the slot is released.
tTableDescr* tDataDict::GetSharedTable(int32_t slot) {
  return slot >= 1 && slot <= kSharedTableCount ? sharedTables[slot] : nullptr;
}

void tDataDict::ReleaseSharedTables() {
  for (int32_t slot = 1; slot <= kSharedTableCount; ++slot) release_slot(slot);
}

// Null stands for a bad index as well as for a table that is not there; the pointer is borrowed.
tDictTable* tDataDict::GetTable(int32_t index) const {
  return index >= 0 && index < kDictTableCount ? tables_[index] : nullptr;
}

// The loop variable refers to the array element itself, so the null lands in tables_ and a second
// call, such as the destructor's after Close, finds nothing to release.
void tDataDict::ReleaseTables() {
  for (tDictTable*& table : tables_) {
    if (table != nullptr) table->Release();
    table = nullptr;
  }
}

bool tDataDict::CreateTables(tDataModelAgent* agent) {
  return BuildTables(agent, false, false);
}

bool tDataDict::OpenTables(tDataModelAgent* agent, bool forceLayoutCheck) {
  return BuildTables(agent, true, forceLayoutCheck);
}

// Stops at the first table that fails. A failure among the model's tables releases those already
// held; a failure of the shared tables also returns false but leaves the model's tables in place,
// to go when the caller drops the dictionary.
bool tDataDict::BuildTables(tDataModelAgent* agent, bool open, bool forceLayoutCheck) {
  tGlobals* globals = program_globals();
  tMetaDictTables* metaAgent = meta_dict_agent();
  if (globals == nullptr || metaAgent == nullptr) return false;
  workFolder_ = globals->MakeWorkFolder(&workFolderLock_, modelFolder_);
  if (workFolder_.IsEmpty()) return false;

  const tString modelName = agent != nullptr ? tString(agent->GetModelName()) : tString();
  if (agent != nullptr) {
    agent->StartProgress(tString(tResStr(open ? IDS_OPEN_MODEL : IDS_CREATE_MODEL)).Concat(modelName));
  }
  metaAgent->BuildColumnCache();
  bool ok = true;
  for (int32_t index = 0; index < kDictTableCount && ok; ++index) {
    if (agent != nullptr) {
      // Integer percent: index 0 gives 100 / 30 = 3, index 14 gives 50 and index 29 gives 100. The
      // 30 is the table count and must change with it.
      agent->StepProgress(tResStr(IDS_OBJECT_KIND_FIRST + kCaptionOffsets[index]), (index * 100 + 100) / 30);
    }
    // Lets OpenDictTable say that the user has been told, so the general warning below does not
    // follow as a second box.
    bool reported = false;
    tDictTable* table =
        open ? metaAgent->OpenDictTable(index, modelFolder_, workFolder_, reported, forceLayoutCheck)
             : metaAgent->CreateDictTable(index, workFolder_);
    last_error().Take();
    if (table == nullptr) {
      if (!reported) warn_cannot_open(kTableNames[index]);
      ok = false;
      break;
    }
    table->AddRef();
    tables_[index] = table;
  }
  // Reached after a failure too, because the loop breaks instead of returning; progress that was
  // started is thus ended.
  if (agent != nullptr) agent->EndProgress();
  if (ok) {
    ok = OpenSharedTables();
  } else {
    ReleaseTables();
  }
  return ok;
}

// Opens only the empty slots, so a second model finds the tables ready. The first failure ends the
// call, and tables opened before it stay for the next attempt.
bool tDataDict::OpenSharedTables() {
  if (sharedTables[kSharedDefDom] == nullptr) {
    // The default domains share the layout of the model's domain table.
    tRef<tDictTable> handle(new tDictTable(data_folder(), "DDDEFDOM"));
    if (!handle->GetDescr()->IsOpen()) {
      last_error().Take();
      warn_cannot_open("DDDEFDOM");
      return false;
    }
    if (tMetaDictTables* metaAgent = meta_dict_agent())
      metaAgent->CheckTableLayout(kDdDom, handle.Get(), modelFolder_, true);
    // The temporary handle served the layout check; it is closed before the same table is opened
    // again for the shared slot.
    handle->CloseDescr();
    sharedTables[kSharedDefDom] = new_open_table(shared_table_path("DDDEFDOM"), true);
  }
  if (sharedTables[kSharedDbms] == nullptr) {
    sharedTables[kSharedDbms] = new_open_table(shared_table_path("DDDBMS"), true);
    if (!sharedTables[kSharedDbms]->IsOpen()) {
      last_error().Take();
      warn_cannot_open("DDDBMS");
      // Left in place, the unopened object would pass the null test above as an open table next
      // time.
      release_slot(kSharedDbms);
      return false;
    }
  }
  return OpenSharedTable(kSharedTrgElm, "DDTRGELM", "DDTRGID", kTrgElmTags) &&
         OpenSharedTable(kSharedTempl, "DDTEMPL", "DDTMPID", kTemplTags) &&
         OpenSharedTable(kSharedDdl, "DDL", "DDLDBMS", kDdlTags) &&
         OpenSharedTable(kSharedPrTmpl, "DDPRTMPL", "DDPRTMDB", kPrTmplTags) &&
         OpenSharedTable(kSharedKeywords, "DDKEYWRD", "DDKWDBK", kKeywordTags);
}

// Tries the table with its index first, then rebuilds the index from tagList on the table opened
// without it, and at last opens it again with the new index to prove that the tag can be selected.
// The slot is emptied when all of this fails.
bool tDataDict::OpenSharedTable(int32_t slot, const char* name, const char* tag, const char* const* tagList) {
  if (sharedTables[slot] != nullptr) return true;
  tTableDescr* table = new_open_table(shared_table_path(name), true);
  sharedTables[slot] = table;
  if (table->IsOpen() && table->SelectTag(tag)) return true;
  // The tag cannot be selected: rebuild the production index from the tag list.
  last_error().Take();
  meta_report_damaged_index(*table, name);
  table->Close();
  if (table->Open(false)) {
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    // Each step takes a name and its expression: kTrgElmTags yields DDTRGID over IDENTIFIER and
    // DDTRGDBM over DB, then meets the null.
    for (const char* const* entry = tagList; entry[0] != nullptr && entry[1] != nullptr; entry += 2) {
      tags->AddTag(entry[0], entry[1], "", false, false);
    }
    tSaveDir inDataFolder(data_folder());
    if (table->CreateIndex(tags.Get(), "") && table->SelectTag(tag)) {
      table->Close();
      if (table->Open(true) && table->SelectTag(tag)) return true;
    }
  }
  last_error().Take();
  warn_cannot_open(name);
  release_slot(slot);
  return false;
}

// The tables let go of their files before the folder is deleted, and the path is cleared last
// because the deletion and the snapshot discard still need it. A second call finds an empty path
// and skips them.
bool tDataDict::Close() {
  ReleaseTables();
  if (!workFolder_.IsEmpty()) {
    workFolderLock_.Unlock();
    remove_dir_tree(workFolder_);
    tModelSnapshot::DiscardFor(workFolder_);
  }
  workFolder_ = "";
  return true;
}

// Packing removes deleted records for good and renumbers those behind them, so record numbers
// noted earlier no longer hold. Failures are not reported, and the dictionary counts as changed
// whatever was packed.
void tDataDict::PackAll() {
  for (tDictTable* table : tables_) {
    if (table != nullptr) table->GetDescr()->Pack();
  }
  last_error().Take();
  for (int32_t slot : {kSharedDefDom, kSharedTempl, kSharedPrTmpl}) {
    if (sharedTables[slot] != nullptr) sharedTables[slot]->Pack();
  }
  last_error().Take();
  tGlobals* globals = program_globals();
  tOpenModels* listAgent = globals != nullptr ? globals->GetModelsListAgent() : nullptr;
  if (listAgent != nullptr && listAgent->GetModelList() != nullptr &&
      listAgent->GetModelList()->Catalog() != nullptr) {
    listAgent->GetModelList()->Catalog()->Pack();
  }
  last_error().Take();
  changed = true;
}

// The flag test applies to the model's tables only; the shared default domains are reindexed on
// each call while they are open.
void tDataDict::ReindexTables(bool onlyFlagged, bool markChanged) {
  for (tDictTable* table : tables_) {
    if (table == nullptr || (onlyFlagged && !table->needsReindex)) continue;
    tTableDescr* descr = table->GetDescr();
    descr->Reindex();
    descr->Flush();
    table->needsReindex = false;
  }
  if (sharedTables[kSharedDefDom] != nullptr) {
    tXbContext* context = tCodeBase::Instance()->Context();
    const int32_t saved = context != nullptr ? context->lockAttempts : 1;
    // A single lock attempt makes the reindex give up at once when another program holds the
    // shared table, instead of waiting; the former count is put back afterwards.
    if (context != nullptr) context->lockAttempts = 1;
    sharedTables[kSharedDefDom]->Reindex();
    if (context != nullptr) context->lockAttempts = saved;
  }
  last_error().Take();
  if (markChanged) changed = true;
}

bool tDataDict::NeedsReindex() const {
  for (const tDictTable* table : tables_) {
    if (table != nullptr && table->needsReindex) return true;
  }
  return false;
}

bool tDataDict::IsTableChanged(int32_t index) {
  tDictTable* table = GetTable(index);
  if (table == nullptr) return false;
  // HasDescr comes first so that the question is put only to a descriptor that exists.
  return changed || table->modified || (table->HasDescr() && table->GetDescr()->IsChanged());
}

// Table 0 counts only through its modified mark, so the loop starts at 1. The dictionary-wide flag
// still shows through any other table present, by way of IsTableChanged.
bool tDataDict::IsChanged() {
  if (tables_[kDdGlb] != nullptr && tables_[kDdGlb]->modified) return true;
  for (int32_t index = 1; index < kDictTableCount; ++index) {
    if (IsTableChanged(index)) return true;
  }
  return false;
}

// Only the table's own name is upper-cased, so a name in lower case finds nothing. Of the shared
// tables only DDDEFDOM is known here.
int32_t tDataDict::GetTableByName(const tStr& name) {
  if (name == tStr("DDDEFDOM")) {
    return sharedTables[kSharedDefDom] != nullptr ? sharedTables[kSharedDefDom]->Serial() : 0;
  }
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    if (tables_[index] != nullptr && tString(kTableNames[index]).Upper() == name) {
      return tables_[index]->GetDescr()->Serial();
    }
  }
  return 0;
}

// One entry is pushed per position, 0 for a missing table too, so that ReopenTables can read the
// list by table index. The state is read before the descriptor is closed.
tNumList* tDataDict::CloseTables() {
  tNumList* written = new tNumList(false);
  for (tDictTable* table : tables_) {
    const bool wasWritten = table != nullptr && table->HasDescr() && table->GetDescr()->IsChanged();
    written->Push(wasWritten ? 1 : 0);
    if (table != nullptr) table->CloseDescr();
  }
  return written;
}

void tDataDict::ReopenTables(const tNumList& written) {
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    if (tables_[index] == nullptr) continue;
    // Asked for even when there is nothing to mark, since this call is what brings the closed
    // descriptor back.
    tTableDescr* descr = tables_[index]->GetDescr();
    if (written.Get(index) != 0) descr->SetChanged();
  }
}

namespace {

// The first GLOBIDS record (appended when the table has none) and the field's number; false when
// the table or field cannot be had.
bool globids_record(tTableDescr& table, const tStr& field, int32_t& record, int32_t& fieldNumber) {
  if (!table.IsOpen()) return false;
  record = table.First();
  // An empty table gets its first record here, so even ReadGlobalId may add one.
  if (record < 1) record = table.Append();
  fieldNumber = table.FieldNumber(field);
  return record > 0 && fieldNumber > 0;
}

}  // namespace

// Gives 0 when the table, the field or the value cannot be had, which a caller cannot tell from a
// stored 0.
int32_t tDataDict::ReadGlobalId(const tStr& field) {
  tRef<tTableDescr> table(new tTableDescr(shared_table_path("GLOBIDS"), true, true));
  int32_t record = -1;
  int32_t fieldNumber = -1;
  int32_t value = 0;
  if (globids_record(*table, field, record, fieldNumber)) {
    tRef<tDescriptor> row(table->GetItem(record));
    if (!row || !row->GetFieldLong(value, fieldNumber)) value = 0;
  }
  table->Close();
  last_error().Take();
  return value;
}

// Reports nothing: when the table, field or record cannot be had, no value is written and the
// error is dropped.
void tDataDict::WriteGlobalId(const tStr& field, int32_t value) {
  tRef<tTableDescr> table(new tTableDescr(shared_table_path("GLOBIDS"), true, true));
  int32_t record = -1;
  int32_t fieldNumber = -1;
  if (globids_record(*table, field, record, fieldNumber)) {
    tRef<tDescriptor> row(table->GetItem(record));
    if (row) row->PutFieldLong(value, fieldNumber);
    table->Flush();
  }
  table->Close();
  last_error().Take();
}
