#include "gui/painter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/string.h"
#include "foundation/win_ver.h"
#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/pen.h"
#include "gui/window.h"
#include "platform/text/utf8.h"
#include "platform/win32/resource.h"

namespace {

constexpr uint16_t kClipFlag = 1;

// Holds the background mode transparent for one text operation.
class tTransparentText {
 public:
  explicit tTransparentText(HDC dc) : dc_(dc), previous_(SetBkMode(dc, TRANSPARENT)) {}
  ~tTransparentText() { SetBkMode(dc_, previous_); }
  tTransparentText(const tTransparentText&) = delete;
  tTransparentText& operator=(const tTransparentText&) = delete;

 private:
  HDC dc_;
  int previous_;
};

// A COLORREF as a gradient vertex colour: each 8-bit channel in the high byte of its 16 bits.
TRIVERTEX vertex(tLocation point, COLORREF colour) {
  return {point.x,
          point.y,
          static_cast<COLOR16>(GetRValue(colour) << 8),
          static_cast<COLOR16>(GetGValue(colour) << 8),
          static_cast<COLOR16>(GetBValue(colour) << 8),
          0};
}

std::vector<POINT> to_points(const tLocation* points, uint16_t count) {
  std::vector<POINT> converted(count);
  for (uint16_t index = 0; index < count; ++index) converted[index] = {points[index].x, points[index].y};
  return converted;
}

}  // namespace

tPainter::tPainter(HDC dc) : dc_(dc) {
  SelectDefaults();
}

tPainter::tPainter(tCanvas* canvas) : canvas_(canvas) {
  if (canvas_ != nullptr) {
    canvas_->AddRef();
    dc_ = canvas_->AcquireDC();
  }
  SelectDefaults();
}

tPainter::~tPainter() {
  if (originalBrush_ != nullptr) SelectObject(dc_, originalBrush_);
  if (originalPen_ != nullptr) SelectObject(dc_, originalPen_);
  if (originalFont_ != nullptr) SelectObject(dc_, originalFont_);
  DropAside();
  if (current_.GetPen() != nullptr) current_.GetPen()->DeleteHandle();
  if (current_.GetBrush() != nullptr) current_.GetBrush()->DeleteHandle();
  if (current_.GetFont() != nullptr) current_.GetFont()->DeleteHandle();
  default_pen()->DeleteHandle();
  default_fill_brush()->DeleteHandle();
  default_font()->DeleteHandle();
  if (canvas_ != nullptr) canvas_->ReleaseDC();
  current_.SetAll(nullptr, nullptr, nullptr, nullptr);
  saved_.SetAll(nullptr, nullptr, nullptr, nullptr);
  if (canvas_ != nullptr) canvas_->Release();
  canvas_ = nullptr;
  if (background_ != nullptr) background_->Release();
  background_ = nullptr;
  clips_.RemoveAll();
}

void tPainter::SelectDefaults() {
  SetMapMode(dc_, MM_ANISOTROPIC);
  flags_ &= static_cast<uint16_t>(~kClipFlag);
  if (background_ != nullptr) background_->Release();
  background_ = nullptr;
  tPen* pen = default_pen();
  tBrush* brush = default_fill_brush();
  tFont* font = default_font();
  pen->CreateHandle();
  brush->CreateHandle();
  font->CreateHandle();
  HGDIOBJ replacedPen = SelectObject(dc_, pen->GetHandle());
  HGDIOBJ replacedBrush = SelectObject(dc_, brush->GetHandle());
  HGDIOBJ replacedFont = SelectObject(dc_, font->GetHandle());
  // The objects the context held before the painter came are the ones selected back at its end.
  if (originalPen_ == nullptr) originalPen_ = replacedPen;
  if (originalBrush_ == nullptr) originalBrush_ = replacedBrush;
  if (originalFont_ == nullptr) originalFont_ = replacedFont;
  // Whatever was current has lost its selection: its handle goes, and the defaults are current.
  if (current_.GetPen() != nullptr && current_.GetPen() != pen) current_.GetPen()->DeleteHandle();
  if (current_.GetBrush() != nullptr && current_.GetBrush() != brush) current_.GetBrush()->DeleteHandle();
  if (current_.GetFont() != nullptr && current_.GetFont() != font) current_.GetFont()->DeleteHandle();
  current_.SetAll(pen, brush, font, nullptr);
  if (canvas_ != nullptr) {
    SetBackground(canvas_->GetBackgroundBrush());
    SetBrush(canvas_->GetDefaultBrush());
    SetPen(canvas_->GetDefaultPen());
    SetFont(canvas_->GetCanvasFont());
  }
  current_.SetTransformer(nullptr);
}

