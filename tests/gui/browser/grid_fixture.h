#pragma once
// A table grid over the in-memory source in a top-level window, driven offscreen.

#include <QImage>
#include <string>
#include <vector>

#include "foundation/class_x.h"
#include "gui/browser/table_browser.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/gui/browser/memory_browser_client.h"

inline void pump_messages() {
  MSG message{};
  for (int count = 0; count < 5000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// Fields "F1".."Fn" titled "Field 1".. each of the given width.
inline std::vector<tMemoryBrowserClient::tField> make_fields(int count, int width = 60) {
  std::vector<tMemoryBrowserClient::tField> fields;
  for (int i = 1; i <= count; ++i)
    fields.push_back({"F" + std::to_string(i), "Field " + std::to_string(i), width, 20, 400});
  return fields;
}

class tGrid {
 public:
  // The grid fills a top-level window whose client area is width x height.
  tGrid(std::vector<tMemoryBrowserClient::tField> fields, int32_t records, int32_t width, int32_t height,
        bool reload = true)
      : client(new tMemoryBrowserClient(std::move(fields), records)) {
    view = new tView(0, tRect{20, 20, width, height}, nullptr);
    view->AddRef();
    const tRect local = view->GetLocalArea();
    grid = new tTableBrowser(local, view, client.Get(), 0);
    grid->AddRef();
    if (reload) grid->ReloadFields();
    view->Show();
    pump_messages();
  }
  ~tGrid() {
    grid->Kill();
    grid->Release();
    view->Kill();
    view->Release();
  }
  tGrid(const tGrid&) = delete;
  tGrid& operator=(const tGrid&) = delete;

  // Repaints the whole grid now.
  void Repaint() {
    grid->Invalidate(false);
    UpdateWindow(grid->GetHandle());
    pump_messages();
  }
  // The colour of a pixel as 0xRRGGBB.
  uint32_t Pixel(int32_t x, int32_t y) const {
    HDC dc = GetDC(grid->GetHandle());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(grid->GetHandle(), dc);
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  }
  // Every pixel of the grid's buffer, row by row.
  std::vector<uint32_t> Pixels() const {
    const tRect area = grid->GetLocalArea();
    std::vector<uint32_t> pixels;
    HDC dc = GetDC(grid->GetHandle());
    for (int32_t y = 0; y < area.height; ++y)
      for (int32_t x = 0; x < area.width; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(grid->GetHandle(), dc);
    return pixels;
  }
  std::string Grab(const std::string& name) const {
    const std::string file = std::string(GUI_GRAB_FOLDER) + "/" + name + ".png";
    win32_grab_window(grid->GetHandle(), file.c_str());
    return file;
  }
  // The cursor as (row, column).
  std::pair<int32_t, int32_t> Cursor() const { return {grid->GetCurrentRow(), grid->GetCurrentColumn()}; }
  void Send(UINT message, WPARAM wParam, int32_t x, int32_t y) {
    SendMessageA(
        grid->GetHandle(), message, wParam,
        MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y))));
  }

  tRef<tMemoryBrowserClient> client;
  tView* view = nullptr;
  tTableBrowser* grid = nullptr;
};
