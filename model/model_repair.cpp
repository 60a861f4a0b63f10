/*
 * Checks a model's dictionary tables in place and, when asked to, mends them: stale identifier
 * counters, duplicate identifiers, references to lost records and damaged table files. A run takes
 * the model's lock, copies the tables aside, opens them into one shared array indexed by table
 * number, sends them through the passes in a fixed order, then packs and closes them. The settings
 * record, the count of mends and the fix switch are shared by the passes, which report through the
 * same few line writers. The copy taken at the start lets a failed run be put back at once and a
 * finished one be undone later, until the caller gives it up.
 */
#include "model/model_repair.h"

#include <algorithm>

#include "dictionary/notices/open_models.h"
#include "foundation/code_base.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "model/meta_dict.h"
#include "model/meta_report.h"
#include "model/model_snapshot.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/xbase/salvage.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kAskRepairDamaged =
    38640;  // "Dictionary File %s of Model %s is damaged: %s. Repair it ? ..."
constexpr uint32_t kDamageTruncated = 38641;     // "it is shorter than its header says"
constexpr uint32_t kDamageHeader = 38642;        // "its header is damaged"
constexpr uint32_t kDamageMemoMissing = 38643;   // "its memo file is missing"
constexpr uint32_t kDamageMemo = 38644;          // "its memo file is damaged"
constexpr uint32_t kDamageFields = 38645;        // "its field descriptions cannot be read"
constexpr uint32_t kDamagedNotRepaired = 38646;  // "... is damaged: %s. It was not repaired, ..."
constexpr uint32_t kDamageRepaired = 38647;    // "Dictionary File %s was damaged (%s): %d records kept, ..."
constexpr uint32_t kIndexRebuilt = 38648;      // "The index file of Dictionary File %s was missing ..."
constexpr uint32_t kNotCopiedAside = 38649;    // "The files of Model %s could not be copied aside, ..."
constexpr uint32_t kNotPutBack = 38651;        // "The files of Model %s could not all be put back ..."
constexpr uint32_t kRepairNotWritten = 38652;  // "The repair of Model %s could not write its tables; ..."

// The default also covers kNone and kMissing, which OfferSalvage turns away before it asks for a
// text.
uint32_t damage_text(tXbDamage damage) {
  switch (damage) {
    case tXbDamage::kTruncated:
      return kDamageTruncated;
    case tXbDamage::kMemoMissing:
      return kDamageMemoMissing;
    case tXbDamage::kMemoDamaged:
      return kDamageMemo;
    case tXbDamage::kDescriptors:
      return kDamageFields;
    default:
      return kDamageHeader;
  }
}

// Indexed by the table numbers of tModelRepair, so the order here must match them. The order
// carries two more rules: the first kRequiredCount names must open or the run fails, and
// PackTables skips entry 0, DDGLB.
const char* const kTableNames[tModelRepair::kTableCount] = {
    "DDGLB", "DDENT", "DDFLD", "DDIDX", "DDIBR", "DDREL", "DDFK",  "DDAK",  "DDCHK", "DDCNT",
    "DDCOD", "DDCON", "DDDOM", "DDOBJ", "DDPTH", "DDPRC", "DDSUB", "DDTRG", "DDTSP", "DDVEW",
    "DDVEL", "DDDBC", "DDOTP", "DDOTL", "DDSEQ", "DDPDM", "DDPTQ", "DDPFL"};

// Ties a table to the settings field that holds the next identifier to hand out for it; label
// names the table in the report.
struct tCounterRow {
  int32_t table;
  const char* counter;
  uint32_t label;
};

