#include "codegen/jobs/code_properties_dialog.h"

#include "codegen/jobs/modify_objects_dialog.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/object_type_descr.h"
#include "dictionary/objects/script_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr const char* kOptionsCaption = "Options";
constexpr uint32_t kRenameRefused =
    32138;                          // "Script cannot be renamed, a script named '%s' already exists. ..."
constexpr int32_t kNameLimit = 30;  // characters of TITLE

tTmpStr trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

tTmpStr upper_trimmed(const tStr& text) {
  return tString(trimmed(text)).Upper();
}

// The job's row at the record, read afresh; null when the record holds no job (a record past the
// table's end reads no identifier).
tRef<tScriptDescr> job_at(tDataModel* model, int32_t record) {
  tRef<tScriptDescr> job;
  tTableDescr* jobs = model != nullptr && record > 0 ? model->GetScriptsDescr() : nullptr;
  if (jobs == nullptr) return job;
  job.Reset(static_cast<tScriptDescr*>(jobs->GetItem(record)));
  if (job && job->GetIdentifier() <= 0) job.Reset(nullptr);
  return job;
}

}  // namespace

tCodePropertiesDialog::tCodePropertiesDialog(tWindow* parent, int32_t jobRecord, tDataModel* model)
    : tDialog(tRect{0, 0, 305, 100}, parent), record_(jobRecord), model_(model) {
  SetText(kOptionsCaption);
  SetHelpTopic(kHelpTopic);
  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  auto push = [&](tWindow* in, int32_t x, int32_t y, int32_t width, const char* text, tHandler handler) {
    auto* made = new tPushButton(area(x, y, width, 14), in);
    made->SetText(text);
    made->SetHandler(this, handler, 0);
    return made;
  };
  auto group = [&](int32_t x, int32_t y, int32_t width, int32_t height, const char* text) {
    auto* made = new tGroupBox(area(x, y, width, height), this);
    made->SetText(text);
    return made;
  };

  // The controls of a group are placed relative to its box.
  tGroupBox* nameGroup = group(7, 7, 138, 31, "Name");
  nameLine_ = new tEditLine(area(7, 11, 124, 13), nameGroup);
  nameLine_->SetLimit(kNameLimit);

  tGroupBox* listGroup = group(152, 7, 146, 31, "Run Template on");
  objectListLine_ = new tEditLine(area(7, 11, 90, 13), listGroup);
  objectListLine_->SetReadOnly(true);
  selectButton_ =
      push(listGroup, 101, 10, 37, "Select...", make_handler(&tCodePropertiesDialog::OnSelectObjectList));

  tGroupBox* parametersGroup = group(6, 40, 139, 31, "Template Parameters");
  parametersLine_ = new tEditLine(area(8, 12, 124, 13), parametersGroup);

  tGroupBox* modeGroup = group(152, 40, 146, 31, "Script Write Mode");
  // The labels run to just before the next control (the layout's widths are 37, 42 and 39): the
  // radio mark and its gap take more room in this toolkit's style, and the texts would be cut.
  appendButton_ = new tRadioButton(area(7, 13, 42, 10), modeGroup);
  appendButton_->SetText("Append");
  overwriteButton_ = new tRadioButton(area(50, 13, 47, 10), modeGroup);
  overwriteButton_->SetText("Overwrite");
  replaceButton_ = new tRadioButton(area(98, 13, 46, 10), modeGroup);
  replaceButton_->SetText("Replace");

  okButton_ = push(this, 139, 79, 50, "&OK", make_handler(&tCodePropertiesDialog::OnOk));
  okButton_->SetDefault(true);
  cancelButton_ = push(this, 193, 79, 50, "Cancel", make_handler(&tCodePropertiesDialog::OnCancelButton));
  push(this, 248, 79, 50, "&Help", make_handler(&tCodePropertiesDialog::OnHelp));

  if (tRef<tScriptDescr> job = Job()) {
    nameLine_->SetText(job->GetTitle());
    parametersLine_->SetText(job->GetParameters());
    objectListLine_->SetText(ObjectListText(model, job->GetObjectListId()));
    switch (job->GetMode()) {
      case 'A':
        appendButton_->SetCheck(true);
        break;
      case 'O':
        overwriteButton_->SetCheck(true);
        break;
      case 'R':
        replaceButton_->SetCheck(true);
        break;
      default:  // no mode shown: "&OK" then stores "R"
        break;
    }
  }
  CenterInParent();
  nameLine_->SetFocus();
}

