#pragma once
// The main frame's messages window: a pop-up text window of the frame titled "Dalvo Messages",
// read-only, with a minimise box and a "Clear Messages" button, which collects the reports of long
// operations. Closing it only hides it; its text survives until the frame's close path.

#include <memory>

#include "app/startup/messages_pane.h"

// The maker the start-up installs (set_messages_pane_maker); frame is the main frame.
std::unique_ptr<tMessagesPane> make_messages_window(tView* frame, const tRect& area);
