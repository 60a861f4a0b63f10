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
#include "foundation/string.h"
#include "gui/main_view.h"
#include "gui/mdi.h"
#include "platform/win32/image_list.h"

class tCopyClipboard;
class tMessagesPane;
class tDbmsSettings;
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

  // ---- Settings file ----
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
  void SaveSettings();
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
  tResourceManager* GetStyles() const { return styles_; }
  const tDiagramBitmaps& GetDiagramBitmaps() const { return *diagramBitmaps_; }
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
  void BuildTreeImageList();
  HIMAGELIST GetTreeImages() const { return treeImages_; }
  // The image index of tree bitmap 1 .. 28 (-1 when it could not be added).
  int32_t GetTreeImageIndex(int32_t position) const;
  void AddRecentModel(const tStr&) override {}
  void RemoveRecentModel(const tStr&) override {}
  void AddDiagramHistory(const tStr&) override {}
  tDataModelAgent* GetActiveAgent() override;
  tErdView* GetActiveErdView() override;
  // The diagram document of the active diagram window comes with the diagram window class.
  // The document the active diagram window's canvas shows; null as GetActiveErdView.
  tErd* GetActiveErd() override;
  tErdView* OpenDiagramWindow(const tStr&, tDataModelAgent*, const tStr&) override { return nullptr; }
  void RefreshActiveChild() override;
  void RedrawActiveChild() override {}
  void CenterActiveChild() override {}
  void ZoomInActiveChild() override;
  void ZoomOutActiveChild() override;
  void RebuildMenus(bool) override {}
  void UpdateToolbars() override {}
  void BuildMenuBar(bool) override {}
  void GetMdiArea(tRect& area) override;
  bool SetCurrentTool(tWindow*, int32_t tool) override;
  void SetDisplayLevel(int32_t) override {}
  void ShowZoomPercent(int32_t) override {}
  void RefreshDisplayModeButtons() override {}
  void DispatchHotKey(const tKeyStroke&) override {}
  void CopySelection() override {}
  void DeleteSelection() override {}
  void HideSelection() override {}
  void CopyEntityItem(int32_t, int32_t, const tRect&) override {}
  void CopyRelationItem(int32_t, int32_t) override {}
  void CopySubCategoryItem(int32_t, int32_t, int32_t, const tRect&) override {}
  void EditDefaultStyles() override {}
  tView* AsView() override { return this; }
  tPrinter* GetPrinter() override { return tAppView::GetPrinter(); }
  tPopUpMenu* GetDiagramPopUpMenu() override { return nullptr; }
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
  int32_t GetBrowseCode() const override { return browseCode_; }
  void SetBrowseCode(int32_t code) override { browseCode_ = code; }
  int32_t GetCurrentTool() const override { return currentTool_; }
  int32_t GetVertexWidth() const override { return settings_.vertex_width; }
  bool GetZoomBrowserCell() const override { return settings_.zoom_browser_h_cell; }
  int32_t GetMaxEntitiesPerDiagram() const override { return settings_.max_entities_per_diagram; }
  const tStr& GetCodepage() const override { return settings_.codepage; }
  bool GetPromptEntity() const override { return settings_.prompt_entity; }

 private:
  // The program-wide defaults file, loaded once; null when it could not be read.
  const tDefaultStyles* DefaultStyles();
  // One profile read of the current section with the 254-byte cut.
  tString ReadValue(const char* key, const char* defaultValue);

  tString programFolder_;
  tShellSettings settings_;
  tConnectionSettings connections_;
  tString iniSection_{"Dalvo"};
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
  // The model core reads and writes the numerators through the frame while it lives.
  class tFrameDbmsSettings;
  std::unique_ptr<tFrameDbmsSettings> dbmsSettings_;
  tDbmsSettings* previousDbmsSettings_ = nullptr;
};
