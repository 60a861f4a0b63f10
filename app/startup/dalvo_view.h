#pragma once
// tDalvoView: the program's one main window, an MDI frame, and the holder of the shell's state:
// the settings values read from "dalvo.INI" at start and written back at exit, the shared style
// table with its colour schemes and colour keys, the editor token styles and the model
// clipboard. It is the program's main view (gui/main_view.h) while it lives.
//
// The settings file, the style file, the colour choosers and the token styles are implemented
// under app/settings/; the construction here makes and fills the members in a fixed order.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/shell_settings.h"
#include "editor/token_style.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/handler.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/mdi.h"
#include "platform/win32/image_list.h"

class tComboBox;
class tCopyClipboard;
class tDalvoMDIView;
class tDisplayRebarBand;
class tErdCad;
class tErdObj;
class tFrameModelListShell;
class tModelListShell;
class tMenu;
class tMenuBar;
class tPopUpMenu;
class tReBar;
class tReBarBand;
class tToolBar;
class tZoomComboBox;
class tZoomRebarBand;
class tMessagesPane;
class tDataModel;
class tIcon;
class tDbmsSettings;
class tErdViewInfo;
class tDefaultStyles;
class tResourceManager;
class tVertColorsTable;
struct tDiagramBitmaps;

// The eight default action colours, set before the main frame exists (the style table's entries
// 74 to 81 and the Action Colors page take them); zero until set.
const std::array<COLORREF, 8>& default_action_colors();
void set_default_action_colors(const std::array<COLORREF, 8>& colours);

// The colour pop-up of the program's own colour set: the colour chosen from colours (or through
// "Other..." when offered), -1 when dismissed. x and y -1 let the pop-up place itself. The GUI
// library's palette pop-up is installed here by the start-up; without one the pop-up answers -1.
using tPaletteColorPicker = int32_t (*)(tWindow* owner, int32_t x, int32_t y,
                                        const std::vector<COLORREF>& colours, int32_t current,
                                        const tStr& title, bool withOther);
tPaletteColorPicker set_palette_color_picker(tPaletteColorPicker picker);  // returns the previous one

// Starts an outside editor on a file: program "" lets the desktop's opener take the file. An
// argument vector, never a shell; a failed start is reported to the user by the launcher. The GUI
// library's launcher is installed here by the start-up; without one the frame gives a warning.
using tOutsideEditorLauncher = bool (*)(tWindow* owner, const std::string& program, const std::string& file,
                                        const std::string& workingFolder);
tOutsideEditorLauncher set_outside_editor_launcher(
    tOutsideEditorLauncher launcher);  // returns the previous one

// What the model-dependent menus offer for a model's database system: its kind, user-defined
// types, and three features read from its row of the DBMS definitions (all absent without a row).
struct tModelMenuFacts {
  bool sql = false;
  bool vfp = false;
  bool jet = false;
  bool typeObjects = false;
  bool procedures = false;  // S_PROCEDUR begins with "T"
  bool triggers = false;    // S_TRIGGER does not begin with "F" (empty counts as present)
  bool riTriggers = false;  // RI_TRIGGER likewise
  std::string dbms;         // the system's name, trimmed
};
tModelMenuFacts read_model_menu_facts(tDataModel* model);

// How many more files the process can open, counted up to 255 by opening the null device.
int32_t CountFreeFileHandles();

// A wait-cursor period on the main window for a scope; nothing while no main view exists.
class tAppWait {
 public:
  tAppWait();
  ~tAppWait();
  tAppWait(const tAppWait&) = delete;
  tAppWait& operator=(const tAppWait&) = delete;

 private:
  tView* frame_;
};

// Owner: the start-up, for the whole run; one per program. Invariants: the style table has 84
// entries from construction to destruction; the current settings section is the main one
// between operations; no password is ever written to the settings file.
class tDalvoView : public tMDIAppView, public tMainView {
 public:
  static constexpr int32_t kClassId = 200030001;
  // The background of the MDI client.
  static constexpr COLORREF kClientColor = 0x00C9B7B6;  // RGB(182, 183, 201)

  tDalvoView();
  ~tDalvoView() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  // Asks every open model, in list order, whether it may close; the first that refuses keeps the
  // window and every model open. No question about unsaved work is asked here: each agent asks.
  bool CanClose(tEvent* event) override;
  // The program icon "DALVOICON" of the resource library.
  tIcon* GetIcon() override { return icon_; }

