// Buttons and group boxes driven offscreen: clicks through the control, check states, radio
// groups, the default mark following the focus, Enter (as the keyboard gives it, too), and the
// group box's members and arrows.

#include "gui/button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "gui/edit.h"
#include "gui/event.h"
#include "gui/group_box.h"
#include "gui/key_stroke.h"
#include "platform/win32/controls.h"
#include "tests/gui/controls_support.h"

namespace button_test {

namespace {

// A check box or radio button that counts the BM_SETCHECK messages that reach its window.
template <class tBase>
class tCounting : public tBase {
 public:
  using tBase::tBase;
  int setChecks = 0;
  bool HandleEvent(tEvent* event) override {
    if (event->message == BM_SETCHECK) ++setChecks;
    return tBase::HandleEvent(event);
  }
};
using tCountingCheckBox = tCounting<tCheckBox>;
using tCountingRadio = tCounting<tRadioButton>;

// The user's click: the control's own click, reported to the dialog and reflected to the object.
void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
}

using ButtonTest = tDialogTest;

TEST_F(ButtonTest, CheckBoxTogglesBeforeItsHandlerOnlyWithAutoToggle) {
  struct tCase {
    bool autoToggle;
    std::vector<bool> seenByHandler;  // the state the handler sees at each of three clicks
  };
  const tCase cases[] = {{true, {true, false, true}}, {false, {false, false, false}}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.autoToggle);
    auto* box = new tCheckBox(tRect{10, 10, 120, 20}, dialog_.Get(), c.autoToggle);
    box->SetText("&Option");
    std::vector<bool> seen;
    recorder_->probe = [&](tClassX* sender) { seen.push_back(static_cast<tCheckBox*>(sender)->GetCheck()); };
    box->SetHandler(recorder_.Get(), make_handler(&tRecorder::OnFirst), 42);
    for (int n = 0; n < 3; ++n) click(box);
    EXPECT_EQ(seen, c.seenByHandler);
    ASSERT_EQ(recorder_->calls.size(), 3u);
    EXPECT_EQ(recorder_->calls[0].sender, box);
    EXPECT_EQ(recorder_->calls[0].value, 42);
    recorder_->calls.clear();
    box->Kill();
  }
}

TEST_F(ButtonTest, SettingTheStateItHasSendsNothing) {
  auto* box = new tCountingCheckBox(tRect{10, 10, 120, 20}, dialog_.Get(), true);
  box->SetCheck(false);
  EXPECT_EQ(box->setChecks, 0);
  box->SetCheck(true);
  box->SetCheck(true);
  EXPECT_EQ(box->setChecks, 1);
  EXPECT_TRUE(box->GetCheck());
  // A click without target or handler still toggles, and calls nothing.
  click(box);
  EXPECT_FALSE(box->GetCheck());
  box->SetHandler(nullptr, make_handler(&tRecorder::OnFirst), 0);
  click(box);
  EXPECT_TRUE(recorder_->calls.empty());
}

TEST_F(ButtonTest, RadioGroupsInAGroupBoxAndInABareParent) {
  for (bool inBox : {true, false}) {
    SCOPED_TRACE(inBox);
    tWindow* parent = dialog_.Get();
    tGroupBox* box = nullptr;
    if (inBox) {
      box = new tGroupBox(tRect{5, 5, 200, 120}, dialog_.Get());
      parent = box;
    }
    std::vector<tCountingRadio*> radios;
    std::vector<tRef<tCountingRadio>> held;  // to see them dead after their box went
    for (int n = 0; n < 3; ++n) {
      radios.push_back(new tCountingRadio(tRect{10, 15 + 25 * n, 150, 20}, parent));
      held.emplace_back(radios.back());
      radios.back()->SetHandler(recorder_.Get(), make_handler(&tRecorder::OnFirst), n);
    }
    // A radio button outside the box: never touched by the box's group.
    auto* outside = inBox ? new tCountingRadio(tRect{220, 10, 80, 20}, dialog_.Get()) : nullptr;
    if (outside) outside->SetCheck(true);
    click(radios[1]);
    EXPECT_FALSE(radios[0]->GetCheck());
    EXPECT_TRUE(radios[1]->GetCheck());
    EXPECT_FALSE(radios[2]->GetCheck());
    click(radios[2]);
    EXPECT_FALSE(radios[1]->GetCheck());
    EXPECT_TRUE(radios[2]->GetCheck());
    if (outside) {
      EXPECT_TRUE(outside->GetCheck());
    }
    // Clicking the checked one only calls its handler.
    for (auto* radio : radios) radio->setChecks = 0;
    click(radios[2]);
    for (auto* radio : radios) EXPECT_EQ(radio->setChecks, 0);
    ASSERT_EQ(recorder_->calls.size(), 3u);
    EXPECT_EQ(recorder_->calls[2].value, 2);
    recorder_->calls.clear();
    if (box) {
      EXPECT_EQ(box->GetMemberCount(), 3);
      box->Kill();  // its members go with it
      for (auto* radio : radios) EXPECT_TRUE(radio->IsDead());
      if (outside) {
        EXPECT_FALSE(outside->IsDead());
        outside->Kill();
      }
    } else {
      for (auto* radio : radios) radio->Kill();
    }
  }
}

