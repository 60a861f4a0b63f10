// The value-list dialog: pairs read from and written to the pairs text, Add, Modify and Remove,
// fixed codes, the refusal of a separator inside a value, and a grab.

#include "gui/combo_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "tests/gui/controls_support.h"

namespace combo_value_test {

namespace {

class ComboValueTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_gui_started(); }
  static tComboValue& Of(tDialog& dialog) { return static_cast<tComboValue&>(dialog); }
  static void Type(tComboValue& d, const char* code, const char* description) {
    d.GetCodeEdit()->SetText(code);
    d.GetCodeEdit()->Changed();
    d.GetDescriptionEdit()->SetText(description);
    d.GetDescriptionEdit()->Changed();
  }
};

TEST_F(ComboValueTest, EmptyTextGivesTabSeparatedPairs) {
  tString result;
  tModalScripts scripts({[](tDialog& dialog) {
    tComboValue& d = Of(dialog);
    EXPECT_EQ(d.GetList()->GetCount(), 0);
    EXPECT_FALSE(d.GetButton(1)->IsEnabled());  // Add waits for both texts
    Type(d, "A", "Alpha");
    EXPECT_TRUE(d.GetButton(1)->IsEnabled());
    d.GetButton(1)->Click();
    Type(d, "LONGCODE_OF_20_CHARS", "Beta");
    d.GetButton(1)->Click();
    EXPECT_EQ(d.GetTabPosition(), 21);
    EXPECT_EQ(d.GetList()->GetSelection(), 2);
    d.GetButton(5)->Click();
  }});
  EXPECT_TRUE(edit_code_description_list(nullptr, "Values", "", result, false));
  EXPECT_EQ(std::string(result.Str()), "A\tAlpha\tLONGCODE_OF_20_CHARS\tBeta\t");
}

TEST_F(ComboValueTest, ModifyRemoveAndFixedCodes) {
  tString result;
  tModalScripts scripts({[](tDialog& dialog) {
    tComboValue& d = Of(dialog);
    ASSERT_EQ(d.GetList()->GetCount(), 3);
    EXPECT_EQ(std::string(d.GetCodeEdit()->GetText().Str()), "1");  // item 1 selected and shown
    EXPECT_FALSE(d.GetButton(1)->IsEnabled());
    EXPECT_FALSE(d.GetButton(3)->IsEnabled());
    EXPECT_FALSE(d.GetCodeEdit()->IsEnabled());
    d.GetList()->SetSelection(2);
    d.OnListSelection(nullptr, 0);
    EXPECT_EQ(std::string(d.GetDescriptionEdit()->GetText().Str()), "Two");
    EXPECT_FALSE(d.GetButton(2)->IsEnabled());  // filled from the list: nothing to modify yet
    Type(d, "2", "Zwei");
    EXPECT_TRUE(d.GetButton(2)->IsEnabled());
    d.GetButton(2)->Click();
    d.SetFixedCodes(false);
    EXPECT_TRUE(d.GetButton(3)->IsEnabled());
    d.GetList()->SetSelection(3);
    d.GetButton(3)->Click();
    EXPECT_EQ(d.GetList()->GetSelection(), 2);
    d.GetButton(5)->Click();
  }});
  EXPECT_TRUE(edit_code_description_list(nullptr, "Values", "1|One|2|Two|3|Three|", result, true));
  EXPECT_EQ(std::string(result.Str()), "1|One|2|Zwei|");
  // Cancel leaves the result alone.
  tModalScripts cancel({[](tDialog& dialog) { Of(dialog).GetButton(4)->Click(); }});
  EXPECT_FALSE(edit_code_description_list(nullptr, "Values", "1|One|", result, false));
  EXPECT_EQ(std::string(result.Str()), "1|One|2|Zwei|");
}

TEST_F(ComboValueTest, ValuesHoldingTheSeparatorAreRefused) {
  std::vector<std::string> warnings;
  const tMessageBoxAnswerer previous = set_message_box_answerer([&](const tMessageBoxRequest& request) {
    warnings.push_back(request.text);
    return 1;
  });
  tString result;
  tModalScripts scripts({[](tDialog& dialog) {
    tComboValue& d = Of(dialog);
    Type(d, "X", "left|right");
    d.GetButton(1)->Click();
    EXPECT_EQ(d.GetList()->GetCount(), 1);
    d.GetList()->SetSelection(1);
    Type(d, "1|2", "One");
    d.GetButton(2)->Click();
    d.Show();
    pump_gui();
    grab_window(d.GetHandle(), "value_list");
    d.GetButton(5)->Click();
  }});
  EXPECT_TRUE(edit_code_description_list(nullptr, "Values", "1|One|", result, false));
  set_message_box_answerer(previous);
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(std::string(result.Str()), "1|One|");  // every pair still in its place
}

}  // namespace

}  // namespace combo_value_test