void tPainter::SelectOriginalObjects() {
  if (originalBrush_ != nullptr) SelectObject(dc_, originalBrush_);
  if (originalPen_ != nullptr) SelectObject(dc_, originalPen_);
  if (originalFont_ != nullptr) SelectObject(dc_, originalFont_);
}

void tPainter::SetPen(tPen* pen) {
  tPen* wanted = pen != nullptr ? pen : default_pen();
  tPen* old = current_.GetPen();
  if (wanted == old) return;
  // Boxes and labels mostly bring pens equal to the one selected: that GDI pen stays selected.
  if (old == nullptr || !wanted->TakeHandleOf(*old)) {
    // A box's outline, marks and text rows take turns: a pen finds the GDI pen an equal one had.
    for (tPen* kept : pensAside_)
      if (kept != nullptr && wanted->TakeHandleOf(*kept)) break;
    wanted->CreateHandle();
    SelectObject(dc_, wanted->GetHandle());
    if (old != nullptr) PutAside(*old);
  }
  current_.SetPen(wanted);
  SetTextColor(dc_, wanted->GetColor());
}

void tPainter::SetBrush(tBrush* brush) {
  tBrush* wanted = brush != nullptr ? brush : default_fill_brush();
  tBrush* old = current_.GetBrush();
  if (wanted == old) return;
  if (old == nullptr || !wanted->TakeHandleOf(*old)) {
    for (tBrush* kept : brushesAside_)
      if (kept != nullptr && wanted->TakeHandleOf(*kept)) break;
    wanted->CreateHandle();
    SelectObject(dc_, wanted->GetHandle());
    if (old != nullptr) PutAside(*old);
  }
  current_.SetBrush(wanted);
}

void tPainter::PutAside(tPen& pen) {
  if (pen.GetHandle() == nullptr) return;
  tPen*& slot = pensAside_[nextPenAside_];
  nextPenAside_ = (nextPenAside_ + 1) % kAside;
  if (slot == nullptr) {
    slot = new tPen(pen);
    slot->AddRef();
  } else {
    slot->DeleteHandle();
    slot->SetWidth(pen.GetWidth());
    slot->SetStyle(pen.GetStyle());
    slot->SetColor(pen.GetColor());
  }
  // A pen whose description changed since its GDI pen was made cannot pass it on.
  if (!slot->TakeHandleOf(pen)) pen.DeleteHandle();
}

void tPainter::PutAside(tBrush& brush) {
  if (brush.GetHandle() == nullptr) return;
  tBrush*& slot = brushesAside_[nextBrushAside_];
  nextBrushAside_ = (nextBrushAside_ + 1) % kAside;
  if (slot == nullptr) {
    slot = new tBrush(brush.GetColor(), brush.GetKind());
    slot->AddRef();
  } else {
    slot->Init(brush.GetColor(), brush.GetKind());
  }
  if (!slot->TakeHandleOf(brush)) brush.DeleteHandle();
}

void tPainter::DropAside() {
  for (tPen*& kept : pensAside_) {
    if (kept == nullptr) continue;
    kept->DeleteHandle();
    kept->Release();
    kept = nullptr;
  }
  for (tBrush*& kept : brushesAside_) {
    if (kept == nullptr) continue;
    kept->DeleteHandle();
    kept->Release();
    kept = nullptr;
  }
}

