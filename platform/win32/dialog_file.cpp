// GetOpenFileNameA and GetSaveFileNameA over QFileDialog, and the folder choice
// (SHBrowseForFolderA, SHGetPathFromIDListA) over the same dialog in folder mode.

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <cstring>
#include <memory>
#include <set>

#include "platform/win32/common_dialogs_private.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win_private.h"

using namespace win32;

// The item list of a chosen folder: only its path.
struct ITEMIDLIST {
  std::string path;
};

namespace {

// Item lists handed out and not yet freed.
std::set<const ITEMIDLIST*>& item_lists() {
  static std::set<const ITEMIDLIST*> lists;
  return lists;
}

// Characters no file name may hold (wildcards are allowed: they filter the list).
bool valid_file_name(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == '<' || c == '>' || c == '|' || c == '"') return false;
  return true;
}

// Writes the chosen paths into the caller's structure in the system's form.
BOOL hand_back(OPENFILENAMEA& dialog, const std::vector<std::string>& paths, bool multiple) {
  if (paths.empty()) return FALSE;
  std::string result;
  WORD offset = 0;
  if (paths.size() == 1) {
    result = paths.front();
    result.push_back('\0');
    const size_t slash = paths.front().find_last_of('/');
    offset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
  } else {
    // The folder of the first path, then each name (the dialog picks within one folder).
    const size_t slash = paths.front().find_last_of('/');
    std::string folder =
        slash == std::string::npos || slash == 0 ? std::string("/") : paths.front().substr(0, slash);
    result = std::move(folder);
    result.push_back('\0');
    offset = static_cast<WORD>(result.size());
    for (const std::string& path : paths) {
      const size_t cut = path.find_last_of('/');
      result += cut == std::string::npos ? path : path.substr(cut + 1);
      result.push_back('\0');
    }
  }
  if (multiple) result.push_back('\0');
  if (dialog.lpstrFile == nullptr || result.size() > dialog.nMaxFile) {
    // The size needed goes into the buffer's first two bytes, as the system does.
    if (dialog.lpstrFile != nullptr && dialog.nMaxFile >= 2) {
      const auto needed = static_cast<WORD>(std::min<size_t>(result.size(), 0xFFFF));
      std::memcpy(dialog.lpstrFile, &needed, sizeof needed);
    }
    set_dialog_error(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  std::memcpy(dialog.lpstrFile, result.data(), result.size());
  if (result.size() < dialog.nMaxFile) dialog.lpstrFile[result.size()] = '\0';
  dialog.nFileOffset = offset;
  dialog.nFileExtension = 0;
  if (paths.size() == 1) {
    const std::string& path = paths.front();
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && dot > offset) dialog.nFileExtension = static_cast<WORD>(dot + 1);
    if (dialog.lpstrFileTitle != nullptr && dialog.nMaxFileTitle > 0)
      copy_text(path.substr(offset), dialog.lpstrFileTitle, dialog.nMaxFileTitle);
  }
  return TRUE;
}

BOOL run_file_dialog(LPOPENFILENAMEA dialog, bool save) {
  set_dialog_error(0);
  if (dialog == nullptr || dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) {
    set_dialog_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  const std::string initial(dialog->lpstrFile, strnlen(dialog->lpstrFile, dialog->nMaxFile));
  if (!valid_file_name(initial)) {
    set_dialog_error(FNERR_INVALIDFILENAME);
    return FALSE;
  }
  const bool multiple = !save && (dialog->Flags & OFN_ALLOWMULTISELECT);
  const QStringList names = file_name_filters(dialog->lpstrFilter);
  const int givenIndex = dialog->nFilterIndex > 0 ? static_cast<int>(dialog->nFilterIndex) : 1;

  tScriptedAnswer answer;
  if (win32_scripted_dialog(save ? "GetSaveFileName" : "GetOpenFileName",
                            dialog->lpstrTitle != nullptr ? dialog->lpstrTitle : "", initial, dialog->Flags,
                            answer)) {
    if (answer.result == 0 || answer.texts.empty()) return FALSE;
    std::vector<std::string> paths;
    for (const std::string& path : answer.texts) paths.push_back(dialog_path(path).toStdString());
    if (!multiple) paths.resize(1);
    if (!answer.numbers.empty()) dialog->nFilterIndex = static_cast<DWORD>(answer.numbers.front());
    return hand_back(*dialog, paths, multiple);
  }

  win32_ensure_application();
  QFileDialog box;
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setWindowTitle(dialog->lpstrTitle != nullptr ? text_of(dialog->lpstrTitle)
                                                   : QString(save ? "Save As" : "Open"));
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(save                                       ? QFileDialog::AnyFile
                  : multiple                                 ? QFileDialog::ExistingFiles
                  : (dialog->Flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
  if (save && !(dialog->Flags & OFN_OVERWRITEPROMPT)) box.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog->lpstrDefExt != nullptr) box.setDefaultSuffix(text_of(dialog->lpstrDefExt));
  if (!names.isEmpty()) {
    box.setNameFilters(names);
    box.selectNameFilter(names[std::clamp(givenIndex, 1, static_cast<int>(names.size())) - 1]);
  }
  const QString initialPath = dialog_path(initial);
  QString folder =
      dialog->lpstrInitialDir != nullptr ? dialog_path(dialog->lpstrInitialDir) : QDir::currentPath();
  if (initialPath.contains(u'/')) folder = QFileInfo(initialPath).path();
  box.setDirectory(folder);
  if (!initialPath.isEmpty() && !initialPath.contains(u'*') && !initialPath.contains(u'?'))
    box.selectFile(QFileInfo(initialPath).fileName());
  if ((dialog->Flags & OFN_ENABLEHOOK) && (dialog->Flags & OFN_SHOWHELP) && dialog->lpfnHook != nullptr) {
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
      QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
      QObject::connect(help, &QPushButton::clicked, &box, [dialog] {
        OFNOTIFYA notice{};
        notice.hdr.hwndFrom = dialog->hwndOwner;
        notice.hdr.code = CDN_HELP;
        notice.lpOFN = dialog;
        notice.pszFile = dialog->lpstrFile;
        dialog->lpfnHook(dialog->hwndOwner, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
      });
    }
  }
  if (run_modal_dialog(box, dialog->hwndOwner) != QDialog::Accepted) return FALSE;
  std::vector<std::string> paths;
  for (const QString& path : box.selectedFiles()) paths.push_back(path.toStdString());
  const qsizetype chosen = names.indexOf(box.selectedNameFilter());
  if (chosen >= 0) dialog->nFilterIndex = static_cast<DWORD>(chosen + 1);
  return hand_back(*dialog, paths, multiple);
}

}  // namespace

QStringList win32::file_name_filters(LPCSTR list) {
  QStringList filters;
  if (list == nullptr) return filters;
  while (*list != '\0') {
    QString name = QString::fromUtf8(list);
    list += std::strlen(list) + 1;
    if (*list == '\0') break;  // a name without patterns ends the list
    QString patterns = QString::fromUtf8(list);
    list += std::strlen(list) + 1;
    patterns.replace(u';', u' ');
    // Parentheses that end the name (mostly its patterns) give way to the patterns themselves,
    // which Qt reads from the last parentheses.
    const qsizetype open = name.lastIndexOf(u'(');
    if (name.endsWith(u')') && open >= 0) name = name.left(open).trimmed();
    filters.push_back(name + " (" + patterns.simplified() + ")");
  }
  return filters;
}

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) {
  return run_file_dialog(dialog, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) {
  return run_file_dialog(dialog, true);
}

PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA browse) {
  if (browse == nullptr) return nullptr;
  const std::string title = browse->lpszTitle != nullptr ? browse->lpszTitle : "";
  std::string chosen;
  tScriptedAnswer answer;
  if (win32_scripted_dialog("SHBrowseForFolder", title, "", browse->ulFlags, answer)) {
    if (answer.result == 0 || answer.texts.empty()) return nullptr;
    chosen = dialog_path(answer.texts.front()).toStdString();
  } else {
    win32_ensure_application();
    QFileDialog box;
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setOption(QFileDialog::ShowDirsOnly);
    box.setFileMode(QFileDialog::Directory);
    box.setWindowTitle(title.empty() ? QString("Browse For Folder") : QString::fromUtf8(title.c_str()));
    box.setDirectory(QDir::currentPath());
    if (run_modal_dialog(box, browse->hwndOwner) != QDialog::Accepted || box.selectedFiles().isEmpty())
      return nullptr;
    chosen = box.selectedFiles().front().toStdString();
  }
  if (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
  if (browse->pszDisplayName != nullptr) {
    const size_t slash = chosen.find_last_of('/');
    const std::string name =
        slash == std::string::npos || chosen.size() == 1 ? chosen : chosen.substr(slash + 1);
    copy_text(name, browse->pszDisplayName, MAX_PATH);
  }
  auto* list = new ITEMIDLIST{chosen};
  item_lists().insert(list);
  return list;
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path) {
  if (list == nullptr || path == nullptr || item_lists().count(list) == 0) return FALSE;
  if (list->path.size() + 1 > static_cast<size_t>(MAX_PATH)) {
    path[0] = '\0';
    return FALSE;
  }
  std::memcpy(path, list->path.c_str(), list->path.size() + 1);
  return TRUE;
}

void CoTaskMemFree(void* memory) {
  // Only item lists come from this layer; anything else is left alone.
  auto* list = static_cast<const ITEMIDLIST*>(memory);
  if (list != nullptr && item_lists().erase(list) != 0) delete list;
}
