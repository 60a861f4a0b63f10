// The program folders object holds the two program-wide agents through the interfaces the model
// library calls (dictionary/notices/); the start-up makes them here, beside the agents.

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "model/globals.h"
#include "model/meta_dict.h"

void create_program_agents(tGlobals& globals) {
  tRef<tMetaDictAgent> metaAgent(new tMetaDictAgent(globals.DataFolder()));
  tRef<tDataModelListAgent> listAgent(new tDataModelListAgent);
  globals.SetAgents(metaAgent.Get(), listAgent.Get());
  tMetaDict* metaDict = metaAgent->GetMetaDict();
  if (metaDict != nullptr && metaDict->IsOpen()) metaDict->Renumber();
}

tMetaDictAgent* meta_dict_agent_of(tGlobals* globals) {
  return globals != nullptr ? dynamic_cast<tMetaDictAgent*>(globals->GetMetaDictAgent()) : nullptr;
}

tDataModelListAgent* models_list_agent_of(tGlobals* globals) {
  return globals != nullptr ? dynamic_cast<tDataModelListAgent*>(globals->GetModelsListAgent()) : nullptr;
}
