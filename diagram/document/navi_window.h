#pragma once
// tNaviWindow: the pane under a diagram window's tree pane. Two radio buttons, "Zoom" and
// "Navigator", over the zoom view and the navigator view, of which it shows one at a time; Tab
// and Shift+Tab switch between them.

#include <cstdint>

#include "gui/view.h"

class tErdView;
class tRadioButton;
class tScrollerView;
class tZoomView;

// Owner: the diagram window (counted there) and its parent, the inner splitter. Holds both views
// and the diagram window counted, and destroys its buttons at Cleanup. Invariant: exactly one of
// the two buttons is checked and its view is the one shown.
class tNaviWindow : public tView {
 public:
  static constexpr int32_t kClassId = 200010023;
  static constexpr COLORREF kRuleColour = 0xB3A098;  // the line under the buttons
  static constexpr int32_t kButtonMargin = 4;
  static constexpr int32_t kButtonGap = 7;

  tNaviWindow(const tRect& area, tWindow* parent, tScrollerView* navigatorView, tZoomView* zoomView,
              tErdView* window);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool OnMouseWheel(tEvent* event) override;
  bool FocusNextChild(tWindow* child) override;
  bool FocusPreviousChild(tWindow* child) override;
  void SetBackgroundColor(COLORREF colour) override;
  bool OnSize(tEvent* event) override;
  bool OnPaint(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  // Shows the view of the button not checked and checks it.
  virtual void Toggle();
  // Shows the view of the checked button (the buttons' click handler).
  virtual void SyncToButtons();
  bool OnButtonClicked(tClassX* sender, int32_t value);

  tRadioButton* GetZoomButton() const { return zoomButton_; }
  tRadioButton* GetNavigatorButton() const { return navigatorButton_; }
  bool IsZoomShown();
  // The y of the rule under the buttons.
  int32_t RuleY();

 private:
  tScrollerView* navigatorView_ = nullptr;   // counted
  tZoomView* zoomView_ = nullptr;            // counted
  tErdView* window_ = nullptr;               // counted
  tRadioButton* zoomButton_ = nullptr;       // counted, destroyed at Cleanup
  tRadioButton* navigatorButton_ = nullptr;  // counted, destroyed at Cleanup
};
