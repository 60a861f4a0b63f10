// The dalvo program. It selects the resource library and tests its version; until the main window
// exists it then reports its program folder and ends.
#include <cstdio>
#include <cstdlib>

#include "gui/res_library.h"

int main() {
  const tResLibraryState state = open_resource_library();
  if (state != tResLibraryState::Ready) {
    // No window exists yet: the fatal message goes to standard error.
    std::fprintf(stderr, "%s\n", resource_library_fatal_text(state));
    return EXIT_FAILURE;
  }
  const char* home = std::getenv("DALVO_HOME");
  std::printf("Dalvo: the foundation libraries are built; the main window is not yet part of this build.\n");
  std::printf("Program folder: %s\n", home ? home : "(default)");
  return 0;
}
