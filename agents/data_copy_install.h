#pragma once
// The GUI of Copy Data: the model agent's seams copyData (the "Copy Data" dialog) and
// copyTableData (the copy itself) filled, and the copy's asks (odbc/data/copy_session.h) answered
// with the program's windows: the "Copying Data" text window with its Cancel button, the
// Skip/Abort check dialog, the Yes/No questions and warnings, the messages window, the log
// opened in the model's file editor, and the database synchronisation started. The row copy's
// prompt dialog (odbc/data/row_copy.h) is the program's tPromptDialog with a Stop button.
// Installed once at start; a test installs its own answers in the same places.

#include <functional>

#include "platform/win32/base/win_types.h"

class tCopyAsk;
class tOdbcConnectDialog;
class tPromptDialog;
class tRowCopyPrompt;

// The program's answer to the copy's asks (one object for the program's run).
tCopyAsk* gui_copy_ask();
// The program's prompt dialog of the row copy (one object for the program's run): while the
// rows go in, a tPromptDialog over the main window, (17, 19) and 165 by 59 dialog units,
// captioned with the title the copy gives, showing its progress text above a Stop button. Its
// break test is the main window's for that dialog (Stop or Escape since the last poll); closing
// it gives the main window the focus first.
tRowCopyPrompt* gui_row_copy_prompt();
// Also the "Copy Data" dialog's connection step: the ODBC connection dialog, titled "Connect to
// ODBC Source", of the empty kind for the model, its results taken (the model's own connection
// settings written only for the target).
void install_data_copy();

// How that connection dialog is run: IDOK when accepted. A test installs its own (it looks at
// what the dialog offers, fills it in and accepts it); none: it runs modally.
using tConnectDialogRun = std::function<INT_PTR(tOdbcConnectDialog& dialog)>;
tConnectDialogRun set_copy_connect_dialog_run(tConnectDialogRun run);  // returns the previous one

// Called with the row copy's prompt dialog after each text it shows. A test looks at the dialog
// there and may press Stop; the press waits in the queue until the copy's next break test, as a
// user's does. None: nothing is called.
using tRowCopyPromptShown = std::function<void(tPromptDialog& dialog)>;
tRowCopyPromptShown set_row_copy_prompt_shown(tRowCopyPromptShown shown);  // returns the previous one
