// CSourceView: program-wide settings, the binding to the host window, font metrics, coordinates
// and painting.

#include "editor/source_view.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/text/utf8.h"
#include "platform/win32/caret.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

// COLORREF keeps its colour in the low 24 bits, so the top bit can tell an index from a plain
// colour; Resolve tests it.
constexpr COLORREF kSystemColour = 0x80000000;  // the low byte is a GetSysColor index
constexpr COLORREF kMarkColour = 0xB40000;
constexpr int kStandardEntries = 65;
// DrawText expands tabs from this buffer in chunks of at most 64, so that cap and this size must
// change together.
const char kBlanks[65] = "                                                                ";

// The byte length of the character at text[at]: a valid UTF-8 sequence, else one byte.
int char_length_at(const char* text, int length, int at) {
  char32_t codePoint = 0;
  const size_t size =
      utf8_decode(std::string_view(text, static_cast<size_t>(length)), static_cast<size_t>(at), codePoint);
  // Counting a malformed byte as one character means the loops built on this helper advance at
  // every step and cannot stall on bad input.
  return size == 0 ? 1 : static_cast<int>(size);
}

// The bytes of a run as the device draws them: each byte that is not part of valid UTF-8 becomes
// U+FFFD, so the device sees exactly one character per display column.
std::string drawable(const char* text, int length, int* characters) {
  std::string out;
  int count = 0;
  for (int at = 0; at < length; ++count) {
    char32_t codePoint = 0;
    const size_t size =
        utf8_decode(std::string_view(text, static_cast<size_t>(length)), static_cast<size_t>(at), codePoint);
    if (size == 0) {
      // One bad byte becomes three bytes of output, so the result can be longer than the input;
      // callers must take the length from the returned string and the cell count from characters.
      out += "\xEF\xBF\xBD";
      ++at;
    } else {
      out.append(text + at, size);
      at += static_cast<int>(size);
    }
  }
  *characters = count;
  return out;
}

}  // namespace

int CSourceView::options_ = 0;
// CharToDisplay, DisplayToChar and DrawText divide by this, so it must stay above zero.
int CSourceView::tabWidth_ = 4;
bool CSourceView::overwrite_ = false;
// Zero means not registered yet. RegisterClipboardFormatA also returns zero on failure, so a
// failed attempt is repeated at the next use.
UINT CSourceView::columnFormat_ = 0;
UINT CSourceView::columnFormatUnicode_ = 0;

CSourceView::CSourceView() {
  if (columnFormat_ == 0) columnFormat_ = RegisterClipboardFormatA("SourceViewColText");
  if (columnFormatUnicode_ == 0) columnFormatUnicode_ = RegisterClipboardFormatA("SourceViewColTextUNICODE");
}

UINT CSourceView::GetColumnFormat() {
  if (columnFormat_ == 0) columnFormat_ = RegisterClipboardFormatA("SourceViewColText");
  return columnFormat_;
}

// The table is built on the first call and never resized, so returned pointers stay valid. The
// entries are shared and writable: a change through one pointer is seen by every caller, and
// MeasureFonts relies on undoing its own.
CSourceTokenInfo* CSourceView::GetStandardTokenInfo(int index) {
  static std::vector<CSourceTokenInfo> table = [] {
    std::vector<CSourceTokenInfo> entries(kStandardEntries);
    // The screen colours are stored as system indices and resolved at each draw, so they follow
    // the current Windows colours; the print colours are fixed black on white.
    entries[0].SetTextColor(kSystemColour | COLOR_WINDOWTEXT, false);
    entries[0].SetBkColor(kSystemColour | COLOR_WINDOW, false);
    entries[0].SetTextColor(0x000000, true);
    entries[0].SetBkColor(0xFFFFFF, true);
    entries[CSourceLex::kInteger].SetTextColor(0x505000, false);
    entries[CSourceLex::kReal].SetTextColor(0x505050, false);
    entries[CSourceLex::kIdentifier].SetTextColor(0xB40000, false);
    entries[CSourceLex::kString].SetTextColor(0x500000, false);
    return entries;
  }();
  // Valid indices are 0 to 64. Anything else gives null, which DrawText accepts by falling back to
  // the default entry.
  return index >= 0 && index < kStandardEntries ? &table[static_cast<size_t>(index)] : nullptr;
}

CSourceTokenInfo* CSourceView::GetTokenInfo(int tokenClass) {
  return GetStandardTokenInfo(tokenClass);
}

