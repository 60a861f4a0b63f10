// tDataModel::CompareTriggers: an entity's triggers against the triggers the database reports for
// its table. A model trigger is matched to a database trigger by NAME, else by physical name
// (both without regard to case). The model keeps no text the database would give back: the code
// compared is the code a creation script sends, as the trigger's action makes it:
//
//   C  the stored CODE, then the system's TRIGGER COMPARE template of CODE
//   T  the trigger's template evaluated, then the TRIGGER COMPARE_TEMPLATE template
//   X  the generator's code (the whole trigger on systems with triggers, else the integrity
//      code alone), then the TRIGGER COMPARE_AUTO_GEN template
//   I  the trigger takes no part at all
//
// The templates bring the code into the form the database reports (each echoes it). A failing
// one leaves the code as it was before it and is noted once per template in the pass's problems
// log: its partial output would otherwise turn into a difference, and the difference into DDL.
// Both texts are then compared in normalised form (tDataModel::NormalizeSqlText), upper-cased
// unless the run compares code with its letter case. Events compare exactly, after the system's
// TRIGGER COMPARE template of EVENT (where it has one) brought both into one form: a catalog may
// name events in words and give a trigger the timing its creation chose. A matched pair gets
// one DiffersInDb child of the table node with NAME, CODE, EVENT and the template-known
// attributes that differ.

#include "sync/compare/trigger_compare.h"

#include <string>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/sync_problems.h"
#include "sync/sync_tree.h"

namespace {

tTriggerCodeGenerator* installedGenerator = nullptr;

std::string trimmed_text(const tStr& text) {
  return tString(tString(text).Trim()).Str();
}

// The DDL code of the model's system for TRIGGER, the type and CODE; empty when none.
tTmpStr trigger_template(tDataModel* model, uint32_t type) {
  tDdlsDescr* ddls = dynamic_cast<tDdlsDescr*>(model->GetDdlsDescr());
  if (ddls == nullptr) return tTmpStr();
  return ddls->GetCode(tResStr(IDS_DDL_TRIGGER), tResStr(type), "CODE", "");
}

// One model trigger's comparison.
class tTriggerWalk {
 public:
  tTriggerWalk(tDataModel* model, const tTriggerCompareFlags& flags, tSyncEntity* tableNode,
               tOdbcTriggerList* triggers)
      : model_(model), flags_(flags), tableNode_(tableNode), triggers_(triggers) {}

  void Trigger(tEntTriggerDescr* trigger);
  void TriggersLeft();

 private:
  // The trigger's code as the database would report it; produced false when there is none to
  // compare (an action without code, a failing start, generator or template).
  // With the events given, they are brought into the form the system's TRIGGER COMPARE template
  // of EVENT gives them, while the engine runs for the trigger.
  void ProduceCode(tEntTriggerDescr* trigger, tDescriptor* row, tString& code, bool& produced,
                   tString* modelEvent, tString* databaseEvent);
  void CompareForms(tString& modelEvent, tString& databaseEvent);
  void GeneratedCode(tEntTriggerDescr* trigger, tDescriptor* row, tTemplateEngine* engine, tString& code,
                     bool& produced);
  // Runs the normalising template of the type on the code: the code becomes what it echoes, or
  // stays when the template fails (noted in the problems log).
  void Normalise(tTemplateEngine* engine, uint32_t type, const tString& templateCode, tString& code);
  void Differs(int32_t id, const tStr& name, const tStr& property, const tStr& modelValue,
               const tStr& databaseValue, const tStr& databaseName);