  // ---- Settings file ----
  // Once the settings are loaded, a key of the main section that the frame keeps in its
  // settings is read from them in memory (the caller's default does not count), any other key
  // from the file.
  void SetIniSection(const tStr& section) override;
  tString ReadIniString(const tStr& key, const tStr& defaultValue) override;
  void WriteIniString(const tStr& key, const tStr& value) override;
  bool ReadIniBool(const tStr& key, bool defaultValue) override;
  tString ReadIniKeyList(const tStr& section) override;
  int32_t ReadIniNumber(const tStr& key, int32_t defaultValue, int32_t minimum, int32_t maximum);
  tRect ReadIniArea(const tStr& key, const tRect& defaultArea);
  void WriteIniBool(const tStr& key, bool value);
  void WriteIniNumber(const tStr& key, int32_t value);
  void WriteIniArea(const tStr& key, const tRect& area);
  void LoadSettings();
  // Writes every settings member into the settings file in memory, then the file to disk once
  // (with whatever else was written into it since the last save); false when the file could not
  // be written, which the caller tells the user (SaveSettingsOrWarn).
  bool SaveSettings();
  // SaveSettings, and a warning naming the file when it could not be written.
  bool SaveSettingsOrWarn();
  // Writes what was written into the settings file in memory to disk; a warning naming the file
  // when it could not be written.
  bool FlushSettingsFile();
  void WarnSettingsNotSaved();
  // The writes of section "odbc" of the close path: every key, the three passwords empty.
  void SaveConnectionSettings();
  // "<program folder>/dalvo.INI".
  tString GetSettingsFileName() const;

  // ---- Default styles and colour schemes ----
  void InitDefaultStyles(tResourceManager* styles) override;
  void AddVertColors(COLORREF base, COLORREF light, COLORREF middle, COLORREF outline, COLORREF body);
  tVertColors* FindVertColors(COLORREF colour) override;
  tVertColors* FindVertColorsByKey(COLORREF colour) override;
  tVertColors* GetVertColors(int32_t position) override;
  void SetColorKey(int32_t index, COLORREF colour, int32_t position);
  void InitColorKeys();
  tResourceManager* GetStyles() const override { return styles_; }
  const tDiagramBitmaps& GetDiagramBitmaps() const { return *diagramBitmaps_; }
  const tDiagramBitmaps* GetDiagramBoxBitmaps() const override { return diagramBitmaps_.get(); }
  int32_t GetVertColorsCount() const;

  // ---- Style file "dalvo_n.ers" ----
  bool SaveDiagramStyles() override;
  bool LoadDiagramStyles() override;
  tString GetStyleFileName() const;

  // ---- Colour choosers and token styles ----
  void LoadCustomColors(COLORREF colours[16]);
  void SaveCustomColors(const COLORREF colours[16]);
  COLORREF ChooseCustomColor(tWindow* owner, COLORREF initial) override;
  COLORREF PopupColorMenu(COLORREF current, int32_t x, int32_t y, bool withOther) override;
  void LoadTokenStyles();
  void SaveTokenStyles();
  tTokenStyleList* GetTokenStyles() { return &tokenStyles_; }

  // ---- Members ----
  tShellSettings& Settings() { return settings_; }
  tConnectionSettings& Connections() { return connections_; }
  const tString& GetProgramFolder() const { return programFolder_; }  // ends with "/"
  tCopyClipboard* GetCopyClipboard() override { return clipboard_; }

  // ---- The rest of the main view; the shell's later parts fill these in ----
  int32_t ShowInfo(const tStr& text) override;
  int32_t ShowWarning(const tStr& text) override;
  int32_t ShowError(const tStr& text) override;
  bool AskYesNo(const tStr& text, int16_t defaultButton) override;
  bool AskOkCancel(const tStr& text, int16_t defaultButton) override;
  int16_t AskYesNoCancel(const tStr& text, int16_t defaultButton) override;
  void SetMessageHeading(const tStr& text) override;
  void AddMessage(const tStr& text) override;
  void AddMessageLine(const tStr& text) override;
  void ClearMessages() override;
  // The messages window's "Clear Messages" button.
  bool OnClearMessages(tClassX* sender, int32_t value);
  void ShowMessages() override;
  bool HasNewMessages() override { return hasNewMessages_; }
  tTextWindow* GetMessagesWindow() override;
  // The messages window's pane, made on first use.
  tMessagesPane* GetMessagesPane();
  bool CheckBreak(tWindow* popUp) override;
  void RequestStop() override { breakFlag_ = true; }
  bool GetBreakFlag() const { return breakFlag_; }
  void ShowTextWindow(const tStr&, const tStr&, bool, int32_t, bool, tSourceDoc*) override {}

