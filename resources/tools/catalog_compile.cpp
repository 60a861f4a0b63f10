// catalog_compile: turns message catalog sources into the C++ source of a resource library.
//
//   catalog_compile <output.cpp> <catalog>...
//   catalog_compile --sum <library>
//
// The second form writes the built library's sum file (platform/win32/base/library_check.h), which
// the program checks before it loads the library.
//
// Reads every catalog (format described at the top of resources/catalog.txt), checks it and
// writes one source that defines the library's resource table and the exported function that
// hands it to the loader. A malformed line stops the run with "<file>:<line>: error: ..." and
// exit status 1; the output is then left untouched.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/library_check.h"
#include "platform/win32/base/win_types.h"

namespace {

// One string of the catalog with where it was defined.
struct tCatalogString {
  uint32_t id = 0;
  std::string text;
  std::string where;  // "file:line"
};

// One control of a dialog template.
struct tDialogControl {
  DWORD style = 0;
  short box[4] = {};
  WORD id = 0;
  WORD classAtom = 0;  // the predefined class: 0x0080 button, 0x0082 static
  std::u16string text;
};

// One named resource: a dialog template (serialised once its last line is read) or an image.
struct tCatalogNamed {
  uint32_t type = 0;
  std::string name;  // upper case
  std::vector<unsigned char> data;
  std::string where;
  // The dialog's parts, until they are serialised into data.
  DWORD style = 0;
  short box[4] = {};
  WORD points = 0;
  std::u16string face;
  std::u16string caption;
  std::vector<tDialogControl> controls;
};

// Thrown for a malformed line; caught in main, never leaves the tool.
struct tCatalogError {
  std::string message;
};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Reads the line piece by piece; every read reports its own failure.
class tLineReader {
 public:
  explicit tLineReader(std::string_view line) : line_(line) {}

  void SkipBlanks() {
    while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
  }
  bool AtEnd() const { return pos_ >= line_.size(); }
  char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }

  std::string Word() {
    size_t start = pos_;
    while (pos_ < line_.size() && !is_blank(line_[pos_]) && line_[pos_] != '"' && line_[pos_] != '#') ++pos_;
    return std::string(line_.substr(start, pos_ - start));
  }

  long Number(const char* what, long low, long high) {
    std::string word = Word();
    bool negative = !word.empty() && word[0] == '-';
    std::string digits = negative ? word.substr(1) : word;
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      throw tCatalogError{std::string("expected ") + what + ", found '" + word + "'"};
    }
    long value = std::stol(digits) * (negative ? -1 : 1);
    if (value < low || value > high) {
      throw tCatalogError{std::string(what) + " " + word + " is outside " + std::to_string(low) + " to " +
                          std::to_string(high)};
    }
    return value;
  }

  // A text in double quotes with the escapes \n \r \t \\ \".
  std::string Quoted() {
    if (Peek() != '"') throw tCatalogError{"expected a text in double quotes"};
    ++pos_;
    std::string text;
    while (true) {
      if (AtEnd()) throw tCatalogError{"text has no closing double quote"};
      char c = line_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (AtEnd()) throw tCatalogError{"text ends in a lone backslash"};
      char escaped = line_[pos_++];
      switch (escaped) {
        case 'n':
          text += '\n';
          break;
        case 'r':
          text += '\r';
          break;
        case 't':
          text += '\t';
          break;
        case '\\':
          text += '\\';
          break;
        case '"':
          text += '"';
          break;
        default:
          throw tCatalogError{std::string("unknown escape \\") + escaped + " (write \\\\ for a backslash)"};
      }
    }
    return text;
  }

  // After the last item only blanks and a comment may follow.
  void ExpectEnd() {
    SkipBlanks();
    if (!AtEnd() && Peek() != '#') {
      throw tCatalogError{"unexpected '" + std::string(line_.substr(pos_)) + "' after the entry"};
    }
  }

 private:
  std::string_view line_;
  size_t pos_ = 0;
};

