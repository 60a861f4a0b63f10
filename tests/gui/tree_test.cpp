// The tree control and the tree view: the item handlers on a receiver, refused collapses and
// expansions, lazily filled branches, drag images, double clicks, the images of open and closed
// items, the release of every item record, label editing, and the drawn tree.

#include "gui/tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/control_test_support.h"

namespace tree_test {

namespace {

int liveRecords = 0;

// An item record that counts how many exist.
class tCountedRecord : public tTreeItemCB {
 public:
  tCountedRecord(int32_t closed, int32_t open) : tTreeItemCB(closed, open) { ++liveRecords; }
  ~tCountedRecord() override { --liveRecords; }
};

// A view that is its own receiver and records the handler calls.
class tRecordingTreeView : public tTreeView {
 public:
  explicit tRecordingTreeView(tWindow* parent) : tTreeView(parent, {10, 10, 300, 220}, true, 0) {
    SetReceiver(this);
  }
  bool OnExpanding(HTREEITEM item, int32_t value, NMTREEVIEWA* notice) {
    calls.push_back("expanding " + std::to_string(value));
    EXPECT_NE(notice, nullptr);
    if (refuseExpansion) return true;
    for (int child = 1; child <= childrenToAdd; ++child)
      AddLastChild(("child " + std::to_string(child)).c_str(), item, 0, 0);
    return false;
  }
  bool OnDouble(HTREEITEM, int32_t value, NMTREEVIEWA* notice) {
    calls.push_back("double " + std::to_string(value));
    EXPECT_EQ(notice, nullptr);
    return true;
  }
  bool OnSelected(HTREEITEM, int32_t value, NMTREEVIEWA*) {
    calls.push_back("selected " + std::to_string(value));
    return true;
  }
  bool OnDeleted(HTREEITEM, int32_t value, NMTREEVIEWA*) {
    calls.push_back("deleted " + std::to_string(value));
    return false;
  }
  bool OnCollapsed(HTREEITEM, int32_t value, NMTREEVIEWA*) {
    calls.push_back("collapsed " + std::to_string(value));
    return false;
  }
  void Bind(HTREEITEM item, int32_t value) {
    SetItemHandlers(item, value, make_tree_handler(&tRecordingTreeView::OnExpanding),
                    make_tree_handler(&tRecordingTreeView::OnDouble),
                    make_tree_handler(&tRecordingTreeView::OnSelected),
                    make_tree_handler(&tRecordingTreeView::OnDeleted),
                    make_tree_handler(&tRecordingTreeView::OnCollapsed));
  }
  bool OnNotify(tWindow*, UINT_PTR, int32_t code, tEvent* event) override {
    auto* edit = reinterpret_cast<NMTVDISPINFOA*>(event->lParam);
    if (static_cast<UINT>(code) == TVN_BEGINLABELEDITA) {
      event->result = refuseEdit ? 1 : 0;
      return true;
    }
    if (static_cast<UINT>(code) == TVN_ENDLABELEDITA) {
      endedWith.push_back(edit->item.pszText ? edit->item.pszText : "(cancelled)");
      event->result = keepEdit ? 1 : 0;
      return true;
    }
    return false;
  }
  std::vector<std::string> calls;
  std::vector<std::string> endedWith;
  bool refuseExpansion = false;
  int childrenToAdd = 2;
  bool refuseEdit = false;
  bool keepEdit = true;

