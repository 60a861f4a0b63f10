// The dalvo program: its start (app/startup/start_application.h) is all it does.
#include "app/startup/start_application.h"

int main(int argc, char** argv) {
  return dalvo_main(argc, argv);
}
