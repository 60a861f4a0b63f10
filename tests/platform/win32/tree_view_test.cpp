// Tree view: inserting and ordering items, reading and changing them, expansion and selection
// with their notifications and refusals, deletion, item rectangles and hit tests, the mouse and
// keys through the window procedure, custom drawing, drag images and destruction.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/common_controls_tree.h"
#include "platform/win32/controls_private.h"
#include "platform/win32/dialog_message.h"
#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace tree_view_test {

using namespace win32;

namespace {

// One WM_NOTIFY the parent heard, copied while its record was alive.
struct tHeard {
  UINT code;
  UINT action;
  HTREEITEM oldItem;
  HTREEITEM newItem;
  LPARAM newData;
  POINT point;
  DWORD drawStage;
  int level;
};

std::vector<tHeard> heard;
std::function<void(const NMHDR&)> on_notify;  // runs inside the notification when set
UINT refuse_code = 0;                         // the parent answers TRUE to this notification
LRESULT custom_draw_answer = 0;               // to the pre-paint stage
HFONT bold_font = nullptr;                    // selected into the DC of top-level items when set

LRESULT parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return DefWindowProcA(window, message, wParam, lParam);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  tHeard entry{header->code, 0, nullptr, nullptr, 0, {0, 0}, 0, -1};
  if (header->code == NM_CUSTOMDRAW) {
    const auto* draw = reinterpret_cast<const NMTVCUSTOMDRAW*>(lParam);
    entry.drawStage = draw->nmcd.dwDrawStage;
    entry.newItem = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
      heard.push_back(entry);
      return custom_draw_answer;
    }
    entry.level = draw->iLevel;
    heard.push_back(entry);
    if (bold_font != nullptr && draw->iLevel == 0) {
      SelectObject(draw->nmcd.hdc, bold_font);
      return CDRF_NEWFONT;
    }
    return CDRF_DODEFAULT;
  }
  if (header->code != NM_CLICK && header->code != NM_DBLCLK && header->code != NM_RCLICK &&
      header->code != NM_RETURN && header->code != NM_SETFOCUS && header->code != NM_KILLFOCUS &&
      header->code != TVN_KEYDOWN) {
    const auto* tree = reinterpret_cast<const NMTREEVIEWA*>(lParam);
    entry.action = tree->action;
    entry.oldItem = tree->itemOld.hItem;
    entry.newItem = tree->itemNew.hItem;
    entry.newData = tree->itemNew.lParam;
    entry.point = tree->ptDrag;
  }
  heard.push_back(entry);
  if (on_notify) on_notify(*header);
  return header->code == refuse_code ? TRUE : FALSE;
}

std::vector<UINT> codes(const std::vector<UINT>& keep) {
  std::vector<UINT> out;
  for (const tHeard& entry : heard)
    if (std::find(keep.begin(), keep.end(), entry.code) != keep.end()) out.push_back(entry.code);
  return out;
}

// A subclass that swallows left button presses while set.
WNDPROC tree_procedure = nullptr;
bool swallow_presses = false;
int presses_seen = 0;
LRESULT subclass_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    ++presses_seen;
    if (swallow_presses) return 0;
  }
  return CallWindowProcA(tree_procedure, window, message, wParam, lParam);
}

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    on_notify = nullptr;
    refuse_code = 0;
    custom_draw_answer = 0;
    bold_font = nullptr;
    parent_ = make_parent_window("TreeTestParent", parent_procedure, 300, 300);
    ASSERT_NE(parent_, nullptr);
    tree_ = CreateWindowExA(
        0, WC_TREEVIEWA, "",
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0,
        250, 250, parent_, reinterpret_cast<HMENU>(41), nullptr, nullptr);
    ASSERT_NE(tree_, nullptr);
  }
  void TearDown() override {
    ImageList_EndDrag();
    if (IsWindow(parent_)) DestroyWindow(parent_);
    for (HIMAGELIST list : lists_) ImageList_Destroy(list);
  }

  HTREEITEM add(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST, LPARAM data = 0) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  HTREEITEM next(HTREEITEM item, WPARAM relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  std::string text_of(HTREEITEM item, int bufferMax = 80) {
    std::string buffer(static_cast<size_t>(bufferMax), '\0');
    TVITEMA record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = buffer.data();
    record.cchTextMax = bufferMax;
    if (!SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record))) return "<none>";
    return buffer.c_str();
  }
  std::vector<std::string> children_of(HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM child = parent == nullptr ? next(nullptr, TVGN_ROOT) : next(parent, TVGN_CHILD);
         child != nullptr; child = next(child, TVGN_NEXT))
      texts.push_back(text_of(child));
    return texts;
  }
  UINT state_of(HTREEITEM item) {
    return static_cast<UINT>(SendMessageA(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFF));
  }
  BOOL expand(HTREEITEM item, UINT action) {
    return static_cast<BOOL>(SendMessageA(tree_, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
  }
  BOOL select(HTREEITEM item) {
    return static_cast<BOOL>(SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
  }
  bool item_rect(HTREEITEM item, bool textOnly, RECT& rect) {
    std::memcpy(&rect, &item, sizeof item);
    return SendMessageA(tree_, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect)) != 0;
  }
  HTREEITEM hit(int x, int y, UINT& flags) {
    TVHITTESTINFO test{{x, y}, 0, nullptr};
    const auto found =
        reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&test)));
    flags = test.flags;
    return found;
  }
  // A list of 16 x 16 images of solid colours.
  HIMAGELIST image_list(std::initializer_list<COLORREF> colours) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 4, 4);
    for (COLORREF colour : colours) {
      HDC dc = CreateCompatibleDC(nullptr);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
      HGDIOBJ previous = SelectObject(dc, bitmap);
      HBRUSH brush = CreateSolidBrush(colour);
      RECT all{0, 0, 16, 16};
      FillRect(dc, &all, brush);
      DeleteObject(brush);
      SelectObject(dc, previous);
      DeleteDC(dc);
      ImageList_Add(list, bitmap, nullptr);
      DeleteObject(bitmap);
    }
    lists_.push_back(list);
    return list;
  }
  void click(UINT message, const RECT& rect, WPARAM keys = MK_LBUTTON) {
    SendMessageA(tree_, message, keys,
                 MAKELPARAM(static_cast<WORD>(rect.left + 3), static_cast<WORD>(rect.top + 3)));
  }

  HWND parent_ = nullptr;
  HWND tree_ = nullptr;
  std::vector<HIMAGELIST> lists_;
};

