#include "foundation/process.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/path.h"

namespace {

tPaintDispatchHook g_paintHook = nullptr;

void sleep_ms(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool has_separator(const std::string& name) {
  for (char c : name) {
    if (is_path_separator(c)) return true;
  }
  return false;
}

}  // namespace

void set_paint_dispatch_hook(tPaintDispatchHook hook) {
  g_paintHook = hook;
}
tPaintDispatchHook paint_dispatch_hook() {
  return g_paintHook;
}

tProcess::tProcess() {
  startup_.flags = kUseShowWindow;
  startup_.showWindow = kShow;
}

tProcess::~tProcess() = default;

void tProcess::SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
}

bool tProcess::Run(int32_t waitMode, uint32_t timeoutMs, bool dispatchPaint) {
  // A position or size whose sum is not positive means the system's default placement.
  if (static_cast<int64_t>(x_) + y_ > 0) {
    startup_.x = x_;
    startup_.y = y_;
    startup_.flags |= kUsePosition;
  } else {
    startup_.flags &= ~kUsePosition;
  }
  if (static_cast<int64_t>(width_) + height_ > 0) {
    startup_.width = width_;
    startup_.height = height_;
    startup_.flags |= kUseSize;
  } else {
    startup_.flags &= ~kUseSize;
  }

  std::vector<std::string> arguments = split_command_line(commandLine_.Str());
  std::string program;
  if (!programName_.IsEmpty()) {
    // An explicit program file is not searched for: a bare name means the current folder.
    std::string name = programName_.Str();
    program = find_program(has_separator(name) ? name : "./" + name);
    if (arguments.empty()) arguments.push_back(name);
  } else if (!arguments.empty()) {
    program = find_program(arguments.front());
  }
  if (program.empty()) return false;

  std::string folder = workFolder_.IsEmpty() ? std::string() : resolve_path(workFolder_.Str());
  int error = 0;
  tChildProcess child;
  if (!child.Start(program, arguments, folder, error)) return false;
  child_ = std::move(child);
  processId_ = static_cast<int32_t>(child_.Pid());

  switch (waitMode) {
    case kWaitInputIdle:
      WaitForInputIdle(false, 0);
      break;
    case kWaitInputIdleTimed:
      WaitForInputIdle(true, timeoutMs);
      break;
    case kWaitExit:
      WaitForExit(dispatchPaint);
      break;
    default:
      break;
  }
  uint32_t code = 0;
  exitCode_ = child_.Poll(code) ? code : kStillActive;
  return true;
}

// Linux has no notion of a program's input queue going idle. The nearest sign is that the child
// has settled into an interruptible sleep (an event loop waiting in poll, a read of its input)
// and stays there across two looks 10 ms apart; a child that ends counts as idle too.
void tProcess::WaitForInputIdle(bool timed, uint32_t timeoutMs) {
  constexpr uint32_t kStepMs = 10;
  uint32_t waited = 0;
  int sleepingLooks = 0;
  for (;;) {
    uint32_t code = 0;
    if (child_.Poll(code)) return;
    sleepingLooks = child_.IsSleeping() ? sleepingLooks + 1 : 0;
    if (sleepingLooks >= 2) return;
    if (timed && waited >= timeoutMs) return;
    sleep_ms(kStepMs);
    waited += kStepMs;
  }
}

// Only paint-related messages are let through while the child runs (the hook drops the others),
// so the program's state cannot change under the caller.
void tProcess::WaitForExit(bool dispatchPaint) {
  for (;;) {
    uint32_t code = 0;
    if (child_.Poll(code)) return;
    if (dispatchPaint && g_paintHook) g_paintHook();
    sleep_ms(dispatchPaint ? 50 : 300);
  }
}
