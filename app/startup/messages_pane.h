#pragma once
// What the main frame asks of its messages window: the text window of the GUI library, made on
// first use by the maker the start-up installs. Without a maker the frame keeps the text itself
// and writes each line to standard error, so no report is lost before the window exists.

#include <memory>

#include "foundation/string.h"
#include "gui/geometry.h"

class tTextWindow;
class tView;

// Owner: the main frame, from its first use to its close path.
class tMessagesPane {
 public:
  virtual ~tMessagesPane() = default;
  virtual void Append(const tStr& text) = 0;  // at the end, without a line end of its own
  virtual void Clear() = 0;
  virtual void Show() = 0;  // shows the window and gives its text the focus
  virtual tTextWindow* GetWindow() = 0;
  virtual tRect GetNormalArea() = 0;  // the restored area, for "messages_window"
};

// Makes the messages window: a pop-up text window of the frame titled "Dalvo Messages" (30380)
// at the area, read-only, with a minimise box and the "Clear Messages" button; not shown.
using tMessagesPaneMaker = std::unique_ptr<tMessagesPane> (*)(tView* frame, const tRect& area);
tMessagesPaneMaker set_messages_pane_maker(tMessagesPaneMaker maker);  // returns the previous one
tMessagesPaneMaker messages_pane_maker();
