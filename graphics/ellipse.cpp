/*
 * Draws the ellipse within its moved rectangle, filled or outlined.
 */
#include "graphics/ellipse.h"

#include "gui/painter.h"

void tEllipse::Draw(tPainter& painter) {
  BeginDraw(painter);
  painter.DrawEllipse(MovedRect(), filled_);
  EndDraw(painter);
}
