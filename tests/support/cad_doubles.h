#pragma once
// Stand-ins for the diagram documents and elements that come later, for the graphics tests and
// the canvas benchmark: a document that paints in layers (grid, the root picture's graphics in the
// clip, the selection feedback, the area band) and selects, moves and resizes with the mouse; a
// box object (rectangle, label, eight marks, XOR outline, resizable) and a line object.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/cad_base.h"
#include "graphics/cad_obj.h"
#include "graphics/cad_view.h"
#include "graphics/grid.h"
#include "graphics/label.h"
#include "graphics/line.h"
#include "graphics/rect_ops.h"
#include "graphics/rectangle.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/event.h"
#include "gui/painter.h"
#include "gui/pen.h"

// What the stand-in objects share: drawing their picture (clipped when asked) and their
// selection marks of type tMarks, which they build in UpdateFeedback.
template <class tMarks>
class tMarkedTestObject : public tCadObj {
 public:
  using tCadObj::tCadObj;
  void DrawObject(tPainter& painter, const tRect* clip) override {
    if (clip != nullptr)
      DrawChildrenClipped(painter, *clip);
    else
      tPicture::Draw(painter);
  }
  void DrawSizeFeedback(tPainter&, const tRect*) override {}
  void DefaultHook45() override {}
  void DrawMarks(tPainter& painter, const tRect&) override {
    if (marks_ && painter.GetDrawMode() == 0) marks_->Draw(painter);
  }
  void InvalidateMarks(tCadBase& document) override {
    if (marks_) marks_->Invalidate(document, nullptr);
  }
  void GetMarksBounds(tRect& bounds) override {
    if (marks_)
      marks_->GetBounds(bounds);
    else
      bounds = GetBox();
  }

 protected:
  std::unique_ptr<tMarks> marks_;
};

// A box: a filled rectangle and a centred label, laid out around (0, 0) and placed by its
// position. Selected, it shows eight marks; moved, an XOR outline.
class tTestBox : public tMarkedTestObject<tSelectRect> {
 public:
  static constexpr int32_t kMarkSize = 5;

  tTestBox(const tRect& box, const char* text, const tGState& style)
      : tMarkedTestObject({box.x, box.y}, 0, kNormal),
        size_{box.width, box.height},
        text_(text),
        style_(style) {
    Relayout();
  }
  int32_t GetKind() override { return 6; }
  bool IsResizable() override { return true; }
  void UpdateFeedback() override {
    if (GetObjectState() == kSelected)
      marks_ = std::make_unique<tSelectRect>(GetBox(), true, kMarkSize);
    else if (GetObjectState() != kSizing)
      marks_.reset();
  }
  void Relayout() override {
    RemoveAll();
    Add(new tRectangle({0, 0, size_.width, size_.height}, style_, true, false));
    Add(new tLabel(text_, {size_.width / 2, size_.height / 2},
                   tGState(nullptr, nullptr, style_.GetFont(), nullptr),
                   tLabel::kHorizontalCentre | tLabel::kVerticalCentre, false, size_.width - 4));
    RecalcBounds();
    if (marks_) UpdateFeedback();
  }
  void DrawMoveFeedback(tPainter& painter) override { draw_outline(painter, outline_); }
  int32_t HandleAt(tLocation point) { return marks_ ? marks_->HandleAt(point) : kNoHandle; }
  // The new size and position of a resize.
  void Resize(const tRect& box) {
    size_ = {box.width, box.height};
    MoveTo({box.x, box.y});
    Relayout();
  }
  // The outline of a move: drawn in XOR at the box's place moved by (dx, dy).
  tRect outline_;
  static void draw_outline(tPainter& painter, const tRect& outline) {
    tRef<tPen> white(new tPen(RGB(255, 255, 255), PS_SOLID, 0));
    tRef<tPen> held(painter.GetState().GetPen());
    const int previous = painter.GetRasterOp();
    painter.SetRasterOp(R2_XORPEN);
    painter.SetPen(white.Get());
    painter.DrawRectangle(outline, false);
    painter.SetPen(held.Get());
    painter.SetRasterOp(previous);
  }

 private:
  tArea size_;
  tString text_;
  tGState style_;
};

// A straight line between two points; selected, it shows two marks.
class tTestLine : public tMarkedTestObject<tSelectLine> {
 public:
  tTestLine(tLocation from, tLocation to, tPen* pen)
      : tMarkedTestObject({0, 0}, 0, kNormal), from_(from), to_(to) {
    GetState().SetPen(pen);
    Relayout();
  }
  int32_t GetKind() override { return 8; }
  void UpdateFeedback() override {
    if (GetObjectState() == kSelected)
      marks_ = std::make_unique<tSelectLine>(tSegment(from_, to_), true, 8);
    else
      marks_.reset();
  }
  void Relayout() override {
    RemoveAll();
    Add(new tLine(from_, to_));
    RecalcBounds();
  }
  void DrawMoveFeedback(tPainter&) override {}

