#include "codegen/engine/template_sandbox.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/os/path.h"

extern char** environ;

namespace {

constexpr const char* kSandboxKey = "dalvo::sandbox";

// What the gatekeepers of one template interpreter share; owned by the interpreter (assoc data).
struct tSandbox {
  tTemplatePolicy* policy = nullptr;
  Tcl_CmdInfo open{};                              // the full interpreter's open, called once allowed
  std::map<std::string, Tcl_CmdInfo> encoding;     // the encoding subcommands a template keeps
  std::map<std::string, Tcl_CmdInfo> file;         // and the file subcommands
  std::map<std::string, std::string> environment;  // the copy's values as taken, to undo a write
};

// Commands a template never has: hidden by Tcl's safe interpreter, or here (the event loop, whose
// after and vwait could wait forever, and interp, which reaches other interpreters).
constexpr const char* kRefused[] = {"exec",   "exit",   "glob",  "cd",    "pwd",    "load",
                                    "unload", "socket", "after", "vwait", "update", "interp"};
constexpr const char* kHiddenHere[] = {"after", "vwait", "update", "interp"};

// The subcommands of the hidden file and encoding that touch nothing but their arguments.
constexpr const char* kFileNameSubcommands[] = {"join", "split",   "extension", "rootname",
                                                "tail", "dirname", "pathtype",  "separator"};
constexpr const char* kEncodingSubcommands[] = {"convertto", "convertfrom", "names", "system"};
// The questions a template may ask about a file its run writes.
constexpr const char* kOwnFileQuestions[] = {"exists", "isfile", "size", "mtime"};

tSandbox* sandbox_of(Tcl_Interp* interp) {
  return static_cast<tSandbox*>(Tcl_GetAssocData(interp, kSandboxKey, nullptr));
}

int refuse(Tcl_Interp* interp, const std::string& command, const std::string& why) {
  const std::string message = refusal_message(sandbox_of(interp)->policy, command, why);
  Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), -1));
  return TCL_ERROR;
}

int refused_command(ClientData data, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  return refuse(interp, static_cast<const char*>(data), "");
}

bool listed(const std::string& word, const auto& names) {
  for (const char* name : names)
    if (word == name) return true;
  return false;
}

// The file a name stands for, for comparison: absolute, "\" and "/" alike, letter case as the
// program's file layer finds it, and links followed as far as the path exists.
std::string canonical_file(const std::string& name) {
  const std::string absolute = absolute_path(name);
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute : canonical.string();
}

// The name under which a template opens a file its run writes: the name itself when it is the
// program's own spelling (the common case: every write of the shipped templates), else the checked
// file a different spelling comes to; empty for any other file.
std::string writable_file(tSandbox* sandbox, const std::string& name) {
  const std::vector<std::string> writable = sandbox->policy->WritableFiles();
  for (const std::string& file : writable)
    if (file == name) return name;
  const std::string target = canonical_file(name);
  for (const std::string& file : writable)
    if (canonical_file(file) == target) return target;
  return {};
}

int file_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  const std::string subcommand = objc >= 2 ? Tcl_GetString(objv[1]) : "";
  const auto& kept = sandbox_of(interp)->file;
  const auto found = kept.find(subcommand);
  if (found == kept.end()) return refuse(interp, "file " + subcommand, "");
  const Tcl_CmdInfo& command = found->second;
  if (listed(subcommand, kFileNameSubcommands))
    return command.objProc(command.objClientData, interp, objc - 1, objv + 1);
  if (objc != 3) return refuse(interp, "file " + subcommand, "");
  const std::string name = Tcl_GetString(objv[2]);
  const std::string file = writable_file(sandbox_of(interp), name);
  if (file.empty())
    return refuse(interp, "file " + subcommand,
                  " for \"" + name + "\": a template asks only about the files its run writes");
  Tcl_Obj* words[] = {objv[1], Tcl_NewStringObj(file.c_str(), -1)};
  Tcl_IncrRefCount(words[1]);
  const int code = command.objProc(command.objClientData, interp, 2, words);
  Tcl_DecrRefCount(words[1]);
  return code;
}

