// The scroll bars of a window: QScrollBars over the right and bottom edges of its client area,
// holding the range, page and position the window sets and reporting the user's actions as
// WM_HSCROLL / WM_VSCROLL.

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/win32/controls_private.h"

using namespace win32;

namespace {

// Keeps a range, page and position for the horizontal and vertical bar of a window and mirrors
// them into Qt scroll bars. The public calls find the window's state through state_of, which makes
// it on first use; the setters change its tBar fields and then run Layout, which brings the Qt
// widgets in step. User actions go the other way: they are sent to the window as messages and
// leave the stored position alone until the window itself sets a new one.
struct tBar {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  bool shown = false;
  QScrollBar* widget = nullptr;
};

// The scroll state of one window, a child of its widget (so it goes with it).
class tScrollState : public QObject {
 public:
  tScrollState(HWND window, QWidget* host) : QObject(host), window_(window), host_(host) {
    host->installEventFilter(this);
  }
  // Index 0 is the horizontal bar, 1 the vertical one.
  tBar bars[2];

  // Any value but SB_VERT gives the horizontal bar, so callers check valid_bar first.
  tBar& Bar(int which) { return bars[which == SB_VERT ? 1 : 0]; }

  // Puts the bars at the edges and the Qt ranges in step with ours.
  void Layout() {
    auto window = find_window(window_);
    if (window == nullptr) return;
    // The widget's size, not the reported one: this runs before the widget handles a resize.
    const QSize size = window->ClientSize(host_->size());
    const QRect client(window->ClientOrigin(), size);
    const int thickness = GetSystemMetrics(SM_CXVSCROLL);
    // When both bars show, each is cut short by one thickness, so they don't overlap in the
    // corner.
    const bool both = bars[0].shown && bars[1].shown;
    for (int which = 0; which < 2; ++which) {
      tBar& bar = bars[which];
      if (!bar.shown) {
        if (bar.widget != nullptr) bar.widget->hide();
        continue;
      }
      if (bar.widget == nullptr) Make(which);
      // QRect::right() is the last pixel inside, hence the + 1: with a client 200 wide from 0 and
      // a thickness of 16, the bar starts at 199 - 16 + 1 = 184 and covers 184 to 199.
      QRect rect = which == 1 ? QRect(client.right() - thickness + 1, client.top(), thickness,
                                      client.height() - (both ? thickness : 0))
                              : QRect(client.left(), client.bottom() - thickness + 1,
                                      client.width() - (both ? thickness : 0), thickness);
      const QSignalBlocker block(bar.widget);
      bar.widget->setGeometry(rect);
      // Qt's maximum is the last position the slider can take, while ours is the last unit of the
      // content. With 0 to 99 and a page of 10, Qt gets 0 to 90.
      bar.widget->setRange(bar.minimum,
                           std::max(bar.minimum, bar.maximum - std::max(0, static_cast<int>(bar.page) - 1)));
      bar.widget->setPageStep(std::max(1, static_cast<int>(bar.page)));
      bar.widget->setValue(bar.position);
      bar.widget->setEnabled(bar.maximum > bar.minimum);
      bar.widget->show();
      bar.widget->raise();
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == host_ && event->type() == QEvent::Resize) Layout();
    // False lets the resize go on to the widget itself.
    return false;
  }

 private:
  void Make(int which) {
    auto* widget = new QScrollBar(which == 1 ? Qt::Vertical : Qt::Horizontal, host_);
    bars[which].widget = widget;
    const HWND window = window_;
    const UINT message = which == 1 ? WM_VSCROLL : WM_HSCROLL;
    // The actions are the same for both directions, because SB_LINEDOWN and SB_LINERIGHT,
    // SB_PAGEDOWN and SB_PAGERIGHT and so on share their values.
    QObject::connect(
        widget, &QAbstractSlider::actionTriggered, widget, [this, which, window, message](int action) {
          tBar& bar = bars[which];
          WORD code = SB_ENDSCROLL;
          switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
              code = SB_LINEDOWN;
              break;
            case QAbstractSlider::SliderSingleStepSub:
              code = SB_LINEUP;
              break;
            case QAbstractSlider::SliderPageStepAdd:
              code = SB_PAGEDOWN;
              break;
            case QAbstractSlider::SliderPageStepSub:
              code = SB_PAGEUP;
              break;
            case QAbstractSlider::SliderToMinimum:
              code = SB_TOP;
              break;
            case QAbstractSlider::SliderToMaximum:
              code = SB_BOTTOM;
              break;
            case QAbstractSlider::SliderMove:
              code = SB_THUMBTRACK;
              break;
            default:
              return;
          }
          // Qt has moved the slider position by now but not yet taken it over as the value, so
          // putting it back below cancels the move.
          const int track = bar.widget->sliderPosition();
          bar.trackPosition = track;
          bar.widget->setSliderPosition(bar.position);  // the window moves it, with SetScrollPos
          // The message has room for 16 bits only: a track of 70000 arrives as 4464. GetScrollInfo
          // with SIF_TRACKPOS gives the full value.
          const WPARAM wParam = code == SB_THUMBTRACK ? MAKEWPARAM(code, static_cast<WORD>(track)) : code;
          SendMessageA(window, message, wParam, 0);
          // A drag goes on after SB_THUMBTRACK, so its end is reported on release. The handler may
          // have destroyed the window, hence the check.
          if (code != SB_THUMBTRACK && IsWindow(window)) SendMessageA(window, message, SB_ENDSCROLL, 0);
        });
    QObject::connect(widget, &QAbstractSlider::sliderReleased, widget, [this, which, window, message] {
      // The slider was put back during the drag, so the last tracked value is the one to report.
      const int track = bars[which].trackPosition;
      SendMessageA(window, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(track)), 0);
      if (IsWindow(window)) SendMessageA(window, message, SB_ENDSCROLL, 0);
    });
  }

  HWND window_;
  QWidget* host_;
};

