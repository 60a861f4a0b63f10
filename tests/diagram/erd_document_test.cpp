// The diagram document as the elements meet it: the layers of the root picture, lookups by key,
// the reader loop of the object block, and the element base's record part.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "foundation/file.h"
#include "graphics/reading_state.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/test_erd.h"
#include "tests/support/temp_folder.h"

namespace erd_document_test {

namespace {

using ErdDocumentTest = DiagramTest;

// The kinds of the root picture, first (bottom) to last (top).
std::vector<int32_t> drawing_order(tErd& diagram) {
  std::vector<int32_t> kinds;
  pGraphic_tCollect* children = diagram.GetRoot().GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index)
    kinds.push_back(static_cast<tErdObj*>(*children->Slot(index))->GetKind());
  return kinds;
}

TEST_F(ErdDocumentTest, ElementsGoIntoTheirLayers) {
  struct Case {
    const char* what;
    std::vector<int32_t> added;
    std::vector<int32_t> order;
  };
  const std::vector<Case> cases = {
      {"a rectangle under an entity", {kErdEntity, kErdRect}, {kErdRect, kErdEntity}},
      {"a text between rectangle and entity",
       {kErdEntity, kErdRect, kErdText},
       {kErdRect, kErdText, kErdEntity}},
      {"lines under boxes, over field rows",
       {kErdField, kErdEntity, kErdRelation},
       {kErdField, kErdRelation, kErdEntity}},
      {"a later entity above the earlier",
       {kErdEntity, kErdOval, kErdDiagram},
       {kErdOval, kErdEntity, kErdDiagram}},
      {"every layer",
       {kErdEntity, kErdSubCategory, kErdRelation, kErdText, kErdRect, kErdPoly, kErdField},
       {kErdRect, kErdPoly, kErdText, kErdField, kErdRelation, kErdSubCategory, kErdEntity}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tTestErd> diagram(new tTestErd);
    int32_t key = 1;
    for (int32_t kind : test.added) {
      if (kind == kErdRelation) continue;  // lines need their boxes: put in by layer alone
      tRef<tErdObj> element(new tPlainElement(kind, key++));
      diagram->InsertInLayer(element.Get(), false);
    }
    for (int32_t kind : test.added) {
      if (kind != kErdRelation) continue;
      tRef<tErdObj> element(new tPlainElement(kind, key++));
      diagram->InsertInLayer(element.Get(), false);
    }
    EXPECT_EQ(drawing_order(*diagram), test.order);
    diagram->Cleanup();
  }
}

TEST_F(ErdDocumentTest, LayerMovesStayInsideTheLayer) {
  tRef<tTestErd> diagram(new tTestErd);
  tRef<tErdObj> rect(new tPlainElement(kErdRect, 0));
  tRef<tErdObj> oval(new tPlainElement(kErdOval, 0));
  tRef<tErdObj> line(new tPlainElement(kErdPoly, 0));
  tRef<tErdObj> entity(new tPlainElement(kErdEntity, 65537));
  for (tErdObj* element : {rect.Get(), oval.Get(), line.Get(), entity.Get()})
    diagram->InsertInLayer(element, false);
  ASSERT_EQ(drawing_order(*diagram), (std::vector<int32_t>{kErdRect, kErdOval, kErdPoly, kErdEntity}));

  diagram->SendToBack(oval.Get(), false);  // under the rectangle, still under the polyline
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{kErdOval, kErdRect, kErdPoly, kErdEntity}));
  diagram->BringToFront(oval.Get(), false);  // over the rectangle, still under the polyline
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{kErdRect, kErdOval, kErdPoly, kErdEntity}));
  // The only member of the top layer stays on top and in the picture.
  diagram->SendToBack(entity.Get(), false);
  EXPECT_EQ(drawing_order(*diagram), (std::vector<int32_t>{kErdRect, kErdOval, kErdPoly, kErdEntity}));
  // An element outside the picture is left alone.
  tRef<tErdObj> stranger(new tPlainElement(kErdRect, 0));
  diagram->BringToFront(stranger.Get(), false);
  EXPECT_EQ(diagram->GetRoot().GetCount(), 4);
  EXPECT_EQ(diagram->FindObject(65537), entity.Get());
  EXPECT_EQ(diagram->FindObject(65538), nullptr);
  diagram->Cleanup();
}

// The object block: display values, a 16-bit count, then kind and record per object.
void write_block(tFile& file, const std::vector<tErdObj*>& objects, int16_t count, int32_t boxFlags = 0) {
  for (int32_t value : {boxFlags, 2, 0, 4}) file.WriteLong(value);
  file.WriteShort(count);
  for (tErdObj* object : objects) object->Write(file);
}