// A table without a row here, such as kPth or kFk, gets no counter check, neither in a run nor in
// RaiseCounters.
const tCounterRow kCounters[] = {
    {tModelRepair::kEnt, "LAST_ENT", IDS_REPAIR_LABEL_ENTITIES},
    {tModelRepair::kFld, "LAST_FLD", IDS_REPAIR_LABEL_FIELDS},
    {tModelRepair::kIdx, "LAST_IDX", IDS_REPAIR_LABEL_INDEXES},
    {tModelRepair::kRel, "LAST_REL", IDS_REPAIR_LABEL_RELATIONSHIPS},
    {tModelRepair::kSub, "LAST_SUB", IDS_REPAIR_LABEL_SUBCATS},
    {tModelRepair::kAk, "LAST_AK", IDS_REPAIR_LABEL_AKS},
    {tModelRepair::kChk, "LAST_CHECK", IDS_REPAIR_LABEL_CHECKS},
    {tModelRepair::kCnt, "LAST_CNT", IDS_REPAIR_LABEL_CONSTRAINTS},
    {tModelRepair::kCon, "LAST_CON", IDS_REPAIR_LABEL_CONNECTIONS},
    {tModelRepair::kDom, "LAST_DOM", IDS_REPAIR_LABEL_DOMAINS},
    {tModelRepair::kTrg, "LAST_TRG", IDS_REPAIR_LABEL_TRIGGERS},
    {tModelRepair::kPrc, "LAST_PRC", IDS_REPAIR_LABEL_PROCEDURES},
    {tModelRepair::kTsp, "LAST_TSP", IDS_REPAIR_LABEL_STORAGE},
    {tModelRepair::kVew, "LAST_ENTV", IDS_REPAIR_LABEL_VIEWS},
    {tModelRepair::kVel, "LAST_VFLD", IDS_REPAIR_LABEL_VIEWS},
    {tModelRepair::kObj, "LAST_OBJ", IDS_REPAIR_LABEL_OBJECTS},
    {tModelRepair::kCod, "LAST_COD", IDS_REPAIR_LABEL_SCRIPTS},
    {tModelRepair::kDbc, "LAST_DBC", IDS_REPAIR_LABEL_DBCS},
    {tModelRepair::kOtp, "LAST_DOTYP", IDS_REPAIR_LABEL_USER_TYPES},
    {tModelRepair::kOtl, "LAST_DOTYL", IDS_REPAIR_LABEL_ELEMENTS},
    {tModelRepair::kSeq, "LAST_SEQ", IDS_REPAIR_LABEL_SEQUENCES},
    {tModelRepair::kPdm, "LAST_DELDM", IDS_REPAIR_LABEL_DELPHI_MODULES},
    {tModelRepair::kPtq, "LAST_DELTQ", IDS_REPAIR_LABEL_DELPHI_TABLES},
    {tModelRepair::kPfl, "LAST_DELFL", IDS_REPAIR_LABEL_DELPHI_TABLES},
};

// The plural label goes into the progress message, the singular one into the line about a single
// duplicate.
struct tDuplicateRow {
  int32_t table;
  uint32_t plural;
  uint32_t singular;
};

// kPth is listed here although it has no counter, because its identifiers must still be unique.
// kFk has no row, so its records are not compared.
const tDuplicateRow kDuplicates[] = {
    {tModelRepair::kEnt, IDS_REPAIR_LABEL_ENTITIES, IDS_REPAIR_LABEL_ENTITY},
    {tModelRepair::kFld, IDS_REPAIR_LABEL_FIELDS, IDS_REPAIR_LABEL_FIELD},
    {tModelRepair::kIdx, IDS_REPAIR_LABEL_INDEXES, IDS_REPAIR_LABEL_INDEX},
    {tModelRepair::kRel, IDS_REPAIR_LABEL_RELATIONSHIPS, IDS_REPAIR_LABEL_RELATIONSHIP},
    {tModelRepair::kSub, IDS_REPAIR_LABEL_SUBCATS, IDS_REPAIR_LABEL_SUBCAT},
    {tModelRepair::kAk, IDS_REPAIR_LABEL_AKS, IDS_REPAIR_LABEL_AK},
    {tModelRepair::kChk, IDS_REPAIR_LABEL_CHECKS, IDS_REPAIR_LABEL_CHECK},
    {tModelRepair::kCnt, IDS_REPAIR_LABEL_CONSTRAINTS, IDS_REPAIR_LABEL_CONSTRAINT},
    {tModelRepair::kCon, IDS_REPAIR_LABEL_CONNECTIONS, IDS_REPAIR_LABEL_CONNECTION},
    {tModelRepair::kDom, IDS_REPAIR_LABEL_DOMAINS, IDS_REPAIR_LABEL_DOMAIN},
    {tModelRepair::kTrg, IDS_REPAIR_LABEL_TRIGGERS, IDS_REPAIR_LABEL_TRIGGER},
    {tModelRepair::kPth, IDS_REPAIR_LABEL_PATHS, IDS_REPAIR_LABEL_PATH},
    {tModelRepair::kPrc, IDS_REPAIR_LABEL_PROCEDURES, IDS_REPAIR_LABEL_PROCEDURE},
    {tModelRepair::kTsp, IDS_REPAIR_LABEL_STORAGE, IDS_REPAIR_LABEL_STORAGE_ONE},
    {tModelRepair::kVew, IDS_REPAIR_LABEL_VIEWS, IDS_REPAIR_LABEL_VIEW},
    {tModelRepair::kVel, IDS_REPAIR_LABEL_VIEWS, IDS_REPAIR_LABEL_VIEW},
    {tModelRepair::kObj, IDS_REPAIR_LABEL_OBJECTS, IDS_REPAIR_LABEL_OBJECT},
    {tModelRepair::kCod, IDS_REPAIR_LABEL_SCRIPTS, IDS_REPAIR_LABEL_SCRIPT},
    {tModelRepair::kDbc, IDS_REPAIR_LABEL_DBCS, IDS_REPAIR_LABEL_DBCS},
    {tModelRepair::kOtp, IDS_REPAIR_LABEL_USER_TYPES, IDS_REPAIR_LABEL_USER_TYPES},
    {tModelRepair::kOtl, IDS_REPAIR_LABEL_ELEMENTS, IDS_REPAIR_LABEL_ELEMENTS},
    {tModelRepair::kSeq, IDS_REPAIR_LABEL_SEQUENCES, IDS_REPAIR_LABEL_SEQUENCES},
    {tModelRepair::kPdm, IDS_REPAIR_LABEL_DELPHI_MODULES, IDS_REPAIR_LABEL_DELPHI_MODULE},
    {tModelRepair::kPtq, IDS_REPAIR_LABEL_DELPHI_TABLES, IDS_REPAIR_LABEL_DELPHI_TABLE},
    {tModelRepair::kPfl, IDS_REPAIR_LABEL_DELPHI_TABLES, IDS_REPAIR_LABEL_DELPHI_TABLE},
};

