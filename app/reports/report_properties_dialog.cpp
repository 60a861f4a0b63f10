#include "app/reports/report_properties_dialog.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "app/reports/model_report.h"
#include "app/reports/report_dialog_host.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"

namespace {

constexpr uint32_t kListText = 30349;     // "List"
constexpr uint32_t kAllText = 30267;      // "All"
constexpr uint32_t kYesText = 30285;      // "Yes"
constexpr uint32_t kNameTaken = 31967;    // "Report cannot be renamed, a report named %s already exists. ..."
constexpr uint32_t kInvalidName = 32215;  // "Invalid Name"
constexpr uint32_t kConfigExtension = 37028;  // "CRP"
constexpr uint32_t kNotSaved = 40020;         // "The report configuration could not be written to %s."

// The item list's columns, in average character widths: the two indentation levels, the include
// column and the detail column.
constexpr int32_t kTabStops[] = {2, 4, 29, 38};
// The item list, its group and the dialog are this much wider than the classic layout: this
// toolkit's characters and scroll bar take more room, and the detail column would be cut.
constexpr int32_t kWider = 8;

std::string upper_text(const std::string& text) {
  std::string upper = text;
  for (char& character : upper)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return upper;
}

bool less_no_case(const std::string& left, const std::string& right) {
  return upper_text(left) < upper_text(right);
}

// Where a name goes in a list kept in order without regard to case: after its equals.
size_t sorted_place(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::upper_bound(names.begin(), names.end(), name, less_no_case) -
                             names.begin());
}

// Each name's place (from 1) in the merged order; equal names take successive places, so every
// entry has a place of its own.
int32_t merged_place(const std::vector<std::string>& merged, std::vector<bool>& taken,
                     const std::string& name) {
  const std::string wanted = upper_text(name);
  for (size_t position = 0; position < merged.size(); ++position)
    if (!taken[position] && upper_text(merged[position]) == wanted) {
      taken[position] = true;
      return static_cast<int32_t>(position + 1);
    }
  return 0;
}

}  // namespace

bool is_report_file_name(const tStr& name) {
  const std::string text = name.Str();
  if (text.empty()) return false;
  if (std::all_of(text.begin(), text.end(), [](char character) { return character == '.'; })) return false;
  for (const char character : text) {
    const auto code = static_cast<unsigned char>(character);
    if (code < 0x20 || code == 0x7f || character == '\\' || character == '/' || character == ':')
      return false;
  }
  return true;
}

