/*
 * Holds one replaceable runner in a function-local static; installing swaps it, so the caller can
 * put the previous one back later.
 */
#include "diagram/document/paste_dialog_runner.h"

#include <utility>

namespace {
tPasteDialogRunner& paste_runner() {
  static tPasteDialogRunner runner;
  return runner;
}
}  // namespace

tPasteDialogRunner set_paste_dialog_runner(tPasteDialogRunner runner) {
  return std::exchange(paste_runner(), std::move(runner));
}

int32_t run_paste_dialog(tWindow* owner, int32_t clipboardMode) {
  const tPasteDialogRunner& runner = paste_runner();
  return runner ? runner(owner, clipboardMode) : 0;
}
