#include "dialogs/install_dictionary_dialogs.h"

void install_dictionary_dialogs() {
  // Each dialog's run is installed here, one line a seam.
}
