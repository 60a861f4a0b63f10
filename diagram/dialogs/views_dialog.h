#pragma once
// tViewsDialog: the "Model Diagrams" dialog of an open model, where the user opens, creates,
// renames, copies and deletes its diagrams; the changes themselves are the model agent's diagram
// operations and name prompt. show_model_diagrams_dialog runs it for the main window's commands.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tErdAgent;
class tGroupBox;
class tListBox;
class tPushButton;
class tViewsDescr;

// Which buttons of "Model Diagrams" take input: a clone only opens, and the model's last
// diagram cannot be deleted.
struct tViewsButtons {
  bool open = false;
  bool create = false;
  bool rename = false;
  bool copy = false;
  bool remove = false;
  bool operator==(const tViewsButtons&) const = default;
};
tViewsButtons views_dialog_buttons(bool selected, bool clone, int32_t count);

// Owner: its runner. Holds the agent and its sub-model list counted from construction until it
// is cleaned up. Invariant: the list shows every sub-model with a name, sorted, and nothing else.
class tViewsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070001;
  static constexpr uint16_t kHelpTopic = 380;

  // For the agent given, or the active window's when null.
  tViewsDialog(tWindow* owner, tErdAgent* agent);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tListBox* GetList() const { return list_; }
  tPushButton* GetButton(int32_t index) const { return buttons_[index]; }  // New, Open, Rename, Copy, Delete
  tPushButton* GetCloseButton() const { return close_; }
  tPushButton* GetHelpButton() const { return help_; }
  tGroupBox* GetDiagramsGroup() const { return group_; }
  tErdAgent* GetAgent() const { return agent_; }

  bool OnSelection(tClassX*, int32_t);
  bool OnNew(tClassX*, int32_t);
  bool OnOpen(tClassX*, int32_t);
  bool OnRename(tClassX*, int32_t);
  bool OnCopy(tClassX*, int32_t);
  bool OnDelete(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);

 private:
  void Fill();
  void SyncButtons();
  tString SelectedName();
  // The agent's prompt starting from the selected name; false when the user cancelled.
  bool AskName(const tStr& caption, tString& name);

  tGroupBox* group_ = nullptr;
  tListBox* list_ = nullptr;
  tPushButton* buttons_[5] = {};
  tPushButton* close_ = nullptr;
  tPushButton* help_ = nullptr;
  tErdAgent* agent_ = nullptr;    // counted
  tViewsDescr* views_ = nullptr;  // counted
};

// Runs "Model Diagrams" modally over the main window for the agent (null: the active window's)
// and answers its result.
int32_t show_model_diagrams_dialog(tErdAgent* agent);
