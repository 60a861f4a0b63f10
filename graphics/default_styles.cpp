/*
 * Reads the defaults of diagrams from a text file, one statement a line, and copies them into the
 * tables handed to it. Load goes through the file once, checks each statement as it comes and the
 * completeness of the whole at the end; the Fill methods only read what it kept, so they can run
 * again for another table. A shared object has to stand above the style lines that name it,
 * because names are looked up among those read so far. The first error empties everything parsed,
 * so a caller gets the full set or only the message.
 */
#include "graphics/default_styles.h"

#include <fstream>
#include <map>

#include "graphics/resource_manager.h"
#include "graphics/vert_colors.h"
#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"

namespace {

// A screen list takes two of the groups, 6 + 30 or 30 + 6, so it has 36 schemes either way. Load
// uses the first sum as the highest position of a colour key; its messages spell these numbers out
// separately and have to be changed along with them.
constexpr int32_t kBasicCount = 6;
constexpr int32_t kCommonCount = 30;
constexpr int32_t kFurtherCount = 6;

// Words of a line: runs of non-blanks, or a double-quoted run kept whole without its quotes.
// False for a quote left open.
bool split_words(const std::string& line, std::vector<std::string>& words) {
  // The caller passes the same vector for each line, so the words of the line before have to go
  // first.
  words.clear();
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
      ++at;
    } else if (line[at] == '"') {
      // Only a quote at the start of a word opens a quoted run; one in the middle of a word stays
      // an ordinary character. Two quotes side by side give an empty word, so callers can't count
      // on a first character.
      const size_t end = line.find('"', at + 1);
      if (end == std::string::npos) return false;
      words.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      size_t end = at;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      words.push_back(line.substr(at, end - at));
      at = end;
    }
  }
  return true;
}

// Six hexadecimal digits red, green, blue as a Windows colour value (red in the low byte).
bool parse_colour(const std::string& word, COLORREF& colour) {
  if (word.size() != 6) return false;
  uint32_t value = 0;
  for (char digit : word) {
    uint32_t nibble = 0;
    if (digit >= '0' && digit <= '9')
      nibble = static_cast<uint32_t>(digit - '0');
    else if (digit >= 'A' && digit <= 'F')
      nibble = static_cast<uint32_t>(digit - 'A' + 10);
    else if (digit >= 'a' && digit <= 'f')
      nibble = static_cast<uint32_t>(digit - 'a' + 10);
    else
      return false;
    value = value * 16 + nibble;
  }
  // The casts keep the low byte of each shift: FF8000 gives 0xFF, 0x80 and 0x00, stored as
  // 0x000080FF.
  colour = RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
  return true;
}

// A decimal number within low .. high.
bool parse_number(const std::string& word, int32_t low, int32_t high, int32_t& number) {
  // At most six digits keep the value below 1000000, so the sum can't overflow. Signs are refused
  // as non-digits, and the caller's number stays untouched on failure.
  if (word.empty() || word.size() > 6) return false;
  int32_t value = 0;
  for (char digit : word) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
  }
  if (value < low || value > high) return false;
  number = value;
  return true;
}

// A new object of the description, nobody counting it yet.
tClassX* make_style(const tDefaultStyles::tStyle& style,
                    const std::array<COLORREF, kActionColorCount>& actions) {
  using tStyle = tDefaultStyles::tStyle;
  // Empty, unset and shared entries give null; a shared entry gets its object by name in
  // FillStyles instead.
  switch (style.kind) {
    case tStyle::kPen:
      if (style.windowText) return new tPen();
      return new tPen(style.colour, style.dotted ? PS_DOT : PS_SOLID, 0);
    case tStyle::kBrush:
      // Action numbers start at 1 and the array at 0, so action 3 reads actions[2], while 0 means
      // the brush has its own colour. The lookup happens at filling time, so an action line may
      // stand below the brushes that use it.
      return new tBrush(style.action > 0 ? actions[static_cast<size_t>(style.action - 1)] : style.colour,
                        tBrush::kSolid);
    case tStyle::kFont: {
      // Pixel sizes are passed negated: among Windows font heights a negative one means the height
      // of the characters, a positive one that of the whole cell.
      const int32_t height = style.pixels ? -style.size : font_height_from_points(style.size);
      return new tFont(0, style.face.c_str(), 0, height, style.bold, style.italic, false, false);
    }
    default:
      return nullptr;
  }
}

}  // namespace

