#pragma once
// tOdbcSyncDialog ("Synchronize Database with Model"): the differences one comparison pass found,
// one row per top-level object that is not the same in the database, with the action the user
// chose for it; the differing attributes of the focused object and of its members; the model's and
// the database's value of the selected attribute; and the commands over the whole result (report,
// a new pass, the script's generation and submission, the script file).
//
// Owner: the synchronisation run's host, for one pass: built over the run's session, run modally,
// read (the session's checkAgain and scriptFile) and destroyed. The session owns the tree and the
// actions; the dialog is a view over them and keeps only what it shows (the row texts, the node of
// each row, the code of each attribute row). The model is counted from construction to destruction.
// Invariants: rowNodes_[r-1] is the 1-based tree position of object row r; rowTexts_[i-1] is the
// row text of tree position i whether shown or not, its text after the last tab the action text of
// the session's action for i; attributeCodes_[r-1] is p (a property of the focused node) or
// m * 1000 + p (property p of member m).

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "reports/engine/report_jobs.h"
#include "sync/script/script_submit.h"
#include "sync/sync_run_host.h"

class tDataModel;
class tEditLine;
class tErd;
class tGroupBox;
class tHeaderList;
class tOdbcObj;
class tOdbcSync;
class tOdbcSyncDialog;
class tPushButton;
class tRadioButton;
class tSyncObject;
class tSyncSession;

// The object list: the action column drawn in the colour of its action on rows not selected.
class tSyncObjectListBox : public tMultiListBox {
 public:
  tSyncObjectListBox(const tRect& area, tOdbcSyncDialog* dialog);
  bool OnDrawItem(tEvent* event) override;

 private:
  tOdbcSyncDialog* dialog_;  // not counted: the list's own dialog
};

// What "Compare..." shows side by side: the two values and what names them.
struct tSyncCompareRequest {
  tString modelValue;
  tString databaseValue;
  tString kind;
  tString name;
  tString title;
  tString parentName;
  tString parentKind;
};

class tOdbcSyncDialog : public tDialog, public tScriptSubmitHost {
 public:
  static constexpr uint16_t kHelpTopic = 960;
  // The columns of the object list in average characters; the action takes the rest.
  static constexpr int32_t kObjectColumns[] = {11, 25, 14, 36};

  tOdbcSyncDialog(tWindow* parent, tSyncSession& session, tErd* diagram);
  ~tOdbcSyncDialog() override;
  void Cleanup() override;

  bool CheckAgainRequested() const;
  // The script file field's text (also after the dialog has closed).
  tTmpStr GetScriptFileName();

  static tTmpStr StatusText(int32_t status);
  static tTmpStr ActionText(int32_t action);
  static tTmpStr GetAttributeTitle(const tStr& kind, const tStr& property);
  tTmpStr GetDisplayValue(const tStr& kind, const tStr& property, const tStr& value);

  // Handlers.
  bool OnObjectSelected(tClassX* = nullptr, int32_t = 0);
  bool OnActionClicked(tClassX* sender, int32_t action);
  bool OnAttributeSelected(tClassX* = nullptr, int32_t = 0);
  bool OnCompare(tClassX* = nullptr, int32_t = 0);
  bool OnReport(tClassX* = nullptr, int32_t = 0);
  bool OnCheckAgain(tClassX* = nullptr, int32_t = 0);
  bool OnSynchronize(tClassX* = nullptr, int32_t = 0);
  bool OnSubmit(tClassX* = nullptr, int32_t = 0);
  bool OnBrowseScript(tClassX* = nullptr, int32_t = 0);
  bool OnEditScript(tClassX* = nullptr, int32_t = 0);
  bool OnCloseButton(tClassX* = nullptr, int32_t = 0);

  // The commands' windows side.
  bool AskOptions(const tSyncOptionsOffer& offer, tSyncOptionsChoice& choice) override;
  bool WriteScript(tSyncSession& session) override;
  bool MessagesWritten() override;
  void ShowMessages() override;
  tGeneratedScriptAnswer ShowGeneratedScript(const tStr& message, const tStr& fileName) override;
  void EditScript(const tStr& fileName) override;
  void ReverseImportFlagged(tSyncSession& session) override;
  bool Connect() override;
  tOdbcEchoWindow* OpenEchoWindow(const tStr& caption) override;
  void CloseEchoWindow(tOdbcEchoWindow* window) override;
  void Inform(const tStr& text) override;
  void Warn(const tStr& text) override;
  bool Ask(const tStr& text, bool yesByDefault) override;
  bool OpenLog(const tStr& fileName) override;

