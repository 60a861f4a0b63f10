#pragma once
// tDictTable: the handle of one dictionary table of a model (its files in the model folder or,
// once copied, in the model's work folder) with its descriptor made on first use.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tTableDescr;
class tFieldsDescr;
class tIndexesDescr;

// One handle per dictionary table; owned by tDataDict. Invariant: path is the folder and the
// table's base name without extension; descr is null while the table is closed, else a counted
// reference to a descriptor opened with the production index.
class tDictTable : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040006;

  // A handle of an existing table file.
  tDictTable(const tStr& folder, const tStr& name);
  // Creates the table file with the fields and tags (one lock attempt) and keeps its descriptor.
  tDictTable(const tStr& folder, const tStr& name, tFieldsDescr* fields, tIndexesDescr* tags);
  ~tDictTable() override;
  tDictTable(const tDictTable&) = delete;
  tDictTable& operator=(const tDictTable&) = delete;
  int32_t ClassId() const override { return kClassId; }

  // The descriptor, made and opened with the production index on first use.
  tTableDescr* GetDescr();
  bool HasDescr() const { return descr_ != nullptr; }
  void CloseDescr();
  // Copies the table's files into the work folder (data and memo only when the model folder
  // holds the marker "SEMSAVE.") and points the handle there.
  bool CopyToWorkFolder(const tStr& workFolder);
  // Copies the table's files with its index files into the folder; reopens the table.
  bool CopyBack(const tStr& folder);

  const tString& Path() const { return path_; }
  tTmpStr Name() const;       // the base name
  bool inWorkFolder = false;  // the file lives in the work folder
  bool modified = false;      // holds changes the model folder does not have yet
  bool needsReindex = false;  // tags are to be rebuilt

 private:
  tString path_;
  tTableDescr* descr_ = nullptr;  // counted reference, null while closed
};

// True when the folder holds the marker that asks for data files only.
bool has_data_only_marker(const tStr& folder);
