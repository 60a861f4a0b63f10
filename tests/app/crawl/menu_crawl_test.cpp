// The menu crawl: the real program, started the way dalvo starts, in a child process per run;
// in each context every enabled item of the menu bar, of every tool band, of the diagram's and
// the tree pane's context menus and every hot key is invoked in turn as the user would (the bar
// opened by the Alt key, buttons and menus clicked, keys pressed), each dialog it opens answered
// by the layer's script with Cancel. A command fails when it crashes, hangs, leaves a top-level
// window without an owner, or returns with nothing to show for it: no dialog or message box, no
// new window, no change of the frame's picture, of the menus' states or of the files.
//
// The commands are listed by the menus and bands themselves, so a new command is crawled the day
// it is added. A command that changes the context (closes a model, opens a window) ends the run;
// the next run starts the program afresh on a copy of the context's folder and goes on after it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/new_model_dialogs.h"
#include "app/dialogs/create_model_dialog.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/start_application.h"
#include "app/tree/dalvo_tree_view.h"
#include "diagram/dialogs/hotkeys_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "dialogs/create_entity_dialog.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "graphics/cad_view.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/main_view.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "gui/tree.h"
#include "model/globals.h"
#include "platform/win32/base/message_box_codes.h"
#include "platform/win32/common_controls_tree.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/window.h"
#include "reports/render/report_preview.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// ---- What a run is told and what it reports ----

enum class tContext { kSetUp, kNoModel, kOneModel, kTwoModels, kTreeNodes, kBrowser };

constexpr const char* kFirstModel = "Crawl";
constexpr const char* kSecondModel = "Other";
constexpr int kExitContextChanged = 3;  // the run stopped after a command that changed the context
constexpr int kExitHang = 124;
constexpr unsigned kSecondsPerCommand = 20;

// The run's state: set in the child before the start, read by the running hook.
struct tRun {
  tContext context = tContext::kNoModel;
  size_t firstCommand = 0;  // the commands before it ran in earlier runs
  std::string report;       // one line per command: "start\t<n>\t<name>", then "<outcome>\t<n>\t<text>"
  int reportFd = -1;
};
tRun run;

void report_line(const std::string& line) {
  const std::string text = line + "\n";
  if (run.reportFd >= 0 && ::write(run.reportFd, text.data(), text.size()) < 0) return;
}

void on_alarm(int) {
  const char text[] = "hang\n";
  if (run.reportFd >= 0 && ::write(run.reportFd, text, sizeof text - 1) < 0) _exit(kExitHang);
  _exit(kExitHang);
}

// ---- The program as the user meets it ----

tDalvoView* frame() {
  tMainView* view = main_view();
  return view != nullptr ? dynamic_cast<tDalvoView*>(view->AsView()) : nullptr;
}

HWND frame_window() {
  tDalvoView* view = frame();
  return view != nullptr ? view->GetHandle() : nullptr;
}

// The posted messages and input, and Qt's own events (timers due, window activation) in turn,
// until neither has anything left.
void pump() {
  for (int round = 0; round < 20; ++round) {
    MSG message{};
    int handled = 0;
    for (; handled < 5000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++handled)
      tGUI::Get().DispatchMessage(message);
    QCoreApplication::processEvents();
    if (handled == 0 && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) break;
  }
}

LPARAM point_of(int32_t x, int32_t y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

void click(HWND window, tLocation at, bool right = false) {
  const UINT down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  const UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
  win32_post_input(window, WM_MOUSEMOVE, 0, point_of(at.x, at.y));
  win32_post_input(window, down, right ? MK_RBUTTON : MK_LBUTTON, point_of(at.x, at.y));
  win32_post_input(window, up, 0, point_of(at.x, at.y));
  pump();
}

void press_key(HWND window, WPARAM key, bool shift = false) {
  if (shift) win32_post_input(window, WM_KEYDOWN, VK_SHIFT, 0);
  win32_post_input(window, WM_KEYDOWN, key, 0);
  win32_post_input(window, WM_KEYUP, key, 0);
  if (shift) win32_post_input(window, WM_KEYUP, VK_SHIFT, 0);
  pump();
}

// The Alt key alone opens the menu bar, which the script answers.
void open_menu_bar() {
  HWND window = frame_window();
  if (window == nullptr) return;
  win32_post_input(window, WM_SYSKEYDOWN, VK_MENU, 0);
  win32_post_input(window, WM_SYSKEYUP, VK_MENU, 0);
  pump();
}

std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = path.find(" > ", from)) != std::string::npos; from = at + 3)
    parts.push_back(path.substr(from, at - from));
  parts.push_back(path.substr(from));
  return parts;
}

