/*
 * Runs a modal dialog over the template rows of one trigger element and keeps three things in
 * step: the table rows, the lines of the list box and the ids in ids_. The constructor fills lines
 * and ids in one pass over the table; from then on a command goes from the selected line to its
 * id, and from the id to a freshly fetched row. Adding, renaming and deleting change the row first
 * and the list afterwards. Writing depends on the lock taken in the constructor, which the button
 * states and the writing handlers both ask for through IsWritable.
 */
#include "codegen/templates/trigger_templates_dialog.h"

#include "codegen/templates/template_code_window.h"
#include "codegen/templates/template_name_prompt.h"
#include "codegen/templates/template_table_lock.h"
#include "dictionary/core/relation_support.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/group_box.h"
#include "gui/handler.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/trig_template.h"

namespace {

constexpr uint32_t kNewCaption = 34350;     // "New Trigger Template"
constexpr uint32_t kRenameCaption = 34351;  // "Rename Template"

// The list lines, the starting text of the rename prompt, the delete question and the title data
// of the code window all take the name from here, so they agree.
tTmpStr line_text(tDescriptor* row) {
  return field_text(row, "NAME");  // trimmed of blanks and tabs
}

}  // namespace

// The model must not be null, as its reference count is raised at once. The order below matters:
// the last call, UpdateButtons, needs the controls, the lock and the selection to be in place.
tTriggerTemplatesDialog::tTriggerTemplatesDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{0, 0, 188, 127}, parent), model_(model), ids_(new tNumList(false)) {
  model_->AddRef();
  ids_->AddRef();
  SetText("Trigger Templates");
  SetHelpTopic(kHelpTopic);

  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  // Controls inside the group box are placed from its corner (7, 7).
  auto inGroup = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    // For example, "Delete" at (117, 31) in the group lands at (124, 38) in the dialog.
    return area(7 + x, 7 + y, width, height);
  };
  auto button = [&](const tRect& at, const tStr& text, tHandler handler) {
    auto* made = new tPushButton(at, this);
    made->SetText(text);
    made->SetHandler(this, handler, 0);
    return made;
  };
  (new tGroupBox(area(7, 7, 174, 92), this))->SetText("Templates");
  list_ = new tListBox(inGroup(7, 11, 103, 75), this);
  list_->SetHandlers(this, make_handler(&tTriggerTemplatesDialog::UpdateButtons),
                     make_handler(&tTriggerTemplatesDialog::OnCode), 0);
  new_ = button(inGroup(117, 11, 50, 14), "New...", make_handler(&tTriggerTemplatesDialog::OnNew));
  delete_ = button(inGroup(117, 31, 50, 14), "Delete", make_handler(&tTriggerTemplatesDialog::OnDelete));
  rename_ = button(inGroup(117, 51, 50, 14), "Rename...", make_handler(&tTriggerTemplatesDialog::OnRename));
  code_ = button(inGroup(117, 72, 50, 14), "Code...", make_handler(&tTriggerTemplatesDialog::OnCode));
  close_ = button(area(77, 106, 50, 14), "&Close", make_handler(&tTriggerTemplatesDialog::OnCloseButton));
  close_->SetDefault(true);
  button(area(131, 106, 50, 14), "&Help", make_handler(&tTriggerTemplatesDialog::OnHelp));
  CenterInParent();

  // The caption stays as it is when the dialog is read-only.
  lock_ = std::make_unique<tTemplateTableLock>(tTemplateTableLock::kTriggerTemplates);

  // Without a trigger element descriptor of this type the element id is -1, and the templates
  // descriptor is built with that.
  auto* elements = dynamic_cast<tTriggersDescr*>(model_->GetTriggersDescr());
  const int32_t elementId = elements != nullptr ? elements->FindElementId(kTemplateElement) : -1;
  templates_ = new tTrigTemplatesDescr(model_, elementId);
  templates_->AddRef();
  // Line and id are added in the same pass, which is what pairs them; a row skipped for only one
  // of the two would shift all later pairs.
  for (int32_t record = templates_->First(); record > 0; record = templates_->Skip(record, 1)) {
    tRef<tDescriptor> row(templates_->GetItem(record));
    list_->AddString(line_text(row.Get()));
    ids_->Push(field_long(row.Get(), "IDENTIFIER"));
  }
  last_error().Take();

  list_->SetFocus();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  UpdateButtons();
}

