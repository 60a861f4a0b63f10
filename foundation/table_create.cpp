// Creation, indexes, restructure and copy of a table's files (members of tTableDescr).

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "platform/os/file_swap.h"
#include "platform/os/path.h"
#include "platform/xbase/context.h"
#include "platform/xbase/field.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/table.h"

namespace {

tXbContext* engine() {
  return tCodeBase::Instance()->Context();
}

// Reads the item of that name of a definition descriptor.
int32_t item_handle(tDescriptor& def, const char* name) {
  return def.FindText(name);
}

// Field entries from field definitions (items NAME, TYPE, LEN, DEC). A LEN or DEC that cannot be
// read keeps the previous entry's number.
std::vector<tXbFieldInfo> field_entries(tDescriptor* fields) {
  std::vector<tXbFieldInfo> entries;
  if (fields == nullptr) return entries;
  int32_t length = 0;
  int32_t decimals = 0;
  const int32_t count = fields->Count();
  for (int32_t position = 1; position <= count; ++position) {
    tRef<tDescriptor> def(fields->GetItem(position));
    if (!def) continue;
    tXbFieldInfo entry;
    tString name;
    def->GetField(name, item_handle(*def, "NAME"));
    entry.name = name.Str();
    char type = 'C';
    if (def->GetChar(type, item_handle(*def, "TYPE"))) entry.type = type;
    def->GetFieldLong(length, item_handle(*def, "LEN"));
    def->GetFieldLong(decimals, item_handle(*def, "DEC"));
    entry.length = static_cast<int16_t>(length);
    entry.decimals = static_cast<int16_t>(decimals);
    entries.push_back(std::move(entry));
  }
  return entries;
}

tXbTagInfo tag_entry(tDescriptor& def) {
  tXbTagInfo entry;
  tString text;
  if (def.GetField(text, item_handle(def, "NAME"))) entry.name = text.Str();
  if (def.GetField(text, item_handle(def, "EXPR"))) entry.expression = text.Str();
  if (def.GetField(text, item_handle(def, "CONDITION"))) entry.filter = text.Str();
  int32_t flag = 0;
  if (def.GetFieldLong(flag, item_handle(def, "UNIQUE")) && flag != 0) entry.unique = kXbUniqueContinue;
  flag = 0;
  if (def.GetFieldLong(flag, item_handle(def, "DECEND")) && flag != 0) entry.descending = 10;
  return entry;
}

std::vector<tXbTagInfo> tag_entries(tDescriptor* tags) {
  std::vector<tXbTagInfo> entries;
  if (tags == nullptr) return entries;
  const int32_t count = tags->Count();
  for (int32_t position = 1; position <= count; ++position) {
    tRef<tDescriptor> def(tags->GetItem(position));
    if (def) entries.push_back(tag_entry(*def));
  }
  return entries;
}

// The file name without its folder, with its extension.
tTmpStr file_part(const tStr& path) {
  return tFileName(tString(path)).GetFileName();
}

// Writes the code-page mark into a closed data file's header.
bool set_code_page_mark(const std::string& dataFile, uint8_t mark) {
  const std::string path = resolve_path(dataFile);
  FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) return false;
  const bool ok = std::fseek(file, 29, SEEK_SET) == 0 && std::fputc(mark, file) != EOF;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

bool tTableDescr::Create(tDescriptor* fields, tDescriptor* tags) {
  if (IsOpen() && !Close()) return false;
  tXbContext* context = engine();
  if (context == nullptr) {
    StoreError(kDbErrCreate);
    return false;
  }
  const std::vector<tXbFieldInfo> fieldList = field_entries(fields);
  std::vector<tXbTagInfo> tagList;
  if (tags != nullptr && tags->Count() > 0) tagList = tag_entries(tags);
  tXbTable* table = context->CreateTable(Root()->fileName_.Str(), fieldList, tagList);
  if (table != nullptr) Root()->Attach(table);
  // A code in the error record, also one pending from before, undoes the creation.
  if (last_error().Code() != kDbOk && IsOpen()) Close();
  if (IsOpen()) {
    changed_ = false;
    return true;
  }
  if (last_error().Code() == kDbOk) StoreError(LastError(), kDbErrCreate);
  return false;
}

bool tTableDescr::CreateIndex(tDescriptor* tags, const tStr& indexName) {
  last_error().Take();
  if (!IsOpen() && !Open(true)) return false;
  if (tags == nullptr || tags->Count() <= 0) return true;
  const std::vector<tXbTagInfo> entries = tag_entries(tags);
  bool made = GetBaseHandle()->CreateIndexFile(indexName.Str(), entries) != nullptr;
  if (made) {
    made = Close() && Open(true) && Reindex();
  } else {
    StoreError(LastError(), kDbErrIndexFile);
  }
  if (last_error().Code() != kDbOk && IsOpen()) Close();
  return made && last_error().Code() == kDbOk;
}

bool tTableDescr::AddTag(tDescriptor* tag, const tStr& indexName) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return false;
  }
  if (tag == nullptr || FindIndex(indexName) != nullptr) return false;
  if (table->CreateIndexFile(indexName.Str(), {tag_entry(*tag)}) == nullptr) {
    StoreError(LastError(), kDbErrIndexFile);
    return false;
  }
  return true;
}

