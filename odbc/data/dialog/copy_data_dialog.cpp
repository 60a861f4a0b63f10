#include "odbc/data/dialog/copy_data_dialog.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/main_view.h"
#include "gui/select_dialog.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/data/copy_session.h"
#include "odbc/odbc_obj.h"

namespace {

constexpr uint32_t kIdsTitle = 39843;           // "Copy Data"
constexpr uint32_t kIdsCopyFrom = 39844;        // "Copy From"
constexpr uint32_t kIdsCopyTo = 39845;          // "Copy To"
constexpr uint32_t kIdsConnect = 39846;         // "Connect..."
constexpr uint32_t kIdsConnected = 39847;       // "Connected"
constexpr uint32_t kIdsConstraints = 39848;     // "Constraints to Define"
constexpr uint32_t kIdsSelect = 39849;          // "Select..."
constexpr uint32_t kIdsAll = 30267;             // "All"
constexpr uint32_t kIdsList = 30349;            // "List"
constexpr uint32_t kIdsEntities = 31651;        // "Entities"
constexpr uint32_t kIdsPk = 31693;              // "PK"
constexpr uint32_t kIdsFk = 31694;              // "FK"
constexpr uint32_t kIdsAk = 31695;              // "AK"
constexpr uint32_t kIdsCheck = 31696;           // "Check"
constexpr uint32_t kIdsSelectEntities = 34365;  // "Select Entities"
constexpr uint32_t kIdsSelectButtons = 32357;   // "&OK|&Cancel|&Select All|&UnSelect All|&Invert|"

tCopyConnectStep& connect_step() {
  static tCopyConnectStep installed;
  return installed;
}

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

// The source passwords typed in this run of the program, by SourcePasswordKey; never written
// anywhere (the connection dialog's own keeper sits beside this library, out of its reach).
std::map<std::string, std::string>& kept_passwords() {
  static std::map<std::string, std::string> kept;
  return kept;
}

// The source's stored password: the one kept for this run, else what an older model holds.
tString stored_source_password(tDataModel* model, const tStr& source) {
  const auto found = kept_passwords().find(tCopyDataDialog::SourcePasswordKey(model, source).Str());
  if (found != kept_passwords().end() && !found->second.empty()) return tString(found->second.c_str());
  return trimmed(model->GetSetting("P_PASSWORD"));
}

}  // namespace

tCopyConnectStep set_copy_connect_step(tCopyConnectStep step) {
  std::swap(connect_step(), step);
  return step;
}

tTmpStr tCopyDataDialog::SourcePasswordKey(tDataModel* model, const tStr& source) {
  return tTmpStr(tString(model->GetFolder()).Concat("|").Concat(source));
}

void tCopyDataDialog::ForgetSourcePasswords() {
  kept_passwords().clear();
}

