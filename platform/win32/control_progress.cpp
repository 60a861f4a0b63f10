// The "msctls_progress32" class: a QProgressBar showing a position inside a range. The range and
// position live in the record; the widget only shows them.

#include <QProgressBar>
#include <algorithm>

#include "platform/win32/common_controls_private.h"

using namespace win32;

namespace {

// One progress bar. low <= position <= high always (an empty range holds its one value).
struct tProgress : tControl {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
  COLORREF barColor = CLR_DEFAULT;
  COLORREF backColor = CLR_DEFAULT;
};

// The cast is unchecked: it relies on WM_NCCREATE below having stored a tProgress for this handle.
// A handle without a record gives null.
tProgress* find_progress(HWND handle) {
  return static_cast<tProgress*>(find_control(handle));
}

void show(tProgress& bar) {
  if (auto* view = qobject_cast<QProgressBar*>(bar.view)) {
    // An empty range would make Qt show a busy bar; keep it full instead.
    view->setRange(bar.low, std::max(bar.high, bar.low + 1));
    // With low = high = 5 the view gets the range 5 to 6 and the value 6, so it is drawn full.
    view->setValue(bar.high > bar.low ? bar.position : bar.low + 1);
  }
}

void show_colors(tProgress& bar) {
  if (bar.view == nullptr) return;
  QPalette palette = bar.view->palette();
  // CLR_DEFAULT is kept in the record and turned into a system colour here, so the setters can
  // hand it back as the previous colour.
  palette.setColor(QPalette::Highlight, bar.barColor == CLR_DEFAULT ? to_qcolor(sys_color(COLOR_HIGHLIGHT))
                                                                    : to_qcolor(bar.barColor));
  palette.setColor(QPalette::Base, bar.backColor == CLR_DEFAULT ? to_qcolor(sys_color(COLOR_BTNFACE))
                                                                : to_qcolor(bar.backColor));
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  bar.view->setPalette(palette);
}

// Sets the position inside the range; the previous one.
LRESULT move_to(tProgress& bar, int position) {
  const int previous = bar.position;
  // std::clamp needs its upper bound not to lie below the lower one, hence the inner max: low 10
  // with high 5 gives position 10.
  bar.position = std::clamp(position, bar.low, std::max(bar.low, bar.high));
  show(bar);
  return previous;
}

LRESULT set_range(tProgress& bar, int low, int high) {
  // The old limits are packed into 16 bits each, so a limit of 70000 comes back as 4464.
  const LRESULT previous = MAKELPARAM(static_cast<WORD>(bar.low), static_cast<WORD>(bar.high));
  bar.low = low;
  bar.high = high;
  // Pulls the old position into the new range and refreshes the view: 80 becomes 50 when the range
  // shrinks to 0 to 50.
  move_to(bar, bar.position);
  return previous;
}

}  // namespace

LRESULT win32::progress_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tProgress* bar = find_progress(handle);
  // Past this line bar is null only for WM_NCCREATE, which creates the record; the other cases use
  // it without a test.
  if (bar == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tProgress>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE: {
      auto* view = new QProgressBar;
      view->setTextVisible(false);
      view->setOrientation((GetWindowLongPtrA(handle, GWL_STYLE) & PBS_VERTICAL) ? Qt::Vertical
                                                                                 : Qt::Horizontal);
      view->setFocusPolicy(Qt::NoFocus);
      attach_view(*bar, view);
      show(*bar);
      show_colors(*bar);
      bar->creating = false;
      return 0;
    }
    case PBM_SETRANGE:
      // Both limits are read as unsigned words, 0 to 65535. Negative or larger limits need
      // PBM_SETRANGE32.
      return set_range(*bar, static_cast<WORD>(LOWORD(static_cast<uintptr_t>(lParam))),
                       static_cast<WORD>(HIWORD(static_cast<uintptr_t>(lParam))));
    case PBM_SETRANGE32:
      return set_range(*bar, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = {bar->low, bar->high};
      return wParam != 0 ? bar->low : bar->high;
    case PBM_SETPOS:
      return move_to(*bar, static_cast<int>(wParam));
    case PBM_DELTAPOS:
      // The cast to int lets a caller move backwards with a negative amount; move_to stops at the
      // ends, where PBM_STEPIT wraps.
      return move_to(*bar, bar->position + static_cast<int>(wParam));
    case PBM_GETPOS:
      return bar->position;
    case PBM_SETSTEP: {
      const int previous = bar->step;
      bar->step = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      // In the range 0 to 100, position 95 with step 10 reaches 105 and wraps to 5; position 3
      // with step -10 reaches -7 and wraps to 93. A step longer than the range can still land
      // outside after one wrap, and move_to then clamps it.
      int next = bar->position + bar->step;
      if (next > bar->high) next = bar->low + (next - bar->high);  // wraps round
      if (next < bar->low) next = bar->high - (bar->low - next);
      return move_to(*bar, next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      // A reference, so that reading the old colour and storing the new one is the same code for
      // both messages.
      COLORREF& slot = message == PBM_SETBARCOLOR ? bar->barColor : bar->backColor;
      const COLORREF previous = slot;
      slot = static_cast<COLORREF>(lParam);
      show_colors(*bar);
      return static_cast<LRESULT>(previous);
    }
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