bool CSourceView::GetTokenFont(int, CSourceTokenInfo* entry, bool printing, HFONT* font) {
  int style = 0;
  // An entry without a font style leaves *font untouched and returns false, which is the caller's
  // cue to try the default entry. The font handed out otherwise is a stock object, so nobody has
  // to delete it.
  if (entry == nullptr || !entry->GetFontStyle(&style, printing)) return false;
  *font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  return true;
}

HBRUSH CSourceView::GetBackgroundBrush() {
  // System colour brushes belong to Windows and must not be deleted, which is why FinishPaint
  // leaves backBrush alone.
  return GetSysColorBrush(COLOR_WINDOW);
}

// The unsigned parameter matters: isalnum is undefined for negative values, which bytes from 0x80
// up would become as a signed char.
bool CSourceView::IsWordChar(unsigned char byte) const {
  return std::isalnum(byte) != 0 || byte == '_';
}

COLORREF CSourceView::Resolve(COLORREF colour) const {
  // For example, kSystemColour | COLOR_WINDOW is 0x80000005, which becomes GetSysColor(5);
  // 0x505000 has the top bit clear and is returned unchanged.
  return (colour & kSystemColour) ? GetSysColor(static_cast<int>(colour & 0xFF)) : colour;
}

const char* CSourceView::LineText(int line) const {
  const char* text = doc_ != nullptr ? doc_->GetLine(line) : nullptr;
  return text != nullptr ? text : "";
}

int CSourceView::CharLength(int line, int column) const {
  const int length = LineLength(line);
  // Positions beyond the text count as blanks one column wide, so stepping through them moves by
  // one.
  if (column < 0 || column >= length) return 1;
  return char_length_at(LineText(line), length, column);
}

int CSourceView::CharBefore(int line, int column) const {
  const int length = LineLength(line);
  if (column <= 0) return 0;
  // Past the end there are no bytes to decode, only virtual blanks. A column exactly at the end
  // still takes the walk below, to find the start of the last character.
  if (column > length) return column - 1;
  const char* text = LineText(line);
  // Walk from the line's start: the character that ends at or after column starts here.
  int at = 0;
  int previous = 0;
  // With a one-byte character at 0 and a two-byte one at 1, column 3 steps 0, 1, 3 and returns 1.
  // Column 2, inside the second character, also returns 1.
  while (at < column) {
    previous = at;
    at += char_length_at(text, length, at);
  }
  return previous;
}

// ---------------------------------------------------------------------------------------------
// Binding

LRESULT CSourceView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Mouse coordinates are signed and go negative when the pointer is left of or above the client
  // area. LOWORD alone would turn -5 into 65531.
  const int x = static_cast<int16_t>(LOWORD(lParam));
  const int y = static_cast<int16_t>(HIWORD(lParam));
  switch (message) {
    case WM_CREATE:
      // RecalcLayout returns at once while window_ is null, so the handle has to be bound before
      // this message for the first measuring to happen.
      RecalcLayout();
      break;
    case WM_DESTROY:
      window_ = nullptr;
      break;
    case WM_SIZE:
      OnSize();
      break;
    case WM_SETFOCUS:
      OnSetFocus();
      break;
    case WM_KILLFOCUS:
      OnKillFocus();
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window_, &paint);
      if (dc != nullptr) Paint(dc);
      EndPaint(window_, &paint);
      break;
    }
    case WM_KEYDOWN:
      OnKeyDown(static_cast<int>(wParam));
      break;
    case WM_CHAR:
      OnChar(static_cast<uint32_t>(wParam));
      break;
    case WM_TIMER:
      OnTimer();
      break;
    case WM_HSCROLL:
      OnHScroll(LOWORD(wParam));
      break;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam));
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, x, y);
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wParam, x, y);
      break;
    case WM_LBUTTONUP:
      OnLButtonUp();
      break;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(wParam, x, y);
      break;
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
  return 0;
}

void CSourceView::OnSize() {
  // Zero metrics mean the fonts are not measured yet; RecalcLayout updates the scroll bars itself
  // once they are.
  if (charWidth_ != 0 && lineHeight_ != 0) UpdateScrollBars();
}

