#pragma once
// tTriggerTemplatesDialog: the "Trigger Templates" dialog, which keeps the program-wide templates
// (DDTEMPL rows of the trigger element 99 of the model's database system) from which the user's
// own entity triggers take their code: it lists them and adds, renames, deletes and edits them.
// Every change goes to the table at once; closing undoes nothing.
//
// Owner: the caller (run_trigger_templates_dialog), which runs it modally and releases it, so the
// lock file "trmplsem" is held exactly while the dialog is on the screen. It holds counted
// references to the model, the templates descriptor and the id list. Invariants: line n of the
// list shows the template whose IDENTIFIER is at position n - 1 of the ids; a dialog that did not
// get its lock stays read-only for its life and writes nothing into the shared tables.
//
// A test answers the name prompt through the modal-run seam (gui/dialog.h), the questions
// through the main view and the code window through the text windows' seam.

#include <cstdint>
#include <memory>

#include "gui/dialog.h"

class tDataModel;
class tDescriptor;
class tListBox;
class tNumList;
class tPushButton;
class tTemplateTableLock;
class tTrigTemplatesDescr;

class tTriggerTemplatesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070065;
  static constexpr uint16_t kHelpTopic = 1400;
  // The trigger element whose templates these are, and the elements whose current templates
  // make a new template's code, in order.
  static constexpr int32_t kTemplateElement = 99;
  static constexpr int32_t kNewCodeElements[] = {57, 51, 59};

  tTriggerTemplatesDialog(tWindow* parent, tDataModel* model);
  ~tTriggerTemplatesDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // The handlers of the controls.
  bool UpdateButtons(tClassX* = nullptr, int32_t = 0);
  bool OnNew(tClassX* = nullptr, int32_t = 0);
  bool OnDelete(tClassX* = nullptr, int32_t = 0);
  bool OnRename(tClassX* = nullptr, int32_t = 0);
  bool OnCode(tClassX* = nullptr, int32_t = 0);
  bool OnCloseButton(tClassX* = nullptr, int32_t = 0);
  bool OnHelp(tClassX* = nullptr, int32_t = 0);

  bool IsWritable() const;
  tListBox* GetList() const { return list_; }
  tPushButton* GetNewButton() const { return new_; }
  tPushButton* GetDeleteButton() const { return delete_; }
  tPushButton* GetRenameButton() const { return rename_; }
  tPushButton* GetCodeButton() const { return code_; }
  tPushButton* GetCloseButton() const { return close_; }
  tNumList* GetTemplateIds() const { return ids_; }

 private:
  // The code a new template starts with: the current templates' codes of the elements
  // kNewCodeElements joined by CR LF (an empty part for an element or template that is missing).
  tTmpStr NewTemplateCode();
  // The template of the selected line (a new descriptor, the caller releases it); null when no
  // line is selected or the template is gone (another copy deleted it).
  tDescriptor* SelectedTemplate();

  tDataModel* model_ = nullptr;               // counted
  tTrigTemplatesDescr* templates_ = nullptr;  // counted
  tNumList* ids_ = nullptr;                   // counted
  std::unique_ptr<tTemplateTableLock> lock_;
  tListBox* list_ = nullptr;  // not counted: children
  tPushButton* new_ = nullptr;
  tPushButton* delete_ = nullptr;
  tPushButton* rename_ = nullptr;
  tPushButton* code_ = nullptr;
  tPushButton* close_ = nullptr;
};

// Makes the dialog for the model, runs it modally and releases it; the dialog's result.
int32_t run_trigger_templates_dialog(tWindow* parent, tDataModel* model);
