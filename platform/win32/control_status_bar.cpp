// The "msctls_statusbar32" class: text parts at the foot of the parent, or one simple-mode text
// across the whole width. The bar keeps to its parent's bottom edge on creation and on WM_SIZE.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/common_controls_private.h"

using namespace win32;

namespace {

// Keeps the texts, edges and flags of a status bar in a tStatusBar record and paints the bar from
// it. Messages find the record by window handle, change it and invalidate the window; WM_PAINT
// then goes through paint and paint_part, with part_rect giving the place of each part. The bar's
// own position comes from place, which runs on creation, on WM_SIZE and after a font change.
// Moving the window or sending to the parent can end the record's life, so place and paint look it
// up again afterwards.
constexpr int kMaxParts = 256;
constexpr int kVerticalBorder = 2;
constexpr int kPartSpacing = 2;
constexpr int kTextMargin = 3;

struct tPart {
  int right = -1;  // client x of the right edge, -1: the bar's right edge
  std::string text;
  WPARAM kind = 0;  // SBT_* flags
  LPARAM data = 0;  // item data of an owner-drawn part
};

// One status bar. parts is never empty (one part to the right edge at first); the simple
// text is kept apart from the parts.
struct tStatusBar : tControl {
  std::vector<tPart> parts{tPart{}};
  tPart simpleText;
  bool simple = false;
  int minHeight = 0;
  COLORREF backColor = CLR_DEFAULT;
  // Set while place_bar runs, so that a WM_SIZE arriving meanwhile does not place the bar again.
  bool placing = false;
};

// The cast is unchecked: the handle must belong to a window whose record was made by this class's
// WM_NCCREATE.
tStatusBar* find_bar(HWND handle) {
  return static_cast<tStatusBar*>(find_control(handle));
}

// "Xg" measures a capital and a descender together. A text height of 13 gives 13 + 4 + 5 = 22,
// unless minHeight is larger.
int bar_height(HWND handle, const tStatusBar& bar) {
  const int text = control_text_size(handle, "Xg").cy;
  return std::max(bar.minHeight, text + 2 * kVerticalBorder + 5);
}

// Keeps the bar at its parent's bottom edge, as wide as the parent.
void place(HWND handle) {
  tStatusBar* bar = find_bar(handle);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
  // With CCS_NORESIZE the size and position are left to whoever made the window.
  if (bar == nullptr || bar->placing || (style & CCS_NORESIZE)) return;
  const int height = bar_height(handle, *bar);
  bar->placing = true;
  place_bar(handle, height, true);
  // The record is looked up again because it may be gone once the window has been moved.
  if (tStatusBar* still = find_bar(handle)) still->placing = false;
}

// With edges 100, 200 and -1 in a client area 300 wide, the parts span 0 to 100, 102 to 200 and
// 202 to 300. In simple mode the index is ignored and the whole width is returned; otherwise it
// must name an existing part.
RECT part_rect(HWND handle, const tStatusBar& bar, int index) {
  RECT client{};
  GetClientRect(handle, &client);
  RECT rect{0, kVerticalBorder, client.right, client.bottom - kVerticalBorder};
  if (bar.simple) return rect;
  rect.left = 0;
  for (int at = 0; at < index; ++at) {
    const int right = bar.parts[static_cast<size_t>(at)].right;
    rect.left = (right < 0 ? client.right : right) + kPartSpacing;
  }
  const int right = bar.parts[static_cast<size_t>(index)].right;
  // An edge left of the part's own start is raised to it: after an edge of 100, an edge of 50
  // gives a part from 102 to 102, which is empty rather than reversed.
  rect.right = right < 0 ? client.right : std::max(static_cast<int>(rect.left), right);
  return rect;
}

// Draws a part's text: before a tab at the left, after one tab centred, after two at the right.
void draw_text(HDC dc, const RECT& rect, const tPart& part) {
  // The first two tabs each open a new piece, so "a\tb" gives "a" at the left and "b" centred, and
  // "\tb" leaves the left piece empty. A third tab stays in the text as a character, which keeps
  // the piece index within kAlign.
  std::vector<std::string> pieces(1);
  for (char character : part.text) {
    if (character == '\t' && !(part.kind & SBT_NOTABPARSING) && pieces.size() < 3)
      pieces.emplace_back();
    else
      pieces.back() += character;
  }
  static constexpr UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  RECT inner = rect;
  InflateRect(&inner, -kTextMargin, 0);
  for (size_t index = 0; index < pieces.size(); ++index) {
    DrawTextA(dc, pieces[index].c_str(), static_cast<int>(pieces[index].size()), &inner,
              kAlign[index] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void paint_part(HWND handle, HDC dc, const tPart& part, const RECT& rect, int index) {
  if (!(part.kind & SBT_NOBORDERS)) draw_frame_3d(dc, rect, (part.kind & SBT_POPOUT) != 0);
  // The frame is already drawn; the parent draws the content during the call, while dc is still
  // valid, and gets the part's data as itemData. Without a parent the inside stays empty.
  if (part.kind & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT item{};
    item.CtlID = control_id(handle);
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = handle;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = static_cast<ULONG_PTR>(part.data);
    if (const HWND parent = control_parent(handle))
      SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  draw_text(dc, rect, part);
}

void paint(HWND handle) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(handle, &ps);
  tStatusBar* bar = find_bar(handle);
  if (dc != nullptr && bar != nullptr) {
    RECT client{};
    GetClientRect(handle, &client);
    if (bar->backColor != CLR_DEFAULT) {
      HBRUSH brush = CreateSolidBrush(bar->backColor);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
    }
    HGDIOBJ previous = SelectObject(dc, control_font(handle));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (bar->simple) {
      paint_part(handle, dc, bar->simpleText, part_rect(handle, *bar, 0), SB_SIMPLEID);
    } else {
      // Copies: an owner-drawing parent may change the parts.
      const std::vector<tPart> parts = bar->parts;
      for (int index = 0; index < static_cast<int>(parts.size()); ++index)
        if (tStatusBar* still = find_bar(handle))
          paint_part(handle, dc, parts[static_cast<size_t>(index)], part_rect(handle, *still, index), index);
    }
    SelectObject(dc, previous);
  }
  EndPaint(handle, &ps);
}

// The low byte of wParam is the index and the byte above it holds flags, so 0x0201 means part 1.
// SB_SIMPLEID is tested first and therefore never reaches the parts. An index past the end gives
// null, which callers must check.
tPart* part_of(tStatusBar& bar, WPARAM wParam) {
  const WPARAM index = wParam & 0xFF;
  if (index == SB_SIMPLEID) return &bar.simpleText;
  return index < bar.parts.size() ? &bar.parts[index] : nullptr;
}

// The length goes in the low word and the flags in the high word: 5 characters with flags 0x0100
// give 0x01000005. A length above 65535 loses its upper bits.
LRESULT text_result(const tPart& part) {
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(part.text.size()), static_cast<WORD>(part.kind)));
}

}  // namespace

LRESULT win32::status_bar_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tStatusBar* bar = find_bar(handle);
  // Past this line bar is null only in WM_NCCREATE, so the other cases use it without a check.
  if (bar == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tStatusBar>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE: {
      auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create != nullptr && create->lpszName != nullptr) bar->parts[0].text = create->lpszName;
      bar->creating = false;
      place(handle);
      return 0;
    }
    case WM_SIZE:
      place(handle);
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      // A null text counts as empty, since a std::string must not be assigned from null.
      bar->parts[0].text =
          reinterpret_cast<LPCSTR>(lParam) != nullptr ? reinterpret_cast<LPCSTR>(lParam) : "";
      InvalidateRect(handle, nullptr, TRUE);
      return DefWindowProcA(handle, message, wParam, lParam);
    case SB_SETTEXTA: {
      tPart* part = part_of(*bar, wParam);
      if (part == nullptr) return FALSE;
      part->kind = wParam & 0xFF00;
      part->data = lParam;
      // For an owner-drawn part lParam is the parent's own value and not a string, so it must not
      // be read as text; it stays in data.
      part->text = !(part->kind & SBT_OWNERDRAW) && lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
      InvalidateRect(handle, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
      tPart* part = part_of(*bar, wParam);
      if (part == nullptr) return 0;
      if (part->kind & SBT_OWNERDRAW) return part->data;
      // The caller's buffer must hold the length + 1 bytes.
      if (message == SB_GETTEXTA && lParam != 0)
        std::memcpy(reinterpret_cast<void*>(lParam), part->text.c_str(), part->text.size() + 1);
      return text_result(*part);
    }
    case SB_SETPARTS: {
      auto* edges = reinterpret_cast<const int*>(lParam);
      if (wParam == 0 || wParam > kMaxParts || edges == nullptr) return FALSE;
      // Parts that remain keep their text, parts past the new count are dropped and added ones
      // start empty. The check above keeps the count between 1 and kMaxParts, so parts[0] exists
      // at all times.
      bar->parts.resize(wParam);
      for (size_t index = 0; index < wParam; ++index) bar->parts[index].right = edges[index];
      InvalidateRect(handle, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* edges = reinterpret_cast<int*>(lParam);
      // The copy stops at the smaller of the caller's count and the number of parts. The full
      // number is returned even for a null array, so a caller can ask for it first.
      if (edges != nullptr)
        for (size_t index = 0; index < std::min<size_t>(wParam, bar->parts.size()); ++index)
          edges[index] = bar->parts[index].right;
      return static_cast<LRESULT>(bar->parts.size());
    }
    case SB_GETBORDERS: {
      auto* borders = reinterpret_cast<int*>(lParam);
      if (borders == nullptr) return FALSE;
      borders[0] = 0;
      borders[1] = kVerticalBorder;
      borders[2] = kPartSpacing;
      return TRUE;
    }
    case SB_GETRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || (!bar->simple && wParam >= bar->parts.size())) return FALSE;
      *rect = part_rect(handle, *bar, bar->simple ? 0 : static_cast<int>(wParam));
      return TRUE;
    }
    case SB_SIMPLE:
      // Only a real change of mode repaints. The parts are kept while simple text shows and
      // reappear when the mode ends.
      if (bar->simple != (wParam != 0)) {
        bar->simple = wParam != 0;
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    case SB_ISSIMPLE:
      return bar->simple ? TRUE : FALSE;
    case SB_SETMINHEIGHT:
      // Only stored here; the bar takes the new height the next time place runs.
      bar->minHeight = static_cast<int>(wParam);
      return 0;
    case SB_SETBKCOLOR: {
      const COLORREF previous = bar->backColor;
      bar->backColor = static_cast<COLORREF>(lParam);
      InvalidateRect(handle, nullptr, TRUE);
      return static_cast<LRESULT>(previous);
    }
    case WM_SETFONT: {
      const LRESULT result = control_default(handle, message, wParam, lParam);
      // The height depends on the font, so the bar is placed after control_default has handled the
      // message.
      place(handle);
      return result;
    }
    case WM_PAINT:
      paint(handle);
      return 0;
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
