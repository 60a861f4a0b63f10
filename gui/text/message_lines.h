#pragma once
// The lines of the messages window as the headless libraries write them: message_line is the one
// way to add a line. The GUI installs a receiver that shows them in its messages window, a test
// one that keeps them; with none installed they go to standard error.

#include "foundation/string.h"

// Receives the lines. Owner: whoever installs it keeps it alive while it is installed.
class tMessageLines {
 public:
  virtual ~tMessageLines() = default;
  virtual void Line(const tStr& text) = 0;
  // The window emptied before a run whose lines should stand alone; nothing for a receiver that
  // keeps no window.
  virtual void Clear() {}
};

// Installs the receiver (null: standard error); returns the previous one.
tMessageLines* set_message_lines(tMessageLines* receiver);
void message_line(const tStr& text);
void clear_message_lines();
