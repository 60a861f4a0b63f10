// The help calls over the program's HTML help pages and the shell launcher.

#include "platform/win32/help.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QUrl>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/os/path.h"
#include "platform/win32/message_box.h"
#include "platform/win32/shell.h"
#include "platform/win32/window.h"

namespace {

// What a help call is to show: the page and its anchor, or the page it looked for in vain.
struct tHelpTarget {
  bool showsPage = false;  // the command shows a page at all
  std::string page;        // the page found; empty when it is missing
  std::string lookedFor;   // the first page looked for, for the message
  std::string anchor;      // without "#"; empty: the top of the page
};

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string own_folder() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(length));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ends_with_nocase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && same_name_nocase(text.substr(text.size() - tail.size()), tail);
}

// The file part of an HTML Help name: without ">window" and "::/page".
std::string bare_help_file(std::string_view name) {
  std::size_t cut = name.find(">");
  std::size_t page = name.find("::");
  if (page < cut) cut = page;
  return std::string(cut == std::string_view::npos ? name : name.substr(0, cut));
}

// The page names a help file stands for, in the order they are tried.
std::vector<std::string> page_names(const std::string& file) {
  if (ends_with_nocase(file, ".html") || ends_with_nocase(file, ".htm")) return {file};
  std::size_t start = 0;
  for (std::size_t idx = 0; idx < file.size(); ++idx) {
    if (is_path_separator(file[idx])) start = idx + 1;
  }
  std::size_t dot = file.rfind('.');
  std::string base = dot != std::string::npos && dot >= start ? file.substr(0, dot) : file;
  return {base + ".html", base + ".htm"};
}

std::string find_page(const std::vector<std::string>& names) {
  std::vector<std::string> folders{""};
  std::string programFolder = own_folder();
  bool relative = true;
  if (!names.empty()) {
    std::string_view rest = strip_drive_prefix(names.front());
    relative = rest.empty() || !is_path_separator(rest[0]);
  }
  if (relative && !programFolder.empty()) folders.push_back(programFolder + "/");
  for (const auto& folder : folders) {
    for (const auto& name : names) {
      std::string path = absolute_path(folder + name);
      if (is_regular_file(path)) return path;
    }
  }
  return {};
}

tHelpTarget target_of(std::string_view helpFile, bool showsPage, std::string anchor) {
  tHelpTarget target;
  target.showsPage = showsPage;
  if (!showsPage) return target;
  target.anchor = std::move(anchor);
  std::vector<std::string> names = page_names(bare_help_file(helpFile));
  target.lookedFor = native_path(names.front());
  target.page = find_page(names);
  return target;
}

std::string topic_anchor(ULONG_PTR topic) {
  return "topic-" + std::to_string(static_cast<DWORD>(topic));
}

tHelpTarget win_help_target(LPCSTR helpFile, UINT command, ULONG_PTR data) {
  std::string_view file = helpFile ? helpFile : "";
  switch (command) {
    case HELP_CONTEXT:
      return target_of(file, true, topic_anchor(data));
    case HELP_CONTENTS:
    case HELP_FINDER:
    case HELP_HELPONHELP:
      return target_of(file, true, "");
    case HELP_KEY:
    case HELP_PARTIALKEY:
      return target_of(file, true, "index");
    default:
      return target_of(file, false, "");
  }
}

tHelpTarget html_help_target(LPCSTR helpFile, UINT command, DWORD_PTR data) {
  std::string_view file = helpFile ? helpFile : "";
  switch (command) {
    case HH_HELP_CONTEXT:
      return target_of(file, true, topic_anchor(data));
    case HH_DISPLAY_TOPIC:
    case HH_DISPLAY_TOC:
      return target_of(file, true, "");
    case HH_DISPLAY_INDEX:
    case HH_DISPLAY_SEARCH:
      return target_of(file, true, "index");
    default:
      return target_of(file, false, "");
  }
}

std::string address_of(const tHelpTarget& target) {
  if (!target.showsPage || target.page.empty()) return {};
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(target.page));
  if (!target.anchor.empty()) url.setFragment(QString::fromStdString(target.anchor));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

// Opens the page, or tells the user it is missing. True when the page went to the browser.
bool show(HWND owner, const tHelpTarget& target) {
  if (target.page.empty()) {
    std::vector<char> text(target.lookedFor.size() + 64);
    std::snprintf(text.data(), text.size(), kHelpFileNotFound, target.lookedFor.c_str());
    MessageBoxA(owner, text.data(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  std::string address = address_of(target);
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(owner, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace

std::string win32_help_address(LPCSTR helpFile, UINT command, ULONG_PTR data) {
  return address_of(win_help_target(helpFile, command, data));
}

BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (command == HELP_QUIT) return TRUE;
  tHelpTarget target = win_help_target(helpFile, command, data);
  if (!target.showsPage) return FALSE;
  return show(owner, target) ? TRUE : FALSE;
}

HWND HtmlHelpA(HWND owner, LPCSTR helpFile, UINT command, DWORD_PTR data) {
  tHelpTarget target = html_help_target(helpFile, command, data);
  if (target.showsPage) show(owner, target);
  return nullptr;
}