 protected:
  tTreeItemCB* NewItemRecord(int32_t closed, int32_t open) override {
    return new tCountedRecord(closed, open);
  }
};

class GuiTreeTest : public tHostedTest {
 protected:
  GuiTreeTest() : tHostedTest({40, 40, 400, 300}) {}
  void SetUp() override {
    liveRecords = 0;
    tHostedTest::SetUp();
    view_ = new tRecordingTreeView(host_);
    tree_ = view_->GetTree();
  }
  void TearDown() override {
    tHostedTest::TearDown();
    EXPECT_EQ(liveRecords, 0);
  }
  void Key(WPARAM key) {
    tree_->SetFocus();
    win32_post_input(tree_->GetHandle(), WM_KEYDOWN, key, 1);
    win32_post_input(tree_->GetHandle(), WM_KEYUP, key, 1);
    pump_gui();
  }
  bool Expanded(HTREEITEM item) { return (tree_->GetItemState(item) & TVIS_EXPANDED) != 0; }
  LPARAM Centre(HTREEITEM item) {
    tRect area;
    EXPECT_TRUE(tree_->GetItemTextArea(item, area));
    return MAKELPARAM(area.x + area.width / 2, area.y + area.height / 2);
  }
  tRecordingTreeView* view_ = nullptr;
  tTree* tree_ = nullptr;
};

TEST_F(GuiTreeTest, ExpandingAndCollapsingThroughTheHandlers) {
  HTREEITEM lazy = view_->AddRootItem("Dictionary", 3, 4);
  view_->Bind(lazy, 7);
  tree_->SetItemChildren(lazy, 1);  // a button before the branch is filled
  tree_->SelectItem(lazy, false);
  view_->calls.clear();

  // A refusing handler keeps the item collapsed and its image as it was.
  view_->refuseExpansion = true;
  Key(VK_ADD);
  EXPECT_FALSE(Expanded(lazy));
  EXPECT_EQ(tree_->GetItemImage(lazy), 3);
  EXPECT_EQ(view_->calls, std::vector<std::string>{"expanding 7"});

  // The handler fills the branch: expanded, open image.
  view_->refuseExpansion = false;
  Key(VK_ADD);
  EXPECT_TRUE(Expanded(lazy));
  EXPECT_EQ(tree_->GetItemImage(lazy), 4);
  EXPECT_NE(tree_->GetChild(lazy), nullptr);
  EXPECT_EQ(liveRecords, 3);

  // Collapsing: the collapsed handler, the children deleted (records released), the closed image;
  // the button stays as the owner set it, and the next expansion fills the branch again.
  view_->calls.clear();
  Key(VK_SUBTRACT);
  EXPECT_FALSE(Expanded(lazy));
  EXPECT_EQ(tree_->GetChild(lazy), nullptr);
  EXPECT_EQ(tree_->GetItemImage(lazy), 3);
  EXPECT_EQ(liveRecords, 1);
  EXPECT_EQ(view_->calls, std::vector<std::string>{"collapsed 7"});
  Key(VK_ADD);
  EXPECT_TRUE(Expanded(lazy));
  EXPECT_EQ(liveRecords, 3);

  // A collapse of an item that may not collapse is refused.
  view_->SetMayCollapse(lazy, false);
  Key(VK_SUBTRACT);
  EXPECT_TRUE(Expanded(lazy));
  EXPECT_EQ(liveRecords, 3);
}

TEST_F(GuiTreeTest, OpenImageZeroKeepsTheImageUnlessExpandedByTheView) {
  struct tCase {
    const char* name;
    bool throughView;
    int32_t imageAfter;
  };
  const tCase cases[] = {{"through the notification", false, 5}, {"through ExpandItem", true, 0}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    HTREEITEM item = view_->AddRootItem(test.name, 5, 0);
    view_->AddLastChild("leaf", item, 0, 0);
    if (test.throughView) {
      EXPECT_TRUE(view_->ExpandItem(item));
    } else {
      tree_->SelectItem(item, false);
      Key(VK_ADD);
    }
    EXPECT_TRUE(Expanded(item));
    EXPECT_EQ(tree_->GetItemImage(item), test.imageAfter);
  }
  // CollapseItem puts the closed image back.
  HTREEITEM first = tree_->GetChild(nullptr);
  EXPECT_TRUE(view_->CollapseItem(tree_->GetNext(first), false));
  EXPECT_EQ(tree_->GetItemImage(tree_->GetNext(first)), 5);
}

TEST_F(GuiTreeTest, DoubleClicksAndSelections) {
  HTREEITEM first = view_->AddRootItem("first", 0, 0);
  HTREEITEM second = view_->AddRootItem("second", 0, 0);
  view_->Bind(first, 1);
  view_->Bind(second, 2);
  view_->calls.clear();
  win32_post_input(tree_->GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, Centre(second));
  pump_gui();
  EXPECT_EQ(view_->calls, std::vector<std::string>{"double 2"});
  // Below the last item and left of the images: no item, no handler.
  view_->calls.clear();
  win32_post_input(tree_->GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(150, 200));
  pump_gui();
  EXPECT_TRUE(view_->calls.empty());
  // The image left of the text belongs to the item.
  tRect area;
  ASSERT_TRUE(tree_->GetItemTextArea(first, area));
  EXPECT_EQ(tree_->ItemAtPoint(area.x - 18, area.y), first);
  EXPECT_EQ(tree_->ItemAtPoint(area.x - 19, area.y), nullptr);

  tree_->SelectItem(first, false);
  EXPECT_EQ(view_->calls.back(), "selected 1");
  EXPECT_EQ(view_->GetItemUserValue(first), 1);
  EXPECT_EQ(view_->GetItemUserValue(nullptr), 0);
}

TEST_F(GuiTreeTest, OnlyItemsWithADragImageAreDragged) {
  HTREEITEM plain = view_->AddRootItem("plain", 0, 0);
  HTREEITEM movable = view_->AddRootItem("movable", 0, 0);
  HIMAGELIST image = tree_->CreateDragImage(movable);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(view_->SetItemDragImage(movable, image), tree_->GetItemData(movable));
  int32_t index = -1;
  EXPECT_EQ(view_->GetItemDragImage(movable, index), image);
  EXPECT_EQ(index, 0);

  auto press_and_move = [&](HTREEITEM item) {
    const LPARAM at = Centre(item);
    win32_post_input(tree_->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    win32_post_input(tree_->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(LOWORD(static_cast<DWORD>(at)) + 20, HIWORD(static_cast<DWORD>(at)) + 20));
    pump_gui();
  };
  press_and_move(plain);
  EXPECT_EQ(view_->GetDraggedItem(), nullptr);
  EXPECT_FALSE(win32_drag_image_shown(nullptr));
  win32_post_input(tree_->GetHandle(), WM_LBUTTONUP, 0, Centre(plain));
  pump_gui();

  press_and_move(movable);
  EXPECT_EQ(view_->GetDraggedItem(), movable);
  EXPECT_EQ(tree_->GetSelected(), movable);
  RECT shown{};
  ASSERT_TRUE(win32_drag_image_shown(&shown));
  // The drag image follows the mouse: its hot spot (5, 8) at the cursor.
  win32_post_input(view_->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 120));
  pump_gui();
  POINT cursor{100, 120};
  ClientToScreen(view_->GetHandle(), &cursor);
  ASSERT_TRUE(win32_drag_image_shown(&shown));
  EXPECT_EQ(shown.left, cursor.x - 5);
  EXPECT_EQ(shown.top, cursor.y - 8);
  win32_post_input(view_->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(100, 120));
  pump_gui();
  EXPECT_EQ(view_->GetDraggedItem(), nullptr);
  EXPECT_FALSE(win32_drag_image_shown(nullptr));
  ImageList_Destroy(image);
}

TEST_F(GuiTreeTest, EveryRecordGoesOnceWithItsDeletedHandler) {
  HTREEITEM root = view_->AddRootItem("root", 0, 0);
  view_->Bind(root, 1);
  for (int32_t value = 2; value <= 4; ++value) view_->Bind(view_->AddSortedChild("x", root, 0, 0), value);
  view_->Bind(view_->AddRootItem("other", 0, 0), 5);
  EXPECT_EQ(liveRecords, 5);
  tree_->DeleteItem(tree_->GetChild(root));
  EXPECT_EQ(liveRecords, 4);
  view_->calls.clear();
  tRef<tRecordingTreeView> keep(view_);  // the object outlives its window
  view_->Kill();
  EXPECT_EQ(liveRecords, 0);
  int deleted = 0;
  for (const std::string& call : view_->calls) deleted += call.rfind("deleted", 0) == 0 ? 1 : 0;
  EXPECT_EQ(deleted, 4);
}

TEST_F(GuiTreeTest, ItemTextsAreCutOnCharacterBoundaries) {
  const std::string text = std::string(79, 'a') + "\xC3\xA9" + "tail";  // é across byte 80
  HTREEITEM item = view_->AddRootItem(text.c_str(), 0, 0);
  EXPECT_EQ(std::string(tree_->GetItemText(item).Str()), std::string(79, 'a'));
  EXPECT_TRUE(tree_->GetItemText(nullptr).IsEmpty());
}

TEST_F(GuiTreeTest, LabelEditing) {
  HTREEITEM item = view_->AddRootItem("Customer", 0, 0);
  HWND tree = tree_->GetHandle();
  // A refused beginning opens nothing.
  view_->refuseEdit = true;
  EXPECT_EQ(SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)), 0);
  view_->refuseEdit = false;

