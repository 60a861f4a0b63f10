#pragma once
// A diagram box of fixed size for the diagram benchmarks: a plain rectangle, so what a run
// measures is the diagram's own work (find by key, re-layout, redraw areas) and not an element's
// drawing.

#include <cstdint>

#include "diagram/elements/erd_vertex.h"
#include "graphics/rectangle.h"

class tBenchBox : public tErdVertex {
 public:
  tBenchBox(int32_t key, tLocation at) : tErdVertex(key, at, 0, kNormal) { Relayout(); }
  int32_t GetKind() override { return kErdEntity; }
  void Relayout() override {
    RemoveAll();
    Add(new tRectangle({0, 0, 120, 60}, false, false));
    RecalcBounds();
    SetFrameRect(GetOwnBounds());
  }
  void DrawObject(tPainter& painter, const tRect*) override { tPicture::Draw(painter); }
  void DrawMarks(tPainter&, const tRect&) override {}
};
