#include "diagram/elements/style_record.h"

#include "foundation/file.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"

bool write_optional_style(tFile& file, tClassX* style) {
  if (style == nullptr) return file.WriteChar('\0');
  if (!file.WriteChar('\1')) return false;
  if (auto* pen = dynamic_cast<tPen*>(style)) return pen->Write(file);
  if (auto* brush = dynamic_cast<tBrush*>(style)) return brush->Write(file);
  if (auto* font = dynamic_cast<tFont*>(style)) return font->Write(file);
  return false;
}

bool read_optional_style(tFile& file, StyleKind kind, tClassX*& style) {
  style = nullptr;
  char present = 0;
  if (!file.ReadChar(present)) return false;
  if (present == 0) return true;
  switch (kind) {
    case StyleKind::kPen:
      style = read_pen_record(file);
      break;
    case StyleKind::kBrush:
      style = read_brush_record(file);
      break;
    case StyleKind::kFont:
      style = read_font_record(file);
      break;
  }
  return style != nullptr;
}

bool read_style_into(tFile& file, StyleKind kind, tClassX*& slot) {
  tClassX* style = nullptr;
  if (!read_optional_style(file, kind, style)) return false;
  tRef<tClassX> held(style);
  hold_style(slot, style);
  return true;
}

void hold_style(tClassX*& slot, tClassX* style) {
  if (style != nullptr) style->AddRef();
  if (slot != nullptr) slot->Release();
  slot = style;
}
