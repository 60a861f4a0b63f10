#include "dialogs/install_dictionary_dialogs.h"

#include "agents/edit_dialogs.h"
#include "dialogs/copy_field_dialog.h"

void install_dictionary_dialogs() {
  // Each dialog's run is installed here, one line a seam.
  edit_dialogs().copyFields = &copy_fields_window();
}
