#pragma once
// printf-style formatting whose arguments keep their C++ types. Message formats come from the
// resource library at run time, so the compiler cannot check them against the arguments; this
// formatter checks each conversion against the argument it takes instead, so a format that does
// not match its arguments gives a visibly wrong text, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/string.h"

// One formatting argument: an integer (with its signedness and width), a floating value, a text
// or a pointer. Built implicitly from the argument by res_format_args; holds no ownership (a
// text argument must outlive the call).
class tFormatArg {
 public:
  enum class tKind { Integer, Floating, Text, Pointer };

  template <typename T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
  tFormatArg(T value)  // NOLINT: implicit, arguments are passed as written
      : kind_(tKind::Integer),
        integer_(static_cast<int64_t>(value)),
        isSigned_(std::is_signed_v<T>),
        bytes_(static_cast<uint8_t>(sizeof(T))) {}
  tFormatArg(double value) : kind_(tKind::Floating), floating_(value) {}         // NOLINT
  tFormatArg(const char* text) : kind_(tKind::Text), text_(text) {}              // NOLINT
  tFormatArg(const tStr& text) : kind_(tKind::Text), text_(text.Str()) {}        // NOLINT
  tFormatArg(const void* pointer) : kind_(tKind::Pointer), pointer_(pointer) {}  // NOLINT

  tKind Kind() const { return kind_; }
  // The integer as a signed or unsigned conversion reads it (printf's promotion rules).
  int64_t AsSigned() const;
  uint64_t AsUnsigned() const;
  // The value for a floating conversion; an integer is converted by its own signedness.
  double AsFloating() const;
  const char* AsText() const { return text_ ? text_ : ""; }
  const void* AsPointer() const { return pointer_; }

 private:
  tKind kind_;
  int64_t integer_ = 0;
  double floating_ = 0;
  const char* text_ = nullptr;
  const void* pointer_ = nullptr;
  bool isSigned_ = true;
  uint8_t bytes_ = 8;
};

// Formats format with args: the conversions d i u o x X c s f F e E g G a A p and %%, with
// flags, width and precision (also "*"); the length modifiers h and hh narrow an integer, l, ll,
// j, z, t, L, I64 are accepted and the argument's own width is used. A conversion whose argument
// has another kind prints that argument in its plain form; one without an argument, %n and
// anything unknown are written as they stand. The result is cut to at most bufferSize - 1 bytes
// at a UTF-8 character boundary (bufferSize counts the terminating zero of a C buffer).
tTmpStr res_format(const char* format, const tFormatArg* args, size_t argCount, size_t bufferSize);