void CSourceView::RecalcLayout() {
  if (window_ == nullptr) return;
  HDC dc = ::GetDC(window_);
  // Measuring comes first because the scroll bars, the caret size and the caret position all
  // depend on charWidth_ and lineHeight_.
  MeasureFonts(dc, false);
  UpdateScrollBars();
  // A quarter of a character, but never under two pixels: width 7 gives 2, width 12 gives 3.
  caretWidth_ = charWidth_ < 8 ? 2 : charWidth_ / 4;
  caretHeight_ = lineHeight_;
  // A Windows caret cannot be resized, so it is destroyed and created again. This is done only
  // with the focus, since the caret is shared by all windows of the thread.
  if (hasFocus_) {
    DestroyCaret();
    CreateCaret(window_, nullptr, caretWidth_, caretHeight_);
    ShowCaret(window_);
  }
  MoveCaretBy(0, 0, false);
  ::ReleaseDC(window_, dc);
}

// Measures the default entry's font in each of the four styles and derives one line height that
// fits them all. The style is written into the shared entry for the duration, so the loop must not
// be left without the restore at the end.
void CSourceView::MeasureFonts(HDC dc, bool printing) {
  CSourceTokenInfo* entry = GetDefaultTokenInfo();
  if (entry == nullptr || dc == nullptr) return;
  int savedStyle = 0;
  const bool hadStyle = entry->GetFontStyle(&savedStyle, printing);
  int largestAscent = 0;
  int largestDescent = 0;
  int ascent[4] = {};
  int descent[4] = {};
  for (int style = 0; style < 4; ++style) {
    // Forcing the style on makes GetTokenFont succeed even when the entry had none of its own.
    entry->SetFontStyle(style, printing, true);
    HFONT font = nullptr;
    if (!GetTokenFont(0, entry, printing, &font) || font == nullptr) continue;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(dc, &metrics)) {
      largestAscent = std::max(largestAscent, static_cast<int>(metrics.tmAscent));
      largestDescent =
          std::max(largestDescent, static_cast<int>(metrics.tmDescent + metrics.tmExternalLeading));
      (printing ? printCharWidth_ : charWidth_) = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
      ascent[style] = metrics.tmAscent;
      // External leading is counted as descent, so the gap between lines belongs to the row above
      // it and gets painted with that row.
      descent[style] = metrics.tmDescent + metrics.tmExternalLeading;
    }
    SelectObject(dc, old);
  }
  (printing ? printLineHeight_ : lineHeight_) = std::max(1, largestAscent + largestDescent);
  if (!printing)
    for (int style = 0; style < 4; ++style) {
      // The offsets put all styles on one baseline. With ascent/descent of 12/3 and 10/4 the line
      // is 16 high; the first style needs 1 pixel filled below, the second 2 above. A style that
      // could not be measured keeps 0.
      ascentOffset_[style] = ascent[style] != 0 ? largestAscent - ascent[style] : 0;
      descentOffset_[style] = descent[style] != 0 ? largestDescent - descent[style] : 0;
    }
  entry->SetFontStyle(savedStyle, printing, hadStyle);
}

// ---------------------------------------------------------------------------------------------
// Coordinates

int CSourceView::CharToDisplay(int column, int line) const {
  if (doc_ == nullptr || line < 0 || line >= doc_->GetLineCount()) return column;
  const char* text = LineText(line);
  const int length = LineLength(line);
  int display = 0;
  int at = 0;
  while (at < column && at < length) {
    if (text[at] == '\t') {
      // With tab width 4, a tab at cell 1 ends at (1 / 4 + 1) * 4 = 4, and one at cell 4 ends at
      // 8.
      display = (display / tabWidth_ + 1) * tabWidth_;
      ++at;
    } else {
      ++display;
      at += char_length_at(text, length, at);
    }
  }
  // Columns beyond the text add one cell each, so a caret can stand past the line's end.
  if (column > at) display += column - std::max(at, length);
  return display;
}

// The inverse of CharToDisplay. Every cell a tab covers maps to the tab itself: in a, tab, b with
// tab width 4, cell 2 returns column 1. Cell 7 lies two past the end at cell 5 and returns 3 + 2 =
// 5.
int CSourceView::DisplayToChar(int display, int line) const {
  if (display < 0) display = 0;
  if (doc_ == nullptr || line < 0 || line >= doc_->GetLineCount()) return display;
  const char* text = LineText(line);
  const int length = LineLength(line);
  int width = 0;
  int at = 0;
  while (at < length) {
    const int next = text[at] == '\t' ? (width / tabWidth_ + 1) * tabWidth_ : width + 1;
    if (display < next) return at;
    width = next;
    at += text[at] == '\t' ? 1 : char_length_at(text, length, at);
  }
  return length + (display - width);
}

