// The derived texts of the model report written into the model's working tables before a print.

#include "app/reports/report_data.h"

#include <functional>

#include "app/reports/model_report.h"
#include "codegen/engine/tcl_obj.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "resources/res_ids.h"

namespace {

// The marker a prepared list starts with once its step has covered every object.
constexpr tNumList::tValue kAllPrepared = -1;

// One step over one dictionary table: which of the walked objects it handles, what it notes in
// its prepared list, and the table's changed state kept as it was.
class tPrepareStep {
 public:
  tPrepareStep(tDataModel& model, int32_t tableIndex, const tNumList* filter, tNumList& prepared)
      : filter_(filter), prepared_(prepared) {
    if (tDataDict* dict = model.GetDataDict()) table_ = dict->GetTable(tableIndex);
    tTableDescr* descr = table_ != nullptr ? table_->GetDescr() : nullptr;
    changedBefore_ = descr != nullptr && descr->IsChanged();
    all_ = filter_ == nullptr || filter_->Count() == 0;
  }
  tPrepareStep(const tPrepareStep&) = delete;
  tPrepareStep& operator=(const tPrepareStep&) = delete;

  // Whether the step has already covered every object in this run.
  static bool IsComplete(const tNumList& prepared) {
    return prepared.Count() > 0 && prepared.Get(0) == kAllPrepared;
  }

  // Whether the object is to be handled; a handled one of a filtered run is noted as prepared.
  bool Take(int32_t id) {
    if (prepared_.Contains(id)) return false;
    if (!all_ && !filter_->Contains(id)) return false;
    if (!all_) prepared_.Push(id);
    return true;
  }

  // Ends the step: an unfiltered run marks the list complete, and a table that had no changes
  // before is opened afresh so that the texts written for the report do not count as changes.
  void Finish() {
    if (all_) {
      prepared_.Clear();
      prepared_.Push(kAllPrepared);
    }
    if (changedBefore_ || table_ == nullptr) return;
    tTableDescr* descr = table_->GetDescr();
    if (descr == nullptr) return;
    descr->Close();
    descr->Open(true);
  }

 private:
  const tNumList* filter_;
  tNumList& prepared_;
  tDictTable* table_ = nullptr;
  bool changedBefore_ = false;
  bool all_ = true;
};

bool put_text(tDescriptor* row, const char* field, const tStr& text) {
  return row != nullptr && row->PutField(text, row->FindText(field));
}

// Walks the model's entities with the step's choice, each chosen entity's identifier handed on.
void for_each_entity(tDataModel& model, tPrepareStep& step, const std::function<void(int32_t)>& handle) {
  tEntitiesDescr* entities = model.GetEntitiesDescr();
  if (entities == nullptr) return;
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tEntityDescr> entity(dynamic_cast<tEntityDescr*>(entities->GetItem(record)));
    if (entity && step.Take(entity->GetId())) handle(entity->GetId());
  }
}

void prepare_views(tDataModel& model, const tNumList* filter, tNumList& prepared) {
  tPrepareStep step(model, kDdVew, filter, prepared);
  if (tEntityLogViewsDescr* views = model.GetLogViewsDescr()) {
    for (int32_t record = views->First(); record > 0; record = views->Skip(record, 1)) {
      tRef<tLogViewDescr> view(dynamic_cast<tLogViewDescr*>(views->GetItem(record)));
      // The report shows each view's stored statement: a preview changes no view (a refresh is
      // the designer's own command, Update Views Sql Statements). A view whose statement is
      // typed by hand is not counted as prepared.
      if (!view || !view->IsAutoSql()) continue;
      step.Take(view->GetIdentifier());
    }
  }
  step.Finish();
}