void tPainter::SetFont(tFont* font) {
  tFont* wanted = font != nullptr ? font : default_font();
  tFont* old = current_.GetFont();
  if (wanted == old) return;
  wanted->CreateHandle();
  SelectObject(dc_, wanted->GetHandle());
  if (old != nullptr) old->DeleteHandle();
  current_.SetFont(wanted);
}

void tPainter::SelectStyle(const tGState& state) {
  SetBrush(state.GetBrush());
  SetPen(state.GetPen());
  SetFont(state.GetFont());
}

void tPainter::SetBackground(tBrush* brush) {
  tBrush* wanted = brush != nullptr ? brush : default_background_brush();
  if (wanted != background_) {
    wanted->AddRef();
    if (background_ != nullptr) background_->Release();
    background_ = wanted;
  }
  SetBkColor(dc_, wanted->GetColor());
}

void tPainter::EraseRect(const tRect& rect) {
  tRef<tPen> heldPen(current_.GetPen());
  tRef<tBrush> heldBrush(current_.GetBrush());
  tRef<tPen> invisible(new tPen(0, PS_NULL, 0));
  SetPen(invisible.Get());
  SetBrush(background_ != nullptr ? background_ : default_fill_brush());
  DrawRectangle(rect, true);
  SetPen(heldPen.Get());
  SetBrush(heldBrush.Get());
}

void tPainter::SetScale(int32_t viewportX, int32_t windowX, int32_t viewportY, int32_t windowY) {
  SetWindowExtEx(dc_, windowX, windowY, nullptr);
  SetViewportExtEx(dc_, viewportX, viewportY, nullptr);
}

void tPainter::GetHorizontalScale(int32_t& viewportX, int32_t& windowX) const {
  SIZE viewport{};
  SIZE window{};
  GetViewportExtEx(dc_, &viewport);
  GetWindowExtEx(dc_, &window);
  viewportX = viewport.cx;
  windowX = window.cx;
}

void tPainter::GetVerticalScale(int32_t& viewportY, int32_t& windowY) const {
  SIZE viewport{};
  SIZE window{};
  GetViewportExtEx(dc_, &viewport);
  GetWindowExtEx(dc_, &window);
  viewportY = viewport.cy;
  windowY = window.cy;
}

void tPainter::SetOrigin(tLocation point) {
  SetViewportOrgEx(dc_, point.x, point.y, nullptr);
}

tLocation tPainter::GetOrigin() const {
  POINT origin{};
  GetViewportOrgEx(dc_, &origin);
  return {origin.x, origin.y};
}

void tPainter::SetBrushOrigin(tLocation point) {
  SetBrushOrgEx(dc_, point.x, point.y, nullptr);
}

int tPainter::GetRasterOp() const {
  return GetROP2(dc_);
}

void tPainter::SetRasterOp(int rop2) {
  SetROP2(dc_, rop2);
}

void tPainter::ToDevice(tLocation* points, int32_t count) const {
  const auto n = static_cast<uint16_t>(count);
  if (n == 0 || points == nullptr) return;
  std::vector<POINT> converted = to_points(points, n);
  LPtoDP(dc_, converted.data(), n);
  for (uint16_t index = 0; index < n; ++index) points[index] = {converted[index].x, converted[index].y};
}

void tPainter::ToLogical(tLocation* points, int32_t count) const {
  const auto n = static_cast<uint16_t>(count);
  if (n == 0 || points == nullptr) return;
  std::vector<POINT> converted = to_points(points, n);
  DPtoLP(dc_, converted.data(), n);
  for (uint16_t index = 0; index < n; ++index) points[index] = {converted[index].x, converted[index].y};
}

// ---- Clipping ----

