#pragma once
// Outside programs started by the program and waited for while its one thread keeps the windows
// painted.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "platform/os/process.h"

// Called while tProcess::Run waits for a child with dispatching on. The GUI layer installs a hook
// that takes every waiting message of the thread off its queue, hands WM_PAINT, WM_ERASEBKGND,
// WM_DRAWITEM and WM_MEASUREITEM to its dispatcher and drops every other message, so that no
// command can start while the child runs. Default: none (nothing to dispatch).
using tPaintDispatchHook = void (*)();
void set_paint_dispatch_hook(tPaintDispatchHook hook);
tPaintDispatchHook paint_dispatch_hook();

// The placement part of a Windows start-up record, as the start fills it.
struct tStartupRecord {
  uint32_t size = sizeof(tStartupRecord);
  uint32_t flags = 0;       // tProcess::kUseShowWindow | kUsePosition | kUseSize
  uint16_t showWindow = 0;  // tProcess::kShow
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// A child program: command line, optional program name, placement, working folder and creation
// flags are filled by the caller before Run; Run starts the program and waits in the given mode.
// Owner: the caller, which may run the object again with other settings. Invariants: the exit
// code is that of the last run that started (0 before any); a failed start changes nothing else.
// The command line is split into arguments by the Windows rules (split_command_line) and the
// program started directly, never through a shell. Window placement and creation flags have no
// meaning for a Linux child and are not passed on; the start-up record keeps them as computed.
class tProcess : public tClassX {
 public:
  static constexpr int32_t kClassId = 1000004;

  static constexpr uint32_t kNormalPriorityClass = 0x20;
  static constexpr uint32_t kStillActive = 259;
  static constexpr uint32_t kUseShowWindow = 0x1;
  static constexpr uint32_t kUseSize = 0x2;
  static constexpr uint32_t kUsePosition = 0x4;
  static constexpr uint16_t kShow = 5;

  // Wait modes of Run; any other value does not wait.
  static constexpr int32_t kWaitInputIdle = 1;
  static constexpr int32_t kWaitInputIdleTimed = 2;
  static constexpr int32_t kWaitExit = 3;

  tProcess();
  tProcess(const tProcess&) = delete;
  tProcess& operator=(const tProcess&) = delete;
  ~tProcess() override;

  int32_t ClassId() const override { return kClassId; }

  // Starts the program and waits: mode 1 until it is idle for input, mode 2 the same for at most
  // timeoutMs, mode 3 until it has ended (polling every 50 ms and calling the paint dispatch hook
  // when dispatchPaint is set, every 300 ms otherwise). False when the program cannot be started
  // (not found, not executable, bad working folder): nothing else changes then. Otherwise true,
  // with the exit code read after the wait (kStillActive while the child still runs).
  bool Run(int32_t waitMode, uint32_t timeoutMs, bool dispatchPaint);

  void SetCommandLine(const tStr& commandLine) { commandLine_ = commandLine; }
  // The program file; empty = the first argument of the command line, found by the program search.
  void SetProgramName(const tStr& programName) { programName_ = programName; }
  void SetCreationFlags(uint32_t flags) { creationFlags_ = flags; }
  void SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height);
  // Empty = the caller's current folder.
  void SetWorkFolder(const tStr& folder) { workFolder_ = folder; }

  const tString& GetCommandLine() const { return commandLine_; }
  const tString& GetProgramName() const { return programName_; }
  const tString& GetWorkFolder() const { return workFolder_; }
  uint32_t GetCreationFlags() const { return creationFlags_; }
  uint32_t GetExitCode() const { return exitCode_; }
  const tStartupRecord& GetStartupRecord() const { return startup_; }
  // The system's id of the last child started, -1 before any.
  int32_t GetProcessId() const { return processId_; }

 private:
  void WaitForInputIdle(bool timed, uint32_t timeoutMs);
  void WaitForExit(bool dispatchPaint);

  tStartupRecord startup_;
  tChildProcess child_;  // the process record: the last child started
  tString commandLine_;
  tString programName_;
  uint32_t creationFlags_ = kNormalPriorityClass;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  tString workFolder_;
  uint32_t exitCode_ = 0;
  int32_t processId_ = -1;
};
