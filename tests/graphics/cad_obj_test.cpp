// The diagram object protocol: position and offset in step, the common record written, reopened
// and read (also from an old-format file), kept display flags, drawing by state, cursor codes.

#include "graphics/cad_obj.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "graphics/reading_state.h"
#include "gui/painter.h"
#include "gui/transformer.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"
#include "tests/support/temp_folder.h"

namespace cad_obj_test {

namespace {

// Records what the protocol asked of it.
class tProbeObject : public tCadObj {
 public:
  using tCadObj::tCadObj;
  int32_t GetKind() override { return 6; }
  uint32_t GetKeptFlags() override { return kept; }
  void UpdateFeedback() override { ++feedbacks; }
  void Relayout() override { ++relayouts; }
  void DrawObject(tPainter&, const tRect*) override { drawn += "object "; }
  void DrawMoveFeedback(tPainter&) override { drawn += "move "; }
  void DrawSizeFeedback(tPainter&, const tRect*) override { drawn += "size "; }
  void DefaultHook45() override {}
  void DrawMarks(tPainter&, const tRect&) override {}
  void InvalidateMarks(tCadBase&) override {}
  void GetMarksBounds(tRect& bounds) override { bounds = GetBox(); }

  uint32_t kept = 0;
  int feedbacks = 0;
  int relayouts = 0;
  std::string drawn;
};

class CadObjTest : public GraphicsTest {};

TEST_F(CadObjTest, PositionAndOffsetMoveTogether) {
  tRef<tProbeObject> object(new tProbeObject({100, 40}, 0, kNormal));
  EXPECT_EQ(object->GetOffset(), (tLocation{100, 40}));
  EXPECT_EQ(object->MoveTo({150, 40}), (tLocation{150, 40}));
  EXPECT_EQ(object->GetOffset(), (tLocation{150, 40}));
  object->MoveTo({100, 40});
  EXPECT_EQ(object->GetOffset(), (tLocation{100, 40}));
  // Built for reading: no offset until the first move.
  tRef<tProbeObject> blank(new tProbeObject);
  EXPECT_EQ(blank->GetState().GetTransformer(), nullptr);
  EXPECT_EQ(blank->GetObjectState(), kNormal);
  EXPECT_EQ(blank->GetActiveHandle(), 8);
  EXPECT_TRUE(blank->IsFirstStep());
}

// Positions from a damaged file lie anywhere in the 32-bit range: the move between them and the
// offset it makes stay defined, the offset held to the range.
TEST_F(CadObjTest, MovesBetweenExtremePositionsHoldTheOffsetToItsRange) {
  struct tCase {
    tLocation from;
    tLocation to;
    tLocation offset;
  };
  const std::vector<tCase> cases = {
      {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MIN}},
      {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}},
      {{-5, 7}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MIN}},
      {{100, 40}, {-100, -40}, {-100, -40}},
  };
  for (const tCase& c : cases) {
    tRef<tProbeObject> object(new tProbeObject(c.from, 0, kNormal));
    object->MoveTo(c.to);
    EXPECT_EQ(object->GetPosition(), c.to);
    EXPECT_EQ(object->GetOffset(), c.offset)
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
  // Built for reading (no offset yet), then moved from the origin to the far corner and back.
  tRef<tProbeObject> read(new tProbeObject);
  read->MoveTo({INT32_MIN, INT32_MIN});
  EXPECT_EQ(read->GetOffset(), (tLocation{INT32_MIN, INT32_MIN}));
  read->MoveTo({0, 0});
  EXPECT_EQ(read->GetOffset(), (tLocation{0, 0}));
  // An offset already at the edge of the range stays there instead of wrapping round.
  tRef<tProbeObject> edge(new tProbeObject({0, 0}, 0, kNormal));
  edge->GetState().SetTransformer(new tTransformer(INT32_MAX - 5, INT32_MIN + 5));
  edge->MoveTo({10, -10});
  EXPECT_EQ(edge->GetOffset(), (tLocation{INT32_MAX, INT32_MIN}));
}

