// Message boxes: answers from an installed script with the record of each exchange, and the
// real box, whose modal loop still serves the posted queue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void TearDown() override { win32_remove_script(); }
};

TEST_F(MessageBoxTest, ScriptAnswersAndEveryExchangeIsRecorded) {
  win32_install_script(
      {{"MessageBox", IDNO, ""}, {"MessageBox", IDOK, "Saved."}, {"MessageBox", IDRETRY, ""}});
  EXPECT_EQ(MessageBoxA(nullptr, "Save changes ?", "Dalvo", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Saved.", nullptr, MB_OK), IDOK);
  // An answer the box does not offer gives its cancel result and is marked.
  EXPECT_EQ(MessageBoxA(nullptr, "Really ?", "Dalvo", MB_YESNO), IDYES);  // the default button
  // No answer left: the cancel result, recorded as unscripted.
  EXPECT_EQ(MessageBoxA(nullptr, "Again ?", "Dalvo", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(win32_script_answers_left(), 0);
  const auto& record = win32_exchanges();
  ASSERT_EQ(record.size(), 4u);
  EXPECT_EQ(record[0].caption, "Dalvo");
  EXPECT_EQ(record[0].text, "Save changes ?");
  EXPECT_EQ(record[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_TRUE(record[0].scripted);
  EXPECT_FALSE(record[0].mismatch);
  EXPECT_EQ(record[1].caption, "Error");  // the caption of a box without one
  EXPECT_FALSE(record[1].mismatch);
  EXPECT_TRUE(record[2].mismatch);
  EXPECT_FALSE(record[3].scripted);
}

TEST_F(MessageBoxTest, ScriptNoticesAnUnexpectedQuestion) {
  win32_install_script({{"MessageBox", IDYES, "Delete table ?"}});
  EXPECT_EQ(MessageBoxA(nullptr, "Delete model ?", "Dalvo", MB_YESNO), IDYES);
  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_TRUE(win32_exchanges()[0].mismatch);
}

TEST_F(MessageBoxTest, CancelResultsFollowTheButtons) {
  struct tCase {
    UINT type;
    int cancel;
  };
  const std::vector<tCase> cases = {{MB_OK, IDOK},
                                    {MB_OKCANCEL, IDCANCEL},
                                    {MB_YESNOCANCEL, IDCANCEL},
                                    {MB_RETRYCANCEL, IDCANCEL},
                                    {MB_YESNO | MB_DEFBUTTON2, IDNO},
                                    {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE}};
  win32_install_script({});
  for (const tCase& test : cases)
    EXPECT_EQ(MessageBoxA(nullptr, "?", "t", test.type), test.cancel) << test.type;
  EXPECT_EQ(MessageBoxA(nullptr, "?", "t", 0x0F), 0);  // no such button set
}

TEST_F(MessageBoxTest, RealBoxRunsModallyAndTheQueueIsServed) {
  const HWND owner = make_recording_window();
  pump_messages();
  seen_messages().clear();
  PostMessageA(owner, WM_USER + 50, 0, 0);
  bool ownerWasDisabled = false;
  QTimer::singleShot(50, [&] {
    ownerWasDisabled = !IsWindowEnabled(owner);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr && box->defaultButton() != nullptr) box->defaultButton()->click();
  });
  EXPECT_EQ(MessageBoxA(owner, "Continue ?", "Dalvo", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(messages_for(owner, {WM_USER + 50}).size(), 1u);
  DestroyWindow(owner);
}

// The real box opens at a size that fits its text, inside the screen's work area: a short text
// gives a small box, a long one wraps and a very long one is cut to the screen, never beyond it.
TEST_F(MessageBoxTest, RealBoxFitsItsTextAndTheScreen) {
  std::string paragraph;
  for (int word = 0; word < 120; ++word) paragraph += "column" + std::to_string(word) + " ";
  std::string lines;
  for (int line = 0; line < 200; ++line) lines += "Line " + std::to_string(line) + " of the script\n";
  struct tCase {
    const char* name;
    std::string text;
    int minWidth;  // wide enough to read, not a narrow column
    int maxWidth;
    int maxHeight;
  };
  const tCase cases[] = {{"short", "Save before closing?", 100, 400, 200},
                         {"long_paragraph", paragraph, 300, 100000, 100000},
                         {"many_lines", lines, 100, 100000, 100000}};
  RECT area{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  const QRect work(area.left, area.top, area.right - area.left, area.bottom - area.top);
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    QRect shown;
    QRect label;
    bool grabbed = false;
    const std::string file = std::string(WIN32_GRAB_FOLDER "/message_box_") + test.name + ".png";
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      shown = box->frameGeometry();
      if (auto* text = box->findChild<QLabel*>("qt_msgbox_label")) label = text->geometry();
      grabbed = box->grab().save(QString::fromStdString(file));
      box->defaultButton()->click();
    });
    EXPECT_EQ(MessageBoxA(nullptr, test.text.c_str(), "Dalvo", MB_OK), IDOK);
    ASSERT_TRUE(grabbed);
    EXPECT_TRUE(work.contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_GE(shown.width(), test.minWidth);
    EXPECT_LE(shown.width(), test.maxWidth);
    EXPECT_LE(shown.height(), test.maxHeight);
    EXPECT_GT(label.width(), 0);
  }
}

}  // namespace
