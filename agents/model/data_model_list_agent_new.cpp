// The new-model command of the models list: the "New Model" answers make an empty model, one
// unpacked from an archive, or one filled by reverse engineering from an ODBC source, Visual
// FoxPro containers or free tables, or a Jet database. The reverse engineering itself belongs to
// the model's agent; this command only makes the model and hands it the main diagram.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_files.h"
#include "agents/model/new_model_dialogs.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/archive.h"
#include "foundation/file_name.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/progress.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/trig_template.h"
#include "platform/os/file_ops.h"
#include "platform/os/file_search.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kBrowse = 30295;          // "Browse"
constexpr uint32_t kArchiveFilter = 31776;   // "Dalvo Archive Files|*.dva|"
constexpr uint32_t kNotAnArchive = 32300;    // "File %s does not seem to be a valid archive file"
constexpr uint32_t kSelectJet = 30434;       // "Select Jet DataBase"
constexpr uint32_t kJetFilter = 31766;       // "Mdb Files|*.mdb|"
constexpr uint32_t kMainDiagram = 32425;     // "--Main--"
constexpr uint32_t kConnectCaption = 34253;  // "Connect to an ODBC Source"
constexpr uint32_t kVfpName = 37003;         // "VFP"
constexpr uint32_t kJetName = 37008;         // "JET"

enum class tReversePath { kNone, kOdbc, kVfp, kJet };

const char* flag(bool on) {
  return on ? "T" : "F";
}

tString trimmed_upper(const tStr& text) {
  return tString(tString(text).Trim()).Upper();
}

// The reverse-engineering step a DBMS takes: VFP and JET by name, an SQL system by its DDDBMS row.
tReversePath reverse_path(tDataModel* model, const tStr& dbms) {
  const tString wanted = trimmed_upper(dbms);
  if (wanted == tResStr(tResID(kVfpName))) return tReversePath::kVfp;
  if (wanted == tResStr(tResID(kJetName))) return tReversePath::kJet;
  tTableDescr* table = model != nullptr ? model->GetDbmsTable() : nullptr;
  if (table == nullptr) return tReversePath::kNone;
  const int32_t dbField = table->FieldNumber("DB");
  const int32_t typeField = table->FieldNumber("DBMS_TYPE");
  const tString sql = tResStr(tResID(IDS_DBMS_TYPE_SQL));
  bool odbc = false;
  for_each_table_record(table, "", [&](tDescriptor* row) {
    tString db, type;
    if (odbc || !row->GetField(db, dbField) || !row->GetField(type, typeField)) return;
    odbc = trimmed_upper(db) == wanted && trimmed_upper(type) == sql;
  });
  return odbc ? tReversePath::kOdbc : tReversePath::kNone;
}

// The folder part of a path, ending in "\" (drive and folder), and the bare name without extension.
tString folder_of(const tStr& path) {
  const std::string text = path.Str();
  const size_t cut = text.find_last_of("\\/:");
  return tString(cut == std::string::npos ? "" : text.substr(0, cut + 1).c_str());
}
tString name_of(const tStr& path) {
  std::string text = path.Str();
  const size_t cut = text.find_last_of("\\/:");
  if (cut != std::string::npos) text = text.substr(cut + 1);
  const size_t dot = text.find_last_of('.');
  return tString((dot == std::string::npos ? text : text.substr(0, dot)).c_str());
}

void warn(uint32_t number, const tStr& argument, const tStr& second = tStr("")) {
  tString text;
  format_res_string(text, number, tString(native_path(argument.Str()).c_str()),
                    tString(native_path(second.Str()).c_str()));
  show_warning_box(text);
}

// The files moved out of the staging folder into the model folder; Undo takes them out again,
// and the folder too when this made it.
struct tUnpackedFiles {
  std::string folder;
  bool madeFolder = false;
  std::vector<std::string> moved;
  void Undo() {
    for (const std::string& done : moved) delete_file(done);
    moved.clear();
    if (madeFolder) remove_directory(folder);
  }
};

