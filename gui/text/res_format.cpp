#include "gui/text/res_format.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"

// Integers are read as printf reads its promoted arguments: a type narrower than 32 bits as an
// int of its value, a 32-bit one as int or unsigned int, a 64-bit one as it is.
int64_t tFormatArg::AsSigned() const {
  if (kind_ != tKind::Integer) return 0;
  return bytes_ <= 4 ? static_cast<int32_t>(integer_) : integer_;
}

uint64_t tFormatArg::AsUnsigned() const {
  if (kind_ != tKind::Integer) return 0;
  const auto value = static_cast<uint64_t>(integer_);
  return bytes_ <= 4 ? value & 0xFFFFFFFFu : value;
}

double tFormatArg::AsFloating() const {
  if (kind_ == tKind::Floating) return floating_;
  if (kind_ != tKind::Integer) return 0;
  return isSigned_ ? static_cast<double>(integer_) : static_cast<double>(static_cast<uint64_t>(integer_));
}

namespace {

bool is_flag(char c) {
  return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// One conversion being formatted: the text of its flags, width and precision (with "*" already
// replaced by numbers) and the narrowing that h / hh ask for.
struct tConversion {
  std::string spec = "%";  // flags, width and precision, without length modifier or conversion
  int narrowBytes = 0;     // 1 for hh, 2 for h, 0 for the argument's own width
  long precision = -1;     // -1: none given
};

// Widths and precisions above this are taken as this: the output is cut far below it anyway.
constexpr long kMaxWidth = 8192;

// Runs snprintf for one conversion with a value of the type the modifier names. The format is
// built here from a parsed conversion whose argument type was checked, so it cannot be literal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename T>
std::string format_value(const std::string& spec, const char* modifier, char conversion, T value) {
  const std::string format = spec + modifier + conversion;
  int needed = std::snprintf(nullptr, 0, format.c_str(), value);
  if (needed <= 0) return std::string();
  std::string out(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), value);
  out.resize(static_cast<size_t>(needed));
  return out;
}
#pragma GCC diagnostic pop

int64_t narrow_signed(int64_t value, int bytes) {
  if (bytes == 1) return static_cast<signed char>(value);
  if (bytes == 2) return static_cast<short>(value);
  return value;
}

uint64_t narrow_unsigned(uint64_t value, int bytes) {
  if (bytes == 1) return value & 0xFFu;
  if (bytes == 2) return value & 0xFFFFu;
  return value;
}

// The argument in its plain form, for a conversion that asked for another kind.
std::string plain_form(const tFormatArg& arg) {
  switch (arg.Kind()) {
    case tFormatArg::tKind::Integer:
      return std::to_string(arg.AsSigned());
    case tFormatArg::tKind::Floating:
      return format_value(std::string("%"), "", 'g', arg.AsFloating());
    case tFormatArg::tKind::Text:
      return arg.AsText();
    case tFormatArg::tKind::Pointer:
      return format_value(std::string("%"), "", 'p', arg.AsPointer());
  }
  return std::string();
}

// Keeps at most limit bytes of text, never ending inside a UTF-8 sequence.
void cut_utf8(std::string& text, size_t limit) {
  if (text.size() <= limit) return;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
  text.resize(cut);
}

}  // namespace

