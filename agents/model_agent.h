#pragma once
// tModelAgent: the agent of one open model in the running program. It owns the model object,
// turns the dictionary's change reports into refreshes of the model's open diagrams (the change
// queues, applied in one pass), rebuilds the index keys the changes invalidated, shows the
// progress window of long operations, writes the integrity findings into the messages window and
// runs the integrity check. It implements what the notice interfaces (tDataModelAgent,
// tErdAgent) declare; the operations that belong to later work answer their failure value.
//
// Its sources: model_agent.cpp (ownership, model open and create, browsers, progress, findings),
// model_agent_queues.cpp (the change queues and embedded-diagram boxes), model_agent_integrity.cpp
// (the integrity run and its gate), model_agent_notices.cpp (tree-pane notices, recent diagrams).

#include <cstdint>
#include <functional>

#include "agents/notices/erd_agent.h"
#include "diagram/document/erd.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDalvoTreeView;
class tDataModel;
class tObjectDiagramsList;
class tPromptDialog;

// Reference counted; owned by the models-list agent, one per open model. Owns its tDataModel
// (one reference, from construction to destruction), the diagrams in Diagrams() (the collection
// holds them) and the browser windows it opened (a counted reference each while open).
// Invariants: every queue holds an identifier at most once; all queues are empty after
// ApplyChanges returns, except for reports that arrived for a queue already worked off in that
// pass; the wait cursor is on for at most one level for the agent's progress window and one for
// ApplyChanges, and each level it switched on is switched off on every path.
class tModelAgent : public tErdAgent {
 public:
  static constexpr int32_t kBrowserCount = 25;
  static constexpr int32_t kFirstSubModelNumber = 32768;
  // More pending indexes than this show the prompt window while they are rebuilt.
  static constexpr int32_t kQuietIndexCount = 100;

  tModelAgent();
  ~tModelAgent() override;
  tModelAgent(const tModelAgent&) = delete;
  tModelAgent& operator=(const tModelAgent&) = delete;
  // Closes the browser windows.
  void Cleanup() override;

  tDataModel* GetModel() const { return model_; }
  tDataModel* GetDataModel() override { return model_; }
  tTmpStr GetModelName() override;
  pErd_tCollect& Diagrams() { return diagrams_; }
  int32_t GetOpenDiagramCount() override { return diagrams_.Count(); }

  // ---- The model: open and create rebuild the meta dictionary's column cache first; each gives
  // the model's own answer.
  virtual bool OpenModel(const tStr& name, const tStr& folder, int32_t mode, bool forceLayoutCheck,
                         bool commitAndRecord);
  virtual bool CreateModel(const tStr& name, const tStr& folder, bool numberedKeys, const tStr& dbms);
  virtual bool CommitModel();
  virtual int32_t QueryModel(int32_t value);
  virtual int32_t SpareHook() { return 0; }
  // The model's field-matching prompt flag (0 or 1).
  void SetFieldMatchPrompt(int32_t value);

  // ---- Browser windows: one per browse kind, and the tabbed browser.
  virtual void CloseBrowsers();
  // The close callback of the browser windows: the tabbed browser leaves its selected tab (0
  // when none) in the last tab; the reference is cleared and released.
  void OnBrowserClosed(tClassX* window, tClassX** reference);
  tClassX*& Browser(int32_t kind) { return browsers_[kind]; }
  tClassX*& TabBrowser() { return tabBrowser_; }
  int32_t GetLastTab() const { return lastTab_; }

  // ---- Progress window and findings.
  void StartProgress(const tStr& title) override;
  bool StepProgress(const tStr& text, int32_t percent) override;
  void EndProgress() override;
  bool IsProgressShown() const { return progressShown_; }
  void ReportFinding(uint32_t messageNumber, const tStr& text1, const tStr& text2) override;
  void ReportFinding3(uint32_t messageNumber, const tStr& text1, const tStr& text2,
                      const tStr& text3) override;

  // ---- Creation reports, handed at once to every open diagram.
  void OnEntityCreated(int32_t entityId) override;
  void OnRelationCreated(int32_t relationId) override;
  void OnSubCategoryCreated(int32_t subCategoryId) override;
  void OnViewCreated(int32_t viewId) override;