tReportPropertiesDialolg::tReportPropertiesDialolg(tWindow* parent, tReportDialogHost* host)
    : tDialog(tRect{0, 0, 370 + kWider, 172}, parent),
      host_(host),
      report_(&host->ModelReport()),
      rowTopics_(&host->RowTopics()) {
  SetText("Report Configuration");
  SetHelpTopic(kHelpTopic);

  tDialogControls make(this);
  make.Label(7, 6, 50, 9, tStr("Report Name"));
  nameEdit_ = new tEditLine(make.Area(7, 16, 157, 13), this);
  make.Label(7, 36, 50, 9, tStr("Report Title"));
  titleEdit_ = new tEditLine(make.Area(7, 46, 157, 13), this);

  // Controls of a group are placed by the dialog's units; the layout gives them relative to it.
  // The headings and the first two radios are a few units wider than the classic layout: this
  // toolkit's font runs wider, and a caption that does not fit is cut.
  constexpr int32_t kItemsX = 172, kItemsY = 7;
  make.Group(kItemsX, kItemsY, 191 + kWider, 158, tStr("Report Items"));
  make.Label(kItemsX + 8, kItemsY + 9, 20, 9, tStr("Item"));
  make.Label(kItemsX + 122, kItemsY + 9, 28, 9, tStr("Include"));
  make.Label(kItemsX + 159, kItemsY + 9, 24, 9, tStr("Detail"));
  make.EndGroup();
  // Not a member of the group: the arrow keys move within the list, not among the group's controls.
  items_ = new tListBox(make.Area(kItemsX + 8, kItemsY + 19, 176 + kWider, 131), this);
  tNumList stops(false);
  for (const int32_t stop : kTabStops) stops.Push(stop);
  items_->SetTabStops(stops);
  items_->SetHandlers(this, make_handler(&tReportPropertiesDialolg::ShowItemState), nullptr, 0);

  constexpr int32_t kFilterX = 7, kFilterY = 67;
  make.Group(kFilterX, kFilterY, 157, 48, tStr("Item Filter and Detail"));
  all_ = make.Radio(kFilterX + 7, kFilterY + 13, 24, 10, tStr("All"),
                    make_handler(&tReportPropertiesDialolg::OnAll));
  none_ = make.Radio(kFilterX + 32, kFilterY + 13, 34, 10, tStr("None"),
                     make_handler(&tReportPropertiesDialolg::OnNone));
  list_ = make.Radio(kFilterX + 71, kFilterY + 13, 26, 10, tStr("List"),
                     make_handler(&tReportPropertiesDialolg::OnList));
  select_ = make.Push(kFilterX + 99, kFilterY + 11, 50, 14, tStr("Select..."),
                      make_handler(&tReportPropertiesDialolg::OnSelect));
  detail_ = make.Check(kFilterX + 7, kFilterY + 30, 40, 10, tStr("Detail"),
                       make_handler(&tReportPropertiesDialolg::OnDetail));
  make.EndGroup();

  tPushButton* ok = make.Push(7, 150, 50, 14, tStr("&OK"), make_handler(&tReportPropertiesDialolg::OnOK));
  ok->SetDefault(true);
  make.Cancel(61, 150, 50, 14);
  make.Help(115, 150, 50, 14);

  items_->SetFocus();
  FillItems();
  titleEdit_->SetText(report_->GetTitle());
  nameEdit_->SetText(tFileName(report_->GetConfigFile()).GetName());
  // Bound after the title is shown, so that showing it marks nothing changed.
  titleEdit_->SetChangeHandler(this, make_handler(&tReportPropertiesDialolg::OnTitleChanged), 0);
  CenterInParent();
}

tReportPropertiesDialolg::~tReportPropertiesDialolg() = default;

void tReportPropertiesDialolg::OnCancel() {
  report_->SetChanged(false);
  tDialog::OnCancel();
}

bool tReportPropertiesDialolg::HasOwnItems(int32_t topic) {
  return topic == tCrystalModelReport::kEntities ||
         (topic >= tCrystalModelReport::kDomains && topic < tCrystalModelReport::kTopicCount);
}

int32_t tReportPropertiesDialolg::SelectedTopic() {
  const int32_t row = items_->GetSelection();
  if (row <= 0 || row > rowTopics_->Count()) return -1;
  return rowTopics_->Get(row - 1);
}

tTmpStr tReportPropertiesDialolg::ItemText(const tStr& topicName, int32_t topic) {
  std::string text;
  if (topic >= tCrystalModelReport::kFields && topic <= tCrystalModelReport::kTriggers)
    text = "\t\t";
  else if (topic != tCrystalModelReport::kModel)
    text = "\t";
  text += topicName.Str();
  text += '\t';
  const tCrystalModelReportTopic& state = report_->Topic(topic);
  if (state.Include != 0) text += tResStr(tResID(state.Items->Count() > 0 ? kListText : kAllText)).Str();
  text += '\t';
  if (state.Detail != 0) text += tResStr(tResID(kYesText)).Str();
  return tString(text.c_str());
}

