// The "tooltips_class32" class: a pop-up that shows the text of the tool under the mouse, or of
// a tracking tool placed by its owner. Tools are watched by subclassing their windows
// (TTF_SUBCLASS) or through TTM_RELAYEVENT.

#include <QWidget>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/win32/common_controls_private.h"
#include "platform/win32/resource.h"

using namespace win32;

namespace {

// Timer ids by which WM_TIMER tells the wait before a tip from the end of its showing time.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// Space around the text on each side. place adds it to the window size and paint takes it off
// again, so the two must agree.
constexpr int kMargin = 3;

// One registered tool. The pair hwnd and id identifies it; hwnd also receives the notifications.
struct tTool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  bool callback = false;
  std::string text;  // when not a callback
  LPARAM lParam = 0;

  // With TTF_IDISHWND the id is itself a window handle, and that window is the one whose mouse
  // messages count.
  HWND Watched() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

// One tooltip. shown and pending index tools; -1 when none. A tip is shown only while active.
struct tToolTip : tControl {
  std::vector<tTool> tools;
  bool active = true;
  int shown = -1;
  int pending = -1;
  // The text as painted, after prefix stripping. Hiding does not clear it, and WM_GETTEXT returns
  // it.
  std::string shownText;
  // Where a tracking tool's tip goes. It is kept while nothing is shown, so a position may be set
  // before activation.
  POINT trackPoint{0, 0};
  // Delays are in milliseconds.
  int initialDelay = 500;
  int popDelay = 5000;
  int reshowDelay = 100;
  // Zero or negative means no limit.
  int maxWidth = -1;
  // CLR_DEFAULT stands for the system's tooltip colour, which paint looks up each time.
  COLORREF backColor = CLR_DEFAULT;
  COLORREF textColor = CLR_DEFAULT;
};

// Null once the window's record is gone. Functions here ask again after sending a notification,
// because its receiver may destroy the tooltip.
tToolTip* find_tip(HWND handle) {
  return static_cast<tToolTip*>(find_control(handle));
}

int find_tool(const tToolTip& tip, HWND hwnd, UINT_PTR id) {
  for (size_t index = 0; index < tip.tools.size(); ++index)
    if (tip.tools[index].hwnd == hwnd && tip.tools[index].id == id) return static_cast<int>(index);
  return -1;
}

// A null info gives -1, so a caller that got an index of 0 or more may read info without testing
// it.
int find_tool(const tToolTip& tip, const TOOLINFOA* info) {
  return info != nullptr ? find_tool(tip, info->hwnd, info->uId) : -1;
}

// Windows whose procedure was replaced to watch the mouse, with the tooltips watching them.
struct tWatch {
  // The procedure that was in place before ours; watch_procedure passes each message on to it.
  WNDPROC previous = nullptr;
  std::vector<HWND> tooltips;
};
// One table shared by all tooltips, so several of them can watch a window whose procedure is
// replaced once.
std::map<HWND, tWatch>& watches() {
  static std::map<HWND, tWatch> table;
  return table;
}

void relay(HWND tooltip, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Replacement procedure of a watched window. It shows mouse messages to the tooltips and then
// passes each message to the previous procedure, so the window behaves as before.
LRESULT watch_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = watches().find(window);
  if (found == watches().end()) return DefWindowProcA(window, message, wParam, lParam);
  // Copied out because the entry may be erased below, before the final call needs it.
  const WNDPROC previous = found->second.previous;
  if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE) {
    // A relay can notify the program, which may add or delete tools and so change the list; the
    // loop therefore runs over a copy. IsWindow skips tooltips destroyed along the way.
    const std::vector<HWND> tooltips = found->second.tooltips;
    for (HWND tooltip : tooltips)
      if (IsWindow(tooltip)) relay(tooltip, window, message, wParam, lParam);
  }
  // The last message a window gets. Dropping the entry now means a new window that reuses the
  // handle starts without old watchers.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    watches().erase(window);
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

void watch(HWND tooltip, HWND window) {
  if (!IsWindow(window)) return;
  auto [entry, added] = watches().try_emplace(window);
  // Only the first watcher replaces the procedure. Doing it twice would store watch_procedure as
  // its own predecessor and make it call itself without end.
  if (added)
    entry->second.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch_procedure)));
  auto& list = entry->second.tooltips;
  // A tooltip is listed once even with several tools on the window, so it gets each event once.
  if (std::find(list.begin(), list.end(), tooltip) == list.end()) list.push_back(tooltip);
}

