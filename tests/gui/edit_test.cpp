// Edit controls driven offscreen: the change handler, keys in a dialog, the selection (also past
// 65,535 characters), the caret, and focusing an edit line by program.

#include "gui/edit.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/button.h"
#include "gui/event.h"
#include "gui/text/message_box.h"
#include "platform/win32/controls.h"
#include "tests/gui/controls_support.h"

namespace edit_test {

namespace {

using EditTest = tDialogTest;

TEST_F(EditTest, ChangeHandlerRunsOncePerChangeAndNeverWithoutTarget) {
  auto* line = new tEditLine(tRect{10, 10, 200, 22}, dialog_.Get());
  std::vector<std::string> textsSeen;
  recorder_->probe = [&](tClassX* sender) {
    textsSeen.push_back(static_cast<tEdit*>(sender)->GetText().Str());
  };
  line->SetChangeHandler(recorder_.Get(), make_handler(&tRecorder::OnFirst), 7);
  line->SetFocus();
  pump_gui();
  for (char typed : std::string("ab"))
    SendMessageA(line->GetHandle(), WM_CHAR, static_cast<WPARAM>(typed), 0);
  ASSERT_EQ(recorder_->calls.size(), 2u);
  EXPECT_EQ(recorder_->calls[0].sender, line);
  EXPECT_EQ(recorder_->calls[0].value, 7);
  EXPECT_EQ(textsSeen, (std::vector<std::string>{"a", "ab"}));
  EXPECT_EQ(line->GetText().Str(), std::string("ab"));
  // A handler bound without target never runs, the text still changes.
  line->SetChangeHandler(nullptr, make_handler(&tRecorder::OnFirst), 7);
  SendMessageA(line->GetHandle(), WM_CHAR, 'c', 0);
  EXPECT_EQ(recorder_->calls.size(), 2u);
  EXPECT_EQ(line->GetText().Str(), std::string("abc"));
}

// A name typed or pasted past the edit's limit is cut there; with a notice the edit says so each
// time, without one it cuts without a word.
TEST_F(EditTest, TextCutAtTheLimitShowsTheNotice) {
  struct tCase {
    const char* notice;
    bool pasted;
    size_t boxes;
  };
  const tCase cases[] = {{"cut to 4", false, 1}, {"cut to 4", true, 1}, {"", true, 0}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.notice) + (test.pasted ? " pasted" : " typed"));
    auto* line = new tEditLine(tRect{10, 10, 200, 22}, dialog_.Get());
    line->SetLimit(4);
    line->SetLimitNotice(test.notice);
    tScriptedMessageBoxes boxes;
    if (test.pasted) {
      line->ReplaceSelection("ABCDEFGH");
    } else {
      for (char typed : std::string("ABCDE"))
        SendMessageA(line->GetHandle(), WM_CHAR, static_cast<WPARAM>(typed), 0);
    }
    EXPECT_EQ(line->GetText().Str(), std::string("ABCD"));
    ASSERT_EQ(boxes.Shown().size(), test.boxes);
    if (test.boxes > 0) {
      EXPECT_EQ(boxes.Shown()[0].text, test.notice);
    }
    line->Kill();
  }
}

TEST_F(EditTest, TabEnterAndEscInADialog) {
  auto* first = new tEditLine(tRect{10, 10, 200, 22}, dialog_.Get());
  auto* second = new tEditLine(tRect{10, 40, 200, 22}, dialog_.Get());
  auto* ok = new tPushButton(tRect{10, 100, 80, 24}, dialog_.Get());
  ok->SetDefault(true);
  ok->SetHandler(recorder_.Get(), make_handler(&tRecorder::OnFirst), 1);
  first->SetFocus();
  pump_gui();
  SendMessageA(first->GetHandle(), WM_CHAR, 9, 0);  // Tab: the next control
  pump_gui();
  EXPECT_EQ(tGUI::Get().GetFocusWindow(), second);
  EXPECT_EQ(first->GetTextLength(), 0);               // no tab character typed
  SendMessageA(second->GetHandle(), WM_CHAR, 13, 0);  // Enter: the default button
  ASSERT_EQ(recorder_->calls.size(), 1u);
  EXPECT_EQ(second->GetTextLength(), 0);
  SendMessageA(second->GetHandle(), WM_CHAR, 27, 0);  // Esc: the dialog closes
  pump_gui();
  EXPECT_TRUE(dialog_->IsDead());
}

TEST_F(EditTest, FocusingAnEditLineSelectsAllOnce) {
  auto* other = new tEditLine(tRect{10, 40, 200, 22}, dialog_.Get());
  auto* line = new tEditLine(tRect{10, 10, 200, 22}, dialog_.Get());
  line->SetText("selected text");
  other->SetFocus();
  pump_gui();
  line->SetFocus();
  pump_gui();
  int32_t start = -1;
  int32_t end = -1;
  line->GetSelection(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 13);
  line->SetSelection(2, 4);
  line->SetFocus();  // it has the focus: the selection stays
  line->GetSelection(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);
}

TEST_F(EditTest, CaretSelectionAndEditing) {
  auto* box = new tEditBox(tRect{10, 10, 240, 120}, dialog_.Get(), true, true);
  box->SetText("0123456789");
  struct tCase {
    int32_t start, end;
    int32_t caret;
    bool hasSelection;
  };
  const tCase cases[] = {{3, 7, -1, true}, {5, 5, 5, false}, {0, 0, 0, false}, {7, 3, -1, true}};
  for (const tCase& c : cases) {
    box->SetSelection(c.start, c.end);
    EXPECT_EQ(box->GetCaret(), c.caret) << c.start << "-" << c.end;
    EXPECT_EQ(box->HasSelection(), c.hasSelection);
  }
  box->SetSelection(2, 4);
  box->ReplaceSelection("xy");
  EXPECT_EQ(std::string(box->GetText().Str()), "01xy456789");
  EXPECT_TRUE(box->CanUndo());
  box->SetCaret(1);
  EXPECT_EQ(box->GetCaret(), 1);
  box->SelectAll();
  int32_t start = 0;
  int32_t end = 0;
  EXPECT_EQ(box->GetSelection(start, end), 10);
  box->SetReadOnly(true);
  EXPECT_TRUE(box->IsReadOnly());
  box->SetReadOnly(false);
  EXPECT_FALSE(box->IsReadOnly());
  EXPECT_EQ(box->GetFirstVisibleLine(), 1);
}

TEST_F(EditTest, SelectionPastTheSixteenBitRange) {
  // 70,000 characters: selection, caret and replacement land where they were asked for.
  auto* box = new tEditBox(tRect{10, 10, 240, 120}, dialog_.Get(), true, true);
  std::string text(70000, 'a');
  box->SetText(text.c_str());
  box->SetSelection(66000, 69000);
  int32_t start = 0;
  int32_t end = 0;
  box->GetSelection(start, end);
  EXPECT_EQ(start, 66000);
  EXPECT_EQ(end, 69000);
  box->SetCaret(68000);
  EXPECT_EQ(box->GetCaret(), 68000);
  box->ReplaceSelection("Z");
  const std::string after = box->GetText().Str();
  ASSERT_EQ(after.size(), 70001u);
  EXPECT_EQ(after[68000], 'Z');
}

}  // namespace

}  // namespace edit_test