tTmpStr tReportPropertiesDialolg::ItemName(const tStr& rowText) {
  const std::string text = rowText.Str();
  const size_t start = text.find_first_not_of('\t');
  if (start == std::string::npos) return tString();
  const size_t end = text.find('\t', start);
  return tString(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
}

void tReportPropertiesDialolg::FillItems() {
  const int32_t remembered = items_->GetSelection();
  items_->Clear();
  rowTopics_->Clear();
  for (int32_t topic = 0; topic < tCrystalModelReport::kTopicCount; ++topic) {
    if (!report_->IsTopicAvailable(topic)) continue;
    items_->AddString(ItemText(tCrystalModelReport::TopicName(topic), topic));
    rowTopics_->Push(topic);
  }
  const int32_t count = items_->GetCount();
  if (count > 0) items_->SetSelection(remembered >= 2 ? std::min(remembered, count) : 1);
  ShowItemState();
}

bool tReportPropertiesDialolg::ShowItemState(tClassX*, int32_t) {
  const int32_t topic = SelectedTopic();
  if (topic >= 0) {
    const tCrystalModelReportTopic& state = report_->Topic(topic);
    detail_->SetCheck(state.Detail != 0);
    const bool listed = state.Include != 0 && state.Items->Count() > 0;
    const bool all = state.Include != 0 && !listed;
    all_->SetCheck(all);
    list_->SetCheck(listed);
    none_->SetCheck(state.Include == 0);
  }
  EnableControls();
  return true;
}

void tReportPropertiesDialolg::EnableControls() {
  const int32_t topic = SelectedTopic();
  const bool listable = topic >= 0 && HasOwnItems(topic);
  list_->Enable(listable);
  select_->Enable(listable && list_->GetCheck());
  detail_->Enable(topic != tCrystalModelReport::kModel);
}

void tReportPropertiesDialolg::RefreshItem() {
  const int32_t row = items_->GetSelection();
  const int32_t topic = SelectedTopic();
  if (topic < 0) return;
  items_->DeleteItem(row);
  items_->AddString(ItemText(tCrystalModelReport::TopicName(topic), topic), row);
  items_->SetSelection(row);
}

bool tReportPropertiesDialolg::OnAll(tClassX*, int32_t) {
  const int32_t topic = SelectedTopic();
  if (topic < 0) return true;
  tCrystalModelReportTopic& state = report_->Topic(topic);
  state.Items->Clear();
  state.Include = 1;
  if (topic == tCrystalModelReport::kModel) {
    state.Detail = 1;
    detail_->SetCheck(true);
  }
  report_->SetChanged(true);
  RefreshItem();
  EnableControls();
  return true;
}

bool tReportPropertiesDialolg::OnNone(tClassX*, int32_t) {
  const int32_t topic = SelectedTopic();
  if (topic >= 0 && none_->GetCheck() && report_->Topic(topic).Include != 0) {
    tCrystalModelReportTopic& state = report_->Topic(topic);
    state.Include = 0;
    state.Detail = 0;
    state.Items->Clear();
    detail_->SetCheck(false);
    report_->SetChanged(true);
    if (topic == tCrystalModelReport::kEntities) {
      // The entity members are printed within the entities: without them they cannot show.
      for (int32_t member = tCrystalModelReport::kFields; member <= tCrystalModelReport::kTriggers; ++member)
        report_->Topic(member).Include = 0;
      FillItems();
    } else {
      RefreshItem();
    }
  }
  EnableControls();
  return true;
}

bool tReportPropertiesDialolg::OnList(tClassX*, int32_t) {
  select_->Enable(true);
  const int32_t topic = SelectedTopic();
  if (topic >= 0 && !(report_->Topic(topic).Include != 0 && report_->Topic(topic).Items->Count() > 0)) {
    report_->Topic(topic).Include = 1;
    report_->SetChanged(true);
    OnSelect();
  }
  EnableControls();
  return true;
}

bool tReportPropertiesDialolg::OnDetail(tClassX*, int32_t) {
  const int32_t topic = SelectedTopic();
  if (topic < 0) return true;
  tCrystalModelReportTopic& state = report_->Topic(topic);
  state.Detail = detail_->GetCheck() ? 1 : 0;
  report_->SetChanged(true);
  if (state.Detail != 0 && state.Include == 0) {
    state.Include = 1;
    state.Items->Clear();  // with every object
    all_->SetCheck(true);
  }
  RefreshItem();
  EnableControls();
  return true;
}

bool tReportPropertiesDialolg::OnSelect(tClassX*, int32_t) {
  const int32_t topic = SelectedTopic();
  if (topic < 0) return true;
  tTableDescr* table = report_->TopicTable(topic);
  if (table == nullptr) return true;
  const tNumList& items = *report_->Topic(topic).Items;
  const int32_t idField = table->FieldNumber("IDENTIFIER");
  const int32_t nameField = table->FieldNumber(tCrystalModelReport::TopicNameField(topic));

  const tString caption = ItemName(items_->GetItemText(items_->GetSelection()));
  tPickChoice choice;
  choice.caption = caption.Str();
  choice.itemWord = caption.Str();
  std::vector<std::string> merged;  // every name, in order without regard to case
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> row(table->GetItem(record));
    if (!row) continue;
    int32_t id = 0;
    tString name;
    row->GetFieldLong(id, idField);
    row->GetField(name, nameField);
    const std::string shown = tString(name.Trim()).Str();
    if (items.Contains(id)) {
      choice.selected.labels.push_back(shown);
      choice.selected.numbers.push_back(id);
      choice.selected.kinds.push_back(0);
    } else {
      const auto place = static_cast<std::ptrdiff_t>(sorted_place(choice.available.labels, shown));
      choice.available.labels.insert(choice.available.labels.begin() + place, shown);
      choice.available.numbers.insert(choice.available.numbers.begin() + place, id);
      choice.available.kinds.push_back(0);
    }
    merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(sorted_place(merged, shown)), shown);
  }
  std::vector<bool> taken(merged.size(), false);
  for (const std::string& name : choice.selected.labels)
    choice.selected.order.push_back(merged_place(merged, taken, name));
  for (const std::string& name : choice.available.labels)
    choice.available.order.push_back(merged_place(merged, taken, name));

  if (run_pick_dialog(choice)) {
    tNumList picked(false);
    for (const int32_t id : choice.selected.numbers) picked.Push(id);
    report_->SetTopicItems(topic, picked);
  }
  ShowItemState();
  RefreshItem();
  return true;
}

