/*
 * Puts a tree control inside a view window that manages what its items do. tTree turns calls into
 * messages to the control; tTreeView holds one tTree and keeps a counted record for an item in the
 * item's data value, with its handlers, images and flags. Notices from the control arrive in the
 * view's HandleEvent, go through OnTreeNotify and reach the receiver's handlers through Call,
 * while tTree passes mouse presses and double clicks up to the view. A record's reference is given
 * up on the item's deletion notice or in Cleanup, whichever comes first, so overwriting the data
 * value elsewhere would lose it.
 */
#include "gui/tree.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "gui/event.h"
#include "gui/gui.h"
#include "platform/text/utf8.h"
#include "platform/win32/message.h"

namespace {

constexpr DWORD kDefaultViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
constexpr int32_t kImageMargin = 18;  // left of an item's text: its image
constexpr int kDragHotSpotX = 5;
constexpr int kDragHotSpotY = 8;

// The view lays its tree one pixel beyond its own area on each side, so that the outermost pixels
// are clipped: 0, 0, 200, 100 becomes -1, -1, 202, 102.
tRect grown_by_one(const tRect& area) {
  return {area.x - 1, area.y - 1, area.width + 2, area.height + 2};
}

// Every item below (and with) the given one, children first.
void collect_items(tTree* tree, HTREEITEM item, std::vector<HTREEITEM>& out) {
  // A null item starts at the roots and is itself left out. For a root A with children B and C the
  // order is B, C, A.
  for (HTREEITEM child = tree->GetChild(item); child; child = tree->GetNext(child))
    collect_items(tree, child, out);
  if (item) out.push_back(item);
}

}  // namespace

// ---- tTree ---------------------------------------------------------------------------------

tTree::tTree(const tRect& area, tWindow* parent, bool editLabels) : tWindow(parent) {
  DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  if (editLabels) style |= TVS_EDITLABELS;
  tGUI::Get().CreateWindow(this, WC_TREEVIEWA, style, area, 0);
  SendMessageA(GetHandle(), CCM_SETVERSION, 5, 0);
}

bool tTree::OnMouseDown(tEvent* event) {
  auto* view = dynamic_cast<tTreeView*>(GetParent());
  return view ? view->OnItemMouseDown(event) : false;
}

bool tTree::OnDoubleClick(tEvent* event) {
  auto* view = dynamic_cast<tTreeView*>(GetParent());
  return view ? view->OnItemDoubleClick(event) : false;
}

// An image number of 0 means none given, and its field stays out of the mask. Image 3 with
// selected image 0 shows 3 in both states; 3 and 4 show 4 while selected. The record pointer is
// stored without being counted, which is up to the caller.
HTREEITEM tTree::InsertItem(tTreeItemCB* record, const tStr& text, HTREEITEM parent, HTREEITEM insertAfter,
                            int32_t image, int32_t selectedImage) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = insertAfter;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = const_cast<char*>(text.Str());
  insert.item.lParam = reinterpret_cast<LPARAM>(record);
  if (image != 0) {
    insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.iImage = insert.item.iSelectedImage = image;
  }
  if (selectedImage != 0) {
    insert.item.mask |= TVIF_SELECTEDIMAGE;
    insert.item.iSelectedImage = selectedImage;
  }
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(GetHandle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void tTree::SetImageList(HIMAGELIST list, WPARAM kind) {
  SendMessageA(GetHandle(), TVM_SETIMAGELIST, kind, reinterpret_cast<LPARAM>(list));
}

tTreeItemCB* tTree::GetItemData(HTREEITEM item) {
  TVITEMA record{};
  record.mask = TVIF_PARAM | TVIF_HANDLE;
  record.hItem = item;
  if (!item || !SendMessageA(GetHandle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record))) return nullptr;
  return reinterpret_cast<tTreeItemCB*>(record.lParam);
}

bool tTree::ChangeItem(HTREEITEM item, UINT mask, TVITEMA& change) {
  change.mask = mask | TVIF_HANDLE;
  change.hItem = item;
  return SendMessageA(GetHandle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)) != 0;
}

bool tTree::SetItemData(HTREEITEM item, tTreeItemCB* record) {
  TVITEMA change{};
  change.lParam = reinterpret_cast<LPARAM>(record);
  return ChangeItem(item, TVIF_PARAM, change);
}

UINT tTree::GetItemState(HTREEITEM item) {
  return static_cast<UINT>(
      SendMessageA(GetHandle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFF));
}