void tPainter::PushClip(const tRect& rect) {
  tRect clip = rect;
  if (clips_.Count() > 0) {
    const tRect& top = clips_.At(clips_.Count())->area;
    clip.x = std::max(rect.x, top.x);
    clip.y = std::max(rect.y, top.y);
    clip.width = std::min(rect.Right(), top.Right()) - clip.x + 1;
    clip.height = std::min(rect.Bottom(), top.Bottom()) - clip.y + 1;
  }
  clips_.Add(new tRectX(clip));
  ApplyClip(clip);
}

void tPainter::PopClip() {
  if (clips_.Count() == 0) return;
  clips_.RemoveAt(clips_.Count());
  if (clips_.Count() == 0)
    ResetClip();
  else
    ApplyClip(clips_.At(clips_.Count())->area);
}

void tPainter::SetClip(const tRect& rect) {
  DropClips();
  PushClip(rect);
}

void tPainter::DropClips() {
  clips_.RemoveAll();
}

void tPainter::ResetClip() {
  if (flags_ & kClipFlag) {
    if (canvas_ != nullptr) {
      // The canvas's local area, taken as device units.
      const tRect area = canvas_->GetLocalArea();
      HRGN region = CreateRectRgn(area.x, area.y, area.x + area.width, area.y + area.height);
      SelectClipRgn(dc_, region);
      DeleteObject(region);
    } else {
      // A painter on a lent device context has no area of its own to go back to: no clipping.
      SelectClipRgn(dc_, nullptr);
    }
  }
  flags_ &= static_cast<uint16_t>(~kClipFlag);
  clips_.RemoveAll();
}

void tPainter::ApplyClip(const tRect& rect) {
  HRGN region = nullptr;
  if (rect.width <= 0 || rect.height <= 0) {
    // An empty intersection clips everything away; CreateRectRgn would turn the inverted
    // rectangle into a non-empty region, so an empty one is selected instead.
    region = CreateRectRgn(0, 0, 0, 0);
  } else {
    POINT corners[2] = {{rect.x, rect.y}, {rect.Right(), rect.Bottom()}};
    LPtoDP(dc_, corners, 2);
    region =
        CreateRectRgn(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                      std::max(corners[0].x, corners[1].x) + 1, std::max(corners[0].y, corners[1].y) + 1);
  }
  SelectClipRgn(dc_, region);
  DeleteObject(region);
  flags_ |= kClipFlag;
}

void tPainter::ExcludeRect(const tRect& rect) {
  ExcludeClipRect(dc_, rect.x, rect.y, rect.Right(), rect.Bottom());
}

tRect tPainter::GetInnermostClip() {
  return clips_.Count() > 0 ? clips_.At(clips_.Count())->area : tRect{};
}

// ---- Lines, shapes and paths ----

void tPainter::MoveTo(tLocation point) {
  MoveToEx(dc_, point.x, point.y, nullptr);
}

void tPainter::LineTo(tLocation end) {
  const tPen* pen = current_.GetPen();
  if (pen == nullptr || pen->GetWidth() == 0 || pen->GetStyle() == PS_SOLID || pen->GetStyle() == PS_NULL) {
    ::LineTo(dc_, end.x, end.y);
    return;
  }
  POINT position{};
  GetCurrentPositionEx(dc_, &position);
  const tLocation start{position.x, position.y};
  if (start.x != end.x && start.y != end.y) {  // slanted: the platform's styled wide pen
    ::LineTo(dc_, end.x, end.y);
    return;
  }
  int32_t viewportX = 0, windowX = 0, viewportY = 0, windowY = 0;
  GetHorizontalScale(viewportX, windowX);
  GetVerticalScale(viewportY, windowY);
  // A window extent of 0 would divide by zero: take it as 1.
  const int32_t thicknessY = pen->GetWidth() * viewportY / (windowY != 0 ? windowY : 1);
  const int32_t thicknessX = pen->GetWidth() * viewportX / (windowX != 0 ? windowX : 1);
  const bool horizontal = start.y == end.y;
  const bool vertical = start.x == end.x;
  if ((horizontal && !vertical && thicknessY < 1) || (vertical && !horizontal && thicknessX < 1) ||
      (horizontal && vertical && (thicknessX < 1 || thicknessY < 1))) {
    ::LineTo(dc_, end.x, end.y);
    return;
  }
  DrawWideStraightLine(start, end, thicknessX, thicknessY);
}

