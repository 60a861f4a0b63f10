#pragma once
// Golden scripts: the generated text of a test compared with the file kept beside the tests
// (tests/codegen/systems/golden/<system folder>/<name>), so that a change to a template shows as
// a diff of them. With DALVO_UPDATE_GOLDEN=1 in the environment the file is written anew from
// the generated text instead (and the comparison passes); review the diff before committing it.
// Line ends are compared as LF (the generator writes CR LF); the files are kept with LF.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_paths.h"

namespace golden {

// The folder of this header in the source tree (absolute: the tests change the current folder).
inline std::filesystem::path source_folder() {
  return std::filesystem::path(test_source_folder()) / "tests" / "codegen" / "systems";
}

// The folder of the golden files.
inline std::filesystem::path folder() {
  return source_folder() / "golden";
}

inline std::string with_lf(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r') {
      result += '\n';
      if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
      continue;
    }
    result += text[at];
  }
  return result;
}

inline bool updating() {
  const char* update = std::getenv("DALVO_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// The line of the first difference (from 1) and both lines; 0 when the texts are equal.
inline int first_difference(const std::string& expected, const std::string& actual, std::string& expectedLine,
                            std::string& actualLine) {
  std::istringstream left(expected), right(actual);
  int line = 0;
  for (;;) {
    ++line;
    const bool hasLeft = static_cast<bool>(std::getline(left, expectedLine));
    const bool hasRight = static_cast<bool>(std::getline(right, actualLine));
    if (!hasLeft) expectedLine = "(end of file)";
    if (!hasRight) actualLine = "(end of file)";
    if (!hasLeft && !hasRight) return expected == actual ? 0 : line;
    if (!hasLeft || !hasRight || expectedLine != actualLine) return line;
  }
}

// Compares the text with golden/<relative> ("sqlserver2005/create.sql"), or rewrites the file
// when updating. On a difference the generated text is kept in the build's temporary folder
// (named in the message) for a whole diff.
inline ::testing::AssertionResult matches(const std::string& relative, const std::string& generated) {
  const std::string actual = with_lf(generated);
  const std::filesystem::path file = folder() / relative;
  if (updating()) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << actual;
    if (!out) return ::testing::AssertionFailure() << "cannot write " << file;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure()
           << "no golden file " << file << " (DALVO_UPDATE_GOLDEN=1 writes it from the generated text)";
  std::ostringstream content;
  content << in.rdbuf();
  const std::string expected = with_lf(content.str());
  std::string expectedLine, actualLine;
  const int line = first_difference(expected, actual, expectedLine, actualLine);
  if (line == 0) return ::testing::AssertionSuccess();
  std::filesystem::path kept = std::filesystem::temp_directory_path() / "dalvo_golden" / relative;
  std::filesystem::create_directories(kept.parent_path());
  std::ofstream(kept, std::ios::binary) << actual;
  return ::testing::AssertionFailure()
         << relative << " differs from the generated text at line " << line
         << ":\n  golden:    " << expectedLine << "\n  generated: " << actualLine
         << "\nthe generated text is in " << kept.string() << " (diff -u " << file.string() << " "
         << kept.string() << "; DALVO_UPDATE_GOLDEN=1 rewrites the golden file)";
}

}  // namespace golden
