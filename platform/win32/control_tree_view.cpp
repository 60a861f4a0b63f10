// The "SysTreeView32" class: a tree of items in a QTreeWidget. Items, their states and the
// selection live in the record; the widget only shows them. Mouse and keys come to the window
// procedure as messages (the widget's own handling is off), so a subclass sees them first, and
// every change the user makes runs through the same code as the messages, with the same
// notifications to the parent.

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/text/text_case.h"
#include "platform/win32/common_controls_tree.h"
#include "platform/win32/controls_private.h"
#include "platform/win32/dialog_message.h"
#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

constexpr int kDefaultIndent = 19;
constexpr int kTextPadding = 2;  // on each side of the text in its rectangle
constexpr int kImageGap = 2;     // between the image and the text rectangle

struct tTreeItem;

// What a level (an item's children, or the roots) knows of its order, so that sorting a level of
// thousands after one rename moves that one item. sorted: the level, leaving out displaced, runs
// in the sorting order (texts compared without case); displaced: at most one item whose place
// has not been checked against that order since its text changed. Every insertion and text change
// checks the item against its neighbours; a second item out of place clears sorted, and the next
// sort of the level is a full one.
struct tLevelOrder {
  bool sorted = true;
  tTreeItem* displaced = nullptr;
};

// One item. children are in display order; view shows it while the item lives. position is the
// item's index among its siblings (its parent's children, or the roots), kept by every insertion,
// deletion and sort, so that stepping to a sibling never searches the level.
struct tTreeItem {
  HTREEITEM handle = nullptr;
  tTreeItem* parent = nullptr;
  size_t position = 0;
  std::vector<tTreeItem*> children;
  tLevelOrder order;  // of the children
  std::string text;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  int childrenFlag = 0;  // cChildren: non-zero shows a button without children
  LPARAM data = 0;
  QTreeWidgetItem* view = nullptr;
};

// One tree control. caret is the selected item (null when none); drop is the drop target
// highlight. Every item of items is reachable from roots; pointers stay valid until the item's
// deletion notification has been sent and the item removed.
struct tTree : tControl {
  QTreeWidget* tree = nullptr;
  std::unordered_map<HTREEITEM, std::unique_ptr<tTreeItem>> items;
  std::vector<tTreeItem*> roots;
  tLevelOrder rootOrder;
  tTreeItem* caret = nullptr;
  tTreeItem* drop = nullptr;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  int itemHeight = -1;  // -1: from the font and the images
  int indent = kDefaultIndent;
  COLORREF backColor = CLR_NONE;
  COLORREF textColor = CLR_NONE;
  int version = 0;
  LRESULT paintAnswer = CDRF_DODEFAULT;  // the parent's answer to the pre-paint stage
  // A left button press on an item that may become a drag.
  HTREEITEM pressed = nullptr;
  POINT pressPoint{0, 0};
  bool dragging = false;
  bool rightPressed = false;
  bool editOnRelease = false;  // the press was on the label of the item already selected
  HWND editor = nullptr;       // the open label edit
  HTREEITEM edited = nullptr;  // the item whose label it edits
  WNDPROC editorProcedure = nullptr;
};

HTREEITEM next_handle() {
  static uintptr_t next = 0x50010;
  next += 0x10;
  return reinterpret_cast<HTREEITEM>(next);
}

tTree* find_tree(HWND handle) {
  return static_cast<tTree*>(find_control(handle));
}
DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}
tTreeItem* item_of(tTree& tree, HTREEITEM handle) {
  auto found = tree.items.find(handle);
  return found == tree.items.end() ? nullptr : found->second.get();
}
std::vector<tTreeItem*>& siblings_of(tTree& tree, tTreeItem* parent) {
  return parent != nullptr ? parent->children : tree.roots;
}
// The positions of a level's items from the index on (to the end, or up to last), after the level
// changed there.
void renumber(std::vector<tTreeItem*>& level, size_t from, size_t last = SIZE_MAX) {
  for (size_t index = from; index < level.size() && index <= last; ++index) level[index]->position = index;
}
tLevelOrder& order_of(tTree& tree, tTreeItem* parent) {
  return parent != nullptr ? parent->order : tree.rootOrder;
}
bool sorts_before(const tTreeItem* a, const tTreeItem* b) {
  return text_compare_nocase(a->text, b->text) < 0;
}
// After the item came into its level or its text changed: whether the level is still in order.
void check_order(tTree& tree, tTreeItem* item) {
  tLevelOrder& order = order_of(tree, item->parent);
  if (!order.sorted || order.displaced == item) return;
  const std::vector<tTreeItem*>& level = siblings_of(tree, item->parent);
  const tTreeItem* before = nullptr;
  for (size_t index = item->position; index-- > 0 && before == nullptr;)
    if (level[index] != order.displaced) before = level[index];
  const tTreeItem* after = nullptr;
  for (size_t index = item->position + 1; index < level.size() && after == nullptr; ++index)
    if (level[index] != order.displaced) after = level[index];
  if ((before == nullptr || !sorts_before(item, before)) && (after == nullptr || !sorts_before(after, item)))
    return;
  if (order.displaced == nullptr) {
    order.displaced = item;
  } else {
    order.sorted = false;
    order.displaced = nullptr;
  }
}
bool expanded(const tTreeItem& item) {
  return (item.state & TVIS_EXPANDED) != 0;
}
bool has_button(const tTreeItem& item) {
  return !item.children.empty() || item.childrenFlag != 0;
}
int level_of(const tTreeItem& item) {
  int level = 0;
  for (const tTreeItem* up = item.parent; up != nullptr; up = up->parent) ++level;
  return level;
}
bool inside(const tTreeItem* item, const tTreeItem* ancestor) {
  for (; item != nullptr; item = item->parent)
    if (item == ancestor) return true;
  return false;
}
// Visible: every ancestor is expanded (scrolling does not matter).
bool visible(const tTreeItem& item) {
  for (const tTreeItem* up = item.parent; up != nullptr; up = up->parent)
    if (!expanded(*up)) return false;
  return true;
}

// Items in display order, only those whose parents are expanded.
void visible_items(const std::vector<tTreeItem*>& level, std::vector<tTreeItem*>& out) {
  for (tTreeItem* item : level) {
    out.push_back(item);
    if (expanded(*item)) visible_items(item->children, out);
  }
}

// The font texts are drawn and measured in.
HGDIOBJ tree_font(const tTree& tree) {
  return tree.font != nullptr ? static_cast<HGDIOBJ>(tree.font) : GetStockObject(SYSTEM_FONT);
}

SIZE text_size(const tTree& tree, const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, tree_font(tree));
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (size.cy == 0) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return size;
}

SIZE image_size(HIMAGELIST list) {
  int width = 0;
  int height = 0;
  if (list == nullptr || !ImageList_GetIconSize(list, &width, &height)) return {0, 0};
  return {width, height};
}

int item_height(const tTree& tree) {
  if (tree.itemHeight > 0) return tree.itemHeight;
  return std::max(
      {16, static_cast<int>(text_size(tree, "Ag").cy) + 3, static_cast<int>(image_size(tree.images).cy) + 1});
}

