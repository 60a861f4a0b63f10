#pragma once
// The fixture of the relationship line tests: a diagram double on the shipped style table with
// plain boxes and real lines added as the diagram adds them, and readers of a line's path.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "diagram/elements/erd_relation.h"
#include "graphics/resource_manager.h"
#include "graphics/vert_colors.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/test_erd.h"
#include "tests/support/shipped_styles.h"

inline std::vector<tLocation> path_of(const tErdRelation& line) {
  std::vector<tLocation> points;
  for (int32_t index = 0; index < line.GetPointCount(); ++index) points.push_back(line.GetPoint(index));
  return points;
}

// Every segment is horizontal or vertical, and the ends lie on the frames of their boxes.
inline ::testing::AssertionResult is_orthogonal_on_frames(const tErdRelation& line) {
  const std::vector<tLocation> p = path_of(line);
  if (p.size() < 4) return ::testing::AssertionFailure() << "path of " << p.size() << " points";
  for (size_t index = 1; index < p.size(); ++index) {
    if (p[index].x != p[index - 1].x && p[index].y != p[index - 1].y)
      return ::testing::AssertionFailure() << "segment " << index << " is slanted";
  }
  const auto onFrame = [](tLocation point, const tRect& r) {
    const int32_t right = r.x + r.width - 1, bottom = r.y + r.height - 1;
    const bool onVertical = (point.x == r.x || point.x == right);
    const bool onHorizontal = (point.y == r.y || point.y == bottom);
    return onVertical || onHorizontal;
  };
  if (!onFrame(p.front(), line.GetParentEnd()->GetFrame()))
    return ::testing::AssertionFailure() << "first point off the parent frame";
  if (!onFrame(p.back(), line.GetChildEnd()->GetFrame()))
    return ::testing::AssertionFailure() << "last point off the child frame";
  return ::testing::AssertionSuccess();
}

class RelationTest : public DiagramTest {
 protected:
  void SetUp() override {
    styles.Reset(new tResourceManager(tErdObj::kStyleCount));
    ASSERT_TRUE(fill_shipped_styles(*styles, schemes));
    diagram.Reset(new tTestErd(nullptr, styles.Get()));
  }
  void TearDown() override {
    diagram->Cleanup();
    styles->UnregisterAll();
  }

  tPlainBox* AddBox(int32_t key, tRect frame, int32_t kind = kErdEntity) {
    tRef<tPlainBox> box(new tPlainBox(key, {frame.x, frame.y}, {frame.width, frame.height}, kind));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }
  tErdRelation* AddLine(int32_t key, tErdVertex* parent, tErdVertex* child, uint32_t flags = 0x10) {
    tRef<tErdRelation> line(new tErdRelation(key, parent, child, flags, kNormal));
    EXPECT_TRUE(diagram->AddObject(line.Get(), false));
    return line.Get();
  }

  tVertColorsTable schemes;
  tRef<tResourceManager> styles;
  tRef<tTestErd> diagram;
};
