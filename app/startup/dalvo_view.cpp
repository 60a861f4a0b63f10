#include "app/startup/dalvo_view.h"

#include <string>

#include "agents/model/data_model_list_agent.h"
#include "app/settings/frame_dbms_settings.h"
#include "app/startup/crash_filter.h"
#include "app/startup/frame_model_list_shell.h"
#include "app/startup/messages_pane.h"
#include "app/startup/recent_models.h"
#include "app/startup/report_engine_link.h"
#include "codegen/engine/tcl_obj.h"
#include "diagram/document/erd_cad.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/file_name.h"
#include "graphics/default_styles.h"
#include "graphics/resource_manager.h"
#include "graphics/vert_colors.h"
#include "gui/copy_clipboard.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/menu.h"
#include "gui/printer.h"
#include "gui/text/message_box.h"
#include "model/globals.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "reports/crystal_report.h"

namespace {

std::array<COLORREF, 8> actionColors{};

constexpr UINT_PTR kDebugFilesTimer = 0x5D2;

// The timer of the setting "debug_files".
void DebugFilesTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  if (auto* frame = dynamic_cast<tDalvoView*>(main_view())) frame->ShowFreeFileHandles();
}

int32_t lastFreeFileHandles = -1;

}  // namespace

const std::array<COLORREF, 8>& default_action_colors() {
  return actionColors;
}

void set_default_action_colors(const std::array<COLORREF, 8>& colours) {
  actionColors = colours;
}