// Fills a record of the item for a notification.
TVITEMA describe(const tTreeItem* item) {
  TVITEMA record{};
  if (item == nullptr) return record;
  record.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  record.hItem = item->handle;
  record.state = item->state;
  record.stateMask = 0xFFFF;
  record.iImage = item->image;
  record.iSelectedImage = item->selectedImage;
  record.cChildren = has_button(*item) ? 1 : 0;
  record.lParam = item->data;
  return record;
}

LRESULT notify_tree(tTree& tree, UINT code, UINT action, const tTreeItem* oldItem, const tTreeItem* newItem,
                    POINT point = {0, 0}) {
  NMTREEVIEWA record{};
  record.action = action;
  record.itemOld = describe(oldItem);
  record.itemNew = describe(newItem);
  record.ptDrag = point;
  return notify_parent_nm(tree, code, record.hdr);
}

// Brings the widget's item in line with the record (texts, expansion, selection flags).
void show_item(tTree& tree, tTreeItem& item) {
  if (item.view == nullptr || tree.tree == nullptr) return;
  const QSignalBlocker block(tree.tree);
  item.view->setText(0, QString::fromStdString(item.text));
  item.view->setChildIndicatorPolicy(item.childrenFlag != 0
                                         ? QTreeWidgetItem::ShowIndicator
                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  if (item.view->isExpanded() != expanded(item)) item.view->setExpanded(expanded(item));
}

void show_branch(tTree& tree, tTreeItem& item) {
  show_item(tree, item);
  for (tTreeItem* child : item.children) show_branch(tree, *child);
}

void repaint(tTree& tree) {
  if (tree.tree != nullptr) tree.tree->viewport()->update();
}

// Where the widget shows the item, in client coordinates: the cell right of the indentation.
// Empty when the item is not visible.
QRect cell_of(tTree& tree, tTreeItem& item) {
  if (tree.tree == nullptr || item.view == nullptr || !visible(item)) return {};
  return tree.tree->visualItemRect(item.view);
}

// The text rectangle within a cell.
QRect text_rect(tTree& tree, const tTreeItem& item, const QRect& cell) {
  const SIZE imageSize = image_size(tree.images);
  const int left = cell.left() + (imageSize.cx > 0 ? imageSize.cx + kImageGap : 0);
  const int width = static_cast<int>(text_size(tree, item.text).cx) + 2 * kTextPadding;
  return {left, cell.top(), width, cell.height()};
}

bool select_item(tTree& tree, tTreeItem* item, UINT cause);
void delete_item(tTree& tree, HTREEITEM handle);

// Expands, collapses or toggles. Notifies the parent when the user asks (byUser) or the item has
// never been expanded, as the system's tree does; the parent may refuse (FALSE).
BOOL expand_item(tTree& tree, HTREEITEM handle, UINT action, bool byUser) {
  tTreeItem* item = item_of(tree, handle);
  if (item == nullptr) return FALSE;
  UINT code = action & TVE_TOGGLE;
  if (code == TVE_TOGGLE) code = expanded(*item) ? TVE_COLLAPSE : TVE_EXPAND;
  if (code == 0) return FALSE;
  const bool reset = (action & TVE_COLLAPSERESET) != 0 && code == TVE_COLLAPSE;
  if (code == TVE_EXPAND && expanded(*item)) return TRUE;
  if (code == TVE_EXPAND && !has_button(*item)) return FALSE;
  if (code == TVE_COLLAPSE && !expanded(*item) && !reset) return TRUE;
  const bool notify = byUser || !(item->state & TVIS_EXPANDEDONCE);
  const HWND window = tree.handle;
  if (notify && notify_tree(tree, TVN_ITEMEXPANDINGA, code, nullptr, item) != 0) return FALSE;
  // The parent may have deleted the item or destroyed the tree meanwhile.
  tTree* still = find_tree(window);
  if (still == nullptr || (item = item_of(*still, handle)) == nullptr) return FALSE;
  if (code == TVE_EXPAND) {
    item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    item->state &= ~TVIS_EXPANDED;
    if (inside(still->caret, item) && still->caret != item) select_item(*still, item, TVC_UNKNOWN);
    if ((still = find_tree(window)) == nullptr || (item = item_of(*still, handle)) == nullptr) return TRUE;
  }
  if (reset) {
    item->state &= ~TVIS_EXPANDEDONCE;
    // The widget closes the branch before its items go: items taken from an open branch of
    // thousands would make the view rework its shown rows for each.
    show_item(*still, *item);
    // A deletion handler may delete more, the item itself or the tree.
    while ((still = find_tree(window)) != nullptr && (item = item_of(*still, handle)) != nullptr &&
           !item->children.empty())
      delete_item(*still, item->children.back()->handle);
    if (still == nullptr || item == nullptr) return TRUE;
  }
  show_item(*still, *item);
  repaint(*still);
  if (notify) notify_tree(*still, TVN_ITEMEXPANDEDA, code, nullptr, item);
  return TRUE;
}

// Makes the item (or none) the selection. The parent may refuse (FALSE). Collapsed ancestors
// of the new selection are expanded first.
bool select_item(tTree& tree, tTreeItem* item, UINT cause) {
  if (item == tree.caret) return true;
  const HWND window = tree.handle;
  const HTREEITEM handle = item != nullptr ? item->handle : nullptr;
  if (item != nullptr) {
    std::vector<HTREEITEM> ancestors;
    for (tTreeItem* up = item->parent; up != nullptr; up = up->parent) ancestors.push_back(up->handle);
    for (auto up = ancestors.rbegin(); up != ancestors.rend(); ++up)
      expand_item(tree, *up, TVE_EXPAND, false);
  }
  tTree* still = find_tree(window);
  if (still == nullptr) return false;
  item = handle != nullptr ? item_of(*still, handle) : nullptr;
  if (handle != nullptr && item == nullptr) return false;
  if (notify_tree(*still, TVN_SELCHANGINGA, cause, still->caret, item) != 0) return false;
  if ((still = find_tree(window)) == nullptr) return false;
  item = handle != nullptr ? item_of(*still, handle) : nullptr;
  if (handle != nullptr && item == nullptr) return false;
  tTreeItem* previous = still->caret;
  if (previous != nullptr) previous->state &= ~TVIS_SELECTED;
  still->caret = item;
  if (item != nullptr) {
    item->state |= TVIS_SELECTED;
    if (still->tree != nullptr && item->view != nullptr) {
      const QSignalBlocker block(still->tree);
      still->tree->setCurrentItem(item->view);
      still->tree->scrollToItem(item->view);
    }
  }
  repaint(*still);
  // The old item's record still describes it as it was before the change.
  TVITEMA oldRecord = describe(previous);
  if (previous != nullptr) oldRecord.state |= TVIS_SELECTED;
  NMTREEVIEWA record{};
  record.action = cause;
  record.itemOld = oldRecord;
  record.itemNew = describe(item);
  notify_parent_nm(*still, TVN_SELCHANGEDA, record.hdr);
  return true;
}

LRESULT insert_item(tTree& tree, const TVINSERTSTRUCTA* insert) {
  if (insert == nullptr) return 0;
  tTreeItem* parent = nullptr;
  if (insert->hParent != nullptr && insert->hParent != TVI_ROOT) {
    parent = item_of(tree, insert->hParent);
    if (parent == nullptr) return 0;
  }
  auto record = std::make_unique<tTreeItem>();
  const TVITEMA& given = insert->item;
  record->handle = next_handle();
  record->parent = parent;
  if ((given.mask & TVIF_TEXT) && given.pszText != nullptr) record->text = given.pszText;
  if (given.mask & TVIF_IMAGE) record->image = given.iImage;
  if (given.mask & TVIF_SELECTEDIMAGE) record->selectedImage = given.iSelectedImage;
  if (given.mask & TVIF_PARAM) record->data = given.lParam;
  if (given.mask & TVIF_CHILDREN) record->childrenFlag = given.cChildren;
  if (given.mask & TVIF_STATE)
    record->state = given.state & given.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  std::vector<tTreeItem*>& siblings = siblings_of(tree, parent);
  size_t position = siblings.size();
  if (insert->hInsertAfter == TVI_FIRST) {
    position = 0;
  } else if (insert->hInsertAfter == TVI_SORT) {
    // Siblings that came in sorted stay sorted, so a binary search finds the place.
    const std::string& key = record->text;
    position = static_cast<size_t>(std::upper_bound(siblings.begin(), siblings.end(), key,
                                                    [](const std::string& text, const tTreeItem* other) {
                                                      return text_compare_nocase(text, other->text) < 0;
                                                    }) -
                                   siblings.begin());
  } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != TVI_ROOT) {
    // An item that is not a sibling (or no item) puts the new one last.
    const tTreeItem* after = item_of(tree, insert->hInsertAfter);
    if (after != nullptr && after->parent == parent) position = after->position + 1;
  }
  tTreeItem* item = record.get();
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), item);
  renumber(siblings, position);
  check_order(tree, item);
  tree.items[item->handle] = std::move(record);
  if (tree.tree != nullptr) {
    const QSignalBlocker block(tree.tree);
    item->view = new QTreeWidgetItem;
    item->view->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item->handle)));
    if (parent != nullptr && parent->view != nullptr)
      parent->view->insertChild(static_cast<int>(position), item->view);
    else
      tree.tree->insertTopLevelItem(static_cast<int>(position), item->view);
    show_item(tree, *item);
    if (parent != nullptr) show_item(tree, *parent);  // its button
  }
  return reinterpret_cast<LRESULT>(item->handle);
}

