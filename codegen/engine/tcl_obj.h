#pragma once
// tTclObj: the program's one Tcl interpreter. It registers the template commands, loads the
// system scripts of the system folder, runs the per-run scripts INIT.TCL and CLEAR.TCL and
// evaluates template files and texts on behalf of a model. Beside it: the rule that tells every
// template command which model it works on, and the ODBC statement slots of the template ODBC
// commands.

#include <tcl.h>

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "model/script_services.h"

class tDataModel;
class tDataModelAgent;

// Owned by whoever made it through program_tcl_obj (the main frame) with counted references;
// callers hold one more while they use it. The interpreter, with every procedure and global
// variable scripts defined, lives as long as the object. Single-threaded; evaluations may nest.
// Invariant: systemScriptsLoaded_ is true only after every system script evaluated without error
// since the last ForgetSystemScripts.
// Invariant: unless the user's setting "template_full_tcl" is on, every evaluation runs with
// exec, socket, load, interp and exit hidden (a call fails naming the setting) and open refusing a
// pipe: the templates of a model are outside input and must not start programs or reach the
// network. The commands go back only while the setting is on.
class tTclObj : public tClassX, public tTemplateEngine {
 public:
  tTclObj();
  ~tTclObj() override;
  tTclObj(const tTclObj&) = delete;
  tTclObj& operator=(const tTclObj&) = delete;

  // Evaluations for a model (null: the commands work on the active model window's model). True
  // when Tcl answers TCL_OK; otherwise the result holds the message and GetErrorLine its line.
  bool EvalFile(const tStr& fileName, tDataModel* model);
  bool EvalScript(const tStr& script, tDataModel* model) override;

  void SetVar(const tStr& name, const tStr& value);
  tTmpStr GetVar(const tStr& name);  // "" when the variable does not exist
  void SetVariable(const tStr& name, const tStr& value) override { SetVar(name, value); }
  tTmpStr GetVariable(const tStr& name) override { return GetVar(name); }
  tTmpStr GetResult() override;
  int32_t GetErrorLine() override;
  tTmpStr GetBeginMarker();
  tTmpStr GetEndMarker();

  // Evaluates every system script (sorted by name) unless they are loaded; a failing one is
  // shown as a warning with its path, line and message, and stops the loading.
  bool LoadSystemScripts();
  bool RunInitScript(tDataModel* model) override;
  bool RunClearScript(tDataModel* model) override;
  void ForgetSystemScripts() { systemScriptsLoaded_ = false; }
  bool AreSystemScriptsLoaded() const { return systemScriptsLoaded_; }

  // The system folder (program folder and "system.tcl") and its files, in the program's path form.
  static tTmpStr SystemFolder();
  // The setting (default section of the settings file) that gives templates the whole of Tcl.
  static constexpr const char* kFullTclSetting = "template_full_tcl";

  Tcl_Interp* Interp() const { return interp_; }

 private:
  void RegisterCommands();
  tTmpStr DefaultsElement(uint32_t elementId);
  // Hides or gives back the commands that reach outside the model (see the invariant);
  // ApplyCommandPolicy does so as the user's setting says, before each evaluation.
  void RestrictCommands(bool restricted);
  void ApplyCommandPolicy();

  Tcl_Interp* interp_ = nullptr;  // owned
  bool restricted_ = false;       // the outside commands are hidden now
  Tcl_CmdInfo open_{};            // the interpreter's own open, called by the guarded one
  bool systemScriptsLoaded_ = false;
};

// The engine of the program, made (and installed as the model's template engine) on first use;
// the caller gets no reference of its own. release_program_tcl_obj drops it at the end.
tTclObj* program_tcl_obj();
void release_program_tcl_obj();

// The engine that owns the interpreter (the one a command was called from), or null.
tTclObj* engine_of(Tcl_Interp* interp);

// The model the template commands work on: the model of the running evaluation, else the active
// model window's; null when there is neither.
tDataModel* template_model();
tDataModelAgent* template_agent();
