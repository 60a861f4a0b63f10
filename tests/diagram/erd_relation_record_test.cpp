// The display-file record of relationship lines and sub-category symbols: written, read and
// written again byte for byte; records of older versions made in code; boxes resolved by key,
// symbols through their super-type; every cut of a record fails.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "diagram/elements/erd_sub_category.h"
#include "foundation/file.h"
#include "graphics/polyline.h"
#include "graphics/reading_state.h"
#include "gui/pen.h"
#include "tests/diagram/relation_test_support.h"
#include "tests/support/temp_folder.h"

namespace erd_relation_record_test {

namespace {

std::vector<char> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RelationRecordTest : public RelationTest {
 protected:
  void SetUp() override {
    RelationTest::SetUp();
    diagram->creators[kErdRelation] = [] { return new tErdRelation; };
    diagram->creators[kErdSubCategory] = [] { return new tErdSubCategory; };
    a = AddBox(65537, {100, 100, 40, 30});
    b = AddBox(65538, {300, 300, 40, 30});
  }
  void TearDown() override {
    clear_display_reading_state();
    RelationTest::TearDown();
  }

  bool WriteTo(const std::string& path, tErdObj* element) {
    tFile file(path.c_str());
    if (!file.Create()) return false;
    const bool written = element->Write(file);
    file.Close();
    return written;
  }
  // Reads one record (its kind first) into a new element of the kind made by the diagram.
  tRef<tErdObj> ReadFrom(const std::string& path, const char* version, bool oldFormat = false,
                         bool* ok = nullptr) {
    set_display_reading_state(version, oldFormat);
    tFile file(path.c_str());
    EXPECT_TRUE(file.Open(tFile::kRead));
    tRef<tErdObj> element;
    bool read = false;
    int32_t kind = 0;
    if (file.ReadLong(kind)) {
      element.Reset(diagram->CreateObject(kind));
      if (element) {
        element->SetOwner(diagram.Get());
        read = element->Read(file);
      }
    }
    clear_display_reading_state();
    if (ok != nullptr) *ok = read;
    return element;
  }

  tPlainBox* a = nullptr;
  tPlainBox* b = nullptr;
  tTempFolder folder;
};

TEST_F(RelationRecordTest, WrittenReadAndWrittenAgainByteForByte) {
  tErdRelation* line = AddLine(131073, a, b, 0x16);
  tRef<tPen> own(new tPen(RGB(10, 20, 30), PS_DASH, 0));
  line->SetStyle(17, own.Get(), false);
  line->SetRouteMode(tErdRelation::kURoute);
  line->SetSides(tErdRelation::kRight, tErdRelation::kRight);
  line->SetBends(-70000, 12);
  line->SetFractions(0.25f, 0.75f);
  line->SetFollowsBoxColor(false);
  line->SetStyle(17, own.Get(), false);
  const std::string first = folder / "first.bin";
  const std::string second = folder / "second.bin";
  ASSERT_TRUE(WriteTo(first, line));
  bool ok = false;
  tRef<tErdObj> read = ReadFrom(first, "1.36", false, &ok);
  ASSERT_TRUE(ok);
  auto* copy = dynamic_cast<tErdRelation*>(read.Get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetParentEnd(), a);
  EXPECT_EQ(copy->GetChildEnd(), b);
  EXPECT_EQ(copy->GetRouteMode(), tErdRelation::kURoute);
  EXPECT_EQ(copy->GetBendX(), -70000);
  EXPECT_FLOAT_EQ(copy->GetChildFraction(), 0.75f);
  EXPECT_FALSE(copy->GetFollowsBoxColor());
  ASSERT_TRUE(WriteTo(second, copy));
  EXPECT_EQ(bytes_of(first), bytes_of(second));

  // Every cut of the record fails to read.
  const std::vector<char> whole = bytes_of(first);
  for (size_t length = 4; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = folder / "cut.bin";
    std::ofstream(cut, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(length));
    bool cutOk = true;
    ReadFrom(cut, "1.36", false, &cutOk);
    EXPECT_FALSE(cutOk);
  }
}

TEST_F(RelationRecordTest, OwnPenWidthIsNotKept) {
  tErdRelation* line = AddLine(131073, a, b, 0x16);
  tRef<tPen> wide(new tPen(RGB(200, 0, 0), PS_SOLID, 2));
  line->SetStyle(17, wide.Get(), false);
  EXPECT_EQ(line->GetPath()->GetState().GetPen()->GetWidth(), 2);
  const std::string path = folder / "wide.bin";
  ASSERT_TRUE(WriteTo(path, line));
  tRef<tErdObj> read = ReadFrom(path, "1.36");
  auto* copy = dynamic_cast<tErdRelation*>(read.Get());
  ASSERT_NE(copy, nullptr);
  auto* pen = dynamic_cast<tPen*>(copy->GetOwnStyle(17));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->GetColor(), RGB(200, 0, 0));
  EXPECT_EQ(pen->GetWidth(), 0);  // as stored files have always read it
  diagram->AddObject(copy, false);
  EXPECT_EQ(copy->GetPath()->GetState().GetPen()->GetWidth(), 0);
}

// A line record of an older version, field by field.
struct tOldLine {
  bool oldFormat = false;  // "1.00": 16-bit positions and bends
  bool ownPen = false;
  int32_t parentKey = 65537, childKey = 65538;
  int32_t bendX = 0, bendY = 0;
  int16_t lineType = 1;
  bool withLayout = false;  // "1.33"
  int32_t superKey = 0;
  int16_t mode = 0, parentSide = 3, childSide = 2;
  float parentFraction = 0, childFraction = 0;
  bool withHidden = false;  // "1.34"
  bool hidden = false;
};

void write_old_line(const std::string& path, const tOldLine& r) {
  tFile file(path.c_str());
  ASSERT_TRUE(file.Create());
  file.WriteLong(kErdRelation);
  if (r.oldFormat) {
    file.WriteShort(0);
    file.WriteShort(0);
  } else {
    file.WriteLong(0);
    file.WriteLong(0);
  }
  file.WriteULong(0x16);
  file.WriteShort(1);
  file.WriteLong(131073);
  if (r.ownPen) {
    tRef<tPen> pen(new tPen(RGB(1, 2, 3), PS_SOLID, 0));
    write_pen(file, pen.Get());
  } else {
    write_pen(file, nullptr);
  }
  write_pen(file, nullptr);
  file.WriteChar(0);  // no font
  file.WriteLong(r.parentKey);
  file.WriteLong(r.childKey);
  if (r.oldFormat) {
    file.WriteShort(static_cast<int16_t>(r.bendX));
    file.WriteShort(static_cast<int16_t>(r.bendY));
  } else {
    file.WriteLong(r.bendX);
    file.WriteLong(r.bendY);
  }
  file.WriteShort(r.lineType);
  if (r.withLayout) {
    file.WriteLong(r.superKey);
    file.WriteShort(r.mode);
    file.WriteShort(r.parentSide);
    file.WriteShort(r.childSide);
    file.WriteFloat(r.parentFraction);
    file.WriteFloat(r.childFraction);
  }
  if (r.withHidden) file.WriteBool(r.hidden);
  file.Close();
}

TEST_F(RelationRecordTest, OlderVersionsReadWithTheirDefaults) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    const char* version;
    tOldLine record;
    int32_t mode, parentSide, childSide;
    float parentFraction, childFraction;
    bool hidden, follows;
    int32_t bendX;
  } cases[] = {
      {"1.00", "1.00", {.oldFormat = true, .bendX = -5}, 0, 3, 2, 0, 0, false, true, -5},
      {"1.32 with own pen", "1.32", {.ownPen = true, .bendX = 40}, 0, 3, 2, 0, 0, false, false, 40},
      {"1.33",
       "1.33",
       {.withLayout = true,
        .mode = 2,
        .parentSide = 1,
        .childSide = 2,
        .parentFraction = 0.5f,
        .childFraction = 0.25f},
       2,
       1,
       2,
       0.5f,
       0.25f,
       false,
       true,
       0},
      {"1.33 fractions out of range",
       "1.33",
       {.withLayout = true, .parentFraction = inf, .childFraction = 1e30f},
       0,
       3,
       2,
       0,
       0,
       false,
       true,
       0},
      {"1.33 fraction not a number",
       "1.33",
       {.withLayout = true, .parentFraction = std::nanf(""), .childFraction = -0.5f},
       0,
       3,
       2,
       0,
       0,
       false,
       true,
       0},
      {"1.34 hidden",
       "1.34",
       {.ownPen = true, .withLayout = true, .withHidden = true, .hidden = true},
       0,
       3,
       2,
       0,
       0,
       true,
       false,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "old.bin";
    write_old_line(path, c.record);
    bool ok = false;
    tRef<tErdObj> read = ReadFrom(path, c.version, c.record.oldFormat, &ok);
    ASSERT_TRUE(ok);
    auto* line = dynamic_cast<tErdRelation*>(read.Get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetRouteMode(), c.mode);
    EXPECT_EQ(line->GetParentSide(), c.parentSide);
    EXPECT_EQ(line->GetChildSide(), c.childSide);
    EXPECT_FLOAT_EQ(line->GetParentFraction(), c.parentFraction);
    EXPECT_FLOAT_EQ(line->GetChildFraction(), c.childFraction);
    EXPECT_EQ(line->IsHidden(), c.hidden);
    EXPECT_EQ(line->GetFollowsBoxColor(), c.follows);
    EXPECT_EQ(line->GetBendX(), c.bendX);
    EXPECT_EQ(line->GetLineType(), 1);
    EXPECT_EQ(line->GetParentEnd(), a);
    EXPECT_EQ(line->GetChildEnd(), b);
    // Added and routed, a fraction read as 0 leaves its end automatic and on its box.
    ASSERT_TRUE(diagram->AddObject(line, false));
    if (!c.hidden) {
      EXPECT_TRUE(is_orthogonal_on_frames(*line));
    }
    diagram->RemoveObject(line);
  }
}

