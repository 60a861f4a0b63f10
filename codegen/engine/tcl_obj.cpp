#include "codegen/engine/tcl_obj.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/commands/template_commands.h"
#include "codegen/engine/statement_slots.h"
#include "codegen/engine/template_error.h"
#include "codegen/engine/template_host.h"
#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "foundation/file_search.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kEngineKey = "dalvo::engine";  // the interpreter's tTclObj
tTclObj* programEngine = nullptr;                    // counted reference of the program
tDataModel* evaluationModel = nullptr;               // counted reference while an evaluation runs

// Makes the model the one the template commands work on for one evaluation, holding a reference
// on it, and puts the previous one back on every way out, so an evaluation started by a command
// leaves the outer script its own model.
class tEvaluationModel {
 public:
  explicit tEvaluationModel(tDataModel* model) : previous_(evaluationModel) {
    if (model != nullptr) model->AddRef();
    evaluationModel = model;
  }
  ~tEvaluationModel() {
    tDataModel* model = evaluationModel;
    evaluationModel = previous_;
    if (model != nullptr) model->Release();
  }
  tEvaluationModel(const tEvaluationModel&) = delete;
  tEvaluationModel& operator=(const tEvaluationModel&) = delete;

 private:
  tDataModel* previous_;
};

// Whether resolving the native path would give it back unchanged once it exists: absolute, with
// no empty, "." or ".." component and no "/" at the end.
bool plain_path(const std::string& native) {
  if (native.size() < 2 || native.front() != '/' || native.back() == '/') return false;
  return native.find("//") == std::string::npos && native.find("/./") == std::string::npos &&
         native.find("/../") == std::string::npos && !native.ends_with("/.") && !native.ends_with("/..");
}

// A file of the system folder in the form the interpreter opens. The start and clear scripts run
// for every object of a comparison: a path that exists as written takes one look-up, where
// resolving it looks up every folder on the way.
std::string tcl_path(const tStr& fileName) {
  std::string native = native_path(fileName.Str());
  struct stat info;
  if (plain_path(native) && lstat(native.c_str(), &info) == 0) return native;
  return resolve_path(fileName.Str());
}

}  // namespace

tTclObj* engine_of(Tcl_Interp* interp) {
  return interp != nullptr ? static_cast<tTclObj*>(Tcl_GetAssocData(interp, kEngineKey, nullptr)) : nullptr;
}

tDataModel* template_model() {
  if (evaluationModel != nullptr) return evaluationModel;
  tTemplateHost* host = template_host();
  return host != nullptr ? host->GetActiveModel() : nullptr;
}

tDataModelAgent* template_agent() {
  tDataModel* model = template_model();
  return model != nullptr ? model->GetAgent() : nullptr;
}

tTclObj::tTclObj() {
  static const bool tclReady = [] {
    Tcl_FindExecutable(nullptr);
    // Scripts, templates and the files they write are UTF-8, whatever the locale says.
    Tcl_SetSystemEncoding(nullptr, "utf-8");
    return true;
  }();
  (void)tclReady;
  // The full interpreter gets its script library, which the clock of the template interpreter
  // runs on; without an installed library it keeps the built-in commands only.
  master_ = Tcl_CreateInterp();
  if (Tcl_Init(master_) != TCL_OK) Tcl_ResetResult(master_);
  interp_ = create_template_interp(master_, this);
  Tcl_SetAssocData(interp_, kEngineKey, nullptr, this);
  RegisterCommands();
  systemScriptsLoaded_ = false;
  std::fill(std::begin(StatementSlots), std::end(StatementSlots), nullptr);
  std::fill(std::begin(StatementSlotConnections), std::end(StatementSlotConnections), nullptr);
  LoadSystemScripts();
  free_statement_slots();
}

tTclObj::~tTclObj() {
  ForgetCompiledTexts();
  ForgetFilePaths();
  if (master_ != nullptr) Tcl_DeleteInterp(master_);  // and its child, the template interpreter
  master_ = nullptr;
  interp_ = nullptr;
}

