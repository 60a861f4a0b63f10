#include "app/program_folder.h"

#include <dirent.h>

#include <cstdlib>
#include <vector>

#include "platform/os/file_ops.h"
#include "platform/os/path.h"

namespace {

std::string parent_folder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The names in a folder, without "." and "..".
std::vector<std::string> folder_entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

bool make_tree(const std::string& folder) {
  if (is_directory(folder)) return true;
  const std::string parent = parent_folder(folder);
  if (parent != folder && !make_tree(parent)) return false;
  return make_directory(folder) || is_directory(folder);
}

bool fill_folder(const std::string& target, const std::string& source, std::string& message) {
  if (!make_tree(target)) {
    message = "Cannot create the folder " + target;
    return false;
  }
  for (const std::string& name : folder_entries(source)) {
    const std::string from = source + "/" + name;
    const std::string to = target + "/" + name;
    if (is_directory(from)) {
      if (!fill_folder(to, from, message)) return false;
    } else if (!path_exists(to) && !copy_file(from, to, true)) {
      message = "Cannot copy " + from + " to " + to;
      return false;
    }
  }
  return true;
}

}  // namespace

std::string installation_data_path(const std::string& exePath) {
  const std::string exeFolder = parent_folder(exePath);
  // Installed: <prefix>/bin/dalvo and <prefix>/share/dalvo; build tree: programs/dalvo/dalvo.
  for (const std::string& candidate : {parent_folder(exeFolder) + "/share/dalvo",
                                       parent_folder(parent_folder(exeFolder)) + "/share/dalvo"}) {
    if (is_directory(candidate)) return candidate;
  }
  return std::string();
}

bool fill_program_folder(const std::string& programFolder, const std::string& installationData,
                         std::string& message) {
  if (!is_directory(installationData)) {
    message = "The installation data folder " + installationData + " is missing";
    return false;
  }
  return fill_folder(programFolder, installationData, message);
}