bool tTableDescr::OpenIndex(const tStr& indexName) {
  if (!IsOpen() && !Open(true)) return false;
  if (GetBaseHandle()->OpenIndexFile(indexName.Str()) == nullptr) {
    StoreError(LastError(), kDbErrOpen);
    return false;
  }
  return true;
}

bool tTableDescr::CloseIndex(const tStr& indexName) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) return true;
  tXbIndexFile* file = FindIndex(indexName);
  if (file == nullptr) return true;
  const int32_t answer = table->CloseIndexFile(file);
  Root()->generation_++;  // tags of that file are gone: descriptors find theirs again by name
  return answer == kXbOk;
}

tXbIndexFile* tTableDescr::FindIndex(const tStr& indexName) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) return nullptr;
  return table->IndexFileByName(indexName.Str());
}

bool tTableDescr::GetFileNames(tStringList& names, bool dataOnly) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return false;
  }
  names.Add(table->DataFileName().c_str());
  const tString memo(table->MemoFileName().c_str());
  const tString memoName(memo.Trim());
  if (!memoName.IsEmpty()) names.Add(memoName);
  if (!dataOnly) {
    for (int32_t index = 0; index < table->IndexFileCount(); ++index) {
      names.Add(table->IndexFileAt(index)->Path().c_str());
    }
  }
  return true;
}

bool tTableDescr::CopyFiles(const tStr& targetFolder, bool dataOnly) {
  if (!IsOpen() && !Open(true)) return false;
  tStringList names;
  GetFileNames(names, dataOnly);
  if (!Close()) return false;
  tString folder(targetFolder);
  folder.AddBackslash();
  tStringIter files(&names);
  while (tStringX* name = files.Next()) {
    tFile file(*name);
    if (!file.CopyTo(folder.Concat(file_part(*name)))) {
      StoreError(kDbErrCreate);
      return false;
    }
  }
  return true;
}

bool tTableDescr::VerifyFiles() {
  if (!IsOpen() && !Open(false)) return false;
  tXbTable* table = GetBaseHandle();
  if (table == nullptr || table->Verify() != 0) {
    StoreError(kDbErrData);
    return false;
  }
  return true;
}

bool tTableDescr::DeleteFiles() {
  if (!IsOpen() && !Open(true)) return false;
  tStringList names;
  GetFileNames(names, false);
  if (!Close()) return false;
  tStringIter files(&names);
  while (tStringX* name = files.Next()) {
    tFile file(*name);
    if (!file.Delete()) {
      StoreError(kDbErrRemove);
      return false;
    }
  }
  return true;
}

