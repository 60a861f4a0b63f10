#pragma once
// The graph of a diagram: which boxes (vertices) are joined by which lines (edges), apart from
// where they are drawn. Diagram objects are held only as opaque counted references.

#include <cstdint>
#include <unordered_map>

#include "foundation/class_x.h"
#include "foundation/collect.h"

class tEdge;
class tVertex;

using pVertex_tCollect = tCollectOf<tVertex>;
using pEdge_tCollect = tCollectOf<tEdge>;
using tVertexIter = tCollIterOf<tVertex>;
using tEdgeIter = tCollIterOf<tEdge>;

// One box of the diagram. Owner: the graph's vertex list and the box that keeps it. Invariant:
// its edge list holds exactly the edges with an end here, a loop once.
class tVertex : public tClassX {
 public:
  static constexpr int32_t kClassId = 1040003;

  explicit tVertex(tClassX* object);
  tVertex(const tVertex&) = delete;
  tVertex& operator=(const tVertex&) = delete;
  ~tVertex() override;
  int32_t ClassId() const override { return kClassId; }

  pEdge_tCollect* GetEdges() const { return edges_; }
  tClassX* GetObject() const { return object_; }

 private:
  pEdge_tCollect* edges_;  // counted
  tClassX* object_;        // counted, may be null
};

// One line of the diagram between the vertices of its two boxes. Owner: the graph's edge list
// and the edge lists of its ends. An edge and its ends hold each other: the cycle is broken by
// Disconnect, never by a release alone.
class tEdge : public tClassX {
 public:
  static constexpr int32_t kClassId = 1040002;

  tEdge() = default;
  tEdge(const tEdge&) = delete;
  tEdge& operator=(const tEdge&) = delete;
  ~tEdge() override;
  int32_t ClassId() const override { return kClassId; }

  void Init(tVertex* from, tVertex* to, tClassX* object);
  void SetData(tClassX* object);
  // Holds the vertex as this end and joins its edge list (once for a loop).
  void SetFrom(tVertex* vertex);
  void SetTo(tVertex* vertex);
  void DisconnectFrom();
  void DisconnectTo();
  void Disconnect();

  tVertex* GetFrom() const { return from_; }
  tVertex* GetTo() const { return to_; }
  tClassX* GetObject() const { return object_; }

 private:
  void Unlink(tVertex*& end, tVertex*& other);  // no hold: also run by the destructor

  tVertex* from_ = nullptr;  // counted
  tVertex* to_ = nullptr;    // counted
  tClassX* object_ = nullptr;
};

// Owner: the diagram document. Destroying it disconnects every vertex first, so that every edge
// and vertex nothing else holds goes with it.
class tGraph : public tClassX {
 public:
  static constexpr int32_t kClassId = 1040001;

  tGraph();
  tGraph(const tGraph&) = delete;
  tGraph& operator=(const tGraph&) = delete;
  ~tGraph() override;
  int32_t ClassId() const override { return kClassId; }

  int32_t AddVertex(tClassX* object);  // the new number of vertices
  void RemoveVertex(tVertex* vertex);  // its edges stay, with that end empty
  // An edge between the vertices of the two objects (none for an object without a vertex).
  void AddEdge(tClassX* object, tClassX* first, tClassX* second);
  void RemoveEdge(tEdge* edge);
  void RemoveEdgeOf(tClassX* object);
  tVertex* FindVertex(const tClassX* object) const;
  tEdge* FindEdge(const tClassX* object) const;
  void DisconnectVertex(tVertex* vertex);

  pVertex_tCollect* GetVertices() const { return vertices_; }
  pEdge_tCollect* GetEdges() const { return edges_; }
  // The members of the vertex and edge lists visited by searches of them since the program
  // started (adding and finding visit none; removing searches the list for its member); for
  // tests of their cost.
  static int64_t ListVisits() { return listVisits_; }

 private:
  pVertex_tCollect* vertices_;  // counted
  pEdge_tCollect* edges_;       // counted
  // The first vertex and edge of each object in list order, so that finding one is a lookup.
  std::unordered_map<const tClassX*, tVertex*> vertexOf_;
  std::unordered_map<const tClassX*, tEdge*> edgeOf_;
  // How many vertices and edges each object has, so that a removal looks for another only
  // when there is one.
  std::unordered_map<const tClassX*, int32_t> vertexCount_;
  std::unordered_map<const tClassX*, int32_t> edgeCount_;
  static inline int64_t listVisits_ = 0;
};
