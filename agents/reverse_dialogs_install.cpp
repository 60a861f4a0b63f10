#include "agents/reverse_dialogs_install.h"

#include <string>

#include "agents/reverse_selection_seam.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/app_view.h"
#include "odbc/dialog/entity_import_dialog.h"
#include "odbc/dialog/sql_import_dialog.h"
#include "odbc/dialog/table_choice_list.h"

namespace {

// The chosen names and their in-model marks, in the list's order.
void take_chosen(const tTableChoiceList* list, tReverseSelection& selection) {
  selection.chosen.clear();
  selection.kinds.clear();
  if (list != nullptr) list->GetChosen(selection.chosen, selection.kinds);
}

int32_t run_options_dialog(tReverseSelection& selection) {
  tRef<tSqlImportDialog> dialog(
      new tSqlImportDialog(app_view(), selection.model, tStr(selection.source.c_str())));
  const int32_t result = dialog->Execute(false);
  tStringList names;
  tNumList marks(false);
  tString owner;
  dialog->GetTables(names, marks, owner);
  take_chosen(dialog->GetChoiceList(), selection);
  selection.owner = owner.Str();
  tReverseOptions& kinds = selection.options;
  dialog->GetObjectKinds(kinds.views, kinds.triggers, kinds.procedures, kinds.domains, kinds.rules,
                         kinds.defaults, kinds.tableSpaces, kinds.objectTypes, kinds.sequences);
  dialog->Kill();
  return result;
}

int32_t run_pick_list(tReverseSelection& selection) {
  tStringList offered;
  for (const std::string& name : selection.tables) offered.Add(tStr(name.c_str()));
  tRef<tEntityimportdialog> dialog(
      new tEntityimportdialog(app_view(), selection.model, offered, tStr(selection.linkConnect.c_str())));
  const int32_t result = dialog->Execute(false);
  take_chosen(dialog->GetChoiceList(), selection);
  dialog->Kill();
  return result;
}

}  // namespace

int32_t run_reverse_selection_dialogs(tReverseSelection& selection) {
  if (selection.model == nullptr) return 0;
  return selection.optionsDialog ? run_options_dialog(selection) : run_pick_list(selection);
}

void install_reverse_dialogs() {
  set_reverse_selection_answerer(run_reverse_selection_dialogs);
}
