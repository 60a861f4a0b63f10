// The screen overlay: what drawing on the screen's device context (GetDC(NULL)) lands on. The
// windows draw into buffers of their own, so there is no shared screen to draw over; instead,
// on the first drawing a frameless window that takes no input is laid over the whole screen,
// its pixels starting as the top-level windows show beneath it. Raster operations such as
// R2_XORPEN then mix with what the user sees, and drawing a figure twice restores the pixels.
// A window beneath that repaints while the overlay is up shows through at once (as it would
// paint over marks on a real screen). Once no mark is left (the pixels equal what the windows
// show), the overlay goes.

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <memory>

#include "platform/win32/test_seam.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

class tOverlayWidget : public QWidget {
 public:
  explicit tOverlayWidget(const QImage* image)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::Tool),
        image_(image) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.drawImage(event->rect(), *image_, event->rect());
  }

 private:
  const QImage* image_;
};

// Invariant: widget, image and beneath exist together; image differs from beneath only where
// something was drawn on the screen and not drawn away again.
struct tOverlay {
  QImage image;    // what the screen shows: the windows and the marks drawn over them
  QImage beneath;  // what the windows alone show
  std::unique_ptr<tOverlayWidget> widget;
};

std::unique_ptr<tOverlay>& overlay() {
  static std::unique_ptr<tOverlay> current;
  return current;
}

QRect screen_rect() {
  return QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// The visible top-level windows in creation order, each where it lies on the screen.
void compose_windows(QImage& into, const QRect& area) {
  QPainter painter(&into);
  painter.setClipRect(area);
  for (HWND handle : win32_state().topLevels) {
    auto window = find_window(handle);
    if (window == nullptr || window->destroyed || window->widget == nullptr) continue;
    QWidget* outer = window->Outer();
    if (!outer->isVisible()) continue;
    const QRect placed(outer->mapToGlobal(QPoint(0, 0)), outer->size());
    if (!placed.intersects(area)) continue;
    painter.drawPixmap(placed.topLeft(), outer->grab());
  }
}

void drop_when_clean() {
  auto& current = overlay();
  if (current && current->image == current->beneath) current.reset();
}

}  // namespace

QImage* win32::screen_overlay_surface() {
  auto& current = overlay();
  if (!current) {
    current = std::make_unique<tOverlay>();
    const QRect screen = screen_rect();
    current->beneath = QImage(screen.size(), QImage::Format_RGB32);
    current->beneath.fill(Qt::black);
    compose_windows(current->beneath, screen);
    current->image = current->beneath;
    current->widget = std::make_unique<tOverlayWidget>(&current->image);
    current->widget->setGeometry(screen);
    current->widget->show();
  }
  return &current->image;
}

void win32::screen_overlay_changed(const QRect& screenRect) {
  if (auto& current = overlay()) current->widget->update(screenRect);
}

void win32::screen_overlay_settle() {
  drop_when_clean();
}

void win32::screen_overlay_window_changed(const tWindow& window, const QRect& clientRect) {
  auto& current = overlay();
  if (!current || window.widget == nullptr || window.destroyed) return;
  QWidget* top = window.widget->window();
  if (top == nullptr || !top->isVisible() || top == current->widget.get()) return;
  const QPoint origin = window.widget->mapToGlobal(window.ClientOrigin() + clientRect.topLeft());
  const QRect onScreen = QRect(origin, clientRect.size()) & screen_rect();
  if (onScreen.isEmpty()) return;
  // What the window shows now replaces the marks over it.
  const QRect inTop(top->mapFromGlobal(onScreen.topLeft()), onScreen.size());
  const QPixmap piece = top->grab(inTop);
  for (QImage* target : {&current->image, &current->beneath}) {
    QPainter painter(target);
    painter.drawPixmap(onScreen.topLeft(), piece);
  }
  current->widget->update(onScreen);
  drop_when_clean();
}

BOOL win32_screen_overlay_shown(RECT* screenRect) {
  const auto& current = overlay();
  if (!current) return FALSE;
  if (screenRect != nullptr) {
    const QRect area = current->widget->geometry();
    *screenRect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  }
  return TRUE;
}

BOOL win32_grab_screen(const char* pngPath) {
  if (pngPath == nullptr) return FALSE;
  if (const auto& current = overlay()) return current->image.save(QString::fromUtf8(pngPath), "PNG");
  QImage screen(screen_rect().size(), QImage::Format_RGB32);
  screen.fill(Qt::black);
  compose_windows(screen, screen_rect());
  return screen.save(QString::fromUtf8(pngPath), "PNG") ? TRUE : FALSE;
}