TEST_F(TreeViewTest, InsertPlacesItemsAndNavigationFollowsThem) {
  const HTREEITEM root = add("Root");
  struct tCase {
    const char* text;
    HTREEITEM after;  // null: after the item "b"
  };
  const HTREEITEM b = add("b", root);
  const std::vector<tCase> cases = {{"d", TVI_LAST}, {"a", TVI_FIRST}, {"c", nullptr}, {"B2", TVI_SORT}};
  for (const tCase& test : cases)
    ASSERT_NE(add(test.text, root, test.after != nullptr ? test.after : b), nullptr);
  // "B2" sorts case-insensitively after "b" among a, b, c, d ("a" < "b" < "b2" < "c").
  EXPECT_EQ(children_of(root), (std::vector<std::string>{"a", "b", "B2", "c", "d"}));
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 6);
  const HTREEITEM a = next(root, TVGN_CHILD);
  EXPECT_EQ(next(a, TVGN_PARENT), root);
  EXPECT_EQ(next(a, TVGN_PREVIOUS), nullptr);
  EXPECT_EQ(next(next(a, TVGN_NEXT), TVGN_PREVIOUS), a);
  EXPECT_EQ(next(nullptr, TVGN_ROOT), root);
  EXPECT_EQ(next(root, TVGN_PARENT), nullptr);
  // Visible order skips the children of a collapsed item.
  EXPECT_EQ(next(root, TVGN_NEXTVISIBLE), nullptr);
  EXPECT_EQ(next(nullptr, TVGN_LASTVISIBLE), root);
  expand(root, TVE_EXPAND);
  EXPECT_EQ(next(root, TVGN_NEXTVISIBLE), a);
  EXPECT_EQ(text_of(next(nullptr, TVGN_LASTVISIBLE)), "d");
  // An unknown parent inserts nothing.
  EXPECT_EQ(add("x", reinterpret_cast<HTREEITEM>(0x1234)), nullptr);
  // Sorting the children afterwards.
  const HTREEITEM top = add("top");
  for (const char* text : {"pear", "Apple", "fig"}) add(text, top);
  const HTREEITEM pear = next(top, TVGN_CHILD);
  const HTREEITEM seed = add("seed", pear);
  const HTREEITEM pip = add("pip", seed);
  expand(top, TVE_EXPAND);
  expand(pear, TVE_EXPAND);
  expand(seed, TVE_EXPAND);
  EXPECT_TRUE(SendMessageA(tree_, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(top)));
  EXPECT_EQ(children_of(top), (std::vector<std::string>{"Apple", "fig", "pear"}));
  RECT rect{};
  EXPECT_TRUE(item_rect(pip, true, rect));  // still shown two levels below its moved ancestor
  EXPECT_EQ(next(next(top, TVGN_CHILD), TVGN_NEXTVISIBLE), next(next(top, TVGN_CHILD), TVGN_NEXT));
}

TEST_F(TreeViewTest, VisibleOrderRunsThroughExpandedBranchesOnly) {
  const HTREEITEM a = add("A");
  add("A1", a);
  const HTREEITEM a2 = add("A2", a);
  add("A2a", a2);
  const HTREEITEM b = add("B");
  const HTREEITEM b1 = add("B1", b);
  const HTREEITEM c = add("C");
  expand(a, TVE_EXPAND);
  expand(a2, TVE_EXPAND);
  std::vector<std::string> forward;
  for (HTREEITEM item = a; item != nullptr; item = next(item, TVGN_NEXTVISIBLE))
    forward.push_back(text_of(item));
  EXPECT_EQ(forward, (std::vector<std::string>{"A", "A1", "A2", "A2a", "B", "C"}));
  std::vector<std::string> backward;
  for (HTREEITEM item = c; item != nullptr; item = next(item, TVGN_PREVIOUSVISIBLE))
    backward.push_back(text_of(item));
  EXPECT_EQ(backward, (std::vector<std::string>{"C", "B", "A2a", "A2", "A1", "A"}));
  EXPECT_EQ(next(b1, TVGN_NEXTVISIBLE), nullptr);  // inside a collapsed item
  EXPECT_EQ(next(nullptr, TVGN_LASTVISIBLE), c);
}