bool tTableDescr::Restructure(tDescriptor* fields, tDescriptor* tags) {
  last_error().Take();
  if (!Open(false)) return false;
  tXbTable* old = GetBaseHandle();
  const uint8_t codePageMark = old->CodePageMark();

  // A work folder tmp00 .. tmp99 beside the table.
  const tFileName dbfName(DbfName());
  const tString folder(dbfName.GetPath());
  tString work;
  for (int number = 0; number < 100 && work.IsEmpty(); ++number) {
    const tString candidate = format_string("%stmp%02d", folder.Str(), number);
    if (!tFileName(candidate).DirExists() && tFileName::CreateDirTree(candidate)) work = candidate;
  }
  if (work.IsEmpty()) {
    Close();
    StoreError(kDbErrCreate);
    return false;
  }
  tString workFolder(work);
  workFolder.AddBackslash();
  const tString newName = workFolder.Concat(dbfName.GetName());

  int32_t answer = kXbOk;
  bool ok = true;
  auto* fresh = new tTableDescr(newName, fields, nullptr);
  tRef<tTableDescr> freshHolder(fresh);
  ok = fresh->IsOpen();
  if (ok && codePageMark != 0) {
    // The new table keeps the old one's code page, so that its texts stay as they are stored.
    const std::string dataFile = fresh->GetBaseHandle()->DataFileName();
    ok = fresh->Close() && set_code_page_mark(dataFile, codePageMark) && fresh->Open(false);
  }

  if (ok) {
    tXbTable* target = fresh->GetBaseHandle();
    std::vector<int32_t> sources;
    for (int32_t number = 1; number <= target->FieldCount(); ++number) {
      sources.push_back(FieldNumber(target->FieldByNumber(number)->Name().c_str()));
    }
    for (int32_t record = First(); ok && record != -1; record = Skip(record, 1)) {
      answer = target->StartAppend();
      for (std::size_t index = 0; answer == kXbOk && index < sources.size(); ++index) {
        if (sources[index] <= 0) continue;
        tXbField& from = *old->FieldByNumber(sources[index]);
        tXbField& to = *target->FieldByNumber(static_cast<int32_t>(index) + 1);
        const bool fromNumber = from.Type() == 'N' || from.Type() == 'F';
        const bool toNumber = to.Type() == 'N' || to.Type() == 'F';
        if ((from.Type() == 'D' && toNumber) || (fromNumber && to.Type() == 'D')) continue;
        switch (to.Type()) {
          case 'C':
          case 'D':
          case 'M':
            answer = to.AssignText(from.MemoText());
            break;
          case 'L': {
            const char first = from.Character();
            const bool yes = first == '1' || first == 'T' || first == 'Y' || first == 't' || first == 'y';
            answer = to.AssignText(yes ? "T" : "F");
            break;
          }
          case 'N':
          case 'F':
            answer = to.AssignDouble(from.Double());
            break;
          default:
            break;
        }
      }
      if (answer == kXbOk) answer = target->Append();
      if (answer != kXbOk) ok = false;
    }
    if (ok && last_error().Code() != kDbOk) ok = false;  // a walk step failed
  }
  if (ok) ok = fresh->CreateIndex(tags, "");

  // Swap. Unlike deleting the old files first, the old set moves aside into the work folder and
  // comes back should a new file not go into place, so the table is complete on disk at every step.
  tStringList oldFiles;
  tStringList newFiles;
  if (ok) ok = Close() && Open(true) && GetFileNames(oldFiles, false) && Close();
  if (ok) {
    // A production index the engine could not read is not open, but its file would block the
    // new one: it goes aside with the rest.
    tFileName index;
    index.MakePath(dbfName.GetPath(), dbfName.GetName(), ".CDX");
    const std::string onDisk = resolve_path(index.Str());
    if (index.FileExists() && oldFiles.Find(onDisk.c_str()) == 0) oldFiles.Add(onDisk.c_str());
  }
  if (ok)
    ok = (fresh->IsOpen() || fresh->Open(true)) && fresh->GetFileNames(newFiles, false) && fresh->Close();
  bool keepWork = false;
  if (ok) {
    // The new set replaces the old one in one swap that the next open of the table completes
    // should it be cut short; an old file the new set has no file for goes with the old set.
    tFileSwapPlan plan;
    std::vector<tString> replacedExtensions;
    tStringIter news(&newFiles);
    for (tStringX* name = news.Next(); name != nullptr; name = news.Next()) {
      const tString from(*name);
      // A new file takes the name of the old file it replaces, so the names keep their case on disk.
      tString to = folder.Concat(file_part(from));
      const tString extension = tFileName(from).GetExt().Upper();
      replacedExtensions.push_back(extension);
      tStringIter replaced(&oldFiles);
      for (tStringX* oldFile = replaced.Next(); oldFile != nullptr; oldFile = replaced.Next()) {
        if (tFileName(*oldFile).GetExt().Upper() == extension) {
          to = *oldFile;
          break;
        }
      }
      plan.Replace(resolve_path(from.Str()), resolve_path(to.Str()));
    }
    tStringIter olds(&oldFiles);
    for (tStringX* oldFile = olds.Next(); oldFile != nullptr; oldFile = olds.Next()) {
      const tString extension = tFileName(*oldFile).GetExt().Upper();
      if (std::find(replacedExtensions.begin(), replacedExtensions.end(), extension) ==
          replacedExtensions.end())
        plan.Remove(resolve_path(oldFile->Str()));
    }
    plan.CleanUp(resolve_path(work.Str()));
    tStringIter first(&oldFiles);
    const tStringX* dataFile = first.Next();
    const std::string journal =
        xb_swap_journal_path(resolve_path(dataFile != nullptr ? dataFile->Str() : ""));
    const tFileSwapResult swapped = swap_files(journal, plan);
    if (swapped != tFileSwapResult::kDone) {
      ok = false;
      // A written journal needs the staged files: the next open puts them in place.
      keepWork = swapped == tFileSwapResult::kPending;
      StoreError(kDbErrRename);
    }
  }

  if (!ok && last_error().Code() == kDbOk) StoreError(MapCode(answer));
  Close();
  fresh->Close();
  freshHolder.Reset(nullptr);
  if (!keepWork) remove_dir_tree(work);
  return ok;
}
