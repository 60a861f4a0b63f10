#include "model/meta_dict.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/name_template.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/db_error.h"
#include "model/dict_table.h"
#include "model/meta_report.h"
#include "platform/xbase/context.h"
#include "platform/xbase/table.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kTableNames[kMetaTableCount] = {
    "DDGLB", "DDENT", "DDFLD", "DDREL", "DDSUB", "DDIDX", "DDIBR", "DDVEW", "DDVEL", "DDPTH",
    "DDFK ", "DDDOM", "DDCOD", "DDCON", "DDOBJ", "DDCHK", "DDTRG", "DDPRC", "DDTSP", "DDAK ",
    "DDCNT", "DDPDM", "DDPTQ", "DDPFL", "DDDBC", "DDOTP", "DDOTL", "DDDEF", "DDSEQ", "DDARC"};

constexpr const char kEnforceMarker[] = "ENFORCE.UPD";  // catalog text 37703

tMetaDict* current_meta_dict = nullptr;

tXbContext* engine() {
  return tCodeBase::Instance()->Context();
}

tTmpStr padded_name(const tStr& name) {
  return tString(upper_trimmed(name)).PadRight(5);
}

// Reads a field of a record by name; false when the field or the read fails.
bool read_field(tTableDescr& table, int32_t record, const char* name, tString& out) {
  const int32_t field = table.FieldNumber(name);
  if (field <= 0) return false;
  tRef<tDescriptor> row(table.GetItem(record));
  return row && row->GetField(out, field);
}

// The DDM (or DDMIDX) rows of one table in tag order, deleted rows hidden.
tRef<t1toManyDescr> rows_of(tTableDescr* table, const char* tag, const tStr& name) {
  tRef<t1toManyDescr> rows(new t1toManyDescr(table, tag, "D_NAME", name));
  rows->HideDeleted(true);
  return rows;
}

// Ordering of two file times: date, then time of day.
bool later_than(const tSystemTime& a, const tSystemTime& b) {
  const auto key = [](const tSystemTime& t) {
    return std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
  };
  return key(a) > key(b);
}

bool write_time(const tStr& path, tSystemTime& time) {
  tFile file(path);
  return file.GetWriteTime(time);
}

tTmpStr folder_with_backslash(const tStr& folder) {
  tString text(folder);
  if (!text.IsEmpty() && text.Str()[text.Length() - 1] != '/') text.AddBackslash();
  return text;
}

tTmpStr file_part(const tStr& path) {
  return tFileName(tString(path)).GetFileName();
}

// The table's base file name without folder and extension ("DDENT").
tTmpStr base_name(tTableDescr* table) {
  return tFileName(tString(table->FileName())).GetName();
}

// A field definition list of the engine table, upper-cased names.
int32_t field_position(tFieldsDescr* fields, const tStr& upperName) {
  for (int32_t position = 1; position <= fields->Count(); ++position) {
    if (tString(fields->At(position)->name).Upper() == upperName) return position;
  }
  return 0;
}

}  // namespace

const char* meta_table_name(int32_t index) {
  return index >= 0 && index < kMetaTableCount ? kTableNames[index] : "";
}

int32_t db_error_code() {
  tXbContext* context = engine();
  return context != nullptr ? context->ErrorCode() : 0;
}

bool create_meta_index(const tStr& folder, tTableDescr* table, tIndexesDescr* tags) {
  tXbContext* context = engine();
  if (context == nullptr || table == nullptr || tags == nullptr) return false;
  tXbTable* handle = table->GetBaseHandle();
  if (handle == nullptr) return false;
  std::vector<tXbTagInfo> entries;
  for (int32_t position = 1; position <= tags->Count(); ++position) {
    const tTagDef* def = tags->At(position);
    tXbTagInfo info;
    info.name = def->name.Str();
    info.expression = def->expression.Str();
    info.filter = def->filter.Str();
    info.unique = def->unique ? 20 : 0;
    info.descending = def->descending ? 10 : 0;
    entries.push_back(info);
  }
  tSaveDir saved(folder);
  // The index replaces whatever file is in the way; the previous option word comes back after.
  const int32_t options = context->indexCreateOptions;
  context->indexCreateOptions = options & ~kXbCreateSafety;
  const bool made = handle->CreateIndexFile(std::string_view(), entries) != nullptr;
  context->indexCreateOptions = options;
  return made;
}