TEST_F(ButtonTest, GroupBoxMembersLiveInItsParentRelativeToIt) {
  auto* box = new tGroupBox(tRect{100, 50, 200, 150}, dialog_.Get());
  auto* member = new tCheckBox(tRect{10, 20, 80, 20}, box, false);
  EXPECT_EQ(member->GetParent(), dialog_.Get());
  EXPECT_EQ(::GetParent(member->GetHandle()), dialog_->GetHandle());
  EXPECT_EQ(member->GetGroup(), box);
  EXPECT_TRUE(box->IsMember(member));
  const tRect area = member->GetAreaInParent();
  EXPECT_EQ(area.x, 110);
  EXPECT_EQ(area.y, 70);
  box->RemoveMember(member);
  EXPECT_FALSE(box->IsMember(member));
  box->RemoveMember(member);  // not a member: nothing
  EXPECT_EQ(box->GetMemberCount(), 0);
  // A group box without a parent takes nobody.
  tRef<tGroupBox> orphan(new tGroupBox(tRect{0, 0, 10, 10}, nullptr));
  orphan->AddMember(member);
  EXPECT_EQ(orphan->GetMemberCount(), 0);
  EXPECT_FALSE(box->TakeFocus(true));
}

TEST(GroupBoxTest, BoxAndMembersGoWithTheirDialog) {
  ensure_gui_started();
  tRef<tControlDialog> dialog(new tControlDialog());
  tRef<tGroupBox> box(new tGroupBox(tRect{10, 10, 200, 100}, dialog.Get()));
  tRef<tCheckBox> member(new tCheckBox(tRect{10, 20, 80, 20}, box.Get(), false));
  EXPECT_GT(box->RefCount(), 2);  // ours, the dialog's child list and the member's group
  dialog->Kill();
  pump_gui();
  // Nothing keeps the other alive: only the test's own references are left.
  EXPECT_EQ(box->GetMemberCount(), 0);
  EXPECT_EQ(member->GetGroup(), nullptr);
  EXPECT_EQ(box->RefCount(), 1);
  EXPECT_EQ(member->RefCount(), 1);
}

TEST_F(ButtonTest, ArrowsMoveAmongMembersSkippingUncheckedRadios) {
  dialog_->ShowActive();
  auto* box = new tGroupBox(tRect{5, 5, 240, 150}, dialog_.Get());
  auto* first = new tRadioButton(tRect{10, 15, 150, 20}, box);
  auto* second = new tRadioButton(tRect{10, 40, 150, 20}, box);
  auto* check = new tCheckBox(tRect{10, 65, 150, 20}, box, true);
  auto* stranger = new tCheckBox(tRect{10, 160, 150, 20}, dialog_.Get(), true);
  first->SetCheck(true);
  first->SetFocus();
  pump_gui();
  ASSERT_EQ(tGUI::Get().GetFocusWindow(), first);
  struct tStep {
    WPARAM key;
    tWindow* focusAfter;
  };
  const tStep steps[] = {
      {VK_DOWN, check}, {VK_DOWN, first}, {VK_UP, check}, {VK_RIGHT, first}, {VK_LEFT, check}};
  for (const tStep& step : steps) {
    SendMessageA(tGUI::Get().GetFocusWindow()->GetHandle(), WM_KEYDOWN, step.key, 0);
    pump_gui();
    EXPECT_EQ(tGUI::Get().GetFocusWindow(), step.focusAfter) << step.key;
  }
  EXPECT_NE(tGUI::Get().GetFocusWindow(), second);
  // The focus on a control that is no member: the box moves nothing.
  stranger->SetFocus();
  pump_gui();
  EXPECT_FALSE(box->FocusNextChild(stranger));
  EXPECT_FALSE(box->FocusPreviousChild(stranger));
  EXPECT_EQ(tGUI::Get().GetFocusWindow(), stranger);
}

