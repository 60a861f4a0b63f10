#pragma once
// tOrderDialog: the ORDER BY or the GROUP BY list of a logical view. The left list offers the
// view's select columns that are not in the edited list, the right list holds the edited list
// in order; the user moves columns across, reorders the right list by dragging, marks ORDER BY
// columns descending and adds columns outside the select list through the column selection
// dialog. The dialog only rearranges the two lists the caller hands in; the caller writes the
// edited list after OK.
//
// Owner: its caller, which runs it modally and kills it. The two lists and the logical view are
// counted for the dialog's life; the agent is the caller's. Invariants: line n of the left list
// shows viewColumns_ item n and line n of the right list orderedColumns_ item n.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tErdAgent;
class tListBox;
class tLogView;
class tPushButton;
class tSortableListBox;
class tViewElemOrderList;
struct tListMove;

class tOrderDialog : public tDialog {
 public:
  static constexpr uint16_t kOrderHelpTopic = 2100;
  static constexpr uint16_t kGroupHelpTopic = 2170;

  tOrderDialog(tWindow* parent, const tStr& caption, const tStr& labelSuffix, tViewElemOrderList* ordered,
               tViewElemOrderList* viewColumns, tErdAgent* agent, tLogView* view, bool descendingAllowed);
  ~tOrderDialog() override;

  bool UpdateButtons(tClassX* sender = nullptr, int32_t value = 0);
  bool OnAdd(tClassX* sender, int32_t value);
  bool OnRemove(tClassX* sender, int32_t value);
  bool OnDescending(tClassX* sender, int32_t value);
  bool OnOtherColumns(tClassX* sender, int32_t value);
  bool OnOk(tClassX* sender, int32_t value);
  void OnMoved(tSortableListBox* list, tListMove& move);

  // The controls, for tests; the Descending box is null when descending is not allowed.
  tListBox* GetViewList() const { return viewList_; }
  tSortableListBox* GetOrderedList() const { return orderedList_; }
  tPushButton* GetAddButton() const { return addButton_; }
  tPushButton* GetRemoveButton() const { return removeButton_; }
  tCheckBox* GetDescendingBox() const { return descending_; }
  tPushButton* GetOtherColumnsButton() const { return otherColumns_; }

 private:
  tViewElemOrderList* viewColumns_;     // counted
  tViewElemOrderList* orderedColumns_;  // counted
  bool descendingAllowed_ = false;
  tErdAgent* agent_;  // the caller's
  tLogView* view_;    // counted

  tListBox* viewList_ = nullptr;  // child windows, owned by the dialog
  tSortableListBox* orderedList_ = nullptr;
  tPushButton* addButton_ = nullptr;
  tPushButton* removeButton_ = nullptr;
  tCheckBox* descending_ = nullptr;
  tPushButton* otherColumns_ = nullptr;
};
