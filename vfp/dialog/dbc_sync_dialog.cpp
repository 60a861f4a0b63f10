// The container discrepancy dialog: its construction, the two lists, the action choice written
// back into PDISCREP and the colours of the actions. Its commands are in dbc_sync_commands.cpp.

#include "vfp/dialog/dbc_sync_dialog.h"

#include <string>

#include "agents/outside_run_dialogs.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/text/res_format.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "reports/crystal_report.h"
#include "resources/res_ids.h"
#include "sync/dialog/action_colors.h"
#include "sync/sync_tree.h"
#include "vfp/dialog/dbc_sync_list_box.h"

namespace {

// Resource ids of the texts, which Text() loads; the quoted words only show what each one reads.
constexpr uint32_t kDialogCaption = 41340;          // "Synchronize Databases with Model"
constexpr uint32_t kObjectColumn = 40540;           // "Object "
constexpr uint32_t kNameColumn = 32927;             // "Name"
constexpr uint32_t kStatusColumn = 40541;           // "Status"
constexpr uint32_t kActionColumn = 40542;           // "Action"
constexpr uint32_t kActionGroup = 41341;            // "&Action"
constexpr uint32_t kAttributeColumn = 40543;        // "Name::Attribute"
constexpr uint32_t kAttributeValueCaption = 40544;  // "Attribute Value"
constexpr uint32_t kValuesCaption = 32417;          // "Values"
constexpr uint32_t kValueOfCaption = 32418;         // "Value of %s::%s"
constexpr uint32_t kInModelLabel = 40545;           // "In Model:"
constexpr uint32_t kInDatabaseLabel = 41342;        // "In Database:"
constexpr uint32_t kCompareButton = 40547;          // "Compare..."
constexpr uint32_t kErrorLogButton = 41343;         // "Error Log..."
constexpr uint32_t kReportButton = 40552;           // "Discrepancy Report..."
constexpr uint32_t kCheckAgainButton = 40553;       // "Check Again"
constexpr uint32_t kSynchronizeButton = 41344;      // "Syncronize..."
constexpr uint32_t kCloseButton = 32366;            // "&Close"
constexpr uint32_t kHelpButton = 35110;             // "&Help"

constexpr const char* kObjectTable = "PDISCREP";
constexpr const char* kMemberTable = "CDISCREP";
constexpr const char* kNameTag = "NAME";

// Loads a resource string into a string of its own, so that callers can pass it on without keeping
// the resource object.
tString Text(uint32_t id) {
  return tString(tResStr(tResID(id)));
}

// The action buttons top down, by their place in actionButtons_.
struct tActionButton {
  tDbcAction action;
  int32_t y;
};
// The order must match actionButtons_, since button_index finds a place here and GetActionButton
// uses it in that array. The y values count from the top of the action group: the constructor adds
// 7, so Create at 13 is placed at 20.
constexpr tActionButton kActionButtons[] = {{tDbcAction::kCreate, 13},
                                            {tDbcAction::kDrop, 28},
                                            {tDbcAction::kAlter, 43},
                                            {tDbcAction::kImport, 58},
                                            {tDbcAction::kIgnore, 73}};

// Gives -1 for an action that has no button, which GetActionButton turns into null.
int32_t button_index(tDbcAction action) {
  for (int32_t index = 0; index < 5; ++index)
    if (kActionButtons[index].action == action) return index;
  return -1;
}

// A value on one line, as the value fields show it: trimmed, each CR LF pair one blank.
tString one_line(const tString& value) {
  const std::string text = tString(value.Trim()).Str();
  std::string line;
  line.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    // Only a full CR LF pair becomes a blank, and the extra step passes over its LF. "a\r\nb"
    // gives "a b", two pairs in a row give two blanks, and a lone CR or LF is copied as it is.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      line += ' ';
      ++at;
    } else {
      line += text[at];
    }
  }
  return tString(line.c_str());
}

// Reads a field by its name. A null record or a field the table does not have gives an empty
// string, so callers can chain it without checks of their own.
tString trimmed_field(tDescriptor* record, const char* name) {
  tString value;
  const int32_t field = record != nullptr ? record->FindText(tStr(name)) : -1;
  if (field > 0) record->GetField(value, field);
  return tString(value.Trim());
}