int CSourceView::MarginPixels() const {
  return HasOption(SV_SHOW_MARGIN) ? marginWidth_ * charWidth_ : 0;
}

// The result is a display position, not a byte column; DisplayToChar converts it. It is clamped at
// zero only, so it may lie beyond the line's end or the last line.
CSourcePos CSourceView::PointToDisplay(int x, int y) const {
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  const int width = std::max(1, charWidth_);
  const int height = std::max(1, lineHeight_);
  // With 8-pixel characters, a margin of 3 and a scroll of 2, x = 40 gives 5 + 2 - 3 = 4. Points
  // inside the margin may come out negative and are clamped below.
  int column = x / width + h - (HasOption(SV_SHOW_MARGIN) ? marginWidth_ : 0);
  int line = y / height + v;
  return {std::max(0, column), std::max(0, line)};
}

POINT CSourceView::GetCaretPoint() const {
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  const int display = CharToDisplay(caret_.column, caret_.line);
  // The point may lie outside the window, with negative values, when the caret is scrolled out of
  // sight.
  return {MarginPixels() + (display - h) * charWidth_, (caret_.line - v) * lineHeight_};
}

int CSourceView::GetMarginWidth() const {
  if (!HasOption(SV_SHOW_MARGIN)) return 0;
  if (HasOption(SV_FIXED_MARGIN)) return MarginPixels();
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  // A margin that is not fixed scrolls away with the text, so this can be negative: 24 pixels of
  // margin scrolled by 5 characters of 8 gives -16.
  return MarginPixels() - h * charWidth_;
}

// ---------------------------------------------------------------------------------------------
// Painting

void CSourceView::Paint(HDC dc) {
  // The metrics are divisors below, so nothing can be painted before they are measured.
  if (doc_ == nullptr || lineHeight_ == 0 || charWidth_ == 0) return;
  RECT clip{};
  GetClipBox(dc, &clip);
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  const int firstRow = std::max(0, v + static_cast<int>(clip.top) / lineHeight_);
  const int endRow = std::max(0, v + static_cast<int>(clip.bottom) / lineHeight_ + 1);
  // One past the last document row to draw. Rows from here through endRow run the loop without
  // text, which clears the area below the document.
  const int lastDocRow = std::max(0, std::min(doc_->GetLineCount(), endRow));
  CSourcePaintContext context;
  context.firstLine = firstRow;
  context.lastLine = lastDocRow;
  PreparePaint(firstRow, clip, dc, context);
  int selStartDisplay = -1;
  int selEndDisplay = -1;
  const bool selection = HasSelection();
  if (selection) {
    // Each corner is converted on its own line, because tabs and multi-byte characters can give
    // the same byte column different cells on different lines.
    selStartDisplay = CharToDisplay(selStart_.column, selStart_.line);
    selEndDisplay = CharToDisplay(selEnd_.column, selEnd_.line);
  }
  CSourceLex* lexer = doc_->GetLexer();
  const int margin = MarginPixels();
  const int marginRight = HasOption(SV_FIXED_MARGIN) ? margin : margin - h * charWidth_;
  const bool drawText = !(HasOption(SV_SHOW_MARGIN) && clip.right < marginRight);
  const int lineCount = doc_->GetLineCount();
  for (int row = firstRow; row <= endRow; ++row) {
    // A column of -1 means no colour switch on this row. A row wholly inside a stream selection
    // starts highlighted and keeps its end at -1, so the highlight lasts through its text. The row
    // test needs selStart_ to be on or above selEnd_.
    context.selStartColumn = -1;
    context.selEndColumn = -1;
    context.inSelection = 0;
    if (selection && row >= selStart_.line && row <= selEnd_.line) {
      if (columnBlock_) {
        context.selStartColumn = std::min(selStartDisplay, selEndDisplay);
        context.selEndColumn = std::max(selStartDisplay, selEndDisplay);
      } else {
        if (row == selStart_.line)
          context.selStartColumn = selStartDisplay;
        else {
          context.selStartColumn = 0;
          context.inSelection = 1;
        }
        if (row == selEnd_.line) context.selEndColumn = selEndDisplay;
      }
    }
    // Must run before x moves past the margin, since it works out the margin cell from the row's
    // unshifted x.
    DrawLineStart(context);
    if (HasOption(SV_SHOW_MARGIN)) context.x += margin;
    if (row < lastDocRow && drawText) {
      const char* text = LineText(row);
      if (lexer != nullptr) {
        lexer->BeginLineMode(doc_, row, CSourceLex::kModeFull);
        int start = 0;
        int length = 0;
        for (int kind; (kind = lexer->NextToken(&start, &length)) != CSourceLex::kEnd;)
          DrawText(text + start, length, kind, context, nullptr);
        lexer->EndLine();
      } else if (LineLength(row) > 0) {
        DrawText(text, LineLength(row), -1, context, nullptr);
      }
      // Gives the line break a cell of its own, so a selected break is visible even on an empty
      // line. The last line has none.
      if (row < lineCount - 1) DrawText(" ", 1, CSourceLex::kSpace, context, nullptr);
    }
    DrawLineEnd(context);
    ++context.row;
    context.column = 0;
    context.y += lineHeight_;
    context.x = -h * charWidth_;
    // DrawLineStart only ever switches the override on, so without this reset a marked line would
    // colour the rows after it.
    context.overrideOn = 0;
  }
  if (drawText && HasOption(SV_SHOW_MARGIN)) {
    // This one-pixel column is the one PreparePaint leaves out of its margin fill. It is negative,
    // and not drawn, once an unfixed margin has scrolled out.
    const int left = (HasOption(SV_FIXED_MARGIN) ? 0 : -h * charWidth_) + margin - 1;
    if (left >= 0) {
      RECT edge{left, clip.top, left + 1, clip.bottom};
      FillRect(dc, &edge, context.backBrush);
    }
  }
  FinishPaint(context);
}