TEST_F(RelationRecordTest, EndsResolveThroughTheSymbolOfTheSuperType) {
  tRef<tErdSubCategory> symbol(new tErdSubCategory(196609, a, b, 2, kNormal));
  ASSERT_TRUE(diagram->AddObject(symbol.Get(), false));
  // Another symbol with the same key under another box must not be taken.
  tPlainBox* other = AddBox(65539, {600, 100, 40, 30});
  tRef<tErdSubCategory> stranger(new tErdSubCategory(196609, other, b, 2, kNormal));
  ASSERT_TRUE(diagram->AddObject(stranger.Get(), false));

  const std::string path = folder / "sub.bin";
  tOldLine fromSymbol{.parentKey = 196609, .childKey = 65538, .withLayout = true, .superKey = 65537};
  write_old_line(path, fromSymbol);
  tRef<tErdObj> read = ReadFrom(path, "1.33");
  auto* line = dynamic_cast<tErdRelation*>(read.Get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetParentEnd(), symbol.Get());
  EXPECT_EQ(line->GetChildEnd(), b);

  tOldLine toSymbol{.parentKey = 65537, .childKey = 196609, .withLayout = true};
  write_old_line(path, toSymbol);
  read = ReadFrom(path, "1.33");
  line = dynamic_cast<tErdRelation*>(read.Get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetParentEnd(), a);
  EXPECT_EQ(line->GetChildEnd(), symbol.Get());

  // A key the diagram does not hold leaves the box null: never shown.
  tOldLine missing{.childKey = 65599};
  write_old_line(path, missing);
  read = ReadFrom(path, "1.32");
  line = dynamic_cast<tErdRelation*>(read.Get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetChildEnd(), nullptr);
  EXPECT_FALSE(line->ShouldShow());
}