// A nonzero count makes the control draw the expand button even if the item has no children yet,
// which suits branches filled on expansion.
bool tTree::SetItemChildren(HTREEITEM item, int32_t count) {
  TVITEMA change{};
  change.cChildren = count;
  return ChangeItem(item, TVIF_CHILDREN, change);
}

int32_t tTree::GetItemImage(HTREEITEM item) {
  TVITEMA record{};
  record.mask = TVIF_IMAGE | TVIF_HANDLE;
  record.hItem = item;
  if (!SendMessageA(GetHandle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record))) return -1;
  return record.iImage;
}

bool tTree::SetItemImage(HTREEITEM item, int32_t image) {
  TVITEMA change{};
  change.iImage = image;
  return ChangeItem(item, TVIF_IMAGE, change);
}

bool tTree::SetItemSelectedImage(HTREEITEM item, int32_t image) {
  TVITEMA change{};
  change.iSelectedImage = image;
  return ChangeItem(item, TVIF_SELECTEDIMAGE, change);
}

tString tTree::GetItemText(HTREEITEM item) {
  // Eight bytes more than the limit, so that long text is shortened by the cut below and not by
  // the end of the buffer.
  char buffer[kMaxItemText + 8] = {};
  TVITEMA record{};
  record.mask = TVIF_TEXT | TVIF_HANDLE;
  record.hItem = item;
  record.pszText = buffer;
  record.cchTextMax = static_cast<int>(sizeof buffer);
  if (!item || !SendMessageA(GetHandle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record)))
    return tString();
  // The control may point pszText at storage of its own instead of filling the buffer, so the text
  // is read through the pointer.
  const std::string_view text(record.pszText ? record.pszText : "");
  // The cut falls on a character boundary.
  return tString(text.data(), static_cast<int32_t>(utf8_cut(text, kMaxItemText)));
}

bool tTree::SetItemText(HTREEITEM item, const tStr& text) {
  TVITEMA change{};
  change.pszText = const_cast<char*>(text.Str());
  return ChangeItem(item, TVIF_TEXT, change);
}

HIMAGELIST tTree::CreateDragImage(HTREEITEM item) {
  return reinterpret_cast<HIMAGELIST>(
      SendMessageA(GetHandle(), TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
}

bool tTree::Expand(HTREEITEM item) {
  return SendMessageA(GetHandle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item)) != 0;
}

// With reset the control also deletes the children and forgets that the item was expanded before;
// that flag works only together with TVE_COLLAPSE.
bool tTree::Collapse(HTREEITEM item, bool reset) {
  const WPARAM action = reset ? (TVE_COLLAPSE | TVE_COLLAPSERESET) : TVE_COLLAPSE;
  return SendMessageA(GetHandle(), TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)) != 0;
}

bool tTree::SortChildren(HTREEITEM item) {
  return SendMessageA(GetHandle(), TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item)) != 0;
}

// These are two different actions: scrollToTop brings the item to the top of the window and leaves
// the selection as it is; otherwise the item becomes the selected one.
bool tTree::SelectItem(HTREEITEM item, bool scrollToTop) {
  return SendMessageA(GetHandle(), TVM_SELECTITEM, scrollToTop ? TVGN_FIRSTVISIBLE : TVGN_CARET,
                      reinterpret_cast<LPARAM>(item)) != 0;
}

