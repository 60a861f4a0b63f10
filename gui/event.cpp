/*
 * Decodes the raw parameters of a window message into points, sizes, key strokes, scroll positions
 * and owner-draw data. Nothing is cached: each reader works from the stored fields when called.
 * Key strokes and scroll readers also ask the live keyboard, bar or window, so their answers hold
 * only while the message is being handled. The paint area is not part of an event but one variable
 * shared by all of them.
 */
#include "gui/event.h"

#include <algorithm>

#include "gui/gui.h"
#include "gui/scroll_bar.h"
#include "gui/window.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"

namespace {
tRect paint_area;
}  // namespace

tLocation tEvent::GetPoint() const {
  const auto bits = static_cast<uintptr_t>(lParam);
  return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>((bits >> 16) & 0xFFFF)};
}

tArea tEvent::GetSize() const {
  const auto bits = static_cast<uintptr_t>(lParam);
  return {static_cast<int32_t>(bits & 0xFFFF), static_cast<int32_t>((bits >> 16) & 0xFFFF)};
}

bool tEvent::IsMinimized() const {
  return message == WM_SIZE && wParam == SIZE_MINIMIZED;
}

int32_t tEvent::GetMouseButton() const {
  if (message >= 513 && message <= 515) return 1;
  if (message >= 516 && message <= 518) return 2;
  if (message >= 519 && message <= 521) return 3;
  return 0;
}

int32_t tEvent::GetWheelSteps() const {
  // The 16-bit cast keeps the sign: a high word of 0xFF10 is -240 and gives -2 steps, while a
  // delta of 100 gives 0.
  const auto delta = static_cast<int16_t>((static_cast<uintptr_t>(wParam) >> 16) & 0xFFFF);
  return delta / 120;  // truncated toward zero
}

tKeyStroke tEvent::GetKeyStroke() const {
  if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP &&
      message != WM_SYSCHAR && message != WM_CHAR)
    return tKeyStroke();
  // Bit 29 of a key message's lParam is set while Alt is held.
  const bool alt = (static_cast<uintptr_t>(lParam) & (1u << 29)) != 0;
  const auto character = static_cast<uint32_t>(wParam);
  if (message == WM_CHAR && character != 27) {
    const SHORT scan = character < 256 ? VkKeyScanA(static_cast<CHAR>(character)) : SHORT(-1);
    // Most characters differ from their key scan and return here: on a US layout 'a' (97) scans to
    // 0x41. '5' (53) scans to 53, so it goes on to the modifier code below.
    if (scan != static_cast<SHORT>(character)) {
      tKeyStroke key = tKeyStroke::FromChar(character);
      const uint16_t code = static_cast<uint16_t>(key.GetCode() | (alt ? tKeyStroke::kAlt : 0));
      return tKeyStroke::Make(code, character);
    }
  }
  uint32_t virtualKey = static_cast<uint32_t>(wParam & 0xFFFF);
  if (message == WM_SYSCHAR) {
    const SHORT scan = character < 256 ? VkKeyScanA(static_cast<CHAR>(character)) : SHORT(-1);
    virtualKey = static_cast<uint32_t>(static_cast<uint16_t>(scan) & 0xFFFF);
  }
  uint16_t modifiers = 0;
  if (alt) modifiers |= tKeyStroke::kAlt;
  if (GetKeyState(VK_SHIFT) & 0x8000) modifiers |= tKeyStroke::kShift;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (control) {
    modifiers |= tKeyStroke::kControl;
    if (message == WM_CHAR && character < 27) virtualKey += 64;
  }
  uint16_t code = modifiers;
  // A modifier pressed by itself yields only its modifier bits, without a key code added.
  if (wParam != VK_SHIFT && wParam != VK_CONTROL && wParam != VK_MENU)
    code = static_cast<uint16_t>(code + virtualKey);
  if (message == WM_CHAR) {
    // A control character typed with Ctrl is the letter key it came from (character 8 with Ctrl
    // is Ctrl + 'H'), as a Ctrl letter of the other path is; its key press was left unhandled
    // for it, so the shortcut acts once. Other characters carry the modifiers alone.
    const bool ctrlLetter = control && character < 27;
    return tKeyStroke::Make(ctrlLetter ? code : modifiers, character);
  }
  return tKeyStroke::FromCode(code);
}

