#include "gui/text/res_str.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/gui.h"

namespace res_str_test {

namespace {

// Each test starts with the real resource library as the resource module and ends with none.
class ResStrTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY)); }
  void TearDown() override { tGUI::Get().SetResourceLibrary(""); }
};

TEST_F(ResStrTest, LoadsTextsExactly) {
  EXPECT_STREQ(tResStr(tResID(30001u)).Str(), "$Revision:   1.29  $");
  EXPECT_STREQ(tResStr(tResID(30260u)).Str(), "Create Model ");  // trailing blank kept
  EXPECT_STREQ(tResStr(tResID(37173u)).Str(), "  /  /  ");
  EXPECT_STREQ(tResStr(tResID(30104u)).Str(),
               "Model %s has been updated to match\nnew Data Dictionary structure.\nDisplay results ?");
  EXPECT_STREQ(tResStr(tResID(1012u)).Str(), "Printer Files (*.prn)|*.prn|All Files (*.*)|*.*|");
}

TEST_F(ResStrTest, MissingOrNamedIdsGiveTheEmptyText) {
  EXPECT_TRUE(tResStr(tResID(29999u)).IsEmpty());
  EXPECT_TRUE(tResStr(tResID("APPTOOLFILE")).IsEmpty());
  tResStr text;
  EXPECT_TRUE(text.Load(tResID(30106u), 0).IsEmpty());
  EXPECT_STREQ(text.Load(tResID(30106u), 3).Str(), "Dal");
}

TEST_F(ResStrTest, LongTextsAreCutAt512) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_FIXTURE));
  EXPECT_EQ(tResStr(tResID(1u)).Length(), 512);
  EXPECT_EQ(tResStr(tResID(2u)).Length(), 511);  // a character is never split
}

TEST_F(ResStrTest, FormatsCatalogMessages) {
  tString holder;
  EXPECT_STREQ(format_res_string(holder, 30112, "C:\\M", "Demo").Str(),
               "Model files not found in Directory C:\\M of Model Demo");
  EXPECT_STREQ(holder.Str(), "Model files not found in Directory C:\\M of Model Demo");
  EXPECT_STREQ(format_res_string(holder, 1502, 17).Str(), "Line: 17");
  EXPECT_STREQ(format_res_string(holder, 30119, 0xDEADu).Str(),
               "An Error has occurred at : dead.\nAttempt to save open Models ?");
  EXPECT_STREQ(format_res_string(holder, 29999, "x").Str(), "");  // missing text: empty result
  // The holder's own text as an argument is read before the holder is replaced.
  holder = "Old";
  EXPECT_STREQ(format_res_string(holder, 30103, holder).Str(), "Model Old has been deleted");
  holder = "Older";
  EXPECT_STREQ(format_res_string_id(holder, "#30103", holder).Str(), "Model Older has been deleted");

  const std::string longName(3000, 'n');
  EXPECT_EQ(format_res_string(holder, 30103, longName.c_str()).Length(), 2047);

  // The id as a number, "#n" or a name.
  EXPECT_STREQ(format_res_string_id(holder, tResID(30103u), "A").Str(), "Model A has been deleted");
  EXPECT_STREQ(format_res_string_id(holder, "#30103", "B").Str(), "Model B has been deleted");
  EXPECT_STREQ(format_res_string_id(holder, "MODEL_DELETED", "C").Str(), "");
  EXPECT_EQ(format_res_string_id(holder, "#30103", longName.c_str()).Length(), 1023);
}

TEST_F(ResStrTest, ResourceLibraryCanBeReplacedAndDropped) {
  tGUI& gui = tGUI::Get();
  HMODULE real = gui.GetResourceModule();
  EXPECT_NE(real, gui.GetInstance());

  EXPECT_FALSE(gui.SetResourceLibrary("no_such_resource_library"));
  EXPECT_EQ(gui.GetResourceModule(), real);  // a failed load keeps the current library

  EXPECT_TRUE(gui.SetResourceLibrary(DALVOR32_FIXTURE));
  EXPECT_STREQ(tResStr(tResID(30001u)).Str(), "$Revision:   1.28  $");

  EXPECT_TRUE(gui.SetResourceLibrary("  \t "));  // empty name: back to the program itself
  EXPECT_EQ(gui.GetResourceModule(), gui.GetInstance());
  EXPECT_TRUE(tResStr(tResID(30001u)).IsEmpty());
}

}  // namespace

}  // namespace res_str_test