  // ---- Shared services ----
  void OpenInEditor(tWindow* owner, const tStr& fileName) override;
  tTclObj* GetTclObj() override;
  tOdbcObj* GetOdbcObj() override;
  // The ODBC object goes with the close path, the Tcl object with the frame.
  void ReleaseOdbcObj();
  tWindow* ActiveChild();
  void SetActiveDisplayOption(int32_t kind, int32_t value);
  void SetToolState(int32_t tool);
  // The object's diagram document browses it with the browse code of description ('?'), views
  // ('5') or physical data ('='); an entity goes to the model agent with that code. False when
  // the object has no document, or the window the code opens is not built (its commands are
  // greyed, missing_windows.h).
  bool BrowseDescription(tErdObj* object);
  bool BrowseViews(tErdObj* object);
  bool BrowsePhysicalData(tErdObj* object);
  void BuildTreeImageList();
  HIMAGELIST GetTreeImages() const override { return treeImages_; }
  // The image index of tree bitmap 1 .. 28 (-1 when it could not be added).
  int32_t GetTreeImageIndex(int32_t position) const override;
  void AddRecentModel(const tStr& name) override;
  void RemoveRecentModel(const tStr& name) override;
  void AddDiagramHistory(const tStr& diagramName) override;
  tDataModelAgent* GetActiveAgent() override;
  tErdView* GetActiveErdView() override;
  // The diagram document of the active diagram window comes with the diagram window class.
  // The document the active diagram window's canvas shows; null as GetActiveErdView.
  tErd* GetActiveErd() override;
  tErdView* OpenDiagramWindow(const tStr& diagramName, tDataModelAgent* agent,
                              const tStr& displayName) override;
  void RefreshActiveChild() override;
  void RedrawActiveChild() override {}
  void CenterActiveChild() override;
  void ZoomInActiveChild() override;
  void ZoomOutActiveChild() override;
  void RebuildMenus(bool onlyWithoutModel) override { UpdateMenus(onlyWithoutModel); }
  void UpdateToolbars() override;
  void BuildMenuBar(bool forced) override;
  void GetMdiArea(tRect& area) override;
  bool SetCurrentTool(tWindow*, int32_t tool) override;
  // One of the display modes 2, 6, 10, 26, 130 and 2050, with the display box, for the active diagram.
  void SetDisplayLevel(int32_t level) override;
  void ShowZoomPercent(int32_t percent) override;
  void RefreshDisplayModeButtons() override;
  void DispatchHotKey(const tKeyStroke& key) override { OnHotKey(key.GetCode()); }
  void CopySelection() override {}
  void DeleteSelection() override {}
  void HideSelection() override {}
  void CopyEntityItem(int32_t, int32_t, const tRect&) override {}
  void CopyRelationItem(int32_t, int32_t) override {}
  void CopySubCategoryItem(int32_t, int32_t, int32_t, const tRect&) override {}
  void EditDefaultStyles() override {}
  tView* AsView() override { return this; }
  tPrinter* GetPrinter() override { return tAppView::GetPrinter(); }
  tPopUpMenu* GetDiagramPopUpMenu() override { return diagramPopUp_; }
  bool GetOldFormat() const override { return oldFormat_; }
  void SetOldFormat(bool oldFormat) override { oldFormat_ = oldFormat; }
  const tStr& GetDisplayVersion() const override { return displayVersion_; }
  void SetDisplayVersion(const tStr& version) override { displayVersion_ = tString(version.Str()); }
  const tRect& GetPrintMargins() const override { return settings_.print_margins; }
  void GetReportMargins(int16_t (&margins)[4]) override {
    for (int32_t side = 0; side < 4; ++side) margins[side] = settings_.report_margins[side];
  }
  void SetReportMargins(const int16_t (&margins)[4]) override {
    for (int32_t side = 0; side < 4; ++side) settings_.report_margins[side] = margins[side];
  }
  const tRect& GetDiagramExtent() const override { return diagramExtent_; }
  const tRect& GetEditWindowArea() const override { return settings_.edit_window; }
  void SetEditWindowArea(const tRect& area) override { settings_.edit_window = area; }
  const tRect& GetNotesWindowArea() const override { return settings_.notes_window; }
  void SetNotesWindowArea(const tRect& area) override { settings_.notes_window = area; }
  int32_t GetBrowseCode() const override { return browseCode_; }
  void SetBrowseCode(int32_t code) override { browseCode_ = code; }
  int32_t GetCurrentTool() const override { return currentTool_; }
  int32_t GetVertexWidth() const override { return settings_.vertex_width; }
  bool GetZoomBrowserCell() const override { return settings_.zoom_browser_h_cell; }
  int32_t GetMaxEntitiesPerDiagram() const override { return settings_.max_entities_per_diagram; }
  const tStr& GetCodepage() const override { return settings_.codepage; }
  void SetCodepage(const tStr& codepage) override { settings_.codepage = codepage; }
  bool GetPromptEntity() const override { return settings_.prompt_entity; }

