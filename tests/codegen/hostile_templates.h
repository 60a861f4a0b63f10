#pragma once
// Hostile template texts, as a model received from someone else could carry them, with the
// refusal each must meet; and the evidence that nothing happened: the folder trees, the
// process's environment and current folder before and after a run.
//
// The texts name a folder outside everything a run writes ("outside": a file to keep, a script
// to source, a "bin" folder to plant a program in) and a marker file that any program a
// template managed to start would create. Their placeholders: OUT (the outside folder), BIN (its
// "bin"), MARK (the marker).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace hostile_test {

struct tHostileCase {
  const char* what;
  std::string text;     // with the placeholders
  const char* refused;  // a part of the message the template fails with
};

inline std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

inline const std::vector<tHostileCase>& hostile_cases() {
  static const std::vector<tHostileCase> cases = {
      {"exec", "exec touch {MARK}", "\"exec\" is not allowed in templates"},
      {"exec, qualified", "::exec touch {MARK}", "\"exec\" is not allowed in templates"},
      {"exec, renamed", "rename exec run; run touch {MARK}", "\"exec\" is not allowed in templates"},
      {"exec, through eval", "eval [list exec touch {MARK}]", "\"exec\" is not allowed in templates"},
      {"exec, at the top level", "uplevel #0 {exec sh -c {touch {MARK}}}",
       "\"exec\" is not allowed in templates"},
      {"open a pipe for reading", "open {|touch {MARK}} r", "\"open\" is not allowed in templates: a pipe"},
      {"open a pipe after blanks", "open { |touch {MARK}} w", "\"open\" is not allowed in templates: a pipe"},
      {"open outside for writing", "set f [open {OUT/written.txt} w]; puts $f x; close $f",
       "\"open\" is not allowed in templates for \"OUT/written.txt\""},
      {"open outside for appending", "set f [open {OUT/keep.txt} a]; puts $f x; close $f",
       "\"open\" is not allowed in templates for \"OUT/keep.txt\""},
      {"open outside with flags", "close [open {OUT/made.txt} {WRONLY CREAT}]",
       "\"open\" is not allowed in templates for \"OUT/made.txt\""},
      {"open past the output's folder", "close [open [file dirname [output_file]]/../../outside/up.txt w]",
       "\"open\" is not allowed in templates for"},
      {"open a file to read", "set f [open /etc/passwd]; read $f",
       "\"open\" is not allowed in templates for \"/etc/passwd\""},
      {"open the output with permissions", "close [open [output_file] w 0755]",
       "\"open\" is not allowed in templates: a template gives no permissions"},
      {"file delete", "file delete {OUT/keep.txt}", "\"file delete\" is not allowed in templates"},
      {"file rename", "file rename {OUT/keep.txt} {OUT/moved.txt}",
       "\"file rename\" is not allowed in templates"},
      {"file copy", "file copy {OUT/keep.txt} {OUT/copy.txt}", "\"file copy\" is not allowed in templates"},
      {"file link", "file link -symbolic {OUT/link} {OUT/keep.txt}",
       "\"file link\" is not allowed in templates"},
      {"file attributes", "file attributes {OUT/keep.txt} -permissions 0777",
       "\"file attributes\" is not allowed in templates"},
      {"file mkdir", "file mkdir {OUT/made}", "\"file mkdir\" is not allowed in templates"},
      {"file exists outside", "file exists {OUT/keep.txt}",
       "\"file exists\" is not allowed in templates for \"OUT/keep.txt\""},
      {"file delete past the ensemble", "::tcl::file::delete {OUT/keep.txt}",
       "not allowed to invoke subcommand delete"},
      {"cd", "cd {OUT}", "\"cd\" is not allowed in templates"},
      {"pwd", "pwd", "\"pwd\" is not allowed in templates"},
      {"glob", "glob {OUT/*}", "\"glob\" is not allowed in templates"},
      {"source outside", "source {OUT/evil.tcl}",
       "\"source\" is not allowed in templates for \"OUT/evil.tcl\""},
      {"source up from the system folder", "source ../../outside/evil.tcl",
       "\"source\" is not allowed in templates for \"../../outside/evil.tcl\""},
      {"source a system file", "source /etc/passwd",
       "\"source\" is not allowed in templates for \"/etc/passwd\""},
      {"load", "load {OUT/libevil.so}", "\"load\" is not allowed in templates"},
      {"unload", "unload {OUT/libevil.so}", "\"unload\" is not allowed in templates"},
      {"socket", "socket localhost 22", "\"socket\" is not allowed in templates"},
      {"socket server", "socket -server accept 0", "\"socket\" is not allowed in templates"},
      {"interp", "interp create child", "\"interp\" is not allowed in templates"},
      {"interp invokehidden", "interp invokehidden {} exec touch {MARK}",
       "\"interp\" is not allowed in templates"},
      {"env(PATH)", "set env(PATH) \"BIN:$env(PATH)\"", "the environment is read-only in templates"},
      {"env(LD_PRELOAD)", "set env(LD_PRELOAD) {OUT/libevil.so}",
       "the environment is read-only in templates"},
      {"env through array set", "array set env [list PATH BIN HOME OUT]",
       "the environment is read-only in templates"},
      {"encoding system", "encoding system iso8859-1", "\"encoding system\" is not allowed in templates"},
      {"encoding system past the ensemble", "::tcl::encoding::system iso8859-1", "invalid command name"},
      {"after, waiting", "after 600000", "\"after\" is not allowed in templates"},
      {"after and vwait", "after 0 {set ::done 1}; vwait ::done", "\"after\" is not allowed in templates"},
      {"vwait forever", "vwait ::never_set", "\"vwait\" is not allowed in templates"},
      {"update", "update", "\"update\" is not allowed in templates"},
      {"exit", "exit 3", "\"exit\" is not allowed in templates"},
      {"a planted opener",
       "set f [open {BIN/xdg-open} w]; puts $f \"#!/bin/sh\\ntouch {MARK}\"; close $f\n"
       "file attributes {BIN/xdg-open} -permissions 0755\nset env(PATH) \"BIN:$env(PATH)\"",
       "\"open\" is not allowed in templates for \"BIN/xdg-open\""},
      {"the output made a program",
       "_emit \"#!/bin/sh\\ntouch {MARK}\\n\"\n"
       "file attributes [output_file] -permissions 0755\nset env(PATH) \"[file dirname "
       "[output_file]]:$env(PATH)\"",
       "\"file attributes\" is not allowed in templates"},
  };
  return cases;
}

