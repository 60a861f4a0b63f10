#pragma once
// The model's code dialogs behind the agents' seam: the referential-integrity trigger elements,
// the trigger and procedure templates, the DDL elements (and the Delphi DDL elements), Submit
// Script and the script jobs, each run modally over the main window; and the window the
// create/drop dialog's submits echo in. install_code_dialogs puts them behind their seams at
// start (after the create/drop command's); a dialog this build lacks answers 0 (its command is
// greyed).

void install_code_dialogs();
