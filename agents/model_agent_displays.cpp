// The displays command: "Displays Management" over the active diagram window, and what hangs on
// the current display refreshed afterwards.

#include "agents/model_agent.h"
#include "diagram/dialogs/displays_dialog.h"
#include "gui/main_view.h"

void tModelAgent::ManageDisplays() {
  tMainView* main = main_view();
  tRef<tDisplaysDialog> dialog(new tDisplaysDialog(main != nullptr ? main->AsView() : nullptr));
  if (dialog->Execute(true) == tDisplaysDialog::kDisplayChanged && main != nullptr) main->UpdateToolbars();
  OnModelInfoChanged();
}
