#include "gui/header_list.h"

#include <algorithm>

#include "foundation/num_list.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/message.h"

// ---- tColumnHeader -------------------------------------------------------------------------

tColumnHeader::tColumnHeader(tWindow* parent, const tRect& area) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, WC_HEADERA, WS_CHILD | WS_VISIBLE | HDS_FULLDRAG, area, WS_EX_STATICEDGE);
}

void tColumnHeader::AddColumn(const tStr& title, int32_t width) {
  InsertColumn(title, width, GetColumnCount() + 1);
}

void tColumnHeader::InsertColumn(const tStr& title, int32_t width, int32_t index) {
  HDITEMA item{};
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  item.cxy = width;
  item.fmt = HDF_STRING;
  item.pszText = const_cast<char*>(title.Str());
  item.cchTextMax = title.Length();
  SendMessageA(GetHandle(), HDM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

int32_t tColumnHeader::GetColumnWidth(int32_t index) {
  HDITEMA item{};
  item.mask = HDI_WIDTH;
  if (!SendMessageA(GetHandle(), HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return 0;
  return item.cxy;
}

bool tColumnHeader::SetColumnWidth(int32_t width, int32_t index) {
  HDITEMA item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  return SendMessageA(GetHandle(), HDM_SETITEMA, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&item)) != 0;
}

int32_t tColumnHeader::GetColumnCount() {
  return static_cast<int32_t>(SendMessageA(GetHandle(), HDM_GETITEMCOUNT, 0, 0));
}

void tColumnHeader::FitInto(const tRect& area) {
  RECT room{area.x, area.y, area.Right(), area.Bottom()};
  WINDOWPOS place{};
  HDLAYOUT layout{&room, &place};
  SendMessageA(GetHandle(), HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  SetArea({place.x, place.y, place.cx - place.x + 1, place.cy - place.y + 3});
}

// ---- tHeaderList ---------------------------------------------------------------------------

tHeaderList::tHeaderList(const tRect& area, tWindow* parent, tListBox* list, tColumnHeader* header)
    : tWindow(parent), list_(list), header_(header) {
  tGUI::Get().CreateWindow(this, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, area, 0);
  if (list_) list_->SetParent(this);
  if (header_)
    header_->SetParent(this);
  else
    header_ = new tColumnHeader(this);
  const tRect local = GetLocalArea();
  header_->FitInto(local);
  const int32_t headerHeight = header_->GetWindowSize().height;
  // The list overlaps the header's last pixel row.
  if (list_)
    list_->SetArea({local.x, local.y + headerHeight - 1, local.width, local.height - headerHeight + 1});
  charWidthUnit_ = tGUI::Get().GetCharWidthUnit();
}

void tHeaderList::AddColumn(const tStr& title, int32_t widthInCharacters) {
  header_->AddColumn(title, widthInCharacters * charWidthUnit_);
}

// Every column but the last gets its right edge rounded to the nearest multiple of the unit
// (halves up); each edge gives a tab stop in whole characters.
void tHeaderList::SyncColumns(bool redraw) {
  if (!list_) return;
  const int32_t unit = charWidthUnit_ > 0 ? charWidthUnit_ : 1;
  tNumList stops(true);
  int32_t edge = 0;
  const int32_t count = header_->GetColumnCount();
  for (int32_t column = 0; column < count - 1; ++column) {
    const int32_t width = header_->GetColumnWidth(column);
    const int32_t rest = (edge + width) % unit;
    const int32_t adjustment = rest >= unit / 2 ? unit - rest : -rest;
    const int32_t next = edge + width + adjustment;
    header_->SetColumnWidth(next - edge, column);
    stops.Push((next + (unit >= 6 ? unit : 5)) / unit);
    edge = next;
  }
  list_->SetTabStops(stops);
  if (redraw) {
    list_->Invalidate(true);
    list_->Update();
  }
}

void tHeaderList::DrawDragLine(int32_t x) {
  if (!list_) return;
  const tRect area = list_->GetWindowArea();
  HDC dc = GetDC(nullptr);
  auto* painter = new tPainter(dc);
  painter->AddRef();
  auto* pen = new tPen(0xFFFFFF, PS_SOLID, 1);
  pen->AddRef();
  const int previousOp = painter->GetRasterOp();
  painter->SetPen(pen);
  painter->SetRasterOp(R2_XORPEN);
  painter->DrawLine({x, area.y}, {x, area.y + area.height - 1});
  painter->SetRasterOp(previousOp);
  painter->SetPen(nullptr);
  pen->Release();
  painter->Release();
  ::ReleaseDC(nullptr, dc);
}

void tHeaderList::Invalidate(bool erase) {
  tWindow::Invalidate(erase);
  header_->Invalidate(erase);
  if (list_) list_->Invalidate(erase);
}

void tHeaderList::InvalidateArea(const tRect& area, bool erase) {
  tWindow::InvalidateArea(area, erase);
  header_->InvalidateArea(area, erase);
  if (list_) list_->InvalidateArea(area, erase);
}

void tHeaderList::Update() {
  tWindow::Update();
  header_->Update();
  if (list_) list_->Update();
}

bool tHeaderList::OnSetFocus(tEvent*) {
  if (list_) list_->SetFocus();
  return false;
}

// The header list is one stop in its parent's Tab order.
bool tHeaderList::FocusNextChild(tWindow*) {
  if (GetParent()) GetParent()->FocusNextChild(this);
  return true;
}

bool tHeaderList::FocusPreviousChild(tWindow*) {
  if (GetParent()) GetParent()->FocusPreviousChild(this);
  return true;
}

void tHeaderList::LimitDraggedColumn() {
  const int32_t count = header_->GetColumnCount();
  if (draggedColumn_ >= count - 1) return;
  int32_t others = kMinColumnWidth;
  for (int32_t column = 0; column < count - 1; ++column)
    if (column != draggedColumn_) others += header_->GetColumnWidth(column);
  const int32_t width = header_->GetColumnWidth(draggedColumn_);
  const int32_t limited = std::max(kMinColumnWidth, std::min(width, GetSize().width - others));
  if (limited != width) header_->SetColumnWidth(limited, draggedColumn_);
}

bool tHeaderList::HandleEvent(tEvent* event) {
  if (event->message == WM_SHOWWINDOW && event->wParam != 0) {
    SyncColumns(false);
    const int32_t count = header_->GetColumnCount();
    if (count > 0) header_->SetColumnWidth(header_->GetWindowSize().width + 1, count - 1);
    return tWindow::HandleEvent(event);
  }
  if (event->message == kEndTrackMessage) {
    LimitDraggedColumn();
    SyncColumns(true);
    return true;
  }
  return tWindow::HandleEvent(event);
}

bool tHeaderList::OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) {
  const auto* notice = reinterpret_cast<const NMHEADERA*>(event->lParam);
  if (!notice || notice->hdr.hwndFrom != header_->GetHandle())
    return tWindow::OnNotify(sender, id, code, event);
  switch (static_cast<UINT>(code)) {
    case HDN_BEGINTRACKA: {
      tLocation mouse;
      tGUI::Get().GetCursorPosition(mouse, header_);
      draggedColumn_ = notice->iItem;
      draggedColumnLeft_ = 0;
      for (int32_t column = 0; column < draggedColumn_; ++column)
        draggedColumnLeft_ += header_->GetColumnWidth(column);
      dragOffset_ = draggedColumnLeft_ + header_->GetColumnWidth(draggedColumn_) - mouse.x;
      firstDrag_ = true;
      event->result = 0;  // the drag may go on
      return true;
    }
    case HDN_TRACKA: {
      tLocation mouse;
      tGUI::Get().GetCursorPosition(mouse, nullptr);
      const tRect area = GetArea();
      if (mouse.x >= area.x + area.width - kRightEdgeZone) {
        event->result = 1;
        return true;
      }
      if (firstDrag_)
        firstDrag_ = false;
      else
        DrawDragLine(dragLineX_);
      const int32_t listLeft = list_ ? list_->GetWindowArea().x : area.x;
      dragLineX_ = std::max(draggedColumnLeft_ + listLeft - 2, dragOffset_ + mouse.x);
      DrawDragLine(dragLineX_);
      event->result = 0;
      return true;
    }
    case HDN_ENDTRACKA:
      // The list's redraw that follows does not reach the screen overlay the line is drawn on, so
      // the line is drawn away here.
      if (!firstDrag_) DrawDragLine(dragLineX_);
      firstDrag_ = true;
      PostMessageA(GetHandle(), kEndTrackMessage, 0, 0);
      event->result = 1;
      return true;
    default:
      return tWindow::OnNotify(sender, id, code, event);
  }
}
