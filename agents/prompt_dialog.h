#pragma once
// tPromptDialog: the modeless message window of a long operation. It shows one message, which the
// operation replaces as it goes, and, when asked, a Stop button. It has no modal loop of its own:
// the operation shows it, sets its messages and polls the main view's break test (CheckBreak)
// between its steps; that test dispatches the window's pending messages, so a press of Stop runs
// OnStop, which sets the main view's stop flag, and the next break test answers true once.
//
// The message is centred: horizontally always, vertically when there is no Stop button (with one
// it starts 14 dialog units from the top, above the button). It is measured by breaking it into
// lines at every carriage return and every line feed and, past the line length, at the last blank
// (wrap_dialog_text), in the default GUI font; the text box shows the text as given.
//
// Owner: the operation that shows it, by counted reference, until it ends it (Kill). The stop
// flag belongs to the main view, not to this window.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tPushButton;
class tWindow;

class tPromptDialog : public tDialog {
 public:
  static constexpr int32_t kStopWidth = 50;  // dialog units of the Stop button
  static constexpr int32_t kStopHeight = 14;

  // The area is in dialog units. With hasStop a Stop button captioned stopCaption ("Stop" from
  // the catalog when it is empty) is the default button and takes the focus. The window's caption
  // is the caller's to set (SetText).
  tPromptDialog(const tRect& area, tWindow* parent, bool hasStop, const tStr& stopCaption);
  // Shows the text; lineLength (characters, 0 for no limit) bounds the lines it is measured by.
  // The first message makes the text box, later ones move and size it afresh.
  void SetMessage(const tStr& text, int32_t lineLength);
  tTmpStr GetMessage();

  // The Stop button's handler: asks the main view for a break.
  bool OnStop(tClassX* sender = nullptr, int32_t value = 0);

  const tRect& GetDialogArea() const { return area_; }
  bool HasStop() const { return hasStop_; }
  // Null until the first message.
  tTextBox* GetTextBox() const { return textBox_; }
  // Null without Stop.
  tPushButton* GetStopButton() const { return stopButton_; }

 private:
  tRect area_;  // dialog units, as given
  bool hasStop_ = false;
  tTextBox* textBox_ = nullptr;        // child window, owned by the dialog
  tPushButton* stopButton_ = nullptr;  // child window, owned by the dialog
};
