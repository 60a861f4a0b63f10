#include "diagram/document/erd_view.h"

#include <cstdlib>
#include <string>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad_view.h"
#include "diagram/document/erd_view_info.h"
#include "diagram/document/navi_window.h"
#include "diagram/document/zoom_view.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "foundation/file.h"
#include "graphics/cad_perspective.h"
#include "graphics/scroller.h"
#include "gui/brush.h"
#include "gui/copy_clipboard.h"
#include "gui/event.h"
#include "gui/icon.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/pane_window.h"
#include "gui/printer.h"
#include "gui/text/res_str.h"
#include "gui/tree_pane.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kTreeStateVersion = "1.34";
constexpr int32_t kPerspectiveMargin = 30;
constexpr int32_t kScrollStep = 30;  // line and key steps of the view, diagram units
constexpr int32_t kPointerTool = 12;

// Virtual keys of the window's own key table.
constexpr uint16_t kKeyEscape = 27;
constexpr uint16_t kKeyC = 67;
constexpr uint16_t kKeyF2 = 113;
constexpr uint16_t kKeyPlus = 187;
constexpr uint16_t kKeyMinus = 189;

// The letters whose plain and Shift strokes are the main frame's hot keys.
bool is_hot_key(uint16_t code) {
  if (code == kKeyF2) return true;
  const uint16_t letter = code & ~tKeyStroke::kShift;
  if ((code & (tKeyStroke::kControl | tKeyStroke::kAlt)) != 0) return false;
  switch (letter) {
    case 'D':
    case 'F':
    case 'G':
    case 'H':
    case 'K':
    case 'L':
    case 'N':
    case 'P':
    case 'R':
    case 'S':
    case 'T':
    case 'W':
      return true;
    default:
      return false;
  }
}

// A child window goes at once (its parent drops it) and the member's reference is given back.
template <class T>
void destroy(T*& member) {
  if (T* held = member) {
    member = nullptr;
    held->Kill();
    held->Release();
  }
}

int32_t setting_number(tMainView* main, const char* key, int32_t fallback) {
  if (main == nullptr) return fallback;
  const tString text = main->ReadIniString(tStr(key), tStr(std::to_string(fallback).c_str()));
  return static_cast<int32_t>(std::strtol(text.Str(), nullptr, 10));
}

}  // namespace

// ---- Construction and clean-up ----

tErdView::tErdView(tCadView* canvas) : tDalvoMDIView(false) {
  SetCanvas(canvas);
}

