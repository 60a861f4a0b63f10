#pragma once
// tAddFieldsDialog: "Column Selection", where the designer chooses the columns of a logical view.
// The left list offers the view's base entity and every other entity and view it can take
// columns from, the middle list the ways (join paths, or none) the chosen entity is reached by,
// the right list that entity's columns. In multiple selection the ticks of every entity and path
// go into the logical view and OK (or "View's Columns...") writes them into the view's element
// records; in single selection OK hands one column back as qualified text with its path and
// field identifiers. Path additions, removals and renames go into the model's path store at once
// and stay after Cancel.
//
// Owner: its caller, which runs it modally and kills it. The logical view and the agent are the
// caller's and are borrowed, never counted. Invariants: entityMap_[n - 1] is the 1-based
// position in the view's entities of entities line n (line 1 the base entity); columnMap_[n - 1]
// is the 1-based position in the chosen entity's fields of columns line n; the paths lines
// follow the chosen entity's path items one to one.

#include <cstdint>
#include <vector>

#include "app/text_windows.h"
#include "foundation/string.h"
#include "model/path.h"

class tCheckBox;
class tEntItem;
class tEntityField;
class tErdAgent;
class tListBox;
class tLogView;
class tMultiListBox;
class tPath;
class tPathItem;
class tPushButton;

class tAddFieldsDialog : public tChooserDialog {
 public:
  static constexpr int32_t kClassId = 200070009;
  static constexpr uint16_t kHelpTopic = 460;

  // tag, keyFrom, keyTo: the element records of the list edited ("DDVELVWN" and the view's key
  // range for the select list; empty in single selection); kind: kViewSelectList ...
  tAddFieldsDialog(tWindow* parent, tErdAgent* agent, tLogView* view, int32_t viewId, const tStr& tag,
                   const tStr& keyFrom, const tStr& keyTo, int32_t kind, const tStr& caption,
                   bool multiSelect);
  int32_t ClassId() const override { return kClassId; }

  // The single-selection result; a field identifier of 0: nothing was chosen.
  tString GetResult(int32_t& pathId, int32_t& fieldId) const;
  tString GetChosenText() override { return resultText_; }

  // The handlers of the controls.
  bool OnEntity(tClassX* sender, int32_t value);
  bool OnPath(tClassX* sender, int32_t value);
  bool OnColumn(tClassX* sender, int32_t value);
  bool OnColumnDoubleClick(tClassX* sender, int32_t value);
  bool OnSelectAll(tClassX* sender, int32_t value);
  bool OnShowTitles(tClassX* sender, int32_t value);
  bool OnShowUsed(tClassX* sender, int32_t value);
  bool OnDescribeByRelationships(tClassX* sender, int32_t value);
  bool OnAddPaths(tClassX* sender, int32_t value);
  bool OnRemovePath(tClassX* sender, int32_t value);
  bool OnRenamePath(tClassX* sender, int32_t value);
  bool OnDescribePath(tClassX* sender, int32_t value);
  bool OnViewColumns(tClassX* sender, int32_t value);
  bool OnOk(tClassX* sender, int32_t value);

  bool IsWarningNoPath() const { return warnNoPath_; }
  const std::vector<int32_t>& GetEntityMap() const { return entityMap_; }
  const std::vector<int32_t>& GetColumnMap() const { return columnMap_; }
  // The controls, for tests.
  tListBox* GetEntityList() const { return entityList_; }
  tListBox* GetPathList() const { return pathList_; }
  tMultiListBox* GetColumnList() const { return columnList_; }
  tCheckBox* GetShowTitlesBox() const { return showTitles_; }
  tCheckBox* GetShowUsedBox() const { return showUsed_; }
  tCheckBox* GetDescribeBox() const { return describeBox_; }
  tCheckBox* GetSelectAllBox() const { return selectAll_; }
  tPushButton* GetAddButton() const { return addButton_; }
  tPushButton* GetRemoveButton() const { return removeButton_; }
  tPushButton* GetRenameButton() const { return renameButton_; }
  tPushButton* GetDescribeButton() const { return describeButton_; }
  tPushButton* GetViewColumnsButton() const { return viewColumnsButton_; }
  tPushButton* GetOkButton() const { return okButton_; }

 private:
  void FillEntities();
  void FillPaths();
  void FillColumns();
  void UpdateButtons();
  // Selects the entities line of the entity, else line 1; then paths, columns and buttons.
  void ChooseEntity(int32_t entityId);

  tEntItem* ChosenEntity();
  tPathItem* ChosenPathItem();
  bool IsBaseChosen();
  tEntityField* FieldOfLine(int32_t line);
  // The entity is neither the base entity nor a view and is taken without a path.
  bool IsCartesian();
  // The name under which a path item reaches its entity, as the paths list shows it.
  tTmpStr PathLine(tEntItem* entity, tPathItem* item, bool isBase);
  // The answer of the no-path warning: true to take the column anyway.
  bool AskNoPath();
  // The views other than this one whose columns go through the path, by name.
  std::vector<tString> OtherViewsUsing(tPath* path);
  // The Paths dialog on the paths found; the accepted ones become path items of the entity.
  void RunPathsDialog(tEntItem* entity, tPathList* found);

  tErdAgent* agent_;  // the caller's
  tLogView* view_;    // the caller's
  int32_t viewId_ = 0;
  tString elementTag_;
  tString keyFrom_;
  tString keyTo_;
  int32_t kind_ = 0;
  tString resultText_;
  bool multiSelect_ = false;
  bool describeByRelationships_ = false;
  std::vector<int32_t> columnMap_;
  std::vector<int32_t> entityMap_;
  bool warnNoPath_ = true;
  int32_t resultPathId_ = 0;
  int32_t resultFieldId_ = 0;

  tListBox* entityList_ = nullptr;  // child windows, owned by the dialog (or a group box)
  tCheckBox* showTitles_ = nullptr;
  tCheckBox* showUsed_ = nullptr;
  tListBox* pathList_ = nullptr;
  tPushButton* addButton_ = nullptr;
  tPushButton* removeButton_ = nullptr;
  tPushButton* renameButton_ = nullptr;
  tPushButton* describeButton_ = nullptr;
  tCheckBox* describeBox_ = nullptr;
  tMultiListBox* columnList_ = nullptr;
  tCheckBox* selectAll_ = nullptr;
  tPushButton* viewColumnsButton_ = nullptr;
  tPushButton* okButton_ = nullptr;
};

// Connects the expression windows' F3 (and their pick button) to this dialog in single
// selection over the window's logical view, captioned with the window's picker caption.
void install_add_fields_dialog();
