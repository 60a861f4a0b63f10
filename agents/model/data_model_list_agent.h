#pragma once
// tDataModelListAgent: the program-wide agent that holds the agents of the open models and the
// catalog of models.

#include <cstdint>

#include "agents/notices/data_model_agent.h"
#include "foundation/collect.h"
#include "model/data_model_list.h"

// The folder with a backslash appended when its last character is not one.
tTmpStr with_trailing_backslash(const tStr& folder);

using pDataModelAgent_tCollect = tCollectOf<tDataModelAgent>;

// Holds one agent per open model (empty when no model is open) and, once it is given one, the
// catalog. Owner: the program folders object (tGlobals), by counted reference. The commands that
// open and close models through the catalog come with the agents of the application.
class tDataModelListAgent : public tClassX {
 public:
  static constexpr int32_t kClassId = 200050002;
  int32_t ClassId() const override { return kClassId; }

  pDataModelAgent_tCollect& Agents() { return agents_; }
  bool HasOpenModel() const { return agents_.Count() > 0; }

  // The agent of the open model of that name (compared without regard to case), or null.
  tDataModelAgent* FindAgent(const tStr& modelName) {
    const tString wanted = tString(modelName).Upper();
    for (int32_t position = 1; position <= agents_.Count(); ++position) {
      tDataModelAgent* agent = agents_.At(position);
      if (agent != nullptr && agent->GetModelName().Upper() == wanted) return agent;
    }
    return nullptr;
  }

  tDataModelList* GetModelList() const { return modelList_.Get(); }
  void SetModelList(tDataModelList* list) { modelList_.Reset(list); }

  // Forgets the agent of a model that closed: its lock released; a model never committed is
  // deleted with its files, a writable one loses its open marker, a clone leaves it. False when
  // the agent is not in the list.
  bool RemoveAgent(tDataModelAgent* agent);
  // Takes the model out of the catalog and deletes the program's files of its folder, keeping
  // the lock until they are gone. A folder that does not hold the model's DDGLB table is not
  // emptied: only the lock and marker files go, and the folder when nothing else is left.
  void DeleteModel(const tStr& name);
  // The empty marker "MODEL.OPN" of a model open for writing, made when missing; deleted.
  void WriteOpenMarker(const tStr& name);
  void DeleteOpenMarker(const tStr& name);
  bool HasOpenMarker(const tStr& name);

 private:
  pDataModelAgent_tCollect agents_;
  tRef<tDataModelList> modelList_;
};
