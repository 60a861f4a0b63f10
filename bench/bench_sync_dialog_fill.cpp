// The synchronisation dialog over a pass of 10,000 differing tables: the dialog made (its object
// list filled with a row per table, the first selected and its attributes listed) and painted.
// Items processed are rows, so the rate reads as the time per row; the whole should stay well
// below 200 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/gui_bench_support.h"
#include "foundation/class_x.h"
#include "platform/win32/test_seam.h"
#include "sync/dialog/odbc_sync_dialog.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/support/test_paths.h"

namespace {

// A pass without templates: every node at implementation level 0.
class tNoTemplates : public tSyncTemplates {
 public:
  bool Exists(const tStr&, const tStr&, const tStr&) override { return false; }
  int32_t Action(const tStr&, const tStr&, const tStr&) override { return 0; }
  tTmpStr Code(const tStr&, const tStr&, const tStr&) override { return tTmpStr(); }
};

// Tables by thirds not in the database, differing (with two differing fields), not in the model.
std::unique_ptr<tSyncSession> make_session(int32_t tables) {
  auto session = std::make_unique<tSyncSession>(nullptr, std::make_unique<tNoTemplates>());
  tOdbcSync* root = session->NewTree();
  for (int32_t index = 0; index < tables; ++index) {
    const std::string name = "TABLE_" + std::to_string(index);
    switch (index % 3) {
      case 0:
        root->AddEntityNode(name.c_str(), NotInDb, index + 1, "", "", "", "");
        break;
      case 1: {
        tSyncEntity* table =
            root->AddEntityNode(name.c_str(), DiffersInDb, index + 1, "PH_NAME", name.c_str(), "other", "");
        table->AddChild("Field", "AMOUNT", DiffersInDb, index + 1, "LENGTH", "10", "12", "");
        table->AddChild("Field", "NOTE", DiffersInDb, index + 1, "NULL", "T", "F", "");
        break;
      }
      default:
        root->AddEntityNode(name.c_str(), NotInModel, 0, "", "", "", "");
        break;
    }
  }
  return session;
}

void BM_SyncDialogFilled(benchmark::State& state) {
  gui_bench::start_gui(test_resource_library());
  const auto rows = static_cast<int32_t>(state.range(0));
  std::unique_ptr<tSyncSession> session = make_session(rows);
  for (auto _ : state) {
    tRef<tOdbcSyncDialog> dialog(new tOdbcSyncDialog(nullptr, *session, nullptr));
    dialog->Show();
    gui_bench::pump();
    win32_render_window(dialog->GetHandle());
    state.PauseTiming();
    if (dialog->GetObjectList()->GetCount() != rows) state.SkipWithError("not every row listed");
    dialog->Kill();
    dialog.Reset(nullptr);
    gui_bench::pump();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SyncDialogFilled)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