// Moves every file of the staging folder into the model folder (made when missing); false, with
// whatever was moved taken out again, when one cannot be moved or would replace a file. Each
// folder is read once: a name per look-up would read the whole folder again for every file.
bool move_unpacked_files(const std::string& staging, tUnpackedFiles& files) {
  if (!is_directory(files.folder)) {
    if (!make_directory(files.folder)) return false;
    files.madeFolder = true;
  }
  std::vector<tDirEntry> entries;
  if (!find_entries(staging + "/*.*", entries)) {
    files.Undo();
    return false;
  }
  tFolderNames present(files.folder);
  if (!present.IsListed()) {
    files.Undo();
    return false;
  }
  for (const tDirEntry& entry : entries) {
    if (entry.isDir) continue;
    const std::string target = files.folder + "/" + entry.name;
    // staging and model folder sit side by side on one file system: a rename moves the file
    if (!present.Find(entry.name).empty() ||
        std::rename((staging + "/" + entry.name).c_str(), target.c_str()) != 0) {
      files.Undo();
      return false;
    }
    present.Add(entry.name);
    files.moved.push_back(target);
  }
  return true;
}

// A new folder beside the model folder, on the same file system so that the files move whole;
// "" when none can be made.
std::string make_staging_folder(const std::string& folder) {
  std::string pattern = folder;
  while (!pattern.empty() && pattern.back() == '/') pattern.pop_back();
  pattern += ".unpack-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  return mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

// A member an archive may carry but a new model must not take: the lock and open marker of the
// session that packed it (a model unpacked with them would ask whether it was closed properly),
// and the program's temporary files (their names start with ".").
bool is_unpacked_member(std::string_view name) {
  return !name.empty() && name.front() != '.' && model_file_kind(name) != tModelFileKind::kLock;
}

// The main frame's wait cursor and the progress window for the length of the unpack.
class tUnpackFeedback {
 public:
  explicit tUnpackFeedback(const tStr& file) : waitCursor_(new_model_dialogs().waitCursor) {
    if (waitCursor_) waitCursor_(true);
    format_res_string(caption_, IDS_ARCHIVE_UNPACKING, tString(native_path(file.Str()).c_str()));
    progress().StartCancellable(caption_);
  }
  ~tUnpackFeedback() {
    progress().End();
    if (waitCursor_) waitCursor_(false);
  }
  tUnpackFeedback(const tUnpackFeedback&) = delete;
  tUnpackFeedback& operator=(const tUnpackFeedback&) = delete;
  bool Step(uint64_t done, uint64_t total) {
    const auto percent = static_cast<int32_t>(total == 0 ? 100 : done * 100 / total);
    return progress().Step(caption_, percent);
  }

 private:
  std::function<void(bool)> waitCursor_;
  tString caption_;
};

}  // namespace

tNewModelDialogs& new_model_dialogs() {
  static tNewModelDialogs installed;
  return installed;
}

tErdAgent* tDataModelListAgent::NewModel() {
  tNewModelDialogs& dialogs = new_model_dialogs();
  tNewModelChoice choice;
  const int32_t endCode = dialogs.newModel ? dialogs.newModel(choice) : 0;
  if (endCode != 'N' && endCode != 'P') return nullptr;
  if (choice.source == tNewModelChoice::kImport) {
    ImportArchiveModel(choice.name, choice.folder);
    return nullptr;
  }
  tErdAgent* agent = CreateModel(choice.name, static_cast<char>(endCode), choice.dbms, choice.folder, true);
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model == nullptr) return nullptr;
  const tReversePath path = choice.source == tNewModelChoice::kReverseEngineer
                                ? reverse_path(model, choice.dbms)
                                : tReversePath::kNone;
  model->PutSetting("MIGRATION", tString(choice.migration == 'A' ? "A" : "M"));
  model->PutSetting("FRGN_CODE", tString(flag(choice.integrity == 0)));
  model->PutSetting("TRIG_CODE", tString(flag(choice.integrity == 1)));
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  if (dbmses == nullptr || !dbmses->HasPi(choice.dbms))
    model->PutSetting("PRIM_INDEX", tString(flag(choice.autoCreatePi)));
  model->PutSetting("FRGN_INDEX", tString(flag(choice.autoCreateFi || path == tReversePath::kVfp)));
  model->PutSetting("SEP_PI_FI", tString(flag(choice.separatePiFi)));
  if (path == tReversePath::kNone) return agent;

  tErd* diagram = agent->OpenDiagram(tResStr(tResID(kMainDiagram)), tString());
  switch (path) {
    case tReversePath::kOdbc:
      // The source kind is the id of the catalog text "SQL", as the DataBase menu's command gives it:
      // the run then offers the options dialog.
      agent->ReverseEngineer(diagram, static_cast<int32_t>(IDS_DBMS_TYPE_SQL),
                             tResStr(tResID(kConnectCaption)), false);
      break;
    case tReversePath::kVfp: {
      tReverseVfpChoice vfp;
      if (!dialogs.reverseVfp || !dialogs.reverseVfp(vfp)) break;
      if (!vfp.container) {
        agent->BuildFreeTables(diagram, vfp.location, false);
        break;
      }
      if (tTableDescr* containers = model->GetDbcsDescr()) {
        const int32_t first = containers->First();
        if (first > 0) {
          tRef<tDescriptor> row(containers->GetItem(first));
          const tString folder = folder_of(vfp.location);
          row->PutField(name_of(vfp.location), containers->FieldNumber("NAME"));
          row->PutField(folder, containers->FieldNumber("LOCATIONDB"));
          row->PutField(folder, containers->FieldNumber("LOCATION"));
          row->Flush();
        }
      }
      agent->BuildDbc(diagram, vfp.location);
      break;
    }
    case tReversePath::kJet: {
      tString file;
      if (!dialogs.chooseFile ||
          !dialogs.chooseFile(tResStr(tResID(kSelectJet)), tResStr(tResID(kJetFilter)), file))
        break;
      agent->ImportJet(diagram, file);
      model->PutSetting("DB_FILE", file);
      break;
    }
    case tReversePath::kNone:
      break;
  }
  return agent;
}

