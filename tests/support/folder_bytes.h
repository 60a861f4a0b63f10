#pragma once
// The bytes of every file below a folder, joined: what a test searches for a text that must not
// be stored anywhere (a password, say).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string folder_bytes(const std::string& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    all += text.str();
  }
  return all;
}
