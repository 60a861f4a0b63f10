// The "ToolbarWindow32" class: a row of buttons with images, strings, states and styles. The
// buttons live in the record; the control lays them out and draws them in WM_PAINT.

#include <algorithm>
#include <vector>

#include "platform/win32/common_controls_private.h"
#include "platform/win32/resource.h"

using namespace win32;

namespace {

// Width in pixels of a separator whose iBitmap is zero or negative; a positive iBitmap gives the
// width itself.
constexpr int kSeparatorWidth = 8;
// Space on each side of a button's text when its width is measured, and the gap between image and
// text in list style.
constexpr int kTextMargin = 3;

// One button as the program described it, with the text resolved when it was inserted and the
// place layout last gave it.
struct tToolButton {
  TBBUTTON button{};
  std::string text;
  RECT rect{};  // client coordinates; empty for hidden buttons
};

// One toolbar. Indexes (hot, pressed) are -1 when none and stay inside buttons.
struct tToolBar : tControl {
  std::vector<tToolButton> buttons;
  std::vector<std::string> strings;
  // Size of one image in pixels. Widths are computed from this and not from the image lists, so
  // setting a list needs no new layout.
  SIZE bitmapSize{16, 15};
  SIZE buttonSize{23, 22};
  SIZE padding{7, 6};
  HIMAGELIST images = nullptr;
  HIMAGELIST hotImages = nullptr;
  HIMAGELIST disabledImages = nullptr;
  HWND tooltip = nullptr;
  // True only for a tooltip the bar created itself. Only then does the bar update its tools and
  // destroy it in WM_DESTROY.
  bool ownTooltip = false;
  int hot = -1;
  int pressed = -1;
  WPARAM structSize = sizeof(TBBUTTON);
};

// The cast is unchecked, so the handle must belong to a toolbar. Code that sends messages looks
// the record up again afterwards instead of keeping the pointer, because a handler may have
// destroyed the window.
tToolBar* find_bar(HWND handle) {
  return static_cast<tToolBar*>(find_control(handle));
}
// Read from the window each time, so a style changed by the program counts from the next layout or
// paint.
DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}
bool is_separator(const tToolButton& button) {
  return (button.button.fsStyle & TBSTYLE_SEP) != 0;
}
// Takes a signed index so that a negative wParam is refused instead of turning into a huge
// position.
bool valid(const tToolBar& bar, intptr_t index) {
  return index >= 0 && index < static_cast<intptr_t>(bar.buttons.size());
}

// Separators are skipped, so their idCommand can't hide a real button. With duplicate commands the
// first button wins; -1 means there is none.
int command_index(const tToolBar& bar, WPARAM command) {
  for (size_t index = 0; index < bar.buttons.size(); ++index)
    if (!is_separator(bar.buttons[index]) && bar.buttons[index].button.idCommand == static_cast<int>(command))
      return static_cast<int>(index);
  return -1;
}

// All buttons share one height. If at least one has text and the bar is not in list style, a line
// of text is added below the image area: a height of 22 and a 13 pixel line give 35. In list style
// the text stands beside the image and adds nothing.
int button_height(HWND handle, const tToolBar& bar) {
  const bool anyText = std::any_of(bar.buttons.begin(), bar.buttons.end(),
                                   [](const tToolButton& button) { return !button.text.empty(); });
  if (!anyText || (style_of(handle) & TBSTYLE_LIST)) return bar.buttonSize.cy;
  return bar.buttonSize.cy + control_text_size(handle, "Xg").cy;
}

// Width of one button. With the default 16 pixel image and padding of 7, a text 30 pixels wide
// needs 30 + 2 * 3 = 36: list style gives 16 + 7 + 36 = 59, otherwise the larger of 23 and 36 is
// taken, so 36.
int button_width(HWND handle, const tToolBar& bar, const tToolButton& button) {
  // For a separator iBitmap is a width, not an image index.
  if (is_separator(button)) return button.button.iBitmap > 0 ? button.button.iBitmap : kSeparatorWidth;
  int width =
      (button.button.fsStyle & TBSTYLE_AUTOSIZE) ? bar.bitmapSize.cx + bar.padding.cx : bar.buttonSize.cx;
  if (!button.text.empty()) {
    const int text = control_text_size(handle, button.text).cx + 2 * kTextMargin;
    if (style_of(handle) & TBSTYLE_LIST)
      width = bar.bitmapSize.cx + bar.padding.cx + text;
    else
      width = std::max(width, text);
  }
  return width;
}