tCopyDataDialog::tCopyDataDialog(tWindow* parent, tDataModel* model, tOdbcObj* odbc)
    : tDialog(tRect{63, 36, 264, 145}, parent), model_(model), odbc_(odbc != nullptr ? odbc : odbc_object()) {
  model_->AddRef();
  SetText(tResStr(kIdsTitle));
  SetHelpTopic(kHelpTopic);
  using D = tCopyDataDialog;
  const auto area = [this](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  const auto button = [&](tWindow* group, int32_t x, uint32_t text, tHandler handler) {
    auto* made = new tPushButton(area(x, 11, 50, 14), group);
    made->SetText(tResStr(text));
    made->SetHandler(this, handler, 0);
    return made;
  };
  // One side's group: the data sources and the two buttons.
  const auto side = [&](int32_t y, uint32_t caption, tComboBox*& box, tPushButton*& connect,
                        tPushButton*& connected, tHandler onConnect, tHandler onDisconnect) {
    auto* group = new tGroupBox(area(7, y, 247, 32), this);
    group->SetText(tResStr(caption));
    box = new tComboBox(area(7, 11, 122, 10), group, false);
    box->dropDownCount = 8;
    box->SetHandlers(this, make_handler(&D::UpdateButtons), nullptr, 0);
    connect = button(group, 136, kIdsConnect, onConnect);
    connected = button(group, 190, kIdsConnected, onDisconnect);
  };
  side(7, kIdsCopyFrom, sourceBox_, sourceConnect_, sourceConnected_, make_handler(&D::OnConnectSource),
       make_handler(&D::OnDisconnectSource));
  side(46, kIdsCopyTo, targetBox_, targetConnect_, targetConnected_, make_handler(&D::OnConnectTarget),
       make_handler(&D::OnDisconnectTarget));

  // The check and radio buttons are a few units wider than the classic layout's and stand a little
  // closer: this toolkit's check marks run wider, which would cut "PK", "Check" or "List".
  auto* constraintGroup = new tGroupBox(area(7, 85, 120, 32), this);
  constraintGroup->SetText(tResStr(kIdsConstraints));
  const struct {
    uint32_t text;
    int32_t x;
    int32_t width;
  } boxes[] = {{kIdsPk, 5, 25}, {kIdsAk, 30, 25}, {kIdsFk, 55, 25}, {kIdsCheck, 80, 36}};
  for (int32_t index = 0; index < 4; ++index) {
    constraints_[index] =
        new tCheckBox(area(boxes[index].x, 13, boxes[index].width, 10), constraintGroup, true);
    constraints_[index]->SetText(tResStr(boxes[index].text));
  }

  auto* entityGroup = new tGroupBox(area(134, 85, 120, 32), this);
  entityGroup->SetText(tResStr(kIdsEntities));
  all_ = new tRadioButton(area(5, 13, 23, 10), entityGroup);
  all_->SetText(tResStr(kIdsAll));
  all_->SetHandler(this, make_handler(&D::OnAllEntities), 0);
  list_ = new tRadioButton(area(29, 13, 28, 10), entityGroup);
  list_->SetText(tResStr(kIdsList));
  list_->SetHandler(this, make_handler(&D::OnListEntities), 0);
  select_ = button(entityGroup, 63, kIdsSelect, make_handler(&D::OnSelectEntities));

  tDialogControls controls(this);
  controls.Push(7, 124, 50, 14, tStr("&OK"), make_handler(&D::OnOk))->SetDefault(true);
  controls.Cancel(105, 124, 50, 14);
  controls.Help(204, 124, 50, 14);

  sourceName_ = trimmed(model_->GetSetting("P_SOURCE"));
  if (tGlobalsDescr* globals = model_->GetGlobalsDescr()) targetName_ = trimmed(globals->GetConnect());
  tRef<tStringList> sources(odbc_->GetDataSources(tStr("")));
  for (int32_t position = 1; sources && position <= sources->Count(); ++position) {
    sourceBox_->AddString(*sources->At(position));
    targetBox_->AddString(*sources->At(position));
  }
  SelectEntry(sourceBox_, sourceName_);
  SelectEntry(targetBox_, targetName_);
  UpdateButtons(nullptr, 0);
  const bool listed = !model_->CopyDataEntities.empty();
  (listed ? list_ : all_)->SetCheck(true);
  select_->Enable(listed);
}

tCopyDataDialog::~tCopyDataDialog() {
  if (model_ != nullptr) model_->Release();
}

void tCopyDataDialog::Cleanup() {
  for (int32_t index = 0; index < 4; ++index)
    if (constraints_[index] != nullptr) chosen_[index] = constraints_[index]->GetCheck();
  if (sourceBox_ != nullptr) sourceText_ = BoxText(sourceBox_);
  if (targetBox_ != nullptr) targetText_ = BoxText(targetBox_);
  for (tComboBox* box : {sourceBox_, targetBox_})
    if (box != nullptr) box->SetHandlers(nullptr, nullptr, nullptr, 0);
  sourceBox_ = targetBox_ = nullptr;
  sourceConnect_ = sourceConnected_ = targetConnect_ = targetConnected_ = select_ = nullptr;
  for (tCheckBox*& box : constraints_) box = nullptr;
  all_ = list_ = nullptr;
  tDialog::Cleanup();
}

void tCopyDataDialog::GetConstraintChoices(bool& pk, bool& ak, bool& fk, bool& check) {
  for (int32_t index = 0; index < 4; ++index)
    if (constraints_[index] != nullptr) chosen_[index] = constraints_[index]->GetCheck();
  pk = chosen_[0];
  ak = chosen_[1];
  fk = chosen_[2];
  check = chosen_[3];
}

void tCopyDataDialog::GetConnectionNames(tString& source, tString& target) {
  source = sourceBox_ != nullptr ? tString(BoxText(sourceBox_)) : sourceText_;
  target = targetBox_ != nullptr ? tString(BoxText(targetBox_)) : targetText_;
}

tTmpStr tCopyDataDialog::BoxText(tComboBox* box) {
  const int32_t selected = box != nullptr ? box->GetSelection() : 0;
  return selected > 0 ? tTmpStr(box->GetItemText(selected)) : tTmpStr();
}

// The last entry equal to the name; the first entry when none is.
void tCopyDataDialog::SelectEntry(tComboBox* box, const tStr& name) {
  int32_t found = 0;
  for (int32_t position = 1; position <= box->GetCount(); ++position)
    if (box->GetItemText(position) == name) found = position;
  if (found == 0 && box->GetCount() > 0) found = 1;
  box->SetSelection(found);
}

bool tCopyDataDialog::UpdateButtons(tClassX*, int32_t) {
  const struct {
    tComboBox* box;
    tPushButton* connect;
    tPushButton* connected;
  } sides[] = {{sourceBox_, sourceConnect_, sourceConnected_},
               {targetBox_, targetConnect_, targetConnected_}};
  for (const auto& one : sides) {
    if (one.box == nullptr) continue;
    const tString name = BoxText(one.box);
    const bool open = !name.IsEmpty() && odbc_->IsConnected(name);
    one.connect->Enable(!open);
    one.connected->Enable(open);
  }
  return true;
}

bool tCopyDataDialog::Connect(tComboBox* box, tString& lastName, const tStr& offeredSource, const tStr& user,
                              const tStr& password, bool writeModel, bool keepAsSource) {
  if (!lastName.IsEmpty()) odbc_->Disconnect(lastName, tStr(""));
  tCopyConnectOffer offer{offeredSource, user, password, writeModel};
  tCopyConnectResult chosen;
  bool connected = false;
  if (connect_step() && connect_step()(model_, offer, chosen) && !chosen.source.IsEmpty()) {
    odbc_->LastError = "";
    connected = odbc_->Connect(chosen.source, true, false, chosen.user, chosen.password, tStr(""), tStr(""),
                               nullptr) &&
                odbc_->IsConnected(chosen.source);
    if (connected) {
      lastName = chosen.source;
      SelectEntry(box, chosen.source);
      if (keepAsSource) {
        model_->PutSetting("P_SOURCE", chosen.source);
        model_->PutSetting("P_USER", chosen.user);
        // The password stays out of the model: it is kept for this run only.
        model_->PutSetting("P_PASSWORD", tStr(""));
        kept_passwords()[SourcePasswordKey(model_, chosen.source).Str()] = chosen.password.Str();
      }
    } else if (!odbc_->LastError.IsEmpty()) {
      show_warning_box(odbc_->LastError);
    }
  }
  UpdateButtons(nullptr, 0);
  return connected;
}

bool tCopyDataDialog::OnConnectSource(tClassX*, int32_t) {
  const tString modelSource = trimmed(model_->GetSetting("P_SOURCE"));
  const tString shown = BoxText(sourceBox_);
  if (!modelSource.IsEmpty() && shown == modelSource)
    Connect(sourceBox_, sourceName_, modelSource, trimmed(model_->GetSetting("P_USER")),
            stored_source_password(model_, modelSource), false, true);
  else
    Connect(sourceBox_, sourceName_, shown, tStr(""), tStr(""), false, true);
  return true;
}

bool tCopyDataDialog::OnConnectTarget(tClassX*, int32_t) {
  tString offered = BoxText(targetBox_);
  tString own;
  if (tGlobalsDescr* globals = model_->GetGlobalsDescr()) own = trimmed(globals->GetConnect());
  // The model's own connection: the connection dialog offers its stored settings.
  if (!own.IsEmpty() && offered == own) offered = "";
  Connect(targetBox_, targetName_, offered, tStr(""), tStr(""), true, false);
  return true;
}

bool tCopyDataDialog::OnDisconnectSource(tClassX*, int32_t) {
  odbc_->Disconnect(BoxText(sourceBox_), tStr(""));
  UpdateButtons(nullptr, 0);
  return true;
}

bool tCopyDataDialog::OnDisconnectTarget(tClassX*, int32_t) {
  odbc_->Disconnect(BoxText(targetBox_), tStr(""));
  UpdateButtons(nullptr, 0);
  return true;
}

bool tCopyDataDialog::OnAllEntities(tClassX*, int32_t) {
  model_->CopyDataEntities.clear();
  select_->Enable(false);
  return true;
}

bool tCopyDataDialog::OnListEntities(tClassX*, int32_t) {
  if (model_->CopyDataEntities.empty()) model_->CopyDataEntities.push_back(-1);
  select_->Enable(true);
  return true;
}

bool tCopyDataDialog::OnSelectEntities(tClassX*, int32_t) {
  struct tLine {
    tString name;
    int32_t id;
    int32_t order;  // place in the entity table
  };
  std::vector<tLine> lines;
  if (tEntitiesDescr* entities = model_->GetEntitiesDescr()) {
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      if (entity)
        lines.push_back({field_text(entity.Get(), "NAME"), field_long(entity.Get(), "IDENTIFIER"),
                         static_cast<int32_t>(lines.size())});
    }
  }
  // Sorted here rather than by the list, so that each line's entity is known.
  std::stable_sort(lines.begin(), lines.end(), [](const tLine& a, const tLine& b) {
    return tString(a.name.Upper()).Compare(tString(b.name.Upper())) < 0;
  });
  tRef<tStringList> texts(new tStringList);
  for (const tLine& line : lines) texts->Add(line.name);
  tRef<tSelectDialog> dialog(new tSelectDialog(this, 12, 30, tResStr(kIdsSelectEntities),
                                               tSelectDialog::kMultiple, false, tResStr(kIdsSelectButtons),
                                               1));
  dialog->AddTexts(texts.Get());
  const std::vector<int32_t>& chosen = model_->CopyDataEntities;
  for (size_t index = 0; index < lines.size(); ++index)
    if (std::find(chosen.begin(), chosen.end(), lines[index].id) != chosen.end())
      dialog->SetSelected(static_cast<int32_t>(index) + 1, true);
  if (run_with_selection_buttons(dialog.Get()) == 1) {
    std::vector<const tLine*> picked;
    for (size_t index = 0; index < lines.size(); ++index)
      if (dialog->IsSelected(static_cast<int32_t>(index) + 1)) picked.push_back(&lines[index]);
    std::sort(picked.begin(), picked.end(),
              [](const tLine* a, const tLine* b) { return a->order < b->order; });
    model_->CopyDataEntities.clear();
    for (const tLine* line : picked) model_->CopyDataEntities.push_back(line->id);
    if (!picked.empty()) model_->CopyDataEntities.push_back(-1);
  }
  if (!dialog->IsDead()) dialog->Kill();
  return true;
}

bool tCopyDataDialog::OnOk(tClassX*, int32_t) {
  const tString source = BoxText(sourceBox_);
  const tString target = BoxText(targetBox_);
  if (source.IsEmpty() || target.IsEmpty() || !odbc_->IsConnected(source) || !odbc_->IsConnected(target)) {
    show_warning_box(tResStr(tResID(kIdsCopyBothConnections)));
    return true;
  }
  Accept();
  return true;
}
