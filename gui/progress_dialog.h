#pragma once
// The progress window of the dialog kit: tProgressBar over the "msctls_progress32" control and
// tProgressDialog, a message above a bar, shown with the wait cursor during long work.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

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

// Owner: its maker. The text box and bar are counted until the clean-up.
class tProgressDialog : public tDialog {
 public:
  tProgressDialog(const tRect& area, tWindow* parent);
  void Cleanup() override;
  void Start();  // shows the dialog and begins the wait cursor
  void End();    // ends one wait-cursor period and hides the dialog
  void SetPercent(int32_t value);
  void SetMessage(const tStr& text);  // only when it differs from the shown one
  tTextBox* GetMessageBox() const { return message_; }
  tProgressBar* GetBar() const { return bar_; }

 private:
  tTextBox* message_ = nullptr;  // counted
  tProgressBar* bar_ = nullptr;  // counted
};
