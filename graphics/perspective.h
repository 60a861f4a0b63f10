#pragma once
// View mappings of a drawing: which rectangle of the diagram a window shows at which scale, the
// windows that follow a mapping (clients) and the mappings that copy another (followers).

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "gui/geometry.h"

class tPerspective;

// The mix-in through which a window follows a perspective. Owner: the window it is part of.
// Invariant: while perspective_ is set the perspective lists this client.
class tPerspectiveClient {
 public:
  explicit tPerspectiveClient(tPerspective* perspective = nullptr);
  tPerspectiveClient(const tPerspectiveClient&) = delete;
  tPerspectiveClient& operator=(const tPerspectiveClient&) = delete;
  virtual ~tPerspectiveClient();

  virtual void OnPerspectiveChanged() = 0;

  // Leaves the old perspective and joins the new one; null only drops the hold (the form the
  // perspective itself uses when it lets a client go).
  void SetPerspective(tPerspective* perspective);
  tPerspective* GetPerspective() const { return perspective_; }
  void Detach();

 private:
  tPerspective* perspective_ = nullptr;  // counted
};

// A holder of one client in a perspective's list: a plain pointer, since the client is part of a
// window the perspective must not keep alive.
class tPerspectiveClientX : public tClassX {
 public:
  explicit tPerspectiveClientX(tPerspectiveClient* held) : client(held) {}
  tPerspectiveClient* client;
};

// A zoom level: the scale of both axes as numerator and denominator.
struct ZoomLevel {
  int32_t xNumerator;
  int32_t xDenominator;
  int32_t yNumerator;
  int32_t yDenominator;
};

// Owner: the windows that show it and the document window that made it. Invariants: the shown
// rectangle lies within the extent grown by the margins as far as its size allows, and the view
// rectangle is always ScaleRect of it (same centre, the window's size in pixels); every change
// ends in SetViewRect or SetShownRect, which tell the clients and then the followers.
class tPerspective : public tClassX {
 public:
  static constexpr int32_t kClassId = 1060003;
  static constexpr int32_t kDefaultMargin = 10;

  tPerspective(const tRect& extent, const tRect& viewRect);
  tPerspective(const tPerspective&) = delete;
  tPerspective& operator=(const tPerspective&) = delete;
  ~tPerspective() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  virtual void AddClient(tPerspectiveClient* client);
  virtual void RemoveClient(tPerspectiveClient* client);
  virtual void AddFollower(tPerspective* perspective);
  virtual void RemoveFollower(tPerspective* perspective);
  virtual void SetViewRect(const tRect& viewRect);
  virtual void SetExtent(const tRect& extent);
  virtual tRect GetExtent() const { return extent_; }
  virtual void SetShownRect(const tRect& shown);
  // Zooming and scrolling, defined by tCadPerspective.
  virtual void ZoomOut() = 0;
  virtual void ZoomIn() = 0;
  virtual void SetZoomNearest(int32_t numerator, int32_t denominator) = 0;
  virtual void SetZoomX(int32_t numerator, int32_t denominator) = 0;
  virtual void SetZoomY(int32_t numerator, int32_t denominator) = 0;
  virtual void SetZoom(int32_t numerator, int32_t denominator) = 0;
  virtual void ScrollLeft(int32_t distance) = 0;
  virtual void ScrollRight(int32_t distance) = 0;
  virtual void ScrollUp(int32_t distance) = 0;
  virtual void ScrollDown(int32_t distance) = 0;
  virtual void StepLeft() = 0;
  virtual void StepRight() = 0;
  virtual void StepUp() = 0;
  virtual void StepDown() = 0;
  virtual void PageUp() = 0;
  virtual void PageDown() = 0;
  virtual void PageLeft() = 0;
  virtual void PageRight() = 0;
  virtual void MoveTo(tLocation point) = 0;
  virtual void SetLeft(int32_t x) = 0;
  virtual void SetRight(int32_t x) = 0;
  virtual void CenterX(int32_t x) = 0;
  virtual void SetTop(int32_t y) = 0;
  virtual void SetBottom(int32_t y) = 0;
  virtual void CenterY(int32_t y) = 0;
  virtual void CenterOn(tLocation point) = 0;
  virtual void CenterOn2(tLocation point) = 0;
  virtual void CenterOn3(tLocation point) = 0;
  virtual void CenterOn4(tLocation point) = 0;
  virtual void FollowPerspective(tPerspective* other);
  virtual void NotifyClients();
  virtual void NotifyFollowers();

  void GetXScale(int32_t& numerator, int32_t& denominator) const;
  void GetYScale(int32_t& numerator, int32_t& denominator) const;
  const ZoomLevel& GetScale() const { return scale_; }
  const tRect& GetViewRect() const { return view_; }
  const tRect& GetShownRect() const { return shown_; }
  void SetNotify(bool notify) { notify_ = notify; }
  bool IsNotifying() const { return notify_; }
  // Shown rectangle to view rectangle about the centre, and back.
  tRect ScaleRect(const tRect& shown) const;
  tRect UnscaleRect(const tRect& view) const;
  // Moves (never resizes) the rectangle into the extent grown by the margins; false when it
  // already lay inside.
  bool ClampToExtent(tRect& rect) const;
  int32_t GetClientCount() const { return clients_->Count(); }

 protected:
  tRect extent_;
  tRect view_;
  tRect shown_;
  ZoomLevel scale_{1, 1, 1, 1};
  tRect margins_{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};  // left, top, right, bottom
  tCollectOf<tPerspectiveClientX>* clients_;                                       // counted
  tCollectOf<tPerspective>* followers_;                                            // counted
  bool notify_ = true;
};
