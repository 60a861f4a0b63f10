#pragma once
// The meta dictionary at work: tMetaDict opens the program-wide tables DDM and DDMIDX once and
// keeps one tMetaTable per dictionary table; a tMetaTable builds its table's layout from them,
// checks an open model table against it and brings the table to it.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tTableDescr;
class tFieldsDescr;
class tIndexesDescr;
class tDictTable;

// The number of dictionary tables of a model, and their names in the fixed table order (0..29),
// blank-padded to 5 characters as D_NAME holds them; "" outside the range.
inline constexpr int32_t kMetaTableCount = 30;
const char* meta_table_name(int32_t index);

// The engine's current error code (0 when none).
int32_t db_error_code();
// Creates the production index of the open table with the tags, the folder being the current
// folder during the engine call. True when the engine made the index.
bool create_meta_index(const tStr& folder, tTableDescr* table, tIndexesDescr* tags);

// The layout of one dictionary table as the meta dictionary gives it, and its check.
// Owner: the program's tMetaDict. Invariant: the name is padded to 5 characters, so it equals
// D_NAME in DDM and DDMIDX.
class tMetaTable : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040007;

  explicit tMetaTable(const tStr& name);
  ~tMetaTable() override;
  int32_t ClassId() const override { return kClassId; }

  const tString& Name() const { return name_; }
  // The open meta tables of the program's tMetaDict (null when there is none or it is not open).
  static tTableDescr* GetDdmTable();
  static tTableDescr* GetDdmIdxTable();

  // Numbers the table's DDM rows 1, 2, 3 ... in tag order, the "X" rows after all others.
  void Renumber();
  // Field definitions (DDM rows but "L", NUMBER order) and tag definitions (DDMIDX rows) of the
  // table; false when a read failed (the lists are then incomplete).
  bool BuildLayout(tFieldsDescr& fields, tIndexesDescr& tags);
  // True when the open table has to be checked against the layout (markers, file times).
  bool NeedsCheck(tTableDescr* table, const tStr& modelFolder);
  // Compares field lists and writes the differences to the messages window; same is cleared by
  // any difference in name, position, type, length or decimals.
  void CompareFields(tFieldsDescr* current, tFieldsDescr* fresh, bool& same);
  // True when the index file must be rebuilt: a new tag is missing or has another expression.
  bool CompareTags(tIndexesDescr* current, tIndexesDescr* fresh);
  // Brings the open table (in the model's work folder) to the layout: rebuilds its index file
  // when only tags differ, restructures it when fields differ. modified is set whenever the table
  // was changed; the "_" marker in the model folder sends an upgraded table back there. False when
  // the table could not be brought to the layout.
  bool CheckTable(tTableDescr* table, bool& modified, const tStr& modelFolder, bool force);
  // The same on a dictionary table's handle: its descriptor and its modified flag.
  bool CheckTable(tDictTable* table, const tStr& modelFolder, bool force);
  // Builds the open table's production index again from the layout's tags when the index lacks
  // one of them or keys it otherwise (an index file that is missing or cannot be read opens as
  // none); the fields are left alone. rebuilt tells whether it had to. False when the layout
  // could not be read or the index could not be made.
  bool RebuildMissingTags(tTableDescr* table, bool& rebuilt);

 private:
  // BuildLayout, also giving each field's DEF_VALUE (trimmed), in field order.
  bool ReadLayout(tFieldsDescr& fields, tIndexesDescr& tags, tStringList* defaults);
  bool RebuildIndex(tTableDescr* table, tIndexesDescr* tags, bool& modified);
  bool RestructureTable(tTableDescr* table, tFieldsDescr* current, tFieldsDescr* fresh, tIndexesDescr* tags,
                        tStringList& defaults, bool& modified);
  bool CopyToModelFolder(tTableDescr* table, const tStr& modelFolder, bool& modified);

  tString name_;
};

// The program's meta dictionary: DDM and DDMIDX of the data folder, each open with its production
// index, and the 30 tMetaTable objects. Owner: the meta-dictionary agent (one per program); the
// newest instance is the program's current one, reached by the meta descriptors.
// Invariant: either both tables are open and the 30 tables made, or neither table is held; a
// table that could not be opened again after a change stays held but closed, and the dictionary
// then counts as not open (nothing reads a layout from it). The write lock of each table is held
// exactly while its count is above 0.
class tMetaDict : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040005;

  // Opens DDM and DDMIDX of the data folder, creating their production indexes when missing.
  explicit tMetaDict(const tStr& dataFolder);
  ~tMetaDict() override;
  tMetaDict(const tMetaDict&) = delete;
  tMetaDict& operator=(const tMetaDict&) = delete;
  int32_t ClassId() const override { return kClassId; }

  static tMetaDict* Current();

  bool IsOpen() const;
  tTableDescr* GetDdmTable() const { return ddm_; }
  tTableDescr* GetIdxTable() const { return ddmIdx_; }
  // The tMetaTable of a dictionary table by its name (padded or not, any case), or by index.
  tMetaTable* GetTable(const tStr& name) const;
  tMetaTable* GetTableAt(int32_t index) const;
  // Renumbers every table's rows under DDM's write lock; does nothing while another copy of the
  // program holds that lock (it is editing the rows).
  void Renumber();

  // The write lock of DDM or DDMIDX (the table, or any descriptor over it), counted. The engine
  // holds one lock per open file, shared by every descriptor over the table, so each holder
  // takes a count and the lock goes with the last count. False when another copy of the program
  // holds it, or the table is neither of the two.
  bool AcquireWriteLock(tTableDescr* table);
  // Gives back one count. The last one releases the lock and carries out a reopen of DDM that
  // waited for it: false only when that reopen failed.
  bool ReleaseWriteLock(tTableDescr* table);
  int32_t WriteLockCount(tTableDescr* table) const;
  // Closes and reopens DDM with its tag "DDM" after its rows changed. While a count of its write
  // lock is held the reopen waits for the last release (closing the file would drop the lock).
  // False when DDM could not be opened again: it then stays closed, and the dictionary counts
  // as not open.
  bool ReopenDdm();

 private:
  tTableDescr* OpenMetaTable(const tStr& dataFolder, const char* name, tIndexesDescr* tags);
  // The lock count of the table's root, null when it is neither DDM nor DDMIDX.
  int32_t* LockCountOf(tTableDescr* table);
  bool DoReopenDdm();

  tTableDescr* ddm_ = nullptr;                // counted reference; null when it could not be opened
  tTableDescr* ddmIdx_ = nullptr;             // counted reference
  tMetaTable* tables_[kMetaTableCount] = {};  // counted references
  tMetaDict* previous_ = nullptr;             // the current instance before this one
  int32_t ddmLocks_ = 0;                      // counts of DDM's write lock
  int32_t idxLocks_ = 0;                      // counts of DDMIDX's write lock
  bool reopenWaiting_ = false;                // a reopen of DDM waits for the last lock count
};
