// The Find and Replace dialogs of the windows: one find-and-replace record of the program with
// its two text buffers, handed to the layer's modeless find dialog.

#include <cstring>
#include <string_view>

#include "gui/window.h"
#include "platform/text/utf8.h"
#include "platform/win32/common_dialogs.h"

namespace {

constexpr size_t kBufferLength = 120;  // bytes; each buffer holds one more for the NUL

// Invariant: while a dialog is open, the record and its buffers are the ones it reads and fills.
struct tFindRecord {
  FINDREPLACEA record{};
  char findWhat[kBufferLength + 1] = {};
  char replaceWith[kBufferLength + 1] = {};
};

tFindRecord& find_record() {
  static tFindRecord one;
  return one;
}

void copy_cut(const tStr& text, char* buffer) {
  const std::string_view whole(text.Str());
  const size_t length = utf8_cut(whole, kBufferLength);
  std::memcpy(buffer, whole.data(), length);
  buffer[length] = '\0';
}

FINDREPLACEA& prepare(tWindow* window, const tStr& searchText, DWORD flags) {
  tFindRecord& one = find_record();
  one = tFindRecord{};
  copy_cut(searchText, one.findWhat);
  one.record.lStructSize = sizeof one.record;
  one.record.hwndOwner = window ? window->GetHandle() : nullptr;
  one.record.Flags = flags;
  one.record.lpstrFindWhat = one.findWhat;
  one.record.wFindWhatLen = kBufferLength;
  return one.record;
}

DWORD option_flags(bool matchCase, bool wholeWord) {
  return (matchCase ? FR_MATCHCASE : 0) | (wholeWord ? FR_WHOLEWORD : 0);
}

}  // namespace

HWND tWindow::ShowFindDialog(tWindow* window, const tStr& searchText, bool offerDirection, bool down,
                             bool matchCase, bool wholeWord) {
  const DWORD flags =
      option_flags(matchCase, wholeWord) | (down ? FR_DOWN : 0) | (offerDirection ? 0 : FR_HIDEUPDOWN);
  return FindTextA(&prepare(window, searchText, flags));
}

HWND tWindow::ShowReplaceDialog(tWindow* window, const tStr& searchText, const tStr& replaceText,
                                bool matchCase, bool wholeWord) {
  FINDREPLACEA& record = prepare(window, searchText, option_flags(matchCase, wholeWord) | FR_DOWN);
  tFindRecord& one = find_record();
  copy_cut(replaceText, one.replaceWith);
  record.lpstrReplaceWith = one.replaceWith;
  record.wReplaceWithLen = kBufferLength;
  return ReplaceTextA(&record);
}
