/*
 * Turns Delphi modules into form and source files by running templates, then adds their units to
 * the project file. GenerateChosen and GenerateOne check the output folder, save the settings and
 * clear the messages before they take a module through a form pass and a source pass. The
 * templates receive their context through the model: CurrentObject is the record being generated
 * and CurrentOutputFile the file to write, so both must be set before a section is evaluated. Each
 * pass rewrites the parent unit's file but leaves an existing child alone. A failed module ends
 * the run for those after it.
 */
#include "delphi/delphi_generator.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "delphi/delphi_generation_host.h"
#include "delphi/project_uses.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kInvalidFolder = 30454;     // "Directory %s is invalid"
constexpr uint32_t kConversionFailed = 30458;  // "Error found when converting Unit %s to binary"
constexpr uint32_t kGeneratingScript = 32413;  // "Generating Script"
constexpr uint32_t kUnitNameRefused =
    40800;                                // "Module %s: the unit name \"%s\" is not a Pascal identifier..."
constexpr uint32_t kCannotWrite = 40801;  // "The file %s could not be written"
constexpr uint32_t kUnitsEqual = 40803;   // "Module %s: its unit and its parent unit are both %s ..."
constexpr uint32_t kUnitTaken = 40804;    // "Module %s: the unit %s is the Module %s's as well ..."

constexpr const char* kDelphi = "DELPHI";
constexpr const char* kFormPass = "DFF";
constexpr const char* kBinaryForm = "dfm";

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

std::string trimmed(const tStr& text) {
  return tString(tString(text).Trim()).Str();
}

// A file of the output folder. Extensions are lower case, as the project's uses clause and the
// units' resource directives name them: on a file system that tells cases apart, Delphi and Free
// Pascal find "UMain.pas", not "UMain.PAS".
std::string in_folder(const tStr& folder, const std::string& name, const std::string& extension) {
  std::string lower = extension;
  // The cast keeps tolower defined for characters with negative values. "DFF" becomes "dff" and
  // "PAS" becomes "pas".
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // No separator is added here, so the folder must already end in one, which GetOutputFolder sees
  // to.
  return std::string(folder.Str()) + name + "." + lower;
}

// Writable is the owner's write permission back; read-only takes every write permission away.
// A file that is not there is left alone.
void set_writable(const std::string& path, bool writable) {
  if (path_exists(path)) set_read_only(path, !writable);
}

// Creates an empty staging file in the target's folder for the templates to write; its
// permissions those of a new source file. Empty when none could be made.
std::string make_staging(const std::string& target) {
  std::string staged;
  // The staging file lies in the target's own folder so that it can take the target's place
  // without being moved to another directory.
  if (!create_unique_file(folder_of(target), staged)) return std::string();
  // The permissions are octal 644: the owner reads and writes, everyone else reads. A failure to
  // set them is ignored, since the file can still be written and used.
  std::error_code ignored;
  std::filesystem::permissions(staged,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                               ignored);
  return staged;
}

}  // namespace

tDelphiGenerator::tDelphiGenerator(tDataModel* model, tDelphiGenerationHost* host, tTemplateEngine* engine)
    : model_(model), host_(host), engine_(engine) {
  // The generator holds a reference on the model until its destructor releases it. The host and
  // the engine are only pointed to and must outlive the generator.
  if (model_ != nullptr) model_->AddRef();
}

tDelphiGenerator::~tDelphiGenerator() {
  if (model_ != nullptr) model_->Release();
}

tTemplateEngine* tDelphiGenerator::Engine() {
  // An engine given to the constructor takes precedence over the program's own. The result can
  // still be null, which the users check.
  return engine_ != nullptr ? engine_ : program_tcl_obj();
}

bool tDelphiGenerator::GetOutputFolder(const tStr& projectFile, tString& folder) {
  const tFileName project(projectFile);
  const tString path = project.GetPath();
  const std::string blank = trimmed(path);
  // A project file without a folder part is refused here as well, which also guarantees that the
  // path has a last character to look at below.
  if (blank.empty() || !tFileName(path).DirExists()) {
    tString message;
    format_res_string(message, kInvalidFolder, path.Str());
    show_warning_box(message);
    return false;
  }
  folder = path;
  // A folder "C:\Out" becomes "C:\Out\", while one that already ends in either kind of slash is
  // left as it is.
  if (!is_separator(folder.Str()[folder.Length() - 1])) folder += "\\";
  return true;
}

