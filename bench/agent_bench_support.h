#pragma once
// The model agent's benchmarks' doubles: a diagram that counts the notices the agent hands it, an
// agent without windows, and the primary indexes of a generated model.

#include <cstdint>
#include <string>

#include "agents/model_agent.h"
#include "bench/model_bench_support.h"
#include "diagram/document/erd.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"

namespace agent_bench {

// A diagram that counts the keys handed to it.
class tCountingErd : public tErd {
 public:
  void OnEntityCreated(tObjKey) override { ++calls; }
  void OnRelationCreated(tObjKey) override { ++calls; }
  void OnSubCategoryCreated(tObjKey) override { ++calls; }
  void OnViewCreated(tObjKey) override { ++calls; }
  void RefreshEntity(tObjKey) override { ++calls; }
  void RefreshRelation(tObjKey) override { ++calls; }
  void RefreshSubCategory(tObjKey) override { ++calls; }
  void RefreshView(tObjKey) override { ++calls; }
  void RemoveRelation(tObjKey) override { ++calls; }
  void RemoveSubCategory(tObjKey) override { ++calls; }
  void RemoveEntity(tObjKey) override { ++calls; }
  void RemoveView(tObjKey) override { ++calls; }
  void PlaceNewRelation(tErdObj*) override { ++calls; }
  void PlaceNewSubCategory(tErdObj*) override { ++calls; }
  bool RefreshEmbeddedDiagrams(const tStr&, bool, bool) override { return false; }
  void HideEmbeddedDiagramsNamed(const tStr&, bool) override {}
  void ForgetEmbeddedMembers(const tStr&) override {}
  int64_t calls = 0;
};

// No window: the index prompt is left out.
class tBenchAgent : public tModelAgent {
 protected:
  void OpenIndexPrompt() override {}
  void ShowIndexPrompt(const tStr&) override {}
  void CloseIndexPrompt() override {}
};

// One primary index per entity 1 to entities over its key field (the first field of each entity),
// to be built.
inline void add_primary_indexes(tDataModel* model, int32_t entities) {
  tTableDescr* indexes = model->GetDataDict()->GetTable(kDdIdx)->GetDescr();
  for (int32_t entity = 1; entity <= entities; ++entity) {
    const int32_t record = indexes->Append();
    model_bench::put(indexes, record, "IDENTIFIER", std::to_string(entity));
    model_bench::put(indexes, record, "I_ENTITY", std::to_string(entity));
    model_bench::put(indexes, record, "NAME", "PK_" + std::to_string(entity));
    model_bench::put(indexes, record, "P_INDEX", "T");
    model_bench::put(indexes, record, "EXP_BUILD", "T");
  }
  indexes->Flush();
}

}  // namespace agent_bench
