#pragma once
// What a shell command prints on its standard output, for tests that check outside tools
// (python3, odbcinst, isql) against the files the program wrote. Header-only.

#include <cstdio>
#include <string>

inline std::string output_of(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    ::pclose(pipe);
  }
  return output;
}
