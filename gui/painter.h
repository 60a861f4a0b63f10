#pragma once
// The painter: the one drawing interface of windows, pages and metafiles. It keeps the selected
// pen, brush and font as a graphic state, makes and deletes their GDI handles on selection,
// keeps a stack of clip rectangles, and draws lines (wide styled ones as parallel strokes),
// shapes, paths, gradients, text, bitmaps and images in logical units of an anisotropic mapping.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "gui/geometry.h"
#include "gui/graphic_state.h"
#include "platform/win32/gdi.h"
#include "platform/win32/image_list.h"

class tBitMap;
class tBrush;
class tCanvas;
class tFont;
class tPen;
class tStr;

// A counted rectangle, an entry of the painter's clip stack.
class tRectX : public tClassX {
 public:
  tRectX() = default;
  explicit tRectX(const tRect& rect) : area(rect) {}
  tRect area;
};

// Owner: the canvas that made it (tCanvas::GetPainter / ReleasePainter), or the code drawing one
// owner-drawn item on a device context it was lent. Invariants: current_ names exactly the pen,
// brush and font selected into the device context (the defaults when nothing else was asked
// for), and only their handles exist among the objects the painter selected, besides the GDI
// pens and brushes the painter's own pens and brushes aside keep of the last ones deselected,
// for a drawing that goes back and forth between a few (a box's outline, fills and text rows);
// the clip stack
// holds the intersection of everything pushed, innermost last; clip flag bit 0 is set while a
// region of the stack is selected.
class tPainter : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030005;
  static constexpr int32_t kMaxTextInRect = 1500;  // bytes DrawTextInRect draws at most

  explicit tPainter(HDC dc);
  // On the canvas's device context (tCanvas::GetPainter makes painters this way).
  explicit tPainter(tCanvas* canvas);
  tPainter(const tPainter&) = delete;
  tPainter& operator=(const tPainter&) = delete;
  ~tPainter() override;
  int32_t ClassId() const override { return kClassId; }

  HDC GetDC() const { return dc_; }
  // How the diagram layers draw through this painter: 0 in full, -1 in outline (no selection
  // marks, no XOR feedback, labels clipped).
  void SetDrawMode(int32_t mode) { drawMode_ = mode; }
  int32_t GetDrawMode() const { return drawMode_; }
  // The canvas goes before the painter: the painter lets go of it without giving the context back.
  void ForgetCanvas() { canvas_ = nullptr; }
  tCanvas* GetCanvas() const { return canvas_; }
  tGState& GetState() { return current_; }
  tGState& GetSavedState() { return saved_; }

  // Anisotropic mapping, the default pen, fill brush and font, the canvas's own choices, no offset.
  void SelectDefaults();
  // Selects back what the device context held before the painter's defaults (the printer does
  // this around its page breaks).
  void SelectOriginalObjects();

  // Null selects the default. Selecting the current object costs nothing; otherwise the new
  // object's handle is made and selected and the old one's deleted. A pen or brush equal to the
  // selected one takes its GDI object over; the GDI objects of the last few deselected are kept
  // aside, so that one equal to them selected again makes none. The pen sets the text colour.
  void SetPen(tPen* pen);
  void SetBrush(tBrush* brush);
  void SetFont(tFont* font);
  void SelectStyle(const tGState& state);                // brush, pen, font
  void SetBackground(tBrush* brush);                     // null: the default background brush
  tBrush* GetBackground() const { return background_; }  // null before the first SetBackground
  void EraseRect(const tRect& rect);                     // the background brush, no outline

  void SetScale(int32_t viewportX, int32_t windowX, int32_t viewportY, int32_t windowY);
  void GetHorizontalScale(int32_t& viewportX, int32_t& windowX) const;
  void GetVerticalScale(int32_t& viewportY, int32_t& windowY) const;
  void SetOrigin(tLocation point);  // viewport origin
  tLocation GetOrigin() const;
  void SetBrushOrigin(tLocation point);
  int GetRasterOp() const;
  void SetRasterOp(int rop2);
  void ToDevice(tLocation* points, int32_t count) const;
  void ToLogical(tLocation* points, int32_t count) const;  // device units back to logical

  // Clipping in logical units.
  void PushClip(const tRect& rect);
  void PopClip();
  void SetClip(const tRect& rect);
  void DropClips();  // the region stays
  void ResetClip();
  void ApplyClip(const tRect& rect);
  void ExcludeRect(const tRect& rect);
  int32_t GetClipDepth() const { return clips_.Count(); }
  tRect GetInnermostClip();  // all zero on an empty stack

  void MoveTo(tLocation point);
  void LineTo(tLocation point);
  void DrawLine(tLocation from, tLocation to);
  void DrawPolyline(const tLocation* points, int32_t count);
  void DrawRectangle(const tRect& rect, bool filled);
  void DrawRoundRect(const tRect& rect, int32_t cornerWidth, int32_t cornerHeight, bool filled);
  void DrawEllipse(const tRect& rect, bool filled);
  void FillRect(const tRect& rect);
  bool BeginPath();
  bool EndPath();
  bool StrokeAndFillPath();
  bool GradientRect(const tRect& rect, COLORREF colour1, COLORREF colour2, bool horizontal);
  bool GradientTriangle(tLocation p1, tLocation p2, tLocation p3, COLORREF colour1, COLORREF colour2,
                        COLORREF colour3);

  // Text, drawn with a transparent background.
  void DrawText(const tStr& text, tLocation point, bool framed, const tRect* clip = nullptr);
  void DrawFormattedText(const tStr& text, const tRect& rect, int32_t tabWidth, UINT format, bool framed);
  void DrawTextInRect(const tStr& text, const tRect& rect, bool wordBreak);
  void DrawTabbedText(const tStr& text, tLocation point, const INT* tabStops, int32_t tabCount,
                      int32_t tabOrigin, bool framed);
  tArea GetTextSize(const tStr& text) const;
  tArea GetTabbedTextSize(const tStr& text, const INT* tabStops, int32_t tabCount) const;

  void DrawBitmap(const tBitMap* bitmap, tLocation point, DWORD rop);
  void DrawBitmapPart(const tBitMap* bitmap, const tRect& source, tLocation point, DWORD rop);
  void DrawTransparentBitmap(tLocation point, const tBitMap* bitmap, COLORREF transparentColour);
  void DrawMaskedImage(tLocation point, const tBitMap* bitmap, COLORREF transparentColour);
  void DrawImage(tLocation point, HIMAGELIST imageList, int32_t index);

 private:
  // The deselected pen's or brush's GDI object goes aside in place of the oldest kept there.
  void PutAside(tPen& pen);
  void PutAside(tBrush& brush);
  void DropAside();
  // Draws one wide dashed or dotted horizontal or vertical line as parallel one-pixel strokes.
  void DrawWideStraightLine(tLocation start, tLocation end, int32_t thicknessX, int32_t thicknessY);

  tCollectOf<tRectX> clips_;
  tCanvas* canvas_ = nullptr;  // counted; null on a bare device context
  tGState current_;
  tGState saved_;
  tBrush* background_ = nullptr;  // counted
  // The painter's own pens and brushes (counted, never selected, never shared) that keep the
  // GDI objects of those deselected last; the next slot to take one.
  static constexpr int32_t kAside = 4;
  tPen* pensAside_[kAside] = {};
  tBrush* brushesAside_[kAside] = {};
  int32_t nextPenAside_ = 0;
  int32_t nextBrushAside_ = 0;
  uint16_t flags_ = 0;  // bit 0: a clip region of the stack is selected
  int32_t drawMode_ = 0;
  HDC dc_ = nullptr;
  HGDIOBJ originalPen_ = nullptr;  // what the device context held before the defaults
  HGDIOBJ originalBrush_ = nullptr;
  HGDIOBJ originalFont_ = nullptr;
};
