#pragma once
// tDataModelAgent: the controller of one open model as the model core and the dictionary
// descriptors see it: the change notices, the pending-index queue, the progress window and the
// integrity reporters. Declarations only: the agent of a running program (tModelAgent,
// agents/model_agent.h) and the tests' doubles implement them.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "resources/res_ids.h"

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
  // The open model the agent holds (null from an agent without one).
  virtual tDataModel* GetDataModel() { return nullptr; }
  // Marks the open model changed for the next save question: the grids call it after every cell
  // edit, whose write the change notices do not report. Nothing in an agent without that question.
  virtual void SetModified(bool /*modified*/) {}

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
  // Applies the changes and, unless keep is set, ends the current browse.
  virtual void FinishUpdate(bool keep) = 0;

  // The agent's progress window; StepProgress takes a position from 0 to 100.
  virtual void StartProgress(const tStr& text) = 0;
  virtual bool StepProgress(const tStr& text, int32_t position) = 0;
  virtual void EndProgress() = 0;

  // One line in the messages window: the catalog text of the message formatted printf-style
  // with the texts in order (a one-argument finding passes "" as text2).
  virtual void ReportFinding(uint32_t messageNumber, const tStr& text1, const tStr& text2) = 0;
  virtual void ReportFinding3(uint32_t messageNumber, const tStr& text1, const tStr& text2,
                              const tStr& text3) = 0;

  // The integrity check's findings, one reporter per kind; the arguments fill the message's
  // placeholders in their order.
  void ReportEntityWithoutFields(const tStr& entity) { ReportFinding(IDS_INTEGRITY_NO_FIELDS, entity, ""); }
  void ReportSeveralCounters(const tStr& entity) { ReportFinding(IDS_INTEGRITY_COUNTERS, entity, ""); }
  void ReportInvalidEntityName(const tStr& entity) { ReportFinding(IDS_INTEGRITY_ENTITY_NAME, entity, ""); }
  void ReportViewWithoutFields(const tStr& entity, const tStr& view) {
    ReportFinding(IDS_INTEGRITY_VIEW_NO_FIELDS, entity, view);
  }
  void ReportDuplicateFieldName(const tStr& entity, const tStr& field) {
    ReportFinding(IDS_INTEGRITY_DUP_FIELD, entity, field);
  }
  void ReportDuplicateViewItem(const tStr& entity, const tStr& view, const tStr& item) {
    ReportFinding3(IDS_INTEGRITY_DUP_VIEW_ITEM, entity, view, item);
  }
  void ReportEmptyViewItemExpression(const tStr& entity, const tStr& view, const tStr& item) {
    ReportFinding3(IDS_INTEGRITY_EMPTY_EXPR, entity, view, item);
  }
  void ReportDuplicateIndexNameInModel(const tStr& index) {
    ReportFinding(IDS_INTEGRITY_INDEX_IN_MODEL, index, "");
  }
  void ReportDuplicateIndex(const tStr& entity, const tStr& index) {
    ReportFinding(IDS_INTEGRITY_DUP_INDEX, entity, index);
  }
  // An error when the DBMS counts redundant indexes as errors, else a warning.
  void ReportRedundantIndex(const tStr& entity, const tStr& index, const tStr& other, bool isError) {
    ReportFinding3(isError ? IDS_INTEGRITY_REDUNDANT : IDS_INTEGRITY_REDUNDANT_WARN, entity, index, other);
  }
  void ReportPossiblyRedundantIndex(const tStr& entity, const tStr& index, const tStr& other) {
    ReportFinding3(IDS_INTEGRITY_MAYBE_REDUNDANT, entity, index, other);
  }
  void ReportEmptyTagName(const tStr& entity, const tStr& index) {
    ReportFinding(IDS_INTEGRITY_EMPTY_TAG, entity, index);
  }
  void ReportTagNamesNotSupported(const tStr& entity, const tStr& index) {
    ReportFinding(IDS_INTEGRITY_NO_TAGS, entity, index);
  }
  void ReportEmptyIndexKey(const tStr& entity, const tStr& index) {
    ReportFinding(IDS_INTEGRITY_EMPTY_KEY, entity, index);
  }
  void ReportEmptyAccessKey(const tStr& entity, const tStr& relation) {
    ReportFinding(IDS_INTEGRITY_EMPTY_REL_KEY, entity, relation);
  }
  void ReportEmptyJoinExpression(const tStr& relation) {
    ReportFinding(IDS_INTEGRITY_EMPTY_JOIN, relation, "");
  }
  void ReportNullifyNotAllowed(const tStr& relation, const tStr& parent, const tStr& child) {
    ReportFinding3(IDS_INTEGRITY_NOT_NULLABLE, relation, parent, child);
  }
  void ReportEmptyDefaultCode(const tStr& name) { ReportFinding(IDS_INTEGRITY_DEFAULT_CODE, name, ""); }
  void ReportEmptyRuleCode(const tStr& name) { ReportFinding(IDS_INTEGRITY_RULE_CODE, name, ""); }
  void ReportEmptyProcedureCode(const tStr& name) { ReportFinding(IDS_INTEGRITY_PROCEDURE_CODE, name, ""); }
  void ReportEmptyConstraintCode(const tStr& name) { ReportFinding(IDS_INTEGRITY_CONSTRAINT_CODE, name, ""); }
  void ReportEmptyAlternateKey(const tStr& name) { ReportFinding(IDS_INTEGRITY_AK_KEY_LIST, name, ""); }
  void ReportDuplicateConstraintInEntity(const tStr& constraint, const tStr& entity) {
    ReportFinding(IDS_INTEGRITY_CONSTRAINT_IN_ENTITY, constraint, entity);
  }
  void ReportDuplicateConstraintInModel(const tStr& constraint) {
    ReportFinding(IDS_INTEGRITY_CONSTRAINT_IN_MODEL, constraint, "");
  }
  void ReportDuplicateAlternateKeyInEntity(const tStr& key, const tStr& entity) {
    ReportFinding(IDS_INTEGRITY_AK_IN_ENTITY, key, entity);
  }
  void ReportDuplicateAlternateKeyInModel(const tStr& key) {
    ReportFinding(IDS_INTEGRITY_AK_IN_MODEL, key, "");
  }
  void ReportDuplicateTriggerInEntity(const tStr& trigger, const tStr& entity) {
    ReportFinding(IDS_INTEGRITY_TRIGGER_IN_ENTITY, trigger, entity);
  }
  void ReportDuplicateTriggerInModel(const tStr& trigger) {
    ReportFinding(IDS_INTEGRITY_TRIGGER_IN_MODEL, trigger, "");
  }
  void ReportSeveralClusters(const tStr& entity) { ReportFinding(IDS_INTEGRITY_CLUSTERS, entity, ""); }
  void ReportDuplicateRelationName(const tStr& relation) {
    ReportFinding(IDS_INTEGRITY_RELATION_NAME, relation, "");
  }
  void ReportEmptyMethodSpec(const tStr& type, const tStr& method) {
    ReportFinding(IDS_INTEGRITY_METHOD_SPEC, type, method);
  }
  void ReportNotDeclarative(const tStr& relation) {
    ReportFinding(IDS_INTEGRITY_NOT_DECLARATIVE, relation, "");
  }
};
