/*
 * Hosts one composite browser inside a window with a tool bar above and a help bar below, and
 * passes nearly every request on to it. Events and keys go to the composite first and reach the
 * base view only when it leaves them; without a composite the commands do nothing and the
 * questions answer false. Closing has two paths: normally OnClose tells the owner at once, but
 * during a modal run it only sets a flag that ends the message loop, and RunModalWithOwner closes
 * afterwards. A new composite must be set before buttons are appended, because each owner button
 * is bound to the composite of that moment.
 */
#include "browsers/browser_view.h"

#include <algorithm>

#include "browsers/composit_browser.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/app_view.h"
#include "gui/bitmap.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/help_bar.h"
#include "gui/icon.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/rebar.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "platform/win32/message.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"

namespace {

constexpr COLORREF kBarTop = 0xFFFFFF;
constexpr COLORREF kBarBottom = 0xB69A9A;
constexpr COLORREF kImageMask = 0xFF00FF;
constexpr int32_t kPadding = 6;
constexpr uint16_t kCtrlF4 = 0x273;
constexpr uint16_t kAltF4 = 0x473;

}  // namespace

tDalvoBrowserView::tDalvoBrowserView(const tStr& caption, tDataModelAgent* agent, bool mdiChild)
    : tDalvoMDIView(mdiChild) {
  Construct(caption, agent, mdiChild);
}

tDalvoBrowserView::tDalvoBrowserView(const tStr& caption, void*, tDataModelAgent* agent, int32_t,
                                     bool mdiChild)
    : tDalvoMDIView(mdiChild) {
  Construct(caption, agent, mdiChild);
}

tDalvoBrowserView::~tDalvoBrowserView() {
  deactivateHandler_.Clear();
  closeHandler_.Clear();
  release_counted(composite_);
  release_counted(icon_);
  release_counted(agent_);
  release_counted(toolButtons_);
}

// Runs before any composite exists, so the final OnSize(nullptr) places only the two bars. The
// rebar and the help bar are counted here; the tool bar is not, as it hangs on the rebar's band.
void tDalvoBrowserView::Construct(const tStr& caption, tDataModelAgent* agent, bool mdiChild) {
  name_ = caption;
  isMdiChild_ = mdiChild;
  modalRunning_ = false;
  closeRequested_ = false;
  icon_ = new tIcon(tResID("BROWSERICON"));
  icon_->AddRef();
  agent_ = agent;
  if (agent_) agent_->AddRef();
  toolButtons_ = new pDBrowserToolButton_tCollect;
  toolButtons_->AddRef();
  // A pop-up view's system menu is the window manager's here; Ctrl+F4 is handled in OnKeyDown.
  SetText(caption);
  SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  SetIcon(icon_);

  reBar_ = new tReBar(tRect{0, 0, 100, kToolBarHeight}, this);
  reBar_->AddRef();
  reBar_->SetBackgroundGradient(kBarTop, kBarBottom, 0);
  toolBar_ = new tToolBar(tRect{0, 0, 10, kToolBarHeight}, reBar_, kButtonSize, kButtonSize, true, false,
                          false, false, false);
  toolBar_->SetMaskColor(kImageMask);
  toolBar_->SetPadding(kPadding, kPadding);
  toolBar_->SetFitWidth(true);  // the band grows with every button added
  {
    tRef<tBitMap> normal(new tBitMap(tResID("BROWSER_NORMAL")));
    tRef<tBitMap> disabled(new tBitMap(tResID("BROWSER_DIM")));
    tRef<tBitMap> hot(new tBitMap(tResID("BROWSER_HOT")));
    toolBar_->AddImage(normal.Get());
    toolBar_->AddDisabledImage(disabled.Get());
    toolBar_->AddHotImage(hot.Get());
  }
  if (tReBarBand* band = reBar_->AddBand(toolBar_, "", -1, false))
    band->SetBackgroundGradient(kBarTop, kBarBottom, 0);
  helpBar_ = new tHelpBar(tRect{0, 0, 100, 20}, this);
  helpBar_->AddRef();
  helpBar_->SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  OnSize(nullptr);
}

void tDalvoBrowserView::Cleanup() {
  if (IsCleanedUp()) return;
  // Unbinding comes first, so no step of the teardown can call back into the owner.
  closeHandler_.Clear();
  deactivateHandler_.Clear();
  // The composite first: its clean-up writes the layout file from the windows, which still
  // exist, and it must not reach the bars once they are gone.
  SetComposite(nullptr);
  release_counted(reBar_);
  // Goes with the rebar, so the pointer is only dropped; the button methods test it and then leave
  // the bar alone.
  toolBar_ = nullptr;
  release_counted(helpBar_);
  tDalvoMDIView::Cleanup();
}