  // ---- Change queues (applied by ApplyChanges). A removal takes the object off the changed
  // queue of its kind; the queued-last identifier is handled first.
  void OnEntityChanged(int32_t entityId) override;
  void OnRelationChanged(int32_t relationId) override;
  void OnSubCategoryChanged(int32_t subCategoryId) override;
  void OnViewChanged(int32_t viewId) override;
  void OnEntityRemoved(int32_t entityId) override;
  void OnRelationRemoved(int32_t relationId) override;
  void OnSubCategoryRemoved(int32_t subCategoryId) override;
  void OnViewRemoved(int32_t viewId) override;
  void AddPendingIndex(int32_t indexId) override;
  bool IsPendingIndex(int32_t indexId) override;
  void RemovePendingIndex(int32_t indexId) override;
  void ClearPendingIndexes() override;
  void ApplyChanges() override;
  void UpdatePendingIndexes() override;
  // Applies the changes; ending the current browse comes with the browser windows.
  void FinishUpdate(bool keep) override;
  // The queues, for the reports' senders and for tests.
  const tNumList& ChangedEntities() const { return changedEntities_; }
  const tNumList& ChangedRelations() const { return changedRelations_; }
  const tNumList& ChangedSubCategories() const { return changedSubCategories_; }
  const tNumList& ChangedViews() const { return changedViews_; }
  const tNumList& RemovedEntities() const { return removedEntities_; }
  const tNumList& RemovedRelations() const { return removedRelations_; }
  const tNumList& RemovedSubCategories() const { return removedSubCategories_; }
  const tNumList& RemovedViews() const { return removedViews_; }
  const tNumList& PendingIndexes() const { return pendingIndexes_; }

  // ---- Diagrams sharing elements, embedded-diagram boxes.
  void ShareNewRelation(tErd* source, tErdObj* line) override;
  void ShareNewSubCategory(tErd* source, tErdObj* symbol) override;
  void SetRefreshEmbedded(bool on) override { refreshEmbedded_ = on; }
  bool IsRefreshEmbeddedRequested() const { return refreshEmbedded_; }
  void UpdateEmbeddedDiagrams(const tStr& internalName, bool reload, bool repaint) override;
  void RemoveEmbeddedDiagram(const tStr& internalName, bool repaint) override;
  void ResetEmbeddedDiagramMembers(const tStr& diagramName) override;
  bool IsLineAllowed(tErdObj* line, tErd* diagram) override;

  // ---- Sub-models and diagram files.
  int32_t NextSubModelNumber() override { return subModelCounter_++; }
  int32_t GetSubmodelCounter() const override { return subModelCounter_; }
  void SetSubmodelCounter(int32_t counter) override { subModelCounter_ = counter; }
  tTmpStr GetDisplayFilePath(const tStr& displayId) override;

  // ---- Integrity check.
  int32_t CheckIntegrity(bool checkViews) override;
  bool AutoCheckIntegrity(bool checkViews) override;

  // ---- Tree-pane notices (model_agent_notices.cpp): each goes to the tree pane of every open
  // diagram's first window, in collection order.
  void OnModelInfoChanged() override;
  void OnEntityAdded(int32_t entityId, const tStr& caption) override;
  void OnEntityDeleted(int32_t entityId) override;
  void OnFieldChanged(int32_t fieldId, int32_t entityId, const tStr& text) override;
  void OnFieldDeleted(int32_t fieldId, int32_t entityId) override;
  void OnFieldKeyChanged(int32_t fieldId, int32_t entityId) override;
  void OnIndexNameChanged(int32_t indexId, int32_t entityId, const tStr& name) override;
  void OnIndexTagChanged(int32_t indexId, int32_t entityId, const tStr& tag) override;
  void OnIndexDeleted(int32_t indexId, int32_t entityId) override;
  void OnRelationChanged(int32_t relationId, int32_t parentId, int32_t childId, const tStr& title) override;
  void OnRelationDeleted(int32_t relationId, int32_t parentId, int32_t childId) override;
  void OnTriggerChanged(int32_t id, int32_t entityId, const tStr& name) override;
  void OnAlternateKeyChanged(int32_t id, int32_t entityId, const tStr& name) override;
  void OnConstraintChanged(int32_t id, int32_t entityId, const tStr& name) override;
  void OnProcedureChanged(int32_t id, int32_t entityId, const tStr& name) override;
  void OnTriggerDeleted(int32_t id, int32_t entityId) override;
  void OnAlternateKeyDeleted(int32_t id, int32_t entityId) override;
  void OnConstraintDeleted(int32_t id, int32_t entityId) override;
  void OnProcedureDeleted(int32_t id, int32_t entityId) override;
  void OnViewAdded(int32_t viewId, int32_t entityId, const tStr& name) override;
  void OnViewDeleted(int32_t viewId, int32_t entityId) override;
  void OnTableSpaceChanged(int32_t id, const tStr& name) override;
  void OnStorageChanged(int32_t id, const tStr& name) override;
  void OnRuleChanged(int32_t id, const tStr& name) override;
  void OnDefaultChanged(int32_t id, const tStr& name) override;
  void OnSequenceChanged(int32_t id, const tStr& name) override;
  void OnDomainChanged(int32_t id, const tStr& name) override;
  void OnConnectionChanged(int32_t id, const tStr& name) override;
  void OnDataObjectTypeChanged(int32_t id, const tStr& name) override;
  void OnTableSpaceDeleted(int32_t id) override;
  void OnStorageDeleted(int32_t id) override;
  void OnRuleDeleted(int32_t id) override;
  void OnDefaultDeleted(int32_t id) override;
  void OnSequenceDeleted(int32_t id) override;
  void OnDomainDeleted(int32_t id) override;
  void OnConnectionDeleted(int32_t id) override;
  void OnDataObjectTypeDeleted(int32_t id) override;

