#pragma once
// The ordered key store of a tag, and the byte encoding of numeric keys.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Encodes a 64-bit float in 8 bytes whose unsigned byte order is the numeric order (-0 is kept
// as +0; NaN orders after +infinity).
void xb_encode_number_key(double value, uint8_t out[8]);
double xb_decode_number_key(const uint8_t in[8]);

// Entries of fixed size (key bytes, then the record number in 4 big-endian bytes) kept in
// unsigned byte order, so one memcmp orders by key and then record number.
// Held in blocks of a few kilobytes: a lookup is a binary search over a compact array of each
// block's last entry and one within a block; an insert moves bytes of one block only and splits it
// when full.
// Owned by its tag. Invariants: entries strictly ascend; no block is empty; Stamp() changes with
// every edit, so positions (tPos) taken before it are stale.
class tXbKeyStore {
 public:
  struct tPos {
    uint32_t block = 0;
    uint32_t offset = 0;  // entry index within the block
    bool operator==(const tPos&) const = default;
  };

  explicit tXbKeyStore(uint32_t keyLength = 0) { Reset(keyLength); }

  // Empties the store and sets the key length.
  void Reset(uint32_t keyLength);

  uint32_t KeyLength() const { return keyLength_; }
  uint32_t EntrySize() const { return entrySize_; }
  uint32_t Count() const { return count_; }
  uint64_t Stamp() const { return stamp_; }

  tPos Begin() const { return tPos{}; }
  tPos End() const { return tPos{static_cast<uint32_t>(blocks_.size()), 0}; }
  bool IsEnd(tPos pos) const { return pos.block >= blocks_.size(); }
  // The entry at a position that is not the end.
  const uint8_t* EntryAt(tPos pos) const {
    return blocks_[pos.block].data() + std::size_t{pos.offset} * entrySize_;
  }
  // Steps forward (to End() after the last) or back; Retreat is false at Begin() and leaves pos.
  void Advance(tPos& pos) const;
  bool Retreat(tPos& pos) const;

  // The first entry not less than entry (EntrySize() bytes); exact tells whether it is equal.
  tPos LowerBound(const uint8_t* entry, bool* exact = nullptr) const;
  // The first entry whose first length bytes are not less than prefix (length <= KeyLength()).
  tPos LowerBoundPrefix(const uint8_t* prefix, std::size_t length) const;

  // False (nothing changed) when the entry is already there.
  bool Insert(const uint8_t* entry);
  // False when the entry is absent.
  bool Erase(const uint8_t* entry);
  // Whether some entry has this key (KeyLength() bytes).
  bool ContainsKey(const uint8_t* key) const;

  // Replaces the content by count entries, strictly ascending, back to back.
  void Assign(const uint8_t* entries, uint32_t count);

  // Index of a position in the whole order (Count() for the end), and the position of an index.
  uint64_t Ordinal(tPos pos) const;
  tPos AtOrdinal(uint64_t ordinal) const;

  // The entries of block i, back to back (for writing the file).
  std::size_t BlockCount() const { return blocks_.size(); }
  std::string_view BlockBytes(std::size_t index) const;

 private:
  uint32_t BlockEntries(std::size_t index) const {
    return static_cast<uint32_t>(blocks_[index].size() / entrySize_);
  }
  void Touch();
  void SetFence(std::size_t index);

  uint32_t keyLength_ = 0;
  uint32_t entrySize_ = 4;
  uint32_t blockCapacity_ = 32;  // entries per block before it splits
  uint32_t count_ = 0;
  uint64_t stamp_ = 0;
  std::vector<std::vector<uint8_t>> blocks_;
  std::vector<uint8_t> fences_;  // the last entry of each block, back to back: the outer search
  mutable std::vector<uint64_t> firstOrdinal_;  // per block, rebuilt on demand after edits
  mutable bool ordinalsValid_ = false;
};
