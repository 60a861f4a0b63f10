#pragma once
// The base of every retained graphic of a diagram: primitives, selection marks and pictures all
// answer their bounds and hit tests and draw themselves through a painter in their own style.

#include <cstdint>
#include <type_traits>

#include "foundation/class_x.h"
#include "gui/geometry.h"
#include "gui/graphic_state.h"

class tPainter;
class tPicture;

// Owner: the picture it was put into (one counted reference), or whoever made it while it is
// free. Coordinates are local: the offset of the state is added whenever the graphic reports
// bounds, tests a point or draws. Point and rectangle tests take their argument in the
// coordinates of the graphic's parent. Drawing never leaves the painter's style changed.
class tGraphic : public tClassX {
 public:
  static constexpr int32_t kClassId = 1050001;
  // Bits of the tag word the graphics layer sets; diagram elements add their own above them.
  static constexpr uint32_t kLabelTag = 0x1;
  static constexpr uint32_t kTextTag = 0x10;

  tGraphic() = default;
  explicit tGraphic(const tGState& state) : state_(state) {}
  tGraphic(const tGraphic&) = delete;
  tGraphic& operator=(const tGraphic&) = delete;

  // The virtual operations, in the order every subclass overrides them.
  int32_t ClassId() const override { return kClassId; }
  ~tGraphic() override = default;
  void Cleanup() override {}
  virtual bool HasChildren() const { return false; }
  virtual void GetBounds(tRect& bounds) = 0;  // offset included
  virtual tRect GetBox();
  virtual tLocation GetCenter();
  virtual bool ContainsPoint(tLocation point) = 0;
  virtual bool Intersects(const tRect& rect) = 0;
  virtual bool IsInside(const tRect& rect) = 0;
  virtual bool IsNear(tLocation point, int32_t margin);
  virtual void Draw(tPainter& painter) = 0;
  virtual void DrawClipped(tPainter& painter, const tRect& clip);
  virtual void DrawBox(tPainter& painter, bool filled);
  virtual void DrawBoxClipped(tPainter& painter, const tRect& clip, bool filled);
  virtual void Erase(tPainter& painter);
  virtual void EraseClipped(tPainter& painter, const tRect& clip);
  virtual void DrawXorBox(tPainter& painter);
  virtual void DrawXorBoxClipped(tPainter& painter, const tRect& clip);
  virtual bool IsHidden() { return false; }
  virtual void DrawHandles(tPainter& painter);
  // Selects the painter's current style with this graphic's non-null pen, brush and font over it.
  virtual void ApplyState(tPainter& painter);

  tGState& GetState() { return state_; }
  const tGState& GetState() const { return state_; }
  tPicture* GetParent() const { return parent_; }
  void SetParent(tPicture* parent) { parent_ = parent; }
  // The offset of the state as (dx, dy); (0, 0) without one.
  tLocation GetOffset() const;
  // Sets the offset in place, or gives the state a new one.
  void SetOffset(int32_t dx, int32_t dy);

  uint32_t flags = 0;  // tag word: kLabelTag, kTextTag and the diagram elements' role bits

 protected:
  // The bracket around a primitive's drawing: the painter's style goes into its saved state and
  // this graphic's style is applied; EndDraw selects the saved style again.
  void BeginDraw(tPainter& painter);
  void EndDraw(tPainter& painter);
  // Whether a clipped draw runs: the graphic lies inside the clip or meets it.
  bool MeetsClip(const tRect& clip) { return IsInside(clip) || Intersects(clip); }

  tGState state_;

 private:
  tPicture* parent_ = nullptr;  // not counted
};

// The graphic as the final class T, or null: the class id says it, without the run-time type
// search a cast costs over the many children of a large diagram's boxes.
template <class T>
T* graphic_as(tGraphic* graphic) {
  static_assert(std::is_final_v<T>, "only a final class is told by its id alone");
  return graphic != nullptr && graphic->ClassId() == T::kClassId ? static_cast<T*>(graphic) : nullptr;
}
