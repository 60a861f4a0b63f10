#include "foundation/num_list.h"

#include <cstdlib>
#include <cstring>
#include <vector>

std::atomic<int64_t> tNumList::scanned_{0};

tNumList::tNumList(const tNumList& other) : tClassX(other), unique_(other.unique_) {
  Append(other);
}

tNumList& tNumList::operator=(const tNumList& other) {
  if (this != &other) {
    unique_ = other.unique_;
    Assign(other);
  }
  return *this;
}

tNumList::~tNumList() {
  std::free(buffer_);
}

bool tNumList::Resize(int32_t n) {
  const int32_t rounded = n <= 0 ? 0 : (n + 7) / 8 * 8;
  if (rounded == capacity_) return true;
  if (rounded == 0) {
    Clear();
    return true;
  }
  auto* grown =
      static_cast<tValue*>(std::realloc(buffer_, static_cast<std::size_t>(rounded) * sizeof(tValue)));
  if (grown == nullptr) return false;
  buffer_ = grown;
  capacity_ = rounded;
  return true;
}

bool tNumList::Push(tValue value) {
  return InsertAt(value, -1);
}

bool tNumList::InsertAt(tValue value, int32_t index) {
  if (index < 0) index = count_;
  if (index > count_) return false;
  if (unique_ && Contains(value)) return false;
  if (!Resize(count_ + 1)) return false;
  std::memmove(&buffer_[index + 1], &buffer_[index],
               static_cast<std::size_t>(count_ - index) * sizeof(tValue));
  buffer_[index] = value;
  ++count_;
  if (set_) set_->insert(value);
  return true;
}

tNumList::tValue tNumList::RemoveAt(int32_t index) {
  // An index outside the values is ignored rather than read or shifted outside the buffer.
  if (index < 0 || index >= count_) return 0;
  const tValue value = buffer_[index];
  std::memmove(&buffer_[index], &buffer_[index + 1],
               static_cast<std::size_t>(count_ - index - 1) * sizeof(tValue));
  --count_;
  Forget(value);
  Resize(count_);  // shrinking cannot fail to keep the values
  return value;
}

bool tNumList::Remove(tValue value) {
  // A unique list holds the value once: it is looked for from the end, where the values queued
  // last are.
  const int32_t index = Find(value, unique_);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

tNumList::tValue tNumList::Pop() {
  if (count_ == 0) return 0;
  const tValue value = buffer_[--count_];
  Forget(value);
  return value;
}

tNumList::tValue tNumList::PopFirst() {
  return count_ == 0 ? 0 : RemoveAt(0);
}

bool tNumList::Contains(tValue value) const {
  if (const std::unordered_set<tValue>* values = ValueSet()) return values->count(value) != 0;
  return Find(value, false) >= 0;
}

int32_t tNumList::IndexOf(tValue value) const {
  return Find(value, false);
}

int32_t tNumList::Find(tValue value, bool fromEnd) const {
  if (const std::unordered_set<tValue>* values = ValueSet()) {
    if (values->count(value) == 0) return -1;
  }
  int32_t found = -1;
  int32_t read = 0;
  if (fromEnd) {
    for (int32_t index = count_ - 1; index >= 0 && found < 0; --index, ++read) {
      if (buffer_[index] == value) found = index;
    }
  } else {
    for (int32_t index = 0; index < count_ && found < 0; ++index, ++read) {
      if (buffer_[index] == value) found = index;
    }
  }
  scanned_.fetch_add(read, std::memory_order_relaxed);
  return found;
}

const std::unordered_set<tNumList::tValue>* tNumList::ValueSet() const {
  if (set_) return set_.get();
  if (!unique_ || count_ < kSetFrom) return nullptr;
  scannedSinceSet_ += count_;
  if (scannedSinceSet_ <= 2 * static_cast<int64_t>(count_)) return nullptr;
  set_ = std::make_unique<std::unordered_set<tValue>>(buffer_, buffer_ + count_);
  scanned_.fetch_add(count_, std::memory_order_relaxed);
  return set_.get();
}

void tNumList::Forget(tValue value) {
  if (set_) set_->erase(value);
}

void tNumList::DropSet() const {
  set_.reset();
  scannedSinceSet_ = 0;
}

tNumList::tValue tNumList::Get(int32_t index) const {
  return index >= 0 && index < count_ ? buffer_[index] : 0;
}

tNumList::tValue* tNumList::ItemAt(int32_t index) {
  if (index < 0 || index >= count_) return nullptr;
  DropSet();  // the caller may write into the slot
  return &buffer_[index];
}

void tNumList::Append(const tNumList& other) {
  if (other.count_ == 0) return;
  // A list appended to itself is read from a copy: the buffer moves as it grows.
  std::vector<tValue> values(other.buffer_, other.buffer_ + other.count_);
  if (!unique_ || (count_ == 0 && other.unique_)) {
    const int32_t start = count_;
    if (!Resize(count_ + static_cast<int32_t>(values.size()))) return;
    std::memcpy(&buffer_[start], values.data(), values.size() * sizeof(tValue));
    count_ += static_cast<int32_t>(values.size());
    if (set_) set_->insert(values.begin(), values.end());
    return;
  }
  for (const tValue value : values) Push(value);
}

void tNumList::Assign(const tNumList& other) {
  if (this == &other) return;
  Clear();
  Append(other);
}

bool tNumList::Equals(const tNumList& other) const {
  if (count_ != other.count_) return false;
  return count_ == 0 ||
         std::memcmp(buffer_, other.buffer_, static_cast<std::size_t>(count_) * sizeof(tValue)) == 0;
}

void tNumList::Clear() {
  DropSet();
  std::free(buffer_);
  buffer_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}
