#pragma once
// tDataDict: the 30 dictionary tables of one model, worked on as copies in a private work
// folder, and the seven program-wide tables every open model shares.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "platform/os/file_lock.h"

class tDataModelAgent;
class tDictTable;
class tNumList;
class tTableDescr;

// Positions of the model's tables in the fixed order used throughout the program.
inline constexpr int32_t kDictTableCount = 30;
enum : int32_t {
  kDdGlb = 0,
  kDdEnt = 1,
  kDdFld = 2,
  kDdRel = 3,
  kDdSub = 4,
  kDdIdx = 5,
  kDdIbr = 6,
  kDdVew = 7,
  kDdVel = 8,
  kDdPth = 9,
  kDdFk = 10,
  kDdDom = 11,
  kDdCod = 12,
  kDdCon = 13,
  kDdObj = 14,
  kDdChk = 15,
  kDdTrg = 16,
  kDdPrc = 17,
  kDdTsp = 18,
  kDdAk = 19,
  kDdCnt = 20,
  kDdPdm = 21,
  kDdPtq = 22,
  kDdPfl = 23,
  kDdDbc = 24,
  kDdOtp = 25,
  kDdOtl = 26,
  kDdDef = 27,
  kDdSeq = 28,
  kDdArc = 29,
};
// The base name of table index (0..29), "" outside.
const char* dict_table_name(int32_t index);

// Slots of the program-wide tables (1..7).
enum : int32_t {
  kSharedDefDom = 1,
  kSharedDbms = 2,
  kSharedTrgElm = 3,
  kSharedTempl = 4,
  kSharedDdl = 5,
  kSharedPrTmpl = 6,
  kSharedKeywords = 7,
  kSharedTableCount = 7
};

// Owned by the model object. States: constructed (no work folder); open (work folder made and
// locked, the 30 tables open in it); closed (work folder deleted, workFolder ""). The
// program-wide tables outlive the single model: opened by the first create or open, released by
// the last tDataDict to go when no model is open any more.
class tDataDict : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040001;

  explicit tDataDict(const tStr& modelFolder);
  ~tDataDict() override;
  tDataDict(const tDataDict&) = delete;
  tDataDict& operator=(const tDataDict&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool CreateTables(tDataModelAgent* agent);
  bool OpenTables(tDataModelAgent* agent, bool forceLayoutCheck);
  bool OpenSharedTables();
  bool Close();
  void PackAll();
  void ReindexTables(bool onlyFlagged, bool markChanged);
  bool NeedsReindex() const;
  bool IsTableChanged(int32_t index);
  bool IsChanged();
  // The serial number of the open descriptor of the table named so (upper-case names), 0 when none.
  int32_t GetTableByName(const tStr& name);
  // Closes the 30 tables around a run of an outside program; the list (the caller's) tells
  // which had been written.
  tNumList* CloseTables();
  void ReopenTables(const tNumList& written);
  // Counters of the program-wide GLOBIDS table, read and written anew on every call.
  int32_t ReadGlobalId(const tStr& field);
  void WriteGlobalId(const tStr& field, int32_t value);

  tDictTable* GetTable(int32_t index) const;
  const tString& ModelFolder() const { return modelFolder_; }
  void SetModelFolder(const tStr& folder) { modelFolder_ = folder; }
  const tString& WorkFolder() const { return workFolder_; }
  bool changed = false;  // the dictionary as a whole counts as changed

  // A program-wide table by slot (1..7), null while not open.
  static tTableDescr* GetSharedTable(int32_t slot);
  static void ReleaseSharedTables();

 private:
  bool OpenSharedTable(int32_t slot, const char* name, const char* tag, const char* const* tagList);
  bool BuildTables(tDataModelAgent* agent, bool open, bool forceLayoutCheck);
  void ReleaseTables();

  tString modelFolder_;
  tString workFolder_;                        // "" when none
  tDictTable* tables_[kDictTableCount] = {};  // counted references
  tFileLock workFolderLock_;                  // held while the work folder is in use
};
