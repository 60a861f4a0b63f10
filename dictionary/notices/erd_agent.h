#pragma once
// tErdAgent: the agent of an open model with its diagrams, as the dictionary descriptors, the
// diagrams and the commands see it: the tree-pane notices of added, renamed and deleted objects,
// the embedded-diagram refresh request, the sub-model counter, the diagram file of a display,
// the sharing of new diagram elements and the integrity check. Declarations only: the agent of
// the running program (tModelAgent, agents/model_agent.h) implements them, the tests' recording
// double (tests/support/recording_agent.h) records them. erd_agent_of (dictionary/notices/agent_of.h)
// finds a model's agent of this kind.

#include <cstdint>

#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/notices/paste_numbers.h"
#include "foundation/string.h"

class tCopyClipboard;
class tDataModel;
class tDescriptor;
class tEntityDescr;
class tErd;
class tErdObj;
class tNumList;
class tRelationDescr;
class tStringList;
class tViewsDescr;
class tWindow;

// The notices go to the model tree pane of every window of every diagram of the model: one whose
// name ends in Added or Changed puts the object's node (adds it, or renames it when it is there); one ending
// in Deleted removes it. Owner: as tDataModelAgent.
// A change to the model that a diagram's Edit > Undo can take back (a deleted entity), for as
// long as nothing else changed the model and it was not saved. Held by the diagram's undo step.
class tModelUndo : public tClassX {
 public:
  // Puts the model and its open diagrams back as they were before the change; false with the
  // reason when that can no longer be done.
  virtual bool Undo(tString& why) = 0;
  // False once the change can no longer be taken back (the model changed or was saved since);
  // a step that cannot be taken back now never can again.
  virtual bool CanUndo() = 0;
};

class tErdAgent : public tDataModelAgent {
 public:
  static constexpr int32_t kClassId = 200050001;
  int32_t ClassId() const override { return kClassId; }