tScrollState* state_of(HWND handle) {
  auto window = find_window(handle);
  if (window == nullptr || window->widget == nullptr) return nullptr;
  // tScrollState has no meta-object of its own, so findChild would match any child object: look
  // at the children's real types.
  for (QObject* child : window->widget->children())
    if (auto* state = dynamic_cast<tScrollState*>(child)) return state;
  // The widget owns the state, and later calls find it among the children.
  auto* state = new tScrollState(handle, window->widget);
  state->bars[0].shown = (window->style & WS_HSCROLL) != 0;
  state->bars[1].shown = (window->style & WS_VSCROLL) != 0;
  // A window made without a bar has the range 0 to 0 there, as the system reports it.
  for (tBar& bar : state->bars)
    if (!bar.shown) bar.maximum = 0;
  return state;
}

bool valid_bar(int bar) {
  return bar == SB_HORZ || bar == SB_VERT;
}

// Keeps the last page full: with 0 to 99 and a page of 10, position 95 becomes 90. A page of 0 or
// 1 allows the maximum itself.
void clamp_position(tBar& bar) {
  const int top = std::max(bar.minimum, bar.maximum - std::max(0, static_cast<int>(bar.page) - 1));
  bar.position = std::clamp(bar.position, bar.minimum, top);
}

void set_shown(HWND handle, tScrollState& state, int which, bool show) {
  state.Bar(which).shown = show;
  const DWORD flag = which == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
  // The style is written only when its bit really changes.
  if (((style & flag) != 0) != show)
    SetWindowLongPtrA(handle, GWL_STYLE, static_cast<LONG_PTR>(show ? style | flag : style & ~flag));
}

}  // namespace

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL) {
  tScrollState* state = valid_bar(bar) ? state_of(window) : nullptr;
  if (state == nullptr || info == nullptr) return 0;
  tBar& target = state->Bar(bar);
  // Range comes before page and page before position, as each is limited by the ones before it.
  if (info->fMask & SIF_RANGE) {
    target.minimum = info->nMin;
    target.maximum = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE)
    target.page = std::min(info->nPage, static_cast<UINT>(target.maximum - target.minimum + 1));
  if (info->fMask & SIF_POS) target.position = info->nPos;
  // Runs even without SIF_POS, since a new range or page can leave the old position outside.
  clamp_position(target);
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar with nothing to scroll goes, unless it is to stay disabled.
    const int span = target.maximum - target.minimum + 1;
    // A page of 100 over 0 to 99 shows everything, so nothing scrolls; without a page, a single
    // unit doesn't either.
    const bool scrollable = target.page == 0 ? span > 1 : span > static_cast<int>(target.page);
    if (!(info->fMask & SIF_DISABLENOSCROLL)) set_shown(window, *state, bar, scrollable);
  }
  state->Layout();
  return target.position;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  tScrollState* state = valid_bar(bar) ? state_of(window) : nullptr;
  if (state == nullptr || info == nullptr) return FALSE;
  const tBar& source = state->Bar(bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = source.minimum;
    info->nMax = source.maximum;
  }
  if (info->fMask & SIF_PAGE) info->nPage = source.page;
  if (info->fMask & SIF_POS) info->nPos = source.position;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = source.trackPosition;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  // Read first, because the call below overwrites it.
  const int previous = GetScrollPos(window, bar);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  // 0 also stands for failure; GetScrollInfo tells the two apart.
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  // Checked here because SetScrollInfo returns a position, which can't signal failure.
  if (!valid_bar(bar) || state_of(window) == nullptr) return FALSE;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  // On failure the caller's variables stay untouched.
  if (!GetScrollInfo(window, bar, &info)) return FALSE;
  if (minimum != nullptr) *minimum = info.nMin;
  if (maximum != nullptr) *maximum = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  tScrollState* state = bar == SB_BOTH || valid_bar(bar) ? state_of(window) : nullptr;
  if (state == nullptr) return FALSE;
  if (bar == SB_HORZ || bar == SB_BOTH) set_shown(window, *state, SB_HORZ, show != FALSE);
  if (bar == SB_VERT || bar == SB_BOTH) set_shown(window, *state, SB_VERT, show != FALSE);
  // One layout after both flags are set, as each bar's length depends on whether the other shows.
  state->Layout();
  return TRUE;
}

QWidget* win32::scroll_bar_widget(HWND window, int bar) {
  tScrollState* state = valid_bar(bar) ? state_of(window) : nullptr;
  // Null until Layout has first shown the bar; a bar hidden later keeps its widget.
  return state != nullptr ? state->Bar(bar).widget : nullptr;
}
