#include "gui/options_dialog.h"

#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/list_box.h"

tOptionsDialog::tOptionsDialog(tWindow* parent) : tDialog(tRect{18, 64, 219, 135}, parent) {
  topics_ = new tTopicsList();
  topics_->AddRef();
  SetText("Colors and Fonts");
  (new tTextBox(DialogUnitsToArea(7, 7, 37, 8), this))->SetText("Objects");
  topicsList_ = new tListBox(DialogUnitsToArea(7, 16, 99, 91), this);
  (new tTextBox(DialogUnitsToArea(113, 7, 40, 8), this))->SetText("Properties");
  optionsList_ = new tListBox(DialogUnitsToArea(113, 16, 99, 91), this);
  auto button = [&](const char* text, int32_t x, bool (tOptionsDialog::*handler)(tClassX*, int32_t)) {
    auto* made = new tPushButton(DialogUnitsToArea(x, 114, 50, 14), this);
    made->SetText(text);
    made->SetHandler(this, make_handler(handler), 0);
    return made;
  };
  button("&Help", 162, &tOptionsDialog::OnHelpButton);
  button("Close", 108, &tOptionsDialog::OnCloseButton);
  edit_ = button("Edit...", 51, &tOptionsDialog::OnEdit);
  edit_->SetDefault(true);
  topicsList_->SetHandlers(this, make_handler(&tOptionsDialog::OnTopicSelected), nullptr, 0);
  optionsList_->SetHandlers(this, nullptr, make_handler(&tOptionsDialog::OnEdit), 0);
  topicsList_->SetFocus();
}

tOptionsDialog::~tOptionsDialog() {
  if (topics_) topics_->Release();
}

void tOptionsDialog::AddTopic(const tStr& title) {
  topics_->Add(new tTopicItem(title));
}

void tOptionsDialog::AddOption(const tStr& title, tClassX* target, tHandler handler, int32_t value) {
  if (topics_->Count() == 0) return;
  topics_->At(topics_->Count())->GetOptions()->Add(new tOptionItem(title, target, handler, value));
}

void tOptionsDialog::SetEditHandler(tClassX* target, tHandler handler, int32_t value) {
  editHandler_.Set(target, handler, value);
}

void tOptionsDialog::RefillTopics() {
  const int32_t previous = topicsList_->GetSelection();
  topicsList_->Clear();
  for (int32_t topic = 1; topic <= topics_->Count(); ++topic)
    topicsList_->AddString(topics_->At(topic)->GetTitle());
  if (topics_->Count() > 0)
    topicsList_->SetSelection(previous > 0 && previous <= topics_->Count() ? previous : 1);
  RefillOptions();
}

void tOptionsDialog::RefillOptions() {
  optionsList_->Clear();
  const int32_t topic = topicsList_->GetSelection();
  if (topic < 1 || topic > topics_->Count()) return;
  tOptionsList* options = topics_->At(topic)->GetOptions();
  for (int32_t option = 1; option <= options->Count(); ++option)
    optionsList_->AddString(options->At(option)->GetTitle());
  if (options->Count() > 0) optionsList_->SetSelection(1);
}

void tOptionsDialog::EditOption() {
  const int32_t topic = topicsList_->GetSelection();
  const int32_t option = optionsList_->GetSelection();
  if (topic < 1 || topic > topics_->Count() || option < 1) return;
  tOptionsList* options = topics_->At(topic)->GetOptions();
  if (option > options->Count()) return;
  options->At(option)->Run(this);
  editHandler_.Call(this);
}

bool tOptionsDialog::OnTopicSelected(tClassX*, int32_t) {
  RefillOptions();
  return true;
}
bool tOptionsDialog::OnEdit(tClassX*, int32_t) {
  EditOption();
  return true;
}
bool tOptionsDialog::OnCloseButton(tClassX*, int32_t) {
  SendClose();
  return true;
}
bool tOptionsDialog::OnHelpButton(tClassX*, int32_t) {
  if (tAppView* frame = app_view()) frame->ShowHelpFor(nullptr);
  return true;
}
