#pragma once
// The root of the window classes: tCanvas (anything drawn on), tWindow (one window of the
// window system with its children, colours, font and scroll bars; every message reaches it as
// a call of one virtual handler) and tWindowIter over a window's children.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "platform/win32/gdi.h"
#include "platform/win32/window.h"

class tBrush;
class tFont;
class tKeyStroke;
class tMouseCursor;
class tPainter;
class tPen;
class tScrollBar;
struct tEvent;

// Anything that can be drawn on: windows, bitmaps, printers, metafiles. It hands out one painter
// on its device context, made on first use and shared by its users. Invariant: painter_ is set
// exactly while painterUsers_ is above 0 (the painter holds the canvas, the canvas the painter).
class tCanvas : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030023;
  ~tCanvas() override;
  int32_t ClassId() const override { return kClassId; }

  virtual tRect GetArea() = 0;
  virtual tRect GetLocalArea();  // (0, 0) and the area's size
  virtual tArea GetSize();
  virtual tArea GetPhysicalSize() = 0;  // millimetres
  virtual tFont* GetCanvasFont() { return nullptr; }
  // The pen and fill brush a new painter selects on the surface; null: the painter's defaults.
  virtual tPen* GetDefaultPen() { return nullptr; }
  virtual tBrush* GetDefaultBrush() { return nullptr; }
  virtual tBrush* GetBackgroundBrush() { return nullptr; }
  virtual HDC AcquireDC() = 0;
  virtual void ReleaseDC() = 0;

  // The canvas's painter, made on first use; every GetPainter wants one ReleasePainter, and the
  // last gives the painter (and with it the device context) back.
  tPainter* GetPainter();
  void ReleasePainter();

  // Pixels per metre across and down: the surface's size in pixels over its physical size.
  tArea GetPixelsPerMeter();
  // Measured with the canvas font, else with the system font: the average and the widest
  // character's width with the font's height, and the size of a text.
  tArea GetCharSize();
  tArea GetMaxCharSize();
  tArea GetTextExtent(const tStr& text);

 protected:
  // The size in pixels that the physical size measures (for a window: its screen's).
  virtual tArea GetPixelSize() { return GetSize(); }

 private:
  tPainter* painter_ = nullptr;  // counted
  uint16_t painterUsers_ = 0;
};

// One window of the window system. Owner: its holders (the parent's child list, the GUI's
// window list for controls and dialogs, and whoever else counts it). The object exists before
// its window: the derived constructor creates the window through the GUI object.
// Invariants: handle_ is 0 before creation and after destruction; once dead (closed or
// destroyed) the object has no window and never gets a message again, but stays a valid object
// until its last holder lets go.
class tWindow : public tCanvas {
 public:
  static constexpr int32_t kClassId = 1030003;
  static constexpr uint16_t kOwnedDC = 0x8000;  // the held DC came from GetDC

  explicit tWindow(tWindow* parent);
  // Also creates an own-class child window (visible, clipping, a tab stop).
  tWindow(const tRect& area, tWindow* parent);
  ~tWindow() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tCanvas
  tRect GetArea() override;
  tArea GetPhysicalSize() override;
  tArea GetPixelSize() override;
  HDC AcquireDC() override;
  void ReleaseDC() override;
  tBrush* GetBackgroundBrush() override { return background_; }

