#pragma once
// tDataModelAgent: the controller of one open model as the model core and the dictionary
// descriptors see it: the change notices, the pending-index queue and the progress window.
// Declarations only: the agent of a running program and the tests' double implement them.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataModel;

// The abstract controller of one open model and owner of its tDataModel. The descriptors report
// every change of a model object here, naming the object by its IDENTIFIER (never by a record
// number); queued notices take effect at the next ApplyChanges. The agent of a running program
// and the recording double of the tests derive from it. Owner: the models-list agent.
class tDataModelAgent : public tClassX {
 public:
  static constexpr int32_t kClassId = 200050004;
  int32_t ClassId() const override { return kClassId; }

  virtual tTmpStr GetModelName() = 0;

  // Objects stored, changed or removed.
  virtual void OnEntityCreated(int32_t entityId) = 0;
  virtual void OnRelationCreated(int32_t relationId) = 0;
  virtual void OnSubCategoryCreated(int32_t subCategoryId) = 0;
  virtual void OnEntityChanged(int32_t entityId) = 0;
  virtual void OnRelationChanged(int32_t relationId) = 0;
  virtual void OnSubCategoryChanged(int32_t subCategoryId) = 0;
  virtual void OnViewChanged(int32_t viewId) = 0;
  virtual void OnEntityRemoved(int32_t entityId) = 0;
  virtual void OnRelationRemoved(int32_t relationId) = 0;
  virtual void OnSubCategoryRemoved(int32_t subCategoryId) = 0;
  virtual void OnViewRemoved(int32_t viewId) = 0;
  virtual void OnModelInfoChanged() = 0;

  // Indexes whose members are to be rebuilt; an identifier of 0 or less is ignored.
  virtual void AddPendingIndex(int32_t indexId) = 0;
  virtual bool IsPendingIndex(int32_t indexId) = 0;
  virtual void RemovePendingIndex(int32_t indexId) = 0;
  virtual void ApplyChanges() = 0;
  virtual void UpdatePendingIndexes() = 0;
  virtual void ClearPendingIndexes() = 0;
  virtual void FinishUpdate() = 0;

  // The agent's progress window; StepProgress takes a position from 0 to 100.
  virtual void StartProgress(const tStr& text) = 0;
  virtual bool StepProgress(const tStr& text, int32_t position) = 0;
  virtual void EndProgress() = 0;

  // One line in the messages window: catalog message number formatted with the name and texts.
  virtual void ReportIntegrity(uint32_t messageNumber, const tStr& name, const tStr& text) = 0;
  virtual void ReportIntegrity2(uint32_t messageNumber, const tStr& name, const tStr& text,
                                const tStr& text2) = 0;
};
