// Trigger code of a model: typed code, the output of a trigger template, or the code assembled
// from the referential-integrity (RI) rules of the entity's relationships by the trigger
// elements of the model's DBMS; the columns an update or insert trigger watches; the upkeep of
// procedures whose template is gone.

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_error.h"
#include "codegen/triggers/acting_key_paths.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/ddl_template.h"
#include "model/template_context_scope.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

// The RI events: the entity of the trigger is the relationship's parent for 0 and 2, its child
// for 1 and 3.
enum tRiEvent : int32_t { kDeleteParent = 0, kInsertChild = 1, kUpdateParent = 2, kUpdateChild = 3 };

struct tRiFields {
  tRiEvent event;
  const char* ruleField;
  const char* templateField;
};

constexpr tRiFields kDelete{kDeleteParent, "E_DEL_RULE", "I_DELETE"};
constexpr tRiFields kInsert{kInsertChild, "E_INS_RULE", "I_INSERT"};
constexpr tRiFields kUpdate{kUpdateParent, "E_UPD_RULE", "I_UPDATE_P"};
constexpr tRiFields kUpdateC{kUpdateChild, "E_UPDC_RUL", "I_UPDATE_C"};

// The rule letter of a relationship row; a blank when empty.
char rule_of(tDescriptor* row, const tRiFields& fields) {
  return field_letter(row, fields.ruleField);
}

bool has_fk_links(tDataModel* model, int32_t relationId) {
  tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(relationId));
  return links && links->First() > 0;
}

tTriggersDescr* elements_of(tDataModel* model) {
  return dynamic_cast<tTriggersDescr*>(model->GetTriggersDescr());
}

// A template choice of 0 made concrete: the current template of the rule's element when the
// DBMS has that element, else it stays 0.
int32_t resolve_template(tDataModel* model, int32_t templateId, const tRiFields& fields, char rule) {
  if (templateId != 0) return templateId;
  tTriggersDescr* elements = elements_of(model);
  const int32_t elementId = elements != nullptr ? elements->GetRiElementId(fields.event, rule) : -1;
  tRef<tDescriptor> element(elementId > 0 ? model->GetTriggerElementById(elementId) : nullptr);
  return element ? field_long(element.Get(), "CUR_TEM_ID") : 0;
}

// Whether the letter counts: one of the accepted letters, or any letter but I when none are given.
bool accepted(char rule, const char* letters) {
  if (*letters == '\0') return rule != 'I';
  return rule != '\0' && std::strchr(letters, rule) != nullptr;
}

// Whether the server refuses the relationship's key with its acting rules (acting_key_paths.h),
// the rules the version declares being those of its declarative elements: the script leaves the
// key undeclared.
bool refused_with_rules(tDataModel* model, tRelationDescr* relation) {
  if (!refuses_acting_key_paths(model)) return false;
  const auto acting = [relation](const char* field) {
    const char letter = field_letter(relation, field);
    return letter == 'C' || letter == 'N' || letter == 'D';
  };
  if (!acting("E_DEL_RULE") && !acting("E_UPD_RULE")) return false;
  std::string declared;
  for (const char letter : {'C', 'N', 'D'})
    if (model->IsDeclarativeRule(kDeleteParent, letter, true)) declared += letter;
  const std::vector<int32_t> refused = keys_refused_with_rules(model, declared);
  return std::find(refused.begin(), refused.end(), relation->GetId()) != refused.end();
}

// Whether the relationship's declared foreign key keeps the rule, so that no trigger needs to: the
// key is declared and the rule's element is one the server declares. A relationship whose key is
// not declared, or that the server refuses with its rules, keeps every rule through its triggers.
bool kept_by_foreign_key(tDataModel* model, tRelationDescr* relation, const tRiFields& fields, char rule) {
  return relation->IsDeclareFk() && model->IsDeclarativeRule(fields.event, rule, true) &&
         !refused_with_rules(model, relation);
}

