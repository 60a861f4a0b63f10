// The GUI object of the agent tests, started offscreen once with the build's resource library.

#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/gui.h"
#include "platform/win32/win32.h"
#include "tests/support/test_paths.h"

namespace {

class tAgentGuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new tAgentGuiEnvironment);

}  // namespace
