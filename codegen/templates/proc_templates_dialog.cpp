#include "codegen/templates/proc_templates_dialog.h"

#include <map>
#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "codegen/templates/template_code_window.h"
#include "codegen/templates/template_name_prompt.h"
#include "codegen/templates/template_table_lock.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/event.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/handler.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/proc_template.h"
#include "model/trig_template.h"
#include "platform/win32/controls.h"

namespace {

constexpr uint32_t kNewTemplateCaption = 34332;     // "New Trigger Template"
constexpr uint32_t kRenameTemplateCaption = 34351;  // "Rename Template"
constexpr uint32_t kEntitiesText = 31651;           // "Entities"
constexpr int32_t kEntityKind = 1;                  // the picker's kind of an entity entry
constexpr const char* kCodeWindowArea = "text_window";

// The key of an entity's procedure of a template on the tag DDPRCENT.
tString procedure_key(int32_t entityId, int32_t templateId) {
  tString key(id_key(entityId));
  key += id_key(templateId);
  return key;
}

}  // namespace

// ---- tPMyEditLine

bool tPMyEditLine::OnKillFocus(tEvent* event) {
  // The edit line is the dialog's own child here (the group box is only drawn around it), so the
  // parent is the dialog, and the notice goes there alone rather than on to the dialog's owner.
  if (IsModified() && GetParent() != nullptr && GetParent()->GetHandle() != nullptr)
    PostMessageA(GetParent()->GetHandle(), kStoreMessage, 0, 0);
  return tEditLine::OnKillFocus(event);
}

// ---- tProcTemplatesDialog

tProcTemplatesDialog::tProcTemplatesDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{0, 0, 265, 180}, parent), model_(model), templateIds_(new tNumList(false)) {
  SetText("Procedure Templates");
  SetHelpTopic(kHelpTopic);

  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  auto button = [&](int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text, tHandler handler) {
    auto* made = new tPushButton(area(x, y, width, height), this);
    made->SetText(text);
    made->SetHandler(this, handler, 0);
    return made;
  };
  templateList_ = new tListBox(tRect{0, 0, 10, 10}, this, false, true, false, true);
  header_ = new tHeaderList(area(7, 7, 251, 87), this, templateList_, nullptr);
  header_->AddColumn("Template", 38);
  header_->AddColumn("Procedure Name", 16);
  header_->SyncColumns(false);
  header_->Show();
  templateList_->SetHandlers(this, make_handler(&tProcTemplatesDialog::OnTemplateSelected),
                             make_handler(&tProcTemplatesDialog::OnCode), 0);

  // The group's controls are placed relative to the group box at (7, 100).
  constexpr int32_t kGroupX = 7;
  constexpr int32_t kGroupY = 100;
  (new tGroupBox(area(kGroupX, kGroupY, 251, 52), this))->SetText("Templates");
  newButton_ =
      button(kGroupX + 7, kGroupY + 11, 50, 14, "New...", make_handler(&tProcTemplatesDialog::OnNew));
  deleteButton_ =
      button(kGroupX + 132, kGroupY + 11, 50, 14, "Delete", make_handler(&tProcTemplatesDialog::OnDelete));
  renameButton_ =
      button(kGroupX + 70, kGroupY + 11, 50, 14, "Rename...", make_handler(&tProcTemplatesDialog::OnRename));
  codeButton_ =
      button(kGroupX + 194, kGroupY + 11, 50, 14, "Code...", make_handler(&tProcTemplatesDialog::OnCode));
  (new tTextBox(area(kGroupX + 7, kGroupY + 34, 57, 10), this))->SetText("Procedure Name");
  patternEdit_ = new tPMyEditLine(area(kGroupX + 65, kGroupY + 32, 179, 13), this);

  closeButton_ = button(154, 159, 50, 14, "&Close", make_handler(&tProcTemplatesDialog::OnCloseButton));
  closeButton_->SetDefault(true);
  button(208, 159, 50, 14, "&Help", make_handler(&tProcTemplatesDialog::OnHelp));
  assignedButton_ =
      button(8, 159, 69, 13, "Assigned Entities...", make_handler(&tProcTemplatesDialog::OnAssignedEntities));
  CenterInParent();

  // The lock comes after the controls and before the list is filled. The caption stays as it is
  // when the dialog is read-only; what cannot be used says so by being disabled.
  lock_ = std::make_unique<tTemplateTableLock>(tTemplateTableLock::kProcTemplates);
  writable_ = lock_->IsWritable();
  // Deviation: read-only, the dialog writes nothing to the shared table (another copy of the
  // program is editing it): no New, Rename or Delete, and no pattern edits.
  patternEdit_->SetReadOnly(!writable_);

  templates_.Reset(static_cast<tProcTemplatesDescr*>(model->GetProcTemplatesDescr()));
  if (templates_) {
    for (int32_t record = templates_->First(); record > 0; record = templates_->Skip(record, 1)) {
      tRef<tProcTemplateDescr> procTemplate(static_cast<tProcTemplateDescr*>(templates_->GetItem(record)));
      if (!procTemplate) continue;
      templateList_->AddString(GetTemplateLine(procTemplate.Get()));
      templateIds_->Push(procTemplate->GetId());
    }
    last_error().Take();
  }

  rememberedLine_ = 0;
  templateList_->SetFocus();
  if (templateList_->GetCount() > 0) SelectLine(1);
  UpdateButtons();
  OnTemplateSelected();
}