void tTclObj::RegisterCommands() {
  register_template_commands(interp_);
  const tResStr array(IDS_TCL_DEFAULTS);
  const struct {
    uint32_t element;
    uint32_t value;
  } elements[] = {{IDS_TCL_FALSE, IDS_TCL_FALSE_VALUE},
                  {IDS_TCL_TRUE, IDS_TCL_TRUE_VALUE},
                  {IDS_TCL_EMPTYDATE, IDS_TCL_EMPTYDATE_VALUE},
                  {IDS_TCL_BEGIN_MARKER, 0},
                  {IDS_TCL_END_MARKER, 0}};
  for (const auto& entry : elements) {
    const tResStr value = entry.value != 0 ? tResStr(entry.value) : tResStr();
    Tcl_SetVar2(interp_, array.Str(), tResStr(entry.element).Str(), value.Str(), TCL_GLOBAL_ONLY);
  }
}

bool tTclObj::Evaluate(const std::string& templateName, const auto& evaluation) {
  restore_template_commands(interp_);
  templateNames_.push_back(templateName);
  const bool ok = evaluation() == TCL_OK;
  templateNames_.pop_back();
  return ok;
}

bool tTclObj::EvalFile(const tStr& fileName, tDataModel* model) {
  tEvaluationModel scope(model);
  const std::string path = tcl_path(fileName);
  auto kept = filePaths_.find(path);
  if (kept == filePaths_.end()) {
    if (filePaths_.size() >= 64) ForgetFilePaths();
    Tcl_Obj* pathObject = Tcl_NewStringObj(path.data(), static_cast<int>(path.size()));
    Tcl_IncrRefCount(pathObject);
    kept = filePaths_.emplace(path, pathObject).first;
  }
  Tcl_Obj* pathObject = kept->second;
  // Held while it runs: a nested evaluation may forget the kept paths.
  Tcl_IncrRefCount(pathObject);
  const bool ok =
      Evaluate(native_path(fileName.Str()), [&] { return Tcl_FSEvalFileEx(interp_, pathObject, nullptr); });
  Tcl_DecrRefCount(pathObject);
  return ok;
}

bool tTclObj::EvalScript(const tStr& script, tDataModel* model) {
  tEvaluationModel scope(model);
  Tcl_Obj* text = CompiledText(script);
  // Held while it runs: a nested evaluation may forget the kept texts.
  Tcl_IncrRefCount(text);
  // A template text has no name of its own here: its caller's report names it.
  const bool ok = Evaluate(std::string(), [&] { return Tcl_EvalObjEx(interp_, text, 0); });
  Tcl_DecrRefCount(text);
  return ok;
}

Tcl_Obj* tTclObj::CompiledText(const tStr& script) {
  constexpr std::size_t kMostTexts = 512;
  constexpr std::size_t kMostBytes = 8u << 20;
  const std::string key(script.Str());
  const auto kept = compiledTexts_.find(key);
  if (kept != compiledTexts_.end()) return kept->second;
  if (compiledTexts_.size() >= kMostTexts || compiledBytes_ + key.size() > kMostBytes) ForgetCompiledTexts();
  Tcl_Obj* text = Tcl_NewStringObj(key.data(), static_cast<int>(key.size()));
  Tcl_IncrRefCount(text);
  compiledBytes_ += key.size();
  compiledTexts_.emplace(key, text);
  return text;
}

void tTclObj::ForgetFilePaths() {
  for (auto& [path, pathObject] : filePaths_) Tcl_DecrRefCount(pathObject);
  filePaths_.clear();
}

void tTclObj::ForgetCompiledTexts() {
  for (auto& [key, text] : compiledTexts_) Tcl_DecrRefCount(text);
  compiledTexts_.clear();
  compiledBytes_ = 0;
}

std::vector<std::string> tTclObj::WritableFiles() {
  std::vector<std::string> files = writableFiles_;
  if (tDataModel* model = template_model()) {
    const tString output = model->CurrentOutputFile;
    if (!output.IsEmpty() && !(output == tResStr(IDS_OUTPUT_TO_TEXT))) files.emplace_back(output.Str());
  }
  return files;
}

std::string tTclObj::ScriptFolder() {
  return absolute_path(SystemFolder().Str());
}

std::string tTclObj::TemplateName() {
  return templateNames_.empty() ? std::string() : templateNames_.back();
}