tErdView::tErdView(tErd* document) : tDalvoMDIView(true) {
  // 1. The document lists its window before anything else.
  document->AddWindow(this);
  // 2. The tree pane, from the maker the program installs; without a maker or without its tree
  // control the window goes on without it.
  const tRect client = GetLocalArea();
  treeView_ = make_tree_pane(document, client, this);
  if (treeView_ != nullptr) {
    treeView_->AddRef();
    if (treeView_->GetTree() == nullptr) {
      destroy(treeView_);
    } else {
      treeView_->BuildRoots();
    }
  }
  // 3. and 4. The perspective, its visible rectangle centred in the extent, at the step nearest 1/1.
  const tRect extent = document->GetExtent();
  const tRect visible{extent.x + (extent.width - client.width) / 2,
                      extent.y + (extent.height - client.height) / 2, client.width, client.height};
  perspective_ = new tCadPerspective(extent, visible);
  perspective_->AddRef();
  perspective_->SetZoomTable(GetZoomStepTable(), kZoomStepCount, -1);
  perspective_->SetMargins(kPerspectiveMargin, kPerspectiveMargin, kPerspectiveMargin, kPerspectiveMargin);
  // Mended: the scroll steps were left at the perspective's 1 unit, so an arrow key, a scroll-bar
  // arrow or a wheel notch hardly moved the view. Every step is 30 units.
  perspective_->SetScrollSteps(kScrollStep, kScrollStep, kScrollStep, kScrollStep);
  // 5. The splitters, the tree pane moved into the inner one.
  if (treeView_ != nullptr) {
    outerSplitter_ = new tPaneWindow(client, this, 0, tPaneWindow::kFrameBoth, false);
    outerSplitter_->AddRef();
    innerSplitter_ = new tPaneWindow(client, outerSplitter_, 1, tPaneWindow::kFrameBoth, false);
    innerSplitter_->AddRef();
    for (tPaneWindow* splitter : {outerSplitter_, innerSplitter_})
      splitter->SetBackgroundColor(kSplitterColour);
    innerSplitter_->marginRight = 1;
    treeView_->SetParent(innerSplitter_);
  }
  // 6. The canvas.
  canvas_ = new tErdCadView(this, document, perspective_, client,
                            outerSplitter_ != nullptr ? static_cast<tWindow*>(outerSplitter_) : this);
  canvas_->AddRef();
  // 7. Default split positions.
  int32_t outerPosition = kOuterSplit;
  int32_t innerPosition = innerSplitter_ != nullptr ? innerSplitter_->GetLocalArea().height / 2 : 0;
  // 8. The internal name in the sub-model list.
  // The document carries the same name when the agent has no sub-model list at hand.
  internalName_ = document->GetInternalName();
  if (tErdAgent* agent = document->GetAgent()) {
    if (tViewsDescr* views = agent->GetViewsDescr())
      internalName_ = tString(views->GetInternalName(document->GetName()).Str());
  }
  // 9. The tree state of the last session.
  if (treeView_ != nullptr) {
    const tTmpStr name = GetTreeStateFileName();
    tFile file{name};
    if (name.Length() > 0 && file.Open(tFile::kRead | tFile::kShareRead)) {
      tString version;  // not checked
      int32_t position = 0;
      if (file.ReadString(version) && file.ReadLong(position)) {
        outerPosition = position;
        if (treeView_->RestoreExpandedState(file) && file.ReadLong(position)) innerPosition = position;
      }
      file.Close();
    }
  }
  // 10. and 11. The navigator view and the zoom view.
  navigatorView_ = new tScrollerView(document, perspective_, client, this);
  navigatorView_->AddRef();
  navigatorView_->SetText(tResStr(IDS_NAVIGATOR));
  zoomView_ = new tZoomView(document, client, this);
  zoomView_->AddRef();
  // 12. The navigator window, the panes into their splitters, laid out.
  if (treeView_ != nullptr) {
    naviWindow_ = new tNaviWindow(client, innerSplitter_, navigatorView_, zoomView_, this);
    naviWindow_->AddRef();
    outerSplitter_->SetPane(outerPosition, innerSplitter_, canvas_, tPaneWindow::kFromStart);
    innerSplitter_->SetPane(innerPosition, treeView_, naviWindow_, tPaneWindow::kFromEnd);
    naviWindow_->Show();
    OnSize(nullptr);
  } else {
    navigatorView_->Hide();
    zoomView_->Hide();
  }
  // 13. Title and icon.
  UpdateTitle();
  icon_ = new tIcon(tResID("ERDICON"));
  icon_->AddRef();
  SetIcon(icon_);
  // 14. Placement: the document's record, else the grid of the settings.
  if (const tErdViewInfo* record = document->GetPlacement()) {
    ApplyViewInfo(*record);
  } else if (tMainView* main = main_view()) {
    const bool showGrid = main->ReadIniBool("show_grid", false);
    const bool showPrinterGrid = main->ReadIniBool("show_printer_grid", false);
    SetPrintLayout(main->ReadIniBool("snap_to_grid", false), setting_number(main, "grid_x", 20),
                   setting_number(main, "grid_y", 20), showGrid || showPrinterGrid,
                   showPrinterGrid && !showGrid);
  }
  // 15. The background's colour on the splitters and the tool panes.
  if (tBrush* background = GetBackgroundBrush()) {
    SetPaneColours(background->GetColor());
    SetToolBackground(background->GetColor());
  }
  // 16. Told when the mouse leaves the canvas or rests over it.
  canvas_->TrackMouse(false, HOVER_DEFAULT);
}

