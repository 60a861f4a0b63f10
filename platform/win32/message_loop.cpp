// The posted queue and the loop calls: sending, posting, retrieving, translating and
// dispatching messages, WM_QUIT, WM_PAINT and WM_TIMER generation, timers, key state and mouse
// tracking. Our loops wait inside Qt's event processing; when a Qt loop runs instead (a Qt modal
// dialog), a pump object dispatches the queue in their place.

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "platform/win32/test_seam.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

QElapsedTimer& layer_clock() {
  static QElapsedTimer timer = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return timer;
}

bool in_range(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

bool window_matches(HWND target, HWND filter) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
  return target == filter || IsChild(filter, target);
}

void note_message(const MSG& message) {
  auto& state = win32_state();
  state.messageTime = message.time;
  state.messagePos = message.pt;
}

// The first window, parents before children, that needs WM_PAINT.
HWND find_paint(const std::vector<HWND>& windows, HWND filter) {
  for (HWND handle : windows) {
    auto window = find_window(handle);
    if (window == nullptr || !window->visible) continue;
    if (!window->update.isEmpty() && window_matches(handle, filter)) return handle;
    if (HWND child = find_paint(window->children, filter)) return child;
  }
  return nullptr;
}

// The keyboard hooks of SetWindowsHookExA, oldest first.
struct tKeyboardHook {
  HOOKPROC procedure = nullptr;
};
std::vector<std::unique_ptr<tKeyboardHook>>& keyboard_hooks() {
  static std::vector<std::unique_ptr<tKeyboardHook>> hooks;
  return hooks;
}

bool is_key_message(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Asks the hooks from the newest one down, as CallNextHookEx chains them; true when swallowed.
bool hooks_swallow(int code, const MSG& message) {
  auto& hooks = keyboard_hooks();
  if (hooks.empty()) return false;
  return hooks.back()->procedure(code, message.wParam, message.lParam) != 0;
}

bool retrieve(MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  auto& state = win32_state();
  for (std::deque<MSG>* queue : {&state.queue, &state.input}) {
    for (auto position = queue->begin(); position != queue->end(); ++position) {
      if (!window_matches(position->hwnd, filter) || !in_range(position->message, filterMin, filterMax))
        continue;
      message = *position;
      if (queue == &state.input && is_key_message(message.message) && !keyboard_hooks().empty()) {
        // The hook may post or retrieve messages itself: the queue is searched again afterwards.
        const size_t index = static_cast<size_t>(position - queue->begin());
        const bool swallowed = hooks_swallow(remove ? HC_ACTION : HC_NOREMOVE, message);
        if (index < queue->size() && (*queue)[index].message == message.message &&
            (*queue)[index].lParam == message.lParam) {
          if (swallowed) {
            queue->erase(queue->begin() + static_cast<std::ptrdiff_t>(index));
            if (remove) note_key_message(message);
            return retrieve(message, filter, filterMin, filterMax, remove);
          }
          position = queue->begin() + static_cast<std::ptrdiff_t>(index);
        } else {
          return retrieve(message, filter, filterMin, filterMax, remove);
        }
      }
      if (remove) {
        queue->erase(position);
        note_key_message(message);
      }
      note_message(message);
      return true;
    }
  }
  if (state.quitPosted) {
    message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0, GetTickCount(), {}};
    if (remove) state.quitPosted = false;
    return true;
  }
  if (in_range(WM_PAINT, filterMin, filterMax) && filter != reinterpret_cast<HWND>(-1)) {
    if (HWND window = find_paint(state.topLevels, filter)) {
      message = MSG{window, WM_PAINT, 0, 0, GetTickCount(), {}};
      note_message(message);
      return true;
    }
  }
  if (in_range(WM_TIMER, filterMin, filterMax)) {
    for (auto& timer : state.timers) {
      if (!timer->pending || !window_matches(timer->window, filter)) continue;
      message = MSG{timer->window,  WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure),
                    GetTickCount(), {}};
      if (remove) timer->pending = false;
      note_message(message);
      return true;
    }
  }
  return false;
}

void wait_in_qt(bool wait) {
  auto& state = win32_state();
  win32_ensure_application();
  state.waitingLoopLevels.push_back(QThread::currentThread()->loopLevel());
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  state.waitingLoopLevels.pop_back();
}

// Dispatches the queue while a Qt loop, not one of ours, is the innermost loop.
class tQueuePump : public QObject {
 public:
  static constexpr QEvent::Type kPumpEvent = static_cast<QEvent::Type>(QEvent::User + 0x3A1);