// tMetaTable

tMetaTable::tMetaTable(const tStr& name) : name_(padded_name(name)) {}

tMetaTable::~tMetaTable() = default;

tTableDescr* tMetaTable::GetDdmTable() {
  tMetaDict* dict = tMetaDict::Current();
  return dict != nullptr && dict->IsOpen() ? dict->GetDdmTable() : nullptr;
}

tTableDescr* tMetaTable::GetDdmIdxTable() {
  tMetaDict* dict = tMetaDict::Current();
  return dict != nullptr && dict->IsOpen() ? dict->GetIdxTable() : nullptr;
}

void tMetaTable::Renumber() {
  tTableDescr* ddm = GetDdmTable();
  if (ddm == nullptr) return;
  const int32_t categoryField = ddm->FieldNumber("CATEGORY");
  const int32_t numberField = ddm->FieldNumber("NUMBER");
  if (categoryField <= 0 || numberField <= 0) return;
  struct tRow {
    int32_t record;
    int32_t number;
    bool trailing;  // category "X"
  };
  std::vector<tRow> rows;
  tRef<t1toManyDescr> walk = rows_of(ddm, "DDM", name_);
  for (int32_t record = walk->First(); record != -1; record = walk->Skip(record, 1)) {
    tRef<tDescriptor> row(ddm->GetItem(record));
    tString category;
    int32_t number = 0;
    if (!row || !row->GetField(category, categoryField) || !row->GetFieldLong(number, numberField)) continue;
    rows.push_back({record, number, upper_trimmed(category) == tStr("X")});
  }
  // New numbers first, writes after the walk: a write moves the row in the tag.
  std::vector<std::pair<int32_t, int32_t>> changes;
  int32_t next = 1;
  for (const bool trailing : {false, true}) {
    for (const tRow& row : rows) {
      if (row.trailing != trailing) continue;
      if (row.number != next) changes.emplace_back(row.record, next);
      ++next;
    }
  }
  for (const auto& [record, number] : changes) {
    tRef<tDescriptor> row(ddm->GetItem(record));
    if (row) row->PutFieldLong(number, numberField);
  }
  if (!changes.empty()) ddm->Flush();
}

bool tMetaTable::BuildLayout(tFieldsDescr& fields, tIndexesDescr& tags) {
  return ReadLayout(fields, tags, nullptr);
}

bool tMetaTable::ReadLayout(tFieldsDescr& fields, tIndexesDescr& tags, tStringList* defaults) {
  tTableDescr* ddm = GetDdmTable();
  tTableDescr* ddmIdx = GetDdmIdxTable();
  if (ddm == nullptr || ddmIdx == nullptr) return false;
  bool ok = true;
  tRef<t1toManyDescr> attributes = rows_of(ddm, "DDM", name_);
  for (int32_t record = attributes->First(); record != -1; record = attributes->Skip(record, 1)) {
    tString category;
    tString name;
    tString type;
    tString length;
    tString decimals;
    tString defaultValue;
    if (!read_field(*ddm, record, "CATEGORY", category) || !read_field(*ddm, record, "NAME", name) ||
        !read_field(*ddm, record, "TYPE", type) || !read_field(*ddm, record, "LENGTH", length) ||
        !read_field(*ddm, record, "DEC", decimals)) {
      ok = false;
      continue;
    }
    if (upper_trimmed(category) == tStr("L")) continue;
    char letter = upper_trimmed(type).Str()[0];
    if (letter == 'T') letter = 'C';
    if (letter == 'O') letter = 'M';
    fields.AddField(tString(name.Trim()), letter, tSubStr(length).ToLong(), tSubStr(decimals).ToLong());
    if (defaults != nullptr) {
      read_field(*ddm, record, "DEF_VALUE", defaultValue);
      defaults->Add(tString(defaultValue.Trim()));
    }
  }
  if (last_error().Code() != kDbOk) ok = false;
  tRef<t1toManyDescr> indexes = rows_of(ddmIdx, "DDMIDX", name_);
  for (int32_t record = indexes->First(); record != -1; record = indexes->Skip(record, 1)) {
    tString name;
    tString key;
    if (!read_field(*ddmIdx, record, "NAME", name) || !read_field(*ddmIdx, record, "INDEX_KEY", key)) {
      ok = false;
      continue;
    }
    tags.AddTag(tString(name.Trim()), tString(key.Trim()), "", false, false);
  }
  if (last_error().Code() != kDbOk) ok = false;
  return ok;
}

