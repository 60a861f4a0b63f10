#include "codegen/templates/trigger_element_dialog.h"

#include "codegen/templates/template_code_window.h"
#include "codegen/templates/template_name_prompt.h"
#include "codegen/templates/template_table_lock.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/handler.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kDialogCaption = "Referential Integrity Trigger Elements";
constexpr uint32_t kNewCaption = 34350;     // "New Trigger Template"
constexpr uint32_t kRenameCaption = 34351;  // "Rename Template"
constexpr const char* kCodeArea = "notes_window";
constexpr int32_t kNoTemplate = -1;     // CUR_TEM_ID of an element without a template; the None entry
constexpr int32_t kTemplatesShown = 3;  // entries of the dropped template list

tTmpStr trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

}  // namespace

tTriggerElementDialog::tTriggerElementDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{0, 0, 294, 160}, parent), model_(model) {
  SetText(kDialogCaption);
  SetHelpTopic(kHelpTopic);
  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  auto button = [&](tWindow* in, int32_t x, int32_t y, const char* text, tHandler handler) {
    auto* made = new tPushButton(area(x, y, 50, 14), in);
    made->SetText(text);
    made->SetHandler(this, handler, 0);
    return made;
  };

  elementList_ = new tListBox(tRect{0, 0, 10, 10}, this, false, true, false, true);
  header_ = new tHeaderList(area(7, 7, 280, 63), this, elementList_, nullptr);
  header_->AddColumn("Event", 13);
  header_->AddColumn("Element", 23);
  header_->AddColumn("Template", 24);
  header_->AddColumn("D", 24);
  header_->SyncColumns(false);
  header_->Show();
  elementList_->SetHandlers(this, make_handler(&tTriggerElementDialog::OnElementSelected),
                            make_handler(&tTriggerElementDialog::OnCode), 0);

  // The group's controls are placed relative to the group box.
  auto* group = new tGroupBox(area(7, 77, 280, 53), this);
  group->SetText("Templates");
  templateBox_ = new tComboBox(area(7, 11, 212, 10), group, true);
  templateBox_->dropDownCount = kTemplatesShown;
  templateBox_->SetHandlers(this, make_handler(&tTriggerElementDialog::UpdateButtons), nullptr, 0);
  newButton_ = button(group, 7, 32, "New...", make_handler(&tTriggerElementDialog::OnNew));
  renameButton_ = button(group, 61, 32, "Rename...", make_handler(&tTriggerElementDialog::OnRename));
  codeButton_ = button(group, 115, 32, "Code...", make_handler(&tTriggerElementDialog::OnCode));
  deleteButton_ = button(group, 169, 32, "Delete", make_handler(&tTriggerElementDialog::OnDelete));
  useSelectedButton_ =
      button(group, 223, 11, "Use Selected", make_handler(&tTriggerElementDialog::OnUseSelected));
  useDefaultButton_ =
      button(group, 223, 32, "Use Default", make_handler(&tTriggerElementDialog::OnUseDefault));

  closeButton_ = button(this, 183, 139, "Close", make_handler(&tTriggerElementDialog::OnCloseButton));
  closeButton_->SetDefault(true);
  button(this, 237, 139, "&Help", make_handler(&tTriggerElementDialog::OnHelp));
  CenterInParent();

  lock_ = std::make_unique<tTemplateTableLock>(tTemplateTableLock::kTriggerElements);

  elementList_->SetFocus();
  FillElements();
  if (!IsWritable()) SetText(read_only_caption(kDialogCaption));
}

tTriggerElementDialog::~tTriggerElementDialog() = default;

void tTriggerElementDialog::Cleanup() {
  // The lock goes with the window, so that it is held exactly while the dialog is on the screen.
  lock_.reset();
  tDialog::Cleanup();
}

bool tTriggerElementDialog::IsWritable() const {
  return lock_ != nullptr && lock_->IsWritable();
}

// ---- Lists

void tTriggerElementDialog::FillElements() {
  elementIds_.Clear();
  elementList_->Clear();
  tTableDescr* elements = model_->GetTriggersDescr();
  if (elements != nullptr) {
    for (int32_t record = elements->First(); record > 0; record = elements->Skip(record, 1)) {
      tRef<tDescriptor> row(elements->GetItem(record));
      auto* element = dynamic_cast<tTriggerDescr*>(row.Get());
      if (element == nullptr || element->GetElementNumber() >= kFirstUnlistedElement) continue;
      ResolveDefaultTemplate(element);
      elementIds_.Push(element->GetId());
      elementList_->AddString(GetElementLine(element));
    }
    last_error().Take();
  }
  if (elementList_->GetCount() > 0) {
    elementList_->SetSelection(1);
    OnElementSelected(nullptr, 0);
  }
}

