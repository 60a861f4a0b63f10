#include "browsers/tab_browser_view.h"

#include <cctype>
#include <string>

#include "browsers/composit_browser.h"
#include "browsers/composit_pi_browser.h"
#include "browsers/composit_tf_browser.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/property_inspector.h"
#include "browsers/tf_browser_view.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/file_name.h"
#include "foundation/win_ver.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/help_bar.h"
#include "gui/tab_control.h"
#include "gui/tool_bar.h"
#include "gui/wait_cursor.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/message.h"

namespace {

COLORREF button_face() {
  return tGUI::Get().GetSysColor(COLOR_BTNFACE);
}

// Windows 5.1 and later draw the pages of a tab strip themed: the table-and-form page white.
bool themed_pages() {
  const tWinVer* version = tGUI::Get().GetWindowsVersion();
  if (version == nullptr) return true;
  return version->GetMajorVersion() > 5 ||
         (version->GetMajorVersion() == 5 && version->GetMinorVersion() >= 1);
}

bool has_lower_case(const std::string& text) {
  for (const char character : text)
    if (std::islower(static_cast<unsigned char>(character))) return true;
  return false;
}

}  // namespace

// ---- tTabBrowserInfo

tTabBrowserInfo::tTabBrowserInfo(tDalvoBrowserClient* client, int32_t kind, const tStr& layoutFile,
                                 const tStr& caption, uint16_t helpContext, uint16_t spare, int16_t key,
                                 uint32_t options, uint8_t flag)
    : client_(client),
      kind_(kind),
      layoutFile_(layoutFile),
      caption_(caption),
      helpContext_(helpContext),
      spare_(spare),
      options_(options),
      flag_(flag),
      key_(key),
      toolButtons_(new pDBrowserToolButton_tCollect) {
  if (client_) client_->AddRef();
  toolButtons_->AddRef();
}

tTabBrowserInfo::~tTabBrowserInfo() {
  if (client_) client_->Release();
  toolButtons_->Release();
}

// ---- tDalvoTabBrowserView: construction and clean-up

tDalvoTabBrowserView::tDalvoTabBrowserView(const tStr& caption, tDataModelAgent* agent, bool mdiChild)
    : tDalvoBrowserView(caption, agent, mdiChild), agent_(agent) {
  tabs_ = new pTabBrowserInfo_tCollect;
  tabs_->AddRef();
  tabControl_ = new tTabControl(GetLocalArea(), this, true, false, false);
  tabControl_->AddRef();
  tabControl_->SetBackgroundColor(button_face());
  pageCanvas_ = new tTabBrowserCanvas(tabControl_->GetLocalArea(), tabControl_);
  pageCanvas_->AddRef();
  pageCanvas_->SetBackgroundColor(themed_pages() ? kWhitePage : button_face());
  if (agent_) agent_->AddRef();
  SetBackgroundColor(button_face());
  if (GetHelpBar()) GetHelpBar()->SetBackgroundColor(button_face());
  pageCanvas_->Show();
  PlacePage();
}

tDalvoTabBrowserView::~tDalvoTabBrowserView() {
  if (agent_) agent_->Release();
  if (tabs_) tabs_->Release();
}

void tDalvoTabBrowserView::Cleanup() {
  // The last composite goes first, writing its layout while its windows still exist.
  SetComposite(nullptr);
  release_counted(pageCanvas_);
  release_counted(tabControl_);
  if (tabs_) tabs_->RemoveAll();
  tDalvoBrowserView::Cleanup();
}

// ---- tabs

void tDalvoTabBrowserView::AddTab(tDalvoBrowserClient* client, const tStr& text, int32_t kind,
                                  const tStr& layoutFile, const tStr& caption, uint16_t helpContext,
                                  uint16_t spare, int16_t key, uint32_t options, uint8_t flag) {
  tabs_->Add(new tTabBrowserInfo(client, kind, layoutFile, caption, helpContext, spare, key, options, flag));
  if (tabControl_) tabControl_->AddTab(text);
  PlacePage();
}

void tDalvoTabBrowserView::AddTabToolButton(int32_t image, tHandler handler, const tStr& toolTip,
                                            int16_t key) {
  for (int32_t position = 1; position <= tabs_->Count(); ++position)
    if (tTabBrowserInfo* tab = tabs_->At(position); tab->GetKey() == key)
      tab->GetToolButtons()->Add(new tDBrowserToolButton(image, handler, toolTip));
}

void tDalvoTabBrowserView::AddTabToolSeparator(int16_t key) {
  AddTabToolButton(-1, nullptr, tString(), key);
}

int32_t tDalvoTabBrowserView::GetSelectedTab() {
  if (!tabControl_) return -1;
  const int32_t selected = tabControl_->GetCurrentTab();
  return selected >= 0 && selected < tabs_->Count() ? selected : -1;
}

