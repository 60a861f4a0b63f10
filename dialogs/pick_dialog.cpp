/*
 * Provides two pickers built on list boxes. The first moves names between an available and a
 * selected list: each button changes the shared member lists, then both boxes are redrawn from
 * them, and the names go back to the caller's lists on OK or when the window closes. The second
 * shows entities followed by views, refills the columns when another object is selected, and
 * leaves "object" or "object.column" as the chosen text. List positions count from 1 and 0 means
 * no selection, so vectors are read at position minus one.
 */
#include "dialogs/pick_dialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "diagram/dialogs/members_dialog.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/key_stroke.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "platform/text/text_case.h"

namespace {

constexpr uint32_t kCaptionText = 32979;   // "Select Dictionary Object"
constexpr uint32_t kNoColumnText = 30435;  // "<No Column>"
// Added to view names in the list and cut off again by its length in SelectedObjectName, so both
// places must use this one constant.
constexpr const char* kViewMark = " (V)";

// A list of the pickers: type-ahead finds an item by its first letters, and Space does what a
// double click on the selected item does (moves it across, chooses it).
template <class tBase>
class tPickList : public tBase {
 public:
  // Passes its arguments on unchanged, so one template can wrap both the plain and the sortable
  // list box.
  template <class... tArgs>
  explicit tPickList(tArgs&&... args) : tBase(std::forward<tArgs>(args)...) {
    // The base is a template parameter, so its members are only found when named through this.
    this->SetTypeAhead(true);
  }
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override {
    // Space together with Ctrl or Alt is left to the base class.
    const bool plain = (key.GetCode() & (tKeyStroke::kControl | tKeyStroke::kAlt)) == 0;
    if (plain && key.GetChar() == ' ') {
      // Without a selection Space does nothing but still counts as handled, so it does not reach
      // the base class.
      if (this->GetSelection() > 0) this->DoubleClicked();
      return true;
    }
    return tBase::OnKeyDown(key, event);
  }
};

void fill_list(tListBox* list, const std::vector<std::string>& texts) {
  // Drawing is held back until the list is complete. Clearing drops the old selection, so the
  // caller has to set a new one afterwards.
  list->SetRedraw(false);
  list->Clear();
  for (const std::string& text : texts) list->AddString(tStr(text.c_str()));
  list->SetRedraw(true);
}

std::vector<std::string> texts_of(tStringList* names) {
  std::vector<std::string> texts;
  for (int32_t position = 1; position <= names->Count(); ++position)
    texts.emplace_back(names->At(position)->Str());
  return texts;
}

void store_texts(tListBox* list, tStringList* names) {
  // The old names go first, so the result holds exactly the list's items in the order shown.
  names->RemoveAll();
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    names->Add(list->GetItemText(position));
}

// The first item that begins with the prefix, letter case ignored (Unicode-aware); 0 when none.
int32_t find_prefix(tListBox* list, const std::string& prefix) {
  // "cust" finds "CUSTOMER", while an item shorter than the prefix cannot match. An empty prefix
  // would match the first item, so callers test for that beforehand.
  const std::string key = text_upper(prefix);
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    if (text_upper(list->GetItemText(position).Str()).compare(0, key.size(), key) == 0) return position;
  return 0;
}

// Walks the rows of a model table in the order of the tag, with each row's record descriptor.
template <class tVisit>
void walk_by_tag(tDataModel* model, int32_t table, const char* tag, tVisit visit) {
  tTableDescr* root = model_table(model, table);
  // A model without this table simply yields no rows.
  if (root == nullptr) return;
  // The tag is selected on a descriptor made for this walk, not on the model's own table
  // descriptor.
  tRef<tTableDescr> rows(new tTableDescr(root));
  rows->SelectTag(tStr(tag));
  for (int32_t at = rows->First(); at > 0; at = rows->Skip(at, 1)) {
    // The walk gives up its reference after each visit, so the visitor must copy what it needs and
    // not keep the pointer.
    tRef<tDescriptor> row(new tRecordDescr(rows.Get(), at));
    visit(row.Get());
  }
}

// The NAME of every row of a set of columns (an entity's fields, a view's columns).
std::vector<std::string> column_names(tDescriptor* columns) {
  std::vector<std::string> names;
  if (columns == nullptr) return names;
  for (int32_t at = columns->First(); at > 0; at = columns->Skip(at, 1)) {
    tRef<tDescriptor> column(columns->GetItem(at));
    // A column that cannot be opened is skipped, so the result may be shorter than the set.
    if (column) names.emplace_back(field_text(column.Get(), "NAME").Str());
  }
  return names;
}

}  // namespace

