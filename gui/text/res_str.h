#pragma once
// Resource identifiers and message texts of the resource module: tResID names a resource by
// number or by name, tResStr is the text of one string number, and format_res_string /
// format_res_string_id load a message and fill in its arguments. Every catalog id the code asks
// for is a named constant of resources/res_ids.h.

#include <cstdint>

#include "foundation/string.h"
#include "gui/text/res_format.h"
#include "platform/win32/base/win_types.h"

// A resource identifier: a number, or a name when the number is 0. Not counted; copied by value.
// Invariant: a numbered id has an empty name.
class tResID {
 public:
  tResID() = default;
  tResID(uint32_t number) : number_(number) {}  // NOLINT: numbered id with an empty name
  tResID(LPCSTR value) { Set(value); }          // NOLINT: as Set

  // A value not above 0x10000 (MAKEINTRESOURCE, or null) is a number. A text of at least two
  // characters beginning with '#' gives the decimal number that follows; any other text gives a
  // name, trimmed of blanks and tabs, with number 0.
  void Set(LPCSTR value);
  void Set(uint32_t number);

  uint32_t GetNumber() const { return number_; }
  const tString& GetName() const { return name_; }
  bool IsNumbered() const { return number_ != 0; }

  // "#" and the decimal number, or the name.
  tTmpStr ToString() const;
  // What the resource functions take: the number as an integer resource (its low 16 bits), or
  // the name. Valid while this id lives.
  LPCSTR GetResourceName() const;

 private:
  tString name_;
  uint32_t number_ = 0;
};

// The text of one string resource of the resource library (tResModule), at most 512 characters; a missing
// string is the empty text.
class tResStr : public tString {
 public:
  static constexpr int kMaxLength = 512;

  tResStr() = default;
  explicit tResStr(const tResID& id) { Load(id, kMaxLength); }

  // Reads string number id with at most maximum characters (maximum + 1 with the terminating
  // zero); the empty text when the module has no such string or the id is a name.
  tResStr& Load(const tResID& id, int maximum);
};

// Internal steps of the two formatting helpers below.
tString& format_res_string_args(tString& holder, uint32_t number, const tFormatArg* args, size_t count);
tString& format_res_string_id_args(tString& holder, const tResID& id, const tFormatArg* args, size_t count);

// Loads string number (at most 512 characters) and formats it printf-style with args; the result
// (at most 2047 characters, cut at the end) is left in holder and returned.
template <typename... Args>
tString& format_res_string(tString& holder, uint32_t number, const Args&... args) {
  const tFormatArg list[] = {tFormatArg(args)..., tFormatArg(0)};
  return format_res_string_args(holder, number, list, sizeof...(Args));
}

// The same with the id given as a number, "#<number>" or a name (tResID::Set); the result is at
// most 1023 characters.
template <typename... Args>
tString& format_res_string_id(tString& holder, const tResID& id, const Args&... args) {
  const tFormatArg list[] = {tFormatArg(args)..., tFormatArg(0)};
  return format_res_string_id_args(holder, id, list, sizeof...(Args));
}
