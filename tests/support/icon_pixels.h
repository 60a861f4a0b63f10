#pragma once
// Icons as a person sees them, for comparing the icon a window shows with the program's icon
// resource: both laid on white, compared pixel by pixel.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/win32/gdi.h"
#include "platform/win32/resource.h"
#include "platform/win32/window.h"

// The icon resource of the module at size x size, drawn on white by DrawIcon (null image when
// the module lacks it).
inline QImage resource_icon_on_white(HINSTANCE module, const char* name, int size) {
  auto icon = static_cast<HICON>(LoadImageA(module, name, IMAGE_ICON, size, size, 0));
  if (icon == nullptr) return {};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  RECT all{0, 0, size, size};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIcon(memory, 0, 0, icon);
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const COLORREF colour = GetPixel(memory, x, y);
      image.setPixel(x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DestroyIcon(icon);
  return image;
}

// A grabbed icon (PNG with transparency) laid on white.
inline QImage png_on_white(const std::string& path) {
  const QImage grabbed(QString::fromStdString(path));
  if (grabbed.isNull()) return {};
  QImage image(grabbed.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawImage(0, 0, grabbed);
  return image;
}

// The largest difference of one colour channel between two pictures of one size (-1 when the
// sizes differ).
inline int largest_channel_difference(const QImage& first, const QImage& second) {
  if (first.size() != second.size() || first.isNull()) return -1;
  int largest = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) {
      const QColor a = first.pixelColor(x, y);
      const QColor b = second.pixelColor(x, y);
      largest = std::max({largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue())});
    }
  return largest;
}

// Pixels that are not white: an icon drawn, not a blank.
inline int coloured_pixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++count;
  return count;
}
