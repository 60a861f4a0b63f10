#pragma once
// The create/drop command of the model agent over the "Create / Drop Objects From DataBase"
// dialog: install_create_drop_command puts the dialog's run into the agent's command seam and
// the agent's connect step into the dialog's services, so that a script submitted from the
// dialog connects through the model's ODBC connection dialog. The shell calls it at start; a
// test that drives the real dialog calls it too.

void install_create_drop_command();