tErdView::~tErdView() {
  if (tMainView* main = main_view(); main != nullptr && main->GetActiveErdView() == this) {
    main->RebuildMenus(true);
  }
  release_counted(icon_);
  release_counted(perspective_);
  SetCanvas(nullptr);
}

void tErdView::Cleanup() {
  if (IsCleanedUp()) return;
  SaveTreeState();
  tErd* document = GetErd();
  if (document != nullptr && perspective_ != nullptr) {
    FillViewInfo(document->PlacementRecord());
  }
  // Held while the document lets go of it, unless the last reference is already gone (the
  // window is being destroyed: holding it again would destroy it a second time).
  tRef<tErdView> self(RefCount() > 0 ? this : nullptr);
  if (document != nullptr) document->RemoveWindow(this);
  release_counted(outerSplitter_);
  release_counted(innerSplitter_);
  destroy(treeView_);
  destroy(naviWindow_);
  if (canvas_ != nullptr) canvas_->Cleanup();
  SetCanvas(nullptr);
  release_counted(navigatorView_);
  release_counted(zoomView_);
  tDalvoMDIView::Cleanup();
}

void tErdView::SetCanvas(tCadView* canvas) {
  if (canvas != nullptr) canvas->AddRef();
  if (canvas_ != nullptr) canvas_->Release();
  canvas_ = canvas;
}

tErd* tErdView::GetErd() const {
  return canvas_ != nullptr ? dynamic_cast<tErd*>(canvas_->GetDocument()) : nullptr;
}

tDataModelAgent* tErdView::GetAgent() {
  tErd* document = GetErd();
  return document != nullptr ? document->GetAgent() : nullptr;
}

tErdView* open_erd_window(tErd* diagram, tErdViewInfo* placement) {
  if (diagram == nullptr) return nullptr;
  if (placement != nullptr) diagram->PlacementRecord() = *placement;
  auto* window = new tErdView(diagram);
  window->Show();
  return window;
}

tTreePane* tree_pane_of(tErdCad* diagram) {
  tErdView* window = diagram != nullptr ? diagram->GetView() : nullptr;
  return window != nullptr ? window->GetTreeView() : nullptr;
}

// ---- Window operations ----

void tErdView::Show() {
  if (tErd* document = GetErd(); document != nullptr && canvas_ != nullptr) {
    RebuildPicturesAt(nullptr);
  }
  tDalvoMDIView::Show();
  ShowZoom();
}

bool tErdView::OnClose(tEvent* event) {
  tRef<tErd> document(GetErd());
  const bool closed = tDalvoMDIView::OnClose(event);
  if (document.Get() != nullptr && document->GetWindowCount() == 0) document->Save();
  return closed;
}

bool tErdView::CanClose(tEvent* event) {
  // Mended: a window closing with the frame asked again what the frame had asked each model.
  // Only a close of this window itself asks; the frame's or the model's close asked already.
  if (event != nullptr && event->window != nullptr && event->window != this) return true;
  tErd* document = GetErd();
  if (document == nullptr || document->GetWindowCount() > 1) return true;
  tErdAgent* agent = document->GetAgent();
  if (agent == nullptr || agent->GetOpenDiagramCount() > 1) return true;
  return agent->PrepareClose();
}

bool tErdView::OnSize(tEvent*) {
  const tRect client = GetLocalArea();
  if (outerSplitter_ != nullptr) {
    outerSplitter_->SetArea(client);
  } else if (canvas_ != nullptr) {
    canvas_->SetArea(client);
  }
  return true;
}

