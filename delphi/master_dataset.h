#pragma once
// tDelphiMasterDataset: the master candidates of a Delphi table or query entry and the link to
// the one the user picks. A candidate is an entry of the same module made from an entity above
// the entry's entity in the model's relationships (or from a view using such an entity), or, when
// the module holds none, the entity or view itself, whose entry "Choose" then creates. The link
// is the master's IDENTIFIER in I_MASTER and the relationship path in REL_LIST.
//
// Owner: the Master Data Set dialog (or a test), one per run. Holds the model and the entry by
// counted reference; the chains are its own. Invariant: every candidate's chain is 1..chain count.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;
class tDelphiTableDescr;

// One line of the candidate list.
struct tDelphiMasterCandidate {
  tString name;         // the entry's NAME, the entity's NAME, or "(V)" and the view's V_NAME
  int32_t chain = 0;    // 1-based number of the relationship chain
  int32_t entryId = 0;  // IDENTIFIER of an existing entry; 0 when it is still to be made
  int32_t viewId = 0;   // the view of a query candidate; 0 for an entity
};

class tDelphiMasterDataset {
 public:
  // Reads the current master and the chains above the entry's entity and lists the candidates.
  tDelphiMasterDataset(tDataModel* model, tDelphiTableDescr* entry);
  ~tDelphiMasterDataset();
  tDelphiMasterDataset(const tDelphiMasterDataset&) = delete;
  tDelphiMasterDataset& operator=(const tDelphiMasterDataset&) = delete;

  const std::vector<tDelphiMasterCandidate>& Candidates() const { return candidates_; }
  // The 0-based candidate of the stored master (its IDENTIFIER and REL_LIST match); -1 when none.
  int32_t Preselected() const { return preselected_; }
  // A master is stored but no candidate matches it.
  bool IsStale() const { return masterId_ != 0 && preselected_ < 0; }
  const tString& MasterName() const { return masterName_; }
  // Clears the entry's link (REL_LIST "" and I_MASTER 0) at once.
  void ResetMaster();

  // "KEY1,KEY2 -> FK1,FK2" for the 0-based candidate; empty outside the list.
  tTmpStr JoinKeyText(int32_t candidate);
  // The chain's relationship ids, each followed by "|"; empty outside 1..chain count.
  tTmpStr PathText(int32_t chain);

  // Makes the 0-based candidate the entry's master, first appending its entry (all fields) to
  // the module when it has none; the master gets a data source. False outside the list. created:
  // a new entry was asked for (also when the append failed and the entry kept no master).
  bool Choose(int32_t candidate, bool& created);

 private:
  void AddCandidates(int32_t chain, int32_t objectId, bool query);
  // The chain's relationship ids without the top entity; empty outside 1..chain count.
  tNumList Relations(int32_t chain);

  tRef<tDataModel> model_;
  tRef<tDelphiTableDescr> entry_;
  int32_t moduleId_ = 0;
  int32_t masterId_ = 0;
  tString masterName_;
  tRef<tCollectOf<tNumList>> chains_;
  std::vector<tDelphiMasterCandidate> candidates_;
  int32_t preselected_ = -1;
};
