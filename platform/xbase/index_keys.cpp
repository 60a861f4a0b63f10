/*
 * Keeps fixed-size entries (key bytes, then a four-byte record number) in unsigned byte order,
 * spread over a list of sorted blocks. A flat array of fences, each the last entry of its block,
 * is searched first to choose the block, then the block itself is searched. Edits must therefore
 * keep the fences equal to the block ends and leave no block empty. Each change takes a new stamp
 * and drops the cached ordinals, which are rebuilt when next needed. Number keys are encoded so
 * that byte order is numeric order.
 */
#include "platform/xbase/index_keys.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Stamps are unique over all stores, so a cursor never mistakes one store state for another.
std::atomic<uint64_t> gNextStamp{1};

constexpr uint32_t kBlockBytes = 4096;
constexpr uint32_t kMinBlockEntries = 32;

}  // namespace

void xb_encode_number_key(double value, uint8_t out[8]) {
  if (value == 0.0) value = 0.0;  // -0 and +0 are one key
  uint64_t bits = std::bit_cast<uint64_t>(value);
  // All NaNs become one key, which sorts after positive infinity.
  if (std::isnan(value)) bits = 0x7FF8000000000000ull;
  // Negative numbers: flip every bit (larger magnitude sorts first); positive: flip the sign.
  bits = (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
  // The highest byte goes first so that memcmp sees the most significant bits first. For example,
  // -2.0 starts with 3F FF, -1.0 with 40 0F and 1.0 with BF F0.
  for (int byteIndex = 7; byteIndex >= 0; --byteIndex) {
    out[byteIndex] = static_cast<uint8_t>(bits);
    bits >>= 8;
  }
}

double xb_decode_number_key(const uint8_t in[8]) {
  uint64_t bits = 0;
  for (int byteIndex = 0; byteIndex < 8; ++byteIndex) bits = (bits << 8) | in[byteIndex];
  // A set top bit marks a number that was not negative, so only that bit is cleared; otherwise all
  // bits are flipped back.
  bits = (bits & 0x8000000000000000ull) ? (bits & ~0x8000000000000000ull) : ~bits;
  return std::bit_cast<double>(bits);
}

void tXbKeyStore::Reset(uint32_t keyLength) {
  keyLength_ = keyLength;
  entrySize_ = keyLength + 4;
  // An 8-byte key gives 12-byte entries and 4096 / 12 = 341 per block. A 1024-byte key would give
  // only 3, so the minimum of 32 applies and the block grows to 32,896 bytes.
  blockCapacity_ = std::max(kMinBlockEntries, kBlockBytes / entrySize_);
  count_ = 0;
  blocks_.clear();
  fences_.clear();
  Touch();
}

// Needs a block with at least one entry and a slot already present in fences_.
void tXbKeyStore::SetFence(std::size_t index) {
  const std::vector<uint8_t>& bytes = blocks_[index];
  std::memcpy(fences_.data() + index * entrySize_, bytes.data() + bytes.size() - entrySize_, entrySize_);
}

void tXbKeyStore::Touch() {
  // Relaxed order is enough, since only the uniqueness of the number matters.
  stamp_ = gNextStamp.fetch_add(1, std::memory_order_relaxed);
  ordinalsValid_ = false;
}

void tXbKeyStore::Advance(tPos& pos) const {
  if (IsEnd(pos)) return;
  // Stepping off the last entry leaves the block count and offset 0, the position past all
  // entries.
  if (++pos.offset >= BlockEntries(pos.block)) {
    ++pos.block;
    pos.offset = 0;
  }
}

bool tXbKeyStore::Retreat(tPos& pos) const {
  if (pos.offset > 0 && !IsEnd(pos)) {
    --pos.offset;
    return true;
  }
  if (pos.block == 0) return false;
  // From the end position this lands on the last block, from the start of a block on the one
  // before it.
  pos.block = std::min<uint32_t>(pos.block, static_cast<uint32_t>(blocks_.size())) - 1;
  pos.offset = BlockEntries(pos.block) - 1;
  return true;
}

namespace {

// The first index in [0, count) whose entry is not "before" (before is monotone: true, then false).
template <typename Before>
uint32_t partition_point(uint32_t count, Before before) {
  uint32_t low = 0;
  uint32_t high = count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (before(middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

// With blocks [1, 3] and [5, 7] the fences are 3 and 7. A search for 4 skips the first block and
// stops at 5 with exact false.
tXbKeyStore::tPos tXbKeyStore::LowerBound(const uint8_t* entry, bool* exact) const {
  const std::size_t size = entrySize_;
  // The first block whose last entry is not less than the entry.
  const uint8_t* fences = fences_.data();
  const uint32_t block = partition_point(static_cast<uint32_t>(blocks_.size()), [&](uint32_t index) {
    return std::memcmp(fences + index * size, entry, size) < 0;
  });
  if (block >= blocks_.size()) {
    if (exact) *exact = false;
    return End();
  }
  const uint8_t* base = blocks_[block].data();
  const uint32_t offset = partition_point(
      BlockEntries(block), [&](uint32_t index) { return std::memcmp(base + index * size, entry, size) < 0; });
  // The chosen block's last entry is not less than the one sought, so offset always falls on a
  // real entry and can be read.
  if (exact) *exact = std::memcmp(base + offset * size, entry, size) == 0;
  return tPos{block, offset};
}

// Compares only the first length bytes, which must not exceed the entry size. Among entries that
// share the prefix it gives the first, so for a whole key that is the one with the lowest record
// number.
tXbKeyStore::tPos tXbKeyStore::LowerBoundPrefix(const uint8_t* prefix, std::size_t length) const {
  const std::size_t size = entrySize_;
  const uint8_t* fences = fences_.data();
  const uint32_t block = partition_point(static_cast<uint32_t>(blocks_.size()), [&](uint32_t index) {
    return std::memcmp(fences + index * size, prefix, length) < 0;
  });
  if (block >= blocks_.size()) return End();
  const uint8_t* base = blocks_[block].data();
  const uint32_t offset = partition_point(BlockEntries(block), [&](uint32_t index) {
    return std::memcmp(base + index * size, prefix, length) < 0;
  });
  return tPos{block, offset};
}

bool tXbKeyStore::Insert(const uint8_t* entry) {
  const std::size_t size = entrySize_;
  bool exact = false;
  tPos pos = LowerBound(entry, &exact);
  // Only an entry equal in both key and record number is refused here; equal keys of different
  // records are accepted.
  if (exact) return false;
  if (blocks_.empty()) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::size_t{blockCapacity_} * size);
    fences_.resize(size);
    pos = tPos{};
  } else if (IsEnd(pos)) {
    // The entry is greater than all others, so it is appended to the last block instead of opening
    // a new one.
    pos.block = static_cast<uint32_t>(blocks_.size()) - 1;
    pos.offset = BlockEntries(pos.block);
  }
  std::vector<uint8_t>& bytes = blocks_[pos.block];
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pos.offset * size), entry, entry + size);
  if (BlockEntries(pos.block) > blockCapacity_) {
    // Split in half; a block filled by appends at the end splits unevenly to stay dense.
    const bool appending = pos.block + 1 == blocks_.size() && pos.offset + 1 == BlockEntries(pos.block);
    // With a capacity of 341 the block now holds 342 entries: an append leaves 341 and 1, so
    // ascending input fills blocks completely, while an insert elsewhere leaves 171 and 171.
    const uint32_t keep = appending ? blockCapacity_ : BlockEntries(pos.block) / 2;
    std::vector<uint8_t> tail(bytes.begin() + static_cast<std::ptrdiff_t>(keep * size), bytes.end());
    tail.reserve(std::size_t{blockCapacity_} * size);
    // The tail is copied and this block cut before the insertion below, which may move the blocks
    // and invalidate bytes.
    bytes.resize(keep * size);
    blocks_.insert(blocks_.begin() + pos.block + 1, std::move(tail));
    fences_.insert(fences_.begin() + static_cast<std::ptrdiff_t>((pos.block + 1) * size), size, 0);
    SetFence(pos.block + 1);
  }
  // Needed without a split too, as the new entry may have become the block's last.
  SetFence(pos.block);
  ++count_;
  Touch();
  return true;
}

bool tXbKeyStore::Erase(const uint8_t* entry) {
  bool exact = false;
  const tPos pos = LowerBound(entry, &exact);
  if (!exact) return false;
  std::vector<uint8_t>& bytes = blocks_[pos.block];
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(pos.offset * entrySize_);
  bytes.erase(first, first + entrySize_);
  const auto fence = fences_.begin() + static_cast<std::ptrdiff_t>(pos.block * entrySize_);
  if (bytes.empty()) {
    // An empty block has no last entry to serve as its fence, so the two are removed together.
    blocks_.erase(blocks_.begin() + pos.block);
    fences_.erase(fence, fence + entrySize_);
  } else if (pos.block + 1 < blocks_.size() &&
             bytes.size() + blocks_[pos.block + 1].size() <= std::size_t{blockCapacity_} * entrySize_ / 2) {
    // Merge two thin neighbours so removals do not leave a trail of tiny blocks.
    std::vector<uint8_t>& next = blocks_[pos.block + 1];
    bytes.insert(bytes.end(), next.begin(), next.end());
    blocks_.erase(blocks_.begin() + pos.block + 1);
    fences_.erase(fence, fence + entrySize_);  // the merged block keeps the next one's last entry
  } else {
    SetFence(pos.block);
  }
  --count_;
  Touch();
  return true;
}

// Ignores the record number: the first entry not below the key either carries it or proves it
// absent.
bool tXbKeyStore::ContainsKey(const uint8_t* key) const {
  const tPos pos = LowerBoundPrefix(key, keyLength_);
  return !IsEnd(pos) && std::memcmp(EntryAt(pos), key, keyLength_) == 0;
}

// Replaces the contents with a copy of count entries, which must already be strictly ascending;
// the order is not checked here.
void tXbKeyStore::Assign(const uint8_t* entries, uint32_t count) {
  blocks_.clear();
  fences_.clear();
  // Filling to three quarters leaves room for later inserts. A capacity of 341 gives 255 per
  // block, so 600 entries become blocks of 255, 255 and 90.
  const uint32_t perBlock = std::max<uint32_t>(1, blockCapacity_ * 3 / 4);
  const std::size_t size = entrySize_;
  for (uint32_t start = 0; start < count; start += perBlock) {
    const uint32_t take = std::min(perBlock, count - start);
    std::vector<uint8_t> bytes;
    bytes.reserve(std::size_t{blockCapacity_} * size);
    bytes.assign(entries + start * size, entries + (std::size_t{start} + take) * size);
    blocks_.push_back(std::move(bytes));
  }
  fences_.resize(blocks_.size() * size);
  for (std::size_t index = 0; index < blocks_.size(); ++index) SetFence(index);
  count_ = count;
  Touch();
}

uint64_t tXbKeyStore::Ordinal(tPos pos) const {
  if (IsEnd(pos)) return count_;
  // The first call after a change rebuilds the running totals, even though the method is const.
  // Blocks of 255, 255 and 90 start at 0, 255 and 510, so block 1, offset 10 is ordinal 265.
  if (!ordinalsValid_) {
    firstOrdinal_.resize(blocks_.size());
    uint64_t running = 0;
    for (std::size_t index = 0; index < blocks_.size(); ++index) {
      firstOrdinal_[index] = running;
      running += BlockEntries(index);
    }
    ordinalsValid_ = true;
  }
  return firstOrdinal_[pos.block] + pos.offset;
}

tXbKeyStore::tPos tXbKeyStore::AtOrdinal(uint64_t ordinal) const {
  if (ordinal >= count_) return End();
  Ordinal(Begin());  // makes the table of first ordinals current
  // Finds the first block that starts after the ordinal and steps back one. With starts 0, 255 and
  // 510, ordinal 300 gives block 1, offset 45, and 255 itself gives block 1, offset 0.
  const auto after = std::upper_bound(firstOrdinal_.begin(), firstOrdinal_.end(), ordinal);
  const auto block = static_cast<uint32_t>(after - firstOrdinal_.begin() - 1);
  return tPos{block, static_cast<uint32_t>(ordinal - firstOrdinal_[block])};
}

// The view points into the block's own storage, so use it before the store is next changed.
std::string_view tXbKeyStore::BlockBytes(std::size_t index) const {
  return std::string_view(reinterpret_cast<const char*>(blocks_[index].data()), blocks_[index].size());
}
