#include "dialogs/install_dictionary_dialogs.h"

#include "agents/edit_dialogs.h"
#include "agents/pick_dialog_seam.h"
#include "app/text_windows.h"
#include "dialogs/copy_field_dialog.h"
#include "dialogs/data_objects_types_dialog.h"
#include "dialogs/dictionary_dialog_runners.h"
#include "dialogs/import_field_dialog.h"
#include "dialogs/migration_questions.h"
#include "dialogs/pick_dialog.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"

void install_dictionary_dialogs() {
  // Each dialog's run is installed here, one line a seam.
  set_field_matcher(run_field_matching);
  set_migration_question(run_migration_question);
  set_foreign_index_chooser(run_foreign_index_choice);
  set_alternate_domain_chooser(run_alternate_domain);
  set_alternate_type_chooser(run_alternate_type);
  edit_dialogs().objectTypes = data_objects_types_runner();
  edit_dialogs().copyFields = &copy_fields_window();
  set_pick_answerer(run_pick_dialog_window);
  set_pick_field_dialog_factory(make_pick_field_dialog);
  edit_dialogs().createEntity = &create_entity_window();
  edit_dialogs().relEntities = &rel_entities_window();
}