// The common test of NeedsRiTrigger: a relationship of the set with RI triggers on, foreign-key
// links, an accepted rule and a template choice that is not "none".
bool has_ri_rule(tDataModel* model, tRelationsDescr* set, const tRiFields& fields, const char* letters) {
  if (set == nullptr) return false;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(set->GetItem(record)));
    if (!relation || !relation->IsRiTrigger() || !has_fk_links(model, relation->GetId())) continue;
    tRef<tDescriptor> row(new tRecordDescr(set, record));
    const char rule = rule_of(row.Get(), fields);
    const int32_t templateId = field_long(row.Get(), fields.templateField);
    if (!accepted(rule, letters) || templateId < 0 ||
        kept_by_foreign_key(model, relation.Get(), fields, rule))
      continue;
    if (resolve_template(model, templateId, fields, rule) != -1) return true;
  }
  return false;
}

tTmpStr event_of(tDescriptor* trigger) {
  return tString(field_text(trigger, "EVENT")).Upper();
}

bool event_is(const tString& event, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (event == tStr(name)) return true;
  }
  return false;
}

// The trigger's own row (component 0 of the trigger object; a plain row stands for itself).
tDescriptor* trigger_row(tDescriptor* trigger) {
  if (auto* object = dynamic_cast<tEntTriggerDescr*>(trigger)) return object->GetComponent(0);
  return trigger;
}

// A stored field as it is, without trimming; "" when it cannot be read.
tTmpStr raw_field(tDescriptor* row, const char* name) {
  tString value;
  const int32_t handle = row->FindText(name);
  if (handle < 0 || !row->GetField(value, handle)) return tTmpStr();
  return tTmpStr(value.Str());
}

tTmpStr trigger_label(tDescriptor* row) {
  return tString(tResStr(IDS_DDL_TRIGGER)).Concat(" - ").Concat(field_text(row, "NAME"));
}

// Evaluates the template's TEMPLATE text for the model; a failure is reported under its NAME.
bool run_template(tTclObj* engine, tDataModel* model, tDescriptor* trigTemplate) {
  if (engine->EvalScript(field_text(trigTemplate, "TEMPLATE"), model)) return true;
  report_template_error(*engine, field_text(trigTemplate, "NAME"));
  return false;
}

// The header and footer elements of an event: 0 when the event has none.
int32_t header_element(const tString& event) {
  if (event_is(event, {"BI", "I"})) return 17;
  if (event_is(event, {"BU", "U"})) return 37;
  if (event_is(event, {"AU"})) return 38;
  if (event_is(event, {"BD", "D"})) return 7;
  if (event_is(event, {"AD"})) return 8;
  return 0;
}

int32_t footer_element(const tString& event) {
  const int32_t header = header_element(event);
  switch (header) {
    case 17:
      return 19;
    case 37:
      return 39;
    case 38:
      return 40;
    case 7:
      return 9;
    case 8:
      return 10;
    default:
      return 0;
  }
}

// Runs the current template of the element with that number; none to run is success.
bool run_trigger_element(tTclObj* engine, tDataModel* model, int32_t elementNumber) {
  tTriggersDescr* elements = elements_of(model);
  if (elements == nullptr) return true;
  tRef<tDescriptor> current(elements->GetCurrentTemplate(elementNumber));
  if (!current) return true;
  return run_template(engine, model, current.Get());
}

