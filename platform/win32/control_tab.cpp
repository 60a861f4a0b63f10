// The "SysTabControl32" class: tabs in one row or several (TCS_MULTILINE) above a page area.
// Tabs live in the record; the control draws them and the page frame in WM_PAINT and leaves
// the inside of the page to its background and to its child windows. One row too long for the
// control scrolls: a pair of arrow buttons at its right end moves the first tab shown.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/common_controls_private.h"
#include "platform/win32/dialog_message.h"

using namespace win32;

namespace {

// Keeps the tabs of a control in one record, from which layout works out each tab's rectangle;
// painting, hit testing and the arrow buttons then read those rectangles. Messages that change the
// tabs, their sizes, the images or the font therefore end in layout, which also invalidates the
// window. A selection set by the program goes straight to reveal, while one made by the user
// passes through select_by_user, which asks the parent first and informs it afterwards. The parent
// may change the tabs or destroy the control while it handles a message, so the record is looked
// up again, and indexes are checked again, after such calls.
constexpr int kBandTop = 2;     // space above the first row
constexpr int kPageMargin = 4;  // page area inside the frame: left, right, bottom
constexpr int kPageTop = 2;     // page area below the tab band
// The selected tab is drawn this much larger at the left, right and top. layout leaves the same
// space at both ends of a row, and kBandTop leaves it above, so that the growth is not cut off.
constexpr int kSelectedGrow = 2;

struct tTab {
  std::string text;
  LPARAM data = 0;
  int image = -1;
  // Kept for the caller and handed back by TCM_GETITEMA; drawing does not depend on it.
  DWORD state = 0;
  // Already includes the scroll shift and the row's position; drawn_rect adds the growth of the
  // selected tab.
  RECT rect{};  // client coordinates, as drawn when not selected
};

// One tab control. selection and focus index tabs, -1 when none; rows >= 1 once laid out.
struct tTabControl : tControl {
  std::vector<tTab> tabs;
  int selection = -1;
  int focus = -1;
  int rows = 1;
  int first = 0;         // one row: the first tab shown
  int visibleRight = 0;  // one row too long: where the tabs end and the arrows begin; 0: no arrows
  SIZE itemSize{0, 0};   // TCM_SETITEMSIZE; 0: from the text
  SIZE padding{6, 3};
  HIMAGELIST images = nullptr;
  HWND tooltip = nullptr;
  // True only for a tooltip made in WM_CREATE. It decides whether the tools follow the tabs and
  // whether the tooltip is destroyed with the control.
  bool ownTooltip = false;
};

tTabControl* find_tabs(HWND handle) {
  return static_cast<tTabControl*>(find_control(handle));
}
DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}
// The index is signed so that -1, whether from a message or from an unset selection, is refused.
bool valid(const tTabControl& tabs, intptr_t index) {
  return index >= 0 && index < static_cast<intptr_t>(tabs.tabs.size());
}

// A height set by the caller wins. Otherwise a text height of 13 with the default padding gives 13
// + 6 + 2 = 21.
int tab_height(HWND handle, const tTabControl& tabs) {
  if (tabs.itemSize.cy > 0) return tabs.itemSize.cy;
  return control_text_size(handle, "Xg").cy + 2 * tabs.padding.cy + 2;
}

// With the default padding a text 30 wide gives 42, and an image 16 wide raises that to 42 + 16 +
// 3 = 61. The width set by the caller counts only with a fixed-width or owner-drawn style.
int tab_width(HWND handle, const tTabControl& tabs, const tTab& tab) {
  if ((style_of(handle) & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED)) && tabs.itemSize.cx > 0)
    return tabs.itemSize.cx;
  int width = control_text_size(handle, tab.text).cx + 2 * tabs.padding.cx;
  if (tab.image >= 0 && tabs.images != nullptr) {
    int imageWidth = 0;
    int imageHeight = 0;
    ImageList_GetIconSize(tabs.images, &imageWidth, &imageHeight);
    width += imageWidth + 3;
  }
  // Keeps a tab with little or no text wide enough to see and click: 20 with the default padding.
  return std::max(width, 2 * tabs.padding.cx + 8);
}

