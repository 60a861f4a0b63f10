#pragma once
// tCodedialog: "Custom Scripts and Reports", the model's script jobs (DDCOD). It lists the jobs,
// makes and deletes them, keeps each job's template file and output file names, opens the job
// options and runs a job (codegen/jobs/run/job_run.h); after a run the output can be viewed or
// submitted to the model's database. Job records change at once; file names typed into the edit
// lines are stored when another job is chosen, before a run and however the dialog ends.
//
// Owner: run_script_jobs_dialog, which runs it modally for the model agent and releases it. It
// holds counted references to the model and the agent. File names are shown in native form and
// taken relative to the model folder. A test answers it through the seams it uses: the modal-run
// seam of gui/dialog.h (the name prompt, the job options), the main view's questions, the
// message-box seam, the script host (the editor window, the generated-script question) and the
// common-dialog script of platform/win32/test_seam.h (Browse).
//
// Invariants: list line n shows the job of DDCOD record number recordNumbers_[n - 1]; the current
// line is the line whose file names the edit lines show (0 for none).

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tDataModelAgent;
class tEditLine;
class tListBox;
class tNumList;
class tPushButton;

class tCodedialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 610;

  tCodedialog(tWindow* parent, tDataModel* model, tDataModelAgent* agent);
  ~tCodedialog() override;
  void Cleanup() override;
  // Escape and the close box keep the typed file names too.
  void OnCancel() override;

  // The handlers of the controls.
  bool OnNewJob(tClassX* sender = nullptr, int32_t value = 0);
  bool OnDeleteJob(tClassX* sender = nullptr, int32_t value = 0);
  bool OnOptions(tClassX* sender = nullptr, int32_t value = 0);
  bool OnBrowseTemplate(tClassX* sender = nullptr, int32_t value = 0);
  bool OnEditTemplate(tClassX* sender = nullptr, int32_t value = 0);
  bool OnBrowseOutput(tClassX* sender = nullptr, int32_t value = 0);
  bool OnEditOutput(tClassX* sender = nullptr, int32_t value = 0);
  bool RunJob(tClassX* sender = nullptr, int32_t value = 0);
  bool OnClose(tClassX* sender, int32_t value);
  using tDialog::OnClose;
  bool OnJobSelected(tClassX* sender = nullptr, int32_t value = 0);
  bool UpdateControls(tClassX* sender = nullptr, int32_t value = 0);
  bool OnHelp(tClassX* sender = nullptr, int32_t value = 0);

  // The selected job's TEMPLATE and SCRIPT into the edit lines.
  void ShowJobFiles();
  // The edit lines' names into the job of the line, where they differ from what it holds.
  void SaveJobFiles(int32_t line);
  // Opens the file in the program's editor window, owned by this dialog; a name without "." gets
  // its blanks and tabs removed and "." appended.
  void EditJobFile(const tStr& fileName, bool isTemplate);
  // The open-file dialog "Browse" in the folder of the current name; true when a file was chosen.
  bool BrowseFile(const tStr& currentName, tString& chosenName, const tStr& filter);
  // Runs the output file on the model's database.
  void SubmitOutput();

  // For the agent and tests.
  int32_t GetCurrentLine() const { return currentLine_; }
  bool GetViewsAsked() const { return viewsAsked_; }
  tNumList* GetRecordNumbers() const { return recordNumbers_.Get(); }
  tListBox* GetJobList() const { return jobList_; }
  tEditLine* GetTemplateEdit() const { return templateEdit_; }
  tEditLine* GetOutputEdit() const { return outputEdit_; }
  tPushButton* GetNewButton() const { return newButton_; }
  tPushButton* GetDeleteButton() const { return deleteButton_; }
  tPushButton* GetOptionsButton() const { return optionsButton_; }
  tPushButton* GetBrowseTemplateButton() const { return browseTemplateButton_; }
  tPushButton* GetEditTemplateButton() const { return editTemplateButton_; }
  tPushButton* GetBrowseOutputButton() const { return browseOutputButton_; }
  tPushButton* GetEditOutputButton() const { return editOutputButton_; }
  tPushButton* GetRunButton() const { return runButton_; }
  tPushButton* GetCloseButton() const { return closeButton_; }

 private:
  int32_t SelectedLine();
  int32_t RecordOfLine(int32_t line);
  void SelectLine(int32_t line);
  // The job name asked until it is not blank and no other job has it; false on Cancel.
  bool AskNewName(tString& name);

  tRef<tDataModel> model_;
  tRef<tDataModelAgent> agent_;
  tRef<tNumList> recordNumbers_;
  int32_t currentLine_ = 0;
  bool viewsAsked_ = false;      // the views question came since the dialog was opened
  tListBox* jobList_ = nullptr;  // child windows, owned by the dialog
  tEditLine* templateEdit_ = nullptr;
  tEditLine* outputEdit_ = nullptr;
  tPushButton* newButton_ = nullptr;
  tPushButton* deleteButton_ = nullptr;
  tPushButton* optionsButton_ = nullptr;
  tPushButton* browseTemplateButton_ = nullptr;
  tPushButton* editTemplateButton_ = nullptr;
  tPushButton* browseOutputButton_ = nullptr;
  tPushButton* editOutputButton_ = nullptr;
  tPushButton* runButton_ = nullptr;
  tPushButton* closeButton_ = nullptr;
};

// The model agent's "Custom Scripts and Reports": the dialog for the model and its agent (null:
// the model's own), run modally over parent and released. The dialog's result (1 after Close).
int32_t run_script_jobs_dialog(tWindow* parent, tDataModel* model, tDataModelAgent* agent = nullptr);
