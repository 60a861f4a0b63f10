// The catalog texts read from the resource library without the windowing layer.

#include "gui/text/res_module.h"

#include <gtest/gtest.h>

#include "gui/text/res_library.h"
#include "gui/text/res_str.h"

namespace {

class ResModuleTest : public testing::Test {
 protected:
  void TearDown() override { tResModule::Get().Free(); }
};

TEST_F(ResModuleTest, ReadsTheLibrarysTextsCutAtTheBufferAndKeepsItOnAFailedLoad) {
  tResModule& module = tResModule::Get();
  EXPECT_TRUE(tResStr(tResID(30106u)).IsEmpty());  // no library: no texts
  ASSERT_TRUE(module.SetLibrary(DALVOR32_LIBRARY));
  EXPECT_STREQ(tResStr(tResID(30106u)).Str(), "Dalvo");
  char buffer[4] = "xyz";
  EXPECT_EQ(module.LoadString(30106u, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "Dal");
  EXPECT_EQ(module.LoadString(29999u, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");

  EXPECT_FALSE(module.SetLibrary("no_such_resource_library"));
  EXPECT_STREQ(tResStr(tResID(30106u)).Str(), "Dalvo");  // the current library stays

  EXPECT_TRUE(module.SetLibrary(" \t"));  // empty name: no library
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_TRUE(tResStr(tResID(30106u)).IsEmpty());
}

TEST_F(ResModuleTest, OpeningTheResourceLibraryChecksItsVersion) {
  EXPECT_EQ(open_resource_library(DALVOR32_LIBRARY), tResLibraryState::Ready);
  EXPECT_EQ(open_resource_library("no_such_resource_library"), tResLibraryState::NotLoaded);
}

}  // namespace