  // Model > "&Archives..." (after "Model De&faults..."): the archives dialog of the active
  // model; nothing without one.
  static constexpr uint32_t kArchivesMenuText = 38400;
  bool CmdArchives(tClassX* sender, int32_t value);

  // ---- The Settings sheet (app/settings/cmd_settings.cpp) ----
  // Options > "&Settings..." (bound with the other commands below): the modal sheet of the
  // preference pages.
  // The messages window when it was made already, else null (never makes it).
  tTextWindow* FindMessagesWindow();
  // Releases the DBMS definitions of every open model, so their numerators reach the settings.
  void ReleaseDbmsDefinitions();

  // ---- Menus, menu bar and model-dependent menus (dalvo_view_menus.cpp) ----
  void BuildMenus();
  void ReleaseMenus();
  // Refills the Model, Data Dictionary Administration, DataBase, Code, Templates and Options
  // menus for the active model's database system; with onlyWithoutModel only when no model
  // window is left.
  void UpdateMenus(bool onlyWithoutModel);
  // The refill itself, in or out of model context, for a system with these facts.
  void FillModelMenus(bool context, const tModelMenuFacts& facts);
  // Some model is open and the MDI client has a child window.
  bool HasModelContext();
  tMenu* GetMenuBarMenu() const;
  tPopUpMenu* GetFileMenu() const { return fileMenu_; }
  tPopUpMenu* GetPrintMenu() const { return printMenu_; }
  tPopUpMenu* GetEditMenu() const { return editMenu_; }
  tPopUpMenu* GetAddMenu() const { return addMenu_; }
  tPopUpMenu* GetGraphicObjectsMenu() const { return graphicObjectsMenu_; }
  tPopUpMenu* GetViewMenu() const { return viewMenu_; }
  tPopUpMenu* GetToolBarsMenu() const { return toolBarsMenu_; }
  tPopUpMenu* GetDiagramMenu() const { return diagramMenu_; }
  tPopUpMenu* GetModelMenu() const { return modelMenu_; }
  tPopUpMenu* GetDictionaryAdminMenu() const { return dictionaryAdminMenu_; }
  tPopUpMenu* GetMaintenanceMenu() const { return maintenanceMenu_; }
  tPopUpMenu* GetDataBaseMenu() const { return dataBaseMenu_; }
  tPopUpMenu* GetAttachMenu() const { return attachMenu_; }
  tPopUpMenu* GetCodeMenu() const { return codeMenu_; }
  tPopUpMenu* GetTemplatesMenu() const { return templatesMenu_; }
  tPopUpMenu* GetOptionsMenu() const { return optionsMenu_; }
  tPopUpMenu* GetHelpMenu() const { return helpMenu_; }
  // The items the builder put in File (17), View (12) and Diagram (4); the opening handlers
  // keep what they add after these.
  int32_t GetFileMenuFixedCount() const { return fileMenuFixed_; }
  int32_t GetViewMenuFixedCount() const { return viewMenuFixed_; }
  int32_t GetDiagramMenuFixedCount() const { return diagramMenuFixed_; }
  // The name of one of the frame's command handlers ("CmdSave", "SetCurrentTool"), "" for
  // another; for listings of the menus and bands.
  static const char* CommandName(tHandler handler);

  // ---- Tool bands (dalvo_view_bands.cpp) ----
  static constexpr int32_t kBandCount = 9;  // band numbers 0 to 8; 6 is never made
  void BuildToolBands();
  tToolBar* NewToolBar();
  void AddBand(tWindow* window, const tStr& caption);
  void RestoreBandLayout(int32_t bandNumber, tWindow* window, bool hiddenByDefault);
  void PlaceBand(tWindow* window, int32_t order);
  void ReleaseToolBands();
  void SaveToolbarLayout();
  // The window the rebar holds for a band number; null for 6 and out of range.
  tWindow* GetBandWindow(int32_t bandNumber) const;
  tReBarBand* FindBand(tWindow* window) const;
  tReBar* GetReBar() const { return rebar_; }
  tToolBar* GetFileBar() const { return fileBar_; }
  tToolBar* GetEditBar() const { return editBar_; }
  tToolBar* GetDataBaseBar() const { return dataBaseBar_; }
  tToolBar* GetModelBar() const { return modelBar_; }
  tToolBar* GetDisplayBar() const { return displayBar_; }
  tToolBar* GetZoomBar() const { return zoomBar_; }
  tToolBar* GetZoomInBar() const { return zoomInBar_; }
  tToolBar* GetAdjustBar() const { return adjustBar_; }
  tToolBar* GetShapesBar() const { return shapesBar_; }
  tComboBox* GetDisplayBox() const { return displayBox_; }
  tZoomComboBox* GetZoomBox() const { return zoomBox_; }
  tDisplayRebarBand* GetDisplayBand() const { return displayBand_; }
  tZoomRebarBand* GetZoomBand() const { return zoomBand_; }
  static int32_t LowestBitIndex(uint32_t mask);
  bool OnSize(tEvent* event) override;
  bool ChildResized(tWindow* child, tEvent* event) override;

