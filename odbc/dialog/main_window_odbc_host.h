#pragma once
// The program's ODBC host: what the ODBC layer asks of the main window (the active model, the
// parent of driver dialogs, the wait cursor, the messages window, the user's break and the
// questions of a script run), answered by the installed main view and main frame. Installed once
// at start-up; each call reads whichever main view is installed at the time, so it answers with
// the defaults of the interface while there is none.

#include "odbc/odbc_host.h"

class tMainWindowOdbcHost : public tOdbcHost {
 public:
  tDataModel* GetActiveModel() override;
  void* GetMainWindowHandle() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void AddMessage(const tStr& text) override;
  void ShowMessages() override;
  bool CheckBreak(tOdbcEchoWindow* window) override;
  void RequestStop() override;
  void ClearStop() override;
  bool AskYesNo(const tStr& text, bool yesIsDefault) override;
  int32_t AskTextCheck(tOdbcEchoWindow* owner, const tStr& caption, const tStr& text, const tStr& checkText,
                       const tStr& buttons, bool& checked) override;
};

// Installs the program's host as the ODBC layer's (set_odbc_host); it lives for the process.
void install_main_window_odbc_host();