// Decodes UTF-8 into UTF-16 code units; nullopt for malformed input.
std::optional<std::u16string> utf8_to_utf16(std::string_view text) {
  std::u16string result;
  size_t index = 0;
  while (index < text.size()) {
    auto byte = static_cast<unsigned char>(text[index]);
    uint32_t code = 0;
    size_t extra = 0;
    if (byte < 0x80) {
      code = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      code = byte & 0x1F, extra = 1;
    } else if ((byte & 0xF0) == 0xE0) {
      code = byte & 0x0F, extra = 2;
    } else if ((byte & 0xF8) == 0xF0) {
      code = byte & 0x07, extra = 3;
    } else {
      return std::nullopt;
    }
    if (index + extra >= text.size() && extra > 0) return std::nullopt;  // sequence cut short
    for (size_t follow = 1; follow <= extra; ++follow) {
      auto next = static_cast<unsigned char>(text[index + follow]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    if (code >= 0x10000) {
      code -= 0x10000;
      result += static_cast<char16_t>(0xD800 + (code >> 10));
      result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      result += static_cast<char16_t>(code);
    }
    index += extra + 1;
  }
  return result;
}

void put_word(std::vector<unsigned char>& data, uint32_t value) {
  data.push_back(static_cast<unsigned char>(value & 0xFF));
  data.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put_dword(std::vector<unsigned char>& data, uint32_t value) {
  put_word(data, value & 0xFFFF);
  put_word(data, value >> 16);
}

void put_wide(std::vector<unsigned char>& data, const std::u16string& text) {
  for (char16_t unit : text) put_word(data, unit);
  put_word(data, 0);
}

DWORD style_value(const std::string& name) {
  static const std::map<std::string, DWORD> kStyles = {
      {"WS_POPUP", WS_POPUP},     {"WS_VISIBLE", WS_VISIBLE}, {"WS_CAPTION", WS_CAPTION},
      {"WS_SYSMENU", WS_SYSMENU}, {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME},
      {"DS_3DLOOK", DS_3DLOOK},   {"WS_CHILD", WS_CHILD},     {"WS_TABSTOP", WS_TABSTOP},
      {"BS_PUSHBUTTON", 0x0u},    {"BS_DEFPUSHBUTTON", 0x1u}, {"SS_LEFT", 0x0u},
      {"SS_CENTER", 0x1u},        {"SS_RIGHT", 0x2u},
  };
  auto found = kStyles.find(name);
  if (found == kStyles.end()) throw tCatalogError{"unknown style '" + name + "'"};
  return found->second;
}

// Reads the style words up to the end of the line or a comment.
DWORD read_styles(tLineReader& reader) {
  DWORD style = 0;
  reader.SkipBlanks();
  while (!reader.AtEnd() && reader.Peek() != '#') {
    std::string word = reader.Word();
    if (word.empty()) throw tCatalogError{"unexpected character in the style list"};
    style |= style_value(word);
    reader.SkipBlanks();
  }
  return style;
}

void read_box(tLineReader& reader, short (&box)[4]) {
  const char* kBoxNames[] = {"x", "y", "width", "height"};
  for (int index = 0; index < 4; ++index) {
    reader.SkipBlanks();
    box[index] = static_cast<short>(reader.Number(kBoxNames[index], -32768, 32767));
  }
}

std::u16string read_wide(tLineReader& reader) {
  reader.SkipBlanks();
  auto text = utf8_to_utf16(reader.Quoted());
  if (!text) throw tCatalogError{"text is not UTF-8"};
  return *text;
}

// dialog "<name>" x y cx cy points "<face>" style...: a dialog template, followed by its own
// lines: caption "<text>" and control <BUTTON|STATIC> "<text>" id x y cx cy style...
tCatalogNamed parse_dialog(tLineReader& reader) {
  tCatalogNamed named;
  named.type = RT_DIALOG_ID;
  reader.SkipBlanks();
  std::string name = reader.Quoted();
  if (name.empty()) throw tCatalogError{"dialog name is empty"};
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  named.name = name;
  read_box(reader, named.box);
  reader.SkipBlanks();
  named.points = static_cast<WORD>(reader.Number("point size", 1, 1000));
  named.face = read_wide(reader);
  if (named.face.empty()) throw tCatalogError{"font face name is empty"};
  named.style = DS_SETFONT | read_styles(reader);
  return named;
}

tDialogControl parse_control(tLineReader& reader) {
  tDialogControl control;
  reader.SkipBlanks();
  const std::string className = reader.Word();
  if (className == "BUTTON") {
    control.classAtom = 0x0080;
  } else if (className == "STATIC") {
    control.classAtom = 0x0082;
  } else {
    throw tCatalogError{"unknown control class '" + className + "' (BUTTON or STATIC)"};
  }
  control.text = read_wide(reader);
  reader.SkipBlanks();
  control.id = static_cast<WORD>(reader.Number("control id", 0, 65535));
  read_box(reader, control.box);
  control.style = read_styles(reader);
  return control;
}

void align_dword(std::vector<unsigned char>& data) {
  while (data.size() % 4 != 0) data.push_back(0);
}

// The standard dialog template layout: style, extended style, control count, position and size
// in dialog units, no menu, the standard class, the caption, the font's point size and face
// name; then each control on a 4-byte boundary: style, extended style, position and size, id,
// its predefined class, its text and no creation data.
void serialise_dialog(tCatalogNamed& named) {
  std::vector<unsigned char>& data = named.data;
  data.clear();
  put_dword(data, named.style);
  put_dword(data, 0);  // extended style
  put_word(data, static_cast<uint32_t>(named.controls.size()));
  for (short value : named.box) put_word(data, static_cast<uint16_t>(value));
  put_word(data, 0);  // no menu
  put_word(data, 0);  // standard dialog class
  put_wide(data, named.caption);
  put_word(data, named.points);
  put_wide(data, named.face);
  for (const tDialogControl& control : named.controls) {
    align_dword(data);
    put_dword(data, control.style);
    put_dword(data, 0);  // extended style
    for (short value : control.box) put_word(data, static_cast<uint16_t>(value));
    put_word(data, control.id);
    put_word(data, 0xFFFF);
    put_word(data, control.classAtom);
    put_wide(data, control.text);
    put_word(data, 0);  // no creation data
  }
}

// Resource types of whole icon and cursor files (the group types of the standard table).
constexpr uint32_t kGroupCursorType = 12;
constexpr uint32_t kGroupIconType = 14;
constexpr size_t kMaxImageBytes = 16u << 20;

uint32_t read_le(const std::vector<unsigned char>& data, size_t offset, size_t bytes) {
  uint32_t value = 0;
  for (size_t index = 0; index < bytes; ++index)
    value |= static_cast<uint32_t>(data[offset + index]) << (8 * index);
  return value;
}

// A resource name as the loader looks it up: "#<decimal>" for a number, upper case for a text.
std::string resource_name(std::string name) {
  if (name.empty()) throw tCatalogError{"resource name is empty"};
  if (name[0] == '#') {
    const std::string digits = name.substr(1);
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoul(digits) > 0xFFFF)
      throw tCatalogError{"a numbered name is '#' and a number up to 65535"};
    return "#" + std::to_string(std::stoul(digits));
  }
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name;
}

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream input(path, std::ios::binary);
  if (!input) throw tCatalogError{"cannot open '" + path + "'"};
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  if (data.size() > kMaxImageBytes) throw tCatalogError{"'" + path + "' is larger than 16 MB"};
  return data;
}

// A BMP file becomes what a bitmap resource holds: the file without its 14-byte file header.
std::vector<unsigned char> bitmap_resource(const std::vector<unsigned char>& file, const std::string& path) {
  if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M' || read_le(file, 14, 4) < 40 ||
      read_le(file, 14, 4) > file.size() - 14)
    throw tCatalogError{"'" + path + "' is not a BMP file"};
  return std::vector<unsigned char>(file.begin() + 14, file.end());
}

