// tDataModelListAgent::NewModel: the New Model dialog and the making of the model it describes.

#include "agents/model/data_model_list_agent.h"

// Stand-in until the new-model command is built: nothing is made.
tErdAgent* tDataModelListAgent::NewModel() {
  return nullptr;
}
