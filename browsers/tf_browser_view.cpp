/*
 * Hosts one composite browser at a time over a single data source and swaps it between
 * table-and-form and attribute inspector. The constructor builds the first composite and then the
 * tool bar buttons. ToggleInspector saves what must survive the swap (record, window area, layout
 * path), drops the old composite, builds the other from the same client and options, and restores
 * the saved state. The mode number decides both the composite's class and the layout file's
 * extension.
 */
#include "browsers/tf_browser_view.h"

#include "browsers/composit_pi_browser.h"
#include "browsers/composit_tf_browser.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/property_inspector.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "gui/browser/browser.h"
#include "gui/tool_bar.h"
#include "gui/wait_cursor.h"

tDalvoTFBrowserView::tDalvoTFBrowserView(const tStr& caption, tDalvoBrowserClient* client,
                                         tDataModelAgent* agent, uint32_t options, bool mdiChild,
                                         uint8_t flag)
    : tDalvoBrowserView(caption, nullptr, agent, 0, mdiChild), options_(options), flag_(flag) {
  client_ = client;
  if (client_) client_->AddRef();
  agent_ = agent;
  if (agent_) agent_->AddRef();
  mode_ = 0;
  tDalvoCompositBrowser* composite = MakeComposite(0);
  SetComposite(composite);
  AttachComposite(composite);
  InsertModeButton(false, this, make_handler(&tDalvoTFBrowserView::ToggleInspector));
  AppendHelpButton();
  UpdateModeButton();
  OnSize(nullptr);
}

tDalvoTFBrowserView::~tDalvoTFBrowserView() {
  if (client_) client_->Release();
  client_ = nullptr;
  if (agent_) agent_->Release();
  agent_ = nullptr;
}

// The client is released here and nulled, so the destructor's own check skips it. The agent is
// kept until the destructor.
void tDalvoTFBrowserView::Cleanup() {
  if (IsCleanedUp()) return;
  tDalvoBrowserView::Cleanup();
  if (client_) client_->Release();
  client_ = nullptr;
}

bool tDalvoTFBrowserView::HasInspector() {
  return true;
}

tDalvoCompositBrowser* tDalvoTFBrowserView::MakeComposite(int32_t mode) {
  if (mode == 1) return new tDalvoCompositPIBrowser(this, GetName(), client_, agent_, options_, 0);
  return new tDalvoCompositTFBrowser(this, nullptr, GetName(), client_, agent_, options_, flag_);
}

void tDalvoTFBrowserView::UpdateModeButton() {
  if (tToolBar* toolBar = GetToolBar())
    toolBar->EnableButtonFor(HasInspector(), make_handler(&tDalvoTFBrowserView::ToggleInspector), 0);
}

bool tDalvoTFBrowserView::ToggleInspector(tClassX*, int32_t) {
  tDalvoCompositBrowser* present = GetComposite();
  const int32_t nextMode = mode_ == 0 ? 1 : 0;
  if (!present || (nextMode == 1 && !HasInspector())) return true;
  if (present->IsEditing()) {
    present->EndEdit();
    // EndEdit can leave the edit open; the switch is then given up while nothing has changed yet.
    if (present->IsEditing()) return true;
  }
  tWaitCursor wait;
  // Record, area and layout path are read now because the old composite is gone after
  // SetComposite(nullptr). With no active browser, or a negative record, the new composite is sent
  // to record 0.
  int32_t record = 0;
  if (tBrowser* active = present->GetActiveBrowser()) record = active->GetCurrentRecord();
  if (record < 0) record = 0;
  const tRect area = GetAreaInParent();
  const tFileName layout = present->GetLayoutFile();
  if (tToolBar* toolBar = GetToolBar()) toolBar->RemoveAll();
  SetComposite(nullptr);  // the old composite writes its layout on the way out
  mode_ = nextMode;
  tDalvoCompositBrowser* next = MakeComposite(mode_);
  SetComposite(next);
  AttachComposite(next);
  InsertModeButton(mode_ == 1, this, make_handler(&tDalvoTFBrowserView::ToggleInspector));
  AppendOwnerButtons();
  AppendHelpButton();
  UpdateModeButton();
  if (next) {
    tFileName file;
    // Folder and base name stay and only the extension changes: "orders.BRW" leads to "orders.INP"
    // when entering the inspector, and back again on the next switch.
    file.MakePath(layout.GetPath(), layout.GetName(), mode_ == 1 ? "INP" : "BRW");
    if (!next->LoadLayout(file, true, false) && mode_ == 1)
      show_all_attributes(dynamic_cast<tDalvoCompositPIBrowser*>(next));
  }
  const tRect now = GetAreaInParent();
  // The window keeps the size it had before the switch, even if building the composite or loading
  // its layout has changed it.
  if (now.width != area.width || now.height != area.height) SetArea(area);
  OnSize(nullptr);
  if (next) {
    next->GoToRecord(record);
    next->Activate();
  }
  return true;
}

// Does nothing for null, so the caller can pass a failed dynamic_cast straight in. Field positions
// count from 1: a source with three fields shows 1, 2, 3.
void show_all_attributes(tDalvoCompositPIBrowser* composite) {
  tPropertyInspector* inspector = composite != nullptr ? composite->GetInspector() : nullptr;
  tBrowserClient* client = inspector != nullptr ? inspector->GetClient() : nullptr;
  if (client == nullptr) return;
  tNumList positions(false);
  for (int32_t position = 1; position <= client->GetFieldCount(); ++position) positions.Push(position);
  inspector->ShowFields(positions);
}
