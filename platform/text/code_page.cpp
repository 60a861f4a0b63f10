#include "platform/text/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

// DBF language-driver marks (header byte 29) and the code pages they stand for. Several marks
// share a code page (national variants of the DOS pages); the first mark listed for a code page
// is the one written.
struct tDbfMark {
  uint8_t mark;
  int codePage;
};
constexpr tDbfMark kDbfMarks[] = {
    {0x01, 437},    // US MS-DOS
    {0x02, 850},    // international MS-DOS
    {0x03, 1252},   // Windows ANSI
    {0x04, 10000},  // standard Macintosh
    {0x64, 852},    // Eastern European MS-DOS
    {0x65, 866},    // Russian MS-DOS
    {0x66, 865},    // Nordic MS-DOS
    {0x67, 861},    // Icelandic MS-DOS
    {0x6A, 737},    // Greek MS-DOS
    {0x6B, 857},    // Turkish MS-DOS
    {0x6C, 863},    // French-Canadian MS-DOS
    {0x78, 950},    // Traditional Chinese (Big 5)
    {0x79, 949},    // Korean
    {0x7A, 936},    // Simplified Chinese (GBK)
    {0x7B, 932},    // Japanese (Shift-JIS)
    {0x7C, 874},    // Thai
    {0x7D, 1255},   // Hebrew Windows
    {0x7E, 1256},   // Arabic Windows
    {0x96, 10007},  // Russian Macintosh
    {0x97, 10029},  // Eastern European Macintosh
    {0x98, 10006},  // Greek Macintosh
    {0xC8, 1250},   // Eastern European Windows
    {0xC9, 1251},   // Russian Windows
    {0xCA, 1254},   // Turkish Windows
    {0xCB, 1253},   // Greek Windows
    {0xCC, 1257},   // Baltic Windows
    // National variants of the DOS pages, read only.
    {0x08, 865},
    {0x09, 437},
    {0x0A, 850},
    {0x0B, 437},
    {0x0D, 437},
    {0x0E, 850},
    {0x0F, 437},
    {0x10, 850},
    {0x11, 437},
    {0x12, 850},
    {0x13, 932},
    {0x14, 850},
    {0x15, 437},
    {0x16, 850},
    {0x17, 865},
    {0x18, 437},
    {0x19, 437},
    {0x1A, 850},
    {0x1B, 437},
    {0x1C, 863},
    {0x1D, 850},
    {0x1F, 852},
    {0x22, 852},
    {0x23, 852},
    {0x24, 860},
    {0x25, 850},
    {0x26, 866},
    {0x37, 850},
    {0x40, 852},
    {0x4D, 936},
    {0x4E, 949},
    {0x4F, 950},
    {0x50, 874},
    {0x57, 1252},
    {0x58, 1252},
    {0x59, 1252},
    {0x86, 737},
    {0x87, 852},
    {0x88, 857},
};

// Windows-1252 bytes 0x80..0x9F; the unassigned ones map to the C1 control of the same value so
// that every byte round-trips.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A single-byte code page as two tables, built once through iconv.
struct tSingleByteTable {
  std::array<char32_t, 256> toUnicode{};  // 0xFFFFFFFF: the byte is undefined
  std::unordered_map<char32_t, uint8_t> fromUnicode;
  std::array<uint8_t, 256> upper{};  // byte of the upper-case form, or the byte itself
  std::array<uint8_t, 256> lower{};
};
constexpr char32_t kUndefined = 0xFFFFFFFFu;

bool is_single_byte(int codePage) {
  switch (codePage) {
    case 437:
    case 737:
    case 850:
    case 852:
    case 857:
    case 860:
    case 861:
    case 863:
    case 865:
    case 866:
    case 874:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
      return true;
    default:
      return false;
  }
}

std::string iconv_name(int codePage) {
  switch (codePage) {
    case 932:
      return "CP932";
    case 936:
      return "GBK";
    case 949:
      return "CP949";
    case 950:
      return "BIG5";
    case 10000:
      return "MACINTOSH";
    case 10006:
      return "MAC-GREEK";
    case 10007:
      return "MAC-CYRILLIC";
    case 10029:
      return "MAC-CENTRALEUROPE";
    default:
      return "CP" + std::to_string(codePage);
  }
}

