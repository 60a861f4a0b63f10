#pragma once
// The agent double of the element tests: the agent of a real model made on the installed tables
// (it is the model's agent and answers the records behind boxes and lines from it); the commands
// it would run on the whole model (browsers, editors, the copy buffer) are recorded as lines
// ("BrowseObject 65543 Customer", "CopyEntity 65543"). It applies the agent's rule for
// relationship lines at embedded-diagram boxes. For the embedded-diagram boxes it keeps the
// sub-model list, the open second documents (found, opened and closed by name: a document of
// "closed" moves to "open" on OpenDiagram and back on SaveDiagram) and member lists by diagram
// name; like the real agent it builds no path from a name with a separator or "..".

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/obj_key.h"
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

  // ---- The other diagrams ----

  // What a member file holds: object keys by kind and the description.
  struct tMembers {
    std::vector<int32_t> entities, diagrams, views;
    std::string description;
  };
  tRef<tViewsDescr> subModels;                  // the sub-model list (cleared by the fixture)
  std::map<std::string, tRef<tErd>> open;       // documents FindDiagram finds
  std::map<std::string, tRef<tErd>> closed;     // documents OpenDiagram opens
  std::map<std::string, tMembers> memberFiles;  // member files by diagram name
  int32_t memberReads = 0;
  std::string selectedLabels, availableLabels;  // "|"-separated, for FillDiagramElementLists
  std::vector<int32_t> selectedNumbers, availableNumbers;

  tViewsDescr* GetViewsDescr() override { return subModels.Get(); }
  tErd* FindDiagram(const tStr& name) override {
    const auto found = open.find(name.Str());
    return found != open.end() ? found->second.Get() : nullptr;
  }
  tErd* OpenDiagram(const tStr& name, const tStr&) override {
    commands.push_back(std::string("OpenDiagram ") + name.Str());
    const auto found = closed.find(name.Str());
    if (found == closed.end()) return nullptr;
    open[found->first] = found->second;
    closed.erase(found);
    return open[name.Str()].Get();
  }
  int32_t SaveDiagram(tErd* document) override {
    for (auto it = open.begin(); it != open.end(); ++it) {
      if (it->second.Get() != document) continue;
      commands.push_back("SaveDiagram " + it->first);
      closed[it->first] = it->second;
      open.erase(it);
      return 1;
    }
    return 0;
  }
  bool ReadDiagramMembers(const tStr& name, tNumList& entities, tNumList& diagrams, tNumList& views,
                          tString& description) override {
    const std::string text = name.Str();
    if (text.find_first_of("/\\") != std::string::npos || text.find("..") != std::string::npos) return false;
    const auto found = memberFiles.find(text);
    if (found == memberFiles.end()) return false;
    ++memberReads;
    for (int32_t key : found->second.entities) entities.Push(key);
    for (int32_t key : found->second.diagrams) diagrams.Push(key);
    for (int32_t key : found->second.views) views.Push(key);
    description = tString(found->second.description.c_str());
    return true;
  }
  void UpdateEmbeddedDiagrams(const tStr& internalName, bool reload, bool repaint) override {
    commands.push_back(std::string("UpdateEmbeddedDiagrams '") + internalName.Str() + "' " +
                       (reload ? "reload" : "keep") + (repaint ? " repaint" : ""));
  }
  void CompleteRelations(tErd* diagram) override {
    commands.push_back(std::string("CompleteRelations ") +
                       (diagram != nullptr ? diagram->GetName().Str() : "-"));
    if (onCompleteRelations) onCompleteRelations(diagram);
  }
  std::function<void(tErd*)> onCompleteRelations;  // what the completion adds, set by a test
  void FillDiagramElementLists(tErd*, tStringList& selected, tStringList& available, tNumList& selectedKeys,
                               tNumList& availableKeys, tNumList& selectedOrder,
                               tNumList& availableOrder) override {
    const auto split = [](const std::string& text, tStringList& into) {
      size_t start = 0;
      while (start < text.size()) {
        const size_t end = text.find('|', start);
        into.Add(
            tString(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str()));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    };
    split(selectedLabels, selected);
    split(availableLabels, available);
    int32_t order = 0;
    for (int32_t number : selectedNumbers) {
      selectedKeys.Push(number);
      selectedOrder.Push(++order);
    }
    for (int32_t number : availableNumbers) {
      availableKeys.Push(number);
      availableOrder.Push(++order);
    }
  }
  void KindsFromLabels(const tStringList& labels, tNumList& kinds) override {
    for (int32_t position = 1; position <= labels.Count(); ++position) {
      const std::string label = const_cast<tStringList&>(labels).At(position)->Str();
      kinds.Push(label.find("(V)") != std::string::npos   ? 12
                 : label.find("(D)") != std::string::npos ? 10
                                                          : 1);
    }
  }
  // "SetDiagramElements <diagram> +number:kind ... -number:kind ..."
  void SetDiagramElements(tErd* diagram, tNumList* add, tNumList* addKinds, tNumList* off,
                          tNumList* offKinds) override {
    std::string line =
        std::string("SetDiagramElements ") + (diagram != nullptr ? diagram->GetName().Str() : "-");
    const auto list = [&](tNumList* numbers, tNumList* kinds, char sign) {
      for (int32_t index = 0; numbers != nullptr && index < numbers->Count(); ++index)
        line += std::string(" ") + sign + std::to_string(numbers->Get(index)) + ":" +
                std::to_string(kinds != nullptr ? kinds->Get(index) : 0);
    };
    list(add, addKinds, '+');
    list(off, offKinds, '-');
    commands.push_back(line);
  }
  int32_t RenameDiagram(tErdObj* box) override {
    commands.push_back("RenameDiagram " + std::to_string(box != nullptr ? box->GetKeyValue() : 0));
    return 1;
  }
  void EditDiagramDescription(tErdObj* box) override {
    commands.push_back("EditDiagramDescription " + std::to_string(box != nullptr ? box->GetKeyValue() : 0));
  }
  int32_t EditLogicalView(tObjKey key) override {
    commands.push_back("EditLogicalView " + std::to_string(key.GetValue()));
    return 1;
  }
  int32_t EditViewDescription(tObjKey key) override {
    commands.push_back("EditViewDescription " + std::to_string(key.GetValue()));
    return 1;
  }
  void ShowViewSql(int32_t viewId, tWindow*) override {
    commands.push_back("ShowViewSql " + std::to_string(viewId));
  }
};