  // ---- Go To (model_agent_goto.cpp): the diagrams of every entity, view and embedded diagram.
  void GoToObject(tErd* current) override;
  // Every sub-model's boxes into the list: an open diagram's from its window's document, the
  // others' from their member files in the working folder.
  void CollectDiagramObjects(tObjectDiagramsList& list);

  // ---- Recent diagrams (model_agent_notices.cpp): at most 9 names, the latest activated first.
  void AddRecentDiagram(const tStr& diagramName) override;
  void RemoveRecentDiagram(const tStr& diagramName) override;
  void RenameRecentDiagram(const tStr& oldName, const tStr& newName) override;
  tStringList& RecentDiagrams() { return recentDiagrams_; }

 protected:
  // The prompt window of a long index rebuild (tPromptDialog, owned by the main frame): opened,
  // given each index's line, closed.
  virtual void OpenIndexPrompt();
  virtual void ShowIndexPrompt(const tStr& text);
  virtual void CloseIndexPrompt();

 private:
  // Hands each identifier of the queue (last first, taken off before the call) to every open
  // diagram as a key of the kind. True when the queue held anything.
  bool WorkOff(tNumList& queue, uint16_t kind, void (tErd::*handler)(tObjKey), bool& waitOn);
  // Calls visit for every open diagram in collection order.
  void ForEachDiagram(const std::function<void(tErd*)>& visit);
  // Hands one key to every open diagram in collection order.
  void ToDiagrams(uint16_t kind, int32_t id, void (tErd::*handler)(tObjKey));
  // Rebuilds one queued index: its entity reported changed, its members rebuilt. The
  // relationship it lost, or 0.
  int32_t RebuildIndex(int32_t indexId, int32_t promptCount);

  // The open document of the name (compared exactly) that shows in a window, or null.
  tErd* FindWindowedDiagram(const tStr& name);
  // The tree-pane notices' loop and its three forms (model_agent_notices.cpp).
  void ForEachTreePane(const std::function<void(tDalvoTreeView*)>& visit);
  void PutInGroup(int32_t groupKind, int32_t id, const tStr& name);
  void PutInBranch(int32_t branchKind, int32_t entityId, int32_t id, const tStr& name);
  void RemoveFromTree(int32_t groupKind, int32_t id);
  // True when the index's entity is of the dBASE family; tagged: the index has a TAG.
  bool DbfIndexNodeText(int32_t indexId, tString& text);

  tDataModel* model_ = nullptr;            // counted reference
  tClassX* browsers_[kBrowserCount] = {};  // counted while open
  tClassX* tabBrowser_ = nullptr;          // counted while open
  int32_t lastTab_ = 2;                    // the tabbed browser's tab when it last closed
  bool progressShown_ = false;             // the progress window is shown
  bool progressWait_ = false;              // it switched the wait cursor on
  tString progressText_;                   // the progress window's message line
  int32_t progressPercent_ = -1;           // the progress bar's position
  bool headingPending_ = false;            // the messages window holds a heading not yet written
  tPromptDialog* prompt_ = nullptr;        // counted while the index prompt is open
  pErd_tCollect diagrams_;
  tNumList changedEntities_{true};
  tNumList changedRelations_{true};
  tNumList changedSubCategories_{true};
  tNumList changedViews_{true};
  tNumList removedEntities_{true};
  tNumList removedRelations_{true};
  tNumList removedSubCategories_{true};
  tNumList removedViews_{true};
  tNumList pendingIndexes_{true};
  bool refreshEmbedded_ = false;
  int32_t subModelCounter_ = kFirstSubModelNumber;
  tStringList recentDiagrams_;  // most recently activated diagrams first
};
