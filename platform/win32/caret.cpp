// The caret: its one record, the blink timer and the drawing over the owner's shown buffer.

#include "platform/win32/caret.h"

#include <QPainter>
#include <QTimer>

#include "platform/win32/win_private.h"

using namespace win32;

namespace {

// Milliseconds per phase, the unit QTimer::start takes, so a full on and off cycle lasts 1060.
constexpr UINT kBlinkTime = 530;

// Invariant: window is null exactly when no caret exists; hidden counts the HideCarets not yet
// matched (a new caret starts hidden once, as on Windows).
struct tCaret {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  QPoint position;
  // The caret can be drawn only at 0. Two HideCarets on a shown caret make it 2, and it takes two
  // ShowCarets to bring it back.
  int hidden = 1;
  bool phaseOn = true;
  // When false, the timer may keep running but its ticks change nothing, so turning blinking on
  // again needs no restart.
  bool blinking = true;
  QTimer* timer = nullptr;
};

tCaret& the_caret() {
  static tCaret caret;
  return caret;
}

// Repaints the caret's cell on the screen (the buffer is untouched).
void refresh_cell() {
  tCaret& caret = the_caret();
  if (caret.window == nullptr) return;
  auto window = find_window(caret.window);
  // The window may be gone or have no widget while the caret record still names it; then there is
  // nothing to repaint.
  if (window == nullptr || window->widget == nullptr) return;
  // update() only queues a paint, so paint_caret sees the state as it is after the caller has
  // finished.
  window->widget->update(QRect(window->ClientOrigin() + caret.position, QSize(caret.width, caret.height)));
}

// A new blink phase starts shown, as after every move on Windows.
void restart_blink() {
  tCaret& caret = the_caret();
  caret.phaseOn = true;
  // Created once, on first use, and then reused. Its handler looks the caret up at each tick, so
  // it also serves carets created later.
  if (caret.timer == nullptr) {
    caret.timer = new QTimer();
    QObject::connect(caret.timer, &QTimer::timeout, [] {
      tCaret& current = the_caret();
      if (!current.blinking) return;
      current.phaseOn = !current.phaseOn;
      refresh_cell();
    });
  }
  // Starting a running timer begins its interval anew, so the caret stays visible for a full phase
  // after each move.
  if (caret.window != nullptr && caret.hidden == 0)
    caret.timer->start(static_cast<int>(kBlinkTime));
  else
    caret.timer->stop();
}

}  // namespace

void win32::paint_caret(const tWindow& window, QPainter& painter) {
  const tCaret& caret = the_caret();
  if (caret.window != window.handle || caret.hidden != 0 || !caret.phaseOn) return;
  if (caret.width <= 0 || caret.height <= 0) return;
  painter.save();
  // XOR with white inverts the colours below, so the caret shows on both light and dark ground.
  // save and restore keep this mode from affecting later painting.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(QRect(window.ClientOrigin() + caret.position, QSize(caret.width, caret.height)),
                   Qt::white);
  painter.restore();
}

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  // Checked before the old caret is destroyed, so a call with an unknown window leaves the
  // existing caret alone.
  if (find_window(window) == nullptr) return FALSE;
  DestroyCaret();
  tCaret& caret = the_caret();
  caret.window = window;
  caret.width = width > 0 ? width : 1;
  caret.height = height > 0 ? height : 1;
  caret.position = QPoint(0, 0);
  caret.hidden = 1;
  restart_blink();
  return TRUE;
}

BOOL DestroyCaret() {
  tCaret& caret = the_caret();
  if (caret.window == nullptr) return FALSE;
  // Must precede clearing the window, because refresh_cell does nothing without one and the old
  // caret would stay on the screen.
  refresh_cell();
  caret.window = nullptr;
  caret.hidden = 1;
  restart_blink();
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  tCaret& caret = the_caret();
  if (caret.window == nullptr || (window != nullptr && window != caret.window)) return FALSE;
  // Extra calls on a shown caret do not push the count below 0, so a single HideCaret still hides
  // it.
  if (caret.hidden == 0) return TRUE;
  if (--caret.hidden == 0) {
    restart_blink();
    refresh_cell();
  }
  return TRUE;
}

BOOL HideCaret(HWND window) {
  tCaret& caret = the_caret();
  if (caret.window == nullptr || (window != nullptr && window != caret.window)) return FALSE;
  // Only the step from 0 to 1 changes the screen; further calls just raise the count.
  if (caret.hidden++ == 0) {
    refresh_cell();
    restart_blink();
  }
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  tCaret& caret = the_caret();
  if (caret.window == nullptr) return FALSE;
  // Repaints the old cell to remove the caret there; the second call, after the move, draws it in
  // the new one.
  refresh_cell();
  caret.position = QPoint(x, y);
  restart_blink();
  refresh_cell();
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  const tCaret& caret = the_caret();
  if (point == nullptr || caret.window == nullptr) return FALSE;
  point->x = caret.position.x();
  point->y = caret.position.y();
  return TRUE;
}

UINT GetCaretBlinkTime() {
  return kBlinkTime;
}

HWND win32_caret_window() {
  return the_caret().window;
}

BOOL win32_caret_visible() {
  const tCaret& caret = the_caret();
  // Ignores the blink phase, so the result stays TRUE during the dark half of a blink.
  return caret.window != nullptr && caret.hidden == 0 ? TRUE : FALSE;
}

void win32_set_caret_blinking(BOOL blinking) {
  tCaret& caret = the_caret();
  caret.blinking = blinking != FALSE;
  if (!caret.blinking) {
    // Without this, blinking switched off in the dark phase would leave the caret invisible.
    caret.phaseOn = true;
    refresh_cell();
  }
}
