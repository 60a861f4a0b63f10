// The graph of boxes and lines: loops, removing a vertex with several edges, lookups, and a graph
// destroyed while boxes still hold their vertices.

#include "graphics/graph.h"

#include <gtest/gtest.h>

#include <vector>

namespace graph_test {

namespace {

// A diagram object that counts how many of its kind are alive.
class tTracked : public tClassX {
 public:
  tTracked() { ++alive; }
  ~tTracked() override { --alive; }
  static inline int alive = 0;
};

TEST(GraphTest, LoopIsListedOnceAndDisconnectsCleanly) {
  tRef<tTracked> box(new tTracked);
  tRef<tTracked> line(new tTracked);
  tRef<tGraph> graph(new tGraph);
  EXPECT_EQ(graph->AddVertex(box.Get()), 1);
  tVertex* vertex = graph->FindVertex(box.Get());
  ASSERT_NE(vertex, nullptr);
  graph->AddEdge(line.Get(), box.Get(), box.Get());
  tEdge* loop = graph->FindEdge(line.Get());
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->GetFrom(), vertex);
  EXPECT_EQ(loop->GetTo(), vertex);
  EXPECT_EQ(vertex->GetEdges()->Count(), 1);
  const int32_t vertexHolds = vertex->RefCount();
  loop->Disconnect();
  EXPECT_EQ(loop->GetFrom(), nullptr);
  EXPECT_EQ(loop->GetTo(), nullptr);
  EXPECT_EQ(vertex->GetEdges()->Count(), 0);
  EXPECT_EQ(vertex->RefCount(), vertexHolds - 2);  // both end references given back
  EXPECT_EQ(graph->GetEdges()->Count(), 1);        // still in the graph until removed
  graph->RemoveEdgeOf(line.Get());
  EXPECT_EQ(graph->GetEdges()->Count(), 0);
  graph->RemoveEdgeOf(line.Get());  // nothing left: nothing happens
}

TEST(GraphTest, RemovingAVertexDisconnectsEveryEdge) {
  tRef<tTracked> a(new tTracked), b(new tTracked), c(new tTracked);
  tRef<tTracked> ab(new tTracked), ac(new tTracked), ca(new tTracked), bc(new tTracked);
  tRef<tGraph> graph(new tGraph);
  graph->AddVertex(a.Get());
  graph->AddVertex(b.Get());
  graph->AddVertex(c.Get());
  graph->AddEdge(ab.Get(), a.Get(), b.Get());
  graph->AddEdge(ac.Get(), a.Get(), c.Get());
  graph->AddEdge(ca.Get(), c.Get(), a.Get());
  graph->AddEdge(bc.Get(), b.Get(), c.Get());
  tVertex* va = graph->FindVertex(a.Get());
  tVertex* vb = graph->FindVertex(b.Get());
  tVertex* vc = graph->FindVertex(c.Get());
  EXPECT_EQ(va->GetEdges()->Count(), 3);
  EXPECT_EQ(vb->GetEdges()->Count(), 2);
  EXPECT_EQ(vc->GetEdges()->Count(), 3);

  graph->RemoveVertex(va);
  EXPECT_EQ(graph->FindVertex(a.Get()), nullptr);
  EXPECT_EQ(graph->GetVertices()->Count(), 2);
  EXPECT_EQ(vb->GetEdges()->Count(), 1);  // only b-c is left at b
  EXPECT_EQ(vc->GetEdges()->Count(), 1);
  EXPECT_EQ(graph->GetEdges()->Count(), 4);  // the edges stay, with their ends empty
  EXPECT_EQ(graph->FindEdge(ab.Get())->GetFrom(), nullptr);
  EXPECT_EQ(graph->FindEdge(ab.Get())->GetTo(), nullptr);
  EXPECT_EQ(graph->FindEdge(bc.Get())->GetFrom(), vb);
}

TEST(GraphTest, LookupsAndEdgesWithoutVertices) {
  tRef<tTracked> box(new tTracked), stranger(new tTracked), line(new tTracked);
  tRef<tGraph> graph(new tGraph);
  graph->AddVertex(box.Get());
  graph->AddVertex(box.Get());
  EXPECT_EQ(graph->FindVertex(box.Get()), graph->GetVertices()->At(1));  // the first of two
  EXPECT_EQ(graph->FindVertex(stranger.Get()), nullptr);
  EXPECT_EQ(graph->FindEdge(line.Get()), nullptr);
  graph->AddEdge(line.Get(), stranger.Get(), nullptr);
  tEdge* edge = graph->FindEdge(line.Get());
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->GetFrom(), nullptr);
  EXPECT_EQ(edge->GetTo(), nullptr);
}

// Removing a vertex or edge of an object with a second one finds the second from then on; an
// object's only vertex or edge goes without a search of the rest of the list, so emptying a large
// diagram from the front visits each member once.
TEST(GraphTest, RemovalsFindTheObjectsOtherMemberAndSearchNoFurther) {
  tRef<tTracked> twice(new tTracked), line(new tTracked);
  tRef<tGraph> graph(new tGraph);
  graph->AddVertex(twice.Get());
  std::vector<tRef<tTracked>> boxes;
  for (int count = 0; count < 500; ++count) {
    boxes.emplace_back(new tTracked);
    graph->AddVertex(boxes.back().Get());
    graph->AddEdge(boxes.back().Get(), boxes.back().Get(), twice.Get());
  }
  graph->AddVertex(twice.Get());
  graph->AddEdge(line.Get(), twice.Get(), nullptr);
  graph->AddEdge(line.Get(), nullptr, twice.Get());
  tVertex* second = graph->GetVertices()->At(graph->GetVertices()->Count());
  graph->RemoveVertex(graph->FindVertex(twice.Get()));
  EXPECT_EQ(graph->FindVertex(twice.Get()), second);
  tEdge* secondEdge = graph->GetEdges()->At(graph->GetEdges()->Count());
  graph->RemoveEdge(graph->FindEdge(line.Get()));
  EXPECT_EQ(graph->FindEdge(line.Get()), secondEdge);

  const int64_t before = tGraph::ListVisits();
  for (const tRef<tTracked>& box : boxes) {
    graph->RemoveEdgeOf(box.Get());
    graph->RemoveVertex(graph->FindVertex(box.Get()));
    EXPECT_EQ(graph->FindVertex(box.Get()), nullptr);
  }
  EXPECT_LE(tGraph::ListVisits() - before, 2 * 500) << "one visit per removal";
  EXPECT_EQ(graph->GetVertices()->Count(), 1);
  EXPECT_EQ(graph->FindVertex(twice.Get()), second);
}

TEST(GraphTest, DestroyingTheGraphFreesWhatNothingElseHolds) {
  const int before = tTracked::alive;
  tRef<tVertex> kept;
  {
    tRef<tTracked> a(new tTracked), b(new tTracked), line(new tTracked), loop(new tTracked);
    tRef<tGraph> graph(new tGraph);
    graph->AddVertex(a.Get());
    graph->AddVertex(b.Get());
    graph->AddEdge(line.Get(), a.Get(), b.Get());
    graph->AddEdge(loop.Get(), b.Get(), b.Get());
    kept.Reset(graph->FindVertex(a.Get()));  // a box still holds its vertex
  }
  // The graph, its edges and the other vertex are gone; the kept vertex lives with no edges and
  // still holds its own object.
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetEdges()->Count(), 0);
  EXPECT_EQ(tTracked::alive, before + 1);
  kept.Reset(nullptr);
  EXPECT_EQ(tTracked::alive, before);
}

}  // namespace

}  // namespace graph_test
