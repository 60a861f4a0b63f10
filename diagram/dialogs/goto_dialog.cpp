/*
 * Lets the user pick an object and one of the diagrams it is found in. goto_object_items builds
 * the sorted lines of the left list, and each line carries the position of its object in objects_,
 * so sorting and skipped objects do not break the link. The selected object is remembered by key
 * in selectedKey_, which drives the diagram list and survives a refill when titles are switched.
 * After OK the caller gets the pair from GetChoice; Go To itself moves nothing.
 */
#include "diagram/dialogs/goto_dialog.h"

#include <algorithm>

#include "diagram/document/erd.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/log_view_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "platform/text/text_case.h"

namespace {

// True for the empty string too, and for text of blanks and tabs only.
bool is_blank_text(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// A strict ordering, as the sort and upper_bound need: names that differ only in case count as
// equal.
bool before_nocase(const std::string& a, const std::string& b) {
  return text_compare_nocase(a, b) < 0;
}

}  // namespace

std::vector<tGotoItem> goto_object_items(const tGotoObjects& objects, tDataModel* model, tViewsDescr* views,
                                         bool titles) {
  // Separate groups keep entities first, then views, then diagrams, whatever the names are;
  // sorting happens only within a group.
  std::vector<tGotoItem> groups[3];  // entities, views, diagrams
  int32_t position = 0;
  for (const tGotoObject& object : objects) {
    // Counted before any test, so skipped objects use up a number too. If the second of three
    // objects has no record, the others keep positions 1 and 3, which still index objects
    // correctly after subtracting 1.
    ++position;
    const tObjKey key(object.key);
    const int32_t number = key.GetNumber();
    if (object.kind == tObjKey::kEntity && model != nullptr) {
      tRef<tDescriptor> record(model->GetEntityById(number));
      // A missing record or one of another type fails the cast, and the object simply gets no
      // line.
      if (auto* entity = dynamic_cast<tEntityDescr*>(record.Get()))
        groups[0].push_back({(titles ? entity->GetDbmsTitle() : entity->GetTableName()).Str(), position});
    } else if (object.kind == tObjKey::kView && model != nullptr) {
      tRef<tDescriptor> record(model->GetLogViewById(number));
      if (auto* view = dynamic_cast<tLogViewDescr*>(record.Get()))
        groups[1].push_back({std::string(view->GetViewName().Str()) + " (V)", position});
    } else if (object.kind == tObjKey::kDiagram && views != nullptr) {
      const std::string name = views->GetNameByNumber(number).Str();
      if (!is_blank_text(name)) groups[2].push_back({name + " (D)", position});
    }
  }
  std::vector<tGotoItem> items;
  for (std::vector<tGotoItem>& group : groups) {
    // The stable sort leaves objects with equal names in their given order.
    std::stable_sort(group.begin(), group.end(),
                     [](const tGotoItem& a, const tGotoItem& b) { return before_nocase(a.text, b.text); });
    items.insert(items.end(), group.begin(), group.end());
  }
  return items;
}

std::vector<std::string> goto_diagram_names(const tGotoObject& object) {
  std::vector<std::string> names;
  // Each name is inserted at its sorted place; upper_bound puts an equal name after those already
  // there, so duplicates are kept in their given order.
  for (const std::string& name : object.diagrams)
    names.insert(std::upper_bound(names.begin(), names.end(), name, before_nocase), name);
  return names;
}

// Returns a list box position, counted from 1, with 0 for an empty list. The match is exact in
// case, unlike the sort. For names A, B, C and current name B the result is 2; a current name not
// among them gives 1.
int32_t goto_diagram_selection(const std::vector<std::string>& names, const tStr& currentName) {
  if (names.empty()) return 0;
  for (size_t index = 0; index < names.size(); ++index)
    if (names[index] == currentName.Str()) return static_cast<int32_t>(index) + 1;
  return 1;
}

tGotoDialog::tGotoDialog(tWindow* owner, const tGotoObjects& objects, tDataModel* model, tErd* current)
    : tDialog(tRect{0, 0, 269, 167}, owner), objects_(objects), model_(model), current_(current) {
  if (model_ != nullptr) model_->AddRef();
  if (current_ != nullptr) {
    current_->AddRef();
    currentName_ = current_->GetName();
  }
  SetText("Go To");
  tDialogControls make(this);
  make.Label(7, 7, 124, 8, tStr("Object"));
  objectList_ = new tListBox(make.Area(7, 17, 124, 122), this);
  objectList_->SetHandlers(this, make_handler(&tGotoDialog::OnObjectSelected),
                           make_handler(&tGotoDialog::OnOk), 0);
  make.Label(138, 7, 124, 8, tStr("Found in Diagram"));
  diagramList_ = new tListBox(make.Area(138, 17, 124, 122), this);
  diagramList_->SetHandlers(this, nullptr, make_handler(&tGotoDialog::OnOk), 0);
  titlesBox_ = make.Check(7, 148, 70, 10, tStr("Show Titles"), make_handler(&tGotoDialog::OnTitlesClick));
  make.OkCancelHelp(104, 146, 50, 54, make_handler(&tGotoDialog::OnOk));

  // titles_ must be set before FillObjects, which chooses between titles and table names by it.
  titles_ = true;
  titlesBox_->SetCheck(true);
  FillObjects();
  if (objectList_->GetCount() > 0) {
    objectList_->SetSelection(1);
    // Called explicitly so that FillDiagrams below finds a key for the line selected here.
    RememberSelected();
  }
  FillDiagrams();
  objectList_->SetFocus();
  SetHelpTopic(kHelpTopic);
  if (owner != nullptr) CenterInParent();
}

// Releases the counts taken in the constructor. The name in currentName_ does not depend on the
// document pointer.
void tGotoDialog::Cleanup() {
  if (current_ != nullptr) current_->Release();
  current_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

// Line n of the list box must be items_[n - 1], as RememberSelected and OnTitlesClick rely on it;
// both are therefore rebuilt together, in the same order. Without a current document there is no
// agent, and diagram objects get no lines.
void tGotoDialog::FillObjects() {
  tErdAgent* agent = current_ != nullptr ? current_->GetAgent() : nullptr;
  items_ = goto_object_items(objects_, model_, agent != nullptr ? agent->GetViewsDescr() : nullptr, titles_);
  objectList_->SetRedraw(false);
  objectList_->Clear();
  for (const tGotoItem& item : items_) objectList_->AddString(tStr(item.text.c_str()));
  objectList_->SetRedraw(true);
}

void tGotoDialog::RememberSelected() {
  const int32_t line = objectList_->GetSelection();
  selectedKey_ = line > 0 && line <= static_cast<int32_t>(items_.size())
                     ? objects_[static_cast<size_t>(items_[static_cast<size_t>(line - 1)].position - 1)].key
                     : 0;
}

void tGotoDialog::FillDiagrams() {
  diagramList_->Clear();
  const auto object = std::find_if(objects_.begin(), objects_.end(), [&](const tGotoObject& each) {
    // Key 0 stands for no selection and must not match an object, so the diagram list then stays
    // empty.
    return selectedKey_ != 0 && each.key == selectedKey_;
  });
  if (object == objects_.end()) return;
  const std::vector<std::string> names = goto_diagram_names(*object);
  for (const std::string& name : names) diagramList_->AddString(tStr(name.c_str()));
  diagramList_->SetSelection(goto_diagram_selection(names, currentName_));
}

bool tGotoDialog::OnObjectSelected(tClassX*, int32_t) {
  RememberSelected();
  FillDiagrams();
  return true;
}

bool tGotoDialog::OnTitlesClick(tClassX*, int32_t) {
  const bool state = titlesBox_->GetCheck();
  // An unchanged state needs no refill, so the lists and their selections are left as they are.
  if (state == titles_) return true;
  titles_ = state;
  // Read before FillObjects clears the list. The sort order can change with the titles, so the
  // object is found again by its key, not by its old line.
  const bool wasSelected = objectList_->GetSelection() > 0;
  FillObjects();
  if (wasSelected) {
    for (size_t line = 0; line < items_.size(); ++line)
      if (objects_[static_cast<size_t>(items_[line].position - 1)].key == selectedKey_)
        objectList_->SetSelection(static_cast<int32_t>(line) + 1);
  }
  FillDiagrams();
  return true;
}

// Returns 0 and leaves diagramName untouched unless both lists have a selection. It reads the list
// boxes themselves, so it must be called while they still exist.
int32_t tGotoDialog::GetChoice(tString& diagramName) {
  const int32_t line = objectList_->GetSelection();
  const int32_t diagram = diagramList_->GetSelection();
  if (line <= 0 || diagram <= 0) return 0;
  diagramName = diagramList_->GetItemText(diagram);
  return selectedKey_;
}

// Accepts without checking the selections; an incomplete choice shows up as 0 from GetChoice.
bool tGotoDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}