bool tMetaTable::NeedsCheck(tTableDescr* table, const tStr& modelFolder) {
  const tString folder = folder_with_backslash(modelFolder);
  if (tFileName(folder.Concat(kEnforceMarker)).FileExists()) return true;
  if (table == nullptr) return true;
  if (tFileName(folder.Concat("_").ConcatStr(base_name(table))).FileExists()) return true;
  tTableDescr* ddm = GetDdmTable();
  tTableDescr* ddmIdx = GetDdmIdxTable();
  if (ddm == nullptr || ddmIdx == nullptr) return true;
  tSystemTime tableTime;
  tSystemTime ddmTime;
  tSystemTime idxTime;
  if (!write_time(table->DbfName(), tableTime) || !write_time(ddm->DbfName(), ddmTime) ||
      !write_time(ddmIdx->DbfName(), idxTime)) {
    return true;
  }
  return !(later_than(tableTime, ddmTime) && later_than(tableTime, idxTime));
}

void tMetaTable::CompareFields(tFieldsDescr* current, tFieldsDescr* fresh, bool& same) {
  same = true;
  std::vector<bool> matched(static_cast<std::size_t>(fresh->Count()) + 1, false);
  tString line;
  for (int32_t position = 1; position <= current->Count(); ++position) {
    const tFieldDef& old = *current->At(position);
    const tString name = old.name.Upper();
    const int32_t found = field_position(fresh, name);
    if (found == 0) {
      meta_report_line(format_string("%s: Removing Field %s", name_.Str(), name.Str()));
      same = false;
      continue;
    }
    matched[static_cast<std::size_t>(found)] = true;
    const tFieldDef& now = *fresh->At(found);
    if (found != position) same = false;
    if (old.type != now.type || old.length != now.length || old.decimals != now.decimals) same = false;
    if (old.type != now.type) {
      meta_report_line(format_res_string(line, IDS_FIELD_TYPE_CHANGED, name_.Str(), name.Str()));
    } else if (now.length != old.length || now.decimals != old.decimals) {
      // Narrowing cuts values, so it is announced as much as widening.
      meta_report_line(format_res_string(line, IDS_FIELD_CHANGED, name_.Str(), name.Str()));
    }
  }
  for (int32_t position = 1; position <= fresh->Count(); ++position) {
    if (matched[static_cast<std::size_t>(position)]) continue;
    meta_report_line(
        format_string("%s: Adding missing Field %s", name_.Str(), fresh->At(position)->name.Str()));
    same = false;
  }
}

bool tMetaTable::CompareTags(tIndexesDescr* current, tIndexesDescr* fresh) {
  bool rebuild = false;
  for (int32_t position = 1; position <= fresh->Count(); ++position) {
    const tTagDef& tag = *fresh->At(position);
    const tString name = tag.name.Upper();
    const tTagDef* old = nullptr;
    for (int32_t at = 1; current != nullptr && at <= current->Count() && old == nullptr; ++at) {
      if (current->At(at)->name.Upper() == name) old = current->At(at);
    }
    if (old == nullptr) {
      rebuild = true;
    } else if (!(old->expression == tag.expression)) {
      meta_report_line(format_string("%s: Updating Index Expression %s", name_.Str(), tag.name.Str()));
      rebuild = true;
    }
  }
  return rebuild;
}