// The reference is to the shared variable, so the next SetPaintArea changes what the caller sees;
// copy it to keep it.
const tRect& tEvent::GetPaintArea() {
  return paint_area;
}
void tEvent::SetPaintArea(const tRect& area) {
  paint_area = area;
}

tScrollBar* tEvent::GetScrollBar() const {
  // A control that is not a tScrollBar gives null; the window's own bar is tried only when lParam
  // is zero.
  if (lParam != 0) {
    tWindow* control = tGUI::Get().FindWindowObject(reinterpret_cast<HWND>(lParam));
    return control && control->ClassId() == tScrollBar::kClassId ? static_cast<tScrollBar*>(control)
                                                                 : nullptr;
  }
  return window != nullptr ? window->GetScrollBar(message == WM_VSCROLL) : nullptr;
}

int32_t tEvent::GetScrollCode() const {
  const auto code = static_cast<int32_t>(wParam & 0xFFFF);
  // A bar is vertical by its own setting; without a bar object, by the message.
  const tScrollBar* bar = GetScrollBar();
  const bool vertical = bar ? bar->IsVertical() : message == WM_VSCROLL;
  // Codes above 4 pass unchanged, so they do not tell a horizontal bar from a vertical one.
  if (!vertical && code >= 0 && code <= 4) return code + 9;
  return code;
}

int32_t tEvent::GetScrollPosition() const {
  // The raw code is used because GetScrollCode shifts the codes of horizontal bars, which would
  // defeat the comparisons below. Codes 4 and 5 carry the position in the high word, returned
  // without clamping.
  const auto code = static_cast<int32_t>(wParam & 0xFFFF);
  if (code == 4 || code == 5) return static_cast<int32_t>((static_cast<uintptr_t>(wParam) >> 16) & 0xFFFF);
  int32_t position = 0;
  // SCROLLINFO has no line step, so without a bar object a line stays 1.
  int32_t line = 1;
  int32_t page = 1;
  int32_t low = 0;
  int32_t high = 0;
  if (tScrollBar* bar = GetScrollBar()) {
    position = bar->GetPosition();
    line = bar->GetLineStep();
    page = bar->GetPageStep();
    low = bar->GetMinimum();
    high = bar->GetMaximum();
  } else {
    // No bar object: the window's scroll information answers.
    HWND target = lParam != 0 ? reinterpret_cast<HWND>(lParam) : (window ? window->GetHandle() : nullptr);
    const int kind = lParam != 0 ? SB_CTL : (message == WM_VSCROLL ? SB_VERT : SB_HORZ);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!target || !GetScrollInfo(target, kind, &info)) return 0;
    position = info.nPos;
    page = static_cast<int32_t>(info.nPage > 0 ? info.nPage : 1);
    low = info.nMin;
    high = info.nMax;
  }
  if (code == 0) position -= line;
  if (code == 1) position += line;
  if (code == 2) position -= page;
  if (code == 3) position += page;
  // std::clamp needs its bounds in order, hence the min and max. Paging down by 10 from 95 in a
  // range of 0 to 100 gives 105, cut to 100. Other codes return the current position.
  return std::clamp(position, std::min(low, high), std::max(low, high));
}

tRect tEvent::GetItemRect() const {
  // The cast is valid only for an owner-draw message, whose lParam points to this structure.
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item) return {};
  return tRect::FromEdges(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
}

int32_t tEvent::GetItemIndex() const {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  // An empty list box also sends an item ID of -1, so callers see the same value as for a null
  // lParam.
  return item ? static_cast<int32_t>(item->itemID) : -1;
}

uint32_t tEvent::GetItemState() const {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  return item ? item->itemState : 0;
}