int32_t tTriggerElementDialog::ResolveDefaultTemplate(tTriggerDescr* element) {
  const int32_t stored = element->GetDefTemplateId();
  if (stored != 0) return stored;
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), element->GetId()));
  const int32_t first = templates->GetFirstId();
  if (first != 0 && IsWritable() && element->SetDefTemplateId(first)) element->Flush();
  last_error().Take();
  return first;
}

int32_t tTriggerElementDialog::ResolveCurrentTemplate(tTriggerDescr* element) {
  const int32_t stored = element->GetCurTemplateId();
  if (stored == kNoTemplate) return stored;
  tRef<tDescriptor> current(model_->GetTrigTemplateById(stored));
  if (current) return stored;
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), element->GetId()));
  const int32_t first = templates->GetFirstId();
  if (first != stored && IsWritable() && element->SetCurTemplateId(first)) element->Flush();
  last_error().Take();
  return first;
}

tTmpStr tTriggerElementDialog::GetElementLine(tTriggerDescr* element) {
  const int32_t current = ResolveCurrentTemplate(element);
  tString name;
  if (current != kNoTemplate) {
    tRef<tDescriptor> shown(model_->GetTrigTemplateById(current));
    if (shown) name = trimmed(field_text(shown.Get(), "NAME"));
  }
  tString line(element->GetTrigger());
  line += "\t";
  line += element->GetElement();
  line += "\t";
  line += name;
  line += "\t";
  if (current == ResolveDefaultTemplate(element)) line += "*";
  return line;
}

void tTriggerElementDialog::RefreshElementLine(tTriggerDescr* element, int32_t line) {
  elementList_->DeleteItem(line);
  elementList_->AddString(GetElementLine(element), line);
  elementList_->SetSelection(line);
}

bool tTriggerElementDialog::OnElementSelected(tClassX*, int32_t) {
  tRef<tTriggerDescr> element = SelectedElement();
  if (!element) return true;
  currentTemplate_ = ResolveCurrentTemplate(element.Get());
  defaultTemplate_ = ResolveDefaultTemplate(element.Get());
  FillTemplates(element->GetId());
  return true;
}

void tTriggerElementDialog::FillTemplates(int32_t elementId) {
  templateIds_.Clear();
  templateBox_->Clear();
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), elementId));
  for (int32_t record = templates->First(); record > 0; record = templates->Skip(record, 1)) {
    tRef<tDescriptor> row(templates->GetItem(record));
    AddTemplateEntry(field_text(row.Get(), "NAME"), field_long(row.Get(), "IDENTIFIER"));
  }
  last_error().Take();
  tString none("<");
  none += tResStr(tResID(IDS_CHOICE_NONE));
  none += ">";
  // The sorted box would sort the entry among the names: it is inserted at the top instead.
  templateBox_->AddString(none, 1);
  templateIds_.InsertAt(kNoTemplate, 0);
  SelectCurrentTemplate();
  UpdateButtons();
}

int32_t tTriggerElementDialog::AddTemplateEntry(const tStr& name, int32_t templateId) {
  const int32_t entry = templateBox_->AddString(trimmed(name));
  if (entry > 0) templateIds_.InsertAt(templateId, entry - 1);
  return entry;
}

void tTriggerElementDialog::RemoveTemplateEntry(int32_t entry) {
  templateBox_->DeleteItem(entry);
  templateIds_.RemoveAt(entry - 1);
}

void tTriggerElementDialog::SelectCurrentTemplate() {
  const int32_t index = templateIds_.IndexOf(currentTemplate_);
  templateBox_->SetSelection(index >= 0 ? index + 1 : 0);
  if (templateBox_->GetSelection() <= 0 && templateBox_->GetCount() > 0) templateBox_->SetSelection(1);
}

bool tTriggerElementDialog::UpdateButtons(tClassX*, int32_t) {
  const bool selected = SelectedEntry() > 0;
  const int32_t id = SelectedTemplateId();
  deleteButton_->Enable(selected && id != defaultTemplate_ && id != kNoTemplate && IsWritable());
  useDefaultButton_->Enable(currentTemplate_ != defaultTemplate_);
  useSelectedButton_->Enable(selected && id != currentTemplate_);
  renameButton_->Enable(selected && id != defaultTemplate_ && id != kNoTemplate);
  newButton_->Enable(IsWritable());
  codeButton_->Enable(!selected || id != kNoTemplate);
  return true;
}