  virtual void OnEntityAdded(int32_t entityId, const tStr& caption) = 0;
  virtual void OnEntityDeleted(int32_t entityId) = 0;
  virtual void OnFieldChanged(int32_t fieldId, int32_t entityId, const tStr& text) = 0;
  virtual void OnFieldDeleted(int32_t fieldId, int32_t entityId) = 0;
  virtual void OnFieldKeyChanged(int32_t fieldId, int32_t entityId) = 0;
  virtual void OnIndexNameChanged(int32_t indexId, int32_t entityId, const tStr& name) = 0;
  virtual void OnIndexTagChanged(int32_t indexId, int32_t entityId, const tStr& tag) = 0;
  virtual void OnIndexDeleted(int32_t indexId, int32_t entityId) = 0;
  // Beside the change-queue report of the same name (tDataModelAgent): the tree panes' notice.
  using tDataModelAgent::OnRelationChanged;
  virtual void OnRelationChanged(int32_t relationId, int32_t parentId, int32_t childId,
                                 const tStr& title) = 0;
  virtual void OnRelationDeleted(int32_t relationId, int32_t parentId, int32_t childId) = 0;
  virtual void OnTriggerChanged(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnAlternateKeyChanged(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnConstraintChanged(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnProcedureChanged(int32_t id, int32_t entityId, const tStr& name) = 0;
  virtual void OnTriggerDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnAlternateKeyDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnConstraintDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnProcedureDeleted(int32_t id, int32_t entityId) = 0;
  virtual void OnViewAdded(int32_t viewId, int32_t entityId, const tStr& name) = 0;
  virtual void OnViewDeleted(int32_t viewId, int32_t entityId) = 0;
  virtual void OnTableSpaceChanged(int32_t id, const tStr& name) = 0;
  virtual void OnStorageChanged(int32_t id, const tStr& name) = 0;
  virtual void OnRuleChanged(int32_t id, const tStr& name) = 0;
  virtual void OnDefaultChanged(int32_t id, const tStr& name) = 0;
  virtual void OnSequenceChanged(int32_t id, const tStr& name) = 0;
  virtual void OnDomainChanged(int32_t id, const tStr& name) = 0;
  virtual void OnConnectionChanged(int32_t id, const tStr& name) = 0;
  virtual void OnDataObjectTypeChanged(int32_t id, const tStr& name) = 0;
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

  // Adds the relationship lines and sub-category symbols the diagram lacks (null: nothing).
  virtual void CompleteRelations(tErd* /*diagram*/) {}  // placeholder until objects are placed on diagrams

  // ---- The operations below answer their failure value until the work they belong to is
  // built; each group's comment names that work. The agent of the running program overrides them.

  // placeholder until models open, save and close with their diagrams
  virtual bool Open(const tStr& /*name*/, const tStr& /*folder*/, int32_t /*mode*/, bool /*flag*/) {
    return false;
  }
  virtual bool OpenChecked(const tStr& /*name*/, const tStr& /*folder*/) { return false; }
  virtual bool Create(const tStr& /*name*/, const tStr& /*folder*/, bool /*numberedKeys*/,
                      const tStr& /*dbms*/, bool /*openMainDiagram*/) {
    return false;
  }
  virtual bool SaveDiagrams(bool /*force*/) { return false; }
  virtual bool SaveDiagramFiles(bool /*force*/) { return false; }
  virtual bool CopyDiagramFiles(const tStr& /*fromFolder*/, const tStr& /*toFolder*/) { return false; }
  virtual bool DeleteStaleDiagramFiles(const tStr& /*modelFolder*/) { return false; }
  virtual bool ReadSubModelFile() { return false; }
  virtual bool WriteSubModelFile(const tStr& /*folder*/) { return false; }
  virtual bool Close() { return false; }
  virtual bool PrepareClose() { return false; }
  virtual bool IsModified() { return false; }
  virtual bool IsClone() { return false; }
  virtual bool Rename(const tStr& /*newName*/) { return false; }
  virtual bool CheckDiskSpace(const tStr& /*modelName*/) { return false; }
  virtual bool CloseObjectBrowsers() { return false; }
  // The open model the diagrams show (the title box reads its name and settings); null for none.
  virtual tDataModel* GetModel() const { return nullptr; }
  virtual tTmpStr GetModelFolder() { return tTmpStr(""); }
  virtual tTmpStr GetWorkFolder() { return tTmpStr(""); }
  virtual tViewsDescr* GetViewsDescr() { return nullptr; }
  virtual tErd* FindDiagram(const tStr& /*diagramName*/) { return nullptr; }
  virtual tErd* NewDiagram(const tStr& /*diagramName*/) { return nullptr; }
  virtual tErd* OpenDiagram(const tStr& /*diagramName*/, const tStr& /*displayName*/) { return nullptr; }
  virtual tErd* CopyDiagram(const tStr& /*sourceName*/, const tStr& /*newName*/) { return nullptr; }
  virtual bool ChangeDiagramName(const tStr& /*oldName*/, const tStr& /*newName*/) { return false; }
  virtual int32_t RenameDiagram(tErdObj* /*embeddedBox*/) { return 0; }
  virtual bool DeleteDiagram(const tStr& /*diagramName*/) { return false; }
  virtual int32_t SaveDiagram(tErd* /*diagram*/) { return 0; }
  virtual void DetachDiagram(tErd* /*diagram*/) {}
  virtual bool ReadDiagramMembers(const tStr& /*diagramName*/, tNumList& /*entities*/, tNumList& /*diagrams*/,
                                  tNumList& /*views*/, tString& /*description*/) {
    return false;
  }
  virtual tTmpStr DisplayFileName(const tStr& /*baseName*/) { return tTmpStr(""); }
  virtual tTmpStr MemberFileName(const tStr& /*baseName*/) { return tTmpStr(""); }
  virtual tTmpStr GetMemberFilePath(const tStr& /*baseName*/) { return tTmpStr(""); }
  virtual int32_t GetCurrentTool() { return 0; }
  virtual void SetCurrentTool(int32_t /*tool*/) {}
  virtual void UpdateAllIndexes() {}
  virtual void PackModel() {}

  // placeholder until objects are placed on diagrams
  virtual bool PlaceObjects(tErd* /*diagram*/, tNumList* /*numbers*/, tNumList* /*kinds*/,
                            bool /*updateEmbedded*/, bool /*interactive*/) {
    return false;
  }
  virtual void SetDiagramElements(tErd* /*diagram*/, tNumList* /*addNumbers*/, tNumList* /*addKinds*/,
                                  tNumList* /*takeOffNumbers*/, tNumList* /*takeOffKinds*/) {}
  virtual void FillDiagramElementLists(tErd* /*diagram*/, tStringList& /*selectedLabels*/,
                                       tStringList& /*availableLabels*/, tNumList& /*selectedNumbers*/,
                                       tNumList& /*availableNumbers*/, tNumList& /*selectedOrder*/,
                                       tNumList& /*availableOrder*/) {}
  virtual void FillNewObjectLists(tNumList& /*numbers*/, tNumList& /*kinds*/,
                                  tStringList& /*availableLabels*/, tNumList& /*availableNumbers*/,
                                  tNumList& /*availableOrder*/) {}
  // Per label in order: 12 when it contains "(V)", else 10 when it contains "(D)", else 1.
  virtual void KindsFromLabels(const tStringList& /*labels*/, tNumList& /*kinds*/) {}
  virtual bool IsEntityGenerated(tObjKey /*entityKey*/) { return false; }

  // placeholder until diagrams are edited. A record a create hands back carries one reference
  // the caller owns.
  virtual tEntityDescr* CreateEntity(const tStr& /*caption*/, int32_t /*option1*/, int32_t /*option2*/) {
    return nullptr;
  }
  virtual tDescriptor* CreateLogicalView() { return nullptr; }
  virtual tRelationDescr* CreateRelation(tErd* /*diagram*/, tErdObj* /*parentEnd*/, tErdObj* /*childEnd*/,
                                         char /*type*/) {
    return nullptr;
  }
  virtual tDescriptor* CreateSubCategory(tObjKey /*parentKey*/, tObjKey /*childKey*/) { return nullptr; }
  virtual void NewDiagramCommand(tErd* /*current*/) {}
  virtual int32_t NewDiagramFromSelection(tString& /*name*/, tErd* /*source*/, bool /*open*/) { return 0; }
  virtual bool DeleteEntity(tObjKey /*key*/) { return false; }
  // DeleteEntity with its changes applied; undo receives what takes it back when one could be
  // prepared (it stays empty otherwise, and the entity is deleted all the same).
  virtual bool DeleteEntityUndoable(tObjKey key, tRef<tModelUndo>& /*undo*/) {
    if (!DeleteEntity(key)) return false;
    ApplyChanges();
    return true;
  }
  // What deleting the entity takes with it (its relationships, the key fields they migrate, its
  // views) as a sentence for the delete question; "" when nothing goes with it.
  virtual tTmpStr DescribeEntityDependents(tObjKey /*key*/) { return tString(); }
  virtual bool DeleteRelation(tObjKey /*key*/, bool /*apply*/) { return false; }
  virtual bool DeleteSubCategory(tObjKey /*key*/) { return false; }
  virtual bool DeleteView(tObjKey /*key*/) { return false; }
  virtual bool ObjectExists(tErdObj* /*element*/) { return false; }
  virtual tDescriptor* GetEntityDescr(tObjKey /*key*/) { return nullptr; }
  virtual tDescriptor* GetRelationDescr(tObjKey /*key*/) { return nullptr; }
  virtual bool CopyEntitiesFromDictionary(tCopyClipboard* /*buffer*/) { return false; }
  virtual bool CopyEntity(tCopyClipboard* /*buffer*/, tErd* /*diagram*/, tErdObj* /*entityBox*/) {
    return false;
  }
  virtual bool CopyFields(tErd* /*diagram*/, tObjKey /*entityKey*/) { return false; }
  virtual bool AskViewName(tWindow* /*parent*/, uint32_t /*titleId*/, tString& /*name*/) { return false; }
  virtual bool AskDiagramName(const tStr& /*title*/, tString& /*name*/) { return false; }
  virtual bool AskDisplayName(const tStr& /*title*/, const tStr& /*diagramName*/, tString& /*name*/) {
    return false;
  }
  virtual int32_t EditViews(int32_t /*entityId*/, int32_t /*viewId*/) { return 0; }
  virtual int32_t EditScripts() { return 0; }
  virtual int32_t EditDatabaseContainers(tErd* /*diagram*/, bool /*flag*/) { return 0; }
  virtual int32_t EditDataObjectTypes(tErd* /*diagram*/, int32_t /*selection*/) { return 0; }
  virtual bool MergeWithModel(tErd* /*diagram*/) { return false; }
  virtual bool CompareWithModel(const tStr& /*name*/, const tStr& /*folder*/, tErd* /*diagram*/,
                                int32_t /*flag*/) {
    return false;
  }
  virtual bool EditModelSettings() { return false; }

  // placeholder until the diagram window with its tree pane and browsers
  virtual int32_t BrowseObject(tObjKey /*entityKey*/, const tStr& /*name*/, bool /*byNumber*/,
                               int32_t /*row*/, char /*browseCode*/) {
    return 0;
  }
  virtual int32_t BrowseRelation(tObjKey /*key*/) { return 0; }
  virtual int32_t BrowseSubCategory(tObjKey /*key*/) { return 0; }
  virtual int32_t EditEntityDescription(tObjKey /*entityKey*/) { return 0; }
  virtual int32_t EditLogicalView(tObjKey /*viewKey*/) { return 0; }
  virtual int32_t EditViewDescription(tObjKey /*viewKey*/) { return 0; }
  virtual void EditDiagramDescription(tErdObj* /*embeddedBox*/) {}
  // The modal browser of a view's column records with the browser client the view dialogs made
  // (a logical view browser client), its layout file's base name and its title.
  virtual void BrowseViewFields(int32_t /*viewId*/, tClassX* /*client*/, const tStr& /*layoutBase*/,
                                const tStr& /*title*/) {}
  virtual void BrowseViewHeader(int32_t /*viewId*/) {}
  virtual void ShowViewSql(int32_t /*viewId*/, tWindow* /*repaint*/) {}
  virtual void AddRecentDiagram(const tStr& /*diagramName*/) {}
  virtual void RemoveRecentDiagram(const tStr& /*diagramName*/) {}
  virtual void RenameRecentDiagram(const tStr& /*oldName*/, const tStr& /*newName*/) {}
  // The number of diagram documents the agent holds open.
  virtual int32_t GetOpenDiagramCount() { return 0; }
  virtual void GoToObject(tErd* /*current*/) {}
  virtual void ManageDisplays() {}

  // Sends every browser window of the model a close request (the main frame's commands run it
  // before their dialogs).
  virtual void CloseBrowsers() {}

  // placeholder until the dictionary launchers of the main window's commands and the tree pane:
  // the table descriptor of a browser kind (1 to 24; null for a number that is no kind), the
  // tabbed dictionary browser (tab kind -1 keeps the current tab; record 0 or less: none), the
  // model-defaults browser and the model's modal dialogs
  virtual tDescriptor* NewDictionaryDescr(int32_t /*kind*/) { return nullptr; }
  virtual bool ShowDictionaryBrowser(int32_t /*tabKind*/, int32_t /*record*/) { return false; }
  virtual bool ShowModelDefaults(int32_t /*record*/) { return false; }
  virtual void EditTriggerElements() {}
  virtual void SubmitScript() {}
  virtual int32_t EditDdlElements(int32_t /*mode*/) { return 0; }
  virtual int32_t EditProcedureTemplates() { return 0; }
  virtual int32_t EditTriggerTemplates() { return 0; }
  virtual int32_t EditDelphiModules() { return 0; }

  // placeholder until models come from outside (ODBC, the outside builders, Jet)
  virtual bool ConnectOdbc(bool /*dbmsOverride*/, const tStr& /*dbms*/) { return false; }
  virtual void SynchronizeWithDatabase(tErd* /*diagram*/) {}
  virtual void CopyModelAs() {}
  virtual void HideDisplayRelations(tErd* /*diagram*/, tErdObj* /*box*/) {}
  virtual void CopyData() {}
  virtual void CreateDropObjects() {}
  virtual void SetNames() {}
  virtual int32_t BrowsePhysicalData(tObjKey /*entityKey*/) { return 0; }
  virtual int32_t BrowseTableData(tDescriptor* /*entity*/) { return 0; }
  // The rows a data-integrity check found faulty: the statement (a SELECT) over the entity's
  // table on the model's connection, in a data window with the caption, offering the child rows
  // of the listed relationships of which the entity is the parent (null: every one), the columns
  // marked (names, each followed by ","), the description, and its layout kept in the file.
  virtual void BrowseCheckData(const tStr& /*statement*/, tEntityDescr* /*entity*/, const tStr& /*caption*/,
                               const tNumList* /*relations*/, const tStr& /*description*/,
                               const tStr& /*markedColumns*/, const tStr& /*layoutFile*/) {}
  virtual void ReverseEngineer(tErd* /*diagram*/, int32_t /*sourceKind*/, const tStr& /*caption*/,
                               bool /*attach*/) {}
  virtual void BuildDbc(tErd* /*diagram*/, const tStr& /*containerFile*/) {}
  virtual void BuildFreeTables(tErd* /*diagram*/, const tStr& /*folder*/, bool /*askFolder*/) {}
  virtual void SyncVfpDatabases(tErd* /*diagram*/) {}
  virtual void ShowCheckErrors() {}
  virtual tTmpStr GetVfpLogName() { return tTmpStr(""); }
  virtual bool ShowVfpLog(bool /*ask*/) { return false; }
  virtual void CheckData() {}
  virtual void ImportJet(tErd* /*diagram*/, const tStr& /*jetFile*/) {}
  virtual void ExportJet(tErd* /*diagram*/, const tStr& /*jetFile*/) {}

  // Pasting records copied from another open model: each hands the number, with the source
  // model, to this model's paste of objects from another model and answers its result (0: not
  // copied). The relationship's paste reads and extends the numbers mapped so far.
  virtual int32_t PasteEntity(int32_t /*number*/, tDataModel* /*source*/) { return 0; }
  virtual int32_t PasteRelation(int32_t /*number*/, tDataModel* /*source*/, tPasteNumbers& /*numbers*/,
                                tPastedRelation& /*made*/) {
    return 0;
  }
};
