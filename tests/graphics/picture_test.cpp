// Pictures: bounds, hit tests, insertion around the cursor, drawing at the sum of offsets, and
// the style brackets every graphic keeps.

#include "graphics/picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/ellipse.h"
#include "graphics/line.h"
#include "graphics/rectangle.h"
#include "gui/painter.h"
#include "gui/transformer.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"

namespace picture_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A rectangle that says it is hidden (as hidden relationship lines do).
class tHiddenRectangle : public tRectangle {
 public:
  using tRectangle::tRectangle;
  bool IsHidden() override { return true; }
};

class PictureTest : public GraphicsTest {};

TEST_F(PictureTest, BoundsFollowInsertionRemovalAndRecalculation) {
  tRef<tPicture> picture(new tPicture);
  EXPECT_EQ(picture->GetBox(), (tRect{0, 0, 0, 0}));

  // The first child replaces whatever bounds there were.
  picture->SetOwnBounds({-100, -100, 5, 5});
  tRectangle* a = new tRectangle({10, 10, 10, 10}, false, false);
  picture->Add(a);
  EXPECT_EQ(picture->GetBox(), (tRect{10, 10, 10, 10}));
  EXPECT_EQ(a->GetParent(), picture.Get());

  // A child's offset counts; the picture's own offset moves the reported box only.
  tRectangle* b = new tRectangle({0, 0, 5, 5}, false, false);
  b->SetOffset(30, 0);
  picture->Add(b);
  EXPECT_EQ(picture->GetOwnBounds(), (tRect{10, 0, 25, 20}));
  picture->SetOffset(1, 2);
  EXPECT_EQ(picture->GetBox(), (tRect{11, 2, 25, 20}));
  picture->SetOffset(0, 0);

  // A box whose x + y + width + height is 0 counts when added but not when recalculated.
  tRectangle* zero = new tRectangle({-5, 5, 0, 0}, false, false);
  picture->Add(zero);
  EXPECT_EQ(picture->GetOwnBounds(), (tRect{-5, 0, 40, 20}));
  picture->RecalcBounds();
  EXPECT_EQ(picture->GetOwnBounds(), (tRect{10, 0, 25, 20}));

  picture->Remove(b);
  EXPECT_EQ(picture->GetOwnBounds(), (tRect{10, 10, 10, 10}));
  // A stranger removes nothing.
  tRef<tRectangle> stranger(new tRectangle({0, 0, 1, 1}, false, false));
  picture->Remove(stranger.Get());
  EXPECT_EQ(picture->GetCount(), 2);

  // The last child removed leaves the previous bounds in place.
  picture->Remove(zero);
  picture->Remove(a);
  EXPECT_TRUE(picture->IsEmpty());
  EXPECT_EQ(picture->GetOwnBounds(), (tRect{10, 10, 10, 10}));

  picture->Add(new tRectangle({1, 1, 2, 2}, false, false));
  picture->RemoveAll();
  EXPECT_TRUE(picture->IsEmpty());
  EXPECT_EQ(picture->GetOwnBounds(), (tRect{0, 0, 1, 1}));
}

TEST_F(PictureTest, RemovedAndOrphanedChildrenForgetTheirParent) {
  tRef<tRectangle> kept(new tRectangle({0, 0, 1, 1}, false, false));
  {
    tRef<tPicture> picture(new tPicture);
    picture->Add(kept.Get());
    EXPECT_EQ(kept->RefCount(), 2);
    picture->Remove(kept.Get());
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->RefCount(), 1);
    picture->Add(kept.Get());
  }
  // The picture went while the child lived on.
  EXPECT_EQ(kept->GetParent(), nullptr);
  EXPECT_EQ(kept->RefCount(), 1);
}

// Names the children in drawing order.
std::string order_of(tPicture& picture, const std::vector<std::pair<tGraphic*, char>>& names) {
  std::string order;
  tGraphicIter children(picture.GetChildren());
  while (tGraphic* child = children.Next())
    for (const auto& [graphic, name] : names)
      if (graphic == child) order += name;
  return order;
}

