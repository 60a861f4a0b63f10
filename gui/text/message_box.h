#pragma once
// show_message_box: the one way the program shows a message box or asks a question, and the
// seam through which the GUI answers them with a window and a test answers them by script. No
// window is shown here: without an answerer a box gets its default button and its text goes to
// standard error.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "platform/win32/base/message_box_codes.h"
#include "platform/win32/base/win_types.h"

// One box as it was asked for: what the answerer sees and what a test checks.
struct tMessageBoxRequest {
  HWND owner = nullptr;  // null: task-modal
  uint32_t buttons = MB_OK;
  int32_t defaultButton = 1;  // 1, 2 or 3
  uint32_t icon = 0;
  std::string caption;
  std::string text;  // formatted
};

// Answers a box; installed by the GUI (a real box), or by a test.
using tMessageBoxAnswerer = std::function<int32_t(const tMessageBoxRequest&)>;

// Formats the text printf-style with the arguments and hands the box to the installed answerer;
// the button pressed (IDOK, IDYES ...).
int32_t show_message_box(HWND owner, uint32_t buttons, int32_t defaultButton, uint32_t icon,
                         const tStr& caption, const char* format, ...) __attribute__((format(printf, 6, 7)));

// An OK box captioned "Dalvo" with the warning icon: the one way a library shows a warning text.
void show_warning_box(const tStr& text);
// The same with the information icon.
void show_info_box(const tStr& text);

// Installs the answerer (an empty one restores the default-button answer); returns the previous.
tMessageBoxAnswerer set_message_box_answerer(tMessageBoxAnswerer answerer);

// The box's default button among its buttons (what a script answers once it runs out).
int32_t default_message_box_answer(const tMessageBoxRequest& request);

// A test's script: answers boxes in turn from a list (the default button once the list runs
// out) and records every box it was shown. Installs itself for its lifetime.
class tScriptedMessageBoxes {
 public:
  explicit tScriptedMessageBoxes(std::vector<int32_t> answers = {});
  ~tScriptedMessageBoxes();
  tScriptedMessageBoxes(const tScriptedMessageBoxes&) = delete;
  tScriptedMessageBoxes& operator=(const tScriptedMessageBoxes&) = delete;

  const std::vector<tMessageBoxRequest>& Shown() const { return shown_; }

 private:
  std::vector<int32_t> answers_;
  std::size_t next_ = 0;
  std::vector<tMessageBoxRequest> shown_;
  tMessageBoxAnswerer previous_;
};
