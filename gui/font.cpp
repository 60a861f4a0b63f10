/*
 * Keeps GDI fonts as editable LOGFONTA descriptions, makes handles from them, measures text and
 * moves descriptions to and from fixed-size file records. The handle is derived: measuring creates
 * one on demand and drops it afterwards if the font had none. Writing replaces the pixel height by
 * a point size, and reading turns a positive height back into negative pixels, both through the
 * display's pixels per inch. The layout switch is consulted when a record is read or written, and
 * the record does not say which layout it has, so the switch has to be set first.
 */
#include "gui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "foundation/string.h"
#include "platform/text/utf8.h"

namespace {

bool oldFontLayout = false;

// Copies a face name of at most `available` bytes (up to its first NUL) into the description:
// at most 31 bytes, cut on a character boundary, always NUL-terminated.
void copy_face_name(LOGFONTA& description, const char* name, size_t available) {
  // Clearing the whole field supplies the final NUL and leaves no stray bytes, which matters
  // because encode_record writes all 32 bytes to the file.
  std::memset(description.lfFaceName, 0, sizeof description.lfFaceName);
  if (name == nullptr) return;
  // The bounded length lets a name without a NUL be taken from a fixed field without reading past
  // its end.
  const size_t length = strnlen(name, available);
  const size_t kept = utf8_cut(std::string_view(name, length), LF_FACESIZE - 1);
  std::memcpy(description.lfFaceName, name, kept);
}

// Mended: a value beyond the 32-bit range (a damaged font record's height) was converted with
// undefined behaviour; it is held to +-INT32_MAX (so that its negation stays in range), NaN to 0.
int32_t round_half_up(double value) {
  constexpr double kLimit = std::numeric_limits<int32_t>::max();
  // NaN has to be caught before the clamp: it compares false with both limits, would pass through
  // unchanged, and its conversion to an integer is undefined.
  if (std::isnan(value)) return 0;
  value = std::clamp(value, -kLimit, kLimit);
  // The cast drops the fraction and the next line adds one from a half upwards: 10.67 becomes 11,
  // 8.25 becomes 8.
  auto whole = static_cast<int64_t>(value);
  if (value - static_cast<double>(whole) >= 0.5) ++whole;
  return static_cast<int32_t>(std::clamp<int64_t>(whole, -INT32_MAX, INT32_MAX));
}

// Asks the display through an information context, which can be queried but not drawn on. The
// result is always positive, since GetPointSize divides by it; 96 stands in when the context or
// the value is not to be had.
int display_pixels_per_inch() {
  HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  const int perInch = ic != nullptr ? GetDeviceCaps(ic, LOGPIXELSY) : 96;
  if (ic != nullptr) DeleteDC(ic);
  return perInch > 0 ? perInch : 96;
}

// Little-endian fields of a record buffer.
void put32(BYTE* at, int32_t value) {
  // Shifting the unsigned form gives the same bytes for negative numbers on any host: -11 is
  // stored as F5 FF FF FF.
  for (int byte = 0; byte < 4; ++byte)
    at[byte] = static_cast<BYTE>(static_cast<uint32_t>(value) >> (8 * byte));
}
// Only the low 16 bits are kept, so numbers from -32768 to 32767 come back unchanged through
// get16.
void put16(BYTE* at, int32_t value) {
  at[0] = static_cast<BYTE>(value & 0xFF);
  at[1] = static_cast<BYTE>((value >> 8) & 0xFF);
}
int32_t get32(const BYTE* at) {
  return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
                              (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24));
}
int32_t get16(const BYTE* at) {  // widened with its sign
  // The step through int16_t restores the sign: F5 FF reads as -11, not as 65525.
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

// The record of a description in either layout; returns its size.
int encode_record(const LOGFONTA& font, bool oldLayout, BYTE* record) {
  // The order of these fields is the file format. decode_record lists the same fields in the same
  // order, so the two have to change together.
  const int32_t numbers[] = {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation,
                             font.lfWeight};
  const int numberSize = oldLayout ? 2 : 4;
  BYTE* at = record;
  for (int32_t number : numbers) {
    if (oldLayout)
      put16(at, number);
    else
      put32(at, number);
    at += numberSize;
  }
  const BYTE bytes[] = {font.lfItalic,       font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                        font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
  std::memcpy(at, bytes, sizeof bytes);
  at += sizeof bytes;
  std::memcpy(at, font.lfFaceName, LF_FACESIZE);
  // Five numbers, eight bytes and the 32-byte name make 5 x 4 + 8 + 32 = 60, or 5 x 2 + 8 + 32 =
  // 50 in the old layout.
  return static_cast<int>(at + LF_FACESIZE - record);
}

LOGFONTA decode_record(const BYTE* record, bool oldLayout) {
  LOGFONTA font{};
  const int numberSize = oldLayout ? 2 : 4;
  LONG* numbers[] = {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight};
  const BYTE* at = record;
  for (LONG* number : numbers) {
    *number = oldLayout ? get16(at) : get32(at);
    at += numberSize;
  }
  BYTE* bytes[] = {&font.lfItalic,       &font.lfUnderline,     &font.lfStrikeOut, &font.lfCharSet,
                   &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality,   &font.lfPitchAndFamily};
  // This also moves the read position on to the first byte of the face name.
  for (BYTE* byte : bytes) *byte = *at++;
  // A stored name need not end in a NUL within its 32 bytes: keep 31 bytes at most.
  copy_face_name(font, reinterpret_cast<const char*>(at), LF_FACESIZE);
  return font;
}

}  // namespace

tFont::tFont(bool fixed) {
  handle_ = static_cast<HFONT>(GetStockObject(fixed ? SYSTEM_FIXED_FONT : SYSTEM_FONT));
  // The font counts as stock only if the system gave a handle. Otherwise it has neither handle nor
  // description, and CreateHandle does nothing for it.
  stock_ = handle_ != nullptr;
}

tFont* tFont::MakeStock(int stockIndex) {
  auto* font = new tFont(false);
  // The handle set by the constructor can simply be overwritten, because stock objects belong to
  // the system and need no deletion.
  font->handle_ = static_cast<HFONT>(GetStockObject(stockIndex));
  font->stock_ = font->handle_ != nullptr;
  return font;
}

tFont::tFont(BYTE pitchAndFamily, const char* faceName, int32_t width, int32_t height, bool bold, bool italic,
             bool underline, bool strikeOut)
    : description_(std::make_unique<LOGFONTA>()) {
  // make_unique zeroes the structure, so the fields not set below, such as escapement and the
  // precisions, stay 0.
  LOGFONTA& font = *description_;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = italic ? 1 : 0;
  font.lfUnderline = underline ? 1 : 0;
  font.lfStrikeOut = strikeOut ? 1 : 0;
  LOGFONTA system{};
  if (GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system) != 0) font.lfCharSet = system.lfCharSet;
  font.lfPitchAndFamily = pitchAndFamily;
  // The size of the caller's string is unknown, so the limit is just a very large number and the
  // NUL ends the copy.
  copy_face_name(font, faceName, static_cast<size_t>(-1) >> 1);
}

