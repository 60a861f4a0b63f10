#pragma once
// The main frame's link to the report engine, kept apart from the dialogs' own view of it (the
// margins dialog asks through its seam, diagram/dialogs/margins_dialog.h): the frame installs the
// engine behind that seam when it is made and closes the engine when it is destroyed.

// Puts the program's report engine behind the margins dialog.
void install_margins_report_engine();
// Puts back the engine that opens no job and closes the program's report engine.
void close_program_report_engine();
