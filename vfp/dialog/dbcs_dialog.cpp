/*
 * Shows a model's containers and its free tables in a list and lets the user edit their locations,
 * the two defaults and the code page, as a page of a property sheet. The edit fields belong to the
 * row in rememberedRow_. Their texts are written back when another row is selected, when the page
 * is left or applied, and on Close, each time before anything else replaces or checks them. ids_
 * runs parallel to the list and turns a row into its container.
 */
#include "vfp/dialog/dbcs_dialog.h"

#include "diagram/document/erd.h"
#include "dictionary/objects/dbc_descr.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/event.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "vfp/dbc_list_rules.h"
#include "vfp/dialog/dbc_edit_line.h"
#include "vfp/dialog/list_dialog.h"
#include "vfp/vfp_settings.h"

namespace {

// Gives the name of the setting that holds the default container. Any value other than
// kDefaultForViews means the one for tables.
const char* default_field(int32_t field) {
  return field == tDbcsDialog::kDefaultForViews ? "I_VIEWSDBC" : "I_DBCDEF";
}

}  // namespace

tDbcsDialog::tDbcsDialog(tWindow* parent, tDataModel* model, tErd* diagram, bool skipLocationCheck)
    : tTabDialog(tRect{0, 0, kWidth, kHeight}, parent, true),
      model_(model),
      diagram_(diagram),
      skipLocationCheck_(skipLocationCheck) {
  // Model and diagram are both counted for the life of the page and released in the destructor.
  if (model_ != nullptr) model_->AddRef();
  if (diagram_ != nullptr) diagram_->AddRef();
  SetText("Model DBC's and Free Tables");
  BuildControls();
  FillList();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  // SelectionChanged and not OnListSelect, because the fields have not shown any row yet and there
  // is nothing to store.
  SelectionChanged();
  FillLanguages();
  changed_ = false;
}

tDbcsDialog::~tDbcsDialog() {
  if (diagram_ != nullptr) diagram_->Release();
  if (model_ != nullptr) model_->Release();
}

void tDbcsDialog::Cleanup() {
  if (list_ != nullptr) {
    // Detached before the release so that no selection call arrives while the page is taken down.
    // The release pairs with the AddRef in BuildControls.
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
  }
  list_ = nullptr;
  if (language_ != nullptr) language_->SetHandlers(nullptr, nullptr, nullptr, 0);
  tTabDialog::Cleanup();
}

