#include "odbc/dialog/entity_import_dialog.h"

#include <utility>

#include "dictionary/core/entities_descr.h"
#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "odbc/dialog/table_choice_list.h"

namespace {

constexpr int32_t kInModel = tTableChoiceRows::kMarkInModel;

}  // namespace

tEntityimportdialog::tEntityimportdialog(tWindow* parent, tDataModel* model, tStringList& names,
                                         const tStr& connect)
    : tDialog(tRect{0, 0, 243, 146}, parent), attach_(!connect.IsEmpty()) {
  using D = tEntityimportdialog;
  SetText(tStr(attach_ ? "Attach Entities" : "Import Entities"));
  SetHelpTopic(attach_ ? kAttachHelpTopic : kImportHelpTopic);

  // The filter line takes the list's last 16 units; the status stands under the buttons.
  const tChoiceListPlaces places{{7, 7, 159, 95},   {7, 106, 25, 9},   {33, 104, 133, 12}, {173, 7, 63, 14},
                                 {173, 25, 63, 14}, {173, 43, 63, 14}, {173, 64, 63, 20}};
  choiceList_ = new tTableChoiceList(this, this, places, tStr("Entities to Import"), 30);
  choiceList_->AddRef();

  tDialogControls controls(this);
  controls.Push(75, 125, 50, 14, tStr("&OK"), make_handler(&D::OnOk))->SetDefault(true);
  controls.Cancel(131, 125, 50, 14);
  controls.Help(186, 125, 50, 14);

  std::vector<std::string> lines;
  std::vector<int32_t> marks;
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  for (int32_t position = 1; position <= names.Count(); ++position) {
    const tStr name(names.At(position)->Str());
    bool inModel = false;
    if (entities != nullptr)
      inModel = attach_ ? entities->FindAttached(connect, name) > 0 : entities->FindName(name) > 0;
    lines.emplace_back(name.Str());
    marks.push_back(inModel ? kInModel : 0);
  }
  // In the caller's order.
  choiceList_->SetLines(std::move(lines), marks, false);
  if (parent != nullptr) CenterInParent();
  choiceList_->GetList()->SetFocus();
}

tEntityimportdialog::~tEntityimportdialog() {
  if (choiceList_ != nullptr) {
    choiceList_->Cleanup();
    choiceList_->Release();
  }
}

void tEntityimportdialog::Cleanup() {
  if (choiceList_ != nullptr) choiceList_->Cleanup();
  tDialog::Cleanup();
}

void tEntityimportdialog::GetChosen(tStringList& names, tNumList& marks) {
  std::vector<std::string> chosen;
  std::vector<int32_t> chosenMarks;
  if (choiceList_ != nullptr) choiceList_->GetChosen(chosen, chosenMarks);
  for (size_t index = 0; index < chosen.size(); ++index) {
    names.Add(tStr(chosen[index].c_str()));
    marks.Push(chosenMarks[index]);
  }
}

bool tEntityimportdialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}
