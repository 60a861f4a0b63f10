// The Path page of the Settings sheet over a model's relationship paths: once the sheet is
// accepted, a path's sentence is written with the words and the capitalization the page shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/settings/preferences_path_dialog.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "model/path.h"
#include "tests/app/settings_sheet_support.h"
#include "tests/app/shell_test_support.h"
#include "tests/model/path_test_support.h"

namespace path_page_test {

namespace {

using namespace settings_sheet;

class PathPageTest : public path_test::tPathModelTest {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tPathModelTest::SetUp();
    tGUI::Get().SetResourceLibrary(test_resource_library());
    setenv("DALVO_HOME", home.Path().c_str(), 1);
    previous = path_syntax();
    frame.Reset(new tDalvoView());
    AddEntity(1, "CUST", "customer");
    AddEntity(2, "ORD", "order");
    AddRelation(10, 1, 2, "places");
  }
  void TearDown() override {
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    set_path_syntax(previous);
    tPathModelTest::TearDown();
  }
  std::string Sentence(int32_t start) {
    tRef<tPath> path(new tPath(path_test::ids({10}), 1, 2));
    tString text;
    path->Describe(Loaded(), text, start);
    return text.Str();
  }

  tTempFolder home{"path_page"};
  tRef<tDalvoView> frame;
  tPathSyntax previous;
};

TEST_F(PathPageTest, AnAcceptedSheetWritesPathSentencesWithTheNewWords) {
  const std::string before = Sentence(1);
  run_settings(*frame, [&](tPropertySheetDialog& sheet) {
    auto* page = find_page<tPreferencesPathDialog>(sheet);
    ASSERT_NE(page, nullptr);
    page->GetEdit(0)->SetText("Each");
    page->GetEdit(2)->SetText("one");
    page->GetEdit(4)->SetText("placed by");
    tEditComboBox* box = page->GetCapitalizationBox();
    box->SetSelection(box->FindString("ALL", 0, false));
    click(page->GetOkButton());
  });
  EXPECT_EQ(Sentence(1), "Each ORDER(S) placed by one CUSTOMER");
  EXPECT_NE(before, Sentence(1));
}

}  // namespace

}  // namespace path_page_test
