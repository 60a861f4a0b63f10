// Closing real models with their diagram windows through the main frame: File > Close, Close
// All and Exit ask each model with unsaved work once, save or discard what the answer says, take
// the model's windows with it and keep everything open on Cancel; the recent list written at exit
// is the one left once the models closed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/recent_models.h"
#include "tests/app/frame_models_support.h"

namespace model_close_test {

namespace {

using frame_models::FrameModelsTest;
using frame_models::pump;

enum class tCommand { kClose, kCloseAll, kExit };

const char* command_name(tCommand command) {
  switch (command) {
    case tCommand::kClose:
      return "Close";
    case tCommand::kCloseAll:
      return "Close All";
    case tCommand::kExit:
      return "Exit";
  }
  return "";
}

class ModelCloseTest : public FrameModelsTest {
 protected:
  void Run(tCommand command) {
    switch (command) {
      case tCommand::kClose:
        frame->CmdClose(nullptr, 0);
        break;
      case tCommand::kCloseAll:
        frame->CmdCloseAll(nullptr, 0);
        break;
      case tCommand::kExit:
        frame->CmdExit(nullptr, 0);
        break;
    }
    pump();
  }
};

TEST_F(ModelCloseTest, EachCommandAsksEachModifiedModelOnceAndClosesItWithItsWindows) {
  struct tCase {
    tCommand command;
    int models;
    bool modified;
    int answer;  // to every question
  };
  std::vector<tCase> cases;
  for (tCommand command : {tCommand::kClose, tCommand::kCloseAll, tCommand::kExit})
    for (int models : {0, 1, 3})
      for (bool modified : {false, true})
        for (int answer : modified ? std::vector<int>{IDYES, IDNO} : std::vector<int>{IDYES})
          cases.push_back({command, models, modified, answer});
  int round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(command_name(test.command)) + ", " + std::to_string(test.models) + " models, " +
                 (test.modified ? (test.answer == IDYES ? "modified, Yes" : "modified, No") : "saved"));
    ++round;
    std::vector<std::string> names;
    for (int number = 1; number <= test.models; ++number) {
      names.push_back("M" + std::to_string(round) + "x" + std::to_string(number));
      tErdAgent* made = NewModel(names.back());
      ASSERT_NE(made, nullptr);
      if (test.modified) Modify(made, "ADDED");
    }
    ASSERT_EQ(static_cast<int>(DiagramWindows().size()), test.models);
    // Close takes the active model, the last made; the others close all.
    const std::vector<std::string> closing =
        test.command == tCommand::kClose
            ? (names.empty() ? std::vector<std::string>{} : std::vector<std::string>{names.back()})
            : names;
    win32_install_script(Answers(std::vector<int>(closing.size(), test.answer)));
    Run(test.command);
    std::vector<std::string> asked;
    if (test.modified) {
      for (const std::string& name : closing) asked.push_back(SaveQuestion(name));
    }
    EXPECT_EQ(Questions(), asked);
    std::vector<std::string> left = names;
    for (const std::string& name : closing) std::erase(left, name);
    EXPECT_EQ(OpenNames(), left);
    if (test.command != tCommand::kExit) {
      EXPECT_EQ(DiagramWindows().size(), left.size()) << "a closed model's windows go with it";
      if (left.empty()) {
        EXPECT_EQ(frame->GetActiveAgent(), nullptr);
      }
    }
    for (const std::string& name : closing) {
      const bool saved = test.modified && test.answer == IDYES;
      EXPECT_EQ(SavedEntities(name), saved ? std::vector<std::string>{"ADDED"} : std::vector<std::string>{})
          << name;
    }
    // The next case starts with no model and a frame.
    win32_install_script(Answers(std::vector<int>(left.size(), IDNO)));
    if (test.command == tCommand::kExit) {
      NewFrame();
    } else {
      frame->CmdCloseAll(nullptr, 0);
    }
    win32_remove_script();
    ASSERT_TRUE(OpenNames().empty());
  }
}

TEST_F(ModelCloseTest, CancelAtExitKeepsTheFrameEveryModelAndItsWindows) {
  for (tErdAgent* made : {NewModel("Alpha"), NewModel("Beta"), NewModel("Gamma")}) {
    ASSERT_NE(made, nullptr);
    Modify(made, "ADDED");
  }
  win32_install_script(Answers({IDNO, IDCANCEL}));
  frame->CmdExit(nullptr, 0);
  pump();
  EXPECT_EQ(Questions(), (std::vector<std::string>{SaveQuestion("Alpha"), SaveQuestion("Beta")}));
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(DiagramWindows().size(), 3u);
  ASSERT_NE(frame->GetHandle(), nullptr) << "the frame stays";
  // A second Exit asks again, once each, and closes all.
  win32_install_script(Answers({IDNO, IDNO, IDNO}));
  frame->CmdExit(nullptr, 0);
  pump();
  EXPECT_EQ(Questions().size(), 3u);
  EXPECT_TRUE(OpenNames().empty());
}

TEST_F(ModelCloseTest, ClosingTheOnlyWindowOfAModelAsksOnceAndClosesTheModel) {
  tErdAgent* made = NewModel("Alpha");
  ASSERT_NE(made, nullptr);
  Modify(made, "ADDED");  // its second diagram gets no window of its own
  std::vector<tErdView*> windows = DiagramWindows();
  ASSERT_EQ(windows.size(), 1u);
  win32_install_script(Answers({IDNO}));
  windows[0]->SendClose();
  pump();
  EXPECT_EQ(Questions(), (std::vector<std::string>{SaveQuestion("Alpha")}));
  EXPECT_TRUE(OpenNames().empty());
  EXPECT_TRUE(DiagramWindows().empty());
}

TEST_F(ModelCloseTest, ADiscardedNewModelLeavesTheRecentListAtExit) {
  ASSERT_NE(NewModel("Kept"), nullptr);
  ASSERT_NE(NewModel("Draft", false), nullptr);
  const tString file = frame->GetRecentModelsFile();
  win32_install_script(Answers({IDNO}));
  frame->CmdExit(nullptr, 0);
  pump();
  EXPECT_EQ(Questions(), (std::vector<std::string>{SaveQuestion("Draft")}));
  tStringList recent;
  read_recent_models(file, recent);
  std::vector<std::string> names;
  for (int32_t position = 1; position <= recent.Count(); ++position)
    names.push_back(recent.At(position)->Str());
  EXPECT_EQ(names, (std::vector<std::string>{"Kept"}));
}

}  // namespace

}  // namespace model_close_test
