// helpctx: opens a help file, at a topic when a comma and a topic number follow its name. Ends
// with 0 whatever the help answered.
#include "platform/win32/help.h"
#include "programs/launchers/launcher_args.h"

int main(int argc, char** argv) {
  const tHelpRequest request = parse_help_command_line(joined_arguments(argc, argv));
  if (request.hasTopic) {
    WinHelpA(nullptr, request.file.c_str(), HELP_CONTEXT, request.topic);
  } else {
    WinHelpA(nullptr, request.file.c_str(), HELP_FINDER, 0);
  }
  return 0;
}