// Null when the program's globals or the agent of open models do not exist. TakeLock refuses a
// null list, which is why the code after it calls Unlock without testing the pointer.
tDataModelList* model_list() {
  tGlobals* globals = program_globals();
  tOpenModels* agent = globals != nullptr ? globals->GetModelsListAgent() : nullptr;
  return agent != nullptr ? agent->GetModelList() : nullptr;
}

// Asks about models open in this very program, which the lock alone does not tell: a caller may
// hold the lock and have the model open as well.
bool model_open_here(const tStr& name) {
  tGlobals* globals = program_globals();
  tOpenModels* agent = globals != nullptr ? globals->GetModelsListAgent() : nullptr;
  return agent != nullptr && agent->FindAgent(name) != nullptr;
}

}  // namespace

// A missing field and a failed read both give 0, the same as a stored 0. CheckReference relies on
// this and takes 0 as "refers to nothing".
int32_t tModelRepair::ReadLong(tRecordDescr& record, const char* field) {
  int32_t value = 0;
  const int32_t number = record.Table()->FieldNumber(field);
  if (number <= 0 || !record.GetFieldLong(value, number)) value = 0;
  return value;
}

// Gives an empty text for a missing field or a failed read. Pass trimmed as false where the
// padding of the field matters.
tString tModelRepair::ReadText(tRecordDescr& record, const char* field, bool trimmed) {
  tString value;
  const int32_t number = record.Table()->FieldNumber(field);
  if (number <= 0 || !record.GetField(value, number)) return tString();
  return trimmed ? tString(value.Trim()) : value;
}

// A field the table lacks is skipped without a word, so older layouts pass through. The outcome of
// the write is not returned; Run judges the files as a whole through TablesReadWhole.
void tModelRepair::WriteText(tRecordDescr& record, const char* field, const tStr& text) {
  const int32_t number = record.Table()->FieldNumber(field);
  if (number > 0) record.PutField(text, number);
}

// Treats a missing field like WriteText does.
void tModelRepair::WriteLong(tRecordDescr& record, const char* field, int32_t value) {
  const int32_t number = record.Table()->FieldNumber(field);
  if (number > 0) record.PutFieldLong(value, number);
}

// An index out of range gives an empty text instead of reading past the array.
const char* tModelRepair::TableName(int32_t table) {
  return table >= 0 && table < kTableCount ? kTableNames[table] : "";
}

// The folder is kept with its trailing separator, so paths can be built by appending a file name
// directly. The log may be null; Line then writes to the general report.
tModelRepair::tModelRepair(const tStr& name, const tStr& folder, tMetaReport* log)
    : name_(name), folder_(tString(folder).WithBackslash()), log_(log) {
  lineFormat_ = tResStr(IDS_REPAIR_LINE_FORMAT);
}

tModelRepair::~tModelRepair() = default;

void tModelRepair::Line(const tStr& text) {
  if (log_ != nullptr) {
    log_->Line(text);
  } else {
    meta_report_line(text);
  }
}

// The message text must take the number first and the name second.
void tModelRepair::Finding(uint32_t message, int32_t value, const tStr& name) {
  tString text;
  format_res_string(text, message, value, name);
  Line(text);
}

// Each mend has to be counted here: a run that ends with a count of 0 throws its safety copy away,
// and with it the means to undo. Pass false when the caller writes the blank line itself, as
// CheckCounter does.
void tModelRepair::Fixed(bool emptyLine) {
  ++fixes_;
  Line(tResStr(IDS_REPAIR_FIXED));
  if (emptyLine) Line("");
}

// The percentage comes from the record number, so record 50 of 200 shows 25. An empty table shows
// 0 rather than dividing by zero.
void tModelRepair::Progress(uint32_t label, const tStr& name, int32_t record, tTableDescr* table) {
  if (progress_ == nullptr) return;
  const tString labelText{tResStr(label)};
  tString message;
  format_res_string(message, IDS_REPAIR_LINE_FORMAT, labelText, name);
  progress_->SetMessage(message);
  const int32_t last = table->Count();
  progress_->SetPercent(last > 0 ? record * 100 / last : 0);
}

