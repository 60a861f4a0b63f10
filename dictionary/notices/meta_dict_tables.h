#pragma once
// tMetaDictTables: the program-wide meta-dictionary agent as the model's table set and the key
// propagation reach it: the dictionary tables made and opened from their layouts, and the way
// each column of DDFLD and DDVEL is inherited by foreign-key fields. Declarations only: the
// meta-dictionary agent (agents/model/meta_dict_agent.h) implements them, the start-up hands it to
// the program folders object (tGlobals), and tests derive their doubles from the agent.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDictTable;

// Owner: the program folders object (tGlobals), by counted reference.
class tMetaDictTables : public tClassX {
 public:
  // Inheritance modes of a column by foreign-key fields.
  static constexpr int32_t kInheritNever = 0;
  static constexpr int32_t kInheritAlways = 1;
  static constexpr int32_t kInheritDefault = 2;  // as the key propagation of the fields decides

  // Rebuilds the column cache from the meta dictionary's rows of DDFLD and DDVEL. Runs before
  // every model open and create.
  virtual void BuildColumnCache() = 0;
  // Creates dictionary table `index` (0..29) empty in the folder with the fields and tags of its
  // layout; DDGLB gets its first record with the current layout version. Null on an engine error.
  virtual tDictTable* CreateDictTable(int32_t index, const tStr& folder) = 0;
  // Opens dictionary table `index` of the model folder into the work folder (copy, then layout
  // check); a missing table is reported in the messages window and created empty. Null on
  // failure, with `refused` set when the layout check refused the table (it has reported).
  virtual tDictTable* OpenDictTable(int32_t index, const tStr& modelFolder, const tStr& workFolder,
                                    bool& refused, bool force) = 0;
  // The layout check and upgrade of one open table against the layout of dictionary table
  // `layoutIndex` (the program-wide default domains are checked against DDDOM's layout).
  virtual bool CheckTableLayout(int32_t layoutIndex, tDictTable* table, const tStr& modelFolder,
                                bool force) = 0;
  // Inheritance mode of a DDFLD / DDVEL column (1-based); kInheritNever outside the cache.
  virtual int32_t GetInheritMode(int32_t column) const = 0;
  virtual int32_t GetViewFieldInheritMode(int32_t column) const = 0;
};
