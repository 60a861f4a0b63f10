#pragma once
// The object-list dialogs of the script jobs. A job works on one object list: a named set of
// model objects of one kind, kept in the model's DDOBJ (tObjectsTypeDescr). tObjectlistdialog
// ("Lists") chooses the job's list among the kinds offered for the model's database system and
// creates a kind's ALL list when it has none; tModifyobjectsdialog (the object-lists dialog of
// one kind, opened by "Modify...") creates, renames and deletes the lists of a kind and chooses
// their elements.
//
// Owner: their callers, which run them modally and release them (run_object_list_dialog,
// tObjectlistdialog::OnModify). Both write DDOBJ at once; the job's OBJECTLIST is the caller's.
// A test answers their questions through the seams they use: the one-line text prompt of the
// GUI library (edit_text_dialog), the main view's warnings, the modal-run seam.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tGroupBox;
class tListBox;
class tMultiListBox;
class tNumList;
class tPushButton;

// The "Lists" dialog. Invariants: "Object Types" line n shows the kind whose code stands at
// position n - 1 of the kind codes; "Type Lists" line n the list whose IDENTIFIER stands at
// position n - 1 of the list identifiers; shownType_ is the type line whose lists are shown.
class tObjectlistdialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200075001;
  static constexpr uint16_t kHelpTopic = 650;

  // currentList: the IDENTIFIER of the job's object list, 0 for none.
  tObjectlistdialog(tWindow* parent, tDataModel* model, int32_t currentList);
  ~tObjectlistdialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The chosen list's IDENTIFIER after acceptance; 0 when none was chosen or the list's kind is
  // "no objects".
  int32_t GetChosenList();
  // Whether the kind is offered for the model's database system.
  bool IsKindAvailable(int32_t kind);

  bool OnTypeSelect(tClassX* sender = nullptr, int32_t value = 0);
  bool OnListSelect(tClassX* sender = nullptr, int32_t value = 0);
  bool OnListDoubleClick(tClassX* sender = nullptr, int32_t value = 0);
  bool OnOk(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCancelButton(tClassX* sender = nullptr, int32_t value = 0);
  bool OnModify(tClassX* sender = nullptr, int32_t value = 0);
  bool OnHelp(tClassX* sender = nullptr, int32_t value = 0);

  // For tests.
  tListBox* GetTypeBox() const { return typeBox_; }
  tListBox* GetListBox() const { return listBox_; }
  tPushButton* GetModifyButton() const { return modifyButton_; }
  tPushButton* GetOkButton() const { return okButton_; }
  tPushButton* GetCancelButton() const { return cancelButton_; }
  tNumList* GetKindCodes() const { return kindCodes_.Get(); }
  tNumList* GetListIds() const { return listIds_.Get(); }

 private:
  void FillLists();
  void EnableModify();
  int32_t SelectedKind();  // the code of the selected type line, 0 for none

  tRef<tDataModel> model_;
  tRef<tNumList> kindCodes_;
  tRef<tNumList> listIds_;
  tString typeValues_;
  int32_t shownType_ = 0;
  int32_t chosenList_ = 0;
  tListBox* typeBox_ = nullptr;  // child windows, owned by the dialog
  tListBox* listBox_ = nullptr;
  tPushButton* modifyButton_ = nullptr;
  tPushButton* okButton_ = nullptr;
  tPushButton* cancelButton_ = nullptr;
  tPushButton* helpButton_ = nullptr;
};

// The object-lists dialog of one kind. Invariants: lists box line n shows the list of DDOBJ
// record number n - 1 of listRecords_ (never an ALL list); elements box line n the object whose
// IDENTIFIER stands at n - 1 of elementIds_ (filled once, sorted by name without regard to
// case); shownList_ is the lists box line whose elements the box shows, 0 for none.
class tModifyobjectsdialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200075002;
  static constexpr uint16_t kHelpTopic = 680;

  tModifyobjectsdialog(tWindow* parent, tDataModel* model, int32_t kind, const tStr& kindLabel);
  ~tModifyobjectsdialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  // Closing without "&Close" (Escape, the window's close box) saves the shown list's elements too.
  void OnCancel() override;

  bool OnListSelect(tClassX* sender = nullptr, int32_t value = 0);
  bool OnNew(tClassX* sender = nullptr, int32_t value = 0);
  bool OnRename(tClassX* sender = nullptr, int32_t value = 0);
  bool OnDelete(tClassX* sender = nullptr, int32_t value = 0);
  bool OnSelectAll(tClassX* sender = nullptr, int32_t value = 0);
  bool OnUnselectAll(tClassX* sender = nullptr, int32_t value = 0);
  bool OnInvert(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCloseButton(tClassX* sender = nullptr, int32_t value = 0);
  bool OnHelp(tClassX* sender = nullptr, int32_t value = 0);

  // For tests.
  tListBox* GetListsBox() const { return listsBox_; }
  tMultiListBox* GetElementsBox() const { return elementsBox_; }
  tPushButton* GetNewButton() const { return newButton_; }
  tPushButton* GetDeleteButton() const { return deleteButton_; }
  tPushButton* GetRenameButton() const { return renameButton_; }
  tPushButton* GetSelectAllButton() const { return selectAllButton_; }
  tPushButton* GetInvertButton() const { return invertButton_; }
  tPushButton* GetUnselectAllButton() const { return unselectAllButton_; }
  tPushButton* GetCloseButton() const { return closeButton_; }
  tNumList* GetListRecords() const { return listRecords_.Get(); }
  tNumList* GetElementIds() const { return elementIds_.Get(); }
  int32_t GetShownList() const { return shownList_; }

 private:
  void ShowElements();
  void FillElements();
  void InsertElement(const tStr& name, int32_t identifier);
  void SaveElements(int32_t line);
  void EnableButtons();
  // Asks for a list name until a valid one is confirmed; false when the question is cancelled.
  bool AskName(tString& name);

  tRef<tDataModel> model_;
  int32_t kind_ = 0;
  tRef<tNumList> listRecords_;
  tRef<tNumList> elementIds_;
  int32_t shownList_ = 0;
  tGroupBox* listsGroup_ = nullptr;  // child windows, owned by the dialog
  tGroupBox* elementsGroup_ = nullptr;
  tListBox* listsBox_ = nullptr;
  tMultiListBox* elementsBox_ = nullptr;
  tPushButton* newButton_ = nullptr;
  tPushButton* deleteButton_ = nullptr;
  tPushButton* renameButton_ = nullptr;
  tPushButton* selectAllButton_ = nullptr;
  tPushButton* invertButton_ = nullptr;
  tPushButton* unselectAllButton_ = nullptr;
  tPushButton* closeButton_ = nullptr;
  tPushButton* helpButton_ = nullptr;
};

// The job options' "Lists" choice: runs tObjectlistdialog modally for the job's current list
// (objectListId, 0 for none) and releases it. When it ends accepted, objectListId becomes the
// chosen list (0 for none or a "no objects" list) and the answer is true; otherwise objectListId
// is left as it was and the answer is false.
bool run_object_list_dialog(tWindow* parent, tDataModel* model, int32_t& objectListId);

// The object-lists dialog of one kind, run modally and released; its result (1 after Close).
int32_t run_modify_objects_dialog(tWindow* parent, tDataModel* model, int32_t kind, const tStr& kindLabel);
