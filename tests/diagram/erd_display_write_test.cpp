// Writing a diagram's display and member files when the writes fail: a full disk at either file
// and a description longer than a member file holds answer false and leave both files, and the
// document's modified flag, as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "gui/text/message_box.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/document_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace erd_display_write_test {

namespace {

class ErdDisplayWriteTest : public DiagramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));  // the warning's text
    view_ = std::make_unique<tSettingsMainView>(temp_.Path() + "/dalvo.ini");
  }
  void TearDown() override { view_.reset(); }
  std::string Folder() const { return temp_.Path(); }
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != "dalvo.ini") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  tTempFolder temp_;
  std::unique_ptr<tSettingsMainView> view_;
};

TEST_F(ErdDisplayWriteTest, AFailedWriteAnswersFalseAndLeavesBothFilesAsTheyWere) {
  struct tCase {
    const char* what;
    int32_t rectangles;       // the new content's objects
    size_t descriptionBytes;  // the new content's description
    uint64_t sizeLimit;       // no file may grow past it (0: no limit)
    const char* warningPart;  // a part of the warning shown, or "" for none
  };
  const std::vector<tCase> cases = {
      {"the display file does not fit", 200, 10, 1000, ""},
      {"the member file does not fit", 1, 4000, 2000, ""},
      {"the description is longer than a member file holds", 1, 70000, 0, "70000 bytes"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tDocument> diagram(new tDocument(nullptr, "DIAG0007"));
    diagram->creators_rect = true;
    diagram->AddObject(new tPlainElement(kErdRect, 0, {5, 5}), false);
    diagram->SetDescription("as saved");
    ASSERT_TRUE(diagram->SaveDisplay(tString(Folder().c_str())));
    const std::vector<std::string> names = FileNames();
    ASSERT_EQ(names, (std::vector<std::string>{"DIAG0007.DPL", "DIAG0007.erd"}));
    const std::string display = read_file(Folder() + "/DIAG0007.erd");
    const std::string member = read_file(Folder() + "/DIAG0007.DPL");

    for (int32_t index = 0; index < test.rectangles; ++index)
      diagram->AddObject(new tPlainElement(kErdRect, 0, {10 * index, 20}), false);
    diagram->SetDescription(tString(std::string(test.descriptionBytes, 'd').c_str()));
    diagram->SetModified(true);
    tScriptedMessageBoxes boxes;
    {
      std::unique_ptr<tFileSizeLimit> limit;
      if (test.sizeLimit > 0) limit = std::make_unique<tFileSizeLimit>(test.sizeLimit);
      EXPECT_FALSE(diagram->SaveDisplay(tString(Folder().c_str())));
    }
    EXPECT_EQ(read_file(Folder() + "/DIAG0007.erd"), display) << "the display file as it was";
    EXPECT_EQ(read_file(Folder() + "/DIAG0007.DPL"), member) << "the member file as it was";
    EXPECT_EQ(FileNames(), names) << "no staged file is left";
    EXPECT_TRUE(diagram->IsModified()) << "what was not written is still to be saved";
    if (*test.warningPart != '\0') {
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_NE(boxes.Shown()[0].text.find(test.warningPart), std::string::npos) << boxes.Shown()[0].text;
    }
    diagram->Cleanup();
    for (const std::string& name : names) std::filesystem::remove(Folder() + "/" + name);
  }
}

}  // namespace

}  // namespace erd_display_write_test