  // ---- Tool state, display band, ToolBars menu and hot keys (dalvo_view_tools.cpp) ----
  // The handler of the tool items and buttons: SetCurrentTool with the command data.
  bool OnToolCommand(tClassX* sender, int32_t tool);
  bool SetDisplayMode(tClassX* sender, int32_t mode);
  bool ToggleDisplayFlag(tClassX* sender, int32_t bit);  // bit -1: only hands the value on
  bool OnDisplayBoxChanged(tClassX* sender, int32_t value);
  bool CmdToggleToolBar(tClassX* sender, int32_t bandNumber);
  bool CmdResetToolbars(tClassX* sender, int32_t value);
  bool OnToolBarsMenuOpen(tClassX* sender, int32_t value);
  void OnHotKey(uint16_t keyCode);
  int32_t GetDisplayMode() const { return displayMode_; }
  int32_t GetDisplayToggles() const { return displayToggles_; }

  // ---- Window menu entries ----
  bool CascadeChildren(tClassX* sender, int32_t value);
  bool TileChildren(tClassX* sender, int32_t value);
  bool OnRedrawCommand(tClassX* sender, int32_t value);

  // ---- Commands of the menus and bands; the shell's later parts give them their bodies ----
  bool CmdAbout(tClassX* sender, int32_t value);
  bool CmdAlign(tClassX* sender, int32_t value);
  bool CmdAttachFromMdbDataBase(tClassX* sender, int32_t value);
  bool CmdAttachFromOdbcSources(tClassX* sender, int32_t value);
  bool CmdAttachFromParadoxDataBase(tClassX* sender, int32_t value);
  bool CmdCheckDataIntegrity(tClassX* sender, int32_t value);
  bool CmdCheckModelIntegrity(tClassX* sender, int32_t value);
  bool CmdClose(tClassX* sender, int32_t value);
  bool CmdCloseAll(tClassX* sender, int32_t value);
  bool CmdCloseWindow(tClassX* sender, int32_t value);
  bool CmdColorsAndFonts(tClassX* sender, int32_t value);
  bool CmdConnect(tClassX* sender, int32_t value);
  bool CmdContactUs(tClassX* sender, int32_t value);
  bool CmdCopy(tClassX* sender, int32_t value);
  bool CmdCopyAs(tClassX* sender, int32_t value);
  bool CmdCopyFromDictionary(tClassX* sender, int32_t value);
  bool CmdCreateDropObjects(tClassX* sender, int32_t value);
  bool CmdCreateModifyViewsDbc(tClassX* sender, int32_t value);
  bool CmdCustomScriptsAndReports(tClassX* sender, int32_t value);
  bool CmdCut(tClassX* sender, int32_t value);
  bool CmdDataBaseKeyWords(tClassX* sender, int32_t value);
  bool CmdDataDictionary(tClassX* sender, int32_t value);
  bool CmdDbcsAndFreeTables(tClassX* sender, int32_t value);
  bool CmdDdlElements(tClassX* sender, int32_t value);
  bool CmdDelete(tClassX* sender, int32_t value);
  bool CmdDeleteModel(tClassX* sender, int32_t value);
  bool CmdDelphi(tClassX* sender, int32_t value);
  bool CmdDelphiDdlElements(tClassX* sender, int32_t value);
  bool CmdDiagramElements(tClassX* sender, int32_t value);
  bool CmdDiagramsManagement(tClassX* sender, int32_t value);
  bool CmdDisconnect(tClassX* sender, int32_t value);
  bool CmdDisplayRelationships(tClassX* sender, int32_t value);
  bool CmdDisplaySettings(tClassX* sender, int32_t value);
  bool CmdDisplaysManagement(tClassX* sender, int32_t value);
  bool CmdEdit(tClassX* sender, int32_t value);
  bool CmdExit(tClassX* sender, int32_t value);
  bool CmdExportCurrentDisplay(tClassX* sender, int32_t value);
  bool CmdFitToProgramWindow(tClassX* sender, int32_t value);
  bool CmdFitToWindow(tClassX* sender, int32_t value);
  bool CmdGoTo(tClassX* sender, int32_t value);
  bool CmdHelp(tClassX* sender, int32_t value);
  bool CmdHideFromDiagram(tClassX* sender, int32_t value);
  bool CmdHideRelationships(tClassX* sender, int32_t value);
  bool CmdHorizontalExpand(tClassX* sender, int32_t value);
  bool CmdHorizontalShrink(tClassX* sender, int32_t value);
  bool CmdHotKeys(tClassX* sender, int32_t value);
  bool CmdImportData(tClassX* sender, int32_t value);
  bool CmdManager(tClassX* sender, int32_t value);
  bool CmdManagerReport(tClassX* sender, int32_t value);
  bool CmdMergeModel(tClassX* sender, int32_t value);
  bool CmdMessageLog(tClassX* sender, int32_t value);
  bool CmdModelReport(tClassX* sender, int32_t value);
  bool CmdModelSettings(tClassX* sender, int32_t value);
  bool CmdNew(tClassX* sender, int32_t value);
  bool CmdNewDiagram(tClassX* sender, int32_t value);
  bool CmdOnline(tClassX* sender, int32_t value);
  bool CmdOpen(tClassX* sender, int32_t value);
  bool CmdPageSetup(tClassX* sender, int32_t value);
  bool CmdPaste(tClassX* sender, int32_t value);
  bool CmdPreviousDiagram(tClassX* sender, int32_t value);
  bool CmdPrintDisplay(tClassX* sender, int32_t value);
  bool CmdPrintLayout(tClassX* sender, int32_t value);
  bool CmdPrintOnePageDisplay(tClassX* sender, int32_t value);
  bool CmdProcedureTemplates(tClassX* sender, int32_t value);
  bool CmdRedoAdjustment(tClassX* sender, int32_t value);
  bool CmdReferentialIntegrityTriggerElements(tClassX* sender, int32_t value);
  bool CmdReverseEngineer(tClassX* sender, int32_t value);
  bool CmdReverseEngineerAny(tClassX* sender, int32_t value);
  bool CmdReverseEngineerJet(tClassX* sender, int32_t value);
  bool CmdReverseEngineerVfp(tClassX* sender, int32_t value);
  bool CmdSave(tClassX* sender, int32_t value);
  bool CmdSaveAll(tClassX* sender, int32_t value);
  bool CmdSaveAs(tClassX* sender, int32_t value);
  bool CmdScrollBars(tClassX* sender, int32_t value);
  bool CmdSelectAll(tClassX* sender, int32_t value);
  bool CmdSetDataBaseObjectsNames(tClassX* sender, int32_t value);
  bool CmdSettings(tClassX* sender, int32_t value);
  bool CmdShowLastScriptExecutionLogFile(tClassX* sender, int32_t value);
  bool CmdSubmitScript(tClassX* sender, int32_t value);
  bool CmdSynchronizeAny(tClassX* sender, int32_t value);
  bool CmdSynchronizeDataBase(tClassX* sender, int32_t value);
  bool CmdSynchronizeJet(tClassX* sender, int32_t value);
  bool CmdSynchronizeVfp(tClassX* sender, int32_t value);
  bool CmdTclHelp(tClassX* sender, int32_t value);
  bool CmdTitleBox(tClassX* sender, int32_t value);
  bool CmdTriggerTemplates(tClassX* sender, int32_t value);
  bool CmdUndoAdjustment(tClassX* sender, int32_t value);
  bool CmdUserDefinedTypes(tClassX* sender, int32_t value);
  bool CmdVersionControl(tClassX* sender, int32_t value);
  bool CmdVerticalExpand(tClassX* sender, int32_t value);
  bool CmdVerticalShrink(tClassX* sender, int32_t value);
  bool CmdZoomIn(tClassX* sender, int32_t value);
  bool CmdZoomOut(tClassX* sender, int32_t value);
  bool OnAddMenuOpen(tClassX* sender, int32_t value);
  bool OnCodeMenuOpen(tClassX* sender, int32_t value);
  bool OnDataBaseMenuOpen(tClassX* sender, int32_t value);
  bool OnDiagramMenuOpen(tClassX* sender, int32_t value);
  bool OnDiagramPopUpOpen(tClassX* sender, int32_t value);
  bool OnEditMenuOpen(tClassX* sender, int32_t value);
  bool OnFileMenuOpen(tClassX* sender, int32_t value);
  bool OnHelpMenuOpen(tClassX* sender, int32_t value);
  bool OnMaintenanceMenuOpen(tClassX* sender, int32_t value);
  bool OnModelMenuOpen(tClassX* sender, int32_t value);
  bool OnOptionsMenuOpen(tClassX* sender, int32_t value);
  bool OnViewMenuOpen(tClassX* sender, int32_t value);
  bool OnWindowMenuOpen(tClassX* sender, int32_t value);
  bool OnZoomBoxChanged(tClassX* sender, int32_t value);

