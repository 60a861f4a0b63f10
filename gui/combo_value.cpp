/*
 * Lets the user edit a list of code and description pairs, each kept as one list item with a tab
 * between the halves. Choosing an item fills the two edits, changing them decides which buttons
 * are enabled, and Add and Modify both store through AddPair, which also keeps the description
 * column clear of the codes. edit_code_description_list fills the dialog from a separated text,
 * runs it and hands back the text stored at acceptance.
 */
#include "gui/combo_value.h"

#include <algorithm>
#include <string>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"

namespace {

// Code and description of an item: the text before and after its first tab.
void split_item(const std::string& item, std::string& code, std::string& description) {
  // Only the first tab divides: "A", tab, "B", tab, "C" gives the code "A" and a description that
  // still holds the second tab. An item without a tab leaves both parts empty; its text is not
  // taken as a code.
  const size_t tab = item.find('\t');
  if (tab == std::string::npos) {
    code.clear();
    description.clear();
    return;
  }
  code = item.substr(0, tab);
  description = item.substr(tab + 1);
}

}  // namespace

tComboValue::tComboValue(tWindow* parent) : tDialog(tRect{49, 56, 244, 124}, parent) {
  codeLabel_ = new tTextBox(DialogUnitsToArea(7, 7, 21, 8), this);
  codeLabel_->SetText("Code:");
  auto* descriptionLabel = new tTextBox(DialogUnitsToArea(74, 7, 51, 8), this);
  descriptionLabel->SetText("Description:");
  code_ = new tEditLine(DialogUnitsToArea(7, 16, 59, 14), this);
  description_ = new tEditLine(DialogUnitsToArea(73, 16, 107, 14), this);
  list_ = new tSortableListBox(DialogUnitsToArea(7, 37, 173, 59), this);
  list_->SetTabStep(tabPosition_);
  list_->SetHandlers(this, make_handler(&tComboValue::OnListSelection), nullptr, 0);
  struct tButtonSpec {
    const char* text;
    int32_t x;
    int32_t y;
    bool (tComboValue::*handler)(tClassX*, int32_t);
  };
  // The order matters, because the code below reaches the buttons by index: 0 is Add, 1 Modify and
  // 2 Remove. GetButton counts the same buttons from 1.
  const tButtonSpec specs[5] = {{"Add", 187, 37, &tComboValue::OnAdd},
                                {"Modify", 187, 59, &tComboValue::OnModify},
                                {"Remove", 187, 82, &tComboValue::OnRemove},
                                {"Cancel", 187, 103, &tComboValue::OnCancelButton},
                                {"&OK", 130, 103, &tComboValue::OnOk}};
  for (int32_t index = 0; index < 5; ++index) {
    buttons_[index] = new tPushButton(DialogUnitsToArea(specs[index].x, specs[index].y, 50, 14), this);
    buttons_[index]->SetText(specs[index].text);
    buttons_[index]->SetHandler(this, make_handler(specs[index].handler), 0);
  }
  code_->SetChangeHandler(this, make_handler(&tComboValue::OnEditChanged), 0);
  description_->SetChangeHandler(this, make_handler(&tComboValue::OnEditChanged), 0);
  // The list and both edits start empty, so there is nothing yet to add, modify or remove.
  for (int32_t index : {0, 1, 2}) buttons_[index]->Enable(false);
}

tPushButton* tComboValue::GetButton(int32_t number) const {
  return number >= 1 && number <= 5 ? buttons_[number - 1] : nullptr;
}

void tComboValue::AddPair(const tStr& code, const tStr& description, int32_t position) {
  tString item(code);
  item += "\t";
  item += description;
  list_->AddString(item, position);
  // The column stands at least one character past the longest code. A code of 16 characters needs
  // 17 and changes nothing; one of 20 moves the column to 21. This step only widens, and narrowing
  // is left to RecomputeTab.
  if (code.Length() + 1 > tabPosition_) {
    tabPosition_ = code.Length() + 1;
    list_->SetTabStep(tabPosition_);
  }
  if (!fixedCodes_) buttons_[2]->Enable(true);
}

void tComboValue::RecomputeTab() {
  // Starting from 17 keeps the smallest width even for an empty list. Codes of 5 and 18 characters
  // give 19.
  int32_t widest = 17;
  for (int32_t position = 1; position <= list_->GetCount(); ++position) {
    std::string code;
    std::string description;
    split_item(list_->GetItemText(position).Str(), code, description);
    widest = std::max(widest, static_cast<int32_t>(code.size()) + 1);
  }
  tabPosition_ = widest;
  list_->SetTabStep(tabPosition_);
}

void tComboValue::SelectPair(int32_t position) {
  std::string code;
  std::string description;
  split_item(list_->GetItemText(position).Str(), code, description);
  // Setting the texts can call OnEditChanged, which would take the filling for typing by the user;
  // the flag makes it leave Modify disabled.
  refreshing_ = 1;
  code_->SetText(code.c_str());
  description_->SetText(description.c_str());
  refreshing_ = 0;
  // The edits now equal the item, so there is nothing to modify until the user changes one of
  // them.
  buttons_[1]->Enable(false);
}

bool tComboValue::OnListSelection(tClassX*, int32_t) {
  if (const int32_t selected = list_->GetSelection(); selected > 0) SelectPair(selected);
  return true;
}