// Places the buttons left to right and keeps the tooltip's tool rectangles in step.
void layout(HWND handle) {
  // Must run after each change to buttons, sizes, hidden states or font, because painting and hit
  // testing use only the stored rectangles.
  tToolBar* bar = find_bar(handle);
  if (bar == nullptr) return;
  const int height = button_height(handle, *bar);
  int x = 0;
  // Two pixels are left free at the top for the divider that paint draws there.
  const int y = (style_of(handle) & CCS_NODIVIDER) ? 0 : 2;
  for (tToolButton& button : bar->buttons) {
    if (button.button.fsState & TBSTATE_HIDDEN) {
      // An empty rectangle at the current x keeps a hidden button out of painting and hit testing,
      // and x does not advance, so the next button closes the gap.
      button.rect = RECT{x, y, x, y};
      continue;
    }
    const int width = button_width(handle, *bar, button);
    button.rect = RECT{x, y, x + width, y + height};
    // Buttons touch without gaps: widths 23, 8 and 23 give the ranges 0 to 23, 23 to 31 and 31 to
    // 54.
    x += width;
  }
  if (bar->ownTooltip && bar->tooltip != nullptr) {
    // The loop runs over a copy, so a change to bar->buttons during the tooltip calls can't
    // invalidate its iterators.
    const std::vector<tToolButton> buttons = bar->buttons;
    for (const tToolButton& button : buttons)
      if (!is_separator(button))
        set_tooltip_rect_tool(bar->tooltip, handle, static_cast<UINT_PTR>(button.button.idCommand),
                              button.rect);
  }
  InvalidateRect(handle, nullptr, TRUE);
}

// Turns iString into text. An index into the added strings is tried first; otherwise the value is
// taken as a string pointer. With three strings, 2 gives the last one, while 3 is too small to be
// a pointer and gives an empty text.
std::string string_of(const tToolBar& bar, INT_PTR value) {
  if (value >= 0 && value < static_cast<INT_PTR>(bar.strings.size()))
    return bar.strings[static_cast<size_t>(value)];
  // -1 needs its own test: read as a pointer it is a high address that IS_INTRESOURCE would not
  // catch.
  if (value != 0 && value != -1 && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(value)))
    return reinterpret_cast<LPCSTR>(value);
  return {};
}

// Serves both adding and inserting. The text is copied into the button here, so strings added
// later do not change buttons that already exist.
bool insert_buttons(HWND handle, size_t at, const TBBUTTON* buttons, size_t count) {
  tToolBar* bar = find_bar(handle);
  if (bar == nullptr || buttons == nullptr) return false;
  // A position past the end becomes the end, which is how TB_ADDBUTTONSA appends by passing
  // SIZE_MAX.
  at = std::min(at, bar->buttons.size());
  for (size_t index = 0; index < count; ++index) {
    tToolButton button;
    button.button = buttons[index];
    if (!is_separator(button)) button.text = string_of(*bar, button.button.iString);
    // Adding index keeps the caller's order: two buttons inserted at 1 land at 1 and 2.
    bar->buttons.insert(bar->buttons.begin() + static_cast<ptrdiff_t>(at + index), button);
  }
  // The insertion may have shifted the buttons these indexes meant, so both are dropped.
  bar->hot = bar->pressed = -1;
  layout(handle);
  return true;
}

// Call this before erasing the button, since the tool is identified by the button's idCommand. A
// tooltip supplied by the program is left alone.
void remove_tool(tToolBar& bar, const tToolButton& button) {
  if (bar.ownTooltip && !is_separator(button))
    remove_tooltip_tool(bar.tooltip, bar.handle, static_cast<UINT_PTR>(button.button.idCommand));
}

// Hidden buttons never match because their rectangles are empty. Separators and disabled buttons
// do match, so mouse handling also asks clickable. PtInRect leaves out the right and bottom edges,
// so a point on a shared edge belongs to the button on the right.
int hit_test(const tToolBar& bar, POINT point) {
  for (size_t index = 0; index < bar.buttons.size(); ++index)
    if (PtInRect(&bar.buttons[index].rect, point)) return static_cast<int>(index);
  return -1;
}

// The enabled bit must be set explicitly: a button inserted with a state of 0 can't be clicked.
bool clickable(const tToolButton& button) {
  return !is_separator(button) && (button.button.fsState & TBSTATE_ENABLED) &&
         !(button.button.fsState & TBSTATE_HIDDEN);
}

