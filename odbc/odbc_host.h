#pragma once
// What the ODBC layer needs of the main window, as one narrow interface: the active model, the
// parent of driver dialogs, the wait cursor, the messages window, the user's break and the
// questions a script run asks. The application shell installs the real one; tests install a
// scripted one. Without a host no model is active, nothing is shown and every question is
// answered with its default.
// Also the echo window a script run writes each statement and its outcome into.

#include <cstdint>
#include <functional>

#include "foundation/string.h"

class tDataModel;

// The text window of a script run (a pop-up text window of the GUI library, or a test double).
class tOdbcEchoWindow {
 public:
  virtual ~tOdbcEchoWindow() = default;
  virtual void ClearText() = 0;
  virtual void AppendText(const tStr& text) = 0;
  virtual void AppendLine(const tStr& text) = 0;  // the text and CR LF
  virtual tTmpStr GetText() = 0;
  virtual void Repaint() = 0;
  // A captioned button on the window's tool strip; the command runs when it is pressed.
  virtual void AddToolButton(const tStr& caption, std::function<void()> command) = 0;
};

class tOdbcHost {
 public:
  virtual ~tOdbcHost() = default;
  // The model of the active model window; null when none is open.
  virtual tDataModel* GetActiveModel() = 0;
  // The native handle of the main window (parent of driver dialogs); null when there is none.
  virtual void* GetMainWindowHandle() = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // The messages window: text without a line end.
  virtual void AddMessage(const tStr& text) = 0;
  // Shows the messages window (when hidden) with its last lines.
  virtual void ShowMessages() = 0;
  // Dispatches pending messages of the window (null: the main window's); true when Escape was
  // pressed or the stop flag was set. Reading clears the flag.
  virtual bool CheckBreak(tOdbcEchoWindow* window) = 0;
  virtual void RequestStop() = 0;
  virtual void ClearStop() = 0;
  virtual bool AskYesNo(const tStr& text, bool yesIsDefault) = 0;
  // The text-and-check-box question (buttons each followed by "|"): the 1-based button pressed;
  // `checked` holds the check box's state before and after.
  virtual int32_t AskTextCheck(tOdbcEchoWindow* owner, const tStr& caption, const tStr& text,
                               const tStr& checkText, const tStr& buttons, bool& checked) = 0;
};

tOdbcHost* odbc_host();
// The model of the active model window, null without a host or a model.
tDataModel* odbc_active_model();
tOdbcHost* set_odbc_host(tOdbcHost* host);  // returns the previous one
