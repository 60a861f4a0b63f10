#pragma once
// The program's progress window: tProgressWindow shows long work in the kit's progress dialog,
// owned by the main window, and is what progress() answers with once the start-up installed it.
// The repair run's window (script_host.h) is one of these too.

#include <cstdint>

#include "foundation/string.h"
#include "gui/text/progress.h"
#include "platform/win32/win_types.h"

class tProgressDialog;

// Owner: its maker (the start-up for the installed one). The dialog lives from Start to End:
// 150 x 50 dialog units, at the top left corner or centred on the main window, with the wait
// cursor. Work started with StartCancellable gets a Cancel button; while it shows, the mouse is
// not held by the waiting main window, so the button can be pressed, and each step takes the
// dialog's own messages (its painting, the press) and drops the input meant for other windows.
// Invariant: releasedCapture_ is the window that held the mouse when the Cancel button came, or
// null.
class tProgressWindow : public tProgress {
 public:
  explicit tProgressWindow(bool centred = false) : centred_(centred) {}
  ~tProgressWindow() override;
  tProgressWindow(const tProgressWindow&) = delete;
  tProgressWindow& operator=(const tProgressWindow&) = delete;

  void Start(const tStr& caption) override;
  void StartCancellable(const tStr& caption) override;
  // Shows the text and the position, takes the dialog's messages; false once Cancel was pressed.
  bool Step(const tStr& text, int32_t position) override;
  void End() override;

  // The parts of a step, for work that sets them apart.
  void SetMessage(const tStr& text);
  void SetPercent(int32_t position);
  // Takes the dialog's messages; false once Cancel was pressed.
  bool Pump();

  tProgressDialog* GetDialog() const { return dialog_; }

 private:
  void Open(const tStr& caption, bool withCancel);

  bool centred_ = false;
  tProgressDialog* dialog_ = nullptr;  // counted
  HWND releasedCapture_ = nullptr;
};

// Installs the program's progress window as the receiver of progress() (made on first call);
// returns it.
tProgressWindow* install_progress_window();
// Closes the window if it is open and removes it, when it is the one installed.
void remove_progress_window();
