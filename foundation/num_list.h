#pragma once
// tNumList: a 0-based list of pointer-sized values (identifiers, record numbers, handles, plain
// pointers) that holds no references and can refuse duplicates.

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "foundation/class_x.h"

// Owner: whoever holds the list; the values are plain numbers, never referenced.
// Invariants: the capacity is a multiple of 8 and follows the count in steps of 8 both ways
// (except after Pop, which keeps the buffer); capacity 0 means no buffer. While the unique flag
// is set, Push and InsertAt refuse a value already present. A unique list that has been searched
// at length keeps a set of its values beside them (holding exactly the values while it exists),
// so that looking a value up costs the same however long the list; a slot handed out by ItemAt
// drops the set, as the caller may write into it.
class tNumList : public tClassX {
 public:
  static constexpr int32_t kClassId = 1020003;
  using tValue = intptr_t;  // wide enough for a pointer

  explicit tNumList(bool unique = true) : unique_(unique) {}
  tNumList(const tNumList& other);  // takes the other's unique flag and values
  tNumList& operator=(const tNumList& other);
  ~tNumList() override;

  int32_t ClassId() const override { return kClassId; }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool IsUnique() const { return unique_; }

  bool Push(tValue value);  // false when unique and present
  // Inserts before index (0..Count()); a negative index pushes. False when refused or when the
  // index lies past the end.
  bool InsertAt(tValue value, int32_t index);
  tValue RemoveAt(int32_t index);  // the value removed; 0 (nothing done) outside 0..Count()-1
  bool Remove(tValue value);       // the first occurrence; false when absent
  tValue Pop();                    // the last value, 0 when empty; the buffer keeps its size
  tValue PopFirst();               // the first value, 0 when empty
  bool Contains(tValue value) const;
  int32_t IndexOf(tValue value) const;  // -1 when absent
  tValue Get(int32_t index) const;      // 0 outside 0..Count()-1
  tValue* ItemAt(int32_t index);        // the slot, to read and write in place; null outside
  // Appends the other list's values; duplicates are dropped unless copied as one block (this
  // list not unique, or empty while the other one is unique).
  void Append(const tNumList& other);
  void Assign(const tNumList& other);
  bool Equals(const tNumList& other) const;
  void Clear();

  // Values read by the lookups' scans of every list since the program started: what a lookup
  // costs, for tests that check it does not grow with the list.
  static int64_t ScannedValues() { return scanned_.load(std::memory_order_relaxed); }

 private:
  // A unique list this long or longer may keep the set of its values.
  static constexpr int32_t kSetFrom = 32;

  bool Resize(int32_t n);
  // The position of the value, scanned from the start or the end; -1 when absent.
  int32_t Find(tValue value, bool fromEnd) const;
  // The value set of a unique list, or null (the caller then scans the values). It is built once
  // the lookups since it was last dropped would have read more values than twice the list holds,
  // so that building it never costs more than the scans it saves.
  const std::unordered_set<tValue>* ValueSet() const;
  void Forget(tValue value);  // off the value set, when there is one
  void DropSet() const;

  int32_t capacity_ = 0;
  int32_t count_ = 0;
  tValue* buffer_ = nullptr;  // capacity_ values
  bool unique_ = true;
  mutable std::unique_ptr<std::unordered_set<tValue>> set_;
  mutable int64_t scannedSinceSet_ = 0;  // values read by scans since the set was dropped
  static std::atomic<int64_t> scanned_;
};