// Deletes the item and its children, children first, each with TVN_DELETEITEM before it goes.
// A deleted selection passes to the next sibling, else the previous one, else the parent.
void delete_item(tTree& tree, HTREEITEM handle) {
  const HWND window = tree.handle;
  tTreeItem* item = item_of(tree, handle);
  if (item == nullptr) return;
  while (!item->children.empty()) {
    delete_item(tree, item->children.back()->handle);
    if (find_tree(window) == nullptr || (item = item_of(tree, handle)) == nullptr) return;
  }
  if (tree.caret == item) {
    std::vector<tTreeItem*>& siblings = siblings_of(tree, item->parent);
    tTreeItem* next = nullptr;
    if (item->position + 1 < siblings.size())
      next = siblings[item->position + 1];
    else if (item->position > 0)
      next = siblings[item->position - 1];
    else
      next = item->parent;
    if (!select_item(tree, next, TVC_UNKNOWN)) tree.caret = nullptr;
    if (find_tree(window) == nullptr || (item = item_of(tree, handle)) == nullptr) return;
    if (tree.caret == item) tree.caret = nullptr;
  }
  notify_tree(tree, TVN_DELETEITEMA, 0, item, nullptr);
  if (find_tree(window) == nullptr || (item = item_of(tree, handle)) == nullptr) return;
  if (tree.drop == item) tree.drop = nullptr;
  if (tree.pressed == handle) tree.pressed = nullptr;
  std::vector<tTreeItem*>& siblings = siblings_of(tree, item->parent);
  const size_t position = item->position;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(position));
  renumber(siblings, position);
  if (tLevelOrder& order = order_of(tree, item->parent); order.displaced == item) order.displaced = nullptr;
  if (item->view != nullptr && tree.tree != nullptr) {
    const QSignalBlocker block(tree.tree);
    // Taken out at its known place first: a widget item deleted in its parent looks itself up
    // among the siblings, which emptying a level of thousands from its end makes quadratic.
    QTreeWidgetItem* holder = item->parent != nullptr ? item->parent->view : tree.tree->invisibleRootItem();
    const int at = static_cast<int>(position);
    if (holder != nullptr && at < holder->childCount() && holder->child(at) == item->view)
      holder->takeChild(at);
    delete item->view;
  }
  tTreeItem* parent = item->parent;
  tree.items.erase(handle);
  if (parent != nullptr) {
    if (parent->children.empty()) parent->state &= ~TVIS_EXPANDED;
    show_item(tree, *parent);
  }
  repaint(tree);
}

// Every item goes, without moving the selection from item to item on the way.
void delete_all(HWND handle) {
  if (tTree* tree = find_tree(handle)) {
    if (tree->caret != nullptr) tree->caret->state &= ~TVIS_SELECTED;
    tree->caret = nullptr;
  }
  while (tTree* tree = find_tree(handle)) {
    if (tree->roots.empty()) break;
    delete_item(*tree, tree->roots.back()->handle);
  }
}

tTreeItem* next_item(tTree& tree, tTreeItem* item, WPARAM relation) {
  switch (relation) {
    case TVGN_ROOT:
      return tree.roots.empty() ? nullptr : tree.roots.front();
    case TVGN_CARET:
      return tree.caret;
    case TVGN_DROPHILITE:
      return tree.drop;
    case TVGN_FIRSTVISIBLE: {
      if (tree.tree == nullptr) return tree.roots.empty() ? nullptr : tree.roots.front();
      QTreeWidgetItem* top = tree.tree->itemAt(1, 1);
      if (top == nullptr) return nullptr;
      return item_of(tree, reinterpret_cast<HTREEITEM>(top->data(0, Qt::UserRole).value<quintptr>()));
    }
    case TVGN_LASTVISIBLE: {
      std::vector<tTreeItem*> shown;
      visible_items(tree.roots, shown);
      return shown.empty() ? nullptr : shown.back();
    }
    default:
      break;
  }
  if (item == nullptr) return nullptr;
  switch (relation) {
    case TVGN_PARENT:
      return item->parent;
    case TVGN_CHILD:
      return item->children.empty() ? nullptr : item->children.front();
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      std::vector<tTreeItem*>& siblings = siblings_of(tree, item->parent);
      if (relation == TVGN_NEXT)
        return item->position + 1 < siblings.size() ? siblings[item->position + 1] : nullptr;
      return item->position > 0 ? siblings[item->position - 1] : nullptr;
    }
    case TVGN_NEXTVISIBLE: {
      // Walked through the structure, so that stepping through a large tree stays linear.
      if (!visible(*item)) return nullptr;
      if (expanded(*item) && !item->children.empty()) return item->children.front();
      for (tTreeItem* at = item; at != nullptr; at = at->parent)
        if (tTreeItem* sibling = next_item(tree, at, TVGN_NEXT)) return sibling;
      return nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
      if (!visible(*item)) return nullptr;
      tTreeItem* before = next_item(tree, item, TVGN_PREVIOUS);
      if (before == nullptr) return item->parent;
      while (expanded(*before) && !before->children.empty()) before = before->children.back();
      return before;
    }
    default:
      return nullptr;
  }
}

