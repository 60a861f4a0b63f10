/*
 * Builds the controls of a settings page and answers its bottom buttons. A derived page creates
 * its controls with the Add helpers, which all turn dialog units into pixels through Area, create
 * the control under the given parent and hand back a plain pointer to that child. AddPageButtons
 * adds the closing row, whose handlers pass the request on to the sheet or to the dialog's help.
 * edit_number is the way back from an edit's text to a bounded number.
 */
#include "app/settings/preferences_page.h"

#include <algorithm>

#include "app/settings/setting_values.h"
#include "app/startup/dalvo_view.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/group_box.h"

tPreferencesPage::tPreferencesPage(tDalvoView* frame)
    : tTabDialog(tRect{0, 0, kWidth, kHeight}, frame, true), frame_(frame) {}

tRect tPreferencesPage::Area(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Inside a group box the position is the box's own; the box moves its member by its place.
  return DialogUnitsToArea(x, y, width, height);
}

tGroupBox* tPreferencesPage::AddGroup(const tStr& caption, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
  auto* box = new tGroupBox(Area(x, y, width, height), this);
  box->SetText(caption);
  return box;
}

tCheckBox* tPreferencesPage::AddCheckBox(tWindow* parent, const tStr& caption, int32_t x, int32_t y,
                                         int32_t width, int32_t height, bool checked) {
  auto* box = new tCheckBox(Area(x, y, width, height), parent, true);
  box->SetText(caption);
  box->SetCheck(checked);
  return box;
}

tRadioButton* tPreferencesPage::AddRadioButton(tWindow* parent, const tStr& caption, int32_t x, int32_t y,
                                               int32_t width, int32_t height) {
  auto* button = new tRadioButton(Area(x, y, width, height), parent);
  button->SetText(caption);
  return button;
}

tTextBox* tPreferencesPage::AddLabel(tWindow* parent, const tStr& caption, int32_t x, int32_t y,
                                     int32_t width, int32_t height) {
  auto* label = new tTextBox(Area(x, y, width, height), parent);
  label->SetText(caption);
  return label;
}

tEditLine* tPreferencesPage::AddEdit(tWindow* parent, const tStr& text, int32_t x, int32_t y, int32_t width,
                                     int32_t height, int32_t limit) {
  auto* edit = new tEditLine(Area(x, y, width, height), parent);
  // A limit of 0 or less makes no call, so the edit keeps the length it was created with.
  if (limit > 0) edit->SetLimit(limit);
  edit->SetText(text);
  return edit;
}

tPushButton* tPreferencesPage::AddButton(tWindow* parent, const tStr& caption, int32_t x, int32_t y,
                                         int32_t width, int32_t height, tHandler handler) {
  auto* button = new tPushButton(Area(x, y, width, height), parent);
  button->SetText(caption);
  // The page receives the click whatever the parent is, so a button inside a group box still
  // reaches a method of the page.
  button->SetHandler(this, handler, 0);
  return button;
}

// Until this has run, GetOkButton and GetCancelButton return null. The row is spaced by 4 units
// (120 + 50 + 4 = 174, 174 + 50 + 4 = 228) and ends at 278, 7 short of the page's width of 285.
// The Help button's pointer is not kept, as nothing here needs it later.
void tPreferencesPage::AddPageButtons() {
  ok_ = AddButton(this, "&OK", 120, 178, 50, 14, make_handler(&tPreferencesPage::OnOkButton));
  ok_->SetDefault(true);
  cancel_ = AddButton(this, "Cancel", 174, 178, 50, 14, make_handler(&tPreferencesPage::OnCancelButton));
  AddButton(this, "&Help", 228, 178, 50, 14, make_handler(&tPreferencesPage::OnHelpButton));
}

bool tPreferencesPage::OnOkButton(tClassX*, int32_t) {
  AcceptSheet();
  return true;
}

bool tPreferencesPage::OnCancelButton(tClassX*, int32_t) {
  // A page answers a close request by asking its sheet to close.
  SendClose();
  return true;
}

bool tPreferencesPage::OnHelpButton(tClassX*, int32_t) {
  return tDialog::HelpHandler(this, nullptr, 0);
}

// The minimum must not exceed the maximum, as std::clamp requires. Text without digits counts as 0
// before the limits apply: with 1 to 100 an empty edit gives 1 and "250" gives 100.
int32_t edit_number(tEditLine* edit, int32_t minimum, int32_t maximum) {
  return std::clamp(decimal_value(edit->GetText().Str()), minimum, maximum);
}
