#pragma once
// tMainView: what every part of the program may ask of the main frame window's view object. The
// application shell's main frame derives from its MDI frame and from this interface; the lower
// libraries (diagrams, browsers, the model windows' base) reach it only through main_view(), so
// they link without the shell, and a test installs a recording stand-in.
//
// Texts are shown unchanged (they are not formats); every box is captioned "Dalvo", has no owner
// (task-modal) and suspends the wait cursor while it shows.

#include <cstdint>

#include "foundation/string.h"
#include "gui/geometry.h"
#include "platform/win32/base/win_types.h"
#include "platform/win32/image_list.h"

class tCopyClipboard;
struct tDiagramBitmaps;
class tDataModelAgent;
class tErd;
class tErdView;
class tKeyStroke;
class tOdbcObj;
class tPopUpMenu;
class tPrinter;
class tResourceManager;
class tSourceDoc;
class tTclObj;
class tTextWindow;
class tVertColors;
class tView;
class tWindow;

// Owned by the application shell for the whole run of the program; installed with
// set_main_view while it lives. Operations are the shell's; members are reached through the
// accessors at the end.
class tMainView {
 public:
  virtual ~tMainView() = default;

  // Message boxes. Default button: 2 the second, 3 the third, anything else the first.
  virtual int32_t ShowInfo(const tStr& text) = 0;
  virtual int32_t ShowWarning(const tStr& text) = 0;
  virtual int32_t ShowError(const tStr& text) = 0;
  virtual bool AskYesNo(const tStr& text, int16_t defaultButton) = 0;
  virtual bool AskOkCancel(const tStr& text, int16_t defaultButton) = 0;
  virtual int16_t AskYesNoCancel(const tStr& text, int16_t defaultButton) = 0;  // 6, 7 or 2

  // The messages window.
  virtual void SetMessageHeading(const tStr& text) = 0;
  virtual void AddMessage(const tStr& text) = 0;
  virtual void AddMessageLine(const tStr& text) = 0;
  virtual void ClearMessages() = 0;
  virtual void ShowMessages() = 0;
  virtual bool HasNewMessages() = 0;
  virtual tTextWindow* GetMessagesWindow() = 0;

