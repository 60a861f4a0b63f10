// "Margins Setup" offscreen: its window, the stored margins and the report's defaults, the
// use-default boxes, the edit filter as the user types, and OK storing twips through the main
// window, a margin too large for them refused with the dialog kept open.

#include "diagram/dialogs/margins_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/edit.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace margins_dialog_test {

namespace {

using namespace dialog_test;

using tSide = tMarginsDialog::tSide;

// A report engine that opens its job and tells fixed page margins.
class tFixedReportEngine : public tReportEngine {
 public:
  std::vector<std::string> calls;
  int32_t OpenJob(const tStr& file) override {
    calls.push_back(std::string("OpenJob ") + (std::string(file.Str()).find("margin.rpt") != std::string::npos
                                                   ? "margin.rpt"
                                                   : file.Str()));
    return 7;
  }
  void SelectPrinter(int32_t job) override { calls.push_back("SelectPrinter " + std::to_string(job)); }
  bool GetPageMargins(int32_t, int16_t (&margins)[4]) override {
    const int16_t fixed[4] = {360, 720, 1440, 2880};
    for (int32_t side = 0; side < 4; ++side) margins[side] = fixed[side];
    return true;
  }
  void CloseJob(int32_t job) override { calls.push_back("CloseJob " + std::to_string(job)); }
};

class MarginsDialogTest : public DialogWindowTest {
 protected:
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
  }
  tMarginsDialog& Open(tReportEngine& engine) {
    dialog.Reset(new tMarginsDialog(nullptr, engine));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::string Shown(int32_t side) { return text_of(dialog->GetEdit(side)->GetHandle()); }
  // Types the text into the edit as the user does: the filter runs on the change.
  void Type(int32_t side, const char* text) {
    dialog->GetEdit(side)->SetText(tStr(text));
    pump();
  }

  tNoReportEngine none;
  tRef<tMarginsDialog> dialog;
};

TEST_F(MarginsDialogTest, TheWindowShowsStoredMarginsAndTheDefaultsOfNoJob) {
  view->reportMargins[tSide::kLeft] = 720;
  view->reportMargins[tSide::kTop] = 1440;
  tMarginsDialog& shown = Open(none);
  const std::vector<std::string> texts = check_dialog_window(shown, 235, 124, "&OK", "margins_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Margins Setup");
  for (const char* text : {"Margins", "Top Margin:", "Left Margin:", "Bottom Margin:", "Right Margin:", "in",
                           "Use Default Right Margin", "Cancel", "Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_EQ(Shown(tSide::kLeft), "0.50");
  EXPECT_EQ(Shown(tSide::kTop), "1.00");
  EXPECT_EQ(Shown(tSide::kRight), "0.00");  // no job opens: the defaults are 0
  EXPECT_FALSE(shown.GetDefaultBox(tSide::kLeft)->GetCheck());
  EXPECT_TRUE(shown.GetDefaultBox(tSide::kRight)->GetCheck());
  EXPECT_FALSE(enabled(shown.GetEdit(tSide::kRight)));
  EXPECT_TRUE(enabled(shown.GetEdit(tSide::kLeft)));
}

TEST_F(MarginsDialogTest, TheReportsDefaultsFillTheDefaultRowsAndUncheckingKeepsTheText) {
  tFixedReportEngine engine;
  Open(engine);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"OpenJob margin.rpt", "SelectPrinter 7", "CloseJob 7"}));
  EXPECT_EQ(Shown(tSide::kBottom), "2.00");
  click(dialog->GetDefaultBox(tSide::kBottom));  // unchecked: the default becomes the value
  EXPECT_TRUE(enabled(dialog->GetEdit(tSide::kBottom)));
  EXPECT_EQ(Shown(tSide::kBottom), "2.00");
  click(dialog->GetDefaultBox(tSide::kLeft));
  Type(tSide::kLeft, "3");
  click(dialog->GetDefaultBox(tSide::kLeft));  // checked again: the default shows
  EXPECT_EQ(Shown(tSide::kLeft), "0.25");
  Type(tSide::kLeft, "3");
  click_default(*dialog);
  EXPECT_EQ(view->reportMargins[tSide::kBottom], 2880);
  EXPECT_EQ(view->reportMargins[tSide::kLeft], -32768);  // "Use Default" whatever the edit shows
}

TEST_F(MarginsDialogTest, TheFilterKeepsTwoDecimalsAndPutsTheCaretAtTheDrop) {
  Open(none);
  click(dialog->GetDefaultBox(tSide::kTop));
  Type(tSide::kTop, "1.234");
  EXPECT_EQ(Shown(tSide::kTop), "1.23");
  EXPECT_EQ(dialog->GetEdit(tSide::kTop)->GetCaret(), 4);
  Type(tSide::kTop, "a");
  EXPECT_EQ(Shown(tSide::kTop), "");
  Type(tSide::kTop, " 0.5");
  EXPECT_EQ(Shown(tSide::kTop), "0.5");
  click_default(*dialog);
  EXPECT_EQ(view->reportMargins[tSide::kTop], 720);
  EXPECT_EQ(view->reportMargins[tSide::kRight], -32768);
}

TEST_F(MarginsDialogTest, AMarginTheTwipsCannotHoldIsRefused) {
  Open(none);
  click(dialog->GetDefaultBox(tSide::kRight));
  Type(tSide::kRight, "22.76");
  click_default(*dialog);
  EXPECT_EQ(view->boxes,
            (std::vector<std::string>{
                "A margin of 22.76 inches does not fit: margins must stay below 22.76 inches."}));
  EXPECT_FALSE(dialog->IsDead());
  EXPECT_EQ(view->reportMargins[tSide::kRight], -32768);  // nothing stored
  Type(tSide::kRight, "22.75");
  click_default(*dialog);
  EXPECT_EQ(view->reportMargins[tSide::kRight], 32760);
}

}  // namespace

}  // namespace margins_dialog_test
