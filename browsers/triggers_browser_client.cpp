// The triggers client: template names shown for I_TEMPLATE, the automatic triggers protected,
// the code preview through the template engine and the default custom template.

#include "browsers/triggers_browser_client.h"

#include <cstdlib>
#include <string>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "gui/browser/browser_field.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kOverwriteTemplate = 32424;
constexpr uint32_t kCodeNotUsed = 32423;
constexpr char kTemplatePlaceholder[] = "0|XXXXXX|";

// A stored field as it is, blanks and line breaks kept; "" when it cannot be read.
tString raw_text(tDescriptor* row, const char* name) {
  tString text;
  if (row == nullptr || !row->GetField(text, row->FindText(name))) return tString();
  return text;
}

}  // namespace

tTriggersBrowserClient::tTriggersBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tTriggersBrowserClient::~tTriggersBrowserClient() = default;

// The copy shares the table descriptor and the agent but starts with no edit under way.
tDalvoBrowserClient* tTriggersBrowserClient::Clone() {
  return new tTriggersBrowserClient(GetDescriptor(), GetAgent());
}

// Null stands for a record number below 1, an invalid record or a row of another class. Callers
// must test for it before they ask about the trigger.
tEntTriggerDescr* tTriggersBrowserClient::TriggerOf(int32_t record) {
  if (record <= 0 || !IsValidRecord(record)) return nullptr;
  return dynamic_cast<tEntTriggerDescr*>(GetRecord(record));
}

bool tTriggersBrowserClient::IsColumn(int32_t field, const char* name) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  return column != nullptr && column->name == tStr(name);
}

// ---- columns

tXbaseBrowserField* tTriggersBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  // The base builds every column; only the template reference is adjusted here, and a null from
  // the base is passed on.
  tXbaseBrowserField* column = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (column == nullptr || !(column->name == tStr("I_TEMPLATE"))) return column;
  // A placeholder: the real list is built each time the editor opens.
  column->values = kTemplatePlaceholder;
  column->displayWidth = kReferenceWidth;
  return column;
}

// Returns the choices as "id|name|" pairs. When the model or the template element cannot be found,
// the list still holds one entry, id 0 with the "none" text, so the editor has something to offer.
tString tTriggersBrowserClient::TemplateList() {
  tDataModel* model = GetModel();
  auto* elements = model != nullptr ? dynamic_cast<tTriggersDescr*>(model->GetTriggersDescr()) : nullptr;
  const int32_t element = elements != nullptr ? elements->FindElementId(kTemplateElement) : -1;
  last_error().Take();
  if (element <= 0) return tString("0|").Concat(tResStr(IDS_CHOICE_NONE)).Concat("|");
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model, element));
  return tString(templates->GetIdNameList());
}

// ---- cells

bool tTriggersBrowserClient::CanEditCell(int32_t record, int32_t field) {
  // The base's refusal is final. Beyond that, only the EVENT cell of an automatic trigger is
  // locked; its other columns stay as the base allows.
  if (!tDataDictBrowserClient::CanEditCell(record, field)) return false;
  if (!IsColumn(field, "EVENT")) return true;
  tEntTriggerDescr* trigger = TriggerOf(record);
  return trigger == nullptr || !trigger->IsAutoTrigger();
}

bool tTriggersBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                           tBrowser* browser, COLORREF background, int32_t alignment) {
  if (IsEditingField(nullptr)) return false;  // any grid of the client
  // The list must be set before the base opens the editor, which would otherwise offer the
  // placeholder from MakeField. Building it on each opening picks up templates added or renamed
  // since.
  if (IsColumn(field, "I_TEMPLATE")) SetValueList(field, TemplateList());
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

void tTriggersBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDataDictBrowserClient::GetCellValue(record, field, text);
  // An opening editor needs the stored id, which it matches against the value list, so the name
  // replaces it only for display.
  if (IsOpeningEditor() || !IsColumn(field, "I_TEMPLATE")) return;
  // A stored "12" is shown as the name of template 12. Blank or non-numeric text gives 0, which
  // skips the lookup and shows an empty cell, as does an id with no template.
  const int32_t id = std::atoi(trimmed_text(text).Str());
  tDataModel* model = GetModel();
  tRef<tDescriptor> chosen(id > 0 && model != nullptr ? model->GetTrigTemplateById(id) : nullptr);
  last_error().Take();
  text = chosen ? tString(field_text(chosen.Get(), "NAME")) : tString();
}

// ---- delete

bool tTriggersBrowserClient::RemoveRecord(int32_t record) {
  tEntTriggerDescr* trigger = TriggerOf(record);
  // The check comes before the base's removal, so a refused automatic trigger stays untouched. A
  // record that is no trigger goes on to the base.
  if (trigger != nullptr && trigger->IsAutoTrigger()) {
    Warn(IDS_TREE_AUTO_TRIGGER);
    return false;
  }
  return tDataDictBrowserClient::RemoveRecord(record);
}

void tTriggersBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  if (tEntTriggerDescr* trigger = TriggerOf(record)) {
    name = field_text(trigger->GetComponent(0), "TITLE");
    // The title is preferred and the name stands in when it is blank. Without a trigger the
    // question is formatted with an empty name.
    if (name.IsEmpty()) name = field_text(trigger->GetComponent(0), "NAME");
  }
  format_res_string(text, IDS_TREE_DELETE_TRIGGER, name.Str());
}