// Uses the row count of the last layout: two rows of 21 give 2 + 42 = 44.
int band_height(HWND handle, const tTabControl& tabs) {
  return kBandTop + tabs.rows * tab_height(handle, tabs);
}

// Places the tabs in rows from the top, the row of the selected tab last, next to the page (the
// rows turn round so that their order stays), and keeps the tooltip's tool rectangles in step.
void layout(HWND handle) {
  tTabControl* tabs = find_tabs(handle);
  if (tabs == nullptr) return;
  RECT client{};
  GetClientRect(handle, &client);
  const bool multiLine = (style_of(handle) & TCS_MULTILINE) != 0;
  const int height = tab_height(handle, *tabs);
  const int left = kSelectedGrow;
  int x = left;
  int row = 0;
  std::vector<int> rowOf;
  for (tTab& tab : tabs->tabs) {
    const int width = tab_width(handle, *tabs, tab);
    // The test x > left gives every row at least one tab, so a tab wider than the control does not
    // leave an empty row before it. In a client area 200 wide the limit is 198: tabs 80 wide end
    // at 82 and 162, and the third would end at 242, so it starts a new row.
    if (multiLine && x > left && x + width > client.right - kSelectedGrow) {
      ++row;
      x = left;
    }
    rowOf.push_back(row);
    // The vertical position waits until the number of rows and the row of the selection are known.
    tab.rect = RECT{x, 0, x + width, height};
    x += width;
  }
  tabs->rows = row + 1;
  // One row wider than the control: the arrows take the right end, and the row is shifted so that
  // it starts with the first tab shown, as far as the last tab lets it.
  tabs->visibleRight = 0;
  const int count = static_cast<int>(tabs->tabs.size());
  if (!multiLine && count > 0 && x > client.right - kSelectedGrow) {
    // Each arrow gets about a tab's height of width: a client width of 200 and a height of 21
    // leave 158 for the tabs.
    tabs->visibleRight = std::max(left, static_cast<int>(client.right) - 2 * height);
    // Finds the largest useful first tab by stepping back while the tabs from there to the end
    // still fit. With four tabs 60 wide and visibleRight 158, the room is 154: the last two need
    // 120 and fit, three need 180 and do not, so lastFirst is 2.
    int lastFirst = count - 1;
    while (lastFirst > 0 && x - tabs->tabs[static_cast<size_t>(lastFirst - 1)].rect.left <=
                                tabs->visibleRight - left - kSelectedGrow)
      --lastFirst;
    // Deleted tabs or a wider control can leave first too large, so it is brought back into range
    // at each layout.
    tabs->first = std::clamp(tabs->first, 0, lastFirst);
    const int shift = tabs->tabs[static_cast<size_t>(tabs->first)].rect.left - left;
    for (tTab& tab : tabs->tabs) OffsetRect(&tab.rect, -shift, 0);
  } else {
    tabs->first = 0;
  }
  // Without a selection the last row counts as the selected one, which leaves the rows in their
  // natural order.
  const int selectedRow =
      valid(*tabs, tabs->selection) ? rowOf[static_cast<size_t>(tabs->selection)] : tabs->rows - 1;
  for (size_t index = 0; index < tabs->tabs.size(); ++index) {
    // With three rows and the selection in row 0, rows 0, 1 and 2 are shown at 2, 0 and 1, so the
    // selected row ends up at the bottom. Adding rows - 1 keeps the value from going negative
    // before the remainder is taken.
    const int shown = (rowOf[index] + tabs->rows - 1 - selectedRow) % tabs->rows;
    OffsetRect(&tabs->tabs[index].rect, 0, kBandTop + shown * height);
  }
  if (tabs->ownTooltip && tabs->tooltip != nullptr) {
    const std::vector<tTab> copy = tabs->tabs;
    // Tools are numbered by tab index, so each one is given the rectangle of the tab that now has
    // that index.
    for (size_t index = 0; index < copy.size(); ++index)
      set_tooltip_rect_tool(tabs->tooltip, handle, index, copy[index].rect);
  }
  InvalidateRect(handle, nullptr, TRUE);
}

