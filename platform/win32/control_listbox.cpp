// The "listbox" class: a list of strings (or, owner-drawn without LBS_HASSTRINGS, of item data)
// in a QListWidget. Items and selection live in the record; the widget shows them and reports
// the user's changes back.

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>
#include <cstring>

#include "platform/win32/controls_private.h"

using namespace win32;

namespace {

// Answers list box messages from a vector of items and mirrors the result into a QListWidget.
// Messages change the record first, and the show_ functions then push selection and caret to the
// widget with its signals blocked; a change by the user goes the other way, through
// view_selection_changed. Widget rows and entries of items must stay in step, so inserting,
// deleting and clearing are done on both. Painting goes through tItemDelegate, which finds the
// record by handle and lets the parent draw owner-drawn items into a bitmap. LBN_SELCHANGE is sent
// for the user's own changes, not for selection by message.
constexpr int kDefaultItemHeight = 16;

struct tListItem {
  std::string text;
  // The caller's value for the item. Without strings it is also what LB_ADDSTRING stored and what
  // searches compare.
  ULONG_PTR data = 0;
  bool selected = false;
};

// One list box. caret is the selected item of a single-selection list, the focus item of a
// multiple-selection one; -1 when there is none. Indexes stay inside items.
struct tListBox : tControl {
  QListWidget* list = nullptr;
  std::vector<tListItem> items;
  int caret = -1;
  int itemHeight = kDefaultItemHeight;
  std::vector<int> tabStops;  // pixels
  int extent = 0;             // LB_SETHORIZONTALEXTENT
  // True while the record is being written to the widget; view_selection_changed then returns at
  // once, so the record is not overwritten from a half-updated widget.
  bool syncing = false;
};

tListBox* find_list(HWND handle) {
  return static_cast<tListBox*>(find_control(handle));
}
DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}
bool multiple(HWND handle) {
  return (style_of(handle) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}
// A list that is not owner-drawn holds strings whatever LBS_HASSTRINGS says; an owner-drawn one
// needs that style.
bool has_strings(HWND handle) {
  const DWORD style = style_of(handle);
  return !(style & LBS_OWNERDRAWFIXED) || (style & LBS_HASSTRINGS);
}

// Rewrites the widget's whole selection and its current row from the record. The cost grows with
// the list, so changes to one item use show_item_selection or show_caret.
void show_selection(tListBox& box) {
  if (box.list == nullptr) return;
  box.syncing = true;
  const QSignalBlocker block(box.list);
  // One selection of the runs of selected items, handed over at once: item by item the
  // widget's selection model made a list of thousands quadratic.
  QItemSelection selection;
  // The smaller of the two counts, so that neither the vector nor the widget is read past its end
  // should they differ.
  const int count = std::min(static_cast<int>(box.items.size()), box.list->count());
  for (int row = 0; row < count;) {
    if (!box.items[static_cast<size_t>(row)].selected) {
      ++row;
      continue;
    }
    int last = row;
    while (last + 1 < count && box.items[static_cast<size_t>(last + 1)].selected) ++last;
    // One range per run: with rows 1, 2, 3 and 5 selected, the ranges are 1 to 3 and 5 to 5.
    selection.select(box.list->model()->index(row, 0), box.list->model()->index(last, 0));
    row = last + 1;
  }
  box.list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the current row without altering the selection just set. A caret of -1 leaves
  // the widget without a current row.
  box.list->setCurrentRow(box.caret, QItemSelectionModel::NoUpdate);
  box.syncing = false;
  box.list->viewport()->update();
}

// The widget's caret row from the record, without walking every item: inserting and removing
// rows moves the widget's own selection with them, so only the caret needs telling.
void show_caret(tListBox& box) {
  if (box.list == nullptr) return;
  box.syncing = true;
  const QSignalBlocker block(box.list);
  box.list->setCurrentRow(box.caret, QItemSelectionModel::NoUpdate);
  box.syncing = false;
}

// One item's selection shown, with the caret.
void show_item_selection(tListBox& box, int index) {
  if (box.list == nullptr) return;
  box.syncing = true;
  {
    const QSignalBlocker block(box.list);
    // The index must be valid for items. If the widget has no such row, only its caret is set.
    if (QListWidgetItem* item = box.list->item(index))
      item->setSelected(box.items[static_cast<size_t>(index)].selected);
    box.list->setCurrentRow(box.caret, QItemSelectionModel::NoUpdate);
  }
  box.syncing = false;
  box.list->viewport()->update();
}

// Keeps the single-selection rule that caret and selected flag name the same item. Pass -1 to
// clear the selection; other values must be valid indexes.
void select_single(tListBox& box, int index) {
  for (auto& item : box.items) item.selected = false;
  box.caret = index;
  if (index >= 0) box.items[static_cast<size_t>(index)].selected = true;
  show_selection(box);
}

// The user changed the selection in the widget.
void view_selection_changed(HWND handle) {
  // Runs inside the widget's signal. The flags are read from the widget into the record, then a
  // single-selection list is put in order by select_single before the parent is told, so its
  // handler can ask for the new selection.
  tListBox* box = find_list(handle);
  if (box == nullptr || box->syncing || box->list == nullptr) return;
  for (int row = 0; row < static_cast<int>(box->items.size()); ++row)
    if (QListWidgetItem* item = box->list->item(row))
      box->items[static_cast<size_t>(row)].selected = item->isSelected();
  box->caret = box->list->currentRow();
  if (!multiple(handle)) {
    const int row = box->list->currentRow();
    // A current row that is not selected counts as no selection, so the caret becomes -1 and
    // LB_GETCURSEL reports LB_ERR.
    select_single(*box, row >= 0 && box->items[static_cast<size_t>(row)].selected ? row : -1);
  }
  if (style_of(handle) & LBS_NOTIFY) notify_parent(*box, LBN_SELCHANGE);
}

// Items without strings get an empty text in the widget, since the parent draws them from their
// data.
QString display_text(const tListBox& box, const tListItem& item) {
  return box.list != nullptr && has_strings(box.handle) ? QString::fromStdString(item.text) : QString();
}

// Draws owner-drawn items through WM_DRAWITEM into a memory bitmap, and texts at tab stops.
class tItemDelegate : public QStyledItemDelegate {
 public:
  tItemDelegate(HWND handle, QObject* parent) : QStyledItemDelegate(parent), handle_(handle) {}

  // Chooses between three ways of drawing: by the parent, by Qt's standard delegate from the
  // widget's own text, or by hand when LBS_USETABSTOPS needs the text laid out at tab stops.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    tListBox* box = find_list(handle_);
    // A row the record does not have yet, or no longer has, is left unpainted instead of being
    // read past the end of items.
    if (box == nullptr || index.row() >= static_cast<int>(box->items.size())) return;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    if (style_of(handle_) & LBS_OWNERDRAWFIXED) {
      paint_owner_drawn(painter, option.rect, *box, index.row(), selected);
      return;
    }
    if (!(style_of(handle_) & LBS_USETABSTOPS)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->setFont(option.font);
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    QList<QTextOption::Tab> tabs;
    for (int stop : box->tabStops) tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
    // Without stops of its own the list uses one every eight average characters: at 7 pixels a
    // character, every 56 pixels.
    if (tabs.isEmpty()) textOption.setTabStopDistance(8.0 * option.fontMetrics.averageCharWidth());
    textOption.setTabs(tabs);
    painter->drawText(QRectF(option.rect.adjusted(2, 0, 0, 0)),
                      QString::fromStdString(box->items[static_cast<size_t>(index.row())].text), textOption);
  }

  // An item is as wide as the horizontal extent (none without WS_HSCROLL): the view draws each
  // item across its whole viewport anyway and needs a horizontal bar only when the extent is
  // wider, as the classic list box does. (The option's rectangle is the widget's whole width,
  // wider than the viewport once the vertical bar shows: every list got a horizontal bar then.)
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    tListBox* box = find_list(handle_);
    if (box != nullptr) return {(style_of(handle_) & WS_HSCROLL) ? box->extent : 0, box->itemHeight};
    return QStyledItemDelegate::sizeHint(option, index);
  }

 private:
  // The parent draws with GDI and the view with QPainter, so the item goes into a bitmap first and
  // is then copied to its place as an image.
  void paint_owner_drawn(QPainter* painter, const QRect& rect, tListBox& box, int row, bool selected) const {
    const HWND parent = control_parent(handle_);
    if (parent == nullptr || rect.width() <= 0 || rect.height() <= 0) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, rect.width(), rect.height());
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // The bitmap holds just this item, so the parent gets a rectangle that starts at 0, 0 and not
    // at the item's place in the list.
    RECT itemRect{0, 0, rect.width(), rect.height()};
    FillRect(dc, &itemRect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = control_id(handle_);
    item.itemID = static_cast<UINT>(row);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = selected ? ODS_SELECTED : 0;
    // Only the caret item of a list that has the focus is marked, so at most one item carries
    // ODS_FOCUS.
    if (row == box.caret && GetFocus() == handle_) item.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(handle_)) item.itemState |= ODS_DISABLED;
    item.hwndItem = handle_;
    item.hDC = dc;
    item.rcItem = itemRect;
    item.itemData = box.items[static_cast<size_t>(row)].data;
    SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    // The parent's handler may have changed the list, so from here on only the bitmap and the
    // row's rectangle are used, not box.
    if (tGdiRef object = find_object(bitmap)) painter->drawImage(rect.topLeft(), object->image);
    // The order matters: a bitmap must not be selected into a device context when it is deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }

  HWND handle_;
};