TEST_F(RelationRecordTest, SymbolRecordRoundTripAndOlderVersions) {
  tRef<tErdSubCategory> symbol(new tErdSubCategory(196609, a, b, 2, kNormal));
  ASSERT_TRUE(diagram->AddObject(symbol.Get(), false));
  symbol->SetHidden(true);
  const std::string first = folder / "symbol.bin";
  const std::string second = folder / "symbol2.bin";
  ASSERT_TRUE(WriteTo(first, symbol.Get()));
  bool ok = false;
  tRef<tErdObj> read = ReadFrom(first, "1.36", false, &ok);
  ASSERT_TRUE(ok);
  auto* copy = dynamic_cast<tErdSubCategory*>(read.Get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetSuperTypeBox(), a);
  EXPECT_EQ(copy->GetSubTypeBox(), b);
  EXPECT_TRUE(copy->IsHidden());
  EXPECT_EQ(copy->GetPosition(), symbol->GetPosition());  // the reader does not place it
  ASSERT_TRUE(WriteTo(second, copy));
  EXPECT_EQ(bytes_of(first), bytes_of(second));

  // "1.33" has no hidden flag: the record ends before it and reads as shown.
  const std::vector<char> whole = bytes_of(first);
  const std::string older = folder / "older.bin";
  std::ofstream(older, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size() - 2));
  read = ReadFrom(older, "1.33", false, &ok);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(read->IsHidden());
  for (size_t length = 4; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = folder / "cut.bin";
    std::ofstream(cut, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(length));
    bool cutOk = true;
    ReadFrom(cut, "1.36", false, &cutOk);
    EXPECT_FALSE(cutOk);
  }
}

