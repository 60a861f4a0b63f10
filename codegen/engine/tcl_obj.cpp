#include "codegen/engine/tcl_obj.h"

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

// The commands a template may not call unless the user allows the whole of Tcl (exit would end
// the program in the middle of a generation).
constexpr const char* kOutsideCommands[] = {"exec", "socket", "load", "interp", "exit"};

int refused_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  // "interp issafe" only asks: Tcl's own unknown handler calls it before loading a command.
  const std::string name = static_cast<const char*>(data);
  if (name == "interp" && objc == 2 && std::string(Tcl_GetString(objv[1])) == "issafe") {
    Tcl_SetObjResult(interp, Tcl_NewIntObj(0));
    return TCL_OK;
  }
  const std::string message = std::string("\"") + static_cast<const char*>(data) +
                              "\" is not allowed in templates (setting \"" + tTclObj::kFullTclSetting + "\")";
  Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), -1));
  return TCL_ERROR;
}

// open for files only: a name starting with "|" would start a program.
int guarded_open(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  const auto* original = static_cast<const Tcl_CmdInfo*>(data);
  if (objc >= 2) {
    const char* name = Tcl_GetString(objv[1]);
    while (*name == ' ' || *name == '\t') ++name;
    if (*name == '|') {
      const std::string message = std::string("\"open\" of a pipe is not allowed in templates (setting \"") +
                                  tTclObj::kFullTclSetting + "\")";
      Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), -1));
      return TCL_ERROR;
    }
  }
  return original->objProc(original->objClientData, interp, objc, objv);
}

// A file of the system folder in the form the interpreter opens.
std::string tcl_path(const tStr& fileName) {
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
  interp_ = Tcl_CreateInterp();
  Tcl_SetAssocData(interp_, kEngineKey, nullptr, this);
  // The interpreter gets its script library (the commands Tcl itself defines in Tcl, such as
  // parray); without an installed library it keeps the built-in commands only.
  if (Tcl_Init(interp_) != TCL_OK) Tcl_ResetResult(interp_);
  RegisterCommands();
  Tcl_GetCommandInfo(interp_, "open", &open_);
  RestrictCommands(true);
  systemScriptsLoaded_ = false;
  std::fill(std::begin(StatementSlots), std::end(StatementSlots), nullptr);
  std::fill(std::begin(StatementSlotConnections), std::end(StatementSlotConnections), nullptr);
  LoadSystemScripts();
  free_statement_slots();
}

tTclObj::~tTclObj() {
  if (interp_ != nullptr) Tcl_DeleteInterp(interp_);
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

void tTclObj::RestrictCommands(bool restricted) {
  // Staying restricted makes the stand-ins anew: a template that renamed or replaced one must
  // not leave the next evaluation without it.
  if (!restricted && !restricted_) return;
  for (const char* name : kOutsideCommands) {
    if (restricted) {
      if (!restricted_ && Tcl_HideCommand(interp_, name, name) != TCL_OK) Tcl_ResetResult(interp_);
      Tcl_CreateObjCommand(interp_, name, refused_command, const_cast<char*>(name), nullptr);
    } else {
      Tcl_DeleteCommand(interp_, name);
      if (Tcl_ExposeCommand(interp_, name, name) != TCL_OK) Tcl_ResetResult(interp_);
    }
  }
  if (open_.objProc != nullptr) {
    if (restricted) {
      Tcl_CreateObjCommand(interp_, "open", guarded_open, &open_, nullptr);
    } else {
      Tcl_CreateObjCommand(interp_, "open", open_.objProc, open_.objClientData, nullptr);
    }
  }
  restricted_ = restricted;
}

void tTclObj::ApplyCommandPolicy() {
  tScriptHost* host = script_host();
  std::string value = host != nullptr ? std::string(host->ReadIniString("", kFullTclSetting, "0").Str()) : "";
  value.erase(0, std::min(value.size(), value.find_first_not_of(" \t")));
  const bool full = value.rfind('1', 0) == 0;  // "1", blanks around it allowed
  RestrictCommands(!full);
}

bool tTclObj::EvalFile(const tStr& fileName, tDataModel* model) {
  tEvaluationModel scope(model);
  ApplyCommandPolicy();
  return Tcl_EvalFile(interp_, tcl_path(fileName).c_str()) == TCL_OK;
}

bool tTclObj::EvalScript(const tStr& script, tDataModel* model) {
  tEvaluationModel scope(model);
  ApplyCommandPolicy();
  return Tcl_Eval(interp_, script.Str()) == TCL_OK;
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
