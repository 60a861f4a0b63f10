// What the common dialogs share: the last error, running a Qt dialog modally over an owner,
// and text and path conversions.

#include <QWindow>
#include <cstring>

#include "platform/os/path.h"
#include "platform/win32/common_dialogs_private.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

DWORD& last_error() {
  static DWORD error = 0;
  return error;
}

}  // namespace

void win32::set_dialog_error(DWORD error) {
  last_error() = error;
}

DWORD CommDlgExtendedError() {
  return last_error();
}

int win32::run_modal_dialog(QDialog& dialog, HWND owner) {
  // As with message boxes, the dialog is no Qt child of the owner (disabling the owner would
  // disable it too); application modality keeps the other windows out meanwhile.
  dialog.setWindowModality(Qt::ApplicationModal);
  const HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (auto window = find_window(top); window && window->widget != nullptr) {
    dialog.winId();
    if (dialog.windowHandle() != nullptr && window->widget->windowHandle() != nullptr)
      dialog.windowHandle()->setTransientParent(window->widget->windowHandle());
  }
  const bool disableOwner = top != nullptr && IsWindowEnabled(top);
  if (disableOwner) EnableWindow(top, FALSE);
  const int result = dialog.exec();
  if (disableOwner && IsWindow(top)) EnableWindow(top, TRUE);
  return result;
}

QString win32::text_of(LPCSTR text) {
  return text != nullptr ? QString::fromUtf8(text) : QString();
}

QString win32::dialog_path(const std::string& path) {
  return QString::fromStdString(resolve_path(path));
}

bool win32::copy_if_fits(const std::string& text, LPSTR buffer, size_t bufferMax) {
  if (buffer == nullptr || text.size() + 1 > bufferMax) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}
