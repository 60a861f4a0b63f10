// Global memory blocks: a table of live blocks by handle.

#include "platform/win32/global_memory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

// One block. Owned by the block table; the bytes never move once allocated, so a locked address
// stays valid until the block is freed.
struct tGlobalBlock {
  std::unique_ptr<BYTE[]> bytes;
  SIZE_T size = 0;
  bool moveable = false;
  UINT locks = 0;
};

struct tGlobalTable {
  std::mutex lock;
  std::map<HGLOBAL, std::unique_ptr<tGlobalBlock>> blocks;  // by handle
};

tGlobalTable& table() {
  static tGlobalTable instance;
  return instance;
}

tGlobalBlock* find_block(HGLOBAL block) {
  auto& blocks = table().blocks;
  auto found = blocks.find(block);
  return found == blocks.end() ? nullptr : found->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto record = std::unique_ptr<tGlobalBlock>(new (std::nothrow) tGlobalBlock);
  if (!record) return nullptr;
  // At least one byte, so every block has its own address.
  record->bytes.reset(new (std::nothrow) BYTE[bytes == 0 ? 1 : bytes]());
  if (!record->bytes) return nullptr;
  record->size = bytes;
  record->moveable = (flags & GMEM_MOVEABLE) != 0;
  // A moveable block's handle is its record, a fixed block's handle is its address.
  HGLOBAL handle =
      record->moveable ? static_cast<HGLOBAL>(record.get()) : static_cast<HGLOBAL>(record->bytes.get());
  auto& state = table();
  std::lock_guard<std::mutex> guard(state.lock);
  try {
    state.blocks.emplace(handle, std::move(record));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return handle;
}

LPVOID GlobalLock(HGLOBAL block) {
  std::lock_guard<std::mutex> guard(table().lock);
  tGlobalBlock* record = find_block(block);
  if (!record) return nullptr;
  if (record->moveable) ++record->locks;
  return record->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL block) {
  std::lock_guard<std::mutex> guard(table().lock);
  tGlobalBlock* record = find_block(block);
  if (!record || record->locks == 0) return FALSE;
  --record->locks;
  return record->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  auto& state = table();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.blocks.erase(block) == 1 ? nullptr : block;
}

SIZE_T GlobalSize(HGLOBAL block) {
  std::lock_guard<std::mutex> guard(table().lock);
  tGlobalBlock* record = find_block(block);
  return record ? record->size : 0;
}

bool win32_is_global_block(HGLOBAL block) {
  std::lock_guard<std::mutex> guard(table().lock);
  return find_block(block) != nullptr;
}
