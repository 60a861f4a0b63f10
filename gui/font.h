#pragma once
// Fonts of the GUI library: a LOGFONTA description whose GDI font is made only while a painter
// has it selected (or a stock font of the system), measuring on the display, the point-size
// conversions at the display's 96 pixels per inch, and the font record of the diagram, style
// and layout files in its current and its old layout.

#include <cstdint>
#include <memory>

#include "foundation/class_x.h"
#include "gui/geometry.h"
#include "platform/win32/gdi.h"

class tFile;
class tStr;

// A text font shared by counted reference among graphic states, windows and painters.
// Owner: its holders; the font owns its description. Invariants: a stock font keeps its stock
// handle for life (never deleted, never re-made); any other font's handle is null or a font made
// from the description by this object. A description, once made, lives until destruction; its
// face name is always NUL-terminated.
class tFont : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030004;
  static constexpr int kRecordSize = 60;     // the LOGFONTA layout
  static constexpr int kOldRecordSize = 50;  // 16-bit height ... weight, then the same bytes

  // The stock system font (fixed: the stock fixed-pitch one); no description until asked for.
  explicit tFont(bool fixed = false);
  // A new object on any stock font of the system (DEVICE_DEFAULT_FONT ...), nobody counting it yet.
  static tFont* MakeStock(int stockIndex);
  // A description: weight 700 when bold else 400, the system font's character set, the face
  // name cut to at most 31 bytes on a character boundary. Heights come from
  // font_height_from_points.
  tFont(BYTE pitchAndFamily, const char* faceName, int32_t width, int32_t height, bool bold, bool italic,
        bool underline, bool strikeOut);
  explicit tFont(const LOGFONTA& description);
  tFont(const tFont&) = delete;
  tFont& operator=(const tFont&) = delete;
  ~tFont() override;
  int32_t ClassId() const override { return kClassId; }

  // The description; a stock font gets one from its handle on the first request. Null when the
  // font has neither.
  LOGFONTA* GetLogFont();

  void CreateHandle();  // from the description, unless a handle exists or the font is stock
  void DeleteHandle();  // a stock font keeps its handle
  HFONT GetHandle() const { return handle_; }
  bool IsStock() const { return stock_; }

  // These change or test the description only (nothing, or false, without one); an existing
  // handle shows the change once it has been deleted and made again.
  void SetBold(bool bold);
  bool IsBold() const;  // weight exactly 700
  void SetItalic(bool italic);
  bool IsItalic() const;
  void SetUnderline(bool underline);
  bool IsUnderline() const;
  void SetStrikeOut(bool strikeOut);
  bool IsStrikeOut() const;

  // Measured on a display information context with the font selected (a font without a handle
  // gets one for the measurement only): average width and height, widest width and height, and
  // the extent of a text.
  tArea GetCharSize();
  tArea GetMaxCharSize();
  tArea GetTextExtent(const tStr& text);

  // |description height| x 72 / the display's pixels per inch, rounded half up; 0 without one.
  int32_t GetPointSize();

  // The record with the point size in place of the height (the old layout while the switch is
  // on). False when a write fails or the font has no description.
  bool Write(tFile& file);

 private:
  // Runs measure on a display context with the font selected.
  template <class Fn>
  void MeasureOnDisplay(Fn&& measure);

  HFONT handle_ = nullptr;
  bool stock_ = false;
  std::unique_ptr<LOGFONTA> description_;
};

// Pixel height (negative: the character height) of a size in points on the display:
// -(points x 96 / 72, rounded half up).
int32_t font_height_from_points(int32_t points);

// The font a painter selects when asked for none: the stock system font, never freed.
tFont* default_font();

// The old font layout switch of the application view: readers of old files (display and
// sub-model files of version "1.00", browser layouts of version "1.01") turn it on while they
// read and off afterwards. Off at start.
void set_old_font_layout(bool on);
bool old_font_layout();

// Reads a record of the current layout (the old one while the switch is on). A record that ends
// early still counts, its missing bytes zero; nothing read at all gives null. A positive height
// is a point size and becomes font_height_from_points of it. A new font nobody counts yet.
tFont* read_font_record(tFile& file);
// An optional font: presence byte 1 and the record, or 0 alone for null. The record's result.
bool write_font(tFile& file, tFont* font);
tFont* read_font(tFile& file);
