/*
 * Keeps counted references to objects in a growing array addressed from 1, and builds a list of
 * texts on top of it. Adding takes a reference and removing gives it back, so a heap item that
 * nobody else holds is destroyed when it leaves. At, Next and Insert share one cursor inside the
 * collection and so affect one another, while tCollIter carries its own position and walks without
 * disturbing them.
 */
#include "foundation/collect.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/text/text_case.h"

// ---- tCollect

tCollect::~tCollect() {
  if (count_ > 0) RemoveAll();
  std::free(items_);
}

// Capacity counts the positions from 1; one more pointer is allocated for position 0, which stays
// null. A request below the count is raised to it, so no item is cut off. When the allocation
// fails, the old array remains in place unchanged.
bool tCollect::Resize(int32_t slots) {
  if (slots < count_) slots = count_;
  if (slots == capacity_) return true;
  auto* grown = static_cast<tClassX**>(std::malloc((static_cast<std::size_t>(slots) + 1) * sizeof(tClassX*)));
  if (grown == nullptr) return false;
  if (items_ != nullptr && count_ > 0) {
    std::memcpy(grown, items_, (static_cast<std::size_t>(count_) + 1) * sizeof(tClassX*));
  } else {
    grown[0] = nullptr;
  }
  std::free(items_);
  items_ = grown;
  capacity_ = slots;
  return true;
}

bool tCollect::Reserve(int32_t items) {
  // Add grows the array once the count reaches the capacity, so the capacity stays above it.
  return items < capacity_ || Resize(items + 1);
}

tClassX* tCollect::At(int32_t index) {
  if (index < 1 || index > count_) {
    cursor_ = 0;
    return nullptr;
  }
  cursor_ = index;
  return items_[index];
}

tClassX** tCollect::Slot(int32_t index) {
  return index >= 1 && index <= count_ ? &items_[index] : nullptr;
}

int32_t tCollect::Add(tClassX* item) {
  if (item == nullptr) return count_;
  if (count_ + 1 >= capacity_ && !Resize(count_ + growthStep_)) return -1;
  items_[++count_] = item;
  item->AddRef();
  cursor_ = count_;
  return count_;
}

// Puts the item behind the cursor but leaves the cursor where it is, so several inserts in a row
// into a filled collection end up in reverse order. In an empty one, Add moves the cursor to the
// new item.
bool tCollect::Insert(tClassX* item) {
  if (item == nullptr) return false;
  if (count_ == 0) return Add(item) > 0;
  if (count_ + 1 >= capacity_ && !Resize(count_ + growthStep_)) return false;
  const int32_t at = cursor_ + 1;  // cursor 0 puts it first
  std::memmove(&items_[at + 1], &items_[at], static_cast<std::size_t>(count_ - at + 1) * sizeof(tClassX*));
  items_[at] = item;
  ++count_;
  item->AddRef();
  return true;
}

// Takes the item out without a Release: the collection's reference passes to the caller. RemoveAt
// gives it back, while DestroyAt ends the object whatever its other holders.
tClassX* tCollect::Detach(int32_t index) {
  // An index outside the items is ignored rather than shifting memory outside the array.
  if (index < 1 || index > count_) return nullptr;
  tClassX* item = items_[index];
  std::memmove(&items_[index], &items_[index + 1],
               static_cast<std::size_t>(count_ - index) * sizeof(tClassX*));
  --count_;
  // Removing at or before the cursor sends it to 0, so the following Next starts again at the
  // first item; removing behind it leaves the walk undisturbed.
  if (index <= cursor_ || count_ == 0) cursor_ = 0;
  return item;
}

void tCollect::RemoveAt(int32_t index) {
  if (index < 1 || index > count_) return;
  tClassX* item = Detach(index);
  if (item) item->Release();
}

void tCollect::DestroyAt(int32_t index) {
  if (index < 1 || index > count_) return;
  tClassX* item = Detach(index);
  if (item) item->Destroy();
}

void tCollect::RemoveAll() {
  while (count_ > 0) RemoveAt(1);
  cursor_ = 0;
}

int32_t tCollect::DestroyAll() {
  while (count_ > 0) DestroyAt(1);
  cursor_ = 0;
  return 0;
}

int32_t tCollect::IndexOf(const tClassX* item) const {
  for (int32_t index = 1; index <= count_; ++index) {
    if (items_[index] == item) return index;
  }
  return 0;
}

tClassX* tCollect::Next() {
  if (cursor_ >= count_) {
    cursor_ = 0;
    return nullptr;
  }
  return items_[++cursor_];
}

tCollect* tCollect::AddAll(tCollect* other) {
  if (other == nullptr) return this;
  tCollIter iter(other);
  // Only the items there at the start: a collection added to itself would otherwise never end.
  const int32_t count = other->Count();
  while (iter.Position() < count) {
    tClassX* item = iter.Next();
    // Null alone does not end the walk, since a slot may hold null; position 0 does.
    if (item == nullptr && iter.Position() == 0) break;
    Add(item);
  }
  return this;
}

