#pragma once
// The agent double of the element tests: the agent of a real model made on the installed tables
// (it is the model's agent and answers the records behind boxes and lines from it); the commands
// it would run on the whole model (browsers, editors, the copy buffer) are recorded as lines
// ("BrowseObject 65543 Customer", "CopyEntity 65543"). It applies the agent's rule for
// relationship lines at embedded-diagram boxes.

#include <cstdint>
#include <string>
#include <vector>

#include "agents/notices/obj_key.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/relation_descr.h"
#include "foundation/num_list.h"
#include "model/data_model.h"
#include "tests/support/recording_agent.h"

class tTestErdAgent : public tQueueingAgent {
 public:
  explicit tTestErdAgent(std::string name = "Orders") : tQueueingAgent(std::move(name)) {}

  // The model it answers from (not counted: the fixture keeps it).
  tDataModel* model = nullptr;
  std::vector<std::string> commands;
  bool copyResult = true;   // what CopyEntity answers
  bool lineAllowed = true;  // false refuses every line

  tDataModel* GetDataModel() override { return model; }
  tDescriptor* GetEntityDescr(tObjKey key) override {
    return model != nullptr ? model->GetEntityById(key.GetNumber()) : nullptr;
  }
  tDescriptor* GetRelationDescr(tObjKey key) override {
    return model != nullptr ? model->GetRelationById(key.GetNumber()) : nullptr;
  }
  // The agent's rule: a relationship line that touches an embedded-diagram box must have that
  // box hold the entity at its own end and not the one at the other end.
  bool IsLineAllowed(tErdObj* line, tErd*) override {
    if (!lineAllowed) return false;
    if (line == nullptr || line->GetKey().GetKind() != tObjKey::kRelation) return true;
    tErdObj* parent = line->GetFirstEnd();
    if (parent != nullptr && parent->GetKind() == kErdSubCategory) parent = parent->GetFirstEnd();
    tErdObj* child = line->GetSecondEnd();
    if (parent == nullptr || child == nullptr) return true;
    if (parent->GetKind() != kErdDiagram && child->GetKind() != kErdDiagram) return true;
    tRef<tDescriptor> record(GetRelationDescr(line->GetKey()));
    auto* relation = dynamic_cast<tRelationDescr*>(record.Get());
    if (relation == nullptr) return true;
    const int32_t parentId = relation->GetParentId(), childId = relation->GetChildId();
    const auto holds = [](tErdObj* box, int32_t id) {
      const tNumList* members = box->GetMemberEntities();
      return members != nullptr && members->Contains(id);
    };
    if (parent->GetKind() == kErdDiagram && (!holds(parent, parentId) || holds(parent, childId)))
      return false;
    if (child->GetKind() == kErdDiagram && (!holds(child, childId) || holds(child, parentId))) return false;
    return true;
  }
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
