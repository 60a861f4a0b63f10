/*
 * Shows table names with their choice and a filter, and keeps that data in rows apart from the
 * window. New lines, filters and buttons change the rows first, which are then copied to the list
 * window; clicks and Space change the window first and are read back into the rows. Line n of the
 * window stands for shown_[n - 1], so after a refilter the window must be refilled before its
 * selection is read. The user's changes of the choice end in Changed, which updates the status and
 * tells the dialog. Cleanup unbinds the controls but leaves the rows readable.
 */
#include "odbc/dialog/table_choice_list.h"

#include <algorithm>
#include <utility>

#include "gui/button.h"
#include "gui/clock.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/key_stroke.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kMarkInModel = tTableChoiceRows::kMarkInModel;
constexpr const char* kInModelTitle = "In Model";
constexpr int32_t kInModelWidth = 21;

// The number of bytes of the UTF-8 character that begins with the byte.
size_t utf8_length(unsigned char lead) {
  // Covers ASCII and also stray continuation bytes (0x80 to 0xBF), so the result is at least 1 and
  // the matcher moves on even in malformed text. A lead byte of 0xC3 gives 2.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The glob match of "*" and "?" (one character, not one byte), iterative: on a mismatch the
// last "*" takes one character more.
bool glob_matches(std::string_view pattern, std::string_view text) {
  // Take "T_1*0" against "T_1200": the star stands for nothing at first, "2" is not "0", so the
  // star takes the "2". The next "0" fits but text is left over, so the star takes that one too,
  // and the last "0" ends both: a match.
  size_t p = 0;
  size_t t = 0;
  size_t starAt = std::string_view::npos;
  size_t resumeAt = 0;
  while (t < text.size()) {
    // Tested before the literal comparison, or a star in the text would match this one as a plain
    // character. A later star replaces an earlier one, which need not be tried again.
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = t;
      continue;
    }
    if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      // This may step past the end when the last character is cut short; the loop's test allows
      // for that.
      t += utf8_length(static_cast<unsigned char>(text[t]));
      continue;
    }
    if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
      continue;
    }
    // There is no star to stretch, so the first mismatch decides.
    if (starAt == std::string_view::npos) return false;
    p = starAt + 1;
    // resumeAt does not exceed t here, so the byte read lies inside the text.
    resumeAt += utf8_length(static_cast<unsigned char>(text[resumeAt]));
    t = resumeAt;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up: trailing stars may stand for nothing, so "T_*" matches "T_", but any
  // other leftover means no match.
  return p == pattern.size();
}

// The list of the pick list: multiple selection where a click chooses or drops a line, with
// type-ahead that moves the caret without touching the choice, and Space on the caret's line.
class tChoiceListBox : public tMultiListBox {
 public:
  tChoiceListBox(const tRect& area, tWindow* parent, tTableChoiceList* owner)
      : tMultiListBox(area, parent, false, true, false, true, false), owner_(owner) {}

  // Called when the owner lets go of the window; Space and type-ahead then change nothing.
  void Forget() { owner_ = nullptr; }

  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override {
    const uint32_t character = key.GetChar();
    // Keys with Ctrl or Alt go on to the base class, so they do not end up in the typed text.
    const bool plain = (key.GetCode() & (tKeyStroke::kControl | tKeyStroke::kAlt)) == 0;
    if (plain && character == ' ') {
      if (owner_ != nullptr) owner_->ToggleCaretLine();
      // Handled even without an owner, so that the base class does not act on Space as well.
      return true;
    }
    if (plain && character > ' ' && character != 127) {
      TypeAhead(character);
      return true;
    }
    return tMultiListBox::OnKeyDown(key, event);
  }

 private:
  // The typed text grows while the keys come within the pause; the caret goes to the first line
  // from it on (wrapping) that begins with the text; the same letter again steps to the next.
  void TypeAhead(uint32_t character) {
    const uint32_t now = gui_clock_now();
    // The subtraction is unsigned, so the pause is measured correctly across a wrap of the clock.
    if (now - typedAt_ > kTypeAheadPause) typed_.clear();
    std::string letter;
    utf8_encode(static_cast<char32_t>(character), letter);
    // Upper-cased like the rows' upper field, which Find compares with.
    letter = text_upper(letter);
    const int32_t caret = std::max(GetCaretIndex(), 1);
    int32_t found = 0;
    // The longer text is sought from the caret's own line, which may stay the answer. A repeated
    // single letter skips this: after "A", another "A" steps to the next line with A instead of
    // seeking "AA".
    if (!(typed_ == letter)) found = Find(typed_ + letter, caret);
    if (found > 0) {
      typed_ += letter;
    } else if (typed_.empty() || typed_ == letter) {
      // A first letter, or the same letter again: the next line that begins with it.
      found = Find(letter, typed_.empty() ? caret : caret % std::max(GetCount(), 1) + 1);
      if (found > 0) typed_ = letter;
    }
    // A miss restarts the pause too.
    typedAt_ = now;
    if (found <= 0) return;
    SetCaretIndex(found);
    // Into view: the line becomes the top one when it is outside the lines shown.
    const int32_t top = GetTopIndex() + 1;
    const int32_t height = std::max(GetItemHeight(), 1);
    const int32_t visible = std::max(GetLocalArea().height / height, 1);
    if (found < top || found >= top + visible)
      SendMessageA(GetHandle(), LB_SETTOPINDEX, static_cast<WPARAM>(found - 1), 0);
  }

