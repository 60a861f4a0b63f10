#pragma once
// The data window of one problem of a data-integrity check: a master-detail window whose master
// lists the faulty rows of the entity's table, whose detail offers their child rows, with the
// marked columns underlined and the tool buttons "Refresh" and "Describe". The model agent asks
// for it as for its other data windows (model_command_dialogs.h, a request with checkProblem);
// open_data_browser hands such a request here.

#include "agents/model_command_dialogs.h"

class tDalvoDoubleBrowserView;
class tErdAgent;

// Makes, shows and keeps the window until the user closes it: the window shown, null when the
// statement failed (a warning with the connection's last error) or selected no row.
tDalvoDoubleBrowserView* open_data_check_window(tErdAgent* agent, const tDataBrowserRequest& request);
