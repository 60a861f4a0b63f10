#pragma once
// tErdRelation: a relationship line of an ER diagram, kind 3, an edge of the diagram's graph
// between its parent end (a box, or the sub-category symbol it leaves from) and its child end.
// Declared here with what the boxes ask of their lines; the line itself (routing, labels,
// cardinality pictures, its record and menu) gives the bodies.

#include <cstdint>

#include "diagram/elements/erd_obj.h"

class tErdVertex;

// Owner: the diagram document (root picture and graph edge). The two ends are the boxes the
// line's graph edge joins; either may be missing while the line is being made or read.
class tErdRelation : public tErdObj {
 public:
  static constexpr int32_t kClassId = 200010009;

  using tErdObj::tErdObj;
  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdRelation; }

  // The parent end box (null while it is missing) and the child end box.
  virtual tErdVertex* GetParentEnd() const = 0;
  virtual tErdVertex* GetChildEnd() const = 0;
  // Computes the end points and the path again from the boxes' frames.
  virtual void Reroute() = 0;
  // Set when an end box moved or changed its size and the line must be routed again.
  virtual bool NeedsRoute() const = 0;
  virtual void SetNeedsRoute(bool needed) = 0;
  // Back to the automatic layout: no user route point, ends placed by the router.
  virtual void ResetLayout() = 0;
  // Drops the line's own pens and takes the colour of its parent box's fill (on), or keeps its
  // own colour from now on (off).
  virtual void SetFollowsBoxColor(bool follow) = 0;
  // Remembers whether the first and last points share a coordinate, and straightens a line that
  // did after its boxes moved.
  virtual void NoteStraight() = 0;
  virtual void Straighten() = 0;

  tErdObj* GetFirstEnd() const override;
  tErdObj* GetSecondEnd() const override;
};
