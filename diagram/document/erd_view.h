#pragma once
// tErdView: a diagram window, as far as the elements reach it: the main canvas that shows the
// document, whose painter they lay out and rebuild their pictures for. The window itself (the
// perspective with its zoom table, the navigator and zoom views, printing) builds on this.

#include <cstdint>

#include "foundation/class_x.h"

class tCadView;
class tErd;
class tErdViewInfo;

// Owner: its frame; the document's window list holds it while it shows the document. The canvas
// is counted.
class tErdView : public tClassX {
 public:
  static constexpr int32_t kClassId = 200010004;

  explicit tErdView(tCadView* canvas = nullptr);
  ~tErdView() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The main canvas (a tErdCadView), null before it is made.
  virtual tCadView* GetCanvas() const { return canvas_; }
  void SetCanvas(tCadView* canvas);
  // The window's placement into the document's record and back; the diagram window fills them
  // in, a window without placement of its own leaves the record as it is.
  virtual void FillViewInfo(tErdViewInfo& /*record*/) {}
  virtual void ApplyViewInfo(const tErdViewInfo& /*record*/) {}

 protected:
  tCadView* canvas_ = nullptr;  // counted
};
