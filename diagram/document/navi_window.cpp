/*
 * Lays out two radio buttons above two views that share one rectangle, and keeps the checked
 * button and the visible view in step. Clicks go through OnButtonClicked to SyncToButtons, which
 * follows the buttons, while Tab and focus moves go through Toggle, which moves the check itself.
 * Both run OnSize first, so a view has its place before it is shown. The references taken in the
 * constructor are given back in Cleanup, which leaves the fields null; the methods test for that.
 */
#include "diagram/document/navi_window.h"

#include "diagram/document/erd_view.h"
#include "diagram/document/zoom_view.h"
#include "graphics/scroller.h"
#include "gui/button.h"
#include "gui/font.h"
#include "gui/key_stroke.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

}  // namespace

tNaviWindow::tNaviWindow(const tRect& area, tWindow* parent, tScrollerView* navigatorView,
                         tZoomView* zoomView, tErdView* window)
    : tView(0, area, parent), navigatorView_(navigatorView), zoomView_(zoomView), window_(window) {
  // The pane keeps plain pointers, so it takes its own reference on each; Cleanup gives them back.
  for (tClassX* held : {static_cast<tClassX*>(navigatorView_), static_cast<tClassX*>(zoomView_),
                        static_cast<tClassX*>(window_)}) {
    if (held != nullptr) held->AddRef();
  }
  tView::SetBackgroundColor(kWhite);
  tRef<tFont> font(new tFont(0, "Arial", 0, font_height_from_points(8), true, false, false, false));
  const tResStr zoomText(IDS_ZOOM);
  const tResStr navigatorText(IDS_NAVIGATOR);
  // A button is as wide as its text plus 20. With a zoom text 30 wide the first button is 50 wide,
  // and the second starts at 4 + 50 + 7 = 61 from the left edge.
  const tArea zoomSize = font->GetTextExtent(zoomText);
  const tArea navigatorSize = font->GetTextExtent(navigatorText);
  zoomButton_ = new tRadioButton(
      tRect{area.x + kButtonMargin, area.y + kButtonMargin, zoomSize.width + 20, zoomSize.height}, this);
  navigatorButton_ =
      new tRadioButton(tRect{area.x + kButtonMargin + zoomSize.width + 20 + kButtonGap,
                             area.y + kButtonMargin, navigatorSize.width + 20, navigatorSize.height},
                       this);
  for (tRadioButton* button : {zoomButton_, navigatorButton_}) {
    button->AddRef();
    button->SetFont(font.Get());
    button->SetBackgroundColor(kWhite);
    button->SetHandler(this, make_handler(&tNaviWindow::OnButtonClicked), 1);
    button->Show();
  }
  zoomButton_->SetText(zoomText);
  navigatorButton_->SetText(navigatorText);
  if (navigatorView_ != nullptr) navigatorView_->SetParent(this);
  if (zoomView_ != nullptr) zoomView_->SetParent(this);
  if (zoomView_ != nullptr) zoomView_->Show();
  if (navigatorView_ != nullptr) navigatorView_->Hide();
  zoomButton_->SetCheck(true);
  // OnSize ignores its event, so null serves to put both views under the buttons at once.
  OnSize(nullptr);
}

void tNaviWindow::Cleanup() {
  for (tRadioButton** button : {&zoomButton_, &navigatorButton_}) {
    // The field is cleared before Kill, so a call that comes back into the pane meanwhile finds
    // null and not a dying button.
    if (tRadioButton* held = *button) {
      *button = nullptr;
      held->Kill();
      held->Release();
    }
  }
  release_counted(navigatorView_);
  release_counted(zoomView_);
  release_counted(window_);
  tView::Cleanup();
}

bool tNaviWindow::OnMouseWheel(tEvent* event) {
  return window_ != nullptr && window_->OnMouseWheel(event);
}

// With two views, next and previous are the same switch, whichever child asks.
bool tNaviWindow::FocusNextChild(tWindow*) {
  Toggle();
  return true;
}

bool tNaviWindow::FocusPreviousChild(tWindow*) {
  Toggle();
  return true;
}

bool tNaviWindow::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (key.GetKey() == VK_TAB) {
    Toggle();
    return true;
  }
  return tView::OnKeyDown(key, event);
}

void tNaviWindow::SetBackgroundColor(COLORREF colour) {
  tView::SetBackgroundColor(colour);
  for (tRadioButton* button : {zoomButton_, navigatorButton_}) {
    // The buttons are null before the constructor has made them and after Cleanup.
    if (button == nullptr) continue;
    button->SetBackgroundColor(colour);
    button->Invalidate(true);
  }
  Invalidate(true);
}

