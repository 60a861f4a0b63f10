#include "app/startup/messages_window.h"

#include "app/startup/dalvo_view.h"
#include "gui/icon.h"
#include "gui/modal_owner.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "platform/win32/window.h"

namespace {

constexpr uint32_t kTitleText = 30380;         // "Dalvo Messages"
constexpr uint32_t kClearToolTipText = 30397;  // "Clear Messages"
constexpr int32_t kClearImage = 13;
constexpr uint16_t kHelpTopic = 2140;

// Owner: the main frame, from its first message to its close path. The window is counted.
class tMessagesWindow : public tMessagesPane {
 public:
  tMessagesWindow(tView* frame, const tRect& area) {
    window_.Reset(new tTextWindow(frame, tResStr(tResID(kTitleText)), area, true, true, true, true));
    icon_.Reset(new tIcon(tResID("BROWSERICON")));
    window_->SetIcon(icon_.Get());
    if (auto* main = dynamic_cast<tDalvoView*>(frame)) {
      window_->AddToolButton(kClearImage, make_handler(&tDalvoView::OnClearMessages), main, 0,
                             tResStr(tResID(kClearToolTipText)), 0, true);
    }
    window_->SetHelpTopic(kHelpTopic);
  }
  ~tMessagesWindow() override {
    if (window_) window_->Kill();
  }
  tMessagesWindow(const tMessagesWindow&) = delete;
  tMessagesWindow& operator=(const tMessagesWindow&) = delete;

  void Append(const tStr& text) override { window_->AppendText(text); }
  void Clear() override { window_->ClearText(); }
  // Shown while another window runs modal (a script submitted from its dialog), the window would
  // take the frame that run disabled for a modal owner of its own and block the very dialog it
  // reports for: it is shown as the modeless window it is.
  void Show() override {
    HWND owner = ::GetWindow(window_->GetHandle(), GW_OWNER);
    const bool disabled = owner != nullptr && !IsWindowEnabled(owner);
    if (disabled) EnableWindow(owner, TRUE);
    window_->Show();
    if (disabled) EnableWindow(owner, FALSE);
  }
  tTextWindow* GetWindow() override { return window_.Get(); }
  tRect GetNormalArea() override {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window_->GetHandle(), &placement)) return window_->GetOuterArea();
    const RECT& normal = placement.rcNormalPosition;
    return place_of_screen_area(
        ::GetWindow(window_->GetHandle(), GW_OWNER),
        tRect{normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top});
  }

 private:
  tRef<tTextWindow> window_;
  tRef<tIcon> icon_;
};

}  // namespace

std::unique_ptr<tMessagesPane> make_messages_window(tView* frame, const tRect& area) {
  return std::make_unique<tMessagesWindow>(frame, area);
}
