/*
 * Lets the user choose, for each kind of database object, whether it is dropped, created or both
 * and for which objects, and then generate, edit or submit the script. The choices live in one set
 * of entries: the list shows a line per entry, the controls show the selected entry, and their
 * handlers write back to the set and redraw the line. The script work itself goes to a generator
 * that is given this set and calls back through the host methods at the end. Those reach the main
 * view directly and the connect step and script window through installable services. A syncing
 * flag separates changes made by code from those made by the user.
 */
#include "codegen/ddl/dialog/create_database_dialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/ddl/ddl_script_generator.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/collect.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/handler.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/select_dialog.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kAskConnect = 32409;  // "Connect to the DataBase in order to check objects' existence ?"
constexpr uint32_t kBrowse = 30270;      // "Browse"
constexpr uint32_t kAllFiles = 31767;    // "All Files|*.*|"
constexpr uint32_t kApplyAll = 30267;    // "All"
constexpr uint32_t kApplyNone = 30268;   // "None"
// Indexed by an entry's action, in which the create and drop flags add up, so the order of these
// texts must follow the flag values.
constexpr uint32_t kActionTexts[] = {34383, 34380, 34381, 34382};  // Nothing, Create, Drop, Drop and Create

// The static is built on first use, so services can be installed before any dialog exists. All
// dialogs share the one set.
tCreateDatabaseServices& services() {
  static tCreateDatabaseServices installed;
  return installed;
}

struct tPickerKind {
  int32_t kind;
  uint32_t caption;
  const char* nameField;
};
// OnChooseObjects finds a kind's table by its position in this array, so a row added, removed or
// moved here needs the same change in the array there.
constexpr tPickerKind kPickers[] = {
    {kCrDBEntities, 34365, "NAME"},   {kCrDBTriggers, 34367, "NAME"},    {kCrDBViews, 34368, "V_NAME"},
    {kCrDBProcedures, 34369, "NAME"}, {kCrDBSequences, 34390, "NAME"},   {kCrDBRules, 34384, "NAME"},
    {kCrDBDefaults, 34385, "NAME"},   {kCrDBDomains, 34386, "D_NAME"},   {kCrDBUserTypes, 34389, "NAME"},
    {kCrDBStorages, 34387, "NAME"},   {kCrDBTableSpaces, 34388, "NAME"},
};

}  // namespace

// After the swap the parameter holds the former services. Returning them lets a caller put them
// back later.
tCreateDatabaseServices set_create_database_services(tCreateDatabaseServices installed) {
  std::swap(services(), installed);
  return installed;
}

