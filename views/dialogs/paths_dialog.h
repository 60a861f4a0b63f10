#pragma once
// tPathsDialog: the join paths a path search found between a view's base entity and another
// entity, offered one per line with a description of the selected one; "Add" accepts a path
// once tRenamePathDialog has named both its ends, and stores it in the model's path store at
// once. check_path_name is the one test of a path name that both the rename dialog and the
// column selection dialog's rename apply.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"
#include "model/path.h"

class tCheckBox;
class tDataModel;
class tEditBox;
class tEditLine;
class tGroupBox;
class tListBox;
class tPathManager;
class tPushButton;

// The refusal of a name for the end of a path reached from an entity, or "" when the name may
// be used: not a valid name of the model's DBMS (blanks not allowed), the entity's own title, or
// the name of another path from the entity (names compared trimmed, regardless of case). A
// name the path itself bears is free.
tString check_path_name(tDataModel* model, const tStr& name, int32_t fromEntity, const tPath* path);

// Owner: its caller, which runs it with Execute. Holds the path and the model counted while it
// lives. Invariant: the path's aliases change only through OK, after both names passed.
class tRenamePathDialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 700;

  tRenamePathDialog(tWindow* owner, tDataModel* model, tPath* path, int32_t baseEntityId);
  void Cleanup() override;

  bool OnOk(tClassX*, int32_t);

  tGroupBox* GetFirstGroup() const { return firstGroup_; }
  tGroupBox* GetSecondGroup() const { return secondGroup_; }
  tEditLine* GetFirstName() const { return firstName_; }
  tEditLine* GetSecondName() const { return secondName_; }

 private:
  tGroupBox* firstGroup_ = nullptr;
  tEditLine* firstName_ = nullptr;
  tGroupBox* secondGroup_ = nullptr;
  tEditLine* secondName_ = nullptr;
  int32_t baseEntityId_ = 0;
  int32_t otherEntityId_ = 0;
  tPath* path_ = nullptr;        // counted
  tDataModel* model_ = nullptr;  // counted
};

// Owner: its caller, which fetches the accepted paths (GetAcceptedPaths) before it lets the
// dialog go. Invariants: offeredPaths_ holds the paths of the list's lines in line order;
// acceptedPaths_ holds each accepted path once, in order of acceptance, every one of them known
// to the model's path store.
class tPathsDialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 700;

  tPathsDialog(tWindow* owner, tPathList* offeredPaths, tDataModel* model, int32_t baseEntityId,
               const tStr& caption);
  void Cleanup() override;

  // Appends every accepted path, in order, to the caller's list.
  void GetAcceptedPaths(tPathList& paths);

  bool OnSelection(tClassX*, int32_t);
  bool OnShowRelationships(tClassX*, int32_t);
  bool OnAdd(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);

  tListBox* GetList() const { return list_; }
  tEditBox* GetDescription() const { return description_; }
  tCheckBox* GetShowRelationships() const { return showRelationships_; }
  tPushButton* GetAddButton() const { return add_; }
  tPushButton* GetCloseButton() const { return close_; }
  tPathList& GetOfferedPaths() { return *offeredPaths_; }

  // The line of a path: the name of its far end as reached from the entity.
  static tTmpStr LineText(const tPath* path, int32_t fromEntity);

 private:
  void ShowDescription();
  tPathManager* Manager();

  tListBox* list_ = nullptr;
  tEditBox* description_ = nullptr;
  tCheckBox* showRelationships_ = nullptr;
  tPushButton* add_ = nullptr;
  tPushButton* close_ = nullptr;
  tPathList* offeredPaths_ = nullptr;  // counted
  tDataModel* model_ = nullptr;        // counted
  int32_t baseEntityId_ = 0;
  tPathList acceptedPaths_;
  bool describeByRelationships_ = false;
};