// A table of the work folder with its production index, its tag NAME selected; empty when it
// cannot be opened.
tRef<tTableDescr> open_table(const tString& folder, const char* name) {
  tRef<tTableDescr> table(new tTableDescr(tStr(tString(folder.Concat(name)).Str()), true, true));
  if (!table->IsOpen()) return tRef<tTableDescr>();
  table->SelectTag(tStr(kNameTag));
  return table;
}

}  // namespace

tDbcSyncDialog::tDbcSyncDialog(tWindow* parent, tDataModel* model, tErd* diagram,
                               const tNumList& changedTables)
    : tDialog(tRect{144, 23, 335, 250}, parent),
      model_(model),
      diagram_(diagram),
      changedTables_(changedTables) {
  // Paired with the Release in the destructor.
  if (model_ != nullptr) model_->AddRef();
  SetText(Text(kDialogCaption));
  SetHelpTopic(kHelpTopic);
  using D = tDbcSyncDialog;
  tDialogControls controls(this);

  // The reference added here is given back in Cleanup. The same holds for the attribute list
  // below.
  discrepancies_ = new tDbcSyncListBox(tRect{0, 0, 10, 10}, this, this);
  discrepancies_->AddRef();
  discrepancyHeader_ = new tHeaderList(DialogUnitsToArea(7, 7, 264, 95), this, discrepancies_, nullptr);
  const uint32_t discrepancyTitles[] = {kObjectColumn, kNameColumn, kStatusColumn, kActionColumn};
  for (int32_t column = 0; column < 4; ++column)
    discrepancyHeader_->AddColumn(Text(discrepancyTitles[column]), kDiscrepancyColumns[column]);
  discrepancyHeader_->SyncColumns(false);
  discrepancyHeader_->Show();
  discrepancies_->SetHandlers(this, make_handler(&D::DiscrepancySelected), nullptr, 0);

  controls.Group(278, 7, 50, 95, Text(kActionGroup));
  for (int32_t index = 0; index < 5; ++index) {
    const tActionButton& button = kActionButtons[index];
    // The action itself is the handler's value: ActionClicked receives it as its second argument
    // and casts it back to tDbcAction.
    actionButtons_[index] =
        controls.Radio(278 + 6, 7 + button.y, 42, 10, dbc_action_text(button.action, false),
                       make_handler(&D::ActionClicked), static_cast<int32_t>(button.action));
  }
  controls.EndGroup();

  attributes_ = new tListBox(tRect{0, 0, 10, 10}, this);
  attributes_->AddRef();
  attributeHeader_ = new tHeaderList(DialogUnitsToArea(7, 109, 264, 55), this, attributes_, nullptr);
  const uint32_t attributeTitles[] = {kObjectColumn, kAttributeColumn, kStatusColumn};
  for (int32_t column = 0; column < 3; ++column)
    attributeHeader_->AddColumn(Text(attributeTitles[column]), kAttributeColumns[column]);
  attributeHeader_->SyncColumns(false);
  attributeHeader_->Show();
  attributes_->SetHandlers(this, make_handler(&D::AttributeSelected), nullptr, 0);

  // The value group only frames its controls, which stay the dialog's own so that each is
  // enabled on its own.
  valueGroup_ = controls.Group(7, 171, 264, 50, Text(kAttributeValueCaption));
  controls.EndGroup();
  modelLabel_ = controls.Label(7 + 7, 171 + 13, 44, 9, Text(kInModelLabel));
  modelValue_ = new tEditLine(controls.Area(7 + 53, 171 + 11, 147, 13), this);
  modelValue_->SetReadOnly(true);
  databaseLabel_ = controls.Label(7 + 7, 171 + 31, 46, 9, Text(kInDatabaseLabel));
  databaseValue_ = new tEditLine(controls.Area(7 + 53, 171 + 29, 147, 13), this);
  databaseValue_->SetReadOnly(true);
  compare_ = controls.Push(7 + 207, 171 + 28, 50, 14, Text(kCompareButton), make_handler(&D::CompareClicked));

  synchronize_ =
      controls.Push(278, 109, 50, 14, Text(kSynchronizeButton), make_handler(&D::SynchronizeClicked));
  synchronize_->SetDefault(true);
  controls.Push(278, 127, 50, 14, Text(kCloseButton), make_handler(&D::CloseClicked));
  controls.Help(278, 145, 50, 14, Text(kHelpButton));
  controls.Push(7, 228, 55, 14, Text(kErrorLogButton), make_handler(&D::ErrorLogClicked));
  controls.Push(69, 228, 80, 14, Text(kReportButton), make_handler(&D::ReportClicked));
  controls.Push(156, 228, 55, 14, Text(kCheckAgainButton), make_handler(&D::CheckAgainClicked));

  // The trailing backslash is what open_table relies on. Without a model the folder stays empty.
  if (model_ != nullptr) workFolder_ = tString(tString(model_->GetWorkFolder()).WithBackslash());
  pdiscrep_ = open_table(workFolder_, kObjectTable);
  cdiscrep_ = open_table(workFolder_, kMemberTable);
  // A table that could not be opened leaves an empty reference, which the methods below test for.
  // The error it may have set is dropped here so that it is not reported by a later, unrelated
  // step.
  clear_db_error();
  checkAgain_ = false;
  reportJob_ = 0;
  if (parent != nullptr) CenterInParent();
  // The defaults are written before the list is filled, because the row texts are built from the
  // records. FillDiscrepancies also ends in the selection handlers, which use the action buttons,
  // the attribute list and the value fields, so it has to follow the creation of all controls.
  DefaultActions();
  FillDiscrepancies();
  discrepancies_->SetFocus();
}

