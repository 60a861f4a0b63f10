/*
 * Wraps the Win32 tab control and adds two things of its own: keyboard focus that travels between
 * the strip and the child windows, and drawing of the tabs in chosen colours. Tabs are numbered
 * from 0 as in the control, children from 1 with 0 for none. Focus moves among the enabled,
 * visible children and passes to the parent or the strip when none is left. In owner-drawn mode
 * EraseBackground paints the page and OnDrawItem each tab, both from the colours SetColors stores.
 */
#include "gui/tab_control.h"

#include <string>
#include <vector>

#include "gui/brush.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/message.h"

namespace {

// Marks a selected text colour not set yet; it lies outside the 24-bit RGB values, and OnDrawItem
// replaces it with the plain text colour.
constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);

}  // namespace

tTabControl::tTabControl(const tRect& area, tWindow* parent, bool multiLine, bool toolTips, bool ownerDrawn)
    : tWindow(parent), ownerDrawn_(ownerDrawn) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (multiLine) style |= TCS_MULTILINE;
  if (toolTips) style |= TCS_TOOLTIPS;
  // The colours are set before the window is created, so that the first erase or draw finds them.
  if (ownerDrawn) {
    style |= TCS_OWNERDRAWFIXED;
    backgroundColour_ = tabColour_ = selectedTabColour_ = 15;
    textColour_ = 0xFF0000;
    selectedTextColour_ = kNoColour;
  }
  tGUI::Get().CreateWindow(this, WC_TABCONTROLA, style, area, 0);
}

bool tTabControl::AddTab(const tStr& text) {
  return InsertTab(text, GetTabCount());
}

bool tTabControl::InsertTab(const tStr& text, int32_t position) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text.Str());
  // The control answers the new tab's index, or -1 on failure, so 0 is a success.
  return SendMessageA(GetHandle(), TCM_INSERTITEMA, static_cast<WPARAM>(position),
                      reinterpret_cast<LPARAM>(&item)) >= 0;
}

bool tTabControl::DeleteTab(int32_t position) {
  return SendMessageA(GetHandle(), TCM_DELETEITEM, static_cast<WPARAM>(position), 0) != 0;
}

bool tTabControl::DeleteAllTabs() {
  return SendMessageA(GetHandle(), TCM_DELETEALLITEMS, 0, 0) != 0;
}

bool tTabControl::SetTabText(int32_t position, const tStr& text) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text.Str());
  return SendMessageA(GetHandle(), TCM_SETITEMA, static_cast<WPARAM>(position),
                      reinterpret_cast<LPARAM>(&item)) != 0;
}

tString tTabControl::GetTabText(int32_t position) {
  char buffer[kMaxTabText + 1] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(sizeof buffer);
  if (!SendMessageA(GetHandle(), TCM_GETITEMA, static_cast<WPARAM>(position),
                    reinterpret_cast<LPARAM>(&item)))
    return tString();
  // The control may point pszText at its own text instead of filling the buffer, so the pointer is
  // read back, and the length is cut here as that text may be longer.
  const std::string_view text(item.pszText ? item.pszText : "");
  // The cut falls on a character boundary.
  return tString(text.data(), static_cast<int32_t>(utf8_cut(text, kMaxTabText)));
}

tRect tTabControl::GetTabArea(int32_t position) {
  RECT rect{};
  if (!SendMessageA(GetHandle(), TCM_GETITEMRECT, static_cast<WPARAM>(position),
                    reinterpret_cast<LPARAM>(&rect)))
    return tRect{};
  return {rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1};
}

bool tTabControl::SetCurrentTab(int32_t position) {
  // TCM_SETCURSEL answers the previously selected tab, not success, so the selection is read back.
  SendMessageA(GetHandle(), TCM_SETCURSEL, static_cast<WPARAM>(position), 0);
  return GetCurrentTab() == position;
}

int32_t tTabControl::GetCurrentTab() {
  return static_cast<int32_t>(SendMessageA(GetHandle(), TCM_GETCURSEL, 0, 0));
}

