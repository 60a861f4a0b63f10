#pragma once
// The model's code dialogs behind the agents' seam: the referential-integrity trigger elements,
// the trigger and procedure templates and the DDL elements (and the Delphi DDL elements), each run
// modally over the main window. install_code_dialogs puts them behind the seam at start; a
// dialog this build lacks answers 0 (its command is greyed).

void install_code_dialogs();
