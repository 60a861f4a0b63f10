#pragma once
// Where the meta dictionary's lines for the messages window and its warning boxes go until the
// application's messages window and the GUI message box are reached through the model agent.

#include "foundation/string.h"

// Receives the lines and warnings of the layout check and of the meta-dictionary editors.
// Owner: whoever installs it (the application, or a test) keeps it alive while it is installed.
class tMetaReport {
 public:
  virtual ~tMetaReport() = default;
  virtual void Line(const tStr& text) = 0;     // one line of the messages window
  virtual void Warning(const tStr& text) = 0;  // a warning box
};

// Installs the receiver (null: lines and warnings go to standard error); returns the previous one.
tMetaReport* set_meta_report(tMetaReport* report);
void meta_report_line(const tStr& text);
void meta_report_warning(const tStr& text);
