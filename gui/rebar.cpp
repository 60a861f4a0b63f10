#include "gui/rebar.h"

#include <algorithm>

#include "gui/brush.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "platform/win32/message.h"

namespace {

constexpr DWORD kContainerStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr COLORREF kDarkLine = 0xB3A098;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGripperDot = 0x8F6C70;
constexpr int32_t kNewRowZone = 13;  // a drop this close to the rebar's bottom edge opens a new row

// Program-wide: band identifiers, never reused within a run.
int32_t& next_band_id() {
  static int32_t next = tReBar::kFirstBandId;
  return next;
}

tLocation to_client_of(tWindow* from, tLocation point, tWindow* to) {
  POINT at{point.x, point.y};
  ClientToScreen(from->GetHandle(), &at);
  if (to) ScreenToClient(to->GetHandle(), &at);
  return {at.x, at.y};
}

}  // namespace

// ---- tReBarBand ----------------------------------------------------------------------------

tReBarBand::tReBarBand(tReBar* rebar, const tStr& text, tWindow* child, int32_t identifier, int32_t order)
    : tWindow(rebar), text_(text), child_(child), identifier_(identifier), order_(order), rebar_(rebar) {
  COLORREF first = 0;
  COLORREF second = 0;
  uint8_t direction = 0;
  child->GetBackgroundGradient(first, second, direction);
  SetBackgroundGradient(first, second, direction);
  const tArea size = child->GetWindowSize();
  tGUI::Get().CreateWindow(this, nullptr, kContainerStyle,
                           {0, 0, size.width + kGripperWidth, size.height + 2 * kMargin}, 0);
  previousParent_ = child->GetParent();
  child->SetParent(this);
  child->MoveTo(kGripperWidth, kMargin);
  child->Show();
  dragCursor_ = new tMouseCursor(tResID("DRAG_CURSOR"));
  dragCursor_->AddRef();
}

void tReBarBand::Cleanup() {
  if (IsCleanedUp()) return;
  if (dragging_) SetCapture(false, false);
  dragging_ = false;
  if (child_ && !child_->IsDead()) {
    child_->Hide();
    if (previousParent_ && !previousParent_->IsDead()) child_->SetParent(previousParent_);
  }
  child_ = nullptr;
  previousParent_ = nullptr;
  if (dragCursor_) {
    dragCursor_->Release();
    dragCursor_ = nullptr;
  }
  tWindow::Cleanup();
}

bool tReBarBand::ChildResized(tWindow* child, tEvent*) {
  if (!child) return false;
  const tArea size = child->GetWindowSize();
  SetArea({0, 0, size.width + kGripperWidth, size.height + 2 * kMargin});
  return true;
}

tBrush* tReBarBand::GetBackgroundBrush() {
  return child_ ? child_->GetBackgroundBrush() : nullptr;
}

void tReBarBand::SetVisible(bool visible) {
  visible_ = visible;
  if (visible)
    Show();
  else
    Hide();
}

bool tReBarBand::IsOnGripper(int32_t x, int32_t y) {
  const tArea size = GetSize();
  return x >= 0 && x <= 5 && y >= 0 && y < size.height;
}

tMouseCursor* tReBarBand::GetCursor() {
  tLocation point;
  tGUI::Get().GetCursorPosition(point, this);
  return gripper_ && IsOnGripper(point.x, point.y) ? dragCursor_ : tWindow::GetCursor();
}

bool tReBarBand::OnPaint(tEvent*) {
  if (!gripper_) return false;
  const int32_t height = GetSize().height;
  if (height < 10) return false;
  const int32_t dots = (height - 10) / 4;
  const int32_t top = ((height - 10) % 4 + 10) / 2;
  tPainter* painter = GetPainter();
  auto* dark = new tBrush(kGripperDot, tBrush::kSolid);
  auto* light = new tBrush(kWhite, tBrush::kSolid);
  dark->AddRef();
  light->AddRef();
  painter->SetBrush(dark);
  for (int32_t dot = 0; dot < dots; ++dot) painter->FillRect({2, top + 4 * dot, 2, 2});
  painter->SetBrush(light);
  for (int32_t dot = 0; dot < dots; ++dot) painter->FillRect({3, top + 4 * dot + 1, 2, 2});
  painter->SetBrush(nullptr);
  dark->Release();
  light->Release();
  ReleasePainter();
  return true;
}

