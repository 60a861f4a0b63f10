// The text difference control: filling the two panes from the comparison's records, laying
// them out side by side or one above the other, and scrolling them together.

#include "gui/text_diff_control.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/text_compare.h"
#include "gui/app_view.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/painter.h"
#include "gui/scroll_bar.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

// Keeps the application's wait cursor for a scope, when there is an application view.
class tWaitCursor {
 public:
  // The view is looked up once and kept, so that the end call goes to the same view as the begin
  // call.
  tWaitCursor() : view_(app_view()) {
    if (view_) view_->BeginWaitCursor(1);
  }
  ~tWaitCursor() {
    if (view_) view_->EndWaitCursor(false);
  }
  // A copy would end the wait cursor a second time for a single begin.
  tWaitCursor(const tWaitCursor&) = delete;
  tWaitCursor& operator=(const tWaitCursor&) = delete;

 private:
  tAppView* view_;
};

// A real COLORREF has a zero top byte, so this value cannot collide with a colour made from red,
// green and blue.
constexpr COLORREF kDefaultColour = static_cast<COLORREF>(-1);

}  // namespace

// ---- tDiffRichEdit

tDiffRichEdit::tDiffRichEdit(const tRect& area, tTextDiffControl* control)
    : tRichEdit(area, control, false, false), control_(control) {}

bool tDiffRichEdit::HandleEvent(tEvent* event) {
  // The control takes the focus instead; the pane's own focus handling never runs, or the
  // control and the pane would hand the focus back and forth.
  if (event->message == WM_SETFOCUS) return OnSetFocus(event);
  return tRichEdit::HandleEvent(event);
}

bool tDiffRichEdit::OnSetFocus(tEvent*) {
  if (control_ && !control_->IsDead()) control_->SetFocus();
  return true;
}

// The keyboard focus goes to the control, so the click is what tells it which pane Ctrl+A, Ctrl+C
// and Ctrl+F are meant for.
bool tDiffRichEdit::OnMouseDown(tEvent* event) {
  if (control_) control_->SetCurrentPane(this);
  return tRichEdit::OnMouseDown(event);
}

// ---- tTextDiffControl

tTextDiffControl::tTextDiffControl(tWindow* parent, const tRect& area, bool sideBySide,
                                   const tStr& firstTitle, const tStr& secondTitle)
    : tView(kClientEdge, area, parent),
      firstTitle_(firstTitle),
      secondTitle_(secondTitle),
      sideBySide_(sideBySide) {
  // Without a first title titleHeight_ keeps its initial value and OnPaint draws neither title,
  // even if a second one was given.
  if (!firstTitle_.IsEmpty()) {
    tFont stock(false);
    stock.AddRef();
    titleHeight_ = stock.GetCharSize().height + 6;
  }
  // The control's own bars before any child: the windowing layer keeps their state with the
  // window and finds it as the window's first child object.
  for (bool vertical : {true, false}) {
    tScrollBar* bar = CreateScrollBar(vertical);
    bar->Hide();
    // Bar positions are percentages of the scroll range, not line numbers; OnScroll turns them
    // back into lines.
    bar->SetRange(0, 100);
  }
  first_ = new tDiffRichEdit(tRect{0, 0, 10, 10}, this);
  // The control holds a reference of its own to each pane besides the window's parent link;
  // Cleanup gives it back.
  first_->AddRef();
  second_ = new tDiffRichEdit(tRect{0, 0, 10, 10}, this);
  second_->AddRef();
  current_ = first_;
  for (tDiffRichEdit* pane : {first_, second_}) {
    pane->SetReadOnly(true);
    pane->SetMargins(3, 0);
    if (tAppView* view = app_view(); view && view->GetTextFont())
      pane->SetCharFormat(view->GetTextFont(), 0, false);
  }
  LayOut();
  first_->SetFocus();
  SetBackgroundColor(tGUI::Get().GetSysColor(COLOR_BTNFACE));
  tView::Show();
}

void tTextDiffControl::Cleanup() {
  if (compare_) {
    compare_->Release();
    compare_ = nullptr;
  }
  // Each member is cleared before its pane is killed, so that events arriving during Kill find a
  // null pane and are passed over by LayOut, FollowPane and the other handlers that test for it.
  // The held reference keeps the object valid until Kill has returned.
  for (tDiffRichEdit** pane : {&first_, &second_}) {
    if (!*pane) continue;
    tDiffRichEdit* held = *pane;
    *pane = nullptr;
    held->Kill();
    held->Release();
  }
  current_ = nullptr;
  tView::Cleanup();
}

