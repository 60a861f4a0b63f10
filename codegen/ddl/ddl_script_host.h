#pragma once
// What the DDL script generator needs of the window it runs from, as one narrow interface: the
// messages window, the model agent's connect step, and the text window a submitted script
// echoes into. The create/drop dialog implements it with the main view and its own windows; a
// test implements it with a recording double.

#include "foundation/string.h"

class tOdbcEchoWindow;

class tDdlScriptHost {
 public:
  virtual ~tDdlScriptHost() = default;
  // The messages window: emptied, asked whether it received text since then, brought up.
  virtual void ClearMessages() = 0;
  virtual bool HasNewMessages() = 0;
  virtual void ShowMessages() = 0;
  // The model agent's ODBC connect step for the named connection ("" the model's own); true when
  // the connection is open afterwards. It reports its own failures.
  virtual bool ConnectOdbc(const tStr& connection) = 0;
  // The text window of a script run ("Executing Script"), shown until CloseScriptWindow; null
  // when none can be shown (the run then echoes nowhere).
  virtual tOdbcEchoWindow* OpenScriptWindow(const tStr& caption) = 0;
  virtual void CloseScriptWindow(tOdbcEchoWindow* window) = 0;
  // The owner of the editors opened for the script and the log (the dialog's window).
  virtual void* EditorOwner() = 0;
};
