/*
 * Wraps a Win32 list box, or a combo box's list, behind 1-based positions, with 0 for "none" or
 * "at the end"; the system's 0-based indexes stay inside the calls to Send. The tab stops are
 * shared state: drawing, width measuring and the cell tips all work from them, so they must agree
 * on the columns. Mouse moves choose a cell and start a timer, the timer shows the tip, and
 * OnNotify hands over its text. Typed characters build up an upper-case prefix that FindAndSelect
 * looks for, and a selection made by the user clears it.
 */
#include "gui/list_box.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gui/clock.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/list_row_painter.h"
#include "gui/tool_tip.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"

namespace {

// The width of a text in the default GUI font, in pixels.
int32_t text_width(std::string_view text) {
  // A null window gives the DC of the whole screen. The font is put back before the release,
  // because a DC must not be returned with a foreign object selected.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, default_gui_font()->GetHandle());
  SIZE size{};
  GetTextExtentPoint32A(screen, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size.cx;
}

}  // namespace

int32_t tListBox::TextWidth(const tStr& text) {
  return text_width(text.Str());
}

namespace {

int32_t font_height() {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, default_gui_font()->GetHandle());
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return metrics.tmHeight;
}

// The average character width of the library, never 0 (a divisor).
int32_t average_width() {
  return std::max<int32_t>(1, tGUI::Get().GetCharWidthUnit());
}

// Byte offsets of the character starts of a UTF-8 text, with the text's length at the end.
std::vector<size_t> char_starts(std::string_view text) {
  // For n characters there are n + 1 offsets, so starts[n] is the byte length of the first n
  // characters: "a" followed by a two-byte character gives 0, 1, 3. Cutting at these offsets never
  // splits a character.
  std::vector<size_t> starts;
  size_t at = 0;
  while (at < text.size()) {
    starts.push_back(at);
    char32_t code = 0;
    const size_t length = utf8_decode(text, at, code);
    at += length > 0 ? length : 1;  // a stray byte is one character
  }
  starts.push_back(text.size());
  return starts;
}

// The first characters of a text (as many as the search text holds), upper-cased.
std::string upper_prefix(std::string_view text, size_t characters) {
  const std::vector<size_t> starts = char_starts(text);
  const size_t count = starts.size() - 1;
  // The minimum keeps a text shorter than the search text in range; it then comes back whole and
  // fails the comparison.
  return text_upper(text.substr(0, starts[std::min(characters, count)]));
}

size_t char_count(std::string_view text) {
  return char_starts(text).size() - 1;
}

// The field of a tab-separated text (0-based); empty when the text has fewer.
std::string field_of(std::string_view text, int32_t field) {
  // In "a\tb" field 1 starts at byte 2 and runs to the end, as no tab follows; field 2 finds no
  // second tab and is empty.
  size_t start = 0;
  for (int32_t index = 0; index < field; ++index) {
    const size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) return {};
    start = tab + 1;
  }
  const size_t end = text.find('\t', start);
  return std::string(
      text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

bool types_ahead(uint32_t character) {
  // Must come first: strchr also finds the terminating zero, so character 0 would otherwise count
  // as typed text.
  if (character == 0) return false;
  if (is_char_alnum(static_cast<char32_t>(character))) return true;
  return character < 128 && std::strchr("_-+=()*&^%#@![]?/. ", static_cast<int>(character)) != nullptr;
}

// The combo-box form of a list-box message.
UINT combo_message(UINT message) {
  switch (message) {
    case LB_ADDSTRING:
      return CB_ADDSTRING;
    case LB_INSERTSTRING:
      return CB_INSERTSTRING;
    case LB_DELETESTRING:
      return CB_DELETESTRING;
    case LB_RESETCONTENT:
      return CB_RESETCONTENT;
    case LB_GETCOUNT:
      return CB_GETCOUNT;
    case LB_GETTEXTLEN:
      return CB_GETLBTEXTLEN;
    case LB_GETTEXT:
      return CB_GETLBTEXT;
    case LB_GETCURSEL:
      return CB_GETCURSEL;
    case LB_SETCURSEL:
      return CB_SETCURSEL;
    case LB_FINDSTRING:
      return CB_FINDSTRING;
    case LB_FINDSTRINGEXACT:
      return CB_FINDSTRINGEXACT;
    case LB_GETITEMHEIGHT:
      return CB_GETITEMHEIGHT;
    case LB_SETITEMHEIGHT:
      return CB_SETITEMHEIGHT;
    default:
      return message;
  }
}

}  // namespace

// ---- Construction -----------------------------------------------------------------------------

tListBox::tListBox(const tRect& area, tWindow* parent, bool sorted, bool ownerDrawn, bool integralHeight,
                   bool itemTips, int32_t itemMargin)
    : tWindow(parent) {
  Init();
  // Set before the window is created, because the system asks for the row height of a fixed
  // owner-drawn list during creation, and OnMeasureItem adds this margin.
  itemMargin_ = itemMargin;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS;
  // A list with tips cuts long fields instead of scrolling sideways. That cutting happens in
  // OnDrawItem, so tips force owner drawing below; LBS_HASSTRINGS keeps the texts in the control,
  // where GetItemText can read them.
  if (!itemTips) style |= WS_HSCROLL;
  if (sorted) style |= LBS_SORT;
  if (ownerDrawn || itemTips) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  if (!integralHeight) style |= LBS_NOINTEGRALHEIGHT;
  tGUI::Get().CreateWindow(this, WC_LISTBOX, style, area, WS_EX_CLIENTEDGE);
  if (itemTips) CreateTip();
}

// Creates no window: the derived class does that with its own style after this constructor has set
// the starting state.
tListBox::tListBox(tWindow* parent) : tWindow(parent) {
  Init();
}

void tListBox::Init() {
  handlers_.Clear();
  doubleClick_ = nullptr;
  extent_ = 0;
  widestTab_ = 0;
  typeAhead_ = false;
  searchText_ = tString();
  searchTime_ = 0;
  tipText_ = tString();
  // -1 stands for "no cell" and "no tip", since 0 is a real cell key: the first row and first
  // column.
  lastCell_ = -1;
  shownItem_ = -1;
  pendingItem_ = 0;
  mouseX_ = 0;
  mouseY_ = 0;
}

void tListBox::CreateTip() {
  toolTip_ = new tToolTip(this);
  // This reference is given back in the destructor. Both callers create the window first, as the
  // tip is attached to it.
  toolTip_->AddRef();
  toolTip_->AddTool(this, "", true);
}

tListBox::~tListBox() {
  if (toolTip_) toolTip_->Release();
}

void tListBox::Cleanup() {
  if (IsCleanedUp()) return;
  handlers_.Clear();
  doubleClick_ = nullptr;
  // The timers belong to the window, so they are stopped while its handle still exists, before the
  // base class cleans up.
  if (toolTip_ && GetHandle()) {
    KillTimer(GetHandle(), kShowTimer);
    KillTimer(GetHandle(), kLeaveTimer);
    KillTimer(GetHandle(), kHideTimer);
  }
  tWindow::Cleanup();
}

LRESULT tListBox::Send(UINT listMessage, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(GetHandle(), combo_ ? combo_message(listMessage) : listMessage, wParam, lParam);
}

// ---- Handlers ---------------------------------------------------------------------------------

void tListBox::SetHandlers(tClassX* target, tHandler selectionHandler, tHandler doubleClickHandler,
                           int32_t value) {
  handlers_.Set(target, selectionHandler, value);
  // Shares target and value with the selection handler, so a new call replaces both handlers
  // together.
  doubleClick_ = doubleClickHandler;
}

void tListBox::SelectionChanged() {
  // A selection made by the user ends the running type-ahead, so the next letter starts a new
  // prefix.
  searchText_ = tString();
  handlers_.Call(this);
}

void tListBox::DoubleClicked() {
  searchText_ = tString();
  if (doubleClick_)
    call_handler(handlers_.GetTarget(), doubleClick_, this, handlers_.GetValue());
  else
    SelectionChanged();
}

// ---- Items ------------------------------------------------------------------------------------

int32_t tListBox::AddString(const tStr& text, int32_t position) {
  // Position 0 uses LB_ADDSTRING, which respects the sort style; LB_INSERTSTRING puts the text
  // exactly where told, even in a sorted list. Position 3 becomes index 2. Both report failure as
  // a negative number, returned here as 0.
  const LRESULT index = position == 0 ? Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.Str()))
                                      : Send(LB_INSERTSTRING, static_cast<WPARAM>(position - 1),
                                             reinterpret_cast<LPARAM>(text.Str()));
  if (index < 0) return 0;
  GrowExtent(text);
  return static_cast<int32_t>(index) + 1;
}