bool tDelphiGenerator::IsPascalIdentifier(const tStr& text) {
  const char* p = text.Str();
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  // An empty text fails here, because its first character is the terminator and not a letter.
  // "Unit_1" passes; "1Unit", "My-Unit" and "..\Main" do not.
  if (!letter(*p)) return false;
  for (++p; *p != '\0'; ++p)
    if (!letter(*p) && !(*p >= '0' && *p <= '9')) return false;
  return true;
}

// Gives a new descriptor that the caller must hold, or null for an unknown identifier. The seek
// runs on a clone, which leaves the shared module table's tag and position alone.
tDelphiModuleDescr* tDelphiGenerator::GetModuleById(int32_t moduleId) {
  tTableDescr* table = object_table_of(model_, kDdPdm);
  if (table == nullptr || moduleId <= 0) return nullptr;
  tRef<tTableDescr> rows(new tTableDescr(table));
  int32_t record = -1;
  if (rows->SelectTag("DDPDMID")) record = rows->SeekNumber(static_cast<double>(moduleId));
  last_error().Take();
  return record > 0 ? new tDelphiModuleDescr(model_, record) : nullptr;
}

// Fetches the template for one section and output type and runs it with the model as its context.
// On a script error the user sees the section, the error line and the engine's result, and false
// tells the callers to stop.
bool tDelphiGenerator::EvalSection(const char* object, const tStr& typeName) {
  tTemplateEngine* engine = Engine();
  const tString code = model_->GetDdlTemplate(kDelphi, object, typeName, "", "");
  if (engine == nullptr) return false;
  if (engine->EvalScript(code, model_)) return true;
  // A failure of MODULE_H for CREATE_PAS is labelled "MODULE_H _ CREATE_PAS".
  const tString label = tString(object).Concat(" _ ").Concat(typeName);
  const tString result = engine->GetResult();
  tString message;
  format_res_string(message, IDS_TEMPLATE_ERROR, label.Str(), engine->GetErrorLine(), result.Str());
  show_warning_box(message);
  return false;
}

bool tDelphiGenerator::GenerateFields(tDelphiTableDescr* entry, const tStr& typeName) {
  // Each field becomes the current object in turn; the former one is put back at the end, after a
  // failed section too.
  const int32_t remembered = model_->CurrentObject;
  // Must come before the field list is opened and walked, so that the entries added here are
  // generated in the same run.
  if (entry->IsAllFields()) entry->AddMissingFields();
  const char* section = entry->GetType() == 1 ? "VIEW_FIELD" : "FIELD";
  tRef<tDelphiFieldsDescr> fields(entry->GetFields());
  bool ok = true;
  if (fields) {
    for (int32_t record = fields->First(); ok && record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      model_->CurrentObject = field->GetIdentifier();
      ok = EvalSection(section, typeName);
    }
  }
  last_error().Take();
  model_->CurrentObject = remembered;
  return ok;
}

bool tDelphiGenerator::GenerateEntries(int32_t moduleId, const tStr& typeName) {
  const int32_t remembered = model_->CurrentObject;
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model_, moduleId));
  bool ok = true;
  for (int32_t record = entries->First(); ok && record > 0; record = entries->Skip(record, 1)) {
    tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
    const bool query = entry->GetType() != 0;
    model_->CurrentObject = entry->GetIdentifier();
    // The order of these calls is the order of the text in the file. A TYPE 1 entry with two
    // fields runs QUERY_H, VIEW_FIELD twice and then QUERY_F. A failed opening section keeps the
    // fields from being run.
    ok = EvalSection(query ? "QUERY_H" : "TABLE_H", typeName) && GenerateFields(entry.Get(), typeName);
    if (!ok) break;
    // The closing section is about the entry itself, so the entry is made current again after its
    // fields.
    model_->CurrentObject = entry->GetIdentifier();
    ok = EvalSection(query ? "QUERY_F" : "TABLE_F", typeName);
  }
  last_error().Take();
  model_->CurrentObject = remembered;
  return ok;
}

