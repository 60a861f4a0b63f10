/*
 * Keeps a queue in a vector and finds each identifier's slot through a map, so taking one from the
 * middle only leaves a hole and the other positions stay right. Each change marks the list stale,
 * and List rebuilds it on demand.
 */
#include "foundation/id_queue.h"

bool tIdQueue::Push(int32_t id) {
  if (!where_.emplace(id, slots_.size()).second) return false;
  slots_.push_back(id);
  listStale_ = true;
  return true;
}

bool tIdQueue::Remove(int32_t id) {
  const auto found = where_.find(id);
  if (found == where_.end()) return false;
  slots_[found->second] = kHole;
  where_.erase(found);
  while (!slots_.empty() && slots_.back() == kHole) slots_.pop_back();
  // With 10 identifiers left, more than 52 slots bring on a compaction.
  if (slots_.size() > 2 * where_.size() + kSlack) Compact();
  listStale_ = true;
  return true;
}

int32_t tIdQueue::Pop() {
  if (slots_.empty()) return 0;
  const auto id = static_cast<int32_t>(slots_.back());
  slots_.pop_back();
  where_.erase(id);
  // The end is always an identifier: holes left there go at once.
  while (!slots_.empty() && slots_.back() == kHole) slots_.pop_back();
  listStale_ = true;
  return id;
}

void tIdQueue::Clear() {
  slots_.clear();
  where_.clear();
  list_.Clear();
  listStale_ = false;
}

void tIdQueue::Compact() {
  std::size_t kept = 0;
  // Works in place: kept never runs ahead of the slot being read.
  for (const int64_t slot : slots_) {
    if (slot == kHole) continue;
    where_[static_cast<int32_t>(slot)] = kept;
    slots_[kept++] = slot;
  }
  slots_.resize(kept);
}

const tNumList& tIdQueue::List() const {
  if (listStale_) {
    list_.Clear();
    for (const int64_t slot : slots_) {
      if (slot != kHole) list_.Push(slot);
    }
    listStale_ = false;
  }
  return list_;
}
