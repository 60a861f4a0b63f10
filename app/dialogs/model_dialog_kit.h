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

// The base of the model dialogs: the area given in dialog units, the help topic, and helpers
// that make a control at a dialog-unit area (relative to its group box where one is given; the
// control then belongs to the group, so its radios exclude only each other).
// Owner: its maker, like every dialog.
class tModelDialog : public tDialog {
 public:
  tModelDialog(tWindow* parent, const tRect& units, const tStr& caption, uint16_t helpTopic);

  // The handlers every one of them binds: help of the dialog, close without accepting.
  bool OnHelp(tClassX*, int32_t);
  bool OnCancelButton(tClassX*, int32_t);
  bool OnAcceptButton(tClassX*, int32_t);

 protected:
  tRect Units(int32_t x, int32_t y, int32_t width, int32_t height);
  // A control in a group takes its area relative to the group box and becomes its member.
  void Place(tWindow* control, tGroupBox* group);
  tPushButton* AddButton(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height,
                         tHandler handler, bool isDefault = false, tGroupBox* group = nullptr);
  tCheckBox* AddCheckBox(const tStr& caption, tGroupBox* group, int32_t x, int32_t y, int32_t width,
                         int32_t height, tHandler handler = nullptr, int32_t value = 0);
  tRadioButton* AddRadio(const tStr& caption, tGroupBox* group, int32_t x, int32_t y, int32_t width,
                         int32_t height, tHandler handler = nullptr, int32_t value = 0);
  tGroupBox* AddGroup(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height);
  // The dialogs give their labels the room up to the next control, a little more than the
  // classic layouts did: this toolkit's font runs wider, and a label that is too narrow wraps
  // its text out of sight.
  void AddLabel(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height,
                tGroupBox* group = nullptr);
  tEditLine* AddEditLine(int32_t x, int32_t y, int32_t width, int32_t height, int32_t limit = 0,
                         tGroupBox* group = nullptr);
};

// Shows the catalog text, formatted with up to two texts, in the main frame's warning box.
void warn_text(uint32_t textId, const tStr& first = "", const tStr& second = "");

// The name and folder of a model to be catalogued (New Model, Save Model As): a name neither
// empty (30113) nor invalid (30772) nor catalogued (30110), a folder without files (30111, named);
// false after the warning of the first that fails.
bool check_new_model_name(const tStr& name);
bool check_new_model_folder(const tStr& folder);

// Runs the folder browser titled "Select Folder" from the field's text; a chosen folder
// replaces the text, a cancelled browser leaves it. The focus returns to the dialog.
void browse_folder_into(tDialog* dialog, tEditLine* field);

// The folder typed (trimmed), or, when none is, the data folder and the model name; without a
// trailing backslash.
tTmpStr model_folder_for(const tStr& typedFolder, const tStr& modelName);

// True when both paths name one existing folder (same device and inode), whatever their text.
bool is_same_folder(const std::string& first, const std::string& second);
