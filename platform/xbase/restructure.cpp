// Restructure of a table: new files built in a temporary folder beside the table, then swapped in.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/os/file_swap.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/table.h"

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Removes the files of a folder of ours (it holds no subfolders) and the folder.
void remove_folder(const std::string& folder) {
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") {
        ::unlink((folder + "/" + name).c_str());
      }
    }
    ::closedir(dir);
  }
  ::rmdir(folder.c_str());
}

// Carries one value into the new field by the new field's type.
int32_t carry_value(tXbField& from, tXbField& to) {
  const bool fromNumber = from.Type() == 'N' || from.Type() == 'F';
  const bool toNumber = to.Type() == 'N' || to.Type() == 'F';
  if ((from.Type() == 'D' && toNumber) || (fromNumber && to.Type() == 'D')) {
    return kXbOk;
  }
  switch (to.Type()) {
    case 'C':
    case 'D':
    case 'M':
      return to.AssignText(from.MemoText());
    case 'L': {
      const char first = from.Character();
      const bool yes = first == '1' || first == 'T' || first == 'Y' || first == 't' || first == 'y';
      return to.AssignCharacter(yes ? 'T' : 'F');
    }
    case 'N':
    case 'F':
      return to.AssignDouble(from.Double());
    default:
      return kXbOk;
  }
}

}  // namespace

int32_t tXbTable::Restructure(const std::vector<tXbFieldInfo>& fields, const std::vector<tXbTagInfo>& tags) {
  int32_t result = Flush();
  if (result != kXbOk) {
    return result;
  }
  if (dbf_->IsReadOnly()) {
    return Fail(kXbErrWrite);
  }
  const std::string dataPath = dbf_->Path();
  const std::string folder = folder_of(dataPath);
  const std::string base = xb_base_name(dataPath);

  std::string work;
  for (int number = 0; number < 100 && work.empty(); ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "tmp%02d", number);
    const std::string candidate = folder + name;
    if (::mkdir(candidate.c_str(), 0700) == 0) {
      work = candidate;
    }
  }
  if (work.empty()) {
    return Fail(kXbErrCreate);
  }

  // The new table, filled in record order without the records marked deleted.
  tXbTable* target = context_->CreateTable(work + "/" + base + ".DBF", fields, {});
  if (target == nullptr) {
    remove_folder(work);
    return context_->ErrorCode() < 0 ? context_->ErrorCode() : Fail(kXbErrCreate);
  }
  std::vector<int32_t> sources;
  for (int32_t number = 1; number <= target->FieldCount(); ++number) {
    sources.push_back(FieldNumber(target->FieldByNumber(number)->Name()));
  }
  for (int32_t record = 1; result == kXbOk && record <= RecordCount(); ++record) {
    result = Go(record);
    if (result != kXbOk || IsDeleted()) {
      continue;
    }
    result = target->StartAppend();
    for (std::size_t index = 0; result == kXbOk && index < sources.size(); ++index) {
      if (sources[index] > 0) {
        result = carry_value(*FieldByNumber(sources[index]),
                             *target->FieldByNumber(static_cast<int32_t>(index) + 1));
      }
    }
    if (result == kXbOk) {
      result = target->Append();
    }
  }
  if (result == kXbOk && !tags.empty() && target->CreateIndexFile(std::string_view(), tags) == nullptr) {
    result = context_->ErrorCode() < 0 ? context_->ErrorCode() : kXbErrIndexFile;
  }
  const std::string newData = target->DataFileName();
  const std::string newMemo = target->MemoFileName();
  const std::string newIndex =
      target->IndexFileByName(std::string_view()) ? target->ProductionIndexPath() : "";
  const int32_t closed = context_->CloseTable(target);
  if (result == kXbOk) {
    result = closed;
  }
  // The new set replaces the old one in one swap: a file the new table has none of (a memo file,
  // the production index) goes with the old set.
  const std::string oldMemo = MemoFileName();
  const std::string oldIndex = xb_file_exists(ProductionIndexPath()) ? ProductionIndexPath() : "";
  tFileSwapPlan plan;
  plan.Replace(newData, dataPath);
  if (!newMemo.empty()) {
    plan.Replace(newMemo, oldMemo.empty() ? xb_sibling_path(dataPath, ".FPT") : oldMemo);
  } else if (!oldMemo.empty()) {
    plan.Remove(oldMemo);
  }
  if (!newIndex.empty()) {
    plan.Replace(newIndex, oldIndex.empty() ? xb_sibling_path(dataPath, ".CDX") : oldIndex);
  } else if (!oldIndex.empty()) {
    plan.Remove(oldIndex);
  }
  plan.CleanUp(work);
  // A locked table stays locked throughout: the new data file is opened and locked before the old
  // one lets its lock go, and becomes the table's data file.
  std::unique_ptr<tXbDbfFile> replacement;
  if (result == kXbOk) {
    replacement = std::make_unique<tXbDbfFile>();
    result = replacement->Open(newData);
  }
  if (result == kXbOk) {
    result = SwapInFiles(replacement, plan);
  }
  if (result != kXbOk) {
    replacement.reset();
    if (!file_swap_pending(xb_swap_journal_path(dataPath))) {
      remove_folder(work);
    }
    return result < 0 ? Fail(result) : result;
  }
  // The data file is the new one already; the memo and index files are opened anew.
  const bool wasLocked = lock_.Held();
  lock_.Forget();
  auto kept = std::move(dbf_);
  dbf_ = std::make_unique<tXbDbfFile>();
  CloseFiles();
  dbf_ = std::move(kept);
  result = OpenFiles(dataPath, true);
  if (result == kXbOk && wasLocked) {
    lock_.Acquire(dbf_->File().Descriptor(), 1, 0);
  }
  return result < 0 ? Fail(result) : result;
}
