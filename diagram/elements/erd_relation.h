#pragma once
// tErdRelation: a relationship line of an ER diagram, kind 3, an edge of the diagram's graph
// between its parent end (a box, or the sub-category symbol it leaves from) and its child end.
// The line is orthogonal: it chooses the sides it leaves and enters its boxes by, spreads its ends
// among the other lines on those sides, routes as a Z, U or L form or a self loop, shows its
// relationship's type (dashed or solid), label and cardinality, is reshaped by dragging its
// segments and carries its menu, straightening, layout reset and display-file record.

#include <cstdint>

#include "diagram/elements/erd_obj.h"
#include "foundation/string.h"

class tCircle;
class tErdCardinal;
class tErdVertex;
class tFont;
class tPen;
class tPolyline;
class tRelationResources;
class tText;

// Owner: the diagram document (root picture and graph edge). The two ends are the boxes the
// line's graph edge joins (not counted); either may be missing while the line is being made or
// read, and such a line is never routed, laid out or drawn. The line has no offset of its own:
// its path is in diagram coordinates and its position is the middle of its middle segment.
// Invariants: a routed path has 4 points (5 for a self-relationship); fractions lie in 0 to 1,
// 0 meaning the end is spread automatically.
class tErdRelation : public tErdObj {
 public:
  static constexpr int32_t kClassId = 200010009;
  // Sides of a box; kSelfSide is what GetEndSide answers for either end of a self loop.
  enum Side : int32_t { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3, kSelfSide = 4 };
  enum RouteMode : int32_t { kZRoute = 0, kURoute = 1, kLRoute = 2 };
  // Display flags of a line.
  static constexpr uint32_t kShowRules = 0x02;
  static constexpr uint32_t kShowTitle = 0x04;
  static constexpr uint32_t kShowCardinality = 0x10;
  static constexpr uint32_t kAlternateColor1 = 0x20;  // colour of style 19
  static constexpr uint32_t kAlternateColor2 = 0x40;  // colour of style 20
  static constexpr int32_t kMinSpread = 14;           // least distance of ends on one side