// One scrolling row: the first tab shown moves so that the tab is shown whole.
void reveal(HWND handle, int index) {
  tTabControl* tabs = find_tabs(handle);
  if (tabs == nullptr || !valid(*tabs, index)) return;
  // The tests below need current rectangles and a current visibleRight, which is 0 when nothing
  // scrolls.
  layout(handle);
  if (tabs->visibleRight == 0) return;
  if (index < tabs->first) tabs->first = index;
  // Each step shifts the rectangles, so layout runs before the next test. Its limit on first
  // cannot make this loop endless: at the largest first allowed, either the last tab fits or it is
  // itself the first, which ends the loop.
  while (tabs->first < index &&
         tabs->tabs[static_cast<size_t>(index)].rect.right + kSelectedGrow > tabs->visibleRight) {
    ++tabs->first;
    layout(handle);
  }
  // Needed when first was moved back to index, as the loop then does not run.
  layout(handle);
}

// The two arrow buttons of a scrolling row, in client coordinates: left, then right.
std::pair<RECT, RECT> arrow_rects(HWND handle, const tTabControl& tabs) {
  RECT client{};
  GetClientRect(handle, &client);
  const int height = tab_height(handle, tabs);
  const int side =
      std::max(0, std::min(height, (static_cast<int>(client.right) - tabs.visibleRight - 2) / 2));
  const int top = kBandTop + (height - side) / 2;
  const RECT leftArrow{tabs.visibleRight + 1, top, tabs.visibleRight + 1 + side, top + side};
  const RECT rightArrow{leftArrow.right, top, leftArrow.right + side, top + side};
  return {leftArrow, rightArrow};
}

void draw_arrow(HDC dc, const RECT& box, bool pointsLeft, bool enabled) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  draw_frame_3d(dc, box, false);
  const int middleY = (box.top + box.bottom) / 2;
  const int middleX = (box.left + box.right) / 2;
  const int reach = std::max(2, (box.bottom - box.top) / 4);
  HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  // Builds the triangle from columns one pixel wide, starting at the tip and growing by a pixel up
  // and down each step. A box 20 high has a reach of 5, so the columns are 1, 3, 5, 7, 9 and 11
  // high.
  for (int step = 0; step <= reach; ++step) {
    const int x = pointsLeft ? middleX - reach / 2 + step : middleX + reach / 2 - step;
    const RECT column{x, middleY - step, x + 1, middleY + step + 1};
    FillRect(dc, &column, brush);
  }
}

// A tab at 62, 2, 122, 23 becomes 60, 0, 124, 24 when selected. The extra pixel at the bottom
// covers the top line of the page frame, so the tab looks joined to its page. The index must be
// valid.
RECT drawn_rect(const tTabControl& tabs, int index) {
  RECT rect = tabs.tabs[static_cast<size_t>(index)].rect;
  if (index == tabs.selection) {
    rect.left -= kSelectedGrow;
    rect.right += kSelectedGrow;
    rect.top -= kSelectedGrow;
    rect.bottom += 1;
  }
  return rect;
}

int hit_test(const tTabControl& tabs, POINT point) {
  // A tab's rectangle may reach under the arrows, but that part is not shown and must not be hit.
  if (tabs.visibleRight > 0 && point.x >= tabs.visibleRight) return -1;
  // The selected tab is drawn over its neighbours, so it is tested first and with its larger
  // rectangle.
  if (valid(tabs, tabs.selection)) {
    const RECT selected = drawn_rect(tabs, tabs.selection);
    if (PtInRect(&selected, point)) return tabs.selection;
  }
  for (size_t index = 0; index < tabs.tabs.size(); ++index)
    if (PtInRect(&tabs.tabs[index].rect, point)) return static_cast<int>(index);
  return -1;
}