void tReBarBand::EnableChildToolTips(bool on) {
  if (child_ && child_->ClassId() == tToolBar::kClassId) static_cast<tToolBar*>(child_)->EnableToolTips(on);
}

void tReBarBand::DrawFrame(tPainter* painter, const tRect& frame) {
  auto* pen = new tPen(kWhite, PS_SOLID, 3);
  pen->AddRef();
  const int previousOp = painter->GetRasterOp();
  painter->SetPen(pen);
  painter->SetRasterOp(R2_XORPEN);
  painter->DrawRectangle(frame, false);
  painter->SetRasterOp(previousOp);
  painter->SetPen(nullptr);
  pen->Release();
}

bool tReBarBand::OnMouseDown(tEvent* event) {
  const tLocation point = event->GetPoint();
  if (event->GetMouseButton() == 1 && gripper_ && IsOnGripper(point.x, point.y)) {
    dragging_ = true;
    noFrameYet_ = true;
    SetCapture(true, true);
    EnableChildToolTips(false);
  }
  return tWindow::OnMouseDown(event);
}

bool tReBarBand::OnMouseDrag(tEvent* event) {
  if (!dragging_) return tWindow::OnMouseDrag(event);
  const tLocation screen = to_client_of(this, event->GetPoint(), nullptr);
  const tArea size = GetWindowSize();
  HDC dc = GetDC(nullptr);
  auto* painter = new tPainter(dc);
  painter->AddRef();
  if (!noFrameYet_) DrawFrame(painter, frame_);
  frame_ = {screen.x, screen.y, size.width, size.height};
  DrawFrame(painter, frame_);
  noFrameYet_ = false;
  painter->Release();
  ::ReleaseDC(nullptr, dc);
  return true;
}

bool tReBarBand::OnMouseUp(tEvent* event) {
  if (!dragging_ || event->message != WM_LBUTTONUP) return tWindow::OnMouseUp(event);
  EnableChildToolTips(true);
  SetCapture(false, false);
  dragging_ = false;
  if (noFrameYet_) return tWindow::OnMouseUp(event);  // a click without moving
  HDC dc = GetDC(nullptr);
  auto* painter = new tPainter(dc);
  painter->AddRef();
  DrawFrame(painter, frame_);
  painter->Release();
  ::ReleaseDC(nullptr, dc);
  Drop(to_client_of(this, event->GetPoint(), rebar_));
  return true;
}

void tReBarBand::Drop(tLocation point) {
  tReBar* rebar = rebar_;
  if (!rebar) return;
  rebar->AddRef();  // the moves lay the rebar out, which may reach its parent
  // The bottom zone is measured in the rebar's own coordinates, as the point is.
  if (point.y > rebar->GetWindowSize().height - kNewRowZone) {
    rebar->MoveBand(this, rebar->GetBandCount(), rebar->GetRowCount() + 1);
  } else {
    const int32_t row = rebar->RowAt(point.x, point.y);
    if (tReBarBand* under = rebar->BandAt(point.x, point.y)) {
      rebar->MoveBand(this, under->GetOrder(), row);
    } else if (tReBarBand* last = rebar->LastBandInRow(row); last && last != this) {
      const int32_t order = order_ < last->GetOrder() ? last->GetOrder()
                                                      : std::min(last->GetOrder() + 1, rebar->GetBandCount());
      rebar->MoveBand(this, order, row);
    }
  }
  rebar->Release();
}

// ---- tReBar --------------------------------------------------------------------------------

tReBar::tReBar(const tRect& area, tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, nullptr, kContainerStyle, area, 0);
  bands_ = new pReBarBand_tCollect();
  bands_->AddRef();
}

