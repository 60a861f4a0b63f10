#pragma once
// The data window of one problem of a data-integrity check: a master-detail window whose master
// lists the faulty rows of the entity's table, whose detail offers their child rows, with the
// marked columns underlined and the tool buttons "Refresh" and "Describe". Installed as the
// model agent's opener (agents/data_check_browser_seam.h) at program start.

#include "agents/data_check_browser_seam.h"

class tDalvoDoubleBrowserView;
class tErdAgent;

// Makes, shows and keeps the window until the user closes it: the window shown, null when the
// statement failed (a warning with the connection's last error) or selected no row.
tDalvoDoubleBrowserView* open_data_check_window(tErdAgent* agent, const tDataCheckBrowserRequest& request);

void install_data_check_browser_window();