bool tErdView::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  const uint16_t code = key.GetCode();
  if (code == kKeyEscape) {
    if (tErd* document = GetErd()) {
      document->ClearAllSelection();
      document->SelectTool(kPointerTool);
    }
    return true;
  }
  if (code == kKeyC || code == (kKeyC | tKeyStroke::kShift)) {
    ZoomCenter();
    return true;
  }
  if (is_hot_key(code)) {
    if (tMainView* main = main_view()) main->DispatchHotKey(key);
    return true;
  }
  if (code == kKeyPlus) {
    ZoomIn();
    return true;
  }
  if (code == kKeyMinus) {
    ZoomOut();
    return true;
  }
  return tDalvoMDIView::OnKeyDown(key, event);
}

bool tErdView::OnMouseWheel(tEvent* event) {
  const int32_t notches = event->GetWheelSteps();
  const bool control = event->IsControlDown();
  const bool shift = event->IsShiftDown();
  for (int32_t step = 0; step < notches; ++step) {
    if (control)
      ZoomIn();
    else if (shift)
      ScrollRight(0);
    else
      ScrollUp(0);
  }
  for (int32_t step = 0; step > notches; --step) {
    if (control)
      ZoomOut();
    else if (shift)
      ScrollLeft(0);
    else
      ScrollDown(0);
  }
  if (tErd* document = GetErd();
      document != nullptr && canvas_ != nullptr && canvas_->GetHandle() != nullptr) {
    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    ScreenToClient(canvas_->GetHandle(), &pointer);
    tMouseCursor* cursor = document->GetCursor(canvas_->WindowToDiagramPoint({pointer.x, pointer.y}));
    SetCursor(cursor != nullptr ? cursor->GetHandle() : LoadCursorA(nullptr, IDC_ARROW));
  }
  return true;
}

bool tErdView::OnActivate(tEvent* event) {
  if (canvas_ == nullptr) return true;
  tErd* document = GetErd();
  if (document != nullptr && document->GetAgent() != nullptr)
    document->GetAgent()->AddRecentDiagram(document->GetName());
  tMainView* main = main_view();
  // The frame answers with its setting in memory; the default counts only without a frame.
  ShowScrollBars(main != nullptr && main->ReadIniBool("scrollbars", false));
  FocusNavigator();
  if (main != nullptr) {
    main->RebuildMenus(false);
    if (document != nullptr) main->AddDiagramHistory(document->GetName());
  }
  tDalvoMDIView::OnActivate(event);
  ShowZoom();
  return true;
}

bool tErdView::OnDeactivate(tEvent*) {
  if (canvas_ != nullptr) ShowScrollBars(false);
  return true;
}

// ---- The main frame's questions and commands ----

bool tErdView::CanDelete() {
  tErd* document = GetErd();
  return document != nullptr && document->GetSelectedObject() != nullptr;
}

bool tErdView::CanCopy() {
  tErd* document = GetErd();
  if (document == nullptr) return false;
  tRef<tCollect> selection(document->GetMultipleSelection());
  return selection->Count() > 0;
}

bool tErdView::CanPaste() {
  tMainView* main = main_view();
  tCopyClipboard* clipboard = main != nullptr ? main->GetCopyClipboard() : nullptr;
  return clipboard != nullptr && clipboard->GetEntities()->Count() > 0;
}

bool tErdView::CanEdit() {
  tErd* document = GetErd();
  tCadObj* current = document != nullptr ? document->GetSelectedObject() : nullptr;
  if (current == nullptr) return false;
  const int32_t kind = current->GetKind();
  // Entities open in the object browser, sub-categories and relationships in the attribute
  // inspector, texts in their editor.
  if (kind == kErdEntity) return is_window_built(tWindowKind::kObjectBrowser);
  if (kind == kErdSubCategory || kind == kErdRelation)
    return is_window_built(tWindowKind::kAttributeInspector);
  return kind == kErdText;
}