tProcTemplatesDialog::~tProcTemplatesDialog() = default;

void tProcTemplatesDialog::Cleanup() {
  lock_.reset();
  templates_.Reset(nullptr);
  tDialog::Cleanup();
}

bool tProcTemplatesDialog::HandleEvent(tEvent* event) {
  if (event != nullptr && event->message == tPMyEditLine::kStoreMessage) {
    StorePattern();
    event->result = 0;
    return true;
  }
  return tDialog::HandleEvent(event);
}

void tProcTemplatesDialog::OnAccept() {
  StorePattern();
  tDialog::OnAccept();
}

void tProcTemplatesDialog::OnCancel() {
  StorePattern();
  tDialog::OnCancel();
}

tTmpStr tProcTemplatesDialog::GetTemplateLine(tProcTemplateDescr* procTemplate) {
  if (procTemplate == nullptr) return tTmpStr("");
  tString line(procTemplate->GetName());
  line += "\t";
  line += procTemplate->GetProcName();
  return line;
}

int32_t tProcTemplatesDialog::SelectedLine() {
  return templateList_ != nullptr && templateList_->GetHandle() != nullptr ? templateList_->GetSelection()
                                                                           : 0;
}

tProcTemplateDescr* tProcTemplatesDialog::TemplateOfLine(int32_t line) {
  if (line <= 0 || line > templateIds_->Count()) return nullptr;
  return static_cast<tProcTemplateDescr*>(
      model_->GetProcTemplateById(static_cast<int32_t>(templateIds_->Get(line - 1))));
}

void tProcTemplatesDialog::ReplaceLine(int32_t line, tProcTemplateDescr* procTemplate) {
  const int32_t selected = SelectedLine();
  templateList_->DeleteItem(line);
  templateList_->AddString(GetTemplateLine(procTemplate), line);
  if (selected > 0) templateList_->SetSelection(selected);
}

void tProcTemplatesDialog::SelectLine(int32_t line) {
  if (line == 0) return;
  StorePendingPattern(line);
  templateList_->SetSelection(line);
  rememberedLine_ = line;
}

void tProcTemplatesDialog::UpdateButtons() {
  const bool selected = SelectedLine() > 0;
  newButton_->Enable(writable_);
  deleteButton_->Enable(selected && writable_);
  renameButton_->Enable(selected && writable_);
  codeButton_->Enable(selected);
  assignedButton_->Enable(selected);
  patternEdit_->Enable(selected);
}

bool tProcTemplatesDialog::OnTemplateSelected(tClassX*, int32_t) {
  const int32_t line = SelectedLine();
  if (line > 0) {
    StorePendingPattern(line);
    tRef<tProcTemplateDescr> procTemplate(TemplateOfLine(line));
    if (procTemplate) patternEdit_->SetText(procTemplate->GetProcName());
    rememberedLine_ = line;
  }
  UpdateButtons();
  return true;
}

void tProcTemplatesDialog::StorePendingPattern(int32_t nextLine) {
  // Mended: a click on another line takes the focus from a changed edit line, and the selection
  // changes before the posted store arrives, which then finds the next line's pattern shown and
  // stores nothing. The typed pattern belongs to the line it was typed for, so it is stored
  // before another line is remembered.
  if (nextLine != rememberedLine_ && patternEdit_ != nullptr && patternEdit_->GetHandle() != nullptr &&
      patternEdit_->IsModified())
    StorePattern();
}

