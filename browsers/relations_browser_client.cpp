// The relationships client: the referential-integrity columns and their trigger templates, the
// key columns of normalized relationships, the foreign-key column and deletes through the model.

#include "browsers/relations_browser_client.h"

#include <cstring>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

// The referential-integrity columns of one event and the rule kind of its trigger elements.
struct tRiEvent {
  const char* rule;      // the rule letter
  const char* templ;     // the chosen trigger template: -1 none, 0 default, else its IDENTIFIER
  const char* declared;  // the declarative flag, "" for the child events
  // Passed with the rule letter to GetRiElementId, so the two together pick the trigger element.
  int32_t kind;
};
constexpr tRiEvent kEvents[] = {
    {"E_DEL_RULE", "I_DELETE", "DECL_DEL", 0},
    {"E_INS_RULE", "I_INSERT", "", 1},
    {"E_UPD_RULE", "I_UPDATE_P", "DECL_UPD", 2},
    {"E_UPDC_RUL", "I_UPDATE_C", "", 3},
};

// The event whose rule, template or declarative column this is; null for any other column.
const tRiEvent* event_of(const tStr& column) {
  // Any column of an event leads to the same entry: E_DEL_RULE, I_DELETE and DECL_DEL all give the
  // entry of kind 0. The comparison is exact, so callers pass the name in upper case.
  for (const tRiEvent& event : kEvents) {
    // The test of the flag's first character skips events that have no declarative column; without
    // it an empty column name would compare equal to their empty entry.
    if (column == tStr(event.rule) || column == tStr(event.templ) ||
        (*event.declared && column == tStr(event.declared)))
      return &event;
  }
  return nullptr;
}
// Narrows event_of to the rule column itself: I_DELETE belongs to the delete event but gives null
// here, because its name is not that event's rule column.
const tRiEvent* event_of_rule(const tStr& column) {
  const tRiEvent* event = event_of(column);
  return event != nullptr && column == tStr(event->rule) ? event : nullptr;
}
const tRiEvent* event_of_template(const tStr& column) {
  const tRiEvent* event = event_of(column);
  return event != nullptr && column == tStr(event->templ) ? event : nullptr;
}
bool is_declared_column(const tStr& column) {
  return column == tStr("DECL_DEL") || column == tStr("DECL_UPD");
}

// Judged by the first letter after trimming, so "T" and "TRUE" both count as true, while "1" or
// "Y" count as false.
bool is_true_text(const tStr& text) {
  return first_letter(tString(tString(text).Trim())) == 'T';
}

// "<" + the catalog text + ">".
tString bracketed(uint32_t textId) {
  tString text = "<";
  text += tResStr(tResID(textId));
  text += ">";
  return text;
}

}  // namespace

tRelationsBrowserClient::tRelationsBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent), modelAgent_(agent) {}

// Trimmed and upper-cased so that the result can be compared directly with the upper-case column
// literals used throughout this client.
tString tRelationsBrowserClient::ColumnName(int32_t field) {
  return tString(GetFieldName(field)).Trim().Upper();
}

tDalvoBrowserClient* tRelationsBrowserClient::Clone() {
  return new tRelationsBrowserClient(GetDescriptor(), modelAgent_);
}

// ---------------------------------------------------------------------------------------------
// Rule elements and templates

int32_t tRelationsBrowserClient::GetRuleElementId(const tStr& eventColumn, tDescriptor* relation) {
  // The column only selects the event; the letter is read from that event's rule column on the
  // relation. For DECL_UPD on a relation whose E_UPD_RULE is "R", the lookup is kind 2 with letter
  // R. Without a model or its triggers descriptor the result is -1, and callers treat 0 and below
  // as no element.
  const tRiEvent* event = event_of(tString(eventColumn).Upper());
  const char letter = event != nullptr ? first_letter(field_text(relation, event->rule)) : ' ';
  tDataModel* model = GetModel();
  auto* elements = model != nullptr ? dynamic_cast<tTriggersDescr*>(model->GetTriggersDescr()) : nullptr;
  if (elements == nullptr) return -1;
  return elements->GetRiElementId(event != nullptr ? event->kind : 0, letter);
}

