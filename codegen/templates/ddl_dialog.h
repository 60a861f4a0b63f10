#pragma once
// tDdlDialog: the "DDL Elements" dialog. Per DDL row of one database system (the model's, or the
// rows of "DELPHI" that the Delphi generation reads) the user chooses how the program implements
// the element (use the template code, drop and create the object, copy the object's table) and,
// for code rows, whether the delivered code or the user's own code counts, and edits that code.
// Every choice is written into the program-wide DDL table at once; "Close" only ends the dialog.
//
// Owner: its caller (run_ddl_dialog), which runs it modally and releases it. It holds a counted
// reference to the model and the lock "ddlsem" for its whole life; without the lock it is
// read-only: the caption says so and the user code is shown read-only, while the implementation
// choices stay available. Invariant: line n of the list shows the DDL row whose record number is
// at position n - 1 of the record numbers.

#include <cstdint>
#include <memory>

#include "foundation/num_list.h"
#include "gui/dialog.h"

class tCheckBox;
class tDataModel;
class tDdlDescr;
class tHeaderList;
class tListBox;
class tPushButton;
class tRadioButton;
class tTemplateTableLock;

class tDdlDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070042;
  static constexpr uint16_t kHelpTopic = 1160;

  // The implementations a row may have; 3 is shown like 2, its code treated like that of 0.
  static constexpr int32_t kUseCode = 0;
  static constexpr int32_t kDropCreate = 1;
  static constexpr int32_t kCopyTable = 2;
  static constexpr int32_t kCopyTableWithCode = 3;

  // With delphi the rows of the system "DELPHI", else those of the model's system.
  tDdlDialog(tWindow* parent, tDataModel* model, bool delphi);
  ~tDdlDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The handlers of the controls; each does nothing without a selected line.
  bool OnLineSelected(tClassX* sender, int32_t value);
  bool OnSetAction(tClassX* sender, int32_t action);
  bool OnUseDefaultAction(tClassX* sender, int32_t value);
  bool OnUseDefaultCode(tClassX* sender, int32_t value);
  bool OnUserDefined(tClassX* sender, int32_t value);
  bool OnViewCode(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);
  bool OnHelp(tClassX* sender, int32_t value);

  void SetAction(int32_t action);
  // Object, tab, type, two blanks, property, tab, action text, tab, default mark ("*" when the
  // row uses the delivered code with its delivered implementation, else a blank).
  static tTmpStr GetLine(tDdlDescr* row);
  static tTmpStr GetActionText(int32_t action);
  // False for the object kinds that have no table of their own, and in a Visual FoxPro model.
  bool CanCopyTable(const tStr& object);

  bool IsWritable() const { return writable_; }
  tDataModel* GetModel() const { return model_.Get(); }
  const tNumList& GetRecordNumbers() const { return *records_; }
  // The controls, for tests.
  tListBox* GetList() const { return list_; }
  tRadioButton* GetUseCodeButton() const { return useCode_; }
  tRadioButton* GetDropCreateButton() const { return dropCreate_; }
  tRadioButton* GetCopyTableButton() const { return copyTable_; }
  tCheckBox* GetDefaultActionBox() const { return defaultAction_; }
  tRadioButton* GetDefaultCodeButton() const { return defaultCode_; }
  tRadioButton* GetUserDefinedButton() const { return userDefined_; }
  tPushButton* GetViewCodeButton() const { return viewCode_; }

 private:
  void FillList(bool delphi);
  void UpdateControls(tDdlDescr* row);
  // The row of the selected line (a new descriptor), null when no line is selected.
  tDdlDescr* SelectedRow();
  void RewriteLine(tDdlDescr* row);
  bool IsVfpModel();

  tRef<tDataModel> model_;
  tRef<tNumList> records_;
  std::unique_ptr<tTemplateTableLock> lock_;
  tHeaderList* header_ = nullptr;  // child windows, owned by the dialog
  tListBox* list_ = nullptr;
  tRadioButton* useCode_ = nullptr;
  tRadioButton* dropCreate_ = nullptr;
  tRadioButton* copyTable_ = nullptr;
  tCheckBox* defaultAction_ = nullptr;
  tRadioButton* defaultCode_ = nullptr;
  tRadioButton* userDefined_ = nullptr;
  tPushButton* viewCode_ = nullptr;
  bool writable_ = false;
};

// Runs the dialog modally for the main frame, the model and the mode (0 the model's DDL
// elements, 1 the Delphi DDL elements) and releases it; the result of the run.
int32_t run_ddl_dialog(tWindow* parent, tDataModel* model, int32_t mode);
