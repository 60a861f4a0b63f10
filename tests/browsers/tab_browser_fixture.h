#pragma once
// The browser windows offscreen as a user meets them: a top-level host view, keys and clicks
// queued as the user's input comes (key state kept, so Shift reads as held), grabs to PNG kept
// in the grab folder the build gives the browser tests (for a person to look at), and pixel
// counts over the grabbed pictures.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "gui/geometry.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/browsers/browser_client_fixture.h"

namespace browsers_test {

// A framed top-level view that holds the windows under test.
class tHostView : public tView {
 public:
  explicit tHostView(const tRect& area) : tView(tView::kCaption | tView::kSystemMenu, area, nullptr) {
    Show();
  }
};

inline std::string grab_path(const std::string& name) {
  return std::string(DALVO_TEST_GRABS) + "/" + name + ".png";
}

// The window as shown, with its children, written to the grab folder and read back.
inline QImage grab(HWND window, const std::string& name) {
  pump();
  const std::string path = grab_path(name);
  if (!win32_grab_window(window, path.c_str())) return QImage();
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

inline QRect qrect(const tRect& area) {
  return QRect(area.x, area.y, area.width, area.height);
}

// Pixels of exactly the colour (0x00BBGGRR) in the area.
inline int count_colour(const QImage& image, COLORREF colour, QRect area) {
  area &= image.rect();
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) == GetRValue(colour) && qGreen(pixel) == GetGValue(colour) &&
          qBlue(pixel) == GetBValue(colour))
        ++count;
    }
  return count;
}

// Pixels darker than the level in every channel: drawn text on a light page.
inline int count_dark(const QImage& image, QRect area, int level = 110) {
  area &= image.rect();
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) < level && qGreen(pixel) < level && qBlue(pixel) < level) ++count;
    }
  return count;
}

// Pixels lighter than the level in every channel: text drawn in white (smoothed at its edges).
inline int count_light(const QImage& image, QRect area, int level = 225) {
  area &= image.rect();
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) > level && qGreen(pixel) > level && qBlue(pixel) > level) ++count;
    }
  return count;
}

// The rows of the area that hold dark pixels, counted as bands of adjacent rows: the lines of
// text drawn there.
inline int count_text_lines(const QImage& image, QRect area) {
  area &= image.rect();
  int lines = 0;
  bool inLine = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const bool dark = count_dark(image, QRect(area.left(), y, area.width(), 1)) > 0;
    if (dark && !inLine) ++lines;
    inLine = dark;
  }
  return lines;
}

// A key pressed and released on the window with the focus (Shift or Ctrl held around it).
inline void press_key(WPARAM key, bool shift = false, bool control = false) {
  HWND focused = GetFocus();
  const auto released = static_cast<LPARAM>(0xC0000001u);
  if (shift) win32_post_input(focused, WM_KEYDOWN, VK_SHIFT, 1);
  if (control) win32_post_input(focused, WM_KEYDOWN, VK_CONTROL, 1);
  win32_post_input(focused, WM_KEYDOWN, key, 1);
  win32_post_input(focused, WM_KEYUP, key, released);
  if (control) win32_post_input(focused, WM_KEYUP, VK_CONTROL, released);
  if (shift) win32_post_input(focused, WM_KEYUP, VK_SHIFT, released);
  pump();
}

// A click of the left button at the point of the window's client area.
inline void click(HWND window, tLocation point, bool twice = false) {
  const LPARAM at = MAKELPARAM(point.x, point.y);
  win32_post_input(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  win32_post_input(window, WM_LBUTTONUP, 0, at);
  if (twice) {
    win32_post_input(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    win32_post_input(window, WM_LBUTTONUP, 0, at);
  }
  pump();
}

inline tLocation centre(const tRect& area) {
  return {area.x + area.width / 2, area.y + area.height / 2};
}

// The typed binary encoding of the program's files, built byte by byte: a stored file as a test
// writes it by hand.
class tTypedBytes {
 public:
  tTypedBytes& Long(int32_t value) { return Raw(&value, 4); }
  tTypedBytes& Short(int16_t value) { return Raw(&value, 2); }
  tTypedBytes& Bool(bool value) { return Short(value ? 1 : 0); }
  tTypedBytes& Str(const std::string& text) {
    Short(static_cast<int16_t>(text.size()));
    bytes_ += text;
    bytes_ += '\0';
    return *this;
  }
  tTypedBytes& Raw(const void* data, size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
    return *this;
  }
  tTypedBytes& Append(const tTypedBytes& other) {
    bytes_ += other.bytes_;
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }
  // The first n bytes only (a file cut short).
  tTypedBytes Cut(size_t n) const {
    tTypedBytes cut;
    cut.bytes_ = bytes_.substr(0, n);
    return cut;
  }

 private:
  std::string bytes_;
};

}  // namespace browsers_test