// Runs one pass for one module. The kind serves both as the file extension and as the choice of
// templates: "DFF" makes text forms that are then converted, any other kind makes source. The
// parent file comes first and its failure ends the pass before the child is looked at.
bool tDelphiGenerator::GenerateFiles(tDelphiModuleDescr* module, const tStr& folder, const tStr& kind) {
  if (module == nullptr || model_ == nullptr) return false;
  tTemplateEngine* engine = Engine();
  if (engine == nullptr) return false;
  const std::string unit = trimmed(module->GetUnit());
  const std::string parentUnit = trimmed(module->GetPUnit());
  // The unit names become file names: anything but an identifier could name a file elsewhere.
  for (const std::string& name : {parentUnit, unit}) {
    if (IsPascalIdentifier(name.c_str())) continue;
    tString message;
    const tString moduleName = module->GetName();
    format_res_string(message, kUnitNameRefused, moduleName.Str(), name.c_str());
    show_warning_box(message);
    return false;
  }
  // Mended: every unit is a file of the output folder; a module whose units share a name, or
  // share one with another module, would overwrite a unit silently and is refused.
  if (!UnitsOwn(module, unit, parentUnit)) return false;
  const bool formPass = std::string(kind.Str()) == kFormPass;
  const char* parentType = formPass ? "CREATE_DFM" : "CREATE_PAS";
  const char* childType = formPass ? "CREATE_C_DFM" : "CREATE_C_PAS";
  const int32_t moduleId = module->GetIdentifier();

  // Runs the sections of one file into a staging file beside it, which becomes the file only
  // when every section succeeded: a failed or interrupted pass never leaves half a unit behind.
  auto write_file = [&](const std::string& target, const auto& sections) {
    const std::string staged = make_staging(target);
    model_->CurrentObject = moduleId;
    // When no staging file could be made, the templates write straight to the target, and the
    // replacement step below is left out.
    model_->CurrentOutputFile = staged.empty() ? target.c_str() : staged.c_str();
    engine->RunInitScript(model_);
    const bool ok = sections();
    // Runs after failed sections too, and before the staging file is deleted or moved, so that the
    // scripts have finished with it by then.
    engine->RunClearScript(model_);
    if (staged.empty()) return ok;
    if (!ok) {
      // Only the staging file goes; the target keeps the content it had before the pass.
      delete_file(staged);
      return false;
    }
    if (!replace_file_durably(staged, target)) {
      tString message;
      format_res_string(message, kCannotWrite, target.c_str());
      show_warning_box(message);
      return false;
    }
    // The staged name no longer stands for a file, so the model gets the final name before any
    // later script reads it.
    model_->CurrentOutputFile = target.c_str();
    return true;
  };
  auto convert = [&](const std::string& textForm, const std::string& binaryForm, const std::string& label) {
    // The parent's binary form was left read-only by the previous run and must be writable before
    // the converter can replace it.
    set_writable(binaryForm, true);
    const tString error = host_->ConvertForm(textForm.c_str(), binaryForm.c_str());
    // An empty text means success. An error is reported in the messages window and does not change
    // the result of the pass.
    if (!error.IsEmpty()) {
      tString line;
      format_res_string(line, kConversionFailed, label.c_str());
      host_->AddMessageLine("");
      host_->AddMessageLine(line);
      host_->AddMessage(error);
    }
    // The converter writes this file itself, outside the staging and replacement steps, so it is
    // brought to disk separately.
    if (path_exists(binaryForm)) sync_file(binaryForm);
  };

  const std::string parent = resolve_path(in_folder(folder, parentUnit, kind.Str()));
  // Undoes the read-only state that the last source pass set. The text form is never protected, so
  // the form pass has nothing to undo here.
  if (!formPass) set_writable(parent, true);
  const bool parentWritten = write_file(parent, [&] {
    if (!EvalSection("MODULE_H", parentType)) return false;
    if (!GenerateEntries(moduleId, parentType)) return false;
    // The entries had their own identifiers as the current object; the closing section needs the
    // module's again.
    model_->CurrentObject = moduleId;
    return EvalSection("MODULE_F", parentType);
  });
  if (!parentWritten) return false;
  if (formPass) {
    const std::string binary = resolve_path(in_folder(folder, parentUnit, kBinaryForm));
    convert(parent, binary, parentUnit + "." + kBinaryForm);
    // Each run overwrites the parent, so changes made in it by hand would be lost; read-only keeps
    // them from being made by accident. The child files are left writable.
    set_writable(binary, false);
  } else {
    set_writable(parent, false);
  }

  const std::string child = resolve_path(in_folder(folder, unit, kind.Str()));
  const std::string childBinaryName = in_folder(folder, unit, kBinaryForm);
  const std::string childBinary = resolve_path(childBinaryName);
  // An existing child is kept with whatever was added to it. The form pass looks for the binary
  // form and not the text form: if only the .dff is there, the child form is written and converted
  // again.
  if (!path_exists(formPass ? childBinary : child)) {
    // The child consists of a single section; the entries and their fields go into the parent
    // alone.
    if (!write_file(child, [&] { return EvalSection("MODULE_H", childType); })) return false;
    if (formPass) convert(child, childBinary, childBinaryName);
  }
  engine->RunClearScript(model_);
  return true;
}

