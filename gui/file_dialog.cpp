/*
 * Runs the system's file-open and folder-browse dialogs. The constructor fills one system
 * structure for each, pointing into the object's own strings, and the setters adjust the file-open
 * one. Each choose call lends its structure a temporary buffer, then leaves the outcome in the
 * file name and the result. The hook finds its way back to the object through the pointer kept in
 * lCustData.
 */
#include "gui/file_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/app_view.h"
#include "gui/window.h"
#include "platform/win32/common_dialogs.h"

namespace {

constexpr int kAttempts = 8;  // the dialog is asked again at most so often
constexpr size_t kLargestBuffer = 1 << 20;

}  // namespace

tFileDialog::tFileDialog(tWindow* owner, const tStr& title, const tStr& startDirectory)
    : title_(title), directory_(startDirectory) {
  if (directory_.Length() > 0 && directory_.Str()[directory_.Length() - 1] == '\\')
    directory_ = tString(tString(directory_).Left(directory_.Length() - 1));
  HWND ownerWindow = owner ? owner->GetHandle() : nullptr;
  open_ = std::make_unique<OPENFILENAMEA>();
  *open_ = OPENFILENAMEA{};
  open_->lStructSize = sizeof(OPENFILENAMEA);
  open_->hwndOwner = ownerWindow;
  open_->nFilterIndex = 0;
  open_->nMaxFile = kNameBuffer;
  // The structures keep pointers into directory_ and title_, so neither string may change while
  // they are in use.
  open_->lpstrInitialDir = directory_.IsEmpty() ? nullptr : directory_.Str();
  open_->lpstrTitle = title_.Str();
  open_->Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY;
  open_->lpfnHook = &tFileDialog::HookProcedure;
  open_->lCustData = reinterpret_cast<LPARAM>(this);
  browse_ = std::make_unique<BROWSEINFOA>();
  *browse_ = BROWSEINFOA{};
  browse_->hwndOwner = ownerWindow;
  browse_->lpszTitle = title_.Str();
}

tFileDialog::~tFileDialog() = default;

void tFileDialog::SetFilter(const tStr& filter, uint32_t defaultIndex) {
  filter_ = filter.Str();
  if (!filter_.empty()) {
    // "Text|*.txt|" becomes two zero-ended texts, and the byte added below closes the list.
    // Without the final '|', the last 't' would be taken as the separator.
    const char separator = filter_.back();
    std::replace(filter_.begin(), filter_.end(), separator, '\0');
  }
  filter_.push_back('\0');  // the list ends in two zero bytes
  open_->lpstrFilter = filter_.data();
  open_->nFilterIndex = defaultIndex;
}

void tFileDialog::SetOption(uint32_t flags, bool on) {
  if (on)
    open_->Flags |= flags;
  else
    open_->Flags &= ~flags;
}

uint32_t tFileDialog::GetOptions() const {
  return open_->Flags;
}

uint32_t tFileDialog::GetBufferSize() const {
  return nameSize_;
}

bool tFileDialog::ChooseOpenFile() {
  if (open_->Flags & OFN_ALLOWMULTISELECT) nameSize_ = kMultipleBuffer;
  // With the Explorer style, multiple names come back separated by zero bytes, as the scan below
  // expects, and the hook receives WM_NOTIFY notices.
  open_->Flags |= OFN_EXPLORER;
  // At least the longest path of the platform, whatever the nominal size.
  size_t size = std::max<size_t>(nameSize_, kLongestPath);
  std::string initial = fileName_.Str();
  bool retried = false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<char> buffer(size, '\0');
    // Copying at most size - 1 bytes keeps the closing zero.
    std::memcpy(buffer.data(), initial.data(), std::min(initial.size(), size - 1));
    open_->lpstrFile = buffer.data();
    open_->nMaxFile = static_cast<DWORD>(size);
    const BOOL chosen = GetOpenFileNameA(open_.get());
    // The buffer dies with this pass of the loop, so the structure must not keep its address.
    open_->lpstrFile = nullptr;
    if (chosen) {
      // One path, or the folder and the names, each ended by a zero byte, and a closing one.
      size_t end = std::strlen(buffer.data());
      if (open_->Flags & OFN_ALLOWMULTISELECT) {
        // For folder "C:\a" with b.txt and c.txt, end moves from 4 to 10 to 16, where the closing
        // zero byte stops it. A single path stops at once.
        while (end + 1 < buffer.size() && buffer[end + 1] != '\0')
          end += 1 + std::strlen(buffer.data() + end + 1);
      }
      result_.assign(buffer.data(), end);
      fileName_ = tString(buffer.data());
      return true;
    }
    const DWORD error = CommDlgExtendedError();
    if (error == FNERR_INVALIDFILENAME && !retried) {
      retried = true;  // once more without the name the system refused
      initial.clear();
      continue;
    }
    if (error == FNERR_BUFFERTOOSMALL && size < kLargestBuffer) {
      // The system leaves the needed size in the buffer's first two bytes. Doubling ensures growth
      // even when that is small: 5000 reported at size 4096 gives 8192.
      uint16_t needed = 0;
      std::memcpy(&needed, buffer.data(), sizeof needed);
      size = std::max<size_t>(needed + 1u, size * 2);
      continue;
    }
    // Cancelling also ends here, with the previous name and result untouched.
    return false;
  }
  return false;
}

bool tFileDialog::ChooseFolder() {
  char display[kFolderBuffer] = {};
  browse_->pszDisplayName = display;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(browse_.get());
  browse_->pszDisplayName = nullptr;
  // Cleared first, so a cancelled dialog leaves both empty; callers must test the name, not the
  // return value.
  fileName_ = tString();
  result_.clear();
  if (chosen) {
    std::vector<char> path(kLongestPath, '\0');
    if (SHGetPathFromIDListA(chosen, path.data())) fileName_ = tString(path.data());
    result_ = fileName_.Str();
    // The shell allocates the item list and the caller frees it, even when it has no file system
    // path.
    CoTaskMemFree(chosen);
  }
  return true;
}

UINT_PTR tFileDialog::HookProcedure(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY || lParam == 0) return 0;
  const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
  if (notice->hdr.code != CDN_HELP || !notice->lpOFN) return 0;
  const auto* dialog = reinterpret_cast<const tFileDialog*>(notice->lpOFN->lCustData);
  if (tAppView* frame = app_view(); frame && dialog) frame->ShowHelp(dialog->helpContext_);
  // Zero leaves the message to the dialog's default handling.
  return 0;
}
