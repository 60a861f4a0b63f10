#pragma once
// The test seam of the Win32-shaped layer: a script of answers for modal interaction (message
// boxes, common dialogs; modal dialogs and prompts as they come), the record of every exchange,
// and window grabs to PNG. For tests only; the program never installs a script.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/base/win_types.h"

// One answer: the result the modal call returns, and optionally the text it must show (empty:
// any text), so that a script fails loudly when the program asks something else.
// Common dialogs take what the user would have entered from texts and numbers, as their
// declarations say (common_dialogs.h); result 0 cancels them.
struct tScriptedAnswer {
  std::string kind;  // "MessageBox", "GetOpenFileName", "ChooseColor" ...
  int result = 0;
  std::string expectText;
  std::vector<std::string> texts{};  // dialog answers: file names, a folder, a face name ...
  std::vector<int32_t> numbers{};    // dialog answers: a colour, copies, margins ...
  bool listItems = false;            // a menu: its exchange lists every item it offers (items)
};

// One modal exchange as it happened.
struct tModalExchange {
  std::string kind;
  std::string caption;
  std::string text;
  UINT flags = 0;
  int result = 0;
  bool scripted = false;  // answered by the script
  bool mismatch = false;  // the script expected another kind or text, or gave an answer the
                          // call does not offer
  // A menu answered with listItems: each command item it offers, its captions level by level
  // ("Edit > Add > Entity"), with "~" before the captions of an item the user could not choose
  // (grey, or under a grey sub-menu). Sub-menus are opened as the user's pointer would open them.
  std::vector<std::string> items{};
};

// Installs a script: each modal call takes the next answer instead of waiting for the user.
// A call with no answer left returns its cancel (or default) result and is recorded as
// unscripted. Clears the record.
void win32_install_script(const std::vector<tScriptedAnswer>& answers);
void win32_remove_script();
bool win32_script_installed();
int win32_script_answers_left();
const std::vector<tModalExchange>& win32_exchanges();

// Used by the layer's modal calls: true when the script answers (result set).
bool win32_scripted_answer(const std::string& kind, const std::string& caption, const std::string& text,
                           UINT flags, int cancelResult, const std::vector<int>& allowed, int& result);

// Used by the common dialogs: true when the script answers. answer is the script's next
// answer, or a cancelling one (result 0) when none is left or the next is of another kind or
// expects another text (recorded as a mismatch).
bool win32_scripted_dialog(const std::string& kind, const std::string& caption, const std::string& text,
                           UINT flags, tScriptedAnswer& answer);
// Records an exchange that takes no answer (a modeless dialog opening) while a script is installed.
void win32_record_exchange(const tModalExchange& exchange);

// Writes the sample page of the last page set-up dialog a script answered (drawn through the
// dialog's paint hook as the dialog would show it) as PNG. FALSE when there is none.
BOOL win32_grab_page_setup_sample(const char* pngPath);

// The screen overlay that drawing on the screen's device context lays over the windows while
// marks drawn there remain: TRUE and its rectangle while it is shown.
BOOL win32_screen_overlay_shown(RECT* screenRect);
// Writes the screen as the user sees it (the windows, and the overlay's marks while it is shown)
// as PNG. FALSE on failure.
BOOL win32_grab_screen(const char* pngPath);

// Renders the window with its children as shown (paints it) without keeping the picture; for
// benchmarks of drawing. FALSE when there is no such window.
BOOL win32_render_window(HWND window);

// The top-level windows that exist and are shown, in the order they were made.
std::vector<HWND> win32_shown_top_level_windows();
// A hash of the window's picture with its children as shown (0 when there is no such window):
// two pictures that differ in a pixel differ in their hash but for a chance collision.
uint64_t win32_window_picture_hash(HWND window);

// Renders the window with its children as shown and writes it as PNG. FALSE on failure.
BOOL win32_grab_window(HWND window, const char* pngPath);
// Writes the icon the window system shows for the window (a top-level window's caption and task
// bar, an MDI child's title bar) at size x size pixels as PNG. FALSE when it shows none.
BOOL win32_grab_window_icon(HWND window, int size, const char* pngPath);
// Renders the window with its children as shown, into memory only (what a benchmark times).
BOOL win32_render_window(HWND window);

// Queues a keyboard or mouse message as the user's input would come (after the posted
// messages, seen by the keyboard hooks, key state kept as it is retrieved).
BOOL win32_post_input(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
