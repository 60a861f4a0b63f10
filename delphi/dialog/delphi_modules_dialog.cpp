/*
 * Manages the data modules of a model: lists them, creates, copies, renames and deletes them,
 * edits their type and base class, and starts the generation and viewing of their files. The list
 * and moduleIds_ run in parallel, so a handler turns the selected position into an id and fetches
 * the record through the generator. ModuleSelected refreshes the controls after a change of
 * selection. The Inherit From box reports its loss of focus by a message, and two file-level
 * variables tell which module its text belongs to. Cleanup gives up the generator, the module
 * table and the model in that order.
 */
#include "delphi/dialog/delphi_modules_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "delphi/delphi_generator.h"
#include "delphi/dialog/delphi_components_dialog.h"
#include "delphi/dialog/delphi_modules_names_dialog.h"
#include "delphi/form_file.h"
#include "delphi/module_copy.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/event.h"
#include "gui/file_dialog.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/select_dialog.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsBrowse = 30295;         // "Browse"
constexpr uint32_t kIdsDeleteModule = 30453;   // "Delete Module %s ?"
constexpr uint32_t kIdsInvalidUnit = 30455;    // "Not a valid Unit name"
constexpr uint32_t kIdsSelectModules = 30459;  // "Select Modules to generate"
constexpr uint32_t kIdsAllFiles = 31767;       // "All Files|*.*|"
constexpr uint32_t kIdsDelphiProject = 31769;  // "Delphi Project|*.dpr|"
constexpr uint32_t kIdsSelectButtons = 32357;  // "&OK|&Cancel|&Select All|&UnSelect All|&Invert|"

// The module list of the open Data Modules dialog and the list position Inherit From's text
// belongs to (1-based, 0 none): read only while the box has the focus, that is while its dialog
// exists.
tListBox* g_moduleList = nullptr;
int32_t g_inheritPosition = 0;

// The function-local static is created on first use, so a runner can be installed whatever the
// order in which other files' statics are initialised. Storing an empty runner turns the
// Components button off in EnableControls.
tDelphiComponentsRunner& components_runner() {
  static tDelphiComponentsRunner runner = run_delphi_components_dialog;
  return runner;
}

tString trim(const tStr& text) {
  return tString(tString(text).Trim());
}

// A field the record does not have reads as empty text, so callers can compare the result without
// checking for it.
tTmpStr field_of(tDescriptor* record, const char* field) {
  tString value;
  const int32_t handle = record->FindText(field);
  if (handle > 0) record->GetField(value, handle);
  return value;
}

void write_field(tDescriptor* record, const char* field, const tStr& value) {
  const int32_t handle = record->FindText(field);
  if (handle > 0) record->PutField(value, handle);
  record->Flush();
}

// Returns 0 for a data module and nonzero for a form. A missing field or a failed read also counts
// as 0.
int32_t module_type(tDelphiModuleDescr* module) {
  int32_t type = 0;
  const int32_t handle = module->FindText("TYPE");
  if (handle <= 0 || !module->GetFieldLong(type, handle)) return 0;
  return type;
}

void warn(const tStr& text) {
  if (tMainView* view = main_view())
    view->ShowWarning(text);
  else
    show_warning_box(text);
}

}  // namespace

void set_delphi_components_runner(tDelphiComponentsRunner runner) {
  components_runner() = std::move(runner);
}

bool tNEditComboBox::OnChildSetFocus(tWindow* child, tEvent* event) {
  // Taken when the focus enters, while the selection still belongs to the text about to be edited.
  // StoreInheritFrom later gets this position, so a selection that has moved on in the meantime
  // does not redirect the text.
  g_inheritPosition = g_moduleList != nullptr ? g_moduleList->GetSelection() : 0;
  return tEditComboBox::OnChildSetFocus(child, event);
}

bool tNEditComboBox::OnChildKillFocus(tWindow* child, tEvent* event) {
  // Mended: sent, not posted. A click on another module moves the focus first and then changes
  // the selection, whose refresh shows that module's class in the box; a posted message would
  // arrive after it and store the other module's class.
  if (tWindow* parent = GetParent()) {
    // Between windows of one thread SendMessageA returns after the receiver has handled the
    // message, so the text is stored before the focus change goes on. If both ancestors were to
    // store it, the second would find equal text and write nothing.
    SendMessageA(parent->GetHandle(), kInheritLeft, 0, 0);
    if (tWindow* grandParent = parent->GetParent())
      SendMessageA(grandParent->GetHandle(), kInheritLeft, 0, 0);
  }
  return tEditComboBox::OnChildKillFocus(child, event);
}

