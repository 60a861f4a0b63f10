/*
 * Builds the question asked before an entity is deleted, adding the agent's description of its
 * dependents after a blank line when there is an agent and the description is not empty.
 */
#include "diagram/document/entity_delete_question.h"

#include "dictionary/notices/erd_agent.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

tTmpStr entity_delete_question(tErdAgent* agent, int32_t entityId, const tStr& title) {
  tString question;
  format_res_string(question, IDS_DELETE_ENTITY, title.Str());
  const tString dependents =
      agent != nullptr ? tString(agent->DescribeEntityDependents(tObjKey(tObjKey::kEntity, entityId)))
                       : tString();
  if (!dependents.IsEmpty()) question += tString("\n\n").Concat(dependents);
  return question;
}