tCodePropertiesDialog::~tCodePropertiesDialog() = default;

void tCodePropertiesDialog::Cleanup() {
  model_.Reset(nullptr);
  tDialog::Cleanup();
}

tRef<tScriptDescr> tCodePropertiesDialog::Job() {
  return job_at(model_.Get(), record_);
}

bool tCodePropertiesDialog::Store(const char* field, const tStr& text) {
  tRef<tScriptDescr> job = Job();
  return job && job->PutField(text, job->FindText(field)) && job->Flush();
}

tTmpStr tCodePropertiesDialog::ObjectListText(tDataModel* model, int32_t objectListId) {
  if (model == nullptr || objectListId == 0) return tTmpStr("");
  tRef<tDescriptor> list(model->GetObjectTypeById(objectListId));
  auto* lists = static_cast<tObjectsTypeDescr*>(model->GetObjectsTypeDescr());
  if (!list || lists == nullptr) return tTmpStr("");
  tString text(lists->GetTypeLabel(object_long(list.Get(), "TYPE")));
  text += " - ";
  text += object_text(list.Get(), "NAME");
  return text;
}

bool tCodePropertiesDialog::OnSelectObjectList(tClassX*, int32_t) {
  tRef<tScriptDescr> job = Job();
  if (!job) return true;
  int32_t listId = job->GetObjectListId();
  if (!run_object_list_dialog(this, model_.Get(), listId)) return true;
  // Written at once: the choice stands even when this dialog is cancelled afterwards.
  if (job->PutFieldLong(listId, job->FindText("OBJECTLIST"))) job->Flush();
  objectListLine_->SetText(ObjectListText(model_.Get(), job->GetObjectListId()));
  return true;
}

bool tCodePropertiesDialog::OnOk(tClassX*, int32_t) {
  tRef<tScriptDescr> job = Job();
  if (!job) {
    Accept();
    return true;
  }
  // Compared and stored trimmed: blanks around a name would otherwise find the job's own title
  // as another job's. A blank name keeps the job's name, so its line never shows a stale one.
  const tString name = trimmed(nameLine_->GetText());
  tString newName;
  if (!name.IsEmpty() && tString(name.Upper()).Compare(upper_trimmed(job->GetTitle())) != 0) {
    auto* jobs = static_cast<tScriptsDescr*>(model_->GetScriptsDescr());
    if (jobs->FindByTitle(name) < 0) {
      newName = name;
    } else {
      tString question;
      format_res_string(question, kRenameRefused, name.Str());
      tMainView* view = main_view();
      if (view == nullptr || !view->AskYesNo(question, 1)) return true;  // the dialog stays open
    }
  }
  if (!newName.IsEmpty() && Store("TITLE", newName)) newName_ = newName;

  const tString parameters = parametersLine_->GetText();
  if (parameters.Compare(trimmed(job->GetParameters())) != 0) Store("PARAMETERS", parameters);

  const char mode = overwriteButton_->GetCheck() ? 'O' : appendButton_->GetCheck() ? 'A' : 'R';
  if (job->GetMode() != mode) {
    const char letter[2] = {mode, '\0'};
    Store("MODE", letter);
  }
  Accept();
  return true;
}

bool tCodePropertiesDialog::OnCancelButton(tClassX*, int32_t) {
  SendClose();
  return true;
}

bool tCodePropertiesDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

bool run_job_options_dialog(tWindow* parent, tDataModel* model, int32_t jobRecord, tString& newName) {
  newName = tString();
  if (!job_at(model, jobRecord)) return false;
  tRef<tCodePropertiesDialog> dialog(new tCodePropertiesDialog(parent, jobRecord, model));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) newName = dialog->GetNewName();
  dialog->Kill();
  return accepted;
}
