#pragma once
// tView: a framed window (top-level, pop-up or MDI child) with an icon, a help topic and
// activation handling: it gives the focus back to the control that had it and keeps the
// default-button mark across deactivation.

#include "gui/window.h"

class tIcon;

class tView : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030006;
  // Style flags of the constructor.
  static constexpr uint32_t kSizable = 0x1;
  static constexpr uint32_t kCaption = 0x4;
  static constexpr uint32_t kSystemMenu = 0x8;
  static constexpr uint32_t kMinimizeBox = 0x10;
  static constexpr uint32_t kMaximizeBox = 0x20;
  static constexpr uint32_t kHorizontalScroll = 0x40;
  static constexpr uint32_t kVerticalScroll = 0x80;
  static constexpr uint32_t kClientEdge = 0x100;

  explicit tView(tWindow* parent) : tWindow(parent) {}  // the derived class creates the window
  tView(uint32_t flags, const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  uint16_t GetHelpContext() override;
  bool HandleEvent(tEvent* event) override;
  bool OnChildSetFocus(tWindow*, tEvent*) override { return false; }
  bool OnChildKillFocus(tWindow* child, tEvent* event) override;

  virtual void Maximize();
  virtual void Restore();
  virtual bool PaintIcon();
  virtual bool OnActivate(tEvent*) { return false; }
  virtual bool OnDeactivate(tEvent*) { return false; }
  virtual tIcon* GetIcon() { return nullptr; }
  virtual tArea GetMinimumSize() { return {-1, -1}; }

  void SetIcon(tIcon* icon);
  bool IsMaximized();
  bool IsMinimized();
  void SetTopMost(bool topMost);
  bool RestoreFocus();
  void SetHelpTopic(uint16_t topic) { helpTopic_ = topic; }

 protected:
  void Activated(tEvent* event);
  void Deactivated(tEvent* event);

 private:
  uint16_t helpTopic_ = 0;  // 0: the parent's
  HWND focusChild_ = nullptr;
  HWND defaultButton_ = nullptr;
};

// The window style of the view flags: a child of a parent, or a top-level window.
DWORD view_style(uint32_t flags, bool child);
