#pragma once
// The interpreter templates run in: a Tcl safe interpreter, child of a private full one that no
// template reaches. Tcl's safe interpreter already hides what touches the machine (exec, open,
// file, glob, source, cd, pwd, load, socket, exit, encoding, fconfigure); here the hidden
// commands get stand-ins that refuse with a message naming the command and the template, the
// event loop (after, vwait, update) and interp are taken away too, and a few gatekeepers give
// back what the shipped templates use:
// - open: only the files the running generation writes (the template model's output file and
//   the files the program named for the run), never a pipe, never with permissions;
// - source: only the system scripts of the system folder;
// - encoding: the conversions and the names, never a change of the system encoding;
// - file: the subcommands that only take a name apart or put one together, and the questions
//   exists, isfile, size and mtime about the files open may open;
// - fconfigure: as Tcl has it (every channel a template holds is one of the above);
// - env: a copy of the process's environment, taken once; a write to it is refused and undone.
// clock is Tcl's own alias into the full interpreter.
// Tcl compiles no ensemble subcommand (string, info, dict ...) inline in a safe interpreter, so
// the templates run about a fifth slower than in a full one; the interpreter stays safe all the
// same.

#include <tcl.h>

#include <string>
#include <vector>

// What the gatekeepers ask the program during an evaluation. Implemented by the engine.
class tTemplatePolicy {
 public:
  virtual ~tTemplatePolicy() = default;
  // The files the running template may open, as the program named them (any path form).
  virtual std::vector<std::string> WritableFiles() = 0;
  // The system folder (native, absolute), the only place `source` reads from.
  virtual std::string ScriptFolder() = 0;
  // The template file being evaluated (native), "" for a template text; named in refusals.
  virtual std::string TemplateName() = 0;
};

// Makes the safe child of master and prepares it as above. The policy outlives the interpreter.
Tcl_Interp* create_template_interp(Tcl_Interp* master, tTemplatePolicy* policy);

// Puts back a stand-in or gatekeeper that a template renamed, replaced or deleted, so the next
// evaluation meets them again (a hidden command stays hidden whatever a template does).
void restore_template_commands(Tcl_Interp* interp);

// The message of a refused command: its name, the reason (a tail such as ": a pipe ..." or
// " for \"file\": ..."; may be empty) and the template file when one is being evaluated.
std::string refusal_message(tTemplatePolicy* policy, const std::string& command, const std::string& why);
