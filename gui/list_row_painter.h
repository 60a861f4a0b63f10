#pragma once
// The frame of one owner-drawn list row: the row's background in the selection's colour or the
// window's, the default GUI font and the matching text colour on the item's device context, all
// put back when the painter goes. The lists draw their texts through it.

#include <cstdint>

#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"

class tEvent;
class tListBox;

// The item a draw event asks for; null when the event names no row.
const DRAWITEMSTRUCT* drawn_list_item(tEvent* event);

// Lives for one row's drawing, on the stack of the list's OnDrawItem.
class tListRowPainter {
 public:
  explicit tListRowPainter(const DRAWITEMSTRUCT& item);
  ~tListRowPainter();
  tListRowPainter(const tListRowPainter&) = delete;
  tListRowPainter& operator=(const tListRowPainter&) = delete;

  HDC Dc() const { return item_.hDC; }
  const RECT& Area() const { return item_.rcItem; }
  bool Selected() const { return (item_.itemState & ODS_SELECTED) != 0; }
  // The 1-based position of the row in its list.
  int32_t Row() const { return static_cast<int32_t>(item_.itemID) + 1; }
  // Where the texts start, a little in from the row's left edge.
  int32_t Left() const { return item_.rcItem.left + 2; }
  // The top of a text of the height centred in the row.
  int32_t TextTop(int32_t height) const;
  void SetTextColor(COLORREF color) const;
  void Text(int32_t x, int32_t y, const char* text, int32_t length) const;
  // What OnDrawItem answers: true unless the system still draws the focus frame.
  bool Answer() const { return (item_.itemState & ODS_FOCUS) == 0; }

 private:
  const DRAWITEMSTRUCT& item_;
  HBRUSH brush_;
  HPEN pen_;
  HGDIOBJ oldBrush_, oldPen_, oldFont_;
};

// A row of `count` tab-separated fields and a last one after them: each field cut to its column,
// which ends at the list's tab stop or, without one, at the sum of the first widths
// (`columns`, in average character widths); the last field fills the rest of the row, in
// `lastColor` when given and the row is not selected.
void draw_columned_row(tListBox& list, const tListRowPainter& painter, const int32_t* columns, int32_t count,
                       const COLORREF* lastColor);
