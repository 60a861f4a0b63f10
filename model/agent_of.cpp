/*
 * Narrows a model's agent to tErdAgent; another type gives null.
 */
#include "dictionary/notices/agent_of.h"

#include "model/data_model.h"

tErdAgent* erd_agent_of(tDataModel* model) {
  return model != nullptr ? dynamic_cast<tErdAgent*>(model->GetAgent()) : nullptr;
}
