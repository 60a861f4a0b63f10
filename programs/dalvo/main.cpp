// The dalvo program. Until the main window exists it reports its program folder and ends.
#include <cstdio>
#include <cstdlib>

int main() {
  const char* home = std::getenv("DALVO_HOME");
  std::printf("Dalvo: the foundation libraries are built; the main window is not yet part of this build.\n");
  std::printf("Program folder: %s\n", home ? home : "(default)");
  return 0;
}