tDelphiModulesDialog::tDelphiModulesDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{0, 0, 301, 221}, parent), model_(model) {
  if (model_ != nullptr) model_->AddRef();
  tDialogControls make(this);
  // Creates a button and records it under its exact caption, which is how EnableControls finds it
  // again through GetButton. Changing a caption here means changing it there too, or the button is
  // no longer enabled and disabled.
  const auto push = [&](int32_t x, int32_t y, int32_t width, const char* caption, tHandler handler,
                        int32_t value = 0) {
    tPushButton* button = make.Push(x, y, width, 14, tStr(caption), handler, value);
    buttons_.emplace_back(caption, button);
    return button;
  };
  make.Label(7, 9, 50, 8, tStr("DataBase"));
  database_ = new tEditComboBox(make.Area(60, 7, 150, 48), this, false, true);
  database_->dropDownCount = 3;
  make.Label(7, 26, 50, 8, tStr("Project file"));
  project_ = new tEditLine(make.Area(60, 24, 210, 12), this);
  push(274, 23, 20, "...", make_handler(&tDelphiModulesDialog::OnBrowseProject));

  make.Group(7, 42, 140, 152, tStr("Data Modules"));
  modules_ = new tListBox(make.Area(14, 54, 126, 100), this, false);
  modules_->SetHandlers(this, make_handler(&tDelphiModulesDialog::OnModuleSelected),
                        make_handler(&tDelphiModulesDialog::OnModuleDoubleClicked), 0);
  push(14, 158, 60, "New...", make_handler(&tDelphiModulesDialog::OnNew));
  push(80, 158, 60, "Copy...", make_handler(&tDelphiModulesDialog::OnCopy));
  push(14, 175, 60, "Delete", make_handler(&tDelphiModulesDialog::OnDelete));
  push(80, 175, 60, "Rename...", make_handler(&tDelphiModulesDialog::OnRename));
  make.EndGroup();

  make.Group(154, 42, 140, 70, tStr("Object"));
  make.Label(161, 55, 30, 8, tStr("Type"));
  // The radio values 0 and 1 reach OnType as its value argument and are stored unchanged in the
  // TYPE field.
  dataModule_ =
      make.Radio(195, 54, 60, 10, tStr("Data Module"), make_handler(&tDelphiModulesDialog::OnType), 0);
  form_ = make.Radio(195, 66, 50, 10, tStr("Form"), make_handler(&tDelphiModulesDialog::OnType), 1);
  make.Label(161, 82, 60, 8, tStr("Inherit From"));
  inherit_ = new tNEditComboBox(make.Area(161, 92, 126, 48), this);
  inherit_->dropDownCount = 3;
  make.EndGroup();

  make.Group(154, 118, 140, 52, tStr("Code"));
  // The value picks the file in OnView: 0 for the unit source, 1 for the form file.
  push(161, 131, 60, "View .pas...", make_handler(&tDelphiModulesDialog::OnView), 0);
  push(227, 131, 60, "View .dfm...", make_handler(&tDelphiModulesDialog::OnView), 1);
  push(161, 149, 126, "Generate Files", make_handler(&tDelphiModulesDialog::OnGenerate));
  make.EndGroup();
  push(154, 178, 80, "Components...", make_handler(&tDelphiModulesDialog::OnComponents));

  tPushButton* close = push(170, 200, 60, "&Close", make_handler(&tDelphiModulesDialog::OnCloseButton));
  close->SetDefault(true);
  make.Help(234, 200, 60, 14);

  SetText(tStr("Data Modules"));
  // Published for tNEditComboBox, which has no other link to the module list. Cleanup takes it
  // back.
  g_moduleList = modules_;
  g_inheritPosition = 0;
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();

  // The generator receives the dialog as well as the model, so Cleanup destroys it while both
  // still exist.
  generator_ = std::make_unique<tDelphiGenerator>(model_, this);
  descr_ = new tDelphiModulesDescr(model_);
  descr_->AddRef();
  // By name, as the generation's module choice takes them; the shared table's current order
  // would be whatever tag its last user selected.
  descr_->SelectTag("DDPDMNAM");
  // First and Skip yield record numbers, and a value of 0 or less ends the walk. A record that
  // cannot be fetched is left out of both the list and moduleIds_, which keeps them in step.
  for (int32_t record = descr_->First(); record > 0; record = descr_->Skip(record, 1)) {
    tRef<tDelphiModuleDescr> module(static_cast<tDelphiModuleDescr*>(descr_->GetItem(record)));
    if (module) AddModuleItem(trim(module->GetName()), module->GetIdentifier());
  }
  if (modules_->GetCount() > 0) {
    modules_->SetSelection(1);
    modules_->SetFocus();
  }
  // The database names of our own configuration file in the program folder (no file: none).
  if (tGlobals* globals = program_globals())
    for (const tString& name : delphi_database_names(globals->DataFolder())) database_->AddString(name);
  if (model_ != nullptr) {
    project_->SetText(model_->GetSetting("DELPH_PROJ"));
    database_->SetText(model_->GetSetting("DELPHI_DB"));
  }
  // Called explicitly so that the controls match the initial selection, and so that an empty list
  // leaves them disabled and blank.
  ModuleSelected();
}

