// Ctrl+F4 and Ctrl+F6 typed into a grid's cell editor of a browser window that is an MDI child
// of the frame. Such keys come to the editor straight from its own view, not through the message
// loop that takes them for the frame's children; they must still act as when typed on the grid:
// Ctrl+F4 closes the window, ending the pending edit as a close from the window's menu does, and
// Ctrl+F6 brings the next child forward. Another child is open beside the browser window, as the
// diagram window is in the program. A browser window of its own closes on Ctrl+F4 from its
// editor as well.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <string>

#include "browsers/composit_tf_browser.h"
#include "browsers/model_browser_windows.h"
#include "gui/browser/browser_field.h"
#include "gui/mdi.h"
#include "platform/win32/controls_private.h"
#include "platform/win32/test_seam.h"
#include "tests/browsers/tf_browser_fixture.h"

namespace browsers_test {
namespace editor_window_keys_test {
namespace {

class EditorWindowKeysTest : public TFBrowserTest {
 protected:
  void SetUp() override {
    TFBrowserTest::SetUp();
    if (HasFatalFailure()) return;
    frame.Reset(new tMDIAppView());
    view->frame = frame.Get();
    frame->SetArea(tRect{0, 0, 1000, 760});
    frame->Show();
    pump();
  }
  void TearDown() override {
    CloseView();
    if (other) {
      other->Kill();
      other.Reset(nullptr);
    }
    pump();
    frame->Kill();
    frame.Reset(nullptr);
    pump();
    TFBrowserTest::TearDown();
  }

  // The fields window of ORDERS as an MDI child of the frame (else a pop-up window of its own),
  // as the agents open it.
  void OpenChild(bool mdi = true) {
    CloseView();
    client = MakeOrdersClient();
    window = new tDalvoTFBrowserView("%s: Fields", client.Get(), agent.Get(), 0, mdi, 0);
    window->AddRef();
    window->LoadLayout(Layout("bentflds.brw").c_str(), false);
    window->Show();
    pump();
  }
  // Another child of the frame, as the diagram window always is beside a browser window.
  void OpenOther() {
    other.Reset(new tMView(frame.Get(), true));
    other->SetText("other");
    other->Show();
    pump();
  }
  // The cell editor of the field's NAME open with the focus, the text typed into it, not stored.
  tWindow* EditName(int32_t record, const char* text) {
    Focus(Grid());
    const int32_t name = client->FindField("NAME");
    EXPECT_GT(name, 0);
    if (name <= 0 || !OpenEditor(Grid(), record, name)) return nullptr;
    tBrowserField* kind = client->GetFieldDescription(name)->kind;
    tWindow* editor = kind->GetEditor();
    if (editor == nullptr) return nullptr;
    editor->SetFocus();
    kind->SetEditorText(text);
    pump();
    EXPECT_EQ(GetFocus(), editor->GetHandle());
    return editor;
  }
  // A key pressed and released with Ctrl held, as the user types it on the editor: the key
  // events go to the editor's own view, as the window system gives them. Ctrl is let go
  // afterwards through the input queue (the editor may be gone by then).
  void TypeCtrlKey(tWindow* editor, Qt::Key key) {
    QPointer<QWidget> target = win32::control_view(editor->GetHandle());
    ASSERT_NE(target, nullptr) << "the editor has no view of its own";
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(target, &press);
    pump();
    if (target) {
      QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
      QApplication::sendEvent(target, &release);
    }
    pump();
    win32_post_input(frame->GetHandle(), WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
    pump();
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000) << "Ctrl is still held";
  }
  // The NAME the model holds for the record, read through a new client.
  std::string StoredName(int32_t record) {
    tRef<tFieldsBrowserClient> fresh = MakeOrdersClient();
    return Cell(fresh.Get(), record, "NAME");
  }