tCreateDatabaseDialog::tCreateDatabaseDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{0, 0, 236, 187}, parent), model_(model), createdTables_(new tNumList(true)) {
  SetText("Create / Drop Objects From DataBase");
  SetHelpTopic(kHelpTopic);
  // The model supplies the entries, and the saved choices are then loaded into them. OnCloseButton
  // writes the same setting.
  set_.Reset(model_crdb_set(model));
  set_->Load(model->GetSetting("CRDB_SAVE"));
  // The generator gets plain pointers to the set, the list of created tables and this dialog, so
  // it must be gone before they are; Cleanup sees to that.
  generator_ = std::make_unique<tDdlScriptGenerator>(model, set_.Get(), createdTables_.Get(),
                                                     static_cast<tDdlScriptHost*>(this));

  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  auto button = [&](tButton* control, const tStr& text, tHandler handler) {
    control->SetText(text);
    control->SetHandler(this, handler, 0);
  };
  // The area is only a placeholder; the header on the next line gets the real one and is given
  // this list.
  kindList_ = new tListBox(tRect{0, 0, 10, 10}, this, false, true, false, true);
  header_ = new tHeaderList(area(7, 7, 155, 95), this, kindList_, nullptr);
  header_->AddColumn("Object Type", 13);
  header_->AddColumn("Action", 16);
  header_->AddColumn("Apply to", 10);
  header_->SyncColumns(false);
  header_->Show();
  kindList_->SetHandlers(this, make_handler(&tCreateDatabaseDialog::SyncControls), nullptr, 0);

  (new tGroupBox(area(169, 7, 60, 42), this))->SetText("Action");
  // The labels' widths run a little past the layout's (28, 20, 23, 139 units): the box and its
  // gap take more room in this toolkit's style, and the texts would be cut.
  dropBox_ = new tCheckBox(area(169 + 8, 7 + 11, 40, 10), this, true);
  button(dropBox_, "Drop", make_handler(&tCreateDatabaseDialog::OnActionChanged));
  createBox_ = new tCheckBox(area(169 + 8, 7 + 25, 35, 10), this, true);
  button(createBox_, "Create", make_handler(&tCreateDatabaseDialog::OnActionChanged));

  (new tGroupBox(area(169, 60, 60, 42), this))->SetText("Apply to:");
  allButton_ = new tRadioButton(area(169 + 7, 60 + 11, 40, 10), this);
  button(allButton_, "All", make_handler(&tCreateDatabaseDialog::OnApplyToAll));
  listButton_ = new tRadioButton(area(169 + 7, 60 + 25, 28, 10), this);
  button(listButton_, "List", make_handler(&tCreateDatabaseDialog::OnApplyToList));
  chooseButton_ = new tPushButton(area(169 + 36, 60 + 22, 15, 14), this);
  button(chooseButton_, "...", make_handler(&tCreateDatabaseDialog::OnChooseObjects));

  (new tGroupBox(area(7, 109, 222, 50), this))->SetText("Script");
  scriptEdit_ = new tEditLine(area(7 + 7, 109 + 12, 133, 13), this);
  button(new tPushButton(area(7 + 141, 109 + 12, 14, 13), this), "...",
         make_handler(&tCreateDatabaseDialog::OnBrowseScript));
  button(new tPushButton(area(7 + 162, 109 + 11, 50, 14), this), "Edit...",
         make_handler(&tCreateDatabaseDialog::OnEdit));
  auto* generate = new tPushButton(area(7 + 162, 109 + 29, 50, 14), this);
  button(generate, "Generate...", make_handler(&tCreateDatabaseDialog::OnGenerate));
  targetBox_ = new tCheckBox(area(7 + 7, 109 + 32, 150, 9), this, true);
  button(targetBox_, "Script Targets the Connected Database",
         make_handler(&tCreateDatabaseDialog::OnTargetConnectedChanged));

  button(new tPushButton(area(7, 166, 50, 14), this), "Submit Script",
         make_handler(&tCreateDatabaseDialog::OnSubmit));
  auto* close = new tPushButton(area(93, 166, 50, 14), this);
  button(close, "&Close", make_handler(&tCreateDatabaseDialog::OnCloseButton));
  close->SetDefault(true);
  auto* help = new tPushButton(area(179, 166, 50, 14), this);
  help->SetText("&Help");
  help->SetHandler(this, make_handler(&tCreateDatabaseDialog::OnHelp), 0);

  // Lines are added in the order of the set, both counted from 1, so a line's number is also its
  // entry's position. Every handler that takes the selection as a set position depends on this.
  for (int32_t position = 1; position <= set_->Count(); ++position)
    kindList_->AddString(GetLineText(position));
  CenterInParent();
  // A line has to be selected before SyncControls runs, which does nothing without a selection.
  kindList_->SetSelection(1);
  scriptEdit_->SetText(model->GetSetting("SQL_S_FILE"));
  kindList_->SetFocus();
  SyncControls(nullptr, 0);
  // The flag keeps this SetCheck from being taken for a click, which might ask the user to connect
  // while the dialog is still being built.
  syncing_ = true;
  targetBox_->SetCheck(IsConnected());
  syncing_ = false;
}

// Defined here, where the generator's type is complete, because the unique_ptr needs that to
// delete it.
tCreateDatabaseDialog::~tCreateDatabaseDialog() = default;

// The generator goes first, while the dialog and set it points to still exist. The script methods
// use it unchecked and must not be called after this.
void tCreateDatabaseDialog::Cleanup() {
  generator_.reset();
  tDialog::Cleanup();
}

// Asks afresh at each call, since a connection can open or close while the dialog is up.
bool tCreateDatabaseDialog::IsConnected() {
  return odbc_object()->IsConnected(model_->GetSetting("CONNECT"));
}