  tDataModel* model_;
  const tTriggerCompareFlags& flags_;
  tSyncEntity* tableNode_;
  tOdbcTriggerList* triggers_;
  const tResStr kind_{IDS_SYNC_KIND_TRIGGER};
};

void tTriggerWalk::Trigger(tEntTriggerDescr* trigger) {
  tDescriptor* row = trigger->GetComponent(0);
  if (row == nullptr) return;
  const int32_t id = trigger->GetIdentifier();
  const tString name = trimmed_text(trigger->GetName()).c_str();
  int32_t position = triggers_->FindByName(name);
  if (position == 0) position = triggers_->FindByName(trigger->GetPhysicalName());
  auto* entry = position > 0 ? static_cast<tOdbcTrigger*>(triggers_->Item(position)) : nullptr;
  if (trigger->GetAction() == 'I') return;

  model_->CurrentObject = id;
  if (entry != nullptr && model_->NamesDiffer(name, entry->Name))
    Differs(id, name, "NAME", name, entry->Name, entry->Name);

  tString code;
  bool produced = false;
  tString event = field_text(row, "EVENT");
  tString databaseEvent = entry != nullptr ? tString(trimmed_text(entry->Event).c_str()) : tString();
  const bool eventsCompared = entry != nullptr && !flags_.eventsUnchecked;
  ProduceCode(trigger, row, code, produced, eventsCompared ? &event : nullptr,
              eventsCompared ? &databaseEvent : nullptr);
  code = trimmed_text(code).c_str();

  if (entry == nullptr) {
    if (!code.IsEmpty()) tableNode_->AddChild(kind_, name, NotInDb, id, "", "", "", "");
    return;
  }
  if (produced && code.IsEmpty()) return;

  if (produced) {
    tString databaseCode = trimmed_text(entry->Text).c_str();
    tString modelCode = code;
    if (!flags_.caseSensitiveCode) {
      modelCode = modelCode.Upper();
      databaseCode = databaseCode.Upper();
    }
    if (!(tString(tDataModel::NormalizeSqlText(modelCode)) ==
          tStr(tDataModel::NormalizeSqlText(databaseCode))))
      Differs(id, name, "CODE", modelCode, databaseCode, "");
  }
  if (!flags_.eventsUnchecked && !(event == databaseEvent))
    Differs(id, name, "EVENT", event, databaseEvent, "");

  model_->CompareAttributes(row, id, name, tResStr(IDS_DDL_TRIGGER), kind_, entry->Options, tableNode_);
  if (tSyncObject* node = tableNode_->Find(kind_, name, DiffersInDb, id)) node->owner = tableNode_->owner;
  triggers_->RemoveAt(position);
}

void tTriggerWalk::ProduceCode(tEntTriggerDescr* trigger, tDescriptor* row, tString& code, bool& produced,
                               tString* modelEvent, tString* databaseEvent) {
  model_->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  tTemplateEngine* engine = template_engine();
  if (engine == nullptr) return;
  if (engine->RunInitScript(model_)) {
    model_->OutputText = "";
    model_->CurrentTrigger = trigger->GetIdentifier();
    switch (trigger->GetAction()) {
      case 'C': {
        code = stored_field_text(row, "CODE");
        const tString normalising = trigger_template(model_, IDS_DDL_COMPARE);
        if (!normalising.IsEmpty() && !tString(code.Trim()).IsEmpty())
          Normalise(engine, IDS_DDL_COMPARE, normalising, code);
        produced = true;
        break;
      }
      case 'X':
        GeneratedCode(trigger, row, engine, code, produced);
        break;
      case 'T':
        if (!engine->EvalScript(trigger->GetTemplateText(), model_)) {
          // The trigger's own template: its failure is the trigger's, not the pass's.
          note_template_failure(model_, tResStr(IDS_DDL_TRIGGER), trimmed_text(trigger->GetName()).c_str(),
                                "", kind_);
          break;
        }
        code = model_->OutputText;
        if (const tString normalising = trigger_template(model_, IDS_DDL_COMPARE_TEMPLATE);
            !normalising.IsEmpty() && !tString(code.Trim()).IsEmpty())
          Normalise(engine, IDS_DDL_COMPARE_TEMPLATE, normalising, code);
        produced = true;
        break;
      default:
        break;
    }
    if (modelEvent != nullptr && databaseEvent != nullptr) CompareForms(*modelEvent, *databaseEvent);
  }
  engine->RunClearScript(model_);
}

void tTriggerWalk::CompareForms(tString& modelEvent, tString& databaseEvent) {
  tString ownModel = modelEvent;
  tString ownDatabase = databaseEvent;
  if (!model_->RunCompareTemplate(tResStr(IDS_DDL_TRIGGER), "EVENT", kind_, ownModel, ownDatabase)) return;
  modelEvent = trimmed_text(ownModel).c_str();
  databaseEvent = trimmed_text(ownDatabase).c_str();
}

void tTriggerWalk::GeneratedCode(tEntTriggerDescr* trigger, tDescriptor* row, tTemplateEngine* engine,
                                 tString& code, bool& produced) {
  tTriggerCodeGenerator* generator = trigger_code_generator();
  if (generator == nullptr) return;
  const int32_t id = trigger->GetIdentifier();
  bool riCode = false;
  if (!generator->NeedsCode(model_, id, riCode)) {
    produced = true;
    return;
  }
  bool generated = false;
  if (flags_.dbmsHasTriggers) {
    generated = generator->WholeTrigger(model_, engine, trigger);
    riCode = true;
  } else {
    generated = generator->IntegrityCode(model_, engine, field_long(row, "I_ENTITY"), id);
  }
  if (!generated) return;
  code = model_->OutputText;
  const tString normalising = trigger_template(model_, IDS_DDL_COMPARE_AUTO_GEN);
  if (!normalising.IsEmpty() && (!tString(code.Trim()).IsEmpty() || !riCode)) {
    model_->OutputText = "";
    Normalise(engine, IDS_DDL_COMPARE_AUTO_GEN, normalising, code);
  }
  produced = true;
}

void tTriggerWalk::Normalise(tTemplateEngine* engine, uint32_t type, const tString& templateCode,
                             tString& code) {
  model_->CurrentText = code;
  model_->OutputText = "";
  if (engine->EvalScript(templateCode, model_)) {
    code = model_->OutputText;
    return;
  }
  note_template_failure(model_, tResStr(IDS_DDL_TRIGGER), tResStr(type), "CODE", kind_);
}

void tTriggerWalk::Differs(int32_t id, const tStr& name, const tStr& property, const tStr& modelValue,
                           const tStr& databaseValue, const tStr& databaseName) {
  tableNode_->AddChild(kind_, name, DiffersInDb, id, property, modelValue, databaseValue, databaseName);
}

void tTriggerWalk::TriggersLeft() {
  for (int32_t position = 1; position <= triggers_->Count(); ++position) {
    tSyncObject* node =
        tableNode_->AddChild(kind_, triggers_->Item(position)->Name, NotInModel, 0, "", "", "", "");
    if (node != nullptr) node->owner = tableNode_->owner;
  }
}

}  // namespace