tTmpStr res_format(const char* format, const tFormatArg* args, size_t argCount, size_t bufferSize) {
  std::string out;
  size_t nextArg = 0;
  const char* cursor = format ? format : "";
  // Stop early once the output is well past what can be kept.
  const size_t stopAt = bufferSize + 8;
  while (*cursor && out.size() < stopAt) {
    if (*cursor != '%') {
      out += *cursor++;
      continue;
    }
    const char* start = cursor++;
    if (*cursor == '%') {
      out += '%';
      ++cursor;
      continue;
    }
    tConversion conversion;
    bool missing = false;
    while (is_flag(*cursor)) conversion.spec += *cursor++;
    // A width or precision: digits or "*" (an int argument); a negative "*" width means left
    // alignment, a negative "*" precision none at all.
    auto star_or_digits = [&](bool isPrecision) {
      long value = 0;
      bool given = false;
      if (*cursor == '*') {
        ++cursor;
        if (nextArg < argCount && args[nextArg].Kind() == tFormatArg::tKind::Integer) {
          value = static_cast<int32_t>(args[nextArg++].AsSigned());
          given = true;
        } else {
          missing = true;
        }
      } else {
        while (is_digit(*cursor)) {
          value = std::min(value * 10 + (*cursor++ - '0'), kMaxWidth);
          given = true;
        }
      }
      if (!given) return;
      if (isPrecision) {
        if (value >= 0) {
          conversion.precision = std::min(value, kMaxWidth);
          conversion.spec += "." + std::to_string(conversion.precision);
        }
        return;
      }
      if (value < 0) conversion.spec += '-';
      conversion.spec += std::to_string(std::min(value < 0 ? -value : value, kMaxWidth));
    };
    star_or_digits(false);
    if (*cursor == '.') {
      ++cursor;
      if (!is_digit(*cursor) && *cursor != '*') {  // "%.d": precision 0
        conversion.spec += ".0";
        conversion.precision = 0;
      }
      star_or_digits(true);
    }
    // Length modifiers.
    if (cursor[0] == 'h' && cursor[1] == 'h') {
      conversion.narrowBytes = 1, cursor += 2;
    } else if (cursor[0] == 'h') {
      conversion.narrowBytes = 2, ++cursor;
    } else if (cursor[0] == 'I' && cursor[1] == '6' && cursor[2] == '4') {
      cursor += 3;
    } else {
      while (*cursor == 'l' || *cursor == 'j' || *cursor == 'z' || *cursor == 't' || *cursor == 'L') ++cursor;
    }
    const char type = *cursor;
    if (type == '\0') {  // a format that ends inside a conversion: keep it as written
      out.append(start);
      break;
    }
    ++cursor;
    const std::string asWritten(start, cursor);
    const bool known = std::string("diuoxXcsfFeEgGaAp").find(type) != std::string::npos;
    if (!known || missing || nextArg >= argCount) {
      out += asWritten;
      continue;
    }
    const tFormatArg& arg = args[nextArg++];
    const auto kind = arg.Kind();
    switch (type) {
      case 'd':
      case 'i':
        if (kind != tFormatArg::tKind::Integer) {
          out += plain_form(arg);
        } else {
          out += format_value(conversion.spec, "ll", type,
                              static_cast<long long>(narrow_signed(arg.AsSigned(), conversion.narrowBytes)));
        }
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (kind != tFormatArg::tKind::Integer) {
          out += plain_form(arg);
        } else {
          out += format_value(
              conversion.spec, "ll", type,
              static_cast<unsigned long long>(narrow_unsigned(arg.AsUnsigned(), conversion.narrowBytes)));
        }
        break;
      case 'c':
        if (kind != tFormatArg::tKind::Integer) {
          out += plain_form(arg);
        } else {
          out += format_value(conversion.spec, "", 'c',
                              static_cast<int>(static_cast<unsigned char>(arg.AsUnsigned())));
        }
        break;
      case 's':
        if (kind != tFormatArg::tKind::Text) {
          out += plain_form(arg);
        } else if (conversion.precision >= 0) {
          // A precision counts bytes; it is applied here so that it never splits a character.
          const std::string_view text = arg.AsText();
          const std::string kept(text.substr(0, utf8_cut(text, static_cast<size_t>(conversion.precision))));
          out += format_value(conversion.spec, "", 's', kept.c_str());
        } else {
          out += format_value(conversion.spec, "", 's', arg.AsText());
        }
        break;
      case 'p':
        out += kind == tFormatArg::tKind::Pointer ? format_value(conversion.spec, "", 'p', arg.AsPointer())
                                                  : plain_form(arg);
        break;
      default:  // floating conversions; an integer is converted
        if (kind == tFormatArg::tKind::Floating || kind == tFormatArg::tKind::Integer) {
          out += format_value(conversion.spec, "", type, arg.AsFloating());
        } else {
          out += plain_form(arg);
        }
        break;
    }
  }
  cut_utf8(out, bufferSize > 0 ? bufferSize - 1 : 0);
  return tTmpStr(out.c_str(), static_cast<int32_t>(out.size()));
}