 protected:
  bool event(QEvent* event) override {
    if (event->type() != kPumpEvent) return QObject::event(event);
    auto& state = win32_state();
    state.pumpScheduled = false;
    const bool ourLoopWaits = !state.waitingLoopLevels.empty() &&
                              QThread::currentThread()->loopLevel() <= state.waitingLoopLevels.back();
    if (ourLoopWaits) return true;
    // Bounded, so that a window that never validates itself cannot hold the pump.
    size_t budget = state.queue.size() + state.input.size() + state.timers.size() + 64;
    MSG message{};
    while (budget-- > 0 && retrieve(message, nullptr, 0, 0, true)) {
      if (message.message == WM_QUIT) {
        state.quitPosted = true;  // left for the loop that waits for it; no new pump
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    return true;
  }
};

tQueuePump& pump() {
  static tQueuePump* object = new tQueuePump;  // lives for the process
  return *object;
}

// US keyboard layout: the character a virtual key makes with the given shift state.
char32_t key_character(WPARAM key, bool shift, bool control, bool capsLock) {
  if (key >= 'A' && key <= 'Z') {
    if (control) return static_cast<char32_t>(key - 'A' + 1);
    return (shift != capsLock) ? static_cast<char32_t>(key) : static_cast<char32_t>(key + 32);
  }
  if (control) {
    if (key == VK_RETURN) return U'\n';
    if (key == VK_BACK) return 0x7F;
    if (key == VK_ESCAPE) return 0x1B;
    return 0;
  }
  if (key >= '0' && key <= '9') {
    static const char32_t shifted[] = U")!@#$%^&*(";
    return shift ? shifted[key - '0'] : static_cast<char32_t>(key);
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char32_t>('0' + key - VK_NUMPAD0);
  switch (key) {
    case VK_SPACE:
      return U' ';
    case VK_RETURN:
      return U'\r';
    case VK_BACK:
      return 8;
    case VK_TAB:
      return U'\t';
    case VK_ESCAPE:
      return 0x1B;
    case VK_MULTIPLY:
      return U'*';
    case VK_ADD:
      return U'+';
    case VK_SUBTRACT:
      return U'-';
    case VK_DECIMAL:
      return U'.';
    case VK_DIVIDE:
      return U'/';
    case VK_OEM_1:
      return shift ? U':' : U';';
    case VK_OEM_PLUS:
      return shift ? U'+' : U'=';
    case VK_OEM_COMMA:
      return shift ? U'<' : U',';
    case VK_OEM_MINUS:
      return shift ? U'_' : U'-';
    case VK_OEM_PERIOD:
      return shift ? U'>' : U'.';
    case VK_OEM_2:
      return shift ? U'?' : U'/';
    case VK_OEM_3:
      return shift ? U'~' : U'`';
    case VK_OEM_4:
      return shift ? U'{' : U'[';
    case VK_OEM_5:
      return shift ? U'|' : U'\\';
    case VK_OEM_6:
      return shift ? U'}' : U']';
    case VK_OEM_7:
      return shift ? U'"' : U'\'';
    default:
      return 0;
  }
}

}  // namespace

DWORD GetTickCount() {
  return static_cast<DWORD>(layer_clock().elapsed());
}

DWORD GetMessageTime() {
  return win32_state().messageTime;
}

DWORD GetMessagePos() {
  const POINT& point = win32_state().messagePos;
  return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

DWORD GetCurrentThreadId() {
  return 1;  // the layer serves one thread
}

void win32::schedule_pump() {
  auto& state = win32_state();
  if (state.pumpScheduled || QCoreApplication::instance() == nullptr) return;
  state.pumpScheduled = true;
  QCoreApplication::postEvent(&pump(), new QEvent(tQueuePump::kPumpEvent));
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = find_window(handle);  // held, so the record outlives a destroy in the procedure
  if (window == nullptr || window->procedure == nullptr) return 0;
  return window->procedure(handle, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr && !IsWindow(window)) return FALSE;
  auto& state = win32_state();
  MSG queued{window, message, wParam, lParam, GetTickCount(), {}};
  if (QCoreApplication::instance() != nullptr) {
    const QPoint cursor = QCursor::pos();
    queued.pt = {cursor.x(), cursor.y()};
  }
  state.queue.push_back(queued);
  schedule_pump();
  return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (threadId != GetCurrentThreadId()) return FALSE;
  return PostMessageA(nullptr, message, wParam, lParam);
}

void win32::post_input_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& state = win32_state();
  if (!IsWindow(window)) return;
  if (message == WM_MOUSEMOVE && !state.input.empty() && state.input.back().hwnd == window &&
      state.input.back().message == WM_MOUSEMOVE) {
    state.input.back().wParam = wParam;
    state.input.back().lParam = lParam;
    state.input.back().time = GetTickCount();
    return;
  }
  const QPoint cursor = QCursor::pos();
  state.input.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {cursor.x(), cursor.y()}});
  schedule_pump();
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  if (message == nullptr) return -1;
  for (;;) {
    if (retrieve(*message, window, filterMin, filterMax, true))
      return message->message == WM_QUIT ? FALSE : TRUE;
    wait_in_qt(true);
  }
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (message == nullptr) return FALSE;
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  if (retrieve(*message, window, filterMin, filterMax, remove)) return TRUE;
  wait_in_qt(false);
  return retrieve(*message, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL WaitMessage() {
  MSG message{};
  if (!retrieve(message, nullptr, 0, 0, false)) wait_in_qt(true);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  auto& state = win32_state();
  state.quitPosted = true;
  state.quitCode = exitCode;
  schedule_pump();
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr) return FALSE;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
  auto& state = win32_state();
  const UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  const LPARAM lParam = message->lParam;
  const auto serial = static_cast<BYTE>((static_cast<uintptr_t>(lParam) >> 16) & 0xFF);
  auto& recorded = state.keyTexts[serial];
  if (serial != 0 && recorded.window == message->hwnd && recorded.key == message->wParam &&
      !recorded.text.empty()) {
    for (char32_t character : recorded.text) PostMessageA(message->hwnd, charMessage, character, lParam);
    recorded = {};
    return TRUE;
  }
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
  const char32_t character = key_character(message->wParam, shift, control, capsLock);
  if (character == 0) return FALSE;
  PostMessageA(message->hwnd, charMessage, character, lParam);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  if (message->hwnd == nullptr) return 0;
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (name == nullptr || name[0] == '\0') return 0;
  auto& messages = win32_state().registeredMessages;
  const std::string key = lower_ascii(name);
  auto found = messages.find(key);
  if (found != messages.end()) return found->second;
  const UINT number = 0xC000 + static_cast<UINT>(messages.size());
  if (number > 0xFFFF) return 0;
  messages[key] = number;
  return number;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  if (window != nullptr && !IsWindow(window)) return 0;
  win32_ensure_application();
  auto& state = win32_state();
  elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
  tTimer* timer = nullptr;
  if (window != nullptr) {
    for (auto& existing : state.timers)
      if (existing->window == window && existing->id == id) timer = existing.get();
  } else {
    id = ++state.nextTimerId;
  }
  if (timer == nullptr) {
    auto created = std::make_unique<tTimer>();
    created->window = window;
    created->id = id;
    created->timer = new QTimer;
    timer = created.get();
    QObject::connect(created->timer, &QTimer::timeout, [timer] {
      timer->pending = true;
      schedule_pump();
    });
    state.timers.push_back(std::move(created));
  }
  timer->procedure = procedure;
  timer->pending = false;
  timer->timer->start(static_cast<int>(elapse));
  return window != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = win32_state().timers;
  for (auto position = timers.begin(); position != timers.end(); ++position) {
    if ((*position)->window != window || (*position)->id != id) continue;
    delete (*position)->timer;
    timers.erase(position);
    return TRUE;
  }
  return FALSE;
}

void win32::kill_window_timers(HWND window) {
  auto& timers = win32_state().timers;
  std::erase_if(timers, [window](const std::unique_ptr<tTimer>& timer) {
    if (timer->window != window) return false;
    delete timer->timer;
    return true;
  });
}

void win32::remove_window_messages(HWND window) {
  auto matches = [window](const MSG& message) { return message.hwnd == window; };
  std::erase_if(win32_state().queue, matches);
  std::erase_if(win32_state().input, matches);
}

void win32::note_key_message(const MSG& message) {
  auto& keys = win32_state().keyState;
  auto set = [&keys](int key, bool down) {
    BYTE& entry = keys[static_cast<size_t>(key) & 0xFF];
    if (down) {
      if (!(entry & 0x80)) entry ^= 0x01;  // toggled on each new press
      entry |= 0x80;
    } else {
      entry &= static_cast<BYTE>(~0x80);
    }
  };
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      set(static_cast<int>(message.wParam), true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      set(static_cast<int>(message.wParam), false);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      set(VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
      set(VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      set(VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
      set(VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      set(VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP:
      set(VK_MBUTTON, false);
      break;
    default:
      return;
  }
}

SHORT GetKeyState(int virtualKey) {
  const BYTE entry = win32_state().keyState[static_cast<size_t>(virtualKey) & 0xFF];
  return static_cast<SHORT>(((entry & 0x80) ? 0xFF80 : 0) | (entry & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (QCoreApplication::instance() != nullptr) {
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    bool down = false;
    switch (virtualKey) {
      case VK_LBUTTON:
        down = buttons & Qt::LeftButton;
        break;
      case VK_RBUTTON:
        down = buttons & Qt::RightButton;
        break;
      case VK_MBUTTON:
        down = buttons & Qt::MiddleButton;
        break;
      case VK_SHIFT:
        down = modifiers & Qt::ShiftModifier;
        break;
      case VK_CONTROL:
        down = modifiers & Qt::ControlModifier;
        break;
      case VK_MENU:
        down = modifiers & Qt::AltModifier;
        break;
      default:
        return GetKeyState(virtualKey);
    }
    return static_cast<SHORT>(down ? 0x8000 : 0);
  }
  return GetKeyState(virtualKey);
}

WPARAM win32::mouse_key_flags() {
  WPARAM flags = 0;
  if (GetKeyState(VK_LBUTTON) & 0x8000) flags |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) & 0x8000) flags |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) & 0x8000) flags |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) & 0x8000) flags |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) flags |= MK_CONTROL;
  return flags;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT request) {
  if (request == nullptr || request->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  auto window = find_window(request->hwndTrack);
  if (request->dwFlags & TME_QUERY) {
    if (window == nullptr) return FALSE;
    request->dwFlags = window->trackFlags;
    request->dwHoverTime = window->hoverTime;
    return TRUE;
  }
  if (window == nullptr) return FALSE;
  const DWORD kinds = request->dwFlags & (TME_HOVER | TME_LEAVE);
  if (request->dwFlags & TME_CANCEL) {
    window->trackFlags &= ~kinds;
    if ((kinds & TME_HOVER) && window->hoverTimer) window->hoverTimer->stop();
    return TRUE;
  }
  POINT cursor{};
  RECT area{};
  GetCursorPos(&cursor);
  GetWindowRect(window->handle, &area);
  if ((kinds & TME_LEAVE) && (!window->visible || !PtInRect(&area, cursor))) {
    // The cursor is not over the window: the leave happens at once.
    PostMessageA(window->handle, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  window->trackFlags |= kinds;
  if (kinds & TME_HOVER) {
    window->hoverTime = request->dwHoverTime == HOVER_DEFAULT ? 400 : request->dwHoverTime;
    if (window->hoverTimer == nullptr) {
      window->hoverTimer = new QTimer;
      window->hoverTimer->setSingleShot(true);
      const HWND handle = window->handle;
      QObject::connect(window->hoverTimer, &QTimer::timeout, [handle] {
        auto record = find_window(handle);
        if (record == nullptr || !(record->trackFlags & TME_HOVER)) return;
        record->trackFlags &= ~TME_HOVER;
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(handle, &point);
        PostMessageA(handle, WM_MOUSEHOVER, mouse_key_flags(),
                     MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
      });
    }
    window->hoverTimer->start(static_cast<int>(window->hoverTime));
  }
  return TRUE;
}

void win32::tracking_mouse_left(tWindow& window) {
  if (window.trackFlags & TME_LEAVE) {
    window.trackFlags &= ~TME_LEAVE;
    PostMessageA(window.handle, WM_MOUSELEAVE, 0, 0);
  }
  if (window.trackFlags & TME_HOVER) {
    window.trackFlags &= ~TME_HOVER;
    if (window.hoverTimer) window.hoverTimer->stop();
  }
}

void win32::tracking_mouse_moved(tWindow& window) {
  if ((window.trackFlags & TME_HOVER) && window.hoverTimer)
    window.hoverTimer->start(static_cast<int>(window.hoverTime));
}

SHORT VkKeyScanA(CHAR character) {
  const auto wanted = static_cast<char32_t>(static_cast<unsigned char>(character));
  // Plain keys first, then with Shift, then with Ctrl: the simplest way to type the character.
  for (int shiftState : {0, 1, 2}) {
    for (WPARAM key = 1; key < 256; ++key) {
      if (key >= VK_NUMPAD0 && key <= VK_DIVIDE) continue;  // the main keys are the ones reported
      if (key_character(key, shiftState == 1, shiftState == 2, false) == wanted && wanted != 0)
        return static_cast<SHORT>(key | (static_cast<WPARAM>(shiftState) << 8));
    }
  }
  return -1;
}

HHOOK SetWindowsHookExA(int kind, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
  if (kind != WH_KEYBOARD || !procedure || (threadId != 0 && threadId != GetCurrentThreadId()))
    return nullptr;
  auto& hooks = keyboard_hooks();
  hooks.push_back(std::make_unique<tKeyboardHook>(tKeyboardHook{procedure}));
  return reinterpret_cast<HHOOK>(hooks.back().get());
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = keyboard_hooks();
  for (auto position = hooks.begin(); position != hooks.end(); ++position)
    if (reinterpret_cast<HHOOK>(position->get()) == hook) {
      hooks.erase(position);
      return TRUE;
    }
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = keyboard_hooks();
  for (size_t index = hooks.size(); index-- > 0;)
    if (reinterpret_cast<HHOOK>(hooks[index].get()) == hook)
      return index == 0 ? 0 : hooks[index - 1]->procedure(code, wParam, lParam);
  return 0;
}

BOOL win32_post_input(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!find_window(window)) return FALSE;
  post_input_message(window, message, wParam, lParam);
  return TRUE;
}
