#pragma once
// tDotPrimaryDialog: which attributes of its data object type (possibly inside nested object
// types), and in which order, put an object-typed field into the primary key (the field's
// PK_O_ATTR). The candidates stand on the left, the chosen ones on the right; arrow buttons move
// them across, dragging orders the chosen ones. edit_key_attributes is the caller's side: the
// candidates collected, the dialog run, PK_O_ATTR written.

#include <cstdint>
#include <vector>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tFieldDescr;
class tListBox;
class tMemberLists;
class tPushButton;
class tSortableListBox;
class tStringList;
struct tListMove;

// Owner: its runner. Holds the model, the field and the caller's candidate list counted while it
// lives. Invariants: the remaining candidates (the caller's list), their rows and remainingHome_
// correspond position by position, as do the chosen paths, their rows and chosenHome_; a home
// position is a path's 1-based place in the caller's list as given.
class tDotPrimaryDialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 1464;

  tDotPrimaryDialog(tWindow* parent, tDataModel* model, tFieldDescr* field, tStringList* candidates);
  ~tDotPrimaryDialog() override;

  // The chosen paths in their order (the caller reads them after acceptance).
  tStringList* GetChosenPaths() const { return chosen_; }

  bool UpdateButtons(tClassX* = nullptr, int32_t = 0);
  bool OnAdd(tClassX*, int32_t);
  bool OnRemove(tClassX*, int32_t);
  bool OnAddAll(tClassX*, int32_t);
  bool OnRemoveAll(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);
  void OnMoved(tSortableListBox* list, tListMove& move);

  tListBox* GetRemainingList() const { return remainingList_; }
  tSortableListBox* GetChosenList() const { return chosenList_; }
  tPushButton* GetMoveButton(int32_t index) const { return moves_[index]; }  // >, <, >>, <<
  tPushButton* GetOk() const { return ok_; }

 private:
  // The lists shown again from the rows, with the selections given; the path lists follow the
  // home positions.
  void ShowLists(int32_t remainingSelection, int32_t chosenSelection);

  tDataModel* model_;           // counted
  tFieldDescr* field_;          // counted
  tStringList* remaining_;      // counted: the caller's candidates
  tStringList* chosen_;         // counted: owned
  std::vector<tString> paths_;  // the candidates as given, by home position - 1
  tNumList remainingHome_{false};
  tNumList chosenHome_{false};
  tNumList remainingOrder_{false};  // the home positions again, as the order keys of the two sides
  tNumList chosenOrder_{false};
  tMemberLists* rows_ = nullptr;  // owned
  tListBox* remainingList_ = nullptr;
  tSortableListBox* chosenList_ = nullptr;
  tPushButton* moves_[4] = {};
  tPushButton* ok_ = nullptr;
};

// The key attributes of an object-typed field edited as its PK_O_ATTR cell does: the indexable
// attribute paths of the field's data object type offered, and on OK PK_O_ATTR written from the
// chosen paths (each followed by "/"); shown becomes the field's NAME, "." and each path's
// element names, the entries joined by ",". True on OK.
bool edit_key_attributes(tWindow* parent, tDataModel* model, tFieldDescr* field, tString& shown);
