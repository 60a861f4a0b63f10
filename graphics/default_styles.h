#pragma once
// The shipped defaults of diagrams, read from the data file styles/default_styles.txt of the
// installation: the entries of the shared style table, the eight default action colours, the box
// colour schemes and the colour keys, and the three pictures of embedded diagram boxes' rows.
// The main window and the tests' stand-ins for it fill their tables from one file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/base/win_types.h"

class tBitMap;
class tResourceManager;
class tVertColorsTable;

// Entries of the shared style table.
inline constexpr int32_t kStyleCount = 84;
// Indexes of the action colours' brushes: kFirstActionStyle + 0 .. 7.
inline constexpr int32_t kFirstActionStyle = 74;
inline constexpr int32_t kActionColorCount = 8;

// The file's path below an installation or program folder.
inline constexpr const char* kDefaultStylesFile = "styles/default_styles.txt";

// The parsed file. Owner: whoever loaded it. Invariant after a successful Load: every style index
// 0 .. 83, action colour 1 .. 8 and colour key 0 .. 47 was given exactly once, and the scheme
// groups hold 6 basic, 30 common and 6 further schemes.
class tDefaultStyles {
 public:
  tDefaultStyles();
  ~tDefaultStyles();
  tDefaultStyles(const tDefaultStyles&) = delete;
  tDefaultStyles& operator=(const tDefaultStyles&) = delete;

  // Reads the file; false (with GetError "path:line: message") when it is missing or malformed,
  // the defaults then being empty.
  bool Load(const std::string& path);
  const std::string& GetError() const { return error_; }

  // Stores every entry the defaults set with new objects (one object for each shared name),
  // without asking the diagrams to redraw; entries given as empty keep what they hold.
  void FillStyles(tResourceManager& styles) const;
  // Empties the list and adds the 36 schemes in the order of the screen: with lowColor (256
  // colours or fewer) the basic schemes, then the common ones; otherwise the common ones, then
  // the further ones.
  void FillVertColors(tVertColorsTable& table, bool lowColor) const;
  // Stores the 48 colour keys.
  void FillColorKeys(tVertColorsTable& table) const;
  const std::array<COLORREF, kActionColorCount>& GetActionColors() const { return actionColors_; }

  // One entry as the file gives it.
  struct tStyle {
    enum tKind { kUnset, kEmpty, kShared, kPen, kBrush, kFont } kind = kUnset;
    std::string name;         // kShared: the shared object's name; a shared object: its own
    COLORREF colour = 0;      // kPen, kBrush
    bool dotted = false;      // kPen
    bool windowText = false;  // kPen: the system's window-text colour
    int32_t action = 0;       // kBrush: 1 .. 8 for an action colour, else 0
    std::string face;         // kFont
    int32_t size = 0;         // kFont: points, or pixels with pixels set
    bool pixels = false;
    bool bold = false;
    bool italic = false;
  };
  enum tSchemeGroup { kBasic, kCommon, kFurther };
  struct tScheme {
    tSchemeGroup group = kCommon;
    COLORREF colours[5] = {};  // base, light, middle, outline, body
  };

 private:
  bool Fail(const std::string& where, const std::string& message);
  bool ParseLine(const std::vector<std::string>& words, const std::string& where);
  bool ParseStyle(const std::vector<std::string>& words, size_t first, tStyle& style,
                  const std::string& where);

  std::vector<tStyle> shared_;    // the shared objects, by name
  std::vector<tStyle> styles_;    // by index, kStyleCount of them after Load
  std::vector<tScheme> schemes_;  // in file order, each with its group
  std::array<COLORREF, kActionColorCount> actionColors_{};
  std::array<COLORREF, 48> keyColours_{};
  std::array<int32_t, 48> keyPositions_{};
  std::string error_;
};

// The first of "<folder>/styles/default_styles.txt" over the folders that exists, or "".
std::string find_default_styles(const std::vector<std::string>& folders);

// The pictures "DIAG_ENT", "DIAG_DIAG" and "DIAG_VIEW" beside an embedded diagram box's entity,
// diagram and view lines. Owner: the main window. Each member is null or counted by this holder;
// a picture that cannot be loaded is a bitmap without a handle.
struct tDiagramBitmaps {
  tBitMap* entity = nullptr;
  tBitMap* diagram = nullptr;
  tBitMap* view = nullptr;

  tDiagramBitmaps() = default;
  tDiagramBitmaps(const tDiagramBitmaps&) = delete;
  tDiagramBitmaps& operator=(const tDiagramBitmaps&) = delete;
  ~tDiagramBitmaps() { Release(); }

  void Load();     // from the resource library, else the program; the previous ones released
  void Release();  // all three, left null
};