// Stops one tooltip watching; the window keeps our procedure (a later subclass may sit on it),
// which passes everything on.
void unwatch(HWND tooltip, HWND window) {
  auto found = watches().find(window);
  if (found == watches().end()) return;
  auto& list = found->second.tooltips;
  list.erase(std::remove(list.begin(), list.end(), tooltip), list.end());
}

// Tells whether a remaining tool still needs the window. Ask after erasing the deleted tool, or
// that tool would count itself.
bool still_watched(const tToolTip& tip, HWND window) {
  return std::any_of(tip.tools.begin(), tip.tools.end(), [window](const tTool& tool) {
    return (tool.flags & TTF_SUBCLASS) && tool.Watched() == window;
  });
}

// A string of a module given as MAKEINTRESOURCEA(id); empty when there is none.
std::string resource_text(HINSTANCE module, LPCSTR id) {
  // Longer strings are cut to 511 characters and the terminating null.
  char buffer[512] = {};
  if (LoadStringA(module, static_cast<UINT>(reinterpret_cast<uintptr_t>(id)), buffer, sizeof buffer) <= 0)
    return {};
  return buffer;
}

// The tool's text, asking its window for a callback text.
std::string tool_text(HWND handle, int index) {
  tToolTip* tip = find_tip(handle);
  if (tip == nullptr || index < 0 || index >= static_cast<int>(tip->tools.size())) return {};
  // Works on a copy, since the notification below lets the owner change the tool list.
  tTool tool = tip->tools[static_cast<size_t>(index)];
  if (!tool.callback) return tool.text;
  NMTTDISPINFOA request{};
  request.hdr.hwndFrom = handle;
  request.hdr.idFrom = tool.id;
  request.hdr.code = TTN_NEEDTEXTA;
  // Starts at the built-in buffer, so the owner can write into szText, point lpszText at its own
  // string, or give a resource id together with hinst. The branches below tell these answers
  // apart.
  request.lpszText = request.szText;
  request.hinst = tool.instance;
  request.uFlags = tool.flags & TTF_IDISHWND;
  request.lParam = tool.lParam;
  SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&request));
  std::string text;
  if (request.lpszText == nullptr || request.lpszText == LPSTR_TEXTCALLBACKA) {
    text.clear();
  } else if (IS_INTRESOURCE(request.lpszText)) {
    text = resource_text(request.hinst, request.lpszText);
  } else if (request.lpszText == request.szText) {
    // The length is bounded because an owner may fill the whole buffer without a terminating null.
    text.assign(request.szText, strnlen(request.szText, sizeof request.szText));
  } else {
    text = request.lpszText;
  }
  // The owner asks to have its answer kept: the tool becomes an ordinary text tool and is not
  // asked again.
  if (request.uFlags & TTF_DI_SETITEM) {
    if (tToolTip* still = find_tip(handle); still && index < static_cast<int>(still->tools.size())) {
      still->tools[static_cast<size_t>(index)].callback = false;
      still->tools[static_cast<size_t>(index)].text = text;
    }
  }
  return text;
}

