#pragma once
// Draws one laid-out report page on any QPainter (preview widget, PDF writer, printer). The page is
// in twips from its top-left corner; the painter's current transform is left as it was. Text is
// drawn as text and lines as lines so that vector outputs keep them searchable and sharp.

#include <QRectF>
#include <QString>
#include <string>

#include "reports/engine/page_model.h"

class QPainter;

// The font family a report face is drawn with: the Windows faces the definitions name are mapped to
// the metric-compatible Liberation fonts the rest of the program uses; an installed family is kept;
// anything else falls back to Liberation Sans.
QString ReportFontFamily(const std::string& face);

// Paints `page` so that its paper (WidthTwips x HeightTwips) fills `target` (device units of the
// painter). Draws a white paper background first when `paper_background` is set (the preview does;
// PDF and printers do not need it). Each text run is clipped to its clip rectangle (its own
// rectangle when the clip is empty). Pictures are scaled into their rectangle keeping their
// proportions, centred; missing picture files are drawn as an empty box.
void PaintReportPage(QPainter& painter, const tReportPage& page, const QRectF& target,
                     bool paper_background = false);
