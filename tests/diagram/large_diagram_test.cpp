// A diagram of 500 boxes in a grid, each joined to the next by a relationship line: its window
// opens, changes display options, zooms and fits with a bounded number of navigator paints (the lines
// straightened on the way repaint once, from the message loop), and adding its objects, writing and reading
// its display file find every place and line end without walking the diagram once per object.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "diagram/document/erd_view.h"
#include "diagram/document/navi_window.h"
#include "diagram/elements/erd_relation.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/scroller.h"
#include "tests/diagram/window_fixture.h"

namespace large_diagram_test {

namespace {

constexpr int32_t kBoxes = 500;
constexpr int32_t kColumns = 25;
// Bounds far below one per object: a walk per object would pass them by hundreds.
constexpr int64_t kFewPaints = 12;
constexpr int64_t kFewWalks = 12;

int32_t entity_key(int32_t number) {
  return tObjKey(tObjKey::kEntity, static_cast<uint16_t>(number)).GetValue();
}

int32_t relation_key(int32_t number) {
  return tObjKey(tObjKey::kRelation, static_cast<uint16_t>(number)).GetValue();
}

// The window tests' document that also reads relationship lines from its display file.
class tLinedDocument : public tDocument {
 public:
  using tDocument::tDocument;
  tErdObj* CreateObject(int32_t kind) override {
    if (kind == kErdRelation) return new tErdRelation();
    return tDocument::CreateObject(kind);
  }
};

class LargeDiagramTest : public tErdWindowTest {
 protected:
  // Boxes in rows of 25, a line from each box to the next; the lines of a row run straight
  // across, those to the next row start a Z.
  void Fill(tErd& diagram) {
    std::vector<tErdVertex*> boxes;
    for (int32_t number = 1; number <= kBoxes; ++number) {
      auto* box = new tFlagBox(entity_key(number), {40 + 140 * ((number - 1) % kColumns),
                                                    40 + 120 * ((number - 1) / kColumns) + (number % 3) * 7});
      diagram.AddObject(box, false);
      boxes.push_back(box);
    }
    for (int32_t number = 1; number < kBoxes; ++number) {
      tRef<tErdRelation> line(new tErdRelation(relation_key(number), boxes[static_cast<size_t>(number - 1)],
                                               boxes[static_cast<size_t>(number)], 0x10, kNormal));
      diagram.AddObject(line.Get(), false);
    }
  }
  static int32_t Count(tErd& diagram, int32_t kind) {
    int32_t count = 0;
    pGraphic_tCollect* children = diagram.GetRoot().GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* element = dynamic_cast<tErdObj*>(*children->Slot(index));
      if (element != nullptr && element->GetKind() == kind) ++count;
    }
    return count;
  }
};

TEST_F(LargeDiagramTest, OptionsAndZoomsPaintTheNavigatorAFewTimesNotOncePerLine) {
  Fill(*document_);
  // Opening the window and showing its navigator paint the navigator a few times, not once per
  // line laid out on the way.
  const int64_t beforeOpen = tScroller::PaintCount();
  tErdView* window = Open();
  window->GetNaviWindow()->FocusNextChild(nullptr);  // the navigator instead of the zoom view
  ASSERT_FALSE(window->GetNavigatorView()->IsHidden());
  pump();
  ASSERT_GT(tScroller::PaintCount() - beforeOpen, 0) << "the navigator was painted";
  EXPECT_LE(tScroller::PaintCount() - beforeOpen, kFewPaints);

  // A window that becomes active sets the display options it shows: the same ones move no line
  // and repaint nothing; other ones straighten the lines and repaint once.
  const int64_t beforeSame = tScroller::PaintCount();
  document_->SetDisplayOption(kErdRelation, document_->GetRelationFlags());
  document_->SetDisplayOption(kErdEntity, document_->GetBoxFlags());
  pump();
  EXPECT_EQ(tScroller::PaintCount() - beforeSame, 0);
  const int32_t flags = document_->GetRelationFlags();
  for (const int32_t changed : {flags ^ 0x10, flags}) {
    const int64_t before = tScroller::PaintCount();
    document_->SetDisplayOption(kErdRelation, changed);
    pump();
    EXPECT_LE(tScroller::PaintCount() - before, kFewPaints) << changed;
  }

  for (const int32_t percent : {150, 50, 100}) {
    SCOPED_TRACE(percent);
    const int64_t before = tScroller::PaintCount();
    window->SetZoom(percent);
    pump();
    EXPECT_EQ(window->GetZoom(), percent);
    EXPECT_LE(tScroller::PaintCount() - before, kFewPaints);
  }
  const int64_t beforeFit = tScroller::PaintCount();
  window->FitToWindow();
  pump();
  EXPECT_LE(tScroller::PaintCount() - beforeFit, kFewPaints);

  // The fitted window shows boxes: its grab is not blank, and the navigator frame is drawn.
  const std::string path = grab_path("large_diagram_fitted");
  ASSERT_TRUE(win32_grab_window(window->GetHandle(), path.c_str()));
  const QImage grabbed(QString::fromStdString(path));
  ASSERT_FALSE(grabbed.isNull());
  int32_t dark = 0;
  for (int y = 0; y < grabbed.height(); ++y)
    for (int x = 0; x < grabbed.width(); ++x)
      if (qGray(grabbed.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 2000) << "box outlines and lines in view";
}

// A zoom step and a fit build each box's picture once: a fit that finds its scale in one round
// centres the diagram with the pictures it built for that scale, and a fit of a window already
// fitted builds them once for its centring.
TEST_F(LargeDiagramTest, AZoomOrAFitBuildsEachBoxPictureOnce) {
  Fill(*document_);
  tErdView* window = Open();
  SetFocus(window->GetCanvas()->GetHandle());  // the zoom keys belong to the tree while it has the focus
  window->SetZoom(100);
  pump();
  struct tCase {
    const char* name;
    void (*act)(tErdView&);
    bool fitted;
  };
  const tCase cases[] = {
      {"a zoom step out", [](tErdView& shown) { shown.ZoomOut(); }, false},
      {"a fit from 95 %", [](tErdView& shown) { shown.FitToWindow(); }, true},
      {"a fit of the fitted window", [](tErdView& shown) { shown.FitToWindow(); }, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZoomLevel before = window->GetPerspective()->GetScale();
    const int64_t builds = tErdCad::PictureBuilds();
    c.act(*window);
    pump();
    EXPECT_EQ(tErdCad::PictureBuilds() - builds, kBoxes);
    if (!c.fitted) {
      EXPECT_NE(window->GetPerspective()->GetScale().xNumerator, before.xNumerator);
      continue;
    }
    // Fitted: the used area fits the window, filling it on one axis.
    tRect used;
    ASSERT_TRUE(document_->GetUsedArea(used));
    const tRect visible = window->GetPerspective()->GetShownRect();
    EXPECT_LE(used.width, visible.width);
    EXPECT_LE(used.height, visible.height);
    EXPECT_TRUE(visible.width - used.width <= visible.width / 10 ||
                visible.height - used.height <= visible.height / 10);
  }
}

TEST_F(LargeDiagramTest, PlacingWritingAndReadingFindPlacesAndEndsWithoutWalkingPerObject) {
  tRef<tLinedDocument> source(new tLinedDocument(nullptr, "DIAG900"));
  const int64_t beforeFill = tErdCad::RootWalks();
  Fill(*source);
  EXPECT_LE(tErdCad::RootWalks() - beforeFill, kFewWalks) << "each object went to its layer";
  ASSERT_EQ(Count(*source, kErdEntity), kBoxes);
  ASSERT_EQ(Count(*source, kErdRelation), kBoxes - 1);
  // The lines lie under the boxes, in the layer order.
  pGraphic_tCollect* children = source->GetRoot().GetChildren();
  int32_t lastLevel = 99;
  for (int32_t index = 1; index <= children->Count(); ++index) {
    const int32_t level = tErdCad::LayerOf(dynamic_cast<tErdObj*>(*children->Slot(index))->GetKind());
    EXPECT_LE(level, lastLevel) << "at " << index;
    lastLevel = level;
  }
  ASSERT_TRUE(source->SaveDisplay(tString(temp_.Path().c_str())));

  tRef<tLinedDocument> back(new tLinedDocument(nullptr, "DIAG900"));
  const int64_t beforeRead = tErdCad::RootWalks();
  ASSERT_TRUE(back->LoadDisplay(tString(temp_.Path().c_str()), tString(), tString()));
  EXPECT_LE(tErdCad::RootWalks() - beforeRead, kFewWalks) << "each line end was found by its key";
  EXPECT_EQ(Count(*back, kErdEntity), kBoxes);
  EXPECT_EQ(Count(*back, kErdRelation), kBoxes - 1);
  // Every line joins the boxes it joined when written, and the graph knows both ends.
  for (int32_t number = 1; number < kBoxes; ++number) {
    auto* parent = dynamic_cast<tErdVertex*>(back->FindObject(entity_key(number)));
    auto* child = dynamic_cast<tErdVertex*>(back->FindObject(entity_key(number + 1)));
    ASSERT_NE(parent, nullptr) << number;
    ASSERT_NE(child, nullptr) << number;
    tErdRelation* line = back->FindRelation(relation_key(number), parent, child);
    ASSERT_NE(line, nullptr) << number;
    EXPECT_EQ(back->GetGraph().FindVertex(parent), parent->GetVertex());
    EXPECT_NE(back->GetGraph().FindEdge(line), nullptr);
    EXPECT_EQ(back->FindRelation(relation_key(number), child, parent), nullptr) << "ends matter";
  }
  EXPECT_EQ(back->FindObject(entity_key(kBoxes + 1)), nullptr);

  // A removed box is no longer found; one brought to the front is found again, in its layer.
  tErdObj* gone = back->FindObject(entity_key(7));
  back->RemoveObject(gone);
  EXPECT_EQ(back->FindObject(entity_key(7)), nullptr);
  tErdObj* moved = back->FindObject(entity_key(8));
  back->SendToBack(moved, false);
  EXPECT_EQ(back->FindObject(entity_key(8)), moved);
  pGraphic_tCollect* after = back->GetRoot().GetChildren();
  const int32_t at = after->IndexOf(moved);
  ASSERT_GT(at, 1);
  EXPECT_EQ(tErdCad::LayerOf(dynamic_cast<tErdObj*>(*after->Slot(at - 1))->GetKind()),
            tErdCad::LayerOf(kErdRelation))
      << "at the bottom of the boxes, over the lines";
  source->Cleanup();
  back->Cleanup();
  EXPECT_EQ(back->FindObject(entity_key(9)), nullptr) << "nothing is found once the diagram is cleared";
}

}  // namespace

}  // namespace large_diagram_test