// ---- the window

void tDalvoBrowserView::Show() {
  if (IsMinimized()) Restore();
  tDalvoMDIView::Show();
  if (composite_) composite_->Activate();
}

bool tDalvoBrowserView::HandleEvent(tEvent* event) {
  if (composite_ && composite_->HandleEvent(event) != 0) return true;
  return tDalvoMDIView::HandleEvent(event);
}

// Returns true on every path, also when the composite refuses. The composite is asked before the
// modal test, so a refusal keeps a modal loop running too.
bool tDalvoBrowserView::OnClose(tEvent* event) {
  if (composite_ && !composite_->OnClose(event)) return true;  // refused: the window stays
  if (modalRunning_) {
    pendingClose_ = true;
    closeRequested_ = true;
    return true;
  }
  tRef<tDalvoBrowserView> self(RefCount() > 0 ? this : nullptr);  // the handlers may let it go
  // Passes 0 instead of the value bound with the handler, unlike the call in OnDeactivate.
  call_handler(deactivateHandler_.GetTarget(), deactivateHandler_.GetHandler(), this, 0);
  // A bound close handler replaces the base view's closing; the owner then decides what becomes of
  // the window.
  if (closeHandler_.IsBound()) {
    closeHandler_.Call(this);
  } else {
    tDalvoMDIView::OnClose(event);
  }
  return true;
}

bool tDalvoBrowserView::LayoutBars(tRect& remaining) {
  if (!reBar_ || IsMinimized()) return false;
  const tRect client = GetLocalArea();
  reBar_->Layout();
  const int32_t top = reBar_->GetHeight();
  reBar_->SetArea(tRect{0, 0, client.width, top});
  int32_t bottom = client.height;
  if (helpBar_) {
    const int32_t height = helpBar_->GetWindowSize().height;
    // The rebar wins when the window is too low for both bars: with a client height of 40, a rebar
    // of 30 and a help bar of 20, bottom is max(30, 20) = 30 and the area left has height 0.
    bottom = std::max(top, client.height - height);
    helpBar_->SetArea(tRect{0, bottom, client.width, height});
  }
  remaining = tRect{0, top, client.width, std::max(bottom - top, 0)};
  return true;
}

// A null event means "lay out now". With an 800 by 600 client, a rebar of 30 and a help bar of 20,
// LayoutBars leaves {0, 30, 800, 550}, and the margin of 6 makes that {6, 36, 788, 538} for the
// composite. Sizes stop at 0, so a tiny window never hands on a negative one.
bool tDalvoBrowserView::OnSize(tEvent* event) {
  if (event && event->wParam == SIZE_MINIMIZED) return false;
  tRect area;
  if (!LayoutBars(area)) return false;
  area.x += kMargin;
  area.y += kMargin;
  area.width = std::max(area.width - 2 * kMargin, 0);
  area.height = std::max(area.height - 2 * kMargin, 0);
  if (composite_) composite_->OnSize(area);
  return true;
}

bool tDalvoBrowserView::OnChildSetFocus(tWindow*, tEvent* event) {
  return composite_ ? composite_->OnChildSetFocus(event) != 0 : true;
}

bool tDalvoBrowserView::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (composite_ && composite_->OnKeyDown(key, event) != 0) return true;
  // For pop-ups only: Ctrl+F4 takes the same path as any other close, with a null event, while
  // Alt+F4 is reported as handled and does nothing. An MDI child leaves both to the code below.
  if (!isMdiChild_) {
    if (key.GetCode() == kCtrlF4) {
      OnClose(nullptr);
      return true;
    }
    if (key.GetCode() == kAltF4) return true;
  }
  if (HandleMnemonic(key, event)) return true;
  return tDalvoMDIView::OnKeyDown(key, event);
}

bool tDalvoBrowserView::OnActivate(tEvent* event) {
  // During a modal run activation changes neither the composite nor the main window's tool, which
  // RunModalWithOwner has set and puts back itself.
  if (modalRunning_) return true;
  if (composite_ && !composite_->OnActivate(true)) return false;
  if (tMainView* main = main_view()) main->SetCurrentTool(this, kBrowserTool);
  return tDalvoMDIView::OnActivate(event);
}

// A composite that refuses to be deactivated stops the owner's handler from being called. The base
// view is not called on any path.
bool tDalvoBrowserView::OnDeactivate(tEvent*) {
  if (modalRunning_) return true;
  if (composite_ && !composite_->OnActivate(false)) return false;
  deactivateHandler_.Call(this);
  return true;
}

tArea tDalvoBrowserView::GetMinimumSize() {
  return composite_ ? composite_->GetMinimumSize() : tArea{-1, -1};
}