void tListBox::AddStringArray(const char* const* texts, int32_t position) {
  if (!texts) return;
  for (const char* const* text = texts; *text; ++text) {
    AddString(*text, position);
    // Moving on keeps the texts in their given order: from position 3 they land at 3, 4, 5.
    // Position 0 must stay 0 so that the next text is added in the same way.
    if (position != 0) ++position;
  }
}

void tListBox::AddStrings(tCollect* strings, int32_t position) {
  if (!strings) return;
  tCollIter iter(strings);
  while (auto* text = static_cast<tStringX*>(iter.Next())) {
    AddString(*text, position);
    if (position != 0) ++position;
  }
}

tString tListBox::GetItemText(int32_t position) {
  tString text;
  ReadItemText(position, text);
  return text;
}

void tListBox::ReadItemText(int32_t position, tString& text) {
  text = tString();
  if (position < 1) return;
  const LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(position - 1));
  if (length <= 0) return;
  // The reported length leaves out the terminator, hence the extra byte. An empty item and a
  // failed call both return earlier with an empty text.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  if (Send(LB_GETTEXT, static_cast<WPARAM>(position - 1), reinterpret_cast<LPARAM>(buffer.data())) < 0)
    return;
  text = tString(buffer.data());
}

bool tListBox::DeleteItem(int32_t position) {
  if (position < 1) return false;
  const bool deleted = Send(LB_DELETESTRING, static_cast<WPARAM>(position - 1)) >= 0;
  // The deleted row may have been the widest, so the remaining ones are measured again.
  RecomputeExtent();
  return deleted;
}