tFont::tFont(const LOGFONTA& description) : description_(std::make_unique<LOGFONTA>(description)) {
  // The initialiser copied the name as it was, possibly without a NUL; copying it again cuts it to
  // 31 bytes and ends it.
  copy_face_name(*description_, description.lfFaceName, LF_FACESIZE);
}

tFont::~tFont() {
  DeleteHandle();
}

LOGFONTA* tFont::GetLogFont() {
  if (description_ == nullptr && handle_ != nullptr) {
    auto description = std::make_unique<LOGFONTA>();
    // The description is kept only when the query succeeds, so after a failure the next call tries
    // again.
    if (GetObjectA(handle_, sizeof(LOGFONTA), description.get()) != 0) description_ = std::move(description);
  }
  return description_.get();
}

void tFont::CreateHandle() {
  // An existing handle is left alone even if the description has changed since; DeleteHandle has
  // to come first for the change to show.
  if (handle_ != nullptr || stock_ || description_ == nullptr) return;
  handle_ = CreateFontIndirectA(description_.get());
}

void tFont::DeleteHandle() {
  if (handle_ == nullptr || stock_) return;
  // GDI wants the font out of every device context before it is deleted, so callers select
  // something else first.
  DeleteObject(handle_);
  handle_ = nullptr;
}

void tFont::SetBold(bool bold) {
  if (description_ != nullptr) description_->lfWeight = bold ? FW_BOLD : FW_NORMAL;
}
bool tFont::IsBold() const {
  // A weight of 600 or 800, possible in a description that was passed in or read from a file, does
  // not count as bold.
  return description_ != nullptr && description_->lfWeight == FW_BOLD;
}
void tFont::SetItalic(bool italic) {
  if (description_ != nullptr) description_->lfItalic = italic ? 1 : 0;
}
bool tFont::IsItalic() const {
  return description_ != nullptr && description_->lfItalic != 0;
}
void tFont::SetUnderline(bool underline) {
  if (description_ != nullptr) description_->lfUnderline = underline ? 1 : 0;
}
bool tFont::IsUnderline() const {
  return description_ != nullptr && description_->lfUnderline != 0;
}
void tFont::SetStrikeOut(bool strikeOut) {
  if (description_ != nullptr) description_->lfStrikeOut = strikeOut ? 1 : 0;
}
bool tFont::IsStrikeOut() const {
  return description_ != nullptr && description_->lfStrikeOut != 0;
}

