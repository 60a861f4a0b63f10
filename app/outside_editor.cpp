#include "app/outside_editor.h"

#include <filesystem>
#include <string>

#include "app/script_host.h"
#include "foundation/file_name.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/window.h"
#include "model/globals.h"
#include "platform/os/process.h"
#include "platform/win32/shell.h"

namespace {

constexpr uint32_t kCannotOpenFile = 30391;  // "Cannot open File %s"

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool open_in_outside_editor(tWindow* owner, const tStr& fileName) {
  std::string program;
  if (tMainView* view = main_view()) {
    view->SetIniSection("");
    if (view->ReadIniBool("use_external_editor", false))
      program = trimmed(view->ReadIniString("external_editor", "").Str());
  }
  const tGlobals* globals = program_globals();
  const std::string folder = globals ? std::string(globals->DataFolder().Str()) : std::string();
  return launch_outside_editor(owner, program, fileName.Str(), folder);
}

bool launch_outside_editor(tWindow* owner, const std::string& program, const std::string& fileName,
                           const std::string& workingFolder) {
  // Mended: where the other system named its plain-text editor, the file opens in our own editor
  // window; a desktop without an opener (or one that opens a script in a browser) is not needed.
  if (trimmed(program).empty())
    return edit_in_file_window(nullptr, tStr(fileName.c_str()), owner, false, nullptr);
  // The file as the user sees it: an absolute native path, so that it never reads as an option.
  std::string file = tFileName(fileName.c_str()).Str();
  for (char& character : file)
    if (character == '\\') character = '/';
  if (!file.empty() && file[0] != '/') file = std::filesystem::absolute(file).string();
  std::string folder = workingFolder;
  for (char& character : folder)
    if (character == '\\') character = '/';
  const std::string named = trimmed(program);
  std::string found = find_program(named);
  INT_PTR result = SE_ERR_FNF;
  // Never through the shell's open: a file that is itself a program must not be run.
  if (!found.empty()) result = win32_launch({found, {found, file}, folder});
  if (result > 32) return true;
  tString message;
  format_res_string(message, kCannotOpenFile, file.c_str());
  message += "\n";
  message += named.c_str();
  show_warning_box(message);
  return false;
}
