#pragma once
// tCreateDatabaseDialog: the "Create / Drop Objects From DataBase" dialog. Per object kind of the
// model's selection set it sets the action and whether it applies to all objects or a chosen
// list, names the script file, edits, generates and submits the script. The run itself is the
// headless tDdlScriptGenerator, which the dialog owns and serves as its window side; the
// dialog's members forward to it.
//
// Owner: the model agent, which runs it modally and releases it. It holds counted references to
// the model, the set (kept by the model) and the created-tables list. The model agent's connect
// step and the text window of a submitted script are reached through
// tCreateDatabaseServices, installed by the shell (a test installs doubles).

#include <cstdint>
#include <functional>
#include <memory>

#include "codegen/ddl/ddl_script_host.h"
#include "gui/dialog.h"

class tCheckBox;
class tCrDBSet;
class tDataModel;
class tDdlScriptGenerator;
class tEditLine;
class tHeaderList;
class tListBox;
class tNumList;
class tPushButton;
class tRadioButton;
class tTableDescr;

// What the dialog needs of the layers above it.
struct tCreateDatabaseServices {
  // The model agent's ODBC connect step (tErdAgent::ConnectOdbc), "" the model's own connection;
  // true when the connection is open afterwards.
  std::function<bool(tDataModel* model, const tStr& connection)> connectOdbc;
  // The "Executing Script" text window of a submitted script, and its release.
  std::function<tOdbcEchoWindow*(const tStr& caption)> openScriptWindow;
  std::function<void(tOdbcEchoWindow* window)> closeScriptWindow;
};
// Installs the services; returns the previous ones.
tCreateDatabaseServices set_create_database_services(tCreateDatabaseServices services);

class tCreateDatabaseDialog : public tDialog, private tDdlScriptHost {
 public:
  static constexpr int32_t kClassId = 200070017;
  static constexpr uint16_t kHelpTopic = 920;

  tCreateDatabaseDialog(tWindow* parent, tDataModel* model);
  ~tCreateDatabaseDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The handlers of the controls.
  bool SyncControls(tClassX* sender, int32_t value);
  bool OnActionChanged(tClassX* sender, int32_t value);
  bool OnApplyToAll(tClassX* sender, int32_t value);
  bool OnApplyToList(tClassX* sender, int32_t value);
  bool OnChooseObjects(tClassX* sender, int32_t value);
  bool OnBrowseScript(tClassX* sender, int32_t value);
  bool OnTargetConnectedChanged(tClassX* sender, int32_t value);
  bool OnEdit(tClassX* sender, int32_t value);
  bool OnGenerate(tClassX* sender, int32_t value);
  bool OnSubmit(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);
  bool OnHelp(tClassX* sender, int32_t value);

  void GenerateScript();
  void EditScript();
  void SubmitScript();
  void SetDatabaseObjectsNames();
  // Offers the list to the object picker; true (list replaced) when the user pressed OK.
  bool SelectObjects(const tStr& caption, tTableDescr* table, const char* nameField, tNumList& list);

  // The script edit line's text, unchanged.
  tTmpStr GetScriptFileName();
  // Line n of the object-kind list: caption, tab, action text, tab, apply-to text.
  tTmpStr GetLineText(int32_t position);
  static tTmpStr GetApplyToText(tNumList* ids);

  tDataModel* GetModel() const { return model_.Get(); }
  tCrDBSet* GetSet() const { return set_.Get(); }
  tNumList* GetCreatedTables() const { return createdTables_.Get(); }
  // The controls, for the model agent and tests.
  tListBox* GetKindList() const { return kindList_; }
  tCheckBox* GetDropBox() const { return dropBox_; }
  tCheckBox* GetCreateBox() const { return createBox_; }
  tRadioButton* GetAllButton() const { return allButton_; }
  tRadioButton* GetListButton() const { return listButton_; }
  tPushButton* GetChooseButton() const { return chooseButton_; }
  tEditLine* GetScriptEdit() const { return scriptEdit_; }
  tCheckBox* GetTargetBox() const { return targetBox_; }

 private:
  // tDdlScriptHost
  void ClearMessages() override;
  bool HasNewMessages() override;
  void ShowMessages() override;
  bool ConnectOdbc(const tStr& connection) override;
  tOdbcEchoWindow* OpenScriptWindow(const tStr& caption) override;
  void CloseScriptWindow(tOdbcEchoWindow* window) override;
  void* EditorOwner() override { return this; }

  void ReshowLine(int32_t position);
  int32_t SelectedPosition();  // 1-based, 0 none
  bool IsConnected();

  tRef<tDataModel> model_;
  tRef<tCrDBSet> set_;
  tRef<tNumList> createdTables_;
  std::unique_ptr<tDdlScriptGenerator> generator_;
  tHeaderList* header_ = nullptr;  // child windows, owned by the dialog
  tListBox* kindList_ = nullptr;
  tCheckBox* dropBox_ = nullptr;
  tCheckBox* createBox_ = nullptr;
  tRadioButton* allButton_ = nullptr;
  tRadioButton* listButton_ = nullptr;
  tPushButton* chooseButton_ = nullptr;
  tEditLine* scriptEdit_ = nullptr;
  tCheckBox* targetBox_ = nullptr;
  bool syncing_ = false;  // the dialog sets its own controls
};