  // Long operations: dispatches pending messages; true once when Escape or a Stop button asked
  // for a break.
  virtual bool CheckBreak(tWindow* popUp) = 0;
  virtual void RequestStop() = 0;
  virtual void ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, int32_t kind,
                              bool plainEdit, tSourceDoc* source) = 0;
  virtual void OpenInEditor(tWindow* owner, const tStr& fileName) = 0;

  // Settings file of the main view: "" selects the default section.
  virtual void SetIniSection(const tStr& section) = 0;
  virtual tString ReadIniString(const tStr& key, const tStr& defaultValue) = 0;
  virtual void WriteIniString(const tStr& key, const tStr& value) = 0;
  virtual bool ReadIniBool(const tStr& key, bool defaultValue) = 0;
  // Every key of the named section in file order, each followed by "|"; "" when it is missing.
  virtual tString ReadIniKeyList(const tStr& section) = 0;
  // A stored window placement ("text_window", "notes_window" ...): x, y, width and height in the
  // default section, written as four numbers separated by commas. An empty area when none.
  virtual tRect GetPlacement(const tStr& name);
  virtual void SetPlacement(const tStr& name, const tRect& area);
  // The report margins ("report_margins"): left, right, top and bottom in twips, -32768 for the
  // report's own default. The main frame keeps them; without one every margin is the default.
  virtual void GetReportMargins(int16_t (&margins)[4]);
  virtual void SetReportMargins(const int16_t (&margins)[4]);

  // Program-wide objects, made on first use.
  virtual tTclObj* GetTclObj() = 0;
  virtual tOdbcObj* GetOdbcObj() = 0;

  // Models and windows.
  virtual void AddRecentModel(const tStr& name) = 0;
  virtual void RemoveRecentModel(const tStr& name) = 0;
  virtual void AddDiagramHistory(const tStr& diagramName) = 0;
  virtual tDataModelAgent* GetActiveAgent() = 0;
  virtual tErdView* GetActiveErdView() = 0;
  virtual tErd* GetActiveErd() = 0;
  virtual tErdView* OpenDiagramWindow(const tStr& diagramName, tDataModelAgent* agent,
                                      const tStr& displayName) = 0;
  virtual void RefreshActiveChild() = 0;
  virtual void RedrawActiveChild() = 0;
  virtual void CenterActiveChild() = 0;
  virtual void RebuildMenus(bool onlyWithoutModel) = 0;
  // Tool bands and menu bar in step with the active window (the MDI child base calls these).
  virtual void UpdateToolbars() = 0;
  virtual void BuildMenuBar(bool forced) = 0;
  // The main window's local client area below the rebar.
  virtual void GetMdiArea(tRect& area) = 0;
  virtual bool SetCurrentTool(tWindow* sender, int32_t tool) = 0;
  virtual void SetDisplayLevel(int32_t level) = 0;
  virtual void ShowZoomPercent(int32_t percent) = 0;
  virtual void RefreshDisplayModeButtons() = 0;
  virtual void DispatchHotKey(const tKeyStroke& key) = 0;
  // The zoom commands of the active diagram window: one step in or out, the navigator pane
  // between its zoom and navigator views. Nothing without a main frame that has them.
  virtual void ZoomInActiveChild() {}
  virtual void ZoomOutActiveChild() {}
  virtual void ToggleActiveNavigator() {}

  // Diagram selections of the active diagram window.
  virtual void CopySelection() = 0;
  virtual void DeleteSelection() = 0;
  virtual void HideSelection() = 0;
  virtual void CopyEntityItem(int32_t identifier, int32_t style, const tRect& placement) = 0;
  virtual void CopyRelationItem(int32_t identifier, int32_t style) = 0;
  virtual void CopySubCategoryItem(int32_t identifier, int32_t symbolStyle, int32_t lineStyle,
                                   const tRect& placement) = 0;

  // Styles and colours.
  // Fills the style table with the defaults, rebuilds the scheme list, loads the box pictures.
  virtual void InitDefaultStyles(tResourceManager* styles) = 0;
  // The style table every diagram of the program draws with; null without a main frame that has one.
  virtual tResourceManager* GetStyles() const { return nullptr; }
  virtual void EditDefaultStyles() = 0;
  virtual bool SaveDiagramStyles() = 0;
  virtual bool LoadDiagramStyles() = 0;
  // Box colour schemes: the first whose base colour is the colour; the one a colour key of that
  // colour names; the one at a 1-based position. Null when there is none.
  virtual tVertColors* FindVertColors(COLORREF colour) = 0;
  virtual tVertColors* FindVertColorsByKey(COLORREF colour) = 0;
  virtual tVertColors* GetVertColors(int32_t position) = 0;
  // The pictures beside an embedded-diagram box's rows; null before they are loaded.
  virtual const tDiagramBitmaps* GetDiagramBoxBitmaps() const { return nullptr; }
  // The image list of the tree bitmaps and the index of the bitmap at a position (1 to 28) in
  // it; null and -1 before the list is built or without a main frame that has one.
  virtual HIMAGELIST GetTreeImages() const { return nullptr; }
  virtual int32_t GetTreeImageIndex(int32_t /*position*/) const { return -1; }
  virtual COLORREF PopupColorMenu(COLORREF current, int32_t x, int32_t y, bool withOther) = 0;  // or -1
  virtual COLORREF ChooseCustomColor(tWindow* owner, COLORREF initial) = 0;                     // or -1

  // Members of the main view.
  virtual tView* AsView() = 0;  // the frame itself: owner of pop-up texts and field dialogs
  virtual tCopyClipboard* GetCopyClipboard() = 0;
  virtual tPrinter* GetPrinter() = 0;
  virtual tPopUpMenu* GetDiagramPopUpMenu() = 0;
  virtual bool GetOldFormat() const = 0;  // true while a "1.00" display file is read
  virtual void SetOldFormat(bool oldFormat) = 0;
  virtual const tStr& GetDisplayVersion() const = 0;  // of the display file being read
  virtual void SetDisplayVersion(const tStr& version) = 0;
  virtual const tRect& GetPrintMargins() const = 0;   // thousandths of an inch
  virtual const tRect& GetDiagramExtent() const = 0;  // (0, 0, 8000, 8000)
  virtual const tRect& GetEditWindowArea() const = 0;
  virtual void SetEditWindowArea(const tRect& area) = 0;
  // The place of the description editors of diagrams ("notes_window").
  virtual const tRect& GetNotesWindowArea() const = 0;
  virtual void SetNotesWindowArea(const tRect& area) = 0;
  virtual int32_t GetBrowseCode() const = 0;
  virtual void SetBrowseCode(int32_t code) = 0;
  virtual int32_t GetCurrentTool() const = 0;
  virtual int32_t GetVertexWidth() const = 0;            // "vertex_width"
  virtual bool GetZoomBrowserCell() const = 0;           // "zoom_browser_h_cell"
  virtual int32_t GetMaxEntitiesPerDiagram() const = 0;  // "max_entities_per_diagram"
  virtual const tStr& GetCodepage() const = 0;           // "Codepage" as text
  virtual bool GetPromptEntity() const = 0;              // "prompt_entity"
  // "Codepage", kept for the run and written with the other settings when the frame closes.
  virtual void SetCodepage(const tStr& /*codepage*/) {}
};

// The program's main view, null while none is installed.
tMainView* main_view();
// Installs the main view (null: none); returns the previous one.
tMainView* set_main_view(tMainView* view);
// Makes the headless libraries' message lines (gui/text/message_lines.h) go to the messages window
// of whichever main view is installed at the time (standard error while there is none).
void install_main_view_message_lines();