bool tErdView::CanHide() {
  return CanDelete();
}

bool tErdView::CanShowContextMenu() {
  return CanDelete();
}

void tErdView::Edit() {
  tErd* document = GetErd();
  if (auto* current = document != nullptr ? dynamic_cast<tErdObj*>(document->GetSelectedObject()) : nullptr)
    document->OpenObject(current);
}

void tErdView::ShowContextMenu() {
  tErd* document = GetErd();
  auto* current = document != nullptr ? dynamic_cast<tErdObj*>(document->GetSelectedObject()) : nullptr;
  if (current == nullptr || GetHandle() == nullptr) return;
  const tRect client = GetLocalArea();
  POINT centre{client.x + client.width / 2, client.y + client.height / 2};
  ClientToScreen(GetHandle(), &centre);
  current->ShowContextMenu({centre.x, centre.y});
}

void tErdView::SetDisplayOption(int32_t kind, int32_t value) {
  if (tErd* document = GetErd()) document->SetDisplayOption(kind, value);
}

void tErdView::Redraw() {
  tErd* document = GetErd();
  if (document == nullptr || canvas_ == nullptr) return;
  RebuildPicturesAt(nullptr);
  document->ClearAllSelection();
  document->InvalidateArea(document->GetExtent());
  document->CancelTracking();
  document->Refresh(true);
  if (outerSplitter_ != nullptr) outerSplitter_->Update();
  if (treeView_ != nullptr) treeView_->Update();
  UpdateNavigator();
}

void tErdView::Refresh() {
  tErd* document = GetErd();
  if (document == nullptr) return;
  document->InvalidateArea(document->GetExtent());
  document->Refresh(true);
  if (outerSplitter_ != nullptr) outerSplitter_->Update();
  if (treeView_ != nullptr) treeView_->Update();
  UpdateNavigator();
}

void tErdView::ShowScrollBars(bool shown) {
  if (canvas_ != nullptr) canvas_->ShowScrollBars(shown);
}

void tErdView::FocusNavigator() {
  if (navigatorView_ != nullptr) navigatorView_->SetFocus();
}

void tErdView::UpdateNavigator() {
  if (navigatorView_ == nullptr || navigatorView_->IsHidden()) return;
  navigatorView_->Invalidate(true);
  navigatorView_->Update();
}

void tErdView::ScrollRight(int32_t amount) {
  if (perspective_ != nullptr) perspective_->ScrollRight(amount);
}
void tErdView::ScrollUp(int32_t amount) {
  if (perspective_ != nullptr) perspective_->ScrollUp(amount);
}
void tErdView::ScrollLeft(int32_t amount) {
  if (perspective_ != nullptr) perspective_->ScrollLeft(amount);
}
void tErdView::ScrollDown(int32_t amount) {
  if (perspective_ != nullptr) perspective_->ScrollDown(amount);
}

void tErdView::SelectAll() {
  if (tErd* document = GetErd()) {
    document->SelectAll();
    document->Update(true, false);
  }
}

// ---- Title, colours, placement ----

void tErdView::UpdateTitle() {
  tErd* document = GetErd();
  if (document == nullptr) return;
  tErdAgent* agent = document->GetAgent();
  tString model = agent != nullptr ? tString(agent->GetModelName().Str()) : tString("");
  if (agent != nullptr && agent->IsClone()) model = model.Concat("(Clone)");
  tString title;
  format_res_string(title, IDS_ERD_WINDOW_TITLE, model.Str(), document->GetName().Str(),
                    document->GetDisplayName().Str());
  SetText(title);
}

tBrush* tErdView::GetBackgroundBrush() {
  tErd* document = GetErd();
  return document != nullptr ? document->GetBackgroundBrush() : nullptr;
}

void tErdView::SetPaneColours(COLORREF colour) {
  if (outerSplitter_ == nullptr) return;
  outerSplitter_->secondFrameColour = colour;
  innerSplitter_->secondFrameColour = colour;
  outerSplitter_->Invalidate(true);
  innerSplitter_->Invalidate(true);
}

