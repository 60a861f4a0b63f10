// The defaults a new model and its diagram window take are the main frame's settings in memory:
// on a first run (no settings file) and after a change the frame has not saved yet.

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/create_model_dialog.h"
#include "graphics/cad_view.h"
#include "gui/scroll_bar.h"
#include "tests/app/frame_models_support.h"

namespace frame_defaults_test {

namespace {

using frame_models::FrameModelsTest;

class FrameDefaultsTest : public FrameModelsTest {
 protected:
  std::string OfferedDbms() {
    tRef<tCreateModelDialog> dialog(new tCreateModelDialog(frame.Get()));
    const std::string dbms = dialog->GetDbms().Str();
    dialog->Kill();
    return dbms;
  }
  static bool ShowsScrollBars(tErdView* window) {
    tScrollBar* bar = window->GetCanvas() != nullptr ? window->GetCanvas()->GetScrollBar(true) : nullptr;
    return bar != nullptr && !bar->IsHidden();
  }
};

TEST_F(FrameDefaultsTest, ANewModelAndItsDiagramTakeTheFramesSettings) {
  struct tCase {
    const char* what;
    const char* dbms;  // null: as loaded
    bool scrollbars;
    const char* offered;
  };
  for (const tCase& test :
       {tCase{"a first run", nullptr, false, "VFP"}, tCase{"changed in memory", "ORACLE", true, "ORACLE"},
        tCase{"changed back", "DB2", false, "DB2"}}) {
    SCOPED_TRACE(test.what);
    if (test.dbms != nullptr) {
      frame->Settings().default_dbms = test.dbms;
      frame->Settings().scrollbars = test.scrollbars;
    }
    EXPECT_EQ(OfferedDbms(), test.offered);
    tErdAgent* made = NewModel(std::string("M") + test.offered);
    ASSERT_NE(made, nullptr);
    tErdView* window = frame->GetActiveErdView();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShowsScrollBars(window), test.scrollbars);
  }
}

}  // namespace

}  // namespace frame_defaults_test
