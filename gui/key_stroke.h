#pragma once
// Key strokes of the GUI library: a 32-bit key value (bits 0-7 the virtual key, 0x100 Shift,
// 0x200 Ctrl, 0x400 Alt, bits 16-31 the typed character) and its shortcut text.

#include <cstdint>

#include "foundation/string.h"

class tKeyStroke {
 public:
  static constexpr uint32_t kShift = 0x100;
  static constexpr uint32_t kControl = 0x200;
  static constexpr uint32_t kAlt = 0x400;

  tKeyStroke() = default;
  static tKeyStroke FromCode(uint16_t code) { return tKeyStroke(code); }
  static tKeyStroke Make(uint16_t code, uint16_t character) {
    return tKeyStroke(static_cast<uint32_t>(code) | (static_cast<uint32_t>(character) << 16));
  }
  // '/' is key 191, '*' 186, ';' 59; letters and digits their own keys (a capital letter with
  // Shift); the character in bits 16-31.
  static tKeyStroke FromChar(char character);

  uint16_t GetCode() const { return static_cast<uint16_t>(value_ & 0xFFFF); }
  uint16_t GetKey() const { return static_cast<uint16_t>(value_ & 0xF8FF); }
  uint16_t GetChar() const { return static_cast<uint16_t>(value_ >> 16); }
  uint32_t GetValue() const { return value_; }
  bool IsNone() const { return GetCode() == 0; }

  // "Ctrl+", "Shift+", "Alt+" as the bits say, then the key's name ("S", "F5", "Delete" ...);
  // a key without a name adds nothing.
  tTmpStr GetName() const;

 private:
  explicit tKeyStroke(uint32_t value) : value_(value) {}
  uint32_t value_ = 0;
};
