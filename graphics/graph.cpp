/*
 * Keeps vertices and edges that each wrap a counted object, and finds them by that object through
 * maps. An edge counts both its ends and stands in their edge lists, so the links run both ways
 * and have to be undone by disconnecting. Vertices are added before the edges that name them,
 * because AddEdge looks its ends up. Several vertices or edges may wrap one object; the maps then
 * give the earliest.
 */
#include "graphics/graph.h"

namespace {

// Replaces a counted reference: nothing for the object already held.
template <class T>
void replace(T*& field, T* object) {
  if (field == object) return;
  // The new object is counted before the old one is released, and the field already holds it by
  // then, so code run by that release sees a finished change.
  if (object != nullptr) object->AddRef();
  T* old = field;
  field = object;
  if (old != nullptr) old->Release();
}

}  // namespace

tVertex::tVertex(tClassX* object) : edges_(new pEdge_tCollect), object_(object) {
  edges_->AddRef();
  if (object_ != nullptr) object_->AddRef();
}

tVertex::~tVertex() {
  if (object_ != nullptr) object_->Release();
  edges_->Release();
}

tEdge::~tEdge() {
  if (object_ != nullptr) object_->Release();
  object_ = nullptr;
  Unlink(from_, to_);
  Unlink(to_, from_);
}

void tEdge::Init(tVertex* from, tVertex* to, tClassX* object) {
  // Meant for a fresh edge, as AddEdge passes it: ends held before are released here, but their
  // lists are not changed.
  replace<tVertex>(from_, nullptr);
  replace<tVertex>(to_, nullptr);
  SetFrom(from);
  SetTo(to);
  replace<tClassX>(object_, nullptr);
  SetData(object);
}

void tEdge::SetData(tClassX* object) {
  replace(object_, object);
}

// A loop joins its vertex's list once, when its first end is set.
void tEdge::SetFrom(tVertex* vertex) {
  if (from_ == vertex) return;
  replace(from_, vertex);
  if (vertex != nullptr && from_ != to_) vertex->GetEdges()->Add(this);
}

void tEdge::SetTo(tVertex* vertex) {
  if (to_ == vertex) return;
  replace(to_, vertex);
  if (vertex != nullptr && from_ != to_) vertex->GetEdges()->Add(this);
}

// Clears one end: of a loop the other end too, then out of the vertex's list and released.
void tEdge::Unlink(tVertex*& end, tVertex*& other) {
  if (end == nullptr) return;
  // A loop holds its vertex twice; this gives back one count, and the other keeps the vertex alive
  // until the end of the method.
  if (end == other) replace<tVertex>(other, nullptr);
  tVertex* vertex = end;
  end = nullptr;
  pEdge_tCollect* list = vertex->GetEdges();
  // Positions start at 1, and 0 means the edge is not in the list.
  const int32_t index = list->IndexOf(this);
  if (index != 0) list->RemoveAt(index);
  vertex->Release();
}

void tEdge::DisconnectFrom() {
  tRef<tEdge> hold(this);  // the end's list may hold the last reference
  Unlink(from_, to_);
}

void tEdge::DisconnectTo() {
  tRef<tEdge> hold(this);
  Unlink(to_, from_);
}

void tEdge::Disconnect() {
  tRef<tEdge> hold(this);
  if (from_ != nullptr) Unlink(from_, to_);
  if (to_ != nullptr) Unlink(to_, from_);
}

tGraph::tGraph() : vertices_(new pVertex_tCollect), edges_(new pEdge_tCollect) {
  vertices_->AddRef();
  edges_->AddRef();
}

tGraph::~tGraph() {
  // Cuts the links between vertices and edges first, since objects that refer to each other would
  // not be freed by releasing the two lists.
  for (int32_t index = 1; index <= vertices_->Count(); ++index) DisconnectVertex(vertices_->At(index));
  edges_->Release();
  vertices_->Release();
}

int32_t tGraph::AddVertex(tClassX* object) {
  auto* vertex = new tVertex(object);
  const int32_t count = vertices_->Add(vertex);
  // The map keeps an entry it already has, so a second vertex of the same object is counted but
  // not found while the first remains.
  vertexOf_.emplace(object, vertex);
  ++vertexCount_[object];
  return count;
}