  // The first line from `from` on (wrapping) whose name begins with the upper-cased text.
  int32_t Find(const std::string& upperText, int32_t from) {
    // Lines count from 1, so 0 means that none was found.
    if (owner_ == nullptr) return 0;
    const tTableChoiceRows& rows = owner_->Rows();
    const std::vector<int32_t>& shown = rows.Shown();
    // An empty list skips the loop, and with it the division by count.
    const int32_t count = static_cast<int32_t>(shown.size());
    for (int32_t step = 0; step < count; ++step) {
      const int32_t line = (from - 1 + step) % count + 1;
      // The whole name counts, owner prefix included: SCOTT.EMP answers to S, not to E.
      const std::string& upper = rows.Row(shown[static_cast<size_t>(line - 1)]).upper;
      if (upper.compare(0, upperText.size(), upperText) == 0) return line;
    }
    return 0;
  }

  tTableChoiceList* owner_;  // not counted: the owner outlives the window's use of it
  // Upper-cased, and extended only by letters that led to a line.
  std::string typed_;
  uint32_t typedAt_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// tTableChoiceRows

void tTableChoiceRows::Assign(std::vector<std::string> names, const std::vector<int32_t>& marks, bool sort) {
  // The old choice goes with the old rows.
  rows_.clear();
  rows_.reserve(names.size());
  for (size_t index = 0; index < names.size(); ++index) {
    tRow row;
    // Taken before the name is moved out of the vector on the next line.
    row.upper = text_upper(names[index]);
    row.name = std::move(names[index]);
    // A mark other than kMarkInModel becomes 0, like a missing one.
    row.mark = index < marks.size() && marks[index] == kMarkInModel ? kMarkInModel : 0;
    rows_.push_back(std::move(row));
  }
  if (sort)
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const tRow& a, const tRow& b) { return a.name < b.name; });
  // Until this runs, shown_ still holds indexes of the old rows.
  Refilter();
}

void tTableChoiceRows::SetPattern(std::string_view pattern) {
  if (pattern == pattern_) return;
  pattern_ = std::string(pattern);
  // Upper-cased once here instead of once for each row.
  upperPattern_ = text_upper(pattern_);
  Refilter();
}

bool tTableChoiceRows::Matches(std::string_view upperPattern, std::string_view upperName) {
  if (upperPattern.empty()) return true;
  // Without a wildcard, "EMP" finds SCOTT.EMP as a part of the name, so the prefix needs no step
  // of its own.
  if (upperPattern.find_first_of("*?") == std::string_view::npos)
    return upperName.find(upperPattern) != std::string_view::npos;
  if (glob_matches(upperPattern, upperName)) return true;
  // "T_1*" finds OWNER.T_10 as well: the owner prefix of "<ALL>" is not part of the table's name.
  const size_t dot = upperName.find('.');
  // The split is at the first dot: A.B.C is tried again as B.C.
  return dot != std::string_view::npos && glob_matches(upperPattern, upperName.substr(dot + 1));
}

// Rebuilds the indexes alone, so a row's choice survives any filter; counting upwards keeps the
// lines in row order.
void tTableChoiceRows::Refilter() {
  shown_.clear();
  shown_.reserve(rows_.size());
  for (int32_t index = 0; index < Count(); ++index)
    if (Matches(upperPattern_, rows_[static_cast<size_t>(index)].upper)) shown_.push_back(index);
}

void tTableChoiceRows::ChooseShown(bool on) {
  for (const int32_t index : shown_) Choose(index, on);
}

void tTableChoiceRows::ChooseShownInModel() {
  // Sets both ways: a chosen line on show without the star is dropped, while a hidden one keeps
  // its choice.
  for (const int32_t index : shown_) Choose(index, Row(index).mark == kMarkInModel);
}