tReBar::~tReBar() {
  if (bands_) bands_->Release();
}

void tReBar::Cleanup() {
  if (IsCleanedUp()) return;
  if (bands_) {
    // A band and its child count each other (the child its parent): the bands are ended here,
    // which gives the children back to where they came from.
    for (int32_t index = 1; index <= bands_->Count(); ++index) bands_->At(index)->Kill();
    bands_->Release();
    bands_ = nullptr;
  }
  tWindow::Cleanup();
}

tReBarBand* tReBar::AddBand(tWindow* child, const tStr& text, int32_t position, bool newRow) {
  if (!child || !bands_) return nullptr;
  if (newRow) ++rowRequest_;
  if (rowCount_ == 0) rowCount_ = 1;
  const int32_t count = GetBandCount();
  if (position < 1 || position > count) {
    position = count + 1;
  } else {
    for (int32_t index = 1; index <= count; ++index)
      if (tReBarBand* band = bands_->At(index); band->GetOrder() >= position)
        band->SetOrder(band->GetOrder() + 1);
  }
  auto* band = new tReBarBand(this, text, child, next_band_id()++, position);
  band->SetRow(rowRequest_);
  bands_->Add(band);
  if (rowHeight_ == 0) rowHeight_ = band->GetWindowSize().height;
  Layout();
  band->Show();
  return band;
}

void tReBar::MoveBand(tReBarBand* band, int32_t order, int32_t row) {
  if (!band || !bands_) return;
  const int32_t count = GetBandCount();
  order = std::min(order, count);
  const int32_t old = band->GetOrder();
  if (order != old || row == band->GetRow()) {
    for (int32_t index = 1; index <= count; ++index) {
      tReBarBand* other = bands_->At(index);
      if (other == band) continue;
      const int32_t at = other->GetOrder();
      if (order < old && at >= order && at <= old - 1) other->SetOrder(at + 1);
      if (order > old && at > old && at <= order) other->SetOrder(at - 1);
    }
    band->SetOrder(order);
    band->SetRow(row);
    band->MoveTo(band->GetAreaInParent().x, (row - 1) * (rowHeight_ + 2));
  } else {
    band->SetRow(row);
  }
  Layout();
}

tReBarBand* tReBar::GetBandAt(int32_t order) {
  for (int32_t index = 1; bands_ && index <= bands_->Count(); ++index)
    if (bands_->At(index)->GetOrder() == order) return bands_->At(index);
  return nullptr;
}

tReBarBand* tReBar::GetBandById(int32_t identifier) {
  for (int32_t index = 1; bands_ && index <= bands_->Count(); ++index)
    if (bands_->At(index)->GetIdentifier() == identifier) return bands_->At(index);
  return nullptr;
}

tReBarBand* tReBar::BandAt(int32_t x, int32_t y) {
  for (int32_t index = 1; bands_ && index <= bands_->Count(); ++index) {
    tReBarBand* band = bands_->At(index);
    if (!band->IsVisible()) continue;
    const tRect area = band->GetAreaInParent();
    if (x >= area.x && x <= area.Right() && y >= area.y && y <= area.Bottom()) return band;
  }
  return nullptr;
}

int32_t tReBar::RowAt(int32_t, int32_t y) {
  return std::min(y / (rowHeight_ + 2) + 1, rowCount_);
}

int32_t tReBar::RowOfBand(tReBarBand* band) {
  return band->GetAreaInParent().y / (rowHeight_ + 2) + 1;
}

int32_t tReBar::BandsInRow(int32_t row) {
  int32_t count = 0;
  for (int32_t index = 1; bands_ && index <= bands_->Count(); ++index)
    if (tReBarBand* band = bands_->At(index); band->IsVisible() && RowOfBand(band) == row) ++count;
  return count;
}

