#include "foundation/win_ver.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

namespace win_ver_test {

namespace {

TEST(WinVer, ReportsTheModernPathsAndNamesTheRunningSystem) {
  tWinVer version;
  EXPECT_EQ(version.GetPlatformId(), tWinVer::kPlatformNt);
  EXPECT_EQ(version.GetMajorVersion(), 5u);
  EXPECT_EQ(version.GetMinorVersion(), 1u);
  EXPECT_EQ(version.GetProductType(), tWinVer::kWorkstation);
  EXPECT_EQ(version.GetSuiteMask(), 0u);
  EXPECT_TRUE(version.GetServicePack().IsEmpty());
  EXPECT_TRUE(version.HasVersion());
  EXPECT_EQ(version.ClassId(), tClassX::kClassId);

  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  std::string text = version.GetEditionText().Str();
  EXPECT_EQ(text.rfind(std::string(names.sysname) + " " + names.release + " ", 0), 0u) << text;
  EXPECT_NE(text.find(names.machine), std::string::npos) << text;
  EXPECT_EQ(text.find("Windows"), std::string::npos) << text;
}

}  // namespace

}  // namespace win_ver_test
