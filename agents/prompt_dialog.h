#pragma once
// tPromptDialog: the modeless message window of a long operation: a caption and one line of text
// that the operation rewrites as it goes. The least the model agent asks of it (it shows the
// progress of a long index rebuild); the templates' own prompt window replaces it.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tWindow;

// Owner: the operation that shows it, by counted reference, until it closes it (Kill).
class tPromptDialog : public tDialog {
 public:
  // The area is in dialog units; stopButton is taken for the signature's sake: the agent's
  // prompt has none.
  tPromptDialog(const tRect& area, tWindow* parent, bool stopButton, const tStr& caption);
  // Shows the text on the message line; width (in dialog units, 0: the window's width) bounds it.
  void SetMessage(const tStr& text, int32_t width);
  tTmpStr GetMessage() const;

 private:
  HWND message_ = nullptr;  // the static text control of the message line
};