tTriggerTemplatesDialog::~tTriggerTemplatesDialog() {
  // The lock goes first; the templates descriptor, built on the model, is released before the
  // model.
  lock_.reset();
  release_counted(templates_);
  release_counted(ids_);
  release_counted(model_);
}

// False as well while lock_ is still empty, so a call made before the constructor has created the
// lock reads as read-only.
bool tTriggerTemplatesDialog::IsWritable() const {
  return lock_ && lock_->IsWritable();
}

// Mended: a dialog without its lock offers no command that writes the shared table ("New...",
// "Delete", "Rename..." are disabled, the code is shown read-only), so that a second copy of the
// program never changes the templates under the copy that holds them.
bool tTriggerTemplatesDialog::UpdateButtons(tClassX*, int32_t) {
  const bool selected = list_->GetSelection() > 0;
  const bool writable = IsWritable();
  new_->Enable(writable);
  delete_->Enable(selected && writable);
  rename_->Enable(selected && writable);
  code_->Enable(selected);
  return true;
}

tTmpStr tTriggerTemplatesDialog::NewTemplateCode() {
  auto* elements = dynamic_cast<tTriggersDescr*>(model_->GetTriggersDescr());
  tString code;
  for (const int32_t element : kNewCodeElements) {
    // The separator depends on the position, not on the text: with the texts "A", "" and "C" the
    // result is "A", two CR LF, "C". Testing by value works because the ids in kNewCodeElements
    // differ.
    if (element != kNewCodeElements[0]) code += "\r\n";
    if (elements != nullptr) code += elements->GetCurrentTemplateText(element);
  }
  last_error().Take();
  return code;
}

tDescriptor* tTriggerTemplatesDialog::SelectedTemplate() {
  const int32_t line = list_->GetSelection();
  if (line <= 0 || line > ids_->Count()) return nullptr;
  return model_->GetTrigTemplateById(static_cast<int32_t>(ids_->Get(line - 1)));
}

bool tTriggerTemplatesDialog::OnNew(tClassX*, int32_t) {
  if (!IsWritable()) return true;
  // Put together before the prompt opens, so the new template gets the code that was current at
  // that moment; cancelling the prompt drops it.
  const tString code = NewTemplateCode();
  tString name;
  tTrigTemplatesDescr* set = templates_;
  if (prompt_template_name(this, tResStr(tResID(kNewCaption)), name,
                           [set](const tStr& typed) { return set->HasName(typed); })) {
    // A table that stays locked makes the append fail: nothing is added, nothing said.
    const int32_t record = templates_->Append();
    if (record > 0) {
      tRef<tDescriptor> row(templates_->GetItem(record));
      put_field_text(row.Get(), "NAME", name);
      put_field_text(row.Get(), "TEMPLATE", code);
      row->Flush();
      templates_->Flush();
      // The id goes to the end of ids_, so the pairing relies on the list box adding the new line
      // at its end too.
      const int32_t line = list_->AddString(line_text(row.Get()));
      ids_->Push(field_long(row.Get(), "IDENTIFIER"));
      list_->SetSelection(line);
    }
    last_error().Take();
  }
  UpdateButtons();
  return true;
}

