// CSourceView: the page layout of printing (pages, wrapped rows, line and page numbers, the wrap
// mark). The print job itself is the editor view's.
//
// A page is laid out from its start cell (a line and a byte offset in it): rows are filled token
// by token; a token that does not fit the row's columns is cut, the row ends (with the wrap mark
// when asked for) and the rest continues on the next row, or on the next page, whose start cell
// then holds the byte where this page stopped.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/source_view.h"
#include "platform/win32/gdi.h"

// Lays out one printed page per PrintPage call, with helpers for the margins, the numbers and the
// wrap mark. Each call reads its page's start cell and writes the next one's, so pages must be run
// in order; a start line of -1 means there is nothing left. The draw flag turns output on or off,
// while the walk through lines and rows is the same. printCharWidth_ and printLineHeight_ are the
// shared measures and have to be set beforehand.
void CSourceView::GetPrintMargins(double* left, double* top, double* right, double* bottom) {
  // A caller may pass null for a margin it does not want.
  for (double* margin : {left, top, right, bottom})
    if (margin != nullptr) *margin = 0.75;
}

int CSourceView::GetLineNumberWidth() const {
  if (!HasOption(SV_PRINT_LINE_NUMBERS) || doc_ == nullptr) return 0;
  const int count = std::max(1, doc_->GetLineCount());
  // The whole part of log10 plus 1 is the number of digits, and 2 more are for the colon and the
  // blank: 250 lines give 2 + 3 = 5 characters, as in "250: ". The count is at least 1 because
  // log10 of 0 is not finite.
  return (static_cast<int>(std::log10(static_cast<double>(count))) + 3) * printCharWidth_;
}

void CSourceView::DrawLineNumber(int line, CSourcePaintContext& context) {
  if (!HasOption(SV_PRINT_LINE_NUMBERS)) return;
  char text[24];
  // Lines count from 0 inside and from 1 on paper. context.x is not moved here; PrintPage adds the
  // number width itself.
  const int length = std::snprintf(text, sizeof text, "%d: ", line + 1);
  HFONT font = nullptr;
  if (GetTokenFont(0, GetDefaultTokenInfo(), true, &font) && font != nullptr) SelectObject(context.dc, font);
  SetTextColor(context.dc, 0x000000);
  SetBkColor(context.dc, 0xFFFFFF);
  TextOutA(context.dc, context.x, context.y, text, length);
}

void CSourceView::DrawPageNumber(int page, HDC dc, const RECT&, const RECT& textBox) {
  char text[24];
  const int length = std::snprintf(text, sizeof text, "%d", page);
  HFONT font = nullptr;
  if (GetTokenFont(0, GetDefaultTokenInfo(), true, &font) && font != nullptr) SelectObject(dc, font);
  SetTextColor(dc, 0x000000);
  SetBkColor(dc, 0xFFFFFF);
  // The device reports these in device units. Both are converted to logical units, and the
  // converted origin is subtracted so that a shifted origin does not count as length.
  POINT device[2] = {{GetDeviceCaps(dc, PHYSICALWIDTH), 0}, {GetDeviceCaps(dc, PHYSICALOFFSETX), 0}};
  POINT origin{0, 0};
  DPtoLP(dc, device, 2);
  DPtoLP(dc, &origin, 1);
  const int pageWidth = device[0].x - origin.x;
  const int offset = device[1].x - origin.x;
  // Centred on the whole sheet, while x counts from the printable area, hence the offset: a width
  // of 5100, an offset of 150 and two digits of 50 give (5100 - 100) / 2 - 150 = 2350.
  const int x = std::max(0, (pageWidth - length * printCharWidth_) / 2 - offset);
  TextOutA(dc, x, textBox.bottom + printLineHeight_, text, length);
}

void CSourceView::DrawWrapMark(HDC dc, int x, int y) {
  const int w = printCharWidth_;
  const int h = printLineHeight_;
  const int cx = x + w / 2;
  const int cy = y + h / 2;
  const int d = std::min(w, h);
  const int r = d / 2;
  const int a = d / 4;
  // Arc runs counterclockwise by default, so from bottom to top it draws the right half of the
  // circle. The lines below add an arrow head pointing left at its lower end.
  Arc(dc, cx - r, cy - r, cx + r, cy + r, cx, cy + r, cx, cy - r);
  MoveToEx(dc, cx, cy + r, nullptr);
  LineTo(dc, cx - a, cy + r);
  LineTo(dc, cx, cy + r - a);
  MoveToEx(dc, cx - a, cy + r, nullptr);
  LineTo(dc, cx, cy + r + a);
}