tReBarBand* tReBar::LastBandInRow(int32_t row) {
  tReBarBand* last = nullptr;
  for (int32_t index = 1; bands_ && index <= bands_->Count(); ++index) {
    tReBarBand* band = bands_->At(index);
    if (!band->IsVisible() || RowOfBand(band) != row) continue;
    if (!last || band->GetAreaInParent().x > last->GetAreaInParent().x) last = band;
  }
  return last;
}

int32_t tReBar::GetHeight() {
  return rowCount_ * (rowHeight_ + 2) + GetWindowSize().height - GetLocalArea().height - 2;
}

void tReBar::UpdateHeight() {
  const int32_t height = GetHeight();
  const tRect area = GetAreaInParent();
  if (height == area.height) return;
  if (tWindow* parent = GetParent()) {
    tEvent told(WM_SIZE, 0, MAKELPARAM(area.width, height), parent);
    parent->ChildResized(this, &told);
  }
  SetArea({area.x, area.y, area.width, height});
}

// Rows fill left to right; a band starts a new row when it does not fit, or when it asks for a
// later row than the current one. A band's requested row only ever shrinks to where it landed.
void tReBar::Layout() {
  layingOut_ = true;
  const int32_t width = GetLocalArea().width;
  const int32_t before = rowCount_;
  int32_t row = 1;
  int32_t x = 0;
  for (int32_t order = 1; order <= GetBandCount(); ++order) {
    tReBarBand* band = GetBandAt(order);
    if (!band || !band->IsVisible()) continue;
    const int32_t bandWidth = band->GetWindowSize().width;
    if (BandsInRow(row) > 0 && (x + bandWidth > width || row < band->GetRow())) {
      ++row;
      x = 0;
    }
    const int32_t y = (row - 1) * (rowHeight_ + 2) + 2;
    if (const tRect area = band->GetAreaInParent(); area.x != x || area.y != y) band->MoveTo(x, y);
    band->SetRow(std::min(band->GetRow(), row));
    x += bandWidth;
  }
  rowCount_ = row;
  UpdateHeight();
  if (rowCount_ != before) Invalidate(true);
  layingOut_ = false;
}

tRect tReBar::GetLocalArea() {
  const tArea size = tWindow::GetSize();
  return {0, 2, size.width, size.height - 4};
}

bool tReBar::OnSize(tEvent*) {
  if (!layingOut_) Layout();
  return true;
}

bool tReBar::EraseBackground(tEvent*) {
  COLORREF first = 0;
  COLORREF second = 0;
  uint8_t direction = 0;
  GetBackgroundGradient(first, second, direction);
  if (first == static_cast<COLORREF>(-1)) return false;
  const int32_t width = tWindow::GetSize().width;
  tPainter* painter = GetPainter();
  for (int32_t row = 0, y = 0; row < rowCount_; ++row, y += rowHeight_ + 3)
    painter->GradientRect({0, y, width, rowHeight_ + 2}, first, second, direction != 0);
  ReleasePainter();
  return true;
}

bool tReBar::OnPaint(tEvent*) {
  const tArea size = tWindow::GetSize();
  const int32_t w = size.width;
  const int32_t h = size.height;
  tPainter* painter = GetPainter();
  auto* dark = new tPen(kDarkLine, PS_SOLID, 0);
  auto* white = new tPen(kWhite, PS_SOLID, 0);
  dark->AddRef();
  white->AddRef();
  auto line = [&](tPen* pen, int32_t y) {
    painter->SetPen(pen);
    painter->DrawLine({0, y}, {w, y});
  };
  line(dark, 0);
  line(white, 1);
  line(dark, h - 2);
  line(white, h - 1);
  for (int32_t row = 1; row < rowCount_; ++row) {
    line(dark, row * (rowHeight_ + 2));
    line(white, row * (rowHeight_ + 2) + 1);
  }
  painter->SetPen(nullptr);
  dark->Release();
  white->Release();
  ReleasePainter();
  return true;
}

tReBarBandChild::tReBarBandChild(tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, nullptr, kContainerStyle, {0, 0, 0, 0}, 0);
}
