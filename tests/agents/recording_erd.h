#pragma once
// Doubles of the diagram side for the agent's tests: tRecordingErd records every call the agent
// makes as "<Call> <kind>:<number>" (for example "RefreshEntity 1:7") with the wait-cursor depth
// it met; tTestElement stands for a box, a symbol or a line with the facts IsLineAllowed reads.

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "foundation/num_list.h"
#include "gui/app_view.h"

class tRecordingErd : public tErd {
 public:
  explicit tRecordingErd(std::string diagramName = "") : name(std::move(diagramName)) {}

  void OnEntityCreated(tObjKey key) override { Note("OnEntityCreated", key); }
  void OnRelationCreated(tObjKey key) override { Note("OnRelationCreated", key); }
  void OnSubCategoryCreated(tObjKey key) override { Note("OnSubCategoryCreated", key); }
  void OnViewCreated(tObjKey key) override { Note("OnViewCreated", key); }
  void RefreshEntity(tObjKey key) override { Note("RefreshEntity", key); }
  void RefreshRelation(tObjKey key) override { Note("RefreshRelation", key); }
  void RefreshSubCategory(tObjKey key) override { Note("RefreshSubCategory", key); }
  void RefreshView(tObjKey key) override { Note("RefreshView", key); }
  void RemoveRelation(tObjKey key) override { Note("RemoveRelation", key); }
  void RemoveSubCategory(tObjKey key) override { Note("RemoveSubCategory", key); }
  void RemoveEntity(tObjKey key) override { Note("RemoveEntity", key); }
  void RemoveView(tObjKey key) override { Note("RemoveView", key); }
  void PlaceNewRelation(tErdObj* line) override { Note("PlaceNewRelation", line->GetKey()); }
  void PlaceNewSubCategory(tErdObj* symbol) override { Note("PlaceNewSubCategory", symbol->GetKey()); }
  bool RefreshEmbeddedDiagrams(const tStr& internalName, bool reload, bool update) override {
    calls.push_back(std::string("RefreshEmbeddedDiagrams '") + internalName.Str() + "'" +
                    (reload ? " reload" : "") + (update ? " update" : ""));
    return hasEmbeddedBoxes;
  }
  void HideEmbeddedDiagramsNamed(const tStr& internalName, bool refresh) override {
    calls.push_back(std::string("HideEmbeddedDiagramsNamed '") + internalName.Str() + "'" +
                    (refresh ? " refresh" : ""));
  }
  void ForgetEmbeddedMembers(const tStr& diagramName) override {
    calls.push_back(std::string("ForgetEmbeddedMembers '") + diagramName.Str() + "'");
  }

  std::string name;
  bool hasEmbeddedBoxes = false;  // what RefreshEmbeddedDiagrams answers
  std::vector<std::string> calls;
  std::vector<int32_t> waitDepths;  // the wait-cursor depth at each keyed call

 private:
  void Note(const char* what, tObjKey key) {
    calls.push_back(std::string(what) + " " + std::to_string(key.GetKind()) + ":" +
                    std::to_string(key.GetNumber()));
    waitDepths.push_back(app_view() != nullptr ? app_view()->GetWaitCount() : -1);
  }
};

class tTestElement : public tErdObj {
 public:
  tTestElement(ErdObjectKind elementKind, tObjKey elementKey)
      : tErdObj(elementKey.GetValue(), {0, 0}, 0, kNormal), kind(elementKind) {}

  int32_t GetKind() override { return kind; }
  void UpdateFeedback() override {}
  void Relayout() override {}
  void DrawObject(tPainter&, const tRect*) override {}
  void DrawMoveFeedback(tPainter&) override {}
  void DrawMarks(tPainter&, const tRect&) override {}
  tErdObj* GetFirstEnd() const override { return first; }
  tErdObj* GetSecondEnd() const override { return second; }
  const tNumList* GetMemberEntities() override { return kind == kErdDiagram ? &members : nullptr; }

  ErdObjectKind kind;
  tErdObj* first = nullptr;   // not counted: the test keeps the elements alive
  tErdObj* second = nullptr;  // not counted
  tNumList members{true};
};
