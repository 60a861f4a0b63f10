#pragma once
// The main frame under test: a program folder of the test's own (DALVO_HOME), the GUI started
// offscreen once, the build's resource library, and a frame made on demand over whatever settings
// and style files the test put in that folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/startup/dalvo_view.h"
#include "foundation/class_x.h"
#include "gui/gui.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

class ShellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    use_offscreen_platform();
    static const bool started = [] {
      tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
      return true;
    }();
    (void)started;
    tGUI::Get().SetResourceLibrary(test_resource_library());
  }
  void SetUp() override { setenv("DALVO_HOME", home.Path().c_str(), 1); }
  void TearDown() override { Close(); }

  // A new frame (the previous one closed first): it reads the folder's files as it is made.
  tDalvoView& Open() {
    Close();
    frame.Reset(new tDalvoView());
    return *frame;
  }
  // The close path writes the settings back.
  void Close() {
    if (frame) frame->Kill();
    frame.Reset(nullptr);
  }

  std::string Path(const std::string& name) const { return home.Path() + "/" + name; }
  void WriteSettings(const std::string& text) const {
    std::ofstream(Path("dalvo.INI"), std::ios::binary) << text;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  tTempFolder home{"shell"};
  tRef<tDalvoView> frame;
};
