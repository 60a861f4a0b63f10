/*
 * Builds the merge of every kind around one driver, log and step helper, installs their routines
 * and runs the driver once. The routines call back into objects that live on this function's
 * stack, so they may be used only until it returns.
 */
#include "compare/merge/model_merge.h"

#include <utility>

#include "compare/merge/merge_alternate_keys.h"
#include "compare/merge/merge_constraints.h"
#include "compare/merge/merge_domains.h"
#include "compare/merge/merge_entities.h"
#include "compare/merge/merge_fields.h"
#include "compare/merge/merge_indexes.h"
#include "compare/merge/merge_key_changes.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/merge/merge_named.h"
#include "compare/merge/merge_procedures.h"
#include "compare/merge/merge_relationships.h"
#include "compare/merge/merge_user_types.h"
#include "compare/merge/merge_views.h"
#include "compare/model_compare.h"
#include "dictionary/notices/data_model_agent.h"
#include "model/data_model.h"

tMergeOutcome run_model_merge(tModelCompare* compare, tMergeWindowHost* window) {
  // The driver starts with empty routines because the merges need its log to be constructed; the
  // filled set is handed over just before the run.
  tMergeDriver driver(compare, window, tMergeRoutines());
  tMergeLog* log = driver.Log();
  tMergeSteps steps(compare, log);
  tNamedObjectMerge named(compare, &steps, log);
  tDomainMerge domains(compare, &steps, log);
  tProcedureMerge procedures(compare, &steps, log);
  tUserTypeMerge userTypes(compare, &steps, log);
  tFieldMerge fields(compare, &steps, log);
  tKeyChangeMerge keyChanges(compare, &steps, log);
  tIndexMerge indexes(compare, &steps, log);
  tAlternateKeyMerge alternateKeys(compare, &steps, log);
  tConstraintMerge constraints(compare, &steps, log);
  tRelationshipMerge relationships(compare, &steps, log);
  tViewMerge views(compare, &steps, log);

  // The members of an entity, as the entity merge hands them on.
  tMemberMergeRoutines members;
  fields.InstallMembers(members);
  indexes.InstallMembers(members);
  alternateKeys.InstallMembers(members);
  constraints.InstallMembers(members);
  tEntityMerge entities(compare, &steps, log, &members);

  tMergeRoutines routines;
  routines.updatePendingIndexes = [compare] {
    // The models and the agent are asked for when the routine runs, not now, and either may be
    // missing.
    tDataModel* compared = compare->ComparedModel();
    if (compared != nullptr && compared->GetAgent() != nullptr) compared->GetAgent()->UpdatePendingIndexes();
  };
  // Each merge sets the routines of its kinds; the named objects' merge chains the database
  // system's change onto `finish`, after every object that was fitted to the old one.
  named.Install(routines);
  domains.Install(routines);
  procedures.Install(routines);
  userTypes.Install(routines);
  entities.Install(routines);
  keyChanges.Install(routines);
  indexes.Install(routines);
  relationships.Install(routines);
  views.Install(routines);
  // All routines must be in place by now, since the set is moved into the driver.
  driver.SetRoutines(std::move(routines));
  return driver.Run();
}
