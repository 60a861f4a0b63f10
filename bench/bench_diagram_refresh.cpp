// A key change reaching three open diagrams: a chain of 501 entities in which each child's key
// is migrated from its parent through an identifying relationship, and three diagram documents
// each showing all 501 boxes and 500 lines. Changing the type and length of the root's key field
// propagates down the chain (the model queues a change report per entity and relationship);
// ApplyChanges then refreshes the boxes and lines of every diagram. The two are timed apart.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "agents/model_agent.h"
#include "bench/bench_main.h"
#include "bench/box_bench_support.h"
#include "bench/model_bench_support.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "graphics/line.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"

namespace {

using model_bench::put;

// Prepares a committed chain model on disk, opens it through an agent and hangs three hand-built
// diagrams on that agent. The benchmark then edits the root field, which the model carries down
// the chain, and calls ApplyChanges to bring the diagrams up to date. Boxes and lines carry keys
// built from the ids that make_chain wrote, which ties each element to its record. The fixture is
// built once and keeps its state between repetitions, so each repetition starts from the field
// values the last one left.
constexpr int32_t kChain = 501;

// A straight line between box centres: the diagram's re-routing is what the run measures, not an
// element's drawing.
class tBenchLine : public tErdRelation {
 public:
  // The two ends are plain pointers that this class does not count, so both boxes must outlive the
  // line.
  tBenchLine(int32_t key, tErdVertex* parent, tErdVertex* child)
      : tErdRelation(key, {0, 0}, 22, kNormal), parent_(parent), child_(child) {}
  tErdVertex* GetParentEnd() const override { return parent_; }
  tErdVertex* GetChildEnd() const override { return child_; }
  // Goes straight to Relayout with no search for a route, so the line still follows its boxes when
  // their frames change.
  void Reroute() override { Relayout(); }
  bool NeedsRoute() const override { return false; }
  void SetNeedsRoute(bool) override {}
  void ResetLayout() override {}
  void SetFollowsBoxColor(bool) override {}
  void NoteStraight() override {}
  bool Straighten(bool) override { return false; }
  void UpdateFeedback() override {}
  void Relayout() override {
    // The old line is removed first, otherwise each refresh would add another. The ends are the
    // frame centres in whole units: a frame at x 200 with a width of 95 gives 200 + 47 = 247. The
    // bounds are recalculated last, from the new line.
    RemoveAll();
    const tRect from = parent_->GetFrame();
    const tRect to = child_->GetFrame();
    Add(new tLine({from.x + from.width / 2, from.y + from.height / 2},
                  {to.x + to.width / 2, to.y + to.height / 2}));
    RecalcBounds();
  }
  void DrawObject(tPainter& painter, const tRect*) override { tPicture::Draw(painter); }
  void DrawMoveFeedback(tPainter&) override {}
  void DrawMarks(tPainter&, const tRect&) override {}