void tListBox::Clear() {
  Send(LB_RESETCONTENT);
  RecomputeExtent();
}

int32_t tListBox::GetCount() {
  const LRESULT count = Send(LB_GETCOUNT);
  return count > 0 ? static_cast<int32_t>(count) : 0;
}

int32_t tListBox::GetTopIndex() {
  const LRESULT top = Send(LB_GETTOPINDEX);
  return top >= 0 ? static_cast<int32_t>(top) + 1 : 1;
}

int32_t tListBox::GetItemHeight() {
  const LRESULT height = Send(LB_GETITEMHEIGHT, 0);
  return height > 0 ? static_cast<int32_t>(height) : 0;
}

bool tListBox::SetItemHeight(int32_t height) {
  return Send(LB_SETITEMHEIGHT, 0, height) >= 0;
}

int32_t tListBox::FindString(const tStr& text, int32_t start, bool prefix) {
  // The search begins after the given index and wraps round. With start 3 the index is 2 and the
  // first item tested is position 4; -1 starts at the top.
  const auto from = start <= 0 ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(start - 1);
  const LRESULT found =
      Send(prefix ? LB_FINDSTRING : LB_FINDSTRINGEXACT, from, reinterpret_cast<LPARAM>(text.Str()));
  return found >= 0 ? static_cast<int32_t>(found) + 1 : 0;
}

