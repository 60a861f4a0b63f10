#pragma once
// tDataModelList: the catalog of models (the program-wide table CATALOG) and the lock files that
// keep other copies of the program out of the models this copy has open.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "foundation/string.h"

class tTableDescr;

using pFile_tCollect = tCollectOf<tFile>;

// One row of CATALOG per known model (NAME, DIRECTORY, DBMS), ordered by the tag CATALOG on
// UPPER(NAME). Owner: the models-list agent. Invariant: semaphoreFiles entry n is the open,
// unshared lock file of lockedNames entry n; releasing the list closes every file and so ends
// every lock. Without a catalog table (it could not be opened) lookups find nothing.
class tDataModelList : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040004;

  // Opens the catalog in the data folder of the program globals (or the one given).
  tDataModelList();
  explicit tDataModelList(const tStr& dataFolder);
  ~tDataModelList() override;
  tDataModelList(const tDataModelList&) = delete;
  tDataModelList& operator=(const tDataModelList&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool OpenCatalog();
  // The record of the first row whose trimmed, upper-cased NAME equals the name treated alike.
  int32_t FindModel(const tStr& name);
  bool IsKnown(const tStr& name) { return FindModel(name) != -1; }
  // The row's trimmed DIRECTORY, or the data folder followed by the name.
  tTmpStr GetModelFolder(const tStr& name);
  bool MakeModelFolder(const tStr& name, const tStr& folder);
  // Makes the folder, writes the row and locks the model. A name that cannot be a folder name is
  // refused with a message.
  bool AddModel(const tStr& name, const tStr& folder);
  bool RemoveModel(const tStr& name);
  bool Lock(const tStr& name);
  bool Unlock(const tStr& name);
  bool IsLocked(const tStr& name) { return lockedNames_.Find(name) > 0; }
  // True when a list of this program holds the lock file of the model folder.
  static bool IsFolderLockedHere(const tStr& modelFolder);

  tTableDescr* Catalog() const { return catalog_; }
  const tString& DataFolder() const { return dataFolder_; }

 private:
  bool SelectCatalogTag();

  tString dataFolder_;              // ends in "\"
  tTableDescr* catalog_ = nullptr;  // counted reference; null when it could not be made
  tStringList lockedNames_;         // in locking order
  pFile_tCollect semaphoreFiles_;   // entry n belongs to lockedNames_ entry n
};