// A click on a button: check buttons toggle (a check group keeps one checked), then the parent
// hears WM_COMMAND with the command.
void click(HWND handle, int index) {
  tToolBar* bar = find_bar(handle);
  // Everything is checked again here, because messages sent since the mouse went down may have
  // removed, hidden or disabled the button.
  if (bar == nullptr || !valid(*bar, index) || !clickable(bar->buttons[static_cast<size_t>(index)])) return;
  TBBUTTON& button = bar->buttons[static_cast<size_t>(index)].button;
  // TBSTYLE_CHECKGROUP combines the group and check bits, so the whole value is compared. This
  // test must come before the plain TBSTYLE_CHECK one, which a group button would pass too.
  if ((button.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    // The group: neighbours with the check-group style up to a separator or another style.
    auto in_group = [&](size_t at) {
      return !is_separator(bar->buttons[at]) &&
             (bar->buttons[at].button.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    size_t first = static_cast<size_t>(index);
    while (first > 0 && in_group(first - 1)) --first;
    // Clears the whole run, the clicked button included, and only then checks that one. With a
    // group at 2 to 4 and a click on 3, first becomes 2, all three are cleared and 3 is set.
    // Clicking the checked button therefore leaves it checked.
    for (size_t at = first; at < bar->buttons.size() && in_group(at); ++at)
      bar->buttons[at].button.fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
    button.fsState |= TBSTATE_CHECKED;
  } else if (button.fsStyle & TBSTYLE_CHECK) {
    button.fsState ^= TBSTATE_CHECKED;
  }
  InvalidateRect(handle, nullptr, TRUE);
  // The parent is told last, when the new check state is already stored and can be queried from
  // its handler. Nothing here touches the record after the send.
  const HWND parent = control_parent(handle);
  if (parent != nullptr)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button.idCommand), 0),
                 reinterpret_cast<LPARAM>(handle));
}