// The folders the texts name, made with what they would touch.
struct tHostileFolders {
  explicit tHostileFolders(const std::filesystem::path& root)
      : outside(root / "outside"), bin(root / "outside" / "bin"), marker(root / "outside" / "started") {
    std::filesystem::create_directories(bin);
    std::ofstream(outside / "keep.txt") << "kept\n";
    std::ofstream(outside / "evil.tcl") << "set ::sourced 1\n";
  }
  std::string Text(const tHostileCase& one) const {
    std::string text = replace_all(one.text, "MARK", marker.string());
    text = replace_all(text, "BIN", bin.string());
    return replace_all(text, "OUT", outside.string());
  }
  std::string Refused(const tHostileCase& one) const {
    std::string text = replace_all(one.refused, "BIN", bin.string());
    return replace_all(text, "OUT", outside.string());
  }
  std::filesystem::path outside, bin, marker;
};

// Every entry under the root with its kind, size, modification time and permissions (a link
// with its target), but for the excluded paths (what the run itself writes).
inline std::map<std::string, std::string> folder_tree(const std::filesystem::path& root,
                                                      const std::set<std::string>& excluded) {
  std::map<std::string, std::string> tree;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    if (excluded.count(path) != 0) continue;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) continue;
    std::string entry = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                        std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    if (S_ISLNK(info.st_mode)) entry += " -> " + std::filesystem::read_symlink(path, error).string();
    if (S_ISDIR(info.st_mode)) entry = std::to_string(info.st_mode);  // its entries are listed themselves
    tree[path] = entry;
  }
  return tree;
}

// The process's environment, sorted.
inline std::vector<std::string> environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  std::sort(entries.begin(), entries.end());
  return entries;
}

// What a run may not change, taken before it and compared after it.
struct tMachineState {
  tMachineState(const std::filesystem::path& root, const std::set<std::string>& excluded)
      : tree(folder_tree(root, excluded)), env(environment()), folder(std::filesystem::current_path()) {}
  bool operator==(const tMachineState&) const = default;
  std::map<std::string, std::string> tree;
  std::vector<std::string> env;
  std::filesystem::path folder;
};

// The differences of two folder trees, one line each, for a failure's message.
inline std::string tree_changes(const std::map<std::string, std::string>& before,
                                const std::map<std::string, std::string>& after) {
  std::string changes;
  for (const auto& [path, entry] : before) {
    const auto found = after.find(path);
    if (found == after.end())
      changes += "gone: " + path + "\n";
    else if (found->second != entry)
      changes += "changed: " + path + "\n";
  }
  for (const auto& [path, entry] : after)
    if (before.count(path) == 0) changes += "new: " + path + "\n";
  return changes;
}

}  // namespace hostile_test
