#pragma once
// tTriggerElementDialog: the "Referential Integrity Trigger Elements" dialog. For every trigger
// element of the model's database system (a row of the program-wide DDTRGELM: one part of the
// generated trigger code) it shows the template in use and lets the user choose another, go back
// to the delivered default, and add, rename, delete and edit the element's templates (rows of
// DDTEMPL). Every change goes to the tables at once; "Close" only ends the dialog.
//
// Owner: its caller (run_trigger_element_dialog), which runs it modally and releases it. It holds
// a counted reference to the model and, for its whole life, the template lock "templsem" (shared
// with the referential-integrity dialog of a relationship); without the lock it is read-only:
// "New..." and "Delete" stay disabled and code is shown read-only, while choosing an element's
// template and renaming stay possible. A read-only dialog never stores the repairs it makes to
// what it shows (a default template of 0, a current template that is gone).
//
// Invariants: elementIds_ holds the IDENTIFIER of line n of the elements list at n - 1;
// templateIds_ holds the IDENTIFIER of combo entry n at n - 1 (-1 for the "<None>" entry, always
// the first); currentTemplate_ and defaultTemplate_ are those of the selected element.

#include <cstdint>
#include <memory>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tComboBox;
class tDataModel;
class tHeaderList;
class tListBox;
class tPushButton;
class tTemplateTableLock;
class tTriggerDescr;

class tTriggerElementDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070014;
  static constexpr uint16_t kHelpTopic = 950;
  // Elements numbered from here on are not listed (99 holds the templates of user triggers).
  static constexpr int32_t kFirstUnlistedElement = 99;

  tTriggerElementDialog(tWindow* parent, tDataModel* model);
  ~tTriggerElementDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The handlers of the controls.
  bool OnElementSelected(tClassX* sender, int32_t value);
  bool UpdateButtons(tClassX* sender = nullptr, int32_t value = 0);
  bool OnNew(tClassX* sender, int32_t value);
  bool OnRename(tClassX* sender, int32_t value);
  bool OnCode(tClassX* sender, int32_t value);
  bool OnDelete(tClassX* sender, int32_t value);
  bool OnUseSelected(tClassX* sender, int32_t value);
  bool OnUseDefault(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);
  bool OnHelp(tClassX* sender, int32_t value);

  // Line of an element: TRIGGER, tab, ELEMENT, tab, the current template's name, tab, "*" while
  // the element uses its default template.
  tTmpStr GetElementLine(tTriggerDescr* element);

  bool IsWritable() const;
  tDataModel* GetModel() const { return model_.Get(); }
  const tNumList& GetElementIds() const { return elementIds_; }
  const tNumList& GetTemplateIds() const { return templateIds_; }
  int32_t GetCurrentTemplate() const { return currentTemplate_; }
  int32_t GetDefaultTemplate() const { return defaultTemplate_; }
  // The controls, for tests.
  tListBox* GetElementList() const { return elementList_; }
  tComboBox* GetTemplateBox() const { return templateBox_; }
  tPushButton* GetNewButton() const { return newButton_; }
  tPushButton* GetRenameButton() const { return renameButton_; }
  tPushButton* GetCodeButton() const { return codeButton_; }
  tPushButton* GetDeleteButton() const { return deleteButton_; }
  tPushButton* GetUseSelectedButton() const { return useSelectedButton_; }
  tPushButton* GetUseDefaultButton() const { return useDefaultButton_; }
  tPushButton* GetCloseButton() const { return closeButton_; }

 private:
  void FillElements();
  void FillTemplates(int32_t elementId);
  void SelectCurrentTemplate();
  void RefreshElementLine(tTriggerDescr* element, int32_t line);
  // The element's default template: DEF_TEM_ID, or its first template when that is 0 (stored
  // when the dialog is writable).
  int32_t ResolveDefaultTemplate(tTriggerDescr* element);
  // The element's current template: CUR_TEM_ID, or its first template (0 when none) when no
  // template has that identifier and it is not -1 (stored when the dialog is writable).
  int32_t ResolveCurrentTemplate(tTriggerDescr* element);
  // Stores the element's current template; the dialog follows only when the write succeeded.
  bool StoreCurrentTemplate(tTriggerDescr* element, int32_t templateId);

  int32_t SelectedLine();   // 1-based, 0 none
  int32_t SelectedEntry();  // 1-based, 0 none
  int32_t SelectedElementId();
  int32_t SelectedTemplateId();  // 0 when no entry is selected
  // The selected element's record, empty when none.
  tRef<tTriggerDescr> SelectedElement();
  // Adds a name to the sorted combo box with its id at the place the box put it; the position.
  int32_t AddTemplateEntry(const tStr& name, int32_t templateId);
  void RemoveTemplateEntry(int32_t entry);

  tRef<tDataModel> model_;
  std::unique_ptr<tTemplateTableLock> lock_;
  tNumList elementIds_{false};
  tNumList templateIds_{false};
  int32_t currentTemplate_ = 0;
  int32_t defaultTemplate_ = 0;

  tHeaderList* header_ = nullptr;  // child windows, owned by the dialog (or its group box)
  tListBox* elementList_ = nullptr;
  tComboBox* templateBox_ = nullptr;
  tPushButton* newButton_ = nullptr;
  tPushButton* renameButton_ = nullptr;
  tPushButton* codeButton_ = nullptr;
  tPushButton* deleteButton_ = nullptr;
  tPushButton* useSelectedButton_ = nullptr;
  tPushButton* useDefaultButton_ = nullptr;
  tPushButton* closeButton_ = nullptr;
};

// The main window's "Referential Integrity Trigger Elements..." for the model: builds the dialog,
// runs it modally and releases it. The dialog's result (1 after Close).
int32_t run_trigger_element_dialog(tWindow* parent, tDataModel* model);
