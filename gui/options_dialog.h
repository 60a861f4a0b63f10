#pragma once
// tOptionsDialog: the "Colors and Fonts" dialog of the dialog kit: topics on the left, each
// topic's options on the right; "Edit..." (or a double click on an option) runs the option's
// handler, then the dialog's edit handler.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "gui/handler.h"

class tListBox;
class tPushButton;

// One option: its title and the handler it runs as handler(target, dialog, user value).
class tOptionItem : public tClassX {
 public:
  tOptionItem(const tStr& title, tClassX* target, tHandler handler, int32_t value) : title_(title) {
    binding_.Set(target, handler, value);
  }
  const tString& GetTitle() const { return title_; }
  bool Run(tClassX* dialog) const { return binding_.Call(dialog); }

 private:
  tString title_;
  tHandlerBinding binding_;  // the target counted
};
using tOptionsList = tCollectOf<tOptionItem>;

// One topic and its options (counted).
class tTopicItem : public tClassX {
 public:
  explicit tTopicItem(const tStr& title) : title_(title), options_(new tOptionsList()) { options_->AddRef(); }
  ~tTopicItem() override { options_->Release(); }
  const tString& GetTitle() const { return title_; }
  tOptionsList* GetOptions() const { return options_; }

 private:
  tString title_;
  tOptionsList* options_;
};
using tTopicsList = tCollectOf<tTopicItem>;

// Owner: its maker. The topics and the edit handler's target are counted.
class tOptionsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 25679;
  explicit tOptionsDialog(tWindow* parent);
  ~tOptionsDialog() override;
  int32_t ClassId() const override { return kClassId; }

  void AddTopic(const tStr& title);
  void AddOption(const tStr& title, tClassX* target, tHandler handler, int32_t value);
  void SetEditHandler(tClassX* target, tHandler handler, int32_t value);
  void RefillTopics();
  void EditOption();

  bool OnTopicSelected(tClassX*, int32_t);
  bool OnEdit(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);
  bool OnHelpButton(tClassX*, int32_t);

  tListBox* GetTopicsList() const { return topicsList_; }
  tListBox* GetOptionsList() const { return optionsList_; }
  tPushButton* GetEditButton() const { return edit_; }

 private:
  void RefillOptions();

  tListBox* topicsList_ = nullptr;  // not counted: children
  tListBox* optionsList_ = nullptr;
  tPushButton* edit_ = nullptr;
  tHandlerBinding editHandler_;
  tTopicsList* topics_ = nullptr;  // counted
};