tDbcSyncDialog::~tDbcSyncDialog() {
  // A report preview may still be open when the dialog goes; zero means there is none.
  if (reportJob_ != 0) close_print_job(reportJob_);
  pdiscrep_.Reset(nullptr);
  cdiscrep_.Reset(nullptr);
  if (model_ != nullptr) model_->Release();
}

// The handlers are taken off before the references are released, so no selection call reaches the
// dialog while its windows go down. The pointers are then nulled, which is what the null checks at
// the head of the fill methods and handlers look for.
void tDbcSyncDialog::Cleanup() {
  if (discrepancies_ != nullptr) {
    discrepancies_->SetHandlers(nullptr, nullptr, nullptr, 0);
    discrepancies_->Release();
    discrepancies_ = nullptr;
  }
  if (attributes_ != nullptr) {
    attributes_->SetHandlers(nullptr, nullptr, nullptr, 0);
    attributes_->Release();
    attributes_ = nullptr;
  }
  tDialog::Cleanup();
}

COLORREF tDbcSyncDialog::GetActionColor(const tStr& actionText) const {
  // The list knows only the text it draws, so the text is turned back into its action here.
  // Create, Drop, Alter and Ignore take their colours from the shared action colours, while Import
  // has a fixed one.
  switch (dbc_action_of_text(actionText)) {
    case tDbcAction::kCreate:
      return sync_action_colors(Create).normal;
    case tDbcAction::kDrop:
      return sync_action_colors(Drop).normal;
    case tDbcAction::kAlter:
      return sync_action_colors(Alter).normal;
    case tDbcAction::kImport:
      return RGB(128, 0, 0);
    case tDbcAction::kIgnore:
      return sync_action_colors(Ignore).normal;
    default:
      // A text that stands for none of the five actions follows the system's window text colour
      // rather than a fixed black.
      return GetSysColor(COLOR_WINDOWTEXT);
  }
}

tRadioButton* tDbcSyncDialog::GetActionButton(tDbcAction action) const {
  const int32_t index = button_index(action);
  return index >= 0 ? actionButtons_[index] : nullptr;
}

// Record numbers start at 1, and RecordOfRow gives 0 for a row outside the list, so such a row
// ends here as a plain false. The same guard stands in WriteAction.
bool tDbcSyncDialog::ReadRow(int32_t record, tDbcDiscrepancyRow& row) {
  if (!pdiscrep_ || record <= 0) return false;
  tRef<tDescriptor> item(pdiscrep_->GetItem(record));
  return read_dbc_discrepancy_row(item.Get(), row);
}

