// The "SysHeader32" class: column titles side by side, resized by dragging the divider at a
// column's right edge. Items live in the record; the control draws them in WM_PAINT.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win32/common_controls_private.h"

using namespace win32;

namespace {

// Keeps a row of column titles, paints them and turns mouse actions into notifications to the
// parent. Column positions are not stored: a title starts where the widths before it add up, so
// painting and hit testing walk the items from the left. A drag runs from WM_LBUTTONDOWN through
// WM_MOUSEMOVE to end_track, and the parent can refuse its start or a single step. Changes to an
// inserted item go through change_item, which asks the parent first. A notification may delete the
// control, so the steps of a drag look the record up again before going on.
constexpr int kDividerReach = 4;  // pixels either side of a right edge that grab the divider
constexpr int kTextMargin = 6;

struct tHeaderItem {
  // Kept at 0 or above by take_item. A column of width 0 is not painted but still has a divider to
  // grab.
  int width = 0;
  std::string text;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM data = 0;
  int image = 0;
  HBITMAP bitmap = nullptr;
};

// One header. tracked is the column whose divider is being dragged, pressed the title held
// down; -1 when none. trackWidth is the width last allowed during a drag.
struct tHeader : tControl {
  std::vector<tHeaderItem> items;
  HIMAGELIST images = nullptr;
  int tracked = -1;
  int trackStartX = 0;
  int trackStartWidth = 0;
  int trackWidth = 0;
  int pressed = -1;
};

tHeader* find_header(HWND handle) {
  return static_cast<tHeader*>(find_control(handle));
}
DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}
bool valid(const tHeader& header, intptr_t index) {
  return index >= 0 && index < static_cast<intptr_t>(header.items.size());
}

// The sample has a capital and a descender, so the height fits both; 6 pixels are added for space
// around the text.
int header_height(HWND handle) {
  return control_text_size(handle, "Xg").cy + 6;
}

// The index must be valid. With widths 50 and 30, item 1 spans 50 to 80.
RECT item_rect(HWND handle, const tHeader& header, int index) {
  RECT client{};
  GetClientRect(handle, &client);
  int left = 0;
  for (int at = 0; at < index; ++at) left += header.items[static_cast<size_t>(at)].width;
  return {left, 0, left + header.items[static_cast<size_t>(index)].width, client.bottom};
}

// The item whose divider (HHT_ONDIVIDER) or title (HHT_ONHEADER) is at x; the last of several
// dividers in reach wins, so that columns of width 0 can be widened again.
int hit_test(const tHeader& header, int x, UINT& where) {
  int left = 0;
  int divider = -1;
  int over = -1;
  for (int index = 0; index < static_cast<int>(header.items.size()); ++index) {
    const int right = left + header.items[static_cast<size_t>(index)].width;
    // With widths 50, 0 and 30 the right edges are 50, 50 and 80. At x = 48 the first two are both
    // in reach and index 1, the hidden column, wins; at x = 60 no edge is, and title 2 is hit.
    if (std::abs(x - right) <= kDividerReach) divider = index;
    if (x >= left && x < right) over = index;
    left = right;
  }
  where = divider >= 0 ? HHT_ONDIVIDER : over >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
  return divider >= 0 ? divider : over;
}

// Returns the parent's answer, or 0 when the record is gone. The parent sees item by address and
// may write to it, so callers pass a local copy they can read back.
LRESULT notify(HWND handle, UINT code, int index, HDITEMA* item, int button = 0) {
  tHeader* header = find_header(handle);
  if (header == nullptr) return 0;
  NMHEADERA notice{};
  notice.iItem = index;
  notice.iButton = button;
  notice.pitem = item;
  return notify_parent_nm(*header, code, notice.hdr);
}

