#include "gui/key_stroke.h"

#include <string>

namespace {

// The name of a virtual key in a shortcut text; empty for keys without one.
std::string key_name(uint32_t key) {
  switch (key) {
    case 8:
      return "BkSp";
    case 9:
      return "Tab";
    case 13:
      return "Enter";
    case 27:
      return "Esc";
    case 32:
      return "Space";
    case 33:
      return "PgUp";
    case 34:
      return "PgDn";
    case 35:
      return "End";
    case 36:
      return "Home";
    case 37:
      return "Left";
    case 38:
      return "Up";
    case 39:
      return "Right";
    case 40:
      return "Down";
    case 45:
      return "Insert";
    case 46:
      return "Delete";
    case 59:
      return ";";
    case 186:
      return "*";
    case 187:
      return "+";
    case 189:
      return "-";
    case 191:
      return "/";
    default:
      break;
  }
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= 112 && key <= 123) return "F" + std::to_string(key - 111);
  return {};
}

}  // namespace

tKeyStroke tKeyStroke::FromChar(char character) {
  uint16_t code = 0;
  const auto byte = static_cast<unsigned char>(character);
  if (character == '/')
    code = 191;
  else if (character == '*')
    code = 186;
  else if (character == ';')
    code = 59;
  else if (byte >= 'a' && byte <= 'z')
    code = static_cast<uint16_t>(byte - 'a' + 'A');
  else if (byte >= 'A' && byte <= 'Z')
    code = static_cast<uint16_t>(byte | kShift);
  else if (byte >= '0' && byte <= '9')
    code = byte;
  else if (character == '+')
    code = 187;
  else if (character == '-')
    code = 189;
  if ((code & 0xFF) == 187) code = static_cast<uint16_t>(code & ~kShift);
  return Make(code, byte);
}

tTmpStr tKeyStroke::GetName() const {
  std::string name;
  if (value_ & kControl) name += "Ctrl+";
  if (value_ & kShift) name += "Shift+";
  if (value_ & kAlt) name += "Alt+";
  name += key_name(value_ & 0xFF);
  return tTmpStr(name.c_str());
}
