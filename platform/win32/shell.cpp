// ShellExecuteA over platform/os/process.h: programs run directly, everything else through the
// desktop opener; both with argument vectors, never a shell.

#include "platform/win32/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/path.h"
#include "platform/os/process.h"

namespace {

// The launcher's test state. Owned by the layer for the run.
struct tShellState {
  bool recording = false;
  std::vector<tShellLaunch> launches;
  std::string opener = find_program("xdg-open");  // its full path, found once; empty: none installed
};

tShellState& state() {
  static tShellState instance;
  return instance;
}

// The desktop opener is found while the program loads: a program planted on the search path
// later, or a PATH changed later, never becomes the opener.
[[maybe_unused]] const bool openerFound = !state().opener.empty() || true;

HINSTANCE as_result(INT_PTR value) {
  return reinterpret_cast<HINSTANCE>(value);
}

bool is_open_verb(LPCSTR verb) {
  if (!verb || !*verb) return true;
  return strcasecmp(verb, "open") == 0;
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "scheme:..." with a scheme of two or more characters, so that "C:\x" stays a path.
bool is_link(std::string_view file) {
  std::size_t colon = file.find(':');
  if (colon == std::string_view::npos || colon < 2 || !is_ascii_letter(file[0])) return false;
  for (std::size_t idx = 1; idx < colon; ++idx) {
    char c = file[idx];
    if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool has_separator(std::string_view file) {
  for (char c : file) {
    if (is_path_separator(c)) return true;
  }
  return false;
}

bool is_absolute(std::string_view file) {
  std::string_view rest = strip_drive_prefix(file);
  return !rest.empty() && is_path_separator(rest[0]);
}

bool exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

bool is_folder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An executable regular file that starts as a program does (ELF or "#!"); anything else is a
// document, even with its execute bit set.
bool is_program_file(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
    return false;
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (!stream) return false;
  char head[4] = {};
  std::size_t got = std::fread(head, 1, sizeof head, stream);
  std::fclose(stream);
  if (got >= 4 && std::memcmp(head,
                              "\x7f"
                              "ELF",
                              4) == 0)
    return true;
  return got >= 2 && head[0] == '#' && head[1] == '!';
}

std::vector<std::string> split_parameters(LPCSTR parameters) {
  if (!parameters || !*parameters) return {};
  // The splitter treats its first word as the program; a stand-in keeps the rules for the rest.
  std::vector<std::string> words = split_command_line(std::string("x ") + parameters);
  words.erase(words.begin());
  return words;
}

INT_PTR result_of_errno(int error) {
  switch (error) {
    case ENOENT:
      return SE_ERR_FNF;
    case ENOTDIR:
      return SE_ERR_PNF;
    case ENOMEM:
      return SE_ERR_OOM;
    case ENOEXEC:
      return SE_ERR_BADFORMAT;
    default:
      return SE_ERR_ACCESSDENIED;
  }
}

INT_PTR open_with_desktop(const std::string& target, const std::string& workFolder) {
  const std::string opener = state().opener;
  if (opener.empty()) return SE_ERR_NOASSOC;
  // target is a link or an absolute path, so it never reads as an option of the opener.
  return win32_launch({opener, {opener, target}, workFolder});
}

}  // namespace

void win32_record_launches(bool on) {
  state().recording = on;
  state().launches.clear();
}

const std::vector<tShellLaunch>& win32_recorded_launches() {
  return state().launches;
}

void win32_set_desktop_opener(const std::string& name) {
  state().opener = find_program(name.empty() ? std::string("xdg-open") : name);
}

INT_PTR win32_launch(const tShellLaunch& launch) {
  auto& shell = state();
  if (shell.recording) {
    shell.launches.push_back(launch);
    return SE_SUCCESS;
  }
  tChildProcess child;
  int error = 0;
  if (!child.Start(launch.program, launch.arguments, launch.workFolder, error)) return result_of_errno(error);
  child.Close();  // not waited for; reaped by a later start
  return SE_SUCCESS;
}

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand) {
  (void)owner;
  (void)showCommand;
  if (!file || !*file) return as_result(SE_ERR_FNF);
  if (!is_open_verb(verb)) return as_result(SE_ERR_NOASSOC);
  std::string workFolder;
  if (directory && *directory) {
    workFolder = absolute_path(directory);
    if (!is_folder(workFolder)) return as_result(SE_ERR_PNF);
  }
  std::string_view name(file);
  if (is_link(name)) return as_result(open_with_desktop(file, workFolder));

  bool bare = !has_separator(name);
  std::string local = !workFolder.empty() && !is_absolute(name)
                          ? absolute_path(workFolder + "/" + std::string(name))
                          : absolute_path(name);
  if (exists(local)) {
    bool program = is_program_file(local);
    // A bare program name is found on the program search path only, never in the current or
    // working folder, where a program could have been planted.
    if (!program) return as_result(open_with_desktop(local, workFolder));
    if (!bare) {
      std::vector<std::string> arguments{local};
      for (auto& word : split_parameters(parameters)) arguments.push_back(std::move(word));
      return as_result(win32_launch({local, arguments, workFolder}));
    }
  }
  std::string program = find_program(bare ? std::string(name) : local);
  if (program.empty()) return as_result(SE_ERR_FNF);
  std::vector<std::string> arguments{program};
  for (auto& word : split_parameters(parameters)) arguments.push_back(std::move(word));
  return as_result(win32_launch({program, arguments, workFolder}));
}