// The items a menu offered when it opened: the script asks it to list them and closes it.
std::vector<std::string> listed_items(const char* kind, const std::function<void()>& open) {
  win32_install_script({tScriptedAnswer{kind, 0, "", {}, {}, true}});
  open();
  std::vector<std::string> items;
  for (const tModalExchange& exchange : win32_exchanges())
    if (exchange.kind == kind) items = exchange.items;
  win32_remove_script();
  return items;
}

tErdView* active_diagram_window() {
  tDalvoView* view = frame();
  return view != nullptr ? view->GetActiveErdView() : nullptr;
}

// The canvas point at the middle of the diagram's n-th element of a kind (1 the first), (-1, -1)
// when the diagram has none.
tLocation object_point(int32_t elementKind, int32_t nth) {
  tErdView* window = active_diagram_window();
  tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr;
  tErd* diagram = window != nullptr ? window->GetErd() : nullptr;
  if (canvas == nullptr || diagram == nullptr) return {-1, -1};
  pGraphic_tCollect* children = diagram->GetRoot().GetChildren();
  int32_t seen = 0;
  for (int32_t position = 1; children != nullptr && position <= children->Count(); ++position) {
    auto* element = dynamic_cast<tErdObj*>(children->At(position));
    if (element == nullptr || element->GetKind() != elementKind || ++seen < nth) continue;
    tRect bounds{};
    element->GetBounds(bounds);
    const tRect shown = canvas->DiagramToWindowRect(bounds);
    return {shown.x + shown.width / 2, shown.y + shown.height / 2};
  }
  return {-1, -1};
}

// ---- Fingerprints of what the user can see ----

std::string window_text(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The files under the program folder and the work folders: names, sizes and times.
std::string files_fingerprint() {
  std::ostringstream out;
  for (const char* variable : {"DALVO_HOME", "TMPDIR"}) {
    const char* folder = std::getenv(variable);
    std::error_code error;
    if (folder == nullptr) continue;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      struct stat status {};
      if (::lstat(it->path().c_str(), &status) != 0) continue;
      out << it->path().string() << ' ' << status.st_size << ' ' << status.st_mtim.tv_sec << '.'
          << status.st_mtim.tv_nsec << '\n';
    }
  }
  return out.str();
}

struct tSnapshot {
  std::vector<std::string> windows;  // shown top-level windows: handle and caption
  std::set<HWND> handles;
  std::set<int> previews;  // the report preview windows open (they are windows of the toolkit's own)
  uint64_t picture = 0;
  std::vector<std::string> menus;  // the bar's items with their states
  std::string files;
};

tSnapshot snapshot() {
  pump();
  tSnapshot shot;
  for (HWND window : win32_shown_top_level_windows()) {
    shot.handles.insert(window);
    shot.windows.push_back(std::to_string(reinterpret_cast<uintptr_t>(window)) + " " + window_text(window));
  }
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* preview = dynamic_cast<tReportPreview*>(widget)) shot.previews.insert(preview->Id());
  shot.picture = win32_window_picture_hash(frame_window());
  shot.files = files_fingerprint();
  return shot;
}