// True means the run went through, not that the model was free of errors. With fix false, stale
// counters, duplicates and lost references are reported but left as they are, while the tables are
// still reindexed and packed. Each failing return after the lock is taken must give the lock back,
// unless the caller held it before.
bool tModelRepair::Run(bool fix, bool lock) {
  // Tested before the lock is taken, so this return has nothing to give back.
  tFileName globals(tString(folder_).Concat("DDGLB").Concat(".dbf"));
  if (!globals.FileExists()) {
    tString message;
    format_res_string(message, IDS_REPAIR_NO_MODEL_FILES, folder_, name_);
    show_warning_box(message);
    return false;
  }
  // The tables are worked on in place, so the run always holds the model's lock: the caller's
  // when it has it already, else one taken here (whatever lock says) and given back at the end.
  (void)lock;
  tDataModelList* list = model_list();
  bool heldByCaller = false;
  if (!TakeLock(list, heldByCaller)) return false;
  // A repair that a crash cut short is undone before anything is read: its half is no one's.
  tModelSnapshot::RestoreFolder(folder_, true);
  tModelSnapshot::DiscardFor(folder_);
  fix_ = fix;
  // Reset before the tables are opened, because a salvage or an index rebuild in OpenTables
  // already counts as a mend. fix_ is set early for the same reason: OfferSalvage reads it.
  fixes_ = 0;
  // What a repair mends can be put back: the tables are copied aside before the first write.
  if (fix_ && !tModelSnapshot::TakeOfFolder(folder_)) {
    tString message;
    format_res_string(message, kNotCopiedAside, name_);
    show_warning_box(message);
    if (!heldByCaller) list->Unlock(name_);
    return false;
  }
  tString failed;
  bool told = false;
  if (!OpenTables(failed, told)) {
    // When told is true, the user has already seen a warning that names the damage, and the
    // general message would only repeat it.
    if (!told) {
      tString message;
      format_res_string(message, IDS_CANNOT_OPEN_DICT_FILE, failed);
      show_warning_box(message);
    }
    // The tables must be closed before their files are replaced, and the lock is given back last,
    // so that no other opener meets a half-restored folder. Without fix there is no copy to put
    // back.
    CloseTables();
    if (fix_) PutBack();
    if (!heldByCaller) list->Unlock(name_);
    last_error().Take();
    return false;
  }
  if (progress_ != nullptr) {
    tString caption;
    format_res_string(caption, IDS_REPAIR_CAPTION, name_);
    progress_->Show(caption);
  }

  tTableDescr* glb = tables_[kGlb];
  // The first DDGLB record holds the model's settings. The added reference keeps it alive until
  // the FIXED mark is written at the end. If the table is empty, settings_ stays null, the counter
  // check is skipped and no mark is set.
  const int32_t first = glb->First();
  if (first > 0) {
    settings_ = static_cast<tRecordDescr*>(glb->GetItem(first));
    if (settings_ != nullptr) {
      settings_->AddRef();
      dbms_ = ReadText(*settings_, "DBMS");
    }
  }
  OpenDefaultDomains();
  // 0 stands for "not looked up yet". A value from an earlier run could belong to another DBMS.
  defaultTypeId_ = 0;

  // The order matters: records deleted by one pass are hidden from the next, so owners and targets
  // should be judged before what depends on them.
  CheckCounters();
  CheckDuplicateIds();
  CheckFields();
  CheckSubCategories();
  CheckRelations();
  CheckIndexes();
  CheckIndexMembers();
  // Runs a second time because any record the index passes deleted is hidden by now, and the
  // relations have to be judged against what is left.
  CheckRelations();
  CheckSubCategoriesWithoutRelation();
  CheckAlternateKeys();
  CheckForeignKeys();
  CheckConstraints();
  CheckDomains();
  CheckProcedures();
  CheckTriggers();
  CheckViews();
  CheckViewElements();
  CheckDelphiTables();
  CheckDelphiFields();
  CheckConnections();
  CheckUserTypes();
  CheckTypeElements();
  CheckEntities();

  if (defaultDomains_ != nullptr) defaultDomains_->Release();
  defaultDomains_ = nullptr;
  // Packing renumbers the records, so it waits until the passes, which address records by number,
  // are done.
  PackTables();
  if (progress_ != nullptr) progress_->Hide();

  // The mark makes the next tDataModel::AfterOpen bring indexes, triggers and template references
  // in line, after which it sets FIXED back to F. The record is still valid here because
  // PackTables leaves DDGLB alone.
  if (settings_ != nullptr) {
    WriteText(*settings_, "FIXED", "T");
    settings_->Release();
    settings_ = nullptr;
  }
  // A write the passes could not make leaves a table nobody can trust: the run is undone.
  const bool written = !fix_ || TablesReadWhole();
  // Closing comes before PutBack here too, since the files about to be restored must not be open.
  CloseTables();
  if (!written) {
    tString message;
    format_res_string(message, kRepairNotWritten, name_);
    show_warning_box(message);
    PutBack();
    if (!heldByCaller) list->Unlock(name_);
    last_error().Take();
    return false;
  }
  if (fix_) {
    // With no mends there is nothing to undo and the copy goes. Otherwise it is kept for Undo
    // until Keep discards it.
    if (fixes_ == 0)
      tModelSnapshot::DiscardFor(folder_);
    else
      tModelSnapshot::SettleFolder(folder_);
  }
  if (!heldByCaller) list->Unlock(name_);
  delete_file(tString(folder_).Concat("MODEL.OPN").Str());
  last_error().Take();
  return true;
}