  struct tCase {
    const char* name;
    WPARAM key;
    bool keep;
    const char* ended;
    const char* textAfter;
  };
  const tCase cases[] = {
      {"Enter, kept by the parent", VK_RETURN, true, "Client", "Client"},
      {"Enter, refused by the parent", VK_RETURN, false, "Buyer", "Client"},
      {"Escape cancels", VK_ESCAPE, true, "(cancelled)", "Client"},
  };
  const char* typed[] = {"Client", "Buyer", "Other"};
  for (size_t at = 0; at < std::size(cases); ++at) {
    const tCase& test = cases[at];
    SCOPED_TRACE(test.name);
    view_->keepEdit = test.keep;
    auto editor =
        reinterpret_cast<HWND>(SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0)), editor);
    SetWindowTextA(editor, typed[at]);
    win32_post_input(editor, WM_KEYDOWN, test.key, 1);
    pump_gui();
    EXPECT_EQ(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(view_->endedWith.back(), test.ended);
    EXPECT_EQ(std::string(tree_->GetItemText(item).Str()), test.textAfter);
  }
  // A click on the label of the item already selected opens the edit too.
  tree_->SelectItem(item, false);
  win32_post_input(tree, WM_LBUTTONDOWN, MK_LBUTTON, Centre(item));
  win32_post_input(tree, WM_LBUTTONUP, 0, Centre(item));
  pump_gui();
  EXPECT_NE(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0), 0);
  SendMessageA(tree, TVM_ENDEDITLABELNOW, TRUE, 0);
  EXPECT_EQ(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0), 0);
}