void tErdView::SetToolBackground(COLORREF colour) {
  if (navigatorView_ != nullptr) navigatorView_->SetBackgroundColor(colour);
  if (zoomView_ != nullptr) zoomView_->SetBackgroundColor(colour);
  if (naviWindow_ != nullptr) naviWindow_->SetBackgroundColor(colour);
}

void tErdView::FitNavigatorPane() {
  if (innerSplitter_ == nullptr || perspective_ == nullptr) return;
  const tRect visible = perspective_->GetShownRect();
  if (visible.width <= 0) return;
  const int32_t width = innerSplitter_->GetLocalArea().width;
  const int32_t position =
      static_cast<int32_t>(static_cast<double>(width) / visible.width * visible.height) + 40;
  innerSplitter_->SetSplitPosition(position, true, tPaneWindow::kFromEnd);
}

void tErdView::RedrawNavigatorFrame() {
  if (navigatorView_ == nullptr || navigatorView_->IsHidden()) return;
  if (tScroller* scroller = navigatorView_->GetScroller()) {
    scroller->UpdateFrameRect();
    scroller->Invalidate(true);
    scroller->Update();
  }
}

void tErdView::ScalePositions(double factorX, double factorY) {
  if (tErd* document = GetErd()) document->ScalePositions(factorX, factorY, canvas_);
}

void tErdView::FillViewInfo(tErdViewInfo& record) {
  const tRect area = GetNormalArea();
  record.x = area.x;
  record.y = area.y;
  record.width = area.width;
  record.height = area.height;
  if (perspective_ != nullptr) {
    perspective_->GetXScale(record.xNumerator, record.xDenominator);
    perspective_->GetYScale(record.yNumerator, record.yDenominator);
    const tRect visible = perspective_->GetShownRect();
    record.viewX = visible.x;
    record.viewY = visible.y;
  }
  record.gridWidth = gridWidth_;
  record.gridHeight = gridHeight_;
  record.snapToGrid = snapToGrid_;
  record.gridShown = gridShown_;
  record.pageGrid = pageGrid_;
}

void tErdView::ApplyViewInfo(const tErdViewInfo& record) {
  tRect area{record.x, record.y, record.width, record.height};
  tWindow* parent = GetParent();
  const tRect parentArea = parent != nullptr ? parent->GetLocalArea() : tRect{0, 0, area.width, area.height};
  const auto inside = [&parentArea](const tRect& a) {
    return a.x >= parentArea.x && a.x + a.width - 1 <= parentArea.x + parentArea.width - 1 &&
           a.y >= parentArea.y && a.y + a.height - 1 <= parentArea.y + parentArea.height - 1;
  };
  if (!inside(area)) {
    area.x = parentArea.x + (parentArea.width - area.width) / 2;
    area.y = parentArea.y + (parentArea.height - area.height) / 2;
    if (!inside(area)) {
      area.width += area.x;
      area.x = 0;
      area.height += area.y;
      area.y = 0;
    }
  }
  tMainView* main = main_view();
  tErdView* active = main != nullptr ? main->GetActiveErdView() : nullptr;
  if (active != nullptr && active->IsMaximized())
    SetNormalArea(area);
  else
    SetArea(area);
  if (perspective_ != nullptr) {
    perspective_->SetZoom(record.xNumerator, record.xDenominator != 0 ? record.xDenominator : 1);
    perspective_->MoveTo({record.viewX, record.viewY});
  }
  // Mended: the page grid is stored with the grid shown (the print layout sets both), and the
  // window used to come back with the user grid in its place. The stored mode comes back.
  SetPrintLayout(record.snapToGrid != 0, record.gridWidth, record.gridHeight,
                 record.gridShown != 0 || record.pageGrid != 0, record.pageGrid != 0);
}