// Prefers the table the program already shares and otherwise opens DDDEFDOM from the program's
// data folder. Either way one reference is held, which Run releases after the passes. On failure
// defaultDomains_ is null and DefaultTypeId answers 0; the run goes on.
bool tModelRepair::OpenDefaultDomains() {
  defaultDomains_ = tDataDict::GetSharedTable(kSharedDefDom);
  if (defaultDomains_ != nullptr) {
    defaultDomains_->AddRef();
    return true;
  }
  tGlobals* globals = program_globals();
  if (globals == nullptr) return false;
  defaultDomains_ =
      new tTableDescr(tString(globals->DataFolder()).WithBackslash().Concat("DDDEFDOM"), true, true);
  defaultDomains_->AddRef();
  if (defaultDomains_->IsOpen()) return true;
  defaultDomains_->Release();
  defaultDomains_ = nullptr;
  last_error().Take();
  return false;
}

// Fills tables_ and leaves null for an optional table that cannot be opened, so users of the array
// must test for null. A damaged table that was not mended stops the run even when it is optional.
// On false, the tables opened so far stay in the array for the caller to close.
bool tModelRepair::OpenTables(tString& failed, bool& told) {
  told = false;
  tMetaDict* meta = tMetaDict::Current();
  for (int32_t index = 0; index < kTableCount; ++index) {
    const tString path = tString(folder_).Concat(kTableNames[index]);
    tTableDescr* table = new tTableDescr(path, true, true);
    table->AddRef();
    // The diagnosis runs only after a failed open. A successful salvage leaves the error of that
    // first attempt behind, so it is cleared before the same object is opened again.
    if (!table->IsOpen() && OfferSalvage(kTableNames[index], told)) {
      last_error().Take();
      table->Open(true);
    }
    if (!table->IsOpen()) {
      table->Release();
      // An optional table that is simply absent has told false and is passed over; one whose
      // damage was shown to the user ends the run.
      if (index < kRequiredCount || told) {
        failed = kTableNames[index];
        return false;
      }
      continue;
    }
    if (index != kGlb) {
      // The passes judge records through the identifier tags: an index file that is missing or
      // could not be read is built from the meta dictionary's tags first, or every seek would
      // miss and the records would be taken for orphans.
      RebuildTags(table, kTableNames[index], meta);
      // Has to follow RebuildTags, which supplies the missing tags; this refreshes those that
      // exist but may no longer match their records.
      table->Reindex();
    }
    // Records deleted by a pass are gone for the passes after it.
    table->HideDeleted(true);
    tables_[index] = table;
  }
  // The two tables no pass reads are still the model's: a damage of theirs would keep the
  // model from opening, so they are mended the same way and closed again.
  for (const char* name : {"DDDEF", "DDARC"}) {
    const tString path = tString(folder_).Concat(name);
    // An absent file is no damage, so it is passed over before anything is opened or asked.
    if (!tFileName(tString(path).Concat(".DBF")).FileExists()) continue;
    tRef<tTableDescr> table(new tTableDescr(path, true, true));
    if (!table->IsOpen() && OfferSalvage(name, told)) {
      last_error().Take();
      table->Open(true);
    }
    // Still true only if OfferSalvage found damage and did not mend it, since it sets told back to
    // false after a salvage.
    if (told) {
      failed = name;
      return false;
    }
    if (!table->IsOpen()) continue;
    RebuildTags(table.Get(), name, meta);
    table->Flush();
    table->Close();
  }
  last_error().Take();
  return true;
}

// Does nothing without a meta dictionary or when that has no layout for the table. The report line
// and the counted mend come only when tags were really built, not when all of them were already
// there.
void tModelRepair::RebuildTags(tTableDescr* table, const char* name, tMetaDict* meta) {
  bool rebuilt = false;
  tMetaTable* layout = meta != nullptr ? meta->GetTable(name) : nullptr;
  if (layout != nullptr && layout->RebuildMissingTags(table, rebuilt) && rebuilt) {
    tString line;
    format_res_string(line, kIndexRebuilt, name);
    Line(line);
    Fixed();
  }
}

