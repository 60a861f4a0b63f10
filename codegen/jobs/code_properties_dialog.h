#pragma once
// tCodePropertiesDialog: the "Options" dialog of one script job (a DDCOD row): its name, the
// object list its template runs on, the template parameters and the script write mode. The
// object list is written at once when one is chosen with "Select..." (and stays when the dialog
// is cancelled afterwards); the rest is written by "&OK". A new name that another job already
// has is refused with a question: No keeps the dialog open, Yes stores the rest and keeps the
// old name.
//
// Owner: its caller (run_job_options_dialog), which runs it modally and releases it. It holds a
// counted reference to the model. A test answers it through the modal-run seam of gui/dialog.h,
// the object lists dialog through its own entry's run and the question through the recording
// main view.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tEditLine;
class tPushButton;
class tRadioButton;
class tScriptDescr;

class tCodePropertiesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070083;
  static constexpr uint16_t kHelpTopic = 2010;

  tCodePropertiesDialog(tWindow* parent, int32_t jobRecord, tDataModel* model);
  ~tCodePropertiesDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  bool OnSelectObjectList(tClassX* sender = nullptr, int32_t value = 0);
  bool OnOk(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCancelButton(tClassX* sender = nullptr, int32_t value = 0);
  bool OnHelp(tClassX* sender = nullptr, int32_t value = 0);

  // The name "&OK" stored as the job's new TITLE, as typed; empty when the name was not changed.
  const tString& GetNewName() const { return newName_; }

  // "<kind label> - <list name>" of an object list, empty when the identifier names none.
  static tTmpStr ObjectListText(tDataModel* model, int32_t objectListId);

  // The controls, for tests.
  tEditLine* GetNameLine() const { return nameLine_; }
  tEditLine* GetObjectListLine() const { return objectListLine_; }
  tPushButton* GetSelectButton() const { return selectButton_; }
  tEditLine* GetParametersLine() const { return parametersLine_; }
  tRadioButton* GetAppendButton() const { return appendButton_; }
  tRadioButton* GetOverwriteButton() const { return overwriteButton_; }
  tRadioButton* GetReplaceButton() const { return replaceButton_; }
  tPushButton* GetOkButton() const { return okButton_; }
  tPushButton* GetCancelButton() const { return cancelButton_; }

 private:
  // The job's row, read afresh (null when the record holds no job).
  tRef<tScriptDescr> Job();
  // Writes one field of the job's row and flushes it.
  bool Store(const char* field, const tStr& text);

  int32_t record_;
  tRef<tDataModel> model_;
  tString newName_;
  tEditLine* nameLine_ = nullptr;
  tEditLine* objectListLine_ = nullptr;
  tPushButton* selectButton_ = nullptr;
  tEditLine* parametersLine_ = nullptr;
  tRadioButton* appendButton_ = nullptr;
  tRadioButton* overwriteButton_ = nullptr;
  tRadioButton* replaceButton_ = nullptr;
  tPushButton* okButton_ = nullptr;
  tPushButton* cancelButton_ = nullptr;
};

// Runs the "Options" dialog of the job in DDCOD record jobRecord modally over parent. True when
// it ended accepted; newName then holds the job's new name, or is empty when the name stayed (the
// jobs dialog replaces the job's line only when it is not empty). False on Cancel (an object list
// chosen before stays written) and when the record is not a job.
bool run_job_options_dialog(tWindow* parent, tDataModel* model, int32_t jobRecord, tString& newName);