void fill_item(const tHeaderItem& item, HDITEMA& out) {
  if (out.mask & HDI_WIDTH) out.cxy = item.width;
  if ((out.mask & HDI_TEXT) && out.pszText != nullptr && out.cchTextMax > 0)
    copy_text(item.text, out.pszText, static_cast<size_t>(out.cchTextMax));
  if (out.mask & HDI_FORMAT) out.fmt = item.format;
  if (out.mask & HDI_LPARAM) out.lParam = item.data;
  if (out.mask & HDI_IMAGE) out.iImage = item.image;
  if (out.mask & HDI_BITMAP) out.hbm = item.bitmap;
}

// Fields not named in the mask keep their value, which for a new item is the default. Negative
// widths become 0, and a missing text or the callback marker is stored as empty text.
void take_item(tHeaderItem& item, const HDITEMA& in) {
  if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
  if (in.mask & HDI_TEXT)
    item.text = in.pszText != nullptr && in.pszText != LPSTR_TEXTCALLBACKA ? in.pszText : "";
  if (in.mask & HDI_FORMAT) item.format = in.fmt;
  if (in.mask & HDI_LPARAM) item.data = in.lParam;
  if (in.mask & HDI_IMAGE) item.image = in.iImage;
  if (in.mask & HDI_BITMAP) item.bitmap = in.hbm;
}

// Changes an item with HDN_ITEMCHANGING (TRUE refuses) and HDN_ITEMCHANGED.
bool change_item(HWND handle, int index, HDITEMA change) {
  // change was passed by value, so what the parent alters in it here is applied below without
  // touching the caller's structure.
  if (notify(handle, HDN_ITEMCHANGINGA, index, &change) != 0) return false;
  tHeader* header = find_header(handle);
  // The handler may have removed the control or this item, so both are checked before the item is
  // written.
  if (header == nullptr || !valid(*header, index)) return false;
  take_item(header->items[static_cast<size_t>(index)], change);
  InvalidateRect(handle, nullptr, TRUE);
  notify(handle, HDN_ITEMCHANGEDA, index, &change);
  return true;
}

bool set_width(HWND handle, int index, int width) {
  HDITEMA change{};
  change.mask = HDI_WIDTH;
  change.cxy = width;
  return change_item(handle, index, change);
}

// Ends a drag; without one it does nothing. With apply the parent gets HDN_ENDTRACK and the column
// the last allowed width; without it the drag is just dropped.
void end_track(HWND handle, bool apply) {
  tHeader* header = find_header(handle);
  if (header == nullptr || header->tracked < 0) return;
  const int index = header->tracked;
  const int width = header->trackWidth;
  // Cleared before the capture is released, because ReleaseCapture brings WM_CAPTURECHANGED, which
  // would otherwise find a drag running and end it a second time.
  header->tracked = -1;
  if (GetCapture() == handle) ReleaseCapture();
  if (!apply) return;
  HDITEMA final{};
  final.mask = HDI_WIDTH;
  final.cxy = width;
  notify(handle, HDN_ENDTRACKA, index, &final);
  // With HDS_FULLDRAG the column usually has this width already, and the parent is not asked about
  // the same change again.
  if (tHeader* still = find_header(handle);
      still && valid(*still, index) && still->items[static_cast<size_t>(index)].width != width)
    set_width(handle, index, width);
}

