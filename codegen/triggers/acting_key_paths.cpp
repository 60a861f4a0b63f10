/*
 * Works out which declared foreign keys with acting delete or update rules must be turned down
 * because their paths would form a cycle or reach one table twice. The keys are tried one after
 * another against the edges of those already accepted, with one graph for deletes and one for
 * updates. Whether the database system has this limit at all is answered separately, from the
 * model's DBMS setting; neither function calls the other, so combining them is up to the caller.
 */
#include "codegen/triggers/acting_key_paths.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/record_descr.h"
#include "model/data_model.h"

namespace {

using tEdges = std::vector<std::pair<int32_t, int32_t>>;  // parent, child

// Whether the edges make a cycle, or two paths from one table to another: walked from each
// table, a table met twice is met by two paths or a cycle.
bool paths_clash(const tEdges& edges) {
  std::map<int32_t, std::vector<int32_t>> out;
  std::set<int32_t> nodes;
  for (const auto& [parent, child] : edges) {
    out[parent].push_back(child);
    nodes.insert(parent);
    nodes.insert(child);
  }
  for (const int32_t start : nodes) {
    // Starts empty for each table, because two parents of one child are allowed: 1 to 3 and 2 to 3
    // pass. With 1 to 2, 1 to 3, 2 to 4 and 3 to 4, the walk from 1 meets 4 twice and reports a
    // clash.
    std::set<int32_t> seen;
    std::vector<int32_t> stack{start};
    while (!stack.empty()) {
      const int32_t node = stack.back();
      stack.pop_back();
      const auto next = out.find(node);
      if (next == out.end()) continue;
      for (const int32_t child : next->second) {
        // A repeated edge counts as two paths. No table is pushed twice in one walk, so the loop
        // ends even on a cycle.
        if (child == start || !seen.insert(child).second) return true;
        stack.push_back(child);
      }
    }
  }
  return false;
}

bool acting(char letter) {
  return letter == 'C' || letter == 'N' || letter == 'D';
}

}  // namespace

bool refuses_acting_key_paths(tDataModel* model) {
  if (model == nullptr) return false;
  std::string dbms(tString(tString(model->GetSetting("DBMS")).Trim()).Str());
  // The cast is needed because toupper is undefined for negative char values.
  for (char& c : dbms) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return dbms == "SQL SERVER 2000" || dbms == "SQL SERVER 2005";
}

std::vector<int32_t> keys_refused_with_rules(tDataModel* model, const std::string& declared) {
  struct tCandidate {
    int32_t relation, parent, child;
    bool onDelete, onUpdate;
  };
  std::vector<tCandidate> candidates;
  tTableDescr* relations = model != nullptr ? model->GetRelationsDescr() : nullptr;
  for (int32_t record = relations != nullptr ? relations->First() : -1; record > 0;
       record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(relations->GetItem(record)));
    if (!relation || relation->IsUnnormalized() || !relation->IsDeclareFk()) continue;
    tRef<tDescriptor> row(new tRecordDescr(relations, record));
    const char onDelete = field_letter(row.Get(), "E_DEL_RULE");
    const char onUpdate = field_letter(row.Get(), "E_UPD_RULE");
    bool declarable = true;
    // One acting rule missing from declared drops the whole key: with declared "C", a key with the
    // rules C and N is no candidate.
    for (const char letter : {onDelete, onUpdate})
      if (acting(letter) && declared.find(letter) == std::string::npos) declarable = false;
    if (!declarable || (!acting(onDelete) && !acting(onUpdate))) continue;
    candidates.push_back({relation->GetId(), field_long(row.Get(), "I_PARENT"),
                          field_long(row.Get(), "I_CHILD"), acting(onDelete), acting(onUpdate)});
  }
  last_error().Take();
  // The order decides which key is refused: the one with the higher id gives way, whatever the
  // order of the records.
  std::sort(candidates.begin(), candidates.end(),
            [](const tCandidate& a, const tCandidate& b) { return a.relation < b.relation; });
  std::vector<int32_t> refused;
  tEdges deletes, updates;
  for (const tCandidate& candidate : candidates) {
    tEdges trialDeletes = deletes, trialUpdates = updates;
    if (candidate.onDelete) trialDeletes.emplace_back(candidate.parent, candidate.child);
    if (candidate.onUpdate) trialUpdates.emplace_back(candidate.parent, candidate.child);
    const bool bad = candidate.parent == candidate.child ||
                     (candidate.onDelete && paths_clash(trialDeletes)) ||
                     (candidate.onUpdate && paths_clash(trialUpdates));
    if (bad) {
      refused.push_back(candidate.relation);
    } else {
      // Both graphs advance together or not at all, so a key refused for its delete path leaves no
      // update edge to count against later keys.
      deletes = std::move(trialDeletes);
      updates = std::move(trialUpdates);
    }
  }
  return refused;
}
