// tDataModel::UpdateIndexes: the foreign and primary indexes of a model brought in line with its
// settings, and every index queued with the agent for rebuilding.

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/object_table.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"

namespace {

// Visits every record of the set, stepping the agent's progress through the band from start to
// start + width under the text.
template <class tVisit>
void for_each_with_progress(tTableDescr* set, tDataModelAgent* agent, uint32_t textId, int32_t start,
                            int32_t width, tVisit visit) {
  if (set == nullptr) return;
  const tString text = tResStr(textId);
  const int32_t count = set->Count();
  int32_t done = 0;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    if (agent != nullptr) agent->StepProgress(text, count > 0 ? start + width * done / count : start);
    ++done;
    visit(record);
  }
}

}  // namespace

bool tDataModel::UpdateIndexes() {
  last_error().Take();
  tDataModelAgent* agent = agent_;
  if (agent != nullptr) agent->StartProgress(tResStr(IDS_UPDATING_INDEXES));

  for_each_with_progress(GetRelationsDescr(), agent, IDS_FOREIGN_INDEXES, 0, 25, [&](int32_t record) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, this));
    relation->MatchForeignIndex();
  });

  tDbmsesDescr* dbmses = GetDbmsesDescr();
  const bool dbmsHasPi = dbmses != nullptr && dbmses->HasPi(GetSetting("DBMS"));
  if (dbmsHasPi && !IsPrimaryIndexOn()) SetPrimaryIndex(true);
  const bool modelWantsPi = IsPrimaryIndexOn();
  for_each_with_progress(GetEntitiesDescr(), agent, IDS_PRIMARY_INDEXES, 25, 25, [&](int32_t record) {
    tRef<tEntityDescr> entity(new tEntityDescr(record, this));
    const tString own = entity->FieldText("PRIM_INDEX");
    const bool refuses = own == tStr("N") || !modelWantsPi;
    if (dbmsHasPi && refuses && entity->FieldText("ATTACHED") != tStr("T"))
      entity->PutField("D", entity->FindText("PRIM_INDEX"));
    entity->RebuildPrimaryIndex();
  });

  tEntityIndexesDescr* indexes = GetIndexesDescr();
  for_each_with_progress(indexes, agent, IDS_UPDATING_INDEXES, 50, 50, [&](int32_t record) {
    tRef<tDescriptor> row(indexes->tTableDescr::GetItem(record));
    if (agent == nullptr || !row) return;
    agent->OnEntityChanged(object_long(row.Get(), "I_ENTITY"));
    agent->AddPendingIndex(object_long(row.Get(), "IDENTIFIER"));
  });
  last_error().Take();
  if (agent != nullptr) agent->EndProgress();
  return true;
}
