#pragma once
// tJoinTypeDialog: the joins a logical view's statement uses, one line per joined pair of table
// aliases, each an inner, a left or a right join as the designer chooses. The dialog edits the
// caller's kinds in place and changes nothing else; the caller decides after OK whether to keep
// them (the logical view writes them into the view's JOINS_TYPE).
//
// Owner: its caller, which runs it modally and kills it. It borrows the caller's pairs and kinds
// for its lifetime. Invariants: line n of the joins list stands for pair n - 1 and kind n - 1;
// the text after a line's tab is the name of its kind.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tHeaderList;
class tJoinTypeEditor;
class tListBox;
class tPushButton;
class tRadioButton;

class tJoinTypeDialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 1270;

  // pairs: "PREV|NEXT|" keys, one per line; kinds: their join kinds (kJoinInner ...), as many.
  tJoinTypeDialog(tWindow* parent, tDataModel* model, const std::vector<tString>& pairs,
                  std::vector<int32_t>& kinds, const tStr& caption);

  bool OnSelection(tClassX* sender, int32_t value);
  bool OnKind(tClassX* sender, int32_t value);  // value: the radio button's kind
  bool OnDescribe(tClassX* sender, int32_t value);
  bool OnOk(tClassX* sender, int32_t value);

  // The line of pair n (0-based): "PREV -> NEXT", a tab, the name of the kind.
  tTmpStr LineText(size_t pair) const;
  // What "Describe..." shows for pair n; empty for an unknown kind.
  tTmpStr Description(size_t pair) const;

  // The controls, for tests.
  tListBox* GetJoinList() const { return joinList_; }
  tRadioButton* GetKindButton(int32_t kind) const;
  tPushButton* GetDescribeButton() const { return describe_; }
  tPushButton* GetOkButton() const { return ok_; }

 private:
  void UpdateKindButtons();
  // The previous and the next alias of a pair key.
  static void SplitPair(const tString& pair, tString& prev, tString& next);

  const std::vector<tString>& pairs_;
  std::vector<int32_t>& kinds_;
  tHeaderList* header_ = nullptr;  // child windows, owned by the dialog (or its group box)
  tListBox* joinList_ = nullptr;
  tRadioButton* left_ = nullptr;
  tRadioButton* inner_ = nullptr;
  tRadioButton* right_ = nullptr;
  tPushButton* describe_ = nullptr;
  tPushButton* ok_ = nullptr;
};

// The GUI's answer to the logical view's join editing: the dialog above, owned by the running
// dialog (the view definition dialog) or else the main window. Installed once at start-up;
// returns the editor installed before.
tJoinTypeEditor* install_join_type_editor();