// An icon or cursor file is kept whole, once its directory is known to lie inside the file.
void check_icon_file(const std::vector<unsigned char>& file, uint32_t kind, const std::string& path) {
  const char* what = kind == 1 ? "an icon (.ico) file" : "a cursor (.cur) file";
  if (file.size() < 6 || read_le(file, 0, 2) != 0 || read_le(file, 2, 2) != kind || read_le(file, 4, 2) == 0)
    throw tCatalogError{"'" + path + "' is not " + what};
  const size_t count = read_le(file, 4, 2);
  if (file.size() < 6 + 16 * count) throw tCatalogError{"'" + path + "' is cut short"};
  for (size_t entry = 0; entry < count; ++entry) {
    const size_t size = read_le(file, 6 + 16 * entry + 8, 4);
    const size_t offset = read_le(file, 6 + 16 * entry + 12, 4);
    if (size == 0 || offset > file.size() || size > file.size() - offset)
      throw tCatalogError{"'" + path + "': image " + std::to_string(entry + 1) + " lies outside the file"};
  }
}

// bitmap|icon|cursor "<name>" "<file>": the file is found beside the catalog unless its path is
// absolute.
tCatalogNamed parse_image(tLineReader& reader, const std::string& keyword, const std::string& folder) {
  tCatalogNamed named;
  reader.SkipBlanks();
  named.name = resource_name(reader.Quoted());
  reader.SkipBlanks();
  std::string path = reader.Quoted();
  if (path.empty()) throw tCatalogError{"file name is empty"};
  if (path[0] != '/') path = folder + path;
  const std::vector<unsigned char> file = read_file(path);
  if (keyword == "bitmap") {
    named.type = RT_BITMAP_ID;
    named.data = bitmap_resource(file, path);
  } else {
    const uint32_t kind = keyword == "icon" ? 1 : 2;
    check_icon_file(file, kind, path);
    named.type = kind == 1 ? kGroupIconType : kGroupCursorType;
    named.data = file;
  }
  return named;
}