void tPainter::DrawWideStraightLine(tLocation start, tLocation end, int32_t thicknessX, int32_t thicknessY) {
  POINT device[2] = {{start.x, start.y}, {end.x, end.y}};
  LPtoDP(dc_, device, 2);
  const POINT d1 = device[0];
  const POINT d2 = device[1];
  // Logical units become device units for the strokes; everything is set back afterwards.
  int32_t viewportX = 0, windowX = 0, viewportY = 0, windowY = 0;
  GetHorizontalScale(viewportX, windowX);
  GetVerticalScale(viewportY, windowY);
  POINT viewportOrigin{};
  POINT windowOrigin{};
  GetViewportOrgEx(dc_, &viewportOrigin);
  GetWindowOrgEx(dc_, &windowOrigin);
  SetScale(1, 1, 1, 1);
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  SetWindowOrgEx(dc_, 0, 0, nullptr);
  const tPen* pen = current_.GetPen();
  HPEN thin = CreatePen(static_cast<int>(pen->GetStyle()), 0, pen->GetColor());
  HGDIOBJ previous = SelectObject(dc_, thin);

  const bool horizontal = d1.y == d2.y;
  const int32_t strokes = std::max(1, horizontal ? thicknessY : thicknessX);
  int32_t before = (strokes - 1) / 2;  // lengthening at the start
  int32_t after = strokes / 2;         // and at the end
  if ((horizontal && d2.x < d1.x) || (!horizontal && d2.y < d1.y)) {
    before = -before;
    after = -after;
  }
  for (int32_t stroke = 0; stroke < strokes; ++stroke) {
    const int32_t sign = stroke % 2 == 0 ? 1 : -1;
    const int32_t offset = sign * ((stroke + 1) / 2);  // 0, -1, +1, -2, +2 ...
    if (horizontal) {
      MoveToEx(dc_, d1.x - before, d1.y + offset, nullptr);
      ::LineTo(dc_, d2.x + after, d2.y + offset);
    } else {
      MoveToEx(dc_, d1.x + offset, d1.y - before, nullptr);
      ::LineTo(dc_, d2.x + offset, d2.y + after);
    }
  }

  SetScale(viewportX, windowX, viewportY, windowY);
  SetWindowOrgEx(dc_, windowOrigin.x, windowOrigin.y, nullptr);
  SetViewportOrgEx(dc_, viewportOrigin.x, viewportOrigin.y, nullptr);
  SelectObject(dc_, previous);
  DeleteObject(thin);
}

void tPainter::DrawLine(tLocation from, tLocation to) {
  MoveTo(from);
  LineTo(to);
}

void tPainter::DrawPolyline(const tLocation* points, int32_t count) {
  const auto n = static_cast<uint16_t>(count);
  if (n == 0 || points == nullptr) return;
  const std::vector<POINT> converted = to_points(points, n);
  Polyline(dc_, converted.data(), n);
}

namespace {

// The right and bottom edges a shape call takes so that it covers the rectangle's pixels: the
// platform leaves out its outline's last column and row, and one more without an outline.
RECT shape_edges(const tRect& rect, const tPen* pen) {
  const int32_t extra = pen != nullptr && pen->GetStyle() == PS_NULL ? 1 : 0;
  return {rect.x, rect.y, rect.x + rect.width + extra, rect.y + rect.height + extra};
}

// Runs a shape call filled with the current brush, or hollow with the stock hollow brush.
template <class Shape>
void draw_shape(HDC dc, bool filled, Shape&& shape) {
  HGDIOBJ previous = filled ? nullptr : SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  shape();
  if (previous != nullptr) SelectObject(dc, previous);
}

}  // namespace

void tPainter::DrawRectangle(const tRect& rect, bool filled) {
  const RECT edges = shape_edges(rect, current_.GetPen());
  draw_shape(dc_, filled, [&] { Rectangle(dc_, edges.left, edges.top, edges.right, edges.bottom); });
}

