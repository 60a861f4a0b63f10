#pragma once
// The select dialogs of the dialog kit: one text chosen from a list, several chosen, and a list
// put in a new order. tSelectDialog is the dialog behind all of them: a list (single, multiple
// or reorderable) with a column of buttons at its right; a test answers it through the modal-run
// seam (tModalScripts), selecting or moving entries and pressing a button.

#include <cstdint>
#include <vector>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/dialog.h"

class tListBox;
class tPushButton;
class tSortableListBox;
struct tListMove;

// Owner: its maker. Button j (1-based) ends the dialog with result j; a selection change ends it
// with -1, a double click in a single-selection list with -2. Invariant: in the reorderable kind
// order_ holds, for each list position, the position at which its entry was added.
class tSelectDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 1080001;
  enum tKind : int32_t { kSingle = 0, kMultiple = 1, kReorder = 2 };

  // Lines and width in list lines and characters; captions end in their separator ("OK@").
  tSelectDialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tKind kind, bool sorted,
                const tStr& buttonCaptions, int32_t defaultButton);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tListBox* GetListBox() const { return list_; }
  void AddTexts(tCollect* texts);  // a collection of tStringX
  int32_t GetItemCount() const;
  tString GetItemText(int32_t position) const;  // the text shown at a 1-based list position
  void SetSelected(int32_t position, bool selected);
  bool IsSelected(int32_t position) const;
  // Moves the entry at a list position to another one (the reorderable kind); it stays selected.
  void MoveItem(int32_t from, int32_t to);
  const tNumList& GetOrder() const { return order_; }
  int32_t GetCurrent() const;  // the selected position, 0 when none
  tRect GetListArea() const { return listArea_; }
  tPushButton* GetButton(int32_t number) const;

  bool OnButton(tClassX*, int32_t value);
  bool OnSelection(tClassX*, int32_t);
  bool OnListDoubleClick(tClassX*, int32_t);
  void OnListMove(tSortableListBox* list, tListMove& move);

 private:
  tKind kind_;
  tListBox* list_ = nullptr;  // counted
  tNumList order_{false};
  std::vector<tPushButton*> buttons_;  // not counted: children
  tRect listArea_;
};

// One text from a null-terminated array: its index (from 1), 0 when cancelled.
int32_t select_from_texts(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                          const char* const* texts, int32_t initial, bool sorted, bool withCancel);
int32_t select_from_list(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tStringList* texts,
                         int32_t initial, bool sorted, bool withCancel);
// Runs a multiple-selection dialog whose buttons 3, 4 and 5 are Select All, UnSelect All and
// Invert: those buttons and a selection change act on the list and run it again, anything else
// ends it. Answers the ending result, 0 when the dialog is or becomes dead.
int32_t run_with_selection_buttons(tSelectDialog* dialog);
// The multiple-selection dialog run until it ends; handed to the caller (one reference) unless
// cancelled, else null.
tSelectDialog* run_multi_select_dialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                                       tCollect* texts, int32_t initial, bool sorted);
// Runs the multiple-selection dialog unsorted; on OK appends the 1-based position of every
// selected entry to the list and answers true.
bool select_several(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tCollect* texts,
                    tNumList& selected, int32_t initial);
// Runs the reorderable dialog; on OK (or a double click) the order list receives, for each list
// position, the position at which its entry was added, and the answer is the selected position;
// 0 when cancelled, the order then left as it was.
int32_t select_from_sortable_list(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                                  tCollect* texts, tNumList& order, int32_t initial);