tDefaultStyles::tDefaultStyles() = default;
tDefaultStyles::~tDefaultStyles() = default;

// Empties all parsed data but keeps the message, and returns false so that a parser can report and
// leave in one statement. References into the lists are dead afterwards.
bool tDefaultStyles::Fail(const std::string& where, const std::string& message) {
  error_ = where + ": " + message;
  shared_.clear();
  styles_.clear();
  schemes_.clear();
  actionColors_ = {};
  keyColours_ = {};
  keyPositions_ = {};
  return false;
}

bool tDefaultStyles::Load(const std::string& path) {
  error_.clear();
  shared_.clear();
  schemes_.clear();
  // Gives each index a slot marked kUnset, by which the loop below recognises duplicates and the
  // final check finds gaps.
  styles_.assign(static_cast<size_t>(kStyleCount), tStyle());
  actionColors_ = {};
  keyColours_ = {};
  keyPositions_ = {};
  // Binary mode leaves the carriage return of a Windows line end in the text; split_words treats
  // it as a blank.
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(path, "cannot be read");
  // Separate flags are needed because black is colour 0, so a stored value can't tell whether it
  // was given.
  std::vector<bool> actionSeen(kActionColorCount, false);
  std::vector<bool> keySeen(tVertColorsTable::kColorKeyCount, false);
  std::string line;
  std::vector<std::string> words;
  int lineNumber = 0;
  while (std::getline(file, line)) {
    ++lineNumber;
    const std::string where = path + ":" + std::to_string(lineNumber);
    if (!split_words(line, words)) return Fail(where, "a double quote is left open");
    // A line whose first word is an empty quoted one passes this test, since index 0 then reads
    // the terminating zero, and ends as an unknown statement. A # further along a line is an
    // ordinary word, not a comment.
    if (words.empty() || words[0][0] == '#') continue;
    const std::string& statement = words[0];
    if (statement == "action") {
      int32_t number = 0;
      // The order of the tests matters: the colour is written straight into the array, so the
      // number must have been found to be within 1..8 before it becomes an index.
      if (words.size() != 3 || !parse_number(words[1], 1, kActionColorCount, number) ||
          !parse_colour(words[2], actionColors_[static_cast<size_t>(number - 1)])) {
        return Fail(where, "expected: action 1..8 RRGGBB");
      }
      if (actionSeen[static_cast<size_t>(number - 1)]) return Fail(where, "action colour given twice");
      actionSeen[static_cast<size_t>(number - 1)] = true;
    } else if (statement == "key") {
      int32_t index = 0;
      int32_t position = 0;
      COLORREF colour = 0;
      if (words.size() != 4 || !parse_number(words[1], 0, tVertColorsTable::kColorKeyCount - 1, index) ||
          !parse_colour(words[2], colour) ||
          !parse_number(words[3], 1, kBasicCount + kCommonCount, position)) {
        return Fail(where, "expected: key 0..47 RRGGBB position");
      }
      if (keySeen[static_cast<size_t>(index)]) return Fail(where, "colour key given twice");
      keySeen[static_cast<size_t>(index)] = true;
      keyColours_[static_cast<size_t>(index)] = colour;
      keyPositions_[static_cast<size_t>(index)] = position;
    } else if (statement == "scheme") {
      tScheme scheme;
      if (words.size() != 7) return Fail(where, "expected: scheme group and five colours");
      if (words[1] == "basic")
        scheme.group = kBasic;
      else if (words[1] == "common")
        scheme.group = kCommon;
      else if (words[1] == "further")
        scheme.group = kFurther;
      else
        return Fail(where, "unknown scheme group " + words[1]);
      for (size_t colour = 0; colour < 5; ++colour) {
        if (!parse_colour(words[colour + 2], scheme.colours[colour]))
          return Fail(where, "bad colour " + words[colour + 2]);
      }
      // File order is kept here; the groups may be mixed in the file because FillVertColors picks
      // them out one by one.
      schemes_.push_back(scheme);
    } else if (statement == "shared") {
      if (words.size() < 3) return Fail(where, "expected: shared NAME and an object");
      for (const tStyle& other : shared_) {
        if (other.name == words[1]) return Fail(where, "shared object " + words[1] + " given twice");
      }
      // Parsed into a local object and added only when complete, so a shared line can't refer to
      // itself.
      tStyle style;
      if (!ParseStyle(words, 2, style, where)) return false;
      // Refusing a shared name here keeps lookups one step deep: FillStyles never has to follow
      // one shared entry to another.
      if (style.kind == tStyle::kEmpty || style.kind == tStyle::kShared) {
        return Fail(where, "a shared object is a pen, brush or font");
      }
      style.name = words[1];
      shared_.push_back(style);
    } else if (statement == "style") {
      int32_t index = 0;
      if (words.size() < 3 || !parse_number(words[1], 0, kStyleCount - 1, index)) {
        return Fail(where, "expected: style 0..83 and a default");
      }
      // This refers into styles_, which Fail clears, so the entry must not be touched once
      // ParseStyle has returned false.
      tStyle& style = styles_[static_cast<size_t>(index)];
      if (style.kind != tStyle::kUnset) return Fail(where, "style " + words[1] + " given twice");
      if (!ParseStyle(words, 2, style, where)) return false;
    } else {
      return Fail(where, "unknown statement " + statement);
    }
  }
  // A file can be free of bad lines and still be incomplete, so the gaps are looked for once the
  // end is reached.
  for (int32_t index = 0; index < kStyleCount; ++index) {
    if (styles_[static_cast<size_t>(index)].kind == tStyle::kUnset) {
      return Fail(path, "style " + std::to_string(index) + " is missing");
    }
  }
  for (int32_t number = 1; number <= kActionColorCount; ++number) {
    if (!actionSeen[static_cast<size_t>(number - 1)])
      return Fail(path, "action " + std::to_string(number) + " is missing");
  }
  for (int32_t index = 0; index < tVertColorsTable::kColorKeyCount; ++index) {
    if (!keySeen[static_cast<size_t>(index)])
      return Fail(path, "key " + std::to_string(index) + " is missing");
  }
  int32_t counts[3] = {};
  for (const tScheme& scheme : schemes_) ++counts[scheme.group];
  if (counts[kBasic] != kBasicCount || counts[kCommon] != kCommonCount || counts[kFurther] != kFurtherCount) {
    return Fail(path, "expected 6 basic, 30 common and 6 further schemes");
  }
  return true;
}