void tDbcsDialog::BuildControls() {
  // The value is handed to the handler as its second argument. This lets one handler serve several
  // buttons: OnBrowseFolder learns which field to fill and OnSetDefault which default to set.
  auto button = [this](tWindow* parent, const char* caption, int32_t x, int32_t y, int32_t width,
                       tHandler handler, int32_t value) {
    auto* made = new tPushButton(DialogUnitsToArea(x, y, width, 14), parent);
    made->SetText(caption);
    made->SetHandler(this, handler, value);
    return made;
  };
  auto label = [this](tWindow* parent, const char* caption, int32_t x, int32_t y, int32_t width) {
    auto* made = new tTextBox(DialogUnitsToArea(x, y, width, 9), parent);
    made->SetText(caption);
    return made;
  };
  auto group = [this](const char* caption, int32_t y, int32_t height) {
    auto* made = new tGroupBox(DialogUnitsToArea(7, y, 276, height), this);
    made->SetText(caption);
    return made;
  };

  list_ = new tListBox(tRect{0, 0, 10, 10}, this);
  list_->AddRef();
  headerList_ = new tHeaderList(DialogUnitsToArea(7, 7, 204, 104), this, list_, nullptr);
  headerList_->AddColumn("DBC / FREE TABLES", 28);
  headerList_->AddColumn("Default", 8);
  headerList_->AddColumn("For Views", 20);
  headerList_->SyncColumns(false);
  headerList_->Show();
  // The second list handler is the one behind "Manage..." as well.
  list_->SetHandlers(this, make_handler(&tDbcsDialog::OnListSelect),
                     make_handler(&tDbcsDialog::OnAssignObjects), 0);

  importButton_ = button(this, "Import...", 217, 7, 66, make_handler(&tDbcsDialog::OnImport), 0);
  newButton_ = button(this, "New...", 217, 25, 66, make_handler(&tDbcsDialog::OnNew), 0);
  renameButton_ = button(this, "Rename...", 217, 43, 66, make_handler(&tDbcsDialog::OnRename), 0);
  deleteButton_ = button(this, "Delete", 217, 61, 66, make_handler(&tDbcsDialog::OnDelete), 0);
  manageButton_ = button(this, "Manage...", 217, 79, 66, make_handler(&tDbcsDialog::OnAssignObjects), 0);
  commentsButton_ = button(this, "Comments...", 217, 97, 66, make_handler(&tDbcsDialog::OnComments), 0);

  // Controls in a group box are placed relative to the box.
  dbcGroup_ = group("DBC", 116, 48);
  locationLabel_ = label(dbcGroup_, "Location:", 8, 14, 38);
  // This field is of its own type because it reports when it is left, which HandleEvent answers
  // with kLocationLeft.
  locationEdit_ = new tDbcEditLine(DialogUnitsToArea(48, 12, 200, 13), dbcGroup_);
  locationBrowse_ =
      button(dbcGroup_, "...", 252, 12, 16, make_handler(&tDbcsDialog::OnBrowseFolder), kLocationEdit);
  tablesDefault_ = button(dbcGroup_, "Set as Default for Tables", 48, 29, 98,
                          make_handler(&tDbcsDialog::OnSetDefault), kDefaultForTables);
  viewsDefault_ = button(dbcGroup_, "Set as Default for Views", 150, 29, 98,
                         make_handler(&tDbcsDialog::OnSetDefault), kDefaultForViews);

  tablesGroup_ = group("Default Tables Location", 168, 46);
  label(tablesGroup_, "Desired:", 8, 13, 38);
  desiredEdit_ = new tEditLine(DialogUnitsToArea(48, 11, 200, 13), tablesGroup_);
  desiredBrowse_ =
      button(tablesGroup_, "...", 252, 11, 16, make_handler(&tDbcsDialog::OnBrowseFolder), kDesiredEdit);
  label(tablesGroup_, "Current:", 8, 29, 38);
  currentEdit_ = new tEditLine(DialogUnitsToArea(48, 27, 200, 13), tablesGroup_);
  currentBrowse_ =
      button(tablesGroup_, "...", 252, 27, 16, make_handler(&tDbcsDialog::OnBrowseFolder), kCurrentEdit);

  languageLabel_ = label(this, "Language:", 7, 220, 38);
  language_ = new tComboBox(DialogUnitsToArea(47, 218, 116, 70), this);
  language_->dropDownCount = 5;
  language_->SetHandlers(this, make_handler(&tDbcsDialog::OnLanguage), nullptr, 0);

  // Close runs NotifyChanged, which stores the fields and then accepts the sheet.
  closeButton_ = button(this, "&Close", 179, 217, 50, make_handler(&tDbcsDialog::NotifyChanged), 0);
  closeButton_->SetDefault(true);
  helpButton_ = button(this, "&Help", 233, 217, 50, make_handler(&tDbcsDialog::OnHelp), 0);
}

void tDbcsDialog::FillList() {
  list_->Clear();
  ids_.Clear();
  for (const int32_t identifier : dbc_list_ids(model_)) {
    tRef<tDbcDescr> dbc(find_dbc(model_, identifier));
    // An id without a container gets neither a row nor an entry in ids_, so both stay in step.
    // With ids 5, 8 and 9, where 8 is not found, row 2 is container 9.
    if (!dbc) continue;
    list_->AddString(RowText(dbc.Get()));
    ids_.Push(identifier);
  }
}