tDelphiModulesDialog::~tDelphiModulesDialog() = default;

void tDelphiModulesDialog::Cleanup() {
  // Cleared only if it still points to this dialog's list, so that closing this dialog does not
  // cut off another one that has since registered its own.
  if (g_moduleList == modules_) {
    g_moduleList = nullptr;
    g_inheritPosition = 0;
  }
  generator_.reset();
  if (descr_ != nullptr) descr_->Release();
  // Nulling the pointers after Release keeps a repeated Cleanup from releasing them twice.
  descr_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

bool tDelphiModulesDialog::HandleEvent(tEvent* event) {
  if (event->message == tNEditComboBox::kInheritLeft) {
    // Uses the position saved when the box got the focus, not the current selection, which may
    // already be another module's.
    StoreInheritFrom(g_inheritPosition);
    event->result = 1;
    return true;
  }
  return tDialog::HandleEvent(event);
}

// Matches the whole caption including any ampersand, so "Close" would not find "&Close". Returns
// null when nothing matches.
tPushButton* tDelphiModulesDialog::GetButton(const char* caption) const {
  for (const auto& [text, button] : buttons_)
    if (std::strcmp(text, caption) == 0) return button;
  return nullptr;
}

// Adds to the list and to moduleIds_ together. New entries go in through here so that position n
// in the list keeps its id at index n - 1.
void tDelphiModulesDialog::AddModuleItem(const tStr& name, int32_t moduleId) {
  modules_->AddString(name);
  moduleIds_.Push(moduleId);
}

// Returns 0 when nothing is selected, which callers treat as no module. Position 3 gives the id at
// index 2.
int32_t tDelphiModulesDialog::SelectedId() {
  const int32_t position = modules_->GetSelection();
  return position > 0 ? moduleIds_.Get(position - 1) : 0;
}

tDelphiModuleDescr* tDelphiModulesDialog::GetModuleById(int32_t moduleId) {
  return generator_ ? generator_->GetModuleById(moduleId) : nullptr;
}

bool tDelphiModulesDialog::GetOutputFolder(tString& folder) {
  return tDelphiGenerator::GetOutputFolder(project_->GetText(), folder);
}

// Gives the base class for a new module or a changed type: the model's own setting if filled in,
// otherwise the default from the meta dictionary. The result can still be empty if neither has a
// value or there is no model.
tTmpStr tDelphiModulesDialog::SettingsDefaultClass(int32_t type) {
  if (model_ == nullptr) return tTmpStr();
  const char* field = type != 0 ? "D_I_FORM" : "D_I_MODULE";
  tString value = trim(model_->GetSetting(field));
  // A settings record that never had the field filled in: the shipped default of the meta
  // dictionary, so that a new module never inherits from no class.
  if (value.IsEmpty())
    if (tGlobalsDescr* settings = model_->GetGlobalsDescr()) {
      const int32_t fieldNumber = settings->FindText(field);
      if (fieldNumber > 0) value = trim(tMetaRecordDescr("DDGLB", fieldNumber, tStr("")).Column("DEF_VALUE"));
    }
  return value;
}

void tDelphiModulesDialog::ModuleSelected() {
  // Runs before the early returns, so that losing the last module still disables and blanks the
  // controls.
  EnableControls();
  const int32_t moduleId = SelectedId();
  if (moduleId <= 0) return;
  tRef<tDelphiModuleDescr> module(GetModuleById(moduleId));
  if (!module) return;
  const bool isForm = module_type(module.Get()) != 0;
  form_->SetCheck(isForm);
  dataModule_->SetCheck(!isForm);
  ShowInheritFrom(module.Get());
}

void tDelphiModulesDialog::EnableControls() {
  // The selection alone decides here. Disabling the buttons is a convenience for the user; the
  // handlers check the selected id or position again where they need one.
  const bool selected = modules_->GetSelection() > 0;
  for (const char* caption :
       {"Delete", "Rename...", "Copy...", "View .pas...", "View .dfm...", "Generate Files"})
    if (tPushButton* button = GetButton(caption)) button->Enable(selected);
  inherit_->Enable(selected);
  form_->Enable(selected);
  dataModule_->Enable(selected);
  // Disabled while no Components dialog is installed.
  if (tPushButton* components = GetButton("Components..."))
    components->Enable(selected && static_cast<bool>(components_runner()));
  if (!selected) {
    inherit_->SetText(tStr(""));
    form_->SetCheck(false);
    dataModule_->SetCheck(false);
  }
}

// Refills the choices for the module's type and then shows its stored class. The type is read from
// the record, so a new type must be written before this is called.
void tDelphiModulesDialog::ShowInheritFrom(tDelphiModuleDescr* module) {
  const char* field = module_type(module) != 0 ? "D_I_FORM" : "D_I_MODULE";
  inherit_->Clear();
  if (tGlobalsDescr* settings = model_ != nullptr ? model_->GetGlobalsDescr() : nullptr) {
    const int32_t fieldNumber = settings->FindText(field);
    if (fieldNumber > 0) {
      tMetaRecordDescr row("DDGLB", fieldNumber, tStr(""));
      const tStrStr values(row.Column("VALUES"));
      const int32_t count = values.Count();
      // Steps over every second field of VALUES, so a text with 4 fields adds fields 1 and 3 to
      // the box.
      for (int32_t index = 1; index <= count; index += 2) inherit_->AddString(tString(values.Field(index)));
    }
  }
  // Set after the list is refilled, and independent of it: a stored class that is not among the
  // choices is still shown.
  inherit_->SetText(trim(field_of(module, "INHERIT_MF")));
}

void tDelphiModulesDialog::StoreInheritFrom(int32_t position) {
  // Position 0 means no module was selected when the box got the focus. The upper check covers a
  // saved position that lies beyond a list that has become shorter.
  if (position <= 0 || position > moduleIds_.Count()) return;
  tRef<tDelphiModuleDescr> module(GetModuleById(moduleIds_.Get(position - 1)));
  if (!module) return;
  const tString text = inherit_->GetText();
  // Unchanged text causes no write, so merely passing through the box leaves the record alone.
  if (!(tString(field_of(module.Get(), "INHERIT_MF")) == text)) write_field(module.Get(), "INHERIT_MF", text);
}

// Writes the project file and database back to the model's settings, each only when it differs
// from the stored value. The stored side is trimmed for the comparison, so padding in the setting
// does not count as a change.
void tDelphiModulesDialog::SaveProjectSettings() {
  if (model_ == nullptr) return;
  const tString project = project_->GetText();
  if (!(trim(model_->GetSetting("DELPH_PROJ")) == project)) model_->PutSetting("DELPH_PROJ", project);
  const tString database = database_->GetText();
  if (!(trim(model_->GetSetting("DELPHI_DB")) == database)) model_->PutSetting("DELPHI_DB", database);
}

bool tDelphiModulesDialog::OnModuleSelected(tClassX*, int32_t) {
  ModuleSelected();
  return true;
}

bool tDelphiModulesDialog::OnModuleDoubleClicked(tClassX*, int32_t) {
  const int32_t moduleId = SelectedId();
  // Generates just the module under the double click, with the project path as it stands in the
  // edit line, saved or not.
  if (moduleId > 0 && generator_) generator_->GenerateOne(moduleId, project_->GetText());
  return true;
}

bool tDelphiModulesDialog::OnNew(tClassX*, int32_t) {
  // The setting "F" proposes a form (1); another value, an empty one or no model proposes a data
  // module (0).
  const int32_t proposed = model_ != nullptr && trim(model_->GetSetting("D_MF")) == tStr("F") ? 1 : 0;
  tRef<tDelphiModulesNamesDialog> names(new tDelphiModulesNamesDialog(
      this, 0, descr_, proposed, false, tStr(""), tStr(""), tStr(""), tStr("")));
  if (names->Execute(false) != 0) {
    tDelphiModuleNames given;
    // The names are read after an accepted run and before Kill ends the names dialog.
    names->GetNames(given.name, given.parentName, given.unit, given.parentUnit, given.type);
    const int32_t record = descr_->Append();
    // If the append fails, no line is added and the earlier selection stays.
    if (record > 0) {
      tRef<tDelphiModuleDescr> module(static_cast<tDelphiModuleDescr*>(descr_->GetItem(record)));
      const std::pair<const char*, const tString*> values[] = {{"NAME", &given.name},
                                                               {"UNIT", &given.unit},
                                                               {"P_NAME", &given.parentName},
                                                               {"P_UNIT", &given.parentUnit}};
      for (const auto& [field, value] : values) module->PutField(*value, module->FindText(field));
      module->PutFieldLong(given.type, module->FindText("TYPE"));
      // The base class follows the type chosen in the names dialog, which may differ from the
      // proposed one.
      module->PutField(SettingsDefaultClass(given.type), module->FindText("INHERIT_MF"));
      module->Flush();
      // The record goes to the end of the list rather than to its place by name, so the new line's
      // position is the list count.
      AddModuleItem(given.name, module->GetIdentifier());
      modules_->SetSelection(modules_->GetCount());
    }
  }
  names->Kill();
  // Runs after a cancel too, which simply refreshes the controls for the unchanged selection.
  ModuleSelected();
  return true;
}

bool tDelphiModulesDialog::OnCopy(tClassX*, int32_t) {
  const int32_t sourceId = SelectedId();
  if (sourceId <= 0) return true;
  tRef<tDelphiModuleDescr> source(GetModuleById(sourceId));
  if (!source) return true;
  // The source's names and type prefill the dialog, so the user starts from the values being
  // copied.
  tRef<tDelphiModulesNamesDialog> names(new tDelphiModulesNamesDialog(
      this, 0, descr_, module_type(source.Get()), false, trim(source->GetName()), trim(source->GetPName()),
      trim(source->GetUnit()), trim(source->GetPUnit())));
  if (names->Execute(false) != 0) {
    BeginWait();
    tDelphiModuleNames given;
    names->GetNames(given.name, given.parentName, given.unit, given.parentUnit, given.type);
    const int32_t copyId = copy_delphi_module(model_, sourceId, given);
    // An id of 0 or less means no copy was made, and the list is left alone. EndWait below runs
    // either way, so the wait cursor does not stay on.
    if (copyId > 0) {
      AddModuleItem(given.name, copyId);
      modules_->SetSelection(modules_->GetCount());
    }
    EndWait();
  }
  names->Kill();
  ModuleSelected();
  return true;
}

bool tDelphiModulesDialog::OnDelete(tClassX*, int32_t) {
  const int32_t position = modules_->GetSelection();
  if (position <= 0) return true;
  tString question;
  format_res_string(question, kIdsDeleteModule, modules_->GetItemText(position).Str());
  tMainView* view = main_view();
  // Without a main view the question cannot be asked, and the module is kept.
  if (view == nullptr || !view->AskYesNo(question, 1)) return true;
  // Deleting works on a record number, while the dialog keeps ids, so the id is translated just
  // before use.
  const int32_t record = delphi_module_record(model_, moduleIds_.Get(position - 1));
  // The line and its id are removed after the record is really gone. A failed delete therefore
  // leaves the module listed, with both lists still matching.
  if (record > 0 && descr_->DeleteAt(record)) {
    modules_->DeleteItem(position);
    moduleIds_.RemoveAt(position - 1);
    // The new selection is worked out from the removed position and the count that remains, since
    // the old position may now lie past the end.
    modules_->SetSelection(selection_after_removal(position, modules_->GetCount()));
  }
  ModuleSelected();
  return true;
}

bool tDelphiModulesDialog::OnRename(tClassX*, int32_t) {
  const int32_t position = modules_->GetSelection();
  if (position <= 0) return true;
  const int32_t record = delphi_module_record(model_, moduleIds_.Get(position - 1));
  tRef<tDelphiModuleDescr> module(GetModuleById(moduleIds_.Get(position - 1)));
  if (!module) return true;
  // Passes the module's own record number, where New and Copy pass 0.
  tRef<tDelphiModulesNamesDialog> names(new tDelphiModulesNamesDialog(
      this, record, descr_, module_type(module.Get()), true, modules_->GetItemText(position),
      trim(module->GetPName()), trim(module->GetUnit()), trim(module->GetPUnit())));
  if (names->Execute(false) != 0) {
    tDelphiModuleNames given;
    names->GetNames(given.name, given.parentName, given.unit, given.parentUnit, given.type);
    if (!(trim(module->GetName()) == given.name)) {
      write_field(module.Get(), "NAME", given.name);
      // The line is replaced at the same position, so moduleIds_ needs no change. Adding the name
      // at the end instead would pair it with another module's id.
      modules_->DeleteItem(position);
      modules_->AddString(given.name, position);
      modules_->SetSelection(position);
    }
    const std::pair<const char*, const tString*> values[] = {
        {"UNIT", &given.unit}, {"P_NAME", &given.parentName}, {"P_UNIT", &given.parentUnit}};
    // Fields that equal the trimmed stored value are skipped, so accepting the dialog unchanged
    // writes nothing.
    for (const auto& [field, value] : values)
      if (!(trim(field_of(module.Get(), field)) == *value)) write_field(module.Get(), field, *value);
  }
  names->Kill();
  return true;
}

bool tDelphiModulesDialog::OnType(tClassX*, int32_t value) {
  const int32_t moduleId = SelectedId();
  if (moduleId <= 0) return true;
  tRef<tDelphiModuleDescr> module(GetModuleById(moduleId));
  // Clicking the type the module already has must change nothing, because the steps below would
  // replace its base class with the default.
  if (!module || module_type(module.Get()) == value) return true;
  // Stored before ShowInheritFrom, which reads the type from the record to choose between the form
  // and data module classes.
  module->PutFieldLong(value, module->FindText("TYPE"));
  module->Flush();
  ShowInheritFrom(module.Get());
  const tString defaultClass = SettingsDefaultClass(value);
  // Replaces the old class that ShowInheritFrom has just put in the box, as it belonged to the
  // previous type. The record is written at once, without waiting for the box to lose the focus.
  inherit_->SetText(defaultClass);
  write_field(module.Get(), "INHERIT_MF", defaultClass);
  return true;
}

bool tDelphiModulesDialog::OnView(tClassX*, int32_t value) {
  const int32_t moduleId = SelectedId();
  if (moduleId <= 0) return true;
  tString folder;
  // Without an output folder there is no file to open, and the project settings are not saved
  // either.
  if (!GetOutputFolder(folder)) return true;
  SaveProjectSettings();
  tRef<tDelphiModuleDescr> module(GetModuleById(moduleId));
  if (!module || model_ == nullptr) return true;
  const tString unit = trim(module->GetPUnit());
  // A unit name that is no identifier could name a file outside the output folder.
  if (!tDelphiGenerator::IsPascalIdentifier(unit)) {
    warn(tResStr(tResID(kIdsInvalidUnit)));
    return true;
  }
  // Lower-case extensions, as the generation writes them.
  const tString file = folder.Concat(unit).Concat(value == 0 ? ".pas" : ".dff");
  // The owner goes through as a window; the parent unit is read-only on disk (it is rewritten by
  // every generation), so it opens read-only.
  model_->EditFile(file, static_cast<tWindow*>(this), value == 0, nullptr);
  return true;
}

bool tDelphiModulesDialog::OnGenerate(tClassX*, int32_t) {
  // The choice and the run follow the list as shown (new and copied modules at its end).
  if (generator_) generator_->GenerateChosen(project_->GetText(), &moduleIds_);
  return true;
}

bool tDelphiModulesDialog::OnComponents(tClassX*, int32_t) {
  // The runner is tested again here because it can be replaced while the dialog is open, after the
  // button was last enabled.
  if (components_runner()) components_runner()(this, descr_, model_, SelectedId());
  return true;
}

bool tDelphiModulesDialog::OnBrowseProject(tClassX*, int32_t) {
  const tString current = project_->GetText();
  const std::string path(current.Str());
  const size_t slash = path.find_last_of("\\/");
  // Keeps the trailing separator: for "C:\app\x.dpr" the last one is at index 6, so the first 7
  // characters, "C:\app\", become the start folder. A bare file name gives an empty folder.
  const tString folder(slash == std::string::npos ? "" : path.substr(0, slash + 1).c_str());
  tRef<tFileDialog> dialog(new tFileDialog(app_view(), tResStr(tResID(kIdsBrowse)), folder));
  dialog->SetFilter(tString(tResStr(tResID(kIdsDelphiProject))).Concat(tResStr(tResID(kIdsAllFiles))), 1);
  dialog->SetFileName(current);
  // Cancelling the file dialog leaves the project path as it was.
  if (dialog->ChooseOpenFile()) project_->SetText(dialog->GetFileName());
  return true;
}

bool tDelphiModulesDialog::OnCloseButton(tClassX*, int32_t) {
  // The project and database texts are saved before Accept, while the edit controls are still in
  // use.
  SaveProjectSettings();
  Accept();
  return true;
}

void tDelphiModulesDialog::ClearMessages() {
  if (tMainView* view = main_view()) view->ClearMessages();
}

// With no main view this reports no new messages, in line with the message methods around it,
// which then do nothing.
bool tDelphiModulesDialog::HasNewMessages() {
  tMainView* view = main_view();
  return view != nullptr && view->HasNewMessages();
}

void tDelphiModulesDialog::ShowMessages() {
  if (tMainView* view = main_view()) view->ShowMessages();
}

void tDelphiModulesDialog::AddMessageLine(const tStr& text) {
  if (tMainView* view = main_view()) view->AddMessageLine(text);
}

void tDelphiModulesDialog::AddMessage(const tStr& text) {
  if (tMainView* view = main_view()) view->AddMessage(text);
}

tTmpStr tDelphiModulesDialog::ConvertForm(const tStr& textFile, const tStr& binaryFile) {
  return convert_form_file(textFile, binaryFile);
}

// Lets the user choose among the modules and writes the choice back into the items' selected
// flags. The caller's order of items is untouched, since the sorting is done on a list of indexes.
int32_t tDelphiModulesDialog::RunModuleChoice(std::vector<tDelphiModuleChoiceItem>& items) {
  // Shown sorted by name; the order is ours, so each line's item is known.
  std::vector<size_t> order(items.size());
  for (size_t index = 0; index < order.size(); ++index) order[index] = index;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return tString(items[a].name.Upper()).Compare(tString(items[b].name.Upper())) < 0;
  });
  tRef<tSelectDialog> choice(new tSelectDialog(this, 10, 45, tResStr(tResID(kIdsSelectModules)),
                                               tSelectDialog::kMultiple, false,
                                               tResStr(tResID(kIdsSelectButtons)), 1));
  for (size_t index : order) choice->GetListBox()->AddString(items[index].name);
  for (size_t line = 0; line < order.size(); ++line)
    if (items[order[line]].selected) choice->SetSelected(static_cast<int32_t>(line) + 1, true);
  const int32_t result = choice->Execute(false);
  // The flags are overwritten whatever the result, so a caller has to look at the returned value
  // before acting on them.
  for (size_t line = 0; line < order.size(); ++line)
    items[order[line]].selected = choice->IsSelected(static_cast<int32_t>(line) + 1);
  // The choice dialog may already have ended itself, in which case it is not killed a second time.
  if (!choice->IsDead()) choice->Kill();
  return result;
}

// Must be paired with EndWait, as OnCopy does around the copying.
void tDelphiModulesDialog::BeginWait() {
  if (tAppView* frame = app_view()) frame->BeginWaitCursor(-1);
}

void tDelphiModulesDialog::EndWait() {
  if (tAppView* frame = app_view()) frame->EndWaitCursor(false);
}

int32_t run_delphi_modules_dialog(tWindow* parent, tDataModel* model) {
  // A missing model returns 0 without opening the dialog.
  if (model == nullptr) return 0;
  tRef<tDelphiModulesDialog> dialog(new tDelphiModulesDialog(parent, model));
  const int32_t result = dialog->Execute(false);
  dialog->Kill();
  return result;
}