// Gives "All" for an empty list, "None" for {-1} and "3" for {4, 9, 12}.
tTmpStr tCreateDatabaseDialog::GetApplyToText(tNumList* ids) {
  if (ids == nullptr || ids->Count() == 0) return tResStr(kApplyAll);
  if (ids->Count() == 1 && ids->Get(0) == -1) return tResStr(kApplyNone);
  return tString(static_cast<long>(ids->Count()));
}

tTmpStr tCreateDatabaseDialog::GetLineText(int32_t position) {
  tCrDBObject* entry = set_->GetItem(position);
  if (entry == nullptr) return tTmpStr("");
  tString line(entry->caption);
  line += "\t";
  // The clamp keeps an unexpected action inside the four texts: -1 would show as the first and 7
  // as the last.
  line += tResStr(kActionTexts[std::clamp(entry->action, 0, 3)]);
  line += "\t";
  line += GetApplyToText(entry->ids.Get());
  return line;
}

// A result of 0 or less means that no line is selected; the handlers then leave the set alone.
int32_t tCreateDatabaseDialog::SelectedPosition() {
  return kindList_ != nullptr ? kindList_->GetSelection() : 0;
}

// The line is replaced by deleting it and adding it again at the same position, so the selection
// has to be set anew for the handlers that follow.
void tCreateDatabaseDialog::ReshowLine(int32_t position) {
  syncing_ = true;
  kindList_->DeleteItem(position);
  kindList_->AddString(GetLineText(position), position);
  kindList_->SetSelection(position);
  syncing_ = false;
}

// Copies the selected entry from the set into the controls. The handlers for the boxes and radio
// buttons carry changes the other way.
bool tCreateDatabaseDialog::SyncControls(tClassX*, int32_t) {
  const int32_t position = SelectedPosition();
  if (position <= 0) return true;
  syncing_ = true;
  // An entry set to none holds {-1}, so its count is 1 and it shows as "List", with the "..."
  // button enabled to pick objects.
  const bool all = set_->GetIdsAt(position)->Count() == 0;
  allButton_->SetCheck(all);
  listButton_->SetCheck(!all);
  chooseButton_->Enable(!all);
  const int32_t action = set_->GetActionAt(position);
  dropBox_->SetCheck((action & kCrDBDrop) != 0);
  createBox_->SetCheck((action & kCrDBCreate) != 0);
  syncing_ = false;
  return true;
}

bool tCreateDatabaseDialog::OnActionChanged(tClassX*, int32_t) {
  const int32_t position = SelectedPosition();
  // SyncControls sets the drop box before the create box. Without the flag, a handler run between
  // the two would store the new drop state with the previous entry's create state.
  if (syncing_ || position <= 0) return true;
  set_->SetActionAt(position,
                    (dropBox_->GetCheck() ? kCrDBDrop : 0) + (createBox_->GetCheck() ? kCrDBCreate : 0));
  ReshowLine(position);
  return true;
}

bool tCreateDatabaseDialog::OnApplyToAll(tClassX*, int32_t) {
  const int32_t position = SelectedPosition();
  if (syncing_ || position <= 0) return true;
  // An empty list is the set's way to say every object, including those added to the model later.
  set_->SetIdsAt(position, tNumList());
  ReshowLine(position);
  return SyncControls(nullptr, 0);
}

bool tCreateDatabaseDialog::OnApplyToList(tClassX*, int32_t) {
  const int32_t position = SelectedPosition();
  if (syncing_ || position <= 0) return true;
  // Switching to "List" replaces the entry's list with none. It cannot be left empty, as that
  // would mean all; the user then picks objects with "...".
  tNumList none;
  none.Push(-1);
  set_->SetIdsAt(position, none);
  ReshowLine(position);
  return SyncControls(nullptr, 0);
}