void tCollect::Swap(int32_t i, int32_t j) {
  if (i < 1 || i > count_ || j < 1 || j > count_) return;
  tClassX* held = items_[i];
  items_[i] = items_[j];
  items_[j] = held;
}

// The comparison receives pointers to slots, not to items. The cursor keeps its number, so it may
// stand on another item afterwards.
void tCollect::Sort(int (*compare)(const void*, const void*)) {
  if (items_ == nullptr || count_ == 0 || compare == nullptr) return;
  std::qsort(&items_[1], static_cast<std::size_t>(count_), sizeof(tClassX*), compare);
}

// Unlike RemoveAll, this also gives up the array; capacity 0 makes the next Add allocate anew.
void tCollect::ReleaseAll() {
  // Each slot is cleared before its item goes, so a destructor that looks back sees no dead item.
  for (int32_t index = 1; index <= count_; ++index) {
    tClassX* item = items_[index];
    items_[index] = nullptr;
    if (item) item->Release();
  }
  count_ = 0;
  cursor_ = 0;
  capacity_ = 0;
  std::free(items_);
  items_ = nullptr;
}

// ---- tCollIter

tCollIter::tCollIter(tCollect* collection) : collection_(collection) {
  if (collection_) collection_->AddRef();
}

tCollIter::~tCollIter() {
  if (collection_) collection_->Release();
}

tClassX* tCollIter::Next() {
  ++position_;
  tClassX** slot = collection_ ? collection_->Slot(position_) : nullptr;
  if (slot == nullptr) {
    position_ = 0;
    return nullptr;
  }
  return *slot;
}

// ---- tStringList

namespace {

const char* item_text(tClassX* const* slot) {
  const auto* item = static_cast<const tStringX*>(*slot);
  return item ? item->Str() : "";
}

int compare_items(const void* a, const void* b) {
  return std::strcmp(item_text(static_cast<tClassX* const*>(a)), item_text(static_cast<tClassX* const*>(b)));
}

}  // namespace

int32_t tStringList::Add(const tStr& text) {
  auto* item = new tStringX(text);
  const int32_t added = tCollect::Add(item);
  if (added < 0) delete item;  // never referenced
  return added;
}

// A position outside 1 to Count puts the text first, not last: with 3 items, 5 becomes 0. At is
// called for its effect on the cursor, which Insert then reads.
bool tStringList::InsertAfter(const tStr& text, int32_t position) {
  if (position <= 0 || position > Count()) position = 0;
  tCollect::At(position);
  auto* item = new tStringX(text);
  const bool inserted = tCollect::Insert(item);
  if (!inserted) delete item;  // never referenced
  return inserted;
}

void tStringList::Sort() {
  tCollect::Sort(compare_items);
}

template <class Equal>
int32_t tStringList::FindWith(const tStr& text, int32_t start, Equal equal) {
  const int32_t count = Count();
  if (start >= 0) {
    for (int32_t index = start < 1 ? 1 : start; index <= count; ++index) {
      const tStringX* item = At(index);
      if (equal(item ? item->Str() : "", text.Str())) return index;
    }
  } else {
    // Negative starts count from the end: with 5 items, -1 begins at 5 and -2 at 4, going down. A
    // start beyond the front, such as -6, gives 0 and finds nothing.
    for (int32_t index = count + 1 + start; index >= 1; --index) {
      const tStringX* item = At(index);
      if (equal(item ? item->Str() : "", text.Str())) return index;
    }
  }
  return 0;
}

int32_t tStringList::Find(const tStr& text, int32_t start) {
  return FindWith(text, start, [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
}

int32_t tStringList::FindNoCase(const tStr& text, int32_t start) {
  return FindWith(text, start, [](const char* a, const char* b) { return text_compare_nocase(a, b) == 0; });
}

// Finds the last position whose text is not greater than the key, or 0 when there is none, so
// InsertAfter with the result keeps the order and places a duplicate behind its equals. The list
// must already be ordered by the compared form: exact bytes, as Sort leaves it, or the upper-cased
// text with foldCase.
int32_t tStringList::FindSortedPos(const tStr& text, bool foldCase) {
  const int32_t count = Count();
  if (count == 0) return 0;
  const std::string key = foldCase ? text_upper(text.Str()) : std::string(text.Str());
  auto greater = [&](int32_t index) {
    const tStringX* item = At(index);
    const char* itemText = item ? item->Str() : "";
    const std::string compared = foldCase ? text_upper(itemText) : std::string(itemText);
    return compared.compare(key) > 0;
  };
  int32_t low = 1;
  int32_t high = count;
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    if (greater(mid)) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  // The loop stops with both bounds on an untested item or with high just below low, so the
  // smaller one is tested once more. For D in A, C, E, G: C moves low to 3, E moves high to 2, and
  // C at 2 is not greater, which gives 2.
  int32_t k = low < high ? low : high;
  if (k < 1) k = 1;
  return greater(k) ? k - 1 : k;
}