  // ---- Diagrams, displays and the adjustments of the active diagram window
  // (dalvo_view_diagram_commands.cpp, dalvo_view_edit_commands.cpp) ----
  // A diagram or display item of the Diagram and View menus: command data submodel * 1024 +
  // display (0 for the diagram's current display).
  static constexpr int32_t kDisplayItemFactor = 1024;
  bool CmdOpenDiagramItem(tClassX* sender, int32_t value);
  // The program's window maker (erd_window_maker.h): a window of an agent's document through
  // OpenDiagramWindow, so that every way to a diagram's window reuses one that shows it.
  static tErdView* MakeDiagramWindow(tErd* diagram, tErdViewInfo* placement);
  // "Go To Workspace Center" and Tab of the hot keys.
  bool CmdZoomCenter(tClassX* sender, int32_t value);
  bool CmdToggleNavigator(tClassX* sender, int32_t value);
  void ToggleActiveNavigator() override { CmdToggleNavigator(this, 0); }
  // The active diagram document's custom background; nothing without a document.
  void SetBackgroundColor(COLORREF colour) override;
  void UseDefaultBackground();
  // Relationship lines, then sub-category symbols, of the active window with the value.
  static constexpr int32_t kDisplayRelationKind = 3;
  static constexpr int32_t kDisplaySubCategoryKind = 2;
  void SetRelationshipDisplay(int32_t value);
  // Visited diagrams, oldest first, at most kDiagramHistoryLimit.
  static constexpr int32_t kDiagramHistoryLimit = 25;
  tStringList& GetDiagramHistory() { return diagramHistory_; }
  bool GetScrollBarsFlag();