// ---- Selection

int32_t tTriggerElementDialog::SelectedLine() {
  return elementList_ != nullptr ? elementList_->GetSelection() : 0;
}

int32_t tTriggerElementDialog::SelectedEntry() {
  return templateBox_ != nullptr ? templateBox_->GetSelection() : 0;
}

int32_t tTriggerElementDialog::SelectedElementId() {
  const int32_t line = SelectedLine();
  return line > 0 ? elementIds_.Get(line - 1) : 0;
}

int32_t tTriggerElementDialog::SelectedTemplateId() {
  const int32_t entry = SelectedEntry();
  return entry > 0 ? templateIds_.Get(entry - 1) : 0;
}

tRef<tTriggerDescr> tTriggerElementDialog::SelectedElement() {
  const int32_t id = SelectedElementId();
  tRef<tDescriptor> found(id != 0 ? model_->GetTriggerElementById(id) : nullptr);
  return tRef<tTriggerDescr>(dynamic_cast<tTriggerDescr*>(found.Get()));
}

bool tTriggerElementDialog::StoreCurrentTemplate(tTriggerDescr* element, int32_t templateId) {
  const bool stored = element->SetCurTemplateId(templateId) && element->Flush();
  last_error().Take();
  if (stored) currentTemplate_ = templateId;
  return stored;
}

// ---- Buttons

bool tTriggerElementDialog::OnNew(tClassX*, int32_t) {
  tRef<tTriggerDescr> element = SelectedElement();
  // The button is disabled while read-only; the handler keeps to that too.
  if (!element || !IsWritable()) return true;
  const int32_t elementId = element->GetId();
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), elementId));
  const int32_t sourceId = SelectedEntry() > 0 ? SelectedTemplateId() : templates->GetFirstId();
  tString code;
  if (sourceId != kNoTemplate) {
    tRef<tDescriptor> source(model_->GetTrigTemplateById(sourceId));
    if (source) code = stored_field_text(source.Get(), "TEMPLATE");
  }
  tString name;
  if (prompt_template_name(this, tResStr(tResID(kNewCaption)), name,
                           [&templates](const tStr& typed) { return templates->HasName(typed); })) {
    // A template table that stays locked gives no record: nothing is added, nothing said.
    const int32_t record = templates->Append();
    if (record > 0) {
      tRef<tDescriptor> made(templates->GetItem(record));
      auto* row = static_cast<tTrigTemplateDescr*>(made.Get());
      const int32_t id = row->GetId();
      if (row->SetName(name) && row->SetTemplate(code) && row->Flush()) {
        templateBox_->SetSelection(AddTemplateEntry(name, id));
      }
    }
    last_error().Take();
  }
  UpdateButtons();
  return true;
}

bool tTriggerElementDialog::OnDelete(tClassX*, int32_t) {
  const int32_t entry = SelectedEntry();
  const int32_t id = SelectedTemplateId();
  if (entry <= 0 || id == defaultTemplate_ || id == kNoTemplate || !IsWritable()) return true;
  if (!confirm_template_delete(templateBox_->GetItemText(entry))) return true;
  auto* all = dynamic_cast<tTrigTemplatesDescr*>(model_->GetTrigTemplatesDescr());
  bool deleted = false;
  if (all != nullptr) {
    tRef<tDescriptor> found(model_->GetTrigTemplateById(id));
    auto* row = dynamic_cast<tRecordDescr*>(found.Get());
    deleted = row != nullptr && all->DeleteAt(row->Record());
  }
  last_error().Take();
  if (!deleted) return true;
  RemoveTemplateEntry(entry);
  templateBox_->SetSelection(1);
  if (id == currentTemplate_) {
    tRef<tTriggerDescr> element = SelectedElement();
    if (element) {
      StoreCurrentTemplate(element.Get(), defaultTemplate_);
      RefreshElementLine(element.Get(), SelectedLine());
    }
    SelectCurrentTemplate();
  }
  UpdateButtons();
  return true;
}

bool tTriggerElementDialog::OnUseSelected(tClassX*, int32_t) {
  tRef<tTriggerDescr> element = SelectedElement();
  if (!element || SelectedEntry() <= 0) return true;
  const int32_t id = SelectedTemplateId();
  if (id != currentTemplate_ && StoreCurrentTemplate(element.Get(), id))
    RefreshElementLine(element.Get(), SelectedLine());
  UpdateButtons();
  return true;
}