bool CSourceView::PrintPage(int page, bool draw, HDC dc, const RECT& textBox, bool selectionOnly) {
  CSourcePageStart* cell = GetPageStart(page);
  if (cell == nullptr || doc_ == nullptr) return false;
  auto set_next = [&](int line, int offset) {
    if (CSourcePageStart* next = GetPageStart(page + 1)) *next = {line, offset};
  };
  if (cell->line < 0) {
    // The end mark is handed on, so that later pages find it too.
    set_next(-1, 0);
    return false;
  }
  HFONT font = nullptr;
  if (GetTokenFont(0, GetDefaultTokenInfo(), true, &font) && font != nullptr) SelectObject(dc, font);
  if (draw) {
    const RECT physical{0, 0, GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT)};
    DrawPageNumber(page, dc, physical, textBox);
  }
  const int lineHeight = std::max(1, printLineHeight_);
  const int charWidth = std::max(1, printCharWidth_);
  const int numberWidth = GetLineNumberWidth();
  // At least one row and one column, however small the box, so the divisions and the loop below
  // have usable bounds.
  const int rows = std::max(1, static_cast<int>(textBox.bottom - textBox.top) / lineHeight);
  const int columns = std::max(1, (static_cast<int>(textBox.right - textBox.left) - numberWidth) / charWidth);
  int line = cell->line;
  int offset = cell->offset;
  if (selectionOnly && page == 1 && HasSelection()) {
    // Printing a selection starts at the beginning of its first line, whatever column the
    // selection starts in.
    line = selStart_.line;
    offset = 0;
    *cell = {line, 0};
  }
  CSourcePaintContext context;
  context.printing = 1;
  context.measureOnly = draw ? 0 : 1;
  context.printColumnLimit = columns - 1;
  context.printCharWidth = charWidth;
  context.printBits = GetDeviceCaps(dc, BITSPIXEL) * std::max(1, GetDeviceCaps(dc, PLANES));
  context.dc = dc;
  context.x = textBox.left;
  context.y = textBox.top;
  context.clip = textBox;
  int rowsUsed = 0;
  bool formFeed = false;
  int continuation = -1;  // byte offset in line where the next page goes on, -1 none
  CSourceLex* lexer = doc_->GetLexer();
  const int count = doc_->GetLineCount();
  const int lastLine = selectionOnly && HasSelection() ? selEnd_.line : count - 1;
  while (!formFeed && rowsUsed < rows && line < count && line <= lastLine) {
    const char* text = LineText(line);
    const int length = LineLength(line);
    // A line continued from the page before gets no second number, but its text is still moved in
    // by numberWidth.
    if (draw && offset == 0) DrawLineNumber(line, context);
    context.x += numberWidth;
    context.column = 0;
    if (lexer != nullptr) lexer->BeginLineMode(doc_, line, CSourceLex::kModeFull);
    bool lineDone = false;
    bool firstToken = true;
    while (!lineDone) {
      int start = 0;
      int size = 0;
      int kind = -1;
      if (lexer != nullptr) {
        kind = lexer->NextToken(&start, &size);
      } else if (firstToken) {
        // Without a lexer the line is one token of kind -1, followed by the end; an empty line
        // ends at once.
        kind = length > 0 ? -1 : CSourceLex::kEnd;
        size = length;
      } else {
        kind = CSourceLex::kEnd;
      }
      firstToken = false;
      if (kind == CSourceLex::kEnd) {
        lineDone = true;
        break;
      }
      // A continued line is read again from its start, so its tokens keep their kinds; what the
      // last page printed is skipped. With offset 80, a token at 70 of size 20 becomes one at 80
      // of size 10.
      if (start + size <= offset) continue;
      if (start < offset) {
        size -= offset - start;
        start = offset;
      }
      if (HasOption(SV_PRINT_FORM_FEED) && text[start] == '\f') {
        formFeed = true;
        // The next page goes on after the form feed; starting on it would end that page at once.
        continuation = start + 1;
        break;
      }
      while (size > 0) {
        int consumed = 0;
        DrawText(text + start, size, kind, context, &consumed);
        // Less than size means that the row is full: the rest of the token goes on in a new row.
        if (consumed >= size) break;
        if (draw && HasOption(SV_PRINT_WRAP_MARK)) DrawWrapMark(dc, context.x, context.y);
        start += consumed;
        size -= consumed;
        ++rowsUsed;
        context.column = 0;
        context.x = textBox.left + numberWidth;
        context.y += lineHeight;
        if (rowsUsed >= rows) {
          continuation = start;
          break;
        }
      }
      if (continuation >= 0) break;
    }
    // Reached on the breaks as well, so each BeginLineMode has its EndLine.
    if (lexer != nullptr) lexer->EndLine();
    offset = 0;
    if (continuation >= 0) break;
    ++line;
    ++rowsUsed;
    context.column = 0;
    context.x = textBox.left;
    context.y += lineHeight;
  }
  bool more = false;
  if (continuation >= 0)
    more = true;
  else
    more = line < count && line <= lastLine;
  if (continuation >= 0 && continuation >= LineLength(line)) {
    // The page ended exactly at the end of a line: the next page starts with the next one.
    ++line;
    continuation = 0;
    more = line < count && line <= lastLine;
  }
  // A line of -1 tells the next page that nothing is left.
  set_next(more ? line : -1, more && continuation > 0 ? continuation : 0);
  return more;
}