  tRef<tMDIAppView> frame;
  tRef<tMView> other;
};

// The window closes either way, and the pending value fares as it does when the window menu's
// Close ends the edit: stored.
TEST_F(EditorWindowKeysTest, CtrlF4InTheCellEditorClosesTheWindowAsItsMenuDoes) {
  const struct {
    const char* how;
    const char* typed;
    bool byKey;  // Ctrl+F4 on the editor; else the window menu's Close
  } cases[] = {
      {"the window menu's Close", "BUYER_MENU", false},
      {"Ctrl+F4 in the editor", "BUYER_KEY", true},
  };
  OpenOther();
  OpenChild();
  const int32_t record = RecordOf("CUSTOMER");
  ASSERT_GT(record, 0);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.how);
    OpenChild();
    ASSERT_TRUE(window->IsMdiChild());
    const HWND handle = window->GetHandle();
    ASSERT_EQ(frame->GetActiveChild(), window);
    tWindow* editor = EditName(record, test.typed);
    ASSERT_NE(editor, nullptr);
    if (test.byKey) {
      TypeCtrlKey(editor, Qt::Key_F4);
    } else {
      SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      pump();
    }
    EXPECT_FALSE(IsWindow(handle)) << "the window is still open";
    EXPECT_EQ(frame->GetChildWindowCount(), 1) << "the other child went too";
    EXPECT_EQ(StoredName(record), test.typed);
  }
}

// A browser window of its own (the entity's browser is one) takes Ctrl+F4 from its editors
// itself: it closes, the pending value stored.
TEST_F(EditorWindowKeysTest, CtrlF4InTheCellEditorOfAPopUpClosesIt) {
  OpenOther();
  OpenChild(false);
  const int32_t record = RecordOf("CUSTOMER");
  ASSERT_GT(record, 0);
  const HWND handle = window->GetHandle();
  tWindow* editor = EditName(record, "BUYER_POP");
  ASSERT_NE(editor, nullptr);
  TypeCtrlKey(editor, Qt::Key_F4);
  EXPECT_FALSE(IsWindow(handle)) << "the window is still open";
  EXPECT_EQ(StoredName(record), "BUYER_POP");
}

// A model that closes first has its browser windows store their open editors, whose grid has
// lost the keyboard to the window the close came from: the typed name is stored; a name the
// field refuses is not, its message is shown and its editor stays open with the text.
TEST_F(EditorWindowKeysTest, AClosingModelStoresTheEditorOfAWindowWithoutTheFocus) {
  OpenOther();
  OpenChild(false);
  const int32_t record = RecordOf("CUSTOMER");
  ASSERT_GT(record, 0);
  tModelBrowserWindows windows;
  struct tCase {
    const char* typed;
    bool stored;
  };
  for (const tCase& test : {tCase{"1 BAD", false}, tCase{"BUYER_AWAY", true}}) {
    SCOPED_TRACE(test.typed);
    view->boxes.clear();
    if (!client->IsEditingField(Grid())) {
      ASSERT_NE(EditName(record, test.typed), nullptr);
    }
    client->GetFieldDescription(client->FindField("NAME"))->kind->SetEditorText(test.typed);
    other->SetFocus();
    pump();
    ASSERT_EQ(Composite()->GetActiveBrowser(), nullptr) << "the grid still has the keyboard";
    EXPECT_EQ(windows.StoreEdit(window), test.stored);
    EXPECT_EQ(StoredName(record), test.stored ? test.typed : "CUSTOMER");
    EXPECT_EQ(view->boxes.size(), test.stored ? 0u : 1u);
    EXPECT_EQ(client->IsEditingField(Grid()), !test.stored) << "a refused value keeps its editor";
  }
}

// Ctrl+F6 in the editor brings the frame's next child forward; the browser window stays open.
TEST_F(EditorWindowKeysTest, CtrlF6InTheCellEditorActivatesTheNextChild) {
  OpenOther();
  OpenChild();
  const int32_t record = RecordOf("CUSTOMER");
  ASSERT_GT(record, 0);
  ASSERT_EQ(frame->GetActiveChild(), window);
  tWindow* editor = EditName(record, "NEXT");
  ASSERT_NE(editor, nullptr);
  TypeCtrlKey(editor, Qt::Key_F6);
  EXPECT_TRUE(IsWindow(window->GetHandle()));
  EXPECT_EQ(frame->GetActiveChild(), other.Get()) << "the browser window is still the active child";
}

}  // namespace
}  // namespace editor_window_keys_test
}  // namespace browsers_test
