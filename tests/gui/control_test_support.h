#pragma once
// Shared pieces of the control tests of the GUI library: the loop helper, a top-level host view,
// grabs to PNG read back as images, and pixel counts.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "gui/event.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"

// Dispatches queued messages through the GUI object until none are left (at most maxMessages).
inline void pump_gui(int maxMessages = 2000) {
  MSG message{};
  for (int count = 0; count < maxMessages && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// A visible top-level view to hold the controls under test; it records what its children tell.
class tHostView : public tView {
 public:
  explicit tHostView(const tRect& area = {40, 40, 520, 320})
      : tView(tView::kCaption | tView::kSystemMenu, area, nullptr) {
    Show();
  }
  bool ChildResized(tWindow* child, tEvent* event) override {
    ++resizesTold;
    lastResized = child;
    lastResizeParam = event ? event->lParam : 0;
    return true;
  }
  int resizesTold = 0;
  tWindow* lastResized = nullptr;
  LPARAM lastResizeParam = 0;
};

// A test whose controls live in a host view, made before each test and killed after it.
class tHostedTest : public ::testing::Test {
 protected:
  explicit tHostedTest(const tRect& area = {40, 40, 520, 320}) : area_(area) {}
  void SetUp() override {
    host_ = new tHostView(area_);
    host_->AddRef();
  }
  void TearDown() override {
    host_->Kill();
    host_->Release();
    pump_gui();
  }
  tHostView* host_ = nullptr;

 private:
  tRect area_;
};

inline std::string control_grab_path(const std::string& name) {
  return std::string(GUI_GRAB_FOLDER) + "/" + name + ".png";
}

// The window as shown (with its children), kept as a PNG for a person to look at.
inline QImage grab_window_image(HWND window, const std::string& name) {
  pump_gui();
  const std::string path = control_grab_path(name);
  if (!win32_grab_window(window, path.c_str())) return QImage();
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// Pixels of exactly that colour (0x00BBGGRR) inside the rectangle (the whole image when empty).
inline int count_colour(const QImage& image, COLORREF colour, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  area &= image.rect();
  const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++count;
  return count;
}

// Pixels within the tolerance of the colour in every channel (text is drawn smoothed, so its
// pixels come near its colour rather than on it).
inline int count_near(const QImage& image, COLORREF colour, QRect area, int tolerance = 60) {
  area &= image.rect();
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (std::abs(qRed(pixel) - GetRValue(colour)) <= tolerance &&
          std::abs(qGreen(pixel) - GetGValue(colour)) <= tolerance &&
          std::abs(qBlue(pixel) - GetBValue(colour)) <= tolerance)
        ++count;
    }
  return count;
}