bool tComboValue::Refuses(const tStr& code, const tStr& description) {
  // Mended: a separator inside a code or description would shift every later pair of the result.
  const std::string both = std::string(code.Str()) + description.Str();
  if (both.find(separator_) == std::string::npos) return false;
  // A tab would be invisible between quotation marks, so it is named in words.
  const std::string shown = separator_ == '\t' ? std::string("a tab") : std::string("\"") + separator_ + "\"";
  show_warning_box(("A code or description cannot hold " + shown + ", which separates the values.").c_str());
  return true;
}

bool tComboValue::OnAdd(tClassX*, int32_t) {
  const tString code = code_->GetText();
  const tString description = description_->GetText();
  // The click counts as handled even when refused, and the edits keep their text for the user to
  // correct.
  if (Refuses(code, description)) return true;
  AddPair(code, description, 0);
  // Position 0 appended the pair, so the new item's position equals the count.
  list_->SetSelection(list_->GetCount());
  return true;
}

bool tComboValue::OnModify(tClassX*, int32_t) {
  const int32_t selected = list_->GetSelection();
  if (selected == 0) return true;
  const tString code = code_->GetText();
  const tString description = description_->GetText();
  if (Refuses(code, description)) return true;
  tString item(code);
  item += "\t";
  item += description;
  // An unchanged pair is left in place, which spares the delete and insert.
  if (item == list_->GetItemText(selected)) return true;
  // The item is replaced by deleting it and inserting the new text at the same position, so the
  // order of the pairs is kept.
  list_->DeleteItem(selected);
  AddPair(code, description, selected);
  list_->SetSelection(selected);
  return true;
}

bool tComboValue::OnRemove(tClassX*, int32_t) {
  const int32_t selected = list_->GetSelection();
  if (selected == 0) return true;
  std::string code;
  std::string description;
  split_item(list_->GetItemText(selected).Str(), code, description);
  list_->DeleteItem(selected);
  // Only a code that reaches the present width can have set it, so removing a shorter one needs no
  // pass over the list. At a width of 21, a code of 20 characters triggers the pass and one of 5
  // does not.
  if (static_cast<int32_t>(code.size()) + 1 == tabPosition_) RecomputeTab();
  const int32_t count = list_->GetCount();
  if (count == 0) {
    buttons_[2]->Enable(false);
  } else {
    // The item that moved up into the gap is selected, or the new last one: removing 1 of 3
    // selects 1 again, removing 3 of 3 selects 2. SelectPair then brings the edits into line with
    // it.
    list_->SetSelection(std::min(selected, count));
    SelectPair(std::min(selected, count));
  }
  return true;
}

bool tComboValue::OnEditChanged(tClassX*, int32_t) {
  const bool empty = code_->GetTextLength() == 0 || description_->GetTextLength() == 0;
  if (empty) {
    buttons_[0]->Enable(false);
    buttons_[1]->Enable(false);
    return true;
  }
  // Fixed codes keep Add disabled even with both edits filled, while Modify stays possible, so
  // descriptions can still change.
  buttons_[0]->Enable(!fixedCodes_);
  buttons_[1]->Enable(list_->GetCount() > 0 && !refreshing_);
  return true;
}

void tComboValue::SetFixedCodes(bool fixed) {
  // Stored first, because OnEditChanged below reads it to decide about Add.
  fixedCodes_ = fixed ? 1 : 0;
  if (fixed) {
    for (int32_t index : {0, 2}) buttons_[index]->Enable(false);
    codeLabel_->Enable(false);
    code_->Enable(false);
    return;
  }
  // Add and Modify are worked out again from the present texts, so lifting the restriction does
  // not enable them over an empty edit.
  OnEditChanged(nullptr, 0);
  buttons_[2]->Enable(list_->GetCount() > 0);
  codeLabel_->Enable(true);
  code_->Enable(true);
}

bool tComboValue::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tComboValue::OnCancelButton(tClassX*, int32_t) {
  SendClose();
  return true;
}

tString tComboValue::ResultText() const {
  std::string result;
  for (int32_t position = 1; position <= list_->GetCount(); ++position) {
    std::string code;
    std::string description;
    split_item(list_->GetItemText(position).Str(), code, description);
    // Each field, the last included, is followed by the separator: with ";" the pairs A, Alpha and
    // B, Beta give "A;Alpha;B;Beta;". edit_code_description_list can therefore read the separator
    // from the end of such a text.
    result += code + separator_ + description + separator_;
  }
  return tString(result.c_str());
}

bool edit_code_description_list(tWindow* parent, const tStr& title, const tStr& pairs, tString& result,
                                bool fixedCodes) {
  tRef<tComboValue> dialog(new tComboValue(parent));
  dialog->SetText(title);
  const char separator = pairs.IsEmpty() ? '\t' : pairs.Str()[pairs.Length() - 1];
  dialog->SetSeparator(separator);
  const tStrStr fields(pairs.IsEmpty() ? "" : pairs.Str());
  // Fields are taken two at a time, and a last one without a partner is dropped.
  for (int32_t field = 1; field + 1 <= fields.Count(); field += 2)
    dialog->AddPair(tString(fields.Field(field)), tString(fields.Field(field + 1)), 0);
  if (dialog->GetList()->GetCount() > 0) {
    dialog->GetList()->SetSelection(1);
    dialog->SelectPair(1);
  }
  dialog->GetList()->SetFocus();
  // Done after the filling, since AddPair has enabled Remove by then and this disables it again.
  if (fixedCodes) dialog->SetFixedCodes(true);
  const bool confirmed = dialog->Execute(true) == 1;
  // The text was stored by OnAccept, so the list is not read again; without a confirmation the
  // caller's result keeps its value.
  if (confirmed) result = dialog->GetAcceptedText();
  return confirmed;
}