// TVM_HITTEST: which item and which part of it lie under a client point.
HTREEITEM hit_test(tTree& tree, POINT point, UINT& flags) {
  RECT client{};
  GetClientRect(tree.handle, &client);
  flags = 0;
  if (point.y < 0) flags |= TVHT_ABOVE;
  if (point.y >= client.bottom) flags |= TVHT_BELOW;
  if (point.x < 0) flags |= TVHT_TOLEFT;
  if (point.x >= client.right) flags |= TVHT_TORIGHT;
  if (flags != 0) return nullptr;
  std::vector<tTreeItem*> shown;
  visible_items(tree.roots, shown);
  for (tTreeItem* item : shown) {
    const QRect cell = cell_of(tree, *item);
    if (cell.isEmpty() || point.y < cell.top() || point.y > cell.bottom()) continue;
    const QRect text = text_rect(tree, *item, cell);
    const bool rooted = item->parent != nullptr || (style_of(tree.handle) & TVS_LINESATROOT);
    if (point.x >= text.left() && point.x <= text.right())
      flags = TVHT_ONITEMLABEL;
    else if (point.x > text.right())
      flags = TVHT_ONITEMRIGHT;
    else if (point.x >= cell.left())
      flags = TVHT_ONITEMICON;
    else if (point.x >= cell.left() - tree.indent && rooted && has_button(*item) &&
             (style_of(tree.handle) & TVS_HASBUTTONS))
      flags = TVHT_ONITEMBUTTON;
    else
      flags = TVHT_ONITEMINDENT;
    return item->handle;
  }
  flags = TVHT_NOWHERE;
  return nullptr;
}