int32_t tListBox::FindSortedPosition(const tStr& text, bool ignoreCase) {
  const int32_t count = GetCount();
  // 0 passed on to AddString adds the text, which suits an empty list.
  if (count == 0) return 0;
  const std::string key = ignoreCase ? text_upper(text.Str()) : std::string(text.Str());
  auto greater = [&](int32_t position) {
    const tString item = GetItemText(position);
    const std::string value = ignoreCase ? text_upper(item.Str()) : std::string(item.Str());
    return value.compare(key) > 0;  // byte order
  };
  // Expects the items to be in the same byte order already. For "b" in "a", "c", "e" the middle is
  // 2; "c" is greater, so high becomes 1 and the loop ends. "a" is not greater, so the answer is
  // 2. The search can stop one item off, which is why the last candidate is compared once more.
  // Equal texts go after the existing ones.
  int32_t low = 1;
  int32_t high = count;
  while (high > low) {
    const int32_t middle = low + (high - low) / 2;
    if (greater(middle))
      high = middle - 1;
    else
      low = middle + 1;
  }
  const int32_t n = std::max<int32_t>(1, std::min(low, high));
  return greater(n) ? n : n + 1;
}

int32_t tListBox::GetSelection() {
  const LRESULT selected = Send(LB_GETCURSEL);
  return selected >= 0 ? static_cast<int32_t>(selected) + 1 : 0;
}

void tListBox::SetSelection(int32_t position) {
  // Zero or less clears the selection, as index -1 does for the control.
  Send(LB_SETCURSEL, position > 0 ? static_cast<WPARAM>(position - 1) : static_cast<WPARAM>(-1));
}

bool tListBox::SetTabStops(const tNumList& stops) {
  if (combo_ || stops.Count() == 0) return false;
  std::vector<int> units;
  int32_t widest = 0;
  for (int32_t index = 0; index < stops.Count(); ++index) {
    // The control takes quarters of an average character width, so a stop at 10 characters is sent
    // as 40.
    const auto value = static_cast<int32_t>(stops.Get(index)) * 4;
    units.push_back(value);
    widest = std::max(widest, value);
  }
  const bool set = SendMessageA(GetHandle(), LB_SETTABSTOPS, static_cast<WPARAM>(units.size()),
                                reinterpret_cast<LPARAM>(units.data())) != 0;
  // Must be set before RecomputeExtent, because MeasureItem uses it.
  widestTab_ = widest;
  tabStops_.Assign(stops);
  RecomputeExtent();
  return set;
}

void tListBox::SetTabStep(int32_t characters) {
  int unit = characters * 4;
  // A single value makes the control repeat the stop at that distance, whereas OnDrawItem and the
  // tips see just the one column kept below.
  SendMessageA(GetHandle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&unit));
  tabStops_.Clear();
  tabStops_.Push(characters);
  widestTab_ = unit;
}

void tListBox::SetRedraw(bool on) {
  SendMessageA(GetHandle(), WM_SETREDRAW, on ? TRUE : FALSE, 0);
  Invalidate(true);
}

tRect tListBox::GetItemArea(int32_t position) {
  RECT rect{};
  if (position < 1 ||
      Send(LB_GETITEMRECT, static_cast<WPARAM>(position - 1), reinterpret_cast<LPARAM>(&rect)) < 0)
    return tRect{0, 0, 0, 0};
  return tRect{rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1};
}

tString tListBox::FitText(const tStr& text, int32_t width) {
  const std::string_view full(text.Str());
  // With 20 characters of 6 pixels, dots of 9, an average width of 6 and a limit of 60, the first
  // guess is 20 - 60 / 6 = 10. The prefix shrinks to 8 characters, as 48 + 9 = 57 fits and 54 + 9
  // = 63 does not. If even the dots are too wide, they are still returned alone.
  const int32_t fullWidth = text_width(full);
  if (fullWidth <= width) return tString(text);
  const int32_t dots = text_width("...");
  const std::vector<size_t> starts = char_starts(full);
  const auto characters = static_cast<int32_t>(starts.size() - 1);
  auto prefix_width = [&](int32_t n) { return text_width(full.substr(0, starts[static_cast<size_t>(n)])); };
  // A first guess from the average width, then character by character.
  int32_t n = std::clamp<int32_t>(characters - (fullWidth - width) / average_width(), 0, characters);
  while (n > 0 && prefix_width(n) + dots > width) --n;
  if (prefix_width(n) + dots < width) {
    while (n < characters && prefix_width(n) + dots < width) ++n;
    // The loop stops at the first length that is no longer below the limit, so one character is
    // given back.
    if (n > 0) --n;
  }
  std::string cut(full.substr(0, starts[static_cast<size_t>(n)]));
  cut += "...";
  return tString(cut.c_str());
}