bool tDbcSyncDialog::WriteAction(int32_t record, const tDbcDiscrepancyRow& row) {
  if (!pdiscrep_ || record <= 0) return false;
  tRef<tDescriptor> item(pdiscrep_->GetItem(record));
  return write_dbc_discrepancy_action(item.Get(), row);
}

int32_t tDbcSyncDialog::RecordOfRow(int32_t row) const {
  if (row < 1 || row > static_cast<int32_t>(rowRecords_.size())) return 0;
  // List rows count from 1 and the vector from 0: row 3 is rowRecords_[2].
  return rowRecords_[static_cast<size_t>(row - 1)];
}

void tDbcSyncDialog::DefaultActions() {
  if (!pdiscrep_) return;
  bool written = false;
  for (int32_t record = pdiscrep_->First(); record > 0; record = pdiscrep_->Skip(record, 1)) {
    tDbcDiscrepancyRow row;
    // WriteAction stands first in the "or" so that it runs for each changed row. With the operands
    // swapped, the first successful write would short-circuit the rest and leave the later
    // defaults unwritten.
    if (ReadRow(record, row) && dbc_default_action(row)) written = WriteAction(record, row) || written;
  }
  // One flush after the loop covers all rows, and it is left out when nothing was written.
  if (written) pdiscrep_->Flush();
  clear_db_error();
}

tString tDbcSyncDialog::GetRowText(int32_t pdiscrepRecord) {
  tDbcDiscrepancyRow row;
  // The result is not checked: if the record cannot be read, the text is built from the row as
  // ReadRow left it.
  ReadRow(pdiscrepRecord, row);
  return dbc_row_text(row);
}

void tDbcSyncDialog::FillDiscrepancies() {
  if (discrepancies_ == nullptr) return;
  discrepancies_->SetRedraw(false);
  discrepancies_->Clear();
  rowRecords_.clear();
  if (pdiscrep_) {
    for (int32_t record = pdiscrep_->First(); record > 0; record = pdiscrep_->Skip(record, 1)) {
      tDbcDiscrepancyRow row;
      // Objects that are the same in the container get no row, so list rows and record numbers
      // drift apart. With records 4, 7 and 9, where 7 is the same, the list has two rows and
      // rowRecords_ is {4, 9}.
      if (!ReadRow(record, row) || row.Status() == tDbcStatus::kSameInDb) continue;
      discrepancies_->AddString(dbc_row_text(row));
      // Pushed together with the list row; adding one without the other would make every later row
      // point to a wrong record.
      rowRecords_.push_back(record);
    }
  }
  clear_db_error();
  discrepancies_->SetRedraw(true);
  if (discrepancies_->GetCount() > 0) {
    discrepancies_->SetItemSelected(1, true);
    discrepancies_->SetCaretIndex(1);
  }
  // Called directly so that the buttons match the new content, also when the list came out empty.
  DiscrepancySelected();
}

bool tDbcSyncDialog::DiscrepancySelected(tClassX*, int32_t) {
  // Null once Cleanup has run.
  if (discrepancies_ == nullptr) return true;
  std::vector<tDbcDiscrepancyRow> selected;
  const int32_t count = discrepancies_->GetCount();
  for (int32_t row = 1; row <= count; ++row) {
    tDbcDiscrepancyRow read;
    // All selected rows are collected, since the dialog allows several at once and
    // dbc_action_choice decides for them together which actions can be offered and which one they
    // share.
    if (discrepancies_->IsSelected(row) && ReadRow(RecordOfRow(row), read)) selected.push_back(read);
  }
  const tDbcActionChoice choice = dbc_action_choice(selected);
  const bool rows = count > 0;
  GetActionButton(tDbcAction::kCreate)->Enable(rows && choice.create);
  GetActionButton(tDbcAction::kDrop)->Enable(rows && choice.drop);
  GetActionButton(tDbcAction::kAlter)->Enable(rows && choice.alter);
  GetActionButton(tDbcAction::kImport)->Enable(rows && choice.import);
  // Ignore stays available whatever is selected.
  GetActionButton(tDbcAction::kIgnore)->Enable(true);
  for (const tActionButton& button : kActionButtons)
    GetActionButton(button.action)->SetCheck(!selected.empty() && button.action == choice.common);
  // The caption of Drop depends on whether the choice concerns a table, so it is set anew with
  // each selection.
  GetActionButton(tDbcAction::kDrop)->SetText(dbc_action_text(tDbcAction::kDrop, choice.table));
  // The attributes shown belong to the focused row alone, even when several rows are selected.
  const int32_t focused = discrepancies_->GetFocusedSelection();
  if (focused > 0) FillAttributes(RecordOfRow(focused));
  return true;
}