bool tRelationsBrowserClient::IsDeclarativeEvent(const tStr& eventColumn, tDescriptor* relation) {
  const int32_t elementId = GetRuleElementId(eventColumn, relation);
  // A positive id also proves that a model exists, since GetRuleElementId gives -1 without one;
  // that is why GetModel() is used below with no test of its own.
  if (elementId <= 0) return false;
  tRef<tDescriptor> element(GetModel()->GetTriggerElementById(elementId));
  if (!element) return false;
  // A trigger descriptor answers for itself; for another descriptor type the DECLARATIV field
  // decides.
  if (auto* trigger = dynamic_cast<tTriggerDescr*>(element.Get())) return trigger->IsDeclarative();
  return field_is_true(element.Get(), "DECLARATIV");
}

// Builds the value list as code|label| pairs, first the two fixed choices, then the templates of
// the element that the relation's current rule selects. A template with id 12 named "A|B" adds
// "12|A B|". The codes are what the column stores, the labels what the user sees.
tString tRelationsBrowserClient::GetTemplateList(const tStr& templateColumn, tDescriptor* relation) {
  tString list = tString(kNoTemplate);
  list += "|";
  list += bracketed(IDS_CHOICE_NONE);
  list += "|";
  list += tString(kDefaultTemplate);
  list += "|";
  list += bracketed(IDS_CHOICE_DEFAULT);
  list += "|";
  const int32_t elementId = GetRuleElementId(templateColumn, relation);
  if (elementId <= 0) return list;  // element 0 would be every template of every element
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(GetModel(), elementId));
  // Record numbers are positive, so a result of 0 or below from First or Skip ends the walk; an
  // empty set of templates leaves just the fixed choices.
  for (int32_t record = templates->First(); record > 0; record = templates->Skip(record, 1)) {
    tRef<tDescriptor> item(templates->GetItem(record));
    auto* found = dynamic_cast<tTrigTemplateDescr*>(item.Get());
    if (found == nullptr) continue;
    list += tString(found->GetId());
    list += "|";
    // Mended: a "|" inside a name would shift every later code and label of the list.
    list += tString(found->GetName()).Replaced('|', ' ');
    list += "|";
  }
  return list;
}

// ---------------------------------------------------------------------------------------------
// Columns

void tRelationsBrowserClient::AddField(tXbaseBrowserField* field) {
  // Puts the computed foreign-key column directly before the first joined column. fkKeyColumn_ is
  // 0 until that has happened, which keeps later joined columns from adding it a second time.
  if (fkKeyColumn_ == 0 && IsJoinedColumn(field)) {
    AddComputedColumn({kFkKeyColumn, 'C', "FK_KEY", IDS_RELATIONS_FK_TITLE, IDS_RELATIONS_FK_TITLE, 254,
                       kFkKeyDisplayWidth, true});
    fkKeyColumn_ = kFkKeyColumn;
  }
  tDataDictBrowserClient::AddField(field);
}

tXbaseBrowserField* tRelationsBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* field = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (field != nullptr && event_of_template(tString(field->name).Upper()) != nullptr) {
    field->values = "0|XXXXXX|";  // the real list is made each time the editor opens
    field->displayWidth = kTemplateDisplayWidth;
  }
  return field;
}

