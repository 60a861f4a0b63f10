#pragma once
// tProcTemplatesDialog: the "Procedure Templates" dialog. It keeps the stored-procedure templates
// of the model's database system (the program-wide table DDPRTMPL: a name, the Tcl code that
// generates the procedure and a procedure name pattern) and assigns a template to entities: each
// assigned entity has a procedure of the model (DDPRC) tied to it and to the template, named after
// the pattern. Template changes go to DDPRTMPL at once, procedure changes to the model's DDPRC;
// there is no Cancel.
//
// Owner: the main window's menu command, through run_proc_templates_dialog, which runs it modally
// and releases it. While it exists it holds the lock "prtmpsem" in the data folder; without the
// lock (another copy of the program holds it) it is read-only and writes nothing to DDPRTMPL:
// New, Rename and Delete are disabled, the pattern cannot be edited and the code is shown
// read-only. Assigned Entities still works, since it writes the model's own procedures only.
//
// A test answers the dialog's questions through the seams it uses: the name prompt and the code
// window (codegen/templates), the main view's boxes, and the two-list picker
// (agents/pick_dialog_seam.h).

#include <cstdint>
#include <memory>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "gui/edit.h"

class tDataModel;
class tHeaderList;
class tListBox;
class tNumList;
class tProcTemplateDescr;
class tProcTemplatesDescr;
class tPushButton;
class tTemplateTableLock;

// The pattern's edit line. It tells its dialog of a changed text when it loses the focus: it
// posts kStoreMessage (not sends), so the dialog stores the pattern after the focus change has
// been handled. Owner: the dialog, as its child window.
class tPMyEditLine : public tEditLine {
 public:
  static constexpr UINT kStoreMessage = 0xE100;

  tPMyEditLine(const tRect& area, tWindow* parent) : tEditLine(area, parent) {}
  ~tPMyEditLine() override = default;
  bool OnKillFocus(tEvent* event) override;
};

// Invariants: the list's line n shows the template whose IDENTIFIER stands at position n - 1 of
// the id list; the remembered line is the line whose template the pattern edit line shows (0 for
// none); writable_ is fixed at construction by the lock.
class tProcTemplatesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070043;
  static constexpr uint16_t kHelpTopic = 1170;

  tProcTemplatesDialog(tWindow* parent, tDataModel* model);
  ~tProcTemplatesDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  // The edit line's kStoreMessage stores the pattern; everything else is the dialog's.
  bool HandleEvent(tEvent* event) override;
  // Closing stores a pattern typed but not yet stored (the focus never left the edit line).
  void OnAccept() override;
  void OnCancel() override;

  // The handlers of the controls.
  bool OnTemplateSelected(tClassX* sender = nullptr, int32_t value = 0);
  bool OnNew(tClassX* sender = nullptr, int32_t value = 0);
  bool OnRename(tClassX* sender = nullptr, int32_t value = 0);
  bool OnDelete(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCode(tClassX* sender = nullptr, int32_t value = 0);
  bool OnAssignedEntities(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCloseButton(tClassX* sender = nullptr, int32_t value = 0);
  bool OnHelp(tClassX* sender = nullptr, int32_t value = 0);

  // A line of the list: the template's NAME (trimmed), a tab, its pattern as shown.
  static tTmpStr GetTemplateLine(tProcTemplateDescr* procTemplate);

  // For the menu command and tests.
  bool IsWritable() const { return writable_; }
  int32_t GetRememberedLine() const { return rememberedLine_; }
  tNumList* GetTemplateIds() const { return templateIds_.Get(); }
  tListBox* GetTemplateList() const { return templateList_; }
  tPushButton* GetNewButton() const { return newButton_; }
  tPushButton* GetDeleteButton() const { return deleteButton_; }
  tPushButton* GetRenameButton() const { return renameButton_; }
  tPushButton* GetCodeButton() const { return codeButton_; }
  tPushButton* GetAssignedButton() const { return assignedButton_; }
  tPushButton* GetCloseButton() const { return closeButton_; }
  tPMyEditLine* GetPatternEdit() const { return patternEdit_; }

 private:
  void SelectLine(int32_t line);
  void UpdateButtons();
  // Stores the edit line's text as the remembered line's PROC_NAME when it differs from the
  // pattern as shown (and the dialog is writable), and shows the stored pattern in the line.
  void StorePattern();
  // Stores a changed pattern of the remembered line before another line is remembered.
  void StorePendingPattern(int32_t nextLine);
  int32_t SelectedLine();
  // The template of a line (a new descriptor), null when the line has none or it is gone.
  tProcTemplateDescr* TemplateOfLine(int32_t line);
  void ReplaceLine(int32_t line, tProcTemplateDescr* procTemplate);

  tRef<tDataModel> model_;
  tRef<tProcTemplatesDescr> templates_;  // the model's procedure templates; null without the table
  tRef<tNumList> templateIds_;
  std::unique_ptr<tTemplateTableLock> lock_;
  bool writable_ = false;
  int32_t rememberedLine_ = 0;
  tHeaderList* header_ = nullptr;  // child windows, owned by the dialog
  tListBox* templateList_ = nullptr;
  tPushButton* newButton_ = nullptr;
  tPushButton* deleteButton_ = nullptr;
  tPushButton* renameButton_ = nullptr;
  tPushButton* codeButton_ = nullptr;
  tPMyEditLine* patternEdit_ = nullptr;
  tPushButton* closeButton_ = nullptr;
  tPushButton* assignedButton_ = nullptr;
};

// The "&Procedure Templates..." command: the dialog for the model, run modally and released.
// The dialog's result (1 after Close).
int32_t run_proc_templates_dialog(tWindow* parent, tDataModel* model);