// Returns true only after a salvage, telling the caller to open the table again. told becomes true
// when damage was shown and remains. For example, a truncated DDVEW answered with Yes and salvaged
// gives true with told false; answered with No it gives false with told true, and OpenTables gives
// up. Without damage, or without a file, it returns false and leaves told alone.
bool tModelRepair::OfferSalvage(const char* tableName, bool& told) {
  const std::string dataPath = resolve_path(tString(folder_).Concat(tableName).Concat(".DBF").Str());
  const tXbDamage damage = xb_diagnose_table(dataPath);
  if (damage == tXbDamage::kNone || damage == tXbDamage::kMissing) return false;
  told = true;
  const tString what{tResStr(damage_text(damage))};
  tString question;
  format_res_string(question, kAskRepairDamaged, tableName, name_, what);
  // Unreadable field descriptions leave nothing to interpret the records by, so no question is
  // asked. Without fix no copy was taken aside, so a salvage could not be undone and is not
  // offered either.
  const bool salvageable = damage != tXbDamage::kDescriptors && fix_;
  // The question goes in as an argument of "%s", so a percent sign in a model name is not read as
  // a format.
  if (salvageable && show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, tString("Dalvo"), "%s",
                                      question.Str()) == IDYES) {
    int32_t kept = 0;
    int32_t dropped = 0;
    // 0 means success. A failed salvage falls through to the same warning as the answer No.
    if (xb_salvage_table(dataPath, kept, dropped) == 0) {
      tString line;
      format_res_string(line, kDamageRepaired, tableName, what, kept, dropped);
      Line(line);
      Fixed();
      told = false;
      return true;
    }
  }
  tString message;
  format_res_string(message, kDamagedNotRepaired, tableName, name_, what);
  show_warning_box(message);
  return false;
}

bool tModelRepair::TablesReadWhole() {
  for (tTableDescr* table : tables_) {
    if (table == nullptr) continue;
    // Flushed first, so that the check sees what the passes wrote and not an older state of the
    // files.
    table->Flush();
    if (!table->VerifyFiles()) return false;
  }
  return true;
}

// Expects closed tables and a held lock. On failure the message names the folder of the copies, so
// the user can still reach them by hand.
bool tModelRepair::PutBack() {
  if (tModelSnapshot::RestoreFolder(folder_, false)) return true;
  tString message;
  format_res_string(message, kNotPutBack, name_,
                    tString(native_path(tModelSnapshot::FolderFor(folder_).Str()).c_str()));
  show_warning_box(message);
  return false;
}

// On true with heldByCaller false, the lock was taken here and the caller must give it back. A
// model open in this program is refused even if its lock is held, and the test comes first so that
// no lock is taken for it. A null list is refused as well.
bool tModelRepair::TakeLock(tDataModelList* list, bool& heldByCaller) {
  heldByCaller = list != nullptr && list->IsLocked(name_);
  if (!model_open_here(name_) && list != nullptr && (heldByCaller || list->Lock(name_))) return true;
  tString message;
  format_res_string(message, IDS_REPAIR_MODEL_OPEN, name_);
  show_warning_box(message);
  return false;
}

// Follows the same lock rule as Run: a lock the caller already had is left in place.
bool tModelRepair::Undo() {
  tDataModelList* list = model_list();
  bool heldByCaller = false;
  if (!TakeLock(list, heldByCaller)) return false;
  const bool putBack = PutBack();
  if (!heldByCaller) list->Unlock(name_);
  return putBack;
}

// Accepts the repair for good: the copy Undo would restore from is discarded.
void tModelRepair::Keep() {
  tModelSnapshot::DiscardFor(folder_);
}

// Takes no lock itself. The copy is discarded only after it was put back, so a failed attempt can
// be repeated.
bool tModelRepair::PutBackInterrupted(const tStr& folder) {
  const bool putBack = tModelSnapshot::RestoreFolder(tString(folder).WithBackslash(), true);
  if (putBack) tModelSnapshot::DiscardFor(tString(folder).WithBackslash());
  return putBack;
}

void tModelRepair::CloseTables() {
  // Bound by reference so that the slot itself becomes null; a second call then finds nothing to
  // release.
  for (tTableDescr*& table : tables_) {
    if (table == nullptr) continue;
    table->Flush();
    table->Release();
    table = nullptr;
  }
}

void tModelRepair::PackTables() {
  if (progress_ != nullptr) progress_->SetMessage(tResStr(IDS_REPAIR_PACKING));
  // Starts at 1 to leave out DDGLB, whose settings record Run still holds and writes to
  // afterwards. With 28 tables, index 14 shows 50 percent.
  for (int32_t index = 1; index < kTableCount; ++index) {
    if (progress_ != nullptr) progress_->SetPercent(index * 100 / kTableCount);
    if (tables_[index] != nullptr) tables_[index]->Pack();
  }
}