bool tListBox::FindAndSelect(int32_t from) {
  const int32_t count = GetCount();
  if (count == 0 || searchText_.IsEmpty()) return false;
  if (from < 1 || from > count) from = 1;
  const size_t characters = char_count(searchText_.Str());
  for (int32_t step = 0; step < count; ++step) {
    // Wraps round the end: with 5 items and from 4 the order is 4, 5, 1, 2, 3.
    const int32_t position = (from - 1 + step) % count + 1;
    const tString item = GetItemText(position);
    if (upper_prefix(item.Str(), characters) != searchText_.Str()) continue;
    if (GetSelection() != position) {
      SetSelection(position);
      // LB_SETCURSEL sends no notification, so the handler is called here. It is not called
      // through SelectionChanged, which would wipe the prefix still being typed.
      handlers_.Call(this);
    }
    return true;
  }
  return false;
}

int32_t tListBox::MeasureItem(const tStr& text) {
  const std::string_view value(text.Str());
  const size_t tab = value.rfind('\t');
  int32_t width = 0;
  if (tab != std::string_view::npos && tab > 0) {
    const int32_t before = text_width(value.substr(0, tab));
    const int32_t tabs = widestTab_ / 4 * average_width();
    // The last field starts at the widest stop, or after the preceding text if that is longer.
    // With a stop at 10 characters of 6 pixels, texts of 24 and 30 pixels need max(24, 60) + 30,
    // plus 4 added below.
    width = std::max(before, tabs) + text_width(value.substr(tab + 1));
  } else {
    width = text_width(value);
  }
  return width + 4;
}

void tListBox::GrowExtent(const tStr& text) {
  if (combo_) return;
  const int32_t width = MeasureItem(text);
  // A new item can widen the scroll range but never narrow it, so the other items need no
  // measuring.
  if (width <= extent_) return;
  extent_ = width;
  SendMessageA(GetHandle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent_), 0);
}

void tListBox::RecomputeExtent() {
  if (combo_) return;
  extent_ = 0;
  const int32_t count = GetCount();
  for (int32_t position = 1; position <= count; ++position)
    extent_ = std::max(extent_, MeasureItem(GetItemText(position)));
  SendMessageA(GetHandle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent_), 0);
}

// ---- Multiple selection -----------------------------------------------------------------------

bool tListBox::SetItemSelected(int32_t position, bool on) {
  // Position 0 would become index -1, which LB_SETSEL applies to all items.
  if (position < 1) return false;
  return Send(LB_SETSEL, on ? TRUE : FALSE, position - 1) >= 0;
}

bool tListBox::IsSelected(int32_t position) {
  if (position < 1) return false;
  return Send(LB_GETSEL, 0, position - 1) > 0;
}

int32_t tListBox::GetSelectedCount() {
  const LRESULT count = Send(LB_GETSELCOUNT);
  return count > 0 ? static_cast<int32_t>(count) : 0;
}

bool tListBox::SelectRange(int32_t from, int32_t to, bool on) {
  if (to < from || from < 1) return false;
  // Both ends travel in 16-bit halves of one parameter, so positions must not exceed 65536.
  return Send(LB_SELITEMRANGE, on ? TRUE : FALSE,
              MAKELPARAM(static_cast<WORD>(from - 1), static_cast<WORD>(to - 1))) >= 0;
}

int32_t tListBox::GetCaretIndex() {
  const LRESULT caret = Send(LB_GETCARETINDEX);
  return caret >= 0 ? static_cast<int32_t>(caret) + 1 : 0;
}