TEST_F(TreeViewTest, ItemFieldsAreReadAndChanged) {
  const HTREEITEM item = add("Entities", TVI_ROOT, TVI_LAST, 77);
  TVITEMA change{};
  change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE | TVIF_TEXT;
  change.hItem = item;
  change.iImage = 3;
  change.iSelectedImage = 4;
  change.cChildren = 1;
  change.pszText = const_cast<LPSTR>("Tables");
  change.state = TVIS_BOLD | TVIS_SELECTED | TVIS_EXPANDED;
  change.stateMask = TVIS_BOLD | TVIS_SELECTED | TVIS_EXPANDED;
  ASSERT_TRUE(SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)));
  TVITEMA read{};
  read.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM | TVIF_STATE;
  read.hItem = item;
  read.stateMask = 0xFFFF;
  ASSERT_TRUE(SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.iImage, 3);
  EXPECT_EQ(read.iSelectedImage, 4);
  EXPECT_EQ(read.cChildren, 1);  // the button without children
  EXPECT_EQ(read.lParam, 77);
  // Selection and expansion change only through their own messages.
  EXPECT_EQ(read.state, TVIS_BOLD);
  EXPECT_EQ(text_of(item), "Tables");
  EXPECT_EQ(text_of(item, 4), "Tab");  // cut to the buffer with its NUL
  read.hItem = reinterpret_cast<HTREEITEM>(0x999);
  EXPECT_FALSE(SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(SendMessageA(tree_, CCM_SETVERSION, 5, 0), 0);
  EXPECT_EQ(SendMessageA(tree_, CCM_GETVERSION, 0, 0), 5);
}

TEST_F(TreeViewTest, ExpansionNotifiesAndMayBeRefused) {
  const HTREEITEM root = add("Root");
  const HTREEITEM child = add("child", root);
  const HTREEITEM leaf = add("leaf");
  // Nothing to expand: no children and no button.
  EXPECT_FALSE(expand(leaf, TVE_EXPAND));
  EXPECT_TRUE(heard.empty());

  refuse_code = TVN_ITEMEXPANDINGA;
  EXPECT_FALSE(expand(root, TVE_EXPAND));
  EXPECT_EQ(state_of(root) & TVIS_EXPANDED, 0u);
  refuse_code = 0;
  heard.clear();
  EXPECT_TRUE(expand(root, TVE_EXPAND));
  ASSERT_EQ(codes({TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}),
            (std::vector<UINT>{TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}));
  EXPECT_EQ(heard[0].action, TVE_EXPAND);
  EXPECT_EQ(heard[0].newItem, root);
  EXPECT_EQ(state_of(root) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);

  // Once expanded, the program's own expansions and collapses go without notifications...
  heard.clear();
  EXPECT_TRUE(expand(root, TVE_COLLAPSE));
  EXPECT_TRUE(expand(root, TVE_TOGGLE));
  EXPECT_TRUE(codes({TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}).empty());
  // ...the user's always notify (the Left key collapses the selected item).
  select(root);
  heard.clear();
  SendMessageA(tree_, WM_KEYDOWN, VK_LEFT, 0);
  ASSERT_EQ(codes({TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}).size(), 2u);
  EXPECT_EQ(heard.back().action, TVE_COLLAPSE);
  EXPECT_EQ(state_of(root) & TVIS_EXPANDED, 0u);

  // The parent may refuse a collapse as well.
  expand(root, TVE_EXPAND);
  refuse_code = TVN_ITEMEXPANDINGA;
  SendMessageA(tree_, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_NE(state_of(root) & TVIS_EXPANDED, 0u);
  refuse_code = 0;

  // A collapse with reset removes the children (each reported) and forgets the expansion.
  expand(root, TVE_EXPAND);
  heard.clear();
  EXPECT_TRUE(expand(root, TVE_COLLAPSE | TVE_COLLAPSERESET));
  EXPECT_EQ(codes({TVN_DELETEITEMA}), (std::vector<UINT>{TVN_DELETEITEMA}));
  EXPECT_EQ(next(root, TVGN_CHILD), nullptr);
  EXPECT_EQ(state_of(root) & TVIS_EXPANDEDONCE, 0u);
  (void)child;
}

TEST_F(TreeViewTest, BranchesFillWhenExpandingAndEmptyWhenCollapsed) {
  // The lazy branch: a button without children, filled by the expanding handler and emptied
  // after each collapse, as the model tree does.
  TVINSERTSTRUCTA insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
  insert.item.pszText = const_cast<LPSTR>("Entities");
  insert.item.cChildren = 1;
  const auto folder =
      reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  int fills = 0;
  on_notify = [&](const NMHDR& header) {
    const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
    if (header.code == TVN_ITEMEXPANDINGA && change.action == TVE_EXPAND) {
      ++fills;
      add("CUSTOMER", folder);
      add("ORDERS", folder);
    }
    if (header.code == TVN_ITEMEXPANDEDA && change.action == TVE_COLLAPSE)
      while (HTREEITEM child = next(folder, TVGN_CHILD))
        SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
  };
  ASSERT_TRUE(expand(folder, TVE_EXPAND));
  EXPECT_EQ(children_of(folder), (std::vector<std::string>{"CUSTOMER", "ORDERS"}));
  RECT rect{};
  EXPECT_TRUE(item_rect(next(folder, TVGN_CHILD), true, rect));  // shown
  select(folder);
  SendMessageA(tree_, WM_KEYDOWN, VK_LEFT, 0);  // the user collapses
  EXPECT_TRUE(children_of(folder).empty());
  SendMessageA(tree_, WM_KEYDOWN, VK_RIGHT, 0);  // and expands again: filled anew
  EXPECT_EQ(fills, 2);
  EXPECT_EQ(children_of(folder).size(), 2u);
  EXPECT_NE(state_of(folder) & TVIS_EXPANDED, 0u);

  // A parent that destroys the tree while it reports a selection leaves nothing behind.
  on_notify = [&](const NMHDR& header) {
    if (header.code == TVN_SELCHANGEDA) DestroyWindow(tree_);
  };
  select(next(folder, TVGN_CHILD));
  EXPECT_FALSE(IsWindow(tree_));
}

TEST_F(TreeViewTest, SelectionNotifiesMovesAndMayBeRefused) {
  const HTREEITEM root = add("Root");
  const HTREEITEM first = add("first", root);
  const HTREEITEM second = add("second", root);
  // Selecting a hidden child expands its parent first.
  ASSERT_TRUE(select(second));
  EXPECT_NE(state_of(root) & TVIS_EXPANDED, 0u);
  EXPECT_EQ(next(nullptr, TVGN_CARET), second);
  EXPECT_NE(state_of(second) & TVIS_SELECTED, 0u);
  ASSERT_EQ(codes({TVN_SELCHANGINGA, TVN_SELCHANGEDA}),
            (std::vector<UINT>{TVN_SELCHANGINGA, TVN_SELCHANGEDA}));
  EXPECT_EQ(heard.back().action, TVC_UNKNOWN);

  heard.clear();
  refuse_code = TVN_SELCHANGINGA;
  EXPECT_FALSE(select(first));
  EXPECT_EQ(next(nullptr, TVGN_CARET), second);
  refuse_code = 0;

  // Keys move it, reported as by keyboard, with the old and the new item.
  heard.clear();
  SendMessageA(tree_, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(next(nullptr, TVGN_CARET), first);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().code, TVN_SELCHANGEDA);
  EXPECT_EQ(heard.back().action, TVC_BYKEYBOARD);
  EXPECT_EQ(heard.back().oldItem, second);
  EXPECT_EQ(heard.back().newItem, first);
  SendMessageA(tree_, WM_KEYDOWN, VK_LEFT, 0);  // a child without children goes to its parent
  EXPECT_EQ(next(nullptr, TVGN_CARET), root);
  // A typed letter goes to the next item that begins with it, wrapping round.
  SendMessageA(tree_, WM_CHAR, 's', 0);
  EXPECT_EQ(next(nullptr, TVGN_CARET), second);
  SendMessageA(tree_, WM_CHAR, 'R', 0);
  EXPECT_EQ(next(nullptr, TVGN_CARET), root);
  SendMessageA(tree_, WM_CHAR, 'x', 0);
  EXPECT_EQ(next(nullptr, TVGN_CARET), root);
  // In a dialog the tree keeps its arrow keys.
  MSG down{tree_, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(parent_, &down));
  EXPECT_EQ(next(nullptr, TVGN_CARET), first);

  // Collapsing over the selection moves it to the collapsed item.
  select(second);
  expand(root, TVE_COLLAPSE);
  EXPECT_EQ(next(nullptr, TVGN_CARET), root);

  // Deleting the selection passes it on to the next sibling, else the previous, else the parent.
  expand(root, TVE_EXPAND);
  select(first);
  SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(next(nullptr, TVGN_CARET), second);
  SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(second));
  EXPECT_EQ(next(nullptr, TVGN_CARET), root);
  // Deleting everything reports each item and moves no selection on the way.
  add("other");
  add("grandchild", add("child", root));
  heard.clear();
  EXPECT_TRUE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(codes({TVN_DELETEITEMA}).size(), 4u);
  EXPECT_TRUE(codes({TVN_SELCHANGINGA, TVN_SELCHANGEDA}).empty());
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(next(nullptr, TVGN_CARET), nullptr);
}