// Converts with one iconv descriptor; false on any failure, with nothing substituted.
bool convert(const std::string& from, const std::string& to, std::string_view in, std::string& out) {
  iconv_t descriptor = iconv_open(to.c_str(), from.c_str());
  if (descriptor == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  std::string result;
  result.resize(in.size() * 4 + 16);
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = result.data();
  std::size_t outLeft = result.size();
  bool ok = true;
  while (inLeft > 0) {
    const std::size_t done = iconv(descriptor, &inPtr, &inLeft, &outPtr, &outLeft);
    if (done == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) {
        const std::size_t used = static_cast<std::size_t>(outPtr - result.data());
        result.resize(result.size() * 2);
        outPtr = result.data() + used;
        outLeft = result.size() - used;
        continue;
      }
      ok = false;
      break;
    }
    if (done > 0) {
      ok = false;  // iconv replaced characters it could not convert exactly
      break;
    }
  }
  if (ok) {
    // Flush any shift state.
    if (iconv(descriptor, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      ok = false;
    }
  }
  iconv_close(descriptor);
  if (!ok) {
    return false;
  }
  result.resize(static_cast<std::size_t>(outPtr - result.data()));
  out = std::move(result);
  return true;
}

const tSingleByteTable* single_byte_table(int codePage) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<tSingleByteTable>> tables;
  const std::lock_guard<std::mutex> lock(mutex);
  auto found = tables.find(codePage);
  if (found != tables.end()) {
    return found->second.get();
  }
  auto table = std::make_unique<tSingleByteTable>();
  bool any = false;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t codePoint = kUndefined;
    if (codePage == 1252) {
      codePoint = (byte >= 0x80 && byte < 0xA0) ? kWindows1252High[byte - 0x80] : static_cast<char32_t>(byte);
    } else {
      const char source = static_cast<char>(byte);
      std::string decoded;
      char32_t value = 0;
      if (convert(iconv_name(codePage), "UTF-8", std::string_view(&source, 1), decoded) &&
          utf8_decode(decoded, 0, value) == decoded.size() && !decoded.empty()) {
        codePoint = value;
      }
    }
    table->toUnicode[static_cast<std::size_t>(byte)] = codePoint;
    if (codePoint != kUndefined) {
      any = true;
      table->fromUnicode.emplace(codePoint, static_cast<uint8_t>(byte));
    }
  }
  for (std::size_t byte = 0; byte < 256; ++byte) {
    table->upper[byte] = static_cast<uint8_t>(byte);
    table->lower[byte] = static_cast<uint8_t>(byte);
    const char32_t codePoint = table->toUnicode[byte];
    if (codePoint == kUndefined) {
      continue;
    }
    const auto upper = table->fromUnicode.find(char_upper(codePoint));
    if (upper != table->fromUnicode.end()) {
      table->upper[byte] = upper->second;
    }
    const auto lower = table->fromUnicode.find(char_lower(codePoint));
    if (lower != table->fromUnicode.end()) {
      table->lower[byte] = lower->second;
    }
  }
  const tSingleByteTable* result = any ? table.get() : nullptr;
  tables.emplace(codePage, any ? std::move(table) : nullptr);
  return result;
}

}  // namespace

bool code_page_to_utf8(int codePage, std::string_view in, std::string& out) {
  if (codePage == 0 || codePage == 65001) {
    if (!utf8_valid(in)) {
      return false;
    }
    out.assign(in);
    return true;
  }
  if (is_single_byte(codePage)) {
    const tSingleByteTable* table = single_byte_table(codePage);
    if (table == nullptr) {
      return false;
    }
    std::string result;
    result.reserve(in.size() + in.size() / 2);
    for (const char byte : in) {
      const char32_t codePoint = table->toUnicode[static_cast<unsigned char>(byte)];
      if (codePoint == kUndefined) {
        return false;
      }
      utf8_encode(codePoint, result);
    }
    out = std::move(result);
    return true;
  }
  return convert(iconv_name(codePage), "UTF-8", in, out);
}

bool utf8_to_code_page(int codePage, std::string_view in, std::string& out) {
  if (!utf8_valid(in)) {
    return false;
  }
  if (codePage == 0 || codePage == 65001) {
    out.assign(in);
    return true;
  }
  if (is_single_byte(codePage)) {
    const tSingleByteTable* table = single_byte_table(codePage);
    if (table == nullptr) {
      return false;
    }
    std::string result;
    result.reserve(in.size());
    std::size_t pos = 0;
    while (pos < in.size()) {
      char32_t codePoint = 0;
      pos += utf8_decode(in, pos, codePoint);
      const auto found = table->fromUnicode.find(codePoint);
      if (found == table->fromUnicode.end()) {
        return false;
      }
      result.push_back(static_cast<char>(found->second));
    }
    out = std::move(result);
    return true;
  }
  return convert("UTF-8", iconv_name(codePage), in, out);
}

int code_page_of_dbf_mark(uint8_t mark) {
  if (mark == 0) {
    return 0;
  }
  for (const tDbfMark& entry : kDbfMarks) {
    if (entry.mark == mark) {
      return entry.codePage;
    }
  }
  return -1;
}

uint8_t dbf_mark_of_code_page(int codePage) {
  for (const tDbfMark& entry : kDbfMarks) {
    if (entry.codePage == codePage) {
      return entry.mark;
    }
  }
  return 0;
}

namespace {

std::string map_code_page_case(int codePage, std::string_view text, bool upper) {
  if (codePage == 0 || codePage == 65001) {
    return upper ? text_upper(text) : text_lower(text);
  }
  const tSingleByteTable* table = is_single_byte(codePage) ? single_byte_table(codePage) : nullptr;
  if (table == nullptr) {
    // Multi-byte pages: through UTF-8, kept as they are when the mapped text does not go back.
    std::string utf8;
    std::string mapped;
    if (dbf_mark_of_code_page(codePage) != 0) {
      // A page we know: bytes it cannot decode are no letters of it, and are left alone.
      if (code_page_to_utf8(codePage, text, utf8) &&
          utf8_to_code_page(codePage, upper ? text_upper(utf8) : text_lower(utf8), mapped)) {
        return mapped;
      }
      return std::string(text);
    }
    // A code page we cannot convert: ASCII letters only.
    std::string out(text);
    for (char& byte : out) {
      if (upper && byte >= 'a' && byte <= 'z') {
        byte = static_cast<char>(byte - ('a' - 'A'));
      } else if (!upper && byte >= 'A' && byte <= 'Z') {
        byte = static_cast<char>(byte + ('a' - 'A'));
      }
    }
    return out;
  }
  std::string out(text);
  for (char& byte : out) {
    const auto value = static_cast<unsigned char>(byte);
    byte = static_cast<char>(upper ? table->upper[value] : table->lower[value]);
  }
  return out;
}

}  // namespace

std::string code_page_upper(int codePage, std::string_view text) {
  return map_code_page_case(codePage, text, true);
}

std::string code_page_lower(int codePage, std::string_view text) {
  return map_code_page_case(codePage, text, false);
}

std::string windows1252_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (const char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    utf8_encode(value >= 0x80 && value < 0xA0 ? kWindows1252High[value - 0x80] : value, out);
  }
  return out;
}