bool tTree::DeleteItem(HTREEITEM item) {
  return SendMessageA(GetHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
}

// Takes the first child afresh each time, as a deleted handle can no longer lead to its sibling. A
// null item empties the whole tree, because GetChild then answers with the first root.
bool tTree::DeleteChildren(HTREEITEM item) {
  while (HTREEITEM child = GetChild(item)) DeleteItem(child);
  return true;
}

bool tTree::DeleteAll() {
  if (!GetHandle()) return false;
  return SendMessageA(GetHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0;
}

// The tree is made without TVS_NONEVENHEIGHT, so the control rounds an odd height down: 17 becomes
// 16.
void tTree::SetItemHeight(int32_t pixels) {
  SendMessageA(GetHandle(), TVM_SETITEMHEIGHT, static_cast<WPARAM>(pixels), 0);
}

HTREEITEM tTree::Relative(HTREEITEM item, WPARAM relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(GetHandle(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM tTree::GetChild(HTREEITEM item) {
  return item ? Relative(item, TVGN_CHILD) : Relative(nullptr, TVGN_ROOT);
}
HTREEITEM tTree::GetNext(HTREEITEM item) {
  return Relative(item, TVGN_NEXT);
}
HTREEITEM tTree::GetPrevious(HTREEITEM item) {
  return Relative(item, TVGN_PREVIOUS);
}
HTREEITEM tTree::GetSelected() {
  return Relative(nullptr, TVGN_CARET);
}
HTREEITEM tTree::GetFirstVisible() {
  return Relative(nullptr, TVGN_FIRSTVISIBLE);
}
HTREEITEM tTree::GetNextVisible(HTREEITEM item) {
  return Relative(item, TVGN_NEXTVISIBLE);
}

bool tTree::GetItemTextArea(HTREEITEM item, tRect& area) {
  RECT rect{};
  // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it is to fill.
  // TRUE asks for the text alone, not the whole row.
  std::memcpy(&rect, &item, sizeof item);
  if (!SendMessageA(GetHandle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) return false;
  area = {rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1};
  return true;
}

// Walks down from the first visible item. The image counts as part of the item: with the text at x
// 40 a hit begins at x 22. The space to the right of the text hits nothing.
HTREEITEM tTree::ItemAtPoint(int32_t x, int32_t y) {
  for (HTREEITEM item = GetFirstVisible(); item; item = GetNextVisible(item)) {
    tRect area;
    if (!GetItemTextArea(item, area)) continue;
    const int32_t left = area.x - kImageMargin;
    if (x >= left && x <= area.Right() && y >= area.y && y <= area.Bottom()) return item;
  }
  return nullptr;
}

// ---- tTreeView -----------------------------------------------------------------------------

tTreeView::tTreeView(tWindow* parent, const tRect& area, bool editLabels, DWORD style) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, nullptr, style != 0 ? style : kDefaultViewStyle, area, 0);
  tree_ = new tTree(grown_by_one(GetLocalArea()), this, editLabels);
  tree_->AddRef();
  tree_->SetFocus();
}

tTreeView::~tTreeView() {
  if (receiver_ && receiver_ != this) receiver_->Release();
  if (tree_) tree_->Release();
}

void tTreeView::Cleanup() {
  if (IsCleanedUp()) return;
  closing_ = true;
  if (dragged_) EndDrag();
  if (tree_) {
    // The records are taken off the items first, so each goes exactly once whether or not the
    // deletion notices still reach this view (a view being killed hears nothing any more).
    std::vector<HTREEITEM> items;
    collect_items(tree_, nullptr, items);
    std::vector<std::pair<HTREEITEM, tTreeItemCB*>> records;
    for (HTREEITEM item : items) {
      if (tTreeItemCB* record = tree_->GetItemData(item)) {
        records.emplace_back(item, record);
        // With the data value cleared, the TVN_DELETEITEMA case finds no record and does not
        // release it a second time.
        tree_->SetItemData(item, nullptr);
      }
    }
    tree_->DeleteAll();
    for (auto& [item, record] : records) {
      // The items are already gone, so the handle serves the handler only as a key, and there is
      // no notification to pass.
      if (record->deleted) Call(record->deleted, item, record, nullptr);
      record->Release();
    }
    tTree* tree = tree_;
    // Cleared before Kill, so that notices sent while the tree window goes away bypass
    // OnTreeNotify, which uses tree_ without a test.
    tree_ = nullptr;
    tree->Kill();
    tree->Release();
  }
  tWindow::Cleanup();
}

void tTreeView::Show() {
  tWindow::Show();
  if (tree_) tree_->SetFocus();
}

bool tTreeView::OnSize(tEvent* event) {
  if (tree_) tree_->SetArea(grown_by_one(GetLocalArea()));
  return tWindow::OnSize(event);
}

// The new receiver is counted before the old one is released. A view that is its own receiver is
// not counted, since that reference would keep it alive for good.
void tTreeView::SetReceiver(tTreeView* receiver) {
  if (receiver == receiver_) return;
  if (receiver && receiver != this) receiver->AddRef();
  if (receiver_ && receiver_ != this) receiver_->Release();
  receiver_ = receiver;
}

HTREEITEM tTreeView::InsertItem(const tStr& text, HTREEITEM parent, HTREEITEM insertAfter,
                                int32_t closedImage, int32_t openImage) {
  if (!tree_) return nullptr;
  tTreeItemCB* record = NewItemRecord(closedImage, openImage);
  record->AddRef();  // the tree's, through the item's data value
  HTREEITEM item = tree_->InsertItem(record, text, parent, insertAfter, closedImage, 0);
  // No item holds the record, so the reference taken for it is given back.
  if (!item) record->Release();
  return item;
}

HTREEITEM tTreeView::AddRootItem(const tStr& text, int32_t closedImage, int32_t openImage) {
  return InsertItem(text, nullptr, TVI_ROOT, closedImage, openImage);
}

HTREEITEM tTreeView::AddLastChild(const tStr& text, HTREEITEM parent, int32_t closedImage,
                                  int32_t openImage) {
  return InsertItem(text, parent, TVI_LAST, closedImage, openImage);
}

HTREEITEM tTreeView::AddSortedChild(const tStr& text, HTREEITEM parent, int32_t closedImage,
                                    int32_t openImage) {
  return InsertItem(text, parent, TVI_SORT, closedImage, openImage);
}

// Replaces all five handlers at once, so passing null switches one off. It also turns the deletion
// of children on collapse back on; SetDeleteChildrenOnCollapse has to come afterwards to turn that
// off.
bool tTreeView::SetItemHandlers(HTREEITEM item, int32_t value, tTreeItemHandler expanding,
                                tTreeItemHandler doubleClick, tTreeItemHandler selection,
                                tTreeItemHandler deleted, tTreeItemHandler collapsed) {
  tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr;
  if (!record) return false;
  record->userValue = value;
  record->expanding = expanding;
  record->doubleClick = doubleClick;
  record->selection = selection;
  record->deleted = deleted;
  record->collapsed = collapsed;
  record->deleteChildrenOnCollapse = true;
  return true;
}

int32_t tTreeView::GetItemUserValue(HTREEITEM item) {
  tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr;
  return record ? record->userValue : 0;
}

void tTreeView::SetDeleteChildrenOnCollapse(HTREEITEM item, bool on) {
  if (tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr) record->deleteChildrenOnCollapse = on;
}

void tTreeView::SetMayCollapse(HTREEITEM item, bool on) {
  if (tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr) record->mayCollapse = on;
}

tTreeItemCB* tTreeView::SetItemDragImage(HTREEITEM item, HIMAGELIST list) {
  tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr;
  if (record) record->dragImage = list;
  return record;
}

HIMAGELIST tTreeView::GetItemDragImage(HTREEITEM item, int32_t& index) {
  index = 0;
  tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr;
  return record ? record->dragImage : nullptr;
}

// The control sends expansion notices just for an item's first expansion by message, until a
// collapse with reset, so the images are set here as well and not left to OnTreeNotify.
bool tTreeView::ExpandItem(HTREEITEM item) {
  tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr;
  if (!tree_ || !tree_->Expand(item)) return false;
  if (record) {
    tree_->SetItemImage(item, record->openImage);
    tree_->SetItemSelectedImage(item, record->openImage);
  }
  return true;
}

bool tTreeView::CollapseItem(HTREEITEM item, bool reset) {
  tTreeItemCB* record = tree_ ? tree_->GetItemData(item) : nullptr;
  if (!tree_ || !tree_->Collapse(item, reset)) return false;
  if (record) {
    tree_->SetItemImage(item, record->closedImage);
    tree_->SetItemSelectedImage(item, record->closedImage);
  }
  return true;
}

// A missing handler or receiver gives false, which for an expanding handler means that the
// expansion may go ahead.
bool tTreeView::Call(tTreeItemHandler handler, HTREEITEM item, tTreeItemCB* record,
                     NMTREEVIEWA* notification) {
  if (!handler || !receiver_) return false;
  return (receiver_->*handler)(item, record->userValue, notification);
}

bool tTreeView::OnItemDoubleClick(tEvent* event) {
  const tLocation point = event->GetPoint();
  if (HTREEITEM item = tree_ ? tree_->ItemAtPoint(point.x, point.y) : nullptr) {
    if (tTreeItemCB* record = tree_->GetItemData(item)) Call(record->doubleClick, item, record, nullptr);
  }
  return true;
}

bool tTreeView::OnTreeNotify(NMTREEVIEWA* notice, tEvent* event) {
  switch (notice->hdr.code) {
    case TVN_DELETEITEMA: {
      // A deletion notice fills itemOld, where the other cases read itemNew. The record has to
      // outlast the handler call, so the item's reference is released last.
      auto* record = reinterpret_cast<tTreeItemCB*>(notice->itemOld.lParam);
      if (!record) return false;
      const bool handled = Call(record->deleted, notice->itemOld.hItem, record, notice);
      record->Release();
      return handled;
    }
    case TVN_BEGINDRAGA: {
      auto* record = reinterpret_cast<tTreeItemCB*>(notice->itemNew.lParam);
      if (!record || !record->dragImage) return false;
      tree_->SelectItem(notice->itemNew.hItem, false);
      dragged_ = notice->itemNew.hItem;
      POINT cursor{};
      GetCursorPos(&cursor);
      ImageList_BeginDrag(record->dragImage, 0, kDragHotSpotX, kDragHotSpotY);
      // A null window means the whole screen, so the position is in screen coordinates;
      // OnMouseDrag converts its points to match.
      ImageList_DragEnter(nullptr, cursor.x, cursor.y);
      // The drag starts over the tree, but the view has to get the moves and the button release.
      SetCapture(true, false);
      return true;
    }
    case TVN_ITEMEXPANDEDA: {
      HTREEITEM item = notice->itemNew.hItem;
      auto* record = reinterpret_cast<tTreeItemCB*>(notice->itemNew.lParam);
      // This notice comes after the change, so an expanded state means the item was just opened,
      // and only a collapse goes on from here.
      if (!receiver_ || !record || (tree_->GetItemState(item) & TVIS_EXPANDED)) return false;
      record->AddRef();  // the handler may delete the item
      const bool handled = Call(record->collapsed, item, record, notice);
      // A lazily filled branch is filled again on its next expansion.
      if (record->deleteChildrenOnCollapse) tree_->DeleteChildren(item);
      record->Release();
      return handled;
    }
    case TVN_ITEMEXPANDINGA: {
      HTREEITEM item = notice->itemNew.hItem;
      auto* record = reinterpret_cast<tTreeItemCB*>(notice->itemNew.lParam);
      if (!receiver_ || !record) return false;
      bool refused = false;
      int32_t image = -1;
      // This notice comes before the change: an item still expanded is about to collapse, and
      // mayCollapse alone decides. Otherwise the expanding handler may refuse by returning true.
      if (tree_->GetItemState(item) & TVIS_EXPANDED) {
        if (!record->mayCollapse)
          refused = true;
        else
          image = record->closedImage;
      } else {
        refused = Call(record->expanding, item, record, notice);
        // An openImage of 0 keeps the present image, while a closedImage of 0 is set like any
        // other.
        if (!refused && record->openImage != 0) image = record->openImage;
      }
      // Tested after the handler, which may have just added the children. An item still without
      // any keeps its image.
      if (!refused && image >= 0 && tree_->GetChild(item)) {
        tree_->SetItemImage(item, image);
        tree_->SetItemSelectedImage(item, image);
      }
      // A nonzero result makes the control drop the expansion or collapse.
      event->result = refused ? 1 : 0;
      return refused;
    }
    case TVN_SELCHANGEDA: {
      if (closing_ || !notice->itemNew.hItem) return false;
      auto* record = reinterpret_cast<tTreeItemCB*>(notice->itemNew.lParam);
      return record && record->selection && Call(record->selection, notice->itemNew.hItem, record, notice);
    }
    default:
      return false;
  }
}

bool tTreeView::HandleEvent(tEvent* event) {
  if (event->message == WM_NOTIFY && tree_) {
    auto* header = reinterpret_cast<NMHDR*>(event->lParam);
    // The codes are negative numbers held as unsigned, so TVN_KEYDOWN (-412) is the low end of the
    // range and TVN_SELCHANGINGA (-401) the high end.
    if (header && header->hwndFrom == tree_->GetHandle() && header->code != NM_CUSTOMDRAW &&
        header->code >= TVN_KEYDOWN && header->code <= TVN_SELCHANGINGA) {
      if (OnTreeNotify(reinterpret_cast<NMTREEVIEWA*>(event->lParam), event)) {
        if (event->result == 0) event->result = 1;
        return true;
      }
    }
  }
  return tWindow::HandleEvent(event);
}

bool tTreeView::OnMouseDrag(tEvent* event) {
  if (!dragged_) return tWindow::OnMouseDrag(event);
  POINT cursor{event->GetPoint().x, event->GetPoint().y};
  ClientToScreen(GetHandle(), &cursor);
  ImageList_DragMove(cursor.x, cursor.y);
  return true;
}

// Undoes the start of a drag. Cleanup calls it too, so a view closed in mid-drag does not keep the
// mouse or leave the image on the screen.
void tTreeView::EndDrag() {
  SetCapture(false, false);
  ImageList_DragLeave(nullptr);
  ImageList_EndDrag();
  dragged_ = nullptr;
}

bool tTreeView::OnMouseUp(tEvent* event) {
  if (dragged_) EndDrag();
  return tWindow::OnMouseUp(event);
}
