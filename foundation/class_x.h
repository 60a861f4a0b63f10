#pragma once
// The root of the class tree: class ids, shared reference counts and the allocation mark,
// plus two program-wide services beside it: the table layer's last-error record and the trace sink.

#include <cstddef>
#include <cstdint>

// Every object of the class tree derives from tClassX.
// An object allocated through tClassX::operator new is marked 'H' and starts with count 0: its first
// holder takes the first reference and the last Release destroys it. Every other object (on the
// stack, static, embedded in another object) is marked 'A' and starts with count 1, which its own
// destructor gives back, so releases never bring it to 0 and it is never freed by a holder.
class tClassX {
 public:
  static constexpr int32_t kClassId = 1000002;

  tClassX();
  tClassX(const tClassX&);  // a copy is a new object with its own mark and count
  tClassX& operator=(const tClassX&) { return *this; }
  virtual ~tClassX();

  virtual int32_t ClassId() const { return kClassId; }
  // Runs just before the object is destroyed through Release or Destroy; frees what it owns early.
  virtual void Cleanup() {}

  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  void AddRef() { ++count_; }
  // Gives a reference back; at 0 the object is cleaned up and destroyed. Returns the new count.
  int32_t Release();
  // Destroys the object whatever its holders (the owner knows it is the only user).
  void Destroy();

  int32_t RefCount() const { return count_; }
  bool IsHeapObject() const { return mark_ == kHeapMark; }

 private:
  static constexpr uint32_t kHeapMark = 'H';
  static constexpr uint32_t kOtherMark = 'A';

  void DestroyNow();

  uint32_t mark_;  // 'H' when allocated by operator new above, else 'A'
  // Shared by all holders; 32 bits, since a style of a large diagram has more holders than 16
  // bits count (the count wrapped and freed the style while its labels still drew with it).
  int32_t count_;
};

// Holds a counted reference for a scope: AddRef on construction, Release on destruction.
template <class T>
class tRef {
 public:
  tRef() = default;
  explicit tRef(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  tRef(const tRef& other) : tRef(other.object_) {}
  tRef& operator=(const tRef& other) {
    Reset(other.object_);
    return *this;
  }
  ~tRef() { Reset(nullptr); }

  void Reset(T* object) {
    if (object) object->AddRef();
    T* old = object_;
    object_ = object;
    if (old) old->Release();
  }
  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// Gives back the reference a counted member holds and empties the member first, so that whatever
// the release sets off finds it empty.
template <class T>
void release_counted(T*& slot) {
  T* held = slot;
  slot = nullptr;
  if (held) held->Release();
}

// The one program-wide last error of the table layer (codes of tCodeBase, 0 = none).
class tError {
 public:
  tError() = default;

  void Set(int32_t code) {
    code_ = code;
    checked_ = false;
  }
  void SetRead(bool flag) { read_ = flag; }
  // Reads and clears a pending code; 0 when none was pending.
  int32_t Take();

  int32_t Code() const { return code_; }
  bool Checked() const { return checked_; }
  bool Read() const { return read_; }

 private:
  int32_t code_ = 0;
  bool checked_ = true;  // a reader has looked at the code
  bool read_ = false;    // set by Take
};

// The program's one error record.
tError& last_error();

// Trace output. The sink starts as trace_output; the application start calls trace_off unless its
// "Debug" setting is on. trace_output writes each line of a text in pieces of exactly 79 characters
// plus a line feed to the debugger output.
using tTraceSink = void (*)(const char* text);
void trace_output(const char* text);
void trace_nothing(const char* text);
void trace_off();
tTraceSink trace_sink();
void set_trace_switch(bool on);
// Where trace lines go (standard error by default); tests install their own.
using tDebugOutput = void (*)(const char* line);
void set_debug_output(tDebugOutput output);