void paint(HWND handle) {
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint run even when the record is gone; without them the area would stay
  // invalid and WM_PAINT would keep coming.
  HDC dc = BeginPaint(handle, &ps);
  tHeader* header = find_header(handle);
  if (dc != nullptr && header != nullptr) {
    RECT client{};
    GetClientRect(handle, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ previous = SelectObject(dc, control_font(handle));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const std::vector<tHeaderItem> items = header->items;  // the parent may change them while drawing
    const int pressed = header->pressed;
    int left = 0;
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
      const tHeaderItem& item = items[static_cast<size_t>(index)];
      const RECT rect{left, 0, left + item.width, client.bottom};
      left += item.width;
      if (item.width <= 0) continue;
      if (item.format & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_HEADER;
        draw.CtlID = control_id(handle);
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = index == pressed ? ODS_SELECTED : 0;
        draw.hwndItem = handle;
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = static_cast<ULONG_PTR>(item.data);
        if (const HWND parent = control_parent(handle))
          SendMessageA(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
      } else {
        RECT text = rect;
        InflateRect(&text, -kTextMargin, 0);
        // The image is centred vertically and pushes the text to the right: a 16 pixel image in
        // the first column puts the text at 6 + 16 + 2 = 24.
        if ((item.format & HDF_IMAGE) && header->images != nullptr) {
          int width = 0;
          int height = 0;
          ImageList_GetIconSize(header->images, &width, &height);
          ImageList_Draw(header->images, item.image, dc, text.left, (client.bottom - height) / 2,
                         ILD_TRANSPARENT);
          text.left += width + 2;
        }
        // Indexed by the two justify bits, so the table needs four entries; the combination
        // without a meaning of its own is drawn left-aligned.
        static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER, DT_LEFT};
        if (item.format & HDF_STRING || !(item.format & (HDF_BITMAP | HDF_IMAGE)))
          DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                    kAlign[item.format & HDF_JUSTIFYMASK] | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                        DT_NOPREFIX);
      }
      // Drawn last, so the frame lies over the title's content, also when the parent drew it.
      draw_frame_3d(dc, rect, index != pressed);
    }
    SelectObject(dc, previous);
  }
  EndPaint(handle, &ps);
}

}  // namespace