// ---- code

void tTriggersBrowserClient::PreviewCode(int32_t record) {
  tDataModel* model = GetModel();
  // The reference keeps the trigger alive while the preview runs, during which the client may move
  // to another record.
  tRef<tEntTriggerDescr> trigger(TriggerOf(record));
  if (!trigger || model == nullptr) return;
  const char action = trigger->GetAction();
  if (action == 'I') return;
  // Set before any preview starts, so that code run for it can find out which trigger it is for.
  // Action 'I' has left by now and does not change it.
  model->CurrentTrigger = trigger->GetIdentifier();
  tMainView* view = main_view();
  const bool plain = view == nullptr || !view->ReadIniBool("SYNTAX_HIGHLIGHT", true);
  if (action == 'T') {
    model->PreviewScript(trigger->GetTemplateText());
  } else if (action == 'C') {
    if (view != nullptr)
      view->ShowTextWindow(tResStr(IDS_PREVIEW), raw_text(trigger->GetComponent(0), "CODE"), true, 0, plain,
                           nullptr);
  } else if (action == 'X') {
    tTclObj* engine = view != nullptr ? view->GetTclObj() : nullptr;
    // The engine leaves its result in the model's OutputText, so the window opens only after a
    // successful run; on failure the text could be that of an earlier one.
    if (engine != nullptr && model->GenerateTriggerPreview(engine, trigger.Get()))
      view->ShowTextWindow(tResStr(IDS_PREVIEW), model->OutputText, true, 0, plain, nullptr);
  }
}

void tTriggersBrowserClient::ResetTemplate(int32_t record) {
  tDataModel* model = GetModel();
  tRef<tEntTriggerDescr> trigger(TriggerOf(record));
  if (!trigger || model == nullptr || trigger->GetAction() != 'T') return;
  tDescriptor* row = trigger->GetComponent(0);
  // Only existing text needs the user's consent. Without a main view nobody can be asked, so the
  // text is kept.
  if (!tString(field_text(row, "TEMPLATE")).IsEmpty()) {
    tMainView* view = main_view();
    if (view == nullptr || !view->AskYesNo(tResStr(tResID(kOverwriteTemplate)), 1)) return;
  }
  auto* elements = dynamic_cast<tTriggersDescr*>(model->GetTriggersDescr());
  tString text;
  for (const int32_t element : kDefaultTemplateElements) {
    // The line break goes between the parts and not before the first: parts "a" and "b" give "a",
    // a break, then "b".
    if (element != kDefaultTemplateElements[0]) text += "\r\n";
    if (elements != nullptr) text += elements->GetCurrentTemplateText(element);
  }
  last_error().Take();
  // If the field does not accept the text, the method leaves before the flush and the model is not
  // marked as modified.
  if (!put_field_text(row, "TEMPLATE", text)) return;
  row->Flush();
  ReleaseRecord();
  if (tDataModelAgent* agent = GetAgent()) agent->SetModified(true);
  const int32_t templateField = FindField("TEMPLATE");
  tBrowser* editing = GetEditingBrowser();
  tBrowserField* kind = EditedKind();
  // An editor open on the TEMPLATE field still holds the old text and could store it back over the
  // new one, so the text goes into the editor. In other cases a redraw of the record is enough.
  if (editing != nullptr && kind != nullptr && templateField > 0 &&
      editing->GetCurrentField() == templateField) {
    kind->SetEditorText(text);
  } else {
    RedrawRecordInBrowsers(record);
  }
}

// ---- the note under the record

tString tTriggersBrowserClient::GetRecordNote(int32_t record) {
  tRef<tEntTriggerDescr> trigger(TriggerOf(record));
  if (!trigger || trigger->GetAction() == 'C') return tString();
  // The note appears only when code is present but the action is not 'C', the one that uses it;
  // blank code counts as none.
  if (tString(raw_text(trigger->GetComponent(0), "CODE")).Trim().IsEmpty()) return tString();
  // The action as the ACTION column names it ("Automatic", "Template", ...): the column's value
  // list pairs each letter with its name.
  const std::string letter(tString(tString(raw_text(trigger->GetComponent(0), "ACTION")).Trim()).Str());
  // The letter itself is the fallback when no pair in the column's list matches it.
  std::string action = letter;
  for (int32_t field = 1; field <= GetFieldCount(); ++field) {
    if (!IsColumn(field, "ACTION")) continue;
    const std::string values(tString(GetFieldDescription(field)->values).Str());
    // Each round reads one "letter|name|" pair. In "T|Template|" the bars are at 1 and 10, so the
    // name is the 8 characters from 2 and the next pair starts at 11. A last piece without its
    // closing bar ends the loop.
    for (std::size_t at = 0; at < values.size();) {
      const std::size_t split = values.find('|', at);
      const std::size_t end = split == std::string::npos ? std::string::npos : values.find('|', split + 1);
      if (end == std::string::npos) break;
      if (values.compare(at, split - at, letter) == 0) action = values.substr(split + 1, end - split - 1);
      at = end + 1;
    }
  }
  tString note;
  return format_res_string(note, kCodeNotUsed, action.c_str());
}