bool tReportPropertiesDialolg::OnTitleChanged(tClassX*, int32_t) {
  report_->SetTitle(titleEdit_->GetText());
  report_->SetChanged(true);
  return true;
}

bool tReportPropertiesDialolg::OnOK(tClassX*, int32_t) {
  tMainView* frame = main_view();
  const tString typed = nameEdit_->GetText();
  const tString oldFile = report_->GetConfigFile();
  const std::string oldName = upper_text(tString(tFileName(oldFile).GetName()).Str());
  // An empty name keeps the old one: the configuration never goes to a file without a name.
  const std::string newName = tString(typed.Trim()).IsEmpty() ? oldName : upper_text(typed.Str());
  if (newName != oldName) {
    // The name becomes a file name in the data folder: nothing that leads out of it.
    if (!is_report_file_name(newName.c_str())) {
      if (frame != nullptr) frame->ShowWarning(tResStr(tResID(kInvalidName)));
      nameEdit_->SetFocus();
      return true;
    }
    if (host_->IsReportNameTaken(newName.c_str())) {
      tString question;
      format_res_string(question, kNameTaken, newName.c_str());
      if (frame == nullptr || !frame->AskYesNo(question, 1)) return true;
    } else {
      const std::string newFile =
          std::string(host_->ConfigFolder().Str()) + newName + "." + tResStr(tResID(kConfigExtension)).Str();
      report_->SetReportFile(newFile.c_str());
      // The new file is written before the old one goes, so a failing write loses nothing.
      if (!report_->Save()) {
        report_->SetReportFile(oldFile);
        tString warning;
        format_res_string(warning, kNotSaved, newFile.c_str());
        if (frame != nullptr) frame->ShowWarning(warning);
        return true;
      }
      if (!oldFile.IsEmpty()) {
        tFile old(oldFile);
        old.Delete();
      }
      newName_ = newName.c_str();
    }
  }
  if (report_->IsChanged() && !report_->Save()) {
    tString warning;
    format_res_string(warning, kNotSaved, report_->GetConfigFile().Str());
    if (frame != nullptr) frame->ShowWarning(warning);
    return true;
  }
  Accept();
  return true;
}
