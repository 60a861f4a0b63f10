#pragma once
// tRenameData: one domain, rule or default of a synchronisation pass whose name in the database
// differs from its name in the model, as the comparison of its kind found it. tRenameDataList:
// the pairs of one kind, made by the pass, filled by that kind's comparison and consulted by the
// field comparison, which leaves a column alone when the kind's comparison already reports the
// rename of the domain (rule, default) it names.
//
// Owner: the pass makes the three lists (domains, rules, defaults) and releases them when it ends;
// a list holds one reference on each pair. Both names are kept upper-cased and every lookup
// upper-cases what it is given, so a mixed-case model name finds its pair.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "sync/sync_tree.h"

class tRenameData : public tClassX {
 public:
  tRenameData(const tStr& databaseName, const tStr& modelName)
      : DatabaseName(tString(databaseName).Upper()), ModelName(tString(modelName).Upper()) {}

  tString DatabaseName;  // upper-cased
  tString ModelName;     // upper-cased
};

class tRenameDataList : public tCollectOf<tRenameData> {
 public:
  // Appends the pair (both names upper-cased); answers its position.
  int32_t AddPair(const tStr& databaseName, const tStr& modelName) {
    tRef<tRenameData> pair(new tRenameData(databaseName, modelName));
    return Add(pair.Get());
  }
  // Whether a pair of these names (compared upper-cased) is in the list.
  bool Holds(const tStr& databaseName, const tStr& modelName) {
    // The index follows the list whichever way pairs were added (AddPair or the list's own Add).
    if (indexed_ != Count()) {
      pairs_.clear();
      for (int32_t position = 1; position <= Count(); ++position) {
        tRenameData* pair = At(position);
        if (pair != nullptr) pairs_.emplace(pair->DatabaseName.Str(), pair->ModelName.Str());
      }
      indexed_ = Count();
    }
    return pairs_.count({tString(databaseName).Upper().Str(), tString(modelName).Upper().Str()}) > 0;
  }

 private:
  std::set<std::pair<std::string, std::string>> pairs_;  // the pairs, for lookups by both names
  int32_t indexed_ = 0;                                  // the count of pairs the index holds
};

// After a renamed object's NAME difference was added as `renamed` (the node the addition answered):
// a rename the system carries out by drop and create (implementation 1) makes the object NotInDb,
// to be created anew; any other rename is a pair for the field comparison. Nothing without a node.
inline void note_rename(tSyncObject* renamed, tRenameDataList* renames, const tStr& databaseName,
                        const tStr& modelName) {
  if (renamed == nullptr) return;
  if (renamed->implementation == 1) {
    renamed->status = NotInDb;
    renamed->implementation = 0;
  } else if (renames != nullptr) {
    renames->AddPair(databaseName, modelName);
  }
}
