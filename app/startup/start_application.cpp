#include "app/startup/start_application.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "agents/data_check_install.h"
#include "agents/data_copy_install.h"
#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "agents/model_agent.h"
#include "agents/model_importer_odbc.h"
#include "agents/model_paste_records.h"
#include "agents/reverse_dialogs_install.h"
#include "agents/reverse_vfp_dialog_install.h"
#include "app/dialogs/install_model_dialogs.h"
#include "app/edit_text.h"
#include "app/outside_editor.h"
#include "app/program_folder.h"
#include "app/progress_window.h"
#include "app/script_host.h"
#include "app/startup/about_dialog.h"
#include "app/startup/code_dialogs.h"
#include "app/startup/crash_filter.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/diagram_dialog_runners.h"
#include "app/startup/messages_window.h"
#include "app/startup/template_host_link.h"
#include "app/temp_folder.h"
#include "app/tree/dalvo_tree_view.h"
#include "browsers/model_browser_windows.h"
#include "codegen/ddl/dialog/create_drop_command.h"
#include "codegen/triggers/dialog/ri_dialog.h"
#include "diagram/dialogs/align_dialog.h"
#include "diagram/dialogs/model_box_dialog.h"
#include "diagram/dialogs/paste_dialog.h"
#include "diagram/document/align_dialog_runner.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_window_maker.h"
#include "diagram/document/paste_dialog_runner.h"
#include "diagram/elements/erd_model_box.h"
#include "diagram/elements/erd_text.h"
#include "dialogs/install_dictionary_dialogs.h"
#include "foundation/class_x.h"
#include "foundation/code_base.h"
#include "foundation/table_descr.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/memo_text_window.h"
#include "gui/choosers.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_library.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "gui/view.h"
#include "gui/window_message_box.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "model/meta_dict.h"
#include "odbc/dialog/main_window_odbc_host.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/os/single_instance.h"
#include "platform/win32/message.h"
#include "platform/win32/module.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/window.h"
#include "resources/res_ids.h"
#include "views/dialogs/view_dialogs_install.h"
#include "views/log_view_statement_source.h"
#include "views/sql_parser_control.h"

