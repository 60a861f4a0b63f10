#pragma once
// tErdViewInfo: the placement record of a diagram window, kept by the diagram document between
// its windows and written raw (60 bytes, fifteen little-endian int32 in this order) as the last
// item of the display file.

#include <cstdint>

class tFile;

struct tErdViewInfo {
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
  int32_t pageGrid = 0;

  static constexpr uint32_t kSize = 60;

  bool operator==(const tErdViewInfo&) const = default;
  // The 60 bytes; false when they could not all be written or read (the record is then
  // unchanged on reading).
  bool Write(tFile& file) const;
  bool Read(tFile& file);
};