  // ---- The Maintenance sub-menu's commands (dalvo_view_model_commands.cpp), and the greying of
  // the commands whose window this build lacks (missing_window_commands.h).
  bool CmdUpdateIndexDefinitions(tClassX* sender, int32_t value);
  bool CmdUpdateViewsSql(tClassX* sender, int32_t value);
  bool CmdUpdatePaths(tClassX* sender, int32_t value);
  bool CmdPackDictionary(tClassX* sender, int32_t value);
  // Greys the missing commands in every menu and tool band of the frame.
  void GreyMissingCommands();
  void GreyMissingToolButtons();
  // The command a tool band's button for every system runs for the active model's system.
  tHandler SystemCommandOf(tHandler anySystem);
  // A pop-up's opening ends with its missing commands greyed, whatever its handler enabled.
  bool HandleEvent(tEvent* event) override;

 private:
  // The program-wide defaults file, loaded once; null when it could not be read.
  const tDefaultStyles* DefaultStyles();
  // One profile read of the current section with the 254-byte cut.
  tString ReadValue(const char* key, const char* defaultValue);
  // The value of a main-section key the settings in memory hold, as the file spells it; false
  // for any other key and while the settings are being loaded.
  bool HeldSetting(const char* key, tString& value) const;

  tString programFolder_;
  tShellSettings settings_;
  tConnectionSettings connections_;
  tString iniSection_{"Dalvo"};
  bool settingsLoaded_ = false;
  tResourceManager* styles_ = nullptr;  // counted
  std::unique_ptr<tVertColorsTable> vertColors_;
  std::unique_ptr<tDiagramBitmaps> diagramBitmaps_;
  std::unique_ptr<tDefaultStyles> defaultStyles_;
  bool defaultStylesTried_ = false;
  tTokenStyleList tokenStyles_;
  tCopyClipboard* clipboard_ = nullptr;  // counted
  tRect diagramExtent_{0, 0, 8000, 8000};
  tString displayVersion_;
  int32_t currentTool_ = -1;
  int32_t browseCode_ = '2';
  bool oldFormat_ = false;
  bool breakFlag_ = false;
  std::unique_ptr<tMessagesPane> messages_;
  tString pendingHeading_;
  bool hasNewMessages_ = false;
  tTclObj* tclObj_ = nullptr;    // counted, made on first use
  tOdbcObj* odbcObj_ = nullptr;  // counted, made on first use
  HIMAGELIST treeImages_ = nullptr;
  std::array<int32_t, 28> treeImageIndexes_{};
  tMainView* previousMainView_ = nullptr;
  tIcon* icon_ = nullptr;        // counted
  tPrinter* printer_ = nullptr;  // counted; the base's application printer while it lives
  // Menus: one reference each; the Add menu also stands in the diagram pop-up.
  tMenuBar* menuBar_ = nullptr;
  tPopUpMenu* fileMenu_ = nullptr;
  tPopUpMenu* printMenu_ = nullptr;
  tPopUpMenu* editMenu_ = nullptr;
  tPopUpMenu* addMenu_ = nullptr;
  tPopUpMenu* graphicObjectsMenu_ = nullptr;
  tPopUpMenu* diagramPopUp_ = nullptr;
  tPopUpMenu* viewMenu_ = nullptr;
  tPopUpMenu* toolBarsMenu_ = nullptr;
  tPopUpMenu* diagramMenu_ = nullptr;
  tPopUpMenu* modelMenu_ = nullptr;
  tPopUpMenu* dictionaryAdminMenu_ = nullptr;
  tPopUpMenu* maintenanceMenu_ = nullptr;
  tPopUpMenu* dataBaseMenu_ = nullptr;
  tPopUpMenu* attachMenu_ = nullptr;
  tPopUpMenu* codeMenu_ = nullptr;
  tPopUpMenu* templatesMenu_ = nullptr;
  tPopUpMenu* optionsMenu_ = nullptr;
  tPopUpMenu* helpMenu_ = nullptr;
  int32_t fileMenuFixed_ = 0;
  int32_t viewMenuFixed_ = 0;
  int32_t diagramMenuFixed_ = 0;
  // Tool bands: one reference each to the rebar and the tool bars; the boxes and the two
  // composite bands are children of their bands and go with the rebar.
  tReBar* rebar_ = nullptr;
  tToolBar* fileBar_ = nullptr;
  tToolBar* editBar_ = nullptr;
  tToolBar* dataBaseBar_ = nullptr;
  tToolBar* modelBar_ = nullptr;
  tToolBar* displayBar_ = nullptr;
  tToolBar* zoomBar_ = nullptr;
  tToolBar* zoomInBar_ = nullptr;
  tToolBar* adjustBar_ = nullptr;
  tToolBar* shapesBar_ = nullptr;
  tComboBox* displayBox_ = nullptr;
  tZoomComboBox* zoomBox_ = nullptr;
  tDisplayRebarBand* displayBand_ = nullptr;
  tZoomRebarBand* zoomBand_ = nullptr;
  bool inLayout_ = false;
  int32_t displayMode_ = 0;
  int32_t displayToggles_ = 0;  // 0x20, 0x40, 0x100, kept apart from the mode
  bool inToolChange_ = false;
  bool inDisplayChange_ = false;
  uint16_t managerReportJob_ = 0;  // the attributes report's preview job, 0 none
  // The model core reads and writes the numerators through the frame while it lives.
  class tFrameDbmsSettings;
  std::unique_ptr<tFrameDbmsSettings> dbmsSettings_;
  tDbmsSettings* previousDbmsSettings_ = nullptr;

