/*
 * Walks PDISCREP once, reads each record through read_dbc_discrepancy_row and gathers from the
 * acting rows the counts of drops and the distinct import targets. It writes nothing to the
 * records.
 */
#include "vfp/dbc_import_runs.h"

#include <algorithm>

#include "dictionary/objects/dbc_descr.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "model/db_error.h"
#include "vfp/dbc_assignment.h"
#include "vfp/dbc_discrepancy_rows.h"

namespace {

// The import target of a record's container; empty when the model has no container of the name.
tString import_target(tDbcsDescr& containers, const tDbcDiscrepancyRow& row) {
  // The container is looked up by name, and the free-tables test comes before a path is built.
  // Location "C:\data" with name "sales" gives "C:\data\sales.dbc".
  const int32_t record = containers.FindName(row.dbcName);
  if (record <= 0) return tString();
  tRef<tDbcDescr> container(static_cast<tDbcDescr*>(containers.GetItem(record)));
  if (!container) return tString();
  if (container->IsFreeTables()) return tString(kFreeTablesImportTarget);
  return dbc_file_name(tString(tString(container->GetLocationDb()).Trim()), row.dbcName);
}

}  // namespace

tDbcImportPlan plan_dbc_import(tDataModel* model, tTableDescr* pdiscrep) {
  tDbcImportPlan plan;
  if (model == nullptr || pdiscrep == nullptr) return plan;
  tRef<tDbcsDescr> containers;  // made on first need
  for (int32_t record = pdiscrep->First(); record > 0; record = pdiscrep->Skip(record, 1)) {
    tRef<tDescriptor> item(pdiscrep->GetItem(record));
    tDbcDiscrepancyRow row;
    // Unreadable records and rows with ACT off are passed over, so neither counts towards
    // anyAction.
    if (!read_dbc_discrepancy_row(item.Get(), row) || !row.act) continue;
    plan.anyAction = true;
    // An acting "Not in Model" row with REVERSE set is listed as Import and so is not counted as a
    // drop.
    if (dbc_listed_action(row) == tDbcAction::kDrop) {
      ++plan.drops;
      if (row.IsTable()) ++plan.droppedTables;
    }
    if (!row.reverse) continue;
    if (!containers) containers.Reset(new tDbcsDescr(model));
    const tString target = import_target(*containers, row);
    if (target.IsEmpty()) continue;
    // Keeps first-appearance order: targets A, *, A end up as A, *.
    const bool listed = std::any_of(plan.targets.begin(), plan.targets.end(),
                                    [&target](const tString& known) { return known == tStr(target); });
    if (!listed) plan.targets.push_back(target);
  }
  // Clears any database error left by the walk, so that it is not taken for one of a later step.
  clear_db_error();
  return plan;
}