int32_t tTabControl::GetRowCount() {
  return static_cast<int32_t>(SendMessageA(GetHandle(), TCM_GETROWCOUNT, 0, 0));
}

int32_t tTabControl::GetTabCount() {
  return static_cast<int32_t>(SendMessageA(GetHandle(), TCM_GETITEMCOUNT, 0, 0));
}

// The first match wins, ignoring case. GetTabText cuts long captions to kMaxTabText, so a longer
// text is not found.
int32_t tTabControl::FindTab(const tStr& text) {
  const int32_t count = GetTabCount();
  for (int32_t position = 0; position < count; ++position)
    if (text_compare_nocase(GetTabText(position).Str(), text.Str()) == 0) return position;
  return -1;
}

void tTabControl::SetColors(COLORREF background, COLORREF tab, COLORREF selectedTab, COLORREF text,
                            COLORREF selectedText) {
  backgroundColour_ = background;
  tabColour_ = tab;
  selectedTabColour_ = selectedTab;
  textColour_ = text;
  selectedTextColour_ = selectedText;
  Invalidate(true);
}

void tTabControl::RepaintTabs() {
  const tRect page = GetLocalArea();
  // The strip lies above the page; with the page at y 24 the band runs from 0 to 35, a little into
  // the page.
  RECT band{0, 0, GetWindowSize().width, page.y + 11};
  InvalidateRect(GetHandle(), &band, TRUE);
}

tRect tTabControl::GetLocalArea() {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  SendMessageA(GetHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&client));
  return {client.left, client.top, client.right - client.left, client.bottom - client.top};
}

tArea tTabControl::GetSize() {
  const tRect page = GetLocalArea();
  return {page.width, page.height};
}

bool tTabControl::TakeFocus(bool forward) {
  if (IsHidden() || !IsEnabled()) return false;
  // Going backward, the children get the focus before the strip. The qualified call bypasses the
  // override below, which has its own rule for focusing the strip when no child can take the
  // focus.
  if (!forward && tWindow::FocusPreviousChild(nullptr)) return true;
  SetFocus();
  return true;
}

int32_t tTabControl::FocusableAfter(int32_t index) {
  for (int32_t at = index + 1; at <= GetChildCount(); ++at)
    if (tWindow* child = GetChild(at); child->IsEnabled() && !child->IsHidden()) return at;
  return 0;
}

// An index of count + 1 starts at the last child: with three children, 4 tries 3, 2, 1.
int32_t tTabControl::FocusableBefore(int32_t index) {
  for (int32_t at = index - 1; at >= 1; --at)
    if (tWindow* child = GetChild(at); child->IsEnabled() && !child->IsHidden()) return at;
  return 0;
}

namespace {

int32_t child_index(tWindow* parent, tWindow* child) {
  for (int32_t at = 1; at <= parent->GetChildCount(); ++at)
    if (parent->GetChild(at) == child) return at;
  return 0;
}

}  // namespace

// The request leaves the strip: handled when the focus moved (the parent may hand it back to
// the strip itself, which its own answer does not count as a move).
bool tTabControl::LeaveForward() {
  tWindow* before = tGUI::Get().GetFocusWindow();
  if (GetParent()) GetParent()->FocusNextChild(this);
  return tGUI::Get().GetFocusWindow() != before;
}

bool tTabControl::LeaveBackward() {
  tWindow* before = tGUI::Get().GetFocusWindow();
  if (GetParent()) GetParent()->FocusPreviousChild(this);
  return tGUI::Get().GetFocusWindow() != before;
}

bool tTabControl::FocusNextChild(tWindow* child) {
  if (GetChildCount() == 0) return false;
  // Null or an unknown child gives index 0, so the search starts at the first child.
  if (FocusableAfter(child ? child_index(this, child) : 0) == 0) return LeaveForward();
  return tWindow::FocusNextChild(child);
}

// A child equal to this means the strip itself has the focus, so the request goes to the parent.
// With no focusable child left before the given one, the strip takes the focus, as it comes before
// its children in the order.
bool tTabControl::FocusPreviousChild(tWindow* child) {
  if (child == this) return LeaveBackward();
  if (GetChildCount() == 0) return false;
  const int32_t from = child ? child_index(this, child) : GetChildCount() + 1;
  if (FocusableBefore(from) == 0 && GetParent()) {
    SetFocus();
    return true;
  }
  return tWindow::FocusPreviousChild(child);
}

