/*
 * Converts the placement record of a diagram window between its fields and fixed little-endian
 * bytes, and lets the document create and drop the one record it owns. A single table of field
 * pointers sets the order for both directions, so reading and writing keep the same layout. The
 * older form is first rearranged into the current one and then takes the same decoding and
 * bounding path; its grid fields are filled in last.
 */
#include "diagram/document/erd_view_info.h"

#include <cstddef>

#include "diagram/document/diagram_settings.h"
#include "diagram/document/erd.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"

namespace {

// The fields in their stored order.
constexpr int32_t tErdViewInfo::*kFields[] = {
    &tErdViewInfo::x,          &tErdViewInfo::y,
    &tErdViewInfo::width,      &tErdViewInfo::height,
    &tErdViewInfo::xNumerator, &tErdViewInfo::xDenominator,
    &tErdViewInfo::yNumerator, &tErdViewInfo::yDenominator,
    &tErdViewInfo::viewX,      &tErdViewInfo::viewY,
    &tErdViewInfo::gridWidth,  &tErdViewInfo::gridHeight,
    &tErdViewInfo::snapToGrid, &tErdViewInfo::gridShown,
    &tErdViewInfo::pageGrid,
};
static_assert(sizeof kFields / sizeof kFields[0] * 4 == tErdViewInfo::kSize, "fifteen int32");

constexpr int32_t kMaxZoomTerm = 10000;  // a numerator or denominator of the stored zoom

// Puts the value together lowest byte first, so the result does not depend on the machine's byte
// order: bytes 2C 01 00 00 give 300.
int32_t read_le(const uint8_t* bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

tErdViewInfo tErdViewInfo::FromBytes(const uint8_t (&bytes)[kSize]) {
  tErdViewInfo info;
  size_t offset = 0;
  for (int32_t tErdViewInfo::*field : kFields) {
    info.*field = read_le(bytes + offset);
    offset += 4;
  }
  // The record comes from a file: every value is bounded before a window computes with it (a
  // zoom of 0 would divide by zero).
  info.x = bound_stored_coordinate(info.x);
  info.y = bound_stored_coordinate(info.y);
  info.width = bound_stored_extent(info.width);
  info.height = bound_stored_extent(info.height);
  for (int32_t tErdViewInfo::*zoom : {&tErdViewInfo::xNumerator, &tErdViewInfo::xDenominator,
                                      &tErdViewInfo::yNumerator, &tErdViewInfo::yDenominator})
    info.*zoom = bound_stored(info.*zoom, 1, kMaxZoomTerm);
  info.viewX = bound_stored_coordinate(info.viewX);
  info.viewY = bound_stored_coordinate(info.viewY);
  info.gridWidth = bound_stored_extent(info.gridWidth);
  info.gridHeight = bound_stored_extent(info.gridHeight);
  return info;
}

tErdViewInfo tErdViewInfo::FromOldBytes(const uint8_t (&bytes)[kOldSize]) {
  uint8_t converted[kSize] = {};
  for (size_t index = 0; index < 16; ++index) converted[index] = bytes[index];
  // Old bytes 32-55 move to 16-39, directly behind the window area, where the table expects the
  // zoom and view origin. Bytes 40-59, the five grid fields, stay zero and are replaced after
  // decoding.
  for (size_t index = 0; index < 24; ++index) converted[16 + index] = bytes[32 + index];
  tErdViewInfo info = FromBytes(converted);
  info.gridWidth = diagram_setting_number("grid_x", 50);
  info.gridHeight = diagram_setting_number("grid_y", 50);
  info.snapToGrid = diagram_setting("snap_to_grid", false) ? 1 : 0;
  // The settings as a new window takes them: either grid shown, the user grid before the page's.
  const bool userGrid = diagram_setting("show_grid", false);
  const bool pageGrid = diagram_setting("show_printer_grid", false);
  // gridShown tells whether a grid is visible and pageGrid which one: both settings on give 1 and
  // 0, the printer grid alone gives 1 and 1.
  info.gridShown = userGrid || pageGrid ? 1 : 0;
  info.pageGrid = pageGrid && !userGrid ? 1 : 0;
  return info;
}

void tErdViewInfo::ToBytes(uint8_t (&bytes)[kSize]) const {
  size_t offset = 0;
  for (int32_t tErdViewInfo::*field : kFields) {
    const auto value = static_cast<uint32_t>(this->*field);
    for (size_t shift = 0; shift < 4; ++shift) bytes[offset++] = static_cast<uint8_t>(value >> (8 * shift));
  }
}

bool tErdViewInfo::Write(tFile& file) const {
  uint8_t bytes[kSize];
  ToBytes(bytes);
  return file.Write(bytes, kSize);
}

bool tErdViewInfo::Read(tFile& file) {
  uint8_t bytes[kSize];
  if (file.Read(bytes, kSize) != kSize) return false;
  *this = FromBytes(bytes);
  return true;
}

// Creates the record with its default fields on first use. The document owns it, so the reference
// holds only until DropPlacement.
tErdViewInfo& tErd::PlacementRecord() {
  if (placement_ == nullptr) placement_ = new tErdViewInfo();
  return *placement_;
}

// Clearing the pointer makes a second call harmless and lets PlacementRecord start again from
// defaults.
void tErd::DropPlacement() {
  delete placement_;
  placement_ = nullptr;
}