TEST_F(TreeViewTest, ItemRectanglesAndHitTests) {
  SendMessageA(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(image_list({RGB(255, 0, 0)})));
  const HTREEITEM root = add("Root");
  const HTREEITEM child = add("A child", root);
  RECT text{};
  RECT row{};
  EXPECT_FALSE(item_rect(child, true, text));  // inside a collapsed item
  expand(root, TVE_EXPAND);
  ASSERT_TRUE(item_rect(child, true, text));
  ASSERT_TRUE(item_rect(child, false, row));
  EXPECT_EQ(row.left, 0);
  EXPECT_EQ(row.right, 250);
  EXPECT_EQ(row.top, text.top);
  EXPECT_EQ(row.bottom - row.top, SendMessageA(tree_, TVM_GETITEMHEIGHT, 0, 0));
  RECT rootText{};
  ASSERT_TRUE(item_rect(root, true, rootText));
  EXPECT_EQ(text.left - rootText.left, SendMessageA(tree_, TVM_GETINDENT, 0, 0));  // one level deeper
  EXPECT_GT(text.left, 16);                                                        // right of the image

  const int middle = (text.top + text.bottom) / 2;
  struct tCase {
    int x;
    int y;
    UINT flags;
    HTREEITEM item;
  };
  const std::vector<tCase> cases = {
      {text.left + 2, middle, TVHT_ONITEMLABEL, child},
      {text.right + 5, middle, TVHT_ONITEMRIGHT, child},
      {text.left - 8, middle, TVHT_ONITEMICON, child},
      {rootText.left - 16 - 5, (rootText.top + rootText.bottom) / 2, TVHT_ONITEMBUTTON, root},
      {text.left - 16 - 5, middle, TVHT_ONITEMINDENT, child},  // a child without children has no button
      {10, 240, TVHT_NOWHERE, nullptr},
      {10, 400, TVHT_BELOW, nullptr},
      {-3, middle, TVHT_TOLEFT, nullptr},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
    UINT flags = 0;
    EXPECT_EQ(hit(test.x, test.y, flags), test.item);
    EXPECT_EQ(flags, test.flags);
  }
  // Taller items move the rows.
  SendMessageA(tree_, TVM_SETITEMHEIGHT, 30, 0);
  ASSERT_TRUE(item_rect(child, true, text));
  EXPECT_EQ(text.top, 30);
  EXPECT_EQ(text.bottom - text.top, 30);
}

