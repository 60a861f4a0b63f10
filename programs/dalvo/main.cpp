// The dalvo program. It selects the resource library and tests its version, fills the program
// folder from the installation data on first start, and shows the main frame until it is
// closed. The full application start (models, agents, the main frame's menus and bands) builds on
// this.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_folder.h"
#include "foundation/class_x.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "gui/text/res_library.h"
#include "gui/text/res_str.h"
#include "gui/window_message_box.h"
#include "platform/win32/module.h"
#include "platform/win32/window.h"
#include "resources/res_ids.h"

namespace {

std::string executable_path() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// The application start as far as it is built: resource library, program folder, then the
// empty main frame and the loop. The single-instance check finds no other copy yet.
int start_application(const std::string& commandLine) {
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
  std::printf("Program folder: %s\n", programFolder.c_str());
  std::fflush(stdout);
  // The windows start once the fatal checks have passed, so those need no display.
  tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, commandLine.c_str(), SW_SHOWNORMAL);
  use_window_message_boxes();

  tRef<tMDIAppView> frame(new tMDIAppView());
  frame->SetText(tResStr(IDS_PRODUCT_NAME));
  frame->Show();
  // For the start-up tests without a display: the frame closes itself once it is up.
  if (const char* close = std::getenv("DALVO_CLOSE_AT_START"); close && *close == '1')
    PostMessageA(frame->GetHandle(), WM_CLOSE, 0, 0);
  tGUI::Get().Run();
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  tGUI& gui = tGUI::Get();
  std::string commandLine;
  for (int index = 1; index < argc; ++index) commandLine += (index > 1 ? " " : "") + std::string(argv[index]);
  const int started = start_application(commandLine);
  const int code = gui.Stop();
  return started != EXIT_SUCCESS ? started : code;
}