// The context a command must leave for the next one to run in: the open models, the model
// windows with their captions, the active one.
std::string context_signature() {
  std::ostringstream out;
  tGlobals* globals = program_globals();
  tDataModelListAgent* list = models_list_agent_of(globals);
  if (list != nullptr) {
    for (int32_t position = 1; position <= list->Agents().Count(); ++position)
      out << "model " << list->Agents().At(position)->GetModelName().Str() << '\n';
  }
  tDalvoView* view = frame();
  if (view == nullptr || view->GetHandle() == nullptr) return out.str() + "no frame\n";
  HWND client = view->GetClient() != nullptr ? view->GetClient()->GetHandle() : nullptr;
  for (HWND child = client != nullptr ? GetWindow(client, GW_CHILD) : nullptr; child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    out << "window " << window_text(child) << '\n';
  if (tWindow* active = view->ActiveChild()) out << "active " << window_text(active->GetHandle()) << '\n';
  // The tool, and what the active diagram shows: a command that picks another tool or hides,
  // adds or removes an element leaves the next one another context.
  out << "tool " << view->GetCurrentTool() << '\n';
  tErdView* window = active_diagram_window();
  tErd* diagram = window != nullptr ? window->GetErd() : nullptr;
  if (tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr) {
    const tRect& area = canvas->GetViewRect();
    out << "shown " << area.x << ' ' << area.y << ' ' << area.width << ' ' << area.height << '\n';
  }
  if (diagram != nullptr) {
    tRef<tCollect> selection(diagram->GetMultipleSelection());
    out << "selected " << (selection ? selection->Count() : 0) << ' '
        << (diagram->GetSelectedObject() != nullptr ? diagram->GetSelectedObject()->GetKind() : 0) << '\n';
  }
  pGraphic_tCollect* children = diagram != nullptr ? diagram->GetRoot().GetChildren() : nullptr;
  std::map<int32_t, int32_t> shown;
  for (int32_t position = 1; children != nullptr && position <= children->Count(); ++position)
    if (auto* element = dynamic_cast<tErdObj*>(children->At(position));
        element != nullptr && !element->IsHidden())
      ++shown[element->GetKind()];
  for (const auto& [kind, count] : shown) out << "elements of kind " << kind << ": " << count << '\n';
  return out.str();
}

// ---- The commands ----

struct tCommand {
  std::string name;               // what the report calls it
  std::function<void()> prepare;  // what the user does before the command (a node selected), or null
  std::function<void()> invoke;   // as the user does it, with the script installed
  std::string menuKind;           // the kind of the menu exchange the invocation itself makes
};

std::vector<tCommand> menu_bar_commands() {
  std::vector<tCommand> commands;
  for (const std::string& item : listed_items("MenuBar", open_menu_bar)) {
    if (item.empty() || item[0] == '~') continue;
    tCommand command;
    command.name = "menu " + item;
    command.menuKind = "MenuBar";
    command.invoke = [item] {
      win32_install_script({tScriptedAnswer{"MenuBar", 1, "", split_path(item), {}}});
      open_menu_bar();
    };
    commands.push_back(command);
  }
  return commands;
}

std::vector<tCommand> tool_band_commands() {
  std::vector<tCommand> commands;
  tDalvoView* view = frame();
  const std::vector<std::pair<const char*, tToolBar*>> bars = {
      {"file", view->GetFileBar()},         {"edit", view->GetEditBar()},
      {"database", view->GetDataBaseBar()}, {"model", view->GetModelBar()},
      {"display", view->GetDisplayBar()},   {"zoom", view->GetZoomBar()},
      {"zoom in", view->GetZoomInBar()},    {"adjust", view->GetAdjustBar()},
      {"shapes", view->GetShapesBar()}};
  for (const auto& [barName, bar] : bars) {
    if (bar == nullptr || bar->GetButtons() == nullptr) continue;
    for (int32_t index = 0; index < bar->GetButtonCount(); ++index) {
      tIconButton* button = bar->GetButtons()->At(index + 1);
      if (button == nullptr || !button->IsEnabled()) continue;
      const std::string tip = button->GetToolTipText().Str();
      tCommand command;
      command.name = std::string("tool ") + barName + " " + std::to_string(index) + " " + tip;
      const std::string barText = barName;
      command.invoke = [barText, index] {
        tDalvoView* current = frame();
        const std::map<std::string, tToolBar*> byName = {
            {"file", current->GetFileBar()},         {"edit", current->GetEditBar()},
            {"database", current->GetDataBaseBar()}, {"model", current->GetModelBar()},
            {"display", current->GetDisplayBar()},   {"zoom", current->GetZoomBar()},
            {"zoom in", current->GetZoomInBar()},    {"adjust", current->GetAdjustBar()},
            {"shapes", current->GetShapesBar()}};
        tToolBar* target = byName.at(barText);
        tRect area{};
        if (target == nullptr || !target->GetButtonRect(index, area)) return;
        click(target->GetHandle(), {area.x + area.width / 2, area.y + area.height / 2});
      };
      commands.push_back(command);
    }
  }
  return commands;
}

// A context menu opened by a right click at a point of a window: each item it offers there.
std::vector<tCommand> context_menu_commands(const std::string& where, const std::function<HWND()>& window,
                                            const std::function<tLocation()>& point) {
  std::vector<tCommand> commands;
  const auto open = [window, point] {
    const tLocation at = point();
    if (HWND target = window(); target != nullptr && at.x >= 0) click(target, at, true);
  };
  for (const std::string& item : listed_items("TrackPopupMenu", open)) {
    if (item.empty() || item[0] == '~') continue;
    tCommand command;
    command.name = "context " + where + " " + item;
    command.menuKind = "TrackPopupMenu";
    // The press that opens the menu also selects what it was opened on: that comes first, the
    // menu closed without a choice, so the command's own effect is what is seen.
    command.prepare = [open] {
      win32_install_script({tScriptedAnswer{"TrackPopupMenu", 0, "", {}, {}}});
      open();
      win32_remove_script();
    };
    command.invoke = [item, open] {
      win32_install_script({tScriptedAnswer{"TrackPopupMenu", 1, "", split_path(item), {}}});
      open();
    };
    commands.push_back(command);
  }
  return commands;
}

HWND canvas_window() {
  tErdView* window = active_diagram_window();
  return window != nullptr && window->GetCanvas() != nullptr ? window->GetCanvas()->GetHandle() : nullptr;
}

std::vector<tCommand> diagram_commands() {
  std::vector<tCommand> commands;
  if (active_diagram_window() == nullptr) return commands;
  const auto add = [&](std::vector<tCommand> more) {
    commands.insert(commands.end(), more.begin(), more.end());
  };
  add(context_menu_commands("blank", canvas_window, [] { return tLocation{20, 400}; }));
  add(context_menu_commands("entity", canvas_window, [] { return object_point(kErdEntity, 1); }));
  add(context_menu_commands("relationship", canvas_window, [] { return object_point(kErdRelation, 1); }));
  // The hot keys, as the panel of hot keys lists them, pressed over the drawing.
  for (const tHotkeyButton& key : kHotkeyButtons) {
    WPARAM code = key.virtualKey;
    const std::string text = key.key;
    if (code == 0)
      code = text == "+" ? VK_OEM_PLUS : text == "-" ? VK_OEM_MINUS : text == "Tab" ? VK_TAB : 'C';
    tCommand command;
    command.name = "hot key " + text + " " + key.label;
    command.invoke = [code] {
      click(canvas_window(), {20, 400});
      press_key(GetFocus() != nullptr ? GetFocus() : canvas_window(), code);
    };
    commands.push_back(command);
  }
  return commands;
}

// One node of each kind of the active diagram window's tree pane, the branches opened on the way.
std::vector<tCommand> tree_commands() {
  std::vector<tCommand> commands;
  tErdView* window = active_diagram_window();
  tDalvoTreeView* pane = window != nullptr ? static_cast<tDalvoTreeView*>(window->GetTreeView()) : nullptr;
  tTree* tree = pane != nullptr ? pane->GetTree() : nullptr;
  if (tree == nullptr) return commands;
  HWND treeWindow = tree->GetHandle();
  // Kind and depth: the child positions from the roots. The depth keeps apart nodes that share a
  // kind at different levels (the Dictionary root and its "Model Attributes" folder).
  std::map<std::pair<int32_t, size_t>, std::vector<int32_t>> pathOfKind;
  std::vector<std::pair<HTREEITEM, std::vector<int32_t>>> todo;
  const auto next = [treeWindow](HTREEITEM item, WPARAM relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(treeWindow, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  };
  int32_t position = 0;
  for (HTREEITEM root = next(nullptr, TVGN_ROOT); root != nullptr; root = next(root, TVGN_NEXT))
    todo.push_back({root, {position++}});
  while (!todo.empty() && pathOfKind.size() < 40) {
    auto [item, path] = todo.front();
    todo.erase(todo.begin());
    const int32_t kind = pane->GetNodeValue(item).kind;
    pathOfKind.emplace(std::pair<int32_t, size_t>{kind, path.size()}, path);
    SendMessageA(treeWindow, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    pump();
    int32_t childPosition = 0;
    for (HTREEITEM child = next(item, TVGN_CHILD); child != nullptr; child = next(child, TVGN_NEXT)) {
      std::vector<int32_t> childPath = path;
      childPath.push_back(childPosition++);
      todo.push_back({child, childPath});
    }
  }
  for (const auto& [kindAtDepth, path] : pathOfKind) {
    const int32_t kind = kindAtDepth.first;
    // The node found again by its path: a command before may have rebuilt the pane.
    const auto node = [path = path, next] {
      tErdView* current = active_diagram_window();
      tDalvoTreeView* currentPane =
          current != nullptr ? static_cast<tDalvoTreeView*>(current->GetTreeView()) : nullptr;
      if (currentPane == nullptr) return std::pair<HWND, HTREEITEM>{nullptr, nullptr};
      HWND currentControl = currentPane->GetTree()->GetHandle();
      const auto step = [currentControl](HTREEITEM item, WPARAM relation) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(currentControl, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
      };
      HTREEITEM item = nullptr;
      for (size_t level = 0; level < path.size(); ++level) {
        item = level == 0 ? step(nullptr, TVGN_ROOT) : step(item, TVGN_CHILD);
        for (int32_t skip = 0; item != nullptr && skip < path[level]; ++skip) item = step(item, TVGN_NEXT);
        if (item == nullptr) break;
        if (level + 1 < path.size()) {
          SendMessageA(currentControl, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
          pump();
        }
      }
      return std::pair<HWND, HTREEITEM>{currentControl, item};
    };
    const auto where = [node] {
      const auto [owner, item] = node();
      if (item == nullptr) return tLocation{-1, -1};
      SendMessageA(owner, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
      RECT rect{};
      *reinterpret_cast<HTREEITEM*>(&rect) = item;
      SendMessageA(owner, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
      return tLocation{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };
    const auto paneWindow = [node] { return node().first; };
    const std::string place =
        "tree node of kind " + std::to_string(kind) + " at depth " + std::to_string(path.size());
    std::vector<tCommand> more = context_menu_commands(place, paneWindow, where);
    commands.insert(commands.end(), more.begin(), more.end());
    // The Edit menu with the node selected by a click, the pane having the keyboard (but its
    // drawing tools, which no selection changes and the diagram's own crawl walks).
    const auto select = [paneWindow, where] {
      const tLocation at = where();
      if (HWND target = paneWindow(); target != nullptr && at.x >= 0) click(target, at);
    };
    select();
    for (const std::string& item : listed_items("MenuBar", open_menu_bar)) {
      if (item.rfind("Edit > ", 0) != 0 || item.rfind("Edit > Add > ", 0) == 0) continue;
      tCommand command;
      command.name = place + " menu " + item;
      command.menuKind = "MenuBar";
      command.prepare = select;
      command.invoke = [item] {
        win32_install_script({tScriptedAnswer{"MenuBar", 1, "", split_path(item), {}}});
        open_menu_bar();
      };
      commands.push_back(command);
    }
  }
  return commands;
}

// ---- Setting up the contexts ----

// The model made as the user makes it: File > New, its name typed and its system chosen in the New
// Model dialog, OK; then two entities placed with the entity tool under the names New Entity
// offers, a relationship drawn from the first to the second, and File > Save.
void make_model(const char* name) {
  tModalScripts dialogs({[name](tDialog& shown) {
    auto* dialog = dynamic_cast<tCreateModelDialog*>(&shown);
    if (dialog == nullptr) return;
    dialog->GetNameField()->SetText(tStr(name));
    tComboBox* systems = dialog->GetDbmsList();
    for (int32_t position = 1; position <= systems->GetCount(); ++position)
      if (tString(tString(systems->GetItemText(position)).Trim()) == tString("MYSQL 5")) {
        systems->SetSelection(position);
        dialog->OnDbmsSelected(nullptr, 0);
      }
    dialog->GetOkButton()->Click();
  }});
  // Each entity tool's click asks "New Entity" (a new user's prompt): OK on the name offered.
  for (int32_t entity = 0; entity < 2; ++entity)
    dialogs.Add([](tDialog& shown) {
      if (auto* dialog = dynamic_cast<tCreateEntityDialog*>(&shown)) dialog->OnOk();
    });
  win32_install_script({tScriptedAnswer{"MenuBar", 1, "", {"File", "New..."}, {}}});
  open_menu_bar();
  tDalvoView* view = frame();
  const auto use_tool = [view](int32_t position) {
    tRect area{};
    view->GetEditBar()->GetButtonRect(position, area);
    click(view->GetEditBar()->GetHandle(), {area.x + area.width / 2, area.y + area.height / 2});
  };
  win32_install_script({});
  use_tool(1);  // the entity tool
  click(canvas_window(), {120, 120});
  use_tool(1);
  click(canvas_window(), {420, 120});
  use_tool(4);  // a non-identifying relationship from the first to the second
  click(canvas_window(), object_point(kErdEntity, 1));
  click(canvas_window(), object_point(kErdEntity, 2));
  win32_install_script({tScriptedAnswer{"MenuBar", 1, "", {"File", "Save"}, {}}});
  open_menu_bar();
  for (const tModalExchange& exchange : win32_exchanges())
    report_line("set-up asked\t0\t" + exchange.kind + " " + exchange.caption + " " + exchange.text);
  const auto placed = [](int32_t kind, int32_t number) {
    return object_point(kind, number).x >= 0 ? "yes" : "no";
  };
  report_line(std::string("set-up placed\t0\tentity 1 ") + placed(kErdEntity, 1) + ", entity 2 " +
              placed(kErdEntity, 2) + ", relationship 1 " + placed(kErdRelation, 1));
  for (const tModalRun& dialog : dialogs.Runs()) report_line("set-up dialog\t0\t" + dialog.caption);
  win32_remove_script();
}

void open_model(const char* name) {
  tDataModelListAgent* list = models_list_agent_of(program_globals());
  win32_install_script({});
  list->OpenModel(tString(name));
  pump();
  win32_remove_script();
}

// The model's dictionary browser opened by Model > Data Dictionary, the active window.
void open_dictionary_browser() {
  win32_install_script({tScriptedAnswer{"MenuBar", 1, "", {"Model", "Data Dictionary..."}, {}}});
  open_menu_bar();
  pump();
  win32_remove_script();
}

// ---- The run ----

std::vector<tCommand> commands_of_context() {
  std::vector<tCommand> commands = menu_bar_commands();
  const std::vector<tCommand> tools = tool_band_commands();
  commands.insert(commands.end(), tools.begin(), tools.end());
  if (run.context == tContext::kOneModel) {
    const std::vector<tCommand> diagram = diagram_commands();
    commands.insert(commands.end(), diagram.begin(), diagram.end());
  }
  if (run.context == tContext::kTreeNodes) commands = tree_commands();
  // Exit ends every run it is reached in: it comes last.
  std::stable_partition(commands.begin(), commands.end(),
                        [](const tCommand& command) { return command.name != "menu File > Exit"; });
  return commands;
}

// Commands that act but whose effect the context cannot show, each with the reason: they are
// reported as quiet, not failed. No other command passes without an effect.
struct tQuietCommand {
  const char* name;
  const char* reason;
};
constexpr tQuietCommand kQuietCommands[] = {
    {"menu View > Display Relationships", "no relationship of the diagram is hidden"},
    {"menu View > --Main--", "the display chosen is the one shown"},
    {"menu Diagram > --Main--", "the diagram chosen is the one shown"},
    {"menu Model > Data Dictionary Administration > Maintenance > Update Paths",
     "the path table holds the model's paths already"},
    {"menu Model > Data Dictionary...", "the dictionary browser is the active window already"},
    {"menu Window > Re-draw", "the drawing is drawn again as it was"},
    {"menu Window > Tile", "the one window tiled fills the client as it did"},
    {"menu Window > Fit-to Program Window", "the diagram window fills the program window already"},
    {"hot key W Fit to Program-Window", "the diagram window fills the program window already"},
    {"tool edit 0 Edit", "the pointer is the tool already"},
    {"context entity Reset > Size", "the box has its own size"},
    {"context entity Reset > Outgoing Relationships Color", "the lines have their default colour"},
    {"context entity Reset > Relationships Layout", "the lines have their default layout"},
    {"context entity Reset > Color", "the box has its default colour"},
    {"context relationship Straighten Line", "the line is straight"},
    {"context relationship Reset > Layout", "the line has its default layout"},
    {"context relationship Reset > Color", "the line has its default colour"},
    {"hot key D Domains", "the boxes show no fields"},
    {"hot key K Foreign Keys Ancestors", "the boxes show no fields"},
    {"hot key N Not-Null as Bold", "the boxes show no fields"},
};

// Why the command may show nothing here; null when it must show something. A window of the
// Window menu's list that is the active one already is chosen to no visible end.
const char* quiet_reason(const std::string& name, const std::string& activeCaption) {
  for (const tQuietCommand& quiet : kQuietCommands)
    if (name == quiet.name) return quiet.reason;
  const std::string listed = "menu Window > ";
  if (name.rfind(listed, 0) == 0 && name.size() > listed.size() + 2 &&
      std::isdigit(static_cast<unsigned char>(name[listed.size()])) &&
      name.substr(listed.size() + 2) == activeCaption)
    return "the window chosen is the active one";
  return nullptr;
}

// What the command left to show, empty when nothing: the exchanges it made (but the menu it was
// chosen from), then the windows, the frame's picture, the menus' states and the files.
std::string effect_of(const std::vector<tModalExchange>& exchanges, const std::string& menuKind,
                      const std::vector<tModalRun>& dialogs, const tSnapshot& before,
                      const tSnapshot& after) {
  if (!dialogs.empty()) return "opened the dialog \"" + dialogs.front().caption + "\"";
  size_t ownMenus = 0;
  for (const tModalExchange& exchange : exchanges) {
    if (!menuKind.empty() && exchange.kind == menuKind && ownMenus++ == 0) continue;
    return "asked: " + exchange.kind + " \"" + exchange.caption + "\" " + exchange.text.substr(0, 60);
  }
  if (after.windows != before.windows) return "windows changed";
  if (after.previews != before.previews) return "opened a report preview";
  if (after.picture != before.picture) return "the frame's picture changed";
  if (after.menus != before.menus) return "the menus changed";
  if (after.files != before.files) return "files changed";
  return {};
}

void running() {
  struct sigaction alarmAction {};
  alarmAction.sa_handler = on_alarm;
  sigaction(SIGALRM, &alarmAction, nullptr);
  HWND window = frame_window();
  SetWindowPos(window, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
  pump();
  if (run.context == tContext::kSetUp) {
    make_model(kFirstModel);
    make_model(kSecondModel);
    report_line("set up\t0\t" + context_signature());
    // The program ends as the user ends it; a model still modified is saved.
    win32_install_script(
        {tScriptedAnswer{"MessageBox", IDYES, "", {}, {}}, tScriptedAnswer{"MessageBox", IDYES, "", {}, {}}});
    PostMessageA(window, WM_CLOSE, 0, 0);
    return;
  }
  if (run.context != tContext::kNoModel) open_model(kFirstModel);
  if (run.context == tContext::kTwoModels) open_model(kSecondModel);
  if (run.context == tContext::kBrowser) open_dictionary_browser();
  pump();
  const std::string context = context_signature();
  const std::vector<tCommand> commands = commands_of_context();
  report_line("count\t" + std::to_string(commands.size()) + "\t" + context);
  // CRAWL_ONLY="<text> > <text>" crawls only the commands whose names hold one of the texts (for
  // a person who looks into a few commands).
  const char* only = std::getenv("CRAWL_ONLY");
  for (size_t index = run.firstCommand; index < commands.size(); ++index) {
    const tCommand& command = commands[index];
    if (only != nullptr) {
      bool wanted = false;
      for (const std::string& part : split_path(std::string(only)))
        wanted |= command.name.find(part) != std::string::npos;
      if (!wanted) continue;
    }
    report_line("start\t" + std::to_string(index) + "\t" + command.name);
    win32_install_script({});
    if (command.prepare) command.prepare();
    tDalvoView* view = frame();
    const std::string activeCaption = view != nullptr && view->ActiveChild() != nullptr
                                          ? window_text(view->ActiveChild()->GetHandle())
                                          : "";
    tSnapshot before = snapshot();
    before.menus = listed_items("MenuBar", open_menu_bar);
    win32_install_script({});
    // The dialogs of the GUI library end cancelled, as a user's Cancel ends them.
    tModalScripts dialogs;
    tTextWindowScripts textWindows;
    alarm(kSecondsPerCommand);
    command.invoke();
    pump();
    alarm(0);
    const std::vector<tModalExchange> exchanges = win32_exchanges();
    std::vector<tModalRun> dialogRuns = dialogs.Runs();
    for (const tTextWindowRun& text : textWindows.Runs()) dialogRuns.push_back({text.caption, false, 0, 1});
    if (only != nullptr) {
      for (const tModalExchange& exchange : exchanges)
        std::fprintf(stderr, "  exchange %s \"%s\" %s -> %d\n", exchange.kind.c_str(),
                     exchange.caption.c_str(), exchange.text.c_str(), exchange.result);
      for (const tModalRun& dialog : dialogRuns)
        std::fprintf(stderr, "  dialog \"%s\" -> %d\n", dialog.caption.c_str(), dialog.result);
    }
    win32_remove_script();
    if (frame_window() == nullptr || !IsWindow(frame_window())) {
      report_line("ok\t" + std::to_string(index) + "\tthe program ended");
      _exit(0);
    }
    tSnapshot after = snapshot();
    // The windows the command left: each must have an owner; they close again before the next.
    std::string unowned;
    for (HWND shown : win32_shown_top_level_windows()) {
      if (before.handles.count(shown) != 0) continue;
      if (GetWindow(shown, GW_OWNER) == nullptr && shown != frame_window()) unowned = window_text(shown);
    }
    after.menus = listed_items("MenuBar", open_menu_bar);
    const std::string effect = effect_of(exchanges, command.menuKind, dialogRuns, before, after);
    for (HWND shown : win32_shown_top_level_windows()) {
      if (before.handles.count(shown) == 0 && shown != frame_window()) {
        win32_install_script({});
        SendMessageA(shown, WM_CLOSE, 0, 0);
        pump();
        win32_remove_script();
      }
    }
    for (int preview : after.previews)
      if (before.previews.count(preview) == 0) CloseReportPreview(preview);
    pump();
    if (!unowned.empty())
      report_line("fail\t" + std::to_string(index) + "\tleft the window \"" + unowned +
                  "\" without an owner");
    else if (effect.empty() && quiet_reason(command.name, activeCaption) != nullptr)
      report_line("quiet\t" + std::to_string(index) + "\t" + quiet_reason(command.name, activeCaption));
    else if (effect.empty())
      report_line("fail\t" + std::to_string(index) + "\tno visible effect, no dialog, no message");
    else
      report_line("ok\t" + std::to_string(index) + "\t" + effect);
    if (context_signature() != context) {
      report_line("changed\t" + std::to_string(index) + "\t" + context_signature());
      _exit(kExitContextChanged);
    }
  }
  report_line("end\t" + std::to_string(commands.size()) + "\t");
  _exit(0);
}

// ---- The parent's side ----

struct tRunResult {
  int code = -1;
  std::vector<std::string> lines;
};

tRunResult run_in_child(const std::string& home, tContext context, size_t firstCommand) {
  const std::string report = home + ".crawl";
  std::error_code ignored;
  fs::remove(report, ignored);
  std::fflush(nullptr);  // the child must not write the parent's buffered output again
  const pid_t child = fork();
  if (child == 0) {
    setenv("DALVO_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The work folders of the run's own: a run that ended on a fault leaves its own behind.
    const std::string temporary = home + ".tmp";
    fs::create_directories(temporary, ignored);
    setenv("TMPDIR", temporary.c_str(), 1);
    run.context = context;
    run.firstCommand = firstCommand;
    run.reportFd = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    tStartOptions options;
    options.resourceLibrary = test_resource_library();
    options.installationData = test_tables_folder();
    options.running = running;
    alarm(120);  // the start and the set-up
    const int code = start_application(options);
    _exit(code);
  }
  tRunResult result;
  int status = 0;
  waitpid(child, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) result.lines.push_back(line);
  return result;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

class MenuCrawlTest : public ::testing::Test {
 protected:
  // The program folder of the context, made once by the program itself.
  void SetUp() override {
    // Every run has the same program folder (the catalog names model folders by their paths):
    // the set-up's is kept aside and copied back before each run.
    home = temp.Path() + "/home";
    pristine = temp.Path() + "/pristine";
    const tRunResult setUp = run_in_child(home, tContext::kSetUp, 0);
    fs::copy(home, pristine, fs::copy_options::recursive);
    ASSERT_EQ(setUp.code, 0) << "the set-up run ended with " << setUp.code;
    const bool made = std::any_of(setUp.lines.begin(), setUp.lines.end(), [](const std::string& line) {
      return line.find(std::string("model ") + kSecondModel) != std::string::npos;
    });
    ASSERT_TRUE(made) << "the set-up made no models:" << Joined(setUp.lines);
    std::printf("The set-up:%s\n", Joined(setUp.lines).c_str());
  }

  // Crawls the context to its end over as many runs as it takes; the failures, one per line.
  std::vector<std::string> Crawl(tContext context) {
    std::vector<std::string> failures;
    size_t next = 0;
    size_t total = 0;
    std::map<std::string, int> outcomes;
    for (int runs = 0; runs < 400; ++runs) {
      fs::remove_all(home);
      fs::remove_all(home + ".tmp");
      fs::copy(pristine, home, fs::copy_options::recursive);
      const tRunResult result = run_in_child(home, context, next);
      std::printf("run %d from command %zu ended with %d\n", runs, next, result.code);
      std::string started;
      size_t startedIndex = next;
      bool ended = false;
      for (const std::string& line : result.lines) {
        const std::vector<std::string> fields = fields_of(line);
        if (fields.empty()) continue;
        if (fields[0] == "count" && fields.size() > 1) {
          const size_t listed = std::stoul(fields[1]);
          if (total != 0 && listed != total)
            failures.push_back("run " + std::to_string(runs) + " listed " + std::to_string(listed) +
                               " commands, the first " + std::to_string(total) + ": " + fields[2]);
          if (total == 0) total = listed;
        }
        if (fields[0] == "start" && fields.size() > 2) {
          started = fields[2];
          startedIndex = std::stoul(fields[1]);
        }
        if ((fields[0] == "ok" || fields[0] == "fail" || fields[0] == "quiet") && fields.size() > 2) {
          ++outcomes[fields[0]];
          if (fields[0] == "fail") failures.push_back(started + ": " + fields[2]);
          std::printf("  %s %s: %s\n", fields[0].c_str(), started.c_str(), fields[2].c_str());
          started.clear();
          next = std::stoul(fields[1]) + 1;
        }
        if (fields[0] == "end") ended = true;
      }
      if (ended || (result.code == 0 && started.empty() && next >= total)) break;
      if (result.code == kExitContextChanged) continue;
      // A crash or a hang: the command that was running is the one that failed.
      if (!started.empty()) {
        failures.push_back(started + (result.code == kExitHang
                                          ? ": hangs"
                                          : ": crashes (exit " + std::to_string(result.code) + ")"));
        next = startedIndex + 1;
        continue;
      }
      if (next >= total) break;
      failures.push_back("the run ended with " + std::to_string(result.code) + " before a command started");
      break;
    }
    commandCount = total;
    std::printf("%zu commands crawled: %d acted, %d quiet with a reason, %zu failed\n", total, outcomes["ok"],
                outcomes["quiet"], failures.size());
    return failures;
  }

  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
  }

  tTempFolder temp{"crawl"};
  std::string home;
  std::string pristine;
  size_t commandCount = 0;
};

TEST_F(MenuCrawlTest, NoModel) {
  const std::vector<std::string> failures = Crawl(tContext::kNoModel);
  EXPECT_GT(commandCount, 10u);
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

TEST_F(MenuCrawlTest, AModelWithItsDiagramWindow) {
  const std::vector<std::string> failures = Crawl(tContext::kOneModel);
  EXPECT_GT(commandCount, 50u);
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

TEST_F(MenuCrawlTest, TwoModelsTwoWindows) {
  const std::vector<std::string> failures = Crawl(tContext::kTwoModels);
  EXPECT_GT(commandCount, 50u);
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

TEST_F(MenuCrawlTest, AModelWithItsDictionaryBrowserActive) {
  const std::vector<std::string> failures = Crawl(tContext::kBrowser);
  EXPECT_GT(commandCount, 50u);
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

TEST_F(MenuCrawlTest, ATreePaneNodeOfEachKind) {
  const std::vector<std::string> failures = Crawl(tContext::kTreeNodes);
  EXPECT_GT(commandCount, 5u);
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

}  // namespace