  // ---- Recent models, the crash handler, the File, Window and Help menus' own handlers and the
  // Colors and Fonts dialog (recent_models.cpp, crash_filter.cpp, dalvo_view_file_commands.cpp,
  // dalvo_view_window_commands.cpp)
 public:
  // Newest first, at most 9; read from "models.mdl" at construction, written back by the
  // destructor.
  tStringList& GetRecentModels() { return recentModels_; }
  // "<data folder>\models.mdl".
  tTmpStr GetRecentModelsFile() const;
  // A numbered recent entry of the File menu: the model of entry value opened by name.
  bool CmdOpenRecent(tClassX* sender, int32_t value);
  bool OnPrintMenuOpen(tClassX* sender, int32_t value);
  // The Help menu's extra entry of the setting "specific_help".
  bool CmdSpecificHelp(tClassX* sender, int32_t value);
  // Colors and Fonts: "Display" > "Color", and the change handler after every option.
  bool ChooseDisplayColor(tClassX* sender, int32_t value);
  bool OnStylesChanged(tClassX* sender, int32_t value);
  // The document on the shared style table that the default-style editors work on.
  tErdCad* GetDefaultStylesDocument();
  // Shows in the caption how many more files the process can open, when that changed.
  void ShowFreeFileHandles();
  // The MDI children that are model windows, in window order.
  std::vector<tDalvoMDIView*> GetModelWindows();

 private:
  tStringList recentModels_;
  std::unique_ptr<tFrameModelListShell> modelListShell_;
  tModelListShell* previousModelListShell_ = nullptr;
  tErdCad* defaultStylesDocument_ = nullptr;  // counted, made on first use
  bool debugTimerRunning_ = false;
  // Diagrams, displays and the history behind Previous Diagram.
  tStringList diagramHistory_;
  bool historyRecording_ = true;
  int8_t scrollBars_ = -1;  // -1 until first asked: then the setting "scrollbars"; View inverts it
};
