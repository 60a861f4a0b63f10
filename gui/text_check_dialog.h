#pragma once
// tTextCheckDialog: a text shown with a row of buttons and, when asked, a check box below it;
// show_text_with_buttons runs it without a check box. The text is wrapped to a line width.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;

// A text wrapped for display: a CR and a LF each end a line (the character stays at the end of
// its line), a line longer than the width (in UTF-8 characters) ends after its last blank with
// a CR LF inserted there; a word longer than the width is cut at the width and goes on below.
struct tWrappedText {
  std::string text;                // with the inserted line ends
  std::vector<std::string> lines;  // each with its line end, as measured
};
tWrappedText wrap_dialog_text(const std::string& text, int32_t lineWidth);

// Owner: its maker. Button j (1-based) ends the dialog with result j.
class tTextCheckDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 1080005;
  // Button captions: fields ending in the delimiter (the last character), "&Yes|&No|".
  tTextCheckDialog(tWindow* parent, const tStr& title, const tStr& text, const tStr& checkCaption,
                   const tStr& buttonCaptions, int32_t defaultButton, bool checked, int32_t lineWidth);
  int32_t ClassId() const override { return kClassId; }
  bool IsChecked() const { return checked_; }
  tCheckBox* GetCheckBox() const { return checkBox_; }
  tTextBox* GetTextBox() const { return textBox_; }
  tWindow* GetButton(int32_t number) const;  // from 1; null when none
  int32_t GetButtonCount() const { return static_cast<int32_t>(buttons_.size()); }

  bool OnButton(tClassX* sender, int32_t value);
  bool OnCheck(tClassX* sender, int32_t value);

 private:
  bool checked_ = false;
  tCheckBox* checkBox_ = nullptr;  // not counted: a child
  tTextBox* textBox_ = nullptr;    // not counted: a child
  std::vector<tWindow*> buttons_;  // not counted: children
};

// Runs the dialog without a check box; the number of the button pressed, 0 when closed otherwise.
int32_t show_text_with_buttons(tWindow* parent, const tStr& title, const tStr& text,
                               const tStr& buttonCaptions, int32_t defaultButton, bool checked,
                               int32_t lineWidth);
