#pragma once
// tIdQueue: identifiers queued at most once each in the order they came, taken off the end
// (the last queued first) or from anywhere, each step costing the same however long the queue.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/num_list.h"

// Owner: whoever holds the queue; the identifiers are plain numbers.
// Invariants: slots_ holds the queued identifiers in queue order with holes where identifiers
// were taken out from the middle; where_ maps each queued identifier to its slot and holds
// nothing else; the holes never outnumber the identifiers by more than kSlack, so walking the
// slots costs at most a constant times the count.
class tIdQueue {
 public:
  tIdQueue() = default;
  tIdQueue(const tIdQueue&) = delete;
  tIdQueue& operator=(const tIdQueue&) = delete;

  int32_t Count() const { return static_cast<int32_t>(where_.size()); }
  bool Contains(int32_t id) const { return where_.count(id) != 0; }
  bool Push(int32_t id);    // at the end; false (and it keeps its place) when queued already
  bool Remove(int32_t id);  // false when not queued
  int32_t Pop();            // the last queued, taken off; 0 when empty
  void Clear();
  // The identifiers in queue order, first queued first (a unique list), valid until the queue
  // changes.
  const tNumList& List() const;

 private:
  static constexpr int64_t kHole = INT64_MIN;  // no identifier is this
  static constexpr int32_t kSlack = 32;

  void Compact();

  std::vector<int64_t> slots_;
  std::unordered_map<int32_t, std::size_t> where_;
  mutable tNumList list_{true};  // List()'s answer, made again when stale
  mutable bool listStale_ = false;
};
