// A small program over the Win32 layer: one window with shapes, text and a gradient, and a
// rubber band drawn with R2_NOT while the left button is dragged. "--grab <file.png>" draws one
// rubber band, writes the window to the file and ends (used by the layer's tests).

#include <cstdio>
#include <cstring>

#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"

namespace {

// The corners are client coordinates kept between messages. draw_band reads them both to draw and
// to erase, so a visible band must be erased before either corner changes.
POINT band_start{0, 0};
POINT band_end{0, 0};
bool band_shown = false;

// R2_NOT inverts the pixels under the outline, so a second call with the same corners restores
// them; band_shown flips with each call to tell which of the two happened. The null brush leaves
// the inside of the rectangle alone.
void draw_band(HWND window) {
  const HDC dc = GetDC(window);
  SetROP2(dc, R2_NOT);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, band_start.x, band_start.y, band_end.x, band_end.y);
  ReleaseDC(window, dc);
  band_shown = !band_shown;
}

void paint(HWND window) {
  PAINTSTRUCT ps{};
  // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
  const HDC dc = BeginPaint(window, &ps);
  const HPEN bluePen = CreatePen(PS_SOLID, 2, RGB(0, 0, 160));
  const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 200));
  const HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
  const HBRUSH green = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 140, 0));
  SelectObject(dc, bluePen);
  SelectObject(dc, yellow);
  Rectangle(dc, 20, 20, 140, 90);
  SelectObject(dc, red);
  Ellipse(dc, 160, 20, 260, 90);
  SelectObject(dc, green);
  RoundRect(dc, 200, 110, 290, 170, 16, 16);
  const POINT triangle[] = {{150, 170}, {180, 110}, {190, 170}};
  Polygon(dc, triangle, 3);

  LOGFONTA font{};
  // A negative height asks for 16 pixels of character height, not counting the internal leading.
  font.lfHeight = -16;
  font.lfWeight = FW_BOLD;
  std::strncpy(font.lfFaceName, "Arial", LF_FACESIZE - 1);
  const HFONT bold = CreateFontIndirectA(&font);
  SelectObject(dc, bold);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, 40, 45, "Dalvo", 5);

  // The colour channels are 16 bits wide with the intensity in the high byte, so 0xFF00 is full
  // strength: the fill runs from blue at x = 20 to white at x = 140.
  TRIVERTEX vertices[2] = {{20, 110, 0x0000, 0x0000, 0xFF00, 0}, {140, 170, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT gradient{0, 1};
  GradientFill(dc, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_H);

  // Stock objects go back into the DC first, because a pen, brush or font must not be deleted
  // while it is selected.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(bluePen), static_cast<HGDIOBJ>(yellow),
                         static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(green), static_cast<HGDIOBJ>(bold)})
    DeleteObject(object);
  EndPaint(window, &ps);
  band_shown = false;  // painting draws over any band
}

LRESULT demo_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(window);
      // The band starts with both corners on the same point, and drawing it at once sets
      // band_shown, so the first move has a band to erase.
      band_start = band_end = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      draw_band(window);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) {
        // This erases with the old band_end; once the corner is overwritten the old outline could
        // no longer be inverted back.
        if (band_shown) draw_band(window);
        band_end = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        draw_band(window);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) {
        // The last band is taken off before the capture goes. After that GetCapture no longer
        // names this window, so further moves draw nothing.
        if (band_shown) draw_band(window);
        ReleaseCapture();
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* grabFile = nullptr;
  // --grab-alive: buttons on the window, all still alive when the program ends.
  const bool leaveAlive = argc == 3 && std::strcmp(argv[1], "--grab-alive") == 0;
  // Either grab option needs exactly one file name after it; with other arguments the program runs
  // interactively.
  if (argc == 3 && (std::strcmp(argv[1], "--grab") == 0 || leaveAlive)) grabFile = argv[2];
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = demo_procedure;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = "DalvoWin32Demo";
  if (RegisterClassA(&windowClass) == 0) return 1;
  // A popup has no frame or caption, so the plain grab gets the full 300 by 180 as client area.
  const DWORD style = grabFile != nullptr && !leaveAlive ? WS_POPUP : WS_OVERLAPPEDWINDOW;
  const HWND window = CreateWindowExA(0, "DalvoWin32Demo", "Win32 layer demo", style | WS_VISIBLE, 40, 40,
                                      300, 180, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 1;
  // The buttons sit one below the other, with tops at 20, 60 and 100.
  for (int index = 0; leaveAlive && index < 3; ++index) {
    const HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 200, 20 + 40 * index, 80,
                                        24, window, nullptr, nullptr, nullptr);
    if (button == nullptr) return 1;
  }
  // Paints now instead of from the message loop, which a grab run never enters. The band must come
  // after this, since painting would cover it.
  UpdateWindow(window);
  if (grabFile != nullptr) {
    band_start = {10, 10};
    band_end = {270, 160};
    draw_band(window);
    const BOOL grabbed = win32_grab_window(window, grabFile);
    if (!leaveAlive) DestroyWindow(window);
    // Exit codes: 0 for a written file, 2 for a failed grab; 1 is returned above when a class or
    // window could not be made.
    return grabbed ? 0 : 2;
  }
  MSG message{};
  // GetMessageA returns 0 on WM_QUIT, which WM_DESTROY posts, and its wParam becomes the exit
  // code.
  while (GetMessageA(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
