// View mappings: scaling about the centre, clamping to the extent, zoom level choice, scrolling
// and pages, clients and followers.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/cad_perspective.h"
#include "tests/graphics/graphics_test_support.h"

namespace perspective_test {

namespace {

constexpr tRect kExtent{0, 0, 8000, 8000};

// A client that counts its notifications.
class tCountingClient : public tPerspectiveClient {
 public:
  using tPerspectiveClient::tPerspectiveClient;
  void OnPerspectiveChanged() override { ++calls; }
  int calls = 0;
};

tRef<tCadPerspective> make_perspective(const tRect& view = {100, 100, 400, 300}) {
  return tRef<tCadPerspective>(new tCadPerspective(kExtent, view));
}

TEST(PerspectiveTest, ScaleAndUnscaleAboutTheCentre) {
  const ZoomLevel half[] = {{50, 100, 50, 100}};
  tRef<tCadPerspective> p = make_perspective();
  p->SetZoomTable(half, 1, 0);
  EXPECT_EQ(p->ScaleRect({100, 100, 400, 300}), (tRect{200, 175, 200, 150}));
  EXPECT_EQ(p->UnscaleRect({200, 175, 200, 150}), (tRect{100, 100, 400, 300}));
  // An odd negative difference rounds toward zero.
  EXPECT_EQ(p->ScaleRect({0, 0, 3, 3}), (tRect{1, 1, 1, 1}));
}

TEST(PerspectiveTest, ClampingMovesNeverResizes) {
  struct tCase {
    tRect in;
    bool moved;
    tRect out;
  };
  tRef<tCadPerspective> p = make_perspective();
  const std::vector<tCase> cases = {
      {{0, 0, 100, 100}, false, {0, 0, 100, 100}},
      {{-10, -10, 100, 100}, false, {-10, -10, 100, 100}},
      {{-11, 50, 100, 100}, true, {-10, 50, 100, 100}},
      {{9000, 9000, 100, 100}, true, {7910, 7910, 100, 100}},
      {{-50, 0, 9000, 100}, true, {-10, 0, 9000, 100}},   // too wide, started left: left edge
      {{100, 0, 9000, 100}, true, {-990, 0, 9000, 100}},  // too wide otherwise: right edge
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y);
    tRect r = c.in;
    EXPECT_EQ(p->ClampToExtent(r), c.moved);
    EXPECT_EQ(r, c.out);
  }
  // Margins of the diagram window's own.
  p->SetMargins(30, 30, 30, 30);
  tRect r{-100, -100, 100, 100};
  EXPECT_TRUE(p->ClampToExtent(r));
  EXPECT_EQ(r, (tRect{-30, -30, 100, 100}));
}

TEST(PerspectiveTest, ViewRectFarPastTheExtentComesBack) {
  tRef<tCadPerspective> p = make_perspective();
  p->SetViewRect({20000, 20000, 400, 300});
  EXPECT_EQ(p->GetShownRect(), (tRect{7610, 7710, 400, 300}));
  EXPECT_EQ(p->GetViewRect(), p->ScaleRect(p->GetShownRect()));
}

const ZoomLevel kLevels[] = {{25, 100, 25, 100},  {50, 100, 50, 100},   {70, 100, 70, 100},
                             {80, 100, 80, 100},  {100, 100, 100, 100}, {150, 100, 150, 100},
                             {200, 100, 200, 100}};

TEST(PerspectiveTest, ZoomLevelChoice) {
  tRef<tCadPerspective> p = make_perspective({1000, 1000, 400, 300});
  p->SetZoomTable(kLevels, 7, -1);  // outside: the level nearest 1/1
  EXPECT_EQ(p->GetZoomIndex(), 4);
  p->SetZoomX(3, 4);  // 70%: 1.0714, 80%: 1.0667
  EXPECT_EQ(p->GetZoomIndex(), 3);
  p->SetZoomY(60, 100);  // 50% and 70% are 1.2 and 1.1667 away
  EXPECT_EQ(p->GetZoomIndex(), 2);
  p->SetZoomNearest(200, 0);  // a zero denominator counts as 1: 200/1, nearest is 200%
  EXPECT_EQ(p->GetZoomIndex(), 6);

  // Ties keep the earlier level: 1/sqrt(2) is as far from 50% as from 100%... take 75% between
  // two levels at equal ratio distance.
  const ZoomLevel tie[] = {{1, 2, 1, 2}, {2, 1, 2, 1}};
  p->SetZoomTable(tie, 2, 0);
  p->SetZoomX(1, 1);
  EXPECT_EQ(p->GetZoomIndex(), 0);

  p->SetZoomTable(kLevels, 7, 4);
  p->SetZoom(75, 0);  // 75/1 on both axes, above every level: the index stays
  EXPECT_EQ(p->GetScale().xNumerator, 75);
  EXPECT_EQ(p->GetScale().xDenominator, 1);
  EXPECT_EQ(p->GetScale().yNumerator, 75);
  EXPECT_EQ(p->GetZoomIndex(), 4);
  p->ZoomIn();  // steps from the level current before
  EXPECT_EQ(p->GetZoomIndex(), 5);
  EXPECT_EQ(p->GetScale().xNumerator, 150);

  p->SetZoom(0, 100);  // a zero numerator: 1/1
  EXPECT_EQ(p->GetScale().xNumerator, 1);
  EXPECT_EQ(p->GetScale().xDenominator, 1);
  p->SetZoom(3, 4);  // between 70% and 80%: 80% lies nearer
  EXPECT_EQ(p->GetZoomIndex(), 3);
  p->SetZoom(72, 100);  // nearer 70%
  EXPECT_EQ(p->GetZoomIndex(), 2);

  // A table of no levels keeps the built-in one.
  p->SetZoomTable(nullptr, 0, 0);
  EXPECT_EQ(p->GetZoomCount(), 1);
  p->ZoomIn();
  p->ZoomOut();
  EXPECT_EQ(p->GetZoomIndex(), 0);
  EXPECT_EQ(p->GetScale().xNumerator, 1);
}

TEST(PerspectiveTest, ZoomKeepsTheCentre) {
  tRef<tCadPerspective> p = make_perspective({1000, 1000, 400, 300});
  p->SetZoomTable(kLevels, 7, 4);
  const tRect before = p->GetShownRect();
  p->ZoomOut();
  p->ZoomOut();
  p->ZoomOut();  // 50%
  const tRect after = p->GetShownRect();
  EXPECT_EQ(after.width, 2 * before.width);
  EXPECT_EQ(after.height, 2 * before.height);
  EXPECT_NEAR(after.x + after.width / 2, before.x + before.width / 2, 1);
  EXPECT_NEAR(after.y + after.height / 2, before.y + before.height / 2, 1);
  EXPECT_EQ(p->GetViewRect().width, 400);  // the window's size in pixels
}

TEST(PerspectiveTest, ScrollsAndPagesAtHalfScale) {
  tRef<tCadPerspective> p = make_perspective({2000, 2000, 400, 300});
  p->SetZoomTable(kLevels, 7, 1);  // 50%: the shown area is 800 x 600
  p->SetScrollSteps(30, 30, 40, 50);
  const tRect start = p->GetShownRect();
  ASSERT_EQ(start.width, 800);
  struct tStep {
    void (*action)(tCadPerspective&);
    int32_t dx;
    int32_t dy;
  };
  const std::vector<tStep> steps = {
      {[](tCadPerspective& q) { q.ScrollRight(0); }, 30, 0},  // 0: the line step
      {[](tCadPerspective& q) { q.ScrollLeft(10); }, -10, 0},
      {[](tCadPerspective& q) { q.ScrollDown(0); }, 0, 30},
      {[](tCadPerspective& q) { q.StepUp(); }, 0, -50},
      {[](tCadPerspective& q) { q.StepLeft(); }, -40, 0},
      // A page is the window's 300 (400) pixels counted in diagram units, half the shown area.
      {[](tCadPerspective& q) { q.PageDown(); }, 0, 300},
      {[](tCadPerspective& q) { q.PageRight(); }, 400, 0},
  };
  tRect expected = start;
  for (const tStep& step : steps) {
    step.action(*p);
    expected.x += step.dx;
    expected.y += step.dy;
    EXPECT_EQ(p->GetShownRect(), expected);
  }
  p->MoveTo({100, 200});
  EXPECT_EQ(p->GetShownRect(), (tRect{100, 200, 800, 600}));
  p->CenterOn({1000, 1000});
  EXPECT_EQ(p->GetShownRect(), (tRect{600, 700, 800, 600}));
  p->SetRight(2000);
  EXPECT_EQ(p->GetShownRect().x, 1200);
  p->SetBottom(3000);
  EXPECT_EQ(p->GetShownRect().y, 2400);
}

TEST(PerspectiveTest, ClientsAndFollowers) {
  tRef<tCadPerspective> main = make_perspective({1000, 1000, 400, 300});
  tRef<tCadPerspective> follower = make_perspective({0, 0, 200, 100});
  main->SetZoomTable(kLevels, 7, 4);
  follower->SetZoomTable(kLevels, 7, 4);
  tCountingClient mainClient(main.Get());
  tCountingClient followerClient(follower.Get());
  EXPECT_EQ(main->GetClientCount(), 1);
  EXPECT_EQ(main->RefCount(), 2);
  main->AddFollower(follower.Get());
  main->ZoomOut();
  EXPECT_EQ(mainClient.calls, 1);
  EXPECT_EQ(followerClient.calls, 1);  // once, after the follower copied everything
  EXPECT_EQ(follower->GetViewRect(), main->GetViewRect());
  EXPECT_EQ(follower->GetScale().xNumerator, 80);

  main->SetNotify(false);
  main->StepDown();
  EXPECT_EQ(mainClient.calls, 1);
  main->SetNotify(true);

  main->RemoveFollower(follower.Get());
  main->ZoomOut();
  EXPECT_EQ(followerClient.calls, 1);

  // A client leaves on its own; a stranger's removal changes nothing.
  mainClient.Detach();
  EXPECT_EQ(main->GetClientCount(), 0);
  EXPECT_EQ(main->RefCount(), 1);
  main->RemoveClient(&followerClient);
  EXPECT_EQ(follower->GetClientCount(), 1);
  // Moving a client to another perspective leaves the first.
  followerClient.SetPerspective(main.Get());
  EXPECT_EQ(follower->GetClientCount(), 0);
  EXPECT_EQ(main->GetClientCount(), 1);
  EXPECT_EQ(follower->RefCount(), 1);
}

}  // namespace

}  // namespace perspective_test
