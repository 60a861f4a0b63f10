#pragma once
// tDisplaysDialog: "Displays Management", where the user creates, switches to, renames, copies
// and deletes the displays (named layouts) of the active window's diagram. The model agent's
// displays command runs it and refreshes what hangs on the current display afterwards.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tErd;
class tErdAgent;
class tGroupBox;
class tListBox;
class tPushButton;

// Which buttons of "Displays Management" take input; New and Copy always do.
struct tDisplaysButtons {
  bool switchTo = false;
  bool rename = false;
  bool remove = false;
  bool operator==(const tDisplaysButtons&) const = default;
};
tDisplaysButtons displays_dialog_buttons(bool selected, int32_t count);

// Owner: its runner. Holds the document and its agent counted until cleaned up. Result: 2 when
// the diagram's current display changed, 1 when closed otherwise, 0 when cancelled.
class tDisplaysDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070028;
  static constexpr uint16_t kHelpTopic = 1040;
  static constexpr int32_t kDisplayChanged = 2;

  // For the diagram of the active diagram window.
  explicit tDisplaysDialog(tWindow* owner);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tListBox* GetList() const { return list_; }
  tPushButton* GetButton(int32_t index) const {
    return buttons_[index];
  }  // New, Switch, Rename, Copy, Delete
  tPushButton* GetCloseButton() const { return close_; }
  tErd* GetDocument() const { return document_; }

  bool OnSelection(tClassX*, int32_t);
  bool OnNew(tClassX*, int32_t);
  bool OnSwitchTo(tClassX*, int32_t);
  bool OnRename(tClassX*, int32_t);
  bool OnCopy(tClassX*, int32_t);
  bool OnDelete(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);

 private:
  void SyncButtons();
  tString SelectedName();
  void AddAndSelect(const tStr& name);

  tGroupBox* group_ = nullptr;
  tListBox* list_ = nullptr;
  tPushButton* buttons_[5] = {};
  tPushButton* close_ = nullptr;
  tErdAgent* agent_ = nullptr;  // counted
  tErd* document_ = nullptr;    // counted
  tString diagramName_;
};
