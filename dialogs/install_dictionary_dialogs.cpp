#include "dialogs/install_dictionary_dialogs.h"

#include "agents/edit_dialogs.h"
#include "dialogs/data_objects_types_dialog.h"

void install_dictionary_dialogs() {
  // Each dialog's run is installed here, one line a seam.
  edit_dialogs().objectTypes = data_objects_types_runner();
}
