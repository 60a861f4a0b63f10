#pragma once
// Small helpers of the gui tests: a temporary folder that removes itself, running a program with
// its output captured, and reading a file.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under the temporary folder, removed with everything in it at the end.
class tTempFolder {
 public:
  tTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dalvo-gui-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~tTempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  tTempFolder(const tTempFolder&) = delete;
  tTempFolder& operator=(const tTempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Result of a program run: exit status and what it wrote.
struct tRunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a command line (our own paths only) without LD_LIBRARY_PATH, so that a library is found
// only where the program looks for it itself.
inline tRunResult run_program(const std::string& commandLine, const tTempFolder& folder) {
  const std::string outFile = folder.File("run.out");
  const std::string errFile = folder.File("run.err");
  const std::string command =
      "env -u LD_LIBRARY_PATH " + commandLine + " >'" + outFile + "' 2>'" + errFile + "'";
  const int status = std::system(command.c_str());
  tRunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_file(outFile);
  result.err = read_file(errFile);
  return result;
}
