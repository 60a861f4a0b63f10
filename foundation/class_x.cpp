#include "foundation/class_x.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Set by operator new and cleared by the first root constructor that runs after it inside the
// allocated block: the allocated object's own. Objects embedded in it are constructed later and
// see it clear. The block test keeps a root object built elsewhere in between (a temporary in
// the new-expression's arguments, or anything after a new-expression whose arguments threw) from
// taking the heap mark.
void* allocation_marker = nullptr;
std::size_t allocation_size = 0;

bool inside_allocated_block(const void* object) {
  if (allocation_marker == nullptr) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(object);
  const auto block = reinterpret_cast<std::uintptr_t>(allocation_marker);
  return address >= block && address < block + allocation_size;
}

void stderr_output(const char* line) { std::fputs(line, stderr); }

tTraceSink current_sink = trace_output;
bool trace_switch = true;
tDebugOutput debug_output = stderr_output;

}  // namespace

void* tClassX::operator new(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  allocation_marker = block;
  allocation_size = size ? size : 1;
  return block;
}

void tClassX::operator delete(void* block) noexcept { std::free(block); }

tClassX::tClassX() {
  if (inside_allocated_block(this)) {
    mark_ = kHeapMark;
    count_ = 0;
    allocation_marker = nullptr;
  } else {
    mark_ = kOtherMark;
    count_ = 1;
  }
}

tClassX::tClassX(const tClassX&) : tClassX() {}

tClassX::~tClassX() {
  if (mark_ == kOtherMark) --count_;
}

int16_t tClassX::Release() {
  const int16_t remaining = --count_;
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
void trace_off() { current_sink = trace_nothing; }
tTraceSink trace_sink() { return current_sink; }
void set_trace_switch(bool on) { trace_switch = on; }
void set_debug_output(tDebugOutput output) { debug_output = output ? output : stderr_output; }
