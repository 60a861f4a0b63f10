#include "compare/merge/model_merge.h"

#include <utility>

#include "compare/merge/merge_domains.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_named.h"
#include "compare/merge/merge_procedures.h"
#include "compare/model_compare.h"
#include "dictionary/notices/data_model_agent.h"
#include "model/data_model.h"

tMergeOutcome run_model_merge(tModelCompare* compare, tMergeWindowHost* window) {
  tMergeDriver driver(compare, window, tMergeRoutines());
  tMergeSteps steps(compare, driver.Log());
  tNamedObjectMerge named(compare, &steps, driver.Log());
  tDomainMerge domains(compare, &steps, driver.Log());
  tProcedureMerge procedures(compare, &steps, driver.Log());

  tMergeRoutines routines;
  routines.updatePendingIndexes = [compare] {
    tDataModel* compared = compare->ComparedModel();
    if (compared != nullptr && compared->GetAgent() != nullptr) compared->GetAgent()->UpdatePendingIndexes();
  };
  // Each merge sets the routines of its kinds; the named objects' merge chains the database
  // system's change onto `finish`, after every object that was fitted to the old one.
  named.Install(routines);
  domains.Install(routines);
  procedures.Install(routines);
  driver.SetRoutines(std::move(routines));
  return driver.Run();
}