int16_t tDalvoTabBrowserView::GetCurrentTabKey() {
  const int32_t selected = GetSelectedTab();
  return selected < 0 ? 0 : GetTab(selected)->GetKey();
}

void tDalvoTabBrowserView::SelectTabByKey(int16_t key) {
  const int32_t selected = GetSelectedTab();
  if (selected >= 0 && GetTab(selected)->GetKey() == key && GetComposite() && selected == shownTab_) return;
  for (int32_t position = 0; position < tabs_->Count(); ++position) {
    if (GetTab(position)->GetKey() != key) continue;
    // A pending edit that cannot be stored keeps the shown tab, as a click on a tab would.
    if (GetComposite() && !TabChanging()) return;
    tabControl_->SetCurrentTab(position);
    TabSelected();
    return;
  }
}

bool tDalvoTabBrowserView::OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) {
  if (sender == nullptr || sender != tabControl_) return tDalvoBrowserView::OnNotify(sender, id, code, event);
  if (code == static_cast<int32_t>(TCN_SELCHANGING)) {
    event->result = TabChanging() ? 0 : 1;  // non-zero refuses the change
    return true;
  }
  if (code == static_cast<int32_t>(TCN_SELCHANGE)) {
    TabSelected();
    return true;
  }
  return tDalvoBrowserView::OnNotify(sender, id, code, event);
}

bool tDalvoTabBrowserView::TabChanging() {
  tDalvoCompositBrowser* composite = GetComposite();
  if (composite == nullptr || !composite->IsEditing()) return true;
  composite->EndEdit();
  return !composite->IsEditing();
}

bool tDalvoTabBrowserView::ShowsInspector(tTabBrowserInfo* tab) const {
  if (!tDalvoTFBrowserView::HasInspector()) return false;
  return tab->GetKind() == tTabBrowserInfo::kInspectorOnly || inspectorMode_ == 1;
}

tDalvoCompositBrowser* tDalvoTabBrowserView::MakeComposite(tTabBrowserInfo* tab, bool inspector) {
  if (pageCanvas_) pageCanvas_->SetBackgroundColor(inspector || !themed_pages() ? button_face() : kWhitePage);
  if (inspector) {
    auto* composite =
        new tDalvoCompositPIBrowser(this, GetName(), tab->GetClient(), agent_, tab->GetOptions(), 0);
    // The inspector lives in the page like the grid and form of the other tabs.
    if (pageCanvas_ && composite->GetInspector()) composite->GetInspector()->SetParent(pageCanvas_);
    return composite;
  }
  return new tDalvoCompositTFBrowser(this, pageCanvas_, GetName(), tab->GetClient(), agent_,
                                     tab->GetOptions(), tab->GetFlag());
}

tString tDalvoTabBrowserView::LayoutFileFor(tTabBrowserInfo* tab, bool inspector) {
  if (!inspector || tab->GetKind() == tTabBrowserInfo::kInspectorOnly) return tab->GetLayoutFile();
  // The inspector's file beside the table-and-form one; its extension takes the case of the
  // other's, so that the two never end as files differing only in case.
  tFileName name(tab->GetLayoutFile());
  const std::string extension(tString(name.GetExt()).Str());
  name.SetExt(has_lower_case(extension) ? ".inp" : ".INP", true);
  return name;
}

void tDalvoTabBrowserView::AddTabButtons(tTabBrowserInfo* tab, bool inspector) {
  tToolBar* bar = GetToolBar();
  tDalvoCompositBrowser* composite = GetComposite();
  if (!bar || !composite) return;
  if (tab->GetKind() != tTabBrowserInfo::kInspectorOnly) {
    const tHandler toggle = make_handler(&tDalvoTabBrowserView::ToggleInspector);
    InsertModeButton(inspector, this, toggle);
    // Greyed while there is no inspector to switch to.
    if (!tDalvoTFBrowserView::HasInspector()) bar->EnableButtonFor(false, toggle, 0);
  }
  pDBrowserToolButton_tCollect* buttons = tab->GetToolButtons();
  for (int32_t position = 1; position <= buttons->Count(); ++position) {
    tDBrowserToolButton* button = buttons->At(position);
    if (button->IsSeparator())
      bar->AddSeparator();
    else
      bar->AddButton(button->GetImage(), button->GetHandler(), composite, 0, button->GetToolTip(), 0,
                     tString());
  }
  AppendHelpButton();
}

tRect tDalvoTabBrowserView::GetViewArea() {
  return GetAreaInParent();
}

void tDalvoTabBrowserView::SetViewArea(const tRect& area) {
  const tRect present = GetAreaInParent();
  if (present.width != area.width || present.height != area.height || present.x != area.x ||
      present.y != area.y)
    SetArea(area);
}

