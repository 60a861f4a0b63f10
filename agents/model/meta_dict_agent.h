#pragma once
// tMetaDictAgent: the program-wide agent of the meta dictionary. It creates and opens a model's
// dictionary tables from their layouts on behalf of the model's table set, and keeps the column
// cache of DDFLD and DDVEL with the way each column is inherited by foreign-key fields.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDictTable;
class tMetaDict;

// One per program, made at start-up and held by the program folders object (tGlobals) by counted
// reference. Owns the meta dictionary (tMetaDict) it opens over the data folder. The table
// operations are virtual so that tests can lay tables out in code instead (the protected
// constructor makes such a double, which holds no meta dictionary).
// Invariant: the inheritance arrays are indexed from 1 and hold one entry per column the last
// BuildColumnCache found.
class tMetaDictAgent : public tClassX {
 public:
  static constexpr int32_t kClassId = 200050003;

  // Inheritance modes of a column by foreign-key fields.
  static constexpr int32_t kInheritNever = 0;
  static constexpr int32_t kInheritAlways = 1;
  static constexpr int32_t kInheritDefault = 2;  // as the key propagation of the fields decides

  // The DDFLD columns whose numbers the cache keeps, in this order.
  enum FieldColumn : int32_t {
    kColEntity,      // I_ENTITY
    kColIdentifier,  // IDENTIFIER
    kColNumber,      // NUMBER
    kColPrimaryKey,  // P_KEY
    kColName,        // NAME
    kColType,        // TYPE
    kColTypeId,      // I_TYPE
    kColLength,      // LEN
    kColDecimals,    // DEC
    kColDomain,      // I_DOMAIN
    kColImported,    // IMPORTED
    kColLogical,     // LOGICAL
    kColRedundant,   // REDUNDANT
    kColPhName,      // PH_NAME
    kColOldName,     // OLD_NAME
    kColCounter,     // COUNTER
    kFieldColumnCount
  };

  // Opens the meta dictionary (DDM and DDMIDX) of the data folder.
  explicit tMetaDictAgent(const tStr& dataFolder);
  ~tMetaDictAgent() override;
  tMetaDictAgent(const tMetaDictAgent&) = delete;
  tMetaDictAgent& operator=(const tMetaDictAgent&) = delete;
  int32_t ClassId() const override { return kClassId; }

  tMetaDict* GetMetaDict() const { return metaDict_; }

  // Rebuilds the column cache from the meta dictionary's rows of DDFLD and DDVEL. Runs before
  // every model open and create.
  virtual void BuildColumnCache();
  // Creates dictionary table `index` (0..29) empty in the folder with the fields and tags of its
  // layout; DDGLB gets its first record with the current layout version. Null on an engine error.
  virtual tDictTable* CreateDictTable(int32_t index, const tStr& folder);
  // Opens dictionary table `index` of the model folder into the work folder (copy, then layout
  // check); a missing table is reported in the messages window and created empty. Null on
  // failure, with `refused` set when the layout check refused the table (it has reported).
  virtual tDictTable* OpenDictTable(int32_t index, const tStr& modelFolder, const tStr& workFolder,
                                    bool& refused, bool force);
  // The layout check and upgrade of one open table against the layout of dictionary table
  // `layoutIndex` (the program-wide default domains are checked against DDDOM's layout).
  virtual bool CheckTableLayout(int32_t layoutIndex, tDictTable* table, const tStr& modelFolder, bool force);

  // Inheritance mode of a DDFLD / DDVEL column (1-based); kInheritNever outside the cache.
  int32_t GetInheritMode(int32_t column) const;
  int32_t GetViewFieldInheritMode(int32_t column) const;
  // The 1-based DDFLD column number of one of the cached columns; 0 when the layout has none.
  int32_t GetFieldColumn(FieldColumn which) const;
  int32_t GetFieldColumnCount() const { return static_cast<int32_t>(fieldInherit_.size()) - 1; }

 protected:
  // A double without meta dictionary (tests override the table operations).
  tMetaDictAgent();

 private:
  tMetaDict* metaDict_ = nullptr;                // counted reference; null in doubles
  std::vector<int32_t> fieldInherit_ = {0};      // [0] unused
  std::vector<int32_t> viewFieldInherit_ = {0};  // [0] unused
  int32_t fieldColumns_[kFieldColumnCount] = {};
};
