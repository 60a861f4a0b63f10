#pragma once
// The main frame under test: a program folder of the test's own (DALVO_HOME), the GUI started
// offscreen once, the build's resource library, and a frame made on demand over whatever settings
// and style files the test put in that folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "agents/model/data_model_list_agent.h"
#include "app/startup/dalvo_view.h"
#include "foundation/class_x.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/gui.h"
#include "model/globals.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

// The GUI offscreen, started once for the executable, with the build's resource library.
inline void start_shell_gui() {
  use_offscreen_platform();
  static const bool started = [] {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    return true;
  }();
  (void)started;
  tGUI::Get().SetResourceLibrary(test_resource_library());
}

// What Python's configparser, an outside INI reader, finds in the file: section.key=value lines.
inline std::map<std::string, std::string> read_with_configparser(const std::string& path) {
  const std::string command =
      // From the root: a test before may have left the current folder gone.
      "cd / && python3 -c \"import configparser,sys\n"
      "p=configparser.RawConfigParser(strict=False)\n"
      "p.optionxform=str\n"
      "p.read(sys.argv[1])\n"
      "[print(s+'.'+k+'='+v) for s in p.sections() for k,v in p.items(s)]\" '" +
      path + "'";
  std::map<std::string, std::string> values;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return values;
  char line[2048];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t equals = text.find('=');
    if (equals != std::string::npos) values[text.substr(0, equals)] = text.substr(equals + 1);
  }
  pclose(pipe);
  return values;
}

class ShellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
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

// A model window of the frame: an MDI child that answers with its agent.
class tModelWindow : public tDalvoMDIView {
 public:
  tModelWindow(tDalvoView& frame, tDataModelAgent* agent) : tDalvoMDIView(&frame, true), agent_(agent) {}
  tDataModelAgent* GetAgent() override { return agent_; }

 private:
  tDataModelAgent* agent_;
};

// The frame with program globals and a models list of the test's own, whose agents the test
// puts in; the list is emptied and the globals taken back at the end.
class ShellWithModelsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    globals.Reset(new tGlobals(home.Path().c_str(), home.Path().c_str()));
    list.Reset(new tDataModelListAgent());
    globals->SetAgents(nullptr, list.Get());
    set_program_globals(globals.Get());
  }
  void TearDown() override {
    ShellTest::TearDown();
    list->Agents().RemoveAll();
    globals->SetAgents(nullptr, nullptr);
    set_program_globals(nullptr);
  }

  tRef<tGlobals> globals;
  tRef<tDataModelListAgent> list;
};