// Draws one item: the parent may change colours and font at the item pre-paint stage, or draw
// the item itself (CDRF_SKIPDEFAULT).
void paint_item(tTree& tree, tTreeItem& item, QPainter& painter, const QRect& cell) {
  const HWND handle = tree.handle;
  RECT client{};
  GetClientRect(handle, &client);
  const int width = std::max(1, static_cast<int>(client.right) - cell.left());
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, cell.height());
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  HGDIOBJ previousFont = SelectObject(dc, tree_font(tree));
  const COLORREF back = tree.backColor != CLR_NONE ? tree.backColor : GetSysColor(COLOR_WINDOW);
  RECT area{0, 0, width, cell.height()};
  HBRUSH backBrush = CreateSolidBrush(back);
  FillRect(dc, &area, backBrush);
  DeleteObject(backBrush);
  const bool focused = GetFocus() == handle;
  const bool selected = tree.caret == &item && (focused || (style_of(handle) & TVS_SHOWSELALWAYS));
  const bool highlighted = selected || tree.drop == &item;
  NMTVCUSTOMDRAW draw{};
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = {0, 0, width, cell.height()};
  draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item.handle);
  draw.nmcd.uItemState =
      (tree.caret == &item ? CDIS_SELECTED : 0) | (focused && tree.caret == &item ? CDIS_FOCUS : 0);
  draw.nmcd.lItemlParam = item.data;
  draw.clrText = highlighted && focused       ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                 : tree.textColor != CLR_NONE ? tree.textColor
                                              : GetSysColor(COLOR_WINDOWTEXT);
  draw.clrTextBk =
      highlighted ? GetSysColor(focused || tree.drop == &item ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : back;
  draw.iLevel = level_of(item);
  LRESULT answer = CDRF_DODEFAULT;
  const HTREEITEM itemHandle = item.handle;
  if (tree.paintAnswer & CDRF_NOTIFYITEMDRAW) answer = notify_parent_nm(tree, NM_CUSTOMDRAW, draw.nmcd.hdr);
  tTree* still = find_tree(handle);
  tTreeItem* alive = still != nullptr ? item_of(*still, itemHandle) : nullptr;
  if (alive != nullptr && !(answer & CDRF_SKIPDEFAULT)) {
    const SIZE imageSize = image_size(still->images);
    if (still->images != nullptr) {
      const int index = still->caret == alive ? alive->selectedImage : alive->image;
      ImageList_Draw(still->images, index, dc, 0, (cell.height() - imageSize.cy) / 2, ILD_TRANSPARENT);
    }
    const QRect text = text_rect(*still, *alive, QRect(0, 0, cell.width(), cell.height()));
    // Measured in the font now selected: the parent may have chosen another one.
    SIZE drawn{0, 0};
    GetTextExtentPoint32A(dc, alive->text.c_str(), static_cast<int>(alive->text.size()), &drawn);
    RECT textArea{text.left(), 0,
                  text.left() + std::max(text.width(), static_cast<int>(drawn.cx) + 2 * kTextPadding),
                  cell.height()};
    if (highlighted) {
      HBRUSH brush = CreateSolidBrush(draw.clrTextBk);
      FillRect(dc, &textArea, brush);
      DeleteObject(brush);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, draw.clrText);
    RECT textInside = textArea;
    textInside.left += kTextPadding;
    DrawTextA(dc, alive->text.c_str(), static_cast<int>(alive->text.size()), &textInside,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (tGdiRef object = find_object(bitmap)) painter.drawImage(cell.topLeft(), object->image);
  SelectObject(dc, previousFont);
  SelectObject(dc, previousBitmap);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

class tItemDelegate : public QStyledItemDelegate {
 public:
  tItemDelegate(HWND handle, QObject* parent) : QStyledItemDelegate(parent), handle_(handle) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    tTree* tree = find_tree(handle_);
    if (tree == nullptr) return;
    tTreeItem* item = item_of(*tree, reinterpret_cast<HTREEITEM>(index.data(Qt::UserRole).value<quintptr>()));
    if (item != nullptr) paint_item(*tree, *item, *painter, option.rect);
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    tTree* tree = find_tree(handle_);
    if (tree == nullptr) return {0, 16};
    tTreeItem* item = item_of(*tree, reinterpret_cast<HTREEITEM>(index.data(Qt::UserRole).value<quintptr>()));
    const int text = item != nullptr ? static_cast<int>(text_size(*tree, item->text).cx) : 0;
    return {static_cast<int>(image_size(tree->images).cx) + kImageGap + text + 2 * kTextPadding,
            item_height(*tree)};
  }

 private:
  HWND handle_;
};

// The widget: asks the parent about custom drawing before each paint, and passes every mouse
// press, release, move and double click to the control's window as input messages.
class tTreeWidget : public QTreeWidget {
 public:
  explicit tTreeWidget(HWND handle) : handle_(handle) { viewport()->installEventFilter(this); }
  void ScheduleLayout() { scheduleDelayedItemsLayout(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (tTree* tree = find_tree(handle_)) {
      NMCUSTOMDRAW draw{};
      draw.dwDrawStage = CDDS_PREPAINT;
      GetClientRect(handle_, &draw.rc);
      tree->paintAnswer = notify_parent_nm(*tree, NM_CUSTOMDRAW, draw.hdr);
    }
    QTreeWidget::paintEvent(event);
  }

  // The indentation left of an item: dotted lines to its parent and siblings (TVS_HASLINES) and
  // a plus or minus box on items with children (TVS_HASBUTTONS), one column per level.
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
    tTree* tree = find_tree(handle_);
    if (tree == nullptr || rect.width() <= 0) return;
    tTreeItem* item = item_of(*tree, reinterpret_cast<HTREEITEM>(index.data(Qt::UserRole).value<quintptr>()));
    if (item == nullptr) return;
    const DWORD style = style_of(handle_);
    const COLORREF back = tree->backColor != CLR_NONE ? tree->backColor : GetSysColor(COLOR_WINDOW);
    painter->fillRect(rect, to_qcolor(back));
    std::vector<const tTreeItem*> chain;  // the item's column last
    for (const tTreeItem* up = item; up != nullptr; up = up->parent) chain.push_back(up);
    std::reverse(chain.begin(), chain.end());
    if (!(style & TVS_LINESATROOT)) chain.erase(chain.begin());
    const int indent = indentation();
    const int left = rect.right() + 1 - static_cast<int>(chain.size()) * indent;
    const int middleY = rect.top() + rect.height() / 2;
    const auto has_next = [tree](const tTreeItem* of) {
      const std::vector<tTreeItem*>& siblings = siblings_of(*tree, of->parent);
      return !siblings.empty() && siblings.back() != of;
    };
    painter->save();
    painter->setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    for (size_t column = 0; column < chain.size(); ++column) {
      const tTreeItem* at = chain[column];
      const int middleX = left + static_cast<int>(column) * indent + indent / 2;
      if (!(style & TVS_HASLINES)) continue;
      if (at != item) {
        if (has_next(at)) painter->drawLine(middleX, rect.top(), middleX, rect.bottom());
        continue;
      }
      const bool first = item->parent == nullptr && !tree->roots.empty() && tree->roots.front() == item;
      painter->drawLine(middleX, first ? middleY : rect.top(), middleX,
                        has_next(item) ? rect.bottom() : middleY);
      painter->drawLine(middleX, middleY, left + static_cast<int>(column + 1) * indent - 1, middleY);
    }
    if ((style & TVS_HASBUTTONS) && has_button(*item) && !chain.empty() && chain.back() == item) {
      const int middleX = left + static_cast<int>(chain.size() - 1) * indent + indent / 2;
      const QRect box(middleX - 4, middleY - 4, 8, 8);
      painter->setPen(QPen(QColor(128, 128, 128), 1));
      painter->fillRect(box, Qt::white);
      painter->drawRect(box);
      painter->setPen(QPen(QColor(0, 0, 0), 1));
      painter->drawLine(middleX - 2, middleY, middleX + 2, middleY);
      if (!(item->state & TVIS_EXPANDED)) painter->drawLine(middleX, middleY - 2, middleX, middleY + 2);
    }
    painter->restore();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != viewport()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto window = find_window(handle_);
        if (window == nullptr || window->widget == nullptr) return true;
        auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent copy(mouse->type(), window->widget->mapFromGlobal(mouse->globalPosition()),
                         mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(window->widget, &copy);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  HWND handle_;
};

void make_view(tTree& tree) {
  const HWND handle = tree.handle;
  const DWORD style = style_of(handle);
  auto* view = new tTreeWidget(handle);
  view->setHeaderHidden(true);
  view->setColumnCount(1);
  view->setFrameShape(QFrame::NoFrame);
  view->setUniformRowHeights(true);
  view->setIndentation(tree.indent);
  view->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
  view->setItemsExpandable(false);  // expansion is ours
  view->setExpandsOnDoubleClick(false);
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setFocusPolicy(Qt::StrongFocus);
  view->setItemDelegate(new tItemDelegate(handle, view));
  tree.tree = view;
  attach_view(tree, view);
}

bool set_item(tTree& tree, const TVITEMA* given) {
  if (given == nullptr) return false;
  tTreeItem* item = item_of(tree, given->hItem);
  if (item == nullptr) return false;
  const std::string text = item->text;
  const int image = item->image, selectedImage = item->selectedImage, childrenFlag = item->childrenFlag;
  const UINT state = item->state;
  if ((given->mask & TVIF_TEXT) && given->pszText != nullptr) item->text = given->pszText;
  if (given->mask & TVIF_IMAGE) item->image = given->iImage;
  if (given->mask & TVIF_SELECTEDIMAGE) item->selectedImage = given->iSelectedImage;
  if (given->mask & TVIF_PARAM) item->data = given->lParam;
  if (given->mask & TVIF_CHILDREN) item->childrenFlag = given->cChildren;
  if (given->mask & TVIF_STATE) {
    // Selection and expansion change only through their messages.
    const UINT mask = given->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    item->state = (item->state & ~mask) | (given->state & mask);
  }
  // Nothing shown changed, or the item sits under a closed branch (a branch lays out as it
  // opens): no layout, which over the whole tree per item would make filling a branch quadratic.
  if (item->text == text && item->image == image && item->selectedImage == selectedImage &&
      item->childrenFlag == childrenFlag && item->state == state)
    return true;
  if (item->text != text) check_order(tree, item);
  show_item(tree, *item);
  // The view lays out once before it next draws or answers where an item is, however many
  // items changed meanwhile: a layout per change would cost a walk of every shown item.
  if (tree.tree != nullptr && item->view != nullptr && visible(*item)) {
    static_cast<tTreeWidget*>(tree.tree)->ScheduleLayout();
    repaint(tree);
  }
  return true;
}

bool get_item(tTree& tree, TVITEMA* wanted) {
  if (wanted == nullptr) return false;
  tTreeItem* item = item_of(tree, wanted->hItem);
  if (item == nullptr) return false;
  if ((wanted->mask & TVIF_TEXT) && wanted->pszText != nullptr && wanted->cchTextMax > 0)
    copy_text(item->text, wanted->pszText, static_cast<size_t>(wanted->cchTextMax));
  if (wanted->mask & TVIF_IMAGE) wanted->iImage = item->image;
  if (wanted->mask & TVIF_SELECTEDIMAGE) wanted->iSelectedImage = item->selectedImage;
  if (wanted->mask & TVIF_PARAM) wanted->lParam = item->data;
  if (wanted->mask & TVIF_CHILDREN) wanted->cChildren = has_button(*item) ? 1 : 0;
  if (wanted->mask & TVIF_STATE) wanted->state = item->state & wanted->stateMask;
  return true;
}

// TVM_CREATEDRAGIMAGE: a one-image list of the item's image and text as shown.
HIMAGELIST make_drag_image(tTree& tree, tTreeItem& item) {
  const SIZE imageSize = image_size(tree.images);
  const SIZE textSize = text_size(tree, item.text);
  const int width =
      static_cast<int>(imageSize.cx) + kImageGap + static_cast<int>(textSize.cx) + 2 * kTextPadding;
  const int height = item_height(tree);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  HGDIOBJ previousFont = SelectObject(dc, tree_font(tree));
  RECT area{0, 0, width, height};
  FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
  if (tree.images != nullptr)
    ImageList_Draw(tree.images, item.image, dc, 0, (height - imageSize.cy) / 2, ILD_TRANSPARENT);
  RECT text{static_cast<LONG>(imageSize.cx) + kImageGap + kTextPadding, 0, width, height};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, previousFont);
  SelectObject(dc, previousBitmap);
  DeleteDC(dc);
  HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32, 1, 0);
  ImageList_Add(list, bitmap, nullptr);
  DeleteObject(bitmap);
  return list;
}

// ---- Label editing ----
// The edit is a child window of the tree over the item's text; its procedure is ours first, so
// Enter, Escape and the loss of the focus end the edit.

LRESULT label_edit_procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// Closes the open edit: the parent hears TVN_ENDLABELEDITA with the text (null when cancelled)
// and keeps it by answering TRUE.
void end_label_edit(HWND handle, bool keep) {
  tTree* tree = find_tree(handle);
  if (tree == nullptr || tree->editor == nullptr) return;
  const HWND editor = tree->editor;
  const HTREEITEM edited = tree->edited;
  tree->editor = nullptr;
  tree->edited = nullptr;
  std::string text(static_cast<size_t>(std::max(0, GetWindowTextLengthA(editor))) + 1, '\0');
  GetWindowTextA(editor, text.data(), static_cast<int>(text.size()));
  text.resize(std::strlen(text.c_str()));
  DestroyWindow(editor);
  tree = find_tree(handle);
  tTreeItem* item = tree != nullptr ? item_of(*tree, edited) : nullptr;
  if (item == nullptr) return;
  NMTVDISPINFOA record{};
  record.item = describe(item);
  record.item.pszText = keep ? text.data() : nullptr;
  record.item.cchTextMax = static_cast<int>(text.size());
  const LRESULT answer = notify_parent_nm(*tree, TVN_ENDLABELEDITA, record.hdr);
  tree = find_tree(handle);
  item = tree != nullptr ? item_of(*tree, edited) : nullptr;
  if (keep && answer != 0 && item != nullptr) {
    item->text = text;
    check_order(*tree, item);
    show_item(*tree, *item);
    repaint(*tree);
  }
}

// Opens the edit over the item's text unless the parent refuses (TVN_BEGINLABELEDITA TRUE).
HWND begin_label_edit(HWND handle, HTREEITEM wanted) {
  tTree* tree = find_tree(handle);
  if (tree == nullptr || !(style_of(handle) & TVS_EDITLABELS)) return nullptr;
  end_label_edit(handle, true);
  tree = find_tree(handle);
  tTreeItem* item = tree != nullptr ? item_of(*tree, wanted) : nullptr;
  if (item == nullptr || !visible(*item)) return nullptr;
  NMTVDISPINFOA record{};
  record.item = describe(item);
  if (notify_parent_nm(*tree, TVN_BEGINLABELEDITA, record.hdr) != 0) return nullptr;
  tree = find_tree(handle);
  item = tree != nullptr ? item_of(*tree, wanted) : nullptr;
  if (item == nullptr) return nullptr;
  const QRect text = text_rect(*tree, *item, cell_of(*tree, *item));
  const HWND editor = CreateWindowExA(
      0, "edit", item->text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, text.left(),
      text.top(), std::max(text.width() + 40, 60), text.height(), handle, nullptr, nullptr, nullptr);
  if (editor == nullptr) return nullptr;
  tree = find_tree(handle);
  if (tree == nullptr) return nullptr;
  tree->editor = editor;
  tree->edited = wanted;
  tree->editorProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&label_edit_procedure)));
  SendMessageA(editor, WM_SETFONT, reinterpret_cast<WPARAM>(tree->font), FALSE);
  SendMessageA(editor, EM_SETSEL, 0, -1);
  SetFocus(editor);
  return editor;
}

