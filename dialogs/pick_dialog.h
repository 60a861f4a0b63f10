#pragma once
// The two general choosers of the dictionary's dialogs. tPickDialog splits named items into
// "available" and "selected" ones with move buttons, keeps two numbers per item in step with the
// names and lets the user order the selected ones; the diagrams, the browsers and the other list
// choices run it with their own caption and item word. tPickFieldDialog, "Select Dictionary
// Object", chooses an entity or a view of a model and optionally one of its columns, as the text
// "object" or "object.column" that the text windows put in place of the word at the caret (F3).

#include <cstdint>
#include <vector>

#include "app/text_windows.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tDataModelAgent;
class tListBox;
class tMemberLists;
class tNumList;
class tPushButton;
class tSortableListBox;
class tStringList;
struct tListMove;

// Owner: its runner, within one call. Holds the caller's two name collections and four number
// lists counted until it goes. The number lists follow every move at once (also when the user
// then cancels); the name collections are rewritten with the lists' texts when the dialog ends,
// by OK, Cancel, Escape or the close box alike. Invariant: the item at list position n of a side
// has its numbers at index n - 1 of that side's lists; the available side stays in ascending
// order of its keys for the items that come back to it.
class tPickDialog : public tDialog {
 public:
  static constexpr uint16_t kPlaceObjectsTopic = 350;
  static constexpr uint16_t kBrowserColumnsTopic = 490;
  enum tMove : int32_t { kAdd = 0, kRemove = 1, kAddAll = 2, kRemoveAll = 3 };

  tPickDialog(tWindow* parent, const tStr& caption, const tStr& itemWord, tStringList* selectedNames,
              tStringList* availableNames, tNumList* selectedNumbers, tNumList* availableNumbers,
              tNumList* selectedKeys, tNumList* availableKeys);
  ~tPickDialog() override;
  bool OnClose(tEvent* event) override;

  tListBox* GetAvailableList() const { return availableList_; }
  tSortableListBox* GetSelectedList() const { return selectedList_; }
  tPushButton* GetMoveButton(tMove move) const { return moves_[move]; }
  tTextBox* GetAvailableLabel() const { return availableLabel_; }
  tTextBox* GetSelectedLabel() const { return selectedLabel_; }

  bool UpdateButtons(tClassX* = nullptr, int32_t = 0);
  bool OnAdd(tClassX* = nullptr, int32_t = 0);
  bool OnRemove(tClassX* = nullptr, int32_t = 0);
  bool OnAddAll(tClassX* = nullptr, int32_t = 0);
  bool OnRemoveAll(tClassX* = nullptr, int32_t = 0);
  bool OnOk(tClassX* = nullptr, int32_t = 0);
  void OnItemMoved(tSortableListBox* list, tListMove& move);

 private:
  void StoreLists();
  // Shows both sides afresh with those items selected (0: none).
  void ShowLists(int32_t availableSelection, int32_t selectedSelection);

  tTextBox* availableLabel_ = nullptr;
  tTextBox* selectedLabel_ = nullptr;
  tListBox* availableList_ = nullptr;
  tSortableListBox* selectedList_ = nullptr;
  tPushButton* moves_[4] = {};
  tStringList* selectedNames_;     // counted
  tStringList* availableNames_;    // counted
  tNumList* numberLists_[4] = {};  // counted: selected and available numbers, selected and available keys
  tMemberLists* lists_ = nullptr;  // owned
};

// Owner: its runner, within one call. Holds the model counted until cleaned up. Invariants:
// ids_ holds the identifiers behind the object list, the entities' (entityCount_ of them) first,
// then the views'; chosen_ is empty until OK or a double click on an object.
class tPickFieldDialog : public tChooserDialog {
 public:
  static constexpr int32_t kClassId = 200070091;

  tPickFieldDialog(tWindow* parent, tDataModel* model, const tStr& initialText);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  tString GetChosenText() override { return chosen_; }

  tListBox* GetObjectList() const { return objects_; }
  tListBox* GetColumnList() const { return columns_; }

  bool FillColumns(tClassX* = nullptr, int32_t = 0);
  bool OnOk(tClassX* = nullptr, int32_t = 0);
  bool OnChooseObject(tClassX* = nullptr, int32_t = 0);

 private:
  void FillObjects();
  // The selected object's name: its item text without the " (V)" of a view; empty when none.
  tString SelectedObjectName();

  tDataModel* model_ = nullptr;  // counted
  tListBox* objects_ = nullptr;
  tListBox* columns_ = nullptr;
  std::vector<int32_t> ids_;
  int32_t entityCount_ = 0;
  tString chosen_;
};

// The picker's window behind the text windows' F3: "Select Dictionary Object" for the model of
// the agent (none without a model).
tChooserDialog* make_pick_field_dialog(tWindow* parent, tDataModelAgent* agent, const tStr& initialText);
