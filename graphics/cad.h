#pragma once
// The drawing document base: the diagram's extent, the canvas windows that show it, the mouse
// operations they forward, and the repaint of rectangles of the diagram on every window.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "gui/geometry.h"

class tCadView;
class tMouseCursor;
class tPrinter;
class tPainter;
struct tEvent;

using tViewIter = tCollIterOf<tCadView>;

// Owner: the document window and the canvases that show it. A view holds its document and the
// document each attached view; Cleanup breaks that cycle. Invariant: feedbackOnly_ is set only
// between a selection's repaint request and the refresh that follows it.
class tCad : public tClassX {
 public:
  static constexpr int32_t kClassId = 1060001;

  explicit tCad(const tRect& extent);
  tCad(const tCad&) = delete;
  tCad& operator=(const tCad&) = delete;
  ~tCad() override;

  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  virtual void SetExtent(const tRect& extent);
  virtual tRect GetExtent() const { return extent_; }
  // Marks the rectangle (diagram units) for repainting on every view, at once when asked.
  virtual void UpdateViews(const tRect& rect, bool erase, bool immediate);
  virtual void Update(bool erase, bool immediate);
  virtual void AttachView(tCadView* view);
  virtual void DetachView(tCadView* view);
  // Draws the part of the diagram inside the clip (diagram units); no view while printing.
  virtual void PaintRect(tCadView* view, tPainter& painter, const tRect& clip) = 0;
  // Prints the area (diagram units) at the scale (printer pixels per diagram unit) page by page:
  // tiled pages overlap by a tenth and ignore the margins (thousandths of an inch: left, top,
  // width, height of the region to print into). False when a page fails (the job is aborted),
  // or, before any page starts, when the margins or the scale leave no room for a page.
  virtual bool Print(tPrinter* printer, const tRect& area, int32_t xNumerator, int32_t xDenominator,
                     int32_t yNumerator, int32_t yDenominator, bool tile, const tRect& margins);
  virtual bool OnMouseDrag(tCadView*, tLocation, tEvent*) { return false; }
  virtual bool OnMouseMove(tCadView*, tLocation, tEvent*) { return false; }
  virtual bool OnMouseDown(tCadView*, tLocation, tEvent*) { return false; }
  virtual bool OnMouseUp(tCadView*, tLocation, tEvent*) { return false; }
  virtual bool OnMouseLeave(tCadView*, tEvent*) { return false; }
  virtual bool OnDoubleClick(tCadView*, tLocation, tEvent*) { return false; }
  virtual bool OnMouseWheel(tCadView*, tLocation, tEvent*) { return false; }
  virtual tMouseCursor* GetCursor(tLocation) { return nullptr; }

  // Every view paints what is invalid at once; the feedback-only flag is cleared.
  void UpdateNow();
  bool IsPrinting() const { return printing_; }
  bool IsFeedbackOnly() const { return feedbackOnly_; }
  void SetFeedbackOnly(bool on) { feedbackOnly_ = on; }
  tCollectOf<tCadView>* GetViews() const { return views_; }

 protected:
  bool printing_ = false;
  tCollectOf<tCadView>* views_;  // counted
  tRect extent_;
  bool feedbackOnly_ = false;
};
