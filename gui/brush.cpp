#include "gui/brush.h"

#include "foundation/file.h"
#include "gui/bitmap.h"
#include "gui/text/res_str.h"
#include "platform/win32/window.h"

tBrush::tBrush() {
  Init(GetSysColor(COLOR_WINDOW), kSolid);
}

tBrush::tBrush(const tResID& patternId) {
  Init(0, kPattern);
  pattern_ = new tBitMap(patternId);
  pattern_->AddRef();
}

tBrush::~tBrush() {
  DeleteHandle();
  if (pattern_ != nullptr) pattern_->Release();
}

void tBrush::Init(COLORREF colour, uint32_t kind) {
  // On a brush in use, the old handle and pattern are given back rather than forgotten.
  DeleteHandle();
  if (pattern_ != nullptr) pattern_->Release();
  pattern_ = nullptr;
  colour_ = colour;
  kind_ = kind;
}

namespace {

// The stock brush that stands for a solid colour, -1 for none.
int stock_solid_brush(COLORREF colour) {
  switch (colour) {
    case 0x000000:
      return BLACK_BRUSH;
    case 0x404040:
      return DKGRAY_BRUSH;
    case 0x808080:
      return GRAY_BRUSH;
    case 0xC0C0C0:
      return LTGRAY_BRUSH;
    case 0xFFFFFF:
      return WHITE_BRUSH;
    default:
      return -1;
  }
}

}  // namespace

void tBrush::CreateHandle() {
  if (handle_ != nullptr) return;
  handleKind_ = kind_;
  handleColour_ = colour_;
  int stockIndex = -1;
  stock_ = false;
  switch (kind_) {
    case kSolid:
      stockIndex = stock_solid_brush(colour_);
      if (stockIndex < 0) handle_ = CreateSolidBrush(colour_);
      break;
    case kHorizontal:
    case kVertical:
    case kForwardDiagonal:
    case kBackwardDiagonal:
    case kCross:
    case kDiagonalCross: {
      static constexpr int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                         HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
      handle_ = CreateHatchBrush(kHatches[kind_ - kHorizontal], colour_);
      break;
    }
    case kPattern:
      if (pattern_ != nullptr && pattern_->GetHandle() != nullptr) {
        LOGBRUSH pattern{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(pattern_->GetHandle())};
        handle_ = CreateBrushIndirect(&pattern);
      } else {
        // A stored pattern brush comes without its bitmap: fill as the default fill brush does.
        handle_ = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
      }
      break;
    case kHollow:
      stockIndex = NULL_BRUSH;
      break;
    default:
      break;
  }
  if (stockIndex >= 0) {
    handle_ = static_cast<HBRUSH>(GetStockObject(stockIndex));
    stock_ = handle_ != nullptr;
  }
}

void tBrush::DeleteHandle() {
  if (handle_ == nullptr) return;
  if (!stock_) DeleteObject(handle_);
  handle_ = nullptr;
}

bool tBrush::TakeHandleOf(tBrush& other) {
  if (handle_ != nullptr || other.handle_ == nullptr || &other == this) return false;
  if (kind_ == kPattern || other.handleKind_ != kind_ || other.handleColour_ != colour_) return false;
  handle_ = other.handle_;
  stock_ = other.stock_;
  handleKind_ = kind_;
  handleColour_ = colour_;
  other.handle_ = nullptr;
  other.stock_ = false;
  return true;
}

bool tBrush::Write(tFile& file) const {
  const int32_t kind = static_cast<int32_t>(kind_);
  const uint32_t colour = colour_;
  return file.WriteLong(kind) && file.WriteULong(colour);
}

namespace {

tBrush* make_program_brush() {
  auto* brush = new tBrush(GetSysColor(COLOR_WINDOW), tBrush::kSolid);
  brush->AddRef();  // the program's own reference, never given back
  return brush;
}

}  // namespace

tBrush* default_background_brush() {
  static tBrush* const brush = make_program_brush();
  return brush;
}

tBrush* default_fill_brush() {
  static tBrush* const brush = make_program_brush();
  return brush;
}

tBrush* read_brush_record(tFile& file) {
  int32_t kind = 0;
  uint32_t colour = 0;
  if (!file.ReadLong(kind) || !file.ReadULong(colour)) return nullptr;
  return new tBrush(colour, static_cast<uint32_t>(kind));
}

void write_brush(tFile& file, const tBrush* brush) {
  const char present = brush != nullptr ? 1 : 0;
  if (!file.WriteChar(present) || brush == nullptr) return;
  brush->Write(file);
}

tBrush* read_brush(tFile& file) {
  char present = 0;
  if (!file.ReadChar(present) || present == 0) return nullptr;
  return read_brush_record(file);
}
