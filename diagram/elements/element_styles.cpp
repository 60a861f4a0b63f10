/*
 * Duplicates pens and fonts, and reduces stored element pens to width 0.
 */
#include "diagram/elements/element_styles.h"

#include "gui/font.h"
#include "gui/pen.h"

tPen* copy_pen(const tPen* pen) {
  return pen != nullptr ? new tPen(*pen) : nullptr;
}

tFont* copy_font(tFont* font) {
  // A font without a log font gives null, just as a null font does.
  return font != nullptr && font->GetLogFont() != nullptr ? new tFont(*font->GetLogFont()) : nullptr;
}

tPen* read_element_pen(tFile& file) {
  tPen* pen = read_pen(file);
  if (pen == nullptr || pen->GetWidth() <= 0) return pen;
  auto* replaced = new tPen(pen->GetColor(), pen->GetStyle(), 0);
  pen->Destroy();
  return replaced;
}
