#pragma once
// The drawing document that holds graphics: the root picture, the damage list that defers and
// merges repaints, the selection with its feedback-only repaints, the rubber bands and mouse
// capture of a drag, and the link to the shared style table.

#include <cstdint>

#include "graphics/cad.h"
#include "graphics/damage.h"
#include "graphics/picture.h"

class tCadObj;
class tMovingRect;
class tResourceManager;
class tSizingRect;
class tWindow;

// Owner: the document window; a registered document and the style table hold each other until
// the document's Cleanup (or the table's) unregisters it. Invariants: an object in the group
// selection or as the current selection is in state 2 while it is there; the bands belong to one
// canvas each and go when that canvas is detached.
class tCadBase : public tCad {
 public:
  static constexpr int32_t kClassId = 1060009;
  static constexpr uint8_t kToggleSelection = 2;  // mode flag: a second click deselects

  explicit tCadBase(const tRect& extent);
  ~tCadBase() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  // Each damaged rectangle, grown by 2, goes to every view; the damage is cleared.
  void Update(bool erase, bool immediate) override;
  void DetachView(tCadView* view) override;
  void PaintRect(tCadView*, tPainter&, const tRect&) override {}

  virtual void AddGraphic(tGraphic* graphic, bool immediate, bool redraw);
  virtual void InsertGraphicBefore(tGraphic* graphic, tGraphic* reference, bool immediate, bool redraw);
  virtual void InsertGraphicAfter(tGraphic* graphic, tGraphic* reference, bool immediate, bool redraw);
  // After the first `above` graphics of the root (appended when there are no more).
  virtual void InsertGraphicAt(tGraphic* graphic, int32_t above, bool immediate, bool redraw);
  virtual void RemoveGraphic(tGraphic* graphic, bool immediate, bool redraw);
  // The root picture's bounds after a recalculation; false for a document that never held one.
  // The recalculation is kept until a graphic comes, goes or has its area invalidated.
  virtual bool GetUsedArea(tRect& area);
  // The next GetUsedArea recalculates (for a change that invalidates no area).
  void ForgetUsedArea() {
    usedAreaKnown_ = false;
    ++usedAreaChanges_;
  }
  // Counts the changes that may have moved the used area: equal counts, the same used area.
  uint64_t GetUsedAreaChanges() const { return usedAreaChanges_; }
  // The selection marks of the current selection, or of the group.
  virtual void PaintFeedback(tCadView* view, tPainter& painter, const tRect& clip);
  virtual void InvalidateArea(const tRect& rect);
  virtual void InvalidateObject(tGraphic* graphic);
  virtual void InvalidateDamage(tDamage& damage);
  virtual void Refresh(bool erase);
  virtual void CancelTracking();
  virtual void SelectObject(tCadObj* object, bool mark, bool clear);
  virtual tCadObj* GetSelectedObject() { return selected_; }
  virtual void ClearSelection(bool immediate);

  tCadObj* HitTest(tLocation point);
  void MarkSelected(tCadObj* object, bool immediate);
  void DeselectObject(tCadObj* object, bool immediate);
  void SetGroupSelected(tCollect* group, bool select);
  void ClearGroupSelection();
  void DropAreaBand();
  void SetCaptureWindow(tWindow* window);
  // The style at the index, null outside the table (or without one).
  tClassX* GetResource(int32_t index) const;
  bool SetResource(int32_t index, tClassX* style, bool redraw, bool refresh);
  void SetStyleTable(tResourceManager* table);
  tResourceManager* GetStyleTable() const { return styleTable_; }

  tPicture& GetRoot() { return root_; }
  tDamage& GetDamage() { return damage_; }
  void SetAreaBand(tSizingRect* band);
  tSizingRect* GetAreaBand() const { return areaBand_; }
  void SetMovingBand(tMovingRect* band);
  tMovingRect* GetMovingBand() const { return movingBand_; }
  void SetGroup(tCollect* group);
  tCollect* GetGroup() const { return group_; }
  tWindow* GetCaptureWindow() const { return captureWindow_; }

 protected:
  tPicture root_;
  tDamage damage_;
  tCadObj* selected_ = nullptr;        // counted
  tCollect* group_ = nullptr;          // counted collection of tCadObj
  tSizingRect* areaBand_ = nullptr;    // owned
  tMovingRect* movingBand_ = nullptr;  // owned
  tWindow* captureWindow_ = nullptr;   // counted
  tLocation grabOffset_;
  uint8_t modeFlags_ = 0;
  bool modified_ = false;
  tResourceManager* styleTable_ = nullptr;  // counted

 private:
  bool usedAreaKnown_ = false;  // the root's bounds are recalculated since the last change
  uint64_t usedAreaChanges_ = 0;
};