// The page area of a window rectangle (toPage) or the window rectangle of a page area.
void adjust(HWND handle, const tTabControl& tabs, bool toWindow, RECT& rect) {
  // With one row of height 21 the top is 23 + 2 = 25, so the window 0, 0, 200, 100 has the page 4,
  // 25, 196, 96, and the other direction restores it. With several rows the result depends on the
  // last layout.
  const int top = band_height(handle, tabs) + kPageTop;
  if (toWindow) {
    rect.left -= kPageMargin;
    rect.right += kPageMargin;
    rect.top -= top;
    rect.bottom += kPageMargin;
  } else {
    rect.left += kPageMargin;
    rect.right -= kPageMargin;
    rect.top += top;
    rect.bottom -= kPageMargin;
  }
}

LRESULT notify(HWND handle, UINT code) {
  tTabControl* tabs = find_tabs(handle);
  if (tabs == nullptr) return 0;
  NMHDR header{};
  return notify_parent_nm(*tabs, code, header);
}

// The user's change of tab: TCN_SELCHANGING may refuse it; TCN_SELCHANGE follows it.
void select_by_user(HWND handle, int index) {
  tTabControl* tabs = find_tabs(handle);
  if (tabs == nullptr || !valid(*tabs, index) || index == tabs->selection) return;
  // Any answer other than 0 keeps the old selection, and nothing has been changed by then.
  if (notify(handle, TCN_SELCHANGING) != 0) return;
  tabs = find_tabs(handle);
  if (tabs == nullptr || !valid(*tabs, index)) return;
  tabs->selection = tabs->focus = index;
  // The record and the layout are complete before TCN_SELCHANGE, so a parent that asks for the
  // selection in its handler gets the new tab. The record is not used after that call.
  reveal(handle, index);
  notify(handle, TCN_SELCHANGE);
}