// ---- tPickDialog ------------------------------------------------------------------------------

tPickDialog::tPickDialog(tWindow* parent, const tStr& caption, const tStr& itemWord,
                         tStringList* selectedNames, tStringList* availableNames, tNumList* selectedNumbers,
                         tNumList* availableNumbers, tNumList* selectedKeys, tNumList* availableKeys)
    : tDialog(tRect{0, 0, 283, 120}, parent), selectedNames_(selectedNames), availableNames_(availableNames) {
  selectedNames_->AddRef();
  availableNames_->AddRef();
  numberLists_[0] = selectedNumbers;
  numberLists_[1] = availableNumbers;
  numberLists_[2] = selectedKeys;
  numberLists_[3] = availableKeys;
  // The four number lists must not be null: they are counted here and dereferenced on the next
  // line.
  for (tNumList* list : numberLists_) list->AddRef();
  lists_ = new tMemberLists(*selectedNumbers, *availableNumbers, *selectedKeys, *availableKeys);

  tDialogControls make(this);
  availableLabel_ = make.Label(7, 7, 106, 8, format_string("Available %s", itemWord.Str()));
  availableList_ = new tPickList<tListBox>(make.Area(7, 16, 116, 75), this);
  // The first handler follows the selection and the second the double click, so a double click
  // does the same as ">".
  availableList_->SetHandlers(this, make_handler(&tPickDialog::UpdateButtons),
                              make_handler(&tPickDialog::OnAdd), 0);
  // The label's own blank and the one before the word: two blanks.
  selectedLabel_ = make.Label(160, 7, 104, 8, format_string("Selected  %s", itemWord.Str()));
  selectedList_ = new tPickList<tSortableListBox>(make.Area(160, 16, 116, 75), this);
  selectedList_->SetHandlers(this, make_handler(&tPickDialog::UpdateButtons),
                             make_handler(&tPickDialog::OnRemove), 0);
  // Only the selected list can be reordered by the user, so only it reports moves.
  selectedList_->SetCompareHandler(this, make_move_handler(&tPickDialog::OnItemMoved));
  moves_[kAdd] = make.Push(130, 16, 23, 14, tStr(">"), make_handler(&tPickDialog::OnAdd));
  moves_[kRemove] = make.Push(130, 36, 23, 14, tStr("<"), make_handler(&tPickDialog::OnRemove));
  moves_[kAddAll] = make.Push(130, 57, 23, 14, tStr(">>"), make_handler(&tPickDialog::OnAddAll));
  moves_[kRemoveAll] = make.Push(130, 77, 23, 14, tStr("<<"), make_handler(&tPickDialog::OnRemoveAll));
  make.OkCancelHelp(118, 99, 50, 54, make_handler(&tPickDialog::OnOk));

  // The texts must be in lists_ before ShowLists, which draws from there and not from the caller's
  // lists.
  lists_->selected = texts_of(selectedNames_);
  lists_->available = texts_of(availableNames_);
  SetText(caption);
  // Starts on the first item of each list, or on none where a list is empty.
  ShowLists(lists_->available.empty() ? 0 : 1, lists_->selected.empty() ? 0 : 1);
  availableList_->SetFocus();
  if (parent != nullptr) CenterInParent();
}

tPickDialog::~tPickDialog() {
  // Goes before the number lists it was built from are released.
  delete lists_;
  for (tNumList* list : numberLists_)
    if (list != nullptr) list->Release();
  selectedNames_->Release();
  availableNames_->Release();
}

// Refilling loses the selections, so they are set afterwards, and the buttons come last because
// they depend on both selections and counts.
void tPickDialog::ShowLists(int32_t availableSelection, int32_t selectedSelection) {
  fill_list(availableList_, lists_->available);
  fill_list(selectedList_, lists_->selected);
  availableList_->SetSelection(availableSelection);
  selectedList_->SetSelection(selectedSelection);
  UpdateButtons();
}

bool tPickDialog::UpdateButtons(tClassX*, int32_t) {
  // ">" and "<" depend on a selection and the double arrows on the counts, so this must run after
  // each change of either.
  const tMemberButtons states =
      member_buttons(availableList_->GetSelection() > 0, selectedList_->GetSelection() > 0,
                     availableList_->GetCount(), selectedList_->GetCount());
  moves_[kAdd]->Enable(states.add);
  moves_[kRemove]->Enable(states.remove);
  moves_[kAddAll]->Enable(states.addAll);
  moves_[kRemoveAll]->Enable(states.removeAll);
  return true;
}