int32_t tTableChoiceRows::ChosenCount() const {
  return static_cast<int32_t>(
      std::count_if(rows_.begin(), rows_.end(), [](const tRow& row) { return row.chosen; }));
}

int32_t tTableChoiceRows::HiddenChosenCount() const {
  int32_t shownChosen = 0;
  for (const int32_t index : shown_) shownChosen += Row(index).chosen ? 1 : 0;
  // With 5 chosen and 3 of them on show, 2 are hidden. This holds because shown_ has no row twice.
  return ChosenCount() - shownChosen;
}

void tTableChoiceRows::GetChosen(std::vector<std::string>& names, std::vector<int32_t>& marks) const {
  // Appends without clearing, so a name and its mark share a position as long as the caller's two
  // lists start equally long.
  for (const tRow& row : rows_) {
    if (!row.chosen) continue;
    names.push_back(row.name);
    marks.push_back(row.mark);
  }
}

std::string tTableChoiceRows::LineText(const tRow& row) {
  // The tab stands in both cases, as it separates the two columns.
  return row.name + (row.mark == kMarkInModel ? "\t*" : "\t");
}

// ---------------------------------------------------------------------------------------------
// tTableChoiceList

tTableChoiceList::tTableChoiceList(tDialog* dialog, tWindow* parent, const tChoiceListPlaces& places,
                                   const tStr& namesTitle, int32_t namesWidth)
    : dialog_(dialog) {
  const auto area = [dialog](const tRect& units) { return dialog->DialogUnitsRectToArea(units); };
  const auto button = [&](const tRect& units, const char* text, tHandler handler) {
    auto* made = new tPushButton(area(units), parent);
    made->SetText(tStr(text));
    made->SetHandler(this, handler, 0);
    return made;
  };
  // Made before the header, which receives it. The cast in Cleanup relies on this exact type.
  list_ = new tChoiceListBox(tRect{0, 0, 10, 10}, dialog, this);
  // Given back in Cleanup.
  list_->AddRef();
  header_ = new tHeaderList(area(places.list), parent, list_, nullptr);
  header_->AddColumn(namesTitle, namesWidth);
  header_->AddColumn(tStr(kInModelTitle), kInModelWidth);
  header_->SyncColumns(false);
  header_->Show();
  list_->SetHandlers(this, make_handler(&tTableChoiceList::OnListSelection), nullptr, 0);

  // The label before its edit, so that its mnemonic reaches the edit.
  auto* label = new tTextBox(area(places.filterLabel), parent);
  label->SetText(tResStr(IDS_PICK_FILTER_LABEL));
  filter_ = new tEditLine(area(places.filterEdit), parent);
  filter_->SetChangeHandler(this, make_handler(&tTableChoiceList::OnFilterChanged), 0);

  selectAll_ = button(places.selectAll, "Select All", make_handler(&tTableChoiceList::OnSelectAll));
  selectInModel_ =
      button(places.selectInModel, "Select 'In Model'", make_handler(&tTableChoiceList::OnSelectInModel));
  unselectAll_ = button(places.unselectAll, "UnSelect All", make_handler(&tTableChoiceList::OnUnselectAll));
  status_ = new tTextBox(area(places.status), parent);
  ShowStatus();
}

tTableChoiceList::~tTableChoiceList() {
  // After an earlier Cleanup this finds null pointers and has nothing left to unbind.
  Cleanup();
}

void tTableChoiceList::Cleanup() {
  if (list_ != nullptr) {
    // The list window holds a plain pointer to this object, so it must be cut before the two part.
    static_cast<tChoiceListBox*>(list_)->Forget();
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
    list_ = nullptr;
  }
  for (tPushButton* made : {selectAll_, selectInModel_, unselectAll_})
    if (made != nullptr) made->SetHandler(nullptr, nullptr, 0);
  if (filter_ != nullptr) filter_->SetChangeHandler(nullptr, nullptr, 0);
  selectAll_ = selectInModel_ = unselectAll_ = nullptr;
  filter_ = nullptr;
  status_ = nullptr;
  header_ = nullptr;
  // Drops whatever the handler captured. rows_ stays, so GetChosen still answers.
  changed_ = nullptr;
}

void tTableChoiceList::SetLines(std::vector<std::string> names, const std::vector<int32_t>& marks,
                                bool sort) {
  // The rows come first, as the window and the status are built from them. The change handler is
  // not run, so the caller must update what depends on the choice.
  rows_.Assign(std::move(names), marks, sort);
  ShowLines();
  ShowStatus();
}