void tGraph::RemoveVertex(tVertex* vertex) {
  if (vertex == nullptr) return;
  tRef<tVertex> hold(vertex);
  // The edges lose both ends, not just this one, yet stay in the graph's edge list until
  // RemoveEdge takes them out.
  DisconnectVertex(vertex);
  const int32_t index = vertices_->IndexOf(vertex);
  listVisits_ += index != 0 ? index : vertices_->Count();
  if (index == 0) return;
  vertices_->RemoveAt(index);
  const auto counted = vertexCount_.find(vertex->GetObject());
  // With two vertices of one object the count falls from 2 to 1 and a successor has to be looked
  // for; from 1 it falls to 0 and the search is spared.
  const bool others = counted != vertexCount_.end() && --counted->second > 0;
  if (counted != vertexCount_.end() && !others) vertexCount_.erase(counted);
  const auto mapped = vertexOf_.find(vertex->GetObject());
  if (mapped == vertexOf_.end() || mapped->second != vertex) return;
  // Another vertex of the same object, if any, is found from now on.
  vertexOf_.erase(mapped);
  if (!others) return;
  // The mapped vertex was the earliest of its object, so no other stands before it; after the
  // removal the next candidate has moved to this index.
  for (int32_t later = index; later <= vertices_->Count(); ++later) {
    ++listVisits_;
    tVertex* other = vertices_->At(later);
    if (other->GetObject() == vertex->GetObject()) {
      vertexOf_.emplace(other->GetObject(), other);
      break;
    }
  }
}

void tGraph::AddEdge(tClassX* object, tClassX* first, tClassX* second) {
  tEdge* edge = new tEdge;
  edges_->Add(edge);
  ++edgeCount_[object];
  // An object that is null or has no vertex leaves that end open; the edge is kept all the same.
  edge->Init(first != nullptr ? FindVertex(first) : nullptr, second != nullptr ? FindVertex(second) : nullptr,
             object);
  edgeOf_.emplace(object, edge);
}

void tGraph::RemoveEdge(tEdge* edge) {
  if (edge == nullptr) return;
  tRef<tEdge> hold(edge);
  edge->Disconnect();
  const int32_t index = edges_->IndexOf(edge);
  listVisits_ += index != 0 ? index : edges_->Count();
  if (index == 0) return;
  edges_->RemoveAt(index);
  const auto counted = edgeCount_.find(edge->GetObject());
  const bool others = counted != edgeCount_.end() && --counted->second > 0;
  if (counted != edgeCount_.end() && !others) edgeCount_.erase(counted);
  const auto mapped = edgeOf_.find(edge->GetObject());
  if (mapped == edgeOf_.end() || mapped->second != edge) return;
  edgeOf_.erase(mapped);
  if (!others) return;
  for (int32_t later = index; later <= edges_->Count(); ++later) {
    ++listVisits_;
    tEdge* other = edges_->At(later);
    if (other->GetObject() == edge->GetObject()) {
      edgeOf_.emplace(other->GetObject(), other);
      break;
    }
  }
}

void tGraph::RemoveEdgeOf(tClassX* object) {
  // Takes out one edge, the one the map gives; others of the same object remain.
  if (tEdge* edge = FindEdge(object)) RemoveEdge(edge);
}

tVertex* tGraph::FindVertex(const tClassX* object) const {
  const auto found = vertexOf_.find(object);
  return found != vertexOf_.end() ? found->second : nullptr;
}

tEdge* tGraph::FindEdge(const tClassX* object) const {
  const auto found = edgeOf_.find(object);
  return found != edgeOf_.end() ? found->second : nullptr;
}

// Each disconnection takes the edge out of this very list, so the walk always takes the first.
void tGraph::DisconnectVertex(tVertex* vertex) {
  if (vertex == nullptr) return;
  tRef<pEdge_tCollect> edges(vertex->GetEdges());
  while (edges->Count() > 0) {
    // The count shows whether the disconnection removed the edge. If it didn't, the same first
    // edge would come up again and the loop would not end.
    const int32_t before = edges->Count();
    tRef<tEdge> edge(edges->At(1));
    edge->Disconnect();
    if (edges->Count() == before) edges->RemoveAt(1);  // an edge listed without naming this end
  }
}