bool tPickDialog::OnAdd(tClassX*, int32_t) {
  // With nothing selected nothing moves, and the selections are made all the same.
  const int32_t position = availableList_->GetSelection();
  // Add returns the position to select next in the available list.
  const int32_t next = position > 0 ? lists_->Add(position) : 0;
  // The size doubles as the position of the last item, so the end of the selected list is chosen;
  // for an empty list it is 0, no selection.
  ShowLists(next, static_cast<int32_t>(lists_->selected.size()));
  return true;
}

bool tPickDialog::OnRemove(tClassX*, int32_t) {
  const int32_t position = selectedList_->GetSelection();
  // Unlike OnAdd, nothing is redrawn here when no item is selected.
  if (position <= 0) return true;
  const int32_t returned = lists_->Remove(position);
  // The size is read after the removal, so the new selection is worked out from the shortened
  // list. The returned name is selected on the available side.
  ShowLists(returned, selection_after_removal(position, static_cast<int32_t>(lists_->selected.size())));
  return true;
}

bool tPickDialog::OnAddAll(tClassX*, int32_t) {
  lists_->AddAll();
  ShowLists(0, static_cast<int32_t>(lists_->selected.size()));
  return true;
}

bool tPickDialog::OnRemoveAll(tClassX*, int32_t) {
  lists_->RemoveAll();
  // Selects the last available item, and nothing on the emptied side.
  ShowLists(static_cast<int32_t>(lists_->available.size()), 0);
  return true;
}

// Without this step the next ShowLists would bring back the order from before the move.
void tPickDialog::OnItemMoved(tSortableListBox*, tListMove& move) {
  // The list moves its own text; the numbers and the kept texts follow it here.
  lists_->Move(move.from, move.to);
}

// Reads the boxes rather than lists_, so the caller gets the names in the order on screen. Only
// names are written here, not numbers or keys.
void tPickDialog::StoreLists() {
  store_texts(selectedList_, selectedNames_);
  store_texts(availableList_, availableNames_);
}

bool tPickDialog::OnOk(tClassX*, int32_t) {
  // Stored before Accept, so the caller's lists are up to date once the dialog is accepted.
  StoreLists();
  Accept();
  return true;
}

bool tPickDialog::OnClose(tEvent* event) {
  // Closing the window also writes the names back, so moves made until then reach the caller's
  // lists.
  StoreLists();
  return tDialog::OnClose(event);
}

// ---- tPickFieldDialog -------------------------------------------------------------------------

tPickFieldDialog::tPickFieldDialog(tWindow* parent, tDataModel* model, const tStr& initialText)
    : tChooserDialog(tRect{0, 0, 283, 120}, parent), model_(model) {
  // A null model is allowed; both lists then stay empty.
  if (model_ != nullptr) model_->AddRef();
  SetText(tResStr(tResID(kCaptionText)));
  tDialogControls make(this);
  make.Label(7, 7, 106, 8, tStr("Entities and Views"));
  objects_ = new tPickList<tListBox>(make.Area(7, 16, 131, 75), this);
  objects_->SetHandlers(this, make_handler(&tPickFieldDialog::FillColumns),
                        make_handler(&tPickFieldDialog::OnChooseObject), 0);
  make.Label(145, 7, 104, 8, tStr("Columns"));
  columns_ = new tPickList<tListBox>(make.Area(145, 16, 131, 75), this);
  columns_->SetHandlers(this, nullptr, make_handler(&tPickFieldDialog::OnOk), 0);
  make.OkCancelHelp(118, 99, 50, 54, make_handler(&tPickFieldDialog::OnOk));

  FillObjects();
  const std::string initial = initialText.Str();
  // The first dot separates object and column: "CUST.NA" selects the first object beginning with
  // CUST and then its first column beginning with NA. Without a dot the whole text is the object.
  const size_t dot = initial.find('.');
  const std::string objectPart = dot == std::string::npos ? initial : initial.substr(0, dot);
  const std::string columnPart = dot == std::string::npos ? std::string() : initial.substr(dot + 1);
  if (!objectPart.empty()) {
    const int32_t found = find_prefix(objects_, objectPart);
    // Without a match the first object stays selected, as FillObjects left it.
    if (found > 0) objects_->SetSelection(found);
  }
  // The column prefix can only be looked up once the columns of the selected object are listed,
  // hence this order.
  FillColumns();
  if (!columnPart.empty()) {
    const int32_t found = find_prefix(columns_, columnPart);
    if (found > 0) columns_->SetSelection(found);
  }
  objects_->SetFocus();
  if (parent != nullptr) CenterInParent();
}