void tPainter::DrawRoundRect(const tRect& rect, int32_t cornerWidth, int32_t cornerHeight, bool filled) {
  const RECT edges = shape_edges(rect, current_.GetPen());
  draw_shape(dc_, filled, [&] {
    RoundRect(dc_, edges.left, edges.top, edges.right, edges.bottom, cornerWidth, cornerHeight);
  });
}

void tPainter::DrawEllipse(const tRect& rect, bool filled) {
  const RECT edges = shape_edges(rect, current_.GetPen());
  draw_shape(dc_, filled, [&] { Ellipse(dc_, edges.left, edges.top, edges.right, edges.bottom); });
}

void tPainter::FillRect(const tRect& rect) {
  const RECT edges{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  const tBrush* brush = current_.GetBrush();
  if (brush != nullptr) ::FillRect(dc_, &edges, brush->GetHandle());
}

bool tPainter::BeginPath() {
  return ::BeginPath(dc_) != FALSE;
}
bool tPainter::EndPath() {
  return ::EndPath(dc_) != FALSE;
}
bool tPainter::StrokeAndFillPath() {
  return ::StrokeAndFillPath(dc_) != FALSE;
}

bool tPainter::GradientRect(const tRect& rect, COLORREF colour1, COLORREF colour2, bool horizontal) {
  TRIVERTEX vertices[2] = {vertex({rect.x, rect.y}, colour1),
                           vertex({rect.x + rect.width, rect.y + rect.height}, colour2)};
  GRADIENT_RECT mesh{0, 1};
  return GradientFill(dc_, vertices, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V) !=
         FALSE;
}

bool tPainter::GradientTriangle(tLocation p1, tLocation p2, tLocation p3, COLORREF colour1, COLORREF colour2,
                                COLORREF colour3) {
  TRIVERTEX vertices[3] = {vertex(p1, colour1), vertex(p2, colour2), vertex(p3, colour3)};
  GRADIENT_TRIANGLE mesh{0, 1, 2};
  return GradientFill(dc_, vertices, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE) != FALSE;
}

// ---- Text ----

void tPainter::DrawText(const tStr& text, tLocation point, bool framed, const tRect* clip) {
  tTransparentText transparent(dc_);
  if (framed) {
    SIZE extent{};
    GetTextExtentPoint32A(dc_, text.Str(), text.Length(), &extent);
    DrawRectangle({point.x, point.y, extent.cx, extent.cy}, true);
  }
  if (clip != nullptr) {
    const RECT edges{clip->x, clip->y, clip->Right(), clip->Bottom()};
    ExtTextOutA(dc_, point.x, point.y, ETO_CLIPPED, &edges, text.Str(), static_cast<UINT>(text.Length()),
                nullptr);
  } else {
    TextOutA(dc_, point.x, point.y, text.Str(), text.Length());
  }
}

void tPainter::DrawFormattedText(const tStr& text, const tRect& rect, int32_t tabWidth, UINT format,
                                 bool framed) {
  tTransparentText transparent(dc_);
  if (framed) DrawRectangle(rect, true);
  RECT edges{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  tFont* font = current_.GetFont() != nullptr ? current_.GetFont() : default_font();
  // A font without an average width would divide by zero: take at least 1.
  const int32_t averageWidth = std::max<int32_t>(1, font->GetCharSize().width);
  DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), tabWidth / averageWidth, 0, 0, 0};
  std::string buffer(text.Str(), static_cast<size_t>(text.Length()));
  DrawTextExA(dc_, buffer.data(), static_cast<int>(buffer.size()), &edges,
              format | DT_EXPANDTABS | DT_TABSTOP, &params);
}