// Draws one button from its stored rectangle: background, edge, image, then text. The index is
// compared with hot and pressed, so it must be the entry's position in bar.buttons.
void draw_button(HWND handle, HDC dc, const tToolBar& bar, const tToolButton& entry, int index) {
  const RECT& rect = entry.rect;
  // Hidden buttons have an empty rectangle and stop here.
  if (rect.right <= rect.left) return;
  const TBBUTTON& button = entry.button;
  const bool flat = (style_of(handle) & TBSTYLE_FLAT) != 0;
  if (is_separator(entry)) {
    if (flat) {
      // Centres a groove two pixels wide: a separator from 23 to 31 gives x = 27 - 1 = 26, so the
      // groove runs from 26 to 28. Without the flat style a separator is just a gap.
      const int x = (rect.left + rect.right) / 2 - 1;
      draw_frame_3d(dc, RECT{x, rect.top + 2, x + 2, rect.bottom - 2}, false);
    }
    return;
  }
  const bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
  // A button looks sunken when the program pressed it, when it is checked, or while the mouse
  // holds it.
  const bool down = (button.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0 || index == bar.pressed;
  if (button.fsState & TBSTATE_CHECKED) FillRect(dc, &rect, GetSysColorBrush(COLOR_3DLIGHT));
  // A flat bar shows a raised edge only on the enabled button under the mouse; other bars show it
  // on every button that is not down.
  if (down)
    draw_frame_3d(dc, rect, false);
  else if (!flat || (index == bar.hot && enabled))
    draw_frame_3d(dc, rect, true);
  // Image and text of a sunken button move one pixel right and down together.
  const int shift = down ? 1 : 0;
  const bool list = (style_of(handle) & TBSTYLE_LIST) != 0;
  // The disabled list comes before the hot list, and each is used only if set. Otherwise the
  // normal list is drawn, which may itself be null.
  HIMAGELIST images = !enabled && bar.disabledImages != nullptr      ? bar.disabledImages
                      : index == bar.hot && bar.hotImages != nullptr ? bar.hotImages
                                                                     : bar.images;
  // Both forms give 3 for a default button starting at 0: 7 / 2 in list style, (0 + 23 - 16) / 2
  // when centred. They differ once text widens the button.
  const int imageX = list ? rect.left + bar.padding.cx / 2 : (rect.left + rect.right - bar.bitmapSize.cx) / 2;
  // With text below, the image is centred in the upper buttonSize.cy pixels only, which leaves the
  // added line free. With top 2 and the default sizes that is 2 + (22 - 15) / 2 = 5.
  const int imageY = list || entry.text.empty() ? (rect.top + rect.bottom - bar.bitmapSize.cy) / 2
                                                : rect.top + (bar.buttonSize.cy - bar.bitmapSize.cy) / 2;
  // A negative iBitmap means the button has no image; its space stays reserved.
  if (images != nullptr && button.iBitmap >= 0)
    ImageList_Draw(images, button.iBitmap, dc, imageX + shift, imageY + shift, ILD_TRANSPARENT);
  if (!entry.text.empty()) {
    RECT text = rect;
    if (list)
      text.left = imageX + bar.bitmapSize.cx + kTextMargin;
    else
      text.top = rect.top + bar.buttonSize.cy - 2;
    OffsetRect(&text, shift, shift);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextA(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
              (list ? DT_LEFT : DT_CENTER) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
}

void paint(HWND handle) {
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint are paired even when nothing can be drawn, because the update region
  // must be validated or WM_PAINT would keep coming.
  HDC dc = BeginPaint(handle, &ps);
  tToolBar* bar = find_bar(handle);
  if (dc != nullptr && bar != nullptr) {
    HGDIOBJ previous = SelectObject(dc, control_font(handle));
    SetBkMode(dc, TRANSPARENT);
    if (!(style_of(handle) & CCS_NODIVIDER)) {
      RECT client{};
      GetClientRect(handle, &client);
      // The frame is one pixel wider than the client area on each side, so its vertical edges fall
      // outside and only the line across the top shows. Its two pixels are those layout leaves
      // free.
      draw_frame_3d(dc, RECT{client.left - 1, client.top, client.right + 1, client.top + 2}, false);
    }
    for (size_t index = 0; index < bar->buttons.size(); ++index)
      draw_button(handle, dc, *bar, bar->buttons[index], static_cast<int>(index));
    // The font goes back out of the device context before EndPaint releases it.
    SelectObject(dc, previous);
  }
  EndPaint(handle, &ps);
}

// TB_AUTOSIZE: the bar takes the buttons' height and, aligned to its parent, the parent's width.
void auto_size(HWND handle) {
  tToolBar* bar = find_bar(handle);
  const DWORD style = style_of(handle);
  if (bar == nullptr || (style & CCS_NORESIZE)) return;
  // Adds the same two divider pixels that layout uses, so a default bar without text becomes 24
  // high, or 22 with CCS_NODIVIDER.
  const int height = button_height(handle, *bar) + ((style & CCS_NODIVIDER) ? 0 : 2);
  // CCS_BOTTOM consists of several bits, one of them shared with CCS_TOP, so only the full
  // comparison tells a bottom bar from a top one.
  place_bar(handle, height, (style & CCS_BOTTOM) == CCS_BOTTOM);
}

// Sets or clears one state bit. The result says whether the command exists, not whether something
// changed.
BOOL set_state_bit(tToolBar& bar, WPARAM command, BYTE bit, bool on) {
  const int index = command_index(bar, command);
  if (index < 0) return FALSE;
  BYTE& state = bar.buttons[static_cast<size_t>(index)].button.fsState;
  const BYTE before = state;
  state = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
  // An unchanged state causes no repaint. Hiding or showing moves all buttons to the right, so it
  // needs a layout, which also repaints; the other bits only change the drawing.
  if (state != before) {
    if (bit == TBSTATE_HIDDEN)
      layout(bar.handle);
    else
      InvalidateRect(bar.handle, nullptr, TRUE);
  }
  return TRUE;
}

// An unknown command gives -1, which is not zero, so a caller must compare with TRUE to tell it
// from a set bit.
LRESULT has_state_bit(const tToolBar& bar, WPARAM command, BYTE bit) {
  const int index = command_index(bar, command);
  if (index < 0) return -1;
  return (bar.buttons[static_cast<size_t>(index)].button.fsState & bit) != 0 ? TRUE : FALSE;
}

// Hands the previous list back to the caller. The toolbar destroys neither list, so both remain
// the program's to free.
HIMAGELIST swap_list(HWND handle, HIMAGELIST& slot, LPARAM list) {
  const HIMAGELIST previous = slot;
  slot = reinterpret_cast<HIMAGELIST>(list);
  InvalidateRect(handle, nullptr, TRUE);
  return previous;
}

}  // namespace

LRESULT win32::toolbar_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tToolBar* bar = find_bar(handle);
  if (bar == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  // Meaningful only for messages whose wParam is a button position; others read wParam as a
  // command, a handle or a count.
  const auto index = static_cast<intptr_t>(wParam);
  switch (message) {
    case WM_NCCREATE:
      // The record must exist before any other message can be handled, since without it the
      // procedure falls back to the default handling above.
      add_control(handle, std::make_unique<tToolBar>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE:
      if (style_of(handle) & TBSTYLE_TOOLTIPS) {
        const HWND tooltip = create_owned_tooltip(handle);
        // Creating the tooltip window can send messages, so the record is looked up again before
        // it is written.
        if (tToolBar* still = find_bar(handle)) {
          still->tooltip = tooltip;
          still->ownTooltip = tooltip != nullptr;
        }
      }
      if (tToolBar* still = find_bar(handle)) still->creating = false;
      return 0;
    case WM_DESTROY:
      if (bar->ownTooltip && bar->tooltip != nullptr) DestroyWindow(bar->tooltip);
      // Cleared so that later messages during destruction do not use the destroyed window.
      bar->tooltip = nullptr;
      return 0;
    case TB_BUTTONSTRUCTSIZE:
      bar->structSize = wParam;
      return 0;
    case TB_SETBITMAPSIZE:
      // Width is in the low word and height in the high word: 0x000F0010 means 16 by 15.
      bar->bitmapSize = {LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      layout(handle);
      return TRUE;
    case TB_SETBUTTONSIZE:
      bar->buttonSize = {LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      layout(handle);
      return TRUE;
    case TB_GETBUTTONSIZE:
      // Reports the height buttons really take, text line included, so it can be larger than the
      // height that was set.
      return MAKELONG(static_cast<WORD>(bar->buttonSize.cx), static_cast<WORD>(button_height(handle, *bar)));
    case TB_SETPADDING: {
      // Packed before the new padding overwrites it, because the caller gets the old value.
      const LRESULT previous =
          MAKELONG(static_cast<WORD>(bar->padding.cx), static_cast<WORD>(bar->padding.cy));
      bar->padding = {LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      layout(handle);
      return previous;
    }
    case TB_GETPADDING:
      return MAKELONG(static_cast<WORD>(bar->padding.cx), static_cast<WORD>(bar->padding.cy));
    case TB_SETIMAGELIST:
      return reinterpret_cast<LRESULT>(swap_list(handle, bar->images, lParam));
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(bar->images);
    case TB_SETHOTIMAGELIST:
      return reinterpret_cast<LRESULT>(swap_list(handle, bar->hotImages, lParam));
    case TB_GETHOTIMAGELIST:
      return reinterpret_cast<LRESULT>(bar->hotImages);
    case TB_SETDISABLEDIMAGELIST:
      return reinterpret_cast<LRESULT>(swap_list(handle, bar->disabledImages, lParam));
    case TB_GETDISABLEDIMAGELIST:
      return reinterpret_cast<LRESULT>(bar->disabledImages);
    case TB_ADDSTRINGA: {
      std::vector<std::string> added;
      // With wParam 0, lParam points to a string list; otherwise wParam is a module and lParam's
      // low word a string id.
      if (wParam == 0) {
        added = split_string_list(reinterpret_cast<LPCSTR>(lParam));
      } else {
        // A string resource: its first character separates the strings.
        char buffer[1024] = {};
        const int length =
            LoadStringA(reinterpret_cast<HINSTANCE>(wParam),
                        static_cast<UINT>(LOWORD(static_cast<uintptr_t>(lParam))), buffer, sizeof buffer);
        // One character would be the separator alone. As an example, "|New|Open|" yields New and
        // Open.
        if (length > 1) {
          const char separator = buffer[0];
          std::string piece;
          for (int at = 1; at < length; ++at) {
            if (buffer[at] == separator) {
              // An empty piece between two separators is kept, so later strings keep their
              // expected indexes.
              added.push_back(piece);
              piece.clear();
            } else {
              piece += buffer[at];
            }
          }
          // A last string without a closing separator still counts, while a closing separator adds
          // no empty string.
          if (!piece.empty()) added.push_back(piece);
        }
      }
      if (added.empty()) return -1;
      // The index of the first new string: with three strings already there the result is 3, and
      // buttons refer to the new ones as 3, 4 and so on in iString.
      const auto first = static_cast<LRESULT>(bar->strings.size());
      bar->strings.insert(bar->strings.end(), added.begin(), added.end());
      return first;
    }
    case TB_ADDBUTTONSA:
      return insert_buttons(handle, SIZE_MAX, reinterpret_cast<const TBBUTTON*>(lParam), wParam) ? TRUE
                                                                                                 : FALSE;
    case TB_INSERTBUTTONA:
      // Only negative positions fail; one past the end appends.
      if (index < 0) return FALSE;
      return insert_buttons(handle, static_cast<size_t>(index), reinterpret_cast<const TBBUTTON*>(lParam), 1)
                 ? TRUE
                 : FALSE;
    case TB_DELETEBUTTON:
      if (!valid(*bar, index)) return FALSE;
      // The tooltip's tool goes first, while the button and its command still exist. Afterwards
      // the indexes are reset because the buttons behind it move down by one.
      remove_tool(*bar, bar->buttons[static_cast<size_t>(index)]);
      bar->buttons.erase(bar->buttons.begin() + index);
      bar->hot = bar->pressed = -1;
      layout(handle);
      return TRUE;
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(bar->buttons.size());
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (out == nullptr || !valid(*bar, index)) return FALSE;
      *out = bar->buttons[static_cast<size_t>(index)].button;
      return TRUE;
    }
    case TB_COMMANDTOINDEX:
      return command_index(*bar, wParam);
    case TB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // A hidden button is refused here, whereas TB_GETRECT succeeds for it and returns its empty
      // rectangle.
      if (rect == nullptr || !valid(*bar, index) ||
          (bar->buttons[static_cast<size_t>(index)].button.fsState & TBSTATE_HIDDEN))
        return FALSE;
      *rect = bar->buttons[static_cast<size_t>(index)].rect;
      return TRUE;
    }
    case TB_GETRECT: {
      const int at = command_index(*bar, wParam);
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (at < 0 || rect == nullptr) return FALSE;
      *rect = bar->buttons[static_cast<size_t>(at)].rect;
      return TRUE;
    }
    case TB_GETBUTTONTEXTA: {
      const int at = command_index(*bar, wParam);
      if (at < 0) return -1;
      const std::string& text = bar->buttons[static_cast<size_t>(at)].text;
      // The message carries no buffer size, so the caller must provide room for the text and its
      // terminating null. With lParam 0 only the length is returned.
      if (lParam != 0) copy_text(text, reinterpret_cast<LPSTR>(lParam), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case TB_HITTEST: {
      auto* point = reinterpret_cast<const POINT*>(lParam);
      if (point == nullptr) return -1;
      return hit_test(*bar, *point);
    }
    case TB_ENABLEBUTTON:
      return set_state_bit(*bar, wParam, TBSTATE_ENABLED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_CHECKBUTTON:
      return set_state_bit(*bar, wParam, TBSTATE_CHECKED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_PRESSBUTTON:
      return set_state_bit(*bar, wParam, TBSTATE_PRESSED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_HIDEBUTTON:
      return set_state_bit(*bar, wParam, TBSTATE_HIDDEN, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_ISBUTTONENABLED:
      return has_state_bit(*bar, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
      return has_state_bit(*bar, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
      return has_state_bit(*bar, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN:
      return has_state_bit(*bar, wParam, TBSTATE_HIDDEN);
    case TB_GETSTATE: {
      const int at = command_index(*bar, wParam);
      return at < 0 ? -1 : bar->buttons[static_cast<size_t>(at)].button.fsState;
    }
    case TB_SETSTATE: {
      const int at = command_index(*bar, wParam);
      if (at < 0) return FALSE;
      // Exclusive-or leaves the bits that differ. This must be worked out before the new state is
      // stored, or the difference would be lost.
      const bool hiddenChanged =
          ((bar->buttons[static_cast<size_t>(at)].button.fsState ^ LOWORD(static_cast<uintptr_t>(lParam))) &
           TBSTATE_HIDDEN) != 0;
      bar->buttons[static_cast<size_t>(at)].button.fsState = static_cast<BYTE>(lParam);
      if (hiddenChanged)
        layout(handle);
      else
        InvalidateRect(handle, nullptr, TRUE);
      return TRUE;
    }
    case TB_AUTOSIZE:
      // Layout reads the style bits afresh, so this message also applies style changes made since
      // the last layout.
      layout(handle);
      auto_size(handle);
      return 0;
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(bar->tooltip);
    case TB_SETTOOLTIPS:
      bar->tooltip = reinterpret_cast<HWND>(wParam);
      // The program keeps ownership of the window it passes: from here on layout does not update
      // its rectangles and WM_DESTROY does not close it.
      bar->ownTooltip = false;
      return 0;
    case TB_GETHOTITEM:
      return bar->hot;
    case WM_NOTIFY: {
      // The tooltip's requests go on to the parent, which knows the buttons' texts.
      auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const HWND parent = control_parent(handle);
      // Only the bar's current tooltip is forwarded. The parent gets the same structure by
      // pointer, so a text it fills in reaches the tooltip directly.
      if (header != nullptr && header->hwndFrom == bar->tooltip && parent != nullptr)
        return SendMessageA(parent, WM_NOTIFY, wParam, lParam);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // The tooltip sees the event first and may notify the program, so the record is looked up
      // again before use.
      relay_to_tooltip(bar->tooltip, handle, message, wParam, lParam);
      tToolBar* still = find_bar(handle);
      if (still == nullptr) return 0;
      const int hit = hit_test(*still, mouse_point(lParam));
      const int hot = hit >= 0 && clickable(still->buttons[static_cast<size_t>(hit)]) ? hit : -1;
      // Repaints only when the hot button changes, not on each move. The leave request is renewed
      // here so that WM_MOUSELEAVE can clear hot when the mouse goes straight out of the window.
      if (hot != still->hot) {
        still->hot = hot;
        InvalidateRect(handle, nullptr, TRUE);
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, handle, 0};
        TrackMouseEvent(&track);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      relay_to_tooltip(bar->tooltip, handle, message, wParam, lParam);
      if (tToolBar* still = find_bar(handle); still && still->hot >= 0) {
        still->hot = -1;
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so two quick clicks give two commands.
    case WM_LBUTTONDBLCLK: {
      relay_to_tooltip(bar->tooltip, handle, message, wParam, lParam);
      tToolBar* still = find_bar(handle);
      if (still == nullptr) return 0;
      const int hit = hit_test(*still, mouse_point(lParam));
      if (hit >= 0 && clickable(still->buttons[static_cast<size_t>(hit)])) {
        still->pressed = hit;
        // Capture makes the button-up arrive here even if the mouse has left the bar by then.
        SetCapture(handle);
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      relay_to_tooltip(bar->tooltip, handle, message, wParam, lParam);
      tToolBar* still = find_bar(handle);
      if (still == nullptr || still->pressed < 0) return 0;
      const int pressed = still->pressed;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: that case then finds nothing
      // pressed and does nothing.
      still->pressed = -1;
      if (GetCapture() == handle) ReleaseCapture();
      InvalidateRect(handle, nullptr, TRUE);
      // Only a release over the button that was pressed is a click; dragging off before letting go
      // cancels it.
      if (tToolBar* after = find_bar(handle); after && hit_test(*after, mouse_point(lParam)) == pressed)
        click(handle, pressed);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press is abandoned and a later button-up does
      // nothing.
      if (reinterpret_cast<HWND>(lParam) != handle && bar->pressed >= 0) {
        bar->pressed = -1;
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    case WM_SETFONT: {
      const LRESULT result = control_default(handle, message, wParam, lParam);
      // Text widths and the added line depend on the font, so layout follows the default handling.
      layout(handle);
      return result;
    }
    case WM_ERASEBKGND:
      // A transparent bar shows what its parent paints behind it (a rebar band's gradient).
      if (const HWND parent = control_parent(handle); parent && (style_of(handle) & TBSTYLE_TRANSPARENT)) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        POINT origin{0, 0};
        // Finds the bar's origin in the parent. For a bar at (10, 5) the viewport moves by (-10,
        // -5), so what the parent paints at (10, 5) lands on the bar's own (0, 0).
        MapWindowPoints(handle, parent, &origin, 1);
        POINT previous{0, 0};
        OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
        const LRESULT erased = SendMessageA(parent, WM_ERASEBKGND, wParam, 0);
        // Restored before anything else draws, since the same device context is used for the
        // default erase when the parent returns 0.
        SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
        if (erased != 0) return erased;
      }
      return control_default(handle, message, wParam, lParam);
    case WM_PAINT:
      paint(handle);
      return 0;
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
