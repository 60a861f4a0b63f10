/*
 * Draws a bitmap at its point in the diagram, whole or without one colour, and keeps a reference
 * to it from construction to destruction.
 */
#include "graphics/graphic_bitmap.h"

#include "gui/bitmap.h"
#include "gui/painter.h"

tGraphicBitmap::tGraphicBitmap(tLocation point, tBitMap* bitmap, COLORREF transparentColour)
    : bitmap_(bitmap), transparentColour_(transparentColour) {
  tRect area;
  if (bitmap_ != nullptr) {
    bitmap_->AddRef();
    area = bitmap_->GetArea();
  }
  // The size is read once, here, so the rectangle does not follow a bitmap that changes size
  // later.
  rect_ = {point.x, point.y, area.width, area.height};
}

tGraphicBitmap::~tGraphicBitmap() {
  if (bitmap_ != nullptr) bitmap_->Release();
}

void tGraphicBitmap::DrawClipped(tPainter& painter, const tRect& clip) {
  if (ClipMeetsRect(clip)) Draw(painter);
}

void tGraphicBitmap::Draw(tPainter& painter) {
  const tRect r = MovedRect();
  BeginDraw(painter);
  if (transparentColour_ == kOpaque)
    painter.DrawBitmap(bitmap_, {r.x, r.y}, SRCCOPY);
  else
    painter.DrawTransparentBitmap({r.x, r.y}, bitmap_, transparentColour_);
  EndDraw(painter);
}
