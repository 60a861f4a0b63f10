#include "browsers/lookup_browser.h"

#include "browsers/dalvo_browser_client.h"
#include "browsers/tab_browser.h"
#include "gui/browser/table_browser.h"
#include "gui/key_stroke.h"
#include "gui/pane_window.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "resources/res_ids.h"

// ---- the composite

tDalvoCompositLookUpBrowser::tDalvoCompositLookUpBrowser(tDalvoBrowserView* view, const tStr& name,
                                                         tDalvoBrowserClient* client, tDataModelAgent* agent,
                                                         uint32_t, int32_t)
    : tDalvoCompositTFBrowser(view, nullptr, name, client, agent, kReadOnly, 0) {
  if (tDalvoTableBrowser* grid = GetGrid()) grid->SetPickMode(true);
  chosenRecord_ = 0;
  CloseForm();
}

tDalvoCompositLookUpBrowser::~tDalvoCompositLookUpBrowser() = default;

void tDalvoCompositLookUpBrowser::CloseForm() {
  tPaneWindow* pane = GetPane();
  if (!pane) return;
  pane->locked = true;
  pane->SetPane(0, GetCanvas(), GetForm(), kSplitMode);
}

void tDalvoCompositLookUpBrowser::AttachToolBar(tToolBar* toolBar) {
  tDalvoCompositBrowser::AttachToolBar(toolBar);
  if (!toolBar) return;
  toolBar->AddButton(kSelectAttributesImage, make_handler(&tDalvoCompositTFBrowser::OnChooseGridColumns),
                     this, 0, tResStr(tResID(IDS_BROWSER_SELECT_COLUMNS)), 0, "");
}

void tDalvoCompositLookUpBrowser::GoToRecord(int32_t record) {
  if (tDalvoTableBrowser* grid = GetGrid()) grid->GoToRecord(record);
}

bool tDalvoCompositLookUpBrowser::LoadLayout(const tStr& fileName, bool perSystem, bool place) {
  const bool applied = tDalvoCompositTFBrowser::LoadLayout(fileName, perSystem, place);
  // A first-time window opens its form, and a stored split may too: closed again.
  CloseForm();
  return applied;
}

int32_t tDalvoCompositLookUpBrowser::PickCurrent() {
  tDalvoTableBrowser* grid = GetGrid();
  const int32_t record = grid ? grid->GetCurrentRecord() : -1;
  // Mended: an empty grid answers -1 for its current record, which a caller would take for a
  // pick; the result stays "no pick".
  if (record > 0) chosenRecord_ = record;
  return chosenRecord_;
}

// ---- the view

tDalvoLookUpBrowserView::tDalvoLookUpBrowserView(const tStr& caption, tDalvoBrowserClient* source,
                                                 tDataModelAgent* agent, uint32_t options, bool mdiChild,
                                                 int32_t spare)
    : tDalvoBrowserView(caption, nullptr, agent, 0, mdiChild) {
  tDalvoCompositBrowser* composite =
      new tDalvoCompositLookUpBrowser(this, caption, source, agent, options, spare);
  SetComposite(composite);
  AttachComposite(composite);
  AppendHelpButton();
  OnSize(nullptr);
}

tDalvoLookUpBrowserView::~tDalvoLookUpBrowserView() = default;

tDalvoCompositLookUpBrowser* tDalvoLookUpBrowserView::GetLookUp() const {
  return dynamic_cast<tDalvoCompositLookUpBrowser*>(GetComposite());
}

void tDalvoLookUpBrowserView::Pick() {
  tDalvoCompositLookUpBrowser* lookUp = GetLookUp();
  if (!lookUp) return;
  lookUp->PickCurrent();
  // A close asked for during the modal run ends the run; the run then closes the window.
  if (IsModalRunning()) OnClose(nullptr);
}

bool tDalvoLookUpBrowserView::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Enter typed by the user comes as its character: the press code reads both forms.
  if (key.GetPressCode() == kEnter) {
    Pick();
    return true;
  }
  return tDalvoBrowserView::OnKeyDown(key, event);
}

bool tDalvoLookUpBrowserView::OnDoubleClick(tEvent*) {
  Pick();
  return true;
}
