#pragma once
// tErdView: a diagram window, as far as the elements reach it: the main canvas that shows the
// document, whose painter they lay out and rebuild their pictures for. The window itself (the
// perspective with its zoom table, the navigator and zoom views, printing) builds on this.

#include <cstdint>

#include "foundation/class_x.h"

class tCadView;
class tErd;
class tErdObj;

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

  // ---- Deleting and hiding the selection (erd_view_edit.cpp): the model objects behind the
  // selected objects, or the objects off this diagram only; several ask once, then per kind.
  tErd* GetErd() const;
  virtual void Delete();
  virtual void HideSelection();

 protected:
  tCadView* canvas_ = nullptr;  // counted
};