// Escapes a text for a C++ string literal: printable ASCII as is, everything else in octal.
std::string cpp_literal(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    }
  }
  return out + "\"";
}

struct tCatalog {
  std::map<uint32_t, tCatalogString> strings;
  std::vector<tCatalogNamed> named;
};

// Reads one catalog file into catalog; false after printing the first error.
bool read_catalog(const std::string& fileName, tCatalog& catalog) {
  std::ifstream input(fileName, std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "%s: error: cannot open the catalog\n", fileName.c_str());
    return false;
  }
  const size_t slash = fileName.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
  std::string line;
  int lineNumber = 0;
  while (std::getline(input, line)) {
    ++lineNumber;
    const std::string where = fileName + ":" + std::to_string(lineNumber);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      if (!utf8_to_utf16(line)) throw tCatalogError{"line is not valid UTF-8"};
      tLineReader reader(line);
      reader.SkipBlanks();
      if (reader.AtEnd() || reader.Peek() == '#') continue;
      if (reader.Peek() >= '0' && reader.Peek() <= '9') {
        tCatalogString entry;
        entry.id = static_cast<uint32_t>(reader.Number("string id", 1, 65535));
        entry.where = where;
        if (!is_blank(reader.Peek())) throw tCatalogError{"expected a blank between the id and the text"};
        reader.SkipBlanks();
        entry.text = reader.Quoted();
        reader.ExpectEnd();
        auto known = catalog.strings.find(entry.id);
        if (known != catalog.strings.end()) {
          throw tCatalogError{"string id " + std::to_string(entry.id) + " is already defined at " +
                              known->second.where};
        }
        catalog.strings.emplace(entry.id, std::move(entry));
        continue;
      }
      std::string keyword = reader.Word();
      if (keyword == "caption" || keyword == "control") {
        if (catalog.named.empty() || catalog.named.back().type != RT_DIALOG_ID)
          throw tCatalogError{"'" + keyword + "' without a dialog before it"};
        tCatalogNamed& dialog = catalog.named.back();
        if (keyword == "caption") {
          dialog.caption = read_wide(reader);
        } else {
          if (dialog.controls.size() >= 0xFFFF) throw tCatalogError{"too many controls"};
          dialog.controls.push_back(parse_control(reader));
        }
        reader.ExpectEnd();
        serialise_dialog(dialog);
        continue;
      }
      const bool image = keyword == "bitmap" || keyword == "icon" || keyword == "cursor";
      if (keyword != "dialog" && !image)
        throw tCatalogError{
            "expected a string id, 'dialog', 'bitmap', 'icon', 'cursor' or a comment, found '" + keyword +
            "'"};
      tCatalogNamed named;
      if (image) {
        named = parse_image(reader, keyword, folder);
      } else {
        named = parse_dialog(reader);
        serialise_dialog(named);
      }
      named.where = where;
      reader.ExpectEnd();
      for (const tCatalogNamed& other : catalog.named) {
        if (other.type == named.type && other.name == named.name) {
          throw tCatalogError{(image ? keyword : std::string("dialog")) + " \"" + named.name +
                              "\" is already defined at " + other.where};
        }
      }
      catalog.named.push_back(std::move(named));
    } catch (const tCatalogError& error) {
      std::fprintf(stderr, "%s: error: %s\n", where.c_str(), error.message.c_str());
      return false;
    }
  }
  return true;
}

