/*
 * Tells the user which entities were refused as free tables, in a modal box with a list, OK and
 * Help. Callers use show_refused_free_tables, which picks a parent, builds the dialog with its
 * names and runs it; the constructor creates the controls and connects the buttons to their
 * handlers.
 */
#include "vfp/dialog/list_dialog.h"

#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/view.h"

tListDialog::tListDialog(tWindow* parent, const std::vector<std::string>& names)
    : tDialog(tRect{0, 0, 232, 148}, parent) {
  SetText("Failed to mark Entities as Free Table");
  auto* text = new tTextBox(DialogUnitsToArea(7, 7, 218, 26), this);
  text->SetText(
      "The entities in the list below cannot be converted to Free Tables because they contain field names "
      "that exceed 10 characters. ");
  list_ = new tListBox(DialogUnitsToArea(7, 36, 218, 84), this);
  for (const std::string& name : names) list_->AddString(name.c_str());
  auto* ok = new tPushButton(DialogUnitsToArea(67, 127, 50, 14), this);
  ok->SetText("&OK");
  ok->SetHandler(this, make_handler(&tListDialog::OnOk), 0);
  ok->SetDefault(true);
  auto* help = new tPushButton(DialogUnitsToArea(121, 127, 50, 14), this);
  help->SetText("&Help");
  help->SetHandler(this, make_handler(&tListDialog::OnHelp), 0);
  CenterInParent();
}

bool tListDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}

// Without an application view no help opens, yet the click still counts as handled.
bool tListDialog::OnHelp(tClassX*, int32_t) {
  if (tAppView* frame = app_view()) frame->ShowHelp(kHelpTopic);
  return true;
}

// A null parent is replaced by the main view's window; if there is no main view either, the dialog
// gets a null parent.
void show_refused_free_tables(tWindow* parent, const std::vector<std::string>& names) {
  if (parent == nullptr)
    if (tMainView* view = main_view()) parent = view->AsView();
  tRef<tListDialog> dialog(new tListDialog(parent, names));
  dialog->Execute(true);
}
