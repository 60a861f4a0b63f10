/*
 * Serves record grids from memory and logs most of the editing, sorting and moving calls they
 * make. Record numbers sit in display order in one vector, and a map built from it gives each
 * record's position; stepping, validity and scroll answers all come from that pair, so the map is
 * rebuilt whenever the vector changes. Records and fields count from 1, positions from 0, and -1
 * stands for no record. Editing takes two states, the browser being edited and whether its cell
 * editor is open, and both must hold for a field to count as being edited.
 */
#pragma once
// A data source of the tests' own behind the record grids: titled fields with widths, records
// held in memory that can be deleted, values the editor refuses, marked cells, a sort that
// flips its direction, and a record of the calls the grids make.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/browser/browser.h"
#include "gui/painter.h"

class tMemoryBrowserClient : public tBrowserClient {
 public:
  // The three widths answer GetTitleSize, GetCellSize and GetColumnSize in that order, each with a
  // height of 0.
  struct tField {
    std::string name;
    std::string title;
    int32_t width = 60;     // the title and column width
    int32_t smallest = 20;  // a resize below it hides the field
    int32_t largest = 400;
  };

  // Records 1..recordCount; the value of a cell is "r<record>c<field>" unless set.
  tMemoryBrowserClient(std::vector<tField> fields, int32_t recordCount) : fields_(std::move(fields)) {
    // The count must not be negative, as the cast would turn -1 into a huge size and reserve would
    // throw. Zero gives an empty source.
    order_.reserve(static_cast<size_t>(recordCount));
    for (int32_t r = 1; r <= recordCount; ++r) order_.push_back(r);
    Reindex();
  }

  // What the grids asked, in order (PositionChanged, EndCellEdit, BeginCellEdit, SortOnField,
  // SearchByTyping, RemoveRecord ...), when recording is on.
  std::vector<std::string> calls;
  bool recording = true;
  // A refused store leaves the editor open; discarding still succeeds.
  bool refuseValues = false;                     // EndCellEdit storing a value answers false
  std::set<std::pair<int32_t, int32_t>> marked;  // (record, field)
  int32_t rowHeight = 0;

