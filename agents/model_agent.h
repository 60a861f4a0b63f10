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
// (the integrity run and its gate), model_agent_edit.cpp (creating, deleting and naming model
// objects from the diagrams), model_agent_merge.cpp (merge with another model, model settings),
// model_agent_open.cpp (open, create, save and close with the diagrams, the sub-model file, the
// disk-space check), model_agent_diagrams.cpp (finding, making, opening, copying, renaming,
// deleting and letting go of diagrams) and model_agent_placement.cpp (placing model objects on a
// diagram and completing its lines), model_agent_notices.cpp (tree-pane notices, recent
// diagrams), model_agent_goto.cpp (Go To) and model_agent_displays.cpp (the displays command).

#include <cstdint>
#include <functional>
#include <vector>

#include "agents/edit_dialogs.h"
#include "agents/model/browser_windows.h"
#include "diagram/document/erd.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/collect.h"
#include "foundation/id_queue.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tTreePane;
class tFldData;
class tOdbcObj;
class tTableDescr;
class tWindow;
struct tCopyModelChoice;
struct tDataBrowserRequest;
template <class T>
class tCollectOf;
using pFldData_tCollect = tCollectOf<tFldData>;
class tDataModel;
class tDbmsDescr;
class tObjectDiagramsList;
class tEntityDeleteUndo;
class tOdbcTableList;
class tPromptDialog;
class tViewsDescr;
struct tOutsideCommand;
enum class tOutsideOutcome;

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
  void CloseBrowsers() override;
  // Every open browser window stores its open cell editor's value; false at the first value an
  // editor refused (its message shown, the editor left open).
  bool StoreBrowserEdits();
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
  const tNumList& ChangedEntities() const { return changedEntities_.List(); }
  const tNumList& ChangedRelations() const { return changedRelations_.List(); }
  const tNumList& ChangedSubCategories() const { return changedSubCategories_.List(); }
  const tNumList& ChangedViews() const { return changedViews_.List(); }
  const tNumList& RemovedEntities() const { return removedEntities_.List(); }
  const tNumList& RemovedRelations() const { return removedRelations_.List(); }
  const tNumList& RemovedSubCategories() const { return removedSubCategories_.List(); }
  const tNumList& RemovedViews() const { return removedViews_.List(); }
  const tNumList& PendingIndexes() const { return pendingIndexes_.List(); }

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

  // ---- Editing from the diagrams (model_agent_edit.cpp, model_agent_merge.cpp). A record a
  // create hands back carries one reference that the caller owns and releases while the model
  // is still open (a record commits itself when it goes).
  tEntityDescr* CreateEntity(const tStr& caption, int32_t option1, int32_t option2) override;
  tRelationDescr* CreateRelation(tErd* diagram, tErdObj* parentEnd, tErdObj* childEnd, char type) override;
  tDescriptor* CreateSubCategory(tObjKey parentKey, tObjKey childKey) override;
  int32_t NewDiagramFromSelection(tString& name, tErd* source, bool open) override;
  bool DeleteEntity(tObjKey key) override;
  // (model_agent_undo.cpp) The step keeps a copy of the tables from before the delete.
  bool DeleteEntityUndoable(tObjKey key, tRef<tModelUndo>& undo) override;
  void ForgetEntityUndo(tEntityDeleteUndo* step);
  void ForgetEntityUndos();
  // Counts the applied changes, so that an undo step knows whether the model changed after it.
  int32_t ChangeCount() const { return changeCount_; }
  tTmpStr DescribeEntityDependents(tObjKey key) override;
  bool DeleteRelation(tObjKey key, bool apply) override;
  bool DeleteSubCategory(tObjKey key) override;
  bool DeleteView(tObjKey key) override;
  bool AskDiagramName(const tStr& title, tString& name) override;
  bool MergeWithModel(tErd* diagram) override;
  bool CompareWithModel(const tStr& name, const tStr& folder, tErd* diagram, int32_t flag) override;
  bool EditModelSettings() override;
  // The key of the object shown in the object browser (0: none); nothing is created meanwhile.
  tObjKey GetBrowsedKey() const { return browsedKey_; }
  void SetBrowsedKey(tObjKey key) { browsedKey_ = key; }
  // New views and diagrams, copied fields and the view and display name prompts
  // (model_agent_edit.cpp); the model clipboard: entities with their relationships copied into it,
  // records pasted from another open model through the model's paste (model_agent_clipboard.cpp).
  tDescriptor* CreateLogicalView() override;
  void NewDiagramCommand(tErd* current) override;
  bool CopyFields(tErd* diagram, tObjKey entityKey) override;
  int32_t EditDataObjectTypes(tErd* diagram, int32_t selection) override;
  bool AskViewName(tWindow* parent, uint32_t titleId, tString& name) override;
  bool AskDisplayName(const tStr& title, const tStr& diagramName, tString& name) override;
  bool CopyEntitiesFromDictionary(tCopyClipboard* buffer) override;
  bool CopyEntity(tCopyClipboard* buffer, tErd* diagram, tErdObj* entityBox) override;
  int32_t PasteEntity(int32_t number, tDataModel* source) override;
  int32_t PasteRelation(int32_t number, tDataModel* source, tPasteNumbers& numbers,
                        tPastedRelation& made) override;
  // The window steps after a new main diagram's window is shown (model_agent_placement.cpp): the
  // frame tiles its windows when asked, the active diagram window centres its view, the new
  // window fits its navigator pane; with entities placed, the frame's display level becomes 10.
  void ArrangeMainDiagramWindow(tErd* diagram, bool tile, bool entitiesPlaced);
  // The two sides of the "Diagram Elements" picker, as placing offers them.
  void FillDiagramElementLists(tErd* diagram, tStringList& selectedLabels, tStringList& availableLabels,
                               tNumList& selectedNumbers, tNumList& availableNumbers, tNumList& selectedOrder,
                               tNumList& availableOrder) override;
  // ---- Open, create, save and close with the diagrams (model_agent_open.cpp). The diagram
  // files are read and written in the working folder and copied to the model folder at a save.
  bool Open(const tStr& name, const tStr& folder, int32_t mode, bool flag) override;
  bool OpenChecked(const tStr& name, const tStr& folder) override;
  bool Create(const tStr& name, const tStr& folder, bool numberedKeys, const tStr& dbms,
              bool openMainDiagram) override;
  bool SaveDiagrams(bool force) override;
  bool SaveDiagramFiles(bool force) override;
  bool CopyDiagramFiles(const tStr& fromFolder, const tStr& toFolder) override;
  bool DeleteStaleDiagramFiles(const tStr& modelFolder) override;
  bool ReadSubModelFile() override;
  bool WriteSubModelFile(const tStr& folder) override;
  // Closes the model with its diagram and browser windows; asks nothing (see PrepareClose).
  bool Close() override;
  // Every diagram window of the model killed, the documents kept.
  void CloseDiagramWindows();
  // Asks to save a modified model (Yes/No/Cancel); false keeps the model open.
  bool PrepareClose() override;
  bool IsModified() override;
  bool IsClone() override;
  bool Rename(const tStr& newName) override;
  bool CheckDiskSpace(const tStr& modelName) override;
  tTmpStr GetModelFolder() override;
  tTmpStr GetWorkFolder() override;
  // Made on first use for the model folder's "submodel.lst"; dropped after every save.
  tViewsDescr* GetViewsDescr() override;
  void SetModified(bool modified) { modified_ = modified; }
  // The diagram whose window was activated last (the sub-model file writes it last).
  void SetLastDiagram(const tStr& name);
  const tString& GetLastDiagram() const { return lastDiagram_; }

  // ---- Diagrams (model_agent_diagrams.cpp).
  tErd* FindDiagram(const tStr& diagramName) override;
  tErd* NewDiagram(const tStr& diagramName) override;
  tErd* OpenDiagram(const tStr& diagramName, const tStr& displayName) override;
  tErd* CopyDiagram(const tStr& sourceName, const tStr& newName) override;
  bool ChangeDiagramName(const tStr& oldName, const tStr& newName) override;
  int32_t RenameDiagram(tErdObj* embeddedBox) override;
  bool DeleteDiagram(const tStr& diagramName) override;
  int32_t SaveDiagram(tErd* diagram) override;
  void DetachDiagram(tErd* diagram) override;
  bool ReadDiagramMembers(const tStr& diagramName, tNumList& entities, tNumList& diagrams, tNumList& views,
                          tString& description) override;
  tTmpStr DisplayFileName(const tStr& baseName) override;
  tTmpStr MemberFileName(const tStr& baseName) override;
  tTmpStr GetMemberFilePath(const tStr& baseName) override;
  // The main frame's current diagram tool (-1 without a main frame) and its tool change.
  int32_t GetCurrentTool() override;
  void SetCurrentTool(int32_t tool) override;
  // Every index definition rebuilt from the settings, the changes applied to the diagrams; the
  // settings record does not count as changed by it.
  void UpdateAllIndexes() override;
  // The model's tables packed, with the progress window.
  void PackModel() override;

  // ---- Placing model objects (model_agent_placement.cpp).
  bool PlaceObjects(tErd* diagram, tNumList* numbers, tNumList* kinds, bool updateEmbedded,
                    bool interactive) override;
  void SetDiagramElements(tErd* diagram, tNumList* addNumbers, tNumList* addKinds, tNumList* takeOffNumbers,
                          tNumList* takeOffKinds) override;
  void CompleteRelations(tErd* diagram) override;
  void KindsFromLabels(const tStringList& labels, tNumList& kinds) override;
  // The Available side of the "New Objects" picker: the given entities, then the given views,
  // in the picker's common order; other kinds are left out.
  void FillNewObjectLists(tNumList& numbers, tNumList& kinds, tStringList& availableLabels,
                          tNumList& availableNumbers, tNumList& availableOrder) override;
  // Whether the database system of the entity (its own, else the model's) has scripts generated;
  // false for an entity the model does not hold.
  bool IsEntityGenerated(tObjKey entityKey) override;
  // Whether the model still holds the object a diagram element stands for (free shapes always);
  // the records behind entity boxes and relationship lines, new descriptors without holder.
  bool ObjectExists(tErdObj* element) override;
  tDescriptor* GetEntityDescr(tObjKey key) override;
  tDescriptor* GetRelationDescr(tObjKey key) override;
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

  // ---- Displays (model_agent_displays.cpp): "Displays Management" for the active diagram
  // window, then the toolbars when the current display changed, then the title boxes.
  void ManageDisplays() override;
  // ---- Reverse engineering through ODBC (model_agent_reverse.cpp): a source's catalog read in
  // order into the model's importer (agents/model_importer.h), the new objects placed on the
  // diagram. The source kind is the catalog id of "SQL", "JET" or "PARADOX"; attaching links the
  // chosen tables to their source and reads no optional kinds. No password is kept anywhere.
  void ReverseEngineer(tErd* diagram, int32_t sourceKind, const tStr& caption, bool attach) override;
  // The connection dialog and the connect; true when connected.
  bool ConnectForReverse(tOdbcObj* odbc, tString& source, tString& userId, tString& linkConnect,
                         tString& sourceDbms, const tStr& sourceKind, const tStr& caption, bool attach);
  // One entity per chosen table (0 in entityKeys where none was made); false when the columns of
  // some table could not be read. A table the model's identifiers cannot hold whole is named
  // in the messages window and skipped; exhausted is then the identifier kind used up (ID_ENT
  // or ID_FLD; the caller starts it at -1).
  bool ReverseTables(tOdbcObj* odbc, tOdbcTableList* tables, const tStringList& chosen, tNumList& entityKeys,
                     bool& changed, const tNumList& chosenKinds, tNumList& placeNumbers, tNumList& placeKinds,
                     const tStr& sourceDbms, const tStr& source, const tStr& linkConnect, const tStr& userId,
                     bool attach, int32_t total, bool triggers, const tStr& owner, int32_t& exhausted);
  bool ReverseRelations(tOdbcObj* odbc, bool& changed, const tStringList& chosen, const tStr& sourceDbms,
                        const tStr& source, const tStr& linkConnect, bool attach, int32_t total);
  bool ReverseIndexes(tOdbcObj* odbc, bool& changed, const tStringList& chosen, const tNumList& entityKeys,
                      const tStr& source, const tStr& sourceDbms, int32_t total, bool attach);
  void MarkImportedEntities(const tNumList& entityKeys);
  // ---- The outside programs over the working folder (model_agent_vfp.cpp: the container
  // builder's runs and the data-integrity check; model_agent_jet.cpp: the Jet program's runs;
  // the hand-over itself is tOutsideProgramRun). The dialogs they open are outside_run_dialogs().
  void BuildDbc(tErd* diagram, const tStr& containerFile) override;
  void BuildFreeTables(tErd* diagram, const tStr& folder, bool askFolder) override;
  // Hands the tables to the builder for the command and takes what it appended into the model.
  void RunDbcBuilder(tErd* diagram, const tOutsideCommand& command);
  // The import runs of the container synchronisation: the builder once per target ("*" the free
  // tables, else a container file), in order, with every table marked changed after each run and
  // the hand-off deletions applied after each run whose work the tables hold; then what the runs
  // appended taken into the model and the diagram, also after a run that failed. Stops at the
  // first run that did not end well and answers its outcome (kDone when every run ended well).
  tOutsideOutcome ImportForSync(tErd* diagram, const std::vector<tString>& targets);
  // The builder's command of one import run.
  tOutsideCommand DbcImportCommand(const tStr& target);
  void SyncVfpDatabases(tErd* diagram) override;
  // The sheet "Model DBC's and Free Tables" (dbc_sheet()); the skip flag when opened to reverse
  // engineer lets containers without a location pass.
  int32_t EditDatabaseContainers(tErd* diagram, bool skipLocationCheck) override;
  void ShowCheckErrors() override;
  tTmpStr GetVfpLogName() override;
  bool ShowVfpLog(bool ask) override;
  void CheckData() override;
  // "Create / Modify Views DBC": the views with connections picked for the container, which the
  // builder then creates.
  void BuildVfpViews(tErd* diagram);
  void ImportJet(tErd* diagram, const tStr& jetFile) override;
  void ExportJet(tErd* diagram, const tStr& jetFile) override;

 private:
  enum class tDiscrepancies { kNone, kFound, kUnreadable };
  // The builder's command for a mode switch ("/M=DBC /ML=" ...), with the container file when
  // given; the Jet program's for an import or an export of the file.
  tOutsideCommand DbcBuilderCommand(const char* modeSwitch, const tStr* container);
  tOutsideCommand JetCommand(bool import, const tStr& jetFile);
  // The given Jet file, else the one chosen in the file dialog; false when cancelled.
  bool ChooseJetFile(const tStr& given, tString& chosen);
  // What PDISCREP of the working folder says after a check.
  tDiscrepancies ReadDiscrepancies();
  // A run whose program appends entities and views: prepared (nothing happens after a refusal),
  // run with every table marked changed afterwards, and what the program left taken in.
  void RunBringingObjectsIn(tErd* diagram, const tOutsideCommand& command, bool purge);
  // Before such a run: the record counts of DDENT and DDVEW, and every entity and view reported
  // changed. After it: the records appended past the counts reported and offered for placement
  // on the diagram, the hand-off deletions applied (purge), the indexes and the path graph
  // brought in line, the diagram redrawn.
  void NoteOutsideRunStart(int32_t& entityCount, int32_t& viewCount);
  void TakeOutsideRunObjects(tErd* diagram, int32_t entityCount, int32_t viewCount, bool purge);
  // The end of every run: the table layer's error cleared, the diagram window's navigator focused.
  void FinishOutsideRun(tErd* diagram);

 protected:
  // The first diagram of the sub-model list that opens, with its window; each one that does
  // not open is reported and keeps its entry and files. Null when none opened.
  tErd* OpenFirstReadableDiagram();
  // Reports a diagram whose files could not be read in the messages window.
  void ReportDamagedDiagram(const tStr& diagramName);
  // A window for the diagram, placed by the record the document keeps; its modified flag cleared.
  void ShowDiagramWindow(tErd* diagram);
  // The warning box of a catalog text with one argument.
  static void Warn(uint32_t number, const tStr& argument);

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
  void ForEachTreePane(const std::function<void(tTreePane*)>& visit);
  void PutInGroup(int32_t groupKind, int32_t id, const tStr& name);
  void PutInBranch(int32_t branchKind, int32_t entityId, int32_t id, const tStr& name);
  void RemoveFromTree(int32_t folderKind, int32_t entityId, int32_t id);
  // True when the index's entity is of the dBASE family; tagged: the index has a TAG.
  bool DbfIndexNodeText(int32_t indexId, tString& text);

  tDataModel* model_ = nullptr;            // counted reference
  tClassX* browsers_[kBrowserCount] = {};  // counted while open
  tClassX* tabBrowser_ = nullptr;          // counted while open
  int32_t lastTab_ = '2';                  // the tabbed browser's tab when it last closed
  bool progressShown_ = false;             // the progress window is shown
  bool progressWait_ = false;              // it switched the wait cursor on
  tString progressText_;                   // the progress window's message line
  int32_t progressPercent_ = -1;           // the progress bar's position
  bool headingPending_ = false;            // the messages window holds a heading not yet written
  tPromptDialog* prompt_ = nullptr;        // counted while the index prompt is open
  pErd_tCollect diagrams_;
  tEntityDeleteUndo* entityUndo_ = nullptr;  // the latest delete that can be undone; it forgets us
  int32_t changeCount_ = 0;
  tIdQueue changedEntities_;
  tIdQueue changedRelations_;
  tIdQueue changedSubCategories_;
  tIdQueue changedViews_;
  tIdQueue removedEntities_;
  tIdQueue removedRelations_;
  tIdQueue removedSubCategories_;
  tIdQueue removedViews_;
  tIdQueue pendingIndexes_;
  bool refreshEmbedded_ = false;
  int32_t subModelCounter_ = kFirstSubModelNumber;
  tObjKey browsedKey_;
  // Editing helpers (model_agent_edit.cpp).
  bool DeleteRecord(tDescriptor* record, uint32_t failureText, bool relation, bool apply);
  tDescriptor* FetchForDelete(tDescriptor* (tDataModel::*fetch)(int32_t), tObjKey key);
  void WaitCursor(bool on);
  bool modified_ = false;        // diagrams or the sub-model list changed since the last save
  tString lastDiagram_;          // the diagram whose window was activated last
  tRef<tViewsDescr> subModels_;  // made on first use
  tStringList recentDiagrams_;   // most recently activated diagrams first

  // ---- Models from outside: the model commands (model_agent_commands.cpp) and the physical
  // data of tables and views (model_agent_physical.cpp). Their dialogs and browser windows come
  // through model_command_dialogs.h.
 public:
  bool ConnectOdbc(bool dbmsOverride, const tStr& dbms) override;
  void SynchronizeWithDatabase(tErd* diagram) override;
  void CopyModelAs() override;
  void HideDisplayRelations(tErd* diagram, tErdObj* box) override;
  void CopyData() override;
  void CreateDropObjects() override;
  void SetNames() override;
  int32_t BrowsePhysicalData(tObjKey entityKey) override;
  int32_t BrowseTableData(tDescriptor* entity) override;
  // The data window of one problem of a data-integrity check (model_agent_check_browse.cpp),
  // through model_command_dialogs.h; not kept by the agent.
  void BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                       const tNumList* relations, const tStr& description, const tStr& markedColumns,
                       const tStr& layoutFile) override;
  // The rows of a view on the model's connection, in a modal browser: the view by its name,
  // quoted for the source, else its stored text when that is one SELECT statement.
  void ShowViewData(const tStr& dbms, const tStr& sql, const tStr& viewName, tDescriptor* entity,
                    tWindow* repaint);
  tClassX* OpenTableDataBrowser(const tStr& statement, const tStr& tableName, const tStr& entityName);
  tClassX* OpenDataFileBrowser(tTableDescr* table, const tStr& entityName, const pFldData_tCollect* columns);
  // The table-data window (null when none is open) and the key of the entity it shows.
  tClassX* GetTableDataWindow() const { return tableDataWindow_; }
  tObjKey GetDataKey() const { return dataKey_; }
  // Sends the table-data window a close request.
  void CloseDataWindow();
  // The program's ODBC object (the main view's, else the one made on first use).
  tOdbcObj* GetOdbcObject();

 private:
  // The connection dialog of the kind, the connect and the DATABASE/SERVER update; source gets
  // the data source chosen. True when connected.
  bool ConnectWithDialog(const tStr& kind, bool dbmsOverride, const tStr& dbms, tString& source);
  void CopyModelAcrossSystems(const tCopyModelChoice& choice, const tStr& location);
  void CopyModelWithinSystem(const tCopyModelChoice& choice, const tStr& location);
  // Runs the statement on the model's connection: its result's column count, -1 when it failed
  // (the reason in the ODBC object's last error).
  int32_t RunSelect(const tStr& statement);
  tClassX* ShowDataWindow(const tDataBrowserRequest& request);
  tClassX* tableDataWindow_ = nullptr;  // counted while open
  tObjKey dataKey_;                     // the entity the table-data window shows
  // ---- The launchers of the whole model's editors (model_agent_launchers.cpp): the browser
  // kinds 1 to 24, the tabbed dictionary browser, the model-defaults browser and the model's
  // code dialogs (run through the installed code dialogs; none installed: nothing runs).
 public:
  tDescriptor* NewDictionaryDescr(int32_t kind) override;
  // What the tab of a kind shows over the rows (its label, layout file, caption, help, options).
  tModelTab NewDictionaryTab(int32_t kind, tDescriptor* rows);
  // Whether the dictionary browser has a tab of the kind for the model's database system.
  bool HasDictionaryTab(int32_t kind, bool vfpViews);
  bool ShowDictionaryBrowser(int32_t tabKind, int32_t record) override;
  bool ShowModelDefaults(int32_t record) override;
  void EditTriggerElements() override;
  // A new script file of the dialog is remembered in SQL_U_FILE, also after Cancel.
  void SubmitScript() override;
  int32_t EditDdlElements(int32_t mode) override;
  int32_t EditProcedureTemplates() override;
  int32_t EditTriggerTemplates() override;
  int32_t EditScripts() override;
  int32_t EditDelphiModules() override;
  tClassX* GetDictionaryBrowser() const { return dictionaryBrowser_; }
  tClassX* GetModelDefaultsBrowser() const { return modelDefaults_; }
  int32_t GetDictionaryTab() const { return dictionaryTab_; }

  // ---- Browsing one model object (model_agent_browse.cpp).
  int32_t BrowseObject(tObjKey entityKey, const tStr& name, bool byNumber, int32_t row,
                       char browseCode) override;
  int32_t BrowseRelation(tObjKey key) override;
  int32_t BrowseSubCategory(tObjKey key) override;
  int32_t EditEntityDescription(tObjKey entityKey) override;
  int32_t EditViewDescription(tObjKey viewKey) override;
  // ---- The logical views' windows (model_agent_views.cpp), reached through the installed view
  // dialogs (views/view_dialogs_seam.h); none installed: nothing opens.
  int32_t EditViews(int32_t entityId, int32_t viewId) override;
  int32_t EditLogicalView(tObjKey viewKey) override;
  void BrowseViewFields(int32_t viewId, tClassX* client, const tStr& layoutBase, const tStr& title) override;
  void BrowseViewHeader(int32_t viewId) override;
  // The view's statement (built when automatic, else the stored text) run on the model's
  // connection through ShowViewData.
  void ShowViewSql(int32_t viewId, tWindow* repaint) override;
  void EditDiagramDescription(tErdObj* embeddedBox) override;
  // Sends a close request to the entity, relationship and sub-category browsers.
  bool CloseObjectBrowsers() override;
  // The descriptor of an entity browser's tab (new, count 0; the entity itself for '4').
  tDescriptor* NewTabDescr(int32_t code, tEntityDescr* entity);

 private:
  int32_t RunCodeDialog(tCodeDialog dialog, int32_t mode, tString& scriptFile);
  // The definition of the model's database system (new), or null.
  tDbmsDescr* NewModelDbmsDescr();
  void BindBrowser(tClassX* browser, tClassX** slot);
  void AddEntityTabs(tClassX* browser, tEntityDescr* entity, const tStr& entityName);
  int32_t BrowseRecord(tObjKey key, int32_t kind);
  // A modal text window on the record's DESCRIPT; 1 when accepted and written, else 0.
  int32_t EditDescription(tDescriptor* record, const tStr& title, int32_t helpTopic);
  // The modal text window of a description: true when it ended with the text accepted, which is
  // then in text. Opens at the main view's place of such editors (diagram descriptions have one
  // of their own) and keeps the window's place there whatever the end.
  bool EditDescriptionText(const tStr& title, tString& text, bool diagram);
  tClassX* dictionaryBrowser_ = nullptr;  // counted while open
  int32_t dictionaryTab_ = 0;             // the kind of its tab when it last closed (0: the first)
  tClassX* modelDefaults_ = nullptr;      // counted while open
};

// The layout file of a browser: the data folder, the base name and ".brw"; "" (a fresh layout)
// for a name that is no plain file name.
tTmpStr browser_layout_file(const tStr& baseName);

// Installs the maker through which the models list makes tModelAgent for every model it opens or
// creates; the program's start calls it once.
void install_model_agent_maker();