bool tMetaTable::CheckTable(tTableDescr* table, bool& modified, const tStr& modelFolder, bool force) {
  if (table == nullptr) return false;
  if (!table->IsOpen() && !table->Open(true)) return false;
  tRef<tIndexesDescr> currentTags(table->GetIndexesDescr());
  const bool hasTags = currentTags && currentTags->Count() > 0;
  if (!force && hasTags && !NeedsCheck(table, modelFolder)) return true;

  tRef<tFieldsDescr> currentFields(table->GetFieldsDescr());
  if (!currentFields) currentFields.Reset(new tFieldsDescr);
  tRef<tFieldsDescr> freshFields(new tFieldsDescr);
  tRef<tIndexesDescr> freshTags(new tIndexesDescr);
  tRef<tStringList> defaults(new tStringList);
  if (!ReadLayout(*freshFields, *freshTags, defaults.Get())) {
    clear_db_error();
    return false;
  }
  bool same = true;
  CompareFields(currentFields.Get(), freshFields.Get(), same);
  // An index file the engine could not read opens as none: it is built again below (with the
  // table, or on its own), and the user is told.
  if (!hasTags && freshTags->Count() > 0) {
    // The table may be a work-folder copy that left the unreadable index file behind.
    const tFileName indexFile(folder_with_backslash(modelFolder).Concat(base_name(table)).Concat(".CDX"));
    if (indexFile.FileExists()) meta_report_line(format_string("%s: Index damaged, rebuilt", name_.Str()));
  }
  if (same) {
    if (!CompareTags(currentTags.Get(), freshTags.Get())) return true;
    return RebuildIndex(table, freshTags.Get(), modified);
  }
  const bool ok =
      RestructureTable(table, currentFields.Get(), freshFields.Get(), freshTags.Get(), *defaults, modified);
  // The model folder only receives a table that reached the layout; its marker stays otherwise,
  // so the next open tries again.
  const tString marker = folder_with_backslash(modelFolder).Concat("_").ConcatStr(base_name(table));
  if (ok && tFileName(marker).FileExists()) {
    if (!CopyToModelFolder(table, modelFolder, modified)) return false;
    tFile markerFile(marker);
    markerFile.Delete();
  }
  return ok;
}

bool tMetaTable::CheckTable(tDictTable* table, const tStr& modelFolder, bool force) {
  if (table == nullptr) return false;
  return CheckTable(table->GetDescr(), table->modified, modelFolder, force);
}

bool tMetaTable::RebuildMissingTags(tTableDescr* table, bool& rebuilt) {
  rebuilt = false;
  if (table == nullptr || !table->IsOpen()) return false;
  tRef<tIndexesDescr> currentTags(table->GetIndexesDescr());
  tRef<tFieldsDescr> freshFields(new tFieldsDescr);
  tRef<tIndexesDescr> freshTags(new tIndexesDescr);
  if (!ReadLayout(*freshFields, *freshTags, nullptr)) {
    clear_db_error();
    return false;
  }
  if (!CompareTags(currentTags.Get(), freshTags.Get())) return true;
  bool modified = false;
  rebuilt = true;
  return RebuildIndex(table, freshTags.Get(), modified);
}

bool tMetaTable::RebuildIndex(tTableDescr* table, tIndexesDescr* tags, bool& modified) {
  bool ok = table->Close() && table->Open(false);
  if (ok) {
    tFileName indexFile(table->DbfName());
    indexFile.SetExt("CDX", true);
    if (indexFile.FileExists()) {
      tFile file(indexFile);
      file.Delete();
    }
    tXbContext* context = engine();
    const int32_t attempts = context != nullptr ? context->lockAttempts : 1;
    if (context != nullptr) context->lockAttempts = 1;
    ok = table->CreateIndex(tags, "");
    if (context != nullptr) context->lockAttempts = attempts;
  }
  clear_db_error();
  modified = true;
  if (!table->IsOpen() && !table->Open(true)) ok = false;
  return ok;
}

