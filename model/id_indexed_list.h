#pragma once
// tIdIndexedList: a collection of items that carry an `identifier`, found by it through a hash
// index instead of a walk of the list, for the graphs that look their nodes up once per change
// of a model of many thousands of objects. Items go in and out through Put, Drop and Clear only
// (the collection's own adders and removers are hidden), so the index always holds every item.

#include <cstdint>
#include <unordered_map>

#include "foundation/collect.h"

template <class T>
class tIdIndexedList : public tCollectOf<T> {
 public:
  // The first item put of the identifier; null when none.
  T* FindById(int32_t id) const {
    const auto found = byId_.find(id);
    return found != byId_.end() ? found->second : nullptr;
  }
  // Appends and references the item; the new count.
  int32_t Put(T* item) {
    const int32_t count = tCollectOf<T>::Add(item);
    if (item != nullptr) byId_.emplace(item->identifier, item);
    return count;
  }
  // Takes the item out and releases it; an item of the same identifier put later takes its place.
  void Drop(T* item) {
    const int32_t position = tCollect::IndexOf(item);
    if (position == 0) return;
    const int32_t id = item->identifier;
    const auto found = byId_.find(id);
    const bool indexed = found != byId_.end() && found->second == item;
    if (indexed) byId_.erase(found);
    tCollect::RemoveAt(position);
    if (!indexed) return;
    for (int32_t at = 1; at <= tCollect::Count(); ++at) {
      T* other = static_cast<T*>(*tCollect::Slot(at));
      if (other->identifier == id) {
        byId_.emplace(id, other);
        break;
      }
    }
  }
  // Releases every item.
  void Clear() {
    byId_.clear();
    tCollect::RemoveAll();
  }

 private:
  using tCollect::Add;
  using tCollect::AddAll;
  using tCollect::DestroyAll;
  using tCollect::DestroyAt;
  using tCollect::Detach;
  using tCollect::Insert;
  using tCollect::ReleaseAll;
  using tCollect::RemoveAll;
  using tCollect::RemoveAt;
  using tCollectOf<T>::Add;
  using tCollectOf<T>::Detach;
  using tCollectOf<T>::Insert;

  std::unordered_map<int32_t, T*> byId_;
};
