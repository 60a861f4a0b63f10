#pragma once
// tComboValue: the value-list dialog of the dialog kit, a list of code and description pairs the
// user adds, modifies, removes and reorders; edit_code_description_list runs it over a pairs
// text whose fields alternate code and description.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tEditLine;
class tPushButton;
class tSortableListBox;

// Owner: its maker. List items are code, a tab and the description. Invariants: tabPosition_ is
// at least 17 and above every code's length; refreshing_ is set only while the edits are filled
// from the list.
class tComboValue : public tDialog {
 public:
  static constexpr int32_t kClassId = 1080003;
  explicit tComboValue(tWindow* parent);
  int32_t ClassId() const override { return kClassId; }

  void AddPair(const tStr& code, const tStr& description, int32_t position);  // 0 appends
  void SelectPair(int32_t position);
  void SetFixedCodes(bool fixed);
  // The separator no code or description may hold (it would shift the pairs of the result).
  void SetSeparator(char separator) { separator_ = separator; }
  tString ResultText() const;
  void OnAccept() override { accepted_ = ResultText(); }
  const tString& GetAcceptedText() const { return accepted_; }  // the result at acceptance

  bool OnAdd(tClassX*, int32_t);
  bool OnModify(tClassX*, int32_t);
  bool OnRemove(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);
  bool OnCancelButton(tClassX*, int32_t);
  bool OnEditChanged(tClassX*, int32_t);
  bool OnListSelection(tClassX*, int32_t);

  tSortableListBox* GetList() const { return list_; }
  tEditLine* GetCodeEdit() const { return code_; }
  tEditLine* GetDescriptionEdit() const { return description_; }
  tPushButton* GetButton(int32_t number) const;  // 1 Add, 2 Modify, 3 Remove, 4 Cancel, 5 OK
  int32_t GetTabPosition() const { return tabPosition_; }

 private:
  bool Refuses(const tStr& code, const tStr& description);
  void RecomputeTab();

  tWindow* codeLabel_ = nullptr;  // not counted: children
  tEditLine* code_ = nullptr;
  tEditLine* description_ = nullptr;
  tSortableListBox* list_ = nullptr;
  tPushButton* buttons_[5] = {};
  int32_t tabPosition_ = 17;
  uint8_t refreshing_ = 0;
  uint8_t fixedCodes_ = 0;
  char separator_ = '\t';
  tString accepted_;
};

// True when confirmed; the result text then holds code, separator, description, separator for
// each item. The separator is the pairs text's last character (a tab for an empty text).
bool edit_code_description_list(tWindow* parent, const tStr& title, const tStr& pairs, tString& result,
                                bool fixedCodes);