// Runs, for every normalised relationship of the set with RI triggers on, the rule, a template
// choice other than none, foreign-key links and no declared key that keeps the rule, its template (the chosen
// one, else the element's current one) with CurrentObject on the relationship. False after a reported
// failure.
bool run_ri_templates(tTclObj* engine, tDataModel* model, tRelationsDescr* set, const tRiFields& fields,
                      char rule, int32_t elementNumber) {
  if (set == nullptr) return true;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(set->GetItem(record)));
    if (!relation || relation->IsUnnormalized() || !relation->IsRiTrigger()) continue;
    tRef<tDescriptor> row(new tRecordDescr(set, record));
    const int32_t templateId = field_long(row.Get(), fields.templateField);
    if (rule_of(row.Get(), fields) != rule || templateId < 0 || !has_fk_links(model, relation->GetId()) ||
        kept_by_foreign_key(model, relation.Get(), fields, rule))
      continue;
    model->CurrentObject = relation->GetId();
    tRef<tDescriptor> chosen(templateId > 0 ? model->GetTrigTemplateById(templateId) : nullptr);
    if (!chosen) {
      tTriggersDescr* elements = elements_of(model);
      if (elements != nullptr) chosen.Reset(elements->GetCurrentTemplate(elementNumber));
    }
    if (!chosen) continue;
    if (!run_template(engine, model, chosen.Get())) return false;
  }
  return true;
}

// Adds the foreign-key fields of the child relationships whose rule of the event is not I, not
// kept by a declared foreign key, and whose template choice resolves to something other than none.
void add_child_fk_columns(tDataModel* model, tRelationsDescr* set, const tRiFields& fields,
                          tNumList& columns) {
  if (set == nullptr) return;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(set, record));
    const char rule = rule_of(row.Get(), fields);
    const int32_t templateId = field_long(row.Get(), fields.templateField);
    if (rule == 'I' || templateId < 0 || resolve_template(model, templateId, fields, rule) == -1) continue;
    tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(set->GetItem(record)));
    if (relation && kept_by_foreign_key(model, relation.Get(), fields, rule)) continue;
    tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(field_long(row.Get(), "IDENTIFIER")));
    for (int32_t link = links ? links->First() : -1; link > 0; link = links->Skip(link, 1)) {
      tRef<tDescriptor> linkRow(new tRecordDescr(links.Get(), link));
      columns.Push(field_long(linkRow.Get(), "I_FIELD"));
    }
  }
}

}  // namespace

bool tDataModel::NeedsRiTrigger(tDescriptor* trigger) {
  if (trigger == nullptr) return false;
  tDescriptor* row = trigger_row(trigger);
  const int32_t entity = field_long(row, "I_ENTITY");
  tRef<tRelationsDescr> children(NewChildRelationsDescr(entity));
  tRef<tRelationsDescr> parents(NewParentRelationsDescr(entity));
  const tString event = event_of(row);
  if (event_is(event, {"BI", "I"})) return has_ri_rule(this, children.Get(), kInsert, "");
  if (event_is(event, {"U"}))
    return has_ri_rule(this, children.Get(), kUpdateC, "") || has_ri_rule(this, parents.Get(), kUpdate, "");
  if (event_is(event, {"BU"}))
    return has_ri_rule(this, children.Get(), kUpdateC, "RG") ||
           has_ri_rule(this, parents.Get(), kUpdate, "R");
  if (event_is(event, {"AU"})) return has_ri_rule(this, parents.Get(), kUpdate, "CND");
  if (event_is(event, {"D"})) return has_ri_rule(this, parents.Get(), kDelete, "");
  if (event_is(event, {"BD"})) return has_ri_rule(this, parents.Get(), kDelete, "R");
  if (event_is(event, {"AD"})) return has_ri_rule(this, parents.Get(), kDelete, "CND");
  return false;
}

bool tDataModel::TriggerNeedsCode(int32_t triggerId, bool& riCode) {
  riCode = false;
  tRef<tDescriptor> trigger(GetEntTriggerById(triggerId));
  if (!trigger) return false;
  riCode = NeedsRiTrigger(trigger.Get());
  if (riCode) return true;
  tDescriptor* row = trigger_row(trigger.Get());
  if (!event_is(event_of(row), {"BI", "I"})) return false;
  // The header and footer of an insert trigger fill sequence-bound fields.
  tDbmsesDescr* systems = GetDbmsesDescr();
  tRef<tDbmsDescr> system(systems != nullptr ? systems->GetDbmsDescr(GetSetting("DBMS")) : nullptr);
  if (!system || !system->SupportsSequences()) return false;
  tRef<tEntityFieldsDescr> fields(NewEntityFieldsDescr(field_long(row, "I_ENTITY")));
  return fields && fields->HasSequenceField();
}

