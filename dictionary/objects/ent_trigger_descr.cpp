/*
 * Reads and fills the trigger rows of DDTRG and makes the automatic triggers of an entity. A row
 * object takes its own fields from component 0 and its entity's from component 1, while the set
 * appends, searches and deletes rows. AddAutoTriggers feeds a list of event codes to
 * AddAutoTrigger, which can ask FindAutoTrigger first, then appends a row, fills it and flushes
 * it. Name changes and deletions are passed on to the diagram agent when the model has one.
 */
#include "dictionary/objects/ent_trigger_descr.h"

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"

// ---------------------------------------------------------------------------------------------
// tEntTriggerDescr

tEntTriggerDescr::tEntTriggerDescr(tDataModel* model, int32_t record)
    : tEntityChildDescr(model, record, "DDTRG",
                        [](tDataModel* owner) -> tTableDescr* { return owner->GetEntTriggersDescr(); }) {}

void tEntTriggerDescr::OnNameWritten(const tStr& name) {
  if (tErdAgent* agent = erd_agent_of(GetModel()))
    agent->OnTriggerChanged(GetIdentifier(), GetEntityId(), name);
}

int32_t tEntTriggerDescr::GetTemplateId() {
  return object_long(GetComponent(0), "I_TEMPLATE");
}

tTmpStr tEntTriggerDescr::GetEvent() {
  return object_text(GetComponent(0), "EVENT");
}

char tEntTriggerDescr::GetAction() {
  return object_letter(GetComponent(0), "ACTION");
}

bool tEntTriggerDescr::IsAutoTrigger() {
  return object_flag(GetComponent(0), "AUTO_TRIG");
}

// A template that is found wins even when its text is empty; an identifier that leads to no
// template falls through to the trigger's own text.
tTmpStr tEntTriggerDescr::GetTemplateText() {
  const int32_t templateId = GetTemplateId();
  if (templateId != 0 && GetModel() != nullptr) {
    tRef<tDescriptor> trigTemplate(GetModel()->GetTrigTemplateById(templateId));
    if (trigTemplate) return object_text(trigTemplate.Get(), "TEMPLATE");
  }
  return object_text(GetComponent(0), "TEMPLATE");
}

// ---------------------------------------------------------------------------------------------
// tEntTriggersDescr

tEntTriggersDescr::tEntTriggersDescr(tDataModel* model, int32_t entityId)
    : tObjectTableDescr(model, kDdTrg, "DDTRGENT", "I_ENTITY", entityId, "DDTRGID",
                        entityId == 0 ? "DDTRGNAM" : "DDTRGENT") {}

tDescriptor* tEntTriggersDescr::GetItem(int32_t record) {
  // Record 0 still gets an object; only negative numbers give null.
  return record < 0 ? nullptr : new tEntTriggerDescr(GetModel(), record);
}

int32_t tEntTriggersDescr::Append() {
  tObjectAppend how;
  how.idKind = ID_TRG;
  how.withDefaults = true;
  return AppendObject(how);
}

bool tEntTriggersDescr::DeleteAt(int32_t record) {
  tRef<tEntTriggerDescr> trigger(new tEntTriggerDescr(GetModel(), record));
  // The base method is named in full because a plain DeleteAt would call this override again
  // without end.
  return delete_entity_child(
      trigger.Get(), [&] { return tObjectTableDescr::DeleteAt(record); }, &tErdAgent::OnTriggerDeleted);
}

void tEntTriggersDescr::AddAutoTrigger(const tStr& event, bool automatic, bool onlyMissing) {
  if (onlyMissing) {
    // The search hands over a new object, so the tRef is needed to release it on the early return
    // too.
    tRef<tEntTriggerDescr> existing(FindAutoTrigger(event));
    if (existing) return;
  }
  const int32_t record = Append();
  if (record <= 0) return;
  tRef<tEntTriggerDescr> trigger(new tEntTriggerDescr(GetModel(), record));
  tDescriptor* row = trigger->GetComponent(0);
  tString namePart = object_text(trigger->GetComponent(1), "NAME");
  // For an entity without a name the trigger's own identifier fills the second half of the name.
  if (namePart.IsEmpty()) namePart = tString(static_cast<long>(trigger->GetIdentifier()), 5);
  tString name;
  format_res_string(name, IDS_AUTO_TRIGGER_NAME, event.Str(), namePart.Str());
  // This writes straight to component 0 and so passes by the trigger's PutField, which means
  // OnNameWritten is not called for the generated name.
  put_field_text(row, "NAME", name);
  put_field_text(row, "TITLE", name);
  if (!event.IsEmpty()) {
    put_field_text(row, "EVENT", event);
    put_field_text(row, "ACTION", "X");
  } else {
    // Without an event the BA_TRIG flag of the model's database system decides: "BI" when it is
    // set, "I" when it is not or when the system is not found.
    tDbmsesDescr* dbmses = GetModel()->GetDbmsesDescr();
    tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(GetModel()->GetSetting("DBMS"))
                                                  : nullptr);
    put_field_text(row, "EVENT", definition && definition->Flag("BA_TRIG") ? "BI" : "I");
  }
  if (automatic) put_field_text(row, "AUTO_TRIG", "T");
  trigger->Flush();
}

void tEntTriggersDescr::AddAutoTriggers(bool beforeAndAfter, bool onlyMissing) {
  static constexpr const char* kBeforeAndAfter[] = {"BU", "BD", "BI", "AU", "AD", "AI"};
  static constexpr const char* kPlain[] = {"U", "D", "I"};
  if (beforeAndAfter) {
    for (const char* event : kBeforeAndAfter) AddAutoTrigger(event, true, onlyMissing);
  } else {
    for (const char* event : kPlain) AddAutoTrigger(event, true, onlyMissing);
  }
}

tEntTriggerDescr* tEntTriggersDescr::FindAutoTrigger(const tStr& event) {
  // Without an entity key the set holds the triggers of many entities, and a match would say
  // nothing about a particular one.
  if (!InKeyMode()) return nullptr;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    auto* trigger = new tEntTriggerDescr(GetModel(), record);
    if (trigger->GetEvent() == event && trigger->IsAutoTrigger()) return trigger;
    // A row that does not match is given to a tRef only to be released at the end of the pass; the
    // match is returned without one, for the caller to take over.
    tRef<tEntTriggerDescr> discard(trigger);
  }
  return nullptr;
}