 private:
  tLocation from_;
  tLocation to_;
};

// The grid of the test documents, in a light pen, over the clip grown by 2.
inline void paint_test_grid(const tGrid& grid, tPainter& painter, const tRect& clip) {
  tRef<tPen> gridPen(new tPen(RGB(0xD8, 0xD8, 0xE8), PS_SOLID, 0));
  tRef<tPen> held(painter.GetState().GetPen());
  painter.SetPen(gridPen.Get());
  grid.Draw(rect_grown(clip, 2), painter, false);
  painter.SetPen(held.Get());
}

// A document over the 8000 x 8000 extent with a grid of 20, painting in the layers of a diagram
// and driving the boxes with the mouse: a press on a box selects it (on a handle of the selected
// box it starts a resize), a drag moves it with an XOR outline, the release puts it down.
class tTestDiagram : public tCadBase {
 public:
  tTestDiagram() : tCadBase({0, 0, 8000, 8000}), grid_(0, 0, 20, 20, {7998, 7998}) {}

  void PaintRect(tCadView* view, tPainter& painter, const tRect& clip) override {
    ++paints;
    if (!feedbackOnly_) {
      if (showGrid && !printing_) paint_test_grid(grid_, painter, clip);
      root_.DrawChildrenClipped(painter, clip);
    }
    PaintFeedback(view, painter, clip);
    if (!feedbackOnly_ && areaBand_ != nullptr && areaBand_->GetWindow() == view && areaBand_->IsShown())
      areaBand_->DrawClipped(painter, clip);
  }

  bool OnMouseDown(tCadView* view, tLocation point, tEvent*) override {
    tCadObj* hit = HitTest(point);
    auto* box = dynamic_cast<tTestBox*>(hit);
    if (box != nullptr && box == selected_ && box->HandleAt(point) != kNoHandle) {
      handle_ = box->HandleAt(point);
      SetAreaBand(new tSizingRect(view, box->GetBox(), handle_));
      SetCaptureWindow(view);
      return true;
    }
    handle_ = kNoHandle;
    if (hit == nullptr) {
      ClearSelection(true);
      return true;
    }
    SelectObject(hit, true, true);
    if (box != nullptr) {
      grab_ = point;
      box->outline_ = box->GetBox();
      moving_ = false;
      SetCaptureWindow(view);
    }
    return true;
  }

  bool OnMouseDrag(tCadView* view, tLocation point, tEvent*) override {
    if (areaBand_ != nullptr) {
      areaBand_->Resize(point);
      return true;
    }
    auto* box = dynamic_cast<tTestBox*>(selected_);
    if (box == nullptr || captureWindow_ == nullptr) return false;
    tPainter* painter = view->GetDiagramPainter();
    if (moving_) tTestBox::draw_outline(*painter, box->outline_);
    const tRect start = box->GetBox();
    box->outline_ = {start.x + point.x - grab_.x, start.y + point.y - grab_.y, start.width, start.height};
    tTestBox::draw_outline(*painter, box->outline_);
    moving_ = true;
    view->ReleaseDiagramPainter(painter);
    return true;
  }

  bool OnMouseUp(tCadView* view, tLocation point, tEvent*) override {
    auto* box = dynamic_cast<tTestBox*>(selected_);
    if (areaBand_ != nullptr) {
      const tRect sized = areaBand_->GetRect();
      DropAreaBand();
      if (box != nullptr) {
        DeselectObject(box, true);
        InvalidateObject(box);
        box->Resize(sized);
        InvalidateObject(box);
        Refresh(true);
        MarkSelected(box, true);
      }
      SetCaptureWindow(nullptr);
      return true;
    }
    if (box == nullptr || captureWindow_ == nullptr) return false;
    if (moving_) {
      tPainter* painter = view->GetDiagramPainter();
      tTestBox::draw_outline(*painter, box->outline_);
      view->ReleaseDiagramPainter(painter);
      DeselectObject(box, true);
      InvalidateObject(box);
      box->MoveTo({box->GetPosition().x + point.x - grab_.x, box->GetPosition().y + point.y - grab_.y});
      InvalidateObject(box);
      Refresh(true);
      MarkSelected(box, true);
    }
    moving_ = false;
    SetCaptureWindow(nullptr);
    return true;
  }

  bool showGrid = true;
  int paints = 0;

 private:
  tGrid grid_;
  tLocation grab_;
  bool moving_ = false;
  int32_t handle_ = kNoHandle;
};
