#pragma once
// Rubber bands: a line or a rectangle frame drawn in XOR with a white pen straight onto a canvas
// window while the mouse moves, so that drawing it again takes it off. The sizing band follows one
// dragged handle within size limits; the moving band moves as a whole.

#include <cstdint>

#include "foundation/class_x.h"
#include "gui/geometry.h"

class tCadView;
class tPainter;
class tPen;

// Owner: the document for the length of one drag. Invariant: shown_ tells whether the band is on
// the screen now; destroying a shown band takes it off.
class tRubberBandLine : public tClassX {
 public:
  static constexpr int32_t kClassId = 1060014;

  // Drawn at once.
  tRubberBandLine(tLocation from, tLocation to, tCadView* window);
  tRubberBandLine(const tRubberBandLine&) = delete;
  tRubberBandLine& operator=(const tRubberBandLine&) = delete;
  ~tRubberBandLine() override;
  int32_t ClassId() const override { return kClassId; }

  virtual void Hide();
  virtual void DrawXor();
  // Draws the band again inside a repaint of the clip, so that it stays visible.
  virtual void DrawClipped(tPainter& painter, const tRect& clip);
  bool IsShown() const { return shown_; }

 private:
  bool shown_ = false;
  tLocation from_;
  tLocation to_;
  tCadView* window_;  // counted
  tPen* pen_;         // counted: white, solid, width 0
};

class tRubberBandRect : public tClassX {
 public:
  static constexpr int32_t kClassId = 1060011;

  // Not drawn: the user calls DrawXor and SetShown.
  explicit tRubberBandRect(tCadView* window);
  tRubberBandRect(const tRect& rect, tCadView* window);
  tRubberBandRect(const tRubberBandRect&) = delete;
  tRubberBandRect& operator=(const tRubberBandRect&) = delete;
  ~tRubberBandRect() override;
  int32_t ClassId() const override { return kClassId; }

  virtual void Hide();
  virtual void DrawXor();
  virtual void DrawClipped(tPainter& painter, const tRect& clip);

  const tRect& GetRect() const { return rect_; }
  tCadView* GetWindow() const { return window_; }
  bool IsShown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  // Takes the band off, moves its origin to the point and puts it on again.
  void MoveTo(tLocation point);

 protected:
  bool shown_ = false;
  tRect rect_{0, 0, 1, 1};

 private:
  tCadView* window_;  // counted
  tPen* pen_;         // counted: white, solid, width 0
};

// The band of a resize by one handle (numbered as the selection marks). Every step works from
// the start rectangle; a size outside the limits leaves the band as it was.
class tSizingRect : public tRubberBandRect {
 public:
  static constexpr int32_t kClassId = 1060012;

  // Drawn at once.
  tSizingRect(tCadView* window, const tRect& start, int32_t handle);
  int32_t ClassId() const override { return kClassId; }

  void Resize(tLocation point);
  void SetLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
  int32_t GetHandle() const { return handle_; }

 private:
  int32_t handle_;
  tRect start_;
  int32_t maxWidth_ = 0;  // 0: no limit
  int32_t maxHeight_ = 0;
  int32_t minWidth_ = 0;
  int32_t minHeight_ = 0;
};

// The band of a move: the start rectangle moved as a whole.
class tMovingRect : public tRubberBandRect {
 public:
  static constexpr int32_t kClassId = 1060013;

  tMovingRect(tCadView* window, const tRect& rect);  // drawn at once
  int32_t ClassId() const override { return kClassId; }
  const tRect& GetStart() const { return start_; }

 private:
  tRect start_;
};
