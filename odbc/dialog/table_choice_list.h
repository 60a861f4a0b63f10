#pragma once
// The table pick list that the reverse-engineering dialogs share: a list of table names under a
// two-column header (the name, and a star under "In Model" for a table the model already has),
// the buttons "Select All", "Select 'In Model'" and "UnSelect All", a filter line that narrows
// the list to the names matching a pattern, and a status text that counts the lines shown and
// the tables chosen.
//
// What a filter does to the choice: the choice belongs to the tables, not to the lines on show.
// A line the filter hides keeps its choice, is handed back with the others and counts for the
// caller's rules (the options dialog's "tables selected"); the status text says how many chosen
// tables are hidden, so nothing chosen is lost or kept out of sight silently. The three buttons
// act on the lines on show only: a user changes what they see and nothing else.
//
// The pattern: compared without regard to case with the whole name, and with the name after its
// owner prefix; "*" stands for any run of characters and "?" for one; a pattern without either
// matches the names that contain it; an empty pattern shows every line.
//
// Type-ahead: letters typed into the list move its caret (and the view) to the next line on
// show that begins with them; Space chooses or drops the caret's line.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/handler.h"

class tDialog;
class tEditLine;
class tHeaderList;
class tMultiListBox;
class tPushButton;
class tTextBox;
class tWindow;

// The lines of a pick list without its window. Invariants: shown_ holds, in row order, the
// indexes of the rows that match pattern_; every row's upper field is its name upper-cased.
class tTableChoiceRows {
 public:
  // The mark of a table the model already has (a line with the "In Model" star); 0 otherwise.
  static constexpr int32_t kMarkInModel = 2;

  struct tRow {
    std::string name;
    std::string upper;  // the name upper-cased, for the pattern and type-ahead
    int32_t mark = 0;   // 2: the table is in the model; 0: it is not
    bool chosen = false;
  };

  // Replaces the rows, none chosen; marks go with names by position (a missing mark is 0).
  // Sorted (stable, byte order) when sort is set, else in the order given. The pattern stays.
  void Assign(std::vector<std::string> names, const std::vector<int32_t>& marks, bool sort);
  void SetPattern(std::string_view pattern);
  const std::string& GetPattern() const { return pattern_; }

  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  const tRow& Row(int32_t index) const { return rows_[static_cast<size_t>(index)]; }
  const std::vector<int32_t>& Shown() const { return shown_; }

  void Choose(int32_t index, bool on) { rows_[static_cast<size_t>(index)].chosen = on; }
  // The buttons: every line on show chosen or dropped; exactly the starred lines on show chosen.
  void ChooseShown(bool on);
  void ChooseShownInModel();

  int32_t ChosenCount() const;
  int32_t HiddenChosenCount() const;
  // Every chosen row, shown or hidden, in row order: its name and its mark.
  void GetChosen(std::vector<std::string>& names, std::vector<int32_t>& marks) const;

  // The line of the list: the name, a tab and "*" when the table is in the model.
  static std::string LineText(const tRow& row);
  // Whether the name (upper-cased) matches the pattern (upper-cased) as described above.
  static bool Matches(std::string_view upperPattern, std::string_view upperName);

 private:
  void Refilter();

  std::vector<tRow> rows_;
  std::vector<int32_t> shown_;
  std::string pattern_;       // as typed
  std::string upperPattern_;  // upper-cased
};

// Where the controls stand, in dialog units, relative to the parent the pick list is made in
// (the dialog or one of its group boxes).
struct tChoiceListPlaces {
  tRect list;  // the header with the list under it
  tRect filterLabel;
  tRect filterEdit;
  tRect selectAll;
  tRect selectInModel;
  tRect unselectAll;
  tRect status;
};

// Owner: its dialog, which holds it counted and calls Cleanup from its own; the controls are the
// dialog's windows, bound to this as their handler target until Cleanup. The list window holds
// exactly the rows on show, line n standing for rows_.Shown()[n - 1].
class tTableChoiceList : public tClassX {
 public:
  // Makes the controls. namesTitle and namesWidth: the first column's title and width in
  // average characters ("In Model" follows, 21 wide).
  tTableChoiceList(tDialog* dialog, tWindow* parent, const tChoiceListPlaces& places, const tStr& namesTitle,
                   int32_t namesWidth);
  ~tTableChoiceList() override;
  void Cleanup();

  // New lines (nothing chosen); see tTableChoiceRows::Assign.
  void SetLines(std::vector<std::string> names, const std::vector<int32_t>& marks, bool sort);
  // The filter line's text; the list follows it as when the user types it.
  void SetPattern(const tStr& pattern);
  // Runs after every change of the choice the user makes (clicks, keys, buttons).
  void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  const tTableChoiceRows& Rows() const { return rows_; }
  bool AnyChosen() const { return rows_.ChosenCount() > 0; }
  void GetChosen(std::vector<std::string>& names, std::vector<int32_t>& marks) const {
    rows_.GetChosen(names, marks);
  }

  // Handlers of the controls.
  bool OnSelectAll(tClassX*, int32_t);
  bool OnSelectInModel(tClassX*, int32_t);
  bool OnUnselectAll(tClassX*, int32_t);
  bool OnFilterChanged(tClassX*, int32_t);
  bool OnListSelection(tClassX*, int32_t);
  // Space on the list's caret line: chooses or drops it.
  void ToggleCaretLine();

  tMultiListBox* GetList() const { return list_; }
  tHeaderList* GetHeader() const { return header_; }
  tEditLine* GetFilter() const { return filter_; }
  tTextBox* GetStatus() const { return status_; }
  tPushButton* GetSelectAllButton() const { return selectAll_; }
  tPushButton* GetSelectInModelButton() const { return selectInModel_; }
  tPushButton* GetUnselectAllButton() const { return unselectAll_; }
  tTmpStr StatusText() const;

 private:
  void ShowLines();   // the list window from the rows on show, with their choice
  void ShowChoice();  // the window's selection from the rows
  void ReadChoice();  // the rows' choice from the window's selection
  void ShowStatus();
  void Changed();

  tTableChoiceRows rows_;
  tDialog* dialog_;                // not counted: the owner
  tMultiListBox* list_ = nullptr;  // counted
  tHeaderList* header_ = nullptr;  // a child window of the parent
  tEditLine* filter_ = nullptr;    // a child window of the parent
  tTextBox* status_ = nullptr;     // a child window of the parent
  tPushButton* selectAll_ = nullptr;
  tPushButton* selectInModel_ = nullptr;
  tPushButton* unselectAll_ = nullptr;
  std::function<void()> changed_;
  bool showing_ = false;  // while the window is refilled, its notices are not the user's
};