// Ends the current tip and sends TTN_POP to its tool's window. With nothing shown it only stops
// the pop timer.
void hide(HWND handle) {
  tToolTip* tip = find_tip(handle);
  if (tip == nullptr) return;
  KillTimer(handle, kPopTimer);
  const int was = tip->shown;
  if (was < 0) return;
  // Cleared before the window is hidden and the owner notified, so a nested call to hide finds
  // nothing to do and TTN_POP is not sent twice.
  tip->shown = -1;
  ShowWindow(handle, SW_HIDE);
  if (was < static_cast<int>(tip->tools.size())) {
    const tTool tool = tip->tools[static_cast<size_t>(was)];
    NMHDR header{handle, tool.id, TTN_POP};
    SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
  }
}

// Sizes the window to its text: 50 by 13 becomes 50 + 2 * 3 + 2 = 58 by 13 + 2 * 3 = 19. A
// positive maxWidth cuts the text width without wrapping it. SWP_NOACTIVATE leaves the focus where
// it is.
void place(HWND handle, POINT at) {
  tToolTip* tip = find_tip(handle);
  if (tip == nullptr) return;
  SIZE size = control_text_size(handle, tip->shownText);
  if (tip->maxWidth > 0) size.cx = std::min<LONG>(size.cx, tip->maxWidth);
  SetWindowPos(handle, HWND_TOPMOST, at.x, at.y, size.cx + 2 * kMargin + 2, size.cy + 2 * kMargin,
               SWP_NOACTIVATE);
}

// Shows a tool's tip or refreshes the one already up. The text is fetched first, then the window
// is placed, made visible and reported with TTN_SHOW, and finally the pop timer is started.
void show(HWND handle, int index) {
  tToolTip* tip = find_tip(handle);
  if (tip == nullptr || !tip->active || index < 0 || index >= static_cast<int>(tip->tools.size())) return;
  if (tip->shown >= 0 && tip->shown != index) hide(handle);
  const std::string text = tool_text(handle, index);
  // Hiding the old tip and fetching a callback text both notify the owner, so the record and the
  // index are checked again.
  tip = find_tip(handle);
  if (tip == nullptr || index >= static_cast<int>(tip->tools.size())) return;
  // No text means no tip, and one already up for this tool is taken down.
  if (text.empty()) {
    hide(handle);
    return;
  }
  const tTool tool = tip->tools[static_cast<size_t>(index)];
  tip->shownText = (GetWindowLongPtrA(handle, GWL_STYLE) & TTS_NOPREFIX)
                       ? text
                       : strip_prefix(QString::fromStdString(text)).toStdString();
  tip->shown = index;
  POINT at = tip->trackPoint;
  // A watched tool's tip goes 20 pixels below the mouse: a cursor at (100, 50) gives (100, 70). A
  // tracking tool uses the stored point.
  if (!(tool.flags & TTF_TRACK)) {
    GetCursorPos(&at);
    at.y += 20;
  }
  place(handle, at);
  InvalidateRect(handle, nullptr, TRUE);
  // Shows the window without activating it, so the program keeps the keyboard focus.
  ShowWindow(handle, SW_SHOWNA);
  NMHDR header{handle, tool.id, TTN_SHOW};
  SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
  // Tracking tips stay until their owner ends them, and a pop delay of 0 also means no time limit.
  if (tToolTip* still = find_tip(handle); still && !(tool.flags & TTF_TRACK) && still->popDelay > 0)
    SetTimer(handle, kPopTimer, static_cast<UINT>(still->popDelay), nullptr);
}

// The watched tool under a point of window, -1 when none.
int tool_at(const tToolTip& tip, HWND window, POINT point) {
  for (size_t index = 0; index < tip.tools.size(); ++index) {
    const tTool& tool = tip.tools[index];
    // Tracking tools are shown by TTM_TRACKACTIVATE, not by the mouse.
    if (tool.flags & TTF_TRACK) continue;
    if (tool.flags & TTF_IDISHWND) {
      // Such a tool covers its whole window, so the point does not matter. Among overlapping tools
      // the one added first wins.
      if (reinterpret_cast<HWND>(tool.id) == window) return static_cast<int>(index);
    } else if (tool.hwnd == window && PtInRect(&tool.rect, point)) {
      return static_cast<int>(index);
    }
  }
  return -1;
}