LRESULT label_edit_procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND handle = GetParent(edit);
  tTree* tree = find_tree(handle);
  const WNDPROC previous = tree != nullptr ? tree->editorProcedure : nullptr;
  const bool open = tree != nullptr && tree->editor == edit;
  if (open && message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    end_label_edit(handle, wParam == VK_RETURN);
    return 0;
  }
  if (message == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
  if (open && message == WM_KILLFOCUS) {
    const LRESULT result = previous ? CallWindowProcA(previous, edit, message, wParam, lParam) : 0;
    end_label_edit(handle, true);
    return result;
  }
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  return previous ? CallWindowProcA(previous, edit, message, wParam, lParam)
                  : DefWindowProcA(edit, message, wParam, lParam);
}

// The default handling of the mouse, after any subclass has seen the message.
void mouse_down(tTree& tree, POINT point, bool right) {
  const HWND handle = tree.handle;
  if (GetFocus() != handle) SetFocus(handle);
  tTree* still = find_tree(handle);
  if (still == nullptr) return;
  UINT flags = 0;
  const HTREEITEM hit = hit_test(*still, point, flags);
  if (right) {
    still->rightPressed = true;
    return;
  }
  if (hit != nullptr && (flags & TVHT_ONITEMBUTTON)) {
    expand_item(*still, hit, TVE_TOGGLE, true);
    return;
  }
  if (hit != nullptr && (flags & TVHT_ONITEM)) {
    still->pressed = hit;
    still->pressPoint = point;
    still->dragging = false;
    still->editOnRelease =
        (flags & TVHT_ONITEMLABEL) && still->caret != nullptr && still->caret->handle == hit;
    select_item(*still, item_of(*still, hit), TVC_BYMOUSE);
  }
}

void mouse_moved(tTree& tree, POINT point, WPARAM keys) {
  if (tree.pressed == nullptr || tree.dragging || !(keys & MK_LBUTTON)) return;
  if (std::abs(point.x - tree.pressPoint.x) < GetSystemMetrics(SM_CXDRAG) &&
      std::abs(point.y - tree.pressPoint.y) < GetSystemMetrics(SM_CYDRAG))
    return;
  tree.dragging = true;
  tTreeItem* item = item_of(tree, tree.pressed);
  if (item == nullptr || (style_of(tree.handle) & TVS_DISABLEDRAGDROP)) return;
  notify_tree(tree, TVN_BEGINDRAGA, 0, nullptr, item, tree.pressPoint);
}

void mouse_up(tTree& tree, bool right) {
  if (right) {
    if (!tree.rightPressed) return;
    tree.rightPressed = false;
    NMHDR header{};
    notify_parent_nm(tree, NM_RCLICK, header);
    return;
  }
  const bool click = tree.pressed != nullptr && !tree.dragging;
  const HTREEITEM pressed = tree.pressed;
  const bool edit = click && tree.editOnRelease;
  const HWND handle = tree.handle;
  tree.pressed = nullptr;
  tree.dragging = false;
  tree.editOnRelease = false;
  if (click) {
    NMHDR header{};
    notify_parent_nm(tree, NM_CLICK, header);
  }
  // A click on the label of the selected item edits it.
  if (edit) begin_label_edit(handle, pressed);
}

