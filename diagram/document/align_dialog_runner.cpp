/*
 * Keeps the one program-wide runner in a function-local static, built on first use, so it can be
 * installed even during static initialisation.
 */
#include "diagram/document/align_dialog_runner.h"

#include <utility>

namespace {
tAlignDialogRunner& align_runner() {
  static tAlignDialogRunner runner;
  return runner;
}
}  // namespace

tAlignDialogRunner set_align_dialog_runner(tAlignDialogRunner runner) {
  return std::exchange(align_runner(), std::move(runner));
}

void run_align_dialog(tErd& diagram, tErdObj* reference) {
  if (const tAlignDialogRunner& runner = align_runner()) runner(diagram, reference);
}