// Makes the context, selects the font, calls measure and undoes all of it in reverse. Without a
// context measure is not called, so the callers return the zero size they started with.
template <class Fn>
void tFont::MeasureOnDisplay(Fn&& measure) {
  HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  if (ic == nullptr) return;
  // Noted before CreateHandle, so that a handle which existed already survives the measurement.
  const bool madeHere = handle_ == nullptr;
  CreateHandle();
  // If no handle could be made, nothing is selected and measure sees the context's own default
  // font.
  HGDIOBJ previous = handle_ != nullptr ? SelectObject(ic, handle_) : nullptr;
  measure(ic);
  // The old font goes back first, because DeleteHandle below must not delete a font that is still
  // selected.
  if (previous != nullptr) SelectObject(ic, previous);
  DeleteDC(ic);
  if (madeHere) DeleteHandle();
}

tArea tFont::GetCharSize() {
  tArea size;
  MeasureOnDisplay([&](HDC ic) {
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(ic, &metrics)) size = {metrics.tmAveCharWidth, metrics.tmHeight};
  });
  return size;
}

tArea tFont::GetMaxCharSize() {
  tArea size;
  MeasureOnDisplay([&](HDC ic) {
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(ic, &metrics)) size = {metrics.tmMaxCharWidth, metrics.tmHeight};
  });
  return size;
}

tArea tFont::GetTextExtent(const tStr& text) {
  tArea size;
  MeasureOnDisplay([&](HDC ic) {
    SIZE extent{};
    if (GetTextExtentPoint32A(ic, text.Str(), text.Length(), &extent)) size = {extent.cx, extent.cy};
  });
  return size;
}

int32_t tFont::GetPointSize() {
  const LOGFONTA* description = GetLogFont();
  if (description == nullptr) return 0;
  // The sign only tells GDI whether the height means characters or cells, so it is dropped. At 96
  // pixels per inch a height of -11 gives 11 x 72 / 96 = 8.25, so 8 points.
  const double height = std::abs(static_cast<double>(description->lfHeight));
  return round_half_up(static_cast<double>(static_cast<float>(height) * 72.0f /
                                           static_cast<float>(display_pixels_per_inch())));
}

bool tFont::Write(tFile& file) {
  const LOGFONTA* description = GetLogFont();
  if (description == nullptr) return false;
  LOGFONTA stored = *description;  // the description keeps its own height
  // The point size is not negative, which is how read_font_record knows that it has to be
  // converted back.
  stored.lfHeight = GetPointSize();
  BYTE record[kRecordSize];
  const int size = encode_record(stored, oldFontLayout, record);
  return file.Write(record, static_cast<uint32_t>(size));
}

int32_t font_height_from_points(int32_t points) {
  // At 96 pixels per inch 8 points give 10.67, so -11, and 12 points give -16. GetPointSize turns
  // both back into 8 and 12.
  return -round_half_up(static_cast<double>(static_cast<float>(points) *
                                            static_cast<float>(display_pixels_per_inch()) / 72.0f));
}

tFont* default_font() {
  static tFont* const font = [] {
    auto* made = new tFont(false);
    made->AddRef();  // the program's own reference, never given back
    return made;
  }();
  return font;
}

void set_old_font_layout(bool on) {
  oldFontLayout = on;
}
bool old_font_layout() {
  return oldFontLayout;
}

tFont* read_font_record(tFile& file) {
  BYTE record[tFont::kRecordSize] = {};  // the bytes a short record lacks stay zero
  const uint32_t size = oldFontLayout ? tFont::kOldRecordSize : tFont::kRecordSize;
  if (file.Read(record, size) == 0) return nullptr;
  LOGFONTA description = decode_record(record, oldFontLayout);
  // The record comes from a file: its numbers are bounded before the font is made of them.
  using namespace stored_bounds;
  // The height is bounded before it is converted, so the conversion works on a limited point size.
  description.lfHeight = bound_stored(description.lfHeight, -kFontSize, kFontSize);
  description.lfWidth = bound_stored(description.lfWidth, 0, kFontSize);
  description.lfEscapement = bound_stored(description.lfEscapement, -kAngle, kAngle);
  description.lfOrientation = bound_stored(description.lfOrientation, -kAngle, kAngle);
  description.lfWeight = bound_stored(description.lfWeight, 0, kFontWeight);
  // A height of zero or below is taken as it stands, as pixels.
  if (description.lfHeight > 0) description.lfHeight = font_height_from_points(description.lfHeight);
  return new tFont(description);
}

bool write_font(tFile& file, tFont* font) {
  const char present = font != nullptr ? 1 : 0;
  if (!file.WriteChar(present)) return false;
  return font == nullptr || font->Write(file);
}

tFont* read_font(tFile& file) {
  char present = 0;
  // Any non-zero presence byte announces a record. Null can mean an absent font, a failed read or
  // an empty record, and the caller cannot tell which.
  if (!file.ReadChar(present) || present == 0) return nullptr;
  return read_font_record(file);
}
