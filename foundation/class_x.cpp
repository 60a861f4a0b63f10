#include "foundation/class_x.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Blocks handed out by operator new whose object has not been constructed yet. The first root
// constructor that runs inside a pending block is the allocated object's own: it takes the heap
// mark and retires the block. Objects embedded in it are constructed later and find no pending
// block around them. Keeping every pending block (not only the last) lets nested new-expressions
// (new A(new B)) mark both objects, and a root object built elsewhere in between (a temporary in
// a new-expression's arguments) never takes the mark.
struct tPendingBlock {
  std::uintptr_t start;
  std::size_t size;
};
constexpr std::size_t kMaxPending = 64;  // nesting depth of new-expressions in one statement
tPendingBlock pending_blocks[kMaxPending];
std::size_t pending_count = 0;

void add_pending(void* block, std::size_t size) {
  if (pending_count == kMaxPending) {
    // Deeper than any real nesting: forget the oldest block.
    std::memmove(pending_blocks, pending_blocks + 1, (kMaxPending - 1) * sizeof(tPendingBlock));
    --pending_count;
  }
  pending_blocks[pending_count++] = {reinterpret_cast<std::uintptr_t>(block), size};
}

// Retires the pending block that holds the address; false when none does.
bool take_pending(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  for (std::size_t index = pending_count; index-- > 0;) {
    const tPendingBlock& block = pending_blocks[index];
    if (at >= block.start && at < block.start + block.size) {
      pending_blocks[index] = pending_blocks[--pending_count];
      return true;
    }
  }
  return false;
}

void stderr_output(const char* line) {
  std::fputs(line, stderr);
}

tTraceSink current_sink = trace_output;
bool trace_switch = true;
tDebugOutput debug_output = stderr_output;

}  // namespace

void* tClassX::operator new(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  add_pending(block, size ? size : 1);
  return block;
}

void tClassX::operator delete(void* block) noexcept {
  take_pending(block);  // a construction that threw leaves its block pending
  std::free(block);
}

tClassX::tClassX() {
  if (take_pending(this)) {
    mark_ = kHeapMark;
    count_ = 0;
  } else {
    mark_ = kOtherMark;
    count_ = 1;
  }
}

tClassX::tClassX(const tClassX&) : tClassX() {}

tClassX::~tClassX() {
  if (mark_ == kOtherMark) --count_;
}

int32_t tClassX::Release() {
  const int32_t remaining = --count_;
  if (remaining == 0) DestroyNow();
  return remaining;
}

void tClassX::Destroy() {
  --count_;
  DestroyNow();
}

void tClassX::DestroyNow() {
  Cleanup();
  // An object the class did not allocate is never freed here; its owner's scope ends it.
  if (mark_ == kHeapMark) delete this;
}

int32_t tError::Take() {
  read_ = true;
  const int32_t pending = code_;
  if (pending != 0) {
    checked_ = true;
    code_ = 0;
  }
  return pending;
}

tError& last_error() {
  static tError record;
  return record;
}

void trace_output(const char* text) {
  if (!trace_switch || text == nullptr) return;
  constexpr std::size_t kWidth = 79;
  const char* rest = text;
  for (;;) {
    std::size_t n = std::strlen(rest);
    if (n > kWidth) n = kWidth;
    const char* feed = std::strchr(rest, '\n');
    const bool endsAtFeed = feed != nullptr && static_cast<std::size_t>(feed - rest) < n;
    if (endsAtFeed) n = static_cast<std::size_t>(feed - rest);
    if (n == 0 && feed == nullptr) return;
    char line[kWidth + 2];
    std::snprintf(line, sizeof line, "%-79.*s\n", static_cast<int>(n), rest);
    debug_output(line);
    rest += n;
    if (endsAtFeed) ++rest;
  }
}

void trace_nothing(const char*) {}
void trace_off() {
  current_sink = trace_nothing;
}
tTraceSink trace_sink() {
  return current_sink;
}
void set_trace_switch(bool on) {
  trace_switch = on;
}
void set_debug_output(tDebugOutput output) {
  debug_output = output ? output : stderr_output;
}
