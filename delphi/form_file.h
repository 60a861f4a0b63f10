#pragma once
// Delphi form files: the text form (.DFF, as the templates write it) and the binary form (.DFM,
// the "TPF0" component stream), a parser and a writer for each, and the conversion the form pass
// of the generation runs. Also the database names the Data Modules dialog offers, read from a
// file of ours in the program folder.
//
// Text form (what the parser reads and the text writer writes; the writer's layout is the
// canonical one, so canonical text survives text -> binary -> text unchanged):
//   object Name: TClass [n]          also "inherited" or "inline"; "[n]" the child position
//     Prop.Name = value              two blanks per level
//     object Child: TChildClass
//     end
//   end
//   values: integers (decimal, or "$" hexadecimal), floating numbers (with "." or "E"),
//   strings ('quoted', '' for an apostrophe, #n for a UTF-16 code unit, parts joined by "+"),
//   identifiers (dotted), True, False, nil, sets [a, b], lists ( v v ), collections
//   < item Prop = v end >, binary data { hexadecimal digits }.
//   The writer puts printable ASCII inside apostrophes and every other code unit as #n; a list's
//   items each on a line of their own with ")" after the last; binary data in lines of 64 digits.
//   Not covered: numbers with the suffixes s, c and d (single, currency, date) and the order of a
//   collection item ("item [n]").
//
// Binary form (little-endian):
//   "TPF0", then one component:
//     [0xF0 | flags]      only when flags (1 inherited, 2 child position, 4 inline) are set;
//     [integer value]     the child position, when flag 2 is set
//     class name, object name   short strings (a length byte, then that many bytes)
//     properties: short-string name + value, ended by a 0 byte
//     children: components, ended by a 0 byte
//   value = type byte + data: 1 list (values, then 0), 2/3/4/19 integer of 1/2/4/8 bytes,
//   5 extended (10 bytes: 64-bit mantissa with its integer bit, then sign and 15-bit exponent),
//   6 short string, 12 long string (4-byte length; both ASCII only), 18 wide string (4-byte count
//   of UTF-16 code units), 7 identifier (short string), 8 False, 9 True, 10 binary (4-byte
//   length + bytes), 11 set (short strings ended by an empty one), 13 nil, 14 collection (items:
//   1, properties, 0; then 0; the reader also takes an integer order before an item's 1).
//   The reader takes exactly these; a length or count that runs past the end, a nesting deeper
//   than kMaxDepth or bytes after the component make the stream damaged, never a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

struct tFormProperty;
struct tFormCollectionItem;

// One property value. Strings hold UTF-16 code units, as the binary's wide strings and the text
// form's #n do; binary data holds its bytes as they are (every value 0 to 255).
struct tFormValue {
  enum tKind : int32_t {
    kInteger,
    kFloat,
    kString,
    kIdent,
    kFalse,
    kTrue,
    kNil,
    kSet,
    kList,
    kCollection,
    kBinary,
  };
  tKind kind = kNil;
  int64_t integer = 0;
  double number = 0;
  std::u16string text;             // kString
  std::string name;                // kIdent; kBinary: the bytes
  std::vector<std::string> names;  // kSet
  std::vector<tFormValue> items;   // kList
  std::vector<tFormCollectionItem> collection;

  bool operator==(const tFormValue& other) const;
};

struct tFormProperty {
  std::string name;
  tFormValue value;
  bool operator==(const tFormProperty& other) const = default;
};

struct tFormCollectionItem {
  bool hasOrder = false;
  int64_t order = 0;
  std::vector<tFormProperty> properties;
  bool operator==(const tFormCollectionItem& other) const = default;
};

// One component with its properties and children, in file order.
struct tFormObject {
  static constexpr int32_t kInherited = 1;
  static constexpr int32_t kChildPosition = 2;
  static constexpr int32_t kInline = 4;

  int32_t flags = 0;     // kInherited, kInline; kChildPosition when position is given
  int32_t position = 0;  // with kChildPosition
  std::string name;      // may be empty
  std::string className;
  std::vector<tFormProperty> properties;
  std::vector<tFormObject> children;
  bool operator==(const tFormObject& other) const = default;
};

// Why a text or binary form could not be read or written. kNotCovered is a well-formed text form
// with a construct the binary writer does not write.
struct tFormError {
  enum tKind : int32_t { kNone, kSyntax, kNotCovered, kDamaged };
  tKind kind = kNone;
  int32_t line = 0;       // text form: 1-based line of the fault
  uint32_t reasonId = 0;  // catalog text of the reason
};

inline constexpr int32_t kMaxFormDepth = 64;  // nesting of components and values

bool parse_text_form(const std::string& text, tFormObject& root, tFormError& error);
// The canonical text form; lines end in lineEnd.
std::string write_text_form(const tFormObject& root, const char* lineEnd = "\r\n");
// False (kNotCovered or kSyntax with no line) when a name does not fit a short string.
bool write_binary_form(const tFormObject& root, std::string& bytes, tFormError& error);
bool read_binary_form(const std::string& bytes, tFormObject& root, tFormError& error);

// The form conversion of the generation's form pass, in place of the outside conversion library:
// "" when the binary form was written (durably). Otherwise the message to show: a text form
// holding a construct the writer does not cover is written to binaryFile as it is (Delphi opens
// text forms as well) and the message says so; a text form that cannot be read or parsed leaves
// binaryFile untouched and the message names the file, the line and the reason. Paths as the
// file layer takes them. Touches no file attributes.
tTmpStr convert_form_file(const tStr& textFile, const tStr& binaryFile);
// The binary form file read back as canonical text (CRLF line ends); false when it is not one.
bool read_binary_form_text(const tStr& binaryFile, std::string& text);

// The database names the Data Modules dialog offers: the lines of "delphi_databases.txt" in the
// program folder, trimmed, without empty lines and lines starting with "#", repeats dropped, in
// file order. No file: no names.
inline constexpr const char* kDelphiDatabasesFile = "delphi_databases.txt";
std::vector<tString> delphi_database_names(const tStr& programFolder);
