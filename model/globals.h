#pragma once
// tGlobals: the program folders object (data folder, temporary folder, numbered work folders,
// the two program-wide agents), and the free checks of names and folders.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tFileLock;
class tMetaDictTables;
class tOpenModels;

// One per program, made at start-up and published through set_program_globals. Knows the data
// folder (catalog, meta dictionary, program-wide tables, default home of models) and the
// configured temporary folder, makes the numbered work folders open models live in, and holds
// the meta-dictionary agent and the models-list agent by counted reference.
// Invariant: dataFolder ends in "\" (a missing one is added).
class tGlobals : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040003;
  // Last number of the work folder series (~DVTMP01 .. ~DVTMP100).
  static constexpr int32_t kMaxWorkFolders = 100;
  // The file a work folder in use holds locked (a plain name, so the in-use test sees it).
  static constexpr const char* kWorkFolderLockName = "INUSE.LCK";
  // The lock file of a model folder.
  static constexpr const char* kModelLockName = "semaphor";
  // How the names of the program's own folders in the data folder begin; no model is named so.
  static constexpr const char* kReservedFolderPrefix = "~DV";
  // The file of a work folder that names the model folder whose working copy it holds.
  static constexpr const char* kWorkFolderOwnerName = "OWNER.TXT";
  // What a kept work folder's name ends in (a number from 2 on after it when the name is taken).
  static constexpr const char* kRescueSuffix = "~RESCUE";

  tGlobals(const tStr& dataFolder, const tStr& tempFolder);
  ~tGlobals() override;
  int32_t ClassId() const override { return kClassId; }

  // Hands the two agents over, as the model calls them (dictionary/notices/); either may be null.
  // The application start makes them (create_program_agents, agents/model/meta_dict_agent.h).
  void SetAgents(tMetaDictTables* metaDictAgent, tOpenModels* modelsListAgent);
  tMetaDictTables* GetMetaDictAgent() const { return metaDictAgent_; }
  tOpenModels* GetModelsListAgent() const { return modelsListAgent_; }

  // A new numbered work folder, "" when none of the 100 could be made. With a holder given, the
  // folder's lock file is created and locked through it before the name is returned, so no
  // other copy of the program can take or clear the folder. With a model folder given, the work
  // folder names it in its owner file. A leftover work folder whose working copy differs from
  // its model's saved tables (a program killed before it saved) is kept under its rescue name,
  // not cleared.
  tTmpStr MakeWorkFolder(tFileLock* holder = nullptr, const tStr& modelFolder = tStr(""));

  // The kept working copies of a model (folders named "...~RESCUE", by the crash handler or by
  // MakeWorkFolder) that differ from its saved tables, as native paths. Kept copies of the
  // model that hold nothing unsaved are removed on the way.
  std::vector<tString> FindRescuedWork(const tStr& modelFolder);
  // Offers each kept working copy of the model back (the Yes/No/Cancel question through the
  // message-box seam): Yes restores it into the model folder (all of its tables at once, through
  // the commit's swap), No discards it, Cancel keeps it for the next open. False when a restore
  // failed (the user is told; the copy stays).
  bool OfferRescuedWork(const tStr& modelFolder, const tStr& modelName);
  // Puts the files of a kept working copy into the model folder as one all-or-nothing swap and
  // removes the copy. Only a whole copy goes in: every table reads end to end, and the
  // identifier counters are raised above every identifier its tables use. A copy that is not
  // whole is refused and stays (brokenTable, when given, receives the first such table's name).
  // Only to be called by the holder of the model's lock.
  static bool RestoreRescuedWork(const tStr& rescue, const tStr& modelFolder,
                                 std::string* brokenTable = nullptr);
  // True when a work folder holds a file that the model folder lacks or holds with another size
  // or modification time (a copy keeps the times of the file it copies).
  static bool HoldsUnsavedWork(const tStr& workFolder, const tStr& modelFolder);
  // True when one of the folder's files cannot be opened without sharing.
  bool IsFolderInUse(const tStr& folder);
  // True when the folder holds a model: its lock file, an unfinished commit, or tables without
  // the lock file of a work folder.
  static bool HoldsModel(const tStr& folder);

  const tString& DataFolder() const { return dataFolder_; }
  const tString& TempFolder() const { return tempFolder_; }

 private:
  void ReleaseAgents();

  tMetaDictTables* metaDictAgent_ = nullptr;  // counted reference
  tOpenModels* modelsListAgent_ = nullptr;    // counted reference
  tString dataFolder_;
  tString tempFolder_;  // may be ""
};

// The program's one tGlobals (null before start-up and in tests that set none). The object is
// owned by whoever publishes it.
tGlobals* program_globals();
void set_program_globals(tGlobals* globals);

// The 25 supported DBMS names, ended by a null entry.
extern const char* const kSupportedDbms[];
// Exact, case-sensitive comparison with one of the supported names.
bool is_supported_dbms(const tStr& name);
// A letter first, then letters, digits, "_" (and blanks when allowed) up to the trailing blanks.
bool is_valid_identifier(const tStr& name, bool blanksAllowed);
// The trimmed text is not empty and holds none of the characters.
bool has_none_of(const tStr& text, const tStr& characters);
// Not blank, and no ".", path separator, drive colon or control character: a model name becomes
// a folder name.
bool is_valid_model_name(const tStr& name);
// True when the folder (relative ones read from the data folder) holds no file; sub-folders do
// not count.
bool is_folder_empty(const tStr& folder);
// Makes the data folder the current directory.
void set_program_folder_current();