// Turns mouse events of a watched window into showing and hiding. A move chooses the pending tool
// and starts the wait; WM_TIMER then shows it.
void relay(HWND handle, HWND window, UINT message, WPARAM, LPARAM lParam) {
  tToolTip* tip = find_tip(handle);
  if (tip == nullptr) return;
  if (message == WM_MOUSEMOVE) {
    const int index = tool_at(*tip, window, mouse_point(lParam));
    // Moving within the tool whose tip is up leaves the tip and its pop timer alone.
    if (index == tip->shown && index >= 0) return;
    if (tip->shown >= 0 && !(tip->tools[static_cast<size_t>(tip->shown)].flags & TTF_TRACK)) hide(handle);
    tip = find_tip(handle);
    if (tip == nullptr) return;
    // Each move restarts the wait, so with a delay of 500 the tip comes only after the mouse has
    // rested on the tool for half a second.
    KillTimer(handle, kShowTimer);
    tip->pending = index;
    if (index < 0 || !tip->active) return;
    // Requests WM_MOUSELEAVE for the watched window, which ends the wait or the tip when the mouse
    // goes straight out.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
    if (tip->initialDelay <= 0)
      show(handle, index);
    else
      SetTimer(handle, kShowTimer, static_cast<UINT>(tip->initialDelay), nullptr);
    return;
  }
  // A button or the mouse leaving ends the tip of a watched tool.
  KillTimer(handle, kShowTimer);
  // Each message other than WM_MOUSEMOVE gets here, button-up and wheel included.
  tip->pending = -1;
  if (tip->shown >= 0 && !(tip->tools[static_cast<size_t>(tip->shown)].flags & TTF_TRACK)) hide(handle);
}

// Overwrites every field, for new and existing tools alike. Text is copied and a string resource
// is loaded at once, so the caller's buffer is not needed afterwards.
void store_tool(tTool& tool, const TOOLINFOA& info) {
  tool.flags = info.uFlags;
  tool.hwnd = info.hwnd;
  tool.id = info.uId;
  tool.rect = info.rect;
  tool.instance = info.hinst;
  tool.lParam = info.lParam;
  tool.callback = info.lpszText == LPSTR_TEXTCALLBACKA;
  tool.text.clear();
  if (!tool.callback && info.lpszText != nullptr) {
    tool.text = IS_INTRESOURCE(info.lpszText) ? resource_text(info.hinst, info.lpszText) : info.lpszText;
  }
}

void fill_info(const tTool& tool, TOOLINFOA& info) {
  info.uFlags = tool.flags;
  info.hwnd = tool.hwnd;
  info.uId = tool.id;
  info.rect = tool.rect;
  info.hinst = tool.instance;
  info.lParam = tool.lParam;
}

// Goes through tool_text, so for a callback tool this asks the owner.
void copy_tool_text(HWND handle, int index, LPSTR buffer, size_t room) {
  if (buffer == nullptr || room == 0) return;
  copy_text(tool_text(handle, index), buffer, room);
}

void paint(HWND handle) {
  tToolTip* tip = find_tip(handle);
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(handle, &ps);
  if (dc != nullptr && tip != nullptr) {
    RECT client{};
    GetClientRect(handle, &client);
    HBRUSH back =
        tip->backColor == CLR_DEFAULT ? GetSysColorBrush(COLOR_INFOBK) : CreateSolidBrush(tip->backColor);
    FillRect(dc, &client, back);
    // Only a brush created here is deleted; system colour brushes belong to Windows.
    if (tip->backColor != CLR_DEFAULT) DeleteObject(back);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    HGDIOBJ previous = SelectObject(dc, control_font(handle));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, tip->textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : tip->textColor);
    RECT text = client;
    InflateRect(&text, -kMargin, -kMargin);
    text.left += 1;
    // DT_NOPREFIX because show has already dealt with prefixes: an ampersand still in the text is
    // meant to be seen.
    DrawTextA(dc, tip->shownText.c_str(), static_cast<int>(tip->shownText.size()), &text,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    SelectObject(dc, previous);
  }
  EndPaint(handle, &ps);
}

}  // namespace

