/*
 * Lets the user review a tree of differences between model and database, choose an action for the
 * listed objects and start the script run. The session holds the actions and the flags that say
 * whether tables and script still match them; the dialog keeps vectors that lead from list rows to
 * tree nodes and properties. Selecting an object recomputes the allowed actions and refills the
 * attribute list, which in turn refreshes the value fields; choosing an action writes to the
 * session and clears the flags. The dialog also serves tScriptSubmit as its windows side, and
 * tSyncDialogHost opens it.
 */
#include "sync/dialog/odbc_sync_dialog.h"

#include <algorithm>
#include <string>

#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/file_name.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/event.h"
#include "gui/file_dialog.h"
#include "gui/font.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_row_painter.h"
#include "gui/main_view.h"
#include "gui/text/res_format.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/script_services.h"
#include "odbc/dialog/echo_text_window.h"
#include "odbc/odbc_host.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "sync/dialog/action_colors.h"
#include "sync/dialog/discrepancy_report.h"
#include "sync/dialog/sync_options_dialog.h"
#include "sync/dialog/sync_select_dialog.h"
#include "sync/reverse/sync_reverse.h"
#include "sync/script/script_writer.h"
#include "sync/sync_display.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "views/sql_text_layout.h"

namespace {

constexpr uint32_t kValuesCaption = 32417;     // "Values"
constexpr uint32_t kValueOfCaption = 32418;    // "Value of %s::%s"
constexpr uint32_t kBrowseTitle = 30270;       // "Browse"
constexpr uint32_t kAllFilesFilter = 31767;    // "All Files|*.*|"
constexpr uint32_t kViewKind = 37307;          // "VIEW"
constexpr uint32_t kDialogCaption = 40555;     // "Synchronize Database with Model"
constexpr uint32_t kViewSubmitCancel = 32361;  // "&View|&Submit|Cancel|"

constexpr int32_t kAttributeColumns[] = {11, 39, 10};
// The action buttons take the group's width less its frame, so that every caption fits the
// program's dialog font.
constexpr int32_t kActionWidth = 42;

// The dialog's captions.
constexpr uint32_t kObjectColumn = 40540;           // "Object "
constexpr uint32_t kNameColumn = 32927;             // "Name"
constexpr uint32_t kStatusColumn = 40541;           // "Status"
constexpr uint32_t kActionCaption = 40542;          // "Action"
constexpr uint32_t kAttributeColumn = 40543;        // "Name::Attribute"
constexpr uint32_t kAttributeValueCaption = 40544;  // "Attribute Value"
constexpr uint32_t kInModelLabel = 40545;           // "In Model:"
constexpr uint32_t kInDatabaseLabel = 40546;        // "In DataBase:"
constexpr uint32_t kCompareButton = 40547;          // "Compare..."
constexpr uint32_t kScriptFileCaption = 40548;      // "Script File"
constexpr uint32_t kBrowseButton = 40549;           // "..."
constexpr uint32_t kEditButton = 40550;             // "Edit..."
constexpr uint32_t kSubmitButton = 40551;           // "Submit..."
constexpr uint32_t kReportButton = 40552;           // "Discrepancy Report..."
constexpr uint32_t kCheckAgainButton = 40553;       // "Check Again"
constexpr uint32_t kSynchronizeButton = 40554;      // "Synchronize..."
constexpr uint32_t kCloseButton = 32366;            // "&Close"
constexpr uint32_t kHelpButton = 35110;             // "&Help"

tString Text(uint32_t id) {
  return tResStr(tResID(id));
}

// The action buttons top down, each captioned with its action's text.
struct tActionButton {
  int32_t action;
  int32_t y;
};
constexpr tActionButton kActionButtons[] = {{Create, 11}, {Drop, 25},   {Alter, 39},
                                            {Copy, 53},   {Ignore, 66}, {Import, 81}};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether the node's kind caption is the catalog's caption of that kind.
bool kind_is(const tSyncObject* node, uint32_t kind) {
  // Kinds are told apart by caption text, so this depends on the tree carrying the catalog's own
  // wording. A null node is of no kind.
  return node != nullptr && trimmed(node->kind.Str()) == tString(tResStr(tResID(kind))).Str();
}

// A value on one line, as the value fields show it.
tString one_line(const tStr& text) {
  const std::string value = text.Str();
  std::string line;
  line.reserve(value.size());
  // Only a CR LF pair becomes a blank; a lone CR or LF is kept. The text a, CR, LF, b comes out as
  // a b.
  for (size_t at = 0; at < value.size(); ++at) {
    if (value[at] == '\r' && at + 1 < value.size() && value[at + 1] == '\n') {
      line += ' ';
      ++at;
    } else {
      line += value[at];
    }
  }
  return tString(line.c_str());
}

// The children of a node that has them; null for a plain node.
tSyncCollect* members_of(tSyncObject* node) {
  auto* parent = dynamic_cast<tSyncParent*>(node);
  return parent != nullptr && parent->ChildCount() > 0 ? parent : nullptr;
}

// The text of a row with its last column (after the last tab) replaced.
tString with_last_column(const tString& text, const tStr& column) {
  std::string row = text.Str();
  const size_t tab = row.rfind('\t');
  // Everything up to and including the last tab stays; with no tab the whole text is replaced. A
  // row of kind, name, status and action thus keeps its first three columns.
  row = (tab == std::string::npos ? std::string() : row.substr(0, tab + 1)) + column.Str();
  return tString(row.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tSyncObjectListBox

tSyncObjectListBox::tSyncObjectListBox(const tRect& area, tOdbcSyncDialog* dialog)
    : tMultiListBox(area, dialog, false, true, false, true, true), dialog_(dialog) {}

bool tSyncObjectListBox::OnDrawItem(tEvent* event) {
  const DRAWITEMSTRUCT* item = drawn_list_item(event);
  if (item == nullptr) return false;
  const tListRowPainter painter(*item);
  // The colour comes from the session's action for the row, not from the row's text, so an action
  // must be stored before its row is drawn again.
  const COLORREF color = sync_action_colors(dialog_->ActionOfRow(painter.Row())).normal;
  draw_columned_row(*this, painter, tOdbcSyncDialog::kObjectColumns, 3, &color);
  return painter.Answer();
}

// ---------------------------------------------------------------------------------------------
// tOdbcSyncDialog

tOdbcSyncDialog::tWindows& tOdbcSyncDialog::Windows() {
  // One set of replaceable windows shared by all dialogs, made at the first call, so it can be
  // filled before a dialog exists.
  static tWindows windows;
  return windows;
}

tOdbcSyncDialog::tOdbcSyncDialog(tWindow* parent, tSyncSession& session, tErd* diagram)
    : tDialog(tRect{144, 23, 335, 288}, parent),
      session_(session),
      model_(session.params.model),
      odbc_(session.params.odbc),
      root_(session.Tree()),
      diagram_(diagram) {
  // Balanced by the Release in the destructor. No such reference is taken on the session's tree or
  // the diagram, which must outlive the dialog's use of them.
  if (model_ != nullptr) model_->AddRef();
  SetText(tResStr(tResID(kDialogCaption)));
  SetHelpTopic(kHelpTopic);
  using D = tOdbcSyncDialog;
  tDialogControls controls(this);

  objects_ = new tSyncObjectListBox(tRect{0, 0, 10, 10}, this);
  // This reference of the dialog's own keeps the list object usable until Cleanup unbinds and
  // releases it; the attribute list below is treated alike.
  objects_->AddRef();
  objectHeader_ = new tHeaderList(DialogUnitsToArea(7, 7, 264, 95), this, objects_, nullptr);
  const uint32_t objectTitles[] = {kObjectColumn, kNameColumn, kStatusColumn, kActionCaption};
  for (int32_t column = 0; column < 4; ++column)
    objectHeader_->AddColumn(Text(objectTitles[column]), kObjectColumns[column]);
  objectHeader_->SyncColumns(false);
  objectHeader_->Show();
  objects_->SetHandlers(this, make_handler(&D::OnObjectSelected), nullptr, 0);

  controls.Group(278, 7, 50, 95, Text(kActionCaption));
  for (const tActionButton& button : kActionButtons)
    actionButtons_[button.action] =
        controls.Radio(278 + 6, 7 + button.y, kActionWidth, 10, sync_action_text(button.action),
                       make_handler(&D::OnActionClicked), button.action);
  controls.EndGroup();

  attributes_ = new tListBox(tRect{0, 0, 10, 10}, this);
  attributes_->AddRef();
  attributeHeader_ = new tHeaderList(DialogUnitsToArea(7, 109, 264, 55), this, attributes_, nullptr);
  const uint32_t attributeTitles[] = {kObjectColumn, kAttributeColumn, kStatusColumn};
  for (int32_t column = 0; column < 3; ++column)
    attributeHeader_->AddColumn(Text(attributeTitles[column]), kAttributeColumns[column]);
  attributeHeader_->SyncColumns(false);
  attributeHeader_->Show();
  attributes_->SetHandlers(this, make_handler(&D::OnAttributeSelected), nullptr, 0);

  valueGroup_ = controls.Group(7, 171, 264, 50, Text(kAttributeValueCaption));
  controls.EndGroup();
  modelLabel_ = controls.Label(7 + 7, 171 + 13, 41, 9, Text(kInModelLabel));
  modelValue_ = new tEditLine(controls.Area(7 + 53, 171 + 11, 147, 13), this);
  modelValue_->SetReadOnly(true);
  databaseLabel_ = controls.Label(7 + 7, 171 + 31, 46, 9, Text(kInDatabaseLabel));
  databaseValue_ = new tEditLine(controls.Area(7 + 53, 171 + 29, 147, 13), this);
  databaseValue_->SetReadOnly(true);
  compare_ = controls.Push(7 + 207, 171 + 28, 50, 14, Text(kCompareButton), make_handler(&D::OnCompare));

  // The value and script groups only frame their controls, which stay the dialog's own so that
  // each is enabled on its own.
  controls.Group(7, 228, 264, 32, Text(kScriptFileCaption));
  controls.EndGroup();
  scriptFile_ = new tEditLine(controls.Area(7 + 7, 228 + 12, 122, 13), this);
  controls.Push(7 + 130, 228 + 12, 15, 13, Text(kBrowseButton), make_handler(&D::OnBrowseScript));
  controls.Push(7 + 152, 228 + 11, 50, 14, Text(kEditButton), make_handler(&D::OnEditScript));
  controls.Push(7 + 209, 228 + 11, 50, 14, Text(kSubmitButton), make_handler(&D::OnSubmit));

  controls.Push(7, 267, 80, 14, Text(kReportButton), make_handler(&D::OnReport));
  controls.Push(94, 267, 50, 14, Text(kCheckAgainButton), make_handler(&D::OnCheckAgain));
  synchronize_ = controls.Push(164, 267, 50, 14, Text(kSynchronizeButton), make_handler(&D::OnSynchronize));
  synchronize_->SetDefault(true);
  controls.Push(221, 267, 50, 14, Text(kCloseButton), make_handler(&D::OnCloseButton));
  controls.Help(278, 267, 50, 14, Text(kHelpButton));

  scriptFile_->SetText(session_.scriptFile);
  // The flags belong to one showing of the dialog: an earlier request to check again must not
  // count for this one, and tables or a script from before need not match the actions reset below.
  session_.checkAgain = false;
  session_.tablesWritten = false;
  session_.scriptGenerated = false;
  // InitActions comes first because FillObjectList takes its texts from rowTexts_. Filling ends in
  // OnObjectSelected, which uses the buttons, the attribute list and the value fields, so these
  // must all exist by now.
  InitActions();
  FillObjectList();
  if (parent != nullptr) CenterInParent();
  objects_->SetFocus();
}

tOdbcSyncDialog::~tOdbcSyncDialog() {
  if (reportJob_ != 0) close_discrepancy_report(reportJob_);
  if (model_ != nullptr) model_->Release();
}

void tOdbcSyncDialog::Cleanup() {
  // The script field's text is read after the window has gone.
  if (scriptFile_ != nullptr) scriptText_ = scriptFile_->GetText();
  // From here on GetScriptFileName answers from scriptText_. A second call finds the field null
  // and stores the same text again.
  session_.scriptFile = scriptText_;
  scriptFile_ = nullptr;
  // The handlers go before the release so that no late notice reaches the dialog, and the null
  // pointers make OnObjectSelected, OnActionClicked and OnAttributeSelected return at once.
  for (tListBox** list : {reinterpret_cast<tListBox**>(&objects_), &attributes_}) {
    if (*list == nullptr) continue;
    (*list)->SetHandlers(nullptr, nullptr, nullptr, 0);
    (*list)->Release();
    *list = nullptr;
  }
  tDialog::Cleanup();
}

bool tOdbcSyncDialog::CheckAgainRequested() const {
  return session_.checkAgain;
}

tTmpStr tOdbcSyncDialog::GetScriptFileName() {
  return scriptFile_ != nullptr ? tTmpStr(scriptFile_->GetText()) : tTmpStr(scriptText_);
}

tTmpStr tOdbcSyncDialog::StatusText(int32_t status) {
  return sync_status_text(status);
}

tTmpStr tOdbcSyncDialog::ActionText(int32_t action) {
  return sync_action_text(action);
}

tTmpStr tOdbcSyncDialog::GetAttributeTitle(const tStr& kind, const tStr& property) {
  return sync_attribute_title(kind, property);
}

tTmpStr tOdbcSyncDialog::GetDisplayValue(const tStr& kind, const tStr& property, const tStr& value) {
  return sync_display_value(model_, kind, property, value);
}

tRadioButton* tOdbcSyncDialog::GetActionButton(int32_t action) const {
  // The action arrives as a plain number, so anything outside Create to Ignore gives null instead
  // of an index outside the array.
  return action >= Create && action <= Ignore ? actionButtons_[action] : nullptr;
}

// Rows and children are numbered apart, because objects that are the same on both sides get no
// row. If child 2 of 3 is such an object, rowNodes_ holds 1 and 3, and row 2 leads to child 3.
// Rows and children count from 1, the vector from 0.
tSyncObject* tOdbcSyncDialog::NodeOfRow(int32_t row) const {
  if (root_ == nullptr || row < 1 || row > static_cast<int32_t>(rowNodes_.size())) return nullptr;
  return root_->Child(rowNodes_[static_cast<size_t>(row - 1)]);
}

int32_t tOdbcSyncDialog::ActionOfRow(int32_t row) const {
  if (row < 1 || row > static_cast<int32_t>(rowNodes_.size())) return Ignore;
  return session_.Action(rowNodes_[static_cast<size_t>(row - 1)]);
}

// Builds the text of each child, including those that get no row, so that rowTexts_ is indexed by
// tree position rather than by row. The actions are reset first because their texts form the last
// column.
void tOdbcSyncDialog::InitActions() {
  session_.ResetActions();
  rowTexts_.clear();
  if (root_ == nullptr) return;
  rowTexts_.reserve(static_cast<size_t>(root_->ChildCount()));
  for (int32_t position = 1; position <= root_->ChildCount(); ++position) {
    const tSyncObject* node = root_->Child(position);
    std::string text = node->kind.Str();
    text += '\t';
    text += node->name.Str();
    text += '\t';
    text += tString(StatusText(node->status)).Str();
    text += '\t';
    text += tString(ActionText(session_.Action(position))).Str();
    rowTexts_.emplace_back(text.c_str());
  }
}

void tOdbcSyncDialog::FillObjectList() {
  objects_->SetRedraw(false);
  objects_->Clear();
  rowNodes_.clear();
  if (root_ != nullptr) {
    for (int32_t position = 1; position <= root_->ChildCount(); ++position) {
      // Such an object is skipped in both the list and rowNodes_, which keeps row n at index n -
      // 1.
      if (root_->Child(position)->status == SameInDb) continue;
      objects_->AddString(rowTexts_[static_cast<size_t>(position - 1)]);
      rowNodes_.push_back(position);
    }
  }
  objects_->SetRedraw(true);
  if (objects_->GetCount() > 0) {
    objects_->SetItemSelected(1, true);
    objects_->SetCaretIndex(1);
  }
  OnObjectSelected();
}

// Import suits an object with status NotInModel or DiffersInDb; beyond that, some views and
// procedures are refused by what their model records say. A record that is not found does not
// stand in the way.
bool tOdbcSyncDialog::ImportAllowed(tSyncObject* node, int32_t action) {
  if (node->status != NotInModel && node->status != DiffersInDb) return false;
  if (action == Import || model_ == nullptr) return true;
  if (kind_is(node, IDS_SYNC_KIND_VIEW)) {
    tRef<tDescriptor> record(model_->GetLogViewById(node->objectId));
    auto* view = dynamic_cast<tLogViewDescr*>(record.Get());
    return view == nullptr || !view->IsAutoSql();
  }
  if (kind_is(node, IDS_SYNC_KIND_PROCEDURE)) {
    tRef<tDescriptor> record(model_->GetProcedureById(node->objectId));
    if (!record) return true;
    tString value;
    // Here a missing field does refuse: the procedure passes only when its ACTION text can be read
    // and is C after trimming.
    const int32_t handle = record->FindText("ACTION");
    return handle > 0 && record->GetField(value, handle) && trimmed(value.Str()) == "C";
  }
  return true;
}

// Combines the rules over the selected rows: a flag stays true only if each row allows its action.
// A NotInModel row clears create and a DiffersInDb row clears drop, so selecting both greys Create
// and Drop, while Import may remain. The button shown as checked is the action the rows share;
// rows set to Create and Alter give -1, and no button is checked.
bool tOdbcSyncDialog::OnObjectSelected(tClassX*, int32_t) {
  if (objects_ == nullptr) return true;
  bool create = true, drop = true, copy = true, alter = true, import = true;
  int32_t common = -1;
  bool first = true;
  const int32_t count = objects_->GetCount();
  for (int32_t row = 1; row <= count; ++row) {
    if (!objects_->IsSelected(row)) continue;
    tSyncObject* node = NodeOfRow(row);
    if (node == nullptr) continue;
    const int32_t action = ActionOfRow(row);
    const bool entity = kind_is(node, IDS_SYNC_KIND_ENTITY);
    create = create && node->status != NotInModel;
    drop = drop && node->status == NotInModel;
    copy = copy && entity && (node->status == DiffersInDb || node->status == SameInDb);
    alter = alter && node->status == DiffersInDb &&
            (entity ? node->implementation != 2 : node->implementation == 0);
    import = import && ImportAllowed(node, action);
    if (first)
      common = action;
    else if (common != action)
      common = -1;
    first = false;
  }
  // With no rows the flags would still be true, so the row count greys the buttons. Ignore is left
  // out, since it has no condition.
  const bool rows = count > 0;
  actionButtons_[Create]->Enable(rows && create);
  actionButtons_[Drop]->Enable(rows && drop);
  actionButtons_[Alter]->Enable(rows && alter);
  actionButtons_[Copy]->Enable(rows && copy);
  actionButtons_[Import]->Enable(rows && import);
  checkedAction_ = nullptr;
  for (int32_t action = Create; action <= Ignore; ++action) {
    actionButtons_[action]->SetCheck(action == common);
    if (action == common) checkedAction_ = actionButtons_[action];
  }
  // The attributes follow the focused row, not the selection, because several rows may be selected
  // at once.
  const int32_t focused = objects_->GetFocusedSelection();
  tSyncObject* node = focused > 0 ? NodeOfRow(focused) : nullptr;
  if (node != nullptr && node->status == DiffersInDb) {
    FillAttributeList(node);
  } else {
    attributes_->Clear();
    attributeCodes_.clear();
  }
  OnAttributeSelected();
  return true;
}

// Gives the clicked action to each selected row. Whether it suits them is not tested here: that
// rests on OnObjectSelected, which greys the buttons that do not fit the selected rows.
bool tOdbcSyncDialog::OnActionClicked(tClassX* sender, int32_t action) {
  tRadioButton* button = GetActionButton(action);
  // A click on the button already checked returns before the flags below are cleared, so a
  // generated script still counts as current.
  if (button == nullptr || button == checkedAction_ || objects_ == nullptr) return true;
  const int32_t focused = objects_->GetFocusedSelection();
  if (focused <= 0) {
    // The click checked the button; the rows keep their actions, so the buttons show them again.
    OnObjectSelected();
    return true;
  }
  (void)sender;
  const tString text = ActionText(action);
  objects_->SetRedraw(false);
  const int32_t count = objects_->GetCount();
  for (int32_t row = 1; row <= count; ++row) {
    if (!objects_->IsSelected(row)) continue;
    const int32_t position = rowNodes_[static_cast<size_t>(row - 1)];
    tString& rowText = rowTexts_[static_cast<size_t>(position - 1)];
    rowText = with_last_column(rowText, text);
    // The action is stored before the row is put back, because OnDrawItem colours the row by it.
    session_.SetAction(position, action);
    // The row is replaced in its old place, so rowNodes_ still fits. The new item does not inherit
    // the selection, which is therefore set again.
    objects_->DeleteItem(row);
    objects_->AddString(rowText, row);
    objects_->SetItemSelected(row, true);
  }
  objects_->SetRedraw(true);
  objects_->SetCaretIndex(focused);
  objects_->SetFocus();
  for (int32_t other = Create; other <= Ignore; ++other) actionButtons_[other]->SetCheck(other == action);
  checkedAction_ = button;
  // Tables and script describe the chosen actions, so both have to be written anew after a change.
  session_.tablesWritten = false;
  session_.scriptGenerated = false;
  return true;
}

// Lists the object's own differing properties, then its members, and records a code per row. A
// property of the object itself has its 1-based number as code; for a member's property, the
// member's position times 1000 is added. The second property of member 3 is thus 3002, which
// DecodeAttribute splits again. The scheme needs property numbers below 1000.
void tOdbcSyncDialog::FillAttributeList(tSyncObject* node) {
  attributes_->SetRedraw(false);
  attributes_->Clear();
  attributeCodes_.clear();
  // Appends to the list and to attributeCodes_ together, so row n has its code at index n - 1. A
  // property without a title shows the name alone, without the colons.
  const auto add = [this](const tSyncObject* member, const std::string& property, int32_t code) {
    std::string text = member->kind.Str();
    text += '\t';
    text += member->name.Str();
    const tString title =
        property.empty() ? tString() : tString(GetAttributeTitle(member->kind, tStr(property.c_str())));
    if (!title.IsEmpty()) {
      text += "::";
      text += title.Str();
    }
    text += '\t';
    text += tString(StatusText(member->status)).Str();
    attributes_->AddString(tStr(text.c_str()));
    attributeCodes_.push_back(code);
  };
  if (node->status == DiffersInDb)
    for (size_t index = 0; index < node->properties.size(); ++index)
      add(node, node->properties[index].Str(), static_cast<int32_t>(index) + 1);
  if (tSyncCollect* members = members_of(node)) {
    for (int32_t position = 1; position <= members->ChildCount(); ++position) {
      const tSyncObject* member = members->Child(position);
      if (member->status == DiffersInDb && !member->properties.empty()) {
        for (size_t index = 0; index < member->properties.size(); ++index)
          add(member, member->properties[index].Str(), position * 1000 + static_cast<int32_t>(index) + 1);
      } else {
        // A member with no differing property to show still gets a row. Its code names property 1,
        // and the later tests of property count and status keep its values from being shown.
        add(member, std::string(), position * 1000 + 1);
      }
    }
  }
  attributes_->SetRedraw(true);
  if (attributes_->GetCount() > 0) attributes_->SetSelection(1);
}

// Finds the node and property behind an attribute row. False means that there is no property to
// read, but member may be set even then, so callers must test the result first.
bool tOdbcSyncDialog::DecodeAttribute(int32_t row, tSyncObject*& member, int32_t& property, bool& isChild) {
  member = nullptr;
  property = 0;
  isChild = false;
  const int32_t focused = objects_ != nullptr ? objects_->GetFocusedSelection() : 0;
  tSyncObject* node = focused > 0 ? NodeOfRow(focused) : nullptr;
  if (node == nullptr || row < 1 || row > static_cast<int32_t>(attributeCodes_.size())) return false;
  const int32_t code = attributeCodes_[static_cast<size_t>(row - 1)];
  tSyncCollect* members = members_of(node);
  // Code 3002 gives member 3 and property 2. A node without members has plain property numbers, so
  // its code is not split whatever its size.
  if (members != nullptr && code > 1000) {
    member = members->Child(code / 1000);
    property = code % 1000;
    isChild = true;
  } else {
    member = node;
    property = code;
  }
  return member != nullptr && property >= 1 && property <= static_cast<int32_t>(member->properties.size());
}

void tOdbcSyncDialog::FitValueCaption(const tString& caption) {
  // The caption must fit the group's width less 8. While it is being shortened it is measured with
  // the dots added, so that the final text fits too; one that fits from the start is left as it
  // is.
  const int32_t room = valueGroup_->GetAreaInParent().width - 8;
  std::string text = caption.Str();
  if (valueGroup_->GetTextExtent(caption).width > room) {
    // Whole characters go: with a character's last byte, the bytes before it that it continues.
    while (!text.empty() && valueGroup_->GetTextExtent(tStr((text + "...").c_str())).width > room) {
      while (text.size() > 1 && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
      // Takes the character's first byte once its followers are gone: for the bytes C3 A9 the loop
      // above drops A9 and this drops C3.
      text.pop_back();
    }
    text += "...";
  }
  valueGroup_->SetText(tStr(text.c_str()));
}

// Shows both values of the selected property. Decoding alone is not enough, since a member listed
// without a property may still decode, so the status is tested too. If either test fails, the
// fields are emptied and the caption becomes the general one.
bool tOdbcSyncDialog::OnAttributeSelected(tClassX*, int32_t) {
  if (attributes_ == nullptr) return true;
  tString caption = tResStr(tResID(kValuesCaption));
  tSyncObject* member = nullptr;
  int32_t property = 0;
  bool isChild = false;
  const bool differs = DecodeAttribute(attributes_->GetSelection(), member, property, isChild) &&
                       member->status == DiffersInDb;
  if (differs) {
    // The properties, modelValues and databaseValues run parallel, so one 0-based index serves all
    // three.
    const size_t index = static_cast<size_t>(property - 1);
    const tString& name = member->properties[index];
    modelValue_->SetText(one_line(GetDisplayValue(member->kind, name, member->modelValues[index])));
    databaseValue_->SetText(one_line(GetDisplayValue(member->kind, name, member->databaseValues[index])));
    const tString title = GetAttributeTitle(member->kind, name);
    const tFormatArg arguments[] = {tStr(member->name), tStr(title)};
    caption = res_format(tString(tResStr(tResID(kValueOfCaption))).Str(), arguments, 2, 512);
  } else {
    modelValue_->SetText(tStr(""));
    databaseValue_->SetText(tStr(""));
  }
  FitValueCaption(caption);
  for (tWindow* control : {static_cast<tWindow*>(valueGroup_), modelLabel_, databaseLabel_})
    control->Enable(differs);
  // The side-by-side window is another subsystem's: without one installed the button stays grey.
  compare_->Enable(differs && static_cast<bool>(Windows().compare));
  return true;
}

// Hands the selected property's values to the installed window after the same decoding and status
// test as in OnAttributeSelected. Unlike the value fields, the window gets the values with their
// line breaks, except for view code that is formatted below.
bool tOdbcSyncDialog::OnCompare(tClassX*, int32_t) {
  if (attributes_ == nullptr || attributes_->GetSelection() <= 0) return true;
  tSyncObject* member = nullptr;
  int32_t property = 0;
  bool isChild = false;
  if (!DecodeAttribute(attributes_->GetSelection(), member, property, isChild)) return true;
  if (member->status != DiffersInDb) return true;
  const size_t index = static_cast<size_t>(property - 1);
  const tString& name = member->properties[index];
  tSyncCompareRequest request;
  request.title = GetAttributeTitle(member->kind, name);
  request.modelValue = GetDisplayValue(member->kind, name, member->modelValues[index]);
  request.databaseValue = GetDisplayValue(member->kind, name, member->databaseValues[index]);
  const std::string kind = tString(tString(member->kind).Upper()).Str();
  // Both sides of a view's code get the same layout, so that differing line breaks do not show up
  // as differences. This happens only when the model's DBMS is found and formats views. CR LF
  // pairs are joined first, so the old line ends do not reach the formatter.
  if (kind == tString(tResStr(tResID(kViewKind))).Str() && tString(request.title).Upper() == tStr("CODE") &&
      model_ != nullptr && model_->GetDbmsesDescr() != nullptr) {
    tRef<tDbmsDescr> dbms(model_->GetDbmsesDescr()->GetDbmsDescr(model_->GetSetting("DBMS")));
    if (dbms && dbms->FormatsViews()) {
      request.modelValue = format_sql_text(one_line(request.modelValue), false);
      request.databaseValue = format_sql_text(one_line(request.databaseValue), false);
    }
  }
  request.kind = member->kind;
  request.name = member->name;
  if (isChild) {
    // DecodeAttribute has just resolved this focused row, so the parent is there. For a property
    // of the object itself the parent fields are not filled.
    tSyncObject* parent = NodeOfRow(objects_->GetFocusedSelection());
    request.parentName = parent->name;
    request.parentKind = parent->kind;
  }
  if (Windows().compare) Windows().compare(*this, request);
  return true;
}

bool tOdbcSyncDialog::OnReport(tClassX*, int32_t) {
  print_sync_discrepancy_report(session_, reportJob_);
  return true;
}

bool tOdbcSyncDialog::OnCheckAgain(tClassX*, int32_t) {
  // CheckAgainRequested reports this flag; Accept by itself would look like an ordinary end of the
  // dialog.
  session_.checkAgain = true;
  Accept();
  return true;
}

bool tOdbcSyncDialog::OnSynchronize(tClassX*, int32_t) {
  // The run works with the session's file name, so the field is stored there first; it is set
  // again afterwards in case the run changed the name.
  session_.scriptFile = GetScriptFileName();
  tScriptSubmit(session_, *this, odbc_).OnSynchronize();
  scriptFile_->SetText(session_.scriptFile);
  if (session_.checkAgain) Accept();
  return true;
}

bool tOdbcSyncDialog::OnSubmit(tClassX*, int32_t) {
  session_.scriptFile = GetScriptFileName();
  const bool end = tScriptSubmit(session_, *this, odbc_).SubmitScript();
  if (end) Accept();
  return true;
}

bool tOdbcSyncDialog::OnBrowseScript(tClassX*, int32_t) {
  const std::string name = tString(GetScriptFileName()).Str();
  const size_t slash = name.find_last_of("/\\");
  // The chooser starts in the folder of the current name: C:\work\a.sql gives C:\work, and a bare
  // a.sql gives an empty folder.
  const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
  tRef<tFileDialog> chooser(new tFileDialog(this, tResStr(tResID(kBrowseTitle)), tStr(folder.c_str())));
  chooser->SetFilter(tResStr(tResID(kAllFilesFilter)), 1);
  chooser->SetOption(OFN_SHOWHELP, true);
  chooser->SetFileName(tStr(name.c_str()));
  if (chooser->ChooseOpenFile()) scriptFile_->SetText(chooser->GetFileName());
  return true;
}

bool tOdbcSyncDialog::OnEditScript(tClassX*, int32_t) {
  EditScript(GetScriptFileName());
  return true;
}

bool tOdbcSyncDialog::OnCloseButton(tClassX*, int32_t) {
  SetResult(0);
  Accept();
  return true;
}

// ---- the commands' windows side

bool tOdbcSyncDialog::AskOptions(const tSyncOptionsOffer& offer, tSyncOptionsChoice& choice) {
  return run_sync_options_dialog(this, offer, choice);
}

bool tOdbcSyncDialog::WriteScript(tSyncSession& session) {
  tSyncScriptWriter writer(&session, template_engine());
  return writer.WriteScript(session.scriptFile);
}

bool tOdbcSyncDialog::MessagesWritten() {
  tMainView* view = main_view();
  return view != nullptr && view->HasNewMessages();
}

void tOdbcSyncDialog::ShowMessages() {
  if (tMainView* view = main_view()) view->ShowMessages();
}

tGeneratedScriptAnswer tOdbcSyncDialog::ShowGeneratedScript(const tStr& message, const tStr& fileName) {
  if (model_ == nullptr) return tGeneratedScriptAnswer::Cancel;
  // The answer counts the captions in kViewSubmitCancel from 1; whatever is not View or Submit,
  // such as the third button, is a Cancel.
  switch (model_->ShowGeneratedScript(message, tResStr(tResID(kViewSubmitCancel)), fileName)) {
    case 1:
      return tGeneratedScriptAnswer::View;
    case 2:
      return tGeneratedScriptAnswer::Submit;
    default:
      return tGeneratedScriptAnswer::Cancel;
  }
}

void tOdbcSyncDialog::EditScript(const tStr& fileName) {
  // The script highlighted as the model's code.
  if (model_ != nullptr) model_->EditFile(fileName, this, false, model_->GetSourceDoc(false));
}

void tOdbcSyncDialog::ReverseImportFlagged(tSyncSession& session) {
  if (Windows().reverseImport) {
    Windows().reverseImport(*this, session);
    return;
  }
  tSyncReverse(session, diagram_).ReverseImportFlagged();
}

bool tOdbcSyncDialog::Connect() {
  tErdAgent* agent = erd_agent_of(model_);
  return agent != nullptr && agent->ConnectOdbc(false, tStr(""));
}

tOdbcEchoWindow* tOdbcSyncDialog::OpenEchoWindow(const tStr& caption) {
  tOdbcEchoWindow* window = open_echo_text_window(caption);
  // Its tool button stops the run as the main window's break does.
  if (window != nullptr)
    window->AddToolButton(tResStr(tResID(IDS_TOOL_CANCEL)), [] {
      // Looks the main view up at the click and captures nothing, so the button does not depend on
      // this dialog.
      if (tMainView* view = main_view()) view->RequestStop();
    });
  return window;
}

void tOdbcSyncDialog::CloseEchoWindow(tOdbcEchoWindow* window) {
  if (window != nullptr) close_echo_text_window(window);
}

void tOdbcSyncDialog::Inform(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowInfo(text);
}

void tOdbcSyncDialog::Warn(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

bool tOdbcSyncDialog::Ask(const tStr& text, bool yesByDefault) {
  tMainView* view = main_view();
  return view != nullptr && view->AskYesNo(text, yesByDefault ? 1 : 2);
}

bool tOdbcSyncDialog::OpenLog(const tStr& fileName) {
  // "Shown" (the dialog ends and the run compares again) only for a log that is there and that
  // the program's own editor showed; an outside editor, not waited for, leaves the dialog open.
  if (model_ == nullptr || !tFileName(tString(fileName)).FileExists()) return false;
  return model_->EditFile(fileName, this, true, nullptr);
}

// ---------------------------------------------------------------------------------------------
// tSyncDialogHost

namespace {
constexpr uint32_t kNoDiscrepancies = 32433;  // "No Discrepancies Found"
}  // namespace

bool tSyncDialogHost::AskSelection(tDataModel* model, tErd* diagram, tSyncSelection& selection) {
  // Kept for the progress calls below, which reach the model's agent through it and so rely on
  // this call coming first.
  model_ = model;
  return run_sync_select_dialog(parent_, model, diagram, selection);
}

void tSyncDialogHost::Review(tSyncSession& session, tErd* diagram) {
  // The reference keeps the dialog object alive after its window has gone, so that IsDead can
  // still be asked; a dialog that is not dead by then is ended here.
  tRef<tOdbcSyncDialog> dialog(new tOdbcSyncDialog(parent_, session, diagram));
  dialog->Execute(false);
  if (!dialog->IsDead()) dialog->Kill();
}

void tSyncDialogHost::NoDiscrepancies() {
  if (tMainView* view = main_view()) view->ShowInfo(tResStr(tResID(kNoDiscrepancies)));
}

void tSyncDialogHost::ShowMessages() {
  if (tMainView* view = main_view()) view->ShowMessages();
}

void tSyncDialogHost::StartProgress(const tStr& text) {
  // Without an agent the progress calls do nothing, and the run goes on without a display.
  if (tErdAgent* agent = erd_agent_of(model_)) agent->StartProgress(text);
}

void tSyncDialogHost::StepProgress(const tStr& text, int32_t position) {
  if (tErdAgent* agent = erd_agent_of(model_)) agent->StepProgress(text, position);
}

void tSyncDialogHost::EndProgress() {
  if (tErdAgent* agent = erd_agent_of(model_)) agent->EndProgress();
}

void run_database_synchronization(tDataModel* model, tOdbcObj* odbc, const tStr& connection, tErd* diagram) {
  if (model == nullptr) return;
  // The host lives on the stack for this one call, during which the model can use it for the
  // selection, the progress and the review.
  tSyncDialogHost host(app_view());
  model->SynchronizeWithDatabase(odbc, connection, diagram, &host);
}
