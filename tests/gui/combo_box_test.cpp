// Combo boxes driven offscreen: the list-box operations in their combo form, the drop-down
// height, the editable combo box's inner edit (attached, subclassed, its keys first at the
// object), the text-change handler and the read-only colours.

#include "gui/combo_box.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/event.h"
#include "gui/key_stroke.h"
#include "gui/view.h"
#include "platform/win32/controls.h"
#include "tests/gui/controls_support.h"

namespace combo_box_test {

namespace {

using ComboBoxTest = tDialogTest;

// An editable combo box that records the keys reaching the object.
class tKeyedCombo : public tEditComboBox {
 public:
  using tEditComboBox::tEditComboBox;
  std::vector<uint32_t> keys;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override {
    keys.push_back(key.GetChar() ? key.GetChar() : key.GetCode());
    return tEditComboBox::OnKeyDown(key, event);
  }
};

TEST_F(ComboBoxTest, ListOperationsInTheirComboForm) {
  auto* combo = new tComboBox(tRect{10, 10, 150, 120}, dialog_.Get(), true);
  EXPECT_TRUE(combo->IsComboBox());
  EXPECT_TRUE(is_combo_box_window(combo->GetHandle()));
  EXPECT_FALSE(is_combo_box_window(dialog_->GetHandle()));
  for (const char* text : {"pear", "apple", "fig"}) combo->AddString(text);
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(std::string(combo->GetItemText(1).Str()), "apple");
  EXPECT_EQ(combo->FindString("fi"), 2);
  combo->SetSelection(3);
  EXPECT_EQ(combo->GetSelection(), 3);
  EXPECT_EQ(std::string(combo->GetText().Str()), "pear");
  EXPECT_FALSE(combo->SetTabStops(tNumList()));
  tNumList stops;
  stops.Push(4);
  EXPECT_FALSE(combo->SetTabStops(stops));  // list boxes only
  EXPECT_EQ(combo->GetHorizontalExtent(), 0);
  EXPECT_GT(combo->GetItemHeight(), 8);
  EXPECT_TRUE(combo->SetDroppedWidth(300));
  const tRect button = combo->GetButtonArea();
  EXPECT_GT(button.width, 5);
  EXPECT_GT(button.x, 75);  // at the right end
  combo->ShowDropDown(true);
  EXPECT_TRUE(combo->IsDroppedDown());
  combo->ShowDropDown(false);
  EXPECT_FALSE(combo->IsDroppedDown());
}

TEST_F(ComboBoxTest, DropDownHeightRule) {
  struct tCase {
    int32_t dropDownCount;
    int32_t items;
    int32_t shownItems;  // -1: the height stays
  };
  const tCase cases[] = {{0, 5, -1}, {3, 5, 3}, {3, 2, 2}, {8, 8, 8}};
  for (const tCase& c : cases) {
    auto* combo = new tComboBox(tRect{10, 10, 150, 120}, dialog_.Get());
    for (int32_t n = 0; n < c.items; ++n) combo->AddString(std::to_string(n).c_str());
    combo->dropDownCount = c.dropDownCount;
    const int32_t field = combo->GetAreaInParent().height;
    RECT before{};
    SendMessageA(combo->GetHandle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&before));
    SendMessageA(dialog_->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo->GetHandle()), CBN_DROPDOWN),
                 reinterpret_cast<LPARAM>(combo->GetHandle()));
    RECT after{};
    SendMessageA(combo->GetHandle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&after));
    const int32_t expected = c.shownItems < 0 ? before.bottom - before.top
                                              : field + combo->GetItemHeight() * (c.shownItems + 1) + 1;
    EXPECT_EQ(after.bottom - after.top, expected) << c.dropDownCount << " " << c.items;
    EXPECT_EQ(combo->GetAreaInParent().height, field);  // the field keeps its height
    combo->Kill();
  }
}

