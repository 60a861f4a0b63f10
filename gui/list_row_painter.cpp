/*
 * Draws one row of an owner-drawn list. A tListRowPainter, built from the draw event's item, fills
 * the row and selects its brush, pen and font into the device context, and its destructor takes
 * them out again. Between the two, draw_columned_row splits the item's text at its tabs and writes
 * each field through the painter.
 */
#include "gui/list_row_painter.h"

#include <algorithm>
#include <string>

#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/win32/win32.h"

const DRAWITEMSTRUCT* drawn_list_item(tEvent* event) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(event->lParam);
  // Windows sends item -1 for an empty list that only needs its focus frame; Row() would turn it
  // into position 0.
  if (item == nullptr || item->itemID == static_cast<UINT>(-1)) return nullptr;
  return item;
}

// The item is held by reference, so the event's structure must outlive the painter.
tListRowPainter::tListRowPainter(const DRAWITEMSTRUCT& item) : item_(item) {
  HDC dc = item_.hDC;
  const COLORREF back = GetSysColor(Selected() ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  brush_ = CreateSolidBrush(back);
  pen_ = CreatePen(PS_SOLID, 1, back);
  oldBrush_ = SelectObject(dc, brush_);
  oldPen_ = SelectObject(dc, pen_);
  oldFont_ = SelectObject(dc, default_gui_font()->GetHandle());
  const RECT& area = item_.rcItem;
  Rectangle(dc, area.left, area.top, area.right - 1, area.bottom - 1);
  SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, GetSysColor(Selected() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

tListRowPainter::~tListRowPainter() {
  HDC dc = item_.hDC;
  // The old objects go back first: GDI does not delete a pen or brush while it is selected into a
  // device context.
  SelectObject(dc, oldFont_);
  SelectObject(dc, oldPen_);
  SelectObject(dc, oldBrush_);
  DeleteObject(pen_);
  DeleteObject(brush_);
}

int32_t tListRowPainter::TextTop(int32_t height) const {
  // A row from 100 to 120 with text 16 high gives 100 + (20 - 16) / 2 = 102.
  return item_.rcItem.top + (item_.rcItem.bottom - item_.rcItem.top - height) / 2;
}

void tListRowPainter::SetTextColor(COLORREF color) const {
  ::SetTextColor(item_.hDC, color);
}

void tListRowPainter::Text(int32_t x, int32_t y, const char* text, int32_t length) const {
  TextOutA(item_.hDC, x, y, text, length);
}

void draw_columned_row(tListBox& list, const tListRowPainter& painter, const int32_t* columns, int32_t count,
                       const COLORREF* lastColor) {
  const std::string text = list.GetItemText(painter.Row()).Str();
  TEXTMETRICA metrics{};
  GetTextMetricsA(painter.Dc(), &metrics);
  const int32_t y = painter.TextTop(metrics.tmHeight);
  const int32_t left = painter.Left();
  const int32_t average = std::max<int32_t>(1, tGUI::Get().GetCharWidthUnit());
  // The columns end at the list's tab stops, which its header keeps in step with the columns the
  // user sizes; without them, at the columns' first widths.
  const tNumList& tabs = list.GetTabStops();
  size_t start = 0;
  int32_t stop = 0;
  int32_t fixedEdge = 0;
  for (int32_t column = 0; column < count && start != std::string::npos; ++column) {
    const size_t tab = text.find('\t', start);
    const std::string field = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    // The sum grows even when a tab stop is used, so a column beyond the last tab stop still gets
    // the full sum of widths. With an average of 6, widths 10 and 20 and no tab stops, the edges
    // are 60 and 180; the fields are cut to 54 and 114 pixels, one average character short of the
    // next column.
    fixedEdge += columns[column] * average;
    const int32_t edge = column < tabs.Count() ? static_cast<int32_t>(tabs.Get(column)) * average : fixedEdge;
    const tString fitted = list.FitText(tStr(field.c_str()), edge - stop - average);
    painter.Text(left + stop, y, fitted.Str(), fitted.Length());
    stop = edge;
    // A field with no tab after it was the text's last, which ends the loop and leaves nothing for
    // the part below.
    start = tab == std::string::npos ? std::string::npos : tab + 1;
  }
  if (start != std::string::npos) {
    const tString last = list.FitText(tStr(text.substr(start).c_str()), painter.Area().right - (left + stop));
    if (!painter.Selected() && lastColor != nullptr) painter.SetTextColor(*lastColor);
    painter.Text(left + stop, y, last.Str(), last.Length());
  }
}