bool tMetaTable::RestructureTable(tTableDescr* table, tFieldsDescr* current, tFieldsDescr* fresh,
                                  tIndexesDescr* tags, tStringList& defaults, bool& modified) {
  table->SetChanged();
  // Defaults of the added fields, by the DDM row each field came from.
  std::vector<std::pair<tString, tString>> added;
  for (int32_t position = 1; position <= fresh->Count(); ++position) {
    const tString name(fresh->At(position)->name);
    if (field_position(current, name.Upper()) != 0) continue;
    tStringX* value = defaults.At(position);
    if (value != nullptr && !value->IsEmpty()) added.emplace_back(name, tString(*value));
  }
  bool ok = table->Restructure(fresh, tags);
  modified = true;
  if (!table->IsOpen() && !table->Open(true)) ok = false;
  if (ok && !added.empty()) {
    tRef<tTableDescr> walk(new tTableDescr(table));
    walk->SelectTag("");
    for (const auto& [name, value] : added) {
      const int32_t field = table->FieldNumber(name);
      if (field <= 0) continue;
      for (int32_t record = walk->First(); ok && record != -1; record = walk->Skip(record, 1)) {
        tRef<tDescriptor> row(walk->GetItem(record));
        ok = row && row->PutField(value, field);
      }
    }
    ok = table->Flush() && ok;
  }
  return ok;
}

bool tMetaTable::CopyToModelFolder(tTableDescr* table, const tStr& modelFolder, bool& modified) {
  // The files are staged beside the model's tables and put into place one by one, the old set
  // moved aside first, so that a failed copy leaves the model folder's table as it was.
  const tString folder = folder_with_backslash(modelFolder);
  tString stage;
  for (int number = 0; number < 100 && stage.IsEmpty(); ++number) {
    const tString candidate = format_string("%s~LAYOUT%02d", folder.Str(), number);
    if (!tFileName(candidate).DirExists() && tFileName::CreateDirTree(candidate)) stage = candidate;
  }
  bool ok = !stage.IsEmpty();
  tStringList names;
  if (ok) ok = (table->IsOpen() || table->Open(true)) && table->GetFileNames(names, false);
  if (ok) ok = table->CopyFiles(stage, false);
  if (ok) {
    const tString staged = folder_with_backslash(stage);
    std::vector<tString> movedAside;
    std::vector<tString> placed;
    tStringIter files(&names);
    for (tStringX* name = files.Next(); ok && name != nullptr; name = files.Next()) {
      const tString part = file_part(*name);
      const tString target = folder.Concat(part);
      if (tFileName(target).FileExists()) {
        tFile old(target);
        ok = old.Move(staged.Concat("old_").ConcatStr(part));
        if (ok) movedAside.push_back(part);
      }
      if (ok) {
        tFile fresh(staged.Concat(part));
        ok = fresh.Move(target);
        if (ok) placed.push_back(part);
      }
    }
    if (!ok) {
      for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        tFile back(folder.Concat(*it));
        back.Move(staged.Concat(*it));
      }
      for (auto it = movedAside.rbegin(); it != movedAside.rend(); ++it) {
        tFile back(staged.Concat("old_").ConcatStr(*it));
        back.Move(folder.Concat(*it));
      }
    }
  }
  if (!stage.IsEmpty()) remove_dir_tree(stage);
  clear_db_error();
  if (!table->IsOpen() && !table->Open(true)) ok = false;
  modified = !ok;
  return ok;
}

// tMetaDict

tMetaDict::tMetaDict(const tStr& dataFolder) : previous_(current_meta_dict) {
  current_meta_dict = this;
  const tString folder = folder_with_backslash(dataFolder);
  tRef<tIndexesDescr> ddmTags(new tIndexesDescr);
  ddmTags->AddTag("DDM", "D_NAME+STR(NUMBER,5)", "", false, false);
  ddmTags->AddTag("DDMCAT", "D_NAME+CATEGORY", "", false, false);
  ddm_ = OpenMetaTable(folder, "DDM", ddmTags.Get());
  if (ddm_ == nullptr) return;
  tRef<tIndexesDescr> idxTags(new tIndexesDescr);
  idxTags->AddTag("DDMIDX", "D_NAME+STR(NUMBER,5)", "", false, false);
  ddmIdx_ = OpenMetaTable(folder, "DDMIDX", idxTags.Get());
  if (ddmIdx_ == nullptr) {
    ddm_->Release();
    ddm_ = nullptr;
    return;
  }
  for (int32_t index = 0; index < kMetaTableCount; ++index) {
    tables_[index] = new tMetaTable(kTableNames[index]);
    tables_[index]->AddRef();
  }
}

