#pragma once
// Pens of the GUI library: the description of a line style (width, style, colour) whose GDI pen
// is made only while a painter has it selected, the program's default pen, and the pen record of
// the diagram, style and layout files.

#include <cstdint>

#include "foundation/class_x.h"
#include "platform/win32/gdi.h"

class tFile;

// A line style shared by counted reference among graphic states, windows and painters.
// Owner: its holders (tClassX counting). Invariants: handle_ is null, one of the system's stock
// pens (stock_ set, never deleted) or a pen this object made and alone deletes. Width, style and
// colour are the description; changing them does not touch an existing handle.
class tPen : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030034;
  // Bytes of the stored record: style (32-bit), width (16-bit), colour (32-bit).
  static constexpr int kRecordSize = 10;

  tPen();  // width 0, solid, the window text colour
  tPen(COLORREF colour, uint32_t style, int32_t width);
  tPen(const tPen& other);  // the description only, no handle
  tPen& operator=(const tPen&) = delete;
  ~tPen() override;
  int32_t ClassId() const override { return kClassId; }

  // Makes the GDI pen unless one exists: the stock white, black and null pens stand for the
  // common settings, any other description gets its own pen. A failed CreatePen leaves null.
  void CreateHandle();
  // Deletes an own handle (never a stock one) and forgets it.
  void DeleteHandle();
  // Takes over the other pen's handle when this pen has none and the handle was made for this
  // pen's description (a painter going from one pen to an equal one keeps the GDI pen it has
  // selected); the other pen is left without one. False, and nothing changes, otherwise.
  bool TakeHandleOf(tPen& other);

  HPEN GetHandle() const { return handle_; }
  bool IsStock() const { return stock_; }
  int32_t GetWidth() const { return width_; }
  uint32_t GetStyle() const { return style_; }
  COLORREF GetColor() const { return colour_; }
  void SetWidth(int32_t width) { width_ = width; }
  void SetStyle(uint32_t style) { style_ = style; }
  void SetColor(COLORREF colour) { colour_ = colour; }

  // Writes the 10-byte record; each field only after the previous one was written.
  bool Write(tFile& file) const;

 private:
  int32_t width_;    // logical units; 0 is the thinnest line the device draws
  uint32_t style_;   // PS_SOLID ... PS_INSIDEFRAME
  COLORREF colour_;  // also the text colour of a painter that selects the pen
  HPEN handle_ = nullptr;
  bool stock_ = false;  // handle_ is a stock object of the system
  // The description handle_ was made for (the description may change after).
  int32_t handleWidth_ = 0;
  uint32_t handleStyle_ = 0;
  COLORREF handleColour_ = 0;
};

// The pen a painter selects when asked for none: width 0, solid, the window text colour.
// Made on first use and never freed; holders' releases never bring it to zero.
tPen* default_pen();

// The 10-byte record: a new pen nobody counts yet, or null when any field is missing.
tPen* read_pen_record(tFile& file);
// An optional pen: a presence byte 1 and the record, or the byte 0 alone for null.
void write_pen(tFile& file, const tPen* pen);
// Null when the presence byte is missing or 0, or the record cannot be read; else a new pen
// that the caller takes the first reference of.
tPen* read_pen(tFile& file);