bool tCreateDatabaseDialog::OnChooseObjects(tClassX*, int32_t) {
  const int32_t position = SelectedPosition();
  if (position <= 0) return true;
  const int32_t kind = set_->GetKindAt(position);
  // One place per row of kPickers, in the same order. The null places are the views, procedures
  // and user types, whose tables are fetched below.
  tTableDescr* tables[] = {model_->GetEntitiesDescr(),
                           model_->GetEntTriggersDescr(),
                           nullptr,
                           nullptr,
                           model_->GetSequencesDescr(),
                           model_->GetRulesDescr(),
                           model_->GetDefaultsDescr(),
                           model_->GetDomainsDescr(),
                           nullptr,
                           model_->GetStoragesDescr(),
                           model_->GetTableSpacesDescr()};
  for (const tPickerKind& picker : kPickers) {
    if (picker.kind != kind) continue;
    // Holds the table of those three kinds for the length of the selection and releases it
    // afterwards.
    tRef<tTableDescr> own;
    tTableDescr* table = tables[&picker - kPickers];
    if (kind == kCrDBViews) own.Reset(model_->GetLogViewsDescr());
    if (kind == kCrDBProcedures) own.Reset(model_->GetProceduresDescr());
    if (kind == kCrDBUserTypes) own.Reset(model_->GetDataObjectsTypeDescr());
    if (own) table = own.Get();
    // The picker works on a copy, so cancelling leaves the entry's list as it was.
    tNumList copy(*set_->GetIdsAt(position));
    if (table != nullptr && SelectObjects(tResStr(picker.caption), table, picker.nameField, copy))
      set_->SetIdsAt(position, copy);
  }
  ReshowLine(position);
  return true;
}

// Shows the table's rows for a multiple choice. Returns true with the list replaced after OK;
// otherwise returns false and leaves the list untouched.
bool tCreateDatabaseDialog::SelectObjects(const tStr& caption, tTableDescr* table, const char* nameField,
                                          tNumList& list) {
  struct tItem {
    std::string text;
    int32_t id;
  };
  std::vector<tItem> items;
  // The picker shows the rows sorted by text, but the chosen identifiers are stored in table
  // order, so both orders are kept.
  std::vector<int32_t> order;  // identifiers in the table's order
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> row(table->GetItem(record));
    if (!row) continue;
    std::string text = field_text(row.Get(), nameField).Str();
    const int32_t entityId = field_long(row.Get(), "I_ENTITY");
    tRef<tDescriptor> entity(entityId > 0 ? model_->GetEntityById(entityId) : nullptr);
    // Names can repeat between tables, so a row that belongs to an entity shows it in front:
    // trigger AUDIT of ORDERS becomes "ORDERS.AUDIT".
    if (entity) text = std::string(field_text(entity.Get(), "NAME").Str()) + "." + text;
    const int32_t id = field_long(row.Get(), "IDENTIFIER");
    items.push_back({text, id});
    order.push_back(id);
  }
  // The comparison goes by character codes, so "Zone" sorts before "area". Rows with equal texts
  // keep their table order.
  std::stable_sort(items.begin(), items.end(),
                   [](const tItem& a, const tItem& b) { return a.text < b.text; });
  tRef<tStringList> texts(new tStringList);
  for (const tItem& item : items) texts->Add(item.text.c_str());
  tRef<tSelectDialog> picker(
      new tSelectDialog(this, 12, 40, caption, tSelectDialog::kMultiple, false, "OK@Cancel@", 1));
  picker->AddTexts(texts.Get());
  // The picker counts from 1, the vector from 0. An empty list marks every row, while {-1} marks
  // none because no row has that identifier.
  for (std::size_t index = 0; index < items.size(); ++index)
    picker->SetSelected(static_cast<int32_t>(index) + 1, list.Count() == 0 || list.Contains(items[index].id));
  // A change of the selection ends a run with -1; the dialog goes on until a button ends it.
  int32_t result = -1;
  while (result == -1 && !picker->IsDead()) result = picker->Execute(false);
  // The selection is read before the picker is killed, and only when its first button, OK, ended
  // it.
  std::vector<int32_t> chosen;
  if (result == 1)
    for (std::size_t index = 0; index < items.size(); ++index)
      if (picker->IsSelected(static_cast<int32_t>(index) + 1)) chosen.push_back(items[index].id);
  picker->Kill();
  if (result != 1) return false;
  list.Clear();
  for (const int32_t id : order)
    if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) list.Push(id);
  // Nothing chosen is stored as -1, because an empty list would turn into "all". Choosing all five
  // of five rows stores five identifiers, so the line shows "5" and objects added later are not
  // covered.
  if (list.Count() == 0) list.Push(-1);
  return true;
}

