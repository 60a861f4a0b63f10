// libFuzzer target for the index file reader: any bytes are refused or read without fault, and
// what is read holds the store's invariants.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/index_format.h"
#include "platform/xbase/index_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<tXbTagImage> tags;
  xb_parse_index_image(bytes, tags, true);
  // The checksum keeps most mutations from the structure checks; fuzz those without it.
  if (!xb_parse_index_image(bytes, tags, false)) return 0;
  for (const tXbTagImage& tag : tags) {
    if (tag.entries.size() != std::size_t{tag.entryCount} * (tag.keyLength + 4)) __builtin_trap();
    tXbKeyStore store(tag.keyLength);
    store.Assign(reinterpret_cast<const uint8_t*>(tag.entries.data()), tag.entryCount);
    if (store.Count() != tag.entryCount) __builtin_trap();
    uint32_t walked = 0;
    for (tXbKeyStore::tPos pos = store.Begin(); !store.IsEnd(pos); store.Advance(pos)) {
      bool exact = false;
      if (store.LowerBound(store.EntryAt(pos), &exact) != pos || !exact) __builtin_trap();
      ++walked;
    }
    if (walked != tag.entryCount) __builtin_trap();
    // Edits on a loaded store keep it whole.
    if (tag.entryCount > 0) {
      const std::string first(reinterpret_cast<const char*>(store.EntryAt(store.Begin())), store.EntrySize());
      const auto* entry = reinterpret_cast<const uint8_t*>(first.data());
      if (!store.Erase(entry) || store.Count() + 1 != tag.entryCount) __builtin_trap();
      if (!store.Insert(entry) || store.Insert(entry) || store.Count() != tag.entryCount) __builtin_trap();
    }
  }
  return 0;
}
