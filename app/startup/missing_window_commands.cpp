#include "app/startup/missing_window_commands.h"

#include <set>

#include "app/startup/dalvo_view.h"
#include "gui/menu.h"
#include "gui/tool_bar.h"

const std::vector<tFrameCommandWindow>& frame_command_windows() {
  constexpr int32_t any = tFrameCommandWindow::kAnyValue;
  const auto entry = [](bool (tDalvoView::*function)(tClassX*, int32_t), int32_t value, tWindowKind kind,
                        const char* caption, const char* where = "") {
    return tFrameCommandWindow{make_handler(function), value, kind, {caption, where, kind}};
  };
  using K = tWindowKind;
  using V = tDalvoView;
  static const std::vector<tFrameCommandWindow> commands = {
      entry(&V::CmdVersionControl, any, K::kVersionControl, "&Version Control..."),
  };
  return commands;
}

bool is_frame_command_missing(tHandler handler, int32_t value) {
  if (handler == nullptr) return false;
  for (const tFrameCommandWindow& command : frame_command_windows()) {
    if (command.handler != handler) continue;
    if (command.value != tFrameCommandWindow::kAnyValue && command.value != value) continue;
    if (!is_window_built(command.kind)) return true;
  }
  return false;
}

namespace {

void grey_menu(tMenu* menu, std::set<const tMenu*>& seen) {
  if (menu == nullptr || !seen.insert(menu).second) return;
  for (int32_t position = 1; position <= menu->GetItemCount(); ++position) {
    const auto at = static_cast<uint16_t>(position);
    if (menu->IsSeparator(at, true)) continue;
    const tMenuItem* record = menu->GetItemRecord(at, true);
    if (record == nullptr) continue;  // an entry the system keeps
    if (record->subMenu != nullptr) {
      grey_menu(record->subMenu, seen);
      continue;
    }
    if (is_frame_command_missing(record->handler, record->value)) menu->EnableItemAt(false, at);
  }
}

}  // namespace

void grey_missing_menu_commands(tMenu* menu) {
  std::set<const tMenu*> seen;
  grey_menu(menu, seen);
}

void grey_missing_tool_buttons(tToolBar* bar) {
  if (bar == nullptr) return;
  for (const tFrameCommandWindow& command : frame_command_windows()) {
    if (is_window_built(command.kind)) continue;
    const int32_t value = command.value == tFrameCommandWindow::kAnyValue ? 0 : command.value;
    if (bar->FindButtonFor(command.handler, value) != nullptr)
      bar->EnableButtonFor(false, command.handler, value);
  }
}
