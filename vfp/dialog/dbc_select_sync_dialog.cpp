// The container check selection: its controls, the handlers that write the choice into DDDBC,
// the object picker of the "List" choice and the OK that prepares the model for the check.

#include "vfp/dialog/dbc_select_sync_dialog.h"

#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/dbc_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kDialogCaption = 41300;       // "Select Database Objects to Synchronize"
constexpr uint32_t kDbcColumn = 41301;           // "DBC / Free Tables"
constexpr uint32_t kCountColumn = 41302;         // "Object Count"
constexpr uint32_t kGroupCaption = 41303;        // "Objects to Check"
constexpr uint32_t kAllButton = 30267;           // "All"
constexpr uint32_t kAllInDiagramButton = 41304;  // "All In Diagram"
constexpr uint32_t kSelectedButton = 41305;      // "Selected in Diagram"
constexpr uint32_t kListButton = 30349;          // "List"
constexpr uint32_t kNoneButton = 30268;          // "None"
constexpr uint32_t kPickButton = 40549;          // "..."
constexpr uint32_t kStoredProcedures = 41306;    // "Stored Procedures"
constexpr uint32_t kComments = 41307;            // "Comments"
constexpr uint32_t kFreeTablesLocation = 41308;  // "Free Tables location cannot be empty"
constexpr uint32_t kNothingSelected = 32442;     // "No objects were selected for synchronizing"
constexpr uint32_t kPickCaption = 41309;         // "Select Objects to Synchronize"
constexpr uint32_t kPickItemWord = 30488;        // "Objects"
constexpr uint32_t kHelpText = 35110;            // "&Help"

tString Text(uint32_t id) {
  return tString(tResStr(tResID(id)));
}

// The radio buttons in their order on the dialog.
constexpr char kLetters[5] = {'A', 'D', 'S', 'L', 'N'};

// The result also indexes modeButtons_, so kLetters and the constructor's assignments must keep
// the same order. -1 marks a letter outside the five.
int32_t letter_index(char letter) {
  for (int32_t index = 0; index < 5; ++index)
    if (kLetters[index] == letter) return index;
  return -1;
}

