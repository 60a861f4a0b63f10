#pragma once
// The select dialogs of the dialog kit: several entries chosen from a list, and a list put in
// a new order. tSelectDialog is the dialog behind both; a test answers it through the modal-run
// seam (tModalScripts), selecting or moving entries and accepting.

#include <cstdint>
#include <vector>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/dialog.h"

class tSelectDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 1080001;
  enum tKind : int32_t { kSingle = 0, kMultiple = 1, kReorder = 2 };

  // Lines and width in list lines and characters; the texts are copied.
  tSelectDialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tKind kind,
                tStringList* texts, int32_t initial);
  int32_t ClassId() const override { return kClassId; }
  bool HandleEvent(tEvent* event) override;

  int32_t GetItemCount() const { return static_cast<int32_t>(order_.size()); }
  // The text shown at a 1-based list position.
  tString GetItemText(int32_t position) const;
  void SetSelected(int32_t position, bool selected);
  bool IsSelected(int32_t position) const;
  // Moves the entry at a list position to another one (the reorderable kind).
  void MoveItem(int32_t from, int32_t to);
  // For each list position, the position at which its entry was added.
  const std::vector<int32_t>& GetOrder() const { return order_; }
  int32_t GetCurrent() const { return current_; }
  void SetCurrent(int32_t position) { current_ = position; }
  tRect GetListArea() const { return listArea_; }

 private:
  void FillList();
  HWND list_ = nullptr;
  tKind kind_;
  std::vector<tString> texts_;  // in the order added
  std::vector<int32_t> order_;
  std::vector<bool> selected_;  // by list position
  int32_t current_ = 0;
  bool filling_ = false;  // the dialog itself changes the list
  tRect listArea_;
};

// Runs the multiple-selection dialog unsorted; on OK appends the 1-based position of every
// selected entry to the list and answers true.
bool select_several(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tStringList* texts,
                    tNumList& selected, int32_t initial);
// Runs the reorderable dialog; on OK (or a double click) the order list receives, for each list
// position, the position at which its entry was added, and the answer is the selected position
// (at least 1); 0 when cancelled, the order then left as it was.
int32_t select_from_sortable_list(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                                  tStringList* texts, tNumList& order, int32_t initial);
