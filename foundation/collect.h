#pragma once
// Counted-pointer collections: tCollect with its built-in cursor, the iterator tCollIter, the
// typed forms (p<Class>_tCollect, typed iterators) and the string list tStringList.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

// A growable 1-based array of counted tClassX pointers with a cursor.
// Owner: whoever holds the collection; the collection holds one reference on every item.
// Invariants: slot 0 is never used and stays null; items occupy slots 1..Count(); the cursor is
// 0 (before the first item) or 1..Count(); the operations never store null (only a caller
// writing through Slot can).
class tCollect : public tClassX {
 public:
  static constexpr int32_t kClassId = 1020001;

  tCollect() = default;
  tCollect(const tCollect&) = delete;
  tCollect& operator=(const tCollect&) = delete;
  ~tCollect() override;

  int32_t ClassId() const override { return kClassId; }

  int32_t Count() const { return count_; }
  int32_t Cursor() const { return cursor_; }
  int32_t Capacity() const { return capacity_; }

  // The item at the index, moving the cursor there; null and cursor 0 outside 1..Count().
  tClassX* At(int32_t index);
  // Appends and references the item, cursor on it; the new count, -1 when the array cannot grow.
  // A null item adds nothing and gives the count.
  int32_t Add(tClassX* item);
  // Inserts after the cursor item (at 1 when the cursor is 0); the cursor stays. False for null
  // or when the array cannot grow.
  bool Insert(tClassX* item);
  // Takes the item out without releasing it; null (nothing done) outside 1..Count().
  tClassX* Detach(int32_t index);
  void RemoveAt(int32_t index);                // detaches and releases
  void DestroyAt(int32_t index);               // detaches and destroys whatever its count
  void RemoveAll();                            // releases front to back; keeps the array
  int32_t DestroyAll();                        // gives 0
  int32_t IndexOf(const tClassX* item) const;  // 0 when absent; cursor untouched
  // The item after the cursor; after the last item null and cursor 0, so the next call starts
  // again at the first.
  tClassX* Next();
  tCollect* AddAll(tCollect* other);
  void Swap(int32_t i, int32_t j);  // ignored unless both lie within 1..Count()
  // Quicksort of 1..Count(); compare receives two pointers to item slots (tClassX**).
  void Sort(int (*compare)(const void*, const void*));
  // Releases every item, frees the array; the last thing done before the collection goes.
  void ReleaseAll();

  // The address of slot index (1..Count()), null outside.
  tClassX** Slot(int32_t index);
  // Makes room for that many items at once, so that a load which knows its size does not grow
  // the array step by step; false when the array cannot grow.
  bool Reserve(int32_t items);

 private:
  bool Resize(int32_t slots);

  tClassX** items_ = nullptr;  // capacity_ + 1 slots
  int32_t count_ = 0;
  int32_t cursor_ = 0;
  int32_t capacity_ = 0;
  int32_t growthStep_ = 5;
};

// A collection whose items are all of one class T; the pattern of the p<Class>_tCollect types:
//   using pDescriptor_tCollect = tCollectOf<tDescriptor>;
template <class T>
class tCollectOf : public tCollect {
 public:
  T* At(int32_t index) { return static_cast<T*>(tCollect::At(index)); }
  T* Next() { return static_cast<T*>(tCollect::Next()); }
  int32_t Add(T* item) { return tCollect::Add(item); }
  bool Insert(T* item) { return tCollect::Insert(item); }
  T* Detach(int32_t index) { return static_cast<T*>(tCollect::Detach(index)); }
};

// Walks a collection without touching its cursor. Holds a reference on the collection.
// Not a tClassX; lives on the stack of its user.
class tCollIter {
 public:
  explicit tCollIter(tCollect* collection);
  tCollIter(const tCollIter&) = delete;
  tCollIter& operator=(const tCollIter&) = delete;
  ~tCollIter();

  // The next item; after the last one null, and the walk starts again.
  tClassX* Next();
  int32_t Position() const { return position_; }

 protected:
  tCollect* collection_;
  int32_t position_ = 0;
};

// The typed iterators (tStringIter, tEntIter, ...) differ only in the type they hand out.
template <class T>
class tCollIterOf : public tCollIter {
 public:
  using tCollIter::tCollIter;
  T* Next() { return static_cast<T*>(tCollIter::Next()); }
};

// A collection of tStringX items, each owning a copy of its text. Positions are 1-based,
// 0 means "not found" / "before the first item".
class tStringList : public tCollectOf<tStringX> {
 public:
  int32_t Add(const tStr& text);
  // Inserts after the given position (0 or outside 1..Count(): at the front); the cursor is left
  // at that position.
  bool InsertAfter(const tStr& text, int32_t position);
  void Sort();  // byte order
  // First equal item from max(start, 1) forwards; a negative start searches backwards from
  // Count() + 1 + start. Leaves the cursor on the last item looked at.
  int32_t Find(const tStr& text, int32_t start = 0);
  int32_t FindNoCase(const tStr& text, int32_t start = 0);
  // For a sorted list: the position after which the text belongs (items equal to it come
  // before). With foldCase both sides are compared upper-cased.
  int32_t FindSortedPos(const tStr& text, bool foldCase);

 private:
  template <class Equal>
  int32_t FindWith(const tStr& text, int32_t start, Equal equal);
};

using tStringIter = tCollIterOf<tStringX>;