void CSourceView::PreparePaint(int firstLine, const RECT& clip, HDC dc, CSourcePaintContext& context) {
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  context.row = firstLine;
  context.column = 0;
  context.x = -h * charWidth_;
  context.y = (firstLine - v) * lineHeight_;
  context.dc = dc;
  context.clip = clip;
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  context.backBrush = GetBackgroundBrush();
  context.rowBrush = context.backBrush;
  context.selText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  context.selBack = GetSysColor(COLOR_HIGHLIGHT);
  // These two brushes are owned by the context; each PreparePaint needs a matching FinishPaint or
  // they leak.
  context.selBrush = CreateSolidBrush(context.selBack);
  context.markBrush = CreateSolidBrush(kMarkColour);
  if (HasOption(SV_SHOW_MARGIN)) {
    const int right = HasOption(SV_FIXED_MARGIN) ? MarginPixels() : std::max(0, context.x + MarginPixels());
    RECT margin{0, clip.top, right - 1, clip.bottom};
    if (margin.right > margin.left) FillRect(dc, &margin, context.rowBrush);
  }
}

void CSourceView::DrawLineStart(CSourcePaintContext& context) {
  // Paint also comes here for rows below the document, so the row is checked before the mark is
  // asked for.
  if (context.printing || doc_ == nullptr || context.row >= doc_->GetLineCount() ||
      !doc_->IsLineMarked(context.row))
    return;
  if (HasOption(SV_SHOW_MARGIN)) {
    const int m = std::max(1, charWidth_ / 4);
    const int n = std::max(1, lineHeight_ / 4);
    RECT cell{context.x - m, context.y - n, context.x + MarginPixels() - 1 + m, context.y + lineHeight_ + n};
    FillRect(context.dc, &cell, context.markBrush);
  } else {
    // Without a margin to hold the mark, the whole line takes its colours: DrawText and
    // DrawLineEnd read the override in place of the usual ones.
    context.overrideOn = 1;
    context.overrideText = 0xFFFFFF;
    context.overrideBack = kMarkColour;
  }
}

