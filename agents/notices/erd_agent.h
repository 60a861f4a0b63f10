#pragma once
// tErdAgent: the agent of an open model with its diagrams, as the dictionary descriptors see it:
// the tree-pane notices of added, renamed and deleted objects, the embedded-diagram refresh
// request, the sub-model counter and the diagram file of a display. Declarations only: the agent
// with diagrams implements them, the tests' recording double (tests/support/recording_agent.h)
// records them. erd_agent_of (agents/model/agent_of.h) finds a model's agent of this kind.

#include <cstdint>

#include "agents/notices/data_model_agent.h"
#include "foundation/string.h"

// The notices go to the model tree pane of every window of every diagram of the model: one whose
// name ends in Added adds the object's node or renames it when it is there; one ending in
// Deleted removes it. Owner: as tDataModelAgent.
class tErdAgent : public tDataModelAgent {
 public:
  static constexpr int32_t kClassId = 200050001;
  int32_t ClassId() const override { return kClassId; }

  virtual void OnEntityAdded(int32_t entityId, const tStr& caption) = 0;
  virtual void OnEntityDeleted(int32_t entityId) = 0;
  virtual void OnFieldRenamed(int32_t fieldId, int32_t entityId, const tStr& text) = 0;
  virtual void OnFieldDeleted(int32_t fieldId, int32_t entityId) = 0;
  virtual void OnFieldKeyChanged(int32_t fieldId, int32_t entityId) = 0;
  virtual void OnIndexAdded(int32_t indexId, int32_t entityId, const tStr& name) = 0;
  virtual void OnIndexTagChanged(int32_t indexId, int32_t entityId, const tStr& tag) = 0;
  virtual void OnIndexDeleted(int32_t indexId, int32_t entityId) = 0;
  virtual void OnRelationAdded(int32_t relationId, int32_t parentId, int32_t childId, const tStr& title) = 0;
  virtual void OnRelationDeleted(int32_t relationId, int32_t parentId, int32_t childId) = 0;
  virtual void OnTriggerAdded(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnAlternateKeyAdded(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnConstraintAdded(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnProcedureAdded(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnTriggerDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnAlternateKeyDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnConstraintDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnProcedureDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnViewAdded(int32_t viewId, int32_t entityId, const tStr& name) = 0;
  virtual void OnViewDeleted(int32_t viewId, int32_t entityId) = 0;
  virtual void OnTableSpaceAdded(int32_t id, const tStr& name) = 0;
  virtual void OnStorageAdded(int32_t id, const tStr& name) = 0;
  virtual void OnRuleAdded(int32_t id, const tStr& name) = 0;
  virtual void OnDefaultAdded(int32_t id, const tStr& name) = 0;
  virtual void OnSequenceAdded(int32_t id, const tStr& name) = 0;
  virtual void OnDomainAdded(int32_t id, const tStr& name) = 0;
  virtual void OnConnectionAdded(int32_t id, const tStr& name) = 0;
  virtual void OnDataObjectTypeAdded(int32_t id, const tStr& name) = 0;
  virtual void OnTableSpaceDeleted(int32_t id) = 0;
  virtual void OnStorageDeleted(int32_t id) = 0;
  virtual void OnRuleDeleted(int32_t id) = 0;
  virtual void OnDefaultDeleted(int32_t id) = 0;
  virtual void OnSequenceDeleted(int32_t id) = 0;
  virtual void OnDomainDeleted(int32_t id) = 0;
  virtual void OnConnectionDeleted(int32_t id) = 0;
  virtual void OnDataObjectTypeDeleted(int32_t id) = 0;

  // Asks the next ApplyChanges to refresh the boxes that stand for embedded diagrams.
  virtual void UpdateEmbeddedDiagrams() = 0;

  // The sub-model counter (32768 in a new agent): NewSubmodelNumber hands it out and raises it
  // by one; the sub-model list raises it past the numbers it reads.
  virtual int32_t NewSubmodelNumber() = 0;
  virtual int32_t GetSubmodelCounter() const = 0;
  virtual void SetSubmodelCounter(int32_t counter) = 0;

  // The diagram file of a display: the model's working folder, "\", the display id and ".erd";
  // "" from an agent that knows no folder.
  virtual tTmpStr GetDisplayFile(const tStr& displayId) = 0;
};
