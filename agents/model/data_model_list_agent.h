#pragma once
// tDataModelListAgent: the program-wide agent that holds the agents of the open models and the
// catalog of models.

#include <cstdint>
#include <functional>
#include <string>

#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/open_models.h"
#include "foundation/collect.h"
#include "model/data_model_list.h"

// The folder with a backslash appended when its last character is not one.
tTmpStr with_trailing_backslash(const tStr& folder);

using pDataModelAgent_tCollect = tCollectOf<tDataModelAgent>;

class tErdAgent;
class tGlobals;

// Makes the agent of one open model (the program's agent installs the maker that makes it,
// install_model_agent_maker in agents/model_agent.h). New, not yet counted.
using tModelAgentMaker = std::function<tErdAgent*()>;
tModelAgentMaker set_model_agent_maker(tModelAgentMaker maker);

// Holds one agent per open model (empty when no model is open) and, once it is given one, the
// catalog. Owner: the program folders object (tGlobals), by counted reference. The commands that
// open and close models through the catalog come with the agents of the application.
class tDataModelListAgent : public tOpenModels {
 public:
  static constexpr int32_t kClassId = 200050002;
  int32_t ClassId() const override { return kClassId; }

  pDataModelAgent_tCollect& Agents() { return agents_; }
  bool HasOpenModel() const override { return agents_.Count() > 0; }

  // The agent of the open model of that name (compared without regard to case), or null.
  tDataModelAgent* FindAgent(const tStr& modelName) override {
    const tString wanted = tString(modelName).Upper();
    for (int32_t position = 1; position <= agents_.Count(); ++position) {
      tDataModelAgent* agent = agents_.At(position);
      if (agent != nullptr && agent->GetModelName().Upper() == wanted) return agent;
    }
    return nullptr;
  }

  tDataModelList* GetModelList() const override { return modelList_.Get(); }
  void SetModelList(tDataModelList* list) { modelList_.Reset(list); }

  bool OpenCatalog() { return modelList_ && modelList_->OpenCatalog(); }
  int32_t FindCatalogRecord(const tStr& name) { return modelList_ ? modelList_->FindModel(name) : -1; }
  bool AddToCatalog(const tStr& name, const tStr& folder) {
    return modelList_ && modelList_->AddModel(name, folder);
  }
  tTmpStr GetModelFolder(const tStr& name) {
    return modelList_ ? modelList_->GetModelFolder(name) : tTmpStr("");
  }

  // Opens a catalogued model by name: its agent, or null (a model open here already shows its
  // diagrams instead; a folder without the model's tables is refused with a message and leaves
  // the recent models).
  tErdAgent* OpenModel(const tStr& name);
  // Locks the model and opens it in a new agent; when another copy of the program holds the
  // lock, offers a clone (read-only, no lock, no marker). The agent or null.
  tErdAgent* OpenAgent(const tStr& name, const tStr& folder, bool openFlag);
  // A new model in an empty folder, catalogued and locked: its agent, or null with the catalog
  // row removed again. newModelAnswer 'N' numbers the keys.
  tErdAgent* CreateModel(const tStr& name, char newModelAnswer, const tStr& dbms, const tStr& folder,
                         bool openMain);
  tErdAgent* CreateAgent(const tStr& name, const tStr& folder, bool numberedKeys, const tStr& dbms,
                         bool openMain);
  // After a fresh lock: a marker left by a copy that did not close the model asks whether to
  // check the model's integrity.
  void CheckOpenMarker(const tStr& name);
  // Saves the open model (a clone too, which becomes writable) under a new name and folder, with
  // its archives, the program's script names and a stepped version. Refused before anything is
  // written when the name is catalogued already or the folder holds another model (its tables or
  // its lock). The old folder's marker goes only when this program had the model writable.
  bool SaveModelAs(tErdAgent* agent, const tStr& newName, const tStr& newFolder);
  // Whether a folder may take a model: no other model's settings table in it and no lock held
  // on it by anyone.
  bool IsFolderFree(const tStr& folder);

  // Forgets the agent of a model that closed: its lock released; a model never committed is
  // deleted with its files, a writable one loses its open marker, a clone leaves it. False when
  // the agent is not in the list.
  bool RemoveAgent(tDataModelAgent* agent);
  // Takes the model out of the catalog and deletes the program's files of its folder (with the
  // scripts its settings name there), keeping the lock until they are gone. A folder that does
  // not hold the model's DDGLB table is not emptied: only the lock and marker files go. The
  // folder goes when nothing else is left; true when it is gone (or was never there).
  bool DeleteModel(const tStr& name);
  // The empty marker "MODEL.OPN" of a model open for writing, made when missing; deleted.
  void WriteOpenMarker(const tStr& name);
  void DeleteOpenMarker(const tStr& name);
  bool HasOpenMarker(const tStr& name);

  // The new-model command: asks the "New Model" questions and makes the model empty, from an
  // archive or by reverse engineering (new_model_dialogs.h). The new model's agent; null when
  // cancelled, when the model could not be made, and always for an archive (opened as a
  // catalogued model).
  tErdAgent* NewModel();
  // Unpacks a chosen archive into the folder and opens it as the catalogued model of the name;
  // nothing is left in the folder when the archive is refused or any step fails.
  bool ImportArchiveModel(const tStr& name, const tStr& folder);
  // ---- The File menu's commands; their windows are the shell's (agents/model/model_list_shell.h)
  // The model list in open mode, then the chosen model opened by name: its agent or null.
  tErdAgent* SelectAndOpenModel();
  // The model list in delete mode; a model open here is refused, one held by another copy is
  // not deleted; otherwise, after the question, the model goes with its files.
  void SelectAndDeleteModel();
  // "Save Model As" for the given (active) model, then SaveModelAs; false after a failure, which
  // was reported. Cancel and a missing agent answer true.
  bool SaveActiveModelAs(tErdAgent* active);
  // The repair run over a catalogued model that is not open here, its findings shown in a text
  // window (or the box that nothing was found). An empty name does nothing.
  void CheckModelIntegrity(const tStr& name, bool lock);

 private:
  // Copies the archives (*.dva) of one model folder's archive folder into another's, made when
  // missing; nothing is copied when it cannot be made. False when an archive was not copied.
  bool CopyArchives(const tStr& fromFolder, const tStr& toFolder);
  // Deletes the script files the settings (DDGLB) of the model in the native folder name, each
  // only as a file of that name in the folder itself.
  void DeleteScriptFiles(const std::string& folder);

  pDataModelAgent_tCollect agents_;
  tRef<tDataModelList> modelList_;
};

// The models-list agent of the program folders object, null without one (or before the start-up
// made it).
tDataModelListAgent* models_list_agent_of(tGlobals* globals);