void double_click(tTree& tree, POINT point) {
  const HWND handle = tree.handle;
  NMHDR header{};
  if (notify_parent_nm(tree, NM_DBLCLK, header) != 0) return;
  tTree* still = find_tree(handle);
  if (still == nullptr) return;
  UINT flags = 0;
  const HTREEITEM hit = hit_test(*still, point, flags);
  if (hit != nullptr && (flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON)))
    expand_item(*still, hit, TVE_TOGGLE, true);
}

// The keys of the tree: moving the selection and expanding or collapsing it.
void key_down(tTree& tree, WPARAM key) {
  NMTVKEYDOWN record{};
  record.wVKey = static_cast<WORD>(key);
  const HWND handle = tree.handle;
  notify_parent_nm(tree, TVN_KEYDOWN, record.hdr);
  tTree* still = find_tree(handle);
  if (still == nullptr) return;
  tTreeItem* caret = still->caret;
  std::vector<tTreeItem*> shown;
  visible_items(still->roots, shown);
  if (shown.empty()) return;
  tTreeItem* target = nullptr;
  switch (key) {
    case VK_UP:
      target = caret != nullptr ? next_item(*still, caret, TVGN_PREVIOUSVISIBLE) : shown.front();
      break;
    case VK_DOWN:
      target = caret != nullptr ? next_item(*still, caret, TVGN_NEXTVISIBLE) : shown.front();
      break;
    case VK_HOME:
      target = shown.front();
      break;
    case VK_END:
      target = shown.back();
      break;
    case VK_LEFT:
      if (caret == nullptr) break;
      if (expanded(*caret))
        expand_item(*still, caret->handle, TVE_COLLAPSE, true);
      else
        target = caret->parent;
      break;
    case VK_RIGHT:
      if (caret == nullptr) break;
      if (!expanded(*caret))
        expand_item(*still, caret->handle, TVE_EXPAND, true);
      else if (!caret->children.empty())
        target = caret->children.front();
      break;
    case VK_RETURN: {
      NMHDR header{};
      notify_parent_nm(*still, NM_RETURN, header);
      return;
    }
    case VK_ADD:
    case VK_SUBTRACT:
      if (caret != nullptr)
        expand_item(*still, caret->handle, key == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE, true);
      break;
    default:
      break;
  }
  if (target != nullptr && (still = find_tree(handle)) != nullptr &&
      item_of(*still, target->handle) == target)
    select_item(*still, target, TVC_BYKEYBOARD);
}

// A typed character selects the next shown item whose text begins with it, wrapping round.
void type_ahead(tTree& tree, WPARAM character) {
  if (character < 0x20 || character == 0x7F) return;
  const char32_t typed = static_cast<char32_t>(character);
  const std::string prefix = QString::fromUcs4(&typed, 1).toStdString();
  std::vector<tTreeItem*> shown;
  visible_items(tree.roots, shown);
  if (shown.empty()) return;
  const auto at = std::find(shown.begin(), shown.end(), tree.caret);
  const size_t start = at == shown.end() ? 0 : static_cast<size_t>(at - shown.begin()) + 1;
  for (size_t step = 0; step < shown.size(); ++step) {
    tTreeItem* candidate = shown[(start + step) % shown.size()];
    if (text_compare_nocase(std::string_view(candidate->text).substr(0, prefix.size()), prefix) == 0) {
      select_item(tree, candidate, TVC_BYKEYBOARD);
      return;
    }
  }
}

// Sorts a level by text without case, stably (items of equal texts keep their order), and the
// levels below it when recursive. A level in order but for one displaced item moves only that
// item; a level in order is left as it is.
void sort_level(tTree& tree, tTreeItem* parent, bool recursive) {
  std::vector<tTreeItem*>& level = siblings_of(tree, parent);
  tLevelOrder& order = order_of(tree, parent);
  QTreeWidgetItem* holder = nullptr;
  if (tree.tree != nullptr) holder = parent != nullptr ? parent->view : tree.tree->invisibleRootItem();
  if (order.sorted && order.displaced != nullptr) {
    tTreeItem* moved = order.displaced;
    const size_t from = moved->position;
    level.erase(level.begin() + static_cast<std::ptrdiff_t>(from));
    // Where a stable sort puts it: after the texts before it, before the texts after it, and
    // among equal texts where it stood.
    const auto lower = std::lower_bound(level.begin(), level.end(), moved, sorts_before);
    const auto upper = std::upper_bound(lower, level.end(), moved, sorts_before);
    const size_t to = std::clamp(from, static_cast<size_t>(lower - level.begin()),
                                 static_cast<size_t>(upper - level.begin()));
    level.insert(level.begin() + static_cast<std::ptrdiff_t>(to), moved);
    renumber(level, std::min(from, to), std::max(from, to));
    if (holder != nullptr && moved->view != nullptr && to != from) {
      const QSignalBlocker block(tree.tree);
      holder->removeChild(moved->view);
      holder->insertChild(static_cast<int>(to), moved->view);
      show_branch(tree, *moved);  // a moved widget item forgets the expansion below it
    }
  } else if (!order.sorted) {
    std::stable_sort(level.begin(), level.end(), sorts_before);
    renumber(level, 0);
    if (holder != nullptr) {
      const QSignalBlocker block(tree.tree);
      holder->takeChildren();
      QList<QTreeWidgetItem*> views;
      views.reserve(static_cast<qsizetype>(level.size()));
      for (tTreeItem* child : level)
        if (child->view != nullptr) views.push_back(child->view);
      holder->addChildren(views);
      for (tTreeItem* child : level) show_branch(tree, *child);
    }
  }
  order = tLevelOrder{};
  if (recursive)
    for (tTreeItem* child : level) sort_level(tree, child, true);
}