bool tDefaultStyles::ParseStyle(const std::vector<std::string>& words, size_t first, tStyle& style,
                                const std::string& where) {
  const std::string& kind = words[first];
  // Load makes sure of at least three words with first at 2, so this unsigned difference can't
  // wrap below 0.
  const size_t rest = words.size() - first - 1;
  if (kind == "empty" && rest == 0) {
    style.kind = tStyle::kEmpty;
  } else if (kind == "pen" && rest >= 1 && rest <= 2) {
    style.kind = tStyle::kPen;
    if (words[first + 1] == "window-text") {
      if (rest != 1) return Fail(where, "a window-text pen takes nothing more");
      style.windowText = true;
    } else if (!parse_colour(words[first + 1], style.colour)) {
      return Fail(where, "bad colour " + words[first + 1]);
    }
    if (rest == 2) {
      if (words[first + 2] != "dot") return Fail(where, "unknown pen style " + words[first + 2]);
      style.dotted = true;
    }
  } else if (kind == "brush" && (rest == 1 || rest == 2)) {
    style.kind = tStyle::kBrush;
    if (rest == 2) {
      if (words[first + 1] != "action" ||
          !parse_number(words[first + 2], 1, kActionColorCount, style.action)) {
        return Fail(where, "expected: brush action 1..8");
      }
    } else if (!parse_colour(words[first + 1], style.colour)) {
      return Fail(where, "bad colour " + words[first + 1]);
    }
  } else if (kind == "font" && rest >= 2) {
    style.kind = tStyle::kFont;
    style.face = words[first + 1];
    // A Windows font description has room for 32 characters of face name, the last being the
    // terminating zero.
    if (style.face.empty() || style.face.size() > 31) return Fail(where, "a face name has 1 to 31 bytes");
    std::string size = words[first + 2];
    // More than two characters are asked for so that something is left before the unit: 10pt
    // leaves 10 for parse_number, while pt alone is refused.
    if (size.size() > 2 && size.compare(size.size() - 2, 2, "pt") == 0) {
      style.pixels = false;
    } else if (size.size() > 2 && size.compare(size.size() - 2, 2, "px") == 0) {
      style.pixels = true;
    } else {
      return Fail(where, "a font size ends in pt or px");
    }
    if (!parse_number(size.substr(0, size.size() - 2), 1, 200, style.size))
      return Fail(where, "bad font size " + size);
    for (size_t word = first + 3; word < words.size(); ++word) {
      if (words[word] == "bold")
        style.bold = true;
      else if (words[word] == "italic")
        style.italic = true;
      else
        return Fail(where, "unknown font attribute " + words[word]);
    }
  } else if (rest == 0) {
    // A single word that is not empty is taken as a shared name. A lone pen or brush lands here
    // too, since those branches want at least one word more.
    for (const tStyle& shared : shared_) {
      if (shared.name == kind) {
        style.kind = tStyle::kShared;
        style.name = kind;
        return true;
      }
    }
    return Fail(where, "unknown shared object " + kind);
  } else {
    return Fail(where, "cannot read the default " + kind);
  }
  return true;
}

