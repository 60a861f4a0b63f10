// The edit dialog (single and multi-line, read-only, accepted and cancelled) and the palette
// dialog (rows, cells under the mouse, the extra cell, Esc, the button, hot and current marks).

#include "gui/edit_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/key_stroke.h"
#include "platform/win32/message.h"
#include "tests/gui/controls_support.h"

namespace edit_dialog_test {

namespace {

class EditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_gui_started(); }
};

TEST_F(EditDialogTest, EditTextDialogAsTable) {
  struct tCase {
    const char* name;
    int32_t lines;
    bool readOnly;
    bool accept;
    bool singleLine;
    bool answer;
    std::string after;
  };
  for (const tCase& c : std::vector<tCase>{{"one line, OK", 1, false, true, true, true, "typed"},
                                           {"three lines, OK", 3, false, true, false, true, "typed"},
                                           {"Cancel", 3, false, false, false, false, "before"},
                                           {"read-only, OK", 1, true, true, true, true, "before"}}) {
    SCOPED_TRACE(c.name);
    tString text("before");
    tModalScripts scripts({[&](tDialog& dialog) {
      auto& edit = *static_cast<tEditDialog&>(dialog).GetEdit();
      EXPECT_EQ(edit.ClassId(), c.singleLine ? tEditLine::kClassId : tEditBox::kClassId);
      EXPECT_EQ(std::string(edit.GetText().Str()), "before");
      EXPECT_EQ(edit.IsReadOnly(), c.readOnly);
      const tRect area = edit.GetAreaInParent();
      EXPECT_EQ(area.height, dialog.DialogUnitsToArea(7, 7, 84, c.lines * 8 + 5).height);
      edit.SetText("typed");
      if (c.accept)
        static_cast<tEditDialog&>(dialog).GetOkButton()->Click();
      else
        dialog.SendClose();
    }});
    EXPECT_EQ(edit_text_dialog(nullptr, c.lines, 20, "Comment", text, c.readOnly, 40, 0), c.answer);
    EXPECT_EQ(std::string(text.Str()), c.after);
  }
}

TEST_F(EditDialogTest, PaletteCellsAndAnswers) {
  const COLORREF palette[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808000};
  tRef<tSelectColorDialog> dialog(
      new tSelectColorDialog(nullptr, -1, -1, palette, 7, 0x123456, "Colors", "Other..."));
  EXPECT_EQ(dialog->GetRows(), 2);
  EXPECT_EQ(dialog->GetLocalArea().width, 150);
  EXPECT_EQ(dialog->GetLocalArea().height, 2 * 22 + 18 + 22);
  EXPECT_EQ(dialog->GetCurrentIndex(), -1);
  struct tPoint {
    int32_t x;
    int32_t y;
    int32_t cell;
  };
  for (const tPoint& p : std::vector<tPoint>{{14, 14, 0},
                                             {12 + 22 * 5 + 3, 14, 5},
                                             {14, 12 + 22 + 3, 6},
                                             {12 + 22 + 3, 12 + 22 + 3, -1},  // the 8th cell: nothing
                                             {122 + 3, 2 * 22 + 12 + 3, tSelectColorDialog::kExtraCell}}) {
    SCOPED_TRACE(p.cell);
    EXPECT_EQ(dialog->CellAt(p.x, p.y), p.cell);
  }
  // Hot cell 1, current (extra) cell, grabbed.
  dialog->Show();
  SendMessageA(dialog->GetPane()->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(12 + 22 + 4, 16));
  EXPECT_EQ(dialog->GetHotCell(), 1);
  pump_gui();
  const QImage image = grab_window(dialog->GetHandle(), "palette").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  const QPoint origin(image.width() - dialog->GetLocalArea().width,
                      image.height() - dialog->GetLocalArea().height);
  auto at = [&](int32_t x, int32_t y) { return image.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF; };
  EXPECT_EQ(at(12 + 22 + 8, 12 + 8), qRgb(0, 0xFF, 0) & 0xFFFFFF);             // cell 1 in its colour
  EXPECT_EQ(at(12 + 22 - 2, 12 + 8), qRgb(0xB6, 0xBD, 0xD2) & 0xFFFFFF);       // its hot mark 0xD2BDB6
  EXPECT_EQ(at(122 - 2, 2 * 22 + 12 + 8), qRgb(0xD4, 0xD5, 0xD8) & 0xFFFFFF);  // the current mark 0xD8D5D4
  EXPECT_EQ(at(122 + 8, 2 * 22 + 12 + 8), qRgb(0x56, 0x34, 0x12) & 0xFFFFFF);  // the extra cell: current
  EXPECT_EQ(at(12 + 22 * 5 + 8, 12 + 8), qRgb(0, 0xFF, 0xFF) & 0xFFFFFF);      // 0x00BBGGRR 0xFFFF00: cyan
  dialog->Kill();

  struct tRun {
    const char* name;
    std::function<void(tDialog&)> act;
    int32_t answer;
  };
  for (const tRun& run : std::vector<tRun>{
           {"Esc", [](tDialog& d) { d.OnKeyDown(tKeyStroke::FromCode(27), nullptr); }, -1},
           {"cell 3",
            [](tDialog& d) {
              SendMessageA(static_cast<tSelectColorDialog&>(d).GetPane()->GetHandle(), WM_LBUTTONUP, 0,
                           MAKELPARAM(12 + 66 + 4, 16));
            },
            0x00FFFF},
           {"the extra cell",
            [](tDialog& d) {
              SendMessageA(static_cast<tSelectColorDialog&>(d).GetPane()->GetHandle(), WM_LBUTTONUP, 0,
                           MAKELPARAM(125, 2 * 22 + 15));
            },
            0x123456},
           {"the 8th cell position, then Esc",
            [](tDialog& d) {
              SendMessageA(static_cast<tSelectColorDialog&>(d).GetPane()->GetHandle(), WM_LBUTTONUP, 0,
                           MAKELPARAM(12 + 22 + 3, 12 + 22 + 3));
              d.SendClose();
            },
            -1},
           {"the button", [](tDialog& d) { static_cast<tPushButton*>(d.GetChild(2))->Click(); }, -2},
       }) {
    SCOPED_TRACE(run.name);
    tModalScripts scripts({run.act});
    EXPECT_EQ(pick_palette_color(nullptr, -1, -1, palette, 7, 0x123456, "Colors", "Other..."), run.answer);
  }
}

}  // namespace

}  // namespace edit_dialog_test
