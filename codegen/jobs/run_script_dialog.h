#pragma once
// tRunScriptDialog: "Submit Script". Runs a script file of the user's on the model's database
// through the program's ODBC connection: the user names the file, may edit it and submits it;
// the statements echo into the "Executing Script" text window and a failed statement leads to
// the offer of the execution log. The file name is remembered in the model's SQL_U_FILE.
//
// submit_script_file is the submission itself, shared with the other dialogs that hand a file of
// theirs to the database (the custom scripts' "submit output").
//
// Owner: the shell's code-dialog launcher runs the dialog modally and releases it; the dialog
// holds a counted reference to the model. The model agent's connect step and the script's text
// window are reached through tRunScriptServices (a test installs doubles).

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tEditLine;
class tGroupBox;
class tOdbcEchoWindow;
class tPushButton;

// What a submission needs of the layers above it. An empty member takes the program's own: the
// model agent's connect step (skipped when the model's connection is open already), and the
// text window below.
struct tRunScriptServices {
  // The model agent's ODBC connect step for the model's own connection; true when it is open
  // afterwards (already open: true at once). It reports its own failures.
  std::function<bool(tDataModel* model)> connectOdbc;
  // The "Executing Script" text window of a run (caption given), and its release.
  std::function<tOdbcEchoWindow*(const tStr& caption)> openScriptWindow;
  std::function<void(tOdbcEchoWindow* window)> closeScriptWindow;
};
// Installs the services; returns the previous ones.
tRunScriptServices set_run_script_services(tRunScriptServices services);

// Runs the file on the model's connection (CONNECT) statement by statement, asking on a failed
// one whether to stop, and then offers the execution log. The name is trimmed; a relative one
// is taken from the program's data folder. A missing file: warning "File %s does not exist",
// nothing runs. `owner` owns the log's editor window. True when the script was run (whatever
// its statements did); `failed` (optional) tells whether a statement failed.
bool submit_script_file(tWindow* owner, tDataModel* model, const tStr& fileName, bool* failed = nullptr);

class tRunScriptDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070018;
  static constexpr uint16_t kHelpTopic = 940;

  // The edit line starts with the model's SQL_U_FILE.
  tRunScriptDialog(tWindow* parent, tDataModel* model);
  ~tRunScriptDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // The edit line's text, untrimmed.
  tTmpStr GetScriptName();

  bool OnBrowseScript(tClassX* sender, int32_t value);
  bool OnEditScript(tClassX* sender, int32_t value);
  bool OnSubmit(tClassX* sender, int32_t value);
  bool OnClose(tClassX* sender, int32_t value);
  bool OnHelp(tClassX* sender, int32_t value);
  using tDialog::OnClose;

  tDataModel* GetModel() const { return model_.Get(); }
  // The controls, for tests.
  tGroupBox* GetScriptGroup() const { return group_; }
  tEditLine* GetScriptEdit() const { return scriptEdit_; }
  tPushButton* GetBrowseButton() const { return browseButton_; }
  tPushButton* GetEditButton() const { return editButton_; }
  tPushButton* GetSubmitButton() const { return submitButton_; }
  tPushButton* GetCloseButton() const { return closeButton_; }
  tPushButton* GetHelpButton() const { return helpButton_; }

 private:
  tRef<tDataModel> model_;
  tGroupBox* group_ = nullptr;  // child windows, owned by the dialog
  tEditLine* scriptEdit_ = nullptr;
  tPushButton* browseButton_ = nullptr;
  tPushButton* editButton_ = nullptr;
  tPushButton* submitButton_ = nullptr;
  tPushButton* closeButton_ = nullptr;
  tPushButton* helpButton_ = nullptr;
};

// The launcher's entry: runs the dialog for the model with scriptFile in the edit line and puts
// the edit line's text back into scriptFile (whatever button ended it). The dialog's result: 1
// closed, 0 cancelled (Esc, the close box).
int32_t run_submit_script_dialog(tWindow* parent, tDataModel* model, tString& scriptFile);