TEST_F(TreeViewTest, MouseReachesTheSubclassFirstThenSelectsClicksAndDrags) {
  const HTREEITEM root = add("Root");
  const HTREEITEM item = add("Dragged", TVI_ROOT, TVI_LAST, 5);
  RECT text{};
  ASSERT_TRUE(item_rect(item, true, text));
  tree_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_procedure)));
  swallow_presses = true;
  presses_seen = 0;
  click(WM_LBUTTONDOWN, text);
  EXPECT_EQ(presses_seen, 1);
  EXPECT_EQ(next(nullptr, TVGN_CARET), nullptr);
  swallow_presses = false;

  // A press and release on the label: selection by mouse, then a click.
  heard.clear();
  click(WM_LBUTTONDOWN, text);
  click(WM_LBUTTONUP, text, 0);
  EXPECT_EQ(next(nullptr, TVGN_CARET), item);
  EXPECT_EQ(codes({TVN_SELCHANGEDA, NM_CLICK, TVN_BEGINDRAGA}),
            (std::vector<UINT>{TVN_SELCHANGEDA, NM_CLICK}));
  EXPECT_EQ(heard[1].action, TVC_BYMOUSE);

  // Moving with the button down past the drag distance begins a drag, once; no click follows.
  heard.clear();
  click(WM_LBUTTONDOWN, text);
  SendMessageA(tree_, WM_MOUSEMOVE, MK_LBUTTON,
               MAKELPARAM(static_cast<WORD>(text.left + 3), static_cast<WORD>(text.top + 40)));
  SendMessageA(tree_, WM_MOUSEMOVE, MK_LBUTTON,
               MAKELPARAM(static_cast<WORD>(text.left + 3), static_cast<WORD>(text.top + 60)));
  click(WM_LBUTTONUP, text, 0);
  ASSERT_EQ(codes({TVN_BEGINDRAGA, NM_CLICK}), (std::vector<UINT>{TVN_BEGINDRAGA}));
  const tHeard& begin = heard[std::find_if(heard.begin(), heard.end(),
                                           [](const tHeard& entry) { return entry.code == TVN_BEGINDRAGA; }) -
                              heard.begin()];
  EXPECT_EQ(begin.newItem, item);
  EXPECT_EQ(begin.newData, 5);
  EXPECT_EQ(begin.point.x, text.left + 3);
  EXPECT_EQ(begin.point.y, text.top + 3);

  // A double click toggles an item with children, unless the parent answers it.
  add("child", root);
  RECT rootText{};
  ASSERT_TRUE(item_rect(root, true, rootText));
  click(WM_LBUTTONDBLCLK, rootText);
  EXPECT_NE(state_of(root) & TVIS_EXPANDED, 0u);
  refuse_code = NM_DBLCLK;
  click(WM_LBUTTONDBLCLK, rootText);
  EXPECT_NE(state_of(root) & TVIS_EXPANDED, 0u);
  refuse_code = 0;
  // A press on the button toggles without selecting.
  select(nullptr);
  RECT button = rootText;
  button.left -= 16;
  click(WM_LBUTTONDOWN, button);
  EXPECT_EQ(state_of(root) & TVIS_EXPANDED, 0u);
  EXPECT_EQ(next(nullptr, TVGN_CARET), nullptr);
}

TEST_F(TreeViewTest, WidgetMouseEventsArriveAsMessagesAndScrollingMovesTheFirstVisible) {
  std::vector<HTREEITEM> items;
  for (int index = 0; index < 40; ++index) items.push_back(add(("item " + std::to_string(index)).c_str()));
  EXPECT_EQ(next(nullptr, TVGN_FIRSTVISIBLE), items[0]);
  const int shown = static_cast<int>(SendMessageA(tree_, TVM_GETVISIBLECOUNT, 0, 0));
  EXPECT_EQ(shown, 250 / static_cast<int>(SendMessageA(tree_, TVM_GETITEMHEIGHT, 0, 0)));
  EXPECT_TRUE(SendMessageA(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[20])));
  EXPECT_EQ(next(nullptr, TVGN_FIRSTVISIBLE), items[20]);
  EXPECT_EQ(next(nullptr, TVGN_CARET), nullptr);  // scrolling selects nothing

  // A press on the widget reaches the tree as WM_LBUTTONDOWN at the item's place.
  RECT text{};
  ASSERT_TRUE(item_rect(items[21], true, text));
  auto* view = qobject_cast<QAbstractScrollArea*>(control_view(tree_));
  ASSERT_NE(view, nullptr);
  const QPointF local(text.left + 4, text.top + 4);
  const QPointF global = view->viewport()->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &press);
  QCoreApplication::sendEvent(view->viewport(), &release);
  pump_messages();
  EXPECT_EQ(next(nullptr, TVGN_CARET), items[21]);
  EXPECT_EQ(codes({NM_CLICK}).size(), 1u);
}