void tDefaultStyles::FillStyles(tResourceManager& styles) const {
  // Each shared object is made once and held here while the entries take it.
  std::map<std::string, tClassX*> made;
  for (const tStyle& shared : shared_) {
    tClassX* object = make_style(shared, actionColors_);
    if (object == nullptr) continue;
    object->AddRef();
    made[shared.name] = object;
  }
  for (int32_t index = 0; index < static_cast<int32_t>(styles_.size()); ++index) {
    const tStyle& style = styles_[static_cast<size_t>(index)];
    // Skipping leaves whatever the table holds at this index, where passing null would ask it to
    // store nothing.
    if (style.kind == tStyle::kEmpty || style.kind == tStyle::kUnset) continue;
    if (style.kind == tStyle::kShared) {
      const auto found = made.find(style.name);
      // All entries with this name get the same pointer, so they share one object instead of equal
      // copies.
      if (found != made.end()) styles.SetResource(index, found->second, false, false);
      continue;
    }
    styles.SetResource(index, make_style(style, actionColors_), false, false);
  }
  // Gives back the count taken above; from here on the objects live by the counts of others alone.
  for (auto& [name, object] : made) object->Release();
}

void tDefaultStyles::FillVertColors(tVertColorsTable& table, bool lowColor) const {
  table.Clear();
  // The row is chosen by lowColor, and its two groups are added one after the other.
  const tSchemeGroup order[2][2] = {{kCommon, kFurther}, {kBasic, kCommon}};
  for (tSchemeGroup group : order[lowColor ? 1 : 0]) {
    // The whole list is walked once for each group, which puts the groups in the wanted order and
    // keeps file order within each.
    for (const tScheme& scheme : schemes_) {
      if (scheme.group != group) continue;
      table.AddVertColors(scheme.colours[0], scheme.colours[1], scheme.colours[2], scheme.colours[3],
                          scheme.colours[4]);
    }
  }
}

void tDefaultStyles::FillColorKeys(tVertColorsTable& table) const {
  for (int32_t index = 0; index < tVertColorsTable::kColorKeyCount; ++index) {
    // Needs a successful Load before it; until then both arrays hold only zeros, and those would
    // be stored.
    table.SetColorKey(index, keyColours_[static_cast<size_t>(index)],
                      keyPositions_[static_cast<size_t>(index)]);
  }
}

std::string find_default_styles(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    // An empty folder would turn into a path from the root of the drive, so it is passed over.
    if (folder.empty()) continue;
    const std::string path = folder + "/" + kDefaultStylesFile;
    if (std::ifstream(path).good()) return path;
  }
  return std::string();
}

void tDiagramBitmaps::Load() {
  // Lets Load be called again: the pictures held so far are given back before their pointers are
  // overwritten.
  Release();
  entity = new tBitMap(tResID("DIAG_ENT"));
  entity->AddRef();
  diagram = new tBitMap(tResID("DIAG_DIAG"));
  diagram->AddRef();
  view = new tBitMap(tResID("DIAG_VIEW"));
  view->AddRef();
}

void tDiagramBitmaps::Release() {
  // Walks the addresses of the members so that each can be set to null, which makes a second call,
  // such as the destructor's, do nothing.
  for (tBitMap** bitmap : {&entity, &diagram, &view}) {
    if (*bitmap != nullptr) (*bitmap)->Release();
    *bitmap = nullptr;
  }
}