TEST_F(RelationRecordTest, DocumentMakesRealLinesAndSymbolsThatHideThroughTheElement) {
  // What the diagram adds of its own (shared lines, embedded-diagram lines) is the real element,
  // joined to the boxes it was given and new (the caller takes the first reference).
  tRef<tErdVertex> symbol(diagram->tErdCad::NewSubCategorySymbol(196609, a, b, 2));
  auto* realSymbol = dynamic_cast<tErdSubCategory*>(symbol.Get());
  ASSERT_NE(realSymbol, nullptr);
  EXPECT_EQ(symbol->RefCount(), 1);
  EXPECT_EQ(symbol->GetKeyValue(), 196609);
  EXPECT_EQ(realSymbol->GetSuperTypeBox(), a);
  EXPECT_EQ(realSymbol->GetSubTypeBox(), b);
  EXPECT_EQ(symbol->GetFirstEnd(), a);
  ASSERT_TRUE(diagram->AddObject(symbol.Get(), false));

  tRef<tErdRelation> line(diagram->tErdCad::NewRelationLine(65540, a, b, tErdRelation::kShowTitle));
  ASSERT_NE(line.Get(), nullptr);
  EXPECT_EQ(line->RefCount(), 1);
  EXPECT_EQ(line->GetKind(), kErdRelation);
  EXPECT_EQ(line->GetKeyValue(), 65540);
  EXPECT_EQ(line->GetParentEnd(), a);
  EXPECT_EQ(line->GetChildEnd(), b);
  EXPECT_EQ(line->GetFlags(), tErdRelation::kShowTitle);
  ASSERT_TRUE(diagram->AddObject(line.Get(), false));
  EXPECT_TRUE(is_orthogonal_on_frames(*line));

  // The diagram hides them through the element interface.
  for (tErdObj* element : {static_cast<tErdObj*>(line.Get()), static_cast<tErdObj*>(symbol.Get())}) {
    SCOPED_TRACE(element->GetKind());
    element->SetHidden(true);
    EXPECT_TRUE(element->IsHidden());
    element->SetHidden(false);
    EXPECT_FALSE(element->IsHidden());
  }
  diagram->RemoveObject(line.Get());
  diagram->RemoveObject(symbol.Get());
}

}  // namespace

}  // namespace erd_relation_record_test
