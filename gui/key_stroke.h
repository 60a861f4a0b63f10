#pragma once
// tKeyStroke: one key with its modifiers, as handlers, menus and hot keys compare them.
// Bits 0-7 the virtual key, 0x100 Shift, 0x200 Ctrl, 0x400 Alt; bits 16-31 the typed character
// of a character message (0 for other keys).

#include <cstdint>

#include "foundation/string.h"

class tKeyStroke {
 public:
  static constexpr uint16_t kShift = 0x100;
  static constexpr uint16_t kControl = 0x200;
  static constexpr uint16_t kAlt = 0x400;

  tKeyStroke() = default;
  static tKeyStroke FromCode(uint16_t code) { return tKeyStroke(code); }
  static tKeyStroke Make(uint16_t code, uint32_t character) {
    tKeyStroke key(code);
    key.value_ |= character << 16;
    return key;
  }
  // '/' is key 191, '*' 186, ';' 59; any other character its key on the keyboard with the
  // modifiers that type it (Shift dropped for key 187); the character is kept.
  static tKeyStroke FromChar(uint32_t character);

  uint16_t GetCode() const { return static_cast<uint16_t>(value_ & 0xFFFF); }
  uint16_t GetKey() const { return static_cast<uint16_t>(GetCode() & 0xF8FF); }
  uint32_t GetChar() const { return value_ >> 16; }
  // The key as a press. Tab, Enter and Esc that the user types reach a window as their
  // character (the message loop translates the press, and the press is left to the character),
  // keys sent to a window straight as presses; both read here as the key with its modifiers
  // (Shift+Tab is 0x109), so a handler acts on either form, and on each key once. Any other
  // typed character reads 0: it is no key press.
  uint16_t GetPressCode() const {
    const uint32_t character = GetChar();
    if (character == 0) return GetCode();
    const bool keyCharacter = character == 0x09 || character == 0x0D || character == 0x1B;
    // A control letter (Ctrl+I types a Tab character) keeps its letter in the code.
    if (!keyCharacter || (GetCode() & 0xFF) != 0) return 0;
    return static_cast<uint16_t>(GetCode() | character);
  }
  bool IsEmpty() const { return value_ == 0; }
  // "Ctrl+Shift+Alt+" as set, then the key's name ("F1", "Enter", "A" ...).
  tString GetName() const;

  bool operator==(const tKeyStroke&) const = default;

 private:
  explicit tKeyStroke(uint16_t code) : value_(code) {}
  uint32_t value_ = 0;
};
