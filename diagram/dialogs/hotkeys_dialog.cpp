/*
 * Builds a panel of fifteen key buttons from one table and turns a press into a command on the
 * main window. The position in the table ties the parts together: the constructor passes it to
 * each button as the handler's argument, keys_ stores the button under it, and OnKey looks the
 * entry up with it. Entries with a virtual key go through the hot-key dispatcher, the other four
 * to a direct call.
 */
#include "diagram/dialogs/hotkeys_dialog.h"

#include "gui/dialog_controls.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"

// Positions matter: OnKey's switch names entries 0, 1 and 2 by number and leaves 14 to its
// default, so moving or inserting an entry means changing that switch too. Within a group, table
// order is row order from the top.
const tHotkeyButton kHotkeyButtons[15] = {
    {0, "+", "Zoom In", 0},
    {0, "-", "Zoom Out", 0},
    {0, "C", "Go To Workspace Center", 0},
    {0, "W", "Fit to Program-Window", 'W'},
    {0, "F", "Fit to Page", 'F'},
    {1, "P", "Physical Attributes", 'P'},
    {1, "D", "Domains", 'D'},
    {1, "K", "Foreign Keys Ancestors", 'K'},
    {1, "N", "Not-Null as Bold", 'N'},
    {1, "R", "Relationship Labels", 'R'},
    {2, "L", "Print Layout", 'L'},
    {2, "T", "Title Box", 'T'},
    {2, "G", "Grid", 'G'},
    {2, "S", "Scrollbars", 'S'},
    {2, "Tab", "Toggle  Zoom / Navigator", 0},
};

tHotkeysDialog::tHotkeysDialog(tWindow* owner) : tDialog(tRect{0, 0, 424, 152}, owner) {
  SetText("HotKeys (Press H to call this dialog)");
  tDialogControls make(this);
  const char* groups[] = {"Size and Position", "Display", "Tools"};
  int32_t row = 0;
  for (int32_t group = 0; group < 3; ++group) {
    const int32_t x = 7 + 137 * group;
    make.Group(x, 7, 130, 113, tStr(groups[group]));
    make.EndGroup();
    row = 0;
    for (int32_t index = 0; index < 15; ++index) {
      const tHotkeyButton& button = kHotkeyButtons[index];
      if (button.group != group) continue;
      // row advances only for buttons of the current group, so "D", the second of group 1, stands
      // at 20 + 19 * 1 = 39.
      const int32_t y = 20 + 19 * row++;
      keys_[index] =
          make.Push(x + 8, y, 22, 14, tStr(button.key), make_handler(&tHotkeysDialog::OnKey), index);
      make.Label(x + 36, y + 3, 90, 8, tStr(button.label));
    }
  }
  auto* close = make.Push(312, 128, 50, 14, tStr("&Close"), make_handler(&tHotkeysDialog::OnCloseButton));
  close->SetDefault(true);
  make.Help(367, 128, 50, 14);
  // Enter closes the panel; the keys are pressed with the mouse or their letters in the window.
  close->SetFocus();
  SetHelpTopic(kHelpTopic);
  if (owner != nullptr) CenterInParent();
}

bool tHotkeysDialog::OnKey(tClassX*, int32_t index) {
  tMainView* frame = main_view();
  if (frame == nullptr || index < 0 || index >= 15) return true;
  const tHotkeyButton& button = kHotkeyButtons[index];
  if (button.virtualKey != 0) {
    frame->DispatchHotKey(tKeyStroke::FromCode(button.virtualKey));
    return true;
  }
  switch (index) {
    case 0:
      frame->ZoomInActiveChild();
      break;
    case 1:
      frame->ZoomOutActiveChild();
      break;
    case 2:
      frame->CenterActiveChild();
      break;
    default:
      frame->ToggleActiveNavigator();
      break;
  }
  return true;
}

bool tHotkeysDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}
