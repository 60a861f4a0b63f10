/*
 * Turns a typed character into a key code with modifier bits, and a key code back into a readable
 * name. Both directions agree on the same key numbers, so the codes fixed here for '/', '*' and
 * ';' get the matching names in GetName.
 */
#include "gui/key_stroke.h"

#include "platform/win32/message.h"

tKeyStroke tKeyStroke::FromChar(uint32_t character) {
  uint16_t code = 0;
  if (character == '/') {
    code = 191;
  } else if (character == '*') {
    code = 186;
  } else if (character == ';') {
    code = 59;
  } else {
    // The lookup takes one byte, so larger characters skip it. -1 means that no key types the
    // character; the code then stays 0, but Make still keeps the character.
    const SHORT scan = character < 256 ? VkKeyScanA(static_cast<CHAR>(character)) : SHORT(-1);
    if (scan != -1) {
      const auto value = static_cast<uint16_t>(scan);
      code = static_cast<uint16_t>(value & 0xFF);
      // On a US keyboard 'A' scans as 0x141, which becomes key 0x41 with kShift.
      if (value & 0x100) code |= kShift;
      if (value & 0x200) code |= kControl;
      if (value & 0x400) code |= kAlt;
    }
    // GetName calls key 187 "+", so a typed '+' reads "+" and not "Shift++".
    if ((code & 0xFF) == 187) code &= static_cast<uint16_t>(~kShift);
  }
  return Make(code, character);
}

tString tKeyStroke::GetName() const {
  tString name;
  const uint16_t code = GetCode();
  if (code & kControl) name.Append("Ctrl+");
  if (code & kShift) name.Append("Shift+");
  if (code & kAlt) name.Append("Alt+");
  const unsigned key = code & 0xFF;
  char single[2] = {0, 0};
  const char* keyName = "";
  switch (key) {
    case 8:
      keyName = "BkSp";
      break;
    case 9:
      keyName = "Tab";
      break;
    case 13:
      keyName = "Enter";
      break;
    case 27:
      keyName = "Esc";
      break;
    case 32:
      keyName = "Space";
      break;
    case 33:
      keyName = "PgUp";
      break;
    case 34:
      keyName = "PgDn";
      break;
    case 35:
      keyName = "End";
      break;
    case 36:
      keyName = "Home";
      break;
    case 37:
      keyName = "Left";
      break;
    case 38:
      keyName = "Up";
      break;
    case 39:
      keyName = "Right";
      break;
    case 40:
      keyName = "Down";
      break;
    case 45:
      keyName = "Insert";
      break;
    case 46:
      keyName = "Delete";
      break;
    case 59:
      keyName = ";";
      break;
    case 186:
      keyName = "*";
      break;
    case 187:
      keyName = "+";
      break;
    case 189:
      keyName = "-";
      break;
    case 191:
      keyName = "/";
      break;
    default:
      // Any key without a name here leaves just the modifiers, such as "Ctrl+".
      if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        single[0] = static_cast<char>(key);
        keyName = single;
      } else if (key >= 112 && key <= 123) {
        static const char* const kFunctionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                    "F7", "F8", "F9", "F10", "F11", "F12"};
        keyName = kFunctionKeys[key - 112];
      }
  }
  name.Append(keyName);
  return name;
}
