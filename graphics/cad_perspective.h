#pragma once
// The perspective of a diagram window: a table of zoom levels and the scrolling operations.

#include <cstdint>

#include "graphics/perspective.h"

// Owner: as tPerspective. Invariants: the zoom table is never empty (a table of no levels keeps
// the built-in one-level table) and the current index lies within it; the table is not owned and
// must outlive the perspective (the tables in use are static data).
class tCadPerspective : public tPerspective {
 public:
  static constexpr int32_t kClassId = 1060005;

  tCadPerspective(const tRect& extent, const tRect& viewRect);
  int32_t ClassId() const override { return kClassId; }

  void ZoomOut() override;
  void ZoomIn() override;
  void SetZoomNearest(int32_t numerator, int32_t denominator) override;
  void SetZoomX(int32_t numerator, int32_t denominator) override;
  void SetZoomY(int32_t numerator, int32_t denominator) override;
  // Exactly numerator / denominator on both axes; the current level becomes the nearest of the
  // table around it (unchanged above the table).
  void SetZoom(int32_t numerator, int32_t denominator) override;
  void ScrollLeft(int32_t distance) override;  // 0: the line step
  void ScrollRight(int32_t distance) override;
  void ScrollUp(int32_t distance) override;
  void ScrollDown(int32_t distance) override;
  void StepLeft() override;  // the key step
  void StepRight() override;
  void StepUp() override;
  void StepDown() override;
  void PageUp() override;  // by the view rectangle's size
  void PageDown() override;
  void PageLeft() override;
  void PageRight() override;
  void MoveTo(tLocation point) override;  // the shown rectangle's top-left corner
  void SetLeft(int32_t x) override;
  void SetRight(int32_t x) override;
  void CenterX(int32_t x) override;
  void SetTop(int32_t y) override;
  void SetBottom(int32_t y) override;
  void CenterY(int32_t y) override;
  void CenterOn(tLocation point) override;
  void CenterOn2(tLocation point) override { CenterOn(point); }
  void CenterOn3(tLocation point) override { CenterOn(point); }
  void CenterOn4(tLocation point) override { CenterOn(point); }
  virtual void SetScrollSteps(int32_t lineX, int32_t lineY, int32_t keyX, int32_t keyY);

  // A table of no levels (or none) keeps the built-in one; an index outside the table takes the
  // level nearest to 1/1.
  void SetZoomTable(const ZoomLevel* table, int32_t count, int32_t index);
  // How far the shown rectangle may go beyond the extent (10 on every side unless set).
  void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  int32_t GetZoomIndex() const { return index_; }
  int32_t GetZoomCount() const { return count_; }
  int32_t GetLineStepX() const { return lineStepX_; }
  int32_t GetLineStepY() const { return lineStepY_; }
  int32_t GetStepX() const { return keyStepX_; }
  int32_t GetStepY() const { return keyStepY_; }

 private:
  void TakeLevel(int32_t index);  // current level and scale, then SetViewRect about the centre
  void MoveView(int32_t dx, int32_t dy);

  int32_t lineStepX_ = 1;
  int32_t lineStepY_ = 1;
  int32_t keyStepX_ = 1;
  int32_t keyStepY_ = 1;
  const ZoomLevel* table_ = nullptr;  // not owned
  int32_t count_ = 0;
  int32_t index_ = 0;
};