  // The calls whose text starts with the prefix.
  std::vector<std::string> CallsOf(const std::string& prefix) const {
    std::vector<std::string> found;
    // Searching back from position 0 matches only at the start of the text. "BeginCellEdit 1" also
    // finds "BeginCellEdit 12 3", so end the prefix with a space to pick out record 1.
    for (const std::string& call : calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  void Forget() { calls.clear(); }
  // Keyed by record number, not position, so a value stays with its record when others are
  // removed.
  void SetValue(int32_t record, int32_t field, const std::string& value) { values_[{record, field}] = value; }
  // Sets the state alone: nothing is logged and no title is redrawn, unlike SortOnField.
  void SetSort(int32_t field, bool descending) {
    sortField_ = field;
    sortDescending_ = descending;
  }
  // The field must exist, since the index is not checked here; field 1 is fields_[0].
  void RenameField(int32_t field, const std::string& name) {
    fields_[static_cast<size_t>(field - 1)].name = name;
  }
  tBrowser* EditingBrowser() const { return editing_; }
  bool EditorOpen() const { return editorOpen_; }

  int32_t GetRecordCount() override { return static_cast<int32_t>(order_.size()); }
  int32_t GetFirstRecord() override { return order_.empty() ? -1 : order_.front(); }
  int32_t GetLastRecord() override { return order_.empty() ? -1 : order_.back(); }
  int32_t GetNextRecord(int32_t record, int32_t steps) override { return Step(record, steps); }
  int32_t GetPreviousRecord(int32_t record, int32_t steps) override { return Step(record, -steps); }
  bool IsValidRecord(int32_t record) override { return index_.count(record) != 0; }
  int32_t NewRecord() override {
    // One above the highest number, not the count: with 1 and 3 left, the count plus one would
    // repeat 3, while this gives 4.
    const int32_t record = order_.empty() ? 1 : *std::max_element(order_.begin(), order_.end()) + 1;
    order_.push_back(record);
    Reindex();
    Record("NewRecord " + std::to_string(record));
    return record;
  }
  bool RemoveRecord(int32_t record) override {
    // Logged before the lookup, so an attempt on an unknown record shows up too.
    Record("RemoveRecord " + std::to_string(record));
    auto found = std::find(order_.begin(), order_.end(), record);
    if (found == order_.end()) return false;
    order_.erase(found);
    // Positions must be current before the browsers are repositioned. Removing 2 from 1, 2, 3
    // moves record 3 from position 2 to 1.
    Reindex();
    RepositionBrowsers(false);
    return true;
  }
  int32_t GetFieldCount() override { return static_cast<int32_t>(fields_.size()); }
  int32_t GetRowHeight(tBrowser*) override { return rowHeight; }
  int32_t GetTitleHeight(tBrowser*) override { return 0; }
  tString GetFieldTitle(int32_t field) override { return Field(field) ? Field(field)->title.c_str() : ""; }
  tString GetFieldName(int32_t field) override { return Field(field) ? Field(field)->name.c_str() : ""; }
  tArea GetTitleSize(int32_t field, tBrowser*) override {
    return {Field(field) ? Field(field)->width : 40, 0};
  }
  tArea GetCellSize(int32_t field, tBrowser*) override {
    return {Field(field) ? Field(field)->smallest : 20, 0};
  }
  tArea GetColumnSize(int32_t field, tBrowser*) override {
    return {Field(field) ? Field(field)->largest : 400, 0};
  }
  void DrawCell(int32_t record, int32_t field, const tRect& textArea, tBrowser*, tWindow*,
                tPainter* painter) override {
    const std::string text = Value(record, field);
    painter->DrawText(text.c_str(), {textArea.x, textArea.y + 1}, false);
  }
  bool CanEditCell(int32_t, int32_t) override { return true; }
  bool IsCellMarked(int32_t record, int32_t field) override { return marked.count({record, field}) != 0; }
  bool BeginCellEdit(int32_t record, int32_t field, const tRect&, tBrowser*, COLORREF, int32_t) override {
    Record("BeginCellEdit " + std::to_string(record) + " " + std::to_string(field));
    editorOpen_ = true;
    return true;
  }
  bool EndCellEdit(bool discard, bool leavingRecord) override {
    Record(std::string("EndCellEdit ") + (discard ? "discard" : "store") + (leavingRecord ? " leaving" : ""));
    if (!discard && refuseValues) return false;
    editorOpen_ = false;
    return true;
  }
  // A null browser asks whether any browser is being edited.
  bool IsEditing(tBrowser* browser) override { return browser ? editing_ == browser : editing_ != nullptr; }
  bool IsEditingField(tBrowser* browser) override { return IsEditing(browser) && editorOpen_; }
  void SetEditingBrowser(tBrowser* browser) override {
    Record("SetEditingBrowser");
    // Works as a toggle: while a browser is set, the next call clears it whatever the argument, so
    // passing A and then B ends with none.
    editing_ = editing_ ? nullptr : browser;
    if (!editing_) editorOpen_ = false;
  }
  void MoveCellEditor(const tRect&) override {}
  void PositionChanged(int32_t record, int32_t field, tBrowser* browser) override {
    Record("PositionChanged " + std::to_string(record) + " " + std::to_string(field));
    tBrowserClient::PositionChanged(record, field, browser);
  }
  void GetScrollRange(int32_t& minimum, int32_t& maximum) override {
    minimum = 0;
    // The maximum is the last position; an empty source gives 0 to 0 instead of -1.
    maximum = std::max(0, GetRecordCount() - 1);
  }
  int32_t GetScrollPosition(int32_t record) override {
    auto found = index_.find(record);
    return found == index_.end() ? -1 : found->second;
  }
  int32_t GetRecordAtScroll(int32_t position) override {
    return position >= 0 && position < GetRecordCount() ? order_[static_cast<size_t>(position)] : -1;
  }
  void SearchByTyping(uint32_t character, int32_t, int32_t, tBrowser*) override {
    Record("SearchByTyping " + std::to_string(character));
  }
  void SortOnField(int32_t field, tBrowser* browser) override {
    Record("SortOnField " + std::to_string(field));
    // Kept before it is overwritten, because the redraw needs the field that was sorted until now.
    const int32_t former = sortField_;
    // The same field flips direction and another starts ascending: 2, 2, 3 from unsorted gives
    // ascending, descending, ascending.
    sortDescending_ = field == sortField_ ? !sortDescending_ : false;
    sortField_ = field;
    browser->RedrawSortTitles(former);
  }

 private:
  const tField* Field(int32_t field) const {
    return field >= 1 && field <= static_cast<int32_t>(fields_.size())
               ? &fields_[static_cast<size_t>(field - 1)]
               : nullptr;
  }
  std::string Value(int32_t record, int32_t field) const {
    auto found = values_.find({record, field});
    return found != values_.end() ? found->second
                                  : "r" + std::to_string(record) + "c" + std::to_string(field);
  }
  int32_t Step(int32_t record, int32_t steps) const {
    auto found = index_.find(record);
    if (found == index_.end()) return -1;
    // Added in 64 bits so a large step cannot overflow. With records 1 to 5, two steps from record
    // 3 go from position 2 to 4, record 5; three steps give -1, not the last record.
    const int64_t at = static_cast<int64_t>(found->second) + steps;
    return at >= 0 && at < static_cast<int64_t>(order_.size()) ? order_[static_cast<size_t>(at)] : -1;
  }
  // Must follow every change to order_, or lookups return old positions.
  void Reindex() {
    index_.clear();
    for (size_t i = 0; i < order_.size(); ++i) index_[order_[i]] = static_cast<int32_t>(i);
  }
  void Record(const std::string& call) {
    if (recording) calls.push_back(call);
  }

  std::vector<tField> fields_;
  std::vector<int32_t> order_;
  std::unordered_map<int32_t, int32_t> index_;
  std::map<std::pair<int32_t, int32_t>, std::string> values_;
  // A plain pointer that is neither retained nor released here.
  tBrowser* editing_ = nullptr;
  bool editorOpen_ = false;
};