// ---- the main window's questions and commands

bool tDalvoBrowserView::CanCut() {
  return composite_ && composite_->CanCut();
}

bool tDalvoBrowserView::CanDelete() {
  return composite_ && composite_->CanClear();
}

bool tDalvoBrowserView::CanCopy() {
  return composite_ && composite_->CanCopy();
}

bool tDalvoBrowserView::CanPaste() {
  return composite_ && composite_->CanPaste();
}

bool tDalvoBrowserView::CanEdit() {
  return composite_ && composite_->CanStartEdit();
}

void tDalvoBrowserView::Cut() {
  if (composite_) composite_->Cut();
}

void tDalvoBrowserView::Copy() {
  if (composite_) composite_->Copy();
}

void tDalvoBrowserView::Paste() {
  if (composite_) composite_->Paste();
}

void tDalvoBrowserView::Delete() {
  if (composite_) composite_->Clear();
}

void tDalvoBrowserView::Edit() {
  if (composite_) composite_->EditCommand();
}

// ---- modal runs

int32_t tDalvoBrowserView::RunModal() {
  return RunModalWithOwner(GetParent());
}

// Blocks in its own message loop until a close is accepted, the window dies or the application
// quits. An MDI child is only shown and gets 0 at once.
int32_t tDalvoBrowserView::RunModalWithOwner(tWindow* owner) {
  Show();
  if (isMdiChild_) return 0;
  tGUI& gui = tGUI::Get();
  tRef<tDalvoBrowserView> self(this);  // the run keeps the window, whoever lets it go meanwhile
  BringToTop();
  // In nested runs the innermost modal window is the one to disable, whatever owner the caller
  // named.
  if (tWindow* top = gui.GetTopModal()) owner = top;
  tMainView* main = main_view();
  const int32_t previousTool = main ? main->GetCurrentTool() : -1;
  if (main) main->SetCurrentTool(this, kBrowserTool);
  modalRunning_ = true;
  tAppView* frame = app_view();
  const int32_t waits = frame ? frame->EndWaitCursor(true) : 0;
  if (owner) owner->Enable(false);
  closeRequested_ = false;
  pendingClose_ = false;
  gui.PushModal(this);

  bool appQuit = false;
  WPARAM quitCode = 0;
  MSG message{};
  while (!closeRequested_ && !IsDead()) {
    // GetMessageA gives 0 for WM_QUIT and -1 on failure; both leave the loop as the application's
    // end.
    if (GetMessageA(&message, nullptr, 0, 0) <= 0 || message.message == WM_QUIT) {
      appQuit = true;
      quitCode = message.wParam;
      break;
    }
    gui.DispatchMessage(message);
  }

  gui.PopModal();
  // Read before the close below, which may clean the view up and take the composite with it.
  const int32_t result = composite_ ? composite_->GetResult() : 0;
  // The owner is enabled while this window still exists. Were it still disabled when the window
  // goes, Windows would have to activate some other window, possibly another application's.
  if (owner) {
    owner->Enable(true);
    owner->BringToTop();
  }
  if (frame && waits > 0) frame->BeginWaitCursor(waits);
  if (main && previousTool >= 0) main->SetCurrentTool(this, previousTool);
  // Reset before closing, so that an OnClose reached from the handler really closes instead of
  // only asking the ended loop to stop.
  modalRunning_ = false;
  // A window that died during the run is not closed a second time.
  if (!IsDead()) {
    if (closeHandler_.IsBound()) {
      closeHandler_.Call(this);
    } else {
      tEvent close(WM_CLOSE, 0, 0, this);
      tDalvoMDIView::OnClose(&close);
    }
  }
  // The application's end taken by this loop is posted again, so the outer loops end too.
  if (appQuit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

// ---- what the owner asks of the composite

bool tDalvoBrowserView::LoadLayout(const tStr& fileName, bool perSystem) {
  return composite_ && composite_->LoadLayout(fileName, perSystem, true);
}

bool tDalvoBrowserView::SaveLayout() {
  return composite_ && composite_->SaveLayout();
}

void tDalvoBrowserView::SetDescriptor(tTableDescr* table) {
  if (composite_) composite_->SetDescriptor(table);
}

void tDalvoBrowserView::RedrawBrowsers() {
  if (composite_) composite_->RedrawBrowsers();
}

void tDalvoBrowserView::RepositionBrowsers() {
  if (composite_) composite_->RepositionBrowsers();
}

void tDalvoBrowserView::SetSortEnabled(bool enabled) {
  if (composite_) composite_->SetSortEnabled(enabled);
}

void tDalvoBrowserView::ShowAllFields() {
  if (composite_) composite_->ShowAllFields();
}

// Goes to the composite and is not recorded, unlike AddToolSeparator, whose separator
// AppendOwnerButtons can put back.
void tDalvoBrowserView::AppendToolSeparator() {
  if (composite_) composite_->AppendToolSeparator();
}

void tDalvoBrowserView::GoToRecord(int32_t record) {
  if (composite_) composite_->GoToRecord(record);
}

// ---- handlers and buttons

void tDalvoBrowserView::SetDeactivateHandler(tClassX* target, tHandler handler, int32_t value) {
  deactivateHandler_.Set(target, handler, value);
}

void tDalvoBrowserView::SetCloseHandler(tClassX* target, tHandler handler, int32_t value) {
  closeHandler_.Set(target, handler, value);
}

void tDalvoBrowserView::AddToolButton(int32_t image, tHandler handler, const tStr& toolTip) {
  // Recorded even when there is no tool bar, since AppendOwnerButtons rebuilds the owner's buttons
  // from this list.
  toolButtons_->Add(new tDBrowserToolButton(image, handler, toolTip));
  if (!toolBar_) return;
  // In front of the closing separator and the Help button.
  const int32_t count = toolBar_->GetButtonCount();
  // Positions are 1-based. With 8 entries, Help is 8 and its separator 7, so inserting at 7 pushes
  // both back. This relies on AppendHelpButton having run last; with fewer than two entries the
  // button simply goes to the end.
  if (count >= 2)
    toolBar_->InsertButton(count - 1, image, handler, composite_, 0, toolTip, 0, "");
  else
    toolBar_->AddButton(image, handler, composite_, 0, toolTip, 0, "");
  if (reBar_) reBar_->Layout();
}

void tDalvoBrowserView::AddToolSeparator() {
  toolButtons_->Add(new tDBrowserToolButton(-1, nullptr, ""));
  if (!toolBar_) return;
  const int32_t count = toolBar_->GetButtonCount();
  if (count >= 2)
    toolBar_->InsertSeparator(count - 1);
  else
    toolBar_->AddSeparator();
}

bool tDalvoBrowserView::ShowHelp(tClassX*, int32_t) {
  if (tAppView* frame = app_view()) frame->ShowHelpFor(this);
  return true;
}

// The new composite is counted and stored before the old one is cleaned up, so anything the
// clean-up calls on this view no longer meets the old one.
void tDalvoBrowserView::SetComposite(tDalvoCompositBrowser* composite) {
  if (composite) composite->AddRef();
  tDalvoCompositBrowser* old = composite_;
  composite_ = composite;
  if (old) {
    old->Cleanup();  // writes its layout while its windows still exist
    old->Release();
  }
}

// Neither stores nor counts the composite; SetComposite does that.
void tDalvoBrowserView::AttachComposite(tDalvoCompositBrowser* composite) {
  if (!composite) return;
  composite->SetParentWindow(this);
  composite->SetStatusBar(helpBar_);
  composite->AttachToolBar(toolBar_);
}

void tDalvoBrowserView::AppendOwnerButtons() {
  if (!toolBar_) return;
  // The collection counts from 1. The buttons are bound to the present composite_, so after an
  // exchange they no longer call the old one.
  for (int32_t i = 1; i <= toolButtons_->Count(); ++i) {
    tDBrowserToolButton* button = toolButtons_->At(i);
    if (button->IsSeparator())
      toolBar_->AddSeparator();
    else
      toolBar_->AddButton(button->GetImage(), button->GetHandler(), composite_, 0, button->GetToolTip(), 0,
                          "");
  }
}

void tDalvoBrowserView::AppendHelpButton() {
  if (!toolBar_) return;
  toolBar_->AddSeparator();
  // The target is the view, not the composite, so this button does not depend on which composite
  // is set.
  toolBar_->AddButton(kHelpImage, make_handler(&tDalvoBrowserView::ShowHelp), this, 0,
                      tResStr(tResID(IDS_BROWSER_HELP)), 0, "");
  if (reBar_) reBar_->Layout();
}

// The button shows the mode it leads to: an inspector gets the browser image. The separator goes
// in first, so that position 6 lies directly behind it.
void tDalvoBrowserView::InsertModeButton(bool inspector, tClassX* target, tHandler handler) {
  if (!toolBar_) return;
  toolBar_->InsertSeparator(kModeSeparatorPosition);
  toolBar_->InsertButton(kModeButtonPosition, inspector ? kBrowserImage : kInspectorImage, handler, target, 0,
                         tResStr(tResID(inspector ? IDS_BROWSER_GRID : IDS_BROWSER_INSPECTOR)), 0, "");
}