  tErdRelation(int32_t key, tErdVertex* parent, tErdVertex* child, uint32_t displayFlags, int32_t state);
  // Kept for the doubles of the box tests: position and flags without boxes.
  tErdRelation(int32_t key, tLocation position, uint32_t displayFlags, int32_t state);
  // The empty line of the prototype and the display-file reader.
  tErdRelation();
  ~tErdRelation() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdRelation; }
  tRect GetBox() override;
  bool ContainsPoint(tLocation point) override;
  bool IsHidden() override { return hidden_; }
  void UpdateFeedback() override;
  void Relayout() override;
  bool OnDrag(tCadView* view, tLocation position, tEvent* event) override;
  bool OnRelease(tCadView* view, tLocation position, tEvent* event) override;
  void DrawObject(tPainter& painter, const tRect* clip) override;
  void DrawMoveFeedback(tPainter& painter) override;
  void DrawMarks(tPainter& painter, const tRect& clip) override;
  void InvalidateMarks(tCadBase& document) override;
  void GetMarksBounds(tRect& bounds) override;
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  bool OnResourceChanged(int32_t index) override;
  void ApplyMove(tLocation) override {}
  tClassX* GetOwnStyle(int32_t index) override;
  void SetStyle(int32_t index, tClassX* style, bool redraw) override;
  void LoadStyles() override;
  void ReleaseStyles() override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;
  bool ShouldShow() override;
  void UseDefaultStyles(tClassX* sender, int32_t value) override;
  tErdObj* GetFirstEnd() const override;
  tErdObj* GetSecondEnd() const override;

  // The parent end box (null while it is missing) and the child end box.
  virtual tErdVertex* GetParentEnd() const { return parent_; }
  virtual tErdVertex* GetChildEnd() const { return child_; }
  void SetEnds(tErdVertex* parent, tErdVertex* child);
  bool IsSelfRelation() const { return parent_ != nullptr && parent_ == child_; }
  // Computes the end points and the path again from the boxes' frames, then the label, dot and
  // cardinality places; nothing while hidden.
  virtual void Reroute();
  // Set when an end box moved or changed its size and the line must be routed again.
  virtual bool NeedsRoute() const { return needsRoute_; }
  virtual void SetNeedsRoute(bool needed) { needsRoute_ = needed; }
  // Back to the automatic layout: automatic sides, the line and its boxes' lines routed again.
  virtual void ResetLayout();
  // Drops the line's own pens and takes the colour of its parent box's fill (on), or keeps the
  // default from now on (off).
  virtual void SetFollowsBoxColor(bool follow);
  // Remembers whether the first and last points share a coordinate (UpdateStraightFlag).
  virtual void NoteStraight() { UpdateStraightFlag(); }
  // Aligns one end with the other so the line becomes one straight segment, where it can; the
  // line's old and new areas are invalidated, and repainted at once when refresh is set (a
  // batch of lines refreshes once after the last). True when the line was straightened.
  virtual bool Straighten(bool refresh);

  // Routing.
  int32_t GetEndSide(const tErdVertex* box) const;
  void Route();
  void ChooseSides();
  void CheckSides();
  void ReattachEnd(tErdVertex* box);
  void MarkSideForReroute(tErdVertex* box, int32_t side);
  int32_t GetEndCoordinate(const tErdVertex* box) const;
  int32_t GetEndOrder(const tErdVertex* box) const;
  tLocation CalcEndPoint(tErdVertex* box, int32_t side, int32_t orderKey);
  void BuildPath();
  void PlaceDot();

  // Model values, label and cardinality picture.
  void LoadLabelTexts();
  void BuildTitleLabel();
  void BuildRulesLabel();
  void PlaceLabel();
  void BuildCardinal();
  void PlaceCardinal();
  COLORREF GetLineColor();

  // Dragging.
  void DragStraight(int32_t x, int32_t y);
  void DragStraightMiddle(int32_t x, int32_t y);
  void DragLoop(int32_t x, int32_t y);
  void DragCorner(int32_t x, int32_t y);

  // Commands.
  int32_t GetStraightenEnd() const;
  void UpdateStraightFlag();
  void CopyLayoutTo(tErdRelation* other) const;
  tRelationResources* SaveResources() const;  // new, the caller owns it
  void ApplyResources(const tRelationResources* resources, bool withLayout);
  static void ReleaseContextMenu();
  static tErdRelation* Prototype();
  bool OnMenuEdit(tClassX* sender, int32_t value);
  bool OnMenuHide(tClassX* sender, int32_t value);
  bool OnMenuDelete(tClassX* sender, int32_t value);
  bool OnMenuIntegrity(tClassX* sender, int32_t value);
  bool OnMenuColor(tClassX* sender, int32_t value);
  bool OnMenuResetColor(tClassX* sender, int32_t value);

  // Accessors.
  const tString& GetTitleText() const { return title_; }
  const tString& GetRulesText() const { return rules_; }
  int32_t GetLineType() const { return lineType_; }
  int32_t GetCardinality() const { return cardinality_; }
  int32_t GetRouteMode() const { return routeMode_; }
  void SetRouteMode(int32_t mode) { routeMode_ = mode; }
  int32_t GetParentSide() const { return parentSide_; }
  int32_t GetChildSide() const { return childSide_; }
  void SetSides(int32_t parentSide, int32_t childSide) {
    parentSide_ = parentSide;
    childSide_ = childSide;
  }
  int32_t GetBendX() const { return bendX_; }
  int32_t GetBendY() const { return bendY_; }
  void SetBends(int32_t x, int32_t y) {
    bendX_ = x;
    bendY_ = y;
  }
  float GetParentFraction() const { return parentFraction_; }
  float GetChildFraction() const { return childFraction_; }
  void SetFractions(float parent, float child);
  bool GetFollowsBoxColor() const { return followsBoxColor_; }
  bool IsStraight() const { return straight_; }
  void SetHidden(bool hidden) override { hidden_ = hidden; }
  int32_t GetDraggedSegment() const { return dragSegment_; }
  void SetDraggedSegment(int32_t segment) { dragSegment_ = segment; }
  tPolyline* GetPath() const { return path_; }
  int32_t GetPointCount() const;
  tLocation GetPoint(int32_t index) const;  // 0-based; (0, 0) outside the path
  tLocation GetLastPoint() const { return GetPoint(GetPointCount() - 1); }
  tCircle* GetDot() const { return dot_; }
  tErdCardinal* GetCardinal() const { return cardinal_; }
  tText* GetLabel() const { return label_; }

 private:
  void ClearStyles();
  void ReplaceOwnStyle(int32_t index, tClassX* style);
  tErdVertex* ColorBox() const;  // the box whose fill colour the line may take
  tPen* MakeLinePen();           // new, nobody counts it yet
  void BuildLine(tPen* pen);
  void BuildDot(COLORREF colour);
  void BuildLabel(const tString& text, tLocation point);
  void EnsurePath();
  void SetPoint(int32_t index, tLocation point);
  tLocation& EndOf(const tErdVertex* box);
  float& FractionOf(const tErdVertex* box);
  void Invalidate();

  tString title_;
  tString rules_;
  int32_t lineType_ = -1;
  int32_t cardinality_ = -1;
  int32_t routeMode_ = kZRoute;
  tErdVertex* child_ = nullptr;   // not counted: the graph joins them
  tErdVertex* parent_ = nullptr;  // not counted
  int32_t childSide_ = kTop;
  int32_t parentSide_ = kBottom;
  int32_t bendX_ = 0;
  int32_t bendY_ = 0;
  tPolyline* path_ = nullptr;         // counted
  tErdCardinal* cardinal_ = nullptr;  // counted
  tCircle* dot_ = nullptr;            // counted
  tText* label_ = nullptr;            // a child of the picture, not counted here
  bool needsRoute_ = false;
  bool hidden_ = false;
  tPen* ownPen_ = nullptr;    // style 17, counted
  tPen* ownPen2_ = nullptr;   // style 18, counted
  tFont* ownFont_ = nullptr;  // style 21, counted
  int32_t dragSegment_ = 0;
  float parentFraction_ = 0;
  float childFraction_ = 0;
  bool followsBoxColor_ = true;
  bool straight_ = false;
};

// A detached copy of a line's own styles and layout, carried through copy and paste.
class tRelationResources : public tClassX {
 public:
  tRelationResources() = default;
  ~tRelationResources() override;
  tPen* pen = nullptr;    // counted, or null
  tPen* pen2 = nullptr;   // counted, or null
  tFont* font = nullptr;  // counted, or null
  int32_t childSide = tErdRelation::kTop;
  int32_t parentSide = tErdRelation::kBottom;
  int32_t bendX = 0;
  int32_t bendY = 0;
  float parentFraction = 0;
  float childFraction = 0;
  int32_t routeMode = tErdRelation::kZRoute;
};

// A fraction along a side: offset / size as a float, 0 (automatic) for a side without size or an
// offset outside it.
float side_fraction(int32_t offset, int32_t size);
// A fraction read from a file: one that is not finite or lies outside 0 to 1 reads as 0.
float checked_fraction(float value);