void warn(const tStr& text) {
  // Without a main view the warning is dropped silently.
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

// The picker's side of the entries, in their order.
void put_side(tPickSide& side, const std::vector<tDbcPickEntry>& entries) {
  // The four lists of a side run in parallel: one index describes one entry, so each pass must add
  // to all four.
  for (const tDbcPickEntry& entry : entries) {
    side.labels.push_back(entry.name);
    side.numbers.push_back(entry.id);
    side.kinds.push_back(entry.kind);
    side.order.push_back(entry.position);
  }
}

// Turns a side back into entries once the picker has closed. The position and selected members
// aren't filled in here; ApplyPick tells the two sides apart by argument.
std::vector<tDbcPickEntry> entries_of(const tPickSide& side) {
  std::vector<tDbcPickEntry> entries;
  // Both the number and the kind are needed to identify an object, so the shorter list sets the
  // end. A missing label merely leaves the name unset.
  for (size_t index = 0; index < side.numbers.size() && index < side.kinds.size(); ++index) {
    tDbcPickEntry entry;
    entry.kind = side.kinds[index];
    entry.id = side.numbers[index];
    if (index < side.labels.size()) entry.name = side.labels[index];
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace

tDbcDiagramBoxes dbc_diagram_boxes(tErd* diagram) {
  tDbcDiagramBoxes boxes;
  if (diagram == nullptr) return boxes;
  for (tErdObj* object : diagram->ObjectsInFileOrder()) {
    if (object == nullptr) continue;
    const int32_t kind = object->GetKind();
    // Other shapes on the diagram are passed over, so the boxes hold entities and logical views
    // alone.
    if (kind != kErdEntity && kind != kErdLogicalView) continue;
    tDbcDiagramBox box;
    box.keyKind = kind == kErdEntity ? tObjKey::kEntity : tObjKey::kView;
    box.number = object->GetKey().GetNumber();
    // The selection is copied as it stands now; selecting other shapes later doesn't alter boxes
    // already made.
    box.selected = diagram->IsSelected(object);
    boxes.push_back(box);
  }
  return boxes;
}

// Builds the controls first, then loads the selection rules, fills the list from them and sets the
// buttons for the first row. The diagram may be null, which gives the rules no boxes.
tDbcSelectSyncDialog::tDbcSelectSyncDialog(tWindow* parent, tDataModel* model, tErd* diagram)
    : tDialog(tRect{0, 0, 321, 180}, parent), diagram_(diagram) {
  SetText(Text(kDialogCaption));
  SetHelpTopic(kHelpTopic);
  using D = tDbcSelectSyncDialog;
  tDialogControls controls(this);

  list_ = new tListBox(tRect{0, 0, 10, 10}, this);
  // The dialog's own reference on the list, given back in Cleanup.
  list_->AddRef();
  header_ = new tHeaderList(DialogUnitsToArea(7, 7, 250, 100), this, list_, nullptr);
  header_->AddColumn(Text(kDbcColumn), kColumns[0]);
  header_->AddColumn(Text(kCountColumn), kColumns[1]);
  header_->SyncColumns(false);
  header_->Show();
  list_->SetHandlers(this, make_handler(&D::DbcSelected), nullptr, 0);

  controls.Group(7, 113, 250, 60, Text(kGroupCaption));
  // The letter passed with each radio button is what CheckModeClicked receives, and the slot it is
  // stored in must match its place in kLetters.
  modeButtons_[0] =
      controls.Radio(15, 126, 40, 10, Text(kAllButton), make_handler(&D::CheckModeClicked), 'A');
  modeButtons_[1] =
      controls.Radio(60, 126, 70, 10, Text(kAllInDiagramButton), make_handler(&D::CheckModeClicked), 'D');
  modeButtons_[2] =
      controls.Radio(135, 126, 85, 10, Text(kSelectedButton), make_handler(&D::CheckModeClicked), 'S');
  modeButtons_[3] =
      controls.Radio(15, 141, 30, 10, Text(kListButton), make_handler(&D::CheckModeClicked), 'L');
  listButton_ = controls.Push(46, 140, 14, 12, Text(kPickButton), make_handler(&D::ListClicked));
  modeButtons_[4] =
      controls.Radio(72, 141, 40, 10, Text(kNoneButton), make_handler(&D::CheckModeClicked), 'N');
  storedProcedures_ =
      controls.Check(15, 156, 80, 10, Text(kStoredProcedures), make_handler(&D::StoredProceduresClicked));
  comments_ = controls.Check(100, 156, 60, 10, Text(kComments), make_handler(&D::CommentsClicked));
  controls.EndGroup();

  tPushButton* ok = controls.Push(264, 7, 50, 14, tStr("&OK"), make_handler(&D::OkClicked));
  ok->SetDefault(true);
  controls.Cancel(264, 25, 50, 14);
  controls.Help(264, 43, 50, 14, Text(kHelpText));

  selection_ = std::make_unique<tDbcCheckSelection>(model, dbc_diagram_boxes(diagram_));
  // Must come before the rows are added and before DbcSelected, which read their texts and states
  // from selection_.
  selection_->Load();
  // Rows count from 1 both in the rules and in the list, so one number serves for both.
  for (int32_t row = 1; row <= selection_->RowCount(); ++row) list_->AddString(selection_->RowText(row));
  if (parent != nullptr) CenterInParent();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  // Called directly to bring the buttons in line with the first row. With an empty list it returns
  // early and leaves the controls as they were made.
  DbcSelected();
  list_->SetFocus();
}

tDbcSelectSyncDialog::~tDbcSelectSyncDialog() = default;

void tDbcSelectSyncDialog::Cleanup() {
  if (list_ != nullptr) {
    // The handlers go first, so the list can't call back into the dialog while it is being taken
    // down. The null test and the reset of list_ let Cleanup run twice, and SelectedRow then
    // answers 0.
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
    list_ = nullptr;
  }
  tDialog::Cleanup();
}

tRadioButton* tDbcSelectSyncDialog::GetModeButton(char letter) const {
  const int32_t index = letter_index(letter);
  return index < 0 ? nullptr : modeButtons_[index];
}

int32_t tDbcSelectSyncDialog::SelectedRow() const {
  if (list_ == nullptr) return 0;
  const int32_t row = list_->GetSelection();
  // A list position beyond the rules' rows also counts as no selection, so callers need only test
  // for 0 before using the row.
  return row >= 1 && row <= selection_->RowCount() ? row : 0;
}

void tDbcSelectSyncDialog::RewriteRow(int32_t row) {
  if (row < 1 || row > list_->GetCount()) return;
  // The text is replaced by removing the row and inserting a new one at the same place. For row 2
  // of 3, two rows remain, the new text goes in at 2, and 2 is selected again because the selected
  // item was removed.
  list_->DeleteItem(row);
  list_->AddString(selection_->RowText(row), row);
  list_->SetSelection(row);
}

bool tDbcSelectSyncDialog::DbcSelected(tClassX*, int32_t) {
  const int32_t row = SelectedRow();
  if (row == 0) return true;
  // A row without objects shows "None", whatever letter is stored for it. For the others, a letter
  // outside the five leaves the radio buttons as they were.
  if (selection_->Row(row).hasObjects) {
    if (tRadioButton* button = GetModeButton(selection_->Letter(row))) button->SetCheck(true);
  } else {
    modeButtons_[4]->SetCheck(true);
  }
  const bool freeTables = selection_->IsFreeTables(row);
  // The free-tables row shows both boxes unchecked without asking for its stored flags;
  // UpdateControls then disables them.
  storedProcedures_->SetCheck(!freeTables && selection_->IsCheckSp(row));
  comments_->SetCheck(!freeTables && selection_->IsCheckCm(row));
  UpdateControls();
  return true;
}

void tDbcSelectSyncDialog::UpdateControls() {
  const int32_t row = SelectedRow();
  if (row == 0) return;
  const tDbcCheckRow& state = selection_->Row(row);
  const bool objects = state.hasObjects;
  modeButtons_[0]->Enable(objects);
  // A diagramCode of 0 allows neither diagram choice, 1 allows "All In Diagram", and 2 or more
  // allows "Selected in Diagram" as well.
  modeButtons_[1]->Enable(objects && state.diagramCode > 0);
  modeButtons_[2]->Enable(objects && state.diagramCode > 1);
  modeButtons_[3]->Enable(objects);
  modeButtons_[4]->Enable(objects);
  // The picker button depends on the current letter, so this method has to run after each change
  // of letter.
  listButton_->Enable(objects && selection_->Letter(row) == 'L');
  const bool container = !selection_->IsFreeTables(row);
  storedProcedures_->Enable(container);
  comments_->Enable(container);
}

bool tDbcSelectSyncDialog::CheckModeClicked(tClassX*, int32_t letter) {
  const int32_t row = SelectedRow();
  if (row == 0) return true;
  // The row is redrawn only when SetLetter answers true, while the controls are updated either
  // way.
  if (selection_->SetLetter(row, static_cast<char>(letter))) RewriteRow(row);
  UpdateControls();
  return true;
}

bool tDbcSelectSyncDialog::StoredProceduresClicked(tClassX*, int32_t) {
  const int32_t row = SelectedRow();
  // The check box already holds its new state here, so it is read and stored as is. The row's text
  // isn't rewritten.
  if (row != 0) selection_->SetCheckSp(row, storedProcedures_->GetCheck());
  return true;
}

bool tDbcSelectSyncDialog::CommentsClicked(tClassX*, int32_t) {
  const int32_t row = SelectedRow();
  if (row != 0) selection_->SetCheckCm(row, comments_->GetCheck());
  return true;
}

bool tDbcSelectSyncDialog::ListClicked(tClassX*, int32_t) {
  const int32_t row = SelectedRow();
  if (row == 0) return true;
  std::vector<tDbcPickEntry> selected;
  std::vector<tDbcPickEntry> available;
  for (const tDbcPickEntry& entry : selection_->PickEntries(row))
    (entry.selected ? selected : available).push_back(entry);
  tPickChoice choice;
  choice.caption = Text(kPickCaption).Str();
  choice.itemWord = Text(kPickItemWord).Str();
  put_side(choice.selected, selected);
  put_side(choice.available, available);
  // When the picker answers false, nothing is applied and the row keeps its text and choice.
  if (!run_pick_dialog(choice)) return true;
  tWaitCursor wait;
  // Both sides are handed over, so the rules see what was left out as well as what was picked. The
  // row is rewritten afterwards to show the outcome.
  selection_->ApplyPick(row, entries_of(choice.selected), entries_of(choice.available));
  RewriteRow(row);
  return true;
}

bool tDbcSelectSyncDialog::OkClicked(tClassX*, int32_t) {
  tDbcPrepareResult result;
  {
    // The inner block ends the wait cursor before a warning can appear.
    tWaitCursor wait;
    result = selection_->Prepare();
  }
  // Only kReady closes the dialog. The other outcomes leave it open, so the choice can be changed
  // and OK pressed again.
  switch (result.outcome) {
    case tDbcPrepareOutcome::kReady:
      Accept();
      break;
    case tDbcPrepareOutcome::kFreeTablesLocation:
      warn(Text(kFreeTablesLocation));
      break;
    // The rules name the container that failed, and the warning is built around that name.
    case tDbcPrepareOutcome::kDbcLocation: {
      tString text;
      warn(format_res_string(text, IDS_DBC_LOCATION_EMPTY, result.failedName.Str()));
      break;
    }
    case tDbcPrepareOutcome::kNothingWanted:
      warn(Text(kNothingSelected));
      break;
    case tDbcPrepareOutcome::kIntegrityRefused:
      // The integrity check has shown its findings in the messages window.
      break;
  }
  return true;
}