bool tTabControl::TabToNext() {
  tWindow* focused = tGUI::Get().GetFocusWindow();
  // From the last child the focus goes round to the strip; from the strip or a window elsewhere
  // null is passed, which starts at the first child.
  if (focused && focused == GetChild(GetChildCount())) return TakeFocus(true);
  return FocusNextChild(focused && focused->GetParent() == this ? focused : nullptr);
}

bool tTabControl::TabToPrevious() {
  tWindow* focused = tGUI::Get().GetFocusWindow();
  // true is passed although this goes backward, since false would make TakeFocus try the children
  // before the strip.
  if (focused && focused == GetChild(1)) return TakeFocus(true);
  return FocusPreviousChild(focused && (focused == this || focused->GetParent() == this) ? focused : nullptr);
}

bool tTabControl::EraseBackground(tEvent*) {
  if (!ownerDrawn_) return false;
  tPainter* painter = GetPainter();
  RECT client{};
  GetClientRect(GetHandle(), &client);
  if (tBrush* brush = GetBackgroundBrush()) {
    painter->SetBrush(brush);
    painter->FillRect({0, 0, client.right, client.bottom});
  }
  const tRect page = GetLocalArea();
  auto* fill = new tBrush(backgroundColour_, tBrush::kSolid);
  fill->AddRef();
  painter->SetBrush(fill);
  painter->FillRect({page.x - 2, page.y, page.width + 4, page.height + 2});
  painter->SetBrush(nullptr);
  fill->Release();
  ReleasePainter();
  return true;
}

bool tTabControl::OnDrawItem(tEvent* event) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(event->lParam);
  if (!item) return false;
  // The first drawing settles an unset selected text colour.
  if (selectedTextColour_ == kNoColour) selectedTextColour_ = textColour_;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF face = selected ? selectedTabColour_ : tabColour_;
  // The right and bottom of a RECT lie just outside the tab, so 1 is taken off to get its last
  // pixels.
  const tRect rect =
      tRect::FromEdges(item->rcItem.left, item->rcItem.top, item->rcItem.right - 1, item->rcItem.bottom - 1);
  // The font selected in the item's device context is copied, so the text is measured and drawn
  // with the font the control uses.
  LOGFONTA current{};
  GetObjectA(GetCurrentObject(item->hDC, OBJ_FONT), sizeof current, &current);

  tPainter* painter = GetPainter();
  tGState previous(painter->GetState());
  auto* brush = new tBrush(face, tBrush::kSolid);
  auto* frame = new tPen(face, PS_SOLID, 1);
  auto* ink = new tPen(selected ? selectedTextColour_ : textColour_, PS_SOLID, 1);
  auto* font = new tFont(current);
  for (tClassX* made : {static_cast<tClassX*>(brush), static_cast<tClassX*>(frame),
                        static_cast<tClassX*>(ink), static_cast<tClassX*>(font)})
    made->AddRef();
  painter->SetBrush(brush);
  painter->SetPen(frame);
  painter->DrawRectangle(rect, true);
  painter->SetFont(font);
  painter->SetPen(ink);  // the pen gives the text its colour
  const tString text = GetTabText(static_cast<int32_t>(item->itemID));
  const tArea size = painter->GetTextSize(text);
  // Centred both ways: text 50 wide in a tab of 80 starts 15 from its left edge.
  painter->DrawText(text, {rect.x + (rect.width - size.width) / 2, rect.y + (rect.height - size.height) / 2},
                    false);
  // The saved state goes back before the four objects are released, so the painter is no longer
  // using them when their references are given up.
  painter->SelectStyle(previous);
  for (tClassX* made : {static_cast<tClassX*>(brush), static_cast<tClassX*>(frame),
                        static_cast<tClassX*>(ink), static_cast<tClassX*>(font)})
    made->Release();
  ReleasePainter();
  return true;
}