bool tTriggerElementDialog::OnRename(tClassX*, int32_t) {
  tRef<tTriggerDescr> element = SelectedElement();
  const int32_t entry = SelectedEntry();
  const int32_t id = SelectedTemplateId();
  if (!element || entry <= 0 || id == kNoTemplate || id == defaultTemplate_) return true;
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), element->GetId()));
  tString name(trimmed(templateBox_->GetItemText(entry)));
  if (!prompt_template_name(this, tResStr(tResID(kRenameCaption)), name,
                            [&templates](const tStr& typed) { return templates->HasName(typed); }))
    return true;
  tRef<tDescriptor> found(model_->GetTrigTemplateById(id));
  auto* row = dynamic_cast<tTrigTemplateDescr*>(found.Get());
  // The entry follows the stored name only: a template gone or a refused write keeps it.
  const bool renamed = row != nullptr && row->SetName(name) && row->Flush();
  last_error().Take();
  if (!renamed) return true;
  RemoveTemplateEntry(entry);
  templateBox_->SetSelection(AddTemplateEntry(name, id));
  if (id == currentTemplate_) RefreshElementLine(element.Get(), SelectedLine());
  UpdateButtons();
  return true;
}

bool tTriggerElementDialog::OnUseDefault(tClassX*, int32_t) {
  tRef<tTriggerDescr> element = SelectedElement();
  if (!element) return true;
  if (defaultTemplate_ != currentTemplate_ && StoreCurrentTemplate(element.Get(), defaultTemplate_)) {
    RefreshElementLine(element.Get(), SelectedLine());
    SelectCurrentTemplate();
  }
  UpdateButtons();
  return true;
}

bool tTriggerElementDialog::OnCode(tClassX*, int32_t) {
  // Also the double click on an element line, which reaches here whatever the entry: the None
  // entry has no code to show (the button is disabled for it), and an editable empty window
  // would drop whatever the user typed.
  const int32_t id = SelectedTemplateId();
  if (SelectedEntry() <= 0 || id == kNoTemplate) return true;
  tTemplateCodeRequest request;
  request.model = model_.Get();
  request.areaSetting = kCodeArea;
  request.writeAfterEscape = true;
  bool exists = false;
  {
    tRef<tDescriptor> shown(model_->GetTrigTemplateById(id));
    if (shown) {
      exists = true;
      request.code = stored_field_text(shown.Get(), "TEMPLATE");
      request.templateName = trimmed(field_text(shown.Get(), "NAME"));
    }
  }
  // A template another copy deleted meanwhile shows empty and read-only: nothing typed there
  // could be kept.
  request.readOnly = id == defaultTemplate_ || !IsWritable() || !exists;

  // The context a preview runs in: the model's first relationship, and the first trigger of its
  // parent entity.
  if (tTableDescr* relations = model_->GetRelationsDescr()) {
    const int32_t record = relations->First();
    if (record > 0) {
      tRef<tRelationDescr> relation(new tRelationDescr(record, model_.Get()));
      model_->CurrentObject = relation->GetId();
      request.contextObject = relation->GetId();
      tRef<tEntTriggersDescr> triggers(model_->NewEntityTriggersDescr(relation->GetParentId()));
      const int32_t first = triggers ? triggers->First() : 0;
      if (first > 0) {
        tRef<tDescriptor> trigger(triggers->GetItem(first));
        if (auto* found = dynamic_cast<tEntTriggerDescr*>(trigger.Get()))
          model_->CurrentTrigger = found->GetIdentifier();
      }
    }
    last_error().Take();
  }

  const tTemplateCodeResult result = run_template_code_window(request);
  if (!result.write || result.text == request.code) return true;
  // The template may have gone while the window was open.
  tRef<tDescriptor> edited(model_->GetTrigTemplateById(id));
  if (auto* row = dynamic_cast<tTrigTemplateDescr*>(edited.Get())) {
    if (row->SetTemplate(result.text)) row->Flush();
  }
  last_error().Take();
  return true;
}

bool tTriggerElementDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tTriggerElementDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

int32_t run_trigger_element_dialog(tWindow* parent, tDataModel* model) {
  if (model == nullptr) return 0;
  tRef<tTriggerElementDialog> dialog(new tTriggerElementDialog(parent, model));
  const int32_t result = dialog->Execute(false);
  dialog->Kill();
  return result;
}