LRESULT win32::tooltip_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tToolTip* tip = find_tip(handle);
  if (tip == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  // Valid only for messages that pass a TOOLINFOA; other cases read lParam in their own way.
  auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
  switch (message) {
    case WM_NCCREATE: {
      add_control(handle, std::make_unique<tToolTip>());
      // A tooltip without a parent is a top-level Qt widget, so it is made a frameless tooltip
      // that does not take the focus when shown.
      if (auto window = find_window(handle); window && window->widget && window->parent == nullptr) {
        window->widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        window->widget->setAttribute(Qt::WA_ShowWithoutActivating);
      }
      return DefWindowProcA(handle, message, wParam, lParam);
    }
    case WM_CREATE:
      tip->creating = false;
      return 0;
    case TTM_ADDTOOLA: {
      // The same window and id can't be added twice, which keeps find_tool unambiguous.
      if (info == nullptr || find_tool(*tip, info) >= 0) return FALSE;
      tTool tool;
      store_tool(tool, *info);
      tip->tools.push_back(tool);
      if (tool.flags & TTF_SUBCLASS) watch(handle, tool.Watched());
      return TRUE;
    }
    case TTM_DELTOOLA: {
      const int index = find_tool(*tip, info);
      if (index < 0) return 0;
      // Hidden before the erase, so TTN_POP can still name the tool.
      if (tip->shown == index) hide(handle);
      if (tip->pending == index) KillTimer(handle, kShowTimer), tip->pending = -1;
      const HWND watched = tip->tools[static_cast<size_t>(index)].Watched();
      tip->tools.erase(tip->tools.begin() + index);
      // Later tools move down by one: with tool 3 shown, deleting tool 1 makes it 2. This keeps
      // shown and pending valid as indexes wherever they are used unchecked.
      if (tip->shown > index) --tip->shown;
      if (tip->pending > index) --tip->pending;
      // The window may carry other tools of this tooltip, so watching stops only with the last of
      // them.
      if (!still_watched(*tip, watched)) unwatch(handle, watched);
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      const int index = find_tool(*tip, info);
      if (index < 0) return FALSE;
      tip->tools[static_cast<size_t>(index)].rect = info->rect;
      return TRUE;
    }
    case TTM_GETTOOLINFOA: {
      const int index = find_tool(*tip, info);
      if (index < 0) return FALSE;
      fill_info(tip->tools[static_cast<size_t>(index)], *info);
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      const int index = find_tool(*tip, info);
      if (index < 0) return 0;
      store_tool(tip->tools[static_cast<size_t>(index)], *info);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      const int index = find_tool(*tip, info);
      if (index < 0) return 0;
      tTool& tool = tip->tools[static_cast<size_t>(index)];
      tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
      tool.text = tool.callback || info->lpszText == nullptr ? std::string() : std::string(info->lpszText);
      // Showing it again measures the new text, resizes the window and restarts the pop timer.
      if (tip->shown == index) show(handle, index);
      return 0;
    }
    case TTM_GETTEXTA: {
      const int index = find_tool(*tip, info);
      if (index < 0 || info->lpszText == nullptr) return 0;
      // The room is wParam when given, else the 80 characters of the old protocol.
      copy_tool_text(handle, index, info->lpszText, wParam != 0 ? wParam : 80);
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(tip->tools.size());
    case TTM_GETCURRENTTOOLA:
      if (tip->shown < 0) return FALSE;
      if (info != nullptr) fill_info(tip->tools[static_cast<size_t>(tip->shown)], *info);
      return TRUE;
    case TTM_ACTIVATE:
      tip->active = wParam != 0;
      // Switching off also drops the pending tool, so no tip appears from a wait already running.
      if (!tip->active) {
        KillTimer(handle, kShowTimer);
        tip->pending = -1;
        hide(handle);
      }
      return 0;
    case TTM_SETDELAYTIME: {
      // The low word is read as signed, so -1 restores the default; values from 32768 up turn
      // negative and do the same.
      const int value = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
      const bool reset = value < 0;
      switch (wParam) {
        case TTDT_INITIAL:
          tip->initialDelay = reset ? 500 : value;
          break;
        case TTDT_AUTOPOP:
          tip->popDelay = reset ? 5000 : value;
          break;
        case TTDT_RESHOW:
          tip->reshowDelay = reset ? 100 : value;
          break;
        default:  // all three from the initial delay
          tip->initialDelay = reset ? 500 : value;
          // An initial delay of 500 gives 500 * 10 = 5000 and 500 / 5 = 100, the same as the
          // defaults.
          tip->popDelay = reset ? 5000 : value * 10;
          tip->reshowDelay = reset ? 100 : value / 5;
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam == TTDT_AUTOPOP  ? tip->popDelay
             : wParam == TTDT_RESHOW ? tip->reshowDelay
                                     : tip->initialDelay;
    case TTM_SETMAXTIPWIDTH: {
      const int previous = tip->maxWidth;
      tip->maxWidth = static_cast<int>(lParam);
      return previous;
    }
    case TTM_SETTIPBKCOLOR:
      tip->backColor = static_cast<COLORREF>(wParam);
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      tip->textColor = static_cast<COLORREF>(wParam);
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case TTM_RELAYEVENT:
      if (auto* relayed = reinterpret_cast<const MSG*>(lParam))
        relay(handle, relayed->hwnd, relayed->message, relayed->wParam, relayed->lParam);
      return 0;
    case TTM_TRACKACTIVATE: {
      const int index = find_tool(*tip, info);
      if (index < 0) return 0;
      if (wParam != 0)
        show(handle, index);
      else if (tip->shown == index)
        hide(handle);
      return 0;
    }
    case TTM_TRACKPOSITION:
      tip->trackPoint = mouse_point(lParam);
      // A visible tracking tip follows at once; otherwise the point waits for the next show.
      if (tip->shown >= 0 && (tip->tools[static_cast<size_t>(tip->shown)].flags & TTF_TRACK))
        place(handle, tip->trackPoint);
      return 0;
    case TTM_POP:
      KillTimer(handle, kShowTimer);
      tip->pending = -1;
      hide(handle);
      return 0;
    case TTM_POPUP:
      // Shows the pending tool without waiting for the timer.
      if (tip->pending >= 0) show(handle, tip->pending);
      return 0;
    case TTM_UPDATE:
      // Fetches the text again, so a callback tool can supply a new one.
      if (tip->shown >= 0) show(handle, tip->shown);
      return 0;
    case WM_TIMER:
      // Windows timers repeat, so each is stopped on its first tick to act only once.
      KillTimer(handle, wParam);
      if (wParam == kShowTimer && tip->pending >= 0)
        show(handle, tip->pending);
      else if (wParam == kPopTimer)
        hide(handle);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The mouse on the tip itself ends a watched tool's tip; a tracking tip is placed by its
      // owner, often right under the mouse, and stays.
      if (tip->shown >= 0 && !(tip->tools[static_cast<size_t>(tip->shown)].flags & TTF_TRACK)) hide(handle);
      return 0;
    case WM_PAINT:
      paint(handle);
      return 0;
    case WM_GETTEXT:
      return copy_text(tip->shownText, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_DESTROY: {
      KillTimer(handle, kShowTimer);
      KillTimer(handle, kPopTimer);
      // Takes the tooltip off the lists of its watched windows, so their later mouse messages are
      // no longer relayed to it.
      for (const tTool& tool : tip->tools)
        if (tool.flags & TTF_SUBCLASS) unwatch(handle, tool.Watched());
      return 0;
    }
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
