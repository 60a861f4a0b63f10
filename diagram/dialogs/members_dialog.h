#pragma once
// tMembersDialog: "Diagram Elements", the choice of the model objects an embedded diagram holds:
// the available and the selected objects side by side, moves between them, the order of the
// selected ones, and two options for the diagram that holds the box. tMemberLists keeps the two
// sides' texts, keys and order keys in step; the dialog shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/dialog.h"

class tCheckBox;
class tListBox;
class tNumList;
class tPushButton;
class tSortableListBox;
class tStringList;
struct tListMove;

// The two sides of the choice. Owner: its maker; the four number lists are the caller's.
// Invariant: each side's texts, keys and order keys have the same length and order; items that
// come back to the available side stand in ascending order of their order keys.
class tMemberLists {
 public:
  tMemberLists(tNumList& selectedKeys, tNumList& availableKeys, tNumList& selectedOrder,
               tNumList& availableOrder);

  std::vector<std::string> selected;
  std::vector<std::string> available;

  // ">" on available item n (1-based): appended to the selected side; answers the available
  // item to select next (0 when none is left).
  int32_t Add(int32_t n);
  // "<" on selected item n: back to its place on the available side; answers that place.
  int32_t Remove(int32_t n);
  void AddAll();
  void RemoveAll();
  // The selected item at from now stands at to (both 1-based).
  void Move(int32_t from, int32_t to);

  tNumList& SelectedKeys() { return selectedKeys_; }
  tNumList& AvailableKeys() { return availableKeys_; }
  tNumList& SelectedOrder() { return selectedOrder_; }
  tNumList& AvailableOrder() { return availableOrder_; }

 private:
  tNumList& selectedKeys_;
  tNumList& availableKeys_;
  tNumList& selectedOrder_;
  tNumList& availableOrder_;
};

// Which move buttons take input.
struct tMemberButtons {
  bool add = false;
  bool remove = false;
  bool addAll = false;
  bool removeAll = false;
  bool operator==(const tMemberButtons&) const = default;
};
tMemberButtons member_buttons(bool availableSelected, bool selectedSelected, int32_t availableCount,
                              int32_t selectedCount);

// Owner: its runner. Holds the caller's name lists and number lists counted until it goes; the
// number lists change while the user works (also when he then cancels), the name lists are
// rewritten on OK only.
class tMembersDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070026;
  static constexpr uint16_t kHelpTopic = 1010;

  tMembersDialog(tWindow* owner, const tStr& caption, const tStr& elementWord, tStringList* selectedNames,
                 tStringList* availableNames, tNumList* selectedKeys, tNumList* availableKeys,
                 tNumList* selectedOrder, tNumList* availableOrder);
  ~tMembersDialog() override;
  int32_t ClassId() const override { return kClassId; }

  bool GetHideAdded() const { return hideAdded_; }
  bool GetDisplayRemoved() const { return displayRemoved_; }
  tListBox* GetAvailableList() const { return availableList_; }
  tSortableListBox* GetSelectedList() const { return selectedList_; }
  tPushButton* GetMoveButton(int32_t index) const { return moves_[index]; }  // >, <, >>, <<
  tCheckBox* GetHideBox() const { return hideBox_; }
  tCheckBox* GetDisplayBox() const { return displayBox_; }
  tTextBox* GetAvailableLabel() const { return availableLabel_; }
  tTextBox* GetSelectedLabel() const { return selectedLabel_; }
  tPushButton* GetOk() const { return ok_; }

  bool OnSelection(tClassX*, int32_t);
  bool OnAdd(tClassX*, int32_t);
  bool OnRemove(tClassX*, int32_t);
  bool OnAddAll(tClassX*, int32_t);
  bool OnRemoveAll(tClassX*, int32_t);
  bool OnHideClick(tClassX*, int32_t);
  bool OnDisplayClick(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);
  void OnSelectedMoved(tSortableListBox* list, tListMove& move);

 private:
  void ShowLists(int32_t availableSelection, int32_t selectedSelection);
  void SyncButtons();

  tTextBox* availableLabel_ = nullptr;
  tTextBox* selectedLabel_ = nullptr;
  tListBox* availableList_ = nullptr;
  tSortableListBox* selectedList_ = nullptr;
  tPushButton* moves_[4] = {};
  tCheckBox* hideBox_ = nullptr;
  tCheckBox* displayBox_ = nullptr;
  tPushButton* ok_ = nullptr;
  tStringList* selectedNames_;     // counted
  tStringList* availableNames_;    // counted
  tNumList* numberLists_[4] = {};  // counted: selected keys, available keys, selected and available order
  tMemberLists* lists_ = nullptr;  // owned
  bool hideAdded_ = true;
  bool displayRemoved_ = true;
};