void tModelRepair::CheckCounters() {
  if (settings_ == nullptr) return;
  for (const tCounterRow& row : kCounters) {
    if (tables_[row.table] != nullptr) CheckCounter(tables_[row.table], row.label, row.counter);
  }
}

namespace {

// The highest IDENTIFIER of the table's live records; 0 for an empty table.
int32_t highest_identifier(tTableDescr* table) {
  // Deleted records are left out only because the callers have set HideDeleted on the table. A
  // record that cannot be read is skipped.
  int32_t highest = 0;
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tRecordDescr> row(static_cast<tRecordDescr*>(table->GetItem(record)));
    if (row) highest = std::max(highest, tModelRepair::ReadLong(*row, "IDENTIFIER"));
  }
  return highest;
}

}  // namespace

void tModelRepair::CheckCounter(tTableDescr* table, uint32_t label, const char* counter) {
  const tString labelText{tResStr(label)};
  if (progress_ != nullptr) {
    tString message;
    format_res_string(message, IDS_REPAIR_COUNTER, labelText);
    progress_->SetMessage(message);
  }
  const int32_t highest = highest_identifier(table);
  const int32_t current = ReadLong(*settings_, counter);
  // The counter must lie above the highest identifier in use. With 41 as the highest, a counter of
  // 42 is fine, while 41 is reported and becomes 42. An empty table with a counter of 0 is
  // reported too and gets 1.
  if (highest < current) return;
  tString message;
  format_res_string(message, IDS_REPAIR_COUNTER_STALE, labelText, current, highest);
  Line(message);
  if (fix_) {
    WriteLong(*settings_, counter, highest + 1);
    // No blank line from here, because the one below is written with or without a mend.
    Fixed(false);
  }
  Line("");
}

// Does the counter check on a folder without a repair run: it opens its own tables, reports
// nothing and writes directly. Tables that are absent or do not open are passed over without
// making the result false; an unreadable DDGLB or a failed write does.
bool tModelRepair::RaiseCounters(const tStr& folder) {
  const tString base = tString(folder).WithBackslash();
  tRef<tTableDescr> glb(new tTableDescr(tString(base).Concat(kTableNames[kGlb]), true, true));
  const int32_t first = glb->IsOpen() ? glb->First() : -1;
  tRef<tRecordDescr> settings(first > 0 ? static_cast<tRecordDescr*>(glb->GetItem(first)) : nullptr);
  if (!settings) {
    last_error().Take();
    return false;
  }
  bool ok = true;
  for (const tCounterRow& row : kCounters) {
    const tFileName data(tString(base).Concat(kTableNames[row.table]).Concat(".DBF"));
    if (!data.FileExists()) continue;
    tRef<tTableDescr> table(new tTableDescr(tString(base).Concat(kTableNames[row.table]), true, false));
    if (!table->IsOpen()) continue;
    table->HideDeleted(true);
    const int32_t highest = highest_identifier(table.Get());
    table->Close();
    if (highest < ReadLong(*settings, row.counter)) continue;
    const int32_t number = glb->FieldNumber(row.counter);
    // The write stands before ok in the condition, so one failed counter does not keep the later
    // ones from being written.
    ok = number > 0 && settings->PutFieldLong(highest + 1, number) && ok;
  }
  ok = settings->Flush() && glb->Flush() && ok;
  // The record is let go before the table it belongs to is closed.
  settings.Reset(nullptr);
  glb->Close();
  last_error().Take();
  return ok;
}

void tModelRepair::CheckDuplicateIds() {
  for (const tDuplicateRow& row : kDuplicates) {
    if (tables_[row.table] != nullptr) CheckDuplicateIdsOf(tables_[row.table], row.plural, row.singular);
  }
}

// The first record with an identifier is kept and later ones are deleted. If records 3 and 9 both
// carry 12, record 9 goes.
void tModelRepair::CheckDuplicateIdsOf(tTableDescr* table, uint32_t plural, uint32_t singular) {
  const tString singularText{tResStr(singular)};
  tString message;
  format_res_string(message, IDS_REPAIR_DUPLICATES, tString(tResStr(plural)));
  tNumList seen(true);
  // Without a tag the walk follows record order, which decides which of the duplicates counts as
  // the first.
  table->SelectTag("");
  const int32_t last = table->Count();
  int32_t handled = 0;
  for (int32_t record = table->First(); record > 0;) {
    // Fetched before a possible delete, because a deleted record is hidden and is no dependable
    // place to move on from.
    const int32_t next = table->Skip(record, 1);
    tRef<tRecordDescr> row(static_cast<tRecordDescr*>(table->GetItem(record)));
    if (row) {
      const int32_t id = ReadLong(*row, "IDENTIFIER");
      const tString name = ReadText(*row, "NAME");
      if (progress_ != nullptr) {
        progress_->SetMessage(message);
        progress_->SetPercent(last > 0 ? handled * 100 / last : 0);
      }
      if (!seen.Push(id)) {
        tString finding;
        format_res_string(finding, IDS_REPAIR_DUPLICATE_ID, id, singularText, name);
        Line(finding);
        if (fix_) {
          table->DeleteAt(record);
          Fixed(false);
        }
        Line("");
      }
    }
    ++handled;
    record = next;
  }
}

