#pragma once
// tErdView: the MDI child window that shows one display of one diagram document. Beside the
// canvas that draws the diagram it hosts, in two nested splitters, the model tree pane and, under
// it, the navigator window that switches between the zoom view and the navigator view. It answers
// the commands the main frame forwards to the active child (zoom, print, display options, edit
// routing), keeps its placement record (tErdViewInfo) for the document and the tree pane's state
// in the ".TRE" file of the model folder.
//
// Sources: erd_view.cpp (construction, layout, keys, wheel, title, tree state, placement and the
// print layout), erd_view_zoom.cpp (zoom, fit and scrolling), erd_view_print.cpp (printing and
// the metafile export), erd_view_edit.cpp (delete and hide) and erd_view_clipboard.cpp (copy
// and paste).

#include <cstdint>

#include "diagram/document/display_settings_window.h"
#include "foundation/string.h"
#include "graphics/perspective.h"
#include "gui/dalvo_mdi_view.h"

class tBrush;
class tCadPerspective;
class tCadView;
class tErdCad;
class tErd;
class tErdCadView;
class tErdObj;
class tErdViewInfo;
class tIcon;
class tNaviWindow;
class tPaneWindow;
class tPrinter;
class tScrollerView;
class tTreePane;
class tZoomView;

// The print scale: diagram units to printer pixels, each pair at most 32767.
struct tPrintScale {
  int32_t xNumerator = 1;
  int32_t xDenominator = 1;
  int32_t yNumerator = 1;
  int32_t yDenominator = 1;
  bool operator==(const tPrintScale&) const = default;
};

// Owner: the main frame's MDI client (the child window) and the document's window list (one
// reference). Every child window object is counted by this window and released by Cleanup; the
// perspective and the icon are destroyed by the destructor. Invariants: the splitters, the
// navigator window and the tree pane exist together or not at all; the canvas exists from
// construction to Cleanup.
class tErdView : public tDalvoMDIView, public tDisplaySettingsWindow {
 public:
  static constexpr int32_t kClassId = 200010004;
  static constexpr int32_t kZoomStepCount = 30;
  static constexpr COLORREF kSplitterColour = 0xFAE7E0;
  static constexpr int32_t kOuterSplit = 170;  // the tree column's default width
  static constexpr int32_t kTreeStateEnd = -1;

