#pragma once
// The way a diagram window asks where pasted objects go ("Paste"): the dialog sits above the
// diagram library, so the program installs the runner; without one (headless runs, the
// window's own tests that set none) every paste counts as cancelled.

#include <cstdint>
#include <functional>

class tWindow;

// Answers the placement code: 0 cancelled, 2 dictionary only, 3 at the cursor, 4 at the copied
// coordinates, 5 below the used area. clipboardMode 1: the objects came without positions.
using tPasteDialogRunner = std::function<int32_t(tWindow* owner, int32_t clipboardMode)>;

// Installs the runner (an empty function removes it); answers the runner it replaced.
tPasteDialogRunner set_paste_dialog_runner(tPasteDialogRunner runner);
// Runs the installed runner; 0 without one.
int32_t run_paste_dialog(tWindow* owner, int32_t clipboardMode);