TEST_F(TreeViewTest, CustomDrawLetsTheParentChangeTheFontOfTopLevelItems) {
  const HTREEITEM root = add("Dictionary");
  const HTREEITEM child = add("Entities", root);
  expand(root, TVE_EXPAND);
  const auto paint = [this] {
    const std::string path = testing::TempDir() + "/tree_custom_draw.png";
    EXPECT_TRUE(win32_grab_window(parent_, path.c_str()));
    return QImage(QString::fromStdString(path));
  };
  // Without asking for item notifications, only the pre-paint stage is heard.
  paint();
  EXPECT_FALSE(codes({NM_CUSTOMDRAW}).empty());
  for (const tHeard& entry : heard) EXPECT_NE(entry.drawStage, CDDS_ITEMPREPAINT);
  const QImage plain = paint();

  heard.clear();
  custom_draw_answer = CDRF_NOTIFYITEMDRAW;
  LOGFONTA bold{};
  bold.lfHeight = -16;
  bold.lfWeight = FW_BOLD;
  std::strcpy(bold.lfFaceName, "MS Sans Serif");
  bold_font = CreateFontIndirectA(&bold);
  const QImage drawn = paint();
  std::vector<std::pair<HTREEITEM, int>> items;
  for (const tHeard& entry : heard)
    if (entry.drawStage == CDDS_ITEMPREPAINT) items.emplace_back(entry.newItem, entry.level);
  EXPECT_NE(std::find(items.begin(), items.end(), std::make_pair(root, 0)), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), std::make_pair(child, 1)), items.end());
  RECT rootText{};
  ASSERT_TRUE(item_rect(root, true, rootText));
  // The root's label is drawn in the parent's bold font: its pixels differ; the child's do not.
  const auto row_differs = [&](const RECT& rect) {
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        if (plain.pixel(x, y) != drawn.pixel(x, y)) return true;
    return false;
  };
  RECT childText{};
  ASSERT_TRUE(item_rect(child, true, childText));
  EXPECT_TRUE(row_differs(rootText));
  EXPECT_FALSE(row_differs(childText));
  DeleteObject(bold_font);
  bold_font = nullptr;
}

TEST_F(TreeViewTest, ButtonsAndLinesFollowTheStyles) {
  struct tCase {
    DWORD style;
    bool rootButton;   // the minus box left of the expanded root
    bool childButton;  // the plus box left of its collapsed child
    bool line;         // the dotted line from the child's sibling to its parent's line
  };
  const std::vector<tCase> cases = {
      {TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, true, true, true},
      {TVS_HASBUTTONS | TVS_HASLINES, false, true, true},
      {TVS_HASLINES | TVS_LINESATROOT, false, false, true},
      {TVS_HASBUTTONS | TVS_LINESATROOT, true, true, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.style);
    DestroyWindow(tree_);
    tree_ = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | test.style, 0, 0, 250, 250, parent_,
                            reinterpret_cast<HMENU>(41), nullptr, nullptr);
    const HTREEITEM root = add("Root");
    const HTREEITEM child = add("Child", root);
    add("Grandchild", child);
    const HTREEITEM sibling = add("Sibling", root);
    expand(root, TVE_EXPAND);
    const std::string path = testing::TempDir() + "/tree_lines.png";
    ASSERT_TRUE(win32_grab_window(parent_, path.c_str()));
    const QImage image(QString::fromStdString(path));
    const int indent = static_cast<int>(SendMessageA(tree_, TVM_GETINDENT, 0, 0));
    const auto centre_of_button = [&](HTREEITEM item) {
      RECT text{};
      EXPECT_TRUE(item_rect(item, true, text));
      return QPoint(text.left - indent + indent / 2, (text.top + text.bottom) / 2);  // no images: cell = text
    };
    const auto grey_below = [&](QPoint at, int level) {
      return image.valid(at) && qGray(image.pixel(at)) < level;
    };
    const auto dark = [&](QPoint at) { return grey_below(at, 64); };
    EXPECT_EQ(dark(centre_of_button(root)), test.rootButton);
    EXPECT_EQ(dark(centre_of_button(child)), test.childButton);
    // The sibling's own column: its horizontal line runs right of the centre.
    const QPoint siblingCentre = centre_of_button(sibling);
    const bool line = grey_below(siblingCentre + QPoint(3, 0), 200) ||
                      grey_below(siblingCentre + QPoint(4, 0), 200) ||
                      grey_below(siblingCentre + QPoint(5, 0), 200);
    EXPECT_EQ(line, test.line);
  }
}