bool tRelationsBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (IsReadOnly() || !tDataDictBrowserClient::CanEditCell(record, field)) return false;
  tDataModel* model = GetModel();
  tXbaseBrowserField* description = GetFieldDescription(field);
  // With no model, description or valid record there is no relation to ask, so the base class's
  // permission stands.
  if (model == nullptr || description == nullptr || !IsValidRecord(record)) return true;
  tRef<tRelationDescr> relation(new tRelationDescr(record, model));
  if (relation->IsChildAttached()) {
    // On an attached child, the item behind this column can forbid the edit through its own
    // READ_ONLY flag, before any of the column rules below are looked at.
    tRef<tDescriptor> meta(relation->GetItem(description->fieldNumber));
    if (meta && field_is_true(meta.Get(), "READ_ONLY")) return false;
  }
  const tString name = ColumnName(field);
  // The key and join columns can be edited by hand only on an unnormalized relationship.
  if (name == tStr("E_K_CHILD") || name == tStr("E_K_PAREN") || name == tStr("SQL_JOIN"))
    return relation->IsUnnormalized();
  // A negative FindText means the relation has no ENFORCE_RI column, and the rules are then open
  // to editing; where the column exists, it must be true.
  if (name == tStr("E_DEL_RULE") || name == tStr("E_UPD_RULE") || name == tStr("E_INS_RULE"))
    return relation->FindText("ENFORCE_RI") < 0 || field_is_true(relation.Get(), "ENFORCE_RI");
  // The flag can be edited only while the event's current rule leads to a declarative element, the
  // same condition under which GetCellValue shows it.
  if (is_declared_column(name)) return IsDeclarativeEvent(name, relation.Get());
  return true;
}

void tRelationsBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  tDataModel* model = GetModel();
  if (description == nullptr || model == nullptr || !IsValidRecord(record)) {
    tDataDictBrowserClient::GetCellValue(record, field, text);
    return;
  }
  // Computed column: its text comes from the relation and never reaches the base class's lookup of
  // stored fields.
  if (description->fieldNumber == kFkKeyColumn) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    text = relation->GetFkDescription();
    return;
  }
  const tString name = ColumnName(field);
  // While an editor is opening, the stored code must pass through unchanged, because the list from
  // GetTemplateList is keyed by code. At other times the code becomes a label: -1 and 0 give the
  // bracketed choices, 12 gives the NAME of template 12, or empty text when the model has no such
  // template.
  if (event_of_template(name) != nullptr && !IsOpeningEditor()) {
    tString stored;
    tDataDictBrowserClient::GetCellValue(record, field, stored);
    const int32_t templateId = static_cast<int32_t>(tSubStr(stored.Trim()).ToLong());
    if (templateId == kNoTemplate) {
      text = bracketed(IDS_CHOICE_NONE);
    } else if (templateId == kDefaultTemplate) {
      text = bracketed(IDS_CHOICE_DEFAULT);
    } else {
      tRef<tDescriptor> found(model->GetTrigTemplateById(templateId));
      text = found ? tString(field_text(found.Get(), "NAME")) : tString();
    }
    return;
  }
  if (is_declared_column(name)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    // A flag that does not apply to the current rule shows as blank, whatever value the record
    // still stores.
    if (!IsDeclarativeEvent(name, relation.Get())) {
      text = "";
      return;
    }
  }
  tDataDictBrowserClient::GetCellValue(record, field, text);
}

bool tRelationsBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                            tBrowser* browser, COLORREF background, int32_t alignment) {
  const tString name = ColumnName(field);
  // The choices depend on this record's rule letter while the list belongs to the whole column, so
  // it has to be replaced before the base class opens the editor; otherwise the choices of another
  // record could appear.
  if (event_of_template(name) != nullptr && GetModel() != nullptr && IsValidRecord(record)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, GetModel()));
    SetValueList(field, GetTemplateList(name, relation.Get()));
  }
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

// ---------------------------------------------------------------------------------------------
// Storing a cell

