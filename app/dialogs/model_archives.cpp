#include "app/dialogs/model_archives.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "agents/wait_cursor.h"
#include "dictionary/objects/archive_descr.h"
#include "foundation/archive.h"
#include "foundation/date_time.h"
#include "foundation/file_name.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

constexpr uint32_t kNameNotValid = 32286;   // "Archive file is empty or not valid"
constexpr uint32_t kNameTaken = 32287;      // "Archive file %s already exists"
constexpr uint32_t kCannotCreate = 32288;   // "Cannot create Archive file"
constexpr uint32_t kAskDelete = 32290;      // "Delete Archive file %s"
constexpr uint32_t kRenameCaption = 32297;  // "Archive File"
constexpr uint32_t kCannotRename = 32298;   // "Cannot  rename archive file to %s"
constexpr const char* kFirstName = "model_archive";

bool is_archive_name_character(char32_t character) {
  return character == U' ' || character == U'_' || character == U'-' || is_char_alnum(character);
}

// The file's local last-write time; the current local time when it cannot be read.
tDateTime last_write_time(const std::string& path) {
  tDateTime when;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0)
    set_epoch_time(when, info.st_mtime, 0, true);
  else
    get_current_time(when, true);
  return when;
}

}  // namespace

bool check_archive_name(const tStr& name, const tStr& archiveFolder) {
  const std::string text = name.Str();
  bool valid = !text.empty() && utf8_valid(text);
  for (std::size_t position = 0; valid && position < text.size();) {
    char32_t character = 0;
    const std::size_t length = utf8_decode(text, position, character);
    valid = length > 0 && is_archive_name_character(character);
    position += length > 0 ? length : 1;
  }
  if (!valid) {
    warn_text(kNameNotValid);
    return false;
  }
  const tString file = tString(archiveFolder).Concat(name).Concat(kArchiveExtension);
  if (path_exists(resolve_path(file.Str()))) {
    warn_text(kNameTaken, native_path(file.Str()).c_str());
    return false;
  }
  return true;
}

bool pack_model_archive(const tStr& modelFolder, const tStr& archiveFile) {
  const std::vector<std::string> members = model_archive_members(modelFolder);
  if (members.empty()) return false;
  tZipper zipper(archiveFile);
  return zipper.Pack(modelFolder, members) == tZipper::kOk;
}

tArchiveNameDialog::tArchiveNameDialog(tWindow* parent, const tStr& archiveFolder)
    : tModelDialog(parent, tRect{0, 0, 203, 74}, "Archive Model", tArchivesDialog::kHelpTopic),
      archiveFolder_(archiveFolder) {
  AddLabel("File Name:", 7, 9, 48, 8);
  name_ = AddEditLine(55, 7, 141, 13, kNameLimit);
  AddLabel("Description", 7, 30, 48, 8);
  description_ = AddEditLine(55, 28, 141, 13, 254);
  AddButton("&OK", 92, 53, 50, 14, make_handler(&tArchiveNameDialog::OnOk), true);
  AddButton("Cancel", 146, 53, 50, 14, make_handler(&tModelDialog::OnCancelButton));
  name_->SetText(kFirstName);
  CenterInParent();
  name_->SetFocus();
  name_->SelectAll();
}

tString tArchiveNameDialog::GetName() {
  return name_->GetText();
}

tString tArchiveNameDialog::GetDescription() {
  return description_->GetText();
}

bool tArchiveNameDialog::OnOk(tClassX*, int32_t) {
  if (check_archive_name(GetName(), archiveFolder_)) Accept();
  return true;
}

tArchivesDialog::tArchivesDialog(tWindow* parent, tDataModel* model)
    : tModelDialog(parent, tRect{0, 0, 300, 158}, "Model Archives", kHelpTopic), model_(model) {
  model_->AddRef();
  archiveFolder_ = tString(model_->GetFolder()).WithBackslash().Concat(kArchiveFolderName);
  archiveFolder_.AddBackslash();

  list_ = new tListBox(tRect{0, 0, 10, 10}, this, true, true, false, true);
  list_->AddRef();
  header_ = new tHeaderList(Units(7, 7, 224, 110), this, list_, nullptr);
  header_->AddColumn("Archive", 32);
  header_->AddColumn("Date", 20);
  header_->SyncColumns(false);
  header_->Show();
  list_->SetHandlers(this, make_handler(&tArchivesDialog::OnSelect), nullptr, 0);

  AddLabel("Comments:", 7, 124, 50, 8);
  comment_ = AddEditLine(7, 134, 224, 13, 254);
  AddButton("&Create...", 238, 7, 55, 14, make_handler(&tArchivesDialog::OnCreate));
  rename_ = AddButton("&Rename...", 238, 25, 55, 14, make_handler(&tArchivesDialog::OnRename));
  delete_ = AddButton("&Delete", 238, 43, 55, 14, make_handler(&tArchivesDialog::OnDelete));
  AddButton("OK", 238, 115, 55, 14, make_handler(&tArchivesDialog::OnOk), true);
  AddButton("&Help", 238, 133, 55, 14, make_handler(&tModelDialog::OnHelp));

  FillList();
  CenterInParent();
  list_->SetFocus();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  ShowComments();
}

tArchivesDialog::~tArchivesDialog() {
  if (model_ != nullptr) model_->Release();
}

void tArchivesDialog::Cleanup() {
  if (list_ != nullptr) {
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
  }
  list_ = nullptr;
  tModelDialog::Cleanup();
}

tTmpStr tArchivesDialog::NameOfLine(const tStr& line) {
  const tString text(line);
  const int32_t tab = text.FindChar('\t');
  return tab < 0 ? text : tString(text.Left(tab));
}