  virtual void SetText(const tStr& text);
  virtual void Show();
  virtual void Hide();
  virtual bool IsHidden();
  virtual void ShowOwnedPopups();
  virtual void HideOwnedPopups();
  virtual void MoveTo(int32_t x, int32_t y);
  virtual void SetArea(const tRect& area);
  virtual void Invalidate(bool erase);
  virtual void InvalidateArea(const tRect& area, bool erase);
  virtual void Update();
  virtual bool HasUpdateArea();
  virtual tRect GetUpdateArea();
  virtual bool OnMouseWheel(tEvent*) { return false; }
  virtual void SetFocus();
  virtual bool HasFocus();
  virtual bool TakeFocus(bool forward);
  virtual bool FocusNextChild(tWindow* child);
  virtual bool FocusPreviousChild(tWindow* child);
  // A child changed its size; the event carries what the child tells (a rebar: its width and new
  // height in lParam). The answer is the parent's.
  virtual bool ChildResized(tWindow*, tEvent*) { return false; }
  virtual uint16_t GetHelpContext();
  virtual void SetBackgroundColor(COLORREF colour);
  virtual void SetTextColor(COLORREF colour) { textColor_ = colour; }
  virtual COLORREF GetTextColor() { return textColor_; }
  virtual void SetFont(tFont* font);
  virtual tFont* GetFont() { return font_; }
  virtual void SetGroup(tWindow* group);
  virtual tWindow* GetGroup() { return group_; }
  virtual tMouseCursor* GetCursor() { return nullptr; }
  virtual bool HandleEvent(tEvent* event);
  virtual void DefaultHandler(tEvent* event);
  virtual bool OnClose(tEvent* event);
  virtual bool CanClose(tEvent* event);
  virtual bool OnSize(tEvent* event);
  virtual bool OnMove(tEvent*) { return false; }
  virtual bool OnParentResized(tEvent*) { return false; }
  virtual bool OnSetFocus(tEvent*) { return false; }
  virtual bool OnKillFocus(tEvent*) { return false; }
  virtual bool OnChildSetFocus(tWindow* child, tEvent* event);
  virtual bool OnChildKillFocus(tWindow* child, tEvent* event);
  virtual bool EraseBackground(tEvent* event);
  virtual bool OnPaint(tEvent*) { return false; }
  virtual bool OnMeasureItem(tEvent*) { return false; }
  virtual bool OnDrawItem(tEvent*) { return false; }
  virtual bool OnMouseMove(tEvent*) { return false; }
  virtual bool OnMouseDrag(tEvent*) { return false; }
  virtual bool OnMouseUp(tEvent*) { return false; }
  virtual bool OnMouseDown(tEvent*) { return false; }
  virtual bool OnDoubleClick(tEvent* event);
  virtual bool OnMouseLeave(tEvent*) { return false; }
  virtual bool OnMouseHover(tEvent*) { return false; }
  virtual bool OnKeyDown(const tKeyStroke& key, tEvent* event);
  virtual bool OnKeyUp(const tKeyStroke& key, tEvent* event);
  virtual bool TabToNext();
  virtual bool TabToPrevious();
  virtual bool HandleMnemonic(const tKeyStroke& key, tEvent* event);
  virtual bool OnScroll(tEvent*) { return false; }
  virtual bool OnNotify(tWindow*, UINT_PTR, int32_t, tEvent*) { return false; }
  virtual bool OnCustomDraw(tWindow*, tEvent*) { return false; }
  virtual void RemoveChild(tWindow* child);