 private:
  tErdVertex* parent_;
  tErdVertex* child_;
};

// The index prompt calls do nothing here, so none of them can open a window or wait for an answer
// during a timed run.
class tBenchAgent : public tModelAgent {
 protected:
  void OpenIndexPrompt() override {}
  void ShowIndexPrompt(const tStr&) override {}
  void CloseIndexPrompt() override {}
};

// The chain model, committed in its folder.
std::string make_chain(model_bench::tBenchEnvironment& environment) {
  const std::string folder = environment.ModelFolder("Chain");
  tRef<tDataModel> model(new tDataModel(nullptr));
  if (!model->Create("Chain", folder.c_str(), false, "ORACLE")) environment.Fail("create");
  model->PutSetting("PRIM_INDEX", "F");
  model->PutSetting("FRGN_INDEX", "F");
  tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
  tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
  tTableDescr* relations = model->GetDataDict()->GetTable(kDdRel)->GetDescr();
  tTableDescr* links = model->GetDataDict()->GetTable(kDdFk)->GetDescr();
  // One number serves for everything made at a position. Position 3 gives entity 3, field 3,
  // relation 3 from entity 2 to entity 3, and a link that ties field 3 to parent 2 through
  // relation 3. The ancestor is 1 in every link, the number of the root.
  for (int32_t position = 1; position <= kChain; ++position) {
    const std::string id = std::to_string(position);
    int32_t record = entities->Append();
    put(entities, record, "IDENTIFIER", id);
    put(entities, record, "NAME", "E" + id);
    put(entities, record, "PRIM_INDEX", "N");
    record = fields->Append();
    put(fields, record, "IDENTIFIER", id);
    put(fields, record, "I_ENTITY", id);
    put(fields, record, "NUMBER", "1");
    put(fields, record, "NAME", "ROOT_ID");
    put(fields, record, "TYPE", "N");
    put(fields, record, "LEN", "5");
    put(fields, record, "P_KEY", "T");
    put(fields, record, "LOGICAL", "F");
    // The root has no parent, so 501 entities get 500 relations and 500 links.
    if (position == 1) continue;
    const std::string parent = std::to_string(position - 1);
    record = relations->Append();
    put(relations, record, "IDENTIFIER", id);
    put(relations, record, "I_PARENT", parent);
    put(relations, record, "I_CHILD", id);
    put(relations, record, "TYPE", "2");
    put(relations, record, "NORMAL", "T");
    put(relations, record, "FRGN_INDEX", "N");
    record = links->Append();
    put(links, record, "I_FIELD", id);
    put(links, record, "I_PARENT", parent);
    put(links, record, "I_RELATION", id);
    put(links, record, "I_ANCESTOR", "1");
    put(links, record, "P_KEY", "T");
  }
  for (tTableDescr* table : {entities, fields, relations, links}) table->Flush();
  if (!model->Commit()) environment.Fail("commit");
  // The model is closed before the fixture's agent opens the same folder for writing.
  model->Close();
  return folder;
}

struct tFixture {
  tFixture() : folder(make_chain(environment)) {
    agent.Reset(new tBenchAgent);
    if (!agent->OpenModel("Chain", folder.c_str(), tDataModel::kOpenWritable, false, false))
      environment.Fail("open");
    for (int32_t d = 0; d < 3; ++d) {
      auto* diagram = new tErd(agent.Get(), tString(("D" + std::to_string(d)).c_str()), tString());
      // Adding the diagram to the agent's list is what lets ApplyChanges reach it.
      agent->Diagrams().Add(diagram);
      std::vector<tErdVertex*> boxes;
      for (int32_t id = 1; id <= kChain; ++id) {
        // Boxes stand 30 to a row: id 31 starts the second row at (0, 120), and id 501 lands at
        // (4000, 1920).
        auto* box = new tBenchBox(tObjKey(tObjKey::kEntity, id).GetValue(),
                                  {200 * ((id - 1) % 30), 120 * ((id - 1) / 30)});
        diagram->AddObject(box, false);
        boxes.push_back(box);
      }
      // A relation has the id of its child, and the vector counts from 0, so relation 2 runs from
      // boxes[0] to boxes[1].
      for (int32_t id = 2; id <= kChain; ++id)
        diagram->AddObject(
            new tBenchLine(tObjKey(tObjKey::kRelation, id).GetValue(), boxes[id - 2], boxes[id - 1]), false);
    }
  }
  // Must stay declared before folder, whose initialiser passes it to make_chain; members are
  // initialised in the order of declaration. It is also destroyed last, after the agent has gone.
  model_bench::tBenchEnvironment environment{"dalvo-diagram-refresh"};
  std::string folder;
  tRef<tBenchAgent> agent;
};

tFixture& fixture() {
  static tFixture instance;
  return instance;
}

// One change of the root key's type and length (alternating), then the application of the
// reports to the three diagrams; the counters give the time of each part.
void BM_KeyChangeToThreeDiagrams(benchmark::State& state) {
  tFixture& f = fixture();
  tDataModel* model = f.agent->GetModel();
  int32_t round = 0;
  double propagation = 0;
  double application = 0;
  for (auto _ : state) {
    // Odd rounds write C and 12, even rounds N and 5, the values make_chain stored. The count
    // restarts at 0 in each repetition, so the number of iterations must be even: after an odd
    // number the next repetition would begin by writing values already there.
    const bool odd = ++round % 2 == 1;
    const auto start = std::chrono::steady_clock::now();
    {
      tRef<tFieldDescr> root(new_field_by_id(model, 1));
      root->PutField(odd ? "C" : "N", root->Column("TYPE"));
      root->PutField(odd ? "12" : "5", root->Column("LEN"));
    }
    const auto propagated = std::chrono::steady_clock::now();
    // Applying in every round empties the queue of reports, so the next round's figure covers its
    // own change alone.
    f.agent->ApplyChanges();
    const auto applied = std::chrono::steady_clock::now();
    propagation += std::chrono::duration<double, std::milli>(propagated - start).count();
    application += std::chrono::duration<double, std::milli>(applied - propagated).count();
  }
  // Reads the last field of the chain to see that the change travelled all the way. After two
  // rounds the expected length is 5.
  tRef<tFieldDescr> last(new_field_by_id(model, kChain));
  if (last.Get() == nullptr || field_text(last.Get(), "LEN") != tStr(round % 2 == 1 ? "12" : "5"))
    state.SkipWithError("the change did not reach the end of the chain");
  // Both sums run over all iterations, so they are divided to give milliseconds per change: 30 ms
  // over 2 iterations reads as 15.
  state.counters["propagation_ms"] = propagation / static_cast<double>(state.iterations());
  state.counters["apply_ms"] = application / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_KeyChangeToThreeDiagrams)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(kBenchRepetitions);

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
