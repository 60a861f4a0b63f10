// The dalvo program. It selects the resource library and tests its version, fills the program
// folder from the installation data on first start, and, until the main window exists, reports
// the program folder and ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_folder.h"
#include "gui/text/res_library.h"

namespace {

std::string executable_path() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

int main() {
  const tResLibraryState state = open_resource_library();
  if (state != tResLibraryState::Ready) {
    // No window exists yet: the fatal message goes to standard error.
    std::fprintf(stderr, "%s\n", resource_library_fatal_text(state));
    return EXIT_FAILURE;
  }
  const std::string programFolder = program_folder_path();
  const std::string installationData = installation_data_path(executable_path());
  std::string message;
  const std::string upgradeProgram =
      executable_path().substr(0, executable_path().rfind('/') + 1) + "dictupgrade";
  if (installationData.empty() ||
      !prepare_program_folder(programFolder, installationData, upgradeProgram, message)) {
    std::fprintf(
        stderr, "Dalvo: %s\n",
        installationData.empty() ? "the installation data (share/dalvo) is missing" : message.c_str());
    return EXIT_FAILURE;
  }
  if (!message.empty()) std::fprintf(stderr, "Dalvo: %s\n", message.c_str());
  std::printf("Dalvo: the foundation libraries are built; the main window is not yet part of this build.\n");
  std::printf("Program folder: %s\n", programFolder.c_str());
  return 0;
}
