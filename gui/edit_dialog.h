#pragma once
// The edit and palette dialogs of the dialog kit: tEditDialog (a text edited with OK and Cancel,
// run by edit_text_dialog) and tSelectColorDialog (a colour picked from a palette of cells, run
// by pick_palette_color).

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tEdit;
class tPainter;
class tPushButton;

// Owner: its maker. The text is the caller's, written back on acceptance unless read-only.
class tEditDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 1080002;
  // The area in dialog units; with fixed default OK stays the default button.
  tEditDialog(const tRect& area, tWindow* parent, bool fixedDefault);
  int32_t ClassId() const override { return kClassId; }
  void OnAccept() override;
  void Attach(tEdit* edit, tString* text, bool readOnly);
  tEdit* GetEdit() const { return edit_; }
  tPushButton* GetOkButton() const { return ok_; }
  bool OnOk(tClassX*, int32_t);
  bool OnCancelButton(tClassX*, int32_t);

 private:
  uint8_t readOnly_ = 0;
  tString* text_ = nullptr;    // the caller's
  tEdit* edit_ = nullptr;      // not counted: a child
  tPushButton* ok_ = nullptr;  // not counted: a child
  tPushButton* cancel_ = nullptr;
  int32_t fixedDefault_ = 0;
};

// True when accepted; the text is changed only then, and never when read-only.
bool edit_text_dialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tString& text,
                      bool readOnly, int32_t limit, uint16_t helpContext);

// Owner: its maker. Cells are 16 x 16 pixels on a 22-pixel grid of 6 columns; the extra cell
// (4096) stands for the current colour when the palette lacks it.
class tSelectColorDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 1080006;
  static constexpr int32_t kExtraCell = 4096;
  tSelectColorDialog(tWindow* parent, int32_t x, int32_t y, const COLORREF* palette, int32_t size,
                     COLORREF current, const tStr& title, const tStr& buttonCaption);
  int32_t ClassId() const override { return kClassId; }
  // Painting and the mouse, in the dialog's local pixels; the dialog's cell pane (an own-class
  // child covering the client area, since a dialog window paints through its class) calls them.
  bool OnPaint(tEvent* event) override;
  bool OnMouseMove(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  void PaintCells(tPainter* painter);
  bool OnButton(tClassX*, int32_t);
  tWindow* GetPane() const { return pane_; }

  // The cell under a point of the local area, -1 when none.
  int32_t CellAt(int32_t x, int32_t y) const;
  tRect CellArea(int32_t cell) const;
  int32_t GetRows() const { return rows_; }
  int32_t GetHotCell() const { return hot_; }
  int32_t GetChosenCell() const { return chosen_; }
  int32_t GetCurrentIndex() const { return currentIndex_; }
  int32_t GetButtonResult() const { return buttonResult_; }
  COLORREF GetCurrent() const { return current_; }
  COLORREF ColourOf(int32_t cell) const;

 private:
  const COLORREF* palette_;  // the caller's
  int32_t size_;
  int32_t rows_;
  int32_t hot_ = -1;
  tPushButton* button_ = nullptr;  // not counted: a child
  tWindow* pane_ = nullptr;        // not counted: a child
  int32_t buttonResult_ = -1;
  COLORREF current_;
  int32_t currentIndex_ = -1;
  int32_t chosen_ = -1;
};

// The chosen colour, -2 when the button was pressed, -1 when closed or nothing was chosen.
int32_t pick_palette_color(tWindow* parent, int32_t x, int32_t y, const COLORREF* palette, int32_t size,
                           COLORREF current, const tStr& title, const tStr& buttonCaption);
