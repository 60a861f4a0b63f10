#include "dialogs/install_dictionary_dialogs.h"

#include "agents/edit_dialogs.h"
#include "agents/pick_dialog_seam.h"
#include "app/text_windows.h"
#include "dialogs/dictionary_dialog_runners.h"
#include "dialogs/pick_dialog.h"

void install_dictionary_dialogs() {
  // Each dialog's run is installed here, one line a seam.
  set_pick_answerer(run_pick_dialog_window);
  set_pick_field_dialog_factory(make_pick_field_dialog);
  edit_dialogs().createEntity = &create_entity_window();
  edit_dialogs().relEntities = &rel_entities_window();
}
