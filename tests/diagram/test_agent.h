#pragma once
// The agent double of the element tests: the agent of a real model made on the installed tables
// (it is the model's agent and answers the records behind boxes and lines from it); the commands
// it would run on the whole model (browsers, editors, the copy buffer) are recorded as lines
// ("BrowseObject 65543 Customer", "CopyEntity 65543").

#include <cstdint>
#include <string>
#include <vector>

#include "agents/notices/obj_key.h"
#include "diagram/elements/erd_obj.h"
#include "model/data_model.h"
#include "tests/support/recording_agent.h"

class tTestErdAgent : public tQueueingAgent {
 public:
  explicit tTestErdAgent(std::string name = "Orders") : tQueueingAgent(std::move(name)) {}

  // The model it answers from (not counted: the fixture keeps it).
  tDataModel* model = nullptr;
  std::vector<std::string> commands;
  bool copyResult = true;   // what CopyEntity answers
  bool lineAllowed = true;  // what IsLineAllowed answers

  tDataModel* GetDataModel() override { return model; }
  tDescriptor* GetEntityDescr(tObjKey key) override {
    return model != nullptr ? model->GetEntityById(key.GetNumber()) : nullptr;
  }
  tDescriptor* GetRelationDescr(tObjKey key) override {
    return model != nullptr ? model->GetRelationById(key.GetNumber()) : nullptr;
  }
  bool IsLineAllowed(tErdObj*, tErd*) override { return lineAllowed; }
  int32_t BrowseObject(tObjKey key, const tStr& name, bool, int32_t, char) override {
    commands.push_back("BrowseObject " + std::to_string(key.GetValue()) + " " + name.Str());
    return 1;
  }
  bool CopyEntity(tCopyClipboard*, tErd*, tErdObj* box) override {
    commands.push_back("CopyEntity " + std::to_string(box != nullptr ? box->GetKeyValue() : 0));
    return copyResult;
  }
  bool CopyFields(tErd*, tObjKey key) override {
    commands.push_back("CopyFields " + std::to_string(key.GetValue()));
    return true;
  }
  void HideDisplayRelations(tErd*, tErdObj* box) override {
    commands.push_back("HideDisplayRelations " + std::to_string(box != nullptr ? box->GetKeyValue() : 0));
  }
  int32_t EditEntityDescription(tObjKey key) override {
    commands.push_back("EditEntityDescription " + std::to_string(key.GetValue()));
    return 1;
  }
};