POINT point_of(LPARAM lParam) {
  return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

LRESULT win32::treeview_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tTree* tree = find_tree(handle);
  if (tree == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tTree>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE:
      make_view(*tree);
      tree->creating = false;
      return 0;
    case TVM_INSERTITEMA:
      return insert_item(*tree, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam));
    case TVM_DELETEITEM: {
      const auto item = reinterpret_cast<HTREEITEM>(lParam);
      if (item == nullptr || item == TVI_ROOT) {
        delete_all(handle);
        return TRUE;
      }
      if (item_of(*tree, item) == nullptr) return FALSE;
      delete_item(*tree, item);
      return TRUE;
    }
    case TVM_EXPAND:
      return expand_item(*tree, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam), false);
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr) return FALSE;
      HTREEITEM wanted{};
      std::memcpy(&wanted, rect, sizeof wanted);
      tTreeItem* item = item_of(*tree, wanted);
      if (item == nullptr) return FALSE;
      const QRect cell = cell_of(*tree, *item);
      if (cell.isEmpty()) return FALSE;
      RECT client{};
      GetClientRect(handle, &client);
      const QRect area =
          wParam != 0 ? text_rect(*tree, *item, cell) : QRect(0, cell.top(), client.right, cell.height());
      *rect = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
      return TRUE;
    }
    case TVM_EDITLABELA:
      return reinterpret_cast<LRESULT>(begin_label_edit(handle, reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(tree->editor);
    case TVM_ENDEDITLABELNOW:
      end_label_edit(handle, wParam == 0);
      return TRUE;
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(tree->items.size());
    case TVM_GETINDENT:
      return tree->indent;
    case TVM_SETINDENT:
      tree->indent = std::max(static_cast<int>(wParam), 1);
      if (tree->tree != nullptr) tree->tree->setIndentation(tree->indent);
      return 0;
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? tree->stateImages : tree->images);
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? tree->stateImages : tree->images;
      HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      if (tree->tree != nullptr) {
        tree->tree->doItemsLayout();
        repaint(*tree);
      }
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>([&]() -> HTREEITEM {
        tTreeItem* found = next_item(*tree, item_of(*tree, reinterpret_cast<HTREEITEM>(lParam)), wParam);
        return found != nullptr ? found->handle : nullptr;
      }());
    case TVM_SELECTITEM: {
      const auto handleOf = reinterpret_cast<HTREEITEM>(lParam);
      tTreeItem* item = item_of(*tree, handleOf);
      if (handleOf != nullptr && item == nullptr) return FALSE;
      switch (wParam) {
        case TVGN_CARET:
          return select_item(*tree, item, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
          tree->drop = item;
          repaint(*tree);
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (item == nullptr) return FALSE;
          if (tree->tree != nullptr && item->view != nullptr && visible(*item))
            tree->tree->scrollToItem(item->view, QAbstractItemView::PositionAtTop);
          return TRUE;
        default:
          return FALSE;
      }
    }
    case TVM_GETITEMA:
      return get_item(*tree, reinterpret_cast<TVITEMA*>(lParam)) ? TRUE : FALSE;
    case TVM_SETITEMA:
      return set_item(*tree, reinterpret_cast<const TVITEMA*>(lParam)) ? TRUE : FALSE;
    case TVM_GETITEMSTATE: {
      tTreeItem* item = item_of(*tree, reinterpret_cast<HTREEITEM>(wParam));
      return item != nullptr ? static_cast<LRESULT>(item->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_GETVISIBLECOUNT: {
      RECT client{};
      GetClientRect(handle, &client);
      return client.bottom / std::max(1, item_height(*tree));
    }
    case TVM_HITTEST: {
      auto* test = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (test == nullptr) return 0;
      test->hItem = hit_test(*tree, test->pt, test->flags);
      return reinterpret_cast<LRESULT>(test->hItem);
    }
    case TVM_CREATEDRAGIMAGE: {
      tTreeItem* item = item_of(*tree, reinterpret_cast<HTREEITEM>(lParam));
      return item != nullptr ? reinterpret_cast<LRESULT>(make_drag_image(*tree, *item)) : 0;
    }
    case TVM_SORTCHILDREN: {
      const auto parentHandle = reinterpret_cast<HTREEITEM>(lParam);
      tTreeItem* parent = item_of(*tree, parentHandle);
      if (parentHandle != nullptr && parentHandle != TVI_ROOT && parent == nullptr) return FALSE;
      sort_level(*tree, parent, wParam != 0);
      if (tree->tree != nullptr && tree->caret != nullptr && tree->caret->view != nullptr) {
        const QSignalBlocker block(tree->tree);
        tree->tree->setCurrentItem(tree->caret->view);
      }
      repaint(*tree);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
      tTreeItem* item = item_of(*tree, reinterpret_cast<HTREEITEM>(lParam));
      if (item == nullptr) return FALSE;
      std::vector<HTREEITEM> ancestors;
      for (tTreeItem* up = item->parent; up != nullptr; up = up->parent) ancestors.push_back(up->handle);
      for (auto up = ancestors.rbegin(); up != ancestors.rend(); ++up)
        expand_item(*tree, *up, TVE_EXPAND, false);
      if (tTree* still = find_tree(handle); still &&
                                            (item = item_of(*still, reinterpret_cast<HTREEITEM>(lParam))) &&
                                            still->tree != nullptr && item->view != nullptr)
        still->tree->scrollToItem(item->view);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      const int previous = item_height(*tree);
      tree->itemHeight = static_cast<int>(static_cast<intptr_t>(wParam));
      if (tree->tree != nullptr) {
        tree->tree->doItemsLayout();
        repaint(*tree);
      }
      return previous;
    }
    case TVM_GETITEMHEIGHT:
      return item_height(*tree);
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
      COLORREF& slot = message == TVM_SETBKCOLOR ? tree->backColor : tree->textColor;
      const COLORREF previous = slot;
      slot = static_cast<COLORREF>(lParam);
      if (message == TVM_SETBKCOLOR && tree->tree != nullptr) {
        // Below the last item too.
        QPalette palette = tree->tree->palette();
        palette.setColor(QPalette::Base, to_qcolor(slot != CLR_NONE ? slot : GetSysColor(COLOR_WINDOW)));
        tree->tree->setPalette(palette);
      }
      repaint(*tree);
      return static_cast<LRESULT>(static_cast<int32_t>(previous));
    }
    case TVM_GETBKCOLOR:
      return static_cast<LRESULT>(static_cast<int32_t>(tree->backColor));
    case TVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(static_cast<int32_t>(tree->textColor));
    case CCM_SETVERSION: {
      const int previous = tree->version;
      tree->version = static_cast<int>(wParam);
      return previous;
    }
    case CCM_GETVERSION:
      return tree->version;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      mouse_down(*tree, point_of(lParam), message == WM_RBUTTONDOWN);
      return 0;
    case WM_MOUSEMOVE:
      mouse_moved(*tree, point_of(lParam), wParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      mouse_up(*tree, message == WM_RBUTTONUP);
      return 0;
    case WM_LBUTTONDBLCLK:
      double_click(*tree, point_of(lParam));
      return 0;
    case WM_KEYDOWN:
      key_down(*tree, wParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CHAR:
      type_ahead(*tree, wParam);
      return 0;
    case WM_KEYUP:
      return 0;
    case WM_SETFOCUS: {
      control_default(handle, message, wParam, lParam);
      NMHDR header{};
      if (tTree* still = find_tree(handle)) {
        repaint(*still);
        notify_parent_nm(*still, NM_SETFOCUS, header);
      }
      return 0;
    }
    case WM_KILLFOCUS: {
      NMHDR header{};
      repaint(*tree);
      notify_parent_nm(*tree, NM_KILLFOCUS, header);
      return 0;
    }
    case WM_SETFONT:
      control_default(handle, message, wParam, lParam);
      if (tTree* still = find_tree(handle); still && still->tree != nullptr) {
        still->tree->doItemsLayout();
        repaint(*still);
      }
      return 0;
    case WM_DESTROY:
      if (tree->editor != nullptr) {
        const HWND editor = tree->editor;
        tree->editor = nullptr;
        DestroyWindow(editor);
      }
      // Items go with their deletion notifications while the parent can still hear them.
      delete_all(handle);
      return control_default(handle, message, wParam, lParam);
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
