#pragma once
// The progress window of the dialog kit: tProgressBar over the "msctls_progress32" control and
// tProgressDialog, a message above a bar, shown with the wait cursor during long work; work that
// can be stopped gets a Cancel button below them.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tPushButton;

// Owner: its parent, like every control. Invariant: lastSent_ is the position the control last
// got (-1 before the first).
class tProgressBar : public tWindow {
 public:
  tProgressBar(const tRect& area, tWindow* parent);
  // Clamped to 0..100; the control gets the position only when it differs from the last one.
  void SetPercent(int32_t value);
  int32_t GetLastSent() const { return lastSent_; }
  int32_t GetUpdates() const { return updates_; }

 private:
  int32_t lastSent_ = -1;
  int32_t updates_ = 0;  // positions sent
};

// Owner: its maker. The text box, bar and button are counted until the clean-up. Invariant:
// cancelled_ is set only when the dialog has its Cancel button.
class tProgressDialog : public tDialog {
 public:
  // The dialog units a Cancel button adds below the message and the bar.
  static constexpr int32_t kCancelRowHeight = 22;

  // With a Cancel button the dialog is kCancelRowHeight dialog units higher than the area, the
  // message and the bar keep the area's upper part and the button sits centred below them.
  tProgressDialog(const tRect& area, tWindow* parent, bool withCancel = false);
  void Cleanup() override;
  // Closing the window (Esc, its close box) never destroys it under the work it shows: with a
  // Cancel button it is the same as pressing the button, without one it is refused.
  bool OnClose(tEvent* event) override;
  void Start();  // shows the dialog and begins the wait cursor
  void End();    // ends one wait-cursor period and hides the dialog
  void SetPercent(int32_t value);
  void SetMessage(const tStr& text);  // only when it differs from the shown one
  tTextBox* GetMessageBox() const { return message_; }
  tProgressBar* GetBar() const { return bar_; }
  tPushButton* GetCancelButton() const { return cancel_; }
  // True once Cancel was pressed: the button is then disabled, the work is asked to stop.
  bool IsCancelled() const { return cancelled_; }

 private:
  bool OnCancelButton(tClassX* sender, int32_t value);
  void Cancel();

  tTextBox* message_ = nullptr;    // counted
  tProgressBar* bar_ = nullptr;    // counted
  tPushButton* cancel_ = nullptr;  // counted; null without a Cancel button
  bool cancelled_ = false;
};