// The file dialog starts from the name now in the edit line, which changes only when a file is
// chosen.
bool tCreateDatabaseDialog::OnBrowseScript(tClassX*, int32_t) {
  const tFileName current{tString(GetScriptFileName())};
  tRef<tFileDialog> browse(new tFileDialog(this, tResStr(kBrowse), current.GetPath()));
  browse->SetFilter(tResStr(kAllFiles), 1);
  browse->SetFileName(current);
  if (browse->ChooseOpenFile()) scriptEdit_->SetText(browse->GetFileName());
  return true;
}

bool tCreateDatabaseDialog::OnTargetConnectedChanged(tClassX*, int32_t) {
  // Only a user ticking the box without an open connection gets the question; unticking it needs
  // none.
  if (syncing_ || !targetBox_->GetCheck() || IsConnected()) return true;
  const bool yes = show_message_box(GetHandle(), MB_YESNO, 1, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME),
                                    "%s", tResStr(kAskConnect).Str()) == IDYES;
  // Answering No skips the connect step altogether.
  const bool connected = yes && ConnectOdbc("");
  SetFocus();
  // The box may stay ticked only with a connection, so a refusal and a failed connect both clear
  // it again, under the flag so that this is not handled as a click.
  if (!connected) {
    syncing_ = true;
    targetBox_->SetCheck(false);
    syncing_ = false;
  }
  return true;
}

bool tCreateDatabaseDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

bool tCreateDatabaseDialog::OnEdit(tClassX*, int32_t) {
  EditScript();
  return true;
}
bool tCreateDatabaseDialog::OnGenerate(tClassX*, int32_t) {
  GenerateScript();
  return true;
}
bool tCreateDatabaseDialog::OnSubmit(tClassX*, int32_t) {
  SubmitScript();
  return true;
}

// When Save returns false the former setting stays in place, and the dialog closes all the same.
bool tCreateDatabaseDialog::OnCloseButton(tClassX*, int32_t) {
  tString saved;
  if (set_->Save(saved)) model_->PutSetting("CRDB_SAVE", saved);
  Accept();
  return true;
}

// Reads the text straight from the edit window, so a name typed but not yet used counts. Without a
// window the result is empty. The buffer holds 1023 characters and the closing zero; a longer text
// is cut there.
tTmpStr tCreateDatabaseDialog::GetScriptFileName() {
  tString text;
  if (scriptEdit_ != nullptr && scriptEdit_->GetHandle() != nullptr) {
    char buffer[1024] = {};
    GetWindowTextA(scriptEdit_->GetHandle(), buffer, sizeof buffer);
    text = buffer;
  }
  return text;
}

void tCreateDatabaseDialog::GenerateScript() {
  // The box's state is passed along at each run, so a change counts from the next generation on.
  generator_->GenerateScript(GetScriptFileName(), targetBox_->GetCheck());
}
void tCreateDatabaseDialog::EditScript() {
  generator_->EditScript(GetScriptFileName());
}
void tCreateDatabaseDialog::SubmitScript() {
  generator_->SubmitScript(GetScriptFileName());
}
void tCreateDatabaseDialog::SetDatabaseObjectsNames() {
  generator_->SetDatabaseObjectsNames();
}

// ---- The generator's window side

void tCreateDatabaseDialog::ClearMessages() {
  // Without a main view the message methods do nothing, and HasNewMessages answers false.
  if (tMainView* view = main_view()) view->ClearMessages();
}
bool tCreateDatabaseDialog::HasNewMessages() {
  tMainView* view = main_view();
  return view != nullptr && view->HasNewMessages();
}
void tCreateDatabaseDialog::ShowMessages() {
  if (tMainView* view = main_view()) view->ShowMessages();
}
bool tCreateDatabaseDialog::ConnectOdbc(const tStr& connection) {
  // With no connect service installed the answer is "not connected", which makes SubmitScript stop
  // before it runs anything.
  return services().connectOdbc ? services().connectOdbc(model_.Get(), connection) : false;
}
tOdbcEchoWindow* tCreateDatabaseDialog::OpenScriptWindow(const tStr& caption) {
  // Null is a valid answer here: the script then runs without an echo window.
  return services().openScriptWindow ? services().openScriptWindow(caption) : nullptr;
}
void tCreateDatabaseDialog::CloseScriptWindow(tOdbcEchoWindow* window) {
  // SubmitScript passes on whatever opening returned, so an installed close service has to accept
  // null.
  if (services().closeScriptWindow) services().closeScriptWindow(window);
}