bool tDelphiGenerator::UnitsOwn(tDelphiModuleDescr* module, const std::string& unit,
                                const std::string& parentUnit) {
  tString message;
  const tString moduleName = module->GetName();
  // Compared in upper case because Pascal ignores case in unit names: "UMain" and "umain" are one
  // unit.
  if (tString(unit.c_str()).Upper() == tString(parentUnit.c_str()).Upper()) {
    show_warning_box(format_res_string(message, kUnitsEqual, moduleName.Str(), unit.c_str()));
    return false;
  }
  tRef<tDelphiModulesDescr> all(new tDelphiModulesDescr(model_));
  for (const std::string& name : {unit, parentUnit}) {
    // The module's own record is passed along so that it is not reported as a rival of itself.
    const int32_t other = all->FindUnit(name.c_str(), module->Record());
    if (other <= 0) continue;
    tRef<tDelphiModuleDescr> owner(static_cast<tDelphiModuleDescr*>(all->GetItem(other)));
    show_warning_box(format_res_string(message, kUnitTaken, moduleName.Str(), name.c_str(),
                                       tString(tString(owner->GetName()).Trim()).Str()));
    return false;
  }
  return true;
}

bool tDelphiGenerator::GenerateModule(tDelphiModuleDescr* module, const tStr& folder) {
  // The form pass goes first. When it fails the source pass is not started, and the module's
  // existing source files stay as they were.
  return GenerateFiles(module, folder, kFormPass) && GenerateFiles(module, folder, "PAS");
}

void tDelphiGenerator::AddUnitsToProject(const tNumList& moduleIds, const tStr& projectFile) {
  std::vector<tDelphiProjectUnit> units;
  for (int32_t index = 0; index < moduleIds.Count(); ++index) {
    tRef<tDelphiModuleDescr> module(GetModuleById(moduleIds.Get(index)));
    // An identifier whose module no longer exists is passed over, and the remaining modules are
    // still added.
    if (!module) continue;
    // Each unit goes with the object it declares: the child unit with the module's name, the
    // parent unit with the parent's name.
    const std::pair<std::string, std::string> pairs[] = {
        {trimmed(module->GetUnit()), trimmed(module->GetName())},
        {trimmed(module->GetPUnit()), trimmed(module->GetPName())}};
    // A name that is no identifier would break the project's text: such a unit is left out.
    for (const auto& [unit, object] : pairs)
      if (IsPascalIdentifier(unit.c_str()) && IsPascalIdentifier(object.c_str()))
        units.push_back({unit, object});
  }
  // Without a usable unit the project file is not touched at all.
  if (units.empty()) return;
  delphi_add_units_to_project(projectFile.Str(), units);
}