tDalvoView::tDalvoView()
    : vertColors_(std::make_unique<tVertColorsTable>()),
      diagramBitmaps_(std::make_unique<tDiagramBitmaps>()) {
  // The margins dialog asks the program's report engine for a report's own margins.
  install_margins_report_engine();
  // 1. The frame (made by the base) with its client's background.
  if (tMDIWindow* client = GetClient()) {
    // The client's class brush, made once for the program like a stock object.
    static const HBRUSH clientBrush = CreateSolidBrush(kClientColor);
    client->SetBackgroundColor(kClientColor);
    SetClassLongPtrA(client->GetHandle(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(clientBrush));
  }
  // 2. The printer, the application's printer of the base.
  printer_ = new tPrinter();
  printer_->AddRef();
  SetPrinter(printer_);
  // The program folder is the user's (DESIGN: never the executable's own folder).
  programFolder_ = tString((program_folder_path() + "/").c_str());
  previousMainView_ = set_main_view(this);
  // 4. The program icon.
  icon_ = new tIcon(tResID("DALVOICON"));
  icon_->AddRef();
  // 5. The style table and the colour schemes with their defaults.
  styles_ = new tResourceManager(kStyleCount);
  styles_->AddRef();
  InitDefaultStyles(styles_);
  // 7. Menus and tool bands, the bar and the model-dependent menus, the bands' state.
  BuildMenus();
  BuildToolBands();
  BuildMenuBar(true);
  UpdateMenus(false);
  UpdateToolbars();
  // 8.
  currentTool_ = -1;
  browseCode_ = '2';
  // 9. The token styles with their defaults: reserved words, comments, strings, numbers.
  tokenStyles_ = {{RGB(0, 0, 255), 1}, {RGB(0, 160, 0), 1}, {RGB(64, 128, 128), 1}, {RGB(0, 0, 128), 1}};
  // 10.
  LoadSettings();
  // The Help menu's extra entry, from the setting "specific_help".
  if (!settings_.specific_help_text.IsEmpty() && !settings_.specific_help_file.IsEmpty()) {
    helpMenu_->InsertSeparator(4);
    helpMenu_->InsertItem(5, settings_.specific_help_text, this, make_handler(&tDalvoView::CmdSpecificHelp),
                          0);
  }
  // 11. The program's trace output has no switch of its own on this system: "Debug" is read with
  // the settings and changes nothing.
  if (settings_.debug_files) {
    lastFreeFileHandles = -1;
    debugTimerRunning_ = SetTimer(GetHandle(), kDebugFilesTimer, 1000, DebugFilesTimerProc) != 0;
  }
  // 12.
  read_recent_models(GetRecentModelsFile(), recentModels_);
  modelListShell_ = std::make_unique<tFrameModelListShell>(*this);
  previousModelListShell_ = set_model_list_shell(modelListShell_.get());
  // 15.
  BuildTreeImageList();
  // 16. The model clipboard, empty.
  clipboard_ = new tCopyClipboard();
  clipboard_->AddRef();
  // 17.
  install_crash_filter();
  // 19. The window's big icon.
  SetIcon(icon_);
  // 20.
  InitColorKeys();
}

tDalvoView::~tDalvoView() {
  if (debugTimerRunning_) KillTimer(GetHandle(), kDebugFilesTimer);
  remove_crash_filter();
  note_open_work_folders(std::vector<std::string>());
  if (modelListShell_) set_model_list_shell(previousModelListShell_);
  if (defaultStylesDocument_ != nullptr) {
    defaultStylesDocument_->Cleanup();
    defaultStylesDocument_->Release();
  }
  if (styles_ != nullptr) {
    styles_->UnregisterAll();
    styles_->Release();
  }
  if (clipboard_ != nullptr) clipboard_->Release();
  if (icon_ != nullptr) icon_->Release();
  if (printer_ != nullptr) {
    SetPrinter(nullptr);
    printer_->Release();
  }
  if (tclObj_ != nullptr) tclObj_->Release();
  ReleaseOdbcObj();
  if (treeImages_ != nullptr) ImageList_Destroy(treeImages_);
  if (dbmsSettings_) set_dbms_settings(previousDbmsSettings_);
  if (main_view() == this) set_main_view(previousMainView_);
  close_program_report_engine();
}

void tDalvoView::Cleanup() {
  if (IsCleanedUp()) return;
  // The close path as far as this frame holds it: the band layout, the pictures and the settings
  // are stored; the bands go before the base's clean-up, the menus after it.
  SaveToolbarLayout();
  Hide();
  diagramBitmaps_->Release();
  // Mended: the open models' DBMS definitions go before the settings are written, while the
  // frame still takes their numerators; released later, after the frame, they were lost.
  ReleaseDbmsDefinitions();
  SaveConnectionSettings();
  SaveSettingsOrWarn();
  // Every open model closes; the main window's close asked each whether it may.
  if (tGlobals* globals = program_globals(); globals != nullptr && models_list_agent_of(globals) != nullptr) {
    pDataModelAgent_tCollect& agents = models_list_agent_of(globals)->Agents();
    while (agents.Count() > 0) {
      tRef<tDataModelAgent> first(agents.At(1));
      if (auto* agent = dynamic_cast<tErdAgent*>(first.Get())) agent->Close();
      if (const int32_t left = agents.IndexOf(first.Get()); left > 0) agents.RemoveAt(left);
      first->Cleanup();
    }
  }
  // The recent models go with the other files written at exit; the frame's destructor, which
  // wrote them before, runs only once the window system lets go of the frame. Mended: written
  // before the models closed, the list kept a discarded new model that its close takes out.
  write_recent_models(GetRecentModelsFile(), recentModels_);  // a failure is not reported
  messages_.reset();
  ReleaseOdbcObj();
  if (tPrinter* printer = printer_) {
    SetPrinter(nullptr);
    printer_ = nullptr;
    printer->Release();
  }
  ReleaseToolBands();
  // The report engine goes with the frame: its preview windows and jobs close here, as the
  // destructor runs only once the window system lets go of the frame.
  if (managerReportJob_ != 0) close_print_job(managerReportJob_);
  managerReportJob_ = 0;
  close_program_report_engine();
  tMDIAppView::Cleanup();
  ReleaseMenus();
}

const tDefaultStyles* tDalvoView::DefaultStyles() {
  if (!defaultStylesTried_) {
    defaultStylesTried_ = true;
    // The installation's copy is the current one; the program folder's was copied from it.
    std::vector<std::string> folders;
    tFileName module;
    if (tGUI::Get().GetModulePath(module)) {
      std::string exe = module.Str();
      exe = exe.substr(0, exe.find_last_of('/') + 1);
      folders.push_back(exe + "../share/dalvo");
      folders.push_back(exe + "../../share/dalvo");
    }
    folders.push_back(programFolder_.Str());
    const std::string path = find_default_styles(folders);
    auto loaded = std::make_unique<tDefaultStyles>();
    if (!path.empty() && loaded->Load(path)) {
      defaultStyles_ = std::move(loaded);
    } else {
      AddMessageLine(
          tString(("The default diagram styles cannot be read: " +
                   (path.empty() ? std::string(kDefaultStylesFile) + " is missing" : loaded->GetError()))
                      .c_str()));
    }
  }
  return defaultStyles_.get();
}

void tDalvoView::InitDefaultStyles(tResourceManager* styles) {
  if (const tDefaultStyles* defaults = DefaultStyles()) {
    set_default_action_colors(defaults->GetActionColors());
    if (styles != nullptr) defaults->FillStyles(*styles);
    defaults->FillVertColors(*vertColors_, tGUI::Get().IsLowColor());
  }
  diagramBitmaps_->Load();
}

void tDalvoView::AddVertColors(COLORREF base, COLORREF light, COLORREF middle, COLORREF outline,
                               COLORREF body) {
  vertColors_->AddVertColors(base, light, middle, outline, body);
}

tVertColors* tDalvoView::FindVertColors(COLORREF colour) {
  return vertColors_->FindVertColors(colour);
}

tVertColors* tDalvoView::FindVertColorsByKey(COLORREF colour) {
  return vertColors_->FindVertColorsByKey(colour);
}

tVertColors* tDalvoView::GetVertColors(int32_t position) {
  return vertColors_->GetVertColors(position);
}

int32_t tDalvoView::GetVertColorsCount() const {
  return vertColors_->Count();
}

void tDalvoView::SetColorKey(int32_t index, COLORREF colour, int32_t position) {
  vertColors_->SetColorKey(index, colour, position);
}

void tDalvoView::InitColorKeys() {
  if (const tDefaultStyles* defaults = DefaultStyles()) defaults->FillColorKeys(*vertColors_);
}

void tDalvoView::GetMdiArea(tRect& area) {
  area = GetClient() != nullptr ? GetClient()->GetAreaInParent() : tRect();
}

tTmpStr tDalvoView::GetRecentModelsFile() const {
  return recent_models_path(settings_.data_directory.IsEmpty() ? programFolder_ : settings_.data_directory);
}

void tDalvoView::AddRecentModel(const tStr& name) {
  add_recent_model(recentModels_, name);
}

void tDalvoView::RemoveRecentModel(const tStr& name) {
  remove_recent_model(recentModels_, name);
}

void tDalvoView::ShowFreeFileHandles() {
  const int32_t count = CountFreeFileHandles();
  if (count == lastFreeFileHandles) return;
  lastFreeFileHandles = count;
  SetText(format_string("Dalvo [%d]", count));
}

tErdCad* tDalvoView::GetDefaultStylesDocument() {
  if (defaultStylesDocument_ == nullptr) {
    defaultStylesDocument_ = new tErdCad(diagramExtent_, styles_);
    defaultStylesDocument_->AddRef();
  }
  return defaultStylesDocument_;
}
