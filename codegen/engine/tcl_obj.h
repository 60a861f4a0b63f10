#pragma once
// tTclObj: the program's one Tcl interpreter. It registers the template commands, loads the
// system scripts of the system folder, runs the per-run scripts INIT.TCL and CLEAR.TCL and
// evaluates template files and texts on behalf of a model. Beside it: the rule that tells every
// template command which model it works on, and the ODBC statement slots of the template ODBC
// commands.

#include <tcl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/engine/template_sandbox.h"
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
// Invariant: every evaluation runs in the safe template interpreter (template_sandbox.h), a child
// of a full interpreter of the engine's own that no template reaches: a model's templates are
// outside input and get only what a template needs.
class tTclObj : public tClassX, public tTemplateEngine, private tTemplatePolicy {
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

  // The template interpreter (where the template commands are and where templates run).
  Tcl_Interp* Interp() const { return interp_; }

  // A file the running generation writes besides the model's output file (the data check's
  // problem file): templates may open it while the scope lives. Scopes nest.
  class tWritableFile {
   public:
    tWritableFile(tTclObj& engine, const tStr& fileName);
    ~tWritableFile();
    tWritableFile(const tWritableFile&) = delete;
    tWritableFile& operator=(const tWritableFile&) = delete;

   private:
    tTclObj& engine_;
  };

 private:
  void RegisterCommands();
  tTmpStr DefaultsElement(uint32_t elementId);
  // Evaluates in the template interpreter with the template's name known to its refusals.
  bool Evaluate(const std::string& templateName, const auto& evaluation);
  // The kept Tcl object of a template text (see compiledTexts_), made on first use.
  Tcl_Obj* CompiledText(const tStr& script);
  void ForgetCompiledTexts();
  void ForgetFilePaths();

  // tTemplatePolicy
  std::vector<std::string> WritableFiles() override;
  std::string ScriptFolder() override;
  std::string TemplateName() override;

  Tcl_Interp* master_ = nullptr;            // owned; never given a template
  Tcl_Interp* interp_ = nullptr;            // the safe child of master_, deleted with it
  std::vector<std::string> templateNames_;  // of the evaluations running, innermost last
  std::vector<std::string> writableFiles_;  // of the tWritableFile scopes
  bool systemScriptsLoaded_ = false;
  // Template texts as Tcl objects, each holding a reference: Tcl keeps a text's byte code, and
  // that of the lambdas it hands to apply, inside the object, so a text evaluated for every object
  // of a run (a comparison's COMPARE template) is compiled once. Bounded: forgotten all at once
  // when full.
  std::unordered_map<std::string, Tcl_Obj*> compiledTexts_;
  std::size_t compiledBytes_ = 0;
  // The files evaluated, as Tcl path objects each holding a reference: Tcl keeps a path's
  // normalised form inside the object, so the start and clear scripts that run for every object
  // of a comparison have their path resolved by Tcl once.
  std::unordered_map<std::string, Tcl_Obj*> filePaths_;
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
