// Message boxes: answers from an installed script with the record of each exchange, and the
// real box, whose modal loop still serves the posted queue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

}  // namespace
