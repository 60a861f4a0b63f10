#pragma once
// tErdAgent: the agent of an open model with its diagrams, as the dictionary descriptors, the
// diagrams and the commands see it: the tree-pane notices of added, renamed and deleted objects,
// the embedded-diagram refresh request, the sub-model counter, the diagram file of a display,
// the sharing of new diagram elements and the integrity check. Declarations only: the agent of
// the running program (tModelAgent, agents/model_agent.h) implements them, the tests' recording
// double (tests/support/recording_agent.h) records them. erd_agent_of (agents/model/agent_of.h)
// finds a model's agent of this kind.

#include <cstdint>

#include "agents/notices/data_model_agent.h"
#include "foundation/string.h"

class tErd;
class tErdObj;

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

  // A logical view was stored: handed at once to every open diagram (key kind 6).
  virtual void OnViewCreated(int32_t viewId) = 0;

  // With on, the next ApplyChanges refreshes the boxes that stand for embedded diagrams.
  virtual void SetRefreshEmbedded(bool on) = 0;

  // The sub-model counter (32768 in a new agent): NextSubModelNumber hands it out and raises it
  // by one; the sub-model list raises it past the numbers it reads.
  virtual int32_t NextSubModelNumber() = 0;
  virtual int32_t GetSubmodelCounter() const = 0;
  virtual void SetSubmodelCounter(int32_t counter) = 0;

  // The diagram file of a display: the model's working folder, "\", the display id and ".erd";
  // "" from an agent that knows no folder.
  virtual tTmpStr GetDisplayFilePath(const tStr& displayId) = 0;

  // A line or sub-category symbol the source diagram placed, handed to every other open diagram.
  virtual void ShareNewRelation(tErd* source, tErdObj* line) = 0;
  virtual void ShareNewSubCategory(tErd* source, tErdObj* symbol) = 0;
  // The embedded-diagram boxes of every open diagram standing for the diagram of that internal
  // name ("" all): refreshed (reload drops their member lists first, repaint repaints), taken
  // off (a diagram deleted), or told to forget their member lists (a diagram opened).
  virtual void UpdateEmbeddedDiagrams(const tStr& internalName, bool reload, bool repaint) = 0;
  virtual void RemoveEmbeddedDiagram(const tStr& internalName, bool repaint) = 0;
  virtual void ResetEmbeddedDiagramMembers(const tStr& diagramName) = 0;
  // Whether a relationship line may stand between its two ends on the diagram: an end that is
  // an embedded-diagram box must hold its own entity and not the other end's.
  virtual bool IsLineAllowed(tErdObj* line, tErd* diagram) = 0;

  // The integrity check of the open model into the messages window: 3 when nothing was found.
  virtual int32_t CheckIntegrity(bool checkViews) = 0;
  // The gate of the commands that make database objects: runs the check as the model settings
  // say; false (the messages window shown) when the caller must stop.
  virtual bool AutoCheckIntegrity(bool checkViews) = 0;
};
