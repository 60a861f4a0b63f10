#pragma once
// The answerer of the message-box seam (gui/text/message_box.h) that shows a real box through
// the windowing layer.

#include "gui/text/message_box.h"

// Shows the box with MessageBoxA (task-modal when it has no owner) and gives the button pressed.
int32_t answer_with_window(const tMessageBoxRequest& request);

// Makes answer_with_window the answerer of every box from now on (a program with windows does
// this at start); a test's script installed later still answers first.
void use_window_message_boxes();