TEST_F(CadObjTest, RecordWrittenReopenedAndRead) {
  tTempFolder folder;
  const std::string path = folder / "object.bin";
  {
    tRef<tProbeObject> object(new tProbeObject({-300, 70000}, 0x45A, kSelected));
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    EXPECT_TRUE(object->Write(file));
    file.Close();
  }
  tFile file(path.c_str());
  ASSERT_TRUE(file.Open(tFile::kRead));
  int32_t kind = 0;
  ASSERT_TRUE(file.ReadLong(kind));  // the reader takes the kind before it makes the object
  EXPECT_EQ(kind, 6);
  tRef<tProbeObject> read(new tProbeObject);
  ASSERT_TRUE(read->Read(file));
  EXPECT_EQ(read->GetPosition(), (tLocation{-300, 70000}));
  EXPECT_EQ(read->GetOffset(), (tLocation{-300, 70000}));
  EXPECT_EQ(read->GetFlags(), 0x45Au);
  EXPECT_EQ(read->GetObjectState(), kNormal);  // state 2 was written; it comes back 1
  EXPECT_EQ(read->feedbacks, 0);
  // The record ends there; a further read finds nothing.
  tRef<tProbeObject> past(new tProbeObject);
  EXPECT_FALSE(past->Read(file));
}

TEST_F(CadObjTest, OldFormatPositionsAreSixteenBits) {
  tTempFolder folder;
  const std::string path = folder / "old.bin";
  {
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    file.WriteUShort(0xFFF6);  // -10
    file.WriteShort(25);
    file.WriteULong(7);
    file.WriteShort(2);
    file.Close();
  }
  tFile file(path.c_str());
  ASSERT_TRUE(file.Open(tFile::kRead));
  set_display_reading_state("1.00", true);
  tRef<tProbeObject> read(new tProbeObject);
  const bool ok = read->Read(file);
  clear_display_reading_state();
  ASSERT_TRUE(ok);
  EXPECT_EQ(read->GetPosition(), (tLocation{-10, 25}));
  EXPECT_EQ(read->GetFlags(), 7u);
  EXPECT_FALSE(display_old_format());
}

TEST_F(CadObjTest, FlagsKeepTheirKeptBits) {
  struct tCase {
    const char* what;
    uint32_t kept;
    uint32_t before;
    uint32_t set;
    uint32_t after;
    int relayouts;
  };
  const std::vector<tCase> cases = {
      {"the same flags: no relayout", 0, 0x5A, 0x5A, 0x5A, 0},
      {"a kept bit survives", 0x600, 0x45A, 0x5A, 0x45A, 0},
      {"new flags relayout", 0, 0x5A, 0x1, 0x1, 1},
      {"kept and new", 0x600, 0x45A, 0x1, 0x401, 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tRef<tProbeObject> object(new tProbeObject({0, 0}, c.before, kNormal));
    object->kept = c.kept;
    object->SetFlags(c.set);
    EXPECT_EQ(object->GetFlags(), c.after);
    EXPECT_EQ(object->relayouts, c.relayouts);
  }
  tRef<tProbeObject> object(new tProbeObject({0, 0}, 0x1, kNormal));
  object->AddFlags(0x1);
  object->RemoveFlags(0x8);
  EXPECT_EQ(object->relayouts, 0);
  object->AddFlags(0x8);
  object->RemoveFlags(0x1);
  EXPECT_EQ(object->GetFlags(), 0x8u);
  EXPECT_EQ(object->relayouts, 2);
}

TEST_F(CadObjTest, RenderDrawsByState) {
  struct tCase {
    int32_t state;
    const char* drawn;
  };
  for (const tCase& c : std::vector<tCase>{
           {kHidden, ""}, {kNormal, "object "}, {kSelected, "object "}, {kMoving, ""}, {kSizing, "size "}}) {
    SCOPED_TRACE(c.state);
    tRef<tProbeObject> object(new tProbeObject({0, 0}, 0, kNormal));
    object->SetState(c.state);
    EXPECT_EQ(object->feedbacks, 1);
    tSurface surface(10, 10);
    tPainter painter(surface.dc());
    object->Draw(painter);
    object->DrawClipped(painter, {0, 0, 5, 5});
    EXPECT_EQ(object->drawn, std::string(c.drawn) + c.drawn);
  }
}

TEST_F(CadObjTest, HandleCursorCodes) {
  const int32_t codes[] = {1, 3, 7, 5, 4, 8, 6, 2, 0, 0};
  for (int32_t handle = 0; handle < 10; ++handle) EXPECT_EQ(tCadObj::HandleCursorCode(handle), codes[handle]);
  EXPECT_EQ(tCadObj::HandleCursorCode(-1), 0);
  EXPECT_EQ(tCadObj::HandleCursorCode(10), 0);
}

}  // namespace

}  // namespace cad_obj_test