tTclObj::tWritableFile::tWritableFile(tTclObj& engine, const tStr& fileName) : engine_(engine) {
  engine_.writableFiles_.emplace_back(fileName.Str());
}

tTclObj::tWritableFile::~tWritableFile() {
  engine_.writableFiles_.pop_back();
}

void tTclObj::SetVar(const tStr& name, const tStr& value) {
  Tcl_SetVar(interp_, name.Str(), value.Str(), TCL_GLOBAL_ONLY);
}

tTmpStr tTclObj::GetVar(const tStr& name) {
  const char* value = Tcl_GetVar(interp_, name.Str(), TCL_GLOBAL_ONLY);
  return tTmpStr(value != nullptr ? value : "");
}

tTmpStr tTclObj::GetResult() {
  return tTmpStr(Tcl_GetStringResult(interp_));
}

int32_t tTclObj::GetErrorLine() {
  return Tcl_GetErrorLine(interp_);
}

tTmpStr tTclObj::DefaultsElement(uint32_t elementId) {
  const char* value =
      Tcl_GetVar2(interp_, tResStr(IDS_TCL_DEFAULTS).Str(), tResStr(elementId).Str(), TCL_GLOBAL_ONLY);
  return tTmpStr(value != nullptr ? value : "");
}

tTmpStr tTclObj::GetBeginMarker() {
  return DefaultsElement(IDS_TCL_BEGIN_MARKER);
}

tTmpStr tTclObj::GetEndMarker() {
  return DefaultsElement(IDS_TCL_END_MARKER);
}

tTmpStr tTclObj::SystemFolder() {
  tGlobals* globals = program_globals();
  const tString programFolder = globals != nullptr ? globals->DataFolder() : tString();
  return programFolder.Concat(tResStr(IDS_SYSTEM_FOLDER));
}

bool tTclObj::LoadSystemScripts() {
  if (systemScriptsLoaded_) return true;
  const tString folder = SystemFolder();
  // The directory lists its entries in no fixed order: scripts run sorted by name, so a later
  // script can rely on what an earlier one defined.
  std::vector<std::string> scripts;
  tWildCard search(folder.Concat("\\*.").Concat(tResStr(IDS_SYSTEM_SCRIPT_EXT)), 0);
  for (tString file = search.First(); !file.IsEmpty(); file = search.Next()) scripts.emplace_back(file.Str());
  search.Close();
  std::sort(scripts.begin(), scripts.end());
  for (const std::string& script : scripts) {
    if (EvalFile(script.c_str(), nullptr)) continue;
    report_template_error(*this, native_path(script).c_str());
    return false;
  }
  systemScriptsLoaded_ = true;
  return true;
}

bool tTclObj::RunInitScript(tDataModel* model) {
  if (!LoadSystemScripts()) return false;
  set_program_folder_current();
  const tString initScript = SystemFolder().Concat("\\").Concat(tResStr(IDS_INIT_SCRIPT));
  if (EvalFile(initScript, model)) return true;
  // Mended: the result names the start script beside the error, so a caller can report which
  // file failed (a missing file included).
  const std::string path = native_path(initScript.Str());
  const std::string result = Tcl_GetStringResult(interp_);
  if (result.find(path) == std::string::npos) {
    const std::string named = path + ": " + result;
    Tcl_SetResult(interp_, const_cast<char*>(named.c_str()), TCL_VOLATILE);
  }
  return false;
}

bool tTclObj::RunClearScript(tDataModel* model) {
  return EvalFile(SystemFolder().Concat("\\").Concat(tResStr(IDS_CLEAR_SCRIPT)), model);
}

tTclObj* program_tcl_obj() {
  if (programEngine == nullptr) {
    programEngine = new tTclObj;
    programEngine->AddRef();
    set_template_engine(programEngine);
    // The synchronisation compares automatic triggers with the code this engine generates.
    install_trigger_code_generator();
  }
  return programEngine;
}

void release_program_tcl_obj() {
  if (programEngine == nullptr) return;
  if (template_engine() == programEngine) set_template_engine(nullptr);
  tTclObj* engine = programEngine;
  programEngine = nullptr;
  engine->Release();
}
