#include "model/globals.h"

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/file_search.h"
#include "model/model_commit.h"
#include "platform/os/file_lock.h"
#include "platform/os/file_ops.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

tGlobals* publishedGlobals = nullptr;

// Next code point of a UTF-8 text at pos (a stray byte counts as itself).
char32_t next_code_point(const tStr& text, std::size_t& pos) {
  const std::string_view view(text.Str());
  char32_t codePoint = 0;
  const std::size_t used = utf8_decode(view, pos, codePoint);
  if (used == 0) {
    codePoint = static_cast<unsigned char>(view[pos]);
    pos += 1;
  } else {
    pos += used;
  }
  return codePoint;
}

}  // namespace

tGlobals* program_globals() {
  return publishedGlobals;
}
void set_program_globals(tGlobals* globals) {
  publishedGlobals = globals;
}

tGlobals::tGlobals(const tStr& dataFolder, const tStr& tempFolder)
    : dataFolder_(dataFolder), tempFolder_(tempFolder) {
  if (!dataFolder_.IsEmpty()) dataFolder_.AddBackslash();
}

tGlobals::~tGlobals() {
  ReleaseAgents();
}

void tGlobals::ReleaseAgents() {
  // The models-list agent goes first: its models still use the meta dictionary.
  if (modelsListAgent_ != nullptr) modelsListAgent_->Release();
  modelsListAgent_ = nullptr;
  if (metaDictAgent_ != nullptr) metaDictAgent_->Release();
  metaDictAgent_ = nullptr;
}

void tGlobals::SetAgents(tMetaDictAgent* metaDictAgent, tDataModelListAgent* modelsListAgent) {
  if (metaDictAgent != nullptr) metaDictAgent->AddRef();
  if (modelsListAgent != nullptr) modelsListAgent->AddRef();
  ReleaseAgents();
  metaDictAgent_ = metaDictAgent;
  modelsListAgent_ = modelsListAgent;
}

tTmpStr tGlobals::MakeWorkFolder(tFileLock* holder) {
  tString base = tempFolder_.IsEmpty() ? dataFolder_ : tempFolder_;
  base.AddBackslash();
  for (int32_t number = 1; number <= kMaxWorkFolders; ++number) {
    const tString folder = format_string("%s~DVTMP%02d", base.Str(), number);
    // A folder of that name that holds a model (its lock file, or a commit of its own) is not a
    // leftover work folder: it is passed over and kept whole.
    if (HoldsModel(folder)) continue;
    if (!IsFolderInUse(folder)) remove_dir_tree(folder);
    if (!tFileName::CreateDirTree(folder)) continue;
    if (holder != nullptr) {
      const tString lockName = tString(folder).WithBackslash().Concat(kWorkFolderLockName);
      if (holder->Lock(lockName.Str(), true) != tFileLock::tResult::kLocked) continue;
    }
    return folder;
  }
  return tTmpStr();
}

bool tGlobals::HoldsModel(const tStr& folder) {
  const tString withSeparator = tString(folder).WithBackslash();
  for (const char* name : {kModelLockName, kCommitJournalName, kCommitStagingFolder}) {
    const tFileName path(withSeparator.Concat(name));
    if (path.FileExists() || path.DirExists()) return true;
  }
  // Every work folder holds its lock file from the moment it is made; tables without one are a
  // model's own.
  if (tFileName(withSeparator.Concat(kWorkFolderLockName)).FileExists()) return false;
  tWildCard search(withSeparator.Concat("*.*"), 0);
  for (tTmpStr name = search.First(); !name.IsEmpty(); name = search.Next()) {
    if (tFileName(name).GetExt().Upper() == tStr(".DBF")) return true;
  }
  return false;
}

bool tGlobals::IsFolderInUse(const tStr& folder) {
  tWildCard search(tString(folder).WithBackslash().Concat("*.*"), 0);
  for (tTmpStr name = search.First(); !name.IsEmpty(); name = search.Next()) {
    if (tFileName(name).GetName().IsEmpty()) continue;
    tFile file(name);
    if (!file.Open(tFile::kRead)) return true;
    file.Close();
  }
  return false;
}

const char* const kSupportedDbms[] = {"JET",
                                      "ORACLE",
                                      "CLIPPER",
                                      "DBASE",
                                      "FOXPRO",
                                      "SQL SERVER",
                                      "SQL SERVER 7",
                                      "SQL SERVER 2000",
                                      "SQL SERVER 2005",
                                      "SQL ANYWHERE",
                                      "DBASE III",
                                      "INTERBASE",
                                      "INTERBASE 6 DIALECT 1",
                                      "INTERBASE 6 DIALECT 3",
                                      "INTERBASE (DIALECT 3)",
                                      "FIREBIRD",
                                      "FIREBIRD (DIALECT 3)",
                                      "INFORMIX",
                                      "DB2",
                                      "VFP",
                                      "SYBASE",
                                      "MYSQL",
                                      "MYSQL 5",
                                      "AS400",
                                      "MAXDB",
                                      nullptr};

bool is_supported_dbms(const tStr& name) {
  for (const char* const* entry = kSupportedDbms; *entry != nullptr; ++entry) {
    if (name == tStr(*entry)) return true;
  }
  return false;
}

bool is_valid_identifier(const tStr& name, bool blanksAllowed) {
  const tString text(name);
  if (text.Trim().IsEmpty()) return false;
  const std::size_t end = static_cast<std::size_t>(text.TrimRight().Length());
  std::size_t pos = 0;
  if (!is_char_alpha(next_code_point(text, pos))) return false;
  while (pos < end) {
    const char32_t codePoint = next_code_point(text, pos);
    if (is_char_alnum(codePoint) || codePoint == U'_' || (blanksAllowed && codePoint == U' ')) continue;
    return false;
  }
  return true;
}

bool has_none_of(const tStr& text, const tStr& characters) {
  const tString whole(text);
  const tSubStr trimmed = whole.Trim();
  if (trimmed.IsEmpty()) return false;
  const tString set(characters);
  for (int32_t pos = 0; pos < trimmed.Length(); ++pos) {
    if (set.FindChar(trimmed.Ptr()[pos]) >= 0) return false;
  }
  return true;
}

bool is_valid_model_name(const tStr& name) {
  const tString text(name);
  if (text.Trim().IsEmpty() || text.FindChar('.') >= 0) return false;
  // Names the program gives its own folders in the data folder (the work folders "~DVTMP01" ...)
  // are not model names: a model of that name would be taken for a leftover work folder.
  if (tString(tString(text.Trim()).Upper()).Find(tGlobals::kReservedFolderPrefix) == 0) return false;
  // The name becomes a folder name: no separators, drive colon or control characters.
  for (const char* cursor = text.Str(); *cursor != '\0'; ++cursor) {
    const unsigned char byte = static_cast<unsigned char>(*cursor);
    if (byte < 0x20 || byte == 0x7F || *cursor == '\\' || *cursor == '/' || *cursor == ':') return false;
  }
  return true;
}

bool is_folder_empty(const tStr& folder) {
  set_program_folder_current();
  tWildCard search(tString(folder).WithBackslash().Concat("*.*"), 0);
  return search.First().IsEmpty();
}

void set_program_folder_current() {
  tGlobals* globals = program_globals();
  if (globals == nullptr || globals->DataFolder().IsEmpty()) return;
  tString folder = globals->DataFolder();
  if (folder.Length() > 1) folder = tString(folder.Left(folder.Length() - 1));
  set_current_directory(folder.Str());
}
