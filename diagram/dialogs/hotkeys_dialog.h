#pragma once
// tHotkeysDialog: "HotKeys", a fixed panel of the diagram windows' single-key commands; each key
// button carries its command out on the active diagram window while the panel stays open.

#include <cstdint>

#include "gui/dialog.h"

class tPushButton;

// One key button of the panel: its group (0 "Size and Position", 1 "Display", 2 "Tools"), its key
// text, its label, and the virtual key the hot-key dispatcher gets (0 for the keys the main
// window's zoom commands answer: "+", "-", "C", "Tab").
struct tHotkeyButton {
  int32_t group;
  const char* key;
  const char* label;
  uint16_t virtualKey;
};
extern const tHotkeyButton kHotkeyButtons[15];

// Owner: its runner.
class tHotkeysDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070079;
  static constexpr uint16_t kHelpTopic = 2060;

  explicit tHotkeysDialog(tWindow* owner);
  int32_t ClassId() const override { return kClassId; }

  tPushButton* GetKeyButton(int32_t index) const { return keys_[index]; }

  // The button at index of kHotkeyButtons was pressed.
  bool OnKey(tClassX*, int32_t index);
  bool OnCloseButton(tClassX*, int32_t);

 private:
  tPushButton* keys_[15] = {};
};