TEST_F(ComboBoxTest, EditComboAttachesAndSubclassesItsInnerEdit) {
  auto* combo = new tKeyedCombo(tRect{10, 10, 180, 120}, dialog_.Get());
  HWND edit = combo->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(combo->GetEdit(), nullptr);
  EXPECT_EQ(combo->GetEdit()->GetHandle(), edit);
  EXPECT_EQ(tGUI::Get().FindWindowObject(edit), combo->GetEdit());
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC)), &tGUI::WindowProc);
  combo->SetTextChangeHandler(recorder_.Get(), make_handler(&tRecorder::OnFirst), 3);
  combo->GetEdit()->SetFocus();
  pump_gui();
  // Typed characters are the edit's; each change reaches the box's handler once.
  for (char typed : std::string("ab")) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(typed), 0);
  EXPECT_EQ(std::string(combo->GetText().Str()), "ab");
  ASSERT_EQ(recorder_->calls.size(), 2u);
  EXPECT_EQ(recorder_->calls[0].sender, combo);
  EXPECT_EQ(recorder_->calls[0].value, 3);
  // A key the edit does not keep (here F2) is offered to the box.
  SendMessageA(edit, WM_KEYDOWN, 113, 0);  // F2
  ASSERT_FALSE(combo->keys.empty());
  EXPECT_EQ(combo->keys.back(), 113u);
  // Choosing an item by program sets the text without calling the handler.
  combo->AddString("chosen");
  combo->SetSelection(1);
  EXPECT_EQ(std::string(combo->GetText().Str()), "chosen");
  EXPECT_EQ(recorder_->calls.size(), 2u);
  combo->LimitText(3);
  SetWindowTextA(edit, "");
  for (char typed : std::string("wxyz")) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(typed), 0);
  EXPECT_EQ(std::string(combo->GetText().Str()), "wxy");
  // Clean-up detaches the edit first: the edit window goes once, with the box.
  combo->Kill();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(tGUI::Get().FindWindowObject(edit), nullptr);
}

TEST_F(ComboBoxTest, ReadOnlyEditTakesTheBoxColours) {
  auto* combo = new tEditComboBox(tRect{10, 10, 180, 120}, dialog_.Get());
  combo->SetText("read only");
  combo->SetBackgroundColor(RGB(255, 255, 0));
  combo->SetTextColor(RGB(0, 0, 255));
  combo->SetReadOnly(true);
  EXPECT_TRUE(combo->GetEdit()->IsReadOnly());
  pump_gui();
  const QImage image = grab_window(dialog_->GetHandle(), "edit_combo_read_only");
  ASSERT_FALSE(image.isNull());
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo->GetHandle(), &info));
  // The field in the dialog's client coordinates.
  POINT corner{info.rcItem.left, info.rcItem.top};
  ClientToScreen(combo->GetHandle(), &corner);
  ScreenToClient(dialog_->GetHandle(), &corner);
  OffsetRect(&info.rcItem, corner.x - info.rcItem.left, corner.y - info.rcItem.top);
  // The edit's field shows the box's yellow background, with blue text on it.
  int yellow = 0;
  int blue = 0;
  for (int y = info.rcItem.top; y < info.rcItem.bottom; ++y)
    for (int x = info.rcItem.left; x < info.rcItem.right; ++x) {
      const QRgb pixel = image.pixel(x, y);
      yellow += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 60;
      blue += qBlue(pixel) > 150 && qRed(pixel) < 100 && qGreen(pixel) < 100;
    }
  EXPECT_GT(yellow, (info.rcItem.right - info.rcItem.left) * (info.rcItem.bottom - info.rcItem.top) / 2);
  EXPECT_GT(blue, 10);
  // Without an edit window nothing is done.
  auto* list = new tComboBox(tRect{10, 60, 180, 120}, dialog_.Get());
  EXPECT_EQ(dynamic_cast<tEditComboBox*>(static_cast<tListBox*>(list)), nullptr);
}

TEST_F(ComboBoxTest, TabFromTheInnerEditMovesOnFromTheBox) {
  auto* combo = new tEditComboBox(tRect{10, 10, 180, 120}, dialog_.Get());
  auto* after = new tEditLine(tRect{10, 60, 180, 22}, dialog_.Get());
  combo->GetEdit()->SetFocus();
  pump_gui();
  SendMessageA(combo->GetEditWindow(), WM_CHAR, 9, 0);
  pump_gui();
  EXPECT_EQ(tGUI::Get().GetFocusWindow(), after);
}

}  // namespace

}  // namespace combo_box_test