// Called for every name a template measures: the subcommand's own procedure runs directly.
int encoding_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  const std::string subcommand = objc >= 2 ? Tcl_GetString(objv[1]) : "";
  // "encoding system" only asks; with a name it would change the encoding of the whole program.
  const auto& kept = sandbox_of(interp)->encoding;
  const auto found = kept.find(subcommand);
  if (found == kept.end() || (subcommand == "system" && objc != 2))
    return refuse(interp, "encoding " + subcommand, "");
  return found->second.objProc(found->second.objClientData, interp, objc - 1, objv + 1);
}

int open_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  tSandbox* sandbox = sandbox_of(interp);
  if (objc < 2 || objc > 4) return sandbox->open.objProc(sandbox->open.objClientData, interp, objc, objv);
  const std::string name = Tcl_GetString(objv[1]);
  if (name.find_first_not_of(" \t") != std::string::npos && name[name.find_first_not_of(" \t")] == '|')
    return refuse(interp, "open", ": a pipe starts a program");
  // A template's files get the permissions every new file of the program gets.
  if (objc == 4) return refuse(interp, "open", ": a template gives no permissions");
  const std::string file = writable_file(sandbox, name);
  if (file.empty())
    return refuse(interp, "open", " for \"" + name + "\": a template opens only the files its run writes");
  if (file == name) return sandbox->open.objProc(sandbox->open.objClientData, interp, objc, objv);
  std::vector<Tcl_Obj*> words(objv, objv + objc);
  words[1] = Tcl_NewStringObj(file.c_str(), -1);
  Tcl_IncrRefCount(words[1]);
  const int code = sandbox->open.objProc(sandbox->open.objClientData, interp, objc, words.data());
  Tcl_DecrRefCount(words[1]);
  return code;
}

int source_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  const char* encoding = nullptr;
  if (objc == 4 && std::strcmp(Tcl_GetString(objv[1]), "-encoding") == 0) {
    encoding = Tcl_GetString(objv[2]);
  } else if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "?-encoding name? fileName");
    return TCL_ERROR;
  }
  const std::string name = Tcl_GetString(objv[objc - 1]);
  const std::string folder = canonical_file(sandbox_of(interp)->policy->ScriptFolder());
  const bool relative = strip_drive_prefix(name).empty() || !is_path_separator(strip_drive_prefix(name)[0]);
  const std::string file = canonical_file(relative ? folder + "/" + name : name);
  std::error_code error;
  if (std::filesystem::path(file).parent_path() != std::filesystem::path(folder) ||
      !std::filesystem::is_regular_file(file, error))
    return refuse(interp, "source",
                  " for \"" + name + "\": a template reads only the system scripts of " + folder);
  Tcl_Obj* path = Tcl_NewStringObj(file.c_str(), -1);
  Tcl_IncrRefCount(path);
  const int code = Tcl_FSEvalFileEx(interp, path, encoding);
  Tcl_DecrRefCount(path);
  return code;
}

// The environment copy is the program's: a write is undone and fails.
char* refuse_environment_write(ClientData data, Tcl_Interp* interp, const char* name1, const char* name2,
                               int) {
  static char message[] = "the environment is read-only in templates";
  const auto* sandbox = static_cast<const tSandbox*>(data);
  if (name2 != nullptr) {
    const auto kept = sandbox->environment.find(name2);
    if (kept != sandbox->environment.end()) {
      Tcl_SetVar2(interp, name1, name2, kept->second.c_str(), TCL_GLOBAL_ONLY);
    } else {
      Tcl_UnsetVar2(interp, name1, name2, TCL_GLOBAL_ONLY);
    }
  }
  return message;
}

