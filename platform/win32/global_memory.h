#pragma once
// Global memory blocks as the clipboard calls pass them: GlobalAlloc, GlobalLock, GlobalUnlock,
// GlobalFree and GlobalSize. A moveable block is reached through its handle and locked for use;
// a fixed block's handle is its address. Handles are checked, so a stale or foreign handle gives
// the failure result instead of touching memory.

#include <cstddef>

#include "platform/win32/base/win_types.h"

using SIZE_T = std::size_t;
using HANDLE = void*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DISCARDABLE = 0x0100;
inline constexpr UINT GMEM_NOT_BANKED = 0x1000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of bytes (zeroed with GMEM_ZEROINIT; new blocks are always zeroed here). Null when
// the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's address, counting one lock of a moveable block. Null for a bad handle.
LPVOID GlobalLock(HGLOBAL block);
// Counts one lock off. TRUE while the block stays locked, FALSE when it is unlocked now, was not
// locked, or the handle is bad.
BOOL GlobalUnlock(HGLOBAL block);
// Frees the block (locked or not). Null on success, the handle when it is not a block.
HGLOBAL GlobalFree(HGLOBAL block);
// The size asked for when the block was made; 0 for a bad handle.
SIZE_T GlobalSize(HGLOBAL block);

// True when the handle names a live block (for the layer's own checks).
bool win32_is_global_block(HGLOBAL block);
