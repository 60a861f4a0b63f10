#pragma once
// Brushes of the GUI library: the description of a fill (solid, hatched, pattern or hollow)
// whose GDI brush is made only while a painter has it selected, the program's default
// background and fill brushes, and the brush record of the diagram, style and layout files.

#include <cstdint>

#include "foundation/class_x.h"
#include "platform/win32/gdi.h"

class tBitMap;
class tFile;
class tResID;

// A fill shared by counted reference among graphic states, windows and painters.
// Owner: its holders. Invariants: handle_ is null, a stock brush (stock_ set, never deleted) or
// a brush this object made; pattern_ is held by one reference and only set for kind 7.
class tBrush : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030021;
  static constexpr int kRecordSize = 8;  // kind (32-bit), colour (32-bit)

  // Kinds as stored in the record.
  enum tKind : uint32_t {
    kSolid = 0,
    kHorizontal = 1,
    kVertical = 2,
    kForwardDiagonal = 3,
    kBackwardDiagonal = 4,
    kCross = 5,
    kDiagonalCross = 6,
    kPattern = 7,
    kHollow = 8,
  };

  tBrush();  // solid, the window colour
  tBrush(COLORREF colour, uint32_t kind) { Init(colour, kind); }
  // A pattern brush of the bitmap loaded by that id (kind 7); its colour stays unset (0).
  explicit tBrush(const tResID& patternId);
  tBrush(const tBrush&) = delete;
  tBrush& operator=(const tBrush&) = delete;
  ~tBrush() override;
  int32_t ClassId() const override { return kClassId; }

  // Sets colour and kind and drops handle and pattern (the body of the constructor).
  void Init(COLORREF colour, uint32_t kind);

  // Makes the GDI brush unless one exists. Solid black, dark grey, grey, light grey and white,
  // and the hollow kind, use the system's stock brushes. A pattern brush without its bitmap (a
  // record read from a file stores none) is realised as the default fill brush's solid window
  // colour. An unknown kind gives no handle.
  void CreateHandle();
  void DeleteHandle();
  // Takes over the other brush's handle when this brush has none and the handle was made for
  // this brush's kind and colour (never a pattern brush's); the other brush is left without
  // one. False, and nothing changes, otherwise.
  bool TakeHandleOf(tBrush& other);

  HBRUSH GetHandle() const { return handle_; }
  bool IsStock() const { return stock_; }
  uint32_t GetKind() const { return kind_; }
  COLORREF GetColor() const { return colour_; }
  tBitMap* GetPattern() const { return pattern_; }
  void SetColor(COLORREF colour) { colour_ = colour; }

  bool Write(tFile& file) const;  // the 8-byte record; the pattern is not stored

 private:
  uint32_t kind_ = kSolid;
  COLORREF colour_ = 0;  // fill or hatch colour; unused by kind 7
  tBitMap* pattern_ = nullptr;
  HBRUSH handle_ = nullptr;
  bool stock_ = false;
  // The kind and colour handle_ was made for (SetColor may change the colour after).
  uint32_t handleKind_ = kSolid;
  COLORREF handleColour_ = 0;
};

// The two program-wide brushes: distinct objects, both solid in the window colour, made on first
// use and never freed. A painter erases with the first and fills with the second by default.
tBrush* default_background_brush();
tBrush* default_fill_brush();

tBrush* read_brush_record(tFile& file);  // null when a field is missing
void write_brush(tFile& file, const tBrush* brush);
tBrush* read_brush(tFile& file);  // as read_pen: null, or a new brush nobody counts yet