// Draws one tab from the live record; the parent's WM_DRAWITEM comes last, as it may change it.
void draw_tab(HWND handle, HDC dc, const tTabControl& tabs, int index) {
  const tTab tab = tabs.tabs[static_cast<size_t>(index)];
  const RECT rect = drawn_rect(tabs, index);
  const bool selected = index == tabs.selection;
  // An owner-drawn tab is left wholly to the parent: frame, text, image and focus mark.
  if (style_of(handle) & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_TAB;
    item.CtlID = control_id(handle);
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = selected ? ODS_SELECTED : 0;
    if (!IsWindowEnabled(handle)) item.itemState |= ODS_DISABLED;
    item.hwndItem = handle;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = static_cast<ULONG_PTR>(tab.data);
    if (const HWND parent = control_parent(handle))
      SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  // A raised frame open at the bottom.
  const RECT face{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  const RECT top{rect.left + 1, rect.top, rect.right - 1, rect.top + 1};
  const RECT left{rect.left, rect.top + 1, rect.left + 1, rect.bottom};
  const RECT right{rect.right - 1, rect.top + 1, rect.right, rect.bottom};
  FillRect(dc, &top, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  FillRect(dc, &left, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  FillRect(dc, &right, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT text = rect;
  // The text moves right by the image's width plus 3, the same space that tab_width adds, and is
  // centred in what remains.
  if (tab.image >= 0 && tabs.images != nullptr) {
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(tabs.images, &width, &height);
    ImageList_Draw(tabs.images, tab.image, dc, text.left + tabs.padding.cx,
                   (text.top + text.bottom - height) / 2, ILD_TRANSPARENT);
    text.left += width + 3;
  }
  DrawTextA(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text,
            DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  if (selected && GetFocus() == handle) {
    RECT focus = rect;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void paint(HWND handle) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(handle, &ps);
  tTabControl* tabs = find_tabs(handle);
  if (dc != nullptr && tabs != nullptr) {
    RECT client{};
    GetClientRect(handle, &client);
    // The frame is drawn before the tabs because the selected tab has to cover part of its top
    // line.
    const RECT frame{client.left, band_height(handle, *tabs), client.right, client.bottom};
    draw_frame_3d(dc, frame, true);
    HGDIOBJ previous = SelectObject(dc, control_font(handle));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // The selected tab comes last, over its neighbours.
    std::vector<int> order;
    for (int index = 0; index < static_cast<int>(tabs->tabs.size()); ++index)
      if (index != tabs->selection) order.push_back(index);
    if (valid(*tabs, tabs->selection)) order.push_back(tabs->selection);
    const int visibleRight = tabs->visibleRight;
    // Keeps a tab that is only partly shown from painting over the space of the arrows.
    if (visibleRight > 0) IntersectClipRect(dc, 0, 0, visibleRight, client.bottom);
    // An owner-drawing parent may delete tabs or the control between two draws, so each index is
    // checked against the live record.
    for (int index : order)
      if (tTabControl* live = find_tabs(handle); live && valid(*live, index))
        draw_tab(handle, dc, *live, index);
    if (tTabControl* live = find_tabs(handle); live && visibleRight > 0) {
      // The arrows lie outside the clip set for the tabs and would not show without this.
      SelectClipRgn(dc, nullptr);
      const auto [leftArrow, rightArrow] = arrow_rects(handle, *live);
      const RECT& last = live->tabs.back().rect;
      // An arrow is greyed when a click on it would not scroll; WM_LBUTTONDOWN makes the same two
      // tests.
      draw_arrow(dc, leftArrow, true, live->first > 0);
      draw_arrow(dc, rightArrow, false, last.right + kSelectedGrow > visibleRight);
    }
    SelectObject(dc, previous);
  }
  EndPaint(handle, &ps);
}

// Only the fields named in the caller's mask are written, and text only when there is a buffer
// with room.
void fill_item(const tTab& tab, TCITEMA& out) {
  if ((out.mask & TCIF_TEXT) && out.pszText != nullptr && out.cchTextMax > 0)
    copy_text(tab.text, out.pszText, static_cast<size_t>(out.cchTextMax));
  if (out.mask & TCIF_PARAM) out.lParam = tab.data;
  if (out.mask & TCIF_IMAGE) out.iImage = tab.image;
  if (out.mask & TCIF_STATE) out.dwState = tab.state & out.dwStateMask;
}

void take_item(tTab& tab, const TCITEMA& in) {
  if (in.mask & TCIF_TEXT) tab.text = in.pszText != nullptr ? in.pszText : "";
  if (in.mask & TCIF_PARAM) tab.data = in.lParam;
  if (in.mask & TCIF_IMAGE) tab.image = in.iImage;
  // Bits outside the mask keep their value: state 5 with mask 3 and new bits 2 becomes 4 | 2 = 6.
  if (in.mask & TCIF_STATE) tab.state = (tab.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

// Must run before tabs are added or removed. The tools are counted by the present tabs, so after a
// deletion the highest one would be left behind; layout sets them anew.
void remove_tools(tTabControl& tabs) {
  if (!tabs.ownTooltip) return;
  for (size_t index = 0; index < tabs.tabs.size(); ++index)
    remove_tooltip_tool(tabs.tooltip, tabs.handle, index);
}

}  // namespace

LRESULT win32::tab_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tTabControl* tabs = find_tabs(handle);
  if (tabs == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  // Signed, so that a wParam of -1 is seen as negative and refused instead of becoming a huge
  // index.
  const auto index = static_cast<intptr_t>(wParam);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tTabControl>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE:
      if (style_of(handle) & TCS_TOOLTIPS) {
        const HWND tooltip = create_owned_tooltip(handle);
        // Creating the tooltip window can run other code, so the record is looked up again before
        // it is written.
        if (tTabControl* still = find_tabs(handle)) {
          still->tooltip = tooltip;
          still->ownTooltip = tooltip != nullptr;
        }
      }
      if (tTabControl* still = find_tabs(handle)) still->creating = false;
      return 0;
    case WM_DESTROY:
      if (tabs->ownTooltip && tabs->tooltip != nullptr) DestroyWindow(tabs->tooltip);
      tabs->tooltip = nullptr;
      return 0;
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(tabs->tabs.size());
    case TCM_INSERTITEMA: {
      auto* in = reinterpret_cast<const TCITEMA*>(lParam);
      if (in == nullptr || index < 0) return -1;
      tTab tab;
      take_item(tab, *in);
      // An index past the end appends: 10 with three tabs inserts at 3, and that real position is
      // returned.
      const auto at = static_cast<int>(std::min(static_cast<size_t>(index), tabs->tabs.size()));
      remove_tools(*tabs);
      tabs->tabs.insert(tabs->tabs.begin() + at, tab);
      // The selection stays on the same tab: with tab 2 selected, an insertion at 1 makes it 3. A
      // value of -1 is below any position and stays.
      if (tabs->selection >= at) ++tabs->selection;
      if (tabs->focus >= at) ++tabs->focus;
      if (tabs->tabs.size() == 1) tabs->selection = tabs->focus = 0;  // the first tab is selected
      layout(handle);
      return at;
    }
    case TCM_DELETEITEM:
      if (!valid(*tabs, index)) return FALSE;
      remove_tools(*tabs);
      tabs->tabs.erase(tabs->tabs.begin() + index);
      // With tab 3 selected, deleting tab 1 makes it 2. Deleting the selected tab leaves none
      // selected, and no other is chosen in its place.
      for (int* slot : {&tabs->selection, &tabs->focus}) {
        if (*slot == index)
          *slot = -1;
        else if (*slot > index)
          --*slot;
      }
      layout(handle);
      return TRUE;
    case TCM_DELETEALLITEMS:
      remove_tools(*tabs);
      tabs->tabs.clear();
      tabs->selection = tabs->focus = -1;
      layout(handle);
      return TRUE;
    case TCM_GETITEMA: {
      auto* out = reinterpret_cast<TCITEMA*>(lParam);
      if (out == nullptr || !valid(*tabs, index)) return FALSE;
      fill_item(tabs->tabs[static_cast<size_t>(index)], *out);
      return TRUE;
    }
    case TCM_SETITEMA: {
      auto* in = reinterpret_cast<const TCITEMA*>(lParam);
      if (in == nullptr || !valid(*tabs, index)) return FALSE;
      take_item(tabs->tabs[static_cast<size_t>(index)], *in);
      // A new text or image can change the tab's width and so move the tabs after it.
      layout(handle);
      return TRUE;
    }
    case TCM_GETCURSEL:
      return tabs->selection;
    case TCM_SETCURSEL: {
      if (!valid(*tabs, index)) return -1;
      const int previous = tabs->selection;
      // A selection set by the program sends the parent no notification, unlike TCM_SETCURFOCUS,
      // which takes the user's path and can be refused.
      tabs->selection = tabs->focus = static_cast<int>(index);
      reveal(handle, static_cast<int>(index));
      return previous;
    }
    case TCM_GETCURFOCUS:
      return tabs->focus;
    case TCM_SETCURFOCUS:
      if (valid(*tabs, index)) select_by_user(handle, static_cast<int>(index));
      return 0;
    case TCM_GETROWCOUNT:
      return tabs->rows;
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || !valid(*tabs, index)) return FALSE;
      *rect = tabs->tabs[static_cast<size_t>(index)].rect;
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* test = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (test == nullptr) return -1;
      const int hit = hit_test(*tabs, test->pt);
      test->flags = hit >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
      return hit;
    }
    case TCM_ADJUSTRECT:
      if (auto* rect = reinterpret_cast<RECT*>(lParam)) adjust(handle, *tabs, wParam != 0, *rect);
      return 0;
    case TCM_SETITEMSIZE: {
      const LRESULT previous =
          MAKELONG(static_cast<WORD>(tabs->itemSize.cx), static_cast<WORD>(tabs->itemSize.cy));
      // The width is in the low word and the height in the high word: 0x00140050 means 80 by 20. A
      // 0 in either makes that measure come from the text again.
      tabs->itemSize = {LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      layout(handle);
      return previous;
    }
    case TCM_SETPADDING:
      tabs->padding = {LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      layout(handle);
      return 0;
    case TCM_SETIMAGELIST: {
      const HIMAGELIST previous = tabs->images;
      tabs->images = reinterpret_cast<HIMAGELIST>(lParam);
      layout(handle);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(tabs->images);
    case TCM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(tabs->tooltip);
    case TCM_SETTOOLTIPS:
      tabs->tooltip = reinterpret_cast<HWND>(wParam);
      // A tooltip given by the caller stays the caller's: layout does not touch its tools, and
      // WM_DESTROY does not destroy it.
      tabs->ownTooltip = false;
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const HWND parent = control_parent(handle);
      // The tooltip reports to this window, but the parent knows the texts. The same lParam is
      // passed on, so what the parent writes into the structure reaches the tooltip.
      if (header != nullptr && header->hwndFrom == tabs->tooltip && parent != nullptr)
        return SendMessageA(parent, WM_NOTIFY, wParam, lParam);
      return 0;
    }
    case WM_SIZE:
      layout(handle);
      return 0;
    case WM_SETFONT: {
      const LRESULT result = control_default(handle, message, wParam, lParam);
      layout(handle);
      return result;
    }
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONUP:
      relay_to_tooltip(tabs->tooltip, handle, message, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN: {
      relay_to_tooltip(tabs->tooltip, handle, message, wParam, lParam);
      tTabControl* still = find_tabs(handle);
      if (still == nullptr) return 0;
      const POINT point = mouse_point(lParam);
      // The arrows are tested before the tabs, and a click on one ends here even when it cannot
      // scroll further, so it never selects a tab.
      if (still->visibleRight > 0) {
        const auto [leftArrow, rightArrow] = arrow_rects(handle, *still);
        const bool back = PtInRect(&leftArrow, point) != FALSE;
        if (back || PtInRect(&rightArrow, point)) {
          const bool more = still->tabs.back().rect.right + kSelectedGrow > still->visibleRight;
          if (back && still->first > 0) --still->first;
          if (!back && more) ++still->first;
          layout(handle);
          return 0;
        }
      }
      const int hit = hit_test(*still, point);
      if (hit < 0) return 0;
      // Setting the focus may run other code, so still is not used afterwards; select_by_user
      // looks the record up itself.
      if ((style_of(handle) & TCS_FOCUSONBUTTONDOWN) && !(style_of(handle) & TCS_FOCUSNEVER))
        SetFocus(handle);
      select_by_user(handle, hit);
      return 0;
    }
    case WM_KEYDOWN: {
      NMTCKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      key.flags = static_cast<UINT>(lParam);
      // The parent hears of the key before the selection moves and may change the tabs, so the
      // count is read afterwards.
      notify_parent_nm(*tabs, TCN_KEYDOWN, key.hdr);
      tTabControl* still = find_tabs(handle);
      if (still == nullptr || still->tabs.empty()) return 0;
      const int count = static_cast<int>(still->tabs.size());
      // The selection stops at both ends instead of wrapping round. With none selected, the right
      // arrow goes from -1 to tab 0 and the left arrow does nothing. Only one key can match, so
      // still is not read again after a call that may have ended the record.
      if (wParam == VK_LEFT && still->selection > 0) select_by_user(handle, still->selection - 1);
      if (wParam == VK_RIGHT && still->selection < count - 1) select_by_user(handle, still->selection + 1);
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this a dialog would take the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle is drawn only while the control has the focus, so both changes need a
      // repaint.
      InvalidateRect(handle, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      paint(handle);
      return 0;
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