tTableDescr* tMetaDict::OpenMetaTable(const tStr& folder, const char* name, tIndexesDescr* tags) {
  auto* table = new tTableDescr(tString(folder).Concat(name), false, true);
  table->AddRef();
  const char* tag = tags->At(1)->name.Str();
  if (table->Open(true) && table->SelectTag(tag)) return table;
  clear_db_error();
  meta_report_damaged_index(*table, name);
  bool ok = table->IsOpen() || table->Open(false);
  if (ok && table->FindIndex("") != nullptr) ok = table->Close() && table->Open(false);
  ok = ok && create_meta_index(folder, table, tags);
  ok = ok && table->Close() && table->Open(true) && table->SelectTag(tag);
  if (ok) return table;
  clear_db_error();
  table->Release();
  return nullptr;
}

tMetaDict::~tMetaDict() {
  if (ddmIdx_ != nullptr) ddmIdx_->Release();
  for (tMetaTable*& table : tables_) {
    if (table != nullptr) table->Release();
    table = nullptr;
  }
  if (ddm_ != nullptr) ddm_->Release();
  if (current_meta_dict == this) current_meta_dict = previous_;
}

tMetaDict* tMetaDict::Current() {
  return current_meta_dict;
}

tMetaTable* tMetaDict::GetTable(const tStr& name) const {
  const tString wanted = padded_name(name);
  for (tMetaTable* table : tables_) {
    if (table != nullptr && table->Name() == wanted) return table;
  }
  return nullptr;
}

tMetaTable* tMetaDict::GetTableAt(int32_t index) const {
  return index >= 0 && index < kMetaTableCount ? tables_[index] : nullptr;
}

bool tMetaDict::IsOpen() const {
  return ddm_ != nullptr && ddmIdx_ != nullptr && ddm_->IsOpen() && ddmIdx_->IsOpen();
}

void tMetaDict::Renumber() {
  if (!IsOpen()) return;
  // The rows are written: never while another copy of the program edits them.
  if (!AcquireWriteLock(ddm_)) {
    clear_db_error();
    return;
  }
  for (tMetaTable* table : tables_) table->Renumber();
  ReleaseWriteLock(ddm_);
}

// ---- the write locks

int32_t* tMetaDict::LockCountOf(tTableDescr* table) {
  tTableDescr* root = table;
  while (root != nullptr && root->Parent() != nullptr) root = root->Parent();
  if (root == nullptr) return nullptr;
  if (root == ddm_) return &ddmLocks_;
  if (root == ddmIdx_) return &idxLocks_;
  return nullptr;
}

int32_t tMetaDict::WriteLockCount(tTableDescr* table) const {
  int32_t* count = const_cast<tMetaDict*>(this)->LockCountOf(table);
  return count != nullptr ? *count : 0;
}

bool tMetaDict::AcquireWriteLock(tTableDescr* table) {
  int32_t* count = LockCountOf(table);
  if (count == nullptr) return false;
  if (*count > 0) {
    ++*count;
    return true;
  }
  tTableDescr* root = count == &ddmLocks_ ? ddm_ : ddmIdx_;
  if (!root->Lock()) return false;
  *count = 1;
  return true;
}

bool tMetaDict::ReleaseWriteLock(tTableDescr* table) {
  int32_t* count = LockCountOf(table);
  if (count == nullptr || *count <= 0) return true;
  if (--*count > 0) return true;
  tTableDescr* root = count == &ddmLocks_ ? ddm_ : ddmIdx_;
  root->Flush();
  root->Unlock();
  if (count == &ddmLocks_ && reopenWaiting_) return DoReopenDdm();
  return true;
}

bool tMetaDict::ReopenDdm() {
  if (ddm_ == nullptr) return false;
  if (ddmLocks_ > 0) {
    reopenWaiting_ = true;
    return true;
  }
  return DoReopenDdm();
}

bool tMetaDict::DoReopenDdm() {
  reopenWaiting_ = false;
  // The descriptors over DDM keep their own tags by name and bind them again once the table is
  // open anew; a failed open leaves DDM closed, so every later read or write fails plainly.
  ddm_->Flush();
  ddm_->Close();
  if (ddm_->Open(true) && ddm_->SelectTag("DDM")) return true;
  ddm_->Close();
  return false;
}