  void AddChild(tWindow* child);
  void InsertChildAfter(tWindow* child, tWindow* other);
  int16_t GetChildCount() const;
  tWindow* GetChild(int32_t position);  // from 1
  tWindow* GetPreviousChild(tWindow* child);
  bool SetParent(tWindow* parent);
  tWindow* GetParent() const { return parent_; }
  bool IsChildWindow(tWindow* other);
  bool IsTopLevel();
  bool SendClose();
  static bool CloseHandler(tWindow* target, tWindow* sender, int32_t value);
  // The modeless Find and Replace dialogs over one find-and-replace record of the program
  // (one such dialog at a time), owned by the window; texts cut to 120 bytes on a character
  // boundary. The dialog window, null when it could not be opened.
  static HWND ShowFindDialog(tWindow* window, const tStr& searchText, bool offerDirection, bool down,
                             bool matchCase, bool wholeWord);
  static HWND ShowReplaceDialog(tWindow* window, const tStr& searchText, const tStr& replaceText,
                                bool matchCase, bool wholeWord);
  tRect GetWindowArea();
  tRect GetAreaInParent();
  tArea GetWindowSize();
  void SetSize(int32_t width, int32_t height);
  void CenterOnScreen();
  void CenterInParent();
  tRect GetNormalArea();
  void SetNormalArea(const tRect& area);
  tArea WindowSizeForClient(const tArea& client);
  tString GetText();
  void ReadText(tString& text);  // the window text into the given string
  int32_t GetTextLength();
  bool IsMnemonicKey(const tEvent* event);
  void Enable(bool enable);
  bool IsEnabled();
  void BringToTop();
  void SetCapture(bool capture, bool keyboardLock);
  void TrackMouse(bool cancel, DWORD hoverTime);
  void ScrollContent(int32_t dx, int32_t dy);
  void ScrollArea(int32_t dx, int32_t dy, const tRect& clip);
  // The window's own bar, made on first demand (the window's child; it goes with the window).
  tScrollBar* CreateScrollBar(bool vertical);
  tScrollBar* GetScrollBar(bool vertical) const { return vertical ? vertical_ : horizontal_; }
  void ForgetScrollBar(bool vertical) { (vertical ? vertical_ : horizontal_) = nullptr; }
  void SetBackgroundGradient(COLORREF first, COLORREF second, uint8_t direction);
  void GetBackgroundGradient(COLORREF& first, COLORREF& second, uint8_t& direction) const;
  void SetButtonStyle(DWORD style);

  HWND GetHandle() const { return handle_; }
  void SetHandle(HWND handle) { handle_ = handle; }
  // The window is gone: the object keeps no handle and is dead from now on.
  void ForgetWindow();
  bool IsDead() const { return dead_; }
  WNDPROC GetPreviousProc() const { return previousProc_; }
  void SetPreviousProc(WNDPROC procedure) { previousProc_ = procedure; }
  // Destroys the window and the object's links at once; the object itself goes with its last
  // reference, so holders never keep a dangling pointer.
  void Kill();
  // Brackets the handling of one message (the GUI object's window procedure): a window killed
  // by its own handler is freed only after the handler returned.
  void EnterDispatch() { ++dispatchDepth_; }
  void LeaveDispatch();

 protected:
  bool IsCleanedUp() const { return cleanedUp_; }
  // Lends a device context to the window while a paint, erase or draw message is handled.
  void LendDC(HDC dc);
  void EndLend();

 private:
  friend class tWindowIter;
  tCollect* children_ = nullptr;  // creation order, the Tab order
  uint16_t flags_ = 0;
  tBrush* background_ = nullptr;
  COLORREF textColor_ = static_cast<COLORREF>(-1);
  COLORREF gradientFirst_ = static_cast<COLORREF>(-1);
  COLORREF gradientSecond_ = static_cast<COLORREF>(-1);
  uint8_t gradientDirection_ = 0;
  tFont* font_ = nullptr;
  tWindow* group_ = nullptr;
  bool sizedOnce_ = false;
  tWindow* parent_ = nullptr;
  tScrollBar* vertical_ = nullptr;
  tScrollBar* horizontal_ = nullptr;
  HWND handle_ = nullptr;
  WNDPROC previousProc_ = nullptr;
  HDC dc_ = nullptr;
  bool dead_ = false;
  bool cleanedUp_ = false;
  int32_t dispatchDepth_ = 0;
  bool releaseAfterDispatch_ = false;  // Kill's own reference, given back when the handler returns
};

// Iterates a window's children in order; holds the child list counted.
class tWindowIter {
 public:
  explicit tWindowIter(tWindow* window);
  explicit tWindowIter(tCollect* windows);  // a list of windows of its own (a group's members)
  tWindowIter(const tWindowIter&) = delete;
  tWindowIter& operator=(const tWindowIter&) = delete;
  ~tWindowIter();
  tWindow* Next();

 private:
  tCollect* children_ = nullptr;
  int32_t position_ = 0;
};

// The class name of the window is exactly "Static" (at most 6 characters read).
bool is_static_control(HWND window);

// A top-level window's area moved and shrunk into the screen's work area; an empty area as it is.
tRect fit_to_work_area(const tRect& area);