bool tDelphiGenerator::ChooseModules(const tNumList* listOrder, tNumList& chosen) {
  // The modules in the list's order.
  std::vector<tRef<tDelphiModuleDescr>> modules;
  // A list given by the caller decides the order and the extent; without one, all modules are
  // taken in the order of the DDPDMNAM tag.
  if (listOrder != nullptr) {
    for (int32_t index = 0; index < listOrder->Count(); ++index) {
      tRef<tDelphiModuleDescr> module(GetModuleById(listOrder->Get(index)));
      if (module) modules.push_back(module);
    }
  } else {
    tRef<tDelphiModulesDescr> all(new tDelphiModulesDescr(model_));
    all->SelectTag("DDPDMNAM");
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1))
      modules.emplace_back(static_cast<tDelphiModuleDescr*>(all->GetItem(record)));
  }
  last_error().Take();
  // Items and modules are matched by index after the choice, so the host must return the items in
  // the order given.
  std::vector<tDelphiModuleChoiceItem> items;
  for (const tRef<tDelphiModuleDescr>& module : modules)
    items.push_back({module->GetName(), module->GetIdentifier(), module->IsGenerate()});
  int32_t answer = kChoiceAgain;
  // Select all, unselect all and invert change the flags and show the choice again; kChoiceAgain
  // shows it again unchanged. With flags on, off, on, invert gives off, on, off. Any other answer
  // leaves the loop.
  for (;;) {
    answer = host_->RunModuleChoice(items);
    if (answer == kChoiceSelectAll || answer == kChoiceUnselectAll || answer == kChoiceInvert) {
      for (tDelphiModuleChoiceItem& item : items)
        item.selected = answer == kChoiceSelectAll     ? true
                        : answer == kChoiceUnselectAll ? false
                                                       : !item.selected;
    } else if (answer != kChoiceAgain) {
      break;
    }
  }
  // Leaves before anything is stored, so cancelling changes neither the chosen list nor the
  // modules' GENERATE flags.
  if (answer == kChoiceClosed || answer == kChoiceCancel) return false;
  for (size_t index = 0; index < modules.size(); ++index) {
    tDelphiModuleDescr* module = modules[index].Get();
    const bool selected = items[index].selected;
    if (selected) chosen.Push(module->GetIdentifier());
    // Only modules whose selection changed are written. The stored flag is the preselection of the
    // next choice.
    if (selected != module->IsGenerate()) {
      module->PutField(selected ? "T" : "F", module->FindText("GENERATE"));
      module->Flush();
    }
  }
  last_error().Take();
  return true;
}

void tDelphiGenerator::GenerateChosen(const tStr& projectFile, const tNumList* listOrder) {
  tString folder;
  // The folder is checked before the settings are saved and the messages emptied, so a bad path
  // leaves both as they are.
  if (!GetOutputFolder(projectFile, folder)) return;
  host_->SaveProjectSettings();
  // Must come before any generation: the test at the end asks for text received since this call,
  // and the window comes up only if there is some.
  host_->ClearMessages();
  tNumList chosen(false);
  if (!ChooseModules(listOrder, chosen)) return;
  const int32_t count = chosen.Count();
  tDataModelAgent* agent = model_->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(kGeneratingScript));
  for (int32_t index = 0; index < count; ++index) {
    tRef<tDelphiModuleDescr> module(GetModuleById(chosen.Get(index)));
    if (!module) continue;
    if (agent != nullptr) {
      const tString name = module->GetName();
      // The step is shown before the module is generated. The second of three modules gives 2 *
      // 100.0 / 3, cut to 66, and the last gives 100. The loop does not run for a count of 0, so
      // there is no division by it.
      agent->StepProgress(name, static_cast<int32_t>((index + 1) * 100.0 / count));
    }
    // Leaves only the loop, so the progress window is still closed below.
    if (!GenerateModule(module.Get(), folder)) break;
  }
  if (agent != nullptr) agent->EndProgress();
  AddUnitsToProject(chosen, projectFile);
  if (host_->HasNewMessages()) host_->ShowMessages();
}

void tDelphiGenerator::GenerateOne(int32_t moduleId, const tStr& projectFile) {
  if (moduleId <= 0) return;
  tString folder;
  if (!GetOutputFolder(projectFile, folder)) return;
  // Begins after the checks that can return early, so that each BeginWait here is matched by the
  // EndWait at the bottom.
  host_->BeginWait();
  host_->SaveProjectSettings();
  host_->ClearMessages();
  tRef<tDelphiModuleDescr> module(GetModuleById(moduleId));
  if (module) GenerateModule(module.Get(), folder);
  // A list of one lets the single module use the same project update as a chosen set.
  tNumList one(false);
  one.Push(moduleId);
  AddUnitsToProject(one, projectFile);
  if (host_->HasNewMessages()) host_->ShowMessages();
  host_->EndWait();
}