void prepare_triggers(tDataModel& model, tTclObj& tcl, const tNumList* filter, tNumList& prepared) {
  tPrepareStep step(model, kDdTrg, filter, prepared);
  for_each_entity(model, step, [&](int32_t entityId) {
    tRef<tEntTriggersDescr> triggers(model.NewEntityTriggersDescr(entityId));
    if (!triggers) return;
    for (int32_t record = triggers->First(); record > 0; record = triggers->Skip(record, 1)) {
      tRef<tEntTriggerDescr> trigger(dynamic_cast<tEntTriggerDescr*>(triggers->GetItem(record)));
      if (!trigger) continue;
      const char action = trigger->GetAction();
      model.CurrentObject = trigger->GetIdentifier();
      model.OutputText = "";
      if (action == 'T') {
        model.CurrentTrigger = trigger->GetIdentifier();
        // A failing template is not reported here: whatever it put out is what the report shows.
        tcl.EvalScript(trigger->GetTemplateText(), &model);
      } else if (action == 'X') {
        model.GenerateTriggerCode(&tcl, trigger.Get());
      } else {
        continue;
      }
      if (put_text(trigger.Get(), "X_CODE", model.OutputText)) trigger->Flush();
    }
  });
  step.Finish();
}

void prepare_procedures(tDataModel& model, tTclObj& tcl, const tNumList* filter, tNumList& prepared) {
  tPrepareStep step(model, kDdPrc, filter, prepared);
  if (tTableDescr* procedures = model.GetProceduresDescr()) {
    for (int32_t record = procedures->First(); record > 0; record = procedures->Skip(record, 1)) {
      tRef<tProcedureDescr> procedure(dynamic_cast<tProcedureDescr*>(procedures->GetItem(record)));
      if (!procedure || !step.Take(procedure->GetIdentifier())) continue;
      const char action = procedure->GetAction();
      model.CurrentObject = procedure->GetIdentifier();
      model.OutputText = "";
      if (action != 'T') continue;
      tcl.EvalScript(procedure->GetTemplateText(), &model);
      if (put_text(procedure.Get(), "X_CODE", model.OutputText)) procedure->Flush();
    }
  }
  step.Finish();
}

void prepare_alternate_keys(tDataModel& model, const tNumList* filter, tNumList& prepared) {
  tPrepareStep step(model, kDdAk, filter, prepared);
  for_each_entity(model, step, [&](int32_t entityId) {
    tRef<tAlternatesDescr> keys(model.NewEntityAlternatesDescr(entityId));
    if (!keys) return;
    for (int32_t record = keys->First(); record > 0; record = keys->Skip(record, 1)) {
      tRef<tAlternateDescr> key(dynamic_cast<tAlternateDescr*>(keys->GetItem(record)));
      // The names of the listed fields that still exist, joined by " , ".
      if (key && put_text(key.Get(), "INDEX_KEY", key->GetColumnNames())) key->Flush();
    }
  });
  step.Finish();
}

// Whether the report asks for the topic's objects in detail.
bool wants_detail(tCrystalModelReport& report, int topic) {
  const tCrystalModelReportTopic& item = report.Topic(topic);
  return item.Include != 0 && item.Detail != 0 && report.IsTopicAvailable(topic);
}

// Whether the report shows the topic at all, as a list or in detail.
bool wants_topic(tCrystalModelReport& report, int topic) {
  return report.Topic(topic).Include != 0 && report.IsTopicAvailable(topic);
}

const tNumList* items_of(tCrystalModelReport& report, int topic) {
  return report.Topic(topic).Items.Get();
}

}  // namespace

void prepare_report_data(tDataModel& model, tCrystalModelReport& report, tReportPreparedLists& lists,
                         tTclObj& tcl) {
  tRef<tTclObj> engine(&tcl);  // held for the whole preparation
  model.CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  // A failing start script does not stop the steps.
  engine->RunInitScript(&model);
  using tReport = tCrystalModelReport;
  if (wants_detail(report, tReport::kViews) && !tPrepareStep::IsComplete(lists.Views))
    prepare_views(model, items_of(report, tReport::kViews), lists.Views);
  if (wants_detail(report, tReport::kTriggers) && !tPrepareStep::IsComplete(lists.TriggerEntities))
    prepare_triggers(model, *engine, items_of(report, tReport::kEntities), lists.TriggerEntities);
  if (wants_detail(report, tReport::kProcedures) && !tPrepareStep::IsComplete(lists.Procedures))
    prepare_procedures(model, *engine, items_of(report, tReport::kProcedures), lists.Procedures);
  // The list of alternate keys shows their columns as well as the details do.
  if (wants_topic(report, tReport::kAlternateKeys) && !tPrepareStep::IsComplete(lists.AlternateKeyEntities))
    prepare_alternate_keys(model, items_of(report, tReport::kEntities), lists.AlternateKeyEntities);
  engine->RunClearScript(&model);
}