bool tTriggerTemplatesDialog::OnRename(tClassX*, int32_t) {
  if (!IsWritable()) return true;
  tRef<tDescriptor> row(SelectedTemplate());
  if (!row) return true;
  const int32_t line = list_->GetSelection();
  const tString current = stored_field_text(row.Get(), "NAME");
  tString name(line_text(row.Get()));
  tTrigTemplatesDescr* set = templates_;
  if (!prompt_template_name(this, tResStr(tResID(kRenameCaption)), name,
                            [set](const tStr& typed) { return set->HasName(typed); }))
    return true;
  // An unchanged name leaves here, before the row or the list is touched.
  if (name.Compare(current) == 0) return true;
  put_field_text(row.Get(), "NAME", name);
  row->Flush();
  list_->DeleteItem(line);
  list_->AddString(line_text(row.Get()), line);
  list_->SetSelection(line);
  last_error().Take();
  UpdateButtons();
  return true;
}

bool tTriggerTemplatesDialog::OnDelete(tClassX*, int32_t) {
  if (!IsWritable()) return true;
  tRef<tDescriptor> row(SelectedTemplate());
  if (!row) return true;
  const int32_t line = list_->GetSelection();
  if (!confirm_template_delete(line_text(row.Get()))) return true;
  auto* record = dynamic_cast<tRecordDescr*>(row.Get());
  // The row must be gone from the table before the dialog forgets it; when the cast or the delete
  // fails, the line and its id stay.
  if (record == nullptr || !templates_->DeleteAt(record->Record())) {
    last_error().Take();
    return true;
  }
  {
    tWaitCursor wait;
    ids_->RemoveAt(line - 1);
    list_->DeleteItem(line);
    const int32_t count = list_->GetCount();
    // The line that moved up takes the selection, or the new last line when the last one was
    // deleted: of three lines, deleting 1 selects 1 and deleting 3 selects 2.
    if (count > 0) list_->SetSelection(line <= count ? line : count);
  }
  last_error().Take();
  UpdateButtons();
  return true;
}

// Unlike the other commands on a row, this one also runs without the lock; the code window is then
// asked to be read-only.
bool tTriggerTemplatesDialog::OnCode(tClassX*, int32_t) {
  tRef<tDescriptor> row(SelectedTemplate());
  if (!row) return true;
  const int32_t templateId = field_long(row.Get(), "IDENTIFIER");

  // The trigger that gives Preview its context: the first that uses the template, else the
  // model's first trigger; none in a model without triggers.
  int32_t user = 0;
  int32_t first = 0;
  // With triggers 4, 7 and 9, of which 7 and 9 use the template, first becomes 4 and user 7, so 7
  // is the context; if none used it, 4 would be. An identifier of 0 stands for "none found yet".
  for_each_table_record(model_->GetEntTriggersDescr(), "DDTRGID", [&](tDescriptor* trigger) {
    const int32_t id = field_long(trigger, "IDENTIFIER");
    if (first == 0) first = id;
    if (user == 0 && field_long(trigger, "I_TEMPLATE") == templateId) user = id;
  });
  const int32_t context = user != 0 ? user : first;
  // This method does not set the former trigger back after the window closes.
  if (context != 0) model_->CurrentTrigger = context;

  tTemplateCodeRequest request;
  request.model = model_;
  request.templateName = line_text(row.Get());
  request.code = stored_field_text(row.Get(), "TEMPLATE");
  request.contextObject = context;
  request.areaSetting = "text_window";
  request.readOnly = !IsWritable();
  request.writeAfterEscape = false;
  const tTemplateCodeResult result = run_template_code_window(request);
  if (result.write) {
    put_field_text(row.Get(), "TEMPLATE", result.text);
    row->Flush();
  }
  last_error().Take();
  return true;
}

bool tTriggerTemplatesDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tTriggerTemplatesDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

int32_t run_trigger_templates_dialog(tWindow* parent, tDataModel* model) {
  // Checked before the constructor runs, since that uses the model at once.
  if (model == nullptr) return 0;
  tRef<tTriggerTemplatesDialog> dialog(new tTriggerTemplatesDialog(parent, model));
  return dialog->Execute(true);
}
