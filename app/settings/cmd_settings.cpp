// The Settings sheet of the main frame: its pages in tab order, made anew for every opening.

#include "app/settings/preferences_action_color_dialog.h"
#include "app/settings/preferences_display_dialog.h"
#include "app/settings/preferences_editors_dialog.h"
#include "app/settings/preferences_general_dialog.h"
#include "app/settings/preferences_numerators_dialog.h"
#include "app/settings/preferences_path_dialog.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/messages_pane.h"
#include "diagram/document/erd_view.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// Help topics of the sheet and its pages.
constexpr uint32_t kGeneralHelp = 340;
constexpr uint32_t kEditorsHelp = 341;
constexpr uint32_t kPathHelp = 342;
constexpr uint32_t kDisplayHelp = 343;
constexpr uint32_t kNumeratorsHelp = 344;
constexpr uint32_t kActionColorsHelp = 345;

}  // namespace

tTextWindow* tDalvoView::FindMessagesWindow() {
  return messages_ ? messages_->GetWindow() : nullptr;
}

bool tDalvoView::CmdSettings(tClassX*, int32_t) {
  tRef<tPropertySheetDialog> sheet(new tPropertySheetDialog(this, kGeneralHelp, 0));
  sheet->SetText(tResStr(IDS_SETTINGS_CAPTION));
  auto* general = new tPreferencesGeneralDialog(this);
  auto* editors = new tPreferencesEditorsDialog(this);
  auto* path = new tPreferencesPathDialog(this);
  auto* colours = new tPreferencesActionColorDialog(this);
  auto* display = new tPreferencesDisplayDialog(this);
  auto* agent = dynamic_cast<tErdAgent*>(GetActiveAgent());
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  auto* numerators = model != nullptr ? new tPreferencesNumeratorsDialog(this, model) : nullptr;
  sheet->AddPage("General", general, true, kGeneralHelp);
  sheet->AddPage("Editors", editors, false, kEditorsHelp);
  sheet->AddPage("Action Colors", colours, false, kActionColorsHelp);
  sheet->AddPage("Path", path, false, kPathHelp);
  sheet->AddPage("Display", display, false, kDisplayHelp);
  if (numerators != nullptr) sheet->AddPage("Numerators", numerators, false, kNumeratorsHelp);
  const bool accepted = sheet->Execute(true) == 1;
  if (!accepted) return true;
  // The applied settings reach the file now, not only at exit.
  SaveSettingsOrWarn();
  if (auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild()); child != nullptr && child->AsErdView())
    child->ShowScrollBars(settings_.scrollbars);
  return true;
}
