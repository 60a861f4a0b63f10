#include "app/dialogs/model_dialog_kit.h"

#include <sys/stat.h>

#include "app/dialogs/model_list_services.h"
#include "foundation/file_name.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/globals.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kSelectFolder = 30297;    // "Select Folder"
constexpr uint32_t kModelExists = 30110;     // "Model %s already exists"
constexpr uint32_t kFolderNotEmpty = 30111;  // "A New Model Directory should not contain any files. %s ..."
constexpr uint32_t kNameEmpty = 30113;       // "Model name cannot be empty"
constexpr uint32_t kNameNotValid = 30772;    // "Model Name Is Not Valid"

}  // namespace

tModelDialog::tModelDialog(tWindow* parent, const tRect& units, const tStr& caption, uint16_t helpTopic)
    : tDialog(units, parent) {
  SetText(caption);
  SetHelpTopic(helpTopic);
}

bool tModelDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

bool tModelDialog::OnCancelButton(tClassX*, int32_t) {
  return CloseHandler(this, nullptr, 0);
}

bool tModelDialog::OnAcceptButton(tClassX*, int32_t) {
  Accept();
  return true;
}

tRect tModelDialog::Units(int32_t x, int32_t y, int32_t width, int32_t height) {
  return DialogUnitsToArea(x, y, width, height);
}

void tModelDialog::Place(tWindow* control, tGroupBox* group) {
  if (group != nullptr) group->AddMember(control);
}

tPushButton* tModelDialog::AddButton(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height,
                                     tHandler handler, bool isDefault, tGroupBox* group) {
  auto* button = new tPushButton(Units(x, y, width, height), this);
  button->SetText(caption);
  if (handler) button->SetHandler(this, handler, 0);
  if (isDefault) button->SetDefault(true);
  Place(button, group);
  return button;
}

tCheckBox* tModelDialog::AddCheckBox(const tStr& caption, tGroupBox* group, int32_t x, int32_t y,
                                     int32_t width, int32_t height, tHandler handler, int32_t value) {
  auto* box = new tCheckBox(Units(x, y, width, height), this, true);
  box->SetText(caption);
  if (handler) box->SetHandler(this, handler, value);
  Place(box, group);
  return box;
}

tRadioButton* tModelDialog::AddRadio(const tStr& caption, tGroupBox* group, int32_t x, int32_t y,
                                     int32_t width, int32_t height, tHandler handler, int32_t value) {
  auto* radio = new tRadioButton(Units(x, y, width, height), this);
  radio->SetText(caption);
  if (handler) radio->SetHandler(this, handler, value);
  Place(radio, group);
  return radio;
}

tGroupBox* tModelDialog::AddGroup(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height) {
  auto* group = new tGroupBox(Units(x, y, width, height), this);
  group->SetText(caption);
  return group;
}

void tModelDialog::AddLabel(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height,
                            tGroupBox* group) {
  auto* label = new tTextBox(Units(x, y, width, height), this);
  label->SetText(caption);
  Place(label, group);
}

tEditLine* tModelDialog::AddEditLine(int32_t x, int32_t y, int32_t width, int32_t height, int32_t limit,
                                     tGroupBox* group) {
  auto* field = new tEditLine(Units(x, y, width, height), this);
  if (limit > 0) field->SetLimit(limit);
  Place(field, group);
  return field;
}

void warn_text(uint32_t textId, const tStr& first, const tStr& second) {
  tString text;
  format_res_string(text, textId, first.Str(), second.Str());
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

bool check_new_model_name(const tStr& name) {
  if (name.IsEmpty()) {
    warn_text(kNameEmpty);
    return false;
  }
  if (!is_valid_model_name(name)) {
    warn_text(kNameNotValid);
    return false;
  }
  if (model_list_services().FindCatalogRecord(name) != -1) {
    warn_text(kModelExists, name);
    return false;
  }
  return true;
}

bool check_new_model_folder(const tStr& folder) {
  if (is_folder_empty(folder)) return true;
  warn_text(kFolderNotEmpty, native_path(folder.Str()).c_str());
  return false;
}

void browse_folder_into(tDialog* dialog, tEditLine* field) {
  tFileDialog browser(dialog, tResStr(kSelectFolder), field->GetText());
  browser.ChooseFolder();
  if (!browser.GetFileName().IsEmpty()) field->SetText(browser.GetFileName());
  dialog->SetFocus();
}

tTmpStr model_folder_for(const tStr& typedFolder, const tStr& modelName) {
  tString folder = tString(typedFolder).Trim();
  if (folder.IsEmpty()) {
    tString data = program_globals() != nullptr ? tString(program_globals()->DataFolder()) : tString();
    if (!data.IsEmpty()) data.AddBackslash();
    folder = data.Concat(modelName);
  }
  if (folder.Length() > 1 && is_path_separator(folder.Str()[folder.Length() - 1]))
    folder = tString(folder.Left(folder.Length() - 1));
  return folder;
}

bool is_same_folder(const std::string& first, const std::string& second) {
  struct stat one {};
  struct stat other {};
  const std::string firstPath = resolve_path(first);
  const std::string secondPath = resolve_path(second);
  if (firstPath.empty() || secondPath.empty()) return false;
  if (stat(firstPath.c_str(), &one) != 0 || stat(secondPath.c_str(), &other) != 0) return false;
  return S_ISDIR(one.st_mode) && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}