void tProcTemplatesDialog::StorePattern() {
  if (!writable_ || rememberedLine_ <= 0 || patternEdit_ == nullptr || patternEdit_->GetHandle() == nullptr)
    return;
  tRef<tProcTemplateDescr> procTemplate(TemplateOfLine(rememberedLine_));
  if (!procTemplate) return;
  const tString typed = patternEdit_->GetText();
  // The edit line is in step with the template from here on: leaving it again without a change
  // stores nothing.
  SendMessageA(patternEdit_->GetHandle(), EM_SETMODIFY, FALSE, 0);
  if (tString(procTemplate->GetProcName()) == typed) return;
  if (procTemplate->SetProcName(typed)) procTemplate->Flush();
  last_error().Take();
  // The list shows the pattern as stored, as it does after New and Rename.
  ReplaceLine(rememberedLine_, procTemplate.Get());
}

bool tProcTemplatesDialog::OnNew(tClassX*, int32_t) {
  if (!writable_ || !templates_) return true;
  tRef<tProcTemplateDescr> selected(TemplateOfLine(SelectedLine()));
  const tString code(stored_field_text(selected.Get(), "CODE"));
  tString name;
  tProcTemplatesDescr* names = templates_.Get();
  if (prompt_template_name(this, tResStr(tResID(kNewTemplateCaption)), name,
                           [names](const tStr& typed) { return names->HasName(typed); })) {
    const int32_t record = templates_->Append();
    tRef<tProcTemplateDescr> made(record > 0 ? static_cast<tProcTemplateDescr*>(templates_->GetItem(record))
                                             : nullptr);
    if (made) {
      made->SetName(name);
      made->SetCode(code);
      made->SetProcName(tString(name).Concat("%s"));
      made->Flush();
      templateList_->AddString(GetTemplateLine(made.Get()));
      templateIds_->Push(made->GetId());
      SelectLine(templateList_->GetCount());
      OnTemplateSelected();
    }
    last_error().Take();
  }
  UpdateButtons();
  return true;
}

bool tProcTemplatesDialog::OnRename(tClassX*, int32_t) {
  const int32_t line = SelectedLine();
  tRef<tProcTemplateDescr> procTemplate(TemplateOfLine(line));
  if (!writable_ || !procTemplate || !templates_) return true;
  const tString current(tString(stored_field_text(procTemplate.Get(), "NAME")).TrimRight());
  tString name(procTemplate->GetName());
  tProcTemplatesDescr* names = templates_.Get();
  if (!prompt_template_name(this, tResStr(tResID(kRenameTemplateCaption)), name,
                            [names](const tStr& typed) { return names->HasName(typed); }))
    return true;
  if (name.Compare(current.Str()) == 0) return true;
  if (procTemplate->SetName(name)) procTemplate->Flush();
  last_error().Take();
  ReplaceLine(line, procTemplate.Get());
  SelectLine(line);
  return true;
}

bool tProcTemplatesDialog::OnDelete(tClassX*, int32_t) {
  const int32_t line = SelectedLine();
  tRef<tProcTemplateDescr> procTemplate(TemplateOfLine(line));
  if (!writable_ || !procTemplate || !templates_) return true;
  if (!confirm_template_delete(procTemplate->GetName())) return true;
  const int32_t record = procTemplate->Record();
  procTemplate.Reset(nullptr);
  // Deleting the template hands its code to the model's procedures that used it (their own
  // TEMPLATE text, I_TEMPLATE 0), so no procedure and no code goes with it.
  if (!templates_->DeleteAt(record)) {
    last_error().Take();
    return true;
  }
  {
    tWaitCursor wait;
    model_->CheckProcedureTemplates(true);
  }
  // The deleted template's pattern has nowhere to go any more.
  rememberedLine_ = 0;
  templateIds_->RemoveAt(line - 1);
  templateList_->DeleteItem(line);
  const int32_t count = templateList_->GetCount();
  if (count > 0) SelectLine(line <= count ? line : count);
  OnTemplateSelected();
  if (count == 0) patternEdit_->SetText("");
  return true;
}