bool tTextDiffControl::HasBar(bool vertical) const {
  return vertical ? verticalShown_ : horizontalShown_;
}

void tTextDiffControl::ShowBar(bool vertical, bool show) {
  (vertical ? verticalShown_ : horizontalShown_) = show;
  ApplyBars();
}

void tTextDiffControl::ApplyBars() {
  for (bool vertical : {true, false}) {
    tScrollBar* bar = GetScrollBar(vertical);
    if (!bar) continue;
    // Wanted and hidden, or unwanted and visible, are the two cases where the comparison is true;
    // a bar already in the right state is left alone.
    if (HasBar(vertical) == bar->IsHidden()) HasBar(vertical) ? bar->Show() : bar->Hide();
  }
}

// filling_ keeps the change notifications raised by SetText from making one pane follow the other
// while just one of them is empty.
void tTextDiffControl::EmptyPanes() {
  filling_ = true;
  for (tDiffRichEdit* pane : {first_, second_})
    if (pane) pane->SetText("");
  filling_ = false;
}

void tTextDiffControl::CaretToStart() {
  if (!first_ || !second_) return;
  for (tDiffRichEdit* pane : {second_, first_}) {
    pane->SetCaret(0);
    // The caret's scrolling into view is not relied on: the panes go to the top left.
    SendMessageA(pane->GetHandle(), WM_VSCROLL, SB_TOP, 0);
    SendMessageA(pane->GetHandle(), WM_HSCROLL, SB_LEFT, 0);
  }
  current_ = first_;
}

// The comparison is kept in compare_ and the texts in members, because ToggleLayout and SetFont
// fill the panes again from the same records without comparing anew. With no records the panes
// stay empty.
void tTextDiffControl::SetTexts(const tStr& first, const tStr& second, bool caseSensitive,
                                bool ignoreSpacing) {
  tWaitCursor wait;
  EmptyPanes();
  if (!compare_) {
    compare_ = new tTextCompare();
    compare_->AddRef();
  }
  firstText_ = first;
  secondText_ = second;
  compare_->Compare(firstText_, secondText_, caseSensitive, ignoreSpacing);
  if (compare_->Count() > 0) Fill(!sideBySide_);
}