namespace {

constexpr uint32_t kCatalogFatalText = 32838;  // "FATAL ERROR : Cannot open Catalog File"
constexpr UINT_PTR kRaiseTimer = 0x5D1;

tSingleInstance* runningCopy = nullptr;
// A model named on the command line opens through the models list, as File > Open does.
void open_catalog_model(const std::string& modelName) {
  tGlobals* globals = program_globals();
  tDataModelListAgent* agent = models_list_agent_of(globals);
  if (agent != nullptr) agent->OpenModel(tString(modelName.c_str()));
}

tCatalogModelOpener catalogModelOpener = open_catalog_model;

// The box of a fatal start: no owner, task-modal, OK, the error icon, caption "Dalvo". The text
// also goes to standard error; on the offscreen platform nobody could answer a box, so only a
// test's script gets one there.
void fatal_box(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool offscreen = platform != nullptr && std::string(platform).rfind("offscreen", 0) == 0;
  if (!offscreen || win32_script_installed())
    show_message_box(nullptr, MB_OK, 1, MB_ICONERROR, tStr("Dalvo"), "%s", text);
}

std::string executable_path() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// A second copy asked this one to come to the front; a close signal asked the program to close.
void raise_on_request(HWND window, UINT, UINT_PTR, DWORD) {
  // While a modal window disables the frame, the request waits for it to end.
  if (IsWindowEnabled(window) && take_close_request()) PostMessageA(window, WM_CLOSE, 0, 0);
  if (runningCopy == nullptr || !runningCopy->TakeRaiseRequest()) return;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

// The system's open-file limit as high as it lets a process raise it.
void raise_open_file_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// The frame's colour pop-up over the GUI library's palette pop-up: its button stands for
// "Other...", which goes on to the colour chooser.
int32_t pick_from_palette(tWindow* owner, int32_t x, int32_t y, const std::vector<COLORREF>& colours,
                          int32_t current, const tStr& title, bool withOther) {
  const int32_t chosen =
      pick_palette_color(owner, x, y, colours.data(), static_cast<int32_t>(colours.size()),
                         static_cast<COLORREF>(current), title, tStr(withOther ? "Other..." : ""));
  return chosen == -2 ? pick_color(owner, current) : chosen;
}

// The program's progress window receives the long work's progress while the frame runs.
class tInstalledProgressWindow {
 public:
  tInstalledProgressWindow() { install_progress_window(); }
  ~tInstalledProgressWindow() { remove_progress_window(); }
  tInstalledProgressWindow(const tInstalledProgressWindow&) = delete;
  tInstalledProgressWindow& operator=(const tInstalledProgressWindow&) = delete;
};

// Steps from the resource library to the message loop; false after a fatal condition.
bool run_frame(const tStartOptions& options, const std::string& programFolder) {
  // The resource library and its version.
  const tResLibraryState state = options.resourceLibrary.empty()
                                     ? open_resource_library()
                                     : open_resource_library(options.resourceLibrary.c_str());
  if (state != tResLibraryState::Ready) {
    fatal_box(resource_library_fatal_text(state));
    return false;
  }
  // Mended: the GUI object takes its windows' resources (dialog template, icons, pictures) from
  // the same library; without it no dialog of the program could be made.
  tGUI::Get().SetResourceLibrary(options.resourceLibrary.empty() ? kResLibraryName
                                                                 : options.resourceLibrary.c_str());
  // The first fill of the program folder comes before the settings are read.
  std::string message;
  if (options.installationData.empty() ||
      !prepare_program_folder(programFolder, options.installationData, options.upgradeProgram, message)) {
    fatal_box(options.installationData.empty() ? "FATAL: The installation data (share/dalvo) is missing."
                                               : ("FATAL: " + message).c_str());
    return false;
  }
  std::printf("Program folder: %s\n", programFolder.c_str());
  std::fflush(stdout);
  raise_open_file_limit();

  // The splash: the About picture without buttons, on top while the program initialises.
  const tResStr product{tResID(IDS_PRODUCT_NAME)};
  tRef<tAboutDialog> splash(new tAboutDialog(
      nullptr, product, tGUI::Get().IsLowColor() ? "ABOUT_BITMAP16" : "ABOUT_BITMAP", false));
  SetWindowPos(splash->GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  splash->Show();
  splash->Update();

  install_frame_services();
  const tInstalledProgressWindow progressWindow;
  tRef<tDalvoView> frame(new tDalvoView());
  if (!message.empty()) frame->AddMessageLine(message.c_str());
  frame->SetText(product_version_title());
  frame->Show();
  frame->BeginWaitCursor(-1);
  frame->Update();
  if (options.firstPainted != nullptr) options.firstPainted();
  splash->Kill();
  splash.Reset(nullptr);
  frame->Update();
  tCodeBase::Instance()->Init();

  // The program folders with their agents, the meta dictionary and the catalog.
  const tShellSettings& settings = frame->Settings();
  // Mended: a data folder that is not there was reported as unreadable meta dictionary files,
  // which named neither the folder nor the setting.
  if (!settings.data_directory.IsEmpty() && !is_directory(settings.data_directory.Str())) {
    const std::string data = native_path(settings.data_directory.Str());
    fatal_box(
        ("FATAL: The data folder " + data + " does not exist ('data_directory' in DALVO.INI).").c_str());
    frame->EndWaitCursor(false);
    frame->Kill();
    return false;
  }
  tRef<tGlobals> globals(new tGlobals(settings.data_directory, settings.temp_directory));
  set_program_globals(globals.Get());
  create_program_agents(*globals);
  install_model_agent_maker();
  install_model_importer();
  install_model_paste();
  install_reverse_dialogs();
  install_reverse_vfp_dialog();
  install_data_copy();
  install_data_check_dialogs();
  install_tree_pane_maker();
  bool failed = false;
  tMetaDictAgent* metaAgent = meta_dict_agent_of(globals.Get());
  if (metaAgent == nullptr || metaAgent->GetMetaDict() == nullptr || !metaAgent->GetMetaDict()->IsOpen()) {
    fatal_box("FATAL: Unable to open DDM files.");
    failed = true;
  } else {
    tRef<tDataModelList> catalog(new tDataModelList(settings.data_directory));
    if (catalog->Catalog() == nullptr || !catalog->Catalog()->IsOpen()) {
      fatal_box(tResStr(tResID(kCatalogFatalText)).Str());
      failed = true;
    } else if (models_list_agent_of(globals.Get()) != nullptr) {
      models_list_agent_of(globals.Get())->SetModelList(catalog.Get());
    }
  }
  // Mended: the folder tested is the one work folders go under, never the current folder.
  if (!failed && !check_temp_folder(settings.temp_directory.Str(), settings.data_directory.Str())) {
    fatal_box("FATAL: Invalid 'temp_directory' specified in DALVO.INI");
    failed = true;
  }
  frame->EndWaitCursor(false);
  if (failed) {
    frame->Kill();
    set_program_globals(nullptr);
    return false;
  }
  open_command_line_model(options.commandLine);
  install_close_request_signals();
  SetTimer(frame->GetHandle(), kRaiseTimer, 250, raise_on_request);
  if (options.closeAtStart) PostMessageA(frame->GetHandle(), WM_CLOSE, 0, 0);
  if (options.running != nullptr) options.running();
  tGUI::Get().Run();
  remove_close_request_signals();
  set_program_globals(nullptr);
  return true;
}

}  // namespace

// A free text of a diagram edited in a modal text window at the main view's edit area, which
// keeps the window's last place.
bool edit_free_text(tString& text) {
  tMainView* view = main_view();
  const tRect area = view ? view->GetEditWindowArea() : tRect{};
  tRef<tTextWindow> window(new tTextWindow(view ? view->AsView() : nullptr, tResStr(IDS_EDIT_TEXT_TITLE),
                                           area, false, false, true, true));
  window->AppendText(text);
  const bool accepted = window->ExecuteModal(false);
  if (accepted) text = window->GetText();
  if (view) view->SetEditWindowArea(window->GetOuterArea());
  window->Kill();
  return accepted;
}

void install_frame_services() {
  install_main_view_message_lines();
  install_main_window_odbc_host();
  set_palette_color_picker(pick_from_palette);
  set_outside_editor_launcher(launch_outside_editor);
  install_script_host();
  install_template_host();
  install_editor_views();
  set_memo_text_opener(open_memo_text_window);
  set_title_box_editor(edit_title_box);
  set_align_dialog_runner(run_align_dialog_for);
  set_paste_dialog_runner(
      [](tWindow* owner, int32_t mode) { return static_cast<int32_t>(ask_paste_mode(owner, mode)); });
  set_free_text_editor(edit_free_text);
  set_messages_pane_maker(make_messages_window);
  set_erd_window_maker(tDalvoView::MakeDiagramWindow);
  install_model_dialogs();
  install_diagram_dialogs();
  install_dictionary_dialogs();
  install_create_drop_command();
  install_code_dialogs();
  install_ri_dialog();
  install_model_browser_windows();
  register_sql_parser_control();
  install_view_dialogs();
  // The synchronisation compares a view the model builds by its statement made afresh.
  install_log_view_statement_source();
}

tCatalogModelOpener set_catalog_model_opener(tCatalogModelOpener opener) {
  const tCatalogModelOpener previous = catalogModelOpener;
  catalogModelOpener = opener;
  return previous;
}

void open_command_line_model(const std::string& commandLine) {
  const size_t first = commandLine.find_first_not_of(" \t");
  if (first == std::string::npos) return;
  const std::string name = commandLine.substr(first, commandLine.find_last_not_of(" \t") - first + 1);
  tGlobals* globals = program_globals();
  tDataModelListAgent* agent = models_list_agent_of(globals);
  tDataModelList* catalog = agent != nullptr ? agent->GetModelList() : nullptr;
  if (catalog == nullptr || catalog->FindModel(tString(name.c_str())) == -1) return;
  if (catalogModelOpener != nullptr) catalogModelOpener(name);
}

int start_application(const tStartOptions& options) {
  const std::string programFolder = program_folder_path();
  std::error_code ignored;
  std::filesystem::create_directories(programFolder, ignored);
  tSingleInstance instance;
  switch (instance.Claim(programFolder)) {
    case tSingleInstance::tResult::kSignalled:
      return EXIT_SUCCESS;
    case tSingleInstance::tResult::kFailed:
      std::fprintf(stderr, "Dalvo: the program folder %s cannot be written\n", programFolder.c_str());
      return EXIT_FAILURE;
    case tSingleInstance::tResult::kFirst:
      break;
  }
  runningCopy = &instance;
  tGUI& gui = tGUI::Get();
  gui.Start(GetModuleHandleA(nullptr), nullptr, options.commandLine.c_str(), SW_SHOWNORMAL);
  use_window_message_boxes();
  const bool ran = run_frame(options, programFolder);
  runningCopy = nullptr;
  const int code = gui.Stop();
  // Mended: a fatal start ends with a failure code.
  return ran ? code : EXIT_FAILURE;
}

int dalvo_main(int argc, char** argv) {
  tStartOptions options;
  for (int index = 1; index < argc; ++index)
    options.commandLine += (index > 1 ? " " : "") + std::string(argv[index]);
  const std::string exe = executable_path();
  options.installationData = installation_data_path(exe);
  options.upgradeProgram = exe.substr(0, exe.rfind('/') + 1) + "dictupgrade";
  if (const char* close = std::getenv("DALVO_CLOSE_AT_START"); close != nullptr && *close == '1') {
    options.closeAtStart = true;
  }
  return start_application(options);
}
