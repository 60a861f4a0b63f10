#pragma once
// The synchronisation run (tDataModel::SynchronizeWithDatabase) and its passes
// (tDataModel::CompareWithDatabase) are tDataModel methods defined in sync/sync_run.cpp; this
// header holds what they share with their tests: the run's options made from the user's
// selection and the model's database system, and the tables of one catalog read found by name.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tOdbcTable;
class tOdbcTableList;
struct tOdbcSyncParam;
struct tSyncSelection;

// Whether the selection starts a run at all: an entity, missing objects, or one of procedures,
// views, domains, rules, defaults, table spaces and sequences (triggers and the two options for
// the chosen tables alone do not).
bool sync_selection_has_work(const tSyncSelection& selection);

// The run's options: the selection ("" or "<ALL>" as owner reads every owner, "%"), the flags
// of the model's database system, and the progress total (chosen entities plus the model's
// objects of every chosen kind).
void fill_sync_params(tDataModel* model, const tSyncSelection& selection, tOdbcSyncParam& params);

// The tables of one catalog read by their trimmed, upper-cased Name, so that a pass over
// thousands of tables finds each in constant time. Borrows the list, which must outlive it.
class tSyncTableIndex {
 public:
  explicit tSyncTableIndex(tOdbcTableList* tables);

  bool IsEmpty() const { return byName_.empty(); }
  // The first table of the list with that name; null when none.
  tOdbcTable* Find(const tStr& name) const;
  // An entity's table: by its NAME, then by its physical name (PH_NAME, or NAME when that is
  // empty); null when neither is there.
  tOdbcTable* FindEntityTable(const tStr& name, const tStr& physicalName) const;
  // The list positions (1-based, ascending) of every table of that name.
  const std::vector<int32_t>* Positions(const tStr& name) const;

 private:
  tOdbcTableList* tables_;
  std::unordered_map<std::string, std::vector<int32_t>> byName_;
};
