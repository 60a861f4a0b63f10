#pragma once
// tErdAgent: the agent of an open model with its diagrams, as the dictionary descriptors see it:
// the tree-pane notices of added, renamed and deleted objects and the embedded-diagram refresh
// request; erd_agent_of, the model's agent when it is one.

#include <cstdint>

#include "agents/data_model_agent.h"
#include "foundation/string.h"
#include "model/data_model.h"

// The notices go to the model tree pane of every window of every diagram of the model: one whose
// name ends in Added adds the object's node or renames it when it is there; one ending in
// Deleted removes it. The bodies here do nothing, so an agent without tree panes (and a test
// double) overrides only what it shows. Owner: as tDataModelAgent.
class tErdAgent : public tDataModelAgent {
 public:
  static constexpr int32_t kClassId = 200090003;
  int32_t ClassId() const override { return kClassId; }

  virtual void OnEntityAdded(int32_t /*entityId*/, const tStr& /*caption*/) {}
  virtual void OnEntityDeleted(int32_t /*entityId*/) {}
  virtual void OnFieldRenamed(int32_t /*fieldId*/, int32_t /*entityId*/, const tStr& /*text*/) {}
  virtual void OnFieldDeleted(int32_t /*fieldId*/, int32_t /*entityId*/) {}
  virtual void OnFieldKeyChanged(int32_t /*fieldId*/, int32_t /*entityId*/) {}
  virtual void OnIndexAdded(int32_t /*indexId*/, int32_t /*entityId*/, const tStr& /*name*/) {}
  virtual void OnIndexTagChanged(int32_t /*indexId*/, int32_t /*entityId*/, const tStr& /*tag*/) {}
  virtual void OnIndexDeleted(int32_t /*indexId*/, int32_t /*entityId*/) {}
  virtual void OnRelationAdded(int32_t /*relationId*/, int32_t /*parentId*/, int32_t /*childId*/,
                               const tStr& /*title*/) {}
  virtual void OnRelationDeleted(int32_t /*relationId*/, int32_t /*parentId*/, int32_t /*childId*/) {}
  virtual void OnTriggerAdded(int32_t /*id*/, int32_t /*entityId*/, const tStr& /*name*/) {}
  virtual void OnAlternateKeyAdded(int32_t /*id*/, int32_t /*entityId*/, const tStr& /*name*/) {}
  virtual void OnConstraintAdded(int32_t /*id*/, int32_t /*entityId*/, const tStr& /*name*/) {}
  virtual void OnProcedureAdded(int32_t /*id*/, int32_t /*entityId*/, const tStr& /*name*/) {}
  virtual void OnTriggerDeleted(int32_t /*id*/, int32_t /*entityId*/) {}
  virtual void OnAlternateKeyDeleted(int32_t /*id*/, int32_t /*entityId*/) {}
  virtual void OnConstraintDeleted(int32_t /*id*/, int32_t /*entityId*/) {}
  virtual void OnProcedureDeleted(int32_t /*id*/, int32_t /*entityId*/) {}
  virtual void OnViewAdded(int32_t /*viewId*/, int32_t /*entityId*/, const tStr& /*name*/) {}
  virtual void OnViewDeleted(int32_t /*viewId*/, int32_t /*entityId*/) {}
  virtual void OnTableSpaceAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnStorageAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnRuleAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnDefaultAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnSequenceAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnDomainAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnConnectionAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnDataObjectTypeAdded(int32_t /*id*/, const tStr& /*name*/) {}
  virtual void OnTableSpaceDeleted(int32_t /*id*/) {}
  virtual void OnStorageDeleted(int32_t /*id*/) {}
  virtual void OnRuleDeleted(int32_t /*id*/) {}
  virtual void OnDefaultDeleted(int32_t /*id*/) {}
  virtual void OnSequenceDeleted(int32_t /*id*/) {}
  virtual void OnDomainDeleted(int32_t /*id*/) {}
  virtual void OnConnectionDeleted(int32_t /*id*/) {}
  virtual void OnDataObjectTypeDeleted(int32_t /*id*/) {}

  // Asks ApplyChanges to refresh the boxes that stand for embedded diagrams.
  void UpdateEmbeddedDiagrams() { embeddedRefresh_ = true; }
  bool IsEmbeddedRefreshRequested() const { return embeddedRefresh_; }
  void ClearEmbeddedRefresh() { embeddedRefresh_ = false; }

  // The sub-model counter: handed out by NewSubmodelNumber, which then raises it by one; the
  // sub-model list raises it past the numbers it reads.
  int32_t NewSubmodelNumber() { return submodelCounter_++; }
  int32_t GetSubmodelCounter() const { return submodelCounter_; }
  void SetSubmodelCounter(int32_t counter) { submodelCounter_ = counter; }
  // The diagram file of a display: the model's working folder, "\", the display id and ".erd";
  // "" here, where the agent knows no folder.
  virtual tTmpStr GetDisplayFile(const tStr& /*displayId*/) { return tTmpStr(); }

 private:
  bool embeddedRefresh_ = false;
  int32_t submodelCounter_ = 32768;
};

// The agent of the model when it is a tErdAgent; null otherwise (no model, no agent, or an agent
// without diagrams).
inline tErdAgent* erd_agent_of(tDataModel* model) {
  return model != nullptr ? dynamic_cast<tErdAgent*>(model->GetAgent()) : nullptr;
}