bool tDbcSyncDialog::ActionClicked(tClassX*, int32_t action) {
  if (discrepancies_ == nullptr) return true;
  const auto chosen = static_cast<tDbcAction>(action);
  // Saved because the rows are deleted and inserted again below; it is put back after the loop.
  const int32_t caret = discrepancies_->GetCaretIndex();
  discrepancies_->SetRedraw(false);
  bool any = false;
  const int32_t count = discrepancies_->GetCount();
  for (int32_t row = 1; row <= count; ++row) {
    if (!discrepancies_->IsSelected(row)) continue;
    any = true;
    const int32_t record = RecordOfRow(row);
    tDbcDiscrepancyRow read;
    // A row whose record cannot be read, that does not accept the action, or that cannot be
    // written is passed over and keeps its old text. The choice is made on a fresh copy of the
    // record, which is then written back.
    if (!ReadRow(record, read) || !dbc_choose_action(read, chosen) || !WriteAction(record, read)) continue;
    // The text is replaced by deleting the row and inserting it at the same place. The count and
    // the positions stay as they were, so the loop can go on and rowRecords_ needs no change. The
    // new text is read back from the record, and the row is selected again because the inserted
    // one is a new item.
    discrepancies_->DeleteItem(row);
    discrepancies_->AddString(GetRowText(record), row);
    discrepancies_->SetItemSelected(row, true);
  }
  clear_db_error();
  if (caret > 0) discrepancies_->SetCaretIndex(caret);
  discrepancies_->SetRedraw(true);
  // The buttons show the rows' action: the one chosen, or none while nothing is selected.
  for (const tActionButton& button : kActionButtons)
    GetActionButton(button.action)->SetCheck(any && button.action == chosen);
  return true;
}

// Lists the CDISCREP records that belong to one PDISCREP row. The records of one p_id lie together
// under the tag, so it seeks the first and walks on until the id changes.
void tDbcSyncDialog::FillAttributes(int32_t pdiscrepRecord) {
  if (attributes_ == nullptr) return;
  attributes_->SetRedraw(false);
  attributes_->Clear();
  attributeRecords_.clear();
  tDbcDiscrepancyRow row;
  if (cdiscrep_ && ReadRow(pdiscrepRecord, row)) {
    // The tag's key begins with STR(p_id,5).
    const tString prefix(static_cast<long>(row.id), 5);
    bool found = false;
    for (int32_t record = cdiscrep_->SeekTextEx(prefix, found); record > 0;
         record = cdiscrep_->Skip(record, 1)) {
      tRef<tDescriptor> item(cdiscrep_->GetItem(record));
      // Ends the walk at the first record of another parent. It also covers a seek that met no
      // exact key, which is why found is not looked at.
      if (tSubStr(trimmed_field(item.Get(), "P_ID")).ToLong() != row.id) break;
      std::string text = trimmed_field(item.Get(), "O_TYPE").Str();
      text += '\t';
      text += trimmed_field(item.Get(), "O_NAME").Str();
      // The property is optional: name orders with property Path gives "orders::Path", and without
      // a property the name stands alone.
      const tString property = trimmed_field(item.Get(), "PROPERTY");
      if (!property.IsEmpty()) {
        text += "::";
        text += property.Str();
      }
      text += '\t';
      text += trimmed_field(item.Get(), "D_TYPE").Str();
      attributes_->AddString(tStr(text.c_str()));
      attributeRecords_.push_back(record);
    }
  }
  clear_db_error();
  attributes_->SetRedraw(true);
  if (attributes_->GetCount() > 0) attributes_->SetSelection(1);
  // Also called for an empty list, so that the values of the attribute shown before are cleared.
  AttributeSelected();
}