// Draws one token, gathering characters into runs that end at a tab, a selection edge or the
// token's end. Font, style, text colour and background each fall back to the default entry
// separately. The selection state lives in the context and carries over to the row's next token.
void CSourceView::DrawText(const char* text, int length, int tokenClass, CSourcePaintContext& context,
                           int* consumed) {
  const bool printing = context.printing != 0;
  CSourceTokenInfo* fallback = GetDefaultTokenInfo();
  CSourceTokenInfo* entry = tokenClass >= 0 ? GetTokenInfo(tokenClass) : nullptr;
  HFONT font = nullptr;
  if (!(entry != nullptr && GetTokenFont(tokenClass, entry, printing, &font)) && fallback != nullptr)
    GetTokenFont(0, fallback, printing, &font);
  if (font != nullptr) SelectObject(context.dc, font);
  if (!printing) {
    int style = 0;
    if (!(entry != nullptr && entry->GetFontStyle(&style, false)) && fallback != nullptr)
      fallback->GetFontStyle(&style, false);
    style = std::clamp(style, 0, 3);
    context.ascentOffset = ascentOffset_[style];
    context.descentOffset = descentOffset_[style];
  }
  COLORREF tokenText = 0;
  COLORREF tokenBack = 0xFFFFFF;
  if (context.overrideOn) {
    tokenText = context.overrideText;
    tokenBack = context.overrideBack;
  } else {
    if (!(entry != nullptr && entry->GetTextColor(&tokenText, printing)) && fallback != nullptr)
      fallback->GetTextColor(&tokenText, printing);
    if (!(entry != nullptr && entry->GetBkColor(&tokenBack, printing)) && fallback != nullptr)
      fallback->GetBkColor(&tokenBack, printing);
    tokenText = Resolve(tokenText);
    tokenBack = Resolve(tokenBack);
  }
  int nextSwitch = -1;
  if (printing) {
    if (context.printBits < 2) {
      tokenText = 0x000000;
      tokenBack = 0xFFFFFF;
    }
    SetTextColor(context.dc, tokenText);
    SetBkColor(context.dc, tokenBack);
  } else if (context.inSelection) {
    SetTextColor(context.dc, context.selText);
    SetBkColor(context.dc, context.selBack);
    nextSwitch = context.selEndColumn;
  } else {
    SetTextColor(context.dc, tokenText);
    SetBkColor(context.dc, tokenBack);
    // A start left of this token has already been handled, so it must not switch the highlight on
    // again.
    nextSwitch = context.selStartColumn >= context.column ? context.selStartColumn : -1;
  }
  int at = 0;
  int runStart = 0;
  int runCharacters = 0;
  // Runs ahead of context.column, which moves only when DrawRun is called; the two agree after
  // each flush.
  int display = context.column;
  auto flush = [&] {
    if (at > runStart) DrawRun(text + runStart, at - runStart, runCharacters, context);
    runStart = at;
    runCharacters = 0;
  };
  auto toggle = [&] {
    // Pending characters belong to the old colours, so they are drawn before the device colours
    // change.
    flush();
    if (context.inSelection) {
      context.inSelection = 0;
      SetTextColor(context.dc, tokenText);
      SetBkColor(context.dc, tokenBack);
      // A row has a single selected range, so nothing is left to switch once it closes.
      nextSwitch = -1;
    } else {
      context.inSelection = 1;
      SetTextColor(context.dc, context.selText);
      SetBkColor(context.dc, context.selBack);
      nextSwitch = context.selEndColumn;
    }
  };
  while (at < length) {
    // The limit is the last usable column, so a character at the limit is still drawn. With
    // SV_PRINT_WRAP_MARK that cell is left free if more than one byte remains.
    if (printing &&
        (display > context.printColumnLimit ||
         (HasOption(SV_PRINT_WRAP_MARK) && display == context.printColumnLimit && length - at > 1)))
      break;
    if (!printing && nextSwitch >= 0 && display >= nextSwitch) toggle();
    if (text[at] == '\t') {
      flush();
      int blanks = (display / tabWidth_ + 1) * tabWidth_ - display;
      if (printing) {
        blanks = std::min(blanks, context.printColumnLimit - display);
        if (blanks < 1) break;
      }
      // A selection edge can fall inside a tab, so its blanks are split there. A tab over cells 5
      // to 7 with a selection starting at 6 draws one plain blank, toggles, then draws two
      // highlighted.
      while (blanks > 0) {
        int chunk = std::min(blanks, 64);
        if (!printing && nextSwitch >= 0) {
          if (display >= nextSwitch) {
            toggle();
            continue;
          }
          chunk = std::min(chunk, nextSwitch - display);
        }
        DrawRun(kBlanks, chunk, chunk, context);
        display += chunk;
        blanks -= chunk;
      }
      ++at;
      runStart = at;
      continue;
    }
    at += char_length_at(text, length, at);
    ++runCharacters;
    ++display;
  }
  flush();
  // Counts bytes, not cells; when printing stops at the column limit this tells the caller where
  // the rest of the token begins.
  if (consumed != nullptr) *consumed = at;
}

