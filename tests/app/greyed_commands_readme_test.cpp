// The README's list of greyed commands against the tables that grey them: the frame's, the tree
// pane's and the diagram elements'. A command greyed and not listed, or listed and not greyed,
// fails, so the list stays as the program is.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "app/startup/missing_window_commands.h"
#include "app/tree/dalvo_tree_view.h"
#include "diagram/elements/missing_element_commands.h"

namespace greyed_commands_readme_test {

namespace {

// The quoted captions of the README's "Greyed commands" list: its bullets up to the next item of
// the outer list, each caption the first quoted text of its bullet.
std::set<std::string> readme_captions(const std::string& path) {
  std::ifstream in(path);
  std::set<std::string> captions;
  std::string line;
  bool inList = false;
  while (std::getline(in, line)) {
    if (line.rfind("- Greyed commands", 0) == 0) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.rfind("  - ", 0) != 0) {
      if (line.rfind("    ", 0) == 0) continue;  // a bullet's continuation
      break;
    }
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos) captions.insert(line.substr(open + 1, close - open - 1));
  }
  return captions;
}

TEST(GreyedCommandsReadmeTest, TheReadmeListsExactlyTheGreyedCommands) {
  std::set<std::string> greyed;
  for (const tFrameCommandWindow& command : frame_command_windows())
    if (!is_window_built(command.kind)) greyed.insert(command.command.caption);
  for (const auto* table : {&tDalvoTreeView::MissingCommands(), &diagram_missing_commands()})
    for (const tMissingCommand& command : *table)
      if (!is_window_built(command.kind)) greyed.insert(command.caption);
  const std::set<std::string> listed = readme_captions(std::string(DALVO_TEST_DATA) + "/../../../README.md");
  ASSERT_FALSE(listed.empty()) << "the README has its list of greyed commands";
  for (const std::string& caption : greyed) EXPECT_EQ(listed.count(caption), 1u) << "not listed: " << caption;
  for (const std::string& caption : listed) EXPECT_EQ(greyed.count(caption), 1u) << "not greyed: " << caption;
}

// Each entry's kind agrees with the entry it stands for: the frame's entries carry the kind they
// grey by.
TEST(GreyedCommandsReadmeTest, EachFrameEntryNamesItsOwnKind) {
  for (const tFrameCommandWindow& command : frame_command_windows()) {
    SCOPED_TRACE(command.command.caption);
    EXPECT_EQ(command.command.kind, command.kind);
    EXPECT_EQ(is_frame_command_missing(command.handler,
                                       command.value == tFrameCommandWindow::kAnyValue ? 0 : command.value),
              !is_window_built(command.kind));
  }
}

}  // namespace

}  // namespace greyed_commands_readme_test
