// One dialog with every control of the library's third part, grabbed and checked: the default
// mark, a checked radio button in a group box, an edit with a selection, an owner-drawn list
// with tab columns and cut fields, both combo kinds and a status bar with parts.

#include <gtest/gtest.h>

#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/status_bar.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/controls.h"
#include "tests/gui/controls_support.h"

namespace controls_grab_test {

namespace {

// Pixels of the area (in the image) that pass the test.
template <class tTest>
int count_pixels(const QImage& image, const tRect& area, tTest test) {
  int count = 0;
  for (int y = std::max(0, area.y); y < std::min(image.height(), area.y + area.height); ++y)
    for (int x = std::max(0, area.x); x < std::min(image.width(), area.x + area.width); ++x)
      count += test(image.pixel(x, y)) ? 1 : 0;
  return count;
}

bool dark(QRgb pixel) {
  return qGray(pixel) < 90;
}

TEST(ControlsGrabTest, EveryControlInOneDialog) {
  ensure_gui_started();
  tRef<tControlDialog> dialog(new tControlDialog(tRect{10, 10, 390, 230}));
  tDialog* parent = dialog.Get();
  auto* box = new tGroupBox(tRect{10, 8, 200, 90}, parent);
  box->SetText("&Kind");
  auto* first = new tRadioButton(tRect{12, 20, 170, 22}, box);
  first->SetText("&Table");
  auto* second = new tRadioButton(tRect{12, 48, 170, 22}, box);
  second->SetText("&View");
  second->SetCheck(true);
  auto* check = new tCheckBox(tRect{230, 20, 200, 22}, parent, true);
  check->SetText("&Unique names");
  check->SetCheck(true);
  auto* edit = new tEditLine(tRect{230, 52, 220, 24}, parent);
  edit->SetText("CUSTOMER_ADDRESS");
  auto* list = new tListBox(tRect{10, 110, 440, 120}, parent, false, true, false, true, 1);
  tNumList stops;
  stops.Push(12);
  stops.Push(28);
  list->SetTabStops(stops);
  list->AddString("CUSTOMER_IDENTIFIER_NUMBER\tINTEGER\tThe key of the customer");
  list->AddString("NAME\tVARCHAR(80)\tShort");
  list->AddString("ADDRESS\tA_TYPE_NAME_FAR_TOO_WIDE\tWhere the customer lives");
  list->SetSelection(2);
  auto* combo = new tComboBox(tRect{10, 240, 200, 120}, parent, true);
  for (const char* text : {"Oracle", "PostgreSQL", "MariaDB"}) combo->AddString(text);
  combo->SetSelection(2);
  auto* editCombo = new tEditComboBox(tRect{230, 240, 220, 120}, parent);
  editCombo->AddString("dbo");
  editCombo->SetText("sales");
  auto* ok = new tPushButton(tRect{470, 20, 90, 26}, parent);
  ok->SetText("OK");
  ok->SetDefault(true);
  auto* cancel = new tPushButton(tRect{470, 54, 90, 26}, parent);
  cancel->SetText("Cancel");
  auto* bar = new tStatusBar(tRect{0, 0, 0, 0}, parent);
  bar->SetTwoParts(200, -1);
  bar->SetText("Line 12", 0, false);
  bar->SetText("Col 7", 1, false);
  dialog->ShowActive();
  edit->SetFocus();
  pump_gui();
  edit->SetSelection(0, 8);  // "CUSTOMER" selected
  pump_gui();

  // Geometry: the group's members live in the dialog, moved by the box's place.
  EXPECT_EQ(first->GetParent(), dialog.Get());
  EXPECT_EQ(first->GetAreaInParent().x, 22);
  EXPECT_EQ(first->GetAreaInParent().y, 28);
  const tRect client = dialog->GetLocalArea();
  const tRect barArea = bar->GetAreaInParent();
  EXPECT_EQ(barArea.y + barArea.height, client.height);  // at the foot
  EXPECT_EQ(barArea.width, client.width);

  const QImage image = grab_window(dialog->GetHandle(), "controls_dialog");
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.width(), client.width);

  // The selected list row is drawn in the highlight colour, the others in the window colour.
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const tRect listArea = list->GetAreaInParent();
  tRect row2 = list->GetItemArea(2);
  row2.x += listArea.x + 2;
  row2.y += listArea.y + 2;
  const int highlighted = count_pixels(image, row2, [&](QRgb pixel) {
    return qRed(pixel) == GetRValue(highlight) && qGreen(pixel) == GetGValue(highlight) &&
           qBlue(pixel) == GetBValue(highlight);
  });
  EXPECT_GT(highlighted, row2.width * row2.height / 2);
  // The cut first column ends in "...": its text stops before the second column begins.
  const int32_t unit = tGUI::Get().GetCharWidthUnit();
  tRect row1 = list->GetItemArea(1);
  row1.x += listArea.x + 2;
  row1.y += listArea.y + 2;
  const tRect gap{row1.x + 12 * unit - unit + 2, row1.y, unit - 2, row1.height - 1};
  EXPECT_EQ(count_pixels(image, gap, dark), 0);
  EXPECT_GT(count_pixels(image, tRect{row1.x, row1.y, 12 * unit - unit, row1.height}, dark), 20);
  EXPECT_GT(count_pixels(image, tRect{row1.x + 12 * unit, row1.y, 10 * unit, row1.height}, dark), 10);
  // The edit's selection is highlighted (in the edit's own blue), on its left part only.
  const tRect editArea = edit->GetAreaInParent();
  auto bluish = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 60; };
  const tRect selectedPart{editArea.x, editArea.y, editArea.width / 3, editArea.height};
  const tRect rightPart{editArea.x + editArea.width * 2 / 3, editArea.y, editArea.width / 3, editArea.height};
  EXPECT_GT(count_pixels(image, selectedPart, bluish), 100);
  EXPECT_EQ(count_pixels(image, rightPart, bluish), 0);
  // The default mark: OK carries it; the two combo boxes and the status bar show text.
  EXPECT_EQ(button_kind(ok->GetHandle()), BS_DEFPUSHBUTTON);
  EXPECT_EQ(button_kind(cancel->GetHandle()), BS_PUSHBUTTON);
  EXPECT_GT(count_pixels(image, combo->GetAreaInParent(), dark), 20);
  EXPECT_GT(count_pixels(image, editCombo->GetAreaInParent(), dark), 20);
  EXPECT_GT(count_pixels(image, barArea, dark), 20);
  EXPECT_TRUE(second->GetCheck());
  EXPECT_FALSE(first->GetCheck());
  // The two radio buttons differ where the checked one shows its dot.
  const tRect firstArea = first->GetAreaInParent();
  const tRect secondArea = second->GetAreaInParent();
  const tRect firstMark{firstArea.x, firstArea.y, 20, firstArea.height};
  const tRect secondMark{secondArea.x, secondArea.y, 20, secondArea.height};
  EXPECT_GT(count_pixels(image, secondMark, dark), count_pixels(image, firstMark, dark));
  // Radio buttons paint no band of their own in a group: beside a label the group's inside shows
  // as it is between the buttons.
  const QRgb inside = image.pixel(firstArea.x + firstArea.width / 2, firstArea.y + firstArea.height + 2);
  EXPECT_EQ(image.pixel(firstArea.x + firstArea.width - 4, firstArea.y + firstArea.height / 2), inside);
  dialog->Kill();
}

}  // namespace

}  // namespace controls_grab_test
