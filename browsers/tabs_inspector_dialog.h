#pragma once
// tTabsInspectorDialog ("Tabs Management"): the modal dialog in which the user adds, renames,
// deletes and reorders the property inspector's tabs. It works on names only: the inspector hands
// it the tab names and the shown tab, and after OK takes back the names in their final order with,
// for each, the number of the tab it came from (0 for a tab added here), so that every tab that
// survives keeps its fields whatever its new name or place. Nothing reaches the inspector on
// Cancel.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tPushButton;
class tSortableListBox;
class tStringList;
struct tListMove;

// Owner: its runner (one run, then released). Invariant: origins_ holds one entry per row of
// tabList_, in row order: the 1-based inspector tab the row came from, 0 for a new row.
class tTabsInspectorDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070046;
  static constexpr uint16_t kHelpTopic = 1190;
  static constexpr int32_t kMaxNameLength = 30;
  static constexpr int32_t kPromptWidth = 20;  // characters

  // names: the tab names in tab order; currentTab: 1-based.
  tTabsInspectorDialog(tWindow* parent, const tStringList& names, int32_t currentTab);
  ~tTabsInspectorDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // After OK: names becomes the rows' texts in row order; each row's origin is appended to origins.
  void GetResult(tStringList& names, tNumList& origins);

  void UpdateButtons();
  // No row's text equals the name, both upper-cased; the name is taken as entered, blanks included.
  bool IsNameFree(const tStr& name);

  bool NewTab(tClassX*, int32_t);
  bool RenameTab(tClassX*, int32_t);
  bool DeleteTab(tClassX*, int32_t);
  bool OnRowSelected(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);
  void RowMoved(tSortableListBox* list, tListMove& move);

  tSortableListBox* GetTabList() const { return tabList_; }
  tPushButton* GetNewButton() const { return newButton_; }
  tPushButton* GetRenameButton() const { return renameButton_; }
  tPushButton* GetDeleteButton() const { return deleteButton_; }
  tPushButton* GetOkButton() const { return okButton_; }
  tPushButton* GetCancelButton() const { return cancelButton_; }
  tPushButton* GetHelpButton() const { return helpButton_; }
  const tNumList& GetOrigins() const { return origins_; }

 private:
  // Prompts until a non-empty free name is entered (text starts as given); false on Cancel.
  bool PromptName(tString& text);

  tSortableListBox* tabList_ = nullptr;  // counted, each of the controls
  tPushButton* newButton_ = nullptr;
  tPushButton* renameButton_ = nullptr;
  tPushButton* deleteButton_ = nullptr;
  tPushButton* okButton_ = nullptr;
  tPushButton* cancelButton_ = nullptr;
  tPushButton* helpButton_ = nullptr;
  tNumList origins_{false};  // duplicates allowed (several zeros)
};