std::string generate(const tCatalog& catalog, const std::vector<std::string>& sources) {
  std::ostringstream out;
  out << "// Generated by catalog_compile from";
  for (const std::string& source : sources) out << ' ' << source;
  out << "; do not edit.\n#include \"platform/win32/base/resource_table.h\"\n\nnamespace {\n\n";
  out << "const tResStringEntry kStrings[] = {\n";
  for (const auto& [id, entry] : catalog.strings) {
    out << "    {" << id << "u, " << entry.text.size() << "u, " << cpp_literal(entry.text) << "},\n";
  }
  if (catalog.strings.empty()) out << "    {0u, 0u, \"\"},\n";
  out << "};\n\n";
  for (size_t index = 0; index < catalog.named.size(); ++index) {
    out << "const unsigned char kNamedData" << index << "[] = {";
    const auto& data = catalog.named[index].data;
    for (size_t byte = 0; byte < data.size(); ++byte) {
      out << (byte % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(data[byte]) << ",";
    }
    out << "\n};\n\n";
  }
  out << "const tResNamedEntry kNamed[] = {\n";
  for (size_t index = 0; index < catalog.named.size(); ++index) {
    const tCatalogNamed& named = catalog.named[index];
    out << "    {" << named.type << "u, " << cpp_literal(named.name) << ", kNamedData" << index << ", "
        << named.data.size() << "u},\n";
  }
  if (catalog.named.empty()) out << "    {0u, \"\", nullptr, 0u},\n";
  out << "};\n\n";
  out << "const tResourceTable kTable = {DALVO_RESOURCE_TABLE_VERSION, " << catalog.strings.size()
      << "u, kStrings, " << catalog.named.size() << "u, kNamed};\n\n}  // namespace\n\n";
  out << "extern \"C\" __attribute__((visibility(\"default\"))) const tResourceTable* dalvo_resource_table() "
         "{\n"
         "  return &kTable;\n}\n";
  return out.str();
}

}  // namespace

// Writes the sum file of a built library; 0 on success.
int write_library_sum(const std::string& library) {
  std::ifstream in(library, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string bytes = read.str();
  std::ofstream out(library + kLibrarySumSuffix, std::ios::binary | std::ios::trunc);
  out << library_sum_text(bytes);
  if (!in || !out.flush()) {
    std::fprintf(stderr, "%s: error: cannot write the sum file\n", library.c_str());
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--sum") return write_library_sum(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: catalog_compile <output.cpp> <catalog>...\n");
    return 2;
  }
  tCatalog catalog;
  std::vector<std::string> sources;
  for (int index = 2; index < argc; ++index) {
    if (!read_catalog(argv[index], catalog)) return 1;
    std::string source = argv[index];
    size_t slash = source.rfind('/');
    sources.push_back(slash == std::string::npos ? source : source.substr(slash + 1));
  }
  const std::string text = generate(catalog, sources);
  // Write beside the target and rename, so that a failed run never leaves half a source.
  const std::string output = argv[1];
  const std::string temporary = output + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
      std::fprintf(stderr, "%s: error: cannot write the output\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "%s: error: cannot replace the output\n", output.c_str());
    return 1;
  }
  return 0;
}