// A tree with images and lines, as drawn.
TEST_F(GuiTreeTest, DrawnTreeWithImagesAndLines) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(GUI_IMAGE_FIXTURE));
  HIMAGELIST images =
      ImageList_LoadImageA(tGUI::Get().GetResourceModule(), "TOOL_STRIP", 16, 0, 0xFF00FF, IMAGE_BITMAP, 0);
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));
  ASSERT_NE(images, nullptr);
  tree_->SetImageList(images, TVSIL_NORMAL);
  HTREEITEM dictionary = view_->AddRootItem("Dictionary", 0, 0);
  for (const char* name : {"CUSTOMER", "ORDERS", "PRODUCT"}) view_->AddLastChild(name, dictionary, 1, 1);
  HTREEITEM diagrams = view_->AddRootItem("Diagrams", 0, 0);
  view_->AddLastChild("Main", diagrams, 1, 1);
  view_->ExpandItem(dictionary);
  tree_->SetImageList(images, TVSIL_NORMAL);
  const QImage image = grab_window_image(view_->GetHandle(), "tree_with_images");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(300, 220));
  tRect rootText;
  tRect childText;
  ASSERT_TRUE(tree_->GetItemTextArea(dictionary, rootText));
  ASSERT_TRUE(tree_->GetItemTextArea(tree_->GetChild(dictionary), childText));
  EXPECT_GT(childText.x, rootText.x);  // indented
  // The red image of the roots and the blue one of the children, left of their texts.
  EXPECT_GT(count_colour(image, RGB(200, 0, 0), QRect(0, rootText.y - 1, rootText.x, rootText.height)), 40);
  EXPECT_GT(count_colour(image, RGB(0, 120, 200), QRect(0, childText.y - 1, childText.x, childText.height)),
            40);
  EXPECT_EQ(count_colour(image, 0xFF00FF), 0);
  // Texts in dark pixels, and the lines joining the items (left of the children's images).
  int dark = 0;
  for (int x = childText.x; x < childText.Right(); ++x)
    for (int y = childText.y; y < childText.Bottom(); ++y)
      dark += qGray(image.pixel(x + 1, y + 1)) < 100 ? 1 : 0;
  EXPECT_GT(dark, 20);
  int line = 0;
  for (int y = rootText.Bottom() + 1; y < childText.Bottom(); ++y)
    for (int x = 2; x < childText.x - 18; ++x) line += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
  EXPECT_GT(line, 3);
  tree_->SetImageList(nullptr, TVSIL_NORMAL);
  ImageList_Destroy(images);
}

}  // namespace

}  // namespace tree_test