void tDbcsDialog::FillLanguages() {
  tMainView* view = main_view();
  tCodePageChoices choices =
      code_page_choices(code_page_values(model_), view != nullptr ? view->GetCodepage() : tStr("0"));
  // Only the codes are moved out; the captions and the selected index are still read below. The
  // codes are kept because OnLanguage needs the code of the chosen row.
  codes_ = std::move(choices.codes);
  for (const std::string& caption : choices.captions) language_->AddString(caption.c_str());
  // The index counts from 0 and the combo box from 1; a negative index means no entry is
  // preselected.
  if (choices.selected >= 0) language_->SetSelection(choices.selected + 1);
}

// Rows count from 1. Row 0, which stands for no selection, and rows past the end give null.
tDbcDescr* tDbcsDialog::RowDbc(int32_t row) {
  if (row < 1 || row > ids_.Count()) return nullptr;
  return find_dbc(model_, static_cast<int32_t>(ids_.Get(row - 1)));
}

tDbcDescr* tDbcsDialog::SelectedDbc() {
  return RowDbc(list_ != nullptr ? list_->GetSelection() : 0);
}

// The reverse of RowDbc: 0 when the container has no row.
int32_t tDbcsDialog::RowOfId(int32_t identifier) {
  const int32_t index = ids_.IndexOf(identifier);
  return index < 0 ? 0 : index + 1;
}

// Replaces a row's text by deleting it and inserting it at the same place, so ids_ stays valid.
// Deleting can disturb the selection, so it is read before and set again after.
void tDbcsDialog::RewriteRow(int32_t row) {
  tRef<tDbcDescr> dbc(RowDbc(row));
  if (!dbc) return;
  const int32_t selected = list_->GetSelection();
  list_->DeleteItem(row);
  list_->AddString(RowText(dbc.Get()), row);
  if (selected > 0) list_->SetSelection(selected);
}

tString tDbcsDialog::RowText(tDbcDescr* dbc) {
  return dbc_row_text(dbc);
}

tEditLine* tDbcsDialog::EditOf(int32_t edit) const {
  switch (edit) {
    case kLocationEdit:
      return locationEdit_;
    case kDesiredEdit:
      return desiredEdit_;
    case kCurrentEdit:
      return currentEdit_;
    default:
      return nullptr;
  }
}

// The browse buttons are left out because all three have the caption "..."; GetBrowseButton tells
// them apart by their field.
tPushButton* tDbcsDialog::GetButton(const tStr& caption) const {
  for (tPushButton* button : {importButton_, newButton_, renameButton_, deleteButton_, manageButton_,
                              commentsButton_, tablesDefault_, viewsDefault_, closeButton_, helpButton_})
    if (button != nullptr && button->GetText() == caption) return button;
  return nullptr;
}

tPushButton* tDbcsDialog::GetBrowseButton(int32_t edit) const {
  switch (edit) {
    case kLocationEdit:
      return locationBrowse_;
    case kDesiredEdit:
      return desiredBrowse_;
    case kCurrentEdit:
      return currentBrowse_;
    default:
      return nullptr;
  }
}

// ---- Selection and edits ----

bool tDbcsDialog::OnListSelect(tClassX*, int32_t) {
  // Must come first: the fields still hold the texts of the row that was left. Going from row 2 to
  // row 3, the texts are stored in row 2, and only then is row 3 shown and remembered. In the
  // other order the edits of row 2 would be lost.
  StoreLocations();
  SelectionChanged();
  return true;
}

void tDbcsDialog::SelectionChanged() {
  UpdateControls();
  ShowSelected();
  rememberedRow_ = list_->GetSelection();
}

void tDbcsDialog::ShowSelected() {
  tRef<tDbcDescr> dbc(SelectedDbc());
  // Without a selected container the three fields are emptied.
  const tDbcLocationTexts texts = dbc ? dbc_location_texts(dbc.Get()) : tDbcLocationTexts{};
  locationEdit_->SetText(texts.locationDb);
  desiredEdit_->SetText(texts.desired);
  currentEdit_->SetText(texts.current);
}

