#include "foundation/code_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/xbase/error_code.h"

namespace code_base_test {

namespace {

struct Mapping {
  int32_t engineCode;
  tDbErrorCode expected;
};

TEST(CodeBase, ReturnCodesMapByTheirOwnTable) {
  tCodeBase codeBase;
  ASSERT_TRUE(codeBase.Init());
  const std::vector<Mapping> cases =
      {
          {0, 0},        {3, 1120039},  {4, 1120038},   {5, 1120019},  {20, 1120022},
          {25, 1120022}, {50, 1120007}, {60, 1120003},  {70, 1120008}, {80, 1120021},
          {2, 1120001},  {30, 1120001}, {-10, 1120001},  // negative codes count only through the error word
      };
  for (const Mapping& m : cases) EXPECT_EQ(codeBase.MapCode(m.engineCode), m.expected) << m.engineCode;
}

TEST(CodeBase, ErrorWordsMapToTheirCodes) {
  tCodeBase codeBase;
  ASSERT_TRUE(codeBase.Init());
  const std::vector<Mapping> cases = {
      {0, 0},          {-10, 1120002},  {-20, 1120003},  {-50, 1120006},  {-60, 1120008},  {-70, 1120009},
      {-80, 1120010},  {-90, 1120011},  {-250, 1120012}, {-110, 1120013}, {-120, 1120014}, {-200, 1120015},
      {-210, 1120016}, {-220, 1120017}, {-230, 1120018}, {-300, 1120019}, {-310, 1120020}, {-330, 1120021},
      {-340, 1120022}, {-400, 1120023}, {-410, 1120024}, {-450, 1120028}, {-490, 1120032}, {-500, 1120033},
      {-910, 1120034}, {-920, 1120035}, {-930, 1120036}, {-950, 1120037}, {-100, 1120001}, {-405, 1120001},
      {-510, 1120001}, {-390, 1120001}, {7, 1120001},
  };
  for (const Mapping& m : cases) {
    codeBase.Context()->SetErrorCode(m.engineCode);
    EXPECT_EQ(codeBase.LastError(), m.expected) << m.engineCode;
  }
}

TEST(CodeBase, ASetErrorWordWinsOverTheReturnCode) {
  tCodeBase codeBase;
  ASSERT_TRUE(codeBase.Init());
  codeBase.Context()->SetErrorCode(kXbErrWrite);
  for (int32_t code : {0, 3, 20, 80, 12345}) EXPECT_EQ(codeBase.MapCode(code), 1120014) << code;
  codeBase.Context()->ClearError();
  EXPECT_EQ(codeBase.MapCode(3), 1120039);
}

TEST(CodeBase, ContextLivesFromInitOn) {
  tCodeBase codeBase;
  EXPECT_EQ(codeBase.Context(), nullptr);
  EXPECT_EQ(codeBase.LastError(), 0);
  EXPECT_EQ(codeBase.MapCode(3), 1120039);
  ASSERT_TRUE(codeBase.Init());
  tXbContext* context = codeBase.Context();
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(context->openProductionIndex);
  EXPECT_TRUE(codeBase.Init());
  EXPECT_EQ(codeBase.Context(), context);  // a second Init keeps the context its tables use

  ASSERT_NE(tCodeBase::Instance(), nullptr);
  EXPECT_EQ(tCodeBase::Instance(), tCodeBase::Instance());
}

}  // namespace

}  // namespace code_base_test