// Shortens the caption until it fits the group box with "..." behind it. A caption that fits is
// set unchanged, and in a very narrow box only the dots remain.
void tDbcSyncDialog::FitValueCaption(const tString& caption) {
  const int32_t room = valueGroup_->GetAreaInParent().width - 8;
  std::string text = caption.Str();
  if (valueGroup_->GetTextExtent(caption).width > room) {
    // Whole characters go: with a character's last byte, the bytes before it that it continues.
    while (!text.empty() && valueGroup_->GetTextExtent(tStr((text + "...").c_str())).width > room) {
      while (text.size() > 1 && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
      text.pop_back();
    }
    text += "...";
  }
  valueGroup_->SetText(tStr(text.c_str()));
}

// Shows both values of the selected attribute, but only if its status is that it differs in the
// database. In all other cases, including no selection, the fields are emptied, the caption is the
// general one and the controls are disabled.
bool tDbcSyncDialog::AttributeSelected(tClassX*, int32_t) {
  if (attributes_ == nullptr) return true;
  tString caption = Text(kValuesCaption);
  const int32_t selected = attributes_->GetSelection();
  bool differs = false;
  if (cdiscrep_ && selected >= 1 && selected <= static_cast<int32_t>(attributeRecords_.size())) {
    tRef<tDescriptor> item(cdiscrep_->GetItem(attributeRecords_[static_cast<size_t>(selected - 1)]));
    differs = dbc_status_of(trimmed_field(item.Get(), "D_TYPE")) == tDbcStatus::kDiffersInDb;
    if (differs) {
      tString modelValue, databaseValue;
      const int32_t modelField = item->FindText(tStr("M_VALUE"));
      const int32_t databaseField = item->FindText(tStr("DB_VALUE"));
      if (modelField > 0) item->GetField(modelValue, modelField);
      if (databaseField > 0) item->GetField(databaseValue, databaseField);
      // The fields are single-line, so line breaks inside a value are turned into blanks first.
      modelValue_->SetText(one_line(modelValue));
      databaseValue_->SetText(one_line(databaseValue));
      const tString name = trimmed_field(item.Get(), "O_NAME");
      const tString property = trimmed_field(item.Get(), "PROPERTY");
      const tFormatArg arguments[] = {tStr(name), tStr(property)};
      // The two arguments fill the placeholders in order: orders and Path give "Value of
      // orders::Path".
      caption = res_format(Text(kValueOfCaption).Str(), arguments, 2, 512);
    }
    clear_db_error();
  }
  if (!differs) {
    modelValue_->SetText(tStr(""));
    databaseValue_->SetText(tStr(""));
  }
  FitValueCaption(caption);
  // The two value fields are not in this list: they are read-only and are emptied instead.
  for (tWindow* control :
       {static_cast<tWindow*>(valueGroup_), modelLabel_, databaseLabel_, static_cast<tWindow*>(compare_)})
    control->Enable(differs);
  return true;
}

bool tDbcSyncDialog::CloseClicked(tClassX*, int32_t) {
  // Zero is the result that run_dbc_sync_dialog reports as kClosed.
  SetResult(0);
  Accept();
  return true;
}

int32_t run_dbc_sync_dialog(tDataModel* model, tErd* diagram, const tNumList& changedTables,
                            tWindow* parent) {
  // Without a model there is nothing to show, and the caller gets the same answer as for a closed
  // dialog.
  if (model == nullptr) return tDbcSyncDialogs::kClosed;
  tRef<tDbcSyncDialog> dialog(
      new tDbcSyncDialog(parent != nullptr ? parent : app_view(), model, diagram, changedTables));
  dialog->Execute(false);
  // Result and flag are both read before Kill. The flag counts only for an accepted dialog, so a
  // closed one is kClosed whatever the flag says.
  const bool accepted = dialog->GetResult() != 0;
  const bool again = dialog->IsCheckAgain();
  // The window may already be gone when Execute returns; the reference held here keeps the object
  // itself usable.
  if (!dialog->IsDead()) dialog->Kill();
  if (!accepted) return tDbcSyncDialogs::kClosed;
  return again ? tDbcSyncDialogs::kCheckAgain : tDbcSyncDialogs::kSynchronize;
}