LRESULT win32::header_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tHeader* header = find_header(handle);
  if (header == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  const auto index = static_cast<intptr_t>(wParam);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tHeader>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE:
      header->creating = false;
      return 0;
    case HDM_GETITEMCOUNT:
      return static_cast<LRESULT>(header->items.size());
    case HDM_INSERTITEMA: {
      auto* in = reinterpret_cast<const HDITEMA*>(lParam);
      if (in == nullptr || index < 0) return -1;
      tHeaderItem item;
      take_item(item, *in);
      // An index past the end appends: with 3 items, inserting at 99 puts the new one at 3, which
      // is also the return value.
      const size_t at = std::min(static_cast<size_t>(index), header->items.size());
      header->items.insert(header->items.begin() + static_cast<ptrdiff_t>(at), item);
      InvalidateRect(handle, nullptr, TRUE);
      return static_cast<LRESULT>(at);
    }
    case HDM_DELETEITEM:
      if (!valid(*header, index)) return FALSE;
      // Erasing shifts the later items, so tracked could then name another column; the drag is
      // dropped without applying its width.
      if (header->tracked >= 0) end_track(handle, false);
      header->items.erase(header->items.begin() + index);
      header->pressed = -1;
      InvalidateRect(handle, nullptr, TRUE);
      return TRUE;
    case HDM_GETITEMA: {
      auto* out = reinterpret_cast<HDITEMA*>(lParam);
      if (out == nullptr || !valid(*header, index)) return FALSE;
      fill_item(header->items[static_cast<size_t>(index)], *out);
      return TRUE;
    }
    case HDM_SETITEMA: {
      auto* in = reinterpret_cast<const HDITEMA*>(lParam);
      if (in == nullptr || !valid(*header, index)) return FALSE;
      return change_item(handle, static_cast<int>(index), *in) ? TRUE : FALSE;
    }
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (layout == nullptr || layout->prc == nullptr || layout->pwpos == nullptr) return FALSE;
      RECT& room = *layout->prc;
      const int height = (style_of(handle) & HDS_HIDDEN) ? 0 : header_height(handle);
      *layout->pwpos = WINDOWPOS{handle, nullptr, room.left, room.top, room.right - room.left, height, 0};
      // Takes the header's strip off the top of the caller's rectangle. A room of 0 to 100 with a
      // header 20 high becomes 20 to 100; with HDS_HIDDEN it stays unchanged.
      room.top += height;
      return TRUE;
    }
    case HDM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || !valid(*header, index)) return FALSE;
      *rect = item_rect(handle, *header, static_cast<int>(index));
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* test = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (test == nullptr) return -1;
      test->iItem = hit_test(*header, test->pt.x, test->flags);
      return test->iItem;
    }
    case HDM_SETIMAGELIST: {
      const HIMAGELIST previous = header->images;
      // Nothing here destroys an image list; the previous one goes back to the caller.
      header->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(handle, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(header->images);
    case WM_LBUTTONDOWN: {
      UINT where = 0;
      const POINT point = mouse_point(lParam);
      const int hit = hit_test(*header, point.x, where);
      // A hit on a divider is tested first, so near an edge a press starts a drag and does not
      // push the title.
      if (where == HHT_ONDIVIDER) {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        item.cxy = header->items[static_cast<size_t>(hit)].width;
        if (notify(handle, HDN_BEGINTRACKA, hit, &item) != 0) return 0;  // refused
        if (tHeader* still = find_header(handle); still && valid(*still, hit)) {
          still->tracked = hit;
          still->trackStartX = point.x;
          still->trackStartWidth = still->trackWidth = still->items[static_cast<size_t>(hit)].width;
          SetCapture(handle);
        }
      } else if (where == HHT_ONHEADER && (style_of(handle) & HDS_BUTTONS)) {
        header->pressed = hit;
        SetCapture(handle);
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (header->tracked < 0) return 0;
      const int hit = header->tracked;
      HDITEMA item{};
      item.mask = HDI_WIDTH;
      // Measured from the start of the drag, not from the last move, so steps do not add up
      // errors. Pressed at x = 100 on a width of 80, the pointer at 70 gives 50, and at 10 the sum
      // of -10 becomes 0.
      item.cxy = std::max(0, header->trackStartWidth + mouse_point(lParam).x - header->trackStartX);
      if (notify(handle, HDN_TRACKA, hit, &item) != 0) return 0;  // this move refused
      tHeader* still = find_header(handle);
      if (still == nullptr || still->tracked != hit) return 0;
      // The parent may have changed cxy, for example to hold a minimum width, so its value is
      // taken and clamped again. A refused move never gets here and leaves the last allowed width.
      still->trackWidth = std::max(0, item.cxy);
      if (style_of(handle) & HDS_FULLDRAG) set_width(handle, hit, still->trackWidth);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (header->tracked >= 0) {
        end_track(handle, true);
        return 0;
      }
      if (header->pressed >= 0) {
        const int pressed = header->pressed;
        // Cleared before the capture is released, so the title is already up when
        // WM_CAPTURECHANGED arrives.
        header->pressed = -1;
        if (GetCapture() == handle) ReleaseCapture();
        InvalidateRect(handle, nullptr, TRUE);
        UINT where = 0;
        // Releasing elsewhere cancels the click. hit_test must stand on the left of &&, because it
        // sets where.
        if (hit_test(*header, mouse_point(lParam).x, where) == pressed && where == HHT_ONHEADER)
          notify(handle, HDN_ITEMCLICKA, pressed, nullptr);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      UINT where = 0;
      const int hit = hit_test(*header, mouse_point(lParam).x, where);
      if (where == HHT_ONDIVIDER)
        notify(handle, HDN_DIVIDERDBLCLICKA, hit, nullptr);
      else if (where == HHT_ONHEADER)
        notify(handle, HDN_ITEMDBLCLICKA, hit, nullptr);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The message names the window that now has the capture, null after a plain release. A drag
      // still running then ends with the last allowed width.
      if (reinterpret_cast<HWND>(lParam) != handle) {
        if (header->tracked >= 0) end_track(handle, true);
        header->pressed = -1;
      }
      return 0;
    case WM_SETCURSOR: {
      POINT point{};
      GetCursorPos(&point);
      ScreenToClient(handle, &point);
      UINT where = 0;
      hit_test(*header, point.x, where);
      // During a drag the pointer can run ahead of the divider, so tracked keeps the sizing cursor
      // in place.
      if (where == HHT_ONDIVIDER || header->tracked >= 0) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return control_default(handle, message, wParam, lParam);
    }
    case WM_PAINT:
      paint(handle);
      return 0;
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