void tDbcsDialog::StoreLocations() {
  // Takes the remembered row, not the selected one, since the list has already moved on when
  // OnListSelect calls this.
  tRef<tDbcDescr> dbc(RowDbc(rememberedRow_));
  if (!dbc) return;
  tDbcLocationTexts texts;
  texts.locationDb = locationEdit_->GetText();
  texts.desired = desiredEdit_->GetText();
  texts.current = currentEdit_->GetText();
  tWaitCursor wait;
  store_dbc_locations(model_, dbc.Get(), texts);
}

void tDbcsDialog::PropagateLocation(const tStr& field, tDbcDescr* dbc, const tStr& oldValue,
                                    const tStr& newValue) {
  if (dbc == nullptr) return;
  tWaitCursor wait;
  propagate_dbc_location(model_, tString(field).Str(), dbc->GetIdentifier(), oldValue, newValue);
}

void tDbcsDialog::UpdateControls() {
  tRef<tDbcDescr> dbc(SelectedDbc());
  const bool selected = list_->GetSelection() > 0;
  // The free tables have a row in the list but are no container, so they cannot be deleted,
  // renamed, given a container location or made the default for views. Their row still allows
  // importing, managing, comments and the desired and current locations.
  const bool real = selected && dbc && !dbc->IsFreeTables();
  for (tWindow* control : std::initializer_list<tWindow*>{deleteButton_, renameButton_, locationLabel_,
                                                          locationEdit_, locationBrowse_, viewsDefault_})
    control->Enable(real);
  for (tWindow* control : std::initializer_list<tWindow*>{manageButton_, commentsButton_, importButton_,
                                                          desiredEdit_, currentEdit_})
    control->Enable(selected);
}

// Answers whether the page may be left. It is true when the check is switched off or no container
// lacks a location; otherwise the user is asked, with the container's name in the question, and
// decides.
bool tDbcsDialog::ValidateLocations() {
  if (skipLocationCheck_) return true;
  tString name;
  if (!find_dbc_without_location(model_, name)) return true;
  tMainView* view = main_view();
  // With no main window to ask in, the answer is no.
  if (view == nullptr) return false;
  tString text;
  return view->AskOkCancel(format_res_string(text, IDS_DBC_LOCATION_EMPTY, name.Str()), 2);
}

// ---- Buttons ----

bool tDbcsDialog::OnBrowseFolder(tClassX*, int32_t edit) {
  tEditLine* target = EditOf(edit);
  if (target == nullptr) return true;
  tFileDialog dialog(this, tResStr(IDS_SELECT_FOLDER), target->GetText());
  dialog.ChooseFolder();
  // An empty file name means that no folder was chosen, and the field keeps its text.
  if (!dialog.GetFileName().IsEmpty()) target->SetText(dialog.GetFileName());
  // The container's location also serves as the desired table location as long as that is empty; a
  // path already entered there is not overwritten.
  if (edit == kLocationEdit && desiredEdit_->GetText().IsEmpty()) desiredEdit_->SetText(target->GetText());
  target->SetFocus();
  return true;
}

bool tDbcsDialog::OnSetDefault(tClassX*, int32_t field) {
  const int32_t row = list_->GetSelection();
  tRef<tDbcDescr> dbc(RowDbc(row));
  if (!dbc) return true;
  const char* name = default_field(field);
  // Read before set_default_dbc changes the setting, as the row of the former default can no
  // longer be found from it afterwards.
  const int32_t previous = dbc_setting_id(model_, name);
  if (dbc->GetIdentifier() == previous) return true;
  std::vector<std::string> refused;
  bool set = false;
  {
    tWaitCursor wait;
    set = set_default_dbc(model_, dbc.Get(), name, refused);
  }
  // When free tables were refused, they are shown to the user and the rows are left as they are.
  if (!refused.empty()) {
    show_refused_free_tables(this, refused);
    return true;
  }
  if (!set) return true;
  RewriteRow(row);
  // The default marks are part of the row text, so the row that lost the default is rewritten too.
  // There is none when no default was set before or its container is not in the list.
  if (const int32_t previousRow = RowOfId(previous); previousRow > 0 && previousRow != row)
    RewriteRow(previousRow);
  return true;
}

