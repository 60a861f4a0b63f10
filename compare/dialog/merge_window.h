#pragma once
// tMergeWindow: the merge's progress window ("Updating"), a read-only text window of coloured log
// lines with a Cancel tool button, as the merge driver and the comparison see it. Cancel, Escape
// and the window's close box while a merge runs are a stop request, which the driver's next poll
// turns into its "Stop updating ?" question; the window is never released while the merge writes
// to it. After the merge the close box closes the window for good.
//
// Owner: the comparison holds it (tModelCompare::SetMergeWindow) from the merge that made it until
// tModelCompare::CloseMergeWindow (the next merge, the close box after the merge, or the
// comparison's clean-up). The text window is this object's own, killed when it closes.
// Invariants: window_ is null once the text window is killed: by Close after a merge, or at the
// end of the merge that a Close came during (closePending_); while running_ it stays alive.

#include <cstdint>
#include <string>
#include <vector>

#include "compare/merge/merge_driver.h"
#include "compare/model_compare.h"
#include "foundation/string.h"
#include "gui/geometry.h"

class tMergeTextWindow;
class tTextWindow;
class tWindow;

class tMergeWindow : public tCompareMergeWindow, public tMergeWindowHost {
 public:
  static constexpr int32_t kWidth = 700;
  static constexpr int32_t kHeight = 500;
  static constexpr int32_t kCancelImage = 14;
  static constexpr uint32_t kRedLine = 0x0000FF;   // RGB(255, 0, 0)
  static constexpr uint32_t kBlueLine = 0xFF0000;  // RGB(0, 0, 255)

  // owner: the window it stays above (the compare dialog that runs the merge); centreOver: the
  // main window, in whose middle it opens (null: at the screen's origin). compare: the comparison
  // whose CloseMergeWindow the close box calls after the merge; borrowed.
  tMergeWindow(tWindow* owner, tWindow* centreOver, tModelCompare* compare);
  ~tMergeWindow() override;
  tMergeWindow(const tMergeWindow&) = delete;
  tMergeWindow& operator=(const tMergeWindow&) = delete;

  // tCompareMergeWindow: hides the window and kills it (while a merge runs: hides it only, and
  // the kill waits for the merge's end).
  void Close() override;

  // tMergeWindowHost
  void Write(const tStr& line, bool red) override;
  void WriteClosing(const tStr& line) override;
  bool CheckBreak() override;
  bool AskYesNo(const tStr& question) override;
  void SetMergeRunning(bool running) override;

  // What the text window reports: Cancel, Escape; the close box.
  void RequestStop() { stopRequested_ = true; }
  void OnCloseBox();

  // What the tests look at.
  tTextWindow* GetWindow() const;  // null once closed
  bool IsRunning() const { return running_; }
  bool IsStopRequested() const { return stopRequested_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The window's screen area as the merge places it over its parent's screen area: centred, each
  // half rounded toward zero, left of or above the parent when the parent is smaller.
  static tRect CentredArea(const tRect& parentArea);

 private:
  void Append(const tStr& line, uint32_t colour);
  void KillWindow();

  tModelCompare* compare_;              // borrowed: the comparison that holds this window
  tMergeTextWindow* window_ = nullptr;  // counted
  bool running_ = false;
  bool stopRequested_ = false;
  bool closePending_ = false;  // closed while running: killed at the merge's end
  std::vector<std::string> lines_;
};

// Installs the merge window as the compare dialog's: each Update closes the comparison's earlier
// merge window and opens a new one in the middle of the main window, owned by the compare dialog
// that runs modally (a window owned by the main window, which that dialog disables, would run
// modal for it and lock the dialog until the log is closed).
void install_merge_window();
