#pragma once
// Drawing surfaces of the gui tests: a memory bitmap in a device context, filled white, whose
// pixels a test reads back, and a window whose client area a test draws on and grabs to PNG.

#include <string>
#include <vector>

#include "platform/win32/win32.h"

// Owner: the test. The bitmap is selected into the context for the surface's whole life.
class tSurface {
 public:
  tSurface(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    const HBRUSH brush = CreateSolidBrush(fill);
    const RECT all{0, 0, width, height};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~tSurface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  tSurface(const tSurface&) = delete;
  tSurface& operator=(const tSurface&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) pixels.push_back(GetPixel(dc_, x, y));
    return pixels;
  }
  // The smallest rectangle (left, top, right, bottom inclusive) of pixels that are not `background`;
  // {0, 0, -1, -1} when there are none.
  RECT Painted(COLORREF background = RGB(255, 255, 255)) const {
    RECT box{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        if (GetPixel(dc_, x, y) == background) continue;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
      }
    if (box.right < 0) return {0, 0, -1, -1};
    return box;
  }
  int CountOf(COLORREF colour) const {
    int count = 0;
    for (COLORREF pixel : Pixels()) count += pixel == colour ? 1 : 0;
    return count;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// A visible top-level window of a plain class, its client area width x height, destroyed with
// the object.
class tTestWindow {
 public:
  tTestWindow(int width, int height, const char* title = "Test") {
    static const char* const className = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = DefWindowProcA;
      windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
      windowClass.lpszClassName = "GuiTestWindow";
      RegisterClassA(&windowClass);
      return "GuiTestWindow";
    }();
    window_ = CreateWindowExA(0, className, title, WS_OVERLAPPED | WS_VISIBLE, 0, 0, width, height, nullptr,
                              nullptr, nullptr, nullptr);
    RECT client{};
    GetClientRect(window_, &client);
    // Make the client area the size asked for.
    SetWindowPos(window_, nullptr, 0, 0, 2 * width - client.right, 2 * height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER);
    UpdateWindow(window_);
  }
  ~tTestWindow() { DestroyWindow(window_); }
  tTestWindow(const tTestWindow&) = delete;
  tTestWindow& operator=(const tTestWindow&) = delete;
  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// Where the grabs of a test go: beside the test's output in the build folder.
inline std::string grab_path(const std::string& name) {
  return std::string(GUI_GRAB_FOLDER) + "/" + name + ".png";
}