// Writes one line per record into both panes, then finds out by scrolling whether bars are needed.
// A side that is missing in a record still gets a line, empty but for the number, so line n of one
// pane always stands opposite line n of the other.
void tTextDiffControl::Fill(bool numbered) {
  if (!compare_ || !first_ || !second_) return;
  COLORREF ignored = 0;
  tRef<tFont> font(first_->GetCharFormat(ignored, false));
  // The font may have changed since the last fill, so the cached width is dropped and Measure asks
  // for it again when first needed.
  maxCharWidth_ = 0;
  ShowBar(true, false);
  ShowBar(false, false);
  filling_ = true;
  const tTextCompRecord* records = compare_->Records();
  const int32_t count = compare_->Count();
  // A single record gets no number; otherwise the first line begins with "    1 :" and a tab.
  const bool withNumbers = numbered && count > 1;
  int32_t widest = 0;
  // Only whether a line is wider than a pane matters: a pane is at least this wide.
  const int32_t narrowest = first_->GetLocalArea().width - GetSystemMetrics(SM_CXVSCROLL);
  // Lines of one colour go into a pane together: one append per run of a colour, not per line.
  std::string firstRun;
  std::string secondRun;
  COLORREF runColour = kDefaultColour;
  auto flush = [&] {
    if (!firstRun.empty()) first_->AppendText(firstRun.c_str(), runColour);
    if (!secondRun.empty()) second_->AppendText(secondRun.c_str(), runColour);
    firstRun.clear();
    secondRun.clear();
  };
  std::string firstLine;
  std::string secondLine;
  for (int32_t index = 0; index < count; ++index) {
    const tTextCompRecord& record = records[index];
    std::string prefix;
    if (withNumbers) {
      char number[32];
      std::snprintf(number, sizeof number, "%5d :\t", static_cast<int>(index + 1));
      prefix = number;
    }
    const bool hasFirst = record.firstText != nullptr && record.firstLine != 0;
    const bool hasSecond = record.secondText != nullptr && record.secondLine != 0;
    firstLine = prefix;
    secondLine = prefix;
    if (hasFirst) firstLine.append(record.firstText, static_cast<size_t>(record.firstLength));
    if (hasSecond) secondLine.append(record.secondText, static_cast<size_t>(record.secondLength));
    if (font) {
      widest = std::max(widest, Measure(*font, firstLine, widest, narrowest));
      widest = std::max(widest, Measure(*font, secondLine, widest, narrowest));
    }
    COLORREF colour = kDefaultColour;
    // A kind below 1 marks a difference: with text on both sides it is a changed line, with text
    // on one side a one-sided line. Other kinds keep the default colour.
    if (record.kind < 1) colour = hasFirst && hasSecond ? kChangedColour : kOneSidedColour;
    if (colour != runColour) {
      // The flush must come before runColour changes, since it appends the collected lines in
      // runColour. Two equal lines followed by a changed one make two appends per pane: one of two
      // lines, one of a single line.
      flush();
      runColour = colour;
    }
    firstRun += firstLine;
    firstRun += "\r\n";
    secondRun += secondLine;
    secondRun += "\r\n";
  }
  // The last run has no colour change after it, so it is written here.
  flush();
  filling_ = false;
  // The first pane's first visible line at its end: a text longer than the pane has moved.
  SendMessageA(first_->GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
  const int32_t firstVisible = first_->GetFirstVisibleLine();
  const tRect paneArea = first_->GetLocalArea();
  if (paneArea.width < widest) ShowBar(false, true);
  CaretToStart();
  if (firstVisible != first_->GetFirstVisibleLine()) {
    scrollRange_ = firstVisible - 1;
    ShowBar(true, true);
    if (tScrollBar* bar = GetScrollBar(true)) bar->SetPosition(0);
    LayOut();
    // The layout with the vertical bar can leave the pane narrower, so the width is tested again.
    if (first_->GetLocalArea().width < widest) ShowBar(false, true);
  } else {
    scrollRange_ = 0;
  }
  LayOut();
}

int32_t tTextDiffControl::Measure(tFont& font, const std::string& line, int32_t widest, int32_t narrowest) {
  // A line that cannot be wider than the narrowest pane, or once one line is wider than it, needs
  // no measuring: its characters at the font's widest (a tab at most a tab stop) bound it.
  if (widest > narrowest) return widest;
  if (maxCharWidth_ <= 0) maxCharWidth_ = std::max(1, font.GetMaxCharSize().width);
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. With a widest
  // character of 10 and a narrowest pane of 400, 30 characters give 300 and return 0 unmeasured,
  // while 50 give 500 and are measured. The sum has 64 bits so that a very long line cannot
  // overflow it.
  int64_t bound = 0;
  for (char character : line)
    if ((static_cast<unsigned char>(character) & 0xC0) != 0x80)
      bound += character == '\t' ? 96 : maxCharWidth_;
  if (bound <= narrowest) return 0;
  return font.GetTextExtent(line.c_str()).width;
}

void tTextDiffControl::LayOut() {
  if (!first_ || !second_) return;
  const tRect local = GetLocalArea();
  const int32_t borderX = GetSystemMetrics(SM_CXBORDER) + 2;
  const int32_t borderY = GetSystemMetrics(SM_CYBORDER) + 2;
  // The panes reach past the control's edges so that their outer borders are cut off. With borderX
  // 3 and a local width of 600 they run from -3 to 600 beside a vertical bar, and to 603 without
  // one.
  tRect common{-borderX, -borderY, local.width + borderX, local.height + borderY};
  if (!HasBar(true)) common.width += borderX;
  if (!HasBar(false)) common.height += borderY;
  common.y += titleHeight_;
  common.height -= titleHeight_;
  if (sideBySide_) {
    // Rounding up after adding 2 leaves a narrow gap between panes of equal width: a common width
    // of 606 gives a half of 304, so each pane is 302 wide with 2 between them.
    const int32_t half = (common.width + 2) / 2;
    first_->SetArea({common.x, common.y, common.width - half, common.height});
    second_->SetArea({common.x + half, common.y, common.width - half, common.height});
  } else {
    // The gap between the panes is about the title height, which makes room for the second title.
    // With a title height of 20 and 400 left for the panes, half is 210, each pane is 190 high and
    // 20 stay free.
    const int32_t half = (titleHeight_ + common.height) / 2;
    first_->SetArea({common.x, common.y, common.width, common.height - half});
    second_->SetArea({common.x, common.y + half, common.width, common.height - half});
  }
}

bool tTextDiffControl::OnSize(tEvent*) {
  LayOut();
  Invalidate(true);
  return true;
}

bool tTextDiffControl::OnPaint(tEvent*) {
  if (firstTitle_.IsEmpty() || !first_ || !second_) return false;
  tPainter* painter = GetPainter();
  if (!painter) return false;
  tFont stock(false);
  stock.AddRef();
  painter->SetFont(&stock);
  const tRect firstArea = first_->GetAreaInParent();
  const tRect secondArea = second_->GetAreaInParent();
  // The text starts 4 pixels below the top of the title strip: a pane at 17 with a title height of
  // 20 puts it at 1. The larger x offset makes up for a pane that begins left of the visible area.
  painter->DrawText(firstTitle_, {firstArea.x + 7, firstArea.y - (titleHeight_ - 4)}, false);
  painter->DrawText(secondTitle_, {secondArea.x + (sideBySide_ ? 4 : 7), secondArea.y - (titleHeight_ - 4)},
                    false);
  // The font is a local object, so it is taken out of the painter before it goes out of scope.
  painter->SetFont(nullptr);
  ReleasePainter();
  return true;
}

// The flag is turned first because both LayOut and Fill depend on it. Redrawing is off while the
// panes are emptied, moved and refilled, so the steps between are not shown; switching it on again
// paints nothing by itself, hence the Invalidate calls.
void tTextDiffControl::ToggleLayout() {
  tWaitCursor wait;
  sideBySide_ = !sideBySide_;
  for (tDiffRichEdit* pane : {first_, second_}) SendMessageA(pane->GetHandle(), WM_SETREDRAW, FALSE, 0);
  EmptyPanes();
  LayOut();
  Fill(!sideBySide_);
  SetFocus();
  CaretToStart();
  for (tDiffRichEdit* pane : {first_, second_}) {
    SendMessageA(pane->GetHandle(), WM_SETREDRAW, TRUE, 0);
    pane->Invalidate(true);
  }
  Invalidate(true);
}

// The format is set while the panes are empty, and Fill then takes the font it measures with from
// the first pane.
void tTextDiffControl::SetFont(tFont* font) {
  EmptyPanes();
  for (tDiffRichEdit* pane : {first_, second_})
    if (pane) pane->SetCharFormat(font, kDefaultColour, false);
  Fill(!sideBySide_);
  CaretToStart();
}

void tTextDiffControl::Show() {
  tView::Show();
  SetFocus();
  CaretToStart();
}

bool tTextDiffControl::OnSetFocus(tEvent* event) {
  if (first_) first_->SetCaret(0);
  return tView::OnSetFocus(event);
}

bool tTextDiffControl::HandleEvent(tEvent* event) {
  // Control notifications carry the sender's window in lParam and the code in the high word of
  // wParam; lParam is zero for menu and accelerator commands.
  if (event->message == WM_COMMAND && event->lParam != 0) {
    const WORD code = HIWORD(static_cast<DWORD>(event->wParam));
    const auto sender = reinterpret_cast<HWND>(event->lParam);
    // While the panes are filled they follow each other only once, at the end.
    if ((code == EN_UPDATE || code == EN_CHANGE) && first_ && second_ && !filling_) {
      if (sender == first_->GetHandle()) FollowPane(first_);
      if (sender == second_->GetHandle()) FollowPane(second_);
    }
  }
  return tView::HandleEvent(event);
}

// Brings the other pane to the sender's first visible line and updates the bars. Scrolling the
// other pane may send a notification that leads back here; the lines are equal by then, so nothing
// is scrolled again.
void tTextDiffControl::FollowPane(tDiffRichEdit* sender) {
  if (!sender || !first_ || !second_) return;
  tDiffRichEdit* other = sender == first_ ? second_ : first_;
  const int32_t line = sender->GetFirstVisibleLine();
  const int32_t otherLine = other->GetFirstVisibleLine();
  if (scrollRange_ > 0 && HasBar(true))
    GetScrollBar(true)->SetPosition(static_cast<int32_t>((line - 1) / scrollRange_ * 100));
  if (line != otherLine) other->ScrollLines(0, line - otherLine);
  // The horizontal thumb is put back in the middle, as that bar serves for steps and pages and not
  // to show a position.
  if (HasBar(false)) GetScrollBar(false)->SetPosition(50);
}

// Both panes get the same message, but may end at different lines, for instance when their heights
// differ; FollowPane then aligns the second with the first.
void tTextDiffControl::ScrollBoth(UINT message, WORD code) {
  for (tDiffRichEdit* pane : {first_, second_}) SendMessageA(pane->GetHandle(), message, code, 0);
  FollowPane(first_);
}

bool tTextDiffControl::OnScroll(tEvent* event) {
  if (!first_ || !second_) return false;
  switch (event->GetScrollCode()) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN:
      ScrollBoth(WM_VSCROLL, static_cast<WORD>(event->GetScrollCode()));
      return true;
    case SB_THUMBPOSITION: {
      const int32_t target = static_cast<int32_t>(event->GetScrollPosition() * 0.01 * (scrollRange_ + 1));
      first_->ScrollLines(0, std::max(target, 1) - first_->GetFirstVisibleLine());
      FollowPane(first_);
      return true;
    }
    // Horizontal codes arrive 9 higher than the Windows values, which keeps them apart from the
    // vertical ones in one switch; the 9 is taken off again before the panes get them.
    case 9 + SB_LINELEFT:
    case 9 + SB_LINERIGHT:
    case 9 + SB_PAGELEFT:
    case 9 + SB_PAGERIGHT:
      ScrollBoth(WM_HSCROLL, static_cast<WORD>(event->GetScrollCode() - 9));
      return true;
    default:
      return true;  // thumb tracking and the horizontal thumb do nothing
  }
}

