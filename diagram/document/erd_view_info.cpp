#include "diagram/document/erd_view_info.h"

#include <cstring>

#include "diagram/document/erd.h"
#include "foundation/file.h"

namespace {

constexpr int kFields = 15;

void to_bytes(const tErdViewInfo& record, uint8_t (&bytes)[tErdViewInfo::kSize]) {
  const int32_t values[kFields] = {record.x,          record.y,
                                   record.width,      record.height,
                                   record.xNumerator, record.xDenominator,
                                   record.yNumerator, record.yDenominator,
                                   record.viewX,      record.viewY,
                                   record.gridWidth,  record.gridHeight,
                                   record.snapToGrid, record.gridShown,
                                   record.pageGrid};
  for (int field = 0; field < kFields; ++field) {
    const auto value = static_cast<uint32_t>(values[field]);
    for (int byte = 0; byte < 4; ++byte) bytes[field * 4 + byte] = static_cast<uint8_t>(value >> (8 * byte));
  }
}

}  // namespace

bool tErdViewInfo::Write(tFile& file) const {
  uint8_t bytes[kSize];
  to_bytes(*this, bytes);
  return file.Write(bytes, kSize);
}

bool tErdViewInfo::Read(tFile& file) {
  uint8_t bytes[kSize];
  if (file.Read(bytes, kSize) != kSize) return false;
  int32_t values[kFields];
  for (int field = 0; field < kFields; ++field) {
    uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte)
      value |= static_cast<uint32_t>(bytes[field * 4 + byte]) << (8 * byte);
    values[field] = static_cast<int32_t>(value);
  }
  int32_t* fields[kFields] = {
      &x,     &y,     &width,     &height,     &xNumerator, &xDenominator, &yNumerator, &yDenominator,
      &viewX, &viewY, &gridWidth, &gridHeight, &snapToGrid, &gridShown,    &pageGrid};
  for (int field = 0; field < kFields; ++field) *fields[field] = values[field];
  return true;
}

tErdViewInfo& tErd::PlacementRecord() {
  if (placement_ == nullptr) placement_ = new tErdViewInfo();
  return *placement_;
}

void tErd::DropPlacement() {
  delete placement_;
  placement_ = nullptr;
}