void CSourceView::DrawRun(const char* text, int length, int characters, CSourcePaintContext& context) {
  const bool printing = context.printing != 0;
  const int width = printing ? context.printCharWidth : charWidth_;
  int x = context.x;
  int skip = 0;
  if (!printing && HasOption(SV_SHOW_MARGIN) && HasOption(SV_FIXED_MARGIN)) {
    // Counts the cells hidden under a fixed margin: with a 24-pixel margin, x = 8 and 8-pixel
    // characters, (24 - 8) / 8 = 2 are skipped.
    skip = std::max(0, MarginPixels() - x) / std::max(1, width);
  }
  if (skip < characters && !context.measureOnly) {
    // Skip whole characters under the margin, then draw one cell per character.
    int from = 0;
    for (int index = 0; index < skip; ++index) from += char_length_at(text, length, from);
    int drawnCharacters = 0;
    const std::string shown = drawable(text + from, length - from, &drawnCharacters);
    const std::vector<INT> advances(static_cast<size_t>(drawnCharacters), width);
    const int left = x + skip * width;
    const int height = printing ? printLineHeight_ : lineHeight_;
    ExtTextOutA(context.dc, left, context.y + context.ascentOffset, 0, nullptr, shown.data(),
                static_cast<UINT>(shown.size()), advances.data());
    const int right = left + drawnCharacters * width;
    // The glyph output colours only the font's own height. The opaque empty strings fill the
    // strips above and below with the current background, so a highlight covers the full line
    // height.
    if (context.ascentOffset != 0) {
      RECT band{left, context.y, right, context.y + context.ascentOffset};
      ExtTextOutA(context.dc, left, context.y, ETO_OPAQUE, &band, "", 0, nullptr);
    }
    if (context.descentOffset != 0) {
      RECT band{left, context.y + height - context.descentOffset, right, context.y + height};
      ExtTextOutA(context.dc, left, band.top, ETO_OPAQUE, &band, "", 0, nullptr);
    }
  }
  // The position advances even when nothing was drawn, for text under the margin or with
  // measureOnly, or later runs would land in the wrong cells.
  context.column += characters;
  context.x += characters * width;
}

void CSourceView::DrawLineEnd(CSourcePaintContext& context) {
  if (context.x >= context.clip.right) return;
  HBRUSH made = nullptr;
  HBRUSH brush = context.backBrush;
  if (context.overrideOn) {
    made = CreateSolidBrush(context.overrideBack);
    if (made != nullptr) brush = made;
  }
  int left = context.x;
  if (HasOption(SV_SHOW_MARGIN) && HasOption(SV_FIXED_MARGIN)) left = std::max(left, MarginPixels());
  const int top = context.y;
  const int bottom = context.y + lineHeight_;
  // Each fill starts where the last one ended and ignores a right edge already passed, so the
  // calls below may name edges that the text has covered.
  auto fill = [&](int right, HBRUSH with) {
    if (right <= left) return;
    RECT rect{left, top, right, bottom};
    FillRect(context.dc, &rect, with);
    left = right;
  };
  if (HasSelection() && context.row >= selStart_.line && context.row <= selEnd_.line) {
    int h = 0;
    int v = 0;
    GetScrollPos(&h, &v);
    const int base = -h * charWidth_ + MarginPixels();
    // A column block also shows on lines shorter than it. With 8-pixel cells, no margin or scroll,
    // text ending at pixel 48 and a block over cells 10 to 14, this fills 48 to 80 plain, then 80
    // to 112 highlighted, and the rest plain.
    if (columnBlock_ || context.row == selStart_.line)
      fill(base + context.selStartColumn * charWidth_, brush);
    if (columnBlock_ || (context.row == selEnd_.line && context.selEndColumn >= 0)) {
      fill(base + context.selEndColumn * charWidth_, context.selBrush);
      context.inSelection = 0;
    }
  }
  fill(context.clip.right, brush);
  if (made != nullptr) DeleteObject(made);
}

void CSourceView::FinishPaint(CSourcePaintContext& context) {
  if (context.selBrush != nullptr) DeleteObject(context.selBrush);
  if (context.markBrush != nullptr) DeleteObject(context.markBrush);
  // Clearing the handles makes a second call harmless.
  context.selBrush = nullptr;
  context.markBrush = nullptr;
}