bool tTextDiffControl::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (!first_ || !second_) return tView::OnKeyDown(key, event);
  // Ctrl+A, Ctrl+C and Ctrl+F may come as their control characters.
  uint16_t code = key.GetCode();
  if (key.GetChar() == 1 || key.GetChar() == 3 || key.GetChar() == 6)
    code = static_cast<uint16_t>(tKeyStroke::kControl | ('A' + key.GetChar() - 1));
  else if (key.GetChar() != 0)
    return tView::OnKeyDown(key, event);
  switch (code) {
    case 0x21:
      ScrollBoth(WM_VSCROLL, SB_PAGEUP);
      return true;
    case 0x22:
      ScrollBoth(WM_VSCROLL, SB_PAGEDOWN);
      return true;
    case 0x26:
      ScrollBoth(WM_VSCROLL, SB_LINEUP);
      return true;
    case 0x28:
      ScrollBoth(WM_VSCROLL, SB_LINEDOWN);
      return true;
    case 0x25:
      ScrollBoth(WM_HSCROLL, SB_LINELEFT);
      return true;
    case 0x27:
      ScrollBoth(WM_HSCROLL, SB_LINERIGHT);
      return true;
    case 0x24:
      ScrollBoth(WM_VSCROLL, SB_TOP);
      return true;
    case 0x224:
      ScrollBoth(WM_HSCROLL, SB_LEFT);
      ScrollBoth(WM_VSCROLL, SB_TOP);
      return true;
    case 0x23:
      ScrollBoth(WM_VSCROLL, SB_BOTTOM);
      return true;
    case 0x223:
      ScrollBoth(WM_HSCROLL, SB_RIGHT);
      ScrollBoth(WM_VSCROLL, SB_BOTTOM);
      return true;
    case 0x225:
      ScrollBoth(WM_HSCROLL, SB_PAGELEFT);
      return true;
    case 0x227:
      ScrollBoth(WM_HSCROLL, SB_PAGERIGHT);
      return true;
    case 0x241:  // Ctrl+A
      // current_ is the first pane again after every CaretToStart, so a new fill or layout change
      // also resets the target of these three commands.
      if (current_) current_->SelectAll();
      return true;
    case 0x243:  // Ctrl+C
      if (current_) current_->Copy();
      return true;
    case 0x246:  // Ctrl+F
      if (current_) current_->ShowFind();
      return true;
    default:
      return tView::OnKeyDown(key, event);
  }
}
