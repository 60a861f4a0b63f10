// Relationship lines of a large diagram: 2,500 boxes of 10 text rows each (standing in for entity
// boxes) and 2,500 real lines between neighbours, in a canvas window of 1600 x 1000 on the
// shipped styles: the layout with first routing of every line, a frame at 100% and one of the
// whole diagram, one box with 8 lines moved and its lines routed, 10,000 hit tests.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/cad_perspective.h"
#include "graphics/rectangle.h"
#include "graphics/resource_manager.h"
#include "graphics/text.h"
#include "graphics/vert_colors.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "platform/win32/win32.h"
#include "tests/diagram/test_erd.h"
#include "tests/support/shipped_styles.h"

namespace {

const bool offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

const ZoomLevel kZooms[] = {{1000, 8000, 1000, 8000}, {100, 100, 100, 100}};
constexpr int kBoxes = 2500;
constexpr int kColumns = 50;

// A box of ten text rows under a frame, its frame the picture's bounds.
class tRowsBox : public tErdVertex {
 public:
  tRowsBox(int32_t key, tLocation at, std::string rows)
      : tErdVertex(key, at, 0, kNormal), rows_(std::move(rows)) {}
  int32_t GetKind() override { return kErdEntity; }
  void Relayout() override {
    RemoveAll();
    Add(new tRectangle({0, 0, 110, 150}, tGState(), false, false));
    Add(new tText(tString(rows_.c_str()), {4, 2}, nullptr, 0, false));
    RecalcBounds();
    SetFrameRect({0, 0, 110, 150});
  }
  void DrawObject(tPainter& painter, const tRect* clip) override {
    if (clip != nullptr)
      tPicture::DrawClipped(painter, *clip);
    else
      tPicture::Draw(painter);
  }
  void DrawMarks(tPainter&, const tRect&) override {}

 private:
  std::string rows_;
};

struct tScene {
  tScene() {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    styles.Reset(new tResourceManager(tErdObj::kStyleCount));
    fill_shipped_styles(*styles, schemes);
    diagram.Reset(new tTestErd(nullptr, styles.Get()));
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 1600, 1000}));
    perspective->SetZoomTable(kZooms, 2, 1);
    frame.Reset(new tView(0, {0, 0, 1600, 1000}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 1600, 1000}, frame.Get()));
    frame->Show();
    std::string rows;
    for (int row = 0; row < 10; ++row) rows += "FIELD_" + std::to_string(row) + "  CHAR(20)\n";
    for (int index = 0; index < kBoxes; ++index) {
      tRef<tRowsBox> box(
          new tRowsBox(65537 + index, {(index % kColumns) * 160 + 10, (index / kColumns) * 300 + 10}, rows));
      diagram->AddObject(box.Get(), false);
      boxes[index] = box.Get();
    }
  }
  // One line from each box to its right neighbour, or down at the end of a row; the first box
  // gets 8 of its own.
  void AddLines() {
    for (int index = 0; index < kBoxes; ++index) {
      tErdVertex* parent = boxes[index < 8 ? 0 : index];
      const int neighbour = index % kColumns == kColumns - 1 ? (index + kColumns) % kBoxes : index + 1;
      tErdVertex* child = index < 8 ? boxes[1 + index * kColumns] : boxes[neighbour];
      tRef<tErdRelation> line(new tErdRelation(-1, parent, child, 0x16, kNormal));
      diagram->AddObject(line.Get(), false);
      lines[index] = line.Get();
    }
  }
  void Frame() {
    canvas->Invalidate(true);
    canvas->Update();
  }

  tVertColorsTable schemes;
  tRef<tResourceManager> styles;
  tRef<tTestErd> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tErdVertex* boxes[kBoxes] = {};
  tErdRelation* lines[kBoxes] = {};
};

tScene& scene() {
  static tScene* made = [] {
    auto* s = new tScene;
    s->AddLines();
    return s;
  }();
  return *made;
}

void BM_LayoutWithFirstRouting(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    tScene* s = new tScene;
    state.ResumeTiming();
    s->AddLines();
    state.PauseTiming();
    s->diagram->Cleanup();
    delete s;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LayoutWithFirstRouting)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Frame(benchmark::State& state) {
  tScene& s = scene();
  s.perspective->SetZoomTable(kZooms, 2, static_cast<int32_t>(state.range(0)));
  s.perspective->MoveTo({0, 0});
  for (auto _ : state) s.Frame();
}
// 1: 100% on 1600 x 1000; 0: the whole diagram in view.
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same frames with every line hidden: the boxes' share of a frame.
void BM_FrameBoxesOnly(benchmark::State& state) {
  tScene& s = scene();
  for (tErdRelation* line : s.lines) line->SetHidden(true);
  s.perspective->SetZoomTable(kZooms, 2, static_cast<int32_t>(state.range(0)));
  s.perspective->MoveTo({0, 0});
  for (auto _ : state) s.Frame();
  for (tErdRelation* line : s.lines) line->SetHidden(false);
}
BENCHMARK(BM_FrameBoxesOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MoveBoxWithEightLines(benchmark::State& state) {
  tScene& s = scene();
  tErdVertex* box = s.boxes[0];
  int32_t step = 10;
  for (auto _ : state) {
    box->MoveTo({box->GetPosition().x + step, box->GetPosition().y});
    step = -step;
    benchmark::DoNotOptimize(box->RouteLines(true, false));
  }
  state.counters["lines"] = box->GetLineCount();
}
BENCHMARK(BM_MoveBoxWithEightLines)->Unit(benchmark::kMicrosecond);

void BM_TenThousandHitTests(benchmark::State& state) {
  tScene& s = scene();
  for (auto _ : state) {
    int hits = 0;
    for (int index = 0; index < 10000; ++index) {
      const tLocation point{(index * 37) % 8000, (index * 53) % 8000};
      hits += s.diagram->HitTest(point) != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_TenThousandHitTests)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