bool tModelRepair::HasKey(tTableDescr* table, const tStr& tagName, int32_t number) {
  if (table == nullptr) return false;
  // The tag is put back before returning, so a caller that is walking this same table keeps its
  // order.
  const tString saved(table->TagName());
  const bool selected = table->SelectTag(tagName);
  // If the tag cannot be selected, the seek is skipped, since it would run on some other order;
  // the scan below decides then.
  bool found = selected && table->SeekNumber(number) > 0;
  last_error().Take();
  // Every tag sought here keys IDENTIFIER. A key the index does not give is looked for in the
  // records themselves before the record that names it counts as lost: a record whose target
  // is in its table is never deleted or cut loose because of its index.
  if (!found) {
    table->SelectTag("");
    for (int32_t record = table->First(); record > 0 && !found; record = table->Skip(record, 1)) {
      tRef<tRecordDescr> row(static_cast<tRecordDescr*>(table->GetItem(record)));
      found = row && ReadLong(*row, "IDENTIFIER") == number;
    }
    last_error().Take();
  }
  table->SelectTag(saved);
  return found;
}

// For references a record can do without: a lost one is set to 0 and the record stays. Returns
// false when the reference was lost, whether or not it was mended.
bool tModelRepair::CheckReference(tRecordDescr& record, const tStr& field, const tStr& name,
                                  tTableDescr* target, const tStr& tagName, uint32_t message) {
  const int32_t value = ReadLong(record, field.Str());
  // A reference into an optional table the folder lacks cannot be sought: left alone.
  if (value <= 0 || target == nullptr || HasKey(target, tagName, value)) return true;
  Finding(message, value, name);
  if (fix_) {
    WriteLong(record, field.Str(), 0);
    Fixed();
  }
  return false;
}

// For records that cannot exist without their owner: the record itself is deleted from own. The
// result runs opposite to CheckReference: true means the owner is lost, and after a fix the caller
// must not go on with the record. Unlike there, 0 is not excused.
bool tModelRepair::CheckOwner(tRecordDescr& record, const tStr& field, const tStr& name, tTableDescr* target,
                              const tStr& tagName, tTableDescr* own, uint32_t message) {
  const int32_t value = ReadLong(record, field.Str());
  if (HasKey(target, tagName, value)) return false;
  Finding(message, value, name);
  if (fix_) {
    own->DeleteAt(record.Record());
    Fixed();
  }
  return true;
}

// Looks up the first default domain of the model's DBMS whose DEFAULT_TY starts with T and
// remembers it. If there is none the answer is 0, and the next call searches again.
int32_t tModelRepair::DefaultTypeId() {
  if (defaultTypeId_ != 0 || defaultDomains_ == nullptr) return defaultTypeId_;
  for (int32_t record = defaultDomains_->First(); record > 0; record = defaultDomains_->Skip(record, 1)) {
    tRef<tRecordDescr> row(static_cast<tRecordDescr*>(defaultDomains_->GetItem(record)));
    if (!row) continue;
    if (ReadText(*row, "DBMS") == dbms_ &&
        ReadText(*row, "DEFAULT_TY").Left(1).Compare(tSubStr(tStr("T"))) == 0) {
      defaultTypeId_ = ReadLong(*row, "IDENTIFIER");
      break;
    }
  }
  return defaultTypeId_;
}

// Climbs from a field through the foreign key records to where it comes from. A record with
// I_ANCESTOR set ends the climb at once; otherwise it continues at I_PARENT. If field 12 has
// parent 8 and no ancestor, and 8 has no record, the result is 8; a field without a record is its
// own result. The seek uses the tag currently selected on the table, so the caller must have
// chosen the one keyed by the field.
int32_t tModelRepair::FindAncestorField(int32_t field) {
  tTableDescr* keys = tables_[kFk];
  int32_t result = field;
  if (keys == nullptr) return result;
  for (int32_t steps = 0;;) {
    const int32_t record = keys->SeekText(tString(field, 5));
    if (record <= 0) return result;
    tRef<tRecordDescr> row(static_cast<tRecordDescr*>(keys->GetItem(record)));
    if (!row) return result;
    const int32_t ancestor = ReadLong(*row, "I_ANCESTOR");
    if (ancestor != 0) return ancestor;
    field = ReadLong(*row, "I_PARENT");
    result = field;
    // Records that name each other as parents would keep the climb going forever; the limit ends
    // it with the last field reached.
    if (++steps > 50) return result;
  }
}
