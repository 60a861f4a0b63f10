#pragma once
// Toolbars of the GUI library: tToolBar over the system toolbar control, its buttons
// tIconButton (no window of their own, each bound to a handler), and the search that finds the
// toolbar a tooltip belongs to.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/button.h"
#include "gui/handler.h"
#include "gui/window.h"
#include "platform/win32/common_controls.h"

class tBitMap;
class tToolBar;

// One button of a toolbar. Owner: the toolbar's button collection (and the toolbar's child list,
// as every window object whose parent it is). It has no window: the control draws it, and the
// object answers for it (handler, tooltip text, check and enable state through the control).
// Invariant: commandNumber_ and toolbar_ are set together when the button is placed; before
// that the state operations do nothing.
class tIconButton : public tButton {
 public:
  static constexpr int32_t kClassId = 1030030;

  tIconButton(int32_t imageIndex, tToolBar* toolbar, int32_t checkStyle);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The caption shown on the button (kept, not sent to a window).
  void SetText(const tStr& text) override { caption_ = text; }
  const tString& GetCaption() const { return caption_; }

  void SetCheck(bool check) override;
  bool GetCheck() override;
  virtual void Enable(bool enable);
  virtual bool IsEnabled();

  void SetToolTipText(const tStr& text) { toolTip_ = text; }
  const tString& GetToolTipText() const { return toolTip_; }
  int32_t GetImageIndex() const { return imageIndex_; }
  int32_t GetCheckStyle() const { return checkStyle_; }
  int32_t GetCommandNumber() const { return commandNumber_; }
  tToolBar* GetToolBar() const { return toolbar_; }
  void Place(tToolBar* toolbar, int32_t commandNumber) {
    toolbar_ = toolbar;
    commandNumber_ = commandNumber;
  }

 private:
  int32_t imageIndex_;
  tString toolTip_;
  tString caption_;
  int32_t checkStyle_;
  int32_t commandNumber_ = 0;
  tToolBar* toolbar_ = nullptr;  // not counted: the toolbar holds the button
};

using pIconButton_tCollect = tCollectOf<tIconButton>;

// A tool strip. Owner: its parent (child list) and whoever counts it. Invariants: every button
// of the collection is placed on this toolbar with a command number of its own; the image
// lists flagged as its own were made here and are destroyed with the toolbar.
class tToolBar : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030037;
  static constexpr COLORREF kDefaultMask = 0xC0C0C0;
  static constexpr int32_t kFirstCommand = 100;

  tToolBar(const tRect& area, tWindow* parent, int32_t bitmapWidth, int32_t bitmapHeight, bool noDivider,
           bool frame, bool parentAligned, bool autoSizeButtons, bool adjustable);
  ~tToolBar() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;

  void SetPadding(int32_t x, int32_t y);
  // The colour that is transparent in the bitmaps; taken only before the first image is added
  // (false afterwards: the images already in the lists keep their mask).
  bool SetMaskColor(COLORREF colour);
  COLORREF GetMaskColor() const { return maskColour_; }
  void AddImage(tBitMap* bitmap);
  void AddHotImage(tBitMap* bitmap);
  void AddDisabledImage(tBitMap* bitmap);

  tIconButton* AddButton(int32_t imageIndex, tHandler handler, tClassX* target, int32_t value,
                         const tStr& toolTip, int32_t checkStyle, const tStr& caption);
  tIconButton* InsertButton(int32_t position, int32_t imageIndex, tHandler handler, tClassX* target,
                            int32_t value, const tStr& toolTip, int32_t checkStyle, const tStr& caption);
  // position: 1-based among buttons and separators, 0 appends.
  void PlaceButton(tIconButton* button, int32_t position);
  void AddSeparator();
  void InsertSeparator(int32_t position);
  int32_t GetButtonCount();
  void RemoveAll();
  bool GetButtonRect(int32_t index, tRect& rect);
  tIconButton* FindButton(int32_t commandNumber);
  tIconButton* FindButtonFor(tHandler handler, int32_t value);

  virtual void CheckButton(bool check, int32_t commandNumber);
  virtual bool IsButtonChecked(int32_t commandNumber);
  virtual void CheckButtonFor(bool check, tHandler handler, int32_t value);
  virtual bool IsButtonCheckedFor(tHandler handler, int32_t value);
  virtual void EnableButton(bool enable, int32_t commandNumber);
  virtual bool IsButtonEnabled(int32_t commandNumber);
  virtual void EnableButtonFor(bool enable, tHandler handler, int32_t value);
  virtual bool IsButtonEnabledFor(tHandler handler, int32_t value);

  // Answers the tooltip's text request for one of the buttons.
  void GetToolTipText(NMTTDISPINFOA* request);
  void EnableToolTips(bool on);
  HWND GetToolTipWindow();

  void SetFitWidth(bool on) { fitWidth_ = on; }
  // Keeps the window as wide as its buttons (with the fit-width flag) and tells the parent.
  bool FitWidth();
  int32_t GetFrameHeight() const { return frameHeight_; }
  pIconButton_tCollect* GetButtons() const { return buttons_; }

  // The command number the next button placed on any toolbar gets.
  static int32_t PeekNextCommand();

 private:
  HIMAGELIST EnsureList(HIMAGELIST& list, bool& own, UINT message);
  void AddTo(HIMAGELIST& list, bool& own, UINT message, tBitMap* bitmap);

  pIconButton_tCollect* buttons_ = nullptr;  // counted
  HIMAGELIST normal_ = nullptr;
  HIMAGELIST disabled_ = nullptr;
  HIMAGELIST hot_ = nullptr;
  bool ownNormal_ = false;
  bool ownHot_ = false;
  bool ownDisabled_ = false;
  bool autoSize_ = false;
  bool fitWidth_ = false;
  int32_t bitmapWidth_ = 0;
  int32_t bitmapHeight_ = 0;
  COLORREF maskColour_ = kDefaultMask;
  int32_t frameHeight_ = 0;
};

// The toolbar among the window's descendants (depth first) whose tooltip window is the given one.
tToolBar* find_toolbar_of_tooltip(tWindow* window, HWND toolTip);