bool tProcTemplatesDialog::OnCode(tClassX*, int32_t) {
  tRef<tProcTemplateDescr> procTemplate(TemplateOfLine(SelectedLine()));
  if (!procTemplate) return true;
  const bool readOnly = !writable_;
  const int32_t templateId = procTemplate->GetId();

  // The first procedure of the model (in entity and template order) that uses the template is
  // what Preview generates for.
  int32_t usedBy = 0;
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model_.Get(), 0));
  for (int32_t record = procedures->First(); record > 0 && usedBy == 0;
       record = procedures->Skip(record, 1)) {
    tRef<tDescriptor> row(procedures->GetItem(record));
    if (field_long(row.Get(), "I_TEMPLATE") == templateId) usedBy = field_long(row.Get(), "IDENTIFIER");
  }
  last_error().Take();
  if (usedBy > 0) model_->CurrentObject = usedBy;

  tTemplateCodeRequest request;
  request.model = model_.Get();
  request.templateName = procTemplate->GetName();
  request.code = stored_field_text(procTemplate.Get(), "CODE");
  request.contextObject = usedBy;
  request.areaSetting = kCodeWindowArea;
  request.readOnly = readOnly;
  const tTemplateCodeResult result = run_template_code_window(request);
  // An unchanged text is not written again: the table stays as it was.
  if (result.write && result.accepted && !(result.text == request.code)) {
    if (procTemplate->SetCode(result.text)) procTemplate->Flush();
    last_error().Take();
  }
  return true;
}

bool tProcTemplatesDialog::OnAssignedEntities(tClassX*, int32_t) {
  tRef<tProcTemplateDescr> procTemplate(TemplateOfLine(SelectedLine()));
  if (!procTemplate) return true;
  const int32_t templateId = procTemplate->GetId();
  const tString pattern = procTemplate->GetProcName();
  procTemplate.Reset(nullptr);

  tTableDescr* procedures = model_->GetProceduresDescr();
  if (procedures == nullptr) return true;
  // Seeks on the entity-and-template tag go through a clone, so the model's set keeps its tag.
  tRef<tTableDescr> byEntity(new tTableDescr(procedures));
  if (!byEntity->SelectTag("DDPRCENT")) {
    last_error().Take();
    return true;
  }
  auto procedure_of = [&](int32_t entityId) {
    const int32_t record = byEntity->SeekText(procedure_key(entityId, templateId));
    last_error().Take();
    return record;
  };

  // Every entity in the order of their titles, counted 1, 2, 3 ...
  tPickChoice choice;
  choice.caption = tResStr(tResID(kEntitiesText)).Str();
  choice.itemWord = choice.caption;
  std::map<int32_t, std::string> names;
  int32_t position = 0;
  for_each_table_record(model_->GetEntitiesDescr(), "DDENTTIT", [&](tDescriptor* entity) {
    ++position;
    const int32_t entityId = field_long(entity, "IDENTIFIER");
    const std::string name = field_text(entity, "NAME").Str();
    names[entityId] = name;
    tPickSide& side = procedure_of(entityId) > 0 ? choice.selected : choice.available;
    side.labels.push_back(name);
    side.numbers.push_back(entityId);
    side.kinds.push_back(kEntityKind);
    side.order.push_back(position);
  });
  if (!run_pick_dialog(choice)) return true;

  for (const int32_t entityId : choice.selected.numbers) {
    if (procedure_of(entityId) > 0) continue;
    const int32_t record = procedures->Append();
    tRef<tDescriptor> made(record > 0 ? procedures->GetItem(record) : nullptr);
    if (!made) continue;
    fill_record_defaults(made.Get(), model_.Get(), nullptr);
    put_field_long(made.Get(), "I_ENTITY", entityId);
    put_field_long(made.Get(), "I_TEMPLATE", templateId);
    put_field_text(made.Get(), "ACTION", "T");
    if (!pattern.IsEmpty()) {
      const auto found = names.find(entityId);
      // Safety: the pattern is the user's text, so it is filled by replacing "%s" with the name,
      // never handed to printf as a format.
      const tString name =
          found != names.end() ? tString(fill_name_template(pattern, found->second.c_str())) : pattern;
      put_field_text(made.Get(), "NAME", name);
      put_field_text(made.Get(), "TITLE", name);
    }
    made->Flush();
  }
  for (const int32_t entityId : choice.available.numbers) {
    const int32_t record = procedure_of(entityId);
    if (record > 0) procedures->DeleteAt(record);
  }
  last_error().Take();
  return true;
}

bool tProcTemplatesDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tProcTemplatesDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

int32_t run_proc_templates_dialog(tWindow* parent, tDataModel* model) {
  if (model == nullptr) return 0;
  tRef<tProcTemplatesDialog> dialog(new tProcTemplatesDialog(parent, model));
  const int32_t result = dialog->Execute(false);
  dialog->Kill();
  return result;
}