bool tRelationsBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  const tString name = ColumnName(field);
  // This column is written straight to the record and flushed here, bypassing the base class's
  // store. The whole record is redrawn afterwards, not just the cell.
  if (name == tStr("FRGN_INDEX")) {
    tXbaseBrowserField* description = GetFieldDescription(field);
    tDescriptor* relation = description != nullptr ? GetRecord(record) : nullptr;
    if (relation == nullptr || !relation->PutField(text, description->fieldNumber)) return false;
    relation->Flush();
    RedrawRecordInBrowsers(record);
    return true;
  }
  // The consequences below follow a stored value: a refused one leaves the record as it was.
  if (!tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
  tDataModel* model = GetModel();
  if (model == nullptr || !IsValidRecord(record)) return true;
  // Switching enforcement rewrites the three rule columns, so the descriptor is built after the
  // flag has been stored.
  if (name == tStr("ENFORCE_RI")) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    ApplyEnforcement(record, relation.Get(), is_true_text(text));
    return true;
  }
  if (const tRiEvent* event = event_of_rule(name)) {
    // A new rule starts on its element's default template.
    {
      // The inner block releases this descriptor after the flush and before the redraws below read
      // the record again.
      tRef<tRelationDescr> relation(new tRelationDescr(record, model));
      put_field_long(relation.Get(), event->templ, kDefaultTemplate);
      relation->Flush();
    }
    // Storing E_DEL_RULE, for example, sets I_DELETE to 0 and may select an element with another
    // declarative state, so both I_DELETE and DECL_DEL are repainted.
    RedrawColumn(record, event->templ);
    if (*event->declared) RedrawColumn(record, event->declared);
  }
  return true;
}

// Turning enforcement on sets the delete and update rules to "R", and the insert rule too unless a
// Jet table takes part; turning it off empties all three.
void tRelationsBrowserClient::ApplyEnforcement(int32_t record, tDescriptor* relation, bool enforced) {
  auto* row = dynamic_cast<tRelationDescr*>(relation);
  const char* rule = enforced ? "R" : "";
  put_field_text(relation, "E_DEL_RULE", rule);
  put_field_text(relation, "E_UPD_RULE", rule);
  bool jet = false;
  if (enforced && row != nullptr) {
    tRef<tEntityDescr> parent(new_entity_by_id(GetModel(), row->GetParentId()));
    jet = parent && parent->IsJet();
    // One Jet end is enough, so the child is looked up only when the parent is not Jet. An entity
    // that cannot be found counts as not Jet.
    if (!jet) {
      tRef<tEntityDescr> child(new_entity_by_id(GetModel(), row->GetChildId()));
      jet = child && child->IsJet();
    }
  }
  // A Jet table keeps no insert rule.
  put_field_text(relation, "E_INS_RULE", enforced && !jet ? "R" : "");
  relation->Flush();
  RedrawRecordInBrowsers(record);
}

void tRelationsBrowserClient::RedrawColumn(int32_t record, const char* column) {
  // A column that this browser does not have gives no positive field number, and the redraw is
  // skipped.
  const int32_t field = FindField(column);
  if (field > 0) RedrawCellInBrowsers(record, field);
}

// ---------------------------------------------------------------------------------------------
// Deleting

void tRelationsBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tDataModel* model = GetModel();
  if (model == nullptr || !IsValidRecord(record)) {
    tDataDictBrowserClient::GetRemoveQuestion(record, text);
    return;
  }
  tRef<tRelationDescr> relation(new tRelationDescr(record, model));
  format_res_string(text, IDS_TREE_DELETE_RELATION, relation->GetTitle());
}

bool tRelationsBrowserClient::RemoveRecord(int32_t record) {
  tDataModel* model = GetModel();
  if (model == nullptr || !IsValidRecord(record)) return false;
  {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    // Inherited relationships are refused with a warning before the user is asked to confirm
    // anything.
    if (field_is_true(relation.Get(), "INHERITED")) {
      Warn(IDS_RELATIONS_INHERITED);
      return false;
    }
  }
  if (!CanModifyRecord(record) || !ConfirmRemove(record)) return false;
  // Comes after the confirmation, so a refusal leaves the held record alone, and before the
  // deletion, so the client does not keep hold of a record that is about to go.
  ReleaseRecord();
  model->SetChanged();
  bool deleted = false;
  {
    tWaitCursor wait;
    // The relationship goes with the keys it migrated and its foreign index's role.
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    deleted = model->DeleteObject(relation.Get());
  }
  if (!deleted) return false;
  // Reached only after a successful deletion, once the wait cursor and the relation's descriptor
  // have gone out of scope.
  RepositionBrowsers(true);
  return true;
}
