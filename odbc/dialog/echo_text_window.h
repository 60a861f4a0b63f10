#pragma once
// The text window a statement run echoes into (a script's submission, the data copy): read-only
// plain text, 700 by 500 pixels centred in the main window, no minimise box. Its close box does
// nothing while the run goes on (a tool button, added by the run, stops it); the run closes it.

#include "foundation/string.h"

class tOdbcEchoWindow;

// Shown at once; close_echo_text_window destroys it.
tOdbcEchoWindow* open_echo_text_window(const tStr& caption);
void close_echo_text_window(tOdbcEchoWindow* window);
