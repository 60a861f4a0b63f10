#include "gui/edit_dialog.h"

#include <algorithm>

#include "gui/brush.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/event.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "platform/win32/window.h"

// ---- tEditDialog

tEditDialog::tEditDialog(const tRect& area, tWindow* parent, bool fixedDefault)
    : tDialog(area, parent), fixedDefault_(fixedDefault ? 1 : 0) {
  ok_ = new tPushButton(DialogUnitsToArea(area.width / 2 - 52, area.height - 21, 50, 14), this);
  ok_->SetText("OK");
  ok_->SetHandler(this, make_handler(&tEditDialog::OnOk), 0);
  cancel_ = new tPushButton(DialogUnitsToArea(area.width / 2 + 2, area.height - 21, 50, 14), this);
  cancel_->SetText("Cancel");
  cancel_->SetHandler(this, make_handler(&tEditDialog::OnCancelButton), 0);
  if (fixedDefault) ok_->SetDefault(true);
}

void tEditDialog::Attach(tEdit* edit, tString* text, bool readOnly) {
  edit_ = edit;
  text_ = text;
  readOnly_ = readOnly ? 1 : 0;
}

bool tEditDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tEditDialog::OnCancelButton(tClassX*, int32_t) {
  SendClose();
  return true;
}

void tEditDialog::OnAccept() {
  if (edit_ && text_ && !readOnly_) *text_ = edit_->GetText();
}

