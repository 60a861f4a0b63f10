#pragma once
// What the model dialogs of the shell share: a dialog base that lays controls out in dialog
// units, the warning box of the main frame with a formatted catalog text, the folder browser
// that fills an edit line, the model folder a name gets when no folder is typed, and the test
// whether two paths name one folder.

#include <cstdint>
#include <string>

#include "foundation/string.h"
#include "gui/dialog.h"
#include "gui/handler.h"

class tButton;
class tCheckBox;
class tEditLine;
class tGroupBox;
class tPushButton;
class tRadioButton;

// The origin, in dialog units, that the areas of a group's controls are relative to.
struct tOrigin {
  int32_t x;
  int32_t y;
};
inline constexpr tOrigin kDialogOrigin{0, 0};

// The base of the model dialogs: the area given in dialog units, the help topic, and helpers
// that make a control at a dialog-unit area (relative to a group's origin where one is given).
// Owner: its maker, like every dialog.
class tModelDialog : public tDialog {
 public:
  tModelDialog(tWindow* parent, const tRect& units, const tStr& caption, uint16_t helpTopic);

  // The handlers every one of them binds: help of the dialog, close without accepting.
  bool OnHelp(tClassX*, int32_t);
  bool OnCancelButton(tClassX*, int32_t);
  bool OnAcceptButton(tClassX*, int32_t);

 protected:
  tRect Units(int32_t x, int32_t y, int32_t width, int32_t height, tOrigin origin = kDialogOrigin);
  tPushButton* AddButton(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height,
                         tHandler handler, bool isDefault = false);
  tCheckBox* AddCheckBox(const tStr& caption, tOrigin origin, int32_t x, int32_t y, int32_t width,
                         int32_t height, tHandler handler = nullptr, int32_t value = 0);
  tRadioButton* AddRadio(const tStr& caption, tOrigin origin, int32_t x, int32_t y, int32_t width,
                         int32_t height, tHandler handler = nullptr, int32_t value = 0);
  tGroupBox* AddGroup(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height);
  void AddLabel(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height,
                tOrigin origin = kDialogOrigin);
  tEditLine* AddEditLine(int32_t x, int32_t y, int32_t width, int32_t height, int32_t limit = 0);
};

// Shows the catalog text, formatted with up to two texts, in the main frame's warning box.
void warn_text(uint32_t textId, const tStr& first = "", const tStr& second = "");

// Runs the folder browser titled "Select Folder" from the field's text; a chosen folder
// replaces the text, a cancelled browser leaves it. The focus returns to the dialog.
void browse_folder_into(tDialog* dialog, tEditLine* field);

// The folder typed (trimmed), or, when none is, the data folder and the model name; without a
// trailing backslash.
tTmpStr model_folder_for(const tStr& typedFolder, const tStr& modelName);

// True when both paths name one existing folder (same device and inode), whatever their text.
bool is_same_folder(const std::string& first, const std::string& second);