// The rule lies in the gap that OnSize leaves between buttons and views. For a button at y 4 with
// height 16 it is at 25, its white companion at 26, and the views start at 4 + 16 + 8 = 28.
int32_t tNaviWindow::RuleY() {
  if (navigatorButton_ == nullptr) return 0;
  const tRect button = navigatorButton_->GetAreaInParent();
  return button.y + button.height + 5;
}

bool tNaviWindow::OnSize(tEvent*) {
  if (zoomButton_ == nullptr || navigatorButton_ == nullptr) return false;
  const tRect area = GetLocalArea();
  const tRect zoom = zoomButton_->GetAreaInParent();
  const tRect navigator = navigatorButton_->GetAreaInParent();
  // The buttons keep the size measured from their text; only their position follows the pane.
  zoomButton_->SetArea(tRect{area.x + kButtonMargin, area.y + kButtonMargin, zoom.width, zoom.height});
  navigatorButton_->SetArea(tRect{area.x + kButtonMargin + zoom.width + kButtonGap, area.y + kButtonMargin,
                                  navigator.width, navigator.height});
  const int32_t top = area.y + kButtonMargin + navigator.height + 8;
  // The views get what is left below the buttons: a pane 200 high from y 0 with views starting at
  // 28 leaves them 172.
  const tRect views{area.x, top, area.width, area.height - (top - area.y)};
  if (zoomView_ != nullptr) zoomView_->SetArea(views);
  if (navigatorView_ != nullptr) navigatorView_->SetArea(views);
  for (tWindow* window : {static_cast<tWindow*>(zoomButton_), static_cast<tWindow*>(navigatorButton_),
                          static_cast<tWindow*>(zoomView_), static_cast<tWindow*>(navigatorView_)}) {
    if (window != nullptr) window->Invalidate(true);
  }
  Invalidate(true);
  return false;
}

bool tNaviWindow::OnPaint(tEvent*) {
  tPainter* painter = GetPainter();
  if (painter == nullptr) return false;
  const tRect area = GetLocalArea();
  const int32_t rule = RuleY();
  tPen dark(kRuleColour, PS_SOLID, 1);
  tPen white(kWhite, PS_SOLID, 1);
  painter->SetPen(&dark);
  painter->DrawLine({area.x, rule}, {area.x + area.width, rule});
  painter->SetPen(&white);
  painter->DrawLine({area.x, rule + 1}, {area.x + area.width, rule + 1});
  // The painter must let go of the pen before the local pens are destroyed at the end of the
  // function.
  painter->SetPen(nullptr);
  ReleasePainter();
  return true;
}

bool tNaviWindow::IsZoomShown() {
  return zoomButton_ != nullptr && zoomButton_->GetCheck();
}

void tNaviWindow::Toggle() {
  OnSize(nullptr);
  if (zoomButton_ == nullptr || navigatorButton_ == nullptr) return;
  // The branches must stay an if and else-if: the first one checks the navigator button, so a
  // second independent test would switch straight back.
  if (zoomButton_->GetCheck()) {
    if (navigatorView_ != nullptr) navigatorView_->Show();
    if (zoomView_ != nullptr) zoomView_->Hide();
    zoomButton_->SetCheck(false);
    navigatorButton_->SetCheck(true);
  } else if (navigatorButton_->GetCheck()) {
    if (zoomView_ != nullptr) zoomView_->Show();
    if (navigatorView_ != nullptr) navigatorView_->Hide();
    navigatorButton_->SetCheck(false);
    zoomButton_->SetCheck(true);
  }
}

void tNaviWindow::SyncToButtons() {
  OnSize(nullptr);
  if (zoomButton_ == nullptr || navigatorButton_ == nullptr) return;
  // The checks are only read here, so a repeated call changes nothing, unlike Toggle.
  if (zoomButton_->GetCheck()) {
    if (zoomView_ != nullptr) zoomView_->Show();
    if (navigatorView_ != nullptr) navigatorView_->Hide();
  } else if (navigatorButton_->GetCheck()) {
    if (navigatorView_ != nullptr) navigatorView_->Show();
    if (zoomView_ != nullptr) zoomView_->Hide();
  }
}

bool tNaviWindow::OnButtonClicked(tClassX*, int32_t) {
  SyncToButtons();
  return true;
}
