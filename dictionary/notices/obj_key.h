#pragma once
// tObjKey: the 32-bit key by which diagrams, tree panes, copy-buffer items and member files name
// a model object: its kind in the high 16 bits, its identifier in the low 16 bits.

#include <cstdint>

// A value of 4 bytes, stored little-endian like one 32-bit value (the member file keeps it so).
// Both halves are unsigned 16-bit numbers; a value read as signed is negative for a kind of
// 0x8000 or more. An identifier above 65535 does not fit: the plain constructor keeps its low
// 16 bits as the stored format does, so such a key names another object; code that puts a model
// object on a diagram makes its key with Make, which refuses it.
class tObjKey {
 public:
  // Kinds of model object.
  static constexpr uint16_t kEntity = 1;
  static constexpr uint16_t kRelation = 2;
  static constexpr uint16_t kSubCategory = 3;
  static constexpr uint16_t kSubCategoryLine = 4;  // numbered by the sub-category
  static constexpr uint16_t kDiagram = 5;          // numbered by the sub-model number
  static constexpr uint16_t kView = 6;
  static constexpr int32_t kLargestNumber = 0xFFFF;

  constexpr tObjKey() = default;
  // The low 16 bits of each.
  constexpr tObjKey(int32_t kind, int32_t number)
      : number_(static_cast<uint16_t>(number)), kind_(static_cast<uint16_t>(kind)) {}
  // From a packed value: the low half is its low 16 bits, the high half the value divided by
  // 65536 with the quotient truncated toward zero (so -1 gives kind 0, number 65535).
  constexpr explicit tObjKey(int32_t value)
      : number_(static_cast<uint16_t>(value)), kind_(static_cast<uint16_t>(value / 65536)) {}

  // The key of the object when its identifier fits in 16 bits (1 to 65535); false, key left
  // alone, when it does not.
  static constexpr bool Make(int32_t kind, int32_t number, tObjKey& key) {
    if (number <= 0 || number > kLargestNumber) return false;
    key = tObjKey(kind, number);
    return true;
  }
  static constexpr bool Fits(int32_t number) { return number > 0 && number <= kLargestNumber; }

  // kind × 65536 + number, both halves unsigned (negative as int32 for kinds of 0x8000 or more).
  constexpr int32_t GetValue() const {
    return static_cast<int32_t>((static_cast<uint32_t>(kind_) << 16) | number_);
  }
  constexpr uint16_t GetKind() const { return kind_; }
  constexpr uint16_t GetNumber() const { return number_; }

  constexpr bool operator==(const tObjKey& other) const = default;

 private:
  uint16_t number_ = 0;  // bytes 0-1
  uint16_t kind_ = 0;    // bytes 2-3
};

static_assert(sizeof(tObjKey) == 4, "a key is stored as 4 bytes");