void tPickFieldDialog::Cleanup() {
  if (model_ != nullptr) model_->Release();
  // Set to null so that a repeated Cleanup does not release twice and the fill methods, which test
  // it, find no model.
  model_ = nullptr;
  tChooserDialog::Cleanup();
}

void tPickFieldDialog::FillObjects() {
  // Item n of the list belongs to ids_[n - 1], so the ids are cleared and refilled together with
  // the list.
  ids_.clear();
  entityCount_ = 0;
  objects_->SetRedraw(false);
  objects_->Clear();
  if (model_ != nullptr) {
    // Entities must come before views, because entityCount_ is the only thing that tells them
    // apart: with 3 entities, items 1 to 3 are entities and 4 onwards are views.
    walk_by_tag(model_, kDdEnt, "DDENTNAM", [&](tDescriptor* row) {
      objects_->AddString(field_text(row, "NAME"));
      ids_.push_back(field_long(row, "IDENTIFIER"));
      ++entityCount_;
    });
    walk_by_tag(model_, kDdVew, "DDLVWNAM", [&](tDescriptor* row) {
      objects_->AddString(tStr((std::string(field_text(row, "V_NAME").Str()) + kViewMark).c_str()));
      ids_.push_back(field_long(row, "IDENTIFIER"));
    });
  }
  objects_->SetRedraw(true);
  if (objects_->GetCount() > 0) objects_->SetSelection(1);
}

bool tPickFieldDialog::FillColumns(tClassX*, int32_t) {
  columns_->SetRedraw(false);
  columns_->Clear();
  const int32_t item = objects_->GetSelection();
  // With no object selected the column list just stays empty, without even the "<No Column>"
  // entry.
  if (item > 0 && item <= static_cast<int32_t>(ids_.size()) && model_ != nullptr) {
    const int32_t id = ids_[static_cast<size_t>(item - 1)];
    std::vector<std::string> names;
    // Entities and views may only be told apart by position here; the id alone does not say which
    // descriptor to open.
    if (item > entityCount_) {
      tRef<tVFieldsDescr> columns(model_->NewViewFieldsDescr(id, nullptr));
      names = column_names(columns.Get());
    } else {
      tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(id));
      names = column_names(fields.Get());
    }
    // "<No Column>" heads the list; the columns follow in case-insensitive order.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return text_compare_nocase(a, b) < 0;
    });
    // Added after the sort so that it stays at position 1; real columns start at 2, which OnOk
    // relies on.
    columns_->AddString(tResStr(tResID(kNoColumnText)));
    for (const std::string& name : names) columns_->AddString(tStr(name.c_str()));
    columns_->SetSelection(1);
  }
  columns_->SetRedraw(true);
  return true;
}

tString tPickFieldDialog::SelectedObjectName() {
  const int32_t item = objects_->GetSelection();
  if (item <= 0) return tString();
  std::string name = objects_->GetItemText(item).Str();
  const std::string mark = kViewMark;
  // Cut only for items past the entities, so an entity whose own name ends in " (V)" keeps it.
  if (item > entityCount_ && name.size() >= mark.size()) name.erase(name.size() - mark.size());
  return tString(name.c_str());
}

bool tPickFieldDialog::OnOk(tClassX*, int32_t) {
  chosen_ = SelectedObjectName();
  const int32_t column = columns_->GetSelection();
  // Position 1 is "<No Column>" and gives the object alone. ORDERS with column ID gives
  // "ORDERS.ID".
  if (chosen_.Length() > 0 && column > 1) {
    chosen_.Append(".");
    chosen_.Append(columns_->GetItemText(column));
  }
  Accept();
  return true;
}

// A double click or Space on an object takes the object alone, whatever column is selected.
bool tPickFieldDialog::OnChooseObject(tClassX*, int32_t) {
  chosen_ = SelectedObjectName();
  Accept();
  return true;
}

tChooserDialog* make_pick_field_dialog(tWindow* parent, tDataModelAgent* agent, const tStr& initialText) {
  // The cast gives null for a null agent as well as for one of another kind; in both cases, and
  // without a model, no dialog is made and the caller gets null.
  auto* erdAgent = dynamic_cast<tErdAgent*>(agent);
  tDataModel* model = erdAgent != nullptr ? erdAgent->GetDataModel() : nullptr;
  if (model == nullptr) return nullptr;
  return new tPickFieldDialog(parent, model, initialText);
}