bool tListBox::SetCaretIndex(int32_t position) {
  if (position < 1) return false;
  return Send(LB_SETCARETINDEX, static_cast<WPARAM>(position - 1)) >= 0;
}

// ---- Events -----------------------------------------------------------------------------------

bool tListBox::HandleEvent(tEvent* event) {
  if (event->message == WM_TIMER) return OnTimer(static_cast<UINT_PTR>(event->wParam));
  if (event->message == WM_COMMAND && event->lParam != 0 &&
      reinterpret_cast<HWND>(event->lParam) == GetHandle()) {
    // Read as signed, because the control's error codes are negative.
    const auto code = static_cast<int16_t>(HIWORD(static_cast<DWORD>(event->wParam)));
    switch (code) {
      case 1: {  // selection change
        if (shownItem_ != -1) {
          const int32_t height = std::max<int32_t>(1, GetItemHeight());
          // Turns the last mouse height into a position: at y 35 with rows of 16 pixels and top
          // item 1 it is 2 + 1 = 3. The tip stays if it belongs to that row.
          if (mouseY_ / height + GetTopIndex() != shownItem_) HideItemTip(true);
        } else {
          lastCell_ = -1;
        }
        mouseY_ = 0;
        SelectionChanged();
        return true;
      }
      case 2:  // double click
        HideItemTip(true);
        DoubleClicked();
        return true;
      case -1:
      case -2:  // out of space
        return true;
      default:
        return false;
    }
  }
  return tWindow::HandleEvent(event);
}

bool tListBox::OnMeasureItem(tEvent* event) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(event->lParam);
  if (!item) return false;
  item->itemHeight = static_cast<UINT>(font_height() + 2 * itemMargin_);
  return true;
}

int32_t tListBox::TabPixels(int32_t index) const {
  return static_cast<int32_t>(tabStops_.Get(index)) * average_width();
}

bool tListBox::OnDrawItem(tEvent* event) {
  // With stops at 60 and 150 pixels and an average width of 6, "a\tb\tc" is drawn at 0, 60 and
  // 150, the first two cut to 54 and 84 pixels. The text after the last tab used gets all the room
  // up to the right edge.
  const DRAWITEMSTRUCT* item = drawn_list_item(event);
  if (item == nullptr) return false;
  const tListRowPainter painter(*item);
  const std::string text = GetItemText(painter.Row()).Str();
  const int32_t y = painter.TextTop(font_height());
  const int32_t left = painter.Left();
  const int32_t average = average_width();
  // Each field cut to its column (less one average width); the rest into the last column.
  size_t start = 0;
  int32_t column = 0;
  int32_t previous = 0;
  for (; column < tabStops_.Count() && start != std::string::npos; ++column) {
    const size_t tab = text.find('\t', start);
    if (tab == std::string::npos) break;  // fewer fields than columns: the others stay empty
    const int32_t stop = TabPixels(column);
    const tString field = FitText(text.substr(start, tab - start).c_str(), stop - previous - average);
    painter.Text(left + previous, y, field.Str(), field.Length());
    previous = stop;
    start = tab + 1;
  }
  if (start != std::string::npos && start <= text.size()) {
    const tString rest = FitText(text.substr(start).c_str(), painter.Area().right - (left + previous));
    painter.Text(left + previous, y, rest.Str(), rest.Length());
  }
  return painter.Answer();
}