bool tDataModel::GenerateTriggerCode(tTclObj* engine, tDescriptor* trigger) {
  if (trigger == nullptr || engine == nullptr) return true;
  tDescriptor* row = trigger_row(trigger);
  const char action = field_letter(row, "ACTION");
  if (action == 'I') return true;
  CurrentTrigger = field_long(row, "IDENTIFIER");

  if (action == 'C' || action == 'T') {
    tDdlsDescr* ddls = dynamic_cast<tDdlsDescr*>(GetDdlsDescr());
    const tString ddlCode =
        ddls != nullptr ? tString(ddls->GetCode(tResStr(IDS_DDL_TRIGGER), tResStr(IDS_DDL_CREATE), "", ""))
                        : tString();
    tString code;
    if (action == 'C') {
      code = raw_field(row, "CODE");
    } else {
      // The template writes into memory; the run around it keeps its own output, text and
      // object (mended: they used to stay on the template's).
      tTemplateContextScope context(this);
      CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
      if (engine->RunInitScript(this)) {
        OutputText = "";
        tString templateText;
        if (auto* object = dynamic_cast<tEntTriggerDescr*>(trigger)) {
          templateText = object->GetTemplateText();
        } else {
          tRef<tEntTriggerDescr> fetched(static_cast<tEntTriggerDescr*>(GetEntTriggerById(CurrentTrigger)));
          if (fetched) templateText = fetched->GetTemplateText();
        }
        if (!engine->EvalScript(templateText, this)) {
          report_template_error(*engine, trigger_label(row));
          engine->RunClearScript(this);
          return false;
        }
        code = OutputText;
        engine->RunClearScript(this);
      }
    }
    if (code.IsEmpty()) return true;
    engine->SetVar(tResStr(IDS_TCL_TRIG_CODE), code);
    if (engine->EvalScript(ddlCode, this)) return true;
    report_template_error(*engine, trigger_label(row));
    return false;
  }

  bool riCode = false;
  if (!TriggerNeedsCode(CurrentTrigger, riCode)) return true;
  const tString event = event_of(row);
  bool ok = run_trigger_element(engine, this, header_element(event));
  if (ok) ok = GenerateRiCode(engine, field_long(row, "I_ENTITY"), CurrentTrigger);
  if (ok) ok = run_trigger_element(engine, this, footer_element(event));
  return ok;
}

bool tDataModel::GenerateEntityTriggers(tTclObj* engine, int32_t entityId) {
  tRef<tEntTriggersDescr> triggers(NewEntityTriggersDescr(entityId));
  for (int32_t record = triggers ? triggers->First() : -1; record > 0; record = triggers->Skip(record, 1)) {
    tRef<tDescriptor> trigger(triggers->GetItem(record));
    if (!GenerateTriggerCode(engine, trigger.Get())) return false;
  }
  return true;
}

