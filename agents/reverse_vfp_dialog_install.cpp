#include "agents/reverse_vfp_dialog_install.h"

#include "agents/model/new_model_dialogs.h"
#include "agents/outside_run_dialogs.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/app_view.h"
#include "odbc/dialog/entity_import_dialog.h"
#include "odbc/dialog/reverse_vfp_dialog.h"
#include "odbc/dialog/table_choice_list.h"

namespace {

// The free tables of a folder offered in the import pick list, in the order given; the chosen
// names handed back in the list's order. An OK with nothing chosen takes nothing: the builder
// is not run for an empty list.
class tFreeTablePick : public tTablePickList {
 public:
  bool Run(tDataModel* model, const std::vector<std::string>& names, const std::string& linkConnect,
           std::vector<std::string>& chosen) override {
    tStringList offered;
    for (const std::string& name : names) offered.Add(tStr(name.c_str()));
    tRef<tEntityimportdialog> dialog(
        new tEntityimportdialog(app_view(), model, offered, tStr(linkConnect.c_str())));
    const bool accepted = dialog->Execute(false) != 0;
    if (accepted) {
      std::vector<int32_t> marks;
      dialog->GetChoiceList()->GetChosen(chosen, marks);
    }
    dialog->Kill();
    return accepted && !chosen.empty();
  }
};

}  // namespace

void install_reverse_vfp_dialog() {
  new_model_dialogs().reverseVfp = [](tReverseVfpChoice& choice) {
    tRef<tReverseVfpDialog> dialog(new tReverseVfpDialog(app_view()));
    const bool accepted = dialog->Execute(false) != 0;
    if (accepted) choice.container = dialog->GetChoice(choice.location);
    dialog->Kill();
    return accepted && !choice.location.IsEmpty();
  };
  static tFreeTablePick freeTables;
  outside_run_dialogs().tablePick = &freeTables;
}