bool tDbcsDialog::OnLanguage(tClassX*, int32_t) {
  const int32_t item = language_->GetSelection();
  // Item 1 is codes_[0]; no selection or an item without a code changes nothing.
  if (item < 1 || item > static_cast<int32_t>(codes_.size())) return true;
  if (tMainView* view = main_view()) view->SetCodepage(codes_[item - 1].c_str());
  return true;
}

bool tDbcsDialog::OnHelp(tClassX*, int32_t) {
  if (tAppView* frame = app_view()) frame->ShowHelp(kHelpTopic);
  return true;
}

bool tDbcsDialog::HandleEvent(tEvent* event) {
  // Gives a typed location the same effect as a browsed one: it fills the desired location if that
  // is still empty. The message ends here, and all others go to the base class.
  if (event->message == tDbcEditLine::kLocationLeft) {
    if (desiredEdit_ != nullptr && desiredEdit_->GetText().IsEmpty())
      desiredEdit_->SetText(locationEdit_->GetText());
    event->result = 0;
    return true;
  }
  return tTabDialog::HandleEvent(event);
}

// ---- Page hooks ----

void tDbcsDialog::OnPageHidden(tPropertySheetDialog* sheet) {
  // The flag is handed over once and then reset, so the next time the page is hidden it reports
  // only changes made since.
  info_.changed = changed_ ? 1 : 0;
  changed_ = false;
  tRef<tDbcDescr> dbc(SelectedDbc());
  info_.name = dbc ? tString(dbc->GetName()) : tString();
  if (!dbc) return;
  // The sheet gets the address of the page's own info_, not a temporary. With no container
  // selected the method has already returned, and the sheet keeps the info it had.
  if (tDbcSheetDialog* owner = as_dbc_sheet(sheet)) owner->SetInfo(&info_);
}

void tDbcsDialog::OnPageShown(tPropertySheetDialog* sheet) {
  tDbcSheetDialog* owner = as_dbc_sheet(sheet);
  const tDbcInfo* info = owner != nullptr ? owner->GetInfo() : nullptr;
  // Without a name from the sheet the page keeps its own selection.
  if (info == nullptr || info->name.IsEmpty()) return;
  for (int32_t row = 1; row <= ids_.Count(); ++row) {
    tRef<tDbcDescr> dbc(RowDbc(row));
    // Matched by name, as that is what the shared info carries. If no row has the name, the
    // selection stays.
    if (!dbc || !(tString(dbc->GetName()) == info->name)) continue;
    list_->SetSelection(row);
    SelectionChanged();
    return;
  }
}

bool tDbcsDialog::CanLeavePage(tPropertySheetDialog*) {
  // Stored first because ValidateLocations looks at the model, not at the fields; a location just
  // typed would otherwise count as missing.
  StoreLocations();
  return ValidateLocations();
}

bool tDbcsDialog::CanApply(tPropertySheetDialog* sheet, bool) {
  StoreLocations();
  // The fields are stored in any case, but only the page in front asks about a missing location.
  // Pages count from 1, so 0 means there is no current page.
  const bool current =
      sheet != nullptr && sheet->GetCurrentPage() > 0 && sheet->GetPage(sheet->GetCurrentPage()) == this;
  return current ? ValidateLocations() : true;
}

bool tDbcsDialog::NotifyChanged(tClassX*, int32_t) {
  // The last edits have to reach the model before the sheet is accepted.
  StoreLocations();
  AcceptSheet();
  return true;
}
