#pragma once
// Where the meta dictionary's lines for the messages window go until the application's messages
// window is reached through the model agent; without a receiver of its own they take the one way
// of the messages-window lines (gui/text/message_lines.h).

#include "foundation/string.h"

// Receives the messages-window lines of the layout check.
// Owner: whoever installs it (the application, or a test) keeps it alive while it is installed.
class tMetaReport {
 public:
  virtual ~tMetaReport() = default;
  virtual void Line(const tStr& text) = 0;  // one line of the messages window
};

// Installs the receiver (null: lines go to standard error); returns the previous one.
tMetaReport* set_meta_report(tMetaReport* report);
void meta_report_line(const tStr& text);
// Tells the user that a table's production index is being built again from the meta dictionary
// because the engine could not read it: a line when the table's index file exists (a table
// without one simply gets its first).
class tTableDescr;
void meta_report_damaged_index(tTableDescr& table, const tStr& tableName);
