#pragma once
// A stand-in relationship line for the element tests: a straight line between the centres of its
// two boxes' frames, drawn in its pen, that counts the calls the boxes make on their lines.

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/line.h"
#include "gui/painter.h"
#include "gui/pen.h"

class tTestRelation : public tErdRelation {
 public:
  tTestRelation(int32_t key, tErdVertex* parent, tErdVertex* child)
      : tErdRelation(key, {0, 0}, 22, kNormal), parent_(parent), child_(child) {
    Relayout();
  }
  tTestRelation() : tErdRelation() {}

  tErdVertex* GetParentEnd() const override { return parent_; }
  tErdVertex* GetChildEnd() const override { return child_; }
  void SetEnds(tErdVertex* parent, tErdVertex* child) {
    parent_ = parent;
    child_ = child;
  }
  void Reroute() override {
    ++reroutes;
    needsRoute_ = false;
    Relayout();
  }
  bool NeedsRoute() const override { return needsRoute_; }
  void SetNeedsRoute(bool needed) override { needsRoute_ = needed; }
  void ResetLayout() override { calls.emplace_back("ResetLayout"); }
  void SetFollowsBoxColor(bool follow) override { calls.emplace_back(follow ? "Follow" : "Own"); }
  void NoteStraight() override {}
  bool Straighten(bool) override {
    calls.emplace_back("Straighten");
    return false;
  }

  void UpdateFeedback() override {}
  void Relayout() override {
    ++relayouts;
    RemoveAll();
    if (parent_ == nullptr || child_ == nullptr) return;
    const tRect from = parent_->GetFrame();
    const tRect to = child_->GetFrame();
    Add(new tLine({from.x + from.width / 2, from.y + from.height / 2},
                  {to.x + to.width / 2, to.y + to.height / 2}));
    RecalcBounds();
  }
  void DrawObject(tPainter& painter, const tRect*) override { tPicture::Draw(painter); }
  void DrawMoveFeedback(tPainter& painter) override {
    ++outlineDraws;
    const int previous = painter.GetRasterOp();
    painter.SetRasterOp(R2_XORPEN);
    tRef<tPen> white(new tPen(RGB(255, 255, 255), PS_SOLID, 0));
    tRef<tPen> kept(GetState().GetPen());
    GetState().SetPen(white.Get());
    tPicture::Draw(painter);
    GetState().SetPen(kept.Get());
    painter.SetRasterOp(previous);
  }
  void DrawMarks(tPainter&, const tRect&) override {}

  int reroutes = 0;
  int relayouts = 0;
  int outlineDraws = 0;
  std::vector<std::string> calls;

 private:
  tErdVertex* parent_ = nullptr;  // not counted: the graph joins them
  tErdVertex* child_ = nullptr;
  bool needsRoute_ = false;
};
