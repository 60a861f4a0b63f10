// "Align" offscreen over a diagram with marked boxes: its window, "No Change" at the start, no
// equal spacing against a reference object, and OK aligning the marked boxes.

#include "diagram/dialogs/align_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "diagram/document/align_dialog_runner.h"
#include "gui/button.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace align_dialog_test {

namespace {

using namespace dialog_test;

class AlignDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    MakeDiagram("--Main--", "--Main--");
    for (const auto& [key, x, y] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {0x10001, 40, 30}, {0x10002, 200, 90}, {0x10003, 120, 160}}) {
      tRef<tPlainBox> box(new tPlainBox(key, tLocation{x, y}, tArea{40, 30}));
      diagram->AddObject(box.Get(), false);
      diagram->AddToSelection(box.Get());
      boxes.push_back(box);
    }
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    boxes.clear();
    DialogWindowTest::TearDown();
  }
  tAlignDialog& Open(tErdObj* reference) {
    dialog.Reset(new tAlignDialog(nullptr, diagram.Get(), reference));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<int32_t> Lefts() {
    std::vector<int32_t> lefts;
    for (const auto& box : boxes) lefts.push_back(box->GetPosition().x);
    return lefts;
  }

  std::vector<tRef<tPlainBox>> boxes;
  tRef<tAlignDialog> dialog;
};

TEST_F(AlignDialogTest, TheWindowStartsWithNoChange) {
  tAlignDialog& shown = Open(nullptr);
  const std::vector<std::string> texts = check_dialog_window(shown, 174, 105, "&OK", "align_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Align");
  for (const char* text :
       {"Horizontal", "Vertical", "Left Sides", "Right sides", "Tops", "Bottoms", "Cancel"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_TRUE(shown.GetHorizontal(0)->GetCheck());
  EXPECT_TRUE(shown.GetVertical(0)->GetCheck());
  EXPECT_TRUE(enabled(shown.GetHorizontal(3)));
  // Radios of one group leave the other's alone.
  click(shown.GetHorizontal(1));
  EXPECT_TRUE(shown.GetVertical(0)->GetCheck());
  EXPECT_FALSE(shown.GetHorizontal(0)->GetCheck());
}

TEST_F(AlignDialogTest, AReferenceObjectLeavesOutEqualSpacing) {
  Open(boxes[1].Get());
  EXPECT_FALSE(enabled(dialog->GetHorizontal(3)));
  EXPECT_FALSE(enabled(dialog->GetVertical(3)));
  EXPECT_TRUE(enabled(dialog->GetHorizontal(2)));
}

TEST_F(AlignDialogTest, OkAlignsTheMarkedBoxes) {
  const std::vector<int32_t> before = Lefts();
  Open(nullptr);
  click(dialog->GetHorizontal(1));
  click_default(*dialog);
  const std::vector<int32_t> after = Lefts();
  EXPECT_NE(after, before);
  EXPECT_EQ(after[0], after[1]);
  EXPECT_EQ(after[1], after[2]);
}

}  // namespace

namespace {

using namespace dialog_test;

TEST_F(AlignDialogTest, TheDiagramsAlignCommandRunsTheInstalledDialog) {
  const tAlignDialogRunner previous = set_align_dialog_runner(run_align_dialog_for);
  tModalScripts scripts({[](tDialog& shown) {
    auto& align = static_cast<tAlignDialog&>(shown);
    EXPECT_FALSE(enabled(align.GetHorizontal(3)));  // against the reference
    click(align.GetVertical(1));
    click_default(shown);
  }});
  diagram->RunAlignDialog(boxes[2].Get());
  set_align_dialog_runner(previous);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Align");
  for (const auto& box : boxes) EXPECT_EQ(box->GetPosition().y, 160);  // the reference's top
}

}  // namespace

}  // namespace align_dialog_test
