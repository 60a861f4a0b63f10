#pragma once
// tOpenModels: the program-wide models-list agent as the model library and the diagram windows
// reach it: whether a model is open, the agent of an open model by name, and the catalog of
// models. Declarations only: the models-list agent (agents/model/data_model_list_agent.h)
// implements them and the start-up hands it to the program folders object (tGlobals).

#include "dictionary/notices/data_model_agent.h"
#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataModelList;

// Owner: the program folders object (tGlobals), by counted reference.
class tOpenModels : public tClassX {
 public:
  virtual bool HasOpenModel() const = 0;
  // The agent of the open model of that name (compared without regard to case), or null.
  virtual tDataModelAgent* FindAgent(const tStr& modelName) = 0;
  // The catalog of models; null until the start-up gives one.
  virtual tDataModelList* GetModelList() const = 0;
};