bool tDataModel::GenerateRiCode(tTclObj* engine, int32_t entityId, int32_t triggerId) {
  tRef<tDescriptor> trigger(GetEntTriggerById(triggerId));
  if (!trigger || engine == nullptr) return true;
  const int32_t savedObject = CurrentObject;
  tRef<tRelationsDescr> children(NewChildRelationsDescr(entityId));
  tRef<tRelationsDescr> parents(NewParentRelationsDescr(entityId));
  const tString event = event_of(trigger_row(trigger.Get()));
  struct tStep {
    bool children;
    const tRiFields* fields;
    char rule;
    int32_t element;
  };
  auto run = [&](std::initializer_list<tStep> steps) {
    for (const tStep& step : steps) {
      if (!run_ri_templates(engine, this, step.children ? children.Get() : parents.Get(), *step.fields,
                            step.rule, step.element))
        return false;
    }
    return true;
  };
  bool ok = true;
  if (event_is(event, {"BI", "I"})) ok = run({{true, &kInsert, 'R', 14}});
  if (ok && event_is(event, {"BU", "U"}))
    ok = run({{true, &kUpdateC, 'R', 34}, {true, &kUpdateC, 'G', 35}, {false, &kUpdate, 'R', 24}});
  if (ok && event_is(event, {"AU", "U"}))
    ok = run({{false, &kUpdate, 'C', 23}, {false, &kUpdate, 'N', 26}, {false, &kUpdate, 'D', 25}});
  if (ok && event_is(event, {"BD", "D"})) ok = run({{false, &kDelete, 'R', 4}});
  if (ok && event_is(event, {"AD", "D"}))
    ok = run({{false, &kDelete, 'C', 3}, {false, &kDelete, 'N', 6}, {false, &kDelete, 'D', 5}});
  CurrentObject = savedObject;
  return ok;
}

tNumList* tDataModel::GetTriggerUpdateColumns(int32_t triggerId) {
  tRef<tDescriptor> trigger(GetEntTriggerById(triggerId));
  if (!trigger) return nullptr;
  tDescriptor* row = trigger_row(trigger.Get());
  const int32_t entity = field_long(row, "I_ENTITY");
  const tString event = event_of(row);
  auto* columns = new tNumList(true);
  tRef<tRelationsDescr> parents(NewParentRelationsDescr(entity));
  if (event_is(event, {"BU", "U", "AU"}) && has_ri_rule(this, parents.Get(), kUpdate, "")) {
    tRef<tEntityFieldsDescr> fields(NewEntityFieldsDescr(entity));
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> field(new tRecordDescr(fields.Get(), record));
      if (field_is_true(field.Get(), "P_KEY")) columns->Push(field_long(field.Get(), "IDENTIFIER"));
    }
  }
  if (event_is(event, {"BU", "U"})) {
    tRef<tRelationsDescr> children(NewChildRelationsDescr(entity));
    add_child_fk_columns(this, children.Get(), kUpdateC, *columns);
  }
  return columns;
}

tNumList* tDataModel::GetTriggerInsertColumns(int32_t triggerId) {
  tRef<tDescriptor> trigger(GetEntTriggerById(triggerId));
  if (!trigger) return nullptr;
  tDescriptor* row = trigger_row(trigger.Get());
  auto* columns = new tNumList(true);
  if (event_is(event_of(row), {"BI", "I"})) {
    tRef<tRelationsDescr> children(NewChildRelationsDescr(field_long(row, "I_ENTITY")));
    add_child_fk_columns(this, children.Get(), kInsert, *columns);
  }
  return columns;
}

void tDataModel::CheckProcedureTemplates(bool force) {
  if (!force && procedureTemplatesChecked) return;
  tTableDescr* procedures = GetProceduresDescr();
  for (int32_t record = procedures != nullptr ? procedures->First() : -1; record > 0;) {
    const int32_t next = procedures->Skip(record, 1);
    tRef<tDescriptor> row(new tRecordDescr(procedures, record));
    const int32_t templateId = field_long(row.Get(), "I_TEMPLATE");
    tRef<tDescriptor> used(templateId > 0 ? GetProcTemplateById(templateId) : nullptr);
    // Mended: a procedure of an entity used to be deleted here; every procedure now keeps its
    // own TEMPLATE text, which serves once the reference is cleared.
    if (templateId > 0 && !used && put_field_long(row.Get(), "I_TEMPLATE", 0)) row->Flush();
    record = next;
  }
  last_error().Take();
  procedureTemplatesChecked = true;
}
