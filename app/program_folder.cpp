#include "app/program_folder.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/report_database.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/text/text_case.h"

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

// The program-wide tables that hold the user's own entries, with the names their previous copies
// take for the upgrade program.
struct tCarriedTable {
  const char* name;
  const char* oldName;
};
constexpr tCarriedTable kCarriedTables[] = {
    {"ddm", "old_ddm"},       {"ddmidx", "old_ddmi"},   {"dddefdom", "old_dom"},  {"ddtempl", "old_dtmp"},
    {"ddtrgelm", "old_dtrg"}, {"ddprtmpl", "old_dprm"}, {"ddkeywrd", "old_kwrd"}, {"ddl", "old_ddl"}};
constexpr const char* kTableFiles[] = {".dbf", ".cdx", ".fpt"};

// The lower-cased name without its extension, and the lower-cased extension.
std::pair<std::string, std::string> split_name(const std::string& name) {
  const std::string lower = text_lower(name);
  const size_t dot = lower.rfind('.');
  if (dot == std::string::npos) return {lower, std::string()};
  return {lower.substr(0, dot), lower.substr(dot)};
}

bool is_table_file(const std::string& extension) {
  for (const char* table : kTableFiles) {
    if (extension == table) return true;
  }
  return false;
}

// The entries of a folder that belong to the table of this (lower-case) name, in any case.
std::vector<std::string> table_files_in(const std::string& folder, const std::string& table) {
  std::vector<std::string> files;
  for (const std::string& name : folder_entries(folder)) {
    const auto [stem, extension] = split_name(name);
    if (stem == table && is_table_file(extension)) files.push_back(name);
  }
  return files;
}

// A small file's whole text ("" when it cannot be read).
std::string read_text(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char chunk[256];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    std::fclose(file);
  }
  return text;
}

// Moves the folder's copy of each carried table to its old name, replacing an earlier old copy.
// The data file moves first: while it is still there the table's move has not begun, and the
// earlier old copy goes whole; once it has moved, a start cut short during the moves finishes
// them file by file, never touching what the cut move already placed.
bool move_carried_tables(const std::string& folder, std::string& message) {
  for (const tCarriedTable& table : kCarriedTables) {
    std::vector<std::string> current = table_files_in(folder, table.name);
    if (current.empty()) continue;
    std::stable_partition(current.begin(), current.end(),
                          [](const std::string& name) { return split_name(name).second == ".dbf"; });
    if (split_name(current.front()).second == ".dbf") {
      for (const std::string& stale : table_files_in(folder, table.oldName))
        delete_file(folder + "/" + stale);
    }
    for (const std::string& name : current) {
      const std::string extension = split_name(name).second;
      for (const std::string& stale : table_files_in(folder, table.oldName)) {
        if (split_name(stale).second == extension) delete_file(folder + "/" + stale);
      }
      const std::string to = folder + "/" + table.oldName + extension;
      if (!move_file(folder + "/" + name, to)) {
        message = "Cannot rename " + folder + "/" + name + " to " + to;
        return false;
      }
    }
  }
  return true;
}

// Replaces every shipped table file but the catalog's, and the report database template, with the
// installation's.
bool copy_shipped_tables(const std::string& folder, const std::string& installationData,
                         std::string& message) {
  for (const std::string& name : folder_entries(installationData)) {
    const auto [stem, extension] = split_name(name);
    if ((!is_table_file(extension) || stem == "catalog") && name != kReportDatabaseName) continue;
    for (const std::string& old : table_files_in(folder, stem)) {
      // A twin in another case would hide the new file from the case-insensitive lookup.
      if (old != name && split_name(old).second == extension) delete_file(folder + "/" + old);
    }
    if (!copy_file(installationData + "/" + name, folder + "/" + name, false)) {
      message = "Cannot copy " + installationData + "/" + name + " to " + folder;
      return false;
    }
  }
  return true;
}

bool run_upgrade_program(const std::string& folder, const std::string& upgradeProgram, std::string& message) {
  tChildProcess child;
  int error = 0;
  uint32_t exitCode = 0;
  if (!child.Start(upgradeProgram, {upgradeProgram}, folder, error) || !child.Wait(exitCode)) {
    message = "Cannot start the dictionary upgrade " + upgradeProgram;
    return false;
  }
  if (exitCode != 0) {
    message = "The dictionary upgrade did not carry everything over; see " + folder + "/dictupgrade.log";
    return false;
  }
  return true;
}

}  // namespace

std::string installation_stamp(const std::string& installationData) {
  int64_t newest = 0;
  for (const std::string& name : folder_entries(installationData)) {
    tFileStatus status;
    if (!file_status(installationData + "/" + name, status)) continue;
    const int64_t time =
        static_cast<int64_t>(status.writeTime.tv_sec) * 1000000000 + status.writeTime.tv_nsec;
    if (time > newest) newest = time;
  }
  return std::to_string(newest);
}

bool prepare_program_folder(const std::string& programFolder, const std::string& installationData,
                            const std::string& upgradeProgram, std::string& message) {
  message.clear();
  if (!is_directory(installationData)) {
    message = "The installation data folder " + installationData + " is missing";
    return false;
  }
  const std::string stampPath = programFolder + "/" + kInstallationStampName;
  const std::string pendingPath = programFolder + "/installation.pending";
  const std::string stamp = installation_stamp(installationData);
  const bool filledBefore = path_exists(stampPath) || !table_files_in(programFolder, "ddm").empty();
  if (!filledBefore || read_text(stampPath) == stamp) {
    if (!fill_folder(programFolder, installationData, message)) return false;
    if (!filledBefore && !write_file_durably(stampPath, stamp)) {
      message = "Cannot write " + stampPath;
      return false;
    }
    return true;
  }
  // The moves are noted as done for this installation, so that a start cut short after them does
  // not move the new tables over the old copies that hold the user's entries.
  if (read_text(pendingPath) != stamp) {
    if (!move_carried_tables(programFolder, message)) return false;
    if (!write_file_durably(pendingPath, stamp)) {
      message = "Cannot write " + pendingPath;
      return false;
    }
  }
  if (!copy_shipped_tables(programFolder, installationData, message) ||
      !fill_folder(programFolder, installationData, message)) {
    return false;
  }
  // A failed carry-over is reported, not tried again at every start: the old copies stay for the user.
  std::string upgradeMessage;
  run_upgrade_program(programFolder, upgradeProgram, upgradeMessage);
  if (!write_file_durably(stampPath, stamp)) {
    message = "Cannot write " + stampPath;
    return false;
  }
  delete_file(pendingPath);
  message = upgradeMessage;
  return true;
}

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