  // The window of the document's current display, laid out (the caller shows it); placed by the
  // document's placement record when it holds one, else by the settings' grid.
  explicit tErdView(tErd* document);
  // A window over a canvas made elsewhere (no tree pane, navigator or zoom view): the stand-in the
  // element tests lay their boxes out for.
  explicit tErdView(tCadView* canvas = nullptr);
  ~tErdView() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // ---- Window operations.
  void Show() override;
  bool OnMouseWheel(tEvent* event) override;
  bool OnClose(tEvent* event) override;
  // Asks about the model's unsaved work when this is its last window and the close is its own.
  bool CanClose(tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool OnActivate(tEvent* event) override;
  bool OnDeactivate(tEvent* event) override;
  tIcon* GetIcon() override { return icon_; }

  // ---- The main frame's questions and commands.
  tDataModelAgent* GetAgent() override;
  bool CanDelete() override;
  bool CanCopy() override;
  bool CanPaste() override;
  bool CanEdit() override;
  bool CanHide() override;
  bool CanShowContextMenu() override;
  bool CanZoomIn() override;
  bool CanZoomOut() override;
  bool CanPrint() override { return true; }
  tErdView* AsErdView() override { return this; }
  void Redraw() override;
  void SetDisplayOption(int32_t kind, int32_t value) override;
  void Refresh() override;
  int32_t GetZoom() override;
  void SetZoom(int32_t percent) override;
  void ZoomIn() override;
  void ZoomOut() override;
  void ZoomCenter() override;
  void FitToWindow() override;
  void ShowZoom() override;
  void Edit() override;
  void ShowContextMenu() override;
  void SetPrintLayout() override {}
  virtual void SetPrintLayout(bool snap, int32_t width, int32_t height, bool shown, bool pageGrid);
  // Scrolls so that the object (a diagram element) shows: centred when both margins are -1,
  // else at the margins from the visible origin; with moveCursor the mouse pointer goes to it.
  void ScrollToObject(tClassX* object, bool moveCursor, int32_t marginX, int32_t marginY) override;
  void ShowScrollBars(bool shown) override;

  // ---- Its own operations.
  virtual void FocusNavigator();
  virtual void UpdateNavigator();
  virtual void ScrollRight(int32_t amount);  // diagram units; 0: one line step
  virtual void ScrollUp(int32_t amount);
  virtual void ScrollLeft(int32_t amount);
  virtual void ScrollDown(int32_t amount);
  // Deleting and hiding the selection (erd_view_edit.cpp): the model objects behind the
  // selected objects, or the objects off this diagram only; several ask once, then per kind.
  virtual void Delete();
  virtual void HideSelection();
  virtual void SelectAll();
  // The model clipboard (erd_view_clipboard.cpp): the selected entity boxes with their lines and
  // symbols copied, cut (copied, then hidden here), chosen from the dictionary, and pasted into
  // this window's model and diagram where the paste dialog says.
  void Copy() override;
  void Cut() override;
  void CopyFromDictionary() override;
  void Paste() override;

  // The main canvas (a tErdCadView, or the element tests' canvas), null after Cleanup.
  virtual tCadView* GetCanvas() const { return canvas_; }
  void SetCanvas(tCadView* canvas);
  tErd* GetErd() const;
  void UpdateTitle();
  // The window's placement into the document's record and back.
  virtual void FillViewInfo(tErdViewInfo& record);
  virtual void ApplyViewInfo(const tErdViewInfo& record);
  void ScalePositions(double factorX, double factorY);
  tBrush* GetBackgroundBrush() override;
  void SetPaneColours(COLORREF colour);
  void SetToolBackground(COLORREF colour);
  void FitNavigatorPane();
  void RedrawNavigatorFrame();
  void SaveTreeState();
  tTmpStr GetTreeStateFileName();
  // Zoom follows the mouse over the canvas (diagram point); the zoom view is cleared when the
  // mouse leaves it.
  void FollowMouse(int32_t x, int32_t y, tCadView* canvas);
  void ClearZoomView();

  // ---- Printing and the metafile (erd_view_print.cpp).
  void PrintDisplay(tPrinter* printer, bool pageLayout);
  void PrintOnePage(tPrinter* printer);
  void ExportDisplay();
  tPrintScale ComputePrintScale(tPrinter* printer, bool pageLayout);
  // One Page Display's scale for the used area on a printable page of the size, with the
  // printer's micrometres per pixel on each axis.
  static tPrintScale OnePageScale(const tRect& used, int32_t printableWidth, int32_t printableHeight,
                                  int32_t micronsX, int32_t micronsY);
  // Each pair halved while either member exceeds 32767.
  static void LimitScale(tPrintScale& scale);
  // The used area moved down to the page grid (a zero step leaves that axis).
  static tRect SnapToPageGrid(const tRect& area, tArea step);

  // ---- What the main frame's display and adjust commands ask of the window
  // (erd_view_display.cpp). SetDisplayOption and SetPrintLayout above serve the display
  // settings too.
  tErd* GetSettingsDocument() override { return GetErd(); }
  tDisplayGrid GetDisplayGrid() override;
  // Spreads or gathers the selected boxes (every box when none is selected) around the centre
  // of the visible area, as one adjustment the document's undo list can take back.
  virtual void ScaleLayout(double factorX, double factorY);
  // The keyboard focus into the drawing area.
  virtual void FocusCanvas();
  // The navigator pane between its zoom and navigator views.
  virtual void ToggleNavigator();

  // ---- The zoom steps the main frame's zoom box lists.
  static const ZoomLevel* GetZoomStepTable();
  static int32_t GetZoomStepCount() { return kZoomStepCount; }

  // ---- Parts, for the navigator window, the agent and tests.
  tTreePane* GetTreeView() const { return treeView_; }
  tPaneWindow* GetOuterSplitter() const { return outerSplitter_; }
  tPaneWindow* GetInnerSplitter() const { return innerSplitter_; }
  tNaviWindow* GetNaviWindow() const { return naviWindow_; }
  tScrollerView* GetNavigatorView() const { return navigatorView_; }
  tZoomView* GetZoomView() const { return zoomView_; }
  tCadPerspective* GetPerspective() const { return perspective_; }
  const tString& GetInternalName() const { return internalName_; }
  tLocation GetLastFollowPoint() const { return lastFollow_; }
  tArea GetGridSize() const { return {gridWidth_, gridHeight_}; }
  bool GetSnapToGrid() const { return snapToGrid_ != 0; }
  bool IsGridShown() const { return gridShown_ != 0; }
  bool IsPageGrid() const { return pageGrid_ != 0; }
  // The grid step the page grid gives: the printer's printable page in screen units; (0, 0)
  // without a printer that reports its pixel density.
  tArea PageGridStep();

 private:
  // The steps every zoom change ends with: pictures rebuilt (unless they were built for this
  // scale already), lines straightened, the navigator repainted and the zoom box told.
  void AfterZoom(bool straighten, bool rebuild = true);
  // ZoomCenter's steps; without rebuild where the pictures were just built for the scale.
  void CenterOnDiagram(bool rebuild);
  bool TreeHasFocus();
  // The print commands' shared steps: the print dialog's copies and the used area (false, with
  // the warning for an empty diagram, when nothing is to print); the pictures rebuilt for the
  // canvas's painter at the scale (null: the screen's); the copies printed, stopping at the
  // first failure.
  bool AskCopiesAndArea(tPrinter* printer, int32_t& copies, tRect& area);
  void RebuildPicturesAt(const tPrintScale* scale);
  bool PrintCopies(tPrinter* printer, const tRect& area, const tPrintScale& scale, int32_t copies, bool tile);

  tCadPerspective* perspective_ = nullptr;  // destroyed by the destructor
  tScrollerView* navigatorView_ = nullptr;  // counted
  tCadView* canvas_ = nullptr;              // counted
  tZoomView* zoomView_ = nullptr;           // counted
  tIcon* icon_ = nullptr;                   // destroyed by the destructor
  tLocation lastFollow_{0, 0};              // where the zoom view was last centred
  tPaneWindow* outerSplitter_ = nullptr;    // counted
  tPaneWindow* innerSplitter_ = nullptr;    // counted
  tNaviWindow* naviWindow_ = nullptr;       // counted
  tString internalName_;                    // the diagram's "DIAG<n>", names the ".TRE" file
  tTreePane* treeView_ = nullptr;           // counted
  int32_t gridWidth_ = 0;
  int32_t gridHeight_ = 0;
  int32_t snapToGrid_ = 0;
  int32_t gridShown_ = 0;
  int32_t pageGrid_ = 0;
};

// The program's maker of diagram windows (installed with set_erd_window_maker): a new window of
// the diagram, placed by the record when one is given, shown.
tErdView* open_erd_window(tErd* diagram, tErdViewInfo* placement);

// The tree pane of the diagram's first window; null when it has no window or the window no pane.
tTreePane* tree_pane_of(tErdCad* diagram);
