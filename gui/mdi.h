#pragma once
// The multiple-document frame: tMDIAppView holds the MDI client tMDIWindow, in which the
// model windows are MDI children tMView (or free pop-up windows of the same class).

#include "gui/app_view.h"

class tMDIAppView;
class tMdiMenu;

// The system "mdiclient" window of the frame; registered with the GUI object as its MDI client
// while it lives.
class tMDIWindow : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030032;
  static constexpr UINT kFirstChildId = 4000;
  explicit tMDIWindow(tMDIAppView* frame);
  ~tMDIWindow() override;
  int32_t ClassId() const override { return kClassId; }
};

// Owner: the program's entry code, like every application view. The client is its first child;
// the window menu, made with the frame, is the client's window menu once a menu bar is set or a
// child shows, and stays until the frame's clean-up.
class tMDIAppView : public tAppView {
 public:
  static constexpr int32_t kClassId = 1030018;
  tMDIAppView();
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  void Show() override;
  bool HandleEvent(tEvent* event) override;
  void DefaultHandler(tEvent* event) override;
  // As the application view's, then the client takes the window menu and the bar is redrawn.
  void SetMenuBar(tMenu* menuBar) override;

  tMdiMenu* GetWindowMenu() const { return windowMenu_; }
  tWindow* GetActiveChild();
  int32_t GetChildWindowCount();
  tMDIWindow* GetClient() const { return client_; }
  static bool Tile(tMDIAppView* target, tWindow* sender, int32_t value);
  static bool Cascade(tMDIAppView* target, tWindow* sender, int32_t value);

 private:
  tMDIWindow* client_ = nullptr;    // held through the child list
  tMdiMenu* windowMenu_ = nullptr;  // counted
};

class tMView : public tView {
 public:
  static constexpr int32_t kClassId = 1030044;
  // An MDI child of the frame's client, or a pop-up window owned by the frame.
  tMView(tMDIAppView* frame, bool mdi);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  void Show() override;
  bool HandleEvent(tEvent* event) override;
  void DefaultHandler(tEvent* event) override;
  void Maximize() override;
  void Restore() override;
  bool IsMDIChild() const { return mdi_; }

 private:
  bool mdi_;
};