TEST_F(ButtonTest, DefaultMarkFollowsTheFocusAndReturns) {
  dialog_->ShowActive();
  auto* ok = new tPushButton(tRect{10, 100, 80, 24}, dialog_.Get());
  auto* cancel = new tPushButton(tRect{100, 100, 80, 24}, dialog_.Get());
  auto* edit = new tEditLine(tRect{10, 10, 150, 22}, dialog_.Get());
  ok->SetDefault(true);
  EXPECT_EQ(button_kind(ok->GetHandle()), BS_DEFPUSHBUTTON);
  EXPECT_EQ(cancel->FindDefault(), ok);
  EXPECT_EQ(find_default_push_button(dialog_->GetHandle()), ok->GetHandle());
  EXPECT_TRUE(is_push_button_window(ok->GetHandle()));
  EXPECT_FALSE(is_push_button_window(edit->GetHandle()));
  struct tStep {
    tWindow* focus;
    DWORD okKind;
    DWORD cancelKind;
  };
  const tStep steps[] = {{cancel, BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
                         {ok, BS_DEFPUSHBUTTON, BS_PUSHBUTTON},
                         {cancel, BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
                         {edit, BS_DEFPUSHBUTTON, BS_PUSHBUTTON}};
  for (const tStep& step : steps) {
    step.focus->SetFocus();
    pump_gui();
    EXPECT_EQ(button_kind(ok->GetHandle()), step.okKind);
    EXPECT_EQ(button_kind(cancel->GetHandle()), step.cancelKind);
  }
  // Making another one the default makes the present one plain first.
  cancel->SetDefault(true);
  EXPECT_FALSE(ok->IsDefault());
  EXPECT_EQ(button_kind(ok->GetHandle()), BS_PUSHBUTTON);
  EXPECT_EQ(ok->FindDefault(), cancel);
}

TEST_F(ButtonTest, EnterClicksOnlyTheButtonWithTheDefaultStyle) {
  dialog_->ShowActive();
  auto* ok = new tPushButton(tRect{10, 100, 80, 24}, dialog_.Get());
  auto* other = new tPushButton(tRect{100, 100, 80, 24}, dialog_.Get());
  ok->SetText("OK");
  other->SetText("&Other");
  ok->SetDefault(true);
  ok->SetHandler(recorder_.Get(), make_handler(&tRecorder::OnFirst), 1);
  other->SetHandler(recorder_.Get(), make_handler(&tRecorder::OnFirst), 2);
  tEvent enter(WM_CHAR, 13, 0, other);
  const tKeyStroke key = enter.GetKeyStroke();
  EXPECT_FALSE(other->HandleMnemonic(key, &enter));  // plain style: not taken
  EXPECT_TRUE(recorder_->calls.empty());
  EXPECT_TRUE(ok->HandleMnemonic(key, &enter));
  ASSERT_EQ(recorder_->calls.size(), 1u);
  EXPECT_EQ(recorder_->calls[0].value, 1);
  // Its mnemonic clicks the other one; hidden or disabled it takes nothing.
  tEvent letter(WM_CHAR, 'o', 0, other);
  EXPECT_TRUE(other->HandleMnemonic(letter.GetKeyStroke(), &letter));
  other->Enable(false);
  EXPECT_FALSE(other->HandleMnemonic(letter.GetKeyStroke(), &letter));
  ASSERT_EQ(recorder_->calls.size(), 2u);
  EXPECT_EQ(recorder_->calls[1].value, 2);
  // Through the dialog: Enter typed in an edit reaches the default button.
  auto* edit = new tEditLine(tRect{10, 10, 150, 22}, dialog_.Get());
  edit->SetFocus();
  pump_gui();
  SendMessageA(edit->GetHandle(), WM_CHAR, 13, 0);
  ASSERT_EQ(recorder_->calls.size(), 3u);
  EXPECT_EQ(recorder_->calls[2].value, 1);
}

TEST_F(ButtonTest, MnemonicsAreCharactersCaseFolded) {
  auto* button = new tPushButton(tRect{10, 10, 100, 24}, dialog_.Get());
  struct tCase {
    const char* text;
    WPARAM typed;
    bool mnemonic;
  };
  const tCase cases[] = {
      {"&Open", 'o', true},           {"&Open", 'O', true},           {"Op&en", 'o', false},
      {"&&Open", 'o', false},         {"\xC3\x84&ndern", 'n', true},  {"&\xC3\x84ndern", 0xE4, true},
      {"&\xC3\x84ndern", 'A', false}, {"&\xC3\x84ndern", 0xC4, true}, {"Trailing&", '&', false},
  };
  for (const tCase& c : cases) {
    button->SetText(c.text);
    tEvent typed(WM_CHAR, c.typed, 0, button);
    EXPECT_EQ(button->IsMnemonicKey(&typed), c.mnemonic) << c.text << " " << c.typed;
  }
}

TEST_F(ButtonTest, ViewDeactivationRemembersTheDefaultButtonAndActivationRestoresIt) {
  dialog_->ShowActive();
  auto* ok = new tPushButton(tRect{10, 100, 80, 24}, dialog_.Get());
  ok->SetDefault(true);
  SendMessageA(dialog_->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(button_kind(ok->GetHandle()), BS_PUSHBUTTON);
  EXPECT_EQ(find_default_push_button(dialog_->GetHandle()), nullptr);
  SendMessageA(dialog_->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(button_kind(ok->GetHandle()), BS_DEFPUSHBUTTON);
}

// Enter as the keyboard gives it (a key press on the focused control's view, which makes a key
// down and a character) presses one button once: the focused push button, or the default one
// from an edit line, in a running dialog.
TEST(ButtonKeyboardTest, EnterPressesOneButtonOnce) {
  ensure_gui_started();
  struct tCase {
    const char* focused;
    std::vector<int32_t> clicks;
  };
  const tCase cases[] = {{"other button", {2}}, {"edit line", {1}}, {"default button", {1}}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.focused);
    tRef<tRecorder> recorder(new tRecorder());
    tRef<tControlDialog> dialog(new tControlDialog());
    auto* ok = new tPushButton(tRect{10, 100, 80, 24}, dialog.Get());
    auto* other = new tPushButton(tRect{100, 100, 80, 24}, dialog.Get());
    auto* edit = new tEditLine(tRect{10, 10, 150, 22}, dialog.Get());
    ok->SetText("OK");
    other->SetText("&Other");
    ok->SetDefault(true);
    ok->SetHandler(recorder.Get(), make_handler(&tRecorder::OnFirst), 1);
    other->SetHandler(recorder.Get(), make_handler(&tRecorder::OnFirst), 2);
    tWindow* focus = std::string(c.focused) == "other button" ? static_cast<tWindow*>(other)
                     : std::string(c.focused) == "edit line"  ? static_cast<tWindow*>(edit)
                                                              : static_cast<tWindow*>(ok);
    tModalScripts scripts({[&](tDialog& shown) {
      focus->SetFocus();
      pump_gui();
      QWidget* view = QApplication::focusWidget();
      ASSERT_NE(view, nullptr);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(view, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(view, &release);
      pump_gui();
      shown.Accept();
    }});
    dialog->Execute(false);
    std::vector<int32_t> clicks;
    for (const auto& call : recorder->calls) clicks.push_back(call.value);
    EXPECT_EQ(clicks, c.clicks);
    dialog->Kill();
  }
}

}  // namespace

}  // namespace button_test
