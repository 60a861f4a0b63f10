// The program folders object makes the two program-wide agents; defined here, beside the agents,
// so that the model library does not depend on them.

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "model/globals.h"
#include "model/meta_dict.h"

void tGlobals::CreateAgents() {
  tRef<tMetaDictAgent> metaAgent(new tMetaDictAgent(DataFolder()));
  tRef<tDataModelListAgent> listAgent(new tDataModelListAgent);
  SetAgents(metaAgent.Get(), listAgent.Get());
  tMetaDict* metaDict = metaAgent->GetMetaDict();
  if (metaDict != nullptr && metaDict->IsOpen()) metaDict->Renumber();
}