TEST_F(TreeViewTest, DragImageFollowsTheHotSpot) {
  SendMessageA(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(image_list({RGB(0, 0, 255)})));
  const HTREEITEM item = add("Entity");
  auto drag = reinterpret_cast<HIMAGELIST>(
      SendMessageA(tree_, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
  ASSERT_NE(drag, nullptr);
  lists_.push_back(drag);
  EXPECT_EQ(ImageList_GetImageCount(drag), 1);
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(drag, &width, &height);
  EXPECT_GT(width, 16);  // the image and the text
  EXPECT_EQ(SendMessageA(tree_, TVM_CREATEDRAGIMAGE, 0, 0x4444), 0);

  EXPECT_FALSE(ImageList_DragMove(1, 1));  // no drag yet
  ASSERT_TRUE(ImageList_BeginDrag(drag, 0, 5, 8));
  RECT shown{};
  EXPECT_FALSE(win32_drag_image_shown(&shown));  // not entered yet
  ASSERT_TRUE(ImageList_DragEnter(nullptr, 100, 120));
  ASSERT_TRUE(win32_drag_image_shown(&shown));
  EXPECT_EQ(shown.left, 95);
  EXPECT_EQ(shown.top, 112);
  EXPECT_EQ(shown.right - shown.left, width);
  ImageList_DragMove(200, 50);
  ASSERT_TRUE(win32_drag_image_shown(&shown));
  EXPECT_EQ(shown.left, 195);
  EXPECT_EQ(shown.top, 42);
  ImageList_DragShowNolock(FALSE);
  EXPECT_FALSE(win32_drag_image_shown(nullptr));
  ImageList_DragShowNolock(TRUE);
  ImageList_DragLeave(nullptr);
  EXPECT_FALSE(win32_drag_image_shown(nullptr));
  ImageList_EndDrag();
  EXPECT_FALSE(ImageList_DragEnter(nullptr, 1, 1));
  EXPECT_FALSE(ImageList_BeginDrag(drag, 3, 0, 0));
}

TEST_F(TreeViewTest, DestroyingTheTreeReportsEveryItem) {
  const HTREEITEM root = add("Root", TVI_ROOT, TVI_LAST, 1);
  add("child", root, TVI_LAST, 2);
  select(root);
  heard.clear();
  DestroyWindow(tree_);
  EXPECT_EQ(codes({TVN_DELETEITEMA}).size(), 2u);
  EXPECT_TRUE(codes({TVN_SELCHANGINGA, TVN_SELCHANGEDA}).empty());
}

// Sibling order after insertions at every kind of place and removals at the first, a middle and
// the last place: stepping forward and back agrees with the order, and the widget shows the
// items in that order.
TEST_F(TreeViewTest, SiblingStepsFollowInsertionsAndRemovals) {
  const HTREEITEM root = add("Root");
  const HTREEITEM m = add("m", root);
  expand(root, TVE_EXPAND);
  const HTREEITEM other = add("other");  // not a sibling of root's children
  struct tStep {
    const char* text;
    HTREEITEM after;  // null: after the item "m"
    std::vector<std::string> order;
  };
  const std::vector<tStep> steps = {
      {"a", TVI_FIRST, {"a", "m"}},
      {"z", TVI_LAST, {"a", "m", "z"}},
      {"n", nullptr, {"a", "m", "n", "z"}},
      {"p", other, {"a", "m", "n", "z", "p"}},  // after an item of another level: last
      {"c", TVI_SORT, {"a", "c", "m", "n", "z", "p"}},
      {"0", TVI_FIRST, {"0", "a", "c", "m", "n", "z", "p"}},
  };
  for (const tStep& step : steps) {
    ASSERT_NE(add(step.text, root, step.after != nullptr ? step.after : m), nullptr) << step.text;
    EXPECT_EQ(children_of(root), step.order) << step.text;
  }
  const auto check_steps = [&](const std::vector<std::string>& expected) {
    std::vector<HTREEITEM> forward;
    for (HTREEITEM child = next(root, TVGN_CHILD); child != nullptr; child = next(child, TVGN_NEXT))
      forward.push_back(child);
    ASSERT_EQ(forward.size(), expected.size());
    std::vector<HTREEITEM> backward;
    for (HTREEITEM child = forward.empty() ? nullptr : forward.back(); child != nullptr;
         child = next(child, TVGN_PREVIOUS))
      backward.push_back(child);
    EXPECT_EQ(std::vector<HTREEITEM>(backward.rbegin(), backward.rend()), forward);
    int previousTop = -1;
    for (size_t index = 0; index < forward.size(); ++index) {
      EXPECT_EQ(text_of(forward[index]), expected[index]);
      RECT rect{};
      ASSERT_TRUE(item_rect(forward[index], false, rect)) << expected[index];
      EXPECT_GT(rect.top, previousTop) << expected[index];  // the widget's order too
      previousTop = rect.top;
    }
  };
  check_steps({"0", "a", "c", "m", "n", "z", "p"});
  struct tRemoval {
    const char* text;
    std::vector<std::string> order;
  };
  const std::vector<tRemoval> removals = {
      {"0", {"a", "c", "m", "n", "z", "p"}},  // first
      {"m", {"a", "c", "n", "z", "p"}},       // middle
      {"p", {"a", "c", "n", "z"}},            // last
  };
  for (const tRemoval& removal : removals) {
    HTREEITEM victim = nullptr;
    for (HTREEITEM child = next(root, TVGN_CHILD); child != nullptr; child = next(child, TVGN_NEXT))
      if (text_of(child) == removal.text) victim = child;
    ASSERT_NE(victim, nullptr) << removal.text;
    EXPECT_TRUE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(victim)));
    check_steps(removal.order);
  }
  // An item added after a removal takes the removed one's place in the steps.
  add("b", root, TVI_SORT);
  check_steps({"a", "b", "c", "n", "z"});
}

// A deleted selection passes to the next sibling, else the previous one, else the parent.
TEST_F(TreeViewTest, DeletedSelectionPassesToANeighbour) {
  const HTREEITEM root = add("Root");
  std::vector<HTREEITEM> children;
  for (const char* text : {"a", "b", "c", "d"}) children.push_back(add(text, root));
  struct tCase {
    size_t deleted;  // index into children
    const char* selected;
  };
  const std::vector<tCase> cases = {{1, "c"}, {3, "c"}, {0, "c"}, {2, "Root"}};  // middle, last, first, only
  for (const tCase& c : cases) {
    ASSERT_TRUE(select(children[c.deleted]));
    EXPECT_TRUE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(children[c.deleted])));
    EXPECT_EQ(text_of(next(nullptr, TVGN_CARET)), c.selected) << c.deleted;
  }
}

