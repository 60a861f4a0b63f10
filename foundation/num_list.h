#pragma once
// tNumList: a 0-based list of pointer-sized values (identifiers, record numbers, handles, plain
// pointers) that holds no references and can refuse duplicates.

#include <cstdint>

#include "foundation/class_x.h"

// Owner: whoever holds the list; the values are plain numbers, never referenced.
// Invariants: the capacity is a multiple of 8 and follows the count in steps of 8 both ways
// (except after Pop, which keeps the buffer); capacity 0 means no buffer. While the unique flag
// is set, Push and InsertAt refuse a value already present.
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
  bool Contains(tValue value) const { return IndexOf(value) >= 0; }
  int32_t IndexOf(tValue value) const;  // -1 when absent
  tValue Get(int32_t index) const;      // 0 outside 0..Count()-1
  tValue* ItemAt(int32_t index);        // the slot, to read and write in place; null outside
  // Appends the other list's values; duplicates are dropped unless copied as one block (this
  // list not unique, or empty while the other one is unique).
  void Append(const tNumList& other);
  void Assign(const tNumList& other);
  bool Equals(const tNumList& other) const;
  void Clear();

 private:
  bool Resize(int32_t n);

  int32_t capacity_ = 0;
  int32_t count_ = 0;
  tValue* buffer_ = nullptr;  // capacity_ values
  bool unique_ = true;
};