bool tListBox::OnMouseMove(tEvent* event) {
  if (!toolTip_ || tabStops_.Count() == 0) return tWindow::OnMouseMove(event);
  const tLocation point = event->GetPoint();
  // Windows also sends mouse moves when the pointer has not moved; those must not restart the tip.
  if (point.x == mouseX_ && point.y == mouseY_) return tWindow::OnMouseMove(event);
  mouseX_ = point.x;
  mouseY_ = point.y;
  const tRect local = GetLocalArea();
  if (point.x < 0 || point.y < 0 || point.x >= local.width || point.y >= local.height) {
    toolTip_->TrackActivate(false, this);
    return tWindow::OnMouseMove(event);
  }
  const int32_t itemHeight = std::max<int32_t>(1, GetItemHeight());
  const int32_t row = point.y / itemHeight;
  const int32_t stops = tabStops_.Count();
  int32_t column = stops;
  for (int32_t index = 0; index < stops; ++index) {
    if (TabPixels(index) > point.x) {
      column = index;
      break;
    }
  }
  // Column runs from 0 to the number of stops, so keys stay distinct with up to 99 stops: row 2,
  // column 1 is 201.
  const int32_t key = row * 100 + column;
  if (key != lastCell_) {
    pendingItem_ = GetTopIndex() + row;
    const std::string text = std::string(GetItemText(pendingItem_).Str()) + "\t";
    const std::string field = field_of(text, column);
    const int32_t fieldWidth = text_width(field);
    const int32_t left = column == 0 ? 0 : TabPixels(column - 1);
    const int32_t right = column < stops ? TabPixels(column) : local.width;
    cellArea_ = tRect{left, row * itemHeight + 1, right - left, itemHeight};
    // Drops the tip still waiting for the previous cell.
    KillTimer(GetHandle(), kShowTimer);
    // The same limit by which OnDrawItem cuts a field that ends in a tab, so such a field gets a
    // tip when it was shortened.
    if (cellArea_.width - average_width() < fieldWidth) {
      tipText_ = tString(field.c_str());
      SetTimer(GetHandle(), kShowTimer, kShowDelay, nullptr);
    } else {
      tipText_ = tString();
      toolTip_->TrackActivate(false, this);
      shownItem_ = -1;
    }
    lastCell_ = key;
  }
  return tWindow::OnMouseMove(event);
}

bool tListBox::OnTimer(UINT_PTR timer) {
  HWND handle = GetHandle();
  switch (timer) {
    case kShowTimer: {
      if (!toolTip_) break;
      POINT origin{0, 0};
      // A tracked tip is placed in screen coordinates, while cellArea_ is in client pixels.
      ClientToScreen(handle, &origin);
      toolTip_->TrackPosition(origin.x + cellArea_.x, origin.y + cellArea_.y);
      toolTip_->TrackActivate(true, this);
      shownItem_ = pendingItem_;
      // Windows timers repeat until killed, and this one must fire once.
      KillTimer(handle, kShowTimer);
      KillTimer(handle, kLeaveTimer);
      KillTimer(handle, kHideTimer);
      SetTimer(handle, kLeaveTimer, kLeaveInterval, nullptr);
      SetTimer(handle, kHideTimer, kHideDoubleClicks * GetDoubleClickTime(), nullptr);
      break;
    }
    case kLeaveTimer: {
      POINT cursor{};
      // A window gets no mouse move once the pointer has left it, so the position is polled until
      // then.
      GetCursorPos(&cursor);
      RECT outer{};
      GetWindowRect(handle, &outer);
      if (PtInRect(&outer, cursor)) break;
      KillTimer(handle, kLeaveTimer);
      HideItemTip(true);
      break;
    }
    case kHideTimer:
      KillTimer(handle, kHideTimer);
      // The cell is remembered, so the tip does not come straight back while the pointer stays
      // there. The leave timer runs on and forgets the cell when the pointer goes.
      HideItemTip(false);
      break;
    default:
      break;
  }
  return true;
}

bool tListBox::OnNotify(tWindow*, UINT_PTR, int32_t code, tEvent* event) {
  if (code != static_cast<int32_t>(TTN_GETDISPINFOA) || !toolTip_) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(event->lParam);
  if (!info) return false;
  // The tip control gets a pointer and not a copy, so the text must live in a member.
  info->lpszText = const_cast<LPSTR>(tipText_.Str());
  return true;
}

void tListBox::HideItemTip(bool forgetCell) {
  if (!toolTip_) return;
  shownItem_ = -1;
  tipText_ = tString();
  toolTip_->TrackActivate(false, this);
  if (forgetCell) lastCell_ = -1;
}