// Sorting after renames: one renamed item moves to its place (to the front, the end, or among
// equal texts where a stable sort puts it), several renamed items sort the whole level, and the
// widget shows the result with the moved item's branch still open.
TEST_F(TreeViewTest, SortingAfterRenamesMovesItemsWhereAStableSortPutsThem) {
  const HTREEITEM root = add("Root");
  auto rename = [&](HTREEITEM item, const char* text) {
    TVITEMA record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = const_cast<LPSTR>(text);
    return SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&record)) != 0;
  };
  std::map<std::string, HTREEITEM> items;
  for (const char* text : {"b", "d", "f", "h", "j"}) items[text] = add(text, root, TVI_SORT);
  const HTREEITEM leaf = add("leaf", items["f"]);
  expand(root, TVE_EXPAND);
  expand(items["f"], TVE_EXPAND);
  struct tCase {
    std::vector<std::pair<const char*, const char*>> renames;  // item (by its first text), new text
    std::vector<std::string> order;
  };
  const std::vector<tCase> cases = {
      {{{"f", "z"}}, {"b", "d", "h", "j", "z"}},              // to the end
      {{{"f", "A"}}, {"A", "b", "d", "h", "j"}},              // to the front
      {{{"f", "h"}}, {"b", "d", "h", "h", "j"}},              // among equals: stays before
      {{{"j", "D"}}, {"b", "d", "D", "h", "h"}},              // among equals: after
      {{{"b", "y"}, {"h", "0"}}, {"0", "d", "D", "h", "y"}},  // two: the whole level
      {{{"f", "h"}}, {"0", "d", "D", "h", "y"}},              // unchanged text
  };
  for (const tCase& c : cases) {
    for (const auto& [which, text] : c.renames) ASSERT_TRUE(rename(items[which], text));
    EXPECT_TRUE(SendMessageA(tree_, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(root)));
    EXPECT_EQ(children_of(root), c.order);
    int previousTop = -1;
    for (HTREEITEM child = next(root, TVGN_CHILD); child != nullptr; child = next(child, TVGN_NEXT)) {
      RECT rect{};
      ASSERT_TRUE(item_rect(child, false, rect));
      EXPECT_GT(rect.top, previousTop);
      previousTop = rect.top;
    }
    RECT leafRect{};
    EXPECT_TRUE(item_rect(leaf, false, leafRect));  // shown under its moved parent
  }
  EXPECT_EQ(next(items["f"], TVGN_NEXT), items["b"]);
  EXPECT_EQ(next(items["b"], TVGN_PREVIOUS), items["f"]);
  // A renamed item deleted before the sort leaves the level in order.
  ASSERT_TRUE(rename(items["b"], "0"));
  EXPECT_TRUE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items["b"])));
  EXPECT_TRUE(SendMessageA(tree_, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(root)));
  EXPECT_EQ(children_of(root), (std::vector<std::string>{"0", "d", "D", "h"}));
  // Items put out of order at the end of the level by plain insertion sort in.
  add("C", root, TVI_LAST);
  add("B", root, TVI_LAST);
  EXPECT_TRUE(SendMessageA(tree_, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(root)));
  EXPECT_EQ(children_of(root), (std::vector<std::string>{"0", "B", "C", "d", "D", "h"}));
}

}  // namespace

// A change made inside a closed branch is laid out when the branch opens (the change itself does
// not lay the tree out), and a change to a shown item is laid out before its place is asked.
TEST_F(TreeViewTest, ChangesInsideAClosedBranchShowWhenItOpens) {
  SendMessageA(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(image_list({RGB(255, 0, 0)})));
  const HTREEITEM root = add("Root");
  const HTREEITEM changed = add("A", root);
  auto change = [&](HTREEITEM item, const char* text, int children) {
    TVITEMA record{};
    record.mask = TVIF_TEXT | TVIF_CHILDREN;
    record.hItem = item;
    record.pszText = const_cast<LPSTR>(text);
    record.cChildren = children;
    return SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&record)) != 0;
  };
  ASSERT_TRUE(change(changed, "A much longer label", 1));
  expand(root, TVE_EXPAND);
  const HTREEITEM added = add("A much longer label", root);
  RECT changedText{};
  RECT addedText{};
  ASSERT_TRUE(item_rect(changed, true, changedText));
  ASSERT_TRUE(item_rect(added, true, addedText));
  EXPECT_EQ(changedText.right - changedText.left, addedText.right - addedText.left);
  UINT flags = 0;
  EXPECT_EQ(hit(changedText.left - 16 - 5, (changedText.top + changedText.bottom) / 2, flags), changed);
  EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMBUTTON));

  ASSERT_TRUE(change(changed, "A", 0));
  RECT narrow{};
  ASSERT_TRUE(item_rect(changed, true, narrow));
  EXPECT_LT(narrow.right - narrow.left, changedText.right - changedText.left);
  EXPECT_EQ(hit(narrow.left - 16 - 5, (narrow.top + narrow.bottom) / 2, flags), changed);
  EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMINDENT));
}

}  // namespace tree_view_test