TEST_F(PictureTest, InsertionAroundTheCursor) {
  struct tCase {
    const char* what;
    std::function<void(tPicture&, tGraphic* a, tGraphic* b, tGraphic* c, tGraphic* n)> steps;
    std::string order;
  };
  // a, b and c are added first, in that order; n is the new graphic.
  const std::vector<tCase> cases = {
      {"first", [](tPicture& p, tGraphic*, tGraphic*, tGraphic*, tGraphic* n) { p.InsertFirst(n); }, "nabc"},
      {"after b",
       [](tPicture& p, tGraphic*, tGraphic* b, tGraphic*, tGraphic* n) {
         p.SetCursor(b);
         p.InsertAfterCursor(n);
       },
       "abnc"},
      {"before b",
       [](tPicture& p, tGraphic*, tGraphic* b, tGraphic*, tGraphic* n) {
         p.SetCursor(b);
         p.InsertBeforeCursor(n);
       },
       "anbc"},
      {"before the first",
       [](tPicture& p, tGraphic* a, tGraphic*, tGraphic*, tGraphic* n) {
         p.SetCursor(a);
         p.InsertBeforeCursor(n);
       },
       "nabc"},
      {"after a stranger goes first",
       [](tPicture& p, tGraphic*, tGraphic*, tGraphic*, tGraphic* n) {
         tRef<tRectangle> stranger(new tRectangle({0, 0, 1, 1}, false, false));
         p.SetCursor(stranger.Get());
         p.InsertAfterCursor(n);
       },
       "nabc"},
      {"before a stranger is appended",
       [](tPicture& p, tGraphic*, tGraphic*, tGraphic*, tGraphic* n) {
         tRef<tRectangle> stranger(new tRectangle({0, 0, 1, 1}, false, false));
         p.SetCursor(stranger.Get());
         p.InsertBeforeCursor(n);
       },
       "abcn"},
      {"added after the cursor was set goes last",
       [](tPicture& p, tGraphic* a, tGraphic*, tGraphic*, tGraphic* n) {
         p.SetCursor(a);
         p.Add(n);
       },
       "abcn"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tRef<tPicture> picture(new tPicture);
    tGraphic* a = new tRectangle({0, 0, 10, 10}, false, false);
    tGraphic* b = new tRectangle({20, 0, 10, 10}, false, false);
    tGraphic* cc = new tRectangle({40, 0, 10, 10}, false, false);
    tGraphic* n = new tRectangle({0, 40, 10, 10}, false, false);
    picture->Add(a);
    picture->Add(b);
    picture->Add(cc);
    c.steps(*picture, a, b, cc, n);
    EXPECT_EQ(order_of(*picture, {{a, 'a'}, {b, 'b'}, {cc, 'c'}, {n, 'n'}}), c.order);
    EXPECT_EQ(n->GetParent(), picture.Get());
    EXPECT_EQ(picture->GetOwnBounds(), (tRect{0, 0, 50, 50}));
  }
}

TEST_F(PictureTest, FindChildAtAndChildrenIn) {
  tRef<tPicture> picture(new tPicture);
  tGraphic* under = new tRectangle({0, 0, 20, 20}, false, false);
  tGraphic* over = new tRectangle({10, 10, 20, 20}, false, false);
  tGraphic* hidden = new tHiddenRectangle({15, 15, 20, 20}, false, false);
  picture->Add(under);
  picture->Add(over);
  picture->Add(hidden);
  EXPECT_EQ(picture->FindChildAt({15, 15}), over);  // the later one, the hidden one skipped
  EXPECT_EQ(picture->FindChildAt({5, 5}), under);
  EXPECT_EQ(picture->FindChildAt({34, 34}), nullptr);  // only the hidden one is there

  EXPECT_EQ(picture->ChildrenIn({100, 100, 5, 5}), nullptr);
  EXPECT_EQ(picture->ChildrenIn({33, 33, 2, 2}), nullptr);  // hidden children never qualify
  tRef<pGraphic_tCollect> found(picture->ChildrenIn({12, 12, 2, 2}));
  ASSERT_TRUE(found);
  ASSERT_EQ(found->Count(), 2);
  EXPECT_EQ(found->At(1), under);
  EXPECT_EQ(found->At(2), over);

  // The hidden child is drawn all the same.
  tSurface surface(60, 60);
  tPainter painter(surface.dc());
  picture->Draw(painter);
  EXPECT_EQ(surface.At(34, 34), kBlack);
}

TEST_F(PictureTest, PointAndRectangleTestsTakeTheParentsCoordinates) {
  tRef<tPicture> picture(new tPicture);
  picture->Add(new tRectangle({0, 0, 10, 10}, false, false));
  picture->Add(new tRectangle({30, 0, 10, 10}, false, false));
  picture->SetOffset(100, 50);
  EXPECT_TRUE(picture->ContainsPoint({100, 50}));
  EXPECT_TRUE(picture->ContainsPoint({139, 59}));
  EXPECT_FALSE(picture->ContainsPoint({115, 55}));  // inside the bounds, between the children
  EXPECT_FALSE(picture->ContainsPoint({5, 5}));
  EXPECT_TRUE(picture->Intersects({109, 59, 5, 5}));
  EXPECT_FALSE(picture->Intersects({112, 52, 5, 5}));
  EXPECT_TRUE(picture->IsInside({100, 50, 40, 10}));
  EXPECT_FALSE(picture->IsInside({100, 50, 39, 10}));
  EXPECT_TRUE(picture->IsNear({97, 47}, 3));
  EXPECT_FALSE(picture->IsNear({115, 55}, 3));  // near the bounds but no child
  EXPECT_EQ(picture->GetCenter(), (tLocation{120, 55}));
}

TEST_F(PictureTest, IsNearMargins) {
  struct tCase {
    tLocation point;
    bool near;
  };
  tRef<tRectangle> box(new tRectangle({10, 10, 5, 5}, false, false));
  for (const tCase& c : std::vector<tCase>{{{7, 7}, true},
                                           {{17, 17}, true},
                                           {{6, 10}, false},
                                           {{18, 10}, false},
                                           {{12, 6}, false},
                                           {{12, 7}, true}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(box->IsNear(c.point, 3), c.near);
  }
}

// Offsets add up along the path of nested pictures and each stored offset is the same afterwards.
TEST_F(PictureTest, NestedPicturesDrawAtTheSumOfOffsets) {
  tRef<tPen> red(new tPen(kRed, PS_SOLID, 0));
  tRef<tPicture> outer(new tPicture);
  tPicture* inner = new tPicture;
  tLine* plain = new tLine(0, 0, 5, 0, tGState(red.Get(), nullptr, nullptr, nullptr));
  tLine* moved = new tLine(0, 4, 5, 4, tGState(red.Get(), nullptr, nullptr, nullptr));
  moved->SetOffset(1, 1);
  // Two children sharing one offset object: the draw must not move it twice for good.
  tRef<tTransformer> shared(new tTransformer(0, 8));
  tLine* sharedA = new tLine(0, 0, 5, 0, tGState(red.Get(), nullptr, nullptr, shared.Get()));
  tLine* sharedB = new tLine(0, 2, 5, 2, tGState(red.Get(), nullptr, nullptr, shared.Get()));
  inner->Add(plain);
  inner->Add(moved);
  inner->Add(sharedA);
  inner->Add(sharedB);
  inner->SetOffset(10, 0);
  outer->Add(inner);
  outer->SetOffset(0, 20);

  tSurface surface(40, 40);
  tPainter painter(surface.dc());
  outer->Draw(painter);
  const auto row = [&](int y) {
    std::string pixels;
    for (int x = 8; x < 20; ++x) pixels += surface.At(x, y) == kRed ? '#' : '.';
    return pixels;
  };
  EXPECT_EQ(row(20), "..#####.....");  // the plain line at 10..14
  EXPECT_EQ(row(25), "...#####....");  // its own offset (1, 1) on top
  EXPECT_EQ(row(28), "..#####.....");
  EXPECT_EQ(row(30), "..#####.....");
  EXPECT_EQ(surface.CountOf(kRed), 20);

  EXPECT_EQ(plain->GetState().GetTransformer(), nullptr);
  EXPECT_EQ(moved->GetOffset(), (tLocation{1, 1}));
  EXPECT_EQ(inner->GetOffset(), (tLocation{10, 0}));
  EXPECT_EQ(shared->dx, 0);
  EXPECT_EQ(shared->dy, 8);
  EXPECT_EQ(sharedA->GetState().GetTransformer(), shared.Get());
}

TEST_F(PictureTest, ClippedDrawingDrawsOnlyTheChildrenMeetingTheClip) {
  tRef<tBrush> red(new tBrush(kRed, tBrush::kSolid));
  tRef<tPicture> picture(new tPicture(tGState(nullptr, red.Get(), nullptr, nullptr)));
  picture->Add(new tRectangle({0, 0, 10, 10}, true, false));
  picture->Add(new tRectangle({30, 0, 10, 10}, true, false));
  picture->SetOffset(5, 5);
  struct tCase {
    tRect clip;
    bool left;
    bool right;
  };
  for (const tCase& c : std::vector<tCase>{
           {{0, 0, 8, 8}, true, false}, {{36, 6, 2, 2}, false, true}, {{18, 0, 10, 40}, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.clip.x);
    tSurface surface(60, 30);
    tPainter painter(surface.dc());
    picture->DrawClipped(painter, c.clip);
    EXPECT_EQ(surface.At(10, 10) == kRed, c.left);
    EXPECT_EQ(surface.At(40, 10) == kRed, c.right);
  }
}

TEST_F(PictureTest, XorBoxTwiceRestoresEveryPixel) {
  tSurface surface(60, 40);
  tPainter painter(surface.dc());
  tRef<tBrush> fill(new tBrush(RGB(20, 120, 200), tBrush::kSolid));
  tRef<tPen> pen(new tPen(RGB(200, 0, 0), PS_SOLID, 1));
  painter.SetBrush(fill.Get());
  painter.SetPen(pen.Get());
  painter.DrawEllipse({5, 5, 40, 25}, true);
  painter.SetBrush(nullptr);
  const std::vector<COLORREF> before = surface.Pixels();
  tRef<tRectangle> box(new tRectangle({10, 8, 30, 20}, false, false));
  box->DrawXorBox(painter);
  EXPECT_NE(surface.Pixels(), before);
  EXPECT_EQ(painter.GetRasterOp(), R2_COPYPEN);
  EXPECT_EQ(painter.GetState().GetPen(), pen.Get());
  box->DrawXorBox(painter);
  EXPECT_EQ(surface.Pixels(), before);
}

TEST_F(PictureTest, HandlesSitOnTheFourCorners) {
  tSurface surface(60, 60);
  tPainter painter(surface.dc());
  tRef<tBrush> black(new tBrush(kBlack, tBrush::kSolid));
  tRef<tBrush> background(new tBrush(kWhite, tBrush::kSolid));
  painter.SetBrush(black.Get());
  painter.SetBackground(background.Get());
  tRef<tRectangle> box(new tRectangle({10, 10, 31, 21}, false, false));
  box->DrawHandles(painter);
  const RECT painted = surface.Painted();
  EXPECT_EQ(painted.left, 7);
  EXPECT_EQ(painted.top, 7);
  EXPECT_EQ(painted.right, 43);
  EXPECT_EQ(painted.bottom, 33);
  EXPECT_EQ(surface.CountOf(kBlack), 4 * 49);
  EXPECT_EQ(painter.GetBackground(), background.Get());
}

}  // namespace

}  // namespace picture_test