tArea tErdView::PageGridStep() {
  tMainView* main = main_view();
  tPrinter* printer = main != nullptr ? main->GetPrinter() : nullptr;
  int32_t printerX = 0;
  int32_t printerY = 0;
  if (printer == nullptr || canvas_ == nullptr || !printer->GetPixelsPerInch(printerX, printerY) ||
      printerX <= 0 || printerY <= 0) {
    return {0, 0};
  }
  HDC screen = canvas_->AcquireDC();
  const int32_t screenX = GetDeviceCaps(screen, LOGPIXELSX);
  const int32_t screenY = GetDeviceCaps(screen, LOGPIXELSY);
  canvas_->ReleaseDC();
  const tRect page = printer->GetArea();
  tRect insets;
  printer->GetMarginArea(main->GetPrintMargins(), insets);
  const int32_t printableWidth = page.width - insets.x - (insets.x + insets.width - 1);
  const int32_t printableHeight = page.height - insets.y - (insets.y + insets.height - 1);
  return {printableWidth * screenX / printerX, printableHeight * screenY / printerY};
}

void tErdView::SetPrintLayout(bool snap, int32_t width, int32_t height, bool shown, bool pageGrid) {
  if ((snap ? 1 : 0) == snapToGrid_ && (shown ? 1 : 0) == gridShown_ && (pageGrid ? 1 : 0) == pageGrid_ &&
      width == gridWidth_ && height == gridHeight_) {
    return;
  }
  tErd* document = GetErd();
  if (document != nullptr) document->SetModified(true);
  snapToGrid_ = snap ? 1 : 0;
  gridWidth_ = width;
  gridHeight_ = height;
  gridShown_ = shown ? 1 : 0;
  pageGrid_ = pageGrid ? 1 : 0;
  const tArea step = pageGrid ? PageGridStep() : tArea{width, height};
  if (document == nullptr) return;
  document->SetSnapToGrid(snap);
  document->SetSnapSpacing(step);
  document->ShowGrid(shown);
  document->SetGridSpacing(step.width, step.height);
  // The grid and the page lines are drawn under everything: the whole drawing is drawn again.
  document->Update(true, false);
}

// ---- Tree state ----

tTmpStr tErdView::GetTreeStateFileName() {
  tErd* document = GetErd();
  tErdAgent* agent = document != nullptr ? document->GetAgent() : nullptr;
  // Mended: the internal name comes from the model's sub-model list and becomes a file name, so
  // it must be one plain name; any other gives no tree-state file at all.
  if (agent == nullptr || !is_safe_file_name(internalName_.Str())) return tTmpStr("");
  const tTmpStr folder = agent->GetModelFolder();
  if (folder.Length() == 0) return tTmpStr("");
  return tTmpStr((std::string(folder.Str()) + "\\" + internalName_.Str() + ".TRE").c_str());
}

void tErdView::SaveTreeState() {
  if (treeView_ == nullptr || outerSplitter_ == nullptr) return;
  tErd* document = GetErd();
  tErdAgent* agent = document != nullptr ? document->GetAgent() : nullptr;
  // Mended: a clone's model folder belongs to the copy of the program that holds the model, so a
  // clone's windows write nothing into it.
  if (agent == nullptr || agent->IsClone()) return;
  const tTmpStr name = GetTreeStateFileName();
  if (name.Length() == 0) return;
  tFile file{name};
  file.Delete();
  if (!file.Create()) return;
  // Write errors are not reported: a lost tree state only costs the user the open branches.
  const int32_t outer = outerSplitter_->GetSplitPosition();
  const int32_t inner = innerSplitter_->GetSplitPosition();
  if (file.WriteString(kTreeStateVersion) && file.WriteLong(outer) &&
      treeView_->SaveExpandedState(file, nullptr, 1)) {
    file.WriteLong(inner);
  }
  file.Close();
}