// The signal handlers and the delegate keep the window handle and look the record up, so a late
// signal or paint finds null once the control is gone.
void make_view(tListBox& box) {
  const HWND handle = box.handle;
  const DWORD style = style_of(handle);
  auto* list = new QListWidget;
  // Items share one height, so the view need not measure them one by one in a long list.
  list->setUniformItemSizes(true);
  // Scrolling by item makes the scroll bar's value a row number, which LB_SETTOPINDEX and
  // LB_GETTOPINDEX rely on.
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // LBS_EXTENDEDSEL is tested first, so it wins when both multiple-selection styles are set.
  list->setSelectionMode((style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                         : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
  list->setItemDelegate(new tItemDelegate(handle, list));
  QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                   [handle] { view_selection_changed(handle); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [handle] {
    if (tListBox* record = find_list(handle); record && (style_of(handle) & LBS_NOTIFY))
      notify_parent(*record, LBN_DBLCLK);
  });
  box.list = list;
  attach_view(box, list);
  // The viewport of an item view receives the mouse events, so that is the widget to route.
  if (box.view != nullptr) route_mouse(box, list->viewport());
}

// Puts one item into the record and the widget and returns its index. Depending on the list, value
// is a pointer to a string, which is copied, or the item's data. The index -2 asks for the sorted
// place or the end, -1 for the end.
LRESULT insert_item(tListBox& box, int index, LPARAM value) {
  tListItem item;
  if (has_strings(box.handle)) {
    if (value == 0) return LB_ERR;
    item.text = reinterpret_cast<LPCSTR>(value);
  } else {
    item.data = static_cast<ULONG_PTR>(value);
  }
  const int count = static_cast<int>(box.items.size());
  if (index == -2) {  // LB_ADDSTRING: sorted place or the end
    index = count;
    if ((style_of(box.handle) & LBS_SORT) && has_strings(box.handle)) {
      const std::string key = lower_ascii(item.text);
      // Compares without regard to ASCII case and places a new item after equal ones. In "apple",
      // "Pear" a new "PEAR" goes to 2 and "banana" to 1. The search expects the items to be in
      // order already; LB_INSERTSTRING does not keep them so.
      const auto place = std::upper_bound(
          box.items.begin(), box.items.end(), key,
          [](const std::string& k, const tListItem& other) { return k < lower_ascii(other.text); });
      index = static_cast<int>(place - box.items.begin());
    }
  } else if (index == -1) {
    index = count;
  } else if (index < 0 || index > count) {
    return LB_ERR;
  }
  box.items.insert(box.items.begin() + index, item);
  // The caret stays on its item: with the caret at 2, inserting at 1 moves it to 3.
  if (box.caret >= index) ++box.caret;
  if (box.list != nullptr) {
    // Blocked so that inserting the row raises no selection signal that would be taken for the
    // user's.
    const QSignalBlocker block(box.list);
    box.list->insertItem(index, display_text(box, box.items[static_cast<size_t>(index)]));
  }
  // The new item is not selected in either; walking every item here made a fill quadratic.
  show_caret(box);
  return index;
}

// First item from start + 1 on (wrapping; -1: from the top) that matches.
LRESULT find_item(const tListBox& box, WPARAM start, LPARAM value, bool exact) {
  const int count = static_cast<int>(box.items.size());
  if (count == 0) return LB_ERR;
  int from = static_cast<int>(static_cast<intptr_t>(start));
  // A start of -1 or one past the last item begins at the top. From the last item of 3, start 2
  // gives from = 3, which the remainder below turns into 0.
  from = from < 0 || from >= count ? 0 : from + 1;
  const bool strings = has_strings(box.handle);
  const std::string key =
      strings && value != 0 ? lower_ascii(reinterpret_cast<LPCSTR>(value)) : std::string();
  if (strings && value == 0) return LB_ERR;
  for (int step = 0; step < count; ++step) {
    // Goes once round the list, so the start item itself is looked at last: with 3 items and start
    // 0 the order is 1, 2, 0.
    const int index = (from + step) % count;
    const tListItem& item = box.items[static_cast<size_t>(index)];
    // Without strings the value itself is compared with the items' data, and exact makes no
    // difference.
    if (!strings) {
      if (item.data == static_cast<ULONG_PTR>(value)) return index;
      continue;
    }
    const std::string text = lower_ascii(item.text);
    if (exact ? text == key : text.compare(0, key.size(), key) == 0) return index;
  }
  return LB_ERR;
}

// Takes the wide signed type so that -1 and values too large for an int are refused before a
// caller narrows them.
bool valid(const tListBox& box, intptr_t index) {
  return index >= 0 && index < static_cast<intptr_t>(box.items.size());
}

}  // namespace

LRESULT win32::listbox_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tListBox* box = find_list(handle);
  if (box == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  const auto index = static_cast<intptr_t>(wParam);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tListBox>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE: {
      if (style_of(handle) & LBS_OWNERDRAWFIXED) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_LISTBOX;
        measure.CtlID = control_id(handle);
        // Set before the parent is asked, so a parent that ignores WM_MEASUREITEM leaves the
        // default height in place.
        measure.itemHeight = kDefaultItemHeight;
        if (const HWND parent = control_parent(handle))
          SendMessageA(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        // The parent's handler ran in between, so the record is looked up again. The clamp keeps
        // the height in the range LB_SETITEMHEIGHT accepts.
        if (tListBox* still = find_list(handle))
          still->itemHeight = std::clamp(static_cast<int>(measure.itemHeight), 1, 255);
      }
      if (tListBox* still = find_list(handle)) {
        // There is no widget yet whose font could be measured, so the default font serves until
        // WM_SETFONT. The height must be set before make_view, because the delegate reports it to
        // the view.
        if (!(style_of(handle) & LBS_OWNERDRAWFIXED)) still->itemHeight = QFontMetrics(QFont()).height() + 2;
        make_view(*still);
        still->creating = false;
        apply_control_colors(*still, WM_CTLCOLORLISTBOX);
      }
      return 0;
    }
    case LB_ADDSTRING:
      return insert_item(*box, -2, lParam);
    case LB_INSERTSTRING:
      return insert_item(*box, static_cast<int>(index), lParam);
    case LB_DELETESTRING:
      if (!valid(*box, index)) return LB_ERR;
      box->items.erase(box->items.begin() + index);
      if (box->list != nullptr) {
        const QSignalBlocker block(box->list);
        // takeItem removes the row and hands its item over, so it has to be deleted here.
        delete box->list->takeItem(static_cast<int>(index));
      }
      // With the caret at 4, deleting 2 moves it to 3 and deleting 4 leaves none; the next item
      // does not inherit it.
      if (box->caret == index)
        box->caret = -1;
      else if (box->caret > index)
        --box->caret;
      show_selection(*box);
      return static_cast<LRESULT>(box->items.size());
    case LB_RESETCONTENT:
      box->items.clear();
      box->caret = -1;
      if (box->list != nullptr) {
        const QSignalBlocker block(box->list);
        box->list->clear();
      }
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(box->items.size());
    case LB_GETCURSEL:
      return box->caret >= 0 ? box->caret : LB_ERR;
    case LB_SETCURSEL:
      if (multiple(handle)) return LB_ERR;
      // An invalid index, -1 included, clears the selection and still returns LB_ERR, so that
      // result does not mean nothing happened.
      if (!valid(*box, index)) {
        select_single(*box, -1);
        return LB_ERR;
      }
      select_single(*box, static_cast<int>(index));
      if (box->list != nullptr) box->list->scrollToItem(box->list->item(static_cast<int>(index)));
      return index;
    case LB_GETSEL:
      if (!valid(*box, static_cast<intptr_t>(lParam))) return LB_ERR;
      return box->items[static_cast<size_t>(lParam)].selected ? 1 : 0;
    case LB_SETSEL:
      if (!multiple(handle)) return LB_ERR;
      // Here lParam holds the index and wParam the new state; -1 means all the items and leaves
      // the caret where it is.
      if (lParam == -1) {
        for (auto& item : box->items) item.selected = wParam != 0;
      } else {
        if (!valid(*box, static_cast<intptr_t>(lParam))) return LB_ERR;
        box->items[static_cast<size_t>(lParam)].selected = wParam != 0;
        box->caret = static_cast<int>(lParam);
        // One item changed: only it is shown again, so choosing lines one by one stays linear.
        show_item_selection(*box, static_cast<int>(lParam));
        return 0;
      }
      show_selection(*box);
      return 0;
    case LB_GETSELCOUNT:
      if (!multiple(handle)) return LB_ERR;
      return std::count_if(box->items.begin(), box->items.end(),
                           [](const tListItem& item) { return item.selected; });
    case LB_GETSELITEMS: {
      if (!multiple(handle)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      if (out == nullptr) return LB_ERR;
      int written = 0;
      // Writes row numbers in ascending order and stops at the caller's capacity in wParam: with
      // rows 1, 4 and 6 selected and room for 2, it writes 1 and 4 and returns 2.
      for (int row = 0; row < static_cast<int>(box->items.size()) && written < static_cast<int>(wParam);
           ++row)
        if (box->items[static_cast<size_t>(row)].selected) out[written++] = row;
      return written;
    }
    case LB_SETCARETINDEX:
      if (!valid(*box, index)) return LB_ERR;
      // In a single-selection list the caret is the selection, so the request is accepted without
      // moving it.
      if (!multiple(handle)) return LB_OKAY;
      box->caret = static_cast<int>(index);
      show_selection(*box);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      // With items but no caret the answer is 0; LB_ERR is kept for an empty list.
      return box->caret >= 0 ? box->caret : (box->items.empty() ? LB_ERR : 0);
    case LB_GETTEXT: {
      if (!valid(*box, index) || lParam == 0) return LB_ERR;
      const tListItem& item = box->items[static_cast<size_t>(index)];
      if (!has_strings(handle)) {
        // Copies the raw value with no terminator, so the buffer needs sizeof(ULONG_PTR) bytes, 8
        // in a 64-bit build. memcpy also allows a buffer that is not aligned for the type.
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      // The caller's buffer must hold LB_GETTEXTLEN + 1 bytes.
      std::memcpy(reinterpret_cast<void*>(lParam), item.text.c_str(), item.text.size() + 1);
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
      if (!valid(*box, index)) return LB_ERR;
      // Counts bytes without the terminating null, to match what LB_GETTEXT returns.
      return has_strings(handle) ? static_cast<LRESULT>(box->items[static_cast<size_t>(index)].text.size())
                                 : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_FINDSTRING:
      return find_item(*box, wParam, lParam, false);
    case LB_FINDSTRINGEXACT:
      return find_item(*box, wParam, lParam, true);
    case LB_SELECTSTRING: {
      const LRESULT found = find_item(*box, wParam, lParam, false);
      if (found == LB_ERR) return LB_ERR;
      if (multiple(handle)) {
        // In a multiple-selection list the found item joins the ones already selected; in a
        // single-selection list it replaces the old one.
        box->items[static_cast<size_t>(found)].selected = true;
        box->caret = static_cast<int>(found);
        show_selection(*box);
      } else {
        select_single(*box, static_cast<int>(found));
      }
      return found;
    }
    case LB_GETITEMDATA:
      if (!valid(*box, index)) return LB_ERR;
      return static_cast<LRESULT>(box->items[static_cast<size_t>(index)].data);
    case LB_SETITEMDATA:
      if (!valid(*box, index)) return LB_ERR;
      box->items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
      // An owner-drawn item is painted from its data, so the list has to be drawn again.
      if (box->list != nullptr) box->list->viewport()->update();
      return LB_OKAY;
    case LB_SETTOPINDEX:
      // Index 0 is also accepted for an empty list, where it names no item but is still the top.
      if (!valid(*box, index) && !(index == 0 && box->items.empty())) return LB_ERR;
      if (box->list != nullptr) {
        // The view lays out its items with a delay. Without this the scroll bar could still have
        // its old range and cut the new value down to it.
        box->list->doItemsLayout();
        box->list->verticalScrollBar()->setValue(static_cast<int>(index));
      }
      return LB_OKAY;
    case LB_GETTOPINDEX:
      if (box->list == nullptr) return 0;
      box->list->doItemsLayout();
      return box->list->verticalScrollBar()->value();
    case LB_SETTABSTOPS: {
      // Dialog units: a quarter of the average character width each.
      const int unit = box->list != nullptr ? box->list->fontMetrics().averageCharWidth() : 6;
      box->tabStops.clear();
      auto* stops = reinterpret_cast<const int*>(lParam);
      if (wParam == 1 && stops != nullptr) {
        // With a width of 6, a single value of 32 gives a step of 48 and stops at 48, 96, 144 and
        // so on, 64 in all. A step of 0 or less adds none, and the delegate then uses its default
        // distance.
        const int step = stops[0] * unit / 4;  // one value: a stop every so many units
        for (int count = 1; step > 0 && count <= 64; ++count) box->tabStops.push_back(step * count);
      } else if (stops != nullptr) {
        // Several values are taken as they come: at a width of 6, 20 and 60 become stops at 30 and
        // 90.
        for (WPARAM at = 0; at < wParam; ++at) box->tabStops.push_back(stops[at] * unit / 4);
      }
      if (box->list != nullptr) box->list->viewport()->update();
      return TRUE;
    }
    case LB_GETITEMHEIGHT:
      return box->itemHeight;
    case LB_SETITEMHEIGHT:
      if (lParam < 1 || lParam > 255) return LB_ERR;
      box->itemHeight = static_cast<int>(lParam);
      if (box->list != nullptr) {
        box->list->reset();
        box->list->doItemsLayout();
      }
      return LB_OKAY;
    case LB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || !valid(*box, index) || box->list == nullptr) return LB_ERR;
      box->list->doItemsLayout();
      // visualItemRect counts from the viewport, so its offset is added to get positions in the
      // list widget. Right and bottom are built from width and height because a RECT ends one past
      // the last pixel, while QRect::right() names the last one.
      const QRect area = box->list->visualItemRect(box->list->item(static_cast<int>(index)))
                             .translated(box->list->viewport()->pos());
      *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
      return LB_OKAY;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!multiple(handle)) return LB_ERR;
      int first = 0;
      int last = 0;
      bool on = true;
      if (message == LB_SELITEMRANGE) {
        on = wParam != 0;
        first = LOWORD(static_cast<uintptr_t>(lParam));
        last = HIWORD(static_cast<uintptr_t>(lParam));
      } else {
        first = static_cast<int>(static_cast<intptr_t>(wParam));
        last = static_cast<int>(lParam);
        // In LB_SELITEMRANGEEX the order of the ends carries the state: 3 to 7 selects these rows,
        // 7 to 3 deselects the same ones.
        if (last < first) {
          std::swap(first, last);
          on = false;
        }
      }
      // For LB_SELITEMRANGE the order means nothing, since wParam has the state, so reversed ends
      // are simply exchanged.
      if (first > last) std::swap(first, last);
      const int count = static_cast<int>(box->items.size());
      // The range is cut to the rows that exist, so a last index beyond the end is no error.
      for (int row = std::max(first, 0); row <= last && row < count; ++row)
        box->items[static_cast<size_t>(row)].selected = on;
      show_selection(*box);
      return LB_OKAY;
    }
    case LB_SETHORIZONTALEXTENT:
      box->extent = static_cast<int>(wParam);
      // The items take the new width (see tItemDelegate::sizeHint); the bar follows the viewport.
      if (box->list != nullptr && (style_of(handle) & WS_HSCROLL)) box->list->doItemsLayout();
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return box->extent;
    case WM_KEYDOWN:
      forward_key(*box, wParam);
      return 0;
    case WM_KEYUP:
      return 0;
    case WM_CHAR: {
      // Type-ahead: the next item whose text begins with the character.
      if (!has_strings(handle) || wParam < 0x20) return 0;
      const char32_t character = static_cast<char32_t>(wParam);
      // Must stay a named variable, because find_item reads it through a raw pointer.
      const std::string prefix = QString::fromUcs4(&character, 1).toStdString();
      const LRESULT found =
          find_item(*box, static_cast<WPARAM>(box->caret), reinterpret_cast<LPARAM>(prefix.c_str()), false);
      if (found == LB_ERR) return 0;
      // With several items selectable, typing moves only the caret; the selection stays and the
      // parent is not told.
      if (multiple(handle)) {
        box->caret = static_cast<int>(found);
        // The search starts behind the caret, so the same key steps through matches: in "Ann",
        // "Bob", "Al" with the caret at 0, "a" goes to 2 and then back to 0. Landing on the caret
        // again means it is the only match, and nothing is sent.
        show_selection(*box);
      } else if (found != box->caret) {
        select_single(*box, static_cast<int>(found));
        if (box->list != nullptr) box->list->scrollToItem(box->list->item(static_cast<int>(found)));
        if (style_of(handle) & LBS_NOTIFY) notify_parent(*box, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_SETFOCUS:
      control_default(handle, message, wParam, lParam);
      if (tListBox* still = find_list(handle); still && (style_of(handle) & LBS_NOTIFY))
        notify_parent(*still, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (style_of(handle) & LBS_NOTIFY) notify_parent(*box, LBN_KILLFOCUS);
      return 0;
    case WM_SETFONT: {
      // The default handling goes first, because the height below is measured from the font the
      // widget has afterwards.
      const LRESULT result = control_default(handle, message, wParam, lParam);
      // A plain list's items are as high as its font; an owner-drawn list's as measured.
      if (tListBox* still = find_list(handle);
          still && still->list && !(style_of(handle) & LBS_OWNERDRAWFIXED)) {
        still->itemHeight = QFontMetrics(still->list->font()).height() + 2;
        still->list->reset();
        still->list->doItemsLayout();
      }
      return result;
    }
    case WM_PAINT:
      // The colours are applied again at each paint, so a change in the parent's answer shows the
      // next time the list is drawn.
      apply_control_colors(*box, WM_CTLCOLORLISTBOX);
      return control_default(handle, message, wParam, lParam);
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
