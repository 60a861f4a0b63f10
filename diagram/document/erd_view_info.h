#pragma once
// tErdViewInfo: the placement of a diagram window, kept by the diagram document between its
// windows and written as the last item of the display file.
//
// Stored form: 60 bytes, fifteen little-endian int32 in the order of the fields below. Display
// files of versions "1.32" to "1.35" hold an older 76-byte form instead: its bytes 0-15 are the
// window area, bytes 32-55 the zoom and view origin, the rest unused; the five grid values are
// not in it and come from the program settings.

#include <cstdint>

class tFile;

class tErdViewInfo {
 public:
  static constexpr uint32_t kSize = 60;
  static constexpr uint32_t kOldSize = 76;

  // The record of the raw 60 bytes.
  static tErdViewInfo FromBytes(const uint8_t (&bytes)[kSize]);
  // The record of the older 76 bytes, its grid values from the settings "grid_x", "grid_y",
  // "snap_to_grid", "show_grid" and "show_printer_grid".
  static tErdViewInfo FromOldBytes(const uint8_t (&bytes)[kOldSize]);
  void ToBytes(uint8_t (&bytes)[kSize]) const;
  // The 60 bytes on an open file; false when they could not all be written or read (the record
  // is then unchanged on reading).
  bool Write(tFile& file) const;
  bool Read(tFile& file);

  bool operator==(const tErdViewInfo&) const = default;

  int32_t x = 0;  // the window's normal (restored) area in its parent
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t xNumerator = 100;  // the perspective's scale
  int32_t xDenominator = 100;
  int32_t yNumerator = 100;
  int32_t yDenominator = 100;
  int32_t viewX = 0;  // origin of the visible rectangle, diagram units
  int32_t viewY = 0;
  int32_t gridWidth = 0;
  int32_t gridHeight = 0;
  int32_t snapToGrid = 0;
  int32_t gridShown = 0;
  int32_t pageGrid = 0;  // the printer-page grid is shown
};
