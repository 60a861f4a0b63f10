#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text/res_str.h"

namespace res_id_test {

namespace {

struct tSetCase {
  const char* text;
  uint32_t number;
  const char* name;
  const char* asString;
};

TEST(ResIdTest, SetReadsNumbersAndNames) {
  const std::vector<tSetCase> cases = {
      {"#30001", 30001, "", "#30001"},
      {"#1012", 1012, "", "#1012"},
      {"#", 0, "#", "#"},  // one character: a name
      {"APPTOOLFILE", 0, "APPTOOLFILE", "APPTOOLFILE"},
      {" \t_DLG_ \t", 0, "_DLG_", "_DLG_"},  // names are trimmed
      {"#12abc", 12, "", "#12"},             // the number that follows, as far as it goes
  };
  for (const tSetCase& c : cases) {
    SCOPED_TRACE(c.text);
    tResID id;
    id.Set(c.text);
    EXPECT_EQ(id.GetNumber(), c.number);
    EXPECT_STREQ(id.GetName().Str(), c.name);
    EXPECT_STREQ(id.ToString().Str(), c.asString);
  }
}

TEST(ResIdTest, IntegerResourcesAreNumbers) {
  tResID id(MAKEINTRESOURCEA(1536));
  EXPECT_EQ(id.GetNumber(), 1536u);
  EXPECT_TRUE(id.GetName().IsEmpty());
  EXPECT_STREQ(tResID(1012u).ToString().Str(), "#1012");

  // Setting a number after a name drops the name.
  tResID renamed("GRIPPER");
  renamed.Set(7u);
  EXPECT_TRUE(renamed.IsNumbered());
  EXPECT_TRUE(renamed.GetName().IsEmpty());
}

TEST(ResIdTest, ResourceNameIsIntegerOrText) {
  tResID numbered(70000u);
  EXPECT_TRUE(IS_INTRESOURCE(numbered.GetResourceName()));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(numbered.GetResourceName()), 70000u & 0xFFFFu);

  tResID named("_DLG_");
  EXPECT_FALSE(IS_INTRESOURCE(named.GetResourceName()));
  EXPECT_STREQ(named.GetResourceName(), "_DLG_");
}

}  // namespace

}  // namespace res_id_test