// ---- Type-ahead -------------------------------------------------------------------------------

bool tListBox::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  const uint32_t character = key.GetChar();
  const uint16_t code = key.GetCode();
  // A typed character takes precedence over the key code. F1 is tested without one, since 112 is
  // also the character 'p'.
  const uint32_t pressed = character != 0 ? character : (code & 0xFF);
  const bool alt = (code & tKeyStroke::kAlt) != 0;
  const bool navigation =
      pressed == 9 || pressed == 13 || pressed == 27 || (character == 0 && (code & 0xFF) == 112);
  if (alt || navigation) return tWindow::OnKeyDown(key, event);
  if (typeAhead_ && types_ahead(character)) {
    const uint32_t now = gui_clock_now();
    if (now - searchTime_ > kTypeAheadPause) searchText_ = tString();
    const tString before = searchText_;
    std::string typed;
    utf8_encode(char_upper(static_cast<char32_t>(character)), typed);
    searchText_.Append(typed.c_str());
    const int32_t selection = GetSelection();
    // Starts at the current item, so a longer prefix can keep it: with "Apple" and "Apricot",
    // typing A and P stays on "Apple", and R moves on to "Apricot".
    if (FindAndSelect(selection != 0 ? selection : 1)) {
      searchTime_ = now;
    } else {
      // A letter that matches nothing is dropped from the prefix. A second A in that list makes
      // "AA", falls back to "A" and searches from the next item, reaching "Apricot".
      searchText_ = before;
      if (char_count(searchText_.Str()) == 1 && typed == searchText_.Str()) {
        // The same letter again: on to the next item that begins with it.
        const int32_t count = GetCount();
        FindAndSelect(selection == 0 || selection == count ? 1 : selection + 1);
        // Dating the key press back makes the prefix expire sooner than after a normal match.
        searchTime_ = now - 666;
      }
    }
    return true;
  }
  // The control handles the key first, so arrows and paging work; a non-zero result passes it on
  // to the base class.
  DefaultHandler(event);
  if (event->result != 0) tWindow::OnKeyDown(key, event);
  return true;
}

// ---- tMultiListBox ----------------------------------------------------------------------------

tMultiListBox::tMultiListBox(const tRect& area, tWindow* parent, bool sorted, bool ownerDrawn, bool,
                             bool itemTips, bool extendedSelection)
    : tListBox(parent) {
  // Whole-row height is always off here, whatever the caller passes, and tips do not force owner
  // drawing as they do in tListBox.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS |
                LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT;
  if (!itemTips) style |= WS_HSCROLL;
  if (sorted) style |= LBS_SORT;
  if (ownerDrawn) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  if (extendedSelection) style |= LBS_EXTENDEDSEL;
  tGUI::Get().CreateWindow(this, WC_LISTBOX, style, area, WS_EX_CLIENTEDGE);
  if (itemTips) CreateTip();
}

void tMultiListBox::SelectItem(int32_t position) {
  SetItemSelected(position, true);
}

void tMultiListBox::SelectAll(bool on) {
  // Index -1 addresses all items at once. SetItemSelected refuses positions below 1, so the
  // message is sent directly.
  SendMessageA(GetHandle(), LB_SETSEL, on ? TRUE : FALSE, -1);
}

void tMultiListBox::ToggleItem(int32_t position) {
  SetItemSelected(position, !IsSelected(position));
}

void tMultiListBox::ToggleRange(int32_t from, int32_t to) {
  for (int32_t position = from; position <= to; ++position) ToggleItem(position);
}

void tMultiListBox::InvertSelection() {
  // With an empty list the range is 1 to 0 and nothing is toggled.
  ToggleRange(1, GetCount());
}

int32_t tMultiListBox::GetFocusedSelection() {
  if (GetCount() == 0) return 0;
  const int32_t caret = GetCaretIndex();
  // In a multiple selection the caret can rest on an unselected item, which counts as none.
  return IsSelected(caret) ? caret : 0;
}