tTmpStr tArchivesDialog::ArchiveFile(const tStr& name) const {
  return archiveFolder_.Concat(name).Concat(kArchiveExtension);
}

tTmpStr tArchivesDialog::LineFor(const tStr& name) {
  const tDateTime when = last_write_time(resolve_path(tString(ArchiveFile(name)).Str()));
  return tString(name).Concat("\t").Concat(format_date(when, "")).Concat(" - ").Concat(format_time(when, ""));
}

void tArchivesDialog::FillList() {
  list_->Clear();
  std::error_code error;
  const std::filesystem::path folder(resolve_path(archiveFolder_.Str()));
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path path = entry.path();
    if (!entry.is_regular_file(error) || !same_name_nocase(path.extension().string(), kArchiveExtension))
      continue;
    list_->AddString(LineFor(path.stem().string().c_str()));
  }
}

int32_t tArchivesDialog::FindRow(const tStr& name) {
  tRef<tArchivesDescr> rows(new tArchivesDescr(model_));
  const int32_t record = rows->FindName(name);
  last_error().Take();
  return record;
}

void tArchivesDialog::UpdateButtons() {
  const bool selected = list_->GetSelection() > 0;
  comment_->Enable(selected);
  rename_->Enable(selected);
  delete_->Enable(selected);
}

void tArchivesDialog::ShowComments() {
  UpdateButtons();
  shown_ = list_->GetSelection();
  comment_->SetText("");
  if (shown_ <= 0) return;
  const int32_t record = FindRow(NameOfLine(list_->GetItemText(shown_)));
  if (record <= 0) return;
  tRef<tArchiveDescr> row(new tArchiveDescr(model_, record));
  comment_->SetText(row->GetComments());
}

void tArchivesDialog::SaveComments() {
  if (shown_ <= 0 || shown_ > list_->GetCount()) return;
  const int32_t record = FindRow(NameOfLine(list_->GetItemText(shown_)));
  if (record <= 0) return;
  tRef<tArchiveDescr> row(new tArchiveDescr(model_, record));
  const tString text = comment_->GetText();
  if (text == tStr(row->GetComments())) return;
  row->PutField(text, row->FindText("COMMENTS"));
  row->Flush();
}

bool tArchivesDialog::OnSelect(tClassX*, int32_t) {
  SaveComments();
  ShowComments();
  return true;
}

bool tArchivesDialog::OnOk(tClassX*, int32_t) {
  SaveComments();
  Accept();
  return true;
}

bool tArchivesDialog::OnCreate(tClassX*, int32_t) {
  SaveComments();
  tRef<tArchiveNameDialog> prompt(new tArchiveNameDialog(this, archiveFolder_));
  const bool accepted = prompt->Execute(false) == 1;
  const tString name = prompt->GetName();
  const tString description = prompt->GetDescription();
  prompt->Kill();
  if (!accepted) return true;
  tFileName::CreateDirTree(archiveFolder_);
  bool packed = false;
  {
    tWaitCursor wait;
    packed = pack_model_archive(model_->GetFolder(), ArchiveFile(name));
  }
  if (!packed) {
    warn_text(kCannotCreate);
    return true;
  }
  tRef<tArchivesDescr> rows(new tArchivesDescr(model_));
  const int32_t record = rows->Append();
  if (record > 0) {
    tRef<tArchiveDescr> row(new tArchiveDescr(model_, record));
    row->PutField(name, row->FindText("FILE"));
    row->PutField(description, row->FindText("COMMENTS"));
    row->Flush();
  }
  rows->Flush();
  last_error().Take();
  const int32_t position = list_->AddString(LineFor(name));
  list_->SetSelection(position > 0 ? position : list_->FindString(LineFor(name), 0, false));
  ShowComments();
  return true;
}

bool tArchivesDialog::OnDelete(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0) return true;
  const tString name = NameOfLine(list_->GetItemText(position));
  tString question;
  format_res_string(question, kAskDelete, name.Str());
  tMainView* view = main_view();
  if (view == nullptr || !view->AskYesNo(question, 1)) return true;
  // The file goes first and its row only after it, so that a file that cannot be deleted
  // keeps its row and its comment.
  if (!delete_file(resolve_path(tString(ArchiveFile(name)).Str()))) return true;
  const int32_t record = FindRow(name);
  if (record > 0) {
    tRef<tArchivesDescr> rows(new tArchivesDescr(model_));
    rows->DeleteAt(record);
    rows->Flush();
    last_error().Take();
  }
  shown_ = 0;  // the line and its comment are gone
  list_->DeleteItem(position);
  const int32_t count = list_->GetCount();
  if (count > 0) list_->SetSelection(std::min(position, count));
  ShowComments();
  return true;
}

bool tArchivesDialog::OnRename(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0) return true;
  SaveComments();
  const tString oldName = NameOfLine(list_->GetItemText(position));
  tString newName = oldName;
  do {
    if (!edit_text_dialog(this, 1, 30, tResStr(kRenameCaption), newName, false, 30, kHelpTopic)) return true;
  } while (!check_archive_name(newName, archiveFolder_));
  if (!move_file(resolve_path(tString(ArchiveFile(oldName)).Str()),
                 resolve_path(tString(ArchiveFile(newName)).Str()))) {
    warn_text(kCannotRename, newName);
    return true;
  }
  const int32_t record = FindRow(oldName);
  if (record > 0) {
    tRef<tArchiveDescr> row(new tArchiveDescr(model_, record));
    row->PutField(newName, row->FindText("FILE"));
    row->Flush();
    last_error().Take();
  }
  shown_ = 0;
  list_->DeleteItem(position);
  const int32_t inserted = list_->AddString(LineFor(newName));
  list_->SetSelection(inserted > 0 ? inserted : list_->FindString(LineFor(newName), 0, false));
  ShowComments();
  return true;
}