void tPainter::DrawTextInRect(const tStr& text, const tRect& rect, bool wordBreak) {
  tTransparentText transparent(dc_);
  RECT edges{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  const std::string_view whole(text.Str(), static_cast<size_t>(text.Length()));
  const size_t drawn = utf8_cut(whole, kMaxTextInRect);  // never half a character
  DrawTextA(dc_, whole.data(), static_cast<int>(drawn), &edges, wordBreak ? DT_WORDBREAK : 0);
}

void tPainter::DrawTabbedText(const tStr& text, tLocation point, const INT* tabStops, int32_t tabCount,
                              int32_t tabOrigin, bool framed) {
  tTransparentText transparent(dc_);
  if (framed) {
    const DWORD extent = GetTabbedTextExtentA(dc_, text.Str(), text.Length(), tabCount, tabStops);
    DrawRectangle({point.x, point.y, LOWORD(extent), HIWORD(extent)}, true);
  }
  TabbedTextOutA(dc_, point.x, point.y, text.Str(), text.Length(), tabCount, tabStops, tabOrigin);
}

tArea tPainter::GetTextSize(const tStr& text) const {
  if (text.IsEmpty()) return {};
  SIZE extent{};
  GetTextExtentPoint32A(dc_, text.Str(), text.Length(), &extent);
  return {extent.cx, extent.cy};
}

tArea tPainter::GetTabbedTextSize(const tStr& text, const INT* tabStops, int32_t tabCount) const {
  if (text.IsEmpty()) return {};
  const DWORD extent = GetTabbedTextExtentA(dc_, text.Str(), text.Length(), tabCount, tabStops);
  return {LOWORD(extent), HIWORD(extent)};
}

// ---- Bitmaps and images ----

void tPainter::DrawBitmap(const tBitMap* bitmap, tLocation point, DWORD rop) {
  if (bitmap == nullptr || bitmap->GetHandle() == nullptr) return;
  DrawBitmapPart(bitmap, bitmap->GetArea(), point, rop);
}

void tPainter::DrawBitmapPart(const tBitMap* bitmap, const tRect& source, tLocation point, DWORD rop) {
  if (bitmap == nullptr || bitmap->GetHandle() == nullptr) return;
  HDC memory = CreateCompatibleDC(dc_);
  HGDIOBJ previous = SelectObject(memory, bitmap->GetHandle());
  SetMapMode(memory, GetMapMode(dc_));
  if (previous != nullptr) {
    BitBlt(dc_, point.x, point.y, source.width, source.height, memory, source.x, source.y, rop);
    SelectObject(memory, previous);
  }
  DeleteDC(memory);
}

void tPainter::DrawTransparentBitmap(tLocation point, const tBitMap* bitmap, COLORREF transparentColour) {
  if (bitmap == nullptr || bitmap->GetHandle() == nullptr) return;
  if (tWinVer().GetMajorVersion() < 5) {
    DrawMaskedImage(point, bitmap, transparentColour);
    return;
  }
  const tRect area = bitmap->GetArea();
  HDC memory = CreateCompatibleDC(dc_);
  HGDIOBJ previous = SelectObject(memory, bitmap->GetHandle());
  SetMapMode(memory, GetMapMode(dc_));
  if (previous != nullptr) {
    TransparentBlt(dc_, point.x, point.y, area.width, area.height, memory, 0, 0, area.width, area.height,
                   transparentColour);
    SelectObject(memory, previous);
  }
  DeleteDC(memory);
}

void tPainter::DrawMaskedImage(tLocation point, const tBitMap* bitmap, COLORREF transparentColour) {
  if (bitmap == nullptr) return;
  HIMAGELIST list = ImageList_LoadImageA(tGUI::Get().GetResourceModule(), bitmap->GetName().Str(), 0, 0,
                                         transparentColour, IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (list == nullptr) return;
  ImageList_Draw(list, 0, dc_, point.x, point.y, ILD_TRANSPARENT);
  ImageList_Destroy(list);
}

void tPainter::DrawImage(tLocation point, HIMAGELIST imageList, int32_t index) {
  ImageList_Draw(imageList, index, dc_, point.x, point.y, ILD_NORMAL);
}
