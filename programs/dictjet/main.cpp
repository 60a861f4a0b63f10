// dictjet: copies a model's dictionary into the report database of its folder for the reports.
// Started by the report run with "/T=" the model folder and "/X=" the program folder. Values the
// report database refuses go to "dictjet.log" in the model folder with one summary box; ends with
// 0 when everything was copied, 1 when values were refused, 2 when an error ended the run.
#include <string>
#include <vector>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "platform/win32/win32.h"
#include "programs/dictjet/jet_export.h"
#include "programs/dictjet/progress_window.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  tJetExportFolders folders;
  if (!parse_jet_command_line(arguments, folders)) return 2;
  tJetExportResult result;
  {
    tJetProgressWindow window;
    run_jet_export(folders, window, result);
  }
  if (!result.error.empty()) {
    const std::string text = "Error " + std::to_string(result.errorNumber) + ": " + result.error;
    MessageBoxA(nullptr, text.c_str(), "dictjet", MB_OK | MB_ICONSTOP);
    return 2;
  }
  if (result.refusals.empty()) return 0;
  std::string log;
  for (const std::string& line : result.refusals) log += line + "\n";
  const std::string logPath = resolve_path(folders.modelFolder + "\\" + kReportLogName);
  write_file_durably(logPath, log);
  const std::string text = std::to_string(result.refusals.size()) +
                           " values were refused by the report database; they are listed in " +
                           native_path(logPath) + ".";
  MessageBoxA(nullptr, text.c_str(), "dictjet", MB_OK | MB_ICONWARNING);
  return 1;
}