TEST_F(ErdDocumentTest, ReaderMakesAddsAndStopsAtTheFirstFailure) {
  struct Case {
    const char* what;
    std::vector<int32_t> kinds;  // written
    int16_t count;
    bool ok;
    int32_t added;
  };
  const std::vector<Case> cases = {
      {"all read", {kErdRect, kErdText}, 2, true, 2},
      {"a kind without an element class", {kErdRect, kErdOval, kErdText}, 3, false, 1},
      {"the record ends early", {kErdRect}, 2, false, 1},
      {"nothing", {}, 0, true, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tTempFolder folder;
    const std::string path = folder / "objects.bin";
    {
      tFile file(path.c_str());
      ASSERT_TRUE(file.Create());
      std::vector<tRef<tErdObj>> held;
      std::vector<tErdObj*> objects;
      for (int32_t kind : test.kinds) {
        held.emplace_back(new tPlainElement(kind, 7, {30, 40}));
        objects.push_back(held.back().Get());
      }
      write_block(file, objects, test.count);
      file.Close();
    }
    tRef<tTestErd> diagram(new tTestErd);
    for (int32_t kind : {kErdRect, kErdText})
      diagram->creators[kind] = [kind] { return new tPlainElement(kind); };
    tFile file(path.c_str());
    ASSERT_TRUE(file.Open(tFile::kRead));
    diagram->SetModified(true);
    EXPECT_EQ(diagram->ReadObjects(file), test.ok);
    EXPECT_EQ(diagram->GetRoot().GetCount(), test.added);
    if (test.ok) {
      EXPECT_FALSE(diagram->IsModified());
      EXPECT_EQ(diagram->GetBoxFlags(), 10);       // 0 is read as 10
      EXPECT_EQ(diagram->GetRelationFlags(), 20);  // and 0 as 20
    }
    if (test.added > 0) {
      auto* first = static_cast<tErdObj*>(*diagram->GetRoot().GetChildren()->Slot(1));
      EXPECT_EQ(first->GetOwner(), diagram.Get());
      EXPECT_EQ(first->GetKeyValue(), 7);
      EXPECT_EQ(first->GetPosition(), (tLocation{30, 40}));
    }
    diagram->Cleanup();
  }
}

TEST_F(ErdDocumentTest, ElementRecordKeepsTheRawKey) {
  for (const int32_t key : {0, -1, 65543, static_cast<int32_t>(0x80010002)}) {
    SCOPED_TRACE(key);
    tTempFolder folder;
    const std::string path = folder / "element.bin";
    {
      tRef<tErdObj> element(new tPlainElement(kErdEntity, key, {-5, 70000}));
      element->SetFlags(0x45A);
      tFile file(path.c_str());
      ASSERT_TRUE(file.Create());
      ASSERT_TRUE(element->Write(file));
      file.Close();
    }
    tFile file(path.c_str());
    ASSERT_TRUE(file.Open(tFile::kRead));
    int32_t kind = 0;
    ASSERT_TRUE(file.ReadLong(kind));
    EXPECT_EQ(kind, kErdEntity);
    tRef<tErdObj> read(new tPlainElement(kErdEntity));
    ASSERT_TRUE(read->Read(file));
    EXPECT_EQ(read->GetKeyValue(), key);
    if (key == -1) {
      EXPECT_EQ(read->GetKey().GetKind(), 0);  // why the raw value is what is kept
    }
    EXPECT_EQ(read->GetPosition(), (tLocation{-5, 70000}));
    EXPECT_EQ(read->GetFlags(), 0x45Au);
    EXPECT_EQ(read->GetObjectState(), kNormal);
    // A record cut inside the key fails.
    tRef<tErdObj> past(new tPlainElement(kErdEntity));
    EXPECT_FALSE(past->Read(file));
  }
}

TEST_F(ErdDocumentTest, OldFormatElementRecordHasSixteenBitPositions) {
  tTempFolder folder;
  const std::string path = folder / "old.bin";
  {
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    file.WriteShort(-10);
    file.WriteShort(25);
    file.WriteULong(2);
    file.WriteShort(1);
    file.WriteLong(65538);
    file.Close();
  }
  tFile file(path.c_str());
  ASSERT_TRUE(file.Open(tFile::kRead));
  set_display_reading_state("1.00", true);
  tRef<tErdObj> read(new tPlainElement(kErdEntity));
  const bool ok = read->Read(file);
  clear_display_reading_state();
  ASSERT_TRUE(ok);
  EXPECT_EQ(read->GetPosition(), (tLocation{-10, 25}));
  EXPECT_EQ(read->GetKeyValue(), 65538);
}

}  // namespace

}  // namespace erd_document_test