bool edit_text_dialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tString& text,
                      bool readOnly, int32_t limit, uint16_t helpContext) {
  const int32_t editWidth = width * 4 + 4;
  const tRect area{0, 0, editWidth > 104 ? width * 4 + 18 : 118, lines * 8 + 44};
  tRef<tEditDialog> dialog(new tEditDialog(area, parent, false));
  dialog->SetText(title);
  if (helpContext != 0) dialog->SetHelpTopic(helpContext);
  const tRect editArea = dialog->DialogUnitsToArea(7, 7, editWidth, lines * 8 + 5);
  tEdit* edit = nullptr;
  if (lines < 2) {
    edit = new tEditLine(editArea, dialog.Get());
  } else {
    edit = new tEditBox(editArea, dialog.Get(), false, false);
    SetWindowLongPtrA(edit->GetHandle(), GWL_STYLE,
                      GetWindowLongPtrA(edit->GetHandle(), GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
  }
  if (readOnly) edit->SetReadOnly(true);
  if (limit > 0) edit->SetLimit(limit);
  edit->SetText(text);
  dialog->Attach(edit, &text, readOnly);
  dialog->CenterInParent();
  edit->SetFocus();
  return dialog->Execute(true) == 1;
}

// ---- tSelectColorDialog

namespace {

constexpr int32_t kGrid = 22;
constexpr int32_t kCell = 16;
constexpr int32_t kFirst = 12;
constexpr int32_t kColumns = 6;

// The palette's cells as an own-class child over the dialog's client area.
class tPalettePane : public tWindow {
 public:
  tPalettePane(const tRect& area, tSelectColorDialog* dialog) : tWindow(area, dialog), dialog_(dialog) {}
  bool OnPaint(tEvent*) override {
    dialog_->PaintCells(GetPainter());
    ReleasePainter();
    return true;
  }
  bool OnMouseMove(tEvent* event) override { return dialog_->OnMouseMove(event); }
  bool OnMouseDrag(tEvent* event) override { return dialog_->OnMouseMove(event); }
  bool OnMouseUp(tEvent* event) override { return dialog_->OnMouseUp(event); }
  bool TakeFocus(bool) override { return false; }

 private:
  tSelectColorDialog* dialog_;  // not counted: the parent
};

}  // namespace

tSelectColorDialog::tSelectColorDialog(tWindow* parent, int32_t x, int32_t y, const COLORREF* palette,
                                       int32_t size, COLORREF current, const tStr& title,
                                       const tStr& buttonCaption)
    : tDialog(tRect{0, 0, 50, 50}, parent),
      palette_(palette),
      size_(std::max(size, 0)),
      rows_((std::max(size, 0) + kColumns - 1) / kColumns),
      current_(current) {
  SetText(title);
  for (int32_t index = 0; index < size_; ++index)
    if (palette_[index] == current) {
      currentIndex_ = index;
      break;
    }
  int32_t height = rows_ * kGrid + 18;
  if (!buttonCaption.IsEmpty()) height += 22;
  pane_ = new tPalettePane(tRect{0, 0, 150, height}, this);
  pane_->SetBackgroundColor(0xFFFFFF);
  if (!buttonCaption.IsEmpty()) {
    button_ = new tPushButton(tRect{kFirst, rows_ * kGrid + 12, 104, 16}, this);
    button_->SetText(buttonCaption);
    button_->SetHandler(this, make_handler(&tSelectColorDialog::OnButton), 0);
  }
  const tArea frame = GetWindowSize();
  const tRect local = GetLocalArea();
  SetSize(150 + frame.width - local.width, height + frame.height - local.height);
  SetBackgroundColor(0xFFFFFF);
  if (x == -1 && y == -1) {
    if (parent)
      CenterInParent();
    else
      CenterOnScreen();
  } else if (parent) {
    // Held 2 pixels inside the parent's local area.
    const tRect bounds = parent->GetWindowArea();
    const tArea outer = GetWindowSize();
    int32_t left = x;
    int32_t top = y;
    const tRect inner = parent->GetLocalArea();
    if (left + outer.width > bounds.x + inner.width - 2) left = bounds.x + inner.width - 2 - outer.width;
    if (top + outer.height > bounds.y + inner.height - 2) top = bounds.y + inner.height - 2 - outer.height;
    MoveTo(left, top);
  }
  SetResult(0);
}

COLORREF tSelectColorDialog::ColourOf(int32_t cell) const {
  if (cell == kExtraCell) return current_;
  return cell >= 0 && cell < size_ ? palette_[cell] : static_cast<COLORREF>(-1);
}

tRect tSelectColorDialog::CellArea(int32_t cell) const {
  if (cell == kExtraCell) return tRect{122, rows_ * kGrid + 12, kCell, kCell};
  return tRect{kFirst + kGrid * (cell % kColumns), kFirst + kGrid * (cell / kColumns), kCell, kCell};
}

int32_t tSelectColorDialog::CellAt(int32_t x, int32_t y) const {
  const int32_t row = (y - 9) / kGrid;
  const int32_t column = (x - 9) / kGrid;
  if (x < 9 || y < 9 || column >= kColumns) return -1;
  if (row == rows_ && column == 5 && currentIndex_ < 0) return kExtraCell;
  const int32_t index = row * kColumns + column;
  return row < rows_ && index < size_ ? index : -1;
}

bool tSelectColorDialog::OnPaint(tEvent*) {
  PaintCells(GetPainter());
  ReleasePainter();
  return true;
}

void tSelectColorDialog::PaintCells(tPainter* painter) {
  tRef<tPen> black(new tPen(0x000000, PS_SOLID, 1));
  tRef<tPen> grey(new tPen(0x808080, PS_SOLID, 1));
  auto cell_paint = [&](int32_t cell) {
    const tRect area = CellArea(cell);
    const bool hot = cell == hot_;
    const bool isCurrent = cell == (currentIndex_ >= 0 ? currentIndex_ : kExtraCell);
    if (hot || isCurrent) {
      tRef<tBrush> mark(new tBrush(hot && isCurrent ? 0xB59285 : hot ? 0xD2BDB6 : 0xD8D5D4, tBrush::kSolid));
      painter->SetPen(black.Get());
      painter->SetBrush(mark.Get());
      painter->DrawRectangle(tRect{area.x - 3, area.y - 3, area.width + 6, area.height + 6}, true);
    }
    tRef<tBrush> fill(new tBrush(ColourOf(cell), tBrush::kSolid));
    painter->SetPen(grey.Get());
    painter->SetBrush(fill.Get());
    painter->DrawRectangle(area, true);
  };
  for (int32_t cell = 0; cell < size_; ++cell) cell_paint(cell);
  if (currentIndex_ < 0) cell_paint(kExtraCell);
  painter->SetPen(nullptr);
  painter->SetBrush(nullptr);
}

bool tSelectColorDialog::OnMouseMove(tEvent* event) {
  const tLocation point = event->GetPoint();
  const tRect local = GetLocalArea();
  auto repaint = [&](int32_t cell) {
    const tRect area = CellArea(cell);
    pane_->InvalidateArea(tRect{area.x - 4, area.y - 4, area.width + 7, area.height + 7}, true);
  };
  const bool inside =
      point.x >= 12 && point.y >= 12 && point.x < local.width - 12 && point.y < local.height - 12;
  if (!inside) {
    if (hot_ >= 0) repaint(hot_);
    hot_ = -1;
    return true;
  }
  const int32_t cell = CellAt(point.x, point.y);
  if (cell >= 0 && cell != hot_) {
    if (hot_ >= 0) repaint(hot_);
    repaint(cell);
    hot_ = cell;
  }
  return true;
}

bool tSelectColorDialog::OnMouseUp(tEvent* event) {
  const tLocation point = event->GetPoint();
  const int32_t cell = CellAt(point.x, point.y);
  if (cell < 0) return true;
  chosen_ = cell;
  SetResult(1);
  Accept();
  return true;
}

bool tSelectColorDialog::OnButton(tClassX*, int32_t) {
  buttonResult_ = -2;
  SetResult(1);
  Accept();
  return true;
}

int32_t pick_palette_color(tWindow* parent, int32_t x, int32_t y, const COLORREF* palette, int32_t size,
                           COLORREF current, const tStr& title, const tStr& buttonCaption) {
  tRef<tSelectColorDialog> dialog(
      new tSelectColorDialog(parent, x, y, palette, size, current, title, buttonCaption));
  if (dialog->Execute(true) != 1) return -1;
  if (dialog->GetButtonResult() == -2) return -2;
  const int32_t cell = dialog->GetChosenCell();
  if (cell == tSelectColorDialog::kExtraCell) return static_cast<int32_t>(current);
  return cell >= 0 ? static_cast<int32_t>(dialog->ColourOf(cell)) : -1;
}