  // The action of the node shown in object row r (1-based); Ignore outside.
  int32_t ActionOfRow(int32_t row) const;

  // What the tests look at.
  tSyncSession& Session() { return session_; }
  const std::vector<int32_t>& RowNodes() const { return rowNodes_; }
  const std::vector<int32_t>& AttributeCodes() const { return attributeCodes_; }
  const std::vector<tString>& RowTexts() const { return rowTexts_; }
  tRadioButton* GetCheckedAction() const { return checkedAction_; }
  tSyncObjectListBox* GetObjectList() const { return objects_; }
  tListBox* GetAttributeList() const { return attributes_; }
  tRadioButton* GetActionButton(int32_t action) const;
  tGroupBox* GetValueGroup() const { return valueGroup_; }
  tEditLine* GetModelValue() const { return modelValue_; }
  tEditLine* GetDatabaseValue() const { return databaseValue_; }
  tPushButton* GetCompareButton() const { return compare_; }
  tEditLine* GetScriptField() const { return scriptFile_; }
  tPushButton* GetSynchronizeButton() const { return synchronize_; }

  tReportJob GetReportJob() const { return reportJob_; }

  // The windows the dialog opens that other subsystems build, installable (a test answers them):
  // the side-by-side comparison of two values (without one "Compare..." stays grey) and the
  // reverse engineering of the objects marked Import (without one the run of sync/reverse/ takes
  // them into the model).
  struct tWindows {
    std::function<void(tOdbcSyncDialog& dialog, const tSyncCompareRequest& request)> compare;
    std::function<void(tOdbcSyncDialog& dialog, tSyncSession& session)> reverseImport;
  };
  static tWindows& Windows();

 private:
  void InitActions();
  void FillObjectList();
  void FillAttributeList(tSyncObject* node);
  tSyncObject* NodeOfRow(int32_t row) const;  // row 1-based; null outside
  // The member and property of an attribute row of the focused node; false when none.
  bool DecodeAttribute(int32_t row, tSyncObject*& member, int32_t& property, bool& isChild);
  bool ImportAllowed(tSyncObject* node, int32_t action);
  void FitValueCaption(const tString& caption);

  tSyncSession& session_;
  tDataModel* model_;  // counted
  tOdbcObj* odbc_;
  tOdbcSync* root_;
  tErd* diagram_;
  std::vector<int32_t> rowNodes_;
  std::vector<int32_t> attributeCodes_;
  std::vector<tString> rowTexts_;
  tRadioButton* checkedAction_ = nullptr;
  tString scriptText_;        // the script field's text when the window went
  tReportJob reportJob_ = 0;  // the open report preview; 0 when none
  // Child windows, owned by the dialog (the two lists counted).
  tSyncObjectListBox* objects_ = nullptr;
  tListBox* attributes_ = nullptr;
  tHeaderList* objectHeader_ = nullptr;
  tHeaderList* attributeHeader_ = nullptr;
  tRadioButton* actionButtons_[6] = {};  // by tSyncAction
  tGroupBox* valueGroup_ = nullptr;
  tWindow* modelLabel_ = nullptr;
  tWindow* databaseLabel_ = nullptr;
  tEditLine* modelValue_ = nullptr;
  tEditLine* databaseValue_ = nullptr;
  tPushButton* compare_ = nullptr;
  tEditLine* scriptFile_ = nullptr;
  tPushButton* synchronize_ = nullptr;
};

// The windows of one synchronisation run: the selection dialog, this dialog over each pass, the
// message boxes and the model agent's progress window. Lives for the run; the dialog for a pass.
class tSyncDialogHost : public tSyncRunHost {
 public:
  explicit tSyncDialogHost(tWindow* parent) : parent_(parent) {}
  bool AskSelection(tDataModel* model, tErd* diagram, tSyncSelection& selection) override;
  void Review(tSyncSession& session, tErd* diagram) override;
  void NoDiscrepancies() override;
  void ShowMessages() override;
  void StartProgress(const tStr& text) override;
  void StepProgress(const tStr& text, int32_t position) override;
  void EndProgress() override;

 private:
  tWindow* parent_;              // not counted: the program's main window, or none
  tDataModel* model_ = nullptr;  // the run's model, known from the selection on
};

// The program's synchronisation run over the program's windows, as the model agent's
// Synchronize command starts it.
void run_database_synchronization(tDataModel* model, tOdbcObj* odbc, const tStr& connection, tErd* diagram);