tTriggerCodeGenerator* trigger_code_generator() {
  return installedGenerator;
}

tTriggerCodeGenerator* set_trigger_code_generator(tTriggerCodeGenerator* generator) {
  tTriggerCodeGenerator* previous = installedGenerator;
  installedGenerator = generator;
  return previous;
}

void compare_entity_triggers(tDataModel* model, int32_t entityId, tOdbcTriggerList* triggers,
                             const tTriggerCompareFlags& flags, tSyncEntity* tableNode) {
  if (model == nullptr || tableNode == nullptr) return;
  tRef<tOdbcTriggerList> noTriggers;
  if (triggers == nullptr) {
    noTriggers.Reset(new tOdbcTriggerList);
    triggers = noTriggers.Get();
  }
  tTriggerWalk walk(model, flags, tableNode, triggers);
  tRef<tEntTriggersDescr> set(model->NewEntityTriggersDescr(entityId));
  if (set) {
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tEntTriggerDescr> trigger(dynamic_cast<tEntTriggerDescr*>(set->GetItem(record)));
      if (trigger) walk.Trigger(trigger.Get());
    }
  }
  model->CurrentObject = 0;
  if (flags.checkMissing) walk.TriggersLeft();
}

void tDataModel::CompareTriggers(const tStr& tableName, int32_t entityId, tOdbcObj* odbc,
                                 const tStr& connection, tSyncEntity* tableNode, bool checkMissing,
                                 bool dbmsHasTriggers, bool eventsUnchecked, bool caseSensitiveCode) {
  tRef<tOdbcTriggerList> triggers;
  if (odbc != nullptr) triggers.Reset(odbc->GetTriggers(tableName, connection, GetSetting("DBMS"), ""));
  const tTriggerCompareFlags flags{checkMissing, dbmsHasTriggers, eventsUnchecked, caseSensitiveCode};
  compare_entity_triggers(this, entityId, triggers.Get(), flags, tableNode);
}
