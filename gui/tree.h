#pragma once
// Trees of the GUI library: tTree over the system tree-view control, and tTreeView, the window
// that holds one tTree filling it, owns one tTreeItemCB per item and turns the control's
// notifications into calls of the item's handlers on a receiver.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/window.h"
#include "platform/win32/common_controls_tree.h"

class tTreeView;

// An item handler, called as (receiver->*handler)(item, user value, notification); the
// notification is null for double clicks. true: handled (for the expanding handler: refused).
using tTreeItemHandler = bool (tTreeView::*)(HTREEITEM item, int32_t value, NMTREEVIEWA* notification);

template <class T>
tTreeItemHandler make_tree_handler(bool (T::*function)(HTREEITEM, int32_t, NMTREEVIEWA*)) {
  return static_cast<tTreeItemHandler>(function);
}

// The record of one item, kept as the item's data value. Owner: the tree holds one reference
// through the data value, given back when the item is deleted.
class tTreeItemCB : public tClassX {
 public:
  tTreeItemCB(int32_t closed, int32_t open) : closedImage(closed), openImage(open) {}

  tTreeItemHandler selection = nullptr;
  tTreeItemHandler doubleClick = nullptr;
  tTreeItemHandler expanding = nullptr;
  tTreeItemHandler collapsed = nullptr;
  tTreeItemHandler deleted = nullptr;
  bool deleteChildrenOnCollapse = false;
  bool mayCollapse = true;
  int32_t closedImage;
  int32_t openImage;
  int32_t userValue = 0;
  HIMAGELIST dragImage = nullptr;  // null: the item cannot be dragged
};

// The control itself; item handles are the control's (0: none).
class tTree : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030045;
  static constexpr int32_t kMaxItemText = 80;  // bytes of an item text read back

  tTree(const tRect& area, tWindow* parent, bool editLabels);
  int32_t ClassId() const override { return kClassId; }
  bool OnMouseDown(tEvent* event) override;
  bool OnDoubleClick(tEvent* event) override;

  HTREEITEM InsertItem(tTreeItemCB* record, const tStr& text, HTREEITEM parent, HTREEITEM insertAfter,
                       int32_t image, int32_t selectedImage);
  void SetImageList(HIMAGELIST list, WPARAM kind);
  tTreeItemCB* GetItemData(HTREEITEM item);
  bool SetItemData(HTREEITEM item, tTreeItemCB* record);
  UINT GetItemState(HTREEITEM item);
  bool SetItemChildren(HTREEITEM item, int32_t count);
  int32_t GetItemImage(HTREEITEM item);
  bool SetItemImage(HTREEITEM item, int32_t image);
  bool SetItemSelectedImage(HTREEITEM item, int32_t image);
  tString GetItemText(HTREEITEM item);
  bool SetItemText(HTREEITEM item, const tStr& text);
  HIMAGELIST CreateDragImage(HTREEITEM item);
  bool Expand(HTREEITEM item);
  bool Collapse(HTREEITEM item, bool reset);
  bool SortChildren(HTREEITEM item);
  bool SelectItem(HTREEITEM item, bool scrollToTop);
  bool DeleteItem(HTREEITEM item);
  bool DeleteChildren(HTREEITEM item);
  bool DeleteAll();
  void SetItemHeight(int32_t pixels);
  HTREEITEM GetChild(HTREEITEM item);
  HTREEITEM GetNext(HTREEITEM item);
  HTREEITEM GetPrevious(HTREEITEM item);
  HTREEITEM GetSelected();
  HTREEITEM GetFirstVisible();
  HTREEITEM GetNextVisible(HTREEITEM item);
  // The item's text rectangle, width and height counted inclusively.
  bool GetItemTextArea(HTREEITEM item, tRect& area);
  // The first visible item whose text rectangle, widened 18 pixels left over its image,
  // contains the point (client coordinates); 0 when none.
  HTREEITEM ItemAtPoint(int32_t x, int32_t y);

 private:
  HTREEITEM Relative(HTREEITEM item, WPARAM relation);
  // Sets the fields of the mask from the record on the item.
  bool ChangeItem(HTREEITEM item, UINT mask, TVITEMA& change);
};

// Owner: its parent (child list) and whoever counts it. Invariants: every item of the tree has a
// record (one reference held through the item's data value) until the item is deleted; the
// receiver is counted unless it is the view itself; dragged_ is set exactly while an item's drag
// image follows the mouse (the view has the mouse captured).
class tTreeView : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030046;

  tTreeView(tWindow* parent, const tRect& area, bool editLabels, DWORD style);
  ~tTreeView() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  void Show() override;
  bool HandleEvent(tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;

  virtual bool OnItemDoubleClick(tEvent* event);
  virtual bool OnItemMouseDown(tEvent*) { return false; }
  virtual void SetReceiver(tTreeView* receiver);
  virtual HTREEITEM InsertItem(const tStr& text, HTREEITEM parent, HTREEITEM insertAfter, int32_t closedImage,
                               int32_t openImage);
  virtual HTREEITEM AddRootItem(const tStr& text, int32_t closedImage, int32_t openImage);
  virtual HTREEITEM AddLastChild(const tStr& text, HTREEITEM parent, int32_t closedImage, int32_t openImage);
  virtual HTREEITEM AddSortedChild(const tStr& text, HTREEITEM parent, int32_t closedImage,
                                   int32_t openImage);
  virtual bool SetItemHandlers(HTREEITEM item, int32_t value, tTreeItemHandler expanding,
                               tTreeItemHandler doubleClick, tTreeItemHandler selection,
                               tTreeItemHandler deleted, tTreeItemHandler collapsed);

  int32_t GetItemUserValue(HTREEITEM item);
  void SetDeleteChildrenOnCollapse(HTREEITEM item, bool on);
  void SetMayCollapse(HTREEITEM item, bool on);
  tTreeItemCB* SetItemDragImage(HTREEITEM item, HIMAGELIST list);
  HIMAGELIST GetItemDragImage(HTREEITEM item, int32_t& index);
  bool ExpandItem(HTREEITEM item);
  bool CollapseItem(HTREEITEM item, bool reset);

  tTree* GetTree() const { return tree_; }
  tTreeView* GetReceiver() const { return receiver_; }
  HTREEITEM GetDraggedItem() const { return dragged_; }

 protected:
  // The record of a new item; derived views may keep more per item.
  virtual tTreeItemCB* NewItemRecord(int32_t closedImage, int32_t openImage) {
    return new tTreeItemCB(closedImage, openImage);
  }

 private:
  bool Call(tTreeItemHandler handler, HTREEITEM item, tTreeItemCB* record, NMTREEVIEWA* notification);
  bool OnTreeNotify(NMTREEVIEWA* notification, tEvent* event);
  void EndDrag();

  tTree* tree_ = nullptr;  // counted
  HTREEITEM dragged_ = nullptr;
  tTreeView* receiver_ = nullptr;  // counted unless it is this view
  bool closing_ = false;
};