bool tDataModelListAgent::ImportArchiveModel(const tStr& name, const tStr& folder) {
  tNewModelDialogs& dialogs = new_model_dialogs();
  tString file;
  if (!dialogs.chooseFile ||
      !dialogs.chooseFile(tResStr(tResID(kBrowse)), tResStr(tResID(kArchiveFilter)), file))
    return false;
  tZipper archive(file);
  if (!archive.Contains(tString("DDGLB.DBF"))) {
    warn(kNotAnArchive, file);
    return false;
  }
  // Mended: the archive was unpacked straight into the model folder, so a failing member left a
  // half model there. It is unpacked beside it and moved in only when every member came out;
  // the unpack is bounded (members, size, free space) and says a full disk as such.
  tUnpackedFiles files;
  files.folder = resolve_path(folder.Str());
  int32_t result = tZipper::kNoFolder;
  {
    tUnpackFeedback feedback(file);
    // the staging folder sits beside the model folder: the levels above it are made first
    tFileName::CreateDirTree(folder_of(tString(files.folder.c_str())));
    const std::string staging = make_staging_folder(files.folder);
    if (staging.empty() && (errno == ENOSPC || errno == EDQUOT)) result = tZipper::kDiskFull;
    if (!staging.empty()) {
      tZipper::tUnpackOptions options;
      options.keep = is_unpacked_member;
      options.step = [&](uint64_t done, uint64_t total) { return feedback.Step(done, total); };
      result = archive.Unpack(tString(staging.c_str()), options);
      if (result == tZipper::kOk && !move_unpacked_files(staging, files)) result = tZipper::kWriteFailed;
      remove_tree(staging, false);
    }
  }
  switch (result) {
    case tZipper::kOk:
      break;
    case tZipper::kCancelled:
      return false;
    case tZipper::kNoFolder:
      warn(IDS_CANNOT_CREATE_DIR, folder);
      return false;
    case tZipper::kDiskFull:
      warn(IDS_ARCHIVE_DISK_FULL, file, folder);
      return false;
    case tZipper::kTooLarge:
      warn(IDS_ARCHIVE_TOO_LARGE, file);
      return false;
    case tZipper::kTooManyMembers:
      warn(IDS_ARCHIVE_TOO_MANY_FILES, file);
      return false;
    default:
      warn(kNotAnArchive, file);
      return false;
  }
  if (!OpenCatalog() || !AddToCatalog(name, folder)) {
    files.Undo();
    return false;
  }
  // Mended: a model that could not be opened (a damaged settings table) stayed in the catalog
  // with its files. The open has said why; the model goes again, row and files.
  if (OpenModel(name) == nullptr) {
    DeleteModel(name);
    files.Undo();
    return false;
  }
  return true;
}