void tTableChoiceList::SetPattern(const tStr& pattern) {
  if (filter_ != nullptr) filter_->SetText(pattern);
  // The edit tells of its change; without the window the rows follow here.
  if (!(rows_.GetPattern() == pattern.Str())) {
    rows_.SetPattern(pattern.Str());
    ShowLines();
    ShowStatus();
  }
}

void tTableChoiceList::ShowLines() {
  if (list_ == nullptr) return;
  // While this is set, OnListSelection ignores notices; otherwise a half-filled window could be
  // read back and wipe the rows' choice.
  showing_ = true;
  list_->SetRedraw(false);
  list_->Clear();
  for (const int32_t index : rows_.Shown())
    list_->AddString(tStr(tTableChoiceRows::LineText(rows_.Row(index)).c_str()));
  // Comes after the lines are added, since a selection needs lines to rest on.
  ShowChoice();
  list_->SetRedraw(true);
  showing_ = false;
}

void tTableChoiceList::ShowChoice() {
  if (list_ == nullptr) return;
  const std::vector<int32_t>& shown = rows_.Shown();
  // In runs: one message for each run of chosen lines.
  list_->SelectAll(false);
  const int32_t count = static_cast<int32_t>(shown.size());
  for (int32_t line = 1; line <= count;) {
    if (!rows_.Row(shown[static_cast<size_t>(line - 1)]).chosen) {
      ++line;
      continue;
    }
    // The variable counts from 1, so shown[last] is the line after it.
    int32_t last = line;
    while (last < count && rows_.Row(shown[static_cast<size_t>(last)]).chosen) ++last;
    list_->SelectRange(line, last, true);
    line = last + 1;
  }
}

void tTableChoiceList::ReadChoice() {
  if (list_ == nullptr) return;
  // Rows outside this list are not written, which is how hidden tables keep their choice.
  const std::vector<int32_t>& shown = rows_.Shown();
  for (size_t line = 0; line < shown.size(); ++line)
    rows_.Choose(shown[line], list_->IsSelected(static_cast<int32_t>(line) + 1));
}

tTmpStr tTableChoiceList::StatusText() const {
  tString text;
  const int32_t hidden = rows_.HiddenChosenCount();
  if (hidden > 0)
    format_res_string(text, IDS_PICK_CHOSEN_HIDDEN, static_cast<long>(rows_.ChosenCount()),
                      static_cast<long>(hidden));
  else
    format_res_string(text, IDS_PICK_CHOSEN, static_cast<long>(rows_.ChosenCount()));
  return tTmpStr(text);
}

void tTableChoiceList::ShowStatus() {
  if (status_ != nullptr) status_->SetText(StatusText());
}

void tTableChoiceList::Changed() {
  // The handler runs when rows and status already agree, so it can ask AnyChosen.
  ShowStatus();
  if (changed_) changed_();
}

bool tTableChoiceList::OnSelectAll(tClassX*, int32_t) {
  // The rows change first because ShowChoice copies them to the window; the other way round it
  // would show the old choice.
  rows_.ChooseShown(true);
  ShowChoice();
  Changed();
  return true;
}

bool tTableChoiceList::OnSelectInModel(tClassX*, int32_t) {
  rows_.ChooseShownInModel();
  ShowChoice();
  Changed();
  return true;
}

bool tTableChoiceList::OnUnselectAll(tClassX*, int32_t) {
  // Chosen tables that the filter hides stay chosen, so AnyChosen can still be true afterwards.
  rows_.ChooseShown(false);
  ShowChoice();
  Changed();
  return true;
}

bool tTableChoiceList::OnFilterChanged(tClassX*, int32_t) {
  // Null once Cleanup has run.
  if (filter_ == nullptr) return true;
  const tString pattern = filter_->GetText();
  // A notice that brings no new pattern does not refill the window.
  if (rows_.GetPattern() == pattern.Str()) return true;
  rows_.SetPattern(pattern.Str());
  ShowLines();
  // A filter changes how many chosen tables are hidden but not which are chosen, so the change
  // handler is not run.
  ShowStatus();
  return true;
}

bool tTableChoiceList::OnListSelection(tClassX*, int32_t) {
  if (showing_) return true;
  ReadChoice();
  Changed();
  return true;
}

void tTableChoiceList::ToggleCaretLine() {
  if (list_ == nullptr) return;
  const int32_t caret = list_->GetCaretIndex();
  // In an empty list, or without a caret line, there is nothing to toggle.
  if (caret < 1 || caret > list_->GetCount()) return;
  // The window flips first, because ReadChoice copies from it to the rows.
  list_->SetItemSelected(caret, !list_->IsSelected(caret));
  ReadChoice();
  Changed();
}
