/*
 * Makes, hands over and drops the GDI handle behind a pen description, and moves descriptions to
 * and from a file. CreateHandle notes the description it worked from beside the handle, because
 * the setters can change the pen while the handle lives on; TakeHandleOf relies on that note.
 */
#include "gui/pen.h"

#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "platform/win32/window.h"

tPen::tPen() : tPen(GetSysColor(COLOR_WINDOWTEXT), PS_SOLID, 0) {}

tPen::tPen(COLORREF colour, uint32_t style, int32_t width) : width_(width), style_(style), colour_(colour) {}

tPen::tPen(const tPen& other)
    : tClassX(other), width_(other.width_), style_(other.style_), colour_(other.colour_) {}

tPen::~tPen() {
  DeleteHandle();
}

void tPen::CreateHandle() {
  // An existing handle stays as it is even if the description has changed since; DeleteHandle has
  // to come first for new settings to show.
  if (handle_ != nullptr) return;
  handleWidth_ = width_;
  handleStyle_ = style_;
  handleColour_ = colour_;
  int stockIndex = -1;
  // The stock pens are one unit wide, so a solid black pen of width 0 does not match here and gets
  // its own handle from CreatePen.
  if (style_ == PS_SOLID && width_ == 1 && colour_ == 0xFFFFFF)
    stockIndex = WHITE_PEN;
  else if (style_ == PS_SOLID && width_ == 1 && colour_ == 0)
    stockIndex = BLACK_PEN;
  else if (style_ == PS_NULL && width_ == 1)
    stockIndex = NULL_PEN;
  if (stockIndex >= 0) {
    handle_ = static_cast<HPEN>(GetStockObject(stockIndex));
    stock_ = handle_ != nullptr;
    return;
  }
  handle_ = CreatePen(static_cast<int>(style_), width_, colour_);
  stock_ = false;
}

void tPen::DeleteHandle() {
  if (handle_ == nullptr) return;
  if (!stock_) DeleteObject(handle_);
  handle_ = nullptr;
}

bool tPen::TakeHandleOf(tPen& other) {
  if (handle_ != nullptr || other.handle_ == nullptr || &other == this) return false;
  // Compares with what the handle was made for, not with the other pen's present description,
  // which may have moved on.
  if (other.handleWidth_ != width_ || other.handleStyle_ != style_ || other.handleColour_ != colour_)
    return false;
  handle_ = other.handle_;
  stock_ = other.stock_;
  handleWidth_ = width_;
  handleStyle_ = style_;
  handleColour_ = colour_;
  // Leaves a single owner, so the other pen's destructor cannot delete the handle now held here.
  other.handle_ = nullptr;
  other.stock_ = false;
  return true;
}

bool tPen::Write(tFile& file) const {
  const int32_t style = static_cast<int32_t>(style_);
  const int16_t width = static_cast<int16_t>(width_);
  const uint32_t colour = colour_;
  return file.WriteLong(style) && file.WriteShort(width) && file.WriteULong(colour);
}

tPen* default_pen() {
  static tPen* const pen = [] {
    auto* made = new tPen(GetSysColor(COLOR_WINDOWTEXT), PS_SOLID, 0);
    made->AddRef();  // the program's own reference, never given back
    return made;
  }();
  return pen;
}

tPen* read_pen_record(tFile& file) {
  int32_t style = 0;
  int16_t width = 0;
  uint32_t colour = 0;
  if (!file.ReadLong(style) || !file.ReadShort(width) || !file.ReadULong(colour)) return nullptr;
  return new tPen(colour, static_cast<uint32_t>(style), bound_stored(width, 0, stored_bounds::kPenWidth));
}

void write_pen(tFile& file, const tPen* pen) {
  const char present = pen != nullptr ? 1 : 0;
  // A null pen ends after its 0 byte, which is where read_pen stops too.
  if (!file.WriteChar(present) || pen == nullptr) return;
  pen->Write(file);
}

tPen* read_pen(tFile& file) {
  char present = 0;
  if (!file.ReadChar(present) || present == 0) return nullptr;
  return read_pen_record(file);
}