void copy_environment(Tcl_Interp* interp, tSandbox* sandbox) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr || equals == *entry) continue;
    sandbox->environment[std::string(*entry, static_cast<std::size_t>(equals - *entry))] = equals + 1;
  }
  for (const auto& [name, value] : sandbox->environment)
    Tcl_SetVar2(interp, "env", name.c_str(), value.c_str(), TCL_GLOBAL_ONLY);
  Tcl_TraceVar2(interp, "env", nullptr, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES, refuse_environment_write,
                sandbox);
}

struct tGatekeeper {
  const char* name;
  Tcl_ObjCmdProc* proc;
};
constexpr tGatekeeper kGatekeepers[] = {{"open", open_command},
                                        {"source", source_command},
                                        {"file", file_command},
                                        {"encoding", encoding_command}};

void install_command(Tcl_Interp* interp, const char* name, Tcl_ObjCmdProc* proc, ClientData data) {
  Tcl_CmdInfo info{};
  if (Tcl_GetCommandInfo(interp, name, &info) != 0 && info.objProc == proc && info.objClientData == data &&
      info.namespacePtr == Tcl_GetGlobalNamespace(interp))
    return;
  Tcl_CreateObjCommand(interp, name, proc, data, nullptr);
}

void delete_sandbox(ClientData data, Tcl_Interp*) {
  delete static_cast<tSandbox*>(data);
}

}  // namespace

std::string refusal_message(tTemplatePolicy* policy, const std::string& command, const std::string& why) {
  std::string message = "\"" + command + "\" is not allowed in templates" + why;
  const std::string name = policy != nullptr ? policy->TemplateName() : std::string();
  if (!name.empty()) message += " (template " + name + ")";
  return message;
}

void restore_template_commands(Tcl_Interp* interp) {
  tSandbox* sandbox = sandbox_of(interp);
  if (sandbox == nullptr) return;
  for (const char* name : kRefused) install_command(interp, name, refused_command, const_cast<char*>(name));
  for (const tGatekeeper& gate : kGatekeepers) install_command(interp, gate.name, gate.proc, nullptr);
}

Tcl_Interp* create_template_interp(Tcl_Interp* master, tTemplatePolicy* policy) {
  Tcl_Interp* interp = Tcl_CreateSlave(master, "template", 1);
  if (interp == nullptr) return nullptr;
  auto* sandbox = new tSandbox;
  sandbox->policy = policy;
  Tcl_GetCommandInfo(master, "open", &sandbox->open);
  Tcl_SetAssocData(interp, kSandboxKey, delete_sandbox, sandbox);
  for (const char* name : kHiddenHere)
    if (Tcl_HideCommand(interp, name, name) != TCL_OK) Tcl_ResetResult(interp);
  // The file subcommands of the full interpreter (the safe one has stubs that refuse for most):
  // those on names only, and the questions, asked only after the name has been checked.
  for (const char* name : kFileNameSubcommands) {
    Tcl_CmdInfo info{};
    if (Tcl_GetCommandInfo(master, ("::tcl::file::" + std::string(name)).c_str(), &info) != 0)
      sandbox->file[name] = info;
  }
  for (const char* name : kOwnFileQuestions) {
    Tcl_CmdInfo info{};
    if (Tcl_GetCommandInfo(master, ("::tcl::file::" + std::string(name)).c_str(), &info) != 0)
      sandbox->file[name] = info;
  }
  for (const char* name : kEncodingSubcommands) {
    Tcl_CmdInfo info{};
    if (Tcl_GetCommandInfo(interp, ("::tcl::encoding::" + std::string(name)).c_str(), &info) != 0)
      sandbox->encoding[name] = info;
  }
  // Reachable past the hidden encoding ensemble, and it would change the whole program's encoding.
  Tcl_DeleteCommand(interp, "::tcl::encoding::system");
  if (Tcl_ExposeCommand(interp, "fconfigure", "fconfigure") != TCL_OK) Tcl_ResetResult(interp);
  copy_environment(interp, sandbox);
  restore_template_commands(interp);
  return interp;
}