bool tDalvoTabBrowserView::TabSelected() {
  const int32_t selected = GetSelectedTab();
  if (selected < 0) return false;
  tTabBrowserInfo* tab = GetTab(selected);
  const bool stripFocused = tabControl_->HasFocus();
  const bool firstBuild = GetComposite() == nullptr;
  if (tDalvoCompositBrowser* present = GetComposite(); present && present->IsEditing()) {
    present->EndEdit();
    if (present->IsEditing()) {
      // The edit cannot be stored: the shown tab stays, in the strip too.
      if (shownTab_ >= 0) tabControl_->SetCurrentTab(shownTab_);
      return false;
    }
  }
  tWaitCursor wait;
  tRef<tDalvoTabBrowserView> held(this);
  const tRect area = GetViewArea();
  if (GetToolBar()) GetToolBar()->RemoveAll();
  SetComposite(nullptr);  // the old composite writes its layout on the way out

  const bool inspector = ShowsInspector(tab);
  tDalvoCompositBrowser* composite = MakeComposite(tab, inspector);
  SetComposite(composite);
  shownTab_ = selected;
  currentOptions_ = tab->GetOptions();
  AttachComposite(composite);
  AddTabButtons(tab, inspector);
  if (!firstBuild) SetViewArea(area);
  PlacePage();
  if (!composite->LoadLayout(LayoutFileFor(tab, inspector), true, firstBuild) && inspector)
    show_all_attributes(dynamic_cast<tDalvoCompositPIBrowser*>(composite));
  SetText(tab->GetCaption());
  SetHelpTopic(tab->GetHelpContext());
  if (!firstBuild) composite->Activate();
  if (stripFocused) tabControl_->SetFocus();
  return true;
}

bool tDalvoTabBrowserView::ToggleInspector(tClassX*, int32_t) {
  const int32_t selected = GetSelectedTab();
  tDalvoCompositBrowser* present = GetComposite();
  if (selected < 0 || present == nullptr || !tDalvoTFBrowserView::HasInspector()) return true;
  tTabBrowserInfo* tab = GetTab(selected);
  if (tab->GetKind() == tTabBrowserInfo::kInspectorOnly) return true;
  if (present->IsEditing()) {
    present->EndEdit();
    if (present->IsEditing()) return true;
  }
  tWaitCursor wait;
  tRef<tDalvoTabBrowserView> held(this);
  tBrowser* active = present->GetActiveBrowser();
  int32_t record = active ? active->GetCurrentRecord() : 0;
  if (record == -1) record = 0;
  const tRect area = GetViewArea();
  if (GetToolBar()) GetToolBar()->RemoveAll();
  SetComposite(nullptr);
  inspectorMode_ = inspectorMode_ == 1 ? 0 : 1;
  const bool inspector = inspectorMode_ == 1;
  tDalvoCompositBrowser* composite = MakeComposite(tab, inspector);
  SetComposite(composite);
  currentOptions_ = tab->GetOptions();
  AttachComposite(composite);
  AddTabButtons(tab, inspector);
  if (!composite->LoadLayout(LayoutFileFor(tab, inspector), true, false) && inspector)
    show_all_attributes(dynamic_cast<tDalvoCompositPIBrowser*>(composite));
  SetHelpTopic(tab->GetHelpContext());
  SetViewArea(area);
  PlacePage();
  composite->GoToRecord(record);
  composite->Activate();
  return true;
}

// ---- layout and focus

void tDalvoTabBrowserView::PlacePage() {
  tEvent size(WM_SIZE, SIZE_RESTORED, 0, this);
  OnSize(&size);
}

bool tDalvoTabBrowserView::OnSize(tEvent* event) {
  if (event && event->message == WM_SIZE && event->wParam == SIZE_MINIMIZED) return false;
  tRect remaining;
  if (!LayoutBars(remaining)) return false;
  if (!tabControl_ || !pageCanvas_) return true;
  tabControl_->SetArea({remaining.x + kStripMargin, remaining.y + kStripMargin,
                        remaining.width - 2 * kStripMargin, remaining.height - 2 * kStripMargin});
  pageCanvas_->SetArea(tabControl_->GetLocalArea());
  if (tDalvoCompositBrowser* composite = GetComposite()) {
    // The composite's windows live in the page: its area is in the page's own pixels.
    const tRect page = pageCanvas_->GetLocalArea();
    composite->OnSize({page.x + kPageSideMargin, page.y + kPageTopMargin, page.width - 2 * kPageSideMargin,
                       page.height - kPageTopMargin - kPageBottomMargin});
  }
  return true;
}

bool tDalvoTabBrowserView::OnChildSetFocus(tWindow* child, tEvent* event) {
  if (tDalvoCompositBrowser* composite = GetComposite()) composite->ShowCellDescription();
  return tDalvoBrowserView::OnChildSetFocus(child, event);
}
