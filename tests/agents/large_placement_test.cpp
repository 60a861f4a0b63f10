// A model of 500 entities in a chain (entity n the parent of entity n + 1) placed by the agent on
// a new diagram, the way the program fills a diagram, then saved and read back: placing every box
// and line and reading the display file find each box, line end and place by lookup, never by a
// walk of the diagram or a search of its graph per object. Counted, not timed: the walks of the
// root picture and the members the graph's lists were searched for.

#include <gtest/gtest.h>

#include <cstdint>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/graph.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/large_model.h"

namespace large_placement_test {

namespace {

constexpr int32_t kEntities = 500;
// Far below one per object: a search per box or line would pass it by hundreds.
constexpr int64_t kFewWalks = 12;

class LargePlacementTest : public agent_test::tAgentModelTest {
 protected:
  static int32_t Count(tErd& diagram, int32_t kind) {
    int32_t count = 0;
    pGraphic_tCollect* children = diagram.GetRoot().GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* element = dynamic_cast<tErdObj*>(*children->Slot(index));
      if (element != nullptr && element->GetKind() == kind) ++count;
    }
    return count;
  }
  // Every line joins entity n to entity n + 1, and the graph knows both ends.
  static void ExpectChain(tErd& diagram) {
    EXPECT_EQ(Count(diagram, kErdEntity), kEntities);
    EXPECT_EQ(Count(diagram, kErdRelation), kEntities - 1);
    EXPECT_EQ(diagram.GetGraph().GetVertices()->Count(), kEntities);
    EXPECT_EQ(diagram.GetGraph().GetEdges()->Count(), kEntities - 1);
    for (int32_t number : {1, 2, kEntities / 2, kEntities - 1}) {
      SCOPED_TRACE(number);
      auto* parent =
          dynamic_cast<tErdVertex*>(diagram.FindObject(tObjKey(tObjKey::kEntity, number).GetValue()));
      auto* child =
          dynamic_cast<tErdVertex*>(diagram.FindObject(tObjKey(tObjKey::kEntity, number + 1).GetValue()));
      ASSERT_NE(parent, nullptr);
      ASSERT_NE(child, nullptr);
      tErdRelation* line =
          diagram.FindRelation(tObjKey(tObjKey::kRelation, number).GetValue(), parent, child);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(diagram.GetGraph().FindVertex(parent), parent->GetVertex());
      EXPECT_NE(diagram.GetGraph().FindEdge(line), nullptr);
    }
  }
};

TEST_F(LargePlacementTest, PlacingAndReadingEveryEntityFindPlacesAndEndsWithoutSearchingPerObject) {
  const std::string folder = ModelFolder("Chain");
  ASSERT_EQ(large_model::make("Chain", folder.c_str(), kEntities, 3), nullptr);
  tRef<large_model::tQuietAgent> placer(new large_model::tQuietAgent);
  ASSERT_TRUE(placer->Open("Chain", folder.c_str(), tDataModel::kOpenWritable, false));

  // Placing: the agent's own placement of every entity and line on a new diagram.
  tErd* placed = placer->NewDiagram("Placed");
  ASSERT_NE(placed, nullptr);
  const int64_t walksBefore = tErdCad::RootWalks();
  const int64_t visitsBefore = tGraph::ListVisits();
  large_model::place_all(*placer, placed, kEntities);
  EXPECT_LE(tErdCad::RootWalks() - walksBefore, kFewWalks) << "each box and line went to its layer";
  EXPECT_LE(tGraph::ListVisits() - visitsBefore, kFewWalks) << "each line found its ends by lookup";
  ExpectChain(*placed);
  // Placing them again adds nothing, and finds each one placed by lookup too.
  const int64_t againBefore = tErdCad::RootWalks();
  large_model::place_all(*placer, placed, kEntities);
  EXPECT_LE(tErdCad::RootWalks() - againBefore, kFewWalks);
  ExpectChain(*placed);
  ASSERT_TRUE(placer->SaveDiagrams(true));
  placer->Close();
  placer->Cleanup();

  // Reading: the model's main diagram (placed by the maker) and the placed one, from their files.
  tRef<large_model::tQuietAgent> reader(new large_model::tQuietAgent);
  const int64_t readBefore = tErdCad::RootWalks();
  const int64_t readVisitsBefore = tGraph::ListVisits();
  ASSERT_TRUE(reader->Open("Chain", folder.c_str(), tDataModel::kOpenWritable, false));
  tErd* read = reader->OpenDiagram("Placed", tString());
  ASSERT_NE(read, nullptr);
  EXPECT_LE(tErdCad::RootWalks() - readBefore, 2 * kFewWalks) << "each line end was found by its key";
  EXPECT_LE(tGraph::ListVisits() - readVisitsBefore, 2 * kFewWalks);
  ExpectChain(*read);
  tErd* mainDiagram = reader->FindDiagram(large_model::kMainDiagram);
  ASSERT_NE(mainDiagram, nullptr) << "the main diagram opens with the model";
  ExpectChain(*mainDiagram);
  reader->Close();
  reader->Cleanup();
}

}  // namespace

}  // namespace large_placement_test
